// The cloud-sync connection as the application sees it: its store's folder name, whether it
// is enabled, its start and stop, and the hand-over of extra content. No sync service exists
// here: it is never enabled, it stays signed out with sync inactive, and what it is handed
// stays in memory, for tests to read.
#pragma once

#include <QList>
#include <QMutex>
#include <QString>

#include <cstdint>

#include "QVQtPath.h"

// An item handed to the sync service; what a caller does not set stays empty or 0.
struct _QVDevivIzuvaraExtraParams {
  QVQtPath path;
  int32_t supportType = 0;
  QVQtPath smallPath;
  int32_t smallSupportType = 0;
  int32_t location = 0;  // 1 factory, 2 the user's own
  QString category;
  int32_t assetType = 0;
};

class QVBackgroundTaskMgr;
class QVExploreService;
class QVNDService;
class IQVDevivIzuvaraConfig;
class QVConfig;

class QVDevivIzuvara {
 public:
  // The service's name as the user sees it.
  static constexpr const char* kMarketingName = "Zelk Cloud Sync";
  // Never null here.
  static QVDevivIzuvara* sharedInstance();
  // The name of the sync store's folder inside the application-data folder: "CloudSync".
  static QString getDatastoreName();
  // False.
  bool isEnabled() const;
  // Keeps a copy of the record: 0, or the result a test forced for "QVDevivIzuvara::storeExtra"
  // (then nothing is kept). Any thread.
  int storeExtra(const _QVDevivIzuvaraExtraParams& params);

  // The start over the catalogue and the settings-and-presets service, then the start with the
  // task manager and configuration (the out-flag is set false): journalled starts answering 0,
  // or what a test forced for "QVDevivIzuvara::startup" / "QVDevivIzuvara::initialize".
  int startup(QVExploreService* explore, QVNDService* nd);
  int initialize(QVBackgroundTaskMgr* taskMgr, IQVDevivIzuvaraConfig* config, bool& outFlag);
  // Reads the debug configuration (nothing is configurable yet).
  void loadConfig(QVConfig*) {}
  // The account login in the background: nothing to sign in to; returns at once.
  void loginAsync();
  // Whether the sync service runs: false.
  bool isSyncActive() const;
  // The stop, announced and then made (journalled as one stop).
  void hintShutdown();
  void shutdown();

  // Tests: another folder name (even an unsafe one) and the enabled answer; the records kept.
  static void setDatastoreNameForTesting(const QString& name);
  void setEnabledForTesting(bool enabled);
  QList<_QVDevivIzuvaraExtraParams> storedExtrasForTesting() const;

 private:
  mutable QMutex fLock;
  bool fEnabled = false;
  QList<_QVDevivIzuvaraExtraParams> fExtras;
};
