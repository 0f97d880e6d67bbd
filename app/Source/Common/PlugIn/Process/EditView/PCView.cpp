// The edit view: widget tree, initialisation, activation, personality tabs and pane sets.
#include "PCView.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCEmitter.h"
#include "PCOverallSettingsWidget.h"
#include "PCSubView.h"
#include "PCUpdateThumbnailMgr.h"
#include "PCViewLayers.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStatics.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneOverallSettings.h"
#include "QVCoreViewController.h"
#include "QVTheme.h"
#include "ZarvoPanes.h"
#include "ZarvoScrollArea.h"
#include "ZarvoTabbedWidget.h"

// These values are identifiers, compared as they stand and never translated; the tab's title is
// looked up from them in setupUIStack(). Tabs() hands out their addresses, so they must outlive
// each list it returns.
const QString PCView::kDevelopTab = QStringLiteral("Develop");
const QString PCView::kEffectsTab = QStringLiteral("Effects");
const QString PCView::kPortraitTab = QStringLiteral("Portrait");
const QString PCView::kZandrelTab = QStringLiteral("Sky");
const QString PCView::kLocalAdjustmentsTab = QStringLiteral("Local");

namespace {
// A single preview, not a before-and-after layout.
constexpr uint32_t kDisplayModeSingle = 0x6453696e;  // 'dSin'
}  // namespace

// Each row ties a tab to its personality and to the pane kind that finds its column in
// fOverallWidgets. The order here is the order in which setupUIStack() adds the tabs. A row does
// not promise a tab: one is built only when the personality has a sub view.
QList<PCView::TabRow> PCView::Tabs() {
  return {
      {&kDevelopTab, &HMConstants::kQVKTZPluginIDDevelop, kKTZOverallSettingsPaneDevelop},
      {&kEffectsTab, &HMConstants::kQVKTZPluginIDDovraEffects, kKTZOverallSettingsPaneEffects},
      {&kPortraitTab, &HMConstants::kQVKTZPluginIDDovraPortrait, kKTZOverallSettingsPanePortrait},
      {&kZandrelTab, &HMConstants::kQVKTZPluginIDZandrel, kKTZOverallSettingsPaneSkyReplacement},
      {&kLocalAdjustmentsTab, &HMConstants::kQVKTZPluginIDLocalAdjustments, kKTZOverallSettingsPaneLocalAdjustments},
  };
}

void PCView::registerMaker() {
  IPCEditView::setMaker([](const QString& personalityID) -> IPCEditView* { return new PCView(personalityID); });
}

// Null stands both for no controller and for an edit view of another class, so one check at the
// caller covers both.
PCView* PCView::of(const PCController* controller) {
  return controller ? dynamic_cast<PCView*>(controller->editView()) : nullptr;
}

PCView::PCView(const QString& personalityID) : fPersonalityID(personalityID) {}

PCView::~PCView() {
  // Runs while the container and the sub views still exist, because cleanup() enables the
  // container and detaches the layers section.
  cleanup(true);
  // Gives back the one reference per entry that addSubView() took.
  for (auto& entry : fSubViews) entry.second->Release();
  fSubViews.clear();
  // The tree lives in the host's panel; a view that goes first takes its container with it.
  delete fContainer.data();
}

// Until initialize() sets fMainWindow, and again after cleanup() clears it, the answer comes from
// the host.
QWidget* PCView::mainWindow() const { return fMainWindow ? fMainWindow : (fHost ? fHost->hostWindow() : nullptr); }

// Sub views must be added before setupUI(), which builds a tab only for a personality it finds in
// the map. A second sub view with the same personality replaces the first.
int PCView::addSubView(PCSubView* subView) {
  if (!subView) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  // Taken before the Release below: when the same object is added twice, its count goes up and
  // then down and never touches zero in between.
  subView->AddRef();
  auto found = fSubViews.find(subView->personalityID());
  if (found != fSubViews.end()) {
    found->second->Release();
    found->second = subView;
  } else {
    fSubViews.emplace(subView->personalityID(), subView);
  }
  return 0;
}

