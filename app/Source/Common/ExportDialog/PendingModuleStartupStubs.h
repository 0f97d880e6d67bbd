// Stand-ins of the soft-proof state, the camera manager and the migration of the previous
// version's user data, which the window's colour-management and migration start-ups call.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <cstdint>

class KTZHost;
class QVCoreStackSoftProof;
class ZarvoProgressMgr;

// The window's soft-proof state: the screen's profile name it was given, the switch, the proof
// profile, rendering intent, paper-and-ink simulation and gamut warning (kept in memory), and
// the preview background used while proofing.
class HMSoftProof : public QObject {
 public:
  explicit HMSoftProof(QObject* parent = nullptr);
  void initialize(const QString& displayProfileName);
  void setDisplayProfileName(const QString& name) { fDisplayProfileName = name; }
  QString displayProfileName() const { return fDisplayProfileName; }

  bool isEnabled() const { return fEnabled; }
  void setEnabled(bool on) { fEnabled = on; }
  QString profileName() const { return fProfileName; }
  void setProfileName(const QString& name) { fProfileName = name; }
  int32_t intent() const { return fIntent; }
  void setIntent(int32_t intent) { fIntent = intent; }
  bool simulatePaperAndInk() const { return fSimulate; }
  void setSimulatePaperAndInk(bool on) { fSimulate = on; }
  bool gamutCheck() const { return fGamutCheck; }
  void setGamutCheck(bool on) { fGamutCheck = on; }
  QColor backgroundColor() const { return fBackground; }
  void setBackgroundColor(const QColor& color) { fBackground = color; }
  // A new stack soft proof from the values, with one reference the caller releases.
  QVCoreStackSoftProof* createStackSoftProof() const;

 private:
  QString fDisplayProfileName;
  bool fEnabled = false;
  QString fProfileName;
  int32_t fIntent = 1;  // perceptual
  bool fSimulate = false;
  bool fGamutCheck = false;
  QColor fBackground = QColor(255, 255, 255);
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
