// The presets shared between the editions: a saved preset is written into the common folder, a
// deleted one is removed there and recorded for the other edition, a deletion recorded for this
// edition is carried out when the service starts, a damaged database is set aside, and two
// editions in two processes lose none of each other's records.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "QVNDCommonPresetMgr.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetFile.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"

namespace {

// Drives the preset service and its common preset managers against a temporary folder, then checks
// the result in the files on disk and in deletedPresets(). Saves and deletions take effect on
// another thread, so the tests poll with WaitUntil before they assert. The service is one instance
// per process, which is why the fixture resets it around each test. Managers that take part in
// service events are started before the service's started message and shut down at the end. The
// two-process test runs this same binary again for each edition and steers the children through
// marker files in a shared folder.
int Mode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Tests done() before the deadline, so a condition that already holds returns at once, and
// otherwise again every 20 ms for about 60 seconds. A timeout gives false instead of failing,
// which lets a caller clean up before it reports. The steady clock keeps the limit unaffected by
// changes of the system time.
bool WaitUntil(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// These names are stored as they stand in the database's lists, so the hand-written JSON below has
// to spell them the same way.
const QString kLumora = QStringLiteral("Zelk Lumora");
const QString kEffects = QStringLiteral("Zelk Effects");

class CommonPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fDir.isValid());
    // Only the path is set here. The folder is left uncreated so that the 0700 mode checked later
    // is the one given by the code under test.
    fCommon = fDir.filePath(QStringLiteral("Extras/Presets"));
    fParams = QVRef<QVNDServiceParams>(new QVNDServiceParams());
    fParams->fDatastoreLocation = QVQtPath(fDir.filePath(QStringLiteral("store")));
    fParams->fCommonPresetsPath = QVQtPath(fCommon);
    QDir().mkpath(fParams->fDatastoreLocation.path());
    fService = QVNDService::sharedInstance();
    // The shared instance may still hold what an earlier test in this process left in it.
    fService->resetForTesting();
  }
  // Runs before the fixture's members are destroyed, so the service is reset while the temporary
  // folder still exists.
  void TearDown() override { fService->resetForTesting(); }

  // Uses the uuid as the name too, so a test needs only one string per preset. The ASSERT in here
  // ends only this helper: on a failed save the calling test is marked as failed but runs on.
  void savePreset(const QString& uuid, bool notify, int usage = QVNDPresetCategory::kUsagePreset) {
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(QByteArray("{\"exposure\":1}"), QString()));
    preset->setUuid(uuid);
    preset->setName(uuid);
    preset->setUsage(usage);
    preset->setCategories({QStringLiteral("cat-1")});
    ASSERT_EQ(fService->savePreset(preset.get(), notify, QString()), 0);
  }
  QString commonFile(const QString& uuid) const { return QDir(fCommon).filePath(uuid + ".qvpreset"); }
  // Creates the folder itself, since SetUp does not, and replaces any database already there. The
  // file is closed on return, so a manager made afterwards reads the complete text.
  void writeDatabase(const QByteArray& text) const {
    QDir().mkpath(fCommon);
    QFile file(QDir(fCommon).filePath(".QVNDCommonPresetMgr.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // A multimap, because one uuid can be recorded for both editions: insert adds a second pair
  // under the key instead of replacing the first.
  QMultiMap<QString, QString> pairs(std::initializer_list<std::pair<QString, QString>> list) {
    QMultiMap<QString, QString> map;
    for (const auto& p : list) map.insert(p.first, p.second);
    return map;
  }

  QTemporaryDir fDir;
  QString fCommon;
  QVRef<QVNDServiceParams> fParams;
  // Not owned: the instance outlives the fixture.
  QVNDService* fService = nullptr;
};

// The launch and the changes after it, as the edition running sees them.
TEST_F(CommonPresets, SavedPresetsAreWrittenAndDeletedOnesRecordedForTheOtherEdition) {
  struct Case {
    const char* name;
    QString running;
    QString other;
  };
  const Case cases[] = {{"effects edition", kEffects, kLumora}, {"full editor", kLumora, kEffects}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both rounds use the same uuids, so files left by the first would satisfy the second round's
    // waits at once.
    fService->resetForTesting();
    QDir(fCommon).removeRecursively();
    QVNDCommonPresetMgr manager(fParams.get(), c.running);
    // Started before initialize, so the manager is there for the service's own start. The tests
    // below initialize first and therefore post the started message by hand.
    manager.startup();
    ASSERT_EQ(fService->initialize(fParams.get()), 0);
    savePreset("1b7e0a52-3c4d-4e5f-8a6b-7c8d9e0f1a2b", false);
    savePreset("3d902c74-5e6f-4071-8c8d-9e0f1a2b3c4d", false, QVNDPresetWrapper::kUsageFilterPreset);
    // The two presets above were saved without notification, so the first one's file is awaited
    // only after this ingest. The next preset is saved with notification and its file is expected
    // without another ingest.
    ASSERT_EQ(fService->ingestPresets(false), 0);
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(commonFile("1b7e0a52-3c4d-4e5f-8a6b-7c8d9e0f1a2b")); }));
    savePreset("2c8f1b63-4d5e-4f60-9b7c-8d9e0f1a2b3c", true);
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(commonFile("2c8f1b63-4d5e-4f60-9b7c-8d9e0f1a2b3c")); }));
    // The filter preset gets no common file. This is checked after a later preset's file has
    // appeared, which gives a wrongly written one time to show.
    EXPECT_FALSE(QFileInfo::exists(commonFile("3d902c74-5e6f-4071-8c8d-9e0f1a2b3c4d")));
    // The other edition's ingest reads it as the preset it is.
    QVNDPresetFile::Contents read;
    ASSERT_EQ(QVNDPresetFile::read(commonFile("2c8f1b63-4d5e-4f60-9b7c-8d9e0f1a2b3c"), read), 0);
    EXPECT_EQ(read.preset->uuid(), "2c8f1b63-4d5e-4f60-9b7c-8d9e0f1a2b3c");
    EXPECT_EQ(read.preset->data(), QByteArray("{\"exposure\":1}"));
    // Mode gives -1 for a missing file, so these checks also fail if nothing is there.
    EXPECT_EQ(Mode(commonFile("2c8f1b63-4d5e-4f60-9b7c-8d9e0f1a2b3c")), 0600);
    EXPECT_EQ(Mode(fCommon), 0700);

    // A resize preset of the other edition's is removed by its own extension.
    ASSERT_TRUE(QFile::copy(commonFile("2c8f1b63-4d5e-4f60-9b7c-8d9e0f1a2b3c"), QDir(fCommon).filePath("2c8f1b63-4d5e-4f60-9b7c-8d9e0f1a2b3c.qvr")));
    ASSERT_EQ(fService->deletePreset("2c8f1b63-4d5e-4f60-9b7c-8d9e0f1a2b3c", true, QString()), 0);
    // Only the record is waited for. The next check expects the file to be gone already, so it
    // relies on the removal being finished by the time the record can be seen.
    ASSERT_TRUE(WaitUntil([&] { return !manager.deletedPresets().isEmpty(); }));
    EXPECT_FALSE(QFileInfo::exists(commonFile("2c8f1b63-4d5e-4f60-9b7c-8d9e0f1a2b3c")));
    // The copy has the same uuid but another extension, and this deletion must leave it in place.
    EXPECT_TRUE(QFileInfo::exists(QDir(fCommon).filePath("2c8f1b63-4d5e-4f60-9b7c-8d9e0f1a2b3c.qvr")));
    // Only the other edition is named: with Zelk Effects running, the single pair is the uuid with
    // Zelk Lumora.
    EXPECT_EQ(manager.deletedPresets(), pairs({{"2c8f1b63-4d5e-4f60-9b7c-8d9e0f1a2b3c", c.other}}));
    QFile db(manager.databasePath());
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(db.readAll()).object();
    EXPECT_EQ(root.value("filename").toString(), ".QVNDCommonPresetMgr.db");
    // toString() gives an empty string for a JSON number, so the version has to be stored as a
    // string.
    EXPECT_EQ(root.value("version").toString(), "2023");
    EXPECT_EQ(Mode(manager.databasePath()), 0600);
    manager.shutdown();
  }
}

