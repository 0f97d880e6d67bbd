// The browse controller and the main window's filmstrip: the strip shows the grid's keys while
// browse is active, each follows the other's selection, the strip centres its selection, and the
// view-switch and strip lines of the trace (test tooling).
#include <QPointer>
#include <QTimer>

#include "BRController.h"
#include "BRFilmstripLeader.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRViewSwitchTrace.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "ZarvoFilmstripController.h"

namespace {

// The strip centres its selection again once its layout settled.
constexpr int kFilmstripCentreDelayMs = 500;

// Modes 1 and 2 share a name because openDetailView emits 1 with the strip collapsed and 2 with it
// expanded. Mode 0 and values outside 1 to 4 fall to "grid". The results are string literals, so
// callers may wrap them without copying.
const char* FilmstripViewName(int mode) {
  switch (mode) {
    case 1:
    case 2:
      return "detail";
    case 3:
      return "compare";
    case 4:
      return "map";
    default:
      return "grid";
  }
}

}  // namespace

// Order matters: the strip gets its leader before that leader reloads it, and the grid's selection
// is copied last, onto the reloaded strip. Without a host, strip or grid controller nothing is
// attached.
void BRController::attachFilmstrip() {
  KTZFilmstrip* filmstrip = mHost ? mHost->filmstrip() : nullptr;
  if (!filmstrip || !mGridController) return;
  // The browse module is the strip's active module: its menu asks the module, and the strip's
  // metadata actions go onto the module's undo stack.
  BRPlugin* module = BRPlugin::sharedInstance();
  filmstrip->setActivePlugin(module, module->undoStack(), nullptr);
  filmstrip->setLeader(mGridController->filmstripLeader());
  if (BRFilmstripLeader* leader = mGridController->filmstripLeader()) leader->reloadFilmstrip();
  syncFilmstripSelection();
}

// The choice is kept even outside the detail view; openDetailView applies it when entered from the
// grid.
void BRController::setDetailFilmstripShown(bool shown) {
  mSavedFilmstripExpanded = shown;
  KTZFilmstrip* filmstrip = mHost ? mHost->filmstrip() : nullptr;
  if (mDetailViewActive && filmstrip) filmstrip->setExpanded(shown);
}

// Grid to strip. The strip reports its most selected key apart from the others, so the grid's
// selection is split the same way before comparing: with A, B, C selected and B the most selected,
// others is A, C.
void BRController::syncFilmstripSelection() {
  KTZFilmstrip* filmstrip = mHost ? mHost->filmstrip() : nullptr;
  if (!filmstrip || !mGridController) return;
  const QVExploreKey most = mGridController->mostSelectedKey();
  QVExploreKey stripMost;
  QList<QVExploreKey> stripOthers;
  filmstrip->selectionKeys(stripMost, stripOthers);
  QList<QVExploreKey> others;
  for (const QVExploreKey& key : mGridController->selectionKeys())
    if (key != most) others.append(key);
  // Compared as sets, so A, C equals C, A. Returning on a match keeps this and
  // onFilmstripSelectionChanged from answering each other endlessly.
  if (stripMost == most && QSet<QVExploreKey>(stripOthers.cbegin(), stripOthers.cend()) ==
                               QSet<QVExploreKey>(others.cbegin(), others.cend()))
    return;
  if (!most.isValid() && others.isEmpty())
    filmstrip->selectPhoto(QVExploreKey());
  else
    filmstrip->clearAndSetBrowserSelection(most, others);
  if (mDetailViewActive) filmstrip->horizontallyCenterSelection();
}

// Strip to grid, the reverse of syncFilmstripSelection.
void BRController::onFilmstripSelectionChanged() {
  KTZFilmstrip* filmstrip = mHost ? mHost->filmstrip() : nullptr;
  if (!filmstrip || !mGridController || mShutdown) return;
  QVExploreKey most;
  QList<QVExploreKey> others;
  filmstrip->selectionKeys(most, others);
  if (!most.isValid()) return;  // the grid keeps its selection when the strip has none
  // Traced before the comparison below, so the line appears even when the grid already holds this
  // selection.
  if (mDetailViewActive && HMUtils::startupTraceEnabled() && mBrowseModel)
    trace(QStringLiteral("filmstrip: selected %1").arg(mBrowseModel->getObjectPathByID(most).path()));
  const QList<QVExploreKey> selected = mGridController->selectionKeys();
  QList<QVExploreKey> wanted = others;
  wanted.append(most);
  // The same keys with a different most selected one still count as a change.
  if (mGridController->mostSelectedKey() == most &&
      QSet<QVExploreKey>(selected.cbegin(), selected.cend()) == QSet<QVExploreKey>(wanted.cbegin(), wanted.cend()))
    return;
  mGridController->clearSelection();
  mGridController->selectKeys(wanted, most);
  // A key the grid doesn't list gives a negative index; then nothing scrolls.
  const int at = mGridController->indexOfKey(most);
  if (at >= 0) mGridController->scrollToIndex(at);
}

