// The pane controller of one pane column.
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneThread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QToolButton>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>

#include <utility>

#include "HMSettings.h"
#include "HMPlaceTrace.h"
#include "IQVModuleCtrlr.h"
#include "KTZUndoStack.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackCmdBundleDelete.h"
#include "QVCoreStackCmdBundleInsert.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackPane.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoPane.h"
#include "ZarvoPanes.h"

namespace {

// Gives -1 for a bundle outside any group; createPane() clamps that to 0.
int IndexInParent(QVCoreStackBundle* bundle) {
  QVCoreStackGroup* group = QVCoreStackGroupFromBundle(bundle);
  return group ? group->indexOfBundle(bundle) : -1;
}
}  // namespace

QVCoreStackPaneCtrlr::QVCoreStackPaneCtrlr() = default;

QVCoreStackPaneCtrlr::~QVCoreStackPaneCtrlr() {
  // The panes and entries are ended by destroyPanels; what is left is released here so that
  // nothing outlives the controller.
  for (QVCoreStackPane* pane : mPaneList) releasePane(pane);
  mPaneList.clear();
  endReleasedPanes();
  qDeleteAll(mRegistry);
}

// The controller's own group is asked first, then the other groups in order until one knows the
// class. When none does, the result has valid false, which callers must test before using the
// other fields.
QVCoreStackBundleInfo QVCoreStackPaneCtrlr::BundleInfo(const QString& classID) const {
  if (!mStackCtrlr) return {};
  QVCoreStackBundleInfo info = mStackCtrlr->bundleInfoWithClassID(mGroupID, classID);
  for (int i = 0; !info.valid && i < mOtherGroupIDs.size(); ++i) info = mStackCtrlr->bundleInfoWithClassID(mOtherGroupIDs[i], classID);
  return info;
}

// The new controller is handed to panes that stand in a frame of this column. The others receive
// it from fillParams() when they are next bound, as that reads mModuleCtrlr.
void QVCoreStackPaneCtrlr::setController(IQVModuleCtrlr* controller) {
  if (mPanes) {
    for (int i = 0; i < mPaneList.size(); ++i) {
      if (!frameOf(mPaneList[i])) continue;
      _QVCoreStackPaneParams params;
      params.stackCtrlr = mStackCtrlr;
      params.moduleCtrlr = controller;
      mPaneList[i]->reinitialize(params);
    }
  }
  mModuleCtrlr = controller;
}

// Registering a class twice returns the first entry unchanged; the new factory and flags are
// ignored. The registry owns the entry, and the pointer stays good until destroyPanels() or the
// destructor deletes it.
QVCoreStackPaneInfo* QVCoreStackPaneCtrlr::registerPane(const QString& classID, QVCoreStackPaneInfo::Factory factory,
                                                        bool movable, bool selectable) {
  if (QVCoreStackPaneInfo* existing = mRegistry.value(classID, nullptr)) return existing;
  auto* info = new QVCoreStackPaneInfo();
  info->factory = std::move(factory);
  info->classID = classID;
  info->movable = movable;
  info->selectable = selectable;
  // A kind the model does not know in this group yet is recorded without its bundle info (the
  // column then has no bundle of it to show).
  if (mStackCtrlr) {
    const QVCoreStackBundleInfo bundleInfo = BundleInfo(classID);
    if (bundleInfo.valid) {
      info->displayName = bundleInfo.displayName;
      info->singleInstance = bundleInfo.singleInstance;
      info->hidden = bundleInfo.hidden;
      info->infoText = bundleInfo.infoText;
      info->detailsText = bundleInfo.detailsText;
      info->keywords = bundleInfo.keywords;
      info->excluded = bundleInfo.excluded;
    }
  }
  mRegistry.insert(classID, info);
  return info;
}

const QVCoreStackPaneInfo* QVCoreStackPaneCtrlr::paneInfo(const QString& classID) const {
  return mRegistry.value(classID, nullptr);
}

