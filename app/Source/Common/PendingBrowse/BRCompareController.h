// Stand-in of the compare view's controller until the compare view is built: made and configured
// by the browse controller (journalled); it holds the filmstrip it is given and finds no photos
// to compare, so the compare view is never entered.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include "QVExploreKey.h"

class BRController;
class KTZFilmstrip;
class QVConfig;

class BRCompareController : public QObject {
  Q_OBJECT

 public:
  explicit BRCompareController(BRController* controller);
  ~BRCompareController() override;
  // Retains the new filmstrip and releases the old one.
  void setFilmstrip(KTZFilmstrip* filmstrip);
  KTZFilmstrip* filmstrip() const { return fFilmstrip; }
  void loadConfig(QVConfig*) {}
  void setDisplayProfile(const QString& name) { fDisplayProfile = name; }
  const QString& displayProfile() const { return fDisplayProfile; }
  // Whether the selection gives the compare view a photo to start from: never yet.
  bool findStartingSelection() const { return false; }
  QString windowTitleSuffix() const { return {}; }
  // A compared photo loaded again with its settings, its loaded document dropped from the view's
  // cache, its settings marked changed (each recorded; the compare view shows nothing yet).
  int reloadSettings(const QVExploreKey& key) {
    fReloaded.append(key);
    return 0;
  }
  void removeCacheEntry(const QVExploreKey& key) { fRemoved.append(key); }
  void invalidatePhotoSettings(const QVExploreKey& key) { fInvalidated.append(key); }
  const QList<QVExploreKey>& reloadedPhotos() const { return fReloaded; }
  const QList<QVExploreKey>& removedEntries() const { return fRemoved; }
  const QList<QVExploreKey>& invalidatedPhotos() const { return fInvalidated; }
  void deactivate() { ++fDeactivations; }
  int deactivations() const { return fDeactivations; }

 signals:
  void rightClick(const QPoint& position);
  void titleChanged();
  void zoomMagChanged(float magnification);

 private:
  KTZFilmstrip* fFilmstrip = nullptr;
  QString fDisplayProfile;
  int fDeactivations = 0;
  QList<QVExploreKey> fReloaded;
  QList<QVExploreKey> fRemoved;
  QList<QVExploreKey> fInvalidated;
};
