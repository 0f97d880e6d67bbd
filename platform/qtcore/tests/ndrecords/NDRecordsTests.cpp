// The settings records of the settings-and-presets service: stored and read back as equal copies,
// removed, kept apart by key, written from a worker and seen by the next read, announced on the
// change bus, and read by a second process from the settings database file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVNDUtilities.h"

namespace {

// The tests drive the shared service through a fixture that starts it on a folder of its own and
// shuts it down afterwards. Records are built by small helpers, stored under a photo or preset
// identifier and a key, and read back as copies that the reader must release. Result code 0 also
// covers finding nothing, which shows as a null record, while 1005 and 1026 mark refused calls.
// The later tests go beyond a single thread and a single process: a worker's write is read before
// the worker is joined, and a new process opens the same database.
constexpr const char* kNDRecordsKey = "com.tesquali.develop";

// Builds a photo's settings by default; tests that need a style change the usage, plug-in ids or
// categories afterwards. No identifier is set here, so a test that compares or looks up by one
// must set it itself.
QVRef<QVNDPresetWrapper> NDRecord(const QByteArray& data, const QString& name = QString()) {
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(data, QString()));
  record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  record->setPluginIDs({QString::fromLatin1(kNDRecordsKey)});
  record->setName(name);
  return record;
}

// Expects code 0 even when nothing is stored, in which case the returned reference is null. The
// copy is held by the reference, so callers need no Release of their own.
QVRef<QVNDPresetWrapper> NDRead(const QString& guid, const QString& key) {
  QVNDPresetWrapper* record = nullptr;
  EXPECT_EQ(QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, key, true, record), 0);
  return QVRef<QVNDPresetWrapper>(record);
}

// Collects the bus's messages.
class NDRecordsListener : public QVNDService::Bus::IQVMessageBusListener {
 public:
  void message(const std::vector<QVNDServiceMsg>& messages) override {
    std::lock_guard<std::mutex> hold(lock);
    // Messages are appended in the order they arrive, which lets a test take the front as the
    // first write and the back as the last.
    got.insert(got.end(), messages.begin(), messages.end());
    arrived.notify_all();
  }
  // Waits (generously) until count messages came.
  std::vector<QVNDServiceMsg> waitFor(size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    arrived.wait_for(hold, std::chrono::seconds(30), [&] { return got.size() >= count; });
    return got;
  }
  std::mutex lock;
  std::condition_variable arrived;
  std::vector<QVNDServiceMsg> got;
};

// Each test gets a new fixture object and with it a new temporary directory, so records stored by
// one test are not found by the next. The folder is fixed before the service is initialized, since
// that is where its database goes.
class NDRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    // A second process of this test finds the first one's folder in the environment.
    folder = qEnvironmentVariable("NDRECORDS_FOLDER", home.path() + QStringLiteral("/NDService"));
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation = QVQtPath(folder);
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
  }
  // Runs before the fixture's members are destroyed, so the service is shut down before home
  // deletes the directory under it.
  void TearDown() override { QVNDService::shutdown(); }

  QTemporaryDir home;
  QString folder;
};