QList<const QVCoreStackPaneInfo*> QVCoreStackPaneCtrlr::registeredPanes() const {
  QList<const QVCoreStackPaneInfo*> list;
  for (QVCoreStackPaneInfo* info : mRegistry) list.append(info);
  return list;
}

// bundle must not be null. The pane ID and style category come from the bundle's class, but
// movable comes from info, which bindViewPane() takes from the viewing pane's class instead.
void QVCoreStackPaneCtrlr::fillParams(QVCoreStackBundle* bundle, const QVCoreStackPaneInfo* info,
                                      _QVCoreStackPaneParams& params) const {
  params.bundle = bundle;
  params.stackCtrlr = mStackCtrlr;
  params.undoStack = mUndoStack;
  params.moduleCtrlr = mModuleCtrlr;
  params.liveRefreshAll = false;
  const QVCoreStackBundleInfo bundleInfo =
      BundleInfo(bundle->classID());
  params.bundlePaneID = bundleInfo.paneID;
  params.styleCategoryID = bundleInfo.styleCategoryID;
  params.styleCategoryName = bundleInfo.styleCategoryName;
  params.pluginID = mPluginID;
  params.movable = info ? info->movable : false;
}

// A ZarvoPane parent is not enough: the frame must also be listed in the column now. Null
// therefore covers a pane never shown, one whose frame has left the column, and a controller
// without a column.
ZarvoPane* QVCoreStackPaneCtrlr::frameOf(QVCoreStackPane* pane) const {
  auto* frame = qobject_cast<ZarvoPane*>(pane ? pane->parentWidget() : nullptr);
  return frame && mPanes && mPanes->panes().contains(frame) ? frame : nullptr;
}

// Builds the frame without putting it in the column; the caller inserts it and connects paneMoved.
// Without an info the frame is neither selectable nor movable.
ZarvoPane* QVCoreStackPaneCtrlr::frameFor(QVCoreStackPane* pane, const QVCoreStackPaneInfo* info) {
  auto* frame = new ZarvoPane();
  frame->setControlsWidget(pane);
  if (QWidget* left = pane->leftWidget()) frame->setLeftWidget(left);
  if (QWidget* right = pane->rightWidget()) frame->setRightWidget(right);
  frame->setSelectable(info ? info->selectable : false);
  frame->setMovable(info ? info->movable : false);
  return frame;
}

void QVCoreStackPaneCtrlr::setHeaderName(QVCoreStackPane* pane) {
  QVCoreStackBundle* bundle = pane->bundle();
  if (!bundle || !mStackCtrlr) return;
  // A pane viewing another kind's bundle keeps the title of its own kind.
  if (pane->bundleClassID() != bundle->classID()) return;
  const QVCoreStackBundleInfo info = BundleInfo(bundle->classID());
  pane->setHeaderNameFromBundleInfo(info.valid ? info.displayName : bundle->displayName(), info.namesEditable);
}

