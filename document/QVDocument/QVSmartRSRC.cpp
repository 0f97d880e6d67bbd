// The exported functions of the legacy smart-photo resource, its layers and items.
#include "QVSmartRSRC.h"

#include "QVGuard.h"
#include "SmartRSRC.h"

namespace {

SmartRSRC* Of(QVSmartRSRCRef h) { return reinterpret_cast<SmartRSRC*>(h); }
SmartRSRCLayer* Of(QVSmartRSRCLayerRef h) { return reinterpret_cast<SmartRSRCLayer*>(h); }
SmartRSRCItem* Of(QVSmartRSRCItemRef h) { return reinterpret_cast<SmartRSRCItem*>(h); }

template <class T, class Handle>
Handle Create() {
  return QVGuardValue<Handle>(nullptr, [] { return reinterpret_cast<Handle>(new T); });
}

template <class Handle>
void Retain(Handle h) {
  QV_REQUIRE_ARG(h, );
  Of(h)->AddRef();
}

template <class Handle>
void Release(Handle h) {
  QV_REQUIRE_ARG(h, );
  Of(h)->Release();
}

}  // namespace

QVSmartRSRCRef QVSmartRSRCCreate(void) { return Create<SmartRSRC, QVSmartRSRCRef>(); }
void QVSmartRSRCRetain(QVSmartRSRCRef resource) { Retain(resource); }
void QVSmartRSRCRelease(QVSmartRSRCRef resource) { Release(resource); }

void QVSmartRSRCAddLayer(QVSmartRSRCRef resource, QVSmartRSRCLayerRef layer) {
  QV_REQUIRE_ARG(resource && layer, );
  QVGuard([&] {
    Of(resource)->AddLayer(Of(layer));
    return 0;
  });
}

int32_t QVSmartRSRCGetNumLayers(QVSmartRSRCRef resource) {
  QV_REQUIRE_ARG(resource, 0);
  return int32_t(Of(resource)->GetNumLayers());
}

QVSmartRSRCLayerRef QVSmartRSRCGetLayerAtIndex(QVSmartRSRCRef resource, int32_t index) {
  QV_REQUIRE_ARG(resource, nullptr);
  return reinterpret_cast<QVSmartRSRCLayerRef>(Of(resource)->GetLayerAtIndex(index));
}

int QVSmartRSRCSave(QVSmartRSRCRef resource, QVStreamRef stream) {
  QV_REQUIRE_ARG(resource && stream, kQVResultBadParam);
  return QVGuard([&] { return Of(resource)->Save(stream); });
}

int QVSmartRSRCLoad(QVSmartRSRCRef resource, QVStreamRef stream) {
  QV_REQUIRE_ARG(resource && stream, kQVResultBadParam);
  return QVGuard([&] { return Of(resource)->Load(stream); });
}

int32_t QVSmartRSRCGetVersion(QVSmartRSRCRef resource) {
  QV_REQUIRE_ARG(resource, 0);
  return Of(resource)->GetVersion();
}

int32_t QVSmartRSRCGetCurrentVersion(void) { return SmartRSRC::kCurrentVersion; }

QVSmartRSRCLayerRef QVSmartRSRCLayerCreate(void) { return Create<SmartRSRCLayer, QVSmartRSRCLayerRef>(); }
void QVSmartRSRCLayerRetain(QVSmartRSRCLayerRef layer) { Retain(layer); }
void QVSmartRSRCLayerRelease(QVSmartRSRCLayerRef layer) { Release(layer); }

void QVSmartRSRCLayerSetName(QVSmartRSRCLayerRef layer, CFStringRef name) {
  QV_REQUIRE_ARG(layer, );
  Of(layer)->SetName(name);
}

CFStringRef QVSmartRSRCLayerGetName(QVSmartRSRCLayerRef layer) {
  QV_REQUIRE_ARG(layer, nullptr);
  return Of(layer)->GetName();
}

void QVSmartRSRCLayerSetPosition(QVSmartRSRCLayerRef layer, int32_t position) {
  QV_REQUIRE_ARG(layer, );
  Of(layer)->SetPosition(position);
}

int32_t QVSmartRSRCLayerGetPosition(QVSmartRSRCLayerRef layer) {
  QV_REQUIRE_ARG(layer, -1);
  return Of(layer)->GetPosition();
}

void QVSmartRSRCLayerAddItem(QVSmartRSRCLayerRef layer, QVSmartRSRCItemRef item) {
  QV_REQUIRE_ARG(layer && item, );
  QVGuard([&] {
    Of(layer)->AddItem(Of(item));
    return 0;
  });
}

int32_t QVSmartRSRCLayerGetNumItems(QVSmartRSRCLayerRef layer) {
  QV_REQUIRE_ARG(layer, 0);
  return int32_t(Of(layer)->GetNumItems());
}

QVSmartRSRCItemRef QVSmartRSRCLayerGetItemAtIndex(QVSmartRSRCLayerRef layer, int32_t index) {
  QV_REQUIRE_ARG(layer, nullptr);
  return reinterpret_cast<QVSmartRSRCItemRef>(Of(layer)->GetItemAtIndex(index));
}

void QVSmartRSRCLayerSetThumbnail(QVSmartRSRCLayerRef layer, QVImageRef image) {
  QV_REQUIRE_ARG(layer, );
  Of(layer)->SetThumbnail(image);
}

QVImageRef QVSmartRSRCLayerGetThumbnail(QVSmartRSRCLayerRef layer) {
  QV_REQUIRE_ARG(layer, nullptr);
  return Of(layer)->GetThumbnail();
}

QVSmartRSRCItemRef QVSmartRSRCItemCreate(void) { return Create<SmartRSRCItem, QVSmartRSRCItemRef>(); }
void QVSmartRSRCItemRetain(QVSmartRSRCItemRef item) { Retain(item); }
void QVSmartRSRCItemRelease(QVSmartRSRCItemRef item) { Release(item); }

void QVSmartRSRCItemSetPluginID(QVSmartRSRCItemRef item, CFStringRef pluginID) {
  QV_REQUIRE_ARG(item, );
  Of(item)->SetPluginID(pluginID);
}

CFStringRef QVSmartRSRCItemGetPluginID(QVSmartRSRCItemRef item) {
  QV_REQUIRE_ARG(item, nullptr);
  return Of(item)->GetPluginID();
}

void QVSmartRSRCItemSetVisible(QVSmartRSRCItemRef item, bool visible) {
  QV_REQUIRE_ARG(item, );
  Of(item)->SetVisible(visible);
}

bool QVSmartRSRCItemGetVisible(QVSmartRSRCItemRef item) {
  QV_REQUIRE_ARG(item, false);
  return Of(item)->GetVisible();
}

void QVSmartRSRCItemSetPosition(QVSmartRSRCItemRef item, int32_t position) {
  QV_REQUIRE_ARG(item, );
  Of(item)->SetPosition(position);
}

int32_t QVSmartRSRCItemGetPosition(QVSmartRSRCItemRef item) {
  QV_REQUIRE_ARG(item, -1);
  return Of(item)->GetPosition();
}
