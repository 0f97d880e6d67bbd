// The tethered-camera manager: the companion's start and connection, its messages read on
// the manager's thread and handled on the main thread, the camera choice and the shooting.
#include "HMCameraMgr.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFURL.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QVariant>
#include <QWidget>

#include "CCameraAPI.h"
#include "CCameraMsgImage.h"
#include "CCameraMsgTaskFailed.h"
#include "CCameraProtocol.h"
#include "CClientCamera.h"
#include "HMCameraSetting.h"
#include "HMCameraSettings.h"
#include "HMSettings.h"
#include "KTZHost.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVUtilsDictionary.h"
#include "QVUtilsServerData.h"
#include "ZarvoMessageBox.h"

namespace camproto = CCameraProtocol;

namespace {

CFStringRef MakeKey(const char* key) { return CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8); }

}  // namespace

HMCameraMgr* HMCameraMgr::sharedInstance() {
  static HMCameraMgr* manager = new HMCameraMgr();  // lives until the process ends
  return manager;
}

HMCameraMgr::HMCameraMgr() { qRegisterMetaType<HMCameraMsgInfo>("HMCameraMsgInfo"); }

HMCameraMgr::~HMCameraMgr() {
  shutdownServer();
  wait();
  if (fReaderClient) fReaderClient->Release();
  for (auto& [field, table] : fTables) table->Release();
}

const QStringList& HMCameraMgr::propertyKeys() {
  static const QStringList keys = {
      "iso_speed",          "iso_speed_avail",     "aperture",
      "aperture_avail",     "ae_mode",             "quality",
      "white_balance",      "white_balance_avail", "exposure_compensation",
      "exposure_compensation_avail", "shutter_speed", "shutter_speed_avail",
      "auto_focus_mode",    "save_to",             "live_preview",
      "live_preview_af_mode", "exposure_mode",     "exposure_time",
      "intervalometer_mode", "bracketing_mode",    "delay_time",
      "available_shots",    "video_mode",          "video_recording",
      "shooting_limit",     "shooting_mode",       "can_change_shooting_mode",
      "continuous_mode",    "continuous_shooting_num", "disk_free_bytes",
      "battery_level",      "bulb_mode",           "live_preview_af"};
  return keys;
}

int HMCameraMgr::initialize(KTZHost* host) {
  fHost = host;
  const int rc = loadMappingTables();
  QV_LOG_EVENT(rc);
  return rc;
}

int HMCameraMgr::loadMappingTables() {
  for (const QString& file : HMCameraSettings::tableFiles()) {
    auto* table = new HMCameraSettings();
    const int rc = table->load(file);
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      table->Release();
      return rc;
    }
    auto it = fTables.find(table->field());
    if (it != fTables.end()) {
      it->second->Release();
      it->second = table;
    } else {
      fTables[table->field()] = table;
    }
  }
  return 0;
}

int HMCameraMgr::startServer() {
  if (fClient) return 0;
  fClient = new CCameraAPI();
  fConnections.append(connect(this, &HMCameraMgr::cameraMsg, this, &HMCameraMgr::handleCameraMsg,
                              Qt::BlockingQueuedConnection));
  // The companion going away is told once the reader thread has left: no signal of the reader's
  // own is then under way while the stop drops the connections.
  fConnections.append(connect(this, &QThread::finished, this, &HMCameraMgr::onReaderEnded, Qt::QueuedConnection));
  const int rc = launchAndConnect();
  QV_LOG_EVENT(rc);
  return rc;
}

int HMCameraMgr::connectToServer(int attempts) {
  int rc = 0;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) QThread::msleep(1000);
    uint16_t port = 0;
    int32_t pid = 0;
    CFStringRef token = nullptr;
    rc = QVUtilsReadServerData2(kQVProductCapture, &port, &pid, &token);
    if (rc == 0 && port == 0) rc = kQVResultMissingEntry;  // a port file without a port: not there yet
    // A companion this manager launched answers with its own port file only.
    if (rc == 0 && fCompanionPID != 0 && pid != fCompanionPID) rc = kQVResultInconsistent;
    if (rc == 0) {
      rc = fClient->ConnectToServer(CFSTR("localhost"), port, token);
      // A companion found running is stopped with the manager; never this process itself.
      if (rc == 0 && fCompanionPID == 0 && pid > 0 && pid != QVProcessGetPID() && !QVProcessHasEnded(pid))
        fCompanionPID = pid;
    }
    if (token) CFRelease(token);
    if (rc == 0) return 0;
  }
  return rc;
}