// index is a place in mPaneList, with -1 meaning the bundle's place in its group; it is ignored
// when the list is ordered by pane ID. Failures return an event number and leave the list
// unchanged. A result of 0 does not prove that a pane was made, since a kind with pane ID -1 has
// none.
int QVCoreStackPaneCtrlr::createPane(QVCoreStackBundle* bundle, int index, bool show) {
  QVCoreStackPaneAssertMainThread();
  if (!bundle) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const QVCoreStackBundleInfo bundleInfo =
      BundleInfo(bundle->classID());
  QVQtCF::Ref<CFStringRef> group(QVQtCF::createString(mGroupID));
  QVQtCF::Ref<CFStringRef> kind(QVQtCF::createString(bundle->classID()));
  if (!bundleInfo.valid) {
    QVLogWithParams(1, CFSTR("QVCoreStackPaneCtrlr"), 1016, CFSTR("bundleInfo is NULL for group '%@' and bundle '%@'"),
                    group.get(), kind.get());
    QV_LOG_EVENT(1016);
    return 1016;
  }
  if (bundleInfo.paneID == -1) return 0;
  QVCoreStackPaneInfo* info = mRegistry.value(bundle->classID(), nullptr);
  if (!info) {
    QVLogWithParams(1, CFSTR("QVCoreStackPaneCtrlr"), 1016, CFSTR("paneInfo is NULL for group '%@' and bundle '%@'"),
                    group.get(), kind.get());
    QV_LOG_EVENT(1016);
    return 1016;
  }
  QVCoreStackPane* pane = info->newInstance();
  if (!pane) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  // A bundle without a name gets the registered display name, or the model's if that is empty. A
  // name already set is kept.
  if (bundle->bundleName().isEmpty()) bundle->setBundleName(info->displayName.isEmpty() ? bundleInfo.displayName : info->displayName);
  _QVCoreStackPaneParams params;
  fillParams(bundle, info, params);
  const int result = pane->initialize(params);
  if (result != 0) {
    // A pane whose table failed is never shown half-bound: released at once, so no connection
    // of its bound widgets outlives it.
    QV_LOG_EVENT(result);
    pane->Release();
    return result;
  }
  int position = 0;
  // Lower-bound search, which needs the list sorted by bundlePaneID. An equal ID goes in front of
  // its equals: for 20 into 10, 20, 20, 30 the bounds shrink from 0..4 to 0..2, 0..1 and 1..1,
  // giving position 1.
  if (mOrderByPaneID) {
    int low = 0;
    int high = int(mPaneList.size());
    while (low < high) {
      const int mid = (low + high) / 2;
      if (mPaneList[mid]->bundlePaneID() < pane->bundlePaneID())
        low = mid + 1;
      else
        high = mid;
    }
    position = low;
  } else {
    position = index == -1 ? IndexInParent(bundle) : index;
    position = qBound(0, position, int(mPaneList.size()));
  }
  mPaneList.insert(position, pane);
  // Counted only once the pane is initialised and in the list, so the failed paths above need no
  // correction. destroyPane() takes it back.
  ++info->instanceCount;
  setHeaderName(pane);
  if (!show || !mPanes) return 0;
  ZarvoPane* frame = frameFor(pane, info);
  // A list position is not a column position, because listed panes may have no frame;
  // framedBefore() converts one into the other.
  mPanes->insertPane(frame, framedBefore(position), true);
  watchExpand(frame, pane);
  if (frame->movable()) connect(frame, &ZarvoPaneBase::paneMoved, this, &QVCoreStackPaneCtrlr::moveBundle);
  mPanes->ensurePaneVisible(frame);
  return 0;
}

// Makes a pane with no bundle, known by its class alone, which bindViewPane() can bind later. At
// most one is made per class: an unregistered class or one that already has a pane returns 0 with
// nothing done.
int QVCoreStackPaneCtrlr::createUnboundPane(const QString& classID, const QString& title, bool show) {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackPaneInfo* info = mRegistry.value(classID, nullptr);
  if (!info || paneWithBundleClassID(classID)) return 0;
  QVCoreStackPane* pane = info->newInstance();
  if (!pane) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  pane->setBundleClassID(classID);
  pane->setHeaderNameFromBundleInfo(title, false);
  mPaneList.append(pane);
  if (!show || !mPanes) return 0;
  mPanes->insertPane(frameFor(pane, info), int(mPaneList.size()) - 1, true);
  return 0;
}

// Lets a pane of class classID show a bundle that may be of another class. The first binding goes
// through initialize(); a later one through reinitialize(), followed by reload() if that
// succeeded. A missing pane or bundle returns 0.
int QVCoreStackPaneCtrlr::bindViewPane(const QString& classID, QVCoreStackBundle* bundle) {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackPane* pane = paneWithBundleClassID(classID);
  if (!pane || !bundle) return 0;
  _QVCoreStackPaneParams params;
  fillParams(bundle, mRegistry.value(classID, nullptr), params);
  const bool bound = pane->bundle() != nullptr;
  int result = bound ? pane->reinitialize(params) : pane->initialize(params);
  if (result == 0 && bound) result = pane->reload();
  // The pane's own class is set again after the binding, so that paneWithBundleClassID() keeps
  // finding it under classID rather than under the class of the bundle it views.
  pane->setBundleClassID(classID);
  QV_LOG_EVENT(result);
  return result;
}