// What the other edition recorded for this one is done when the service starts, once.
TEST_F(CommonPresets, DeletionsRecordedForThisEditionAreCarriedOutAtStart) {
  ASSERT_EQ(fService->initialize(fParams.get()), 0);
  savePreset("gone-elsewhere", false);
  savePreset("kept", false);
  // Three pairs, two of them for Zelk Lumora. The manager below must use up both, including the
  // one whose preset the service never had, and leave gone-elsewhere with Zelk Effects as the only
  // pair.
  writeDatabase(R"({"filename": ".QVNDCommonPresetMgr.db", "version": "2023", "timestamp": "x",
                    "presets": {"gone-elsewhere": ["Zelk Effects", "Zelk Lumora"], "never-here": ["Zelk Lumora"]}})");
  QVNDCommonPresetMgr manager(fParams.get(), kLumora);
  manager.startup();
  ASSERT_EQ(fService->postMessagesForTesting({QVNDServiceMsg{QVNDService::kMsgServiceStarted, {}, {}, {}}}), 0);
  // The record is changed first, then the preset deleted (on the bus's thread).
  bool exists = true;
  ASSERT_TRUE(WaitUntil([&] {
    return manager.deletedPresets().size() == 1 && fService->presetExists("gone-elsewhere", exists) == 0 && !exists;
  }));
  EXPECT_EQ(manager.deletedPresets(), pairs({{"gone-elsewhere", kEffects}}));
  ASSERT_EQ(fService->presetExists("kept", exists), 0);
  EXPECT_TRUE(exists);
  manager.shutdown();
}

