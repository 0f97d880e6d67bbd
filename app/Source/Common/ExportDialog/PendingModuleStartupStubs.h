// Stand-ins of the camera manager and the migration of the previous version's user data, which
// the window's colour-management and migration start-ups call.
#pragma once

class KTZHost;
class ZarvoProgressMgr;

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
