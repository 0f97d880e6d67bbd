// The edit module's Window and Help menus: the main window's size, the second display, the
// full-screen preview, solo mode, the side panels and the open photo's name; the learning hub,
// online help, tutorials and feedback (each only while its page has an address), the log, About
// and the developer's views.
#include <QAction>
#include <QApplication>
#include <QLocale>

#include "BRFullscreenPreviewController.h"
#include "HMDoc.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "IQVModuleView.h"
#include "IQVPlugin.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCMenuView.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVQtPath.h"
#include "QVQtSysInfo.h"

// Builds the Window and Help menus and brings their entries into line with the controller and the
// host at validation. Handlers that need the host, the view or the navigator fetch it when chosen
// and do nothing if it is missing. What the host config, the language or the document's debug
// setting rules out is left out while building, so the validators test each lookup for null. The
// validators also write the texts that can change, the photo's name and the product's name, over
// placeholders set here.
void PCMenuView::buildWindowMenu() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  QMenu* window = makeMenu(kWindowMenu, QVMenuText::kWindowMenu);
  PCController* c = fController;
  addItem(window, kWindowMinimize, QVMenuText::kWindowMenuMinimize, QVQtSysInfo::minimizeScreenKeySequence(),
          [c] { c->toggleMinimizeScreen(); });
  addItem(window, kWindowMaximize, QVMenuText::kWindowMenuMaximize, QKeySequence(), [c] { c->toggleZoomScreen(); });
  addItem(window, kWindowFullScreen, QVMenuText::kWindowMenuFullScreen, QVQtSysInfo::fullScreenKeySequence(),
          [c] { c->toggleFullScreen(); });
  if (config->supportsSecondaryWindow()) {
    QMenu* dual = makeSubMenu(window, kDualModeMenu, QVMenuText::kDualModeMenu);
    addCheckItem(dual, kWindowDualModeShow, QVMenuText::kDualModeMenuShow, QVKeySequence::kDualModeShow(),
                 [c](bool on) {
                   if (KTZHost* host = c->host()) host->setSecondaryDisplayVisible(on);
                 });
    addCheckItem(dual, kWindowDualModeFullScreen, QVMenuText::kDualModeMenuFullScreenMode,
                 QVKeySequence::kDualModeFullScreenMode(), [c](bool on) {
                   if (KTZHost* host = c->host()) host->setSecondaryDisplayFullScreen(on);
                 });
  }
  if (config->supportsFullScreenPreview())
    addItem(window, kWindowFullScreenPreview, QVMenuText::kWindowMenuFullScreenPreview,
            QVKeySequence::kFullScreenPreview(),
            [] { BRFullscreenPreviewController::sharedInstance()->toggleFullScreenPreview(); });
  window->addSeparator();
  // Both the host and its navigator may be missing, so each is tested before the pane is toggled.
  addItem(window, kWindowNavigator, QVMenuText::kWindowMenuNavigator, QVKeySequence::kTogglePane1(), [c] {
    if (KTZNavigatorCtrlr* navigator = c->host() ? c->host()->navigatorCtrlr() : nullptr)
      navigator->toggleNavigatorPane();
  });
  if (config->supportsLayerMenu())
    addItem(window, kWindowLayers, QVMenuText::kWindowMenuLayers, QVKeySequence::kTogglePane2(),
            [c] { c->toggleLayersPaneSlot(); });
  window->addSeparator();
  addCheckItem(window, kWindowSoloMode, QVMenuText::kWindowMenuSoloMode, QKeySequence(),
               [c](bool on) { c->setSoloMode(on); });
  window->addSeparator();
  if (config->supportsLayerMenu())
    addCheckItem(window, kWindowShowLayers, QVMenuText::kWindowMenuShowLayers, QKeySequence(),
                 [c](bool on) { c->setLayersPaneVisible(on); });
  if (config->supportsLeftPanel())
    addItem(window, kWindowOpenQuickViewBrowser, QVMenuText::kWindowMenuOpenQuickViewBrowser,
            QVKeySequence::kOpenQuickViewBrowser(), [c] { c->onShowQVBMenuSlot(); });
  // The language is read while the menu is built. In English the labels get an entry that switches
  // them; in any other language they are turned off on the host, if there is one, as no entry here
  // could hide them.
  if (HMSettings::sharedInstance()->language() == QLocale::English) {
    addCheckItem(window, kWindowShowBumperLabels, QVMenuText::kWindowMenuShowBumperLabels, QKeySequence(),
                 [c](bool on) {
                   if (KTZHost* host = c->host()) host->setToolWellButtonLabelsVisible(on);
                 });
    // Records that the entry was made, so that validateWindowMenu knows whether there is a check
    // to keep in step.
    fToolWellLabelsEntry = true;
  } else if (KTZHost* host = c->host()) {
    host->setToolWellButtonLabelsVisible(false);
  }
  if (config->supportsLeftPanel())
    addCheckItem(window, kWindowShowBrowserPanel, QVMenuText::kWindowMenuShowBrowserPanel,
                 QVKeySequence::kTogglePanelLeft(), [c](bool) { c->onShowHideLeftPanel(); });
  // The panel entries ignore the new check state and call the controller's toggles;
  // validateWindowMenu then sets the checks from the panels' real state.
  addCheckItem(window, kWindowShowControlPanel, QVMenuText::kWindowMenuShowControlPanel,
               QVKeySequence::kTogglePanelRight(), [c](bool) { c->onShowHideRightPanel(); });
  addCheckItem(window, kWindowHidePanels, QVMenuText::kWindowMenuHidePanels, QVKeySequence::kTogglePanelLeftAndRight(),
               [c](bool) { c->onShowAndHideLeftAndRightPanels(); });
  window->addSeparator();
  // The open photo's name: shown, chosen to no effect.
  addItem(window, kWindowPhotoName, tr("Photo Name goes here"), QKeySequence(), [] {});
}

