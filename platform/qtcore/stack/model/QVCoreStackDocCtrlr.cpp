// The document controller: its document slot, layers, target, canvas, orientation, listeners and
// copies.
#include "QVCoreStackDocCtrlr.h"

#include <algorithm>
#include <cmath>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStackListener.h"
#include "QVDoc.h"
#include "QVLog.h"
#include "model/QVStackLayersRoad.h"
#include "QVMetaData.h"
#include "model/QVStackThread.h"

// Someone else may still hold a reference to a layer, so its links back to this document are cut
// before the document's own reference is given up; otherwise the survivor would point at a
// destroyed controller.
QVCoreStackDocCtrlr::~QVCoreStackDocCtrlr() {
  for (QVCoreStackLayer* layer : fLayers) {
    detach(layer);
    layer->Release();
  }
  if (fDoc) QVDocRelease(fDoc);
  fDoc = nullptr;
  if (fMetaData) QVMetaDataRelease(fMetaData);
  if (fUnknown) CFRelease(fUnknown);
  if (fUnknownLayers) CFRelease(fUnknownLayers);
}

// The new document is retained before the old one is released, so setting the one already held
// cannot free it in between. Null empties the slot.
void QVCoreStackDocCtrlr::setDoc(QVDocRef doc) {
  if (doc) QVDocRetain(doc);
  if (fDoc) QVDocRelease(fDoc);
  fDoc = doc;
}

// Folds the document's unit to 1 or 2: only a stored 2 gives 2, while no document or any other
// value gives 1.
int QVCoreStackDocCtrlr::resolutionUnit() const {
  const int unit = fDoc ? QVDocGetDensityUnit(fDoc) : 0;
  return unit == 2 ? 2 : 1;
}

void QVCoreStackDocCtrlr::setMetaData(QVMetaDataRef metaData) {
  if (metaData) QVMetaDataRetain(metaData);
  if (fMetaData) QVMetaDataRelease(fMetaData);
  fMetaData = metaData;
}

// ---- copies ----

int QVCoreStackDocCtrlr::copyStateInto(QVCoreStackDocCtrlr* copy) const {
  copy->setDoc(fDoc);
  copy->fSettings = fSettings;
  copy->fKey = fKey;
  copy->fSmartPhoto = fSmartPhoto;
  copy->fPath = fPath;
  copy->fGlobalID = fGlobalID;
  copy->setMetaData(fMetaData);
  copy->fCanvasRect100 = fCanvasRect100;
  copy->fCanvasChanged = fCanvasChanged;
  copy->fDensity = fDensity;
  copy->fDensityUnits = fDensityUnits;
  copy->fTextSettings = fTextSettings;
  // addLayer below raises this count by one per layer, so it does not stay at the value stored
  // here.
  copy->fGeneration.store(generation());
  // Expects a newly made copy: both slots are overwritten without releasing what they held. The
  // containers are duplicated, but the values in them are shared.
  if (fUnknown) copy->fUnknown = CFDictionaryCreateMutableCopy(nullptr, 0, fUnknown);
  if (fUnknownLayers) copy->fUnknownLayers = CFArrayCreateMutableCopy(nullptr, 0, fUnknownLayers);
  for (QVCoreStackLayer* layer : fLayers) {
    QVCoreStackLayer* dup = nullptr;
    if (int err = layer->createCopy(dup)) return err;
    copy->addLayer(dup, -1);
    // addLayer took a reference of its own, so the one from createCopy is dropped here.
    dup->Release();
  }
  // Has to follow the loop: the first addLayer sets the target to 0 and appending never shifts it,
  // so a source whose target is 2 would otherwise be copied with target 0.
  copy->fTargetLayer = fTargetLayer;
  return 0;
}

QVCoreStackDocCtrlr* QVCoreStackDocCtrlr::makeNewInstance() const { return new PCStackDocCtrlr(); }