int HMCameraMgr::launchServer() {
  QVLogWithParams(2, CFSTR("Proxy"), 0, CFSTR("CPSCtrlr::LaunchRemotePlugin"));
  CFURLRef location = nullptr;
  QVFileMgrGetFolderPathCopy(nullptr, kQVFolderBuiltInPlugIns, nullptr, &location);
  CFURLRef program = location ? CFURLCreateCopyAppendingPathComponent(nullptr, location, kQVProductCapture, false)
                              : nullptr;
  if (location) CFRelease(location);
  if (!program) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  QVLogWithParams(2, CFSTR("Proxy"), 0, CFSTR("Launch Path - %@"), program);
  int32_t pid = 0;
  const int rc = QVProcessLaunchApplication2(program, nullptr, kQVProcessLaunchAsyncPassThrough | kQVProcessLaunchHidden, &pid);
  CFRelease(program);
  if (rc != 0) {
    QVLogWithParams(1, CFSTR("Proxy"), rc, CFSTR("Launch Error"));
    return rc;
  }
  fCompanionPID = pid;
  return 0;
}

int HMCameraMgr::launchAndConnect() {
  QVLogWithParams(2, CFSTR("Proxy"), 0, CFSTR("Attempting Connection"));
  int rc = connectToServer(1);
  if (rc != 0) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      rc = launchServer();
      if (rc == 256) {
        QThread::msleep(250);
        rc = connectToServer(120);
      }
      if (rc == 0) break;
      QThread::msleep(250);
    }
    if (rc != 0) return rc;
    rc = connectToServer(120);
    if (rc != 0) return rc;
  }
  // The companion has a bounded time to become ready.
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    bool ready = false;
    rc = fClient->GetServerInfo(ready);
    if (rc != 0) {
      QVLogWithParams(1, CFSTR("Proxy"), rc, CFSTR("GetServerInfo error finished GetServerInfo"));
      return rc;
    }
    if (ready) break;
    if (waited.elapsed() > kReadyTimeLimitMs) return kQVResultConnectTimedOut;
    QThread::msleep(250);
  }
  fStop = false;
  fClient->SetLocalClientInfo();
  // The reader holds the client of its own run: a stop may drop the manager's at any time.
  wait();
  if (fReaderClient) fReaderClient->Release();
  fReaderClient = fClient;
  fReaderClient->AddRef();
  start(QThread::InheritPriority);
  return 0;
}

void HMCameraMgr::run() {
  CCameraAPI* client = fReaderClient;
  if (fStop || !client) return;
  bool failed = false;
  for (;;) {
    CFDictionaryRef message = nullptr;
    if (client->ReadMessageCopy(&message) != 0) {
      failed = true;
      break;
    }
    HMCameraMsgInfo info(message);
    CFRelease(message);
    if (fStop) break;
    emit cameraMsg(info);
    if (fStop) break;
  }
  fReaderFailed = failed && !fStop;
}

void HMCameraMgr::onReaderEnded() {
  if (!fReaderFailed.exchange(false) || fStop) return;
  emit emergencyShutdown();
  handleEmergencyShutdown();
}

int HMCameraMgr::stopServer() {
  shutdownServer();
  return 0;
}

void HMCameraMgr::handleEmergencyShutdown() { shutdownServer(); }

void HMCameraMgr::shutdownServer() {
  fStop = true;
  if (fCompanionPID != 0) {
    QVProcessKill(fCompanionPID);
    fCompanionPID = 0;
  }
  for (const QMetaObject::Connection& connection : fConnections) disconnect(connection);
  fConnections.clear();
  if (fClient) {
    // Closing the streams ends the reader's read; it holds its own reference.
    fClient->Disconnect();
    fClient->Release();
    fClient = nullptr;
  }
}

