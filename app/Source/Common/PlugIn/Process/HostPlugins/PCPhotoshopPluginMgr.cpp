// The filter plug-in registry: folders, scan, category map, run starts.
#include "PCPhotoshopPluginMgr.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "PCEditDocsLog.h"
#include "PCPhotoshopPlugin.h"
#include "QVLog.h"
#include "QVPrivateFolder.h"
#include "QVQtPathUtils.h"

namespace {
// The descriptor files that stand for plug-in bundles here.
const QString kDescriptorExtension = QStringLiteral(".qvfilter");

}  // namespace

// Finds filter plug-ins on disk and starts their runs by display name. makePhotoshopPluginsDir has
// to come before initialize, because it sets the default folder that the scan begins with. A
// descriptor that passes the exclusion, prefix and duplicate checks becomes a PCPhotoshopPlugin
// owned by fPlugins, in discovery order. startPluginRun looks the name up there and keeps a
// borrowed pointer in fRunning, through which the emulator's requests reach the run; the plug-in
// has it cleared through abortRun when the run is cancelled or its process ends early.
PCPhotoshopPluginMgr* PCPhotoshopPluginMgr::sharedInstance() {
  static PCPhotoshopPluginMgr manager;
  return &manager;
}

PCPhotoshopPluginMgr::~PCPhotoshopPluginMgr() = default;

int PCPhotoshopPluginMgr::makePhotoshopPluginsDir() {
  if (!HMHostConfig::sharedInstance()->supportsThirdPartyPlugins()) return 0;
  QVQtPath folder = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct);
  if (folder.isEmpty()) {
    PC_LOG_FAILURE(1016);
    return 1016;
  }
  folder.append(QStringLiteral("PhotoshopPlugins"), true);
  if (int err = QVPrivateFolder::make(folder.path())) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // Set only once the folder exists; after a failure the path stays as it was, and initialize
  // skips an empty one.
  fDefaultFolder = folder;
  fSecondaryFolder = HMSettings::sharedInstance()->secondaryPluginFolderPath();
  return 0;
}

int PCPhotoshopPluginMgr::initialize() {
  if (fInitialized) return 0;
  fExclusions << QStringLiteral("ParticleShop");
  if (HMHostConfig::sharedInstance()->supportsThirdPartyPlugins()) {
    // Both scans share one set, so a secondary folder inside the default one is not scanned again.
    QSet<QString> visited;
    if (!fDefaultFolder.isEmpty()) loadPlugins(fDefaultFolder, visited);
    if (HMSettings::sharedInstance()->secondaryPluginFolder() && !fSecondaryFolder.isEmpty() &&
        fSecondaryFolder.exists())
      loadPlugins(fSecondaryFolder, visited);
  }
  // Later calls return at once, so a secondary folder changed after this point is not scanned by
  // them.
  fInitialized = true;
  return 0;
}

void PCPhotoshopPluginMgr::loadPlugins(const QVQtPath& folder, QSet<QString>& visited) {
  // A folder reached twice (links that go round) is scanned once.
  const QString canonical = QFileInfo(folder.path()).canonicalFilePath();
  // The canonical path is empty for a folder that does not exist.
  if (canonical.isEmpty() || visited.contains(canonical)) return;
  visited.insert(canonical);
  const QDir dir(folder.path());
  const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
  for (const QFileInfo& entry : entries) {
    const QString path = entry.filePath();
    // A directory with the descriptor extension is no descriptor; it falls through and is scanned
    // like any other folder.
    if (path.endsWith(kDescriptorExtension) && !entry.isDir()) {
      loadPlugin(QVQtPath(path));
    } else if (entry.isSymLink() && entry.exists()) {
      // The link's target decides here: a link "blur" to "Blur.qvfilter" is loaded, but under the
      // link's path, so the exclusions are tested against "blur".
      const QFileInfo target(entry.canonicalFilePath());
      if (target.filePath() == canonical) continue;
      if (target.isDir())
        loadPlugins(QVQtPath(path), visited);
      else if (target.filePath().endsWith(kDescriptorExtension))
        loadPlugin(QVQtPath(path));
    } else if (entry.isDir()) {
      loadPlugins(QVQtPath(path), visited);
    }
  }
}

