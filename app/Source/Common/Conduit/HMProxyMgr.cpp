// The plug-in proxy server: the proxies' six commands, the run's start on the main loop, and
// its completion. Requests arrive on the main thread (the main window's blocking queued
// connection); whatever takes long starts from a zero-delay single shot after the answer.
#include "HMProxyMgr.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "CProxyPluginAPI.h"
#include "CRunInfo.h"
#include "HMConstants.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMProxyDoc.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZPreset.h"
#include "KTZPresetCombinedData.h"
#include "KTZTypes.h"
#include "QVHttpMessage.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProduct.h"
#include "QVProxyProtocol.h"
#include "QVQtCF.h"
#include "QVQtServerMsg.h"
#include "QVServer.h"

using namespace QVProxyProtocol;

namespace {

// The run under way and the channel to its proxy; the main thread's only.
struct ProxyRun {
  HMProxyMgr::Hooks hooks;
  bool hooksSet = false;
  CProxyPluginAPI* proxyAPI = nullptr;
  CRunInfo* runInfo = nullptr;
  QString cachedFile;  // written by this application for the run
  QString fileName;    // the host document's name, for the trace
  // The layers the write-back needs (ids; -1 none): the host's target, the layered document's
  // target and its neighbours before and after it.
  int32_t hostTargetLayerID = -1;
  int32_t appTargetLayerID = -1;
  int32_t layerBelowID = -1;
  int32_t layerAboveID = -1;
};

ProxyRun& Run() {
  static ProxyRun run;
  return run;
}

void Trace(const QString& text) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("proxy: ") + text);
}

QString FourCC(uint32_t code) {
  QString text;
  for (int shift = 24; shift >= 0; shift -= 8) text += QChar(char((code >> shift) & 0xFF));
  return text;
}

int HostKindOf(uint32_t hostID) {
  if (hostID == kHostApplePhotos) return HMProxyMgr::kHostApplePhotos;
  if (hostID == kHostAffinityPhoto) return HMProxyMgr::kHostAffinityPhoto;
  if (hostID == kHostCorelPaint) return HMProxyMgr::kHostCorelPaint;
  return HMProxyMgr::kHostPhotoshop;
}

void DeleteCachedFile() {
  ProxyRun& run = Run();
  if (!run.cachedFile.isEmpty() && !QFile::remove(run.cachedFile) && QFile::exists(run.cachedFile))
    QVLog(CFSTR("HMProxyMgr: the run's file could not be deleted"));
  run.cachedFile.clear();
}

// Whether path lies inside one of the preset folders of the run's product (user or factory).
bool InPresetFolders(const QString& path, QVProductRef product) {
  const QString file = QFileInfo(path).canonicalFilePath();
  if (file.isEmpty() || !product) return false;
  for (QVProductSupportType type : {kQVProductSupportPresets, kQVProductSupportFactoryPresets}) {
    for (bool user : {true, false}) {
      CFURLRef url = nullptr;
      if (QVProductGetSupportURLCopy(product, user, type, nullptr, false, &url) != 0 || !url) continue;
      QVQtCF::Ref<CFStringRef> folder(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
      CFRelease(url);
      const QString canonical = QFileInfo(QVQtCF::toQString(folder.get())).canonicalFilePath();
      if (!canonical.isEmpty() && file.startsWith(canonical + QLatin1Char('/'))) return true;
    }
  }
  return false;
}

void Answer(const QVQtServerMsg& msg, CFStringRef key, int32_t value) {
  if (msg.response()) QVHttpMessageSetContentInt(msg.response(), key, value);
}

}  // namespace

void HMProxyMgr::setHooks(Hooks hooks) {
  Run().hooks = std::move(hooks);
  Run().hooksSet = true;
}

bool HMProxyMgr::isEmptyModuleID(const QString& id) {
  return id.isEmpty() || id == QLatin1String("com.tesquali.emptyplugin") || id == HMConstants::kQVKTZPluginIDEmpty;
}

bool HMProxyMgr::quitsAfterRun() {
  const Hooks& hooks = Run().hooks;
  if (!Run().hooksSet) return true;
  const bool started = hooks.startedForRun && hooks.startedForRun();
  const bool unsaved = hooks.otherUnsavedDocs && hooks.otherUnsavedDocs();
  return started && !unsaved;
}

QString HMProxyMgr::cachedFile() { return Run().cachedFile; }

