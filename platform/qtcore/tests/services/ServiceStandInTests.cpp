// The outside services as the launch and the shutdown reach them: the journal of starts and
// stops with forced results, the map cache folder, the preview service's kept configuration,
// private folders that refuse links, the natural text order and the updates blocker.
#include <gtest/gtest.h>

#include <optional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "PCStackCtrlr.h"
#include "QVCorePixelCreator.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStatics.h"
#include "QVDevivIzuvara.h"
#include "QVExportCacheMgr.h"
#include "QVMappingService.h"
#include "QVNaturalStringCompare.h"
#include "QVPreviewSvc.h"
#include "QVPrivateFolder.h"
#include "QVQtUpdatesBlocker.h"
#include "QVServiceStandIns.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"

namespace {

// The journal and the forced results are static and outlive a test, so both are emptied before
// each one; otherwise the exact lists compared below would hold entries from earlier tests.
class ServiceStandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVStandInJournal::clear();
    QVStandInResults::clear();
  }
  void TearDown() override {
    // Forced results go first, so the two shutdowns that follow do not run under an answer a test
    // left behind.
    QVStandInResults::clear();
    QVPreviewSvc::shutdown();
    QVMappingService::shutdown();
  }
  QTemporaryDir dir;
};

mode_t Mode(const QString& path) {
  struct stat info {};
  // The 07777 mask keeps the set-id and sticky bits as well, so an expected 0700 also means that
  // none of those is set. A path that cannot be examined gives 0.
  return lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST_F(ServiceStandInTest, StartsAreJournalledInOrderAndAnswerForcedResults) {
  // name is what the journal records, operation is the key a result is forced under, and start is
  // a callable because each row makes its call twice.
  struct Row {
    const char* name;
    const char* operation;
    std::function<int()> start;
  };
  const Row rows[] = {
      {"PCStackCtrlr", "PCStackCtrlr::registerModel", [] { return PCStackCtrlr::registerModel(nullptr); }},
      {"QVQtNetwork", "QVQtNetwork::startListening", [] { return QVQtNetwork::sharedInstance()->startListening(); }},
      {"QVCoreStackConfig2", "QVCoreStackConfig2::initialize", [] { return QVCoreStackConfig2::initialize(nullptr); }},
      {"QVLensMgr", "QVLensMgr::initialize", [] { return QVLensMgr::sharedInstance()->initialize(); }},
      {"QVAIQuickMaskMgr", "QVAIQuickMaskMgr::startup", [] { return QVAIQuickMaskMgr::startup(nullptr, "p"); }},
      {"QVDevivIzuvara", "QVDevivIzuvara::startup",
       [] { return QVDevivIzuvara::sharedInstance()->startup(nullptr, nullptr); }},
      {"QVExportCacheMgr", "QVExportCacheMgr::initialize", [] { return QVExportCacheMgr::initialize("p", 1); }},
      {"QVCoreTexManager", "QVCoreTexManager::initialize", [] { return QVCoreTexManager::initialize(); }},
      {"QVCoreFilterRAWDecode", "QVCoreFilterRAWDecode::initialize",
       [] { return QVCoreFilterRAWDecode::initialize(); }},
  };
  QStringList expected;
  for (const Row& row : rows) {
    EXPECT_EQ(row.start(), 0) << row.name;
    // The second call is made to fail, yet it is journalled like the first, which is why each row
    // adds its name twice. Nine rows give 18 entries, and the style map below makes 19.
    QVStandInResults::force(row.operation, 1025);
    EXPECT_EQ(row.start(), 1025) << row.name;
    QVStandInResults::force(row.operation, 0);
    expected << row.name << row.name;
  }
  QVCoreStackBundlePortrait::loadDefaultStyleMap();
  expected << "QVCoreStackBundlePortrait";
  EXPECT_EQ(QVStandInJournal::starts(), expected);
  EXPECT_TRUE(QVStandInJournal::stops().isEmpty());
}

TEST_F(ServiceStandInTest, StopsAreJournalledAndTheSandboxIsAbsent) {
  QVQtNetwork::sharedInstance()->stopListening();
  QVAIQuickMaskMgr::sharedInstance()->shutdown();
  QVPhotoSettingsCacheMgr::sharedInstance()->shutdown();
  // Two calls on the same service but a single "QVDevivIzuvara" in the list below: the hint and
  // the shutdown together leave one stop, not two.
  QVDevivIzuvara::sharedInstance()->hintShutdown();
  QVDevivIzuvara::sharedInstance()->shutdown();
  QVImageCacheMgr::shutdown();
  QVCorePixelCreator::shutdown();
  EXPECT_EQ(QVStandInJournal::stops(), QStringList({"QVQtNetwork", "QVAIQuickMaskMgr", "QVPhotoSettingsCacheMgr",
                                                    "QVDevivIzuvara", "QVImageCacheMgr", "QVCorePixelCreator"}));
  // A null instance is the normal answer here, so code that asks for the sandbox manager has to
  // check the pointer before using it.
  EXPECT_EQ(QVSandboxMgr::sharedInstance(), nullptr);
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  EXPECT_FALSE(sync->isSyncActive());
  // Set to true beforehand so that the false below proves initialize wrote it. After the forced
  // failure only the result is checked, not the flag.
  bool flag = true;
  EXPECT_EQ(sync->initialize(nullptr, nullptr, flag), 0);
  EXPECT_FALSE(flag);
  QVStandInResults::force("QVDevivIzuvara::initialize", 1003);
  EXPECT_EQ(sync->initialize(nullptr, nullptr, flag), 1003);
}

TEST_F(ServiceStandInTest, MapCacheFolderIsMadePrivateAndForgottenAtShutdown) {
  QVMappingService* maps = QVMappingService::sharedInstance();
  // Any value other than 0 would do: it lets the 0 read after the shutdown show that the setting
  // did not survive.
  maps->fLogLevel = 3;
  // Neither "App" nor "Maps" exists yet, so the cache has to create the missing parent too.
  const QString folder = dir.path() + "/App/Maps";
  ASSERT_EQ(maps->initializeCache(QVQtPath(folder, true)), 0);
  EXPECT_EQ(Mode(folder), 0700u);
  EXPECT_EQ(maps->cacheFolder().path(), folder);
  EXPECT_TRUE(QDir(folder).isEmpty());  // no tiles
  EXPECT_EQ(maps->initializeCache(QVQtPath()), 1005);
  QVStandInResults::force("QVMappingService::initializeCache", 1003);
  EXPECT_EQ(maps->initializeCache(QVQtPath(folder, true)), 1003);
  // Even a shutdown that answers with an error drops the service's state. The instance is fetched
  // again afterwards instead of going on with maps, which was obtained before the stop.
  QVStandInResults::force("QVMappingService::shutdown", 1002);
  EXPECT_EQ(QVMappingService::shutdown(), 1002);
  EXPECT_EQ(QVMappingService::sharedInstance()->fLogLevel, 0);  // a fresh service
  EXPECT_TRUE(QVMappingService::sharedInstance()->cacheFolder().isEmpty());
}

// Only this object's address matters to the test, which checks that the service hands back the
// same provider; the test itself never reads the list.
class TestBadFiles : public IQVPreviewSvcBadFilesProvider {
 public:
  QList<QVQtPath> badFiles() const override { return {QVQtPath("/p/bad.cr3")}; }
};

// Counts its own destruction in an int owned by the test, which makes the ownership visible from
// outside. That int has to outlive the object.
class CountedTools : public IQVPreviewSvcMetadataTools {
 public:
  explicit CountedTools(int* destroyed) : fDestroyed(destroyed) {}
  ~CountedTools() override { ++*fDestroyed; }

 private:
  int* fDestroyed;
};

TEST_F(ServiceStandInTest, PreviewServiceKeepsWhatItIsGivenUntilShutdown) {
  // Holds only because TearDown stops the preview service after every test of this fixture; unlike
  // the other services here, it has no instance before initialize succeeds.
  EXPECT_EQ(QVPreviewSvc::sharedInstance(), nullptr);
  QVStandInResults::force("QVPreviewSvc::initialize", 1003);
  EXPECT_EQ(QVPreviewSvc::initialize("Zelk Lumora", "ProPhoto RGB"), 1003);
  EXPECT_EQ(QVPreviewSvc::sharedInstance(), nullptr);  // a failed start leaves no service
  QVStandInResults::force("QVPreviewSvc::initialize", 0);

  ASSERT_EQ(QVPreviewSvc::initialize("Zelk Lumora", "ProPhoto RGB"), 0);
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  ASSERT_NE(previews, nullptr);
  EXPECT_EQ(previews->productKey(), "Zelk Lumora");
  EXPECT_EQ(previews->workingColorSpace(), "ProPhoto RGB");
  int toolsDestroyed = 0;
  previews->setMetadataTools(new CountedTools(&toolsDestroyed));
  EXPECT_NE(previews->metadataTools(), nullptr);
  // A local object passed by address, so it stays the test's own: the service must not delete it
  // as it does the tools.
  TestBadFiles provider;
  previews->setBadFilesProvider(&provider);
  EXPECT_EQ(previews->badFilesProvider(), &provider);
  QVPreviewSvcClientConfig config;
  // Given as 3 then 2 and expected as 2 then 3: workerThreads is a QMap, which orders by key, so
  // the order in the configuration does not matter.
  config.fThreads = {{3, 6}, {2, 6}};
  previews->setFSMConfig(config);
  EXPECT_EQ(previews->workerThreads(), (QMap<int, int>{{2, 6}, {3, 6}}));
  EXPECT_FALSE(previews->isPaused());
  previews->pause();
  EXPECT_TRUE(previews->isPaused());
  previews->resume();
  EXPECT_FALSE(previews->isPaused());
  previews->setExclusionList({QVQtPath("/a.jpg"), QVQtPath("/b.jpg")});
  ASSERT_EQ(previews->exclusionList().size(), 2);
  EXPECT_EQ(previews->exclusionList()[1].path(), "/b.jpg");

  EXPECT_EQ(QVPreviewSvc::shutdown(), 0);
  EXPECT_EQ(QVPreviewSvc::sharedInstance(), nullptr);
  EXPECT_EQ(toolsDestroyed, 1);  // the service owned its tools
  // The forced failure counts as a start too, hence two entries, while the single shutdown so far
  // gives one stop.
  EXPECT_EQ(QVStandInJournal::starts(), QStringList({"QVPreviewSvc", "QVPreviewSvc"}));
  EXPECT_EQ(QVStandInJournal::stops(), QStringList({"QVPreviewSvc"}));
}

TEST_F(ServiceStandInTest, PrivateFoldersNeverGoThroughALink) {
  // Three missing levels in one call. The middle one is checked as well as the last, since a
  // private folder inside an open parent would otherwise go unnoticed.
  const QString made = dir.path() + "/a/b/c";
  ASSERT_EQ(QVPrivateFolder::make(made), 0);
  EXPECT_EQ(Mode(made), 0700u);
  EXPECT_EQ(Mode(dir.path() + "/a/b"), 0700u);
  EXPECT_EQ(QVPrivateFolder::make(made), 0);  // an existing folder is accepted

  const QString elsewhere = dir.path() + "/elsewhere";
  ASSERT_TRUE(QDir().mkdir(elsewhere));
  // The mode mkdir gives depends on the process's umask, so it is recorded here rather than
  // compared with a fixed number.
  const mode_t before = Mode(elsewhere);
  const QString link = dir.path() + "/link";
  ASSERT_EQ(symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(link).constData()), 0);
  QFile file(dir.path() + "/file");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  struct Row {
    QString path;
    int result;
  };
  // The link leads to a real directory and is still refused, so the path itself is judged and not
  // what it resolves to. System error codes and the services' own 1005 come back through the same
  // int.
  const Row rows[] = {{link, ELOOP}, {dir.path() + "/file", ENOTDIR}, {QString(), 1005}};
  for (const Row& row : rows) EXPECT_EQ(QVPrivateFolder::make(row.path), row.result) << row.path.toStdString();
  EXPECT_TRUE(QDir(elsewhere).isEmpty());
  EXPECT_EQ(Mode(elsewhere), before);  // left as it was
}

