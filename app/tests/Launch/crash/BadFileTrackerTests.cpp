// The bad-file tracker: the list format, start-up merging with the alert through the message
// box's responder (the list stays readable while the alert is open), the crashed files marked
// in the catalogue and excluded from previews, duplicates, removal, and the crash handler's
// write of the last-run list.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>

#include <string>

#include "HMBadFileTracker.h"
#include "QVDoc.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVPreviewSvc.h"
#include "QVStandInResults.h"
#include "WidgetTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

namespace {

class BadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The responder answers in place of a user. It reads the list from inside the alert, which
    // would not get through if initialize still held the list locked at that point.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& r) {
      fAlerts.push_back(r);
      fListSizeDuringAlert = int(HMBadFileTracker::sharedInstance()->badFiles().size());
      return fAnswer;
    });
  }
  // The responder captures this fixture, so it must be gone before the fixture is destroyed.
  void TearDown() override { ZarvoMessageBox::setResponder({}); }

  // Asking for a path creates the tracker as a side effect, so a test that needs it not to exist
  // yet must not call this.
  static std::string Store(const char* name) {
    return HMBadFileTracker::sharedInstance()->appDataPath().toStdString() + "/" + name;
  }
  static QStringList Texts(const QList<QVQtPath>& list) {
    QStringList texts;
    for (const QVQtPath& p : list) texts << p.path();
    return texts;
  }

  std::vector<ZarvoMessageBoxRecord> fAlerts;
  // -1 means that no alert came up, which keeps that case apart from an alert during which the
  // list was empty.
  int fListSizeDuringAlert = -1;
  // The label of the button the responder presses.
  QString fAnswer;
};

TEST_F(BadFileTest, FlatFilesRoundTripAndSkipEmptyLinesAndOversizedFiles) {
  const QString file = QString::fromStdString(widgettest::HomePath() + "/list.log");
  // The "%d" would be mangled if a path were ever used as a format string, and the "ü" shows that
  // names are written as UTF-8.
  const QList<QVQtPath> written{QVQtPath("/photos/one 1%d.jpg"), QVQtPath("/photos/zwei ü.nef")};
  ASSERT_EQ(HMBadFileTracker::writeFlatFile(file, written), 0);
  EXPECT_EQ(zelktest::ReadFile(file.toStdString()), "/photos/one 1%d.jpg\r\n/photos/zwei ü.nef\r\n");
  struct stat st;
  ASSERT_EQ(stat(file.toStdString().c_str(), &st), 0);
  // The mask drops the file type bits. What remains must be read and write for the owner alone, as
  // the list reveals the paths of someone's photos.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Both kinds of line end are read, and "/c.jpg" counts although no line end follows it. A file
  // one byte over the limit is passed over whole, not cut short, so only "/kept" is left.
  struct Case {
    const char* name;
    std::string bytes;
    QStringList expected;
  } cases[] = {
      {"CR LF and LF, empty lines", "/a.jpg\r\n\r\n\n/b.jpg\n/c.jpg", {"/kept", "/a.jpg", "/b.jpg", "/c.jpg"}},
      {"larger than 16 MiB", std::string(size_t(HMBadFileTracker::kMaxStoreBytes) + 1, 'x'), {"/kept"}},
  };
  for (const Case& c : cases) {
    zelktest::WriteFile(file.toStdString(), c.bytes);
    QList<QVQtPath> list{QVQtPath("/kept")};  // appended to, never cleared
    HMBadFileTracker::readFlatFile(file, list);
    EXPECT_EQ(Texts(list), c.expected) << c.name;
  }
  QList<QVQtPath> list;
  // Both calls share one list, so an entry added by either the folder or the missing file would
  // show in the check below.
  HMBadFileTracker::readFlatFile(QString::fromStdString(widgettest::HomePath()), list);  // a folder
  HMBadFileTracker::readFlatFile(file + ".missing", list);
  EXPECT_TRUE(list.isEmpty());
  // The path lies beneath an ordinary file, so it cannot be created and the write reports 1001.
  EXPECT_EQ(HMBadFileTracker::writeFlatFile(file + "/no/such/folder", written), 1001);
}

