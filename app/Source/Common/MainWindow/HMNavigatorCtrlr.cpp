// The navigator pane's controller.
#include "HMNavigatorCtrlr.h"

#include <QEvent>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

#include "HMApplication.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMInfoNavigator.h"
#include "HMMainWindow.h"
#include "HMNavigator.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZPluginInterface.h"
#include "KTZUndoStack.h"
#include "QVCoreViewController.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"
#include "ZarvoColorButton.h"
#include "ZarvoHistoryView.h"
#include "ZarvoInfoNavigator.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoNavigatorLoupeControlsWidget.h"
#include "ZarvoNavigatorLoupeHeader.h"
#include "ZarvoNavigatorLoupePane.h"
#include "ZarvoPanes.h"
#include "ZarvoRatingWidget.h"
#include "ZarvoSnapshotsView.h"

// Builds the navigator pane and its content, wires the header's tabs to the content's slots, and
// offers the rest of the program one place to load info, enable panes and choose tabs. initialize
// has to run first, since most methods use the pane and the navigator without a check. Tab choices
// are read from the settings by working context. With the startup trace on, event filters and
// zero-delay timers write the places of the tabs to the log whenever they change.
HMNavigatorCtrlr::HMNavigatorCtrlr() = default;

HMNavigatorCtrlr::~HMNavigatorCtrlr() = default;

// The signals are connected before the content is placed and expanded, so the first expand state
// already passes through the handlers. The result is always 0.
int HMNavigatorCtrlr::initialize(ZarvoPanes* panes, QVCoreViewController* viewController,
                                 QVCoreViewControllerNav* navigatorController) {
  fPanes = panes;
  fPane = new ZarvoNavigatorLoupePane(HMMainWindow::sInstance);
  fNavigator = new HMNavigator(HMMainWindow::sInstance);
  fNavigator->setPaneHeader(fPane->header());
  connect(fPane, &ZarvoNavigatorLoupePane::navigatorSelected, fNavigator, &HMNavigator::onNavigatorSelected);
  connect(fPane, &ZarvoNavigatorLoupePane::historySelected, fNavigator, &HMNavigator::onHistorySelected);
  connect(fPane, &ZarvoNavigatorLoupePane::histogramSelected, fNavigator, &HMNavigator::onHistogramSelected);
  connect(fPane, &ZarvoNavigatorLoupePane::infoSelected, fNavigator, &HMNavigator::onInfoSelected);
  connect(fPane, &ZarvoNavigatorLoupePane::snapshotsSelected, fNavigator, &HMNavigator::onSnapshotsSelected);
  connect(fNavigator, &HMNavigator::navigatorSelected, fPane, &ZarvoNavigatorLoupePane::selectNavigator);
  // The pane's expand state, written with the other settings.
  connect(fNavigator, &ZarvoPaneControlsWidget::expandedChanged, this, [this](bool) {
    // Stores the navigator's actual state, not the signal's argument, which the lambda ignores.
    if (fNavigator) HMSettings::sharedInstance()->setShowNavigatorPane(fNavigator->isExpanded());
  });
  fPane->setContentWidget(fNavigator);
  fNavigator->setEnabled(false);
  if (fPanes) fPanes->addPane(fPane);
  // Applied before init has built the body, so this concerns the pane alone; the settings list
  // gets its own stored state inside init.
  fNavigator->setExpanded(HMSettings::sharedInstance()->isNavigatorPaneExpanded());
  // The clipping switch reaches the current module; with none current there is nobody to show
  // the view, and the switch does nothing.
  connect(fNavigator, &HMNavigator::enableClippingMask, this, [](bool state) {
    HMPlugin* current = HMPluginMgr::sharedInstance()->curPlugin();
    if (KTZPluginInterface* module = current ? current->instance() : nullptr) module->showClippingView(state);
  });
  if (HMConstants::isPhotoshopStyleHost(HMApplication::launchedFromHost())) fPane->header()->hideInfoPaneButton(true);
  if (!HMHostConfig::sharedInstance()->supportsUserSnapshot()) fPane->header()->hideSnapshotsPaneButton(true);
  // Creates the body that currentControl() returns. The history, snapshots and undo methods below
  // use that pointer unchecked, so they may only be called after this.
  fNavigator->init(viewController, navigatorController);
  traceTabs();
  return 0;
}

void HMNavigatorCtrlr::loadInfoNavigator(const QVQtPath& path, __QVDoc* doc, QVCoreStackPresetSettingModel* model) {
  fNavigator->loadInfoNavigator(path, doc, model);
}

// A valid key goes straight to the info loader with the navigator's info tab, bypassing
// HMNavigator's own wrapper.
void HMNavigatorCtrlr::loadInfoNavigator(const QVExploreKey& key) {
  if (key.isValid()) {
    HMInfoNavigator::loadInfoNavigator(key, fNavigator->infoNavigator(), false);
    return;
  }
  // An invalid key blanks the tab, the user-metadata widgets hidden.
  InfoNavigatorData blank;
  blank.showUserMetadata = false;
  fNavigator->setInfoNavigator(blank);
  fNavigator->setDisplaySettings(nullptr);
}