// Counts the panes ahead of index that have a frame in the column. With A, B, C, D listed and B
// unframed, index 3 gives 2, so D is inserted right behind C.
int QVCoreStackPaneCtrlr::framedBefore(int index) const {
  int framed = 0;
  for (int i = 0; i < index && i < int(mPaneList.size()); ++i)
    if (mPanes && mPanes->paneWithID(mPaneList[i]->widgetID())) ++framed;
  return framed;
}

void QVCoreStackPaneCtrlr::watchExpand(ZarvoPane* frame, QVCoreStackPane* pane) {
  // Where each pane's expand button is on the screen, and whether the pane is open (test tooling).
  if (auto* expand = frame->findChild<QToolButton*>(QStringLiteral("paneExpandButton")))
    HMPlaceTrace::watch(expand, QStringLiteral("pane: expand ") + pane->bundleClassID(), [expand] {
      return expand->arrowType() == Qt::DownArrow ? QStringLiteral("open") : QStringLiteral("closed");
    });
}

void QVCoreStackPaneCtrlr::showPanels() {
  QVCoreStackPaneAssertMainThread();
  if (!mPanes) return;
  ZarvoPane* first = nullptr;
  for (QVCoreStackPane* pane : mPaneList) {
    // A pane already in the column keeps its frame and open state, but it still counts as the
    // first one, which is opened at the end.
    if (ZarvoPaneBase* known = mPanes->paneWithID(pane->widgetID())) {
      if (!first) first = qobject_cast<ZarvoPane*>(known);
      continue;
    }
    if (pane->bundleClassID().isEmpty()) continue;
    const QVCoreStackPaneInfo* info = mRegistry.value(pane->bundleClassID(), nullptr);
    ZarvoPane* frame = frameFor(pane, info);
    // In the list's order, also among frames a pane made since the last show already has.
    mPanes->insertPane(frame, framedBefore(int(mPaneList.indexOf(pane))), true);
    setHeaderName(pane);
    if (frame->movable()) connect(frame, &ZarvoPaneBase::paneMoved, this, &QVCoreStackPaneCtrlr::moveBundle);
    // Each new frame may be closed here, which is why the first pane is opened after the loop and
    // not inside it.
    if (HMSettings::sharedInstance()->developPanesFirstShow()) frame->setOpen(false);
    if (!first) first = frame;
    watchExpand(frame, pane);
  }
  if (first) first->setOpen(true);
}

// Takes the frames out of the column but leaves the panes in mPaneList, so showPanels() can give
// them new ones. Panes with a fixed bundle stay visible.
void QVCoreStackPaneCtrlr::hidePanels() {
  QVCoreStackPaneAssertMainThread();
  if (!mPanes) return;
  for (QVCoreStackPane* pane : mPaneList) {
    if (pane->bundleFixed()) continue;
    ZarvoPane* frame = frameOf(pane);
    if (!frame) continue;
    if (frame->movable()) disconnect(frame, &ZarvoPaneBase::paneMoved, this, &QVCoreStackPaneCtrlr::moveBundle);
    mPanes->removeControlsWidget(frame);
  }
}