// Builds the empty columns that initialize() later hands to the sub views. Without a host panel
// the container has no parent, and the destructor is what deletes it.
int PCView::setupUI(KTZHost* host) {
  fHost = host;
  QWidget* panel = host ? host->rightWidgetNDE() : nullptr;
  fContainer = new QWidget(panel);
  fContainer->setObjectName(QStringLiteral("PCViewContainer"));
  auto* layout = new QVBoxLayout(fContainer);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* stackHolder = new QWidget(fContainer);
  stackHolder->setObjectName(QStringLiteral("PCViewStackHolder"));
  auto* stackLayout = new QVBoxLayout(stackHolder);
  stackLayout->setContentsMargins(0, 0, 0, 0);
  stackLayout->setSpacing(0);
  // The leading dot limits the rule to plain QWidget objects; subclasses such as the pane columns
  // keep their own background.
  stackHolder->setStyleSheet(
      QStringLiteral(".QWidget { background-color: %1; }").arg(QVTheme::toString(QVTheme::BACKGROUND_COLOR)));
  // The holder's layout must be installed by now, since setupUIStack() takes it from the holder
  // and casts it unchecked.
  setupUIStack(stackHolder);
  // The stretch of 100 against 0 gives spare height to the tabs and leaves the layers section at
  // the height it asks for.
  layout->addWidget(stackHolder, 100);
  fLayersView = new PCViewLayers(fContainer);
  layout->addWidget(fLayersView, 0);
  // Covers a controller that was set before the interface was built; initialize() covers the
  // opposite order.
  if (fController) fLayersView->setController(fController);
  PCUpdateThumbnailMgr::sharedInstance()->setPCView(this);
  if (panel) {
    // A widget holds a single layout, so one the panel already has is used as it is.
    if (!panel->layout()) {
      auto* panelLayout = new QVBoxLayout(panel);
      panelLayout->setContentsMargins(0, 0, 0, 0);
      panelLayout->setSpacing(0);
    }
    panel->layout()->addWidget(fContainer);
  }
  return 0;
}

int PCView::setupUIStack(QWidget* holder) {
  auto* layout = static_cast<QVBoxLayout*>(holder->layout());
  // This program shows one column and no tabs. fTabs stays null here, which is why the methods
  // that use it check it first.
  if (HMHostConfig::sharedInstance()->stelvoStandalone()) {
    PCSubView* subView = subViewWithPeronalityID(HMConstants::kQVKTZPluginIDStelvo);
    if (!subView) return 0;
    auto* widget = new PCOverallSettingsWidget(holder, QStringLiteral("Denoise AI"));
    fOverallWidgets.insert(kKTZOverallSettingsPaneNoiseReduction, widget);
    layout->addWidget(widget, 100);
    return 0;
  }
  fTabs = new ZarvoTabbedWidget(holder);
  fTabs->setObjectName(QStringLiteral("PCViewTabs"));
  fTabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  layout->addWidget(fTabs, 100);
  for (const TabRow& row : Tabs()) {
    // A personality without a sub view gets neither tab nor column, so later code asks hasTab()
    // before selecting and WidgetOf() may return null.
    if (!subViewWithPeronalityID(*row.personalityID)) continue;
    auto* widget = new PCOverallSettingsWidget(holder, *row.tabID);
    fOverallWidgets.insert(row.kind, widget);
    // The first argument is the fixed ID, the second the translated title; selections are reported
    // and compared by ID whatever the language.
    fTabs->addTab(*row.tabID, QCoreApplication::translate("PCView", row.tabID->toUtf8().constData()), widget, false);
  }
  return 0;
}

QVCoreViewController* PCView::ViewController() const {
  QVCoreViewController* viewController = fController ? fController->coreViewController() : nullptr;
  return viewController ? viewController : (fHost ? fHost->coreViewController() : nullptr);
}

// The pane kind is the link between a sub view and its column. Null means that no column was built
// for that kind.
PCOverallSettingsWidget* PCView::WidgetOf(const PCSubView* subView) const {
  return subView ? fOverallWidgets.value(subView->overallSettingsPaneKind(), nullptr) : nullptr;
}

