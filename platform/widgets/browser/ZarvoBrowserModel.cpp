// The grid model's neutral answers.
#include "ZarvoBrowserModel.h"

// Supplies default answers for the model's virtual methods other than imageForItem, which is pure,
// so a subclass overrides just what it supports. Queries return empty keys, paths, texts or null
// images, zero or false, and the remaining methods do nothing.
ZarvoBrowserModel::ZarvoBrowserModel(QObject* parent) : QObject(parent) {}
ZarvoBrowserModel::~ZarvoBrowserModel() = default;

int ZarvoBrowserModel::explorePath(const QVQtPath&, const QVQtPathFilter&, int, bool, int, bool, int, __QVProgress*,
                                   QVExploreKey& key) {
  // The output key is cleared so that the caller does not go on with a key left over from an
  // earlier call.
  key.clear();
  return 0;
}
void ZarvoBrowserModel::clearLocalResizedImageCache() {}
void ZarvoBrowserModel::removeFromLocalResizedImageCache(const QVExploreKey&) {}
bool ZarvoBrowserModel::isContainer(const QVExploreKey&) { return false; }
int ZarvoBrowserModel::getTypeByID(const QVExploreKey&) { return 0; }
int ZarvoBrowserModel::createScene(const QVExploreKey&, ZarvoBrowserControllerScene*& scene) {
  // The pointer is written although no scene is made. The result 0 therefore does not prove that a
  // scene exists, and callers have to test the pointer too.
  scene = nullptr;
  return 0;
}
QVExploreKey ZarvoBrowserModel::parent(const QVExploreKey&) { return {}; }
QVExploreKey ZarvoBrowserModel::getObjectIDByPath(const QVQtPath&) { return {}; }
QImage ZarvoBrowserModel::overlayForItem(const QVExploreKey&) { return {}; }
QString ZarvoBrowserModel::labelForItem(const QVExploreKey&, ZarvoBrowserLabelType) { return {}; }
QVQtPath ZarvoBrowserModel::getObjectPathByID(const QVExploreKey&) { return {}; }
QString ZarvoBrowserModel::getTooltipByID(const QVExploreKey&) { return {}; }
void ZarvoBrowserModel::clearThumbnailProcessing() {}
void ZarvoBrowserModel::invalidateFullThumbnail(const QVExploreKey&) {}
QImage ZarvoBrowserModel::previewForFolder(const QVExploreKey&, ZarvoBrowserRenderContext*, const QSize&, int) {
  return {};
}
void ZarvoBrowserModel::activate() {}
void ZarvoBrowserModel::deactivate() {}
void ZarvoBrowserModel::setPhotoThumbnail(const QVExploreKey&, const QImage&) {}
bool ZarvoBrowserModel::groupRawPlusJpg() { return false; }
bool ZarvoBrowserModel::doesPhotoHaveOverride(const QVExploreKey&) { return false; }

// This class queues no picture work, so there is nothing to drop or wait for; a subclass that does
// queue some has to override this.
void ZarvoBrowserModel::forgetRenderContext(ZarvoBrowserRenderContext*) {}
