// The browse Window menu: the window's own minimise, maximise and full screen, the second
// display, full-screen preview and the quick slideshow with its durations and transitions, the
// browse panes and the side panels; texts, checks and enabled states brought up to date on opening.
#include <QAction>
#include <QLocale>

#include "BRController.h"
#include "BRFullscreenPreviewController.h"
#include "BRMenuView.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVQtSysInfo.h"
#include "QVShortcutManager.h"

namespace {
// The slideshow's durations in seconds (the manual one first) and their items.
struct DurationRow {
  // Also the value handed to the controller on a click and compared with the stored duration when
  // the checks are set, so one number serves both directions.
  int seconds;
  int id;
  // A pointer, not a copy: the table holds only the string's address and the text is read when the
  // menu is built, so the order in which static objects are initialised does not matter.
  const QString* text;
};
// Row order matters to buildWindowMenu, which picks rows by index (1, 2, 3, then 0) to show the
// manual entry last. A row inserted in the middle shifts those indexes, and a row added at the end
// gets no menu item until it is listed there too. validateWindowMenu walks the table in any order.
const DurationRow kDurations[] = {
    {HMConstants::kSlideshowDurationManual, BRMenuView::kWindowSlideshowManual, &QVMenuText::kQuickSlideshowMenuManual},
    {3, BRMenuView::kWindowSlideshow3Seconds, &QVMenuText::kQuickSlideshowMenu3Seconds},
    {5, BRMenuView::kWindowSlideshow5Seconds, &QVMenuText::kQuickSlideshowMenu5Seconds},
    {10, BRMenuView::kWindowSlideshow10Seconds, &QVMenuText::kQuickSlideshowMenu10Seconds},
};

// Can be null, so callers test the result. The handlers below call it at the moment of the click
// instead of capturing a pointer while the menu is built, so they act on whichever host is current
// then.
KTZHost* mainWindow() { return HMUtils::mainHost(); }
}  // namespace