// The caller takes the pane out of mPaneList. Here it disappears from view at once, but the
// deletion waits for the next turn of the event loop, so that a handler of the pane or its frame
// still on the call stack can return first.
void QVCoreStackPaneCtrlr::releasePane(QVCoreStackPane* pane) {
  ZarvoPane* frame = frameOf(pane);
  if (frame) {
    if (frame->movable()) disconnect(frame, &ZarvoPaneBase::paneMoved, this, &QVCoreStackPaneCtrlr::moveBundle);
    mPanes->removeControlsWidget(frame);
  } else if (!qobject_cast<ZarvoPane*>(pane->parentWidget())) {
    pane->hide();
  }
  // One timer serves the whole batch: it is started by the first entry, and later ones join the
  // queue.
  const bool first = mReleased.isEmpty();
  mReleased.append({QPointer<QWidget>(frame ? static_cast<QWidget*>(frame) : pane->parentWidget()), pane});
  if (first) QTimer::singleShot(0, this, &QVCoreStackPaneCtrlr::endReleasedPanes);
}

void QVCoreStackPaneCtrlr::endReleasedPanes() {
  // The queue is emptied before the loop, so a pane released while this runs lands in a fresh
  // queue with its own timer and does not disturb the iteration.
  const auto released = std::exchange(mReleased, {});
  for (const auto& [frame, pane] : released) {
    // The frame holds the pane as its child: the pane leaves it before its reference goes.
    if (pane->parentWidget()) pane->setParent(nullptr);
    // The QPointer is null if the frame was deleted in the meantime. A parent that is not a
    // ZarvoPane belongs to someone else and is left alone.
    if (frame && qobject_cast<ZarvoPane*>(frame.data())) delete frame.data();
    pane->Release();
  }
}

void QVCoreStackPaneCtrlr::destroyPanels() {
  QVCoreStackPaneAssertMainThread();
  // The index advances only past a pane that stays; after removeAt() the next pane has already
  // moved into place i.
  for (int i = 0; i < mPaneList.size();) {
    QVCoreStackPane* pane = mPaneList[i];
    // Fixed panes of their own bundle stay for the next photo; panes viewing another kind's
    // bundle go with the others and are made again.
    if (pane->bundle() && pane->bundle()->fixed() && pane->bundleClassID() == pane->bundle()->classID()) {
      pane->shutdown();
      ++i;
      continue;
    }
    mPaneList.removeAt(i);
    releasePane(pane);
  }
  // Entries handed out by registerPane() or paneInfo() dangle from here on. The classes must be
  // registered again before createPane() can succeed, even though fixed panes are still listed.
  qDeleteAll(mRegistry);
  mRegistry.clear();
}

int QVCoreStackPaneCtrlr::destroyPane(QVCoreStackBundle* bundle) {
  QVCoreStackPaneAssertMainThread();
  if (!bundle) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVCoreStackPane* pane = paneForBundle(bundle);
  // A bundle without a pane is not an error, unlike in movePane(): kinds with pane ID -1 have
  // none.
  if (!pane) return 0;
  mPaneList.removeOne(pane);
  if (QVCoreStackPaneInfo* info = mRegistry.value(pane->bundleClassID(), nullptr)) --info->instanceCount;
  releasePane(pane);
  return 0;
}

// newIndex names the entry, counted before the move, that the pane goes in front of. Moving A to 2
// in A, B, C, D inserts it there and drops the old entry at 0, giving B, A, C, D. An index at or
// past the end appends; a negative one means the front.
int QVCoreStackPaneCtrlr::movePane(QVCoreStackBundle* bundle, int newIndex) {
  QVCoreStackPaneAssertMainThread();
  if (!bundle) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVCoreStackPane* pane = paneForBundle(bundle);
  if (!pane) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  const int p = int(mPaneList.indexOf(pane));
  if (newIndex >= mPaneList.size()) {
    mPaneList.removeAt(p);
    mPaneList.append(pane);
  } else if (p < newIndex) {
    mPaneList.insert(newIndex, pane);
    mPaneList.removeAt(p);
  } else {
    mPaneList.removeAt(p);
    mPaneList.insert(qMax(0, newIndex), pane);
  }
  if (ZarvoPane* frame = frameOf(pane)) mPanes->movePane(frame, int(mPaneList.indexOf(pane)), true);
  return 0;
}