// Comes after addSubView() and setupUI(): a sub view whose column does not exist yet is passed
// over and not initialised. It may run again with another controller, whose tools, emitter and
// host then replace the earlier ones.
int PCView::initialize(PCController* controller, QObject* parent) {
  if (!controller) {
    PC_LOG_FAILURE(1005);
    return 1005;
  }
  if (parent) setParent(parent);
  // The controller owns the view: holding it back would keep both alive.
  fController = controller;
  fTools = controller->toolController();
  fEmitter = controller->emitter();
  fHost = controller->host();
  fMainWindow = fHost ? fHost->hostWindow() : nullptr;
  // The old connection goes first; otherwise a second call would leave setPanesEnabled() answering
  // the former emitter, or answering the same one twice.
  if (fPanesConnection) disconnect(fPanesConnection);
  fPanesConnection = {};
  if (fEmitter) fPanesConnection = connect(fEmitter, &PCEmitter::enablePanes, this, &PCView::setPanesEnabled);
  for (auto& entry : fSubViews) {
    PCOverallSettingsWidget* widget = WidgetOf(entry.second);
    if (!widget) continue;
    entry.second->initialize(widget->overallSettingsPanes(), widget->panes(), controller);
  }
  if (fLayersView) fLayersView->setController(controller);
  return 0;
}

PCViewLayers* PCView::layersView() const { return fLayersView.data(); }

bool PCView::layersPaneVisible() const { return fLayersView && fLayersView->layersPaneVisible(); }

bool PCView::layersPaneExpanded() const { return fLayersView && fLayersView->layersPaneExpanded(); }

void PCView::setLayersPaneVisible(bool visible) {
  if (fLayersView) fLayersView->setLayersPaneVisible(visible);
}

void PCView::setLayersPaneExpanded(bool expanded) {
  if (fLayersView) fLayersView->setLayersPaneExpanded(expanded);
}

void PCView::layersDidChange() {
  if (fLayersView) fLayersView->layersDidChange();
}

// Starts a visit to the edit module, and deactivate() undoes it. The personality is stored first
// because currentSubView() looks it up. An unknown one is not refused here, so currentSubView()
// can then be null.
int PCView::activate(const QString& personalityID) {
  fPersonalityID = personalityID;
  // deactivate() took the controller away from the layers section, so each visit has to give it
  // back.
  if (fLayersView && fController) fLayersView->setController(fController);
  // The layers section as the user left it.
  if (HMHostConfig::sharedInstance()->supportsLayers())
    setLayersPaneVisible(HMSettings::sharedInstance()->layersPaneVisible());
  if (fHost) {
    fHost->addDisplayModeButton(nullptr);
    fHost->addPreviewButton(nullptr, nullptr);
    fHost->setLeftTabWidgetVisible(QStringLiteral("Browse"), false);
    fHost->setLeftTabWidgetVisible(QStringLiteral("Catalog"), false);
    fHost->selectLeftTabWidget(HMConstants::kPresetsTabName);
    if (KTZNavigatorCtrlr* navigator = fHost->navigatorCtrlr()) {
      navigator->setHistoryPaneButtonVisible(true);
      navigator->setSnapshotsPaneButtonVisible(HMHostConfig::sharedInstance()->supportsUserSnapshot());
    }
    fHost->setDisplayMode(QVPreviewDisplayMode(kDisplayModeSingle), true);
  }
  // The connection is kept and tested, so a second activate() without a deactivate() between does
  // not make stackTabSelected() run twice per selection.
  if (fTabs && !fTabConnection)
    fTabConnection = connect(fTabs, &ZarvoTabbedWidget::tabSelected, this, &PCView::stackTabSelected);
  if (QVCoreViewController* viewController = ViewController()) {
    // A stored zoom that no longer makes sense starts at the fit.
    const float stored = HMSettings::sharedInstance()->lastPreviewZoomSetting();
    // The setting is a percentage and the view takes a factor: 150 becomes 1.5. Zero, a negative
    // value, a NaN or anything above 1600 gives 0, which stands for the fit.
    const float magnification = stored > 0.0f && stored <= 1600.0f ? stored / 100.0f : 0.0f;
    viewController->setMagnification(magnification);
  }
  connectPreviewControls();
  for (auto& entry : fSubViews) entry.second->activate();
  if (fTabs) fTabs->setEnabled(true);
  return 0;
}