TEST_F(NDRecordsTest, StoredRecordsReadBackEqualApartByKeyAndGoWhenRemoved) {
  QVNDService* service = QVNDService::sharedInstance();
  const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const QString develop = QString::fromLatin1(kNDRecordsKey), resize = QStringLiteral("com.tesquali.resize");
  // Reading what was never stored is no error: the code is 0, the record null.
  EXPECT_EQ(NDRead(guid, develop).get(), nullptr);
  EXPECT_FALSE(service->hasPhotoSettings(guid, develop));

  QVRef<QVNDPresetWrapper> first = NDRecord("develop settings", QStringLiteral("Mine"));
  first->setUuid(QStringLiteral("0b8f3c5e-1111-4a2b-9c3d-5e6f7a8b9c0d"));
  ASSERT_EQ(service->setSettingForPhoto(guid, develop, first.get(), true, false, QStringLiteral("test")), 0);
  // Same photo, other key: the two records must stay independent through the replacement and the
  // removal below.
  ASSERT_EQ(service->setSettingForPhoto(guid, resize, NDRecord("resize settings").get(), true, false, QString()), 0);

  QVRef<QVNDPresetWrapper> back = NDRead(guid, develop);
  ASSERT_TRUE(back);
  EXPECT_NE(back.get(), first.get());  // a copy
  EXPECT_EQ(back->data(), first->data());
  // 1 is the value of kUsagePhotoSettings, which NDRecord set.
  EXPECT_EQ(back->usage(), 1);
  EXPECT_EQ(back->uuid(), first->uuid());
  EXPECT_EQ(back->name(), QStringLiteral("Mine"));
  EXPECT_EQ(back->pluginIDs(), first->pluginIDs());
  // The test never set the photo's identifier or a modification date on the record it stored; the
  // copy read back carries both.
  EXPECT_EQ(back->guid(), guid);
  EXPECT_TRUE(back->modificationDate().isValid());
  EXPECT_EQ(NDRead(guid, resize)->data(), QByteArray("resize settings"));
  // The module readers of the grid see the same record.
  QVNDSettingRecord* legacy = nullptr;
  // This overload is called on the class and hands out another record type, where the plug-in ids
  // appear as writers.
  ASSERT_EQ(QVNDService::getSettingForPhotoCopy(guid, develop, &legacy), 0);
  ASSERT_NE(legacy, nullptr);
  EXPECT_EQ(legacy->data(), QByteArray("develop settings"));
  EXPECT_EQ(legacy->writers(), first->pluginIDs());
  legacy->Release();

  // A second store replaces the first; a removal leaves the other key alone.
  ASSERT_EQ(service->setSettingForPhoto(guid, develop, NDRecord("changed").get(), true, true, QString()), 0);
  // The identifier and key are those of the first store, so there is one record with new data and
  // not a second beside it.
  EXPECT_EQ(NDRead(guid, develop)->data(), QByteArray("changed"));
  ASSERT_EQ(service->removeSettingForPhoto(guid, develop, QStringLiteral("test")), 0);
  EXPECT_EQ(NDRead(guid, develop).get(), nullptr);
  EXPECT_FALSE(service->hasPhotoSettings(guid, develop));
  EXPECT_TRUE(service->hasPhotoSettings(guid, resize));
  EXPECT_EQ(service->removeSettingForPhoto(guid, develop, QString()), 0);  // nothing there: no error
}

TEST_F(NDRecordsTest, DeletingAPresetRemovesItsRecordsAndNothingElse) {
  QVNDService* service = QVNDService::sharedInstance();
  // Two styles and a photo's settings that happen to carry the first style's identifier.
  auto style = [](const QByteArray& data, const QString& uuid) {
    QVRef<QVNDPresetWrapper> record = NDRecord(data, QString::fromLatin1(data));
    // NDRecord makes photo settings; the changed usage is what turns the record into a preset for
    // deletePreset and the preset readers.
    record->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    record->setUuid(uuid);
    return record;
  };
  const QString a = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const QString b = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const QString photo = QUuid::createUuid().toString(QUuid::WithoutBraces);
  ASSERT_EQ(service->setSettingForPhoto(a, QStringLiteral("style"), style("A", a).get(), false, false, QString()), 0);
  ASSERT_EQ(service->setSettingForPhoto(b, QStringLiteral("style"), style("B", b).get(), false, false, QString()), 0);
  QVRef<QVNDPresetWrapper> settings = NDRecord("photo settings");
  // The settings share the identifier a with the first style but differ in usage and in the photo
  // they are stored under, so a deletion going by the identifier alone would take them too.
  settings->setUuid(a);
  ASSERT_EQ(service->setSettingForPhoto(photo, kNDRecordsKey, settings.get(), false, false, QString()), 0);

  ASSERT_EQ(service->deletePreset(a, true, QString()), 0);
  QVNDPresetWrapper* found = nullptr;
  // A preset that is gone reads as code 0 with a null record, as with the settings of a photo.
  ASSERT_EQ(service->getPresetCopy(a, found), 0);
  EXPECT_EQ(found, nullptr);
  ASSERT_EQ(service->getPresetCopy(b, found), 0);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name(), "B");
  found->Release();
  EXPECT_TRUE(service->hasPhotoSettings(photo, kNDRecordsKey));
  // Deleting what is not there again is no failure.
  EXPECT_EQ(service->deletePreset(a, true, QString()), 0);
  QList<QVNDPresetWrapper*> all;
  ASSERT_EQ(service->getPresetsCopy(all), 0);
  // Three records were stored and one deleted, yet one is listed and not two: the photo's settings
  // are no preset.
  ASSERT_EQ(all.size(), 1);
  EXPECT_EQ(all[0]->uuid(), b);
  for (QVNDPresetWrapper* record : all) record->Release();
}