// Centres twice: at once, and again after the delay for the settled layout.
void BRController::centreFilmstripSoon() {
  KTZFilmstrip* filmstrip = mHost ? mHost->filmstrip() : nullptr;
  if (!filmstrip) return;
  filmstrip->horizontallyCenterSelection();
  QPointer<BRController> self(this);
  QTimer::singleShot(kFilmstripCentreDelayMs, this, [self] {
    // Half a second is long enough for the user to leave the detail view or for shutdown to begin,
    // so the state is checked again here.
    if (!self || self->mShutdown || !self->mDetailViewActive) return;
    // The strip is fetched from the host again instead of captured, so a pointer gone stale during
    // the delay is never used.
    if (KTZFilmstrip* strip = self->mHost ? self->mHost->filmstrip() : nullptr) strip->horizontallyCenterSelection();
    self->traceFilmstrip();
  });
}

void BRController::focusFilmstrip() {
  BRFilmstripLeader* leader = mGridController ? mGridController->filmstripLeader() : nullptr;
  // A missing follower, or one of another type, gives null and leaves the focus where it was.
  auto* strip = leader ? dynamic_cast<ZarvoFilmstripController*>(leader->follower()) : nullptr;
  if (strip && strip->view()) strip->view()->setFocus(Qt::OtherFocusReason);
}

// Only writes trace lines, and only if the compare view is still active after the delay; unlike
// centreFilmstripSoon it doesn't move the strip.
void BRController::traceCompareFilmstripSoon() {
  if (!HMUtils::startupTraceEnabled()) return;
  QPointer<BRController> self(this);
  QTimer::singleShot(kFilmstripCentreDelayMs, this, [self] {
    if (self && !self->mShutdown && self->mCompareViewActive) self->traceFilmstrip();
  });
}

void BRController::traceFilmstrip() {
  if (!HMUtils::startupTraceEnabled() || !mGridController || !mBrowseModel) return;
  BRFilmstripLeader* leader = mGridController->filmstripLeader();
  auto* strip = leader ? dynamic_cast<ZarvoFilmstripController*>(leader->follower()) : nullptr;
  if (!strip || !strip->view()) return;
  traceVisibleCells("filmstrip", *strip);
  const QVExploreKey most = strip->mostSelectedKey();
  if (most.isValid())
    trace(QStringLiteral("filmstrip: selected %1").arg(mBrowseModel->getObjectPathByID(most).path()));
}

void BRController::traceViewMode(int mode) {
  trace(QStringLiteral("browse: view %1").arg(QLatin1String(FilmstripViewName(mode))));
  // Null until beginViewSwitchTrace has run with tracing on; until then only the line above is
  // written.
  if (!mSwitchTrace) return;
  // What the view shows: the grid's cells, or the viewer with the strip beneath it.
  QList<QWidget*> widgets;
  if (mode == 0) {
    if (mGridController && mGridController->view()) widgets << mGridController->view()->viewport();
  } else {
    if (mHost) widgets << mHost->getViewByIndex(mode == 3 ? kKTZViewCompare : mode == 4 ? kKTZViewMap : kKTZViewDetail);
    BRFilmstripLeader* leader = mGridController ? mGridController->filmstripLeader() : nullptr;
    auto* strip = leader ? dynamic_cast<ZarvoFilmstripController*>(leader->follower()) : nullptr;
    if (strip && strip->view()) widgets << strip->view()->viewport();
  }
  mSwitchTrace->shown(QLatin1String(FilmstripViewName(mode)), widgets);
}

// Called before the view flags change, so the trace begins ahead of the switch's work. The trace
// object is made once and reused by later switches.
void BRController::beginViewSwitchTrace() {
  if (!HMUtils::startupTraceEnabled()) return;
  if (!mSwitchTrace) mSwitchTrace = new BRViewSwitchTrace(this, [this](const QString& line) { trace(line); });
  mSwitchTrace->begin();
}