TEST(NaturalStringOrder, NumbersCompareByValueWithOrWithoutCase) {
  struct Row {
    const char* a;
    const char* b;
    Qt::CaseSensitivity sensitivity;
    int order;
  };
  // In "img2" and "img10" a plain character comparison would put "10" first, because '1' is below
  // '2'; by value 2 is below 10, hence -1. The orders are matched exactly, so the function has to
  // return -1, 0 or 1 and not just a sign.
  const Row rows[] = {
      {"img2", "img10", Qt::CaseSensitive, -1},   {"img10", "img2", Qt::CaseSensitive, 1},
      {"Photo", "photo", Qt::CaseInsensitive, 0}, {"IMG9", "img10", Qt::CaseInsensitive, -1},
      {"a", "b", Qt::CaseSensitive, -1},          {"", "a", Qt::CaseSensitive, -1},
  };
  for (const Row& row : rows)
    EXPECT_EQ(NaturalStringCompare(row.a, row.b, row.sensitivity), row.order) << row.a << " " << row.b;
  // Only a difference is required; which of the two spellings comes first is left open.
  EXPECT_NE(NaturalStringCompare("Photo", "photo", Qt::CaseSensitive), 0);
  EXPECT_TRUE(NaturalStringCompareLessThan("Roll 9", "roll 10"));

  // "preset 1" and "Preset 1" are equal without case, so they must keep the order they have here,
  // lower case first. "Preset 1b" follows them as the longer text, and 2 comes before 10.
  QStringList names{"Preset 10", "Preset 2", "preset 1", "Preset 1b", "Preset 1"};
  NaturalStringSort(names, Qt::CaseInsensitive);
  EXPECT_EQ(names, QStringList({"preset 1", "Preset 1", "Preset 1b", "Preset 2", "Preset 10"}));  // stable
}

