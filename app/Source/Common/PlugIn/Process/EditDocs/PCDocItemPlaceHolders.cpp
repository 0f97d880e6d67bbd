// A photo's edit document item: the placeholder layers of the document shown while the photo loads.
#include "PCDocItem.h"

#include <QFileInfo>

#include "HMLrMigrationCacheMgr.h"
#include "PCEditDocsLog.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// A layer without pixels at the end of the controller's stack, named name; null on failure.
QVCoreStackLayer* AddPlaceHolderLayer(PCStackDocCtrlr* controller, const QString& name, int& err) {
  err = controller->initializeWithEmptyLayer();
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return nullptr;
  }
  QVCoreStackLayer* layer = controller->layerAtIndex(controller->numLayers() - 1);
  layer->setName(name);
  return layer;
}

}  // namespace

int PCDocItem::fakeDocAddPlaceHolderLayers(PCStackDocCtrlr* controller, const QVQtPath& filePath) {
  if (!controller) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QString singleName = QFileInfo(filePath.path()).fileName();
  const QString suffix = filePath.suffix().toLower();
  const bool photoshop = suffix == QLatin1String("psd") || suffix == QLatin1String("psb");
  if (filePath.isQVPhoto() || photoshop) {
    // A synced photo whose file has not come down yet: nothing to lay out.
    if (key.origin() == QVExploreKey::kOriginSync && !filePath.exists()) return 0;
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(filePath));
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVImageFormatOptionsSetPreviewTypes(options, 0x100);
    QVDocRef read = nullptr;
    int err = url ? QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &read) : 1059;
    QVImageFormatOptionsRelease(options);
    if (err == 0 && !read) err = 1003;
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
    const int fileLayers = QVDocGetLayerCount(read);
    const bool migrating = fLocation && key.origin() == QVExploreKey::kOriginCatalogue
                               ? HMLrMigrationCacheMgr::sharedInstance()->LrDataExists(key.show())
                               : HMLrMigrationCacheMgr::sharedInstance()->LrDataExists(filePath);
    if (filePath.isQVPhoto()) singleName = QString();
    if (!migrating && fileLayers > 0) {
      // The file lists its layers from the top, the model from the bottom: stack layer i is
      // file layer (count - 1 - i); unnamed file layers stay unnamed.
      for (int i = fileLayers - 1; i >= 0 && err == 0; --i) {
        QVLayerRef fileLayer = QVDocGetLayerAtIndex(read, i);
        QVCoreStackLayer* layer = AddPlaceHolderLayer(controller, QVQtCF::toQString(QVLayerGetName(fileLayer)), err);
        if (!layer) break;
        layer->setBlendMode(int(QVLayerGetBlend(fileLayer)));
        layer->setOpacity(float(QVLayerGetOpacity(fileLayer)) / 255.0f);
        const _QVRect bounds = QVLayerGetBounds(fileLayer);
        layer->setOrigin(_QVPointF{float(bounds.x), float(bounds.y)});
        // A smart layer's edits come with it (a layer whose data does not load keeps defaults).
        CFArrayRef smartItems = QVLayerGetSmart(fileLayer) ? QVLayerGetSmartItems(fileLayer) : nullptr;
        if (smartItems && CFArrayGetCount(smartItems) > 0 && layer->stackCtrlr()) {
          auto item = (QVLayerSmartItemRef)CFArrayGetValueAtIndex(smartItems, 0);
          if (CFDataRef data = QVLayerSmartItemGetData(item)) layer->stackCtrlr()->loadArchive(data);
        }
      }
      // The top layer is the one edited first.
      if (err == 0 && controller->numLayers() > 1)
        controller->setTargetLayer(controller->layerAtIndex(controller->numLayers() - 1));
      QVDocRelease(read);
      return err;
    }
    QVDocRelease(read);
  }
  int err = 0;
  AddPlaceHolderLayer(controller, singleName, err);
  return err;
}