// The presets of one kind are the records whose plug-in ids name it (or none, as a preset file's):
// the develop presets' reader does not see the metadata, search, export or import presets kept
// beside them; no kind, every one.
TEST_F(NDRecordsTest, EachReaderOfPresetsSeesItsOwnKind) {
  QVNDService* service = QVNDService::sharedInstance();
  // Both names two kinds and File names none, the two cases in which a record shows up for more
  // than one reader.
  const struct {
    const char* name;
    QStringList plugins;
  } records[] = {{"Bright", {"develop.key"}},          {"Agency", {"metadata.styles"}},
                 {"sticky.1", {"browse.filter.pane"}}, {"Web", {"export.styles"}},
                 {"Both", {"export.styles", "develop.key"}}, {"File", {}}};
  // The lists are narrowed to the identifiers stored here, so that other presets the service may
  // hold do not change the expected names.
  QSet<QString> ours;
  for (const auto& r : records) {
    QVRef<QVNDPresetWrapper> record = NDRecord(QByteArray(r.name), QString::fromLatin1(r.name));
    record->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    record->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    record->setPluginIDs(r.plugins);
    ours.insert(record->uuid());
    ASSERT_EQ(service->setSettingForPhoto(record->uuid(), QStringLiteral("presets"), record.get(), false, false,
                                          QString()),
              0);
  }
  const auto names = [&](const QString& kind) {
    QList<QVNDPresetWrapper*> listed;
    EXPECT_EQ(service->getPresetsCopy(kind, listed), 0);
    QStringList out;
    for (QVNDPresetWrapper* record : listed) {
      if (ours.contains(record->uuid())) out << record->name();
      // Every listed record is released, also those skipped as not being ours.
      record->Release();
    }
    // The sorted order makes the comparison independent of the service's own; capitals come before
    // small letters, which puts sticky.1 after Web in the last list.
    out.sort();
    return out;
  };
  // Both is found by its second plug-in id, so the position in the list does not matter, and File
  // is found because it has no ids.
  EXPECT_EQ(names(QStringLiteral("develop.key")), (QStringList{"Both", "Bright", "File"}));
  EXPECT_EQ(names(QStringLiteral("export.styles")), (QStringList{"Both", "File", "Web"}));
  EXPECT_EQ(names(QStringLiteral("nothing.of.ours")), QStringList{"File"});
  EXPECT_EQ(names(QString()), (QStringList{"Agency", "Both", "Bright", "File", "Web", "sticky.1"}));
}

