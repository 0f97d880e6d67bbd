// The application filmstrip.
#include "HMFilmstrip.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QRect>
#include <QWidget>

#include "HMUtils.h"
#include "ZarvoBrowserModel.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoGraphicsView.h"

// Gives the application one interface to a ZarvoFilmstrip and its controller. Commands and
// selection queries go down to the controller; right clicks and reordering come back through the
// signals connected here. The strip or its controller may be null, and calls that need them then
// do nothing or work with an empty selection. fExpand and fExpandedQuery, when set, take the
// strip's place for the expanded state. The rule on selection changes joins two sources, the
// context and the view's own function, and is rebuilt when either is set.
HMFilmstrip::HMFilmstrip(ZarvoFilmstrip* strip) : fStrip(strip) {
  ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr;
  if (!controller) return;
  connect(controller, &ZarvoBrowserController::rightClicked, this, &HMFilmstrip::onRightClickSlot);
  // Drags inside the strip reorder the browse grid's container (the strip shows its photos).
  controller->setReorderEnabled(true);
  connect(controller, &ZarvoBrowserController::browserItemOrderChange, this, &HMFilmstrip::onBrowserItemOrderChange);
}

HMFilmstrip::~HMFilmstrip() {
  // Gives back the reference setActivePlugin took on the last provider.
  if (fProgressProvider) fProgressProvider->Release();
}

// Null keeps the present style. The theme is copied, so the caller's may go away after the call,
// and the copy is kept even when there is no strip to apply it to.
void HMFilmstrip::setCellStyle(const ZarvoBrowserTheme* theme) {
  if (!theme) return;
  fTheme = std::make_unique<ZarvoBrowserTheme>(*theme);
  if (fStrip && fStrip->controller()) fStrip->controller()->setTheme(*theme);
}

void HMFilmstrip::setExpanded(bool expanded) {
  if (fExpand)
    fExpand(expanded);
  else if (fStrip)
    fStrip->setExpanded(expanded);
}

bool HMFilmstrip::isExpanded() const {
  if (fExpandedQuery) return fExpandedQuery();
  return fStrip && fStrip->isExpanded();
}

void HMFilmstrip::horizontallyCenterSelection() {
  if (fStrip && fStrip->controller()) fStrip->controller()->horizontallyCenterSelection();
}

void HMFilmstrip::setDisplayProfile(const QString& profile) {
  fDisplayProfile = profile;
  if (fStrip && fStrip->controller()) fStrip->controller()->setDisplayProfile(profile);
}

void HMFilmstrip::didChangeChangeExpandedState(bool expanded) {
  // Each state told is kept in order, repeats included, before the callback runs.
  fTold.append(expanded);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("filmstrip: expanded %1").arg(expanded ? 1 : 0));
  if (fExpandedCB) fExpandedCB(expanded);
}

void HMFilmstrip::setLeader(IFilmstripLeader* leader) {
  if (fStrip) fStrip->setLeader(leader);
}

void HMFilmstrip::clearAndSetBrowserSelection(const QVExploreKey& primary, const QList<QVExploreKey>& others) {
  ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr;
  if (!controller) return;
  // One change, as the grid's own steps make it; keys the strip does not hold leave it empty.
  QList<QVExploreKey> keys{primary};
  keys << others;
  if (controller->selectKeys(keys, primary) == 0) controller->clearSelection();
}

QVExploreKey HMFilmstrip::mostSelectedKey() const {
  ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr;
  return controller ? controller->mostSelectedKey() : QVExploreKey();
}

// The primary is left out of keys: with A, B and C selected and B the most selected, primary is B
// and keys holds A and C. keys is cleared before the controller is checked, so the caller's old
// contents do not survive.
void HMFilmstrip::selectionKeys(QVExploreKey& primary, QList<QVExploreKey>& keys) const {
  ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr;
  primary = controller ? controller->mostSelectedKey() : QVExploreKey();
  keys.clear();
  if (!controller) return;
  for (const QVExploreKey& key : controller->selectionKeys())
    if (key != primary) keys.append(key);
}

QList<QVExploreKey> HMFilmstrip::sortedSelectionKeys() const {
  ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr;
  return controller ? controller->sortedSelectionKeys() : QList<QVExploreKey>();
}

void HMFilmstrip::selectAll() {
  if (ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr) controller->selectAll();
}

void HMFilmstrip::selectNone() {
  if (ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr) controller->clearSelection();
}

void HMFilmstrip::deselect() {
  if (ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr)
    controller->deselectMostSelected();
}