TEST_F(BadFileTest, RemovingBeforeTheTrackerExistsIsRefused) {
  // This holds only while nothing in the process has called sharedInstance, and Store would do so
  // too.
  EXPECT_FALSE(HMBadFileTracker::exists());
  EXPECT_EQ(HMBadFileTracker::removeBadFile(QVQtPath("/a.jpg")), 1003);
  // Unlike the removal, which refuses with 1003, the crash write counts having no tracker as
  // success.
  EXPECT_EQ(HMBadFileTracker::writeBadFilesToLog(0), 0) << "nothing is written before the tracker exists";
}

TEST_F(BadFileTest, AStartAfterACrashMergesLogsAndAlertsWithoutHoldingTheList) {
  HMBadFileTracker* tracker = HMBadFileTracker::sharedInstance();
  zelktest::WriteFile(Store("CorruptFiles.log"), "/old/a.jpg\r\n");
  // Last run's list holds one path that is already known, an empty line and one new path, so the
  // merge has to add exactly one entry.
  zelktest::WriteFile(Store("LastRunCorruptFiles.log"), "/old/a.jpg\r\n\r\n/new/b.jpg\r\n");
  zelktest::LogCapture log;
  ASSERT_EQ(tracker->initialize("Vintrel"), 0);

  EXPECT_EQ(Texts(tracker->badFiles()), QStringList({"/old/a.jpg", "/new/b.jpg"})) << "no duplicate from the crash";
  EXPECT_EQ(zelktest::ReadFile(Store("CorruptFiles.log")), "/old/a.jpg\r\n/new/b.jpg\r\n");
  // Taking last run's list away is what keeps the next start from alerting about the same crash
  // again.
  EXPECT_FALSE(zelktest::Exists(Store("LastRunCorruptFiles.log")));
  EXPECT_TRUE(log.Contains("These files crashed the app last run: \n/old/a.jpg\n/new/b.jpg\n")) << log.All();

  ASSERT_EQ(fAlerts.size(), 1u);
  EXPECT_EQ(fAlerts[0].title, "Damaged Photo");
  // The alert names the files of last run's list, so /old/a.jpg appears although it was already in
  // the all-time list.
  EXPECT_EQ(fAlerts[0].text,
            "The photo /old/a.jpg/new/b.jpg is damaged and caused Zelk Lumora to crash. This file will be ignored.");
  EXPECT_TRUE(fAlerts[0].buttons.contains("Show in File Manager"));
  EXPECT_TRUE(fAlerts[0].buttons.contains("OK"));
  // Two entries at this moment also show that the merge was finished before the alert opened.
  EXPECT_EQ(fListSizeDuringAlert, 2) << "the list is readable while the alert is open";

  // The next start after a clean exit: no alert, the list as it was.
  ASSERT_EQ(tracker->initialize("Vintrel"), 0);
  // fAlerts keeps growing over the whole test, so a size of still 1 means that the second start
  // added none.
  EXPECT_EQ(fAlerts.size(), 1u);
  EXPECT_EQ(Texts(tracker->badFiles()), QStringList({"/old/a.jpg", "/new/b.jpg"}));
}

// Whether the catalogue's record of path carries the bad-file flag; -1 when it has no record.
int BadFileFlagInCatalogue(const QString& path) {
  QVExploreService* explore = QVExploreService::sharedInstance();
  QVExploreKey key;
  CBaseCore* item = nullptr;
  // The order matters: the copy is read only once a key was found, and the item is tested last
  // because a read may succeed without giving one. A failed read also ends as -1.
  if (explore->keyFromPath(QVQtPath(path), &key) != 0 || explore->readPhotoCopy(key, &item) != 0 || !item) return -1;
  const QVRef<CBaseCore> held(item);
  return dynamic_cast<QVExplorePhoto*>(item)->isBadFile() ? 1 : 0;
}