// The iterators walk one usage's categories below a parent (the top level for none), the hidden
// ones left out when asked, and a category's presets; each tells its count first.
TEST_F(NDRecordsTest, TheIteratorsWalkOneUsagesCategoriesAndTheirPresets) {
  QVNDService* service = QVNDService::sharedInstance();
  // Put into the root category's name, so that it can be recognised among whatever else stands at
  // the top level.
  const QString top = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // Saves a category and returns its new identifier, which the next calls use as parent; an empty
  // parent makes a top-level one.
  const auto category = [&](const QString& name, const QString& parent, int usage, bool visible) {
    QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
    made->setUsage(usage);
    made->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    made->setName(name);
    made->setParentUuid(parent);
    made->setVisibleToUser(visible);
    EXPECT_EQ(service->saveCategory(made.get(), QString()), 0) << name.toStdString();
    return made->uuid();
  };
  const QString root = category(QStringLiteral("Root ") + top, QString(), QVNDPresetCategory::kUsagePreset, true);
  const QString shown = category(QStringLiteral("Shown"), root, QVNDPresetCategory::kUsagePreset, true);
  category(QStringLiteral("Unseen"), root, QVNDPresetCategory::kUsagePreset, false);
  // Has the same parent as Shown and Unseen but another usage, so only a walk for that usage may
  // find it.
  category(QStringLiteral("Styles"), root, QVNDPresetWrapper::kUsageFilterPreset, true);
  for (const char* name : {"Warm", "Cool"}) {
    QVRef<QVNDPresetWrapper> preset = NDRecord(QByteArray(name), QString::fromLatin1(name));
    preset->setUsage(QVNDPresetCategory::kUsagePreset);
    preset->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    preset->setCategories({shown});
    ASSERT_EQ(service->savePreset(preset.get(), false, QString()), 0);
  }
  const auto categories = [&](const QString& parent, int usage, bool visibleOnly) {
    IQVNDServiceCategoryIterator* iterator = nullptr;
    EXPECT_EQ(QVNDUtilities::categoryIteratorCreate(parent, usage, visibleOnly, iterator), 0);
    QStringList names;
    // EXPECT_EQ does not end the lambda on a failure, so a missing iterator has to be caught
    // before it is used.
    if (!iterator) return names;
    // Taken before the walk and compared with the number of names afterwards, so the count has to
    // be right before the first step.
    const int count = iterator->count();
    // The name is copied out at each step, before the iterator is released.
    for (QVNDPresetCategory* found = nullptr; iterator->next(found);) names << found->name();
    EXPECT_EQ(count, names.size());
    iterator->Release();
    names.sort();
    return names;
  };
  EXPECT_EQ(categories(root, QVNDPresetCategory::kUsagePreset, false), (QStringList{"Shown", "Unseen"}));
  EXPECT_EQ(categories(root, QVNDPresetCategory::kUsagePreset, true), QStringList{"Shown"});
  EXPECT_EQ(categories(root, QVNDPresetWrapper::kUsageFilterPreset, false), QStringList{"Styles"});
  // Looks for the root's name only, as the top level may hold other categories.
  EXPECT_TRUE(categories(QString(), QVNDPresetCategory::kUsagePreset, false).contains(QStringLiteral("Root ") + top));
  IQVNDServicePresetIterator* presets = nullptr;
  ASSERT_EQ(QVNDUtilities::presetIteratorCreate(shown, QVNDPresetCategory::kUsagePreset, true, presets), 0);
  ASSERT_NE(presets, nullptr);
  EXPECT_EQ(presets->count(), 2);
  QStringList names;
  for (QVNDPresetWrapper* preset = nullptr; presets->next(preset);) names << preset->name();
  presets->Release();
  names.sort();
  EXPECT_EQ(names, (QStringList{"Cool", "Warm"}));
  EXPECT_TRUE(QVNDUtilities::hasCategories(root, QVNDPresetCategory::kUsagePreset));
  // Shown holds two presets but no categories below it. Root is the opposite case: its own preset
  // list is empty, since Warm and Cool lie one level down and are not counted for it.
  EXPECT_FALSE(QVNDUtilities::hasCategories(shown, QVNDPresetCategory::kUsagePreset));
  EXPECT_TRUE(QVNDUtilities::hasPresets(shown, QVNDPresetCategory::kUsagePreset));
  EXPECT_FALSE(QVNDUtilities::hasPresets(root, QVNDPresetCategory::kUsagePreset));
  EXPECT_FALSE(QVNDUtilities::hasPresets(shown, QVNDPresetWrapper::kUsageFilterPreset)) << "another usage's reader";
  // A category that is not kept lists nothing; no category is no call.
  ASSERT_EQ(QVNDUtilities::presetIteratorCreate(QStringLiteral("gone"), QVNDPresetCategory::kUsagePreset, true, presets),
            0);
  // An unknown category still yields an iterator, one that is empty and has to be released like
  // the others.
  EXPECT_EQ(presets->count(), 0);
  presets->Release();
  EXPECT_EQ(QVNDUtilities::presetIteratorCreate(QString(), QVNDPresetCategory::kUsagePreset, true, presets), 1005);
  // The pointer still held the iterator released above, so null here shows that the refused call
  // cleared it.
  EXPECT_EQ(presets, nullptr);
}

