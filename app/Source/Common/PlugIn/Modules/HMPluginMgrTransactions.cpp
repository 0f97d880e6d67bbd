// The catalogue transaction a browser keeps over the photos it hands out, preset import routed
// to the modules, and opening one photo for a single-photo edit.
#include "HMBatchMgr.h"
#include "HMImportPresetCmd.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginSwitchInfo.h"
#include "KTZPluginInterface.h"
#include "KTZPluginTransaction.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "QVPhotoLocationFactory.h"

// Keeps one catalogue transaction at a time, counts the changes made under it, and ties the two
// single-photo edit flags to its lifetime. A new transaction first ends the old one, which also
// clears those flags. Preset import sorts paths by extension and hands them to a command or to the
// matching modules. Opening a photo for a single edit runs its checks first, then begins a
// transaction, sets the flags and switches module, in that order.
void HMPluginMgr::beginTransaction(const QVQtPath& path) { beginTransaction(QList<QVQtPath>{path}); }

void HMPluginMgr::beginTransaction(const QList<QVQtPath>& paths) {
  if (fCurPlugin && fCurPlugin->isBrowseOrBrowseLite()) beginTransactionForced(paths);
}

// Skips the browse-module test of beginTransaction, so an edit can start from another module.
// While a batch runs it returns early and leaves the existing transaction as it was.
void HMPluginMgr::beginTransactionForced(const QList<QVQtPath>& paths) {
  if (HMBatchMgr::sharedInstance()->isRunning()) return;
  endTransaction();
  fTransaction = new KTZPluginTransaction;
  fTransaction->addFiles(paths);
  fTransactionChanges = 0;
}

// Clears both edit flags even when no transaction is open. The change count stays until the next
// begin sets it to zero.
void HMPluginMgr::endTransaction() {
  if (fTransaction) fTransaction->Release();
  fTransaction = nullptr;
  fEditSingleImage = false;
  fSaveIntermediateFiles = false;
}

void HMPluginMgr::updateItemCompleted(const QVQtPath& from, const QVQtPath& to) {
  if (fTransaction) fTransaction->updateItemCompleted(from, to);
}

void HMPluginMgr::incTransactionChanges() {
  if (fTransaction) ++fTransactionChanges;
}

void HMPluginMgr::importPresets(const QList<QVQtPath>& paths) {
  QList<QVQtPath> rawPresets;
  QList<QVQtPath> others;
  for (const QVQtPath& path : paths) {
    if (path.path().endsWith(QVNDService::kRawPresetExtension) ||
        path.path().endsWith(QVNDService::kRawResizePresetExtension))
      rawPresets.append(path);
    else
      others.append(path);
  }
  if (!rawPresets.isEmpty()) {
    HMImportPresetCmd command(rawPresets);
    command.setImportMode(2);
    command.redo();
  }
  if (!others.isEmpty()) importLegacyPresets(others);
}

// Extensions are compared in lower case, so "ABC" in a module's info matches "x.abc". Modules
// sharing an extension each get the file; a path that matches none is passed to none.
void HMPluginMgr::importLegacyPresets(const QList<QVQtPath>& paths) {
  for (HMPlugin* plugin : fPlugins) {
    const QString extension = plugin->info().presetExtension.toLower();
    // An empty extension would otherwise match paths that have no suffix.
    if (extension.isEmpty() || !plugin->instance()) continue;
    QList<QVQtPath> mine;
    for (const QVQtPath& path : paths)
      if (path.suffix().toLower() == extension) mine.append(path);
    if (!mine.isEmpty()) plugin->instance()->importPresets(mine);
  }
}

int HMPluginMgr::startEditSingleImage(QVPhotoLocation* location, QString personality, bool saveIntermediateFiles) {
  HMPluginMgrAssertMainThread();
  const bool resizeOnly = HMHostConfig::sharedInstance()->resizeStandalone();
  HMPluginSwitchInfo info(resizeOnly ? HMConstants::kQVKTZPluginIDResize : HMConstants::kQVKTZPluginIDProcess);
  QVExploreService* service = fExploreService ? fExploreService : QVExploreService::sharedInstance();
  if (!service || !QVExploreService::sRunning || QVExploreService::sAboutToShutdown) {
    QV_LOG_EVENT(1036);
    return 1036;
  }
  if (!location) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  bool found = false;
  int result = service->discoverPhoto(location->path(), &found);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  // Discovery can succeed without finding the photo, so this case has its own code.
  if (!found) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVExploreKey key;
  result = service->keyFromPath(location->path(), &key);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  // Tests that the key yields a location; the edit itself uses the caller's.
  QVPhotoLocation* check = nullptr;
  result = QVPhotoLocationFactory::initialize(key, &check);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  QVRef<QVPhotoLocation> checkRef(check);

  if (!personality.isEmpty())
    info.personalityID = personality;
  else
    info.personalityID = resizeOnly ? HMConstants::kQVKTZPluginIDResize : HMConstants::kQVKTZPluginIDDevelop;
  info.addDoc(location, true, false);
  beginTransactionForced(QList<QVQtPath>{location->path()});
  // Set after the begin, whose endTransaction call would reset both flags, and before the switch.
  fEditSingleImage = true;
  fSaveIntermediateFiles = saveIntermediateFiles;
  switchToPluginID(info);
  return 0;
}