HMCameraResult HMCameraMgr::chooseCamera() {
  HMCameraResult result;
  fBatteryWarned = false;
  if (!fClient) return {kQVResultInconsistent, HMCameraResult::kListCamerasFailed};
  std::vector<QVRef<CClientCamera>> cameras;
  int rc = fClient->GetCamerasCopy(cameras);
  if (rc != 0) return {rc, HMCameraResult::kListCamerasFailed};
  if (!cameras.empty()) {
    CFStringRef id = cameras.front()->GetID();
    rc = fClient->OpenSession(id);
    if (rc != 0)
      return {rc, CCameraAPI::GetNormalError(rc) == camproto::kCameraErrorNotSupported ? HMCameraResult::kCameraNotSupported
                                                                           : HMCameraResult::kOpenSessionFailed};
    emit cameraConnected(QVQtCF::toQString(id));
    fImageCount = fClient->GetCamera() ? fClient->GetCamera()->GetTotalImages() : 0;
  } else {
    rc = fClient->GetImageCount(fImageCount);
    if (rc != 0) return {rc, HMCameraResult::kListCamerasFailed};
  }
  fClient->SetPreviewSize(kPreviewSize, kPreviewSize);
  fCurrentImageIndex = fImageCount > 0 ? fImageCount - 1 : 0;
  if (CClientCamera* camera = fClient->GetCamera(); camera && camera->IsInVideoMode()) {
    fClient->KickStartLiveView();
    fClient->GetLiveViewImage(kPreviewSize, kPreviewSize);
  }
  return result;
}

int HMCameraMgr::setCameraMake(int32_t make) {
  if (fClient) {
    const int rc = fClient->SetCameraMake(make);
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      return rc;
    }
  }
  HMSettings::sharedInstance()->setTetheredShootingMake(make);
  return 0;
}

int HMCameraMgr::setImagesDir(const QString& path) {
  if (fClient) {
    CFStringRef folder = QVQtCF::createString(path);
    const int rc = fClient->SetImagesDir(folder);
    if (folder) CFRelease(folder);
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      return rc;
    }
  }
  fImagesDir = path;
  return 0;
}

QString HMCameraMgr::imagesDir() const { return fImagesDir; }

int HMCameraMgr::takePicture() {
  if (!fClient) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  const int rc = fClient->TakePicture(kPreviewSize, kPreviewSize);
  QV_LOG_EVENT(rc);
  return rc;
}

int HMCameraMgr::startBulb() { return fClient ? fClient->BulbStart() : kQVResultInconsistent; }

int HMCameraMgr::endBulb() {
  if (fClient) fClient->BulbEnd(kPreviewSize, kPreviewSize);
  return 0;
}

CClientCamera* HMCameraMgr::cameraSettings() const { return fClient ? fClient->GetCamera() : nullptr; }

int32_t HMCameraMgr::bulbExposureMode() const {
  CClientCamera* camera = cameraSettings();
  return camera ? camera->GetBulbExposureMode() : 0;
}

int32_t HMCameraMgr::bulbExposureTime() const {
  CClientCamera* camera = cameraSettings();
  return camera ? camera->GetBulbExposureTime() : 0;
}

bool HMCameraMgr::cameraCanDoBulbMode() const {
  CClientCamera* camera = cameraSettings();
  if (!camera || camera->GetBulbMode() != 1 || camera->GetMake() != camproto::kCameraMakeCanon) return false;
  const bool fiveDMarkII =
      QVQtCF::toQString(camera->GetModelName()).compare(QStringLiteral("Canon EOS 5D Mark II"), Qt::CaseInsensitive) == 0;
  return !fiveDMarkII || camera->GetLivePreview() == 0;
}

bool HMCameraMgr::shouldShowBulbModeNotSupported() const {
  CClientCamera* camera = cameraSettings();
  if (!camera) return false;
  const int32_t speed = camera->GetShutterSpeed(), mode = camera->GetAEMode();
  return camera->GetBulbMode() == 2 && (speed == 1 || speed == 82) && (mode == 4 || mode == 5);
}