int PCView::deactivate() {
  // The document may go with the visit: the layers section lets its layers go first.
  if (fLayersView) fLayersView->setController(nullptr);
  // The visibility is the section's own state, so it can still be read after its controller has
  // been taken away.
  if (fLayersView && HMHostConfig::sharedInstance()->supportsLayers())
    HMSettings::sharedInstance()->setLayersPaneVisible(fLayersView->layersPaneVisible());
  PCUpdateThumbnailMgr::sharedInstance()->clear();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  QVCoreViewController* viewController = ViewController();
  // The standalone programs return to the fit and leave the stored zoom alone. Otherwise the
  // factor is stored as a percentage, 0.5 as 50, which activate() divides by 100 again.
  if (config->effectsStandalone() || config->portraitStandalone() || config->hdrStandalone() ||
      config->stelvoStandalone() || config->corvaneStandalone()) {
    if (viewController) viewController->zoomToFit(false);
  } else if (viewController) {
    HMSettings::sharedInstance()->setLastPreviewZoomSetting(viewController->magnification() * 100.0f);
  }
  // From here a change of tab no longer reaches stackTabSelected(), so it cannot switch the
  // personality between visits.
  if (fTabConnection) disconnect(fTabConnection);
  fTabConnection = {};
  disconnectPreviewControls();
  if (fHost) {
    fHost->removeDisplayModeButton(nullptr);
    fHost->removePreviewButton();
    if (KTZNavigatorCtrlr* navigator = fHost->navigatorCtrlr()) {
      navigator->setHistoryPaneButtonVisible(false);
      navigator->setSnapshotsPaneButtonVisible(false);
    }
  }
  for (auto& entry : fSubViews) entry.second->deactivate();
  if (fTabs) fTabs->setEnabled(false);
  return 0;
}

// May run more than once, as the destructor calls it again: the pointers are null by then and the
// connection is empty. The host and the sub views are kept, so initialize() can follow it.
void PCView::cleanup(bool final) {
  (void) final;
  delete fUndoDock.data();
  delete fOverrideUndoDock.data();
  if (fLayersView) fLayersView->setController(nullptr);
  if (fPanesConnection) disconnect(fPanesConnection);
  fPanesConnection = {};
  // The emitter was disconnected just above, so a disable it sent earlier would otherwise stay on
  // the container with no signal to lift it.
  setPanesEnabled(true);
  fController = nullptr;
  fTools = nullptr;
  fEmitter = nullptr;
  fMainWindow = nullptr;
}

int PCView::switchPersonality(const QString& personalityID) {
  // Refused before anything changes, so after a failure the current personality is still the one
  // that was shown.
  if (!subViewWithPeronalityID(personalityID)) {
    PC_LOG_FAILURE(1016);
    return 1016;
  }
  // Set before the tab is selected: stackTabSelected() then finds the personality already in place
  // and does not ask the controller to switch a second time.
  fPersonalityID = personalityID;
  setPersonalityView(personalityID);
  return 0;
}

void PCView::setPersonalityView(const QString& personalityID) {
  // Stelvo has no row in Tabs(), so there is no tab to select and the controller is asked
  // directly.
  if (personalityID == HMConstants::kQVKTZPluginIDStelvo) {
    if (fController) fController->switchPersonality(HMConstants::kQVKTZPluginIDStelvo, false);
    return;
  }
  if (!fTabs) return;
  for (const TabRow& row : Tabs()) {
    if (*row.personalityID != personalityID) continue;
    // Selecting the tab is all that is done here; the tooltip, the first panes and the host's left
    // tabs follow in stackTabSelected() when the selection is reported.
    if (fTabs->hasTab(*row.tabID)) fTabs->selectTab(*row.tabID);
    return;
  }
}