int QVCoreStackDocCtrlr::createCopy(bool copyState, QVCoreStackDocCtrlr** outCopy) const {
  if (!outCopy) return 1005;
  *outCopy = nullptr;
  // A preset nonzero result is returned before anything is allocated, with the output already
  // null.
  if (createCopyResult != 0) return createCopyResult;
  QVCoreStackDocCtrlr* copy = makeNewInstance();
  if (int err = copyStateInto(copy)) {
    copy->Release();
    return err;
  }
  // The flag does not choose what is copied; the state has been copied either way and the flag is
  // only noted.
  copy->copiedWithState = copyState;
  copy->copiedFrom = this;
  *outCopy = copy;
  return 0;
}

// ---- layers ----

QVCoreStackLayer* QVCoreStackDocCtrlr::layerAtIndex(int index) const {
  return (index >= 0 && index < int(fLayers.size())) ? fLayers[size_t(index)] : nullptr;
}

int QVCoreStackDocCtrlr::indexOfLayer(const QVCoreStackLayer* layer) const {
  for (size_t i = 0; i < fLayers.size(); ++i)
    if (fLayers[i] == layer) return int(i);
  return -1;
}

// Null means either an index out of range or a layer without a stack.
PCStackCtrlr* QVCoreStackDocCtrlr::localImageStackCtrlr(int index) const {
  QVCoreStackLayer* layer = layerAtIndex(index);
  return layer ? layer->stackCtrlr() : nullptr;
}

// Links the layer and its stack to this document together; setTargetBundle relies on the stack's
// link to tell its own stacks from another document's.
void QVCoreStackDocCtrlr::attach(QVCoreStackLayer* layer) {
  layer->fDocCtrlr = this;
  if (PCStackCtrlr* stack = layer->stackCtrlr()) {
    stack->fDocCtrlr = this;
    stack->fLayer = layer;
  }
}

// Cuts only the links to the document; the stack keeps its link to the layer.
void QVCoreStackDocCtrlr::detach(QVCoreStackLayer* layer) {
  layer->fDocCtrlr = nullptr;
  if (PCStackCtrlr* stack = layer->stackCtrlr()) stack->fDocCtrlr = nullptr;
}