void QVCoreStackPaneCtrlr::reloadPane(QVCoreStackBundle* bundle) {
  // Asks containsBundle() instead of comparing the bound bundle, and does not stop at the first
  // hit, so several panes can be reloaded for one bundle.
  for (QVCoreStackPane* pane : mPaneList)
    if (pane->containsBundle(bundle)) pane->reload();
}

// Binds an existing pane to another bundle whose class must be both known to the model and
// registered here. The controls are reloaded only if the binding worked.
int QVCoreStackPaneCtrlr::reinitializePane(QVCoreStackPane* pane, QVCoreStackBundle* bundle) {
  if (!pane || !bundle) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (!BundleInfo(bundle->classID()).valid) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  const QVCoreStackPaneInfo* info = mRegistry.value(bundle->classID(), nullptr);
  if (!info) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  _QVCoreStackPaneParams params;
  fillParams(bundle, info, params);
  int result = pane->reinitialize(params);
  if (result == 0) result = pane->reload();
  QV_LOG_EVENT(result);
  return result;
}

int QVCoreStackPaneCtrlr::reinitializePaneBundleAtIndex(int index, QVCoreStackBundle* bundle) {
  // The assertion speaks in debug builds; in others the test below turns a bad index into 1026.
  Q_ASSERT(index >= 0 && index < mPaneList.size());
  if (index < 0 || index >= mPaneList.size()) return 1026;
  return reinitializePane(mPaneList[index], bundle);
}

// Stops at the first failure and returns it, leaving the panes after it as they were bound before.
int QVCoreStackPaneCtrlr::reinitializePanes() {
  QVCoreStackGroup* group = mStackCtrlr ? mStackCtrlr->groupWithClassID(mGroupID) : nullptr;
  for (QVCoreStackPane* pane : mPaneList) {
    QVCoreStackBundle* bundle = pane->bundle();
    if (!bundle) continue;  // standing unbound
    // After the stack was swapped (the placeholder's document for the photo's own), a pane binds
    // the bundle of its kind in the stack now shown, never the one it showed before.
    if (group && group->indexOfBundle(bundle) < 0) {
      // The replacement is matched by class, and the first bundle of that class in the group wins.
      for (int i = 0; i < group->numBundles(); ++i)
        if (group->bundleAtIndex(i)->classID() == bundle->classID()) {
          bundle = group->bundleAtIndex(i);
          break;
        }
    }
    // A pane that views another kind's bundle (the details of the tone bundle) keeps its kind,
    // which a column need not register the viewed kind for: it is bound again as a view.
    if (!pane->bundleClassID().isEmpty() && pane->bundleClassID() != bundle->classID()) {
      if (const int result = bindViewPane(pane->bundleClassID(), bundle)) return result;
      continue;
    }
    const int result = reinitializePane(pane, bundle);
    if (result != 0) return result;
  }
  return 0;
}

// Brings the panes in line with the group in three passes: drop panes whose bundle is gone, create
// or reload one per bundle, then sort. A failed creation does not stop the rest; the first error
// is returned at the end.
int QVCoreStackPaneCtrlr::syncWithStack() {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackGroup* group = mStackCtrlr ? mStackCtrlr->groupWithClassID(mGroupID) : nullptr;
  QList<QVCoreStackBundle*> bundles;
  for (int i = 0; group && i < group->numBundles(); ++i) bundles.append(group->bundleAtIndex(i));
  // Panes of bundles that left the group (fixed panes shut down keep their place).
  for (QVCoreStackPane* pane : QList<QVCoreStackPane*>(mPaneList))
    if (pane->bundle() && !bundles.contains(pane->bundle())) destroyPane(pane->bundle());
  int result = 0;
  for (int i = 0; i < bundles.size(); ++i) {
    QVCoreStackBundle* bundle = bundles[i];
    QVCoreStackPane* pane = paneForBundle(bundle);
    if (!pane) {
      const QVCoreStackBundleInfo info = BundleInfo(bundle->classID());
      if (info.valid && info.paneID == -1) continue;
      const int created = createPane(bundle, mOrderByPaneID ? -1 : int(mPaneList.size()), true);
      if (created != 0 && result == 0) result = created;
      continue;
    }
    pane->reload();
  }
  if (!mOrderByPaneID) {
    // The panes in the group's order.
    int at = 0;
    // Places before at are settled, so an out-of-place pane lies further back and moves forward.
    // For group A, B, C and panes C, A, B: A moves to 0 giving A, C, B, then B to 1 giving A, B,
    // C. Bundles without a pane use up no place.
    for (QVCoreStackBundle* bundle : bundles)
      if (QVCoreStackPane* pane = paneForBundle(bundle)) {
        if (mPaneList.indexOf(pane) != at) movePane(bundle, at);
        ++at;
      }
  }
  return result;
}