// Serves both a tab the user picked and one selected by setPersonalityView(). In the first case
// fPersonalityID still names the old personality and the controller is asked to switch; in the
// second they already agree and that step is skipped.
void PCView::stackTabSelected(const QString& tabID) {
  // Process-wide: a selection reported by the switch this slot asked for is ignored.
  static int sEntered = 0;
  if (sEntered) return;
  // The decrement at the end must be reached on each path. A return added in between would leave
  // the counter at 1, and later selections would be ignored for the rest of the process.
  ++sEntered;
  QString resetToolTip = tabID;
  for (const TabRow& row : Tabs()) {
    if (*row.tabID != tabID) continue;
    if (fPersonalityID != *row.personalityID && fController) {
      fController->switchPersonality(*row.personalityID, false);
      if (tabID != kZandrelTab && fTabs) fTabs->selectTab(tabID);
      if (tabID == kLocalAdjustmentsTab) resetToolTip = QCoreApplication::translate("PCView", "Local Adjustments");
      if (tabID == kZandrelTab) resetToolTip = QCoreApplication::translate("PCView", "Corvane AI");
    }
    break;
  }
  // Looked up after the switch, because currentSubView() follows fPersonalityID, which the switch
  // may have changed.
  if (PCSubView* subView = currentSubView())
    if (QVCoreStackPaneOverallSettings* pane = subView->overallSettingsPane())
      pane->setResetButtonTooltip(resetToolTip);
  // Both calls check the selected tab and the state of the document again themselves, so they do
  // nothing while the document is still loading.
  if (tabID == kPortraitTab) initializeFacesIfNecessary();
  if (tabID == kZandrelTab) initializeSkyIfNecessary();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: tab selected %1 panes %2 reset %3")
            .arg(tabID, currentPaneTitles().join(QLatin1Char('|')), this->resetToolTip()));
  if (fHost) {
    // The effects persona shows its left tabs and selects the one it remembers (its preset tabs
    // and activation); selecting them here again would lose that.
    if (tabID != kEffectsTab) {
      // The Filters tab is left before it is hidden, so the host is not asked to hide the tab it
      // is showing.
      if (fHost->isLeftTabWidgetSelected(HMConstants::kFiltersTabName))
        fHost->selectLeftTabWidget(HMConstants::kPresetsTabName);
      fHost->setLeftTabWidgetVisible(HMConstants::kFiltersTabName, false);
      fHost->setLeftTabWidgetVisible(HMConstants::kPreviewToggleTabName, false);
    }
  }
  --sEntered;
}