void HMProxyMgr::handleRequest(const QVQtServerMsg& msg) {
  ProxyRun& run = Run();
  CFStringRef uri = QVHttpMessageGetUri(msg.request());
  CFStringRef cmd = QVHttpMessageGetParamCmd(msg.request());
  if (!uri || !cmd || !CFEqual(uri, kURI)) {
    Answer(msg, kBaseResponseResult, -1);
    return;
  }
  // The application's own requests go over the listening link of the first connection that
  // needs them.
  if (!run.proxyAPI && !CFEqual(cmd, kCmdServerInfo) && !CFEqual(cmd, kCmdProxyFinished) && msg.connection()) {
    if (QVStreamRef link = QVServerConnectionGetListeningStream(msg.connection())) {
      run.proxyAPI = new CProxyPluginAPI();
      run.proxyAPI->SetStream(link);
    }
  }
  if (CFEqual(cmd, kCmdRunPlugin)) {
    handleRunPlugin(msg);
  } else if (CFEqual(cmd, kCmdProxyFinished)) {
    if (!run.runInfo && quitsAfterRun() && !(run.hooks.pluginMinimized && run.hooks.pluginMinimized()))
      QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
  } else if (CFEqual(cmd, kCmdServerInfo)) {
    const bool open = run.runInfo || (run.hooks.documentOpen && run.hooks.documentOpen());
    Answer(msg, kInUse, open ? 1 : 0);
    Answer(msg, kReadyToRun, run.hooks.readyToRun && run.hooks.readyToRun() ? 1 : 0);
    Answer(msg, kSupportsNonRGB, 1);
  } else if (CFEqual(cmd, kCmdProxyCancel)) {
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
      if (HMPluginMgr* modules = HMPluginMgr::sharedInstance())
        modules->exitPlugin2(kKTZExitModeCancel, kSwitchPluginModeHost, false);
    });
  } else if (CFEqual(cmd, kCmdApplyChanges)) {
    QTimer::singleShot(0, QCoreApplication::instance(), [] { applyChangesTimerSlot(); });
  } else if (CFEqual(cmd, kCmdGetProcessPID)) {
    Answer(msg, kProcessID, QVProcessGetPID());
  } else {
    Answer(msg, kBaseResponseResult, -1);
  }
}

void HMProxyMgr::handleRunPlugin(const QVQtServerMsg& msg) {
  ProxyRun& run = Run();
  if (run.runInfo) {  // one run at a time
    Answer(msg, kBaseResponseResult, kRunCancelled);
    return;
  }
  run.runInfo = new CRunInfo();
  run.runInfo->Load(QVHttpMessageGetContent(msg.request()));
  CRunInfo& info = *run.runInfo;
  // A preset file is read only from the product's own preset folders.
  if (CFStringRef preset = info.GetPresetPath(); preset && !InPresetFolders(QVQtCF::toQString(preset), info.GetProduct())) {
    QVLog(CFSTR("HMProxyMgr: a run's preset outside the preset folders is ignored"));
    info.SetPresetPath(nullptr);
  }
  if (!info.GetScriptingParams() && info.GetPresetPath()) info.fDisplayOptions = 2;
  applyLastUsedSettingsRule(info);
  sRunning = true;
  sHost = HostKindOf(info.fHostID);
  sSmartObject = info.fSmartObject;
  sHostSupportsResize = info.fHostSupportsResize != 0;
  sApplyToTargetLayer = info.GetSmartFilterID() != nullptr && info.fHostID != QVProxyProtocol::kHostApplePhotos;
  sAutomation = info.IsAutomation();
  sScriptingData = QVQtCF::toByteArray(info.GetScriptingParams());
  sPluginID.clear();
  QTimer::singleShot(0, QCoreApplication::instance(), [] { runPluginSlot(); });
}