TEST_F(NDRecordsTest, StyleCategoriesListTheUsersStylesThenTheProgramsAndKeepTheProgramsFromChange) {
  QVNDService* service = QVNDService::sharedInstance();
  service->resetForTesting();
  QVRef<QVNDPresetCategory> category(new QVNDPresetCategory());
  category->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  category->setUuid(QStringLiteral("cat-curves"));
  category->setName(QStringLiteral("Curves"));
  QVNDPresetCategory* found = nullptr;
  // 3 is the value of kUsageFilterPreset, the usage the category is saved with; 1 further down is
  // another usage, for which the same identifier finds nothing.
  ASSERT_EQ(service->getCategoryCopy(3, category->uuid(), QString(), found), 0);
  EXPECT_EQ(found, nullptr);
  ASSERT_EQ(service->saveCategory(category.get(), QString()), 0);
  ASSERT_EQ(service->getCategoryCopy(3, category->uuid(), QString(), found), 0);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name(), "Curves");
  found->Release();
  EXPECT_EQ(service->getCategoryCopy(1, category->uuid(), QString(), found), 0);  // another usage
  EXPECT_EQ(found, nullptr);

  // The identifier is made from the name, so building a style with the same name again addresses
  // the same record; A is changed that way below.
  auto style = [](const char* name, const QString& in, bool visible = true) {
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QByteArray("data of ") + name, QString()));
    record->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    record->setUuid(QString::fromLatin1("uuid-") + name);
    record->setName(QString::fromLatin1(name));
    record->setCategories({in});
    record->setVisibleToUser(visible);
    return record;
  };
  // The program's styles are added as Vivid, Hidden, Soft and are listed in that order, not by
  // name.
  ASSERT_EQ(service->addFactoryPreset(style("Vivid", category->uuid()).get()), 0);
  ASSERT_EQ(service->addFactoryPreset(style("Hidden", category->uuid(), false).get()), 0);
  ASSERT_EQ(service->addFactoryPreset(style("Soft", category->uuid()).get()), 0);
  // Saved as b and then A but listed as A, b: the user's styles come sorted by name.
  ASSERT_EQ(service->savePreset(style("b", category->uuid()).get(), false, QString()), 0);
  ASSERT_EQ(service->savePreset(style("A", category->uuid()).get(), false, QString()), 0);
  // Its category was never saved, and the style is accepted all the same; it must not turn up in
  // the list for Curves.
  ASSERT_EQ(service->savePreset(style("Other", QStringLiteral("cat-other")).get(), false, QString()), 0);
  auto names = [&](bool visibleOnly) {
    QList<QVNDPresetWrapper*> list;
    EXPECT_EQ(service->presetsByCategoryCopy(category.get(), visibleOnly, list), 0);
    QStringList out;
    for (QVNDPresetWrapper* record : list) {
      // The plus sign marks a style of the program, so a single list of strings checks order and
      // origin together.
      out << record->name() + (record->factory() ? "+" : "");
      record->Release();
    }
    return out;
  };
  EXPECT_EQ(names(true), QStringList({"A", "b", "Vivid+", "Soft+"}));
  // Asking for hidden ones too puts Hidden back in its place between Vivid and Soft.
  EXPECT_EQ(names(false), QStringList({"A", "b", "Vivid+", "Hidden+", "Soft+"}));

  // A user style is saved again in place; the program's can be neither saved nor deleted.
  QVRef<QVNDPresetWrapper> changed = style("A", category->uuid());
  changed->setData("new data");
  ASSERT_EQ(service->savePreset(changed.get(), false, QString()), 0);
  QVNDPresetWrapper* read = nullptr;
  ASSERT_EQ(service->getPresetCopy("uuid-A", read), 0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->data(), QByteArray("new data"));
  EXPECT_FALSE(read->factory());
  EXPECT_EQ(read->categories(), QStringList({category->uuid()}));
  read->Release();
  ASSERT_EQ(service->getPresetCopy("uuid-Vivid", read), 0);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->factory());
  // The record handed back is the copy just read, unchanged and still marked as the program's;
  // 1026 is the refusal, and the deletion by identifier below gets the same code.
  EXPECT_EQ(service->savePreset(read, false, QString()), 1026);
  read->Release();
  EXPECT_EQ(service->deletePreset("uuid-Vivid", true, QString()), 1026);
  EXPECT_EQ(service->deletePreset("uuid-A", true, QString()), 0);
  // A is gone after its deletion, while Vivid is still listed after the refused one.
  EXPECT_EQ(names(true), QStringList({"b", "Vivid+", "Soft+"}));
  // Records without what a style needs are refused.
  QVRef<QVNDPresetWrapper> loose = style("Loose", QString());
  EXPECT_EQ(service->savePreset(loose.get(), false, QString()), 1005);
  EXPECT_EQ(service->savePreset(nullptr, false, QString()), 1005);
  service->resetForTesting();
}