// A database the editions did not write is set aside and trusted in nothing.
TEST_F(CommonPresets, DamagedDatabaseIsSetAsideAndReadsAsNoDeletions) {
  // A valid beginning for the cases that differ only in the value of presets; each adds that value
  // and the brace that closes the root.
  const char* head = R"({"filename": ".QVNDCommonPresetMgr.db", "version": "2023", "timestamp": "x", "presets": )";
  const std::pair<const char*, QByteArray> cases[] = {
      {"not JSON", "{\"presets\": {"},
      {"an array", "[1, 2]"},
      {"no presets", R"({"filename": ".QVNDCommonPresetMgr.db", "version": "2023", "timestamp": "x"})"},
      {"presets not an object", QByteArray(head) + "[\"a\"]}"},
      {"names not an array", QByteArray(head) + R"({"p": "Zelk Lumora"}})"},
      {"a name not a string", QByteArray(head) + R"({"p": [7]}})"},
      {"an unknown edition", QByteArray(head) + R"({"p": ["Other"]}})"},
      {"an id that is a path", QByteArray(head) + R"({"../../etc/x": ["Zelk Lumora"]}})"},
      {"a wrong file name", R"({"filename": "x", "version": "2023", "timestamp": "x", "presets": {}})"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // Also clears the .damaged file of the case before, so the one found below comes from this
    // case.
    QDir(fCommon).removeRecursively();
    writeDatabase(text);
    // Neither startup() nor a running service is needed: constructing the manager and asking for
    // the deletions is enough to have the file set aside.
    QVNDCommonPresetMgr manager(fParams.get(), kLumora);
    EXPECT_TRUE(manager.deletedPresets().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(manager.databasePath()));
    QFile aside(manager.databasePath() + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The set-aside file keeps the damaged content byte for byte.
    EXPECT_EQ(aside.readAll(), text);
  }
}

// Both editions running at once, each told of the same deletions: the database keeps every
// record of both (a write-over would lose the other's).
TEST_F(CommonPresets, TwoEditionsAtOnceLoseNoRecord) {
  ASSERT_EQ(fService->initialize(fParams.get()), 0);
  constexpr int kEach = 30;
  for (int i = 0; i < kEach; ++i) savePreset(QStringLiteral("p%1").arg(i), false);
  QVNDCommonPresetMgr lumora(fParams.get(), kLumora);
  QVNDCommonPresetMgr effects(fParams.get(), kEffects);
  lumora.startup();
  effects.startup();
  ASSERT_EQ(fService->postMessagesForTesting({QVNDServiceMsg{QVNDService::kMsgServiceStarted, {}, {}, {}}}), 0);
  // Records made for an edition that has not resolved yet could be taken for its pending deletions
  // and used up, as in the start test above, and the count below would fall short.
  ASSERT_TRUE(WaitUntil([&] { return lumora.hasResolved() && effects.hasResolved(); }));
  // One thread deletes the even numbers and the other the odd ones, so they overlap in time but
  // never delete the same preset.
  std::thread a([&] {
    for (int i = 0; i < kEach; i += 2) fService->deletePreset(QStringLiteral("p%1").arg(i), true, QString());
  });
  std::thread b([&] {
    for (int i = 1; i < kEach; i += 2) fService->deletePreset(QStringLiteral("p%1").arg(i), true, QString());
  });
  a.join();
  b.join();
  // Both managers hear of all 30 deletions and each records them for the other edition, which
  // makes 60 pairs. One manager is asked for all of them, so it has to see what the other wrote.
  ASSERT_TRUE(WaitUntil([&] { return lumora.deletedPresets().size() == 2 * kEach; }));
  const QMultiMap<QString, QString> all = lumora.deletedPresets();
  // The count alone does not show which pairs are there, so each preset is looked up for both
  // editions.
  for (int i = 0; i < kEach; ++i) {
    EXPECT_TRUE(all.contains(QStringLiteral("p%1").arg(i), kLumora)) << i;
    EXPECT_TRUE(all.contains(QStringLiteral("p%1").arg(i), kEffects)) << i;
  }
  lumora.shutdown();
  effects.shutdown();
}

// One edition in a process of its own, started by the test below (never run alone): it deletes
// its presets once both editions have started and waits until its records are all on disk.
TEST(CommonPresetsTwoProcesses, DISABLED_OneEdition) {
  // The parent passes the inputs through the environment. An unset or non-numeric count reads as
  // 0, so a run without them stops at the check below before anything is created.
  const QString root = QString::fromLocal8Bit(qgetenv("COMMON_PRESETS_CHILD_ROOT"));
  const QString product = QString::fromLocal8Bit(qgetenv("COMMON_PRESETS_CHILD_PRODUCT"));
  const QString prefix = QString::fromLocal8Bit(qgetenv("COMMON_PRESETS_CHILD_PREFIX"));
  const int count = qEnvironmentVariableIntValue("COMMON_PRESETS_CHILD_COUNT");
  ASSERT_FALSE(root.isEmpty() || product.isEmpty() || prefix.isEmpty() || count <= 0);
  const QString other = product == kLumora ? kEffects : kLumora;
  QVRef<QVNDServiceParams> params(new QVNDServiceParams());
  // Each process has a datastore of its own; the common folder is the only place where their
  // presets meet.
  params->fDatastoreLocation = QVQtPath(QDir(root).filePath(QStringLiteral("store-") + prefix));
  params->fCommonPresetsPath = QVQtPath(QDir(root).filePath(QStringLiteral("Extras/Presets")));
  ASSERT_TRUE(QDir().mkpath(params->fDatastoreLocation.path()));
  QVNDService* service = QVNDService::sharedInstance();
  ASSERT_EQ(service->initialize(params.get()), 0);
  for (int i = 0; i < count; ++i) {
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(QByteArray("{\"exposure\":1}"), QString()));
    preset->setUuid(prefix + QString::number(i));
    preset->setName(preset->uuid());
    preset->setUsage(QVNDPresetCategory::kUsagePreset);
    preset->setCategories({QStringLiteral("cat-1")});
    ASSERT_EQ(service->savePreset(preset.get(), false, QString()), 0);
  }
  QVNDCommonPresetMgr manager(params.get(), product);
  manager.startup();
  ASSERT_EQ(service->postMessagesForTesting({QVNDServiceMsg{QVNDService::kMsgServiceStarted, {}, {}, {}}}), 0);
  ASSERT_TRUE(WaitUntil([&] { return manager.hasResolved(); }));
  // The marker's existence is the signal, its content is empty. It is written only once this
  // edition has resolved, and the wait for go then lets both processes begin deleting at about the
  // same time.
  QFile ready(QDir(root).filePath(QStringLiteral("ready-") + prefix));
  ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
  ready.close();
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(QDir(root).filePath(QStringLiteral("go"))); }));
  for (int i = 0; i < count; ++i) ASSERT_EQ(service->deletePreset(prefix + QString::number(i), true, QString()), 0);
  // Looks only for this process's own records, since the other may still be writing; the parent
  // checks the full set. The result is kept and not asserted here, so that the shutdown and reset
  // below still run after a timeout.
  const bool all = WaitUntil([&] {
    const QMultiMap<QString, QString> map = manager.deletedPresets();
    for (int i = 0; i < count; ++i)
      if (!map.contains(prefix + QString::number(i), other)) return false;
    return true;
  });
  manager.shutdown();
  service->resetForTesting();
  EXPECT_TRUE(all);
}