bool PCPhotoshopPluginMgr::isExcluded(const QVQtPath& path) const {
  // Only the last suffix is dropped: "a.b.qvfilter" is tested as "a.b".
  const QString base = QFileInfo(path.path()).completeBaseName();
  for (const QString& fragment : fExclusions)
    if (base.contains(fragment, Qt::CaseInsensitive)) return true;
  return false;
}

void PCPhotoshopPluginMgr::loadPlugin(const QVQtPath& path) {
  if (isExcluded(path)) return;
  auto plugin = std::make_unique<PCPhotoshopPlugin>();
  if (int err = plugin->readDescriptor(path)) {
    HMUtils::QVLogQString(QStringLiteral("Failed loading filters from plugin: %1 Error %2").arg(path.path()).arg(err));
    return;
  }
  HMUtils::QVLogQString(QStringLiteral("Loading filters from plugin: %1").arg(path.path()));
  if (!validPlugin(*plugin)) return;
  HMUtils::QVLogQString(QStringLiteral("Found filter named: %1").arg(plugin->displayName()));
  fPlugins.push_back(std::move(plugin));
}

bool PCPhotoshopPluginMgr::validPlugin(const PCPhotoshopPlugin& plugin) const {
  // Our own filters are never listed twice; the first plug-in of a name wins.
  if (plugin.displayName().startsWith(QLatin1String("Zelk"))) return false;
  // The comparison is exact, including case. The default folder is scanned first, so its plug-in
  // wins over one of the same name in the secondary folder.
  return pluginWithDisplayName(plugin.displayName()) == nullptr;
}

PCPhotoshopPlugin* PCPhotoshopPluginMgr::pluginWithDisplayName(const QString& name) const {
  for (const auto& plugin : fPlugins)
    if (plugin->displayName() == name) return plugin.get();
  return nullptr;
}

std::map<QString, QStringList> PCPhotoshopPluginMgr::createCategoryNameMap() const {
  std::map<QString, QStringList> map;
  for (const auto& plugin : fPlugins) {
    if (plugin->category().isEmpty())
      map[plugin->displayName()] = QStringList();
    else
      map[plugin->category()] << plugin->displayName();
  }
  return map;
}

void PCPhotoshopPluginMgr::openDefaultFolder() {
  ++openDefaultFolderCount;
  if (!fDefaultFolder.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(fDefaultFolder.path()));
}

QString PCPhotoshopPluginMgr::photoshopPluginsFolder() const { return QDir::homePath() + QStringLiteral("/Plug-ins"); }

int PCPhotoshopPluginMgr::startPluginRun(PCStackDocCtrlr* doc, const QString& monitorProfileName, QWidget* parent,
                                         const QString& name, std::function<int(PCPhotoshopPlugin*)> completion) {
  // Noted before the lookup, so names without a plug-in are listed too.
  runs << name;
  PCPhotoshopPlugin* plugin = pluginWithDisplayName(name);
  if (!plugin) {
    PC_LOG_FAILURE(1016);
    return 1016;
  }
  // Set before the start, because the launch happens inside that call and requests are answered
  // through fRunning; a failed start takes it back.
  setRunningPlugin(plugin);
  const int err = plugin->startPluginRun(doc, monitorProfileName, parent, std::move(completion));
  if (err != 0) {
    fRunning = nullptr;
    PC_LOG_FAILURE(err);
  }
  return err;
}

void PCPhotoshopPluginMgr::resetForTests() {
  // The pointer borrows from fPlugins, so it goes before the plug-ins do. Destroying a plug-in
  // also cleans up a run it still holds.
  fRunning = nullptr;
  fPlugins.clear();
  fExclusions.clear();
  fInitialized = false;
  runs.clear();
}