void HMFilmstrip::selectPhoto(const QVExploreKey& key) {
  ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr;
  if (!controller) return;
  // An invalid key means no photo, so the selection is emptied.
  if (!key.isValid()) {
    controller->clearSelection();
    return;
  }
  // Already the only selected photo: nothing changes (and nothing is told again).
  const QList<QVExploreKey> selected = controller->selectionKeys();
  if (selected.size() == 1 && selected.first() == key && controller->mostSelectedKey() == key) return;
  // Clearing first keeps the earlier photos from staying selected beside the new one, or in its
  // place if the key cannot be selected.
  controller->clearSelection();
  controller->selectKeys({key}, key);
}

void HMFilmstrip::step(int key) {
  ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr;
  if (!controller) return;
  // The strip's own key handling moves the selection, as a key pressed on the strip would.
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  // sendEvent delivers the event before it returns, so the event can live on the stack.
  if (controller->view()) QCoreApplication::sendEvent(controller->view(), &event);
}

void HMFilmstrip::handleLeftArrow() { step(Qt::Key_Left); }

void HMFilmstrip::handleRightArrow() { step(Qt::Key_Right); }

// n is the change in the number of selected photos, negative when some are removed. With 3
// selected, n = -2 leaves 1 and is allowed; n = -3 leaves 0 and is refused.
bool HMFilmstrip::canChangeSelection(int n) const {
  ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr;
  const int selected = controller ? int(controller->selectionKeys().size()) : 0;
  return selected + n > 0;
}

// While the context is not empty, a change that would leave nothing selected is refused. Without a
// controller the call has no effect, and fContextPolicy keeps its value.
void HMFilmstrip::setContext(const QString& context) {
  ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr;
  if (!controller) return;
  controller->setContext(context);
  fContextPolicy = !context.isEmpty();
  // Installs the rule again with the new flag. The parameter is taken by value, so fViewPolicy is
  // copied before the callee moves that copy back into the same member.
  setSelectionChangePolicy(fViewPolicy);
}

void HMFilmstrip::setSelectionChangePolicy(std::function<bool(int)> policy) {
  // Stored before the controller is checked, so it is kept even when it cannot be installed yet.
  fViewPolicy = std::move(policy);
  ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr;
  if (!controller) return;
  if (!fViewPolicy && !fContextPolicy) {
    controller->setSelectionChangePolicy({});
    return;
  }
  // Both members are read at the time of the change, the context's rule first. With a context set
  // and one photo selected, n = -1 is refused without asking the view's function.
  controller->setSelectionChangePolicy([this](int n) {
    if (fContextPolicy && !canChangeSelection(n)) return false;
    return !fViewPolicy || fViewPolicy(n);
  });
}

void HMFilmstrip::setActivePlugin(QObject* module, KTZUndoStack* undoStack, CBaseCore* progressProvider) {
  fActivePlugin = module;
  fUndoStack = undoStack;
  // The new provider is referenced before the old one is released: if both are the same object,
  // its count cannot drop to zero in between. A null provider just releases the old one.
  if (progressProvider) progressProvider->AddRef();
  if (fProgressProvider) fProgressProvider->Release();
  fProgressProvider = progressProvider;
}

void HMFilmstrip::updatePhotoMetadata(const QVExploreKey& key) {
  if (fStrip && fStrip->controller()) fStrip->controller()->scheduleBrowserItemMetaDataUpdate(key);
}

void HMFilmstrip::setPhotoThumbnail(const QVExploreKey& key, const QImage& picture) {
  ZarvoBrowserController* controller = fStrip ? fStrip->controller() : nullptr;
  ZarvoBrowserModel* model = controller ? controller->model() : nullptr;
  if (!model) return;
  // The picture is set whether or not tracing is on; the rest of the method serves the trace.
  model->setPhotoThumbnail(key, picture);
  // Where the cell lies on the screen, for the program's scripts.
  if (!HMUtils::startupTraceEnabled()) return;
  const int index = controller->indexOfKey(key);
  // A negative index leaves an empty rectangle, traced with width and height 0.
  QRect cell = index >= 0 ? controller->cellRect(index) : QRect();
  QWidget* viewport = controller->view() ? controller->view()->viewport() : nullptr;
  // Moves the corner from viewport to screen coordinates and keeps the size: a cell at 10, 5 in a
  // viewport whose corner is at 200, 600 on the screen is traced at 210, 605.
  if (viewport) cell.moveTopLeft(viewport->mapToGlobal(cell.topLeft()));
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("filmstrip: picture %1 %2 %3 %4 %5 %6")
                                           .arg(picture.isNull() ? QStringLiteral("cleared") : QStringLiteral("set"))
                                           .arg(index)
                                           .arg(cell.x())
                                           .arg(cell.y())
                                           .arg(cell.width())
                                           .arg(cell.height()));
}

// A null image stands for no picture, and the trace then says "cleared".
void HMFilmstrip::clearPhotoThumbnail(const QVExploreKey& key) { setPhotoThumbnail(key, QImage()); }
