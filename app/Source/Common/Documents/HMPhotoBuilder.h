// The application's photo builder: the catalogue framework's builder with the application's
// settings key, settings loading and preview choices.
#pragma once

#include <QList>

#include "QVDocumentTypes.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVQtPhotoBuilder.h"

class PCStackDocCtrlr;

class HMPhotoBuilder : public QVQtPhotoBuilder {
 public:
  HMPhotoBuilder();
  ~HMPhotoBuilder() override;

  // Takes a reference on the new stack before dropping the old one.
  void setStackController(PCStackDocCtrlr* stack);

  int loadPhotoSettings(QString& guid, QVNDPresetWrapper*& settings) override;
  int makeParamsInternal(const QVQtPath& path, QVPreviewSvcParams*& params) override;
  int createCacheCollectionForPhoto(const QVExploreKey& key, QVImageCacheCollection*& collection) override;
  int ndeSettingsAllowMatchRefUse(bool& allowed) override;

  // The browse module's cache collection of a photo (one reference for the caller, null without
  // one), asked through what the browse module registers as its code loads. Any thread.
  using CacheCollectionQuery = QVImageCacheCollection* (*)(const QVExploreKey& key);
  static void setCacheCollectionQuery(CacheCollectionQuery query);

  // Converts the develop settings a catalogue application left for the photo; 0 with none when
  // there is nothing to convert.
  int migrateLrSettings(const QString& guid, QVNDPresetWrapper*& settings);

  // The smallest rectangle holding every layer's bounds; the zero rectangle for none.
  static _QVRect getRectSupersect(const QList<QVLayerRef>& layers);
  // A copy of the layer's enabled layer mask as an image of the layer image's bounds and depth
  // (null with 0 when the layer has no enabled layer mask); one reference for the caller.
  int createCompositeMaskImageForLayer(QVLayerRef layer, QVImageRef* outImage);

  // --- The raw reference image ---
  // The base's raw reference image with the cached-image loader below; the base's code.
  static int loadRawRefImage(CFURLRef url, const QVExploreKey& key, QVImageFormatOptionsRef options,
                             QVMetaDataOrientation orientation, QVProgressRef progress);
  // The cached-image loader: the main window's browse services' cached picture of the key that
  // fits width x height (none, with 0, while the window or its browse services are missing).
  static int loadCachedImage(const QVExploreKey& key, int width, int height, QVImageRef& image);

  bool migrateLrSettingsSwitch = true;
  bool settingsMigrated = false;

 private:
  PCStackDocCtrlr* fStack = nullptr;
};
