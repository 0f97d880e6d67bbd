// The main window's listener of catalogued volumes: a disk or network volume holding catalogued
// folders came or went, announced once on the main thread for each notice.
#pragma once

#include <QObject>

#include "QVExploreService.h"

class QVQtPath;

class HMMainWindowVolumeChangeListener : public QObject, public IQVExploreDataSourceOnlineListener {
  Q_OBJECT

 public:
  // Registers with the catalogue service and asks it once to look for new sources.
  HMMainWindowVolumeChangeListener();
  // Unregisters from the catalogue service.
  ~HMMainWindowVolumeChangeListener() override;

  // The catalogue service's notices, on any thread: each becomes one signal on the main thread.
  void dataSourceOnline(const QVQtPath& path) override;
  void dataSourceOffline(const QVQtPath& path) override;

 signals:
  void backToMainThreadSignal();

 public slots:
  // The application object announces deviceConfigChanged.
  void onBackToMainThreadSlot();
  void onLookForNewSourcesTimer();
};
