// The browse Window menu over the real catalogue and grid: its rows (ids, texts, keys) for this
// edition, the slideshow's duration and transition checks from the stored values, the Info
// item's text per view, the Start item's text following the slideshow, and the same menu objects
// handed out on every activation; German builds no bumper-labels item.
#include <gtest/gtest.h>

#include "BRFullscreenPreviewController.h"
#include "BrowseEditSupport.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVQtSysInfo.h"

namespace {

// Each test puts state into the selection, the settings or fRecord, calls validate() to make the
// menu bring its items up to date, then reads the QAction objects by id. No menu is opened on
// screen.
class WindowMenu : public browsetest::BrowseEditsTest {
 protected:
  void SetUp() override {
    BrowseEditsTest::SetUp();
    // The browse module is the active one; its record permits the slideshow.
    fRecord = new HMPlugin();
    fRecord->info().pluginID = HMConstants::kQVKTZPluginIDBrowse;
    // The menu asks the current module's record whether a slideshow is permitted, so a record has
    // to be current before any validate(). Tests change that permission through fRecord.
    HMPluginMgr::sharedInstance()->setCurPluginForTesting(fRecord);
  }
  void TearDown() override {
    // The controller is a shared instance: a slideshow still running when a failed ASSERT leaves a
    // test early would otherwise carry over into the next one.
    BRFullscreenPreviewController::sharedInstance()->stopSlideshow();
    // Cleared before the Release below, so that the manager is not left pointing at a record this
    // fixture has given up.
    HMPluginMgr::sharedInstance()->setCurPluginForTesting(nullptr);
    fRecord->Release();
    BrowseEditsTest::TearDown();
  }
  // Emits by hand the signal Qt sends just before a menu opens, which is when the items take their
  // texts, checks and enabled states.
  void validate() { emit menus()->menu(BRMenuView::kWindow)->aboutToShow(); }
  // Null for an id this edition did not build; callers either expect that or test for it before
  // using the item.
  QAction* item(int id) { return menus()->action(id); }
  HMPlugin* fRecord = nullptr;
};

TEST_F(WindowMenu, ItsRowsFollowTheTable) {
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  // built comes from the same configuration the menu depends on, so the table holds for each
  // edition. With resizeStandalone() true, for example, the tethered-shooting row has built false
  // and its item must be null.
  const struct {
    int id;
    QString text;
    QKeySequence key;
    bool built;
  } rows[] = {
      {BRMenuView::kWindowMinimize, QVMenuText::kWindowMenuMinimize, QVQtSysInfo::minimizeScreenKeySequence(), true},
      {BRMenuView::kWindowZoom, QVMenuText::kWindowMenuMaximize, QKeySequence(), true},
      {BRMenuView::kWindowFullScreen, QVMenuText::kWindowMenuFullScreen, QVQtSysInfo::fullScreenKeySequence(), true},
      {BRMenuView::kWindowDualModeShow, QVMenuText::kDualModeMenuShow, QVKeySequence::kDualModeShow(),
       config->supportsSecondaryWindow()},
      {BRMenuView::kWindowFullScreenPreview, QVMenuText::kWindowMenuFullScreenPreview,
       QVKeySequence::kFullScreenPreview(), config->supportsFullScreenPreview()},
      {BRMenuView::kWindowSlideshowStart, QStringLiteral("Start Slideshow"), QVKeySequence::kQuickSlideshowStart(),
       true},
      {BRMenuView::kWindowSlideshow3Seconds, QVMenuText::kQuickSlideshowMenu3Seconds, QKeySequence(), true},
      {BRMenuView::kWindowSlideshowManual, QVMenuText::kQuickSlideshowMenuManual, QKeySequence(), true},
      {BRMenuView::kWindowSlideshowTransitionFade, QVMenuText::kQuickSlideshowMenuTransitionFade, QKeySequence(), true},
      {BRMenuView::kWindowFolders, QVMenuText::kWindowMenuFolders, QVKeySequence::kTogglePane2(), true},
      {BRMenuView::kWindowTetheredShooting, QVMenuText::kWindowMenuTetheredShooting, QVKeySequence::kTogglePane5(),
       !config->resizeStandalone()},
      {BRMenuView::kWindowInfo, QStringLiteral("Info"), QVKeySequence::kTogglePane7(), true},
      {BRMenuView::kWindowKeywordList, QVMenuText::kWindowMenuKeywordList, QVKeySequence::kTogglePane9(), true},
      {BRMenuView::kWindowShowBumperLabels, QVMenuText::kWindowMenuShowBumperLabels, QKeySequence(), true},
      {BRMenuView::kWindowShowBrowserPanel, QVMenuText::kWindowMenuShowBrowserPanel, QVKeySequence::kTogglePanelLeft(),
       config->supportsLeftPanel()},
      {BRMenuView::kWindowHidePanels, QVMenuText::kWindowMenuHidePanels, QVKeySequence::kTogglePanelLeftAndRight(),
       true},
  };
  // The empty selection serves the disabled checks further down as well as the table.
  select({});
  validate();
  for (const auto& r : rows) {
    if (!r.built) {
      EXPECT_EQ(item(r.id), nullptr) << r.id;
      continue;
    }
    // ASSERT, not EXPECT: the next two lines dereference the item.
    ASSERT_NE(item(r.id), nullptr) << r.id;
    EXPECT_EQ(item(r.id)->text(), r.text) << r.id;
    EXPECT_EQ(item(r.id)->shortcut(), r.key) << r.id;
  }
  EXPECT_EQ(menus()->menu(BRMenuView::kWindow)->title(), QVMenuText::kWindowMenu);
  for (int id : menus()->actionIds())
    if (id >= 130 && id <= 156) EXPECT_NE(id, 147) << "147 is not an item of this menu";
  // Nothing selected: no slideshow and no full-screen preview; one photo: both.
  EXPECT_FALSE(item(BRMenuView::kWindowSlideshowStart)->isEnabled());
  // The item is null where the edition has no full-screen preview, so its state is checked only if
  // it was built.
  if (QAction* preview = item(BRMenuView::kWindowFullScreenPreview)) EXPECT_FALSE(preview->isEnabled());
  select({2});
  validate();
  EXPECT_TRUE(item(BRMenuView::kWindowSlideshowStart)->isEnabled());
  if (QAction* preview = item(BRMenuView::kWindowFullScreenPreview)) EXPECT_TRUE(preview->isEnabled());
}

TEST_F(WindowMenu, TheSlideshowChoicesAreCheckedFromTheStoredValues) {
  const struct {
    int duration, transition;
    int checkedDuration, checkedTransition;  // 0: none checked
  } rows[] = {
      {3, 1, BRMenuView::kWindowSlideshow3Seconds, BRMenuView::kWindowSlideshowTransitionFade},
      {10, 0, BRMenuView::kWindowSlideshow10Seconds, BRMenuView::kWindowSlideshowTransitionNone},
      {-1, 1, BRMenuView::kWindowSlideshowManual, BRMenuView::kWindowSlideshowTransitionFade},
      {7, 2, 0, 0},
  };
  const int durations[] = {BRMenuView::kWindowSlideshow3Seconds, BRMenuView::kWindowSlideshow5Seconds,
                           BRMenuView::kWindowSlideshow10Seconds, BRMenuView::kWindowSlideshowManual};
  const int transitions[] = {BRMenuView::kWindowSlideshowTransitionNone, BRMenuView::kWindowSlideshowTransitionFade};
  // Every item is compared, not just the expected one, so a check left over from the previous row
  // fails too. For {10, 0} only the 10-second and None items may be checked; for {7, 2} the
  // expected ids are 0, which matches no item, so all six must be unchecked.
  for (const auto& r : rows) {
    // Written straight to the settings, without triggering an item, so the checks can only come
    // from validate() reading them back.
    HMSettings::sharedInstance()->setSlideshowDurationInSeconds(r.duration);
    HMSettings::sharedInstance()->setSlideshowTransition(r.transition);
    validate();
    for (int id : durations) EXPECT_EQ(item(id)->isChecked(), id == r.checkedDuration) << r.duration << " " << id;
    for (int id : transitions) EXPECT_EQ(item(id)->isChecked(), id == r.checkedTransition) << r.transition << " " << id;
  }
  // Choosing stores.
  item(BRMenuView::kWindowSlideshow5Seconds)->trigger();
  item(BRMenuView::kWindowSlideshowTransitionNone)->trigger();
  // The last row left 7 and 2 stored, so 5 and 0 here can only come from the two triggers.
  EXPECT_EQ(HMSettings::sharedInstance()->slideshowDurationInSeconds(), 5);
  EXPECT_EQ(HMSettings::sharedInstance()->slideshowTransition(), 0);
  // Without the module's permission the whole submenu is disabled.
  fRecord->runInfo().slideshowAvailable = false;
  // The permission was changed on this test's own record, which TearDown releases, so it need not
  // be set back.
  validate();
  EXPECT_FALSE(menus()->subMenu(BRMenuView::kWindowQuickSlideshowMenu)->isEnabled());
}

TEST_F(WindowMenu, TheStartItemFollowsTheSlideshowAndInfoTheView) {
  HMSettings::sharedInstance()->setSlideshowTransition(0);
  select({2, 3});
  ASSERT_EQ(controller().openDetailView(), 0);
  // Needed before the trigger below: a disabled QAction ignores trigger(), and this is where the
  // selected photos enable the Start item.
  validate();
  QAction* start = item(BRMenuView::kWindowSlideshowStart);
  EXPECT_EQ(start->text(), QStringLiteral("Start Slideshow"));
  start->trigger();
  EXPECT_TRUE(BRFullscreenPreviewController::sharedInstance()->slideshowRunning());
  EXPECT_EQ(start->text(), QStringLiteral("Stop Slideshow")) << "at once, before the menu opens again";
  // Opening the menu while the slideshow runs must keep the Stop text and leave the item enabled.
  validate();
  EXPECT_EQ(start->text(), QStringLiteral("Stop Slideshow"));
  EXPECT_TRUE(start->isEnabled()) << "a running slideshow can be stopped";
  EXPECT_EQ(item(BRMenuView::kWindowInfo)->text(), QStringLiteral("Info/Navigator")) << "the detail view shows";
  // The same item now stops the slideshow: what a trigger does depends on whether one is running.
  start->trigger();
  EXPECT_FALSE(BRFullscreenPreviewController::sharedInstance()->slideshowRunning());
  EXPECT_EQ(start->text(), QStringLiteral("Start Slideshow"));
  controller().openGridView();
  validate();
  EXPECT_EQ(item(BRMenuView::kWindowInfo)->text(), QStringLiteral("Info"));
}

TEST_F(WindowMenu, TheSameMenuComesBackOnEachActivation) {
  // Both pointers are taken before the deactivation, so the comparisons below fail if activating
  // builds new objects, even ones with equal texts and ids.
  QMenu* window = menus()->menu(BRMenuView::kWindow);
  QAction* start = item(BRMenuView::kWindowSlideshowStart);
  ASSERT_EQ(controller().deactivate(), 0);
  ASSERT_EQ(controller().activate(), 0);
  EXPECT_EQ(menus()->menu(BRMenuView::kWindow), window);
  EXPECT_EQ(item(BRMenuView::kWindowSlideshowStart), start);
  EXPECT_TRUE(fBrowse->host.shown.contains(window));
}

TEST_F(WindowMenu, GermanBuildsNoBumperLabelsItem) {
  HMSettings::sharedInstance()->setLanguage(QLocale::German, true);
  // A second menu view, built after the language switch, because the item is left out while the
  // menus are being made.
  BRMenuView german(controller().menuController(), &controller());
  german.initializeMenus();
  // Set back before the checks, so that the shared settings are English again whatever their
  // outcome; the menus already built keep their items.
  HMSettings::sharedInstance()->setLanguage(QLocale::English, true);
  EXPECT_EQ(german.action(BRMenuView::kWindowShowBumperLabels), nullptr);
  // Shows that the menu was really built, since action() would also return null for the
  // bumper-labels id if nothing had been made.
  EXPECT_NE(german.action(BRMenuView::kWindowShowPhotoPanel), nullptr);
}

}  // namespace