TEST_F(BadFileTest, CrashedFilesAreMarkedInTheCatalogueAndExcludedFromPreviews) {
  HMBadFileTracker* tracker = HMBadFileTracker::sharedInstance();
  // The preview service must be up before the tracker starts, because initialize hands it the
  // exclusion list.
  ASSERT_EQ(QVPreviewSvc::initialize("Zelk Lumora", "sRGB"), 0);
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  QVExploreService* explore = QVExploreService::sharedInstance();
  explore->addPhotoForTesting(QVQtPath("/photos/a.jpg"));
  explore->addPhotoForTesting(QVQtPath("/photos/c.nef"));
  explore->addPhotoForTesting(QVQtPath("/photos/fine.jpg"));
  // /old/x.jpg comes from an earlier run. It must be excluded from previews, but it is not among
  // the paths updated in the catalogue.
  zelktest::WriteFile(Store("CorruptFiles.log"), "/old/x.jpg\r\n");
  zelktest::WriteFile(Store("LastRunCorruptFiles.log"),
                      "/photos/a.jpg\r\n/photos/not catalogued.jpg\r\n/photos/c.nef\r\n");
  ASSERT_EQ(tracker->initialize("Vintrel"), 0);

  // Path by path, passing over the file the catalogue does not hold.
  EXPECT_EQ(explore->updatedPathsForTesting(), QStringList({"/photos/a.jpg", "/photos/c.nef"}));
  EXPECT_EQ(BadFileFlagInCatalogue("/photos/a.jpg"), 1);
  EXPECT_EQ(BadFileFlagInCatalogue("/photos/c.nef"), 1);
  EXPECT_EQ(BadFileFlagInCatalogue("/photos/fine.jpg"), 0);
  EXPECT_EQ(BadFileFlagInCatalogue("/photos/not catalogued.jpg"), -1);
  // The exclusion list is the whole all-time list in its order, including the file the catalogue
  // does not know.
  const QStringList all{"/old/x.jpg", "/photos/a.jpg", "/photos/not catalogued.jpg", "/photos/c.nef"};
  EXPECT_EQ(Texts(previews->exclusionList()), all);

  // A start after a clean exit changes nothing in the catalogue and still sets the list.
  previews->setExclusionList({});
  // The list was emptied just before, so finding it full afterwards proves that this start set it
  // again.
  ASSERT_EQ(tracker->initialize("Vintrel"), 0);
  // The two updates are those of the first start; a third would mean that the catalogue was
  // written without a crash.
  EXPECT_EQ(explore->updatedPathsForTesting().size(), 2);
  EXPECT_EQ(Texts(previews->exclusionList()), all);
  QVPreviewSvc::shutdown();
}

TEST_F(BadFileTest, AFailingCatalogueUpdateLeavesTheExclusionListUnset) {
  HMBadFileTracker* tracker = HMBadFileTracker::sharedInstance();
  ASSERT_EQ(QVPreviewSvc::initialize("Zelk Lumora", "sRGB"), 0);
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  QVExploreService::sharedInstance()->addPhotoForTesting(QVQtPath("/photos/a.jpg"));
  struct Case {
    const char* operation;
    int code;
    bool eventLogged;  // 1007 passes silently, save for the closing line
  } cases[] = {{"QVExploreService::readPhotoCopy", 1025, true},
               {"QVExploreService::update", 1003, true},
               {"QVExploreService::update", 1007, false}};
  for (const Case& c : cases) {
    // The forced result stays in place until clear at the end of the round, so each case meets
    // only its own failure.
    QVStandInResults::force(c.operation, c.code);
    // The crash list is written anew each round, so every start sees a crash whatever the one
    // before did with the file.
    zelktest::WriteFile(Store("LastRunCorruptFiles.log"), "/photos/a.jpg\r\n");
    zelktest::LogCapture log;
    EXPECT_EQ(tracker->initialize("Vintrel"), c.code) << c.operation;
    // The exclusion list is set only after the catalogue update has succeeded; an error there ends
    // initialize with that same code.
    EXPECT_TRUE(previews->exclusionList().isEmpty()) << c.operation;
    EXPECT_TRUE(log.Contains("HMBadFileTracker::updateBadFilesInExploreService() error: " + std::to_string(c.code)))
        << log.All();
    // Comparing with the flag checks both ways: the event line must be there for 1025 and 1003 and
    // must be absent for 1007.
    EXPECT_EQ(log.Contains("Event (" + std::to_string(c.code) + ")"), c.eventLogged) << log.All();
    QVStandInResults::clear();
  }
  EXPECT_EQ(BadFileFlagInCatalogue("/photos/a.jpg"), 0);
  // Three failed starts with the same path leave a single entry, so the merge still took place and
  // still dropped duplicates.
  EXPECT_EQ(Texts(tracker->badFiles()), QStringList({"/photos/a.jpg"})) << "the all-time list is kept";
  QVPreviewSvc::shutdown();
}

