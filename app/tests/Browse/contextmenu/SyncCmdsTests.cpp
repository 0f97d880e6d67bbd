// The browse's sync and publishing commands: publishing asks for a storage provider first, the
// download of originals says what came of it (the texts of each outcome) and shows the folder it
// filled, a folder that cannot be written is refused before anything is downloaded, a sync reset
// brings the view back to the default location, and the storage reset runs under its progress.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "BrowseModuleTest.h"
#include "EventWaits.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "ZarvoMessageBox.h"

namespace {

// The fixture opens the browse on a folder with one photo and one subfolder and notes each message
// box as "title: text". The tests replace the folder chooser and the download with static hooks
// and switch the storage provider through a testing flag, so each table row decides the outcome
// the command meets. That state belongs to classes and the shared engine rather than to the
// fixture, so TearDown has to put it back for the next test.
class SyncCmds : public browsetest::ModuleTest {
 protected:
  void SetUp() override {
    fShown = qEnvironmentVariable("ZELK_HOME") + "/Synced";
    ASSERT_TRUE(QDir().mkpath(fShown + "/a"));
    ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert", {"-size", "32x24", "xc:teal", fShown + "/p1.jpg"}));
    setUpModule(fShown);
    BRPlugin::sTestInstance = fModule.get();
    activate();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      fBoxes << record.title + ": " + record.text;
      return QString();
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    // The hooks hold lambdas that capture a test's locals by reference; left in place, a later
    // download would call into variables that are gone.
    BRController::sDownloadOriginalsHook = {};
    BRController::sDownloadFolderHook = {};
    QVDevivIzuvara::sharedInstance()->setStorageProviderForTesting(false);
    ModuleTest::TearDown();
    BRPlugin::sTestInstance = nullptr;
  }
  QString fShown;
  QStringList fBoxes;
};

TEST_F(SyncCmds, TheDownloadsOutcomeIsSaidAsItCame) {
  const struct {
    int result, downloaded, failed;
    const char* text;
  } rows[] = {
      {1079, 0, 0, "The save location is out of disk space."},
      {1079, 3, 0, "The save location is out of disk space. 3 originals were successfully downloaded."},
      {1007, 2, 0, "Download originals generated the error 1007. 2 originals were successfully downloaded."},
      {5, 0, 1, "Download originals generated the error 5."},
      {0, 0, 3, "No originals were downloaded. Error: 0There were 3 failures."},
      {0, 0, 0, "No originals were downloaded. Error: 0"},
      {0, 2, 1, ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(BRController::downloadOriginalsText(row.result, row.downloaded, row.failed),
              QString::fromLatin1(row.text))
        << row.result << " " << row.downloaded << " " << row.failed;
}

TEST_F(SyncCmds, ADownloadCancelledAfterTwoSaysSoAndShowsTheFolder) {
  controller()->setSelection({key(fShown + "/p1.jpg")}, true);
  const QString into = qEnvironmentVariable("ZELK_HOME") + "/Originals";
  ASSERT_TRUE(QDir().mkpath(into));
  int calls = 0;
  // This takes the place of the download itself. It reports through the two reference parameters
  // and returns 1007 with two files done, so the box must carry both the code and the count.
  BRController::sDownloadOriginalsHook = [&](const QList<QVExploreKey>& keys, const QString& folder, int& downloaded,
                                             int& failed) {
    ++calls;
    EXPECT_EQ(keys.size(), 1);
    EXPECT_EQ(folder, into);
    downloaded = 2;
    failed = 0;
    return 1007;
  };
  const struct {
    const char* what;
    QString chosen;
    int calls;
    // Only the last row reaches the download hook. It has to stay last, because the check after
    // the loop expects the view to be on the folder of that row.
    QString box;
  } rows[] = {
      {"the chooser cancelled", QString(), 0, QString()},
      {"a folder that cannot be written", "/proc/1", 0,
       "Download from Zelk Cloud Sync: The folder you selected is not writable."},
      {"cancelled after two", into, 1,
       "Download from Zelk Cloud Sync: Download originals generated the error 1007. 2 originals were successfully "
       "downloaded."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fBoxes.clear();
    calls = 0;
    // The hook is set anew in each turn because it captures that turn's row.
    BRController::sDownloadFolderHook = [&] { return row.chosen; };
    controller()->onSyncDownloadOriginal();
    EXPECT_EQ(calls, row.calls);
    // The whole list is compared, so a row without a text demands no box and a row with one
    // demands exactly that box and no second.
    EXPECT_EQ(fBoxes, row.box.isEmpty() ? QStringList() : QStringList({row.box}));
  }
  EXPECT_EQ(controller()->location()->path(), into) << "the folder the originals went to is shown";
}

TEST_F(SyncCmds, PublishingAsksForAStorageProviderFirst) {
  const QVExploreKey folder = key(fShown + "/a", true);
  const struct {
    const char* what;
    bool storage;
    QVExploreKey key;
    int result;
    const char* box;
  } rows[] = {
      {"no storage provider", false, folder, 0,
       "Storage is not configured: Please configure the storage provider for Zelk Cloud Sync."},
      {"nothing to publish", true, QVExploreKey(), 0, nullptr},
      {"a folder", true, folder, 1025, "not available"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fBoxes.clear();
    QVDevivIzuvara::sharedInstance()->setStorageProviderForTesting(row.storage);
    EXPECT_EQ(controller()->publishWithDevivIzuvara(row.key), row.result);
    if (!row.box) {
      EXPECT_TRUE(fBoxes.isEmpty());
    } else {
      ASSERT_EQ(fBoxes.size(), 1);
      // The 1025 row is checked for its heading only; the text in its box column just marks that a
      // box is expected.
      if (row.result == 0)
        EXPECT_EQ(fBoxes.first(), QString::fromLatin1(row.box));
      else
        EXPECT_TRUE(fBoxes.first().contains("Publish to Zelk Cloud Sync")) << fBoxes.first().toStdString();
    }
  }
}

TEST_F(SyncCmds, ASyncResetBringsTheViewBackToTheDefaultLocation) {
  // The view is first moved to the subfolder; without that, the wait below could be met by the
  // location the view already had.
  ASSERT_EQ(controller()->openPath(QVQtPath(fShown + "/a", true)), 0);
  ASSERT_EQ(controller()->location()->path(), fShown + "/a");
  emit controller()->zelksyncReset();
  EXPECT_TRUE(apptest::WaitFor([&] { return controller()->location()->path() == fShown; }, 20000));
  // The storage reset runs the engine's call under its progress.
  QVDevivIzuvara::sharedInstance()->clearDeveloperCallsForTesting();
  controller()->syncClearBackblaze();
  EXPECT_TRUE(QVDevivIzuvara::sharedInstance()->developerCallsForTesting().contains("clearUserStorage"));
}

}  // namespace