// Builds the menu once, in display order, and returns 0. Items a host does not support are left
// out, not disabled, which is why validateWindowMenu looks up actions by id and tests for null.
// Plain commands pass their handler to addItem; checkable ones mostly pass nullptr and connect to
// triggered themselves, because their handler needs the new checked state.
int BRMenuView::buildWindowMenu() {
  QMenu* menu = makeMenu(kWindow, QVMenuText::kWindowMenu, &BRMenuView::validateWindowMenu);
  BRController* controller = fController;
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  addItem(menu, kWindowMinimize, QVMenuText::kWindowMenuMinimize, QVQtSysInfo::minimizeScreenKeySequence(), [] {
    if (KTZHost* main = mainWindow()) main->toggleMinimizeScreen();
  });
  const bool mac = QVQtSysInfo::isMacPlatform();
  // Both platforms run the same toggleZoomScreen; only the title differs. The key sequence is left
  // empty here, and on the Mac the shortcut manager attaches one just below.
  QAction* zoom = addItem(menu, kWindowZoom, mac ? QVMenuText::kWindowMenuZoom : QVMenuText::kWindowMenuMaximize,
                          QKeySequence(), [] {
                            if (KTZHost* main = mainWindow()) main->toggleZoomScreen();
                          });
  if (mac) QVShortcutManager::instance()->attachShortcutKey(zoom, 243);
  addItem(menu, kWindowFullScreen, QVMenuText::kWindowMenuFullScreen, QVQtSysInfo::fullScreenKeySequence(), [] {
    if (KTZHost* main = mainWindow()) main->toggleFullScreen();
  });
  if (config && config->supportsSecondaryWindow()) {
    QMenu* dual = menu->addMenu(QVMenuText::kDualModeMenu);
    // Stored under its id so that validateWindowMenu can reach the submenu and disable it as a
    // whole.
    fSubMenus[kWindowDualModeMenu] = dual;
    QAction* show = addItem(dual, kWindowDualModeShow, QVMenuText::kDualModeMenuShow, QVKeySequence::kDualModeShow(),
                            nullptr);
    // QAction flips its check before it emits triggered, so the handler receives the state the
    // user asked for: clicking an unchecked item passes true and shows the second display.
    show->setCheckable(true);
    show->setEnabled(true);
    // Passing this as the context ends the connection when the menu view is destroyed.
    connect(show, &QAction::triggered, this, [](bool checked) {
      if (KTZHost* main = mainWindow()) main->setSecondaryDisplayVisible(checked);
    });
    QAction* full = addItem(dual, kWindowDualModeFullScreen, QVMenuText::kDualModeMenuFullScreenMode,
                            QVKeySequence::kDualModeFullScreenMode(), nullptr);
    full->setCheckable(true);
    full->setEnabled(true);
    connect(full, &QAction::triggered, this, [](bool checked) {
      if (KTZHost* main = mainWindow()) main->setSecondaryDisplayFullScreen(checked);
    });
  }
  if (config && config->supportsFullScreenPreview())
    addItem(menu, kWindowFullScreenPreview, QVMenuText::kWindowMenuFullScreenPreview,
            QVKeySequence::kFullScreenPreview(),
            [] { BRFullscreenPreviewController::sharedInstance()->toggleFullScreenPreview(); });
  menu->addSeparator();
  QMenu* slideshow = menu->addMenu(QVMenuText::kQuickSlideshowMenu);
  fSubMenus[kWindowQuickSlideshowMenu] = slideshow;
  addItem(slideshow, kWindowSlideshowStart, QVMenuText::kQuickSlideshowMenuStartSlideshow,
          QVKeySequence::kQuickSlideshowStart(), [this, controller] {
            if (controller) controller->startStopSlideshow();
            // Starting or stopping changes what the item should say, so its text is refreshed at
            // once instead of waiting for the next opening.
            setSlideshowMenuText();
          });
  slideshow->addSeparator();
  for (const DurationRow& row : {kDurations[1], kDurations[2], kDurations[3], kDurations[0]}) {
    // Copied out because row refers to a temporary list that is gone after the loop, while the
    // handler runs much later.
    const int seconds = row.seconds;
    QAction* item = addItem(slideshow, row.id, *row.text, QKeySequence(), [controller, seconds] {
      if (controller) controller->setSlideshowSlideDuration(seconds);
    });
    item->setCheckable(true);
  }
  slideshow->addSeparator();
  const struct {
    int id;
    const QString* text;
    // 0 is no transition and 1 is fade; validateWindowMenu compares the stored setting with the
    // same two numbers.
    int transition;
  } kTransitions[] = {{kWindowSlideshowTransitionNone, &QVMenuText::kQuickSlideshowMenuTransitionNone, 0},
                      {kWindowSlideshowTransitionFade, &QVMenuText::kQuickSlideshowMenuTransitionFade, 1}};
  for (const auto& row : kTransitions) {
    const int transition = row.transition;
    // The handler only passes the choice to the controller. The items are not put in an exclusive
    // group here, so it is validateWindowMenu that leaves the check on the matching one.
    QAction* item = addItem(slideshow, row.id, *row.text, QKeySequence(), [controller, transition] {
      if (controller) controller->setSlideshowTransition(transition);
    });
    item->setCheckable(true);
  }
  menu->addSeparator();
  // Without a configuration this is false, so the tethered shooting item is shown.
  const bool resizeOnly = config && config->resizeStandalone();
  const struct {
    int id;
    const QString* text;
    QKeySequence shortcut;
    // A pointer to member lets one handler serve all the panes; a new pane needs only a new row.
    void (BRController::*toggle)();
    bool shown;
  } kPanes[] = {
      {kWindowFolders, &QVMenuText::kWindowMenuFolders, QVKeySequence::kTogglePane2(), &BRController::toggleFoldersPane,
       true},
      {kWindowAlbums, &QVMenuText::kWindowMenuAlbums, QVKeySequence::kTogglePane3(), &BRController::toggleAlbumsPane,
       true},
      {kWindowTetheredShooting, &QVMenuText::kWindowMenuTetheredShooting, QVKeySequence::kTogglePane5(),
       &BRController::toggleTetheredShootingPane, !resizeOnly},
      {kWindowRecent, &QVMenuText::kWindowMenuRecent, QVKeySequence::kTogglePane6(), &BRController::toggleRecentPane,
       true},
      {0, nullptr, QKeySequence(), nullptr, true},
      {kWindowInfo, &QVMenuText::kWindowMenuInfo, QVKeySequence::kTogglePane7(), &BRController::toggleInfoNavPane,
       true},
      {kWindowMetadata, &QVMenuText::kWindowMenuMetadata, QVKeySequence::kTogglePane8(),
       &BRController::toggleMetaDataPane, true},
      {kWindowKeywordList, &QVMenuText::kWindowMenuKeywordList, QVKeySequence::kTogglePane9(),
       &BRController::toggleKeywordListPane, true},
  };
  for (const auto& row : kPanes) {
    // A row without text stands for a separator. This test must come before the text is
    // dereferenced, and it also keeps the row's null toggle from reaching a handler.
    if (!row.text) {
      menu->addSeparator();
      continue;
    }
    if (!row.shown) continue;
    // The table is local to this method, so the handler keeps its own copy of the member pointer.
    auto toggle = row.toggle;
    addItem(menu, row.id, *row.text, row.shortcut, [controller, toggle] {
      if (controller) (controller->*toggle)();
    });
  }
  menu->addSeparator();
  const HMSettings* settings = HMSettings::sharedInstance();
  // Missing settings count as English, so the label item is then offered.
  const bool english = !settings || settings->language() == QLocale::English;
  if (english) {
    QAction* labels = addItem(menu, kWindowShowBumperLabels, QVMenuText::kWindowMenuShowBumperLabels, QKeySequence(),
                              nullptr);
    labels->setCheckable(true);
    labels->setEnabled(true);
    connect(labels, &QAction::triggered, this, [](bool checked) {
      if (KTZHost* main = mainWindow()) main->setToolWellButtonLabelsVisible(checked);
    });
    // Tells validateWindowMenu that the item exists and its check has to follow the host.
    fBumperLabels = true;
  } else if (KTZHost* main = mainWindow()) {
    // In other languages there is no item to switch the labels off with, so they are turned off
    // here once, while the menu is built.
    main->setToolWellButtonLabelsVisible(false);
  }
  // Adds a checkable item whose new state goes to apply together with the current host; without a
  // host the click does nothing. apply is taken by value and copied into the connection, since it
  // outlives this call.
  auto panelItem = [this, menu](int id, const QString& text, const QKeySequence& shortcut,
                                std::function<void(KTZHost*, bool)> apply) {
    QAction* item = addItem(menu, id, text, shortcut, nullptr);
    item->setCheckable(true);
    item->setEnabled(true);
    connect(item, &QAction::triggered, this, [apply](bool checked) {
      if (KTZHost* main = mainWindow()) apply(main, checked);
    });
  };
  if (config && config->supportsLeftPanel())
    panelItem(kWindowShowBrowserPanel, QVMenuText::kWindowMenuShowBrowserPanel, QVKeySequence::kTogglePanelLeft(),
              [](KTZHost* main, bool checked) { main->setLeftSidePanelExpanded(checked); });
  panelItem(kWindowShowPhotoPanel, QVMenuText::kWindowMenuShowPhotoPanel, QVKeySequence::kTogglePanelRight(),
            [](KTZHost* main, bool checked) { main->setRightSidePanelExpanded(checked); });
  panelItem(kWindowHidePanels, QVMenuText::kWindowMenuHidePanels, QVKeySequence::kTogglePanelLeftAndRight(),
            [](KTZHost* main, bool checked) { main->setLeftAndRightPanelExpanded(!checked); });
  return 0;
}