TEST_F(BadFileTest, AddingKeepsDuplicatesAndRemovingTakesEveryCopy) {
  HMBadFileTracker* tracker = HMBadFileTracker::sharedInstance();
  tracker->addBadFile(QVQtPath("/x.jpg"));
  tracker->addBadFile(QVQtPath("/y.jpg"));
  // Adding does not look for an existing entry, unlike the merge at start-up, so /x.jpg is now
  // held twice.
  tracker->addBadFile(QVQtPath("/x.jpg"));
  EXPECT_EQ(Texts(tracker->badFiles()), QStringList({"/x.jpg", "/y.jpg", "/x.jpg"}));
  EXPECT_EQ(HMBadFileTracker::removeBadFile(QVQtPath("/x.jpg")), 0);
  EXPECT_EQ(Texts(tracker->badFiles()), QStringList({"/y.jpg"}));
  // The removal also rewrites the stored list at once; otherwise the path would come back at the
  // next start.
  EXPECT_EQ(zelktest::ReadFile(Store("CorruptFiles.log")), "/y.jpg\r\n");
}

TEST_F(BadFileTest, ShowInFileManagerOpensTheFirstFilesFolder) {
  const std::string bin = widgettest::HomePath() + "/bin";
  ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
  const std::string args = widgettest::HomePath() + "/args";
  zelktest::WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + args + ".tmp\"\nmv \"" + args +
                                             ".tmp\" \"" + args + "\"\n");
  ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0700), 0);
  const std::string oldPath = getenv("PATH");
  // The test's folder goes in front of the old PATH, so its xdg-open is found before a real one.
  setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  fAnswer = "Show in File Manager";
  HMBadFileTracker::sharedInstance();
  HMBadFileTracker::alertUser({QVQtPath("/photos/day one/a.jpg"), QVQtPath("/other/b.jpg")});
  // The command runs as a separate process, so PATH is put back only after its output has
  // appeared.
  EXPECT_TRUE(QTest::qWaitFor([&] { return zelktest::Exists(args); }, 10000));
  setenv("PATH", oldPath.c_str(), 1);
  // Only the first file's folder is opened, passed as a file URL with the space written as %20.
  EXPECT_EQ(zelktest::ReadFile(args), "file:///photos/day%20one/");
}

TEST_F(BadFileTest, TheCrashWriteListsTheFilesOfOneThreadOrOfAll) {
  HMBadFileTracker::sharedInstance();
  CFHolder<CFURLRef> a(zelktest::FileURL("/photos/a.jpg"));
  CFHolder<CFURLRef> b(zelktest::FileURL("/photos/b.jpg"));
  QVDocAddInProgress(a.get(), 11);
  QVDocAddInProgress(b.get(), 12);
  // Thread 0 stands for all threads and gives both files; 12 gives only the one it is reading. 13
  // reads nothing while others do, and nothing from the round before may be left in the list.
  struct Case {
    uint64_t thread;
    const char* expected;
  } cases[] = {{0, "/photos/a.jpg\r\n/photos/b.jpg\r\n"}, {12, "/photos/b.jpg\r\n"}, {13, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(HMBadFileTracker::writeBadFilesToLog(c.thread), 0);
    EXPECT_EQ(zelktest::ReadFile(Store("LastRunCorruptFiles.log")), c.expected) << c.thread;
  }
  // Each file is taken out under the thread number it was entered with, which leaves nothing in
  // progress for the last check.
  QVDocRemoveInProgress(a.get(), 11);
  QVDocRemoveInProgress(b.get(), 12);
  // The list of the earlier rounds is deleted first, so a file found afterwards could only come
  // from the write below.
  unlink(Store("LastRunCorruptFiles.log").c_str());
  EXPECT_EQ(HMBadFileTracker::writeBadFilesToLog(0), 0);
  EXPECT_FALSE(zelktest::Exists(Store("LastRunCorruptFiles.log"))) << "no file is written when none is being read";
}

}  // namespace