// Keys made once per text compare as the texts compare, over names that differ in case, accents,
// numbers (leading zeros, long runs), spaces and punctuation.
TEST(NaturalStringOrder, KeysCompareAsTheTextsCompare) {
  // The two 20-digit numbers differ only in their last digit. They exceed a signed 64-bit integer
  // and would round to the same double, so a comparison that converted digit runs to either type
  // could not tell them apart properly.
  const QStringList texts{"img9.jpg",    "IMG9.jpg",  "img009.jpg", "img10.jpg",   "img10a.jpg",      "a 2",
                          "a 10",        "a10",       "a-10",       "_x",          "x_",              "\u00e9t\u00e9",
                          "ete",         "Ete",       "\u00c9t\u00e9",  "stra\u00dfe", "strasse",         "12345678901234567890",
                          "12345678901234567891", "9", "Z", "z", "\u0131", "i", "\u4e2d\u6587", "\U0001f600.jpg", " lead"};
  std::vector<QCollatorSortKey> keys;
  for (const QString& text : texts) {
    // A key may be absent, so the assertion has to come before the dereference. One key is added
    // per text, which keeps both lists on the same index for the loops below.
    std::optional<QCollatorSortKey> key = NaturalStringSortKey(text);
    ASSERT_TRUE(key.has_value()) << text.toStdString();
    keys.push_back(*key);
  }
  // Every text is compared with every other in both directions and with itself, 27 by 27 pairs, so
  // a key order that is wrong in only one direction is caught too.
  for (qsizetype a = 0; a < texts.size(); ++a)
    for (qsizetype b = 0; b < texts.size(); ++b) {
      // A sort key's compare promises only a sign, so it is reduced to -1, 0 or 1 before being
      // matched with the text comparison.
      const int byKeys = keys[size_t(a)].compare(keys[size_t(b)]);
      EXPECT_EQ(byKeys < 0 ? -1 : (byKeys > 0 ? 1 : 0), NaturalStringCompare(texts[a], texts[b], Qt::CaseInsensitive))
          << texts[a].toStdString() << " " << texts[b].toStdString();
    }
}

