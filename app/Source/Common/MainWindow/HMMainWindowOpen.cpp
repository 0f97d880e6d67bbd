// Opening a list of paths: the open record made from it, fitted to the edition and the user's
// single-edit preference, then carried out (installers, light browser, modules, documents).
#include <QCoreApplication>
#include <QFileInfo>

#include "BLCtrlr.h"
#include "BRPlugin.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMProxyMgr.h"
#include "HMOpenInfo.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "HMPresetPkgMgr.h"
#include "PendingOpenHandOffs.h"
#include "QVLog.h"
#include "QVNotifyPopupWidget.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"

namespace {

// The stand-alone editions: one module each, photos go to the light browser.
bool OpenStandaloneEdition(const HMHostConfig* config) {
  return config->effectsStandalone() || config->hdrStandalone() || config->portraitStandalone() ||
         config->stelvoStandalone() || config->corvaneStandalone() || config->resizeStandalone();
}

bool OpenSingleEditPreference() {
  HMSettings* settings = HMSettings::sharedInstance();
  return settings && settings->singleEditModePreference();
}

// Why a list handed over while a module works on an open document is not opened: the photo
// being edited (editing) and the first photo handed over, with how many more.
QString OpenRefusedText(const QString& editing, const QStringList& handed) {
  if (handed.isEmpty()) return QString();
  QString wanted = QFileInfo(handed.first()).fileName();
  if (wanted.isEmpty()) wanted = handed.first();
  if (handed.size() > 1)
    wanted = QCoreApplication::translate("HMMainWindow", "%1 and %n more", nullptr, int(handed.size() - 1)).arg(wanted);
  if (editing.isEmpty())
    return QCoreApplication::translate("HMMainWindow", "Finish or cancel the edit to open %1").arg(wanted);
  return QCoreApplication::translate("HMMainWindow", "Finish or cancel the edit of %1 to open %2").arg(editing, wanted);
}

}  // namespace

void HMMainWindow::fileOpenImpl(const QStringList& list) {
  for (const QString& path : list) {
    if (path.startsWith(QLatin1String("--"))) continue;
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("HMMainWindow fileOpenImpl %1>").arg(path));
  }
  emit fileListOpened(list);

  HMOpenInfo info;
  info.parseCommandLine(list);
  if (!info.onlyPresets() && !canDoExternalOpen()) {
    // Refused while the edit works on its photo: said once, in the window, with what to do.
    QStringList handed;
    for (const QString& path : list)
      if (!path.startsWith(QLatin1String("--"))) handed << path;
    if (handed.isEmpty()) return;
    HMDoc* current = HMDocMgr::sharedInstance()->current();
    const QString text = OpenRefusedText(current ? current->displayName() : QString(), handed);
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("open: refused while editing: %1").arg(text));
    QVNotifyPopupWidget::showMessage(this, text);
    return;
  }

  const HMHostConfig* config = HMHostConfig::sharedInstance();
  HMPluginMgr* modules = HMPluginMgr::sharedInstance();
  const bool singleEdit = OpenSingleEditPreference();
  if (info.pluginID.isEmpty()) {
    if (!info.photos.isEmpty()) {
      if (config->pellora() && !singleEdit) {
        // The full edition shows a photo it is handed in its folder, not in the editor.
        const QVPhotoLocation* first = info.photos.first().location;
        const QVQtPath folder = first ? QVQtPath(first->path().folderPath(), true) : QVQtPath();
        if (!folder.isEmpty()) info.extraPaths.append(folder);
        info.folderPaths.clear();
        info.clearDocFiles();
        info.pluginID = HMConstants::kQVKTZPluginIDBrowse;
        if (!folder.isEmpty()) PendingOpenHandOffs::browseSetupExternalFolder(folder);
      } else {
        info.pluginID = config->productPluginID();
      }
      if (!singleEdit && !config->effectsStandalone()) modules->switchToDefaultPlugin();
    } else if (!info.folderPaths.isEmpty() && config->browseModuleIncluded()) {
      // The browser comes back on the folder named, keeping the rest of its stored state.
      BRPlugin::setupOpenExternalLocationFolder(QVQtPath(info.folderPaths.first().path(), true));
      info.pluginID = HMConstants::kQVKTZPluginIDBrowse;
      info.extraPaths.append(info.folderPaths);
      info.folderPaths.clear();
      info.clearDocFiles();
    }
  }
  if (config->effectsStandalone())
    while (info.photos.size() > 1) info.removeDoc(info.photos.last().location);
  fileOpen(info);
}

void HMMainWindow::fileOpen(HMOpenInfo& info) {
  const QString pluginID = info.pluginID;
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  HMPluginMgr* modules = HMPluginMgr::sharedInstance();
  HMDocMgr* documents = HMDocMgr::sharedInstance();
  if (info.firstRun) modules->reportPluginLoadFailure();
  // Whoever opens a photo from the file manager expects the window to come up.
  if (isMinimized()) {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    activateWindow();
  }
  if (!info.presetPackagePaths.isEmpty()) HMPresetPkgMgr::sharedInstance()->install(info.presetPackagePaths, true);

  const bool havePhotos = !info.photos.isEmpty();
  if (havePhotos && OpenStandaloneEdition(config)) {
    QStringList existing;
    for (const _KTZRunInfoPhoto& photo : info.photos)
      if (photo.location && QFileInfo::exists(photo.location->path().path())) existing << photo.location->path().path();
    if (!existing.isEmpty())
      BLCtrlr::sharedInstance()->open(existing);
    else {
      const QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(config->productName()));
      QVLogWithParams(1, config->productKey(), 0, CFSTR("HMMainWindow::fileOpen Could not open files for %@"),
                      name.get());
    }
  } else if (havePhotos && OpenSingleEditPreference() && pluginID != HMConstants::kQVKTZPluginIDResize) {
    // (The resize module's id goes on to the switch below, which opens the photo there.)
    modules->startEditSingleImage(info.photos.first().location, QString(), false);
  } else if (!pluginID.isEmpty()) {
    if (HMProxyMgr::isEmptyModuleID(pluginID)) {  // the helper's spelling too
      if (havePhotos) documents->loadDocs(info);
    } else {
      HMPluginSwitchInfo request(pluginID);
      request.files = info.extraPaths;
      for (const _KTZRunInfoPhoto& photo : info.photos) request.addDoc(photo);
      if (!modules->switchToPluginID(request) && info.firstRun) modules->switchToDefaultPlugin();
    }
  } else {
    if (havePhotos) documents->loadDocs(info);
    if (info.firstRun && !documents->current() && !modules->editSingleImage()) modules->switchToDefaultPlugin();
  }
  if (!info.presetPaths.isEmpty()) modules->importPresets(info.presetPaths);
}