// Works from the whole menu down to single entries. The name, solo mode, layers and quick view
// entries need only the controller and are set first, so they are up to date even when there is no
// host.
void PCMenuView::validateWindowMenu() {
  QMenu* window = menu(kWindowMenu);
  if (!window) return;
  // The blanket pass comes first because the quick view and second display rules below are
  // narrower than menusEnabled and would be overwritten by a later pass.
  setAllActionsEnabled(window, fController->menusEnabled());
  // With the menu disabled none of its entries can be reached, so their texts and checks are left
  // as they are.
  if (!window->isEnabled()) return;
  if (QAction* name = action(kWindowPhotoName)) name->setText(fController->documentPath().filename());
  if (QAction* solo = action(kWindowSoloMode)) solo->setChecked(fController->soloMode());
  if (QAction* layers = action(kWindowShowLayers)) layers->setChecked(fController->layersPaneVisible());
  if (QAction* quickView = action(kWindowOpenQuickViewBrowser)) quickView->setEnabled(fController->canShowQvb());
  KTZHost* host = fController->host();
  if (!host) return;
  if (fToolWellLabelsEntry)
    if (QAction* labels = action(kWindowShowBumperLabels)) labels->setChecked(host->toolWellButtonLabelsVisible());
  const bool left = host->isLeftSidePanelExpanded(), right = host->isRightSidePanelExpanded();
  if (QAction* browser = action(kWindowShowBrowserPanel)) browser->setChecked(left);
  if (QAction* control = action(kWindowShowControlPanel)) control->setChecked(right);
  // Checked only when both panels are collapsed. With the left collapsed and the right expanded,
  // the browser entry is unchecked, the control entry is checked and this one is unchecked.
  if (QAction* hide = action(kWindowHidePanels)) hide->setChecked(!left && !right);
  if (QMenu* dual = menu(kDualModeMenu)) {
    IQVPlugin* module = fController->plugin();
    // The second display is refused when the module runs from the conduit or edits a single image.
    // A missing module doesn't count against it.
    const bool allowed = !(module && module->runningFromConduit()) && !fController->editSingleImage();
    dual->setEnabled(allowed);
    const bool shown = host->secondaryDisplayVisible();
    if (QAction* show = action(kWindowDualModeShow)) {
      show->setEnabled(allowed);
      show->setChecked(shown);
    }
    if (QAction* full = action(kWindowDualModeFullScreen)) {
      // Full screen depends on the second display being visible, not on allowed: there has to be a
      // display showing before it can fill the screen.
      full->setEnabled(shown);
      full->setChecked(host->secondaryDisplayFullScreen());
    }
  }
}