void HMProxyMgr::applyLastUsedSettingsRule(CRunInfo& info) {
  HMSettings* settings = HMSettings::sharedInstance();
  const bool lastUsed = !settings || settings->photoshopStartWithLastUsedSettings();
  constexpr int32_t kProductWithoutRecent = 5;
  if (!lastUsed && !info.fSmartObject && (info.fDisplayOptions == 1 || info.fProductType == kProductWithoutRecent)) {
    // The module starts from its defaults.
    info.SetScriptingParams(nullptr);
    return;
  }
  if (!lastUsed || info.fProductType == kProductWithoutRecent || info.GetScriptingParams() || info.GetPresetPath()) return;
  // The settings the product's module last ran with, kept as its "Recently Used" preset.
  QVProductRef product = info.GetProduct();
  if (!product) return;
  QVQtCF::Ref<CFStringRef> folder(QVQtCF::createString(QCoreApplication::translate("HMProxyMgr", "Recently Used")));
  QVQtCF::Ref<CFStringRef> name(
      QVQtCF::createString(QCoreApplication::translate("HMProxyMgr", "Recently Used %1").arg(1)));
  CFURLRef url = nullptr;
  if (QVProductCreatePresetPath(product, folder.get(), name.get(), false, &url) != 0 || !url) return;
  QVQtCF::Ref<CFStringRef> path(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
  CFRelease(url);
  if (path && QFileInfo(QVQtCF::toQString(path.get())).isFile()) info.SetPresetPath(path.get());
}

int HMProxyMgr::loadDoc() {
  ProxyRun& run = Run();
  HMProxyDoc proxyDoc(run.proxyAPI, run.runInfo->fHostID);
  DeleteCachedFile();
  QVDocRef doc = nullptr;
  int rc = proxyDoc.getDocCopy(&doc);
  run.cachedFile = proxyDoc.tempFile();
  run.fileName = proxyDoc.fileName();
  if (rc == 0 && !doc) rc = 1001;
  run.hostTargetLayerID = run.appTargetLayerID = run.layerBelowID = run.layerAboveID = -1;
  if (rc == 0 && QVDocGetLayerCount(doc) > 0)
    if (QVLayerRef target = QVDocGetTargetLayer(doc)) run.hostTargetLayerID = QVLayerGetID(target);
  if (rc == 0) rc = run.hooks.openDoc ? run.hooks.openDoc(doc) : 1001;
  if (doc) QVDocRelease(doc);
  // The layered document as it was opened: its target and the layers either side of it.
  QVDocRef opened = rc == 0 && run.hooks.currentDoc ? run.hooks.currentDoc() : nullptr;
  if (rc == 0 && opened && QVDocGetLayerCount(opened) > 0) {
    QVLayerRef target = QVDocGetTargetLayer(opened);
    bool past = false;
    for (int32_t i = 0; i < QVDocGetLayerCount(opened); ++i) {
      QVLayerRef layer = QVDocGetLayerAtIndex(opened, i);
      if (layer == target) {
        past = true;
        run.appTargetLayerID = QVLayerGetID(layer);
      } else if (past) {
        run.layerAboveID = QVLayerGetID(layer);
      } else {
        run.layerBelowID = QVLayerGetID(layer);
      }
    }
  }
  return rc;
}

void HMProxyMgr::runPluginSlot() {
  ProxyRun& run = Run();
  if (!run.runInfo) return;
  const QString moduleID = QVQtCF::toQString(run.runInfo->GetKTZPluginID());
  const int rc = run.proxyAPI ? loadDoc() : 1001;
  if (rc != 0) {
    // Nothing to edit: the proxy hears the code, the user the reason.
    run.runInfo->fResult = rc;
    if (run.proxyAPI) run.proxyAPI->ProxyFinished(*run.runInfo);
    Trace(QStringLiteral("run finished %1").arg(rc));
    endRun();
    if (run.hooks.loadFailed) run.hooks.loadFailed(QStringLiteral("The document failed to load."));
    return;
  }
  Trace(QStringLiteral("run started host %1 %2").arg(FourCC(run.runInfo->fHostID), run.fileName));
  if (isEmptyModuleID(moduleID)) return;
  HMPluginSwitchInfo request(moduleID);
  const QString sub[] = {HMConstants::kQVKTZPluginIDDevelop, HMConstants::kQVKTZPluginIDDovraEffects,
                         HMConstants::kQVKTZPluginIDDovraPortrait, HMConstants::kQVKTZPluginIDStelvo,
                         HMConstants::kQVKTZPluginIDZandrel};
  for (const QString& id : sub)
    if (moduleID == id) {
      request.pluginID = HMConstants::kQVKTZPluginIDProcess;
      request.personalityID = moduleID;
    }
  sPluginID = request.pluginID;
  KTZPreset* preset = nullptr;
  if (!sScriptingData.isEmpty()) {
    createRunPreset(preset);
    if (preset) {
      request.setPreset(preset);
      preset->Release();
    }
  }
  request.smartFilter = sApplyToTargetLayer;
  if (run.runInfo->fDisplayOptions == 1 && run.hooks.raise) run.hooks.raise();
  if (HMPluginMgr* modules = HMPluginMgr::sharedInstance()) modules->switchToPluginID(request);
  traceDoneButton(200);
}

void HMProxyMgr::traceDoneButton(int triesLeft) {
  if (!HMUtils::startupTraceEnabled() || !sRunning) return;
  const QRect button = Run().hooks.doneButton ? Run().hooks.doneButton() : QRect();
  if (button.isValid()) {
    Trace(QStringLiteral("done button %1 %2 %3 %4")
              .arg(button.x())
              .arg(button.y())
              .arg(button.width())
              .arg(button.height()));
    return;
  }
  if (triesLeft > 0)
    QTimer::singleShot(50, QCoreApplication::instance(), [triesLeft] { traceDoneButton(triesLeft - 1); });
}

void HMProxyMgr::applyChangesTimerSlot() {
  ProxyRun& run = Run();
  if (!run.runInfo) return;
  if (run.hooks.raise) run.hooks.raise();
  const bool save = run.hooks.askSave ? run.hooks.askSave(run.fileName) : true;
  if (HMPluginMgr* modules = HMPluginMgr::sharedInstance())
    modules->exitPlugin2(save ? kKTZExitModeApply : kKTZExitModeCancel, kSwitchPluginModeHost, false);
}

void HMProxyMgr::updateScriptingParams(KTZPreset* preset) {
  if (!preset || preset->info().isEmpty()) return;
  sScriptingData = KTZPresetCombinedData::createCombinedDataFromPreset(*preset);
  if (CRunInfo* info = Run().runInfo) {
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(sScriptingData));
    info->SetScriptingParams(data.get());
  }
}

