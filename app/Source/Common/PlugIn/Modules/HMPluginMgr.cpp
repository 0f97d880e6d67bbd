// The module manager's object and its look-ups: the one instance, the module and name for an
// id, the current and previous module, and the calls passed on to every module.
#include "HMPluginMgr.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QThread>

#include "HMHostConfig.h"
#include "HMPlugin.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginSwitchInfo.h"
#include "KTZPluginInterface.h"
#include "KTZPluginTransaction.h"
#include "KTZSettings.h"
#include "QVExploreService.h"

namespace {
HMPluginMgr* sPluginMgrInstance = nullptr;
}

HMPluginMgr* HMPluginMgr::sharedInstance() {
  // Checked before the pointer is touched: the creation below has no lock and relies on a single
  // thread.
  HMPluginMgrAssertMainThread();
  if (!sPluginMgrInstance) sPluginMgrInstance = new HMPluginMgr;
  return sPluginMgrInstance;
}

// Deletes nothing, so the caller has to look after the manager handed back. After a null, the next
// sharedInstance() makes a new one.
HMPluginMgr* HMPluginMgr::exchangeSharedInstanceForTesting(HMPluginMgr* manager) {
  HMPluginMgr* previous = sPluginMgrInstance;
  sPluginMgrInstance = manager;
  return previous;
}

HMPluginMgr::HMPluginMgr() : QObject(nullptr) {
  fButtonGroup = new QButtonGroup(this);
  fButtonGroup->setExclusive(true);
}

HMPluginMgr::~HMPluginMgr() {
  // Requests still queued are owned by the list and are dropped without being run.
  for (QueuedRequest* request : fQueued) delete request;
  fQueued.clear();
  if (fTransaction) fTransaction->Release();
  fTransaction = nullptr;
  for (HMPlugin* plugin : fPlugins) {
    // The run's settings object is the manager's (a module still current has one).
    delete plugin->runInfo().settings;
    // Cleared before Release(), because the plugin may live on through another reference, and a
    // plugin appended twice comes round again and must then find nothing to delete.
    plugin->runInfo().settings = nullptr;
    plugin->Release();
  }
  fPlugins.clear();
  if (fExploreService) fExploreService->Release();
  fExploreService = nullptr;
}

void HMPluginMgr::appendPlugin(HMPlugin* plugin) {
  if (!plugin) return;
  // The list holds its own reference, given back in the destructor; the caller keeps its own.
  plugin->AddRef();
  fPlugins.append(plugin);
}

// Goes plugin by plugin, own id first and then its personalities, so the earliest plugin that
// matches either way wins. Null when none does.
HMPlugin* HMPluginMgr::pluginForID(const QString& id) const {
  for (HMPlugin* plugin : fPlugins) {
    const KTZPluginInfo& info = plugin->info();
    if (info.pluginID == id) return plugin;
    for (const KTZPluginPersonality& personality : info.personalities)
      if (personality.personalityID == id) return plugin;
  }
  return nullptr;
}

QString HMPluginMgr::pluginNameForID(const QString& id) const {
  // All plugin ids are tried before any personality. If the first plugin has a personality "x" and
  // the second has the id "x", the name comes from the second, while pluginForID("x") answers the
  // first.
  for (HMPlugin* plugin : fPlugins)
    if (plugin->info().pluginID == id) return plugin->info().productKey;
  for (HMPlugin* plugin : fPlugins)
    for (const KTZPluginPersonality& personality : plugin->info().personalities)
      if (personality.personalityID == id) return personality.name;
  return QStringLiteral("???");
}

// An id that no plugin has sets the host plugin to null. No reference is taken; the plugin list
// keeps the object alive.
void HMPluginMgr::setHostPlugin(const QString& id) { fHostPlugin = pluginForID(id); }

void HMPluginMgr::docDidSave(const KTZDocSaveMsg& msg) {
  for (HMPlugin* plugin : fPlugins)
    if (KTZPluginInterface* module = plugin->instance()) module->docDidSave(msg);
}

void HMPluginMgr::docWillSave() {
  // Only the current module hears of a coming save, whereas docDidSave() goes to every module that
  // has an instance.
  if (!fCurPlugin || !fCurPlugin->instance()) return;
  fCurPlugin->instance()->docWillSave();
}

// Lower-cased and in list order; an extension shared by two modules appears twice.
QStringList HMPluginMgr::presetExtensions() const {
  QStringList extensions;
  for (HMPlugin* plugin : fPlugins)
    if (!plugin->info().presetExtension.isEmpty()) extensions.append(plugin->info().presetExtension.toLower());
  return extensions;
}

QString HMPluginMgr::curPluginID() const { return fCurPlugin ? fCurPlugin->info().pluginID : QString(); }

QString HMPluginMgr::lastPluginID() const { return fPrevPlugin ? fPrevPlugin->info().pluginID : QString(); }

bool HMPluginMgr::isPortraitAvailable() const { return HMHostConfig::sharedInstance()->supportsPortrait(); }

void HMPluginMgr::logFailure(int code, const char* where) const {
  // 0 and 1007 are left out of the log.
  if (code == 0 || code == 1007) return;
  HMPluginMgrLog(code, QString::fromLatin1(where));
}