// The parent gets the child's pid, or -1 if the fork failed. The child sets its inputs and
// replaces itself with a fresh run of this test binary, limited to the disabled test, so it
// inherits no service state.
pid_t StartEdition(const QString& root, const QString& product, const QString& prefix, int count) {
  const pid_t child = fork();
  if (child != 0) return child;
  setenv("COMMON_PRESETS_CHILD_ROOT", QFile::encodeName(root).constData(), 1);
  setenv("COMMON_PRESETS_CHILD_PRODUCT", product.toUtf8().constData(), 1);
  setenv("COMMON_PRESETS_CHILD_PREFIX", prefix.toUtf8().constData(), 1);
  setenv("COMMON_PRESETS_CHILD_COUNT", std::to_string(count).c_str(), 1);
  execl("/proc/self/exe", "commonpresets-edition", "--gtest_also_run_disabled_tests",
        "--gtest_filter=CommonPresetsTwoProcesses.DISABLED_OneEdition", static_cast<char*>(nullptr));
  // Reached only if execl fails. _exit skips the exit handlers and destructors copied from the
  // parent, among them the one that would remove the shared temporary folder, and the non-zero
  // status fails the parent's check.
  _exit(127);
}

// Both editions at once in two processes, each deleting its own presets: every deletion each
// records for the other stays in the shared database.
TEST(CommonPresetsTwoProcesses, NeitherEditionLosesTheOthersRecords) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  constexpr int kEach = 25;
  const pid_t lumora = StartEdition(dir.path(), kLumora, QStringLiteral("lumora-"), kEach);
  const pid_t effects = StartEdition(dir.path(), kEffects, QStringLiteral("effects-"), kEach);
  ASSERT_GT(lumora, 0);
  ASSERT_GT(effects, 0);
  // Kept and asserted only after both children have been waited for. An early return would remove
  // the folder while they still run and leave them unreaped.
  const bool bothReady = WaitUntil([&] {
    return QFileInfo::exists(dir.filePath("ready-lumora-")) && QFileInfo::exists(dir.filePath("ready-effects-"));
  });
  QFile go(dir.filePath("go"));
  EXPECT_TRUE(go.open(QIODevice::WriteOnly));
  go.close();
  int lumoraStatus = -1, effectsStatus = -1;
  ASSERT_EQ(waitpid(lumora, &lumoraStatus, 0), lumora);
  ASSERT_EQ(waitpid(effects, &effectsStatus, 0), effects);
  ASSERT_TRUE(bothReady);
  // WIFEXITED comes first because a child ended by a signal has no exit status to read.
  EXPECT_TRUE(WIFEXITED(lumoraStatus) && WEXITSTATUS(lumoraStatus) == 0) << lumoraStatus;
  EXPECT_TRUE(WIFEXITED(effectsStatus) && WEXITSTATUS(effectsStatus) == 0) << effectsStatus;

  // Both writers have exited, so the content is final. It is read as plain JSON, without a manager
  // in between.
  QFile db(QDir(dir.filePath("Extras/Presets")).filePath(".QVNDCommonPresetMgr.db"));
  ASSERT_TRUE(db.open(QIODevice::ReadOnly));
  const QJsonObject presets = QJsonDocument::fromJson(db.readAll()).object().value("presets").toObject();
  EXPECT_EQ(presets.size(), 2 * kEach);
  for (int i = 0; i < kEach; ++i) {
    // Each process hears only its own deletions, so every list holds just the other edition:
    // lumora-0 has Zelk Effects and effects-0 has Zelk Lumora, 50 entries in all.
    EXPECT_EQ(presets.value(QStringLiteral("lumora-%1").arg(i)).toArray(), QJsonArray({kEffects})) << i;
    EXPECT_EQ(presets.value(QStringLiteral("effects-%1").arg(i)).toArray(), QJsonArray({kLumora})) << i;
  }
}

}  // namespace
