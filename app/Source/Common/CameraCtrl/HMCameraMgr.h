// The tethered-camera manager: starts and connects to the capture companion, chooses the
// camera, keeps its record current from the companion's messages, and shoots and sets.
#pragma once

#include <CoreFoundation/CFString.h>

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "HMCameraMsgInfo.h"
#include "HMCameraResult.h"

class CCameraAPI;
class CClientCamera;
class HMCameraSettings;
class KTZHost;
class QComboBox;

// The camera record's keys the pane fills lists for.
inline const char* const kHMCameraFieldISO = "iso_speed";
inline const char* const kHMCameraFieldShutterSpeed = "shutter_speed";
inline const char* const kHMCameraFieldAperture = "aperture";
inline const char* const kHMCameraFieldExposureCompensation = "exposure_compensation";
inline const char* const kHMCameraFieldAEMode = "ae_mode";
inline const char* const kHMCameraFieldWhiteBalance = "white_balance";
inline const char* const kHMCameraFieldShootingMode = "shooting_mode";
inline const char* const kHMCameraFieldMeteringMode = "metering_mode";

class HMCameraMgr : public QThread {
  Q_OBJECT

 public:
  static HMCameraMgr* sharedInstance();
  ~HMCameraMgr() override;

  // Keeps the host (the parent of message boxes) and loads the setting tables.
  int initialize(KTZHost* host);
  int loadMappingTables();

  // Connects to the companion, launching it when it does not run; 0 at once while a client
  // exists. Run on a worker: it waits for the companion.
  int startServer();
  int stopServer();
  HMCameraResult chooseCamera();
  int setCameraMake(int32_t make);
  int setImagesDir(const QString& path);
  QString imagesDir() const;

  int takePicture();
  int endTakePicture() { return 0; }
  int startBulb();
  int endBulb();
  int32_t bulbExposureMode() const;
  int32_t bulbExposureTime() const;
  bool cameraCanDoBulbMode() const;
  bool shouldShowBulbModeNotSupported() const;

  void setShutterSpeed(uint32_t value);
  void setISO(uint32_t value);
  void setAperture(uint32_t value);
  void setExposureCompensation(uint32_t value);
  void setAEMode(uint32_t value);
  void setWhiteBalance(uint32_t value);
  void setShootingMode(uint32_t) {}
  void setMeteringMode(uint32_t) {}

  // Fills the list with the values the camera offers for the field, its current value
  // selected, enabled as the exposure mode allows. 1016 for a field without a table.
  int fillCombo(QComboBox* list, const QString& field);
  CClientCamera* cameraSettings() const;  // borrowed, null without a camera
  // "<model> (<level>% Bat)", empty without a camera.
  QString cameraName() const;
  void showBatteryWarning();

  // The text a failed task shows ("Camera Error" is the title).
  static QString taskFailedText(int32_t task, int32_t error);
  // The record keys a properties-changed message may update, in order.
  static const QStringList& propertyKeys();

  // How long the companion may take to say it is ready.
  static constexpr int kReadyTimeLimitMs = 30000;
  // The picture size asked of the companion with each shot and preview.
  static constexpr int32_t kPreviewSize = 500;

 signals:
  void cameraMsg(HMCameraMsgInfo info);
  void emergencyShutdown();
  void cameraConnected(const QString& cameraID);
  void cameraDisconnected(const QString& cameraID);
  void cameraSettingsChanged(const QString& cameraID, const QStringList& changed);
  void cameraAdded();
  void imagesAdded(const QStringList& paths);

 public slots:
  void handleCameraMsg(HMCameraMsgInfo info);
  void handleEmergencyShutdown();
  // The reader thread has ended (Qt tells from its own code): a read that failed while nothing
  // asked it to stop is the companion gone — emergencyShutdown, then the stop.
  void onReaderEnded();

 protected:
  void run() override;

 private:
  HMCameraMgr();
  int connectToServer(int attempts);
  int launchServer();
  int launchAndConnect();
  void shutdownServer();
  void handlePropertiesChanged(CFDictionaryRef info);
  void handleTaskFailed(CFDictionaryRef info);
  void showAlert(const QString& title, const QString& text);
  void setProperty(const char* key, uint32_t value);

  CCameraAPI* fClient = nullptr;
  // The reader thread's own reference to the client it reads, replaced only while no reader runs.
  CCameraAPI* fReaderClient = nullptr;
  int32_t fCompanionPID = 0;  // the companion this manager launched or found, 0 none
  std::atomic<bool> fStop{false};
  std::atomic<bool> fReaderFailed{false};
  KTZHost* fHost = nullptr;
  bool fBatteryWarned = false;
  int32_t fImageCount = 0;
  int32_t fCurrentImageIndex = 0;
  QList<QMetaObject::Connection> fConnections;
  std::map<QString, HMCameraSettings*> fTables;  // one reference each
  QString fImagesDir;
};
