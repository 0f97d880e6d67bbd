// The stand-in data source of the stand-alone edit filmstrip.
#include "QVStandaloneEditFilmstripLeader.h"

#include <QFileInfo>

#include "BRModelAdaptor.h"
#include "IFilmstripFollower.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"

// Answers a filmstrip's questions by photo key, taking pictures and serials from the adaptor and
// paths from the shared explore service. Changes run the other way: a new dataset view, an updated
// item or an outdated preview is passed on to the follower. Adaptor, follower and view may each be
// null, and the view is held by a counted reference.
QVStandaloneEditFilmstripLeader::~QVStandaloneEditFilmstripLeader() {
  if (fView) fView->Release();
}

void QVStandaloneEditFilmstripLeader::setDatasetView(QVExploreResultView* view) {
  // The new view is retained before the old one is released, so setting the view already held
  // cannot drop its last reference.
  if (view) view->AddRef();
  if (fView) fView->Release();
  fView = view;
  if (fFollower) fFollower->datasetChanged();
}

void QVStandaloneEditFilmstripLeader::updateEditFilmstripItem(const QVExploreKey& key) {
  fCalls.append(QStringLiteral("updateEditFilmstripItem"));
  if (fFollower) fFollower->itemChanged(key);
}

void QVStandaloneEditFilmstripLeader::invalidateFilmstripPreview(const QVExploreKey& key) {
  if (!key.isValid()) return;
  // Invalid keys never get this far, so they are not recorded; updateEditFilmstripItem records and
  // forwards whatever key it gets.
  fCalls.append(QStringLiteral("invalidateFilmstripPreview"));
  // A new serial makes every picture cached for the photo stale.
  if (fAdaptor) fAdaptor->makeSerial(fAdaptor->getObjectGuidByID(key));
  if (fFollower) fFollower->newImageAvailable(key);
}

QImage QVStandaloneEditFilmstripLeader::image(const QVExploreKey& key, const QSize& size,
                                              ZarvoBrowserRenderContext* context, bool, bool& available, int& serial) {
  // These stand as the answer when there is no adaptor: a null image, available true, serial 0.
  available = true;
  serial = 0;
  if (!fAdaptor) return {};
  return fAdaptor->getPhotoImage(key, size, context, false, false, available, serial);
}

QString QVStandaloneEditFilmstripLeader::label(const QVExploreKey& key, ZarvoBrowserLabelType) {
  return QFileInfo(getObjectPathByID(key).path()).fileName();
}

QVQtPath QVStandaloneEditFilmstripLeader::getObjectPathByID(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  QVQtPath path;
  if (service) {
    // A failed lookup discards whatever was written to path, so callers get an empty path and
    // label an empty name.
    if (service->pathFromKey(key, &path) != 0) path = QVQtPath();
    service->Release();
  }
  return path;
}

QVExploreKey QVStandaloneEditFilmstripLeader::getObjectIDByPath(const QVQtPath& path) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  QVExploreKey key;
  if (service) {
    if (service->keyFromPath(path, &key) != 0) key = QVExploreKey();
    service->Release();
  }
  return key;
}

int QVStandaloneEditFilmstripLeader::serial(const QVExploreKey& key) { return fAdaptor ? fAdaptor->serial(key) : 0; }