void HMCameraMgr::setProperty(const char* key, uint32_t value) {
  CClientCamera* camera = cameraSettings();
  if (!camera) return;
  CFStringRef field = MakeKey(key);
  camera->SetField(field, static_cast<int>(value));
  CFRelease(field);
  fClient->UpdateCameraProperties(*camera);
}

void HMCameraMgr::setShutterSpeed(uint32_t value) { setProperty(kHMCameraFieldShutterSpeed, value); }
void HMCameraMgr::setISO(uint32_t value) { setProperty(kHMCameraFieldISO, value); }
void HMCameraMgr::setAperture(uint32_t value) { setProperty(kHMCameraFieldAperture, value); }
void HMCameraMgr::setExposureCompensation(uint32_t value) { setProperty(kHMCameraFieldExposureCompensation, value); }
void HMCameraMgr::setAEMode(uint32_t value) { setProperty(kHMCameraFieldAEMode, value); }
void HMCameraMgr::setWhiteBalance(uint32_t value) { setProperty(kHMCameraFieldWhiteBalance, value); }

int HMCameraMgr::fillCombo(QComboBox* list, const QString& field) {
  if (!list) return kQVResultBadParam;
  const QSignalBlocker blocker(list);
  list->clear();
  CClientCamera* camera = cameraSettings();
  if (!camera) return 0;
  auto it = fTables.find(field);
  if (it == fTables.end() || field.isEmpty()) {
    QV_LOG_EVENT(kQVResultMissingEntry);
    return kQVResultMissingEntry;
  }
  HMCameraSettings* table = it->second;
  CFStringRef availKey = QVQtCF::createString(field + QStringLiteral("_avail"));
  CFStringRef valueKey = QVQtCF::createString(field);
  CFArrayRef offered = camera->GetAvail(availKey);
  QVRef<HMCameraSettings> subset;
  if (offered) subset = QVRef<HMCameraSettings>(table->createAvailableSettings(offered));
  HMCameraSettings* shown = subset ? subset.get() : table;
  const int32_t current = camera->GetFieldInt(valueKey);
  int currentIndex = -1;
  for (int i = 0; i < shown->count(); ++i) {
    HMCameraSetting* setting = shown->settingAtIndex(i);
    list->addItem(setting->text(camera->GetMake()), QVariant(setting->value()));
    if (setting->value() == current) currentIndex = i;
  }
  list->setCurrentIndex(currentIndex);
  list->setEnabled(field != QLatin1String(kHMCameraFieldAEMode) && table->availableForMode(camera->GetAEMode()));
  CFRelease(availKey);
  CFRelease(valueKey);
  return 0;
}

QString HMCameraMgr::cameraName() const {
  CClientCamera* camera = cameraSettings();
  if (!camera) return {};
  return QVQtCF::toQString(camera->GetModelName()) + QStringLiteral(" (%1% Bat)").arg(camera->GetBatteryLevel());
}

void HMCameraMgr::showAlert(const QString& title, const QString& text) {
  QWidget* parent = fHost ? fHost->hostWindow() : nullptr;
  ZarvoMessageBox box(title, text, parent);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

void HMCameraMgr::showBatteryWarning() {
  CClientCamera* camera = cameraSettings();
  if (fBatteryWarned || !camera || static_cast<uint32_t>(camera->GetBatteryLevel()) > 19) return;
  showAlert(QStringLiteral("Camera Battery Low"),
            QStringLiteral("The camera battery level is low.  The current level is %1 percent")
                .arg(camera->GetBatteryLevel()));
  fBatteryWarned = true;
}

void HMCameraMgr::handleCameraMsg(HMCameraMsgInfo message) {
  CFDictionaryRef info = message.info();
  if (!info) return;
  const QString name = QVQtCF::toQString(QVUtilsCFDictionaryGetValueCFStringRef(info, camproto::kMsgName));
  if (name == QLatin1String("live_view_image")) {
    QVRef<CCameraMsgImage> image(new CCameraMsgImage(info));
    QStringList paths;
    if (CFArrayRef list = image->GetPaths())
      for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        CFTypeRef path = CFArrayGetValueAtIndex(list, i);
        if (path && CFGetTypeID(path) == CFStringGetTypeID()) paths << QVQtCF::toQString(path);
      }
    if (!paths.isEmpty()) emit imagesAdded(paths);
  } else if (name == QLatin1String("camera_shutdown")) {
    if (fClient && fClient->GetCamera()) emit cameraDisconnected(QVQtCF::toQString(fClient->GetCameraID()));
    if (fClient) fClient->CloseSession(false);
  } else if (name == QLatin1String("cameras_added")) {
    emit cameraAdded();
  } else if (name == QLatin1String("camera_properties_changed")) {
    handlePropertiesChanged(info);
  } else if (name == QLatin1String("task_failed")) {
    handleTaskFailed(info);
  } else if (name == QLatin1String("auto_focus_needed")) {
    showAlert(tr("Camera Error"), tr("Auto Focus needs to be turned on for this feature to work."));
  }
}

