// The sync status button and control centre: the four states a report stands for, the button
// showing a state only once it held, notices and their clearing, and the panel's status line,
// activity line, upload bar and storage gauge for the reports photographers meet.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "EventWaits.h"
#include "HMDevivIzuvaraControlCenter.h"
#include "HMSyncControlCenterDlg.h"
#include "QVDevivIzuvara.h"
#include "QVDevivIzuvaraMirror.h"
#include "QVExploreService.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Status = IQVDevivIzuvaraControlCenter::_Status;

// Builds a healthy report for the tests to spoil one field at a time. Both amounts are in
// megabytes, and every field not set here keeps its default. Because storageKnown is true, a quota
// of 0 counts as a real, exhausted quota and not as one still being fetched.
Status SignedIn(int64_t used, int64_t quota) {
  Status s;
  s.enabled = s.online = s.loggedIn = s.ready = s.storageKnown = true;
  s.storageUsed = used;
  s.storageQuota = quota;
  return s;
}

// The numbers are 0 for disabled, 1 for up to date, 2 for working and 3 for error. Low storage
// already counts as an error: 799 of 1000 gives 1, while 850 of 1000 gives 3.
TEST(SyncCentre, StatesOfReports) {
  Status disabled = SignedIn(0, 1000);
  disabled.enabled = false;
  // The error flag is set as well, so this case passes only if disabled is decided before any
  // error.
  disabled.hasError = true;
  Status offline = SignedIn(0, 1000);
  offline.online = false;
  Status working = SignedIn(100, 1000);
  working.pendingCount = 3;
  Status failed = SignedIn(0, 1000);
  failed.loginFailed = true;
  const struct {
    const char* what;
    Status status;
    int state;
  } cases[] = {
      {"disabled, whatever else", disabled, 0},
      {"never filled", Status(), 0},
      {"offline", offline, 3},
      {"login failed", failed, 3},
      {"quota 0, nothing used", SignedIn(0, 0), 3},
      {"901 of 1000 MB", SignedIn(901, 1000), 3},
      {"850 of 1000 MB", SignedIn(850, 1000), 3},
      {"799 of 1000 MB", SignedIn(799, 1000), 1},
      {"over the quota", SignedIn(1500, 1000), 3},
      {"pending work", working, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(HMDevivIzuvaraControlCenter::stateFor(c.status), c.state) << c.what;
}

TEST(SyncCentre, TheButtonShowsAStateOnceItHeld) {
  QToolButton button;
  // The centre is made with new and given up through release(), not delete. The button is on the
  // stack and outlives that call at the end of the test.
  auto* centre = new HMDevivIzuvaraControlCenter();
  button.setToolTip("Zelk Cloud Sync Status");
  centre->setToolButton(&button);
  // Attaching a button leaves its tooltip alone; the text changes only when a state comes to be
  // shown.
  EXPECT_EQ(button.toolTip(), "Zelk Cloud Sync Status");

  // Up to date, working and back within the settling time: working is never shown.
  centre->status(SignedIn(100, 1000));
  Status working = SignedIn(100, 1000);
  working.pendingCount = 1;
  // Running the event loop between reports lets queued handling of one finish before the next
  // arrives, so the short working state is a separate report.
  QCoreApplication::processEvents();
  centre->status(working);
  QCoreApplication::processEvents();
  centre->status(SignedIn(100, 1000));
  QCoreApplication::processEvents();
  // buttonStatus() has the newest state straight away, while shownStatus() follows after the
  // settling time and so needs the wait.
  EXPECT_EQ(centre->buttonStatus(), 1);
  EXPECT_TRUE(apptest::WaitFor([&] { return centre->shownStatus() == 1; }, 20000));
  EXPECT_EQ(button.toolTip(), "Zelk Cloud Sync Up to Date");
  EXPECT_FALSE(button.isCheckable());

  // An error notice keeps its text until the state next becomes something other than an error.
  centre->message("Upload failed for 2 photos", IQVDevivIzuvaraControlCenter::kNoticeError);
  // The last report was healthy, so the error notice alone moves the state to 3.
  EXPECT_TRUE(apptest::WaitFor([&] { return centre->shownStatus() == 3; }, 20000));
  EXPECT_EQ(button.toolTip(), "Zelk Cloud Sync Error");
  // An empty notice must not wipe the text of the error still being shown.
  centre->message(QString(), IQVDevivIzuvaraControlCenter::kNoticeError);
  QCoreApplication::processEvents();
  EXPECT_EQ(centre->latestMessage(), "Upload failed for 2 photos");
  centre->status(SignedIn(100, 1000));
  EXPECT_TRUE(apptest::WaitFor([&] { return centre->shownStatus() == 1; }, 20000));
  EXPECT_TRUE(centre->latestMessage().isEmpty());
  centre->release();
}

TEST(SyncCentre, ThePanelOpensAboveItsAnchorWithoutAButton) {
  QWidget window;
  auto* centre = new HMDevivIzuvaraControlCenter();
  Status s = SignedIn(850, 1000);
  s.uploadTotal = 12;
  s.uploadsRemaining = 3;
  centre->status(s);
  centre->openControlCenter(&window, QPoint(300, 600));
  HMSyncControlCenterDlg* panel = centre->panel();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->x(), 300);
  // The anchor is the panel's bottom left corner, so the panel's top is 600 less its height,
  // whatever that height is.
  EXPECT_EQ(panel->y() + panel->height(), 600);
  EXPECT_EQ(panel->statusText(), "You are running low on storage space");
  EXPECT_EQ(panel->activityText(), "3 Uploads Remaining");
  EXPECT_EQ(panel->storageText(), "0.9 GB of 1 GB");
  // The bar counts finished uploads: 12 in total less 3 remaining gives 9.
  EXPECT_EQ(panel->uploadBar()->value(), 9);
  // Reopening reuses the panel.
  centre->openControlCenter(&window, QPoint(10, 500));
  EXPECT_EQ(centre->panel(), panel);
  EXPECT_EQ(centre->openCount(), 2);
  centre->release();
}

// The status line, activity and storage texts are chosen separately. Low storage keeps the
// activity text, while running out of space blanks it. The storage figures fit usage rounded up to
// a tenth of a GB and capped at the quota: 901 MB reads 1.0 and 1500 of 1000 also reads 1.0. A
// quota of 2500 reads as 2 GB.
TEST(SyncCentre, PanelTexts) {
  QWidget window;
  Status notLoggedIn = SignedIn(0, 1000);
  notLoggedIn.loggedIn = false;
  notLoggedIn.uploadsRemaining = 3;
  // The storage is full here, yet paused takes precedence: the status line stays empty and the
  // activity says Paused. The gauge is still red, since its colour follows usage.
  Status paused = SignedIn(1000, 1000);
  paused.paused = true;
  Status disabled = SignedIn(0, 1000);
  disabled.enabled = false;
  Status uploads = SignedIn(100, 1000);
  uploads.uploadTotal = 12;
  uploads.uploadsRemaining = 5;
  Status calculating = SignedIn(0, 1000);
  calculating.storageKnown = false;
  Status tooOld = SignedIn(0, 1000);
  tooOld.versionTooOld = true;
  const struct {
    const char* what;
    Status status;
    QString message;
    QString line, activity, storage;
    bool red;
  } cases[] = {
      {"never filled", Status(), {}, "No Internet Connection", "", "", false},
      {"quota 0", SignedIn(0, 0), {}, "Out of Storage Space", "", "", false},
      {"901 of 1000", SignedIn(901, 1000), {}, "Out of Storage Space", "", "1.0 GB of 1 GB", true},
      {"850 of 1000", SignedIn(850, 1000), {}, "You are running low on storage space", "Up to date", "0.9 GB of 1 GB",
       true},
      {"799 of 1000", SignedIn(799, 1000), {}, "", "Up to date", "0.8 GB of 1 GB", false},
      {"over the quota", SignedIn(1500, 1000), {}, "Out of Storage Space", "", "1.0 GB of 1 GB", true},
      {"quota 2500", SignedIn(100, 2500), {}, "", "Up to date", "0.1 GB of 2 GB", false},
      {"not logged in", notLoggedIn, {}, "You are not logged into Zelk Cloud Sync", "3 Uploads Remaining", "0.0 GB of 1 GB",
       false},
      {"paused", paused, {}, "", "Paused", "1.0 GB of 1 GB", true},
      {"a notice replaces the line", disabled, "Server busy", "Server busy", "", "", false},
      {"uploading", uploads, {}, "", "5 Uploads Remaining", "0.1 GB of 1 GB", false},
      {"calculating", calculating, {}, "", "Up to date", "Calculating...", false},
      {"too old", tooOld, {}, "This version is too old to connect to Zelk Cloud Sync.", "", "0.0 GB of 1 GB", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new panel, so no text can carry over from the case before.
    HMSyncControlCenterDlg panel(&window);
    panel.setStatus(c.status, c.message);
    EXPECT_EQ(panel.statusText(), c.line);
    EXPECT_EQ(panel.activityText(), c.activity);
    EXPECT_EQ(panel.storageText(), c.storage);
    // The gauge colour is compared only when the storage text holds a figure; for the other cases
    // the red column is not checked.
    if (!c.storage.isEmpty() && c.storage != "Calculating...")
      EXPECT_EQ(panel.storageBar()->styleSheet().contains("#E33E54"), c.red);
  }
  HMSyncControlCenterDlg panel(&window);
  panel.setStatus(uploads, {});
  EXPECT_EQ(panel.uploadBar()->value(), 7);
  EXPECT_EQ(panel.uploadBar()->maximum(), 12);
  EXPECT_FALSE(panel.debugTextShown());
  // The panel already showed this status without debug text, so the second setStatus() must make
  // the text appear on a live panel.
  uploads.debugText = "queue 4";
  panel.setStatus(uploads, {});
  EXPECT_TRUE(panel.debugTextShown());
}

TEST(SyncCentre, TheTurboSwitchSetsTheEngine) {
  QWidget window;
  HMSyncControlCenterDlg panel(&window);
  // isHidden() is true only for a widget hidden explicitly. isVisible() would be false here in any
  // case, as the panel itself is never shown.
  if (panel.turboButton()->isHidden()) GTEST_SKIP() << "two processors or fewer: no turbo switch";
  // The engine is shared by the whole process, so the mode is set to a known value before the
  // clicks. The second click leaves it off again.
  QVDevivIzuvara::sharedInstance()->setTurboPublishMode(false);
  panel.turboButton()->click();
  EXPECT_TRUE(QVDevivIzuvara::sharedInstance()->getTurboPublishMode());
  EXPECT_EQ(panel.turboButton()->text(), "Turbo On");
  panel.turboButton()->click();
  EXPECT_FALSE(QVDevivIzuvara::sharedInstance()->getTurboPublishMode());
  EXPECT_EQ(panel.turboButton()->text(), "Turbo Off");
}

// The developer description's "status" and "notices" reach the registered centre; a record of
// the wrong shape refuses the whole description and signs nothing in.
TEST(SyncCentre, TheDescriptionReportsToTheCentre) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  auto* centre = new HMDevivIzuvaraControlCenter();
  engine->setControlCenter(centre);
  const auto load = [&](const char* json) {
    return QVDevivIzuvaraMirror::load(QJsonDocument::fromJson(json).object(), QVExploreService::sharedInstance(),
                                      engine);
  };
  EXPECT_EQ(load(R"({"client": "0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13",
                     "status": {"enabled": true, "online": true, "loggedIn": true, "ready": true,
                                "storageKnown": true, "uploadTotal": 12, "uploadsRemaining": 3,
                                "storageUsed": 799, "storageQuota": 1000},
                     "notices": [{"text": "Catalogue checked", "kind": 1}]})"),
            0);
  EXPECT_EQ(engine->lastStatus().uploadsRemaining, 3);
  EXPECT_EQ(centre->latestMessage(), "Catalogue checked");
  // Three uploads remain, yet the state is 1, because pendingCount and not uploadsRemaining makes
  // it working. The notice of kind 1 does not raise an error either.
  EXPECT_TRUE(apptest::WaitFor([&] { return centre->buttonStatus() == 1; }, 20000));
  // Signing out first means that an empty clientGUID() below shows the refused load signed nothing
  // in, with no client left over from this one.
  engine->signOut();

  // Each description has the same client as the accepted one, so the refusal comes from the bad
  // record: text for a flag, a negative size, a count beyond any 64-bit integer, an array for an
  // object, or a malformed notice.
  const char* refused[] = {
      R"({"client": "0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13", "status": {"enabled": "yes"}})",
      R"({"client": "0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13", "status": {"storageUsed": -5}})",
      R"({"client": "0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13", "status": {"uploadTotal": 1e40}})",
      R"({"client": "0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13", "status": [1]})",
      R"({"client": "0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13", "notices": [{"text": 3, "kind": 4}]})",
  };
  for (const char* json : refused) {
    EXPECT_EQ(load(json), 1005) << json;
    EXPECT_TRUE(engine->clientGUID().isEmpty()) << json;
  }
  // The shared engine must drop its pointer before the centre is released. The blank report then
  // replaces the last status, so later tests do not inherit it, and it no longer reaches this
  // centre.
  engine->setControlCenter(nullptr);
  engine->reportStatus({});
  centre->release();
}

}  // namespace
