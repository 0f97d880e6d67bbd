// The one registry of filter plug-ins: their two folders, the scan of the descriptor files in
// them, the category map of the Filters menu, run starts by name, and the emulator's requests.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "QVHttpMessage.h"
#include "QVQtPath.h"

class PCPhotoshopPlugin;
class PCStackDocCtrlr;
class QWidget;

class PCPhotoshopPluginMgr {
 public:
  static PCPhotoshopPluginMgr* sharedInstance();
  ~PCPhotoshopPluginMgr();

  // The default folder "PhotoshopPlugins" in the product's per-user data folder (made private
  // when missing) and the secondary folder of the settings. 0 (also for an edition without
  // filter plug-ins, which gets no folder); 1016 without a data folder; the folder maker's code.
  int makePhotoshopPluginsDir();
  // Scans the folders once per process; always 0.
  int initialize();
  bool hasPlugins() const { return !fPlugins.empty(); }
  // The first plug-in of exactly that name (borrowed), else null.
  PCPhotoshopPlugin* pluginWithDisplayName(const QString& name) const;
  // By category, ascending: the names of its plug-ins in discovery order; a plug-in without a
  // category stands under its own name with an empty list.
  std::map<QString, QStringList> createCategoryNameMap() const;
  QVQtPath defaultPluginFolderPath() const { return fDefaultFolder; }
  QVQtPath secondaryPluginFolderPath() const { return fSecondaryFolder; }
  void setSecondaryPluginFolderPath(const QVQtPath& path) { fSecondaryFolder = path; }
  // Opens the default folder in the desktop's file browser.
  void openDefaultFolder();
  // The start folder of the preferences' chooser of the secondary folder.
  QString photoshopPluginsFolder() const;

  // Starts an out-of-process run of the plug-in of that name on the document's target layer:
  // 0 (the run goes on; completion is called when it succeeds); 1016 for no such plug-in; 1007
  // cancelled; the run's code.
  int startPluginRun(PCStackDocCtrlr* doc, const QString& monitorProfileName, QWidget* parent, const QString& name,
                     std::function<int(PCPhotoshopPlugin*)> completion);
  // Drops the running plug-in, whichever it is.
  void abortRun(PCPhotoshopPlugin*) { fRunning = nullptr; }
  void setRunningPlugin(PCPhotoshopPlugin* plugin) { fRunning = plugin; }
  PCPhotoshopPlugin* runningPlugin() const { return fRunning; }

  // The emulator's requests on "run_photoshop_plugin" (main thread): the handlers' code, which
  // never goes back to the emulator (the response carries only the body set).
  int handleRequest(QVHttpMessageRef request, QVHttpMessageRef response);

  // The names runs were asked for, in order (diagnostics).
  QStringList runs;
  int openDefaultFolderCount = 0;
  // Tests: forgets the scan and its plug-ins (the next initialize scans again).
  void resetForTests();

 private:
  PCPhotoshopPluginMgr() = default;
  void loadPlugins(const QVQtPath& folder, QSet<QString>& visited);
  void loadPlugin(const QVQtPath& path);
  bool isExcluded(const QVQtPath& path) const;
  bool validPlugin(const PCPhotoshopPlugin& plugin) const;
  // 0, or 1006 (no run in progress), 1001 (not the run's token).
  int checkRun(QVHttpMessageRef request) const;
  int handleGetRunInfo(QVHttpMessageRef request, QVHttpMessageRef response);
  int handleRunCompleted(QVHttpMessageRef request, QVHttpMessageRef response);
  int handleGetDocInfo(QVHttpMessageRef request, QVHttpMessageRef response);
  int handleGetImageTile(QVHttpMessageRef request, QVHttpMessageRef response);
  int handleGetColorProfile(QVHttpMessageRef request, QVHttpMessageRef response);
  int handleSetImageTile(QVHttpMessageRef request, QVHttpMessageRef response);

  std::deque<std::unique_ptr<PCPhotoshopPlugin>> fPlugins;
  QVQtPath fDefaultFolder;
  QVQtPath fSecondaryFolder;
  bool fInitialized = false;
  QStringList fExclusions;
  PCPhotoshopPlugin* fRunning = nullptr;
};
