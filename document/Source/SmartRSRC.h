// The legacy smart-photo resource: which layers carry filters and which plug-ins each uses,
// with a small thumbnail per layer, and its big-endian stream form (image resource 26985).
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "CBaseCore.h"
#include "QVImage.h"
#include "QVStream.h"

// One filter of a layer.
class SmartRSRCItem : public CBaseCore {
 public:
  SmartRSRCItem() = default;
  ~SmartRSRCItem() override;
  void SetPluginID(CFStringRef pluginID);
  CFStringRef GetPluginID() const { return fPluginID; }
  void SetPosition(int32_t position) { fPosition = position; }
  int32_t GetPosition() const { return fPosition; }
  void SetVisible(bool visible) { fVisible = visible; }
  bool GetVisible() const { return fVisible; }

  int Save(QVStreamRef stream) const;
  int Load(QVStreamRef stream);

 private:
  CFStringRef fPluginID = nullptr;
  int32_t fPosition = -1;
  bool fVisible = false;
};

// One smart layer: name, position in its document, thumbnail and filters.
class SmartRSRCLayer : public CBaseCore {
 public:
  SmartRSRCLayer();
  ~SmartRSRCLayer() override;
  void SetName(CFStringRef name);
  CFStringRef GetName() const { return fName; }
  void SetPosition(int32_t position) { fPosition = position; }
  int32_t GetPosition() const { return fPosition; }
  void SetThumbnail(QVImageRef image);
  QVImageRef GetThumbnail() const { return fThumbnail; }
  // The list keeps a reference.
  void AddItem(SmartRSRCItem* item);
  CFIndex GetNumItems() const { return CFArrayGetCount(fItems); }
  // Borrowed; none past the end.
  SmartRSRCItem* GetItemAtIndex(CFIndex index) const;

  // A thumbnail that is absent or cannot be encoded as PNG is written with length 0 (logged).
  int Save(QVStreamRef stream) const;
  // `version` decides the thumbnail's format: JPEG for version 1, PNG otherwise. Length 0
  // reads as no thumbnail; one that does not decode is dropped (logged) and the load goes on.
  int Load(QVStreamRef stream, int32_t version);

 private:
  CFStringRef fName = nullptr;
  int32_t fPosition = -1;
  QVImageRef fThumbnail = nullptr;
  CFMutableArrayRef fItems;
};

// The resource: the version read (0 for a new one) and the smart layers in order.
class SmartRSRC : public CBaseCore {
 public:
  static constexpr int32_t kCurrentVersion = 3;

  SmartRSRC();
  ~SmartRSRC() override;
  int32_t GetVersion() const { return fVersion; }
  void AddLayer(SmartRSRCLayer* layer);
  CFIndex GetNumLayers() const { return CFArrayGetCount(fLayers); }
  SmartRSRCLayer* GetLayerAtIndex(CFIndex index) const;

  // Version 3, the layer count, then each layer; the first failure ends the save.
  int Save(QVStreamRef stream) const;
  // Appends the layers read; a failure leaves those read before it. Counts and lengths beyond
  // the bytes left are refused with 1006.
  int Load(QVStreamRef stream);

 private:
  int32_t fVersion = 0;
  CFMutableArrayRef fLayers;
};