// Adds a bundle of classID to this controller's own group; the group argument is not used. A null
// bundle means a new one is created. A result of 0 can also mean that nothing was added, as when
// canCreate() refuses or one placeholder would replace another.
int QVCoreStackPaneCtrlr::insertBundle(const QString& classID, QVCoreStackGroup*, QVCoreStackBundle* bundle) {
  if (classID.isEmpty() || !mStackCtrlr) return 1005;
  const QVCoreStackBundleInfo bundleInfo = BundleInfo(classID);
  QVCoreStackPaneInfo* info = mRegistry.value(classID, nullptr);
  if (!bundleInfo.valid || !info) return 1005;
  QVCoreStackBundle* target = mStackCtrlr->targetBundle();
  QVCoreStackGroup* group = mStackCtrlr->groupWithClassID(mGroupID);
  if (!group) return 1005;
  int position = 0;
  // The new bundle takes the target's index, pushing the target back. Without a target in this
  // group, or when panes are ordered by ID, it goes to 0.
  if (!mOrderByPaneID && target && QVCoreStackGroupFromBundle(target) == group) {
    position = IndexInParent(target);
    if (target->isPlaceholder()) {
      if (bundleInfo.placeholder) return 0;
      if (mUndoStack) mUndoStack->pushCommand(new QVCoreStackCmdBundleDelete(mStackCtrlr, group, target));
    }
  }
  if (!info->canCreate()) return 0;
  QVRef<QVCoreStackBundle> made;
  if (!bundle) {
    QVCoreStackBundle* created = nullptr;
    if (mStackCtrlr->createBundleInstance(classID, created) != 0) return 1005;
    // Holds the bundle created here until the function returns, so it stays alive while it is set
    // up and handed to the insert command.
    made = QVRef<QVCoreStackBundle>(created);
    bundle = created;
  }
  // A new effect whose picture may frame the canvas fits it by itself until the user sets it.
  bundle->setAutoFitToCanvas(true);
  bundle->fitToCanvasByItself(*mStackCtrlr);
  if (mUndoStack) {
    auto* insert = new QVCoreStackCmdBundleInsert(mStackCtrlr, group, bundle, position);
    // The step is named after the filter, as the Edit menu's Undo shows it.
    insert->setText(QCoreApplication::translate("QVCoreStackPaneCtrlr", "Add %1").arg(bundleInfo.displayName));
    mUndoStack->pushCommand(insert);
  }
  if (!mOrderByPaneID) mStackCtrlr->setTargetBundle(group->bundleAtIndex(position));
  return 0;
}

// The deletion is an undo command on the group; the pane is not touched here. A bundle without a
// group, or a missing undo stack, makes this do nothing and still return 0.
int QVCoreStackPaneCtrlr::removeBundle(QVCoreStackBundle* bundle) {
  QVCoreStackGroup* group = QVCoreStackGroupFromBundle(bundle);
  if (group && mUndoStack) mUndoStack->pushCommand(new QVCoreStackCmdBundleDelete(mStackCtrlr, group, bundle));
  return 0;
}

