// The start-and-stop stand-ins.
#include "QVServiceStandIns.h"

#include <CoreFoundation/CoreFoundation.h>

#include "QVStandInJournal.h"
#include "QVStandInResults.h"

int PCStackCtrlr::registerModel(IQVHostConfig*) {
  return QVStandInJournal::started("PCStackCtrlr", "PCStackCtrlr::registerModel");
}

int PCStackCtrlr::availableSettings(CFDataRef archive, PCStackSettings& settings) {
  settings = PCStackSettings();
  if (!archive) return -1;
  CFPropertyListRef list =
      CFPropertyListCreateWithData(kCFAllocatorDefault, archive, kCFPropertyListImmutable, nullptr, nullptr);
  if (!list) return -1;
  int result = -1;
  if (CFGetTypeID(list) == CFDictionaryGetTypeID()) {
    auto dict = static_cast<CFDictionaryRef>(list);
    settings.develop = CFDictionaryContainsKey(dict, CFSTR("develop"));
    settings.effects = CFDictionaryContainsKey(dict, CFSTR("effects"));
    result = 0;
  }
  CFRelease(list);
  return result;
}

QVQtNetwork* QVQtNetwork::sharedInstance() {
  static QVQtNetwork instance;
  return &instance;
}

int QVQtNetwork::startListening() { return QVStandInJournal::started("QVQtNetwork", "QVQtNetwork::startListening"); }

void QVQtNetwork::stopListening() { QVStandInJournal::stopped("QVQtNetwork"); }

int QVHttp::startup() { return QVStandInJournal::started("QVHttp", "QVHttp::startup"); }

int QVCoreStackConfig2::initialize(QVBackgroundTaskMgr*) {
  return QVStandInJournal::started("QVCoreStackConfig2", "QVCoreStackConfig2::initialize");
}

QVLensMgr* QVLensMgr::sharedInstance() {
  static QVLensMgr instance;
  return &instance;
}

int QVLensMgr::initialize() { return QVStandInJournal::started("QVLensMgr", "QVLensMgr::initialize"); }

int QVAIQuickMaskMgr::startup(QVBackgroundTaskMgr*, const QString&) {
  return QVStandInJournal::started("QVAIQuickMaskMgr", "QVAIQuickMaskMgr::startup");
}

QVAIQuickMaskMgr* QVAIQuickMaskMgr::sharedInstance() {
  static QVAIQuickMaskMgr instance;
  return &instance;
}

void QVAIQuickMaskMgr::shutdown() { QVStandInJournal::stopped("QVAIQuickMaskMgr"); }

int QVExportCacheMgr::initialize(const QString&, int64_t) {
  return QVStandInJournal::started("QVExportCacheMgr", "QVExportCacheMgr::initialize");
}

QVPhotoSettingsCacheMgr* QVPhotoSettingsCacheMgr::sharedInstance() {
  static QVPhotoSettingsCacheMgr instance;
  return &instance;
}

void QVPhotoSettingsCacheMgr::shutdown() { QVStandInJournal::stopped("QVPhotoSettingsCacheMgr"); }

int QVCoreTexManager::initialize() {
  return QVStandInJournal::started("QVCoreTexManager", "QVCoreTexManager::initialize");
}

void QVCoreTexManager::shutdown() { QVStandInJournal::stopped("QVCoreTexManager"); }

int QVCoreFilterRAWDecode::initialize() {
  return QVStandInJournal::started("QVCoreFilterRAWDecode", "QVCoreFilterRAWDecode::initialize");
}

void QVCoreFilterRAWDecode::shutdown() { QVStandInJournal::stopped("QVCoreFilterRAWDecode"); }

QVSandboxMgr* QVSandboxMgr::sharedInstance() { return nullptr; }

int QVSandboxMgr::shutdownSandbox() { return QVStandInResults::forced("QVSandboxMgr::shutdownSandbox"); }