// Derives the title from the running state instead of toggling it, so it can be called at any
// time: by the start item's handler and on each validation. Does nothing if the item was not
// built.
void BRMenuView::setSlideshowMenuText() {
  QAction* start = action(kWindowSlideshowStart);
  if (!start) return;
  const bool running =
      BRFullscreenPreviewController::exists() && BRFullscreenPreviewController::sharedInstance()->slideshowRunning();
  start->setText(running ? tr("Stop Slideshow") : tr("Start Slideshow"));
}

// Reads the current state of the host, configuration, controller and settings and writes it to the
// items; it changes none of them. Any of these may be null, and each test then falls back to a
// fixed answer.
void BRMenuView::validateWindowMenu() {
  BRController* controller = fController;
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  KTZHost* main = mainWindow();
  if (QAction* info = action(kWindowInfo))
    info->setText(controller && controller->isDetailView() ? tr("Info/Navigator") : tr("Info"));
  if (fBumperLabels && main)
    if (QAction* labels = action(kWindowShowBumperLabels)) labels->setChecked(main->toolWellButtonLabelsVisible());
  // Without a host both sides count as collapsed, which leaves "hide panels" checked. With the
  // left open and the right closed, hide is unchecked, as it needs both closed.
  const bool left = main && main->isLeftSidePanelExpanded();
  const bool right = main && main->isRightSidePanelExpanded();
  if (config && config->supportsLeftPanel())
    if (QAction* item = action(kWindowShowBrowserPanel)) item->setChecked(left);
  if (QAction* item = action(kWindowShowPhotoPanel)) item->setChecked(right);
  if (QAction* item = action(kWindowHidePanels)) item->setChecked(!left && !right);
  if (config && config->supportsSecondaryWindow()) {
    // Any non-zero value counts as launched from a host; the second display's submenu and both its
    // items are then disabled and unchecked.
    const bool hosted = config->launchedFromHost() != 0;
    const bool visible = main && main->secondaryDisplayVisible();
    if (QMenu* dual = subMenu(kWindowDualModeMenu)) dual->setEnabled(!hosted);
    if (QAction* show = action(kWindowDualModeShow)) {
      show->setEnabled(!hosted);
      show->setChecked(visible && !hosted);
    }
    if (QAction* full = action(kWindowDualModeFullScreen)) {
      // Full screen can be switched only while the second display is visible. Its check does not
      // depend on visibility, so with the display hidden but its full-screen state on, the item is
      // checked and disabled.
      full->setEnabled(visible && !hosted);
      full->setChecked(main && main->secondaryDisplayFullScreen() && !hosted);
    }
  }
  if (QAction* preview = action(kWindowFullScreenPreview))
    preview->setEnabled(BRFullscreenPreviewController::sharedInstance()->canToggleFullScreenPreview());
  if (QAction* start = action(kWindowSlideshowStart)) {
    const bool running =
        BRFullscreenPreviewController::exists() && BRFullscreenPreviewController::sharedInstance()->slideshowRunning();
    // A running slideshow keeps the item enabled even when a new one could not start; otherwise it
    // could not be stopped from here.
    start->setEnabled(running || (controller && controller->canDoSlideshow()));
  }
  setSlideshowMenuText();
  QMenu* slideshow = subMenu(kWindowQuickSlideshowMenu);
  if (controller && controller->isSlideshowFeatureAvailable()) {
    if (slideshow) slideshow->setEnabled(true);
    const HMSettings* settings = HMSettings::sharedInstance();
    // Without settings the menu shows 3 seconds and fade. A stored duration of 5 checks only the
    // 5-second item; a value not in the table, such as 7, leaves all four unchecked.
    const int duration = settings ? settings->slideshowDurationInSeconds() : 3;
    const int transition = settings ? settings->slideshowTransition() : 1;
    for (const DurationRow& row : kDurations)
      if (QAction* item = action(row.id)) item->setChecked(duration == row.seconds);
    if (QAction* item = action(kWindowSlideshowTransitionNone)) item->setChecked(transition == 0);
    if (QAction* item = action(kWindowSlideshowTransitionFade)) item->setChecked(transition == 1);
  } else if (slideshow) {
    // Disabling the submenu is enough when the feature is unavailable; the checks inside keep
    // their last state until it is available again.
    slideshow->setEnabled(false);
  }
}