// The product's name isn't filled in here: the About and online help entries get their final text
// from validateHelpMenu, which has to run before the menu is seen.
void PCMenuView::buildHelpMenu() {
  QMenu* help = makeMenu(kHelpMenu, tr("Help"));
  PCController* c = fController;
  addItem(help, kHelpLearningHub, tr("Learning Hub..."), QKeySequence(), [c] { c->doLearningHub(); });
  // Reads the product's name once the menu has opened.
  addItem(help, kHelpOnlineHelp, QStringLiteral("Help"), QKeySequence(), [c] { c->onBrowseOnlineHelp(); });
  addItem(help, kHelpVideoTutorials, tr("Video Tutorials"), QKeySequence(), [c] { c->onVideoTutorials(); });
  help->addSeparator();
  // No update check here, and no usage data is collected.
  addItem(help, kHelpProvideFeedback, tr("Provide Feedback..."), QKeySequence(), [c] { c->onProvideFeedback(); });
  addItem(help, kHelpShowLog, tr("Show Zelk Log"), QKeySequence(), [c] { c->onShowLog(); });
  help->addSeparator();
  addItem(help, kHelpAbout, tr("About %1").arg(QString()), QKeySequence(), [c] { c->onAbout(); });
  // The cast yields null for a missing document or one of another type, and the debug entries are
  // then left out. The test is made only while building, so a later change of the setting doesn't
  // add or remove them.
  auto* doc = dynamic_cast<HMDoc*>(c->doc());
  if (doc && doc->showDebugMenu()) {
    help->addSeparator();
    // The heading the main window wires to the debug configuration while "ShowDebug" is on.
    addItem(help, kHelpDebug, QStringLiteral("Debug..."), QKeySequence(), nullptr);
    // The developer's views of the module's history and of an override history while one is set.
    addItem(help, kHelpDebugUndoView, QStringLiteral("Debug UndoView..."), QKeySequence(), [c] {
      if (IQVModuleView* view = c->view()) view->debugCreateUndoDockWidget();
    });
    addItem(help, kHelpDebugOverrideUndoView, QStringLiteral("Debug Override UndoView..."), QKeySequence(), [c] {
      if (IQVModuleView* view = c->view()) view->debugCreateOverrideUndoDockWidget();
    });
  }
}

// Asks for the product's name each time, since the module may not have been there when the menu
// was built. Without a module the name is left blank in both texts.
void PCMenuView::validateHelpMenu() {
  IQVPlugin* module = fController->plugin();
  const QString name = module ? module->productName() : QString();
  if (QAction* about = action(kHelpAbout)) {
    about->setText(tr("About %1").arg(name));
    // About is disabled while a modal widget is active, so it can't be opened on top of another
    // modal dialog.
    about->setEnabled(QApplication::activeModalWidget() == nullptr);
  }
  if (QAction* online = action(kHelpOnlineHelp)) online->setText(tr("%1 Online Help...").arg(name));
  // A page's entry is enabled while its page has an address: none is clicked into nothing.
  KTZHost* host = fController->host();
  // Pairs each entry with the host's page number for it. Without a host all four are disabled,
  // since there is nothing to ask for an address.
  const std::pair<int, int> pages[] = {{kHelpLearningHub, kKTZHelpPageLearningHub},
                                       {kHelpOnlineHelp, kKTZHelpPageOnlineHelp},
                                       {kHelpVideoTutorials, kKTZHelpPageVideoTutorials},
                                       {kHelpProvideFeedback, kKTZHelpPageFeedback}};
  for (const auto& [key, page] : pages)
    if (QAction* entry = action(key)) entry->setEnabled(host && host->hasHelpPage(page));
  // The debug entries are set on their own terms and don't depend on menusEnabled. All three
  // lookups give null when the debug group wasn't built.
  if (QAction* debug = action(kHelpDebug)) debug->setEnabled(true);
  // Enabled only while an override history is set, as there is nothing for its view to show
  // otherwise.
  if (QAction* override = action(kHelpDebugOverrideUndoView)) override->setEnabled(fController->overrideUndoStack());
  if (QAction* history = action(kHelpDebugUndoView)) history->setEnabled(true);
}
