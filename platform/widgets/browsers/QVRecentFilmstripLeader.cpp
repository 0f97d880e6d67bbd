// The recent photos strip's leader.
#include "QVRecentFilmstripLeader.h"

#include <QFileInfo>

#include "IFilmstripFollower.h"
#include "QVExploreResultView.h"
#include "QVQtPath.h"
#include "QVRecentPreviewAdaptor.h"

QVRecentFilmstripLeader::QVRecentFilmstripLeader() = default;

QVRecentFilmstripLeader::~QVRecentFilmstripLeader() {
  QObject::disconnect(fReady);
  if (fView) fView->Release();
}

void QVRecentFilmstripLeader::setModelAdaptor(QVRecentPreviewAdaptor* adaptor) {
  QObject::disconnect(fReady);
  fAdaptor = adaptor;
  if (fAdaptor)
    fReady = QObject::connect(fAdaptor, &QVRecentPreviewAdaptor::previewReady, fAdaptor, [this](const QVExploreKey& key) {
      if (fFollower) fFollower->newImageAvailable(key);
    });
}

void QVRecentFilmstripLeader::setDatasetView(QVExploreResultView* view) {
  if (view) view->AddRef();
  if (fView) fView->Release();
  fView = view;
  if (fFollower) fFollower->datasetChanged();
}

bool QVRecentFilmstripLeader::queuePreview(const QVExploreKey& key, const QSize& size, const QString& profile) {
  return fAdaptor && fAdaptor->queuePreview(key, size, profile);
}

QImage QVRecentFilmstripLeader::image(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext*, bool,
                                      bool& available, int& serial) {
  serial = this->serial(key);
  return fAdaptor ? fAdaptor->image(key, size, available) : QImage();
}

QString QVRecentFilmstripLeader::label(const QVExploreKey& key, ZarvoBrowserLabelType) {
  return fAdaptor ? QFileInfo(fAdaptor->path(key)).fileName() : QString();
}

QVQtPath QVRecentFilmstripLeader::getObjectPathByID(const QVExploreKey& key) {
  const QString path = fAdaptor ? fAdaptor->path(key) : QString();
  return path.isEmpty() ? QVQtPath() : QVQtPath(path);
}

QVExploreKey QVRecentFilmstripLeader::getObjectIDByPath(const QVQtPath& path) {
  if (!fView || !fAdaptor) return {};
  for (const QVExploreKey& key : fView->keys())
    if (fAdaptor->path(key) == path.path()) return key;
  return {};
}

int QVRecentFilmstripLeader::serial(const QVExploreKey& key) { return fAdaptor ? fAdaptor->serial(key) : 0; }

void QVRecentFilmstripLeader::doubleClick(const QVExploreKey& key) {
  if (doubleClickHandler && key.isValid()) doubleClickHandler(key);
}