TEST_F(NDRecordsTest, BadRequestsAreRefused) {
  QVNDService* service = QVNDService::sharedInstance();
  // Starts as a value that is not null and is never followed, so that a null afterwards proves the
  // refused read set it.
  QVNDPresetWrapper* out = reinterpret_cast<QVNDPresetWrapper*>(0x1);
  struct Case {
    const char* guid;
    // One case lacks the photo, the other the key; reading, storing and removing each need both.
    const char* key;
  } cases[] = {{"", kNDRecordsKey}, {"photo", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guid);
    EXPECT_EQ(service->getSettingForPhotoCopy(c.guid, c.key, false, out), 1005);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(service->setSettingForPhoto(c.guid, c.key, NDRecord("x").get(), false, false, QString()), 1005);
    EXPECT_EQ(service->removeSettingForPhoto(c.guid, c.key, QString()), 1005);
  }
  EXPECT_EQ(service->setSettingForPhoto("photo", kNDRecordsKey, nullptr, false, false, QString()), 1005);
  // A record without any data is refused just as a null one is.
  EXPECT_EQ(service->setSettingForPhoto("photo", kNDRecordsKey, NDRecord(QByteArray()).get(), false, false, QString()),
            1005);
  // The refused stores used a valid photo and key, so a record found here would mean that one of
  // them had written.
  EXPECT_EQ(NDRead("photo", kNDRecordsKey).get(), nullptr);
}