TEST(UpdatesBlocker, HoldsUpdatesOffForItsScopeOnly) {
  // A plain QObject with a dynamic property is enough because the blocker works through the
  // property by name; no real widget is needed.
  QObject widget;
  widget.setProperty("updatesEnabled", true);
  {
    QVQtUpdatesBlocker blocker(&widget);
    EXPECT_FALSE(widget.property("updatesEnabled").toBool());
  }
  EXPECT_TRUE(widget.property("updatesEnabled").toBool());

  // The blocker has to put back the value it found: one that simply set true at its end would
  // switch on updates that somebody else had turned off.
  widget.setProperty("updatesEnabled", false);  // already off: stays off afterwards
  { QVQtUpdatesBlocker blocker(&widget); }
  EXPECT_FALSE(widget.property("updatesEnabled").toBool());

  // setProperty on an unknown name would create a dynamic property, so the blocker must leave such
  // an object alone both at its start and at its end.
  QObject plain;  // no such property: left without one
  { QVQtUpdatesBlocker blocker(&plain); }
  EXPECT_FALSE(plain.property("updatesEnabled").isValid());

  auto gone = std::make_unique<QObject>();
  gone->setProperty("updatesEnabled", true);
  // Declared outside any inner scope, so it ends with the test, after its object has been deleted.
  // No expectation follows: the check is that its destructor, and that of the blocker given null,
  // finish without touching an object.
  QVQtUpdatesBlocker outlived(gone.get());
  gone.reset();  // the blocker's end finds the widget gone
  QVQtUpdatesBlocker none(nullptr);
}

}  // namespace