int HMProxyMgr::createRunPreset(KTZPreset*& outPreset) {
  outPreset = nullptr;
  if (sScriptingData.isEmpty()) return 0;
  const int err = KTZPresetCombinedData::createPresetFromCombinedData(sScriptingData, outPreset);
  sScriptingData.clear();
  if (CRunInfo* info = Run().runInfo) info->SetScriptingParams(nullptr);
  return err;
}

void HMProxyMgr::runCompleted(KTZPreset* preset, int exitMode) {
  (void)preset;
  ++sCompletedRuns;
  sLastExitMode = exitMode;
  ProxyRun& run = Run();
  if (run.runInfo && run.proxyAPI) {
    CRunInfo& info = *run.runInfo;
    int rc = 0;
    if (exitMode == kKTZExitModeApply) {
      CRunInfo* back = nullptr;
      rc = run.proxyAPI->RunCompleted(info, &back);
      if (back) back->Release();
      if (rc == 0 && info.fProductType == 8) {
        rc = run.proxyAPI->ResizeDoc(1);
      } else if (rc == 0) {
        HMProxyDoc proxyDoc(run.proxyAPI, info.fHostID);
        proxyDoc.hostTargetLayerID = run.hostTargetLayerID;
        proxyDoc.layerBelowID = run.layerBelowID;
        proxyDoc.layerAboveID = run.layerAboveID;
        proxyDoc.appTargetLayerID = run.appTargetLayerID;
        int64_t bytes = 0;
        rc = proxyDoc.save(run.hooks.currentDoc ? run.hooks.currentDoc() : nullptr, &bytes);
        if (rc == 0 && info.fHostID == QVProxyProtocol::kHostApplePhotos) Trace(QStringLiteral("jpeg sent %1").arg(bytes));
      }
      if (rc != 0) QV_LOG_EVENT(rc);
      // The proxy always hears the end, with the code of what failed: it waits for nothing else.
      info.fResult = rc;
    } else {
      info.fResult = kRunCancelled;
    }
    if (const int sent = run.proxyAPI->ProxyFinished(info); sent != 0) QV_LOG_EVENT(sent);
    Trace(QStringLiteral("run finished %1").arg(info.fResult));
  }
  endRun();
}

void HMProxyMgr::endRun() {
  ProxyRun& run = Run();
  DeleteCachedFile();
  if (run.runInfo) run.runInfo->Release();
  run.runInfo = nullptr;
  if (run.proxyAPI) run.proxyAPI->Release();
  run.proxyAPI = nullptr;
  run.fileName.clear();
  sRunning = false;
  sPluginID.clear();
}
