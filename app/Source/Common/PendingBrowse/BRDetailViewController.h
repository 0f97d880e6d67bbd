// Stand-in of the detail view's controller until the detail view is built: made, configured and
// shut down by the browse controller (journalled); it shows no photo and never zooms.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include "QVExploreKey.h"

class BRController;
class KTZHost;
class QVConfig;
class QVCoreViewController;

class BRDetailViewController : public QObject {
  Q_OBJECT

 public:
  BRDetailViewController(BRController* controller, KTZHost* host);
  void loadConfig(QVConfig*, const QString& name) { fConfigName = name; }
  const QString& configName() const { return fConfigName; }
  void setDisplayProfile(const QString& name) { fDisplayProfile = name; }
  const QString& displayProfile() const { return fDisplayProfile; }
  // No image view exists yet.
  QVCoreViewController* viewController() const { return nullptr; }
  QString windowTitleSuffix() const { return {}; }
  // The shown photo loaded again with its settings (none is shown yet: 0), and a photo's loaded
  // document dropped from the view's cache (recorded).
  int reloadSettings() { return 0; }
  void removeCacheEntry(const QVExploreKey& key) { fRemoved.append(key); }
  const QList<QVExploreKey>& removedEntries() const { return fRemoved; }
  void deactivate() { ++fDeactivations; }
  int deactivations() const { return fDeactivations; }
  // Journalled as stopped.
  void shutdown();

 signals:
  void rightClick(const QPoint& position);
  void titleChanged();
  void zoomMagChanged(float magnification);

 private:
  QString fConfigName;
  QString fDisplayProfile;
  int fDeactivations = 0;
  QList<QVExploreKey> fRemoved;
};
