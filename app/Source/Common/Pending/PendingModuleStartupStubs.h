// Stand-ins of the soft-proof state, the camera manager and the migration of the previous
// version's user data, which the window's colour-management and migration start-ups call.
#pragma once

#include <QObject>
#include <QString>

class KTZHost;
class ZarvoProgressMgr;

// The window's soft-proof state: for now it only keeps the screen's profile name it was given.
class HMSoftProof : public QObject {
 public:
  explicit HMSoftProof(QObject* parent = nullptr);
  void initialize(const QString& displayProfileName);
  void setDisplayProfileName(const QString& name) { fDisplayProfileName = name; }
  QString displayProfileName() const { return fDisplayProfileName; }

 private:
  QString fDisplayProfileName;
};

// The tethered cameras' manager: its start is journalled and answers what a test forced.
class HMCameraMgr {
 public:
  static HMCameraMgr* sharedInstance();
  int initialize(KTZHost* host);
};

// The migration of the previous version's user data: nothing to migrate yet; the run is
// journalled and answers what a test forced.
class HMMigrateUserData {
 public:
  explicit HMMigrateUserData(ZarvoProgressMgr* progress) : fProgress(progress) {}
  int migrateData();

 private:
  ZarvoProgressMgr* fProgress;
};