void HMNavigatorCtrlr::toggleNavigatorPane() { fNavigator->toggleExpanded(); }

void HMNavigatorCtrlr::setNavigatorZoomButtonsEnabled(bool enabled) { fNavigator->setZoomButtonsEnabled(enabled); }

void HMNavigatorCtrlr::setHistoryPaneEnabled(bool enabled) {
  fNavigator->currentControl()->historyView()->setEnabled(enabled);
}

// The header's methods take "hide" where this one takes "visible", hence the negation; the
// snapshots counterpart does the same.
void HMNavigatorCtrlr::setHistoryPaneButtonVisible(bool visible) { fPane->header()->hideHistoryPaneButton(!visible); }

void HMNavigatorCtrlr::setSnapshotsPaneEnabled(bool enabled) {
  fNavigator->currentControl()->snapshotsView()->setEnabled(enabled);
}

void HMNavigatorCtrlr::setSnapshotsPaneButtonVisible(bool visible) {
  fPane->header()->hideSnapshotsPaneButton(!visible);
  traceTabs();
}

void HMNavigatorCtrlr::traceSnapshots() {
  // Once laid out: the snapshots' count and the first row's place (the list's while it is empty).
  QTimer::singleShot(200, this, [this] {
    // Fetched again when the timer fires, because the view may have been hidden in the 200 ms
    // since the request; then nothing is written.
    ZarvoSnapshotsView* view = snapshotsView();
    if (!view || !view->isVisible()) return;
    QListWidget* list = view->list();
    QRect row = list->count() > 0 ? list->visualItemRect(list->item(0)) : list->viewport()->rect();
    // Item rectangles are in viewport coordinates, so the mapping starts from the viewport and not
    // from the list, whose frame would shift the result.
    const QPoint at = list->viewport()->mapToGlobal(row.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("navigator: snapshots %1 %2 %3 %4 %5")
                                             .arg(list->count())
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(row.width())
                                             .arg(row.height()));
  });
}

void HMNavigatorCtrlr::setDisplaySettingsHidden(bool hidden) { fNavigator->setAllDisplaySettingsHidden(hidden); }

void HMNavigatorCtrlr::setUndoStack(KTZUndoStack* stack) {
  fNavigator->currentControl()->historyView()->setStack(stack);
}

void HMNavigatorCtrlr::setNavigatorEnabled(bool enabled) {
  if (!fNavigator) return;
  fNavigator->setEnabled(enabled);
  fPane->header()->setButtonsEnabled(enabled);
}

// Context 0 stands for "work it out now": in the editing module calcContext gives 2, and the tab
// stored for context 2 is selected. A stored 0 means no choice yet, and the header keeps its
// current tab.
void HMNavigatorCtrlr::selectNavigatorView(int context) {
  if (context == 0) context = HMNavigator::calcContext();
  const int stored = HMSettings::sharedInstance()->navigatorModeType(context);
  if (!HMHostConfig::sharedInstance()->supportsChangingMetadataFromInfoPane()) showUserMetadataWidgets(false);
  if (stored != 0) fPane->header()->selectTab(stored);
  traceTabs();
}

// Sets the header up for browsing: history and snapshots are hidden in either case, navigator and
// histogram only when infoOnly is set. deactivateInfoNavigatorBrowse brings the latter two back.
void HMNavigatorCtrlr::setupInfoNavigatorBrowse(bool infoOnly) {
  QString profile;
  // The name is passed on only when the lookup returns 0; on any other result the controller keeps
  // the profile it had.
  if (HMMainWindow::sInstance && HMUtils::GetWidgetColorProfileName(HMMainWindow::sInstance, profile) == 0)
    if (QVCoreViewControllerNav* nav = HMMainWindow::sInstance->coreViewControllerNav())
      nav->setDisplayProfileName(profile);
  setNavigatorEnabled(true);
  ZarvoNavigatorLoupeHeader* header = fPane->header();
  header->hideNavigatorPaneButton(infoOnly);
  header->hideHistogramPaneButton(infoOnly);
  header->hideHistoryPaneButton(true);
  header->hideSnapshotsPaneButton(true);
  if (infoOnly) {
    // The forced info tab leaves the user's choice for the browse context as it was.
    HMSettings* settings = HMSettings::sharedInstance();
    // Read before selectTab, because onInfoSelected stores kModeInfo for the working context. A
    // user's histogram choice, 3, would become 4 there, and the last line of this block writes the
    // 3 back.
    const int stored = settings->navigatorModeType(HMNavigator::kContextOther);
    header->selectTab(HMNavigator::kModeInfo);
    settings->setNavigatorModeType(HMNavigator::kContextOther, stored);
  }
}

