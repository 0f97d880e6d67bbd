// The filmstrip model over its leader.
#include "ZarvoFilmstripModel.h"

#include "IFilmstripLeader.h"
#include "ZarvoBrowserRenderContext.h"

ZarvoFilmstripModel::ZarvoFilmstripModel(QObject* parent) : ZarvoBrowserModel(parent) {}
ZarvoFilmstripModel::~ZarvoFilmstripModel() = default;

bool ZarvoFilmstripModel::isContainer(const QVExploreKey& key) { return fLeader && fLeader->isContainer(key); }

QVExploreKey ZarvoFilmstripModel::parent(const QVExploreKey& key) {
  return fLeader ? fLeader->parent(key) : QVExploreKey();
}

QVExploreKey ZarvoFilmstripModel::getObjectIDByPath(const QVQtPath& path) {
  return fLeader ? fLeader->getObjectIDByPath(path) : QVExploreKey();
}

QImage ZarvoFilmstripModel::imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                                         bool quick) {
  if (!fLeader) return {};
  bool available = true;
  int serial = 0;
  const int ratio = context ? context->devicePixelRatio : 1;
  const QImage picture = fLeader->image(key, size * ratio, context, quick, available, serial);
  // The single-photo view's pictures are many times the cell: scaling one at paint held the
  // interface thread for tens of milliseconds at every step through the photos.
  return fReducer.pictureFor(key, picture, size * ratio, ratio);
}

QString ZarvoFilmstripModel::labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType type) {
  return fLeader ? fLeader->label(key, type) : QString();
}

QVQtPath ZarvoFilmstripModel::getObjectPathByID(const QVExploreKey& key) {
  return fLeader ? fLeader->getObjectPathByID(key) : QVQtPath();
}

void ZarvoFilmstripModel::forgetRenderContext(ZarvoBrowserRenderContext* context) {
  if (fLeader) fLeader->forgetRenderContext(context);
}

void ZarvoFilmstripModel::setPhotoThumbnail(const QVExploreKey& key, const QImage& picture) {
  if (fLeader) fLeader->setPhotoThumbnail(key, picture);
}