TEST_F(NDRecordsTest, AWorkersWriteIsSeenByTheNextReadAndAnnouncedWithItsContext) {
  QVNDService* service = QVNDService::sharedInstance();
  QVRef<NDRecordsListener> listener(new NDRecordsListener());
  service->addListener(listener.get());
  const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
  for (int round = 0; round < 20; ++round) {
    const QByteArray data = "round " + QByteArray::number(round);
    std::mutex lock;
    std::condition_variable written;
    // Guarded by the round's mutex together with code, so the main thread sees the result code
    // once it sees done.
    bool done = false;
    int code = -1;
    std::thread worker([&] {
      // Runs before the lock is taken, so done can only be seen after the store has returned.
      const int rc = service->setSettingForPhoto(guid, kNDRecordsKey, NDRecord(data).get(), true, false,
                                                 QStringLiteral("QVCoreStackDocSave"));
      std::lock_guard<std::mutex> hold(lock);
      code = rc;
      done = true;
      written.notify_all();
    });
    {
      std::unique_lock<std::mutex> hold(lock);
      // With the predicate, a worker that finishes before the wait begins is not missed.
      written.wait(hold, [&] { return done; });
    }
    ASSERT_EQ(code, 0);
    // Must find this round's data and not the last one's: the store has returned, but its thread
    // may still be running.
    QVRef<QVNDPresetWrapper> read = NDRead(guid, kNDRecordsKey);  // before the worker is joined
    ASSERT_TRUE(read);
    EXPECT_EQ(read->data(), data);
    worker.join();
  }
  ASSERT_EQ(service->removeSettingForPhoto(guid, kNDRecordsKey, QStringLiteral("gone")), 0);
  // 20 rounds of one store each and one removal make 21 messages.
  const std::vector<QVNDServiceMsg> got = listener->waitFor(21);
  ASSERT_EQ(got.size(), 21u);
  // 203 announces a store and 208 the removal; the context is the text that the writer passed as
  // its last argument.
  EXPECT_EQ(got.front().kind, 203);
  EXPECT_EQ(got.front().guid, guid);
  // For settings, this field carries the key they were stored under, as bytes.
  EXPECT_EQ(got.front().presetID, QByteArray(kNDRecordsKey));
  EXPECT_EQ(got.front().context, QStringLiteral("QVCoreStackDocSave"));
  EXPECT_EQ(got.back().kind, 208);
  EXPECT_EQ(got.back().context, QStringLiteral("gone"));
  service->removeListener(listener.get());
}

TEST_F(NDRecordsTest, ASecondProcessReadsWhatTheFirstStored) {
  // The database is the service's own: a private file in a private folder.
  const QString path = QVNDService::sharedInstance()->settingsDatabasePath();
  ASSERT_EQ(path, folder + QStringLiteral("/Settings.db"));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  // The mask leaves only the permission bits: the owner may read and write the file, and below
  // only the owner may enter the folder.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // The first process stores a value of its own, then runs this test again in a new process of
  // the program pointed at the same folder (the environment carries both): that one only reads.
  const QString guid = QStringLiteral("second-process-photo");
  // Set only once the first process has stored its value, so the new process, which inherits it,
  // skips the store and cannot pass by reading a value of its own.
  if (qEnvironmentVariableIsEmpty("NDRECORDS_EXPECT")) {
    // Made anew on each run, so a value left from an earlier one cannot match.
    const QByteArray value = QUuid::createUuid().toByteArray();
    ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(guid, kNDRecordsKey, NDRecord(value).get(), false,
                                                                false, QString()),
              0);
    qputenv("NDRECORDS_EXPECT", value);
    // SetUp has already run in this process; the new process picks the folder up in its own SetUp.
    qputenv("NDRECORDS_FOLDER", QFile::encodeName(folder));
  }
  // In this style the test program is started afresh for the child and runs the test from its
  // beginning, instead of going on in a forked copy of this process with its open service.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 only if the record is there and holds the expected value; a null record
  // or other data gives 1. The empty pattern accepts whatever the child prints.
  EXPECT_EXIT(
      {
        QVRef<QVNDPresetWrapper> read = NDRead(guid, kNDRecordsKey);
        std::exit(read && read->data() == qgetenv("NDRECORDS_EXPECT") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Left in place, the variables would send the fixtures of later tests in this process to this
  // test's folder.
  qunsetenv("NDRECORDS_EXPECT");
  qunsetenv("NDRECORDS_FOLDER");
}

}  // namespace