void HMCameraMgr::handlePropertiesChanged(CFDictionaryRef info) {
  CClientCamera* camera = cameraSettings();
  if (!camera) return;
  QStringList changed;
  bool batteryChanged = false;
  for (const QString& key : propertyKeys()) {
    CFStringRef cfKey = QVQtCF::createString(key);
    CFTypeRef value = CFDictionaryGetValue(info, cfKey);
    CFTypeRef held = camera->GetField(cfKey);
    if (value && (!held || !CFEqual(value, held))) {
      camera->SetField(cfKey, value);
      changed << key;
      if (key == QLatin1String("video_recording") && camera->IsVideoRecording()) camera->StartTimingVideo();
      if (key == QLatin1String("battery_level")) batteryChanged = true;
    }
    CFRelease(cfKey);
  }
  if (batteryChanged) showBatteryWarning();
  // A new exposure mode changes which settings apply: the pane refills every list.
  if (changed.contains(QLatin1String(kHMCameraFieldAEMode))) changed.clear();
  emit cameraSettingsChanged(QVQtCF::toQString(camera->GetID()), changed);
}

QString HMCameraMgr::taskFailedText(int32_t task, int32_t error) {
  const int32_t normal = CCameraAPI::GetNormalError(error);
  switch (normal) {
    case camproto::kCameraErrorOutOfFocus:
      return task == CCameraMsgTaskFailed::kInitiateLiveViewAF
                 ? tr("Could not focus")
                 : tr("The camera failed to take the picture because it could not focus.");
    case camproto::kCameraErrorCardFull:
      return tr("The camera failed to take the picture because it could not find room on the card to store the "
                "picture.");
    case camproto::kCameraErrorNotSupported:
      if (task == CCameraMsgTaskFailed::kBulbStart) return tr("Bulb shooting is not supported for this camera.");
      break;
    case camproto::kCameraErrorBusy:
      return tr("Camera is busy.  Please turn the camera off and wait until the camera no longer displays in the "
                "Tethered Shooting Pane before turning the camera back on.");
    case camproto::kCameraErrorQualityNotSupported:
      return tr("Setting the image quality is not available with this camera.");
    case camproto::kCameraErrorVideoNeedsRecordMode:
      return tr("In order to turn on Video Mode the camera must be in Video record mode");
    case camproto::kCameraErrorVideoLeaveNeedsRecordModeOff:
      return tr("In order to turn off Video Mode the camera must not be in Video record mode");
    case camproto::kCameraErrorVideoNeedsCard:
      return tr("In order to record video the camera must have a memory card installed");
    case camproto::kCameraErrorMirrorUp:
      return tr("You cannot take a picture because the mirror is up.");
    case camproto::kCameraErrorBatteryLow:
      return tr("Battery Too Low.");
    default:
      break;
  }
  return tr("%1 failed with error = %2.")
      .arg(tr(CCameraMsgTaskFailed::TaskText(task)))
      .arg(QStringLiteral("%1").arg(static_cast<uint32_t>(error), 8, 16, QLatin1Char('0')).toUpper());
}

void HMCameraMgr::handleTaskFailed(CFDictionaryRef info) {
  QVRef<CCameraMsgTaskFailed> failed(new CCameraMsgTaskFailed(info));
  showAlert(tr("Camera Error"), taskFailedText(failed->GetTaskCmd(), failed->GetError()));
}