// Each button's whole chain of parents is watched, since moving any of them moves the tab on the
// screen without an event for the button itself. Calling this again is harmless: Qt does not
// install the same filter twice on one object.
void HMNavigatorCtrlr::traceTabs() {
  if (!HMUtils::startupTraceEnabled() || !fPane) return;
  // Each tab's place follows the widgets it lies in: their moves and sizes are watched.
  for (const int mode : {HMNavigator::kModeNavigator, HMNavigator::kModeHistogram, HMNavigator::kModeInfo,
                         HMNavigator::kModeSnapshots})
    for (QWidget* widget = fPane->header()->tabButton(mode); widget; widget = widget->parentWidget())
      widget->installEventFilter(this);
  // Asked for (the tabs offered changed): traced even where they stand as before.
  fTabsTraced.clear();
  // A pass queued earlier by eventFilter may still run beside the one started below. Whichever
  // comes second finds the same text in fTabsTraced and writes nothing.
  fTabsTracePending = false;
  QTimer::singleShot(0, this, [this] { traceTabsNow(); });
}

// Only observes: each event goes on to the base class, so the watched widgets behave as they would
// without the filter.
bool HMNavigatorCtrlr::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      // Once the events of this layout are handled.
      if (!fTabsTracePending) {
        // Stays set until traceTabsNow runs, so a burst of moves and resizes from one layout pass
        // leads to a single trace.
        fTabsTracePending = true;
        QTimer::singleShot(0, this, [this] { traceTabsNow(); });
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void HMNavigatorCtrlr::traceTabsNow() {
  // Cleared before the early returns below; otherwise one pass with nothing to write would stop
  // eventFilter from ever queuing another.
  fTabsTracePending = false;
  if (!fPane) return;
  QStringList parts;
  for (const int mode : {HMNavigator::kModeNavigator, HMNavigator::kModeHistogram, HMNavigator::kModeInfo,
                         HMNavigator::kModeSnapshots}) {
    QToolButton* button = fPane->header()->tabButton(mode);
    if (!button || !button->isVisible()) continue;
    const QPoint at = button->mapToGlobal(QPoint(0, 0));
    // Five numbers per visible tab: mode, global x and y, width, height. A histogram tab 24 pixels
    // square at 410, 96 gives "3 410 96 24 24", and the tabs are joined by spaces into one line.
    parts << QStringLiteral("%1 %2 %3 %4 %5").arg(mode).arg(at.x()).arg(at.y()).arg(button->width()).arg(button->height());
  }
  // Only where they are shown, and only a change.
  if (parts.isEmpty()) return;
  const QString line = parts.join(QLatin1Char(' '));
  if (line == fTabsTraced) return;
  fTabsTraced = line;
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("navigator: tabs ") + line);
}

// History and snapshots stay hidden on leaving the browse view; they reappear through
// setHistoryPaneButtonVisible and setSnapshotsPaneButtonVisible.
void HMNavigatorCtrlr::deactivateInfoNavigatorBrowse() {
  ZarvoNavigatorLoupeHeader* header = fPane->header();
  header->hideNavigatorPaneButton(false);
  header->hideHistogramPaneButton(false);
  header->hideHistoryPaneButton(true);
  header->hideSnapshotsPaneButton(true);
}

// Null before initialize has built the navigator's body, so callers have to check. The two getters
// below follow the same rule.
ZarvoRatingWidget* HMNavigatorCtrlr::ratingWidget() {
  ZarvoInfoNavigator* info = fNavigator ? fNavigator->infoNavigator() : nullptr;
  return info ? info->ratingWidget() : nullptr;
}

ZarvoLikeDislikeWidget* HMNavigatorCtrlr::likeDislikeWidget() {
  ZarvoInfoNavigator* info = fNavigator ? fNavigator->infoNavigator() : nullptr;
  return info ? info->likeDislikeWidget() : nullptr;
}

ZarvoColorButton* HMNavigatorCtrlr::colorButton() {
  ZarvoInfoNavigator* info = fNavigator ? fNavigator->infoNavigator() : nullptr;
  return info ? info->colorButton() : nullptr;
}

void HMNavigatorCtrlr::showUserMetadataWidgets(bool show) {
  if (ZarvoInfoNavigator* info = fNavigator ? fNavigator->infoNavigator() : nullptr)
    info->showUserMetadataWidgets(show);
}

// The trace is connected before the controller is set, so a list change caused by setting it is
// traced too. The unique connection keeps repeated calls from tracing each change several times.
void HMNavigatorCtrlr::setUserSnapshotCtrlr(IUserSnapshotCtrlr* controller) {
  ZarvoSnapshotsView* view = fNavigator->currentControl()->snapshotsView();
  if (HMUtils::startupTraceEnabled())
    connect(view, &ZarvoSnapshotsView::listChanged, this, &HMNavigatorCtrlr::traceSnapshots, Qt::UniqueConnection);
  view->setUserSnapshotCtrlr(controller);
}

ZarvoSnapshotsView* HMNavigatorCtrlr::snapshotsView() const { return fNavigator->currentControl()->snapshotsView(); }