int QVCoreStackDocCtrlr::addLayer(QVCoreStackLayer* layer, int index) {
  // A layer that already has a document is refused, so it can be neither in two documents nor
  // twice in one.
  if (!layer || layer->docCtrlr()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Any index out of range appends, which is why callers pass -1 for the top.
  if (index < 0 || index > int(fLayers.size())) index = int(fLayers.size());
  layer->AddRef();
  fLayers.insert(fLayers.begin() + index, layer);
  attach(layer);
  // Keeps the target on the same layer: with target 1, inserting at 1 makes it 2 and inserting at
  // 2 leaves it. The first layer of an empty document becomes the target.
  if (fTargetLayer < 0)
    fTargetLayer = 0;
  else if (index <= fTargetLayer)
    ++fTargetLayer;
  fGeneration.fetch_add(1);
  QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
  message->addLayerChange(kQVCoreStackChangeInserted, layer, index);
  sendDocMessage(message.get());
  return 0;
}

int QVCoreStackDocCtrlr::removeLayer(int index) {
  QVCoreStackLayer* layer = layerAtIndex(index);
  if (!layer) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The document's reference may be the last one, and the message below still needs the layer.
  QVRef<QVCoreStackLayer> keep = QVRef<QVCoreStackLayer>::Retain(layer);
  fLayers.erase(fLayers.begin() + index);
  detach(layer);
  layer->Release();
  const int before = fTargetLayer;
  // With three layers and target 2, removing layer 0 gives 1, still the same layer. Removing the
  // target 1 leaves 1, now the layer that was above it. Removing the only layer gives -1.
  if (fTargetLayer >= int(fLayers.size()))
    fTargetLayer = int(fLayers.size()) - 1;
  else if (index < fTargetLayer)
    --fTargetLayer;
  fGeneration.fetch_add(1);
  QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
  message->addLayerChange(kQVCoreStackChangeRemoved, layer, index);
  // Sent only when the target itself was removed; a mere shift of its index is not a change of
  // target.
  if (before == index) message->addLayerChange(kQVCoreStackChangeTargetLayer, targetLayer(), fTargetLayer);
  sendDocMessage(message.get());
  return 0;
}

int QVCoreStackDocCtrlr::moveLayer(int from, int to) {
  const int count = int(fLayers.size());
  if (from < 0 || from >= count || to < 0 || to >= count) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (from == to) return 0;
  // The target is remembered by pointer because the move can shift its index. Moving A from 0 to 2
  // in A, B, C gives B, C, A, and if A was the target the lookup below finds it at 2.
  QVCoreStackLayer* target = targetLayer();
  QVCoreStackLayer* layer = fLayers[size_t(from)];
  fLayers.erase(fLayers.begin() + from);
  fLayers.insert(fLayers.begin() + to, layer);
  fTargetLayer = indexOfLayer(target);
  fGeneration.fetch_add(1);
  QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
  message->addLayerChange(kQVCoreStackChangeMoved, layer, to);
  sendDocMessage(message.get());
  return 0;
}

int QVCoreStackDocCtrlr::layerPropertiesChanged(QVCoreStackLayer* layer, bool final) {
  const int index = indexOfLayer(layer);
  if (index < 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Interim changes skip the message but still reach docChanged, which raises the generation and
  // tells the listeners.
  if (final) {
    QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
    message->addLayerChange(kQVCoreStackChangeLayerSettings, layer, index);
    sendDocMessage(message.get());
  }
  docChanged(final);
  return 0;
}

int QVCoreStackDocCtrlr::setTargetLayer(QVCoreStackLayer* layer) {
  const int index = indexOfLayer(layer);
  if (index < 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (index == fTargetLayer) return 0;
  fTargetLayer = index;
  QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
  message->addLayerChange(kQVCoreStackChangeTargetLayer, layer, index);
  sendDocMessage(message.get());
  // Walks a copy and checks the live list before each call, since a callback may remove this
  // listener or another.
  if (fBroadcasting && !fListeners.empty() && mayAnnounce())
    for (QVCoreStackListener* listener : std::vector<QVCoreStackListener*>(fListeners))
      if (std::find(fListeners.begin(), fListeners.end(), listener) != fListeners.end())
        listener->didChangeTargetLayer(layer);
  return 0;
}

// Change 0 reports an added snapshot, 1 a deleted one and any other value a changed one.
void QVCoreStackDocCtrlr::announceUserSnapshot(int change, QVCoreStackLayer* layer, int snapshot) {
  if (!fBroadcasting || fListeners.empty() || !mayAnnounce()) return;
  for (QVCoreStackListener* listener : std::vector<QVCoreStackListener*>(fListeners)) {
    if (std::find(fListeners.begin(), fListeners.end(), listener) == fListeners.end()) continue;
    if (change == 0)
      listener->didAddUserSnapshot(layer, snapshot);
    else if (change == 1)
      listener->didDeleteUserSnapshot(layer, snapshot);
    else
      listener->didChangeUserSnapshot(layer, snapshot);
  }
}

int QVCoreStackDocCtrlr::initializeWithEmptyLayer() {
  QVRef<PCStackCtrlr> stack(new PCStackCtrlr());
  if (int err = stack->configureModel()) return err;
  // The size comes from the canvas, so the canvas must be set before this is called.
  stack->setBaseSizeAt100(_QVSizeF{fCanvasRect100.width, fCanvasRect100.height});
  stack->didConfigure();
  QVRef<QVCoreStackLayer> layer(new QVCoreStackLayer(stack.get()));
  return addLayer(layer.get(), -1);
}

QVCoreStackBundle* QVCoreStackDocCtrlr::targetBundle() const {
  PCStackCtrlr* stack = targetStackCtrlr();
  return stack ? stack->targetBundle() : nullptr;
}

int QVCoreStackDocCtrlr::setTargetBundle(QVCoreStackBundle* bundle) {
  // Null goes to the target layer's stack; a bundle goes to its own stack, which must belong to
  // this document.
  QVCoreStackCtrlr* stack = bundle ? bundle->stackCtrlr() : targetStackCtrlr();
  if (!stack || stack->docCtrlr() != this) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  return stack->setTargetBundle(bundle);
}

// ---- canvas, orientation ----

void QVCoreStackDocCtrlr::updateOrigImageRectAt100(_QVRectF rect) {
  // Written as negated comparisons so that NaN is refused too.
  if (!(rect.width > 0) || !(rect.height > 0)) return;
  fCanvasRect100 = _QVRectF{0, 0, rect.width, rect.height};
  for (int i = 0; i < numLayers(); ++i) {
    PCStackCtrlr* stack = localImageStackCtrlr(i);
    if (!stack) continue;
    // The stack's size is kept as shot: a turned layer takes the sides the other way round.
    stack->setBaseSizeAt100(_QVSizeF{rect.width, rect.height});
    // Reading the width back shows whether the stack turns its sides. For 6000 by 4000, a turned
    // stack reports 4000 wide, so it is given 4000 by 6000 and then reports 6000.
    if (stack->origImageRectAt100().width != rect.width) stack->setBaseSizeAt100(_QVSizeF{rect.height, rect.width});
  }
  invalidateCache();
}

int QVCoreStackDocCtrlr::resizeCanvas(_QVRectF rect, double density, int densityUnits, bool sendMessage) {
  // The negated comparisons catch NaN and small sides; infinity would pass them, hence the finite
  // checks.
  if (!(rect.width >= 1.0f) || !(rect.height >= 1.0f) || !std::isfinite(rect.x) || !std::isfinite(rect.y) ||
      !std::isfinite(rect.width) || !std::isfinite(rect.height) || !(density > 0.0) || !std::isfinite(density)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  fCanvasRect100 = rect;
  fDensity = density;
  fDensityUnits = densityUnits == 2 ? 2 : 1;
  fGeneration.fetch_add(1);
  // Without a message the listeners hear nothing, yet the generation has already moved.
  if (!sendMessage) return 0;
  QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
  message->addLayerChange(kQVCoreStackChangeCanvas, nullptr, -1);
  sendDocMessage(message.get());
  docChanged(true);
  return 0;
}

// The bottom layer speaks for the whole document; an empty one reports 1.
QVMetaDataOrientation QVCoreStackDocCtrlr::orientation() const {
  PCStackCtrlr* stack = localImageStackCtrlr(0);
  return stack ? stack->orientation() : 1;
}

int QVCoreStackDocCtrlr::rotate(QVMetaDataOrientation orientation, bool reset, bool sendMessage) {
  if (!QVMetaDataCheckOrientationValid(orientation)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Must be worked out before the loop, which turns the bottom layer that orientation() reads.
  const QVCoreRotateDirection direction = QVMetaDataCalcRotateDirection(this->orientation(), orientation);
  for (QVCoreStackLayer* layer : fLayers)
    if (int err = layer->stackCtrlr()->rotate(orientation, reset, false, nullptr)) return err;
  if (direction == 2 || direction == 3) std::swap(fCanvasRect100.width, fCanvasRect100.height);
  invalidateOnLayerTransform();
  fGeneration.fetch_add(1);
  if (sendMessage) {
    QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
    message->setOrientationChanged(true);
    sendDocMessage(message.get());
  }
  return 0;
}

int QVCoreStackDocCtrlr::reset() {
  PCStackCtrlr* stack = targetStackCtrlr();
  return stack ? stack->reset() : 0;
}

// Stops at the first error, so layers already reset stay reset.
int QVCoreStackDocCtrlr::resetAll() {
  for (QVCoreStackLayer* layer : fLayers)
    if (int err = layer->stackCtrlr()->reset()) return err;
  return 0;
}

// ---- listeners ----

void QVCoreStackDocCtrlr::addListener(QVCoreStackListener* listener) {
  // Null and repeated listeners are ignored, so each is called once per announcement. The list
  // takes no reference: a listener must be removed before it is destroyed.
  if (listener && std::find(fListeners.begin(), fListeners.end(), listener) == fListeners.end())
    fListeners.push_back(listener);
}

void QVCoreStackDocCtrlr::removeListener(QVCoreStackListener* listener) {
  fListeners.erase(std::remove(fListeners.begin(), fListeners.end(), listener), fListeners.end());
}

bool QVCoreStackDocCtrlr::mayAnnounce() const {
  if (QVStackOnMainThread()) return true;
  QVLogUTF8("QVCoreStackDocCtrlr: a change of a shown document off the main thread is not announced (1005)");
  return false;
}

namespace {
// Calls each listener still registered when its turn comes (a listener may remove itself).
template <class Call>
void EachListener(const std::vector<QVCoreStackListener*>& live, Call call) {
  // The copy keeps the loop valid while callbacks change the live list; a listener added meanwhile
  // waits for the next announcement.
  const std::vector<QVCoreStackListener*> listeners = live;
  for (QVCoreStackListener* listener : listeners)
    if (std::find(live.begin(), live.end(), listener) != live.end()) call(listener);
}
}  // namespace

void QVCoreStackDocCtrlr::sendStackMessage(QVCoreStackCtrlr* /*stack*/, QVCoreStackChangeMsg* message) {
  // Raised even when nobody listens, because composites made without a ready callback are stamped
  // with this count.
  fGeneration.fetch_add(1);
  if (!fBroadcasting || fListeners.empty() || !mayAnnounce()) return;
  EachListener(fListeners, [message](QVCoreStackListener* l) { l->stackModelDidChange(message); });
}

void QVCoreStackDocCtrlr::stackDidChange(QVCoreStackCtrlr* /*stack*/, bool final) {
  fGeneration.fetch_add(1);
  if (!fBroadcasting || fListeners.empty() || !mayAnnounce()) return;
  EachListener(fListeners, [final](QVCoreStackListener* l) { l->stackDidChange(final); });
}

void QVCoreStackDocCtrlr::announceTargetBundle(QVCoreStackCtrlr* /*stack*/, QVCoreStackBundle* bundle, bool done) {
  if (!fBroadcasting || fListeners.empty() || !mayAnnounce()) return;
  if (done)
    EachListener(fListeners, [bundle](QVCoreStackListener* l) { l->didChangeTargetBundle(bundle); });
  else
    EachListener(fListeners, [bundle](QVCoreStackListener* l) { l->aboutToChangeTargetBundle(bundle); });
}

void QVCoreStackDocCtrlr::sendDocMessage(QVCoreStackChangeMsg* message) {
  // Unlike sendStackMessage this leaves the generation alone; callers whose change affects it
  // raise it themselves.
  if (!message || message->isEmpty()) return;
  if (!fBroadcasting || fListeners.empty() || !mayAnnounce()) return;
  EachListener(fListeners, [message](QVCoreStackListener* l) { l->docModelDidChange(message); });
}

void QVCoreStackDocCtrlr::docChanged(bool final) {
  fGeneration.fetch_add(1);
  textChanged(final);
}

// Tells listeners without raising the layers' generation: setTextSettings keeps a separate count,
// so new text does not make the layers' renders stale.
void QVCoreStackDocCtrlr::textChanged(bool final) {
  if (!fBroadcasting || fListeners.empty() || !mayAnnounce()) return;
  EachListener(fListeners, [final](QVCoreStackListener* l) { l->docDidChange(final); });
}