// Receives paneMoved from the frames and passes the move to the module for this group. mPaneList
// is not reordered here.
void QVCoreStackPaneCtrlr::moveBundle(int from, int to) {
  if (mModuleCtrlr) mModuleCtrlr->moveBundle(mGroupID, from, to);
}

void QVCoreStackPaneCtrlr::setPaneSelection(QVCoreStackBundle* bundle, bool select) {
  QVCoreStackPane* pane = paneForBundle(bundle);
  if (!pane || !mPanes) return;
  // Keeps the column's own signals quiet, so a selection set from code is not reported back as if
  // the user had made it. Signals of the frame itself are not blocked.
  const QSignalBlocker blocker(mPanes);
  ZarvoPane* frame = frameOf(pane);
  if (select && frame) {
    mPanes->selectPane(frame);
    if (mForceOpen) frame->setOpen(true);
  } else if (!select) {
    // Deselecting clears the column's whole selection, whichever pane holds it.
    mPanes->clearSelection();
  }
}

void QVCoreStackPaneCtrlr::didChangeTargetBundle(QVCoreStackBundle* bundle) {
  // No target: no pane stays marked as the current one.
  if (!bundle && mPanes) mPanes->clearSelection();
  QVCoreStackPane* pane = paneForBundle(bundle);
  // A target without a pane in this column leaves the current selection as it is.
  if (!pane) return;
  setPaneSelectionVisible(true);
  setPaneSelection(bundle, true);
}

void QVCoreStackPaneCtrlr::setPaneSelectionVisible(bool visible) {
  if (!mPanes) return;
  if (auto* frame = qobject_cast<ZarvoPane*>(mPanes->selectedPane())) frame->setSelectionVisible(visible);
}

QVCoreStackPane* QVCoreStackPaneCtrlr::getSelectedPane() const {
  if (!mPanes || !mPanes->selectedPane()) return nullptr;
  // The selected frame's pane ID is matched against the widget IDs of the listed panes, so a frame
  // whose pane has left the list gives null.
  return paneForID(mPanes->selectedPane()->paneID());
}

QVCoreStackPane* QVCoreStackPaneCtrlr::paneAtIndex(int index) const {
  return index >= 0 && index < mPaneList.size() ? mPaneList[index] : nullptr;
}

QStringList QVCoreStackPaneCtrlr::paneTitles() const {
  QStringList titles;
  for (QVCoreStackPane* pane : mPaneList) titles << pane->headerName();
  return titles;
}

QVCoreStackPane* QVCoreStackPaneCtrlr::paneForBundle(QVCoreStackBundle* bundle) const {
  // Needed because unbound panes report a null bundle: without this test, asking for null would
  // return the first of them.
  if (!bundle) return nullptr;
  for (QVCoreStackPane* pane : mPaneList)
    if (pane->bundle() == bundle) return pane;
  return nullptr;
}

// Several panes can share a class; this returns the first in list order. Use paneForBundle() to
// find the pane of one particular bundle.
QVCoreStackPane* QVCoreStackPaneCtrlr::paneWithBundleClassID(const QString& classID) const {
  for (QVCoreStackPane* pane : mPaneList)
    if (pane->bundleClassID() == classID) return pane;
  return nullptr;
}

QVCoreStackPane* QVCoreStackPaneCtrlr::paneForID(int widgetID) const {
  for (QVCoreStackPane* pane : mPaneList)
    if (pane->widgetID() == widgetID) return pane;
  return nullptr;
}

bool QVCoreStackPaneCtrlr::panesCanMove() const { return mPanes && mPanes->panesMoveable(); }

void QVCoreStackPaneCtrlr::ensurePaneVisible(ZarvoPaneBase* pane) {
  if (mPanes) mPanes->ensurePaneVisible(pane);
}

void QVCoreStackPaneCtrlr::updateAllMaskingOptionsThumbnails() {
  for (QVCoreStackPane* pane : mPaneList) pane->updateMaskingOptionsThumbnail();
}