// Stops at the first sub view that fails and returns its code; those after it in the map are not
// reloaded.
int PCView::reload(bool rebuild) {
  if (fLayersView && fController) fLayersView->setController(fController);
  for (auto& entry : fSubViews) {
    if (const int err = entry.second->reload(rebuild)) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  return 0;
}

// Null when the stored personality has no sub view, so callers check the result.
PCSubView* PCView::currentSubView() const { return subViewWithPeronalityID(fPersonalityID); }

// A lookup adds no entry for an unknown personality. The map therefore holds just what
// addSubView() put there, which was checked for null, and the loops over it use the pointers
// unchecked.
PCSubView* PCView::subViewWithPeronalityID(const QString& personalityID) const {
  auto found = fSubViews.find(personalityID);
  return found == fSubViews.end() ? nullptr : found->second;
}

// Without a current sub view the answer falls back to the Develop kind, so the caller gets a
// usable kind in any case.
KTZOverallSettingsPane PCView::overallSettingsPaneID() const {
  PCSubView* subView = currentSubView();
  return subView ? subView->overallSettingsPaneKind() : kKTZOverallSettingsPaneDevelop;
}

int PCView::createPanels() {
  for (auto& entry : fSubViews) {
    if (const int err = entry.second->createPanels(false)) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  return 0;
}

// The tab widget is the timer's context and is captured by value in place of this: if it is
// deleted first the call is dropped, and the view itself may be gone by then.
void PCView::TraceTabs() const {
  if (!HMUtils::startupTraceEnabled() || !fTabs) return;
  // Once laid out: where each tab's button lies on the screen, for the program's scripts.
  QTimer::singleShot(0, fTabs, [tabs = fTabs] {
    for (QToolButton* button : tabs->findChildren<QToolButton*>()) {
      if (!button->isVisible() || button->text().isEmpty()) continue;
      const QPoint at = button->mapToGlobal(QPoint(0, 0));
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: tab %1 %2 %3 %4 %5")
                                               .arg(button->text())
                                               .arg(at.x())
                                               .arg(at.y())
                                               .arg(button->width())
                                               .arg(button->height()));
    }
  });
}

int PCView::showPanels(KTZHost* host) {
  (void)host;
  for (auto& entry : fSubViews) entry.second->showPanels();
  TraceTabs();
  // stackTabSelected() sets this tooltip when a tab is selected; here the current personality's
  // pane gets its tab's ID, such as Effects, without a selection.
  if (PCSubView* subView = currentSubView())
    if (QVCoreStackPaneOverallSettings* pane = subView->overallSettingsPane()) {
      for (const TabRow& row : Tabs())
        if (*row.personalityID == fPersonalityID) pane->setResetButtonTooltip(*row.tabID);
    }
  return 0;
}

void PCView::hidePanels(KTZHost* host) {
  (void)host;
  for (auto& entry : fSubViews) entry.second->hidePanels();
}

void PCView::destroyPanels() {
  for (auto& entry : fSubViews) entry.second->destroyPanels();
}

// The order matters: the old panes are hidden and destroyed while the sub views still have the
// stack they were made from, then the new stack is handed over, and only then are panes created
// and shown for it.
int PCView::stackChanged(PCStackCtrlr* stack) {
  hidePanels(fHost);
  destroyPanels();
  for (auto& entry : fSubViews) entry.second->stackChanged(stack);
  createPanels();
  showPanels(fHost);
  // Another photo or layer has panes of its own: each column starts at its top, not where the
  // previous one was left.
  for (PCOverallSettingsWidget* widget : std::as_const(fOverallWidgets))
    if (widget && widget->scrollArea()) widget->scrollArea()->verticalScrollBar()->setValue(0);
  return 0;
}

// Keeps the panes in step with edits, undo and redo without rebuilding them all. A loaded archive
// is the exception: it reloads every column instead of following single changes. Nothing is done
// while there is no container.
void PCView::stackModelDidChange(QVCoreStackChangeMsg* message) {
  if (!message || !fContainer) return;
  if (message->name() == QLatin1String("loadArchive")) {
    reload(true);
    return;
  }
  for (const QVCoreStackChange& change : message->changes()) {
    // Panes are found by their bundle, so a change without one has no pane to update.
    if (!change.bundle) continue;
    for (auto& entry : fSubViews) {
      PCSubView* subView = entry.second;
      // The overall-settings pane shows its bundle's values again after an undo or a redo.
      if (QVCoreStackPaneOverallSettings* overall = subView->overallSettingsPane();
          overall && change.type == kQVCoreStackChangeChanged && overall->bundle() == change.bundle)
        overall->reload();
      // The group test comes after the overall-settings check on purpose: that pane is matched by
      // its bundle, and it must refresh even when the sub view does not list the bundle's group.
      if (!subView->hasGroupID(change.groupID)) continue;
      if (change.type == kQVCoreStackChangeInserted)
        subView->createPane(change.bundle, change.index, true);
      else if (change.type == kQVCoreStackChangeRemoved)
        subView->destroyPane(change.bundle);
      else if (change.type == kQVCoreStackChangeChanged)
        subView->reloadPane(change.bundle);
      else if (change.type == kQVCoreStackChangeMoved)
        // The column takes the group's order again (a pane dragged, or its undo).
        PC_LOG_FAILURE(subView->paneController()->syncWithStack());
    }
  }
}

// Every sub view is told, including those on unselected tabs. The scrolling happens just in a
// column that has a pane for the bundle, and the mask tools are updated last whether or not one
// was found.
void PCView::didChangeTargetBundle(QVCoreStackBundle* bundle) {
  for (auto& entry : fSubViews) {
    QVCoreStackPaneCtrlr* panes = entry.second->paneController();
    panes->didChangeTargetBundle(bundle);
    QVCoreStackPane* pane = panes->paneForBundle(bundle);
    PCOverallSettingsWidget* widget = WidgetOf(entry.second);
    if (pane && widget) widget->scrollArea()->ensureWidgetVisible(pane);
  }
  tellMaskTools(bundle);
}

// With layers supported, no bundle gives true and the empty placeholder gives false. Without
// layers but with effects, an effects group that is missing or has 0 bundles gives false before
// the bundle is looked at; a null stack skips that test.
bool PCView::maskToolsCanWork(QVCoreStackBundle* bundle, QVCoreStackCtrlr* stack) {
  // Without layers the effects are what a mask limits: there must be one.
  HMHostConfig* config = HMHostConfig::sharedInstance();
  if (!config->supportsLayers() && config->supportsEffects() && stack) {
    QVCoreStackGroup* effects = stack->groupWithClassID(int(PCModel::kGroupEffects));
    if (!effects || effects->numBundles() == 0) return false;
  }
  // No bundle targeted: the layer itself is masked. The empty placeholder has nothing to mask.
  return !bundle || bundle->classID() != PCModel::kBundleEmpty;
}

// The answer is worked out once and sent to all eight tools, so they cannot end up in different
// states for the same target.
void PCView::tellMaskTools(QVCoreStackBundle* bundle) {
  if (!fEmitter) return;
  const bool can = maskToolsCanWork(bundle, fController ? fController->stackCtrlr() : nullptr);
  fEmitter->emitEnableMaskBrushTool(can);
  fEmitter->emitEnableChiselBrushTool(can);
  fEmitter->emitEnableBlurBrushTool(can);
  fEmitter->emitEnableMaskBugTool(can);
  fEmitter->emitEnableRefineBrushTool(can);
  fEmitter->emitEnableQuickMaskTool(can);
  fEmitter->emitEnableAIQuickMaskTool(can);
  fEmitter->emitEnableLineMaskTool(can);
}

// The modal state has its own flag beside fPanesEnabled, so the end of a modal state does not
// enable panes that the emitter has disabled for another reason.
void PCView::setModal(KTZModalState state) {
  // The tabs and columns take input only while nothing modal holds the edit or in a dialog.
  fModalAllows = state == kKTZModalNone || state == kKTZModalDialog;
  updateContainerEnabled();
  if (fHost) fHost->setNDEModal(state);
}

// The slot for the emitter's enablePanes signal, also called by cleanup(). The container is
// updated each time, while the trace line is written only when the value differs from the last
// one.
void PCView::setPanesEnabled(bool enabled) {
  const bool changed = enabled != fPanesEnabled;
  fPanesEnabled = enabled;
  updateContainerEnabled();
  if (changed && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: panes %1").arg(enabled ? QStringLiteral("enabled") : QStringLiteral("disabled")));
}

// Both flags must hold: with the panes enabled but a blocking modal state, the container stays
// disabled. The layers section is a child of the container, so it is disabled along with the tabs.
void PCView::updateContainerEnabled() {
  if (fContainer) fContainer->setEnabled(fPanesEnabled && fModalAllows);
}

void PCView::setSoloMode(bool solo) {
  for (auto& entry : fSubViews) entry.second->setSoloMode(solo);
}

// Hidden tabs are left out, and the list is empty in the layout without tabs.
QStringList PCView::tabTitles() const {
  QStringList titles;
  if (!fTabs) return titles;
  for (const QString& name : fTabs->tabNames())
    if (fTabs->isTabVisible(name)) titles << name;
  return titles;
}

QStringList PCView::currentPaneTitles() const {
  PCSubView* subView = currentSubView();
  return subView ? subView->paneController()->paneTitles() : QStringList();
}

// Read back from the pane and not worked out from the tab, so the trace in stackTabSelected()
// shows what the pane really holds.
QString PCView::resetToolTip() const {
  PCSubView* subView = currentSubView();
  QVCoreStackPaneOverallSettings* pane = subView ? subView->overallSettingsPane() : nullptr;
  return pane ? pane->resetButtonTooltip() : QString();
}

void PCView::selectLocalAdjustmentsTab() {
  // The tab is missing when no sub view was added for local adjustments; the call then changes
  // nothing.
  if (fTabs && fTabs->hasTab(kLocalAdjustmentsTab)) fTabs->selectTab(kLocalAdjustmentsTab);
}

// Can be called too early without effect: until the document is fully loaded and the Portrait tab
// is selected it just returns, so it has to be called again once both are true.
void PCView::initializeFacesIfNecessary() {
  if (!fController || !fController->isDocFullyLoaded() || !HMHostConfig::sharedInstance()->supportsPortrait()) return;
  if (!fTabs || fTabs->selectedTab() != kPortraitTab) return;
  PCSubView* portrait = subViewWithPeronalityID(HMConstants::kQVKTZPluginIDDovraPortrait);
  // Only an empty column is filled. Once it has a pane, further calls leave it and the user's
  // settings in it alone.
  if (portrait && portrait->paneController() && portrait->paneController()->panesCount() == 0)
    portrait->initializeShownTabIfNecessary(fController);
}

// The same steps as for faces, with the sky tab's own feature switch, tab and sub view; a change
// to one of the two methods usually belongs in the other.
void PCView::initializeSkyIfNecessary() {
  if (!fController || !fController->isDocFullyLoaded() || !HMHostConfig::sharedInstance()->supportsZandrel()) return;
  if (!fTabs || fTabs->selectedTab() != kZandrelTab) return;
  PCSubView* sky = subViewWithPeronalityID(HMConstants::kQVKTZPluginIDZandrel);
  if (sky && sky->paneController() && sky->paneController()->panesCount() == 0)
    sky->initializeShownTabIfNecessary(fController);
}

// During a visit the selection is reported to stackTabSelected(), which also calls
// initializeFacesIfNecessary(), so callers need not do that themselves.
void PCView::selectPortraitTab() {
  if (fTabs && fTabs->hasTab(kPortraitTab)) fTabs->selectTab(kPortraitTab);
}
