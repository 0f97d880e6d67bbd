// The module manager: creates the modules the edition allows, starts them with the main window
// as host, builds their buttons, enables them by the selection, and switches between modules.
#pragma once

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>

#include <CoreFoundation/CFString.h>

#include "KTZPluginPersonality.h"
#include "KTZTypes.h"
#include "QVExploreKey.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class BRModelAdaptor;
class HMDoc;
class KTZPreset;
class QVNDPresetWrapper;
class HMModuleHost;
class HMPlugin;
class HMPluginDeactivateInfo;
class HMPluginSwitchInfo;
class HMSaveInfo;
class KTZDocSaveMsg;
class KTZHost;
class KTZPluginTransaction;
class KTZRunInfo;
class QButtonGroup;
class QSignalMapper;
class QVCoreStackPath;
class QVExploreService;
class QVPhotoLocation;
class ZarvoModuleButton;
class ZarvoNestedToolButton;
class ZarvoToolButton;
class ZarvoVToolbar;

// How a caller asks to leave a module; it does not change what happens.
enum SwitchPluginMode { kSwitchPluginModeUser = 0, kSwitchPluginModeHost = 1 };

// One process-wide object on the main thread (debug builds assert it). The split over several
// sources follows its concerns: look-ups here and in HMPluginMgr.cpp, loading, buttons,
// enabling, switching, activation, exit and transactions each in a file of their own.
class HMPluginMgr : public QObject {
  Q_OBJECT

 public:
  // Contexts of the preset service's messages caused by the manager.
  static inline const QString kContextSwitchPersonality = QStringLiteral("PluginSwitchPersonality");
  static inline const QString kContextSwitch = QStringLiteral("PluginSwitch");
  static inline const QString kContextDeactivate = QStringLiteral("PluginDeactivate");
  static inline const QString kContextCloseDoc = QStringLiteral("CloseDoc");

  static HMPluginMgr* sharedInstance();

  HMPluginMgr();
  ~HMPluginMgr() override;
  HMPluginMgr(const HMPluginMgr&) = delete;
  HMPluginMgr& operator=(const HMPluginMgr&) = delete;

  // ---- start and end (HMPluginMgrLoading.cpp) ----
  int initialize();
  int loadPlugins();
  int startupPlugins(KTZHost* host, ZarvoVToolbar* toolBar);
  int startupPlugin(KTZHost* host, HMPlugin* plugin);
  void shutdown();
  // The bundle loader: nothing in the application calls it.
  int loadPlugin(QFileInfo& fileInfo);
  int loadPluginsAtPath(QString& folder);
  void reportPluginLoadFailure();
  // Appends a record the caller made (its reference stays the caller's); loadPlugins and the
  // bundle loader use it, and tests add records no edition makes.
  void appendPlugin(HMPlugin* plugin);

  // ---- look-ups (HMPluginMgr.cpp) ----
  HMPlugin* pluginForID(const QString& id) const;
  QString pluginNameForID(const QString& id) const;
  void setHostPlugin(const QString& id);
  void docDidSave(const KTZDocSaveMsg& msg);
  void docWillSave();
  QStringList presetExtensions() const;
  QString curPluginID() const;
  QString lastPluginID() const;
  bool isPortraitAvailable() const;
  bool editSingleImage() const { return fEditSingleImage; }
  // Tests: as if a single-photo edit were running.
  void setEditSingleImageForTesting(bool on) { fEditSingleImage = on; }
  void setCurPluginForTesting(HMPlugin* plugin) { fCurPlugin = plugin; }
  bool saveIntermediateFiles() const { return fSaveIntermediateFiles; }
  HMPlugin* curPlugin() const { return fCurPlugin; }
  HMPlugin* prevPlugin() const { return fPrevPlugin; }
  HMPlugin* hostPlugin() const { return fHostPlugin; }
  // The module whose start-up runs now (null outside it): what the module hands the window then
  // belongs to that module's place, before any module is current.
  HMPlugin* startingPlugin() const { return fStartingPlugin; }
  QString curPersonalityID() const { return fCurPersonality; }
  const QList<HMPlugin*>& plugins() const { return fPlugins; }
  const QList<HMPlugin*>& pluginsWithButtons() const { return fPluginsWithButtons; }
  const QMap<QString, KTZPluginPersonality>& personalityMap() const { return fPersonalities; }
  ZarvoNestedToolButton* editButton() const { return fEditButton; }
  QButtonGroup* buttonGroup() const { return fButtonGroup; }
  bool filmstripAllowed() const { return fFilmstripAllowed; }
  bool switchingAllowed() const { return fSwitchingAllowed; }
  KTZHost* host() const { return fHost; }
  HMModuleHost* moduleHost() const { return fModuleHost; }

  // ---- buttons (HMPluginMgrButtons.cpp) ----
  void addModuleButton(ZarvoModuleButton* button);
  void addModuleButtonToRightBottomUtilityToolWell(ZarvoModuleButton* button, int index);
  void addModuleButtons(const QList<ZarvoModuleButton*>& buttons);
  ZarvoModuleButton* browseButton() const;
  void setIgnoreShortcut(bool ignore) { fIgnoreShortcut = ignore; }
  void updateModuleButtonCheckState();

  // ---- enabling (HMPluginMgrEnabling.cpp) ----
  void setPluginsEnabled(bool enable, int personalityFlag);
  bool canSwitch() const { return true; }

  // ---- switching (HMPluginMgrSwitching.cpp, HMPluginMgrSelection.cpp) ----
  bool switchToPluginID(HMPluginSwitchInfo& info);
  int switchToPlugin(HMPluginSwitchInfo& info);
  int switchPersonality(HMPluginSwitchInfo& info);
  void switchToEdit(const QVCoreStackPath& path);
  void switchToDefaultPlugin();
  int getSelectionForPluginSwitch(HMPluginSwitchInfo& info);
  int getPresetForPhoto(const QString& globalID, const QString& pluginID, KTZRunInfo& runInfo);
  bool requiresEnvironmentSwitch(HMPluginSwitchInfo& info) const;
  void changeEnvironment(HMPluginSwitchInfo& info);
  bool requiresHandleFiles(HMPluginSwitchInfo& info) const;
  int handleFiles(HMPluginSwitchInfo& info);
  // True from the start of a switch until it has returned; requests that arrive meanwhile wait.
  bool isSwitching() const { return fSwitchDepth > 0; }

  // ---- deactivation and exit (HMPluginMgrExit.cpp) ----
  int deactivatePlugin(HMPluginSwitchInfo& info);
  void exitPlugin(KTZExitMode mode);
  void exitPlugin2(KTZExitMode mode, SwitchPluginMode switchMode, bool ask);

  // ---- activation (HMPluginMgrActivation.cpp) ----
  void activatePlugin(HMPluginSwitchInfo& info);
  void activatePlugin2(HMPluginSwitchInfo& info);
  void setupPreviewer();
  bool isCropAvailable() const;
  bool isExportAvailable() const;
  bool isBackgroundExportAvailable() const;
  bool isCreateVersionAvailable() const;
  bool isTextAvailable() const;
  bool isSlideshowAvailable() const;
  bool doesPresetBrowserCacheNeedResetting() const;
  bool isCurPluginProxyPlugin() const;
  bool fixMenuBarDisappearingOnTheMacHack() const;

  // ---- catalogue transaction, presets, single-photo edit (HMPluginMgrTransactions.cpp) ----
  void beginTransaction(const QVQtPath& path);
  void beginTransaction(const QList<QVQtPath>& paths);
  void beginTransactionForced(const QList<QVQtPath>& paths);
  void endTransaction();
  void updateItemCompleted(const QVQtPath& from, const QVQtPath& to);
  void incTransactionChanges();
  KTZPluginTransaction* transaction() const { return fTransaction; }
  int transactionChanges() const { return fTransactionChanges; }
  void importPresets(const QList<QVQtPath>& paths);
  void importLegacyPresets(const QList<QVQtPath>& paths);
  int startEditSingleImage(QVPhotoLocation* location, QString personality, bool saveIntermediateFiles);

  // ---- batch runs and save-as information (HMPluginMgrBatch.cpp) ----
  // Runs the module's apply over the document (the folder batch's integer, text and string
  // passed through). -1 for an unknown module, one without batch support, or a preset given
  // without a document; else the preset's or the module's code.
  int apply(const QString& id, HMDoc* doc, KTZPreset* preset, int value, QVProgressRef progress, CFStringRef text,
            const QString& name);
  // The module's resized image of the document; -1 as apply, and for a null document.
  int getResizeImage(const QString& id, HMDoc* doc, KTZPreset* preset, QVProgressRef progress);
  HMSaveInfo getSaveAsSaveInfo(HMDoc* doc, QVNDPresetWrapper* preset, bool flatten, bool secondOption);

  // ---- documents of the active module (HMPluginMgrDocuments.cpp) ----
  int openDoc(const QVExploreKey& key);
  int openDoc2(QVPhotoLocation* location);
  int closeDoc();
  int closeDoc2();

  // Tests: makes `manager` the process-wide one (null: the next sharedInstance() makes a new
  // one) and answers the previous, which the caller then owns.
  static HMPluginMgr* exchangeSharedInstanceForTesting(HMPluginMgr* manager);

 signals:
  void pluginDeactivated(const HMPluginDeactivateInfo& info);
  void pluginAboutToSwitch(HMPlugin* plugin);
  void pluginSwitched(HMPlugin* plugin);

 public slots:
  void switchToPluginSlot(QString key);
  void onBrowseShortcutActivated(ZarvoToolButton* button);

 private:
  // One request that arrived during a switch; run once the outer switch has returned.
  struct QueuedRequest;
  enum class QueuedKind { Slot, PluginID, Exit };

  // Whether the current module's exit mode lets its document close (HMPluginMgrDocuments.cpp).
  bool exitModeClosesDoc(bool resizeOnOtherModes);
  void registerModuleButton(ZarvoModuleButton* button);
  void logFailure(int code, const char* where) const;
  // The three entries' work, run once the entry knows no other switch is under way.
  void switchToPluginSlotNow(const QString& key);
  bool switchToPluginIDNow(HMPluginSwitchInfo& info);
  void exitPlugin2Now(KTZExitMode mode, SwitchPluginMode switchMode, bool ask);
  void enqueue(QueuedRequest* request);
  void runQueuedRequests();

  QList<HMPlugin*> fPlugins;
  QSignalMapper* fSignalMapper = nullptr;
  QMap<QString, KTZPluginPersonality> fPersonalities;
  ZarvoNestedToolButton* fEditButton = nullptr;
  QButtonGroup* fButtonGroup = nullptr;
  HMPlugin* fCurPlugin = nullptr;
  HMPlugin* fStartingPlugin = nullptr;
  QString fCurPersonality;
  HMPlugin* fPrevPlugin = nullptr;
  HMPlugin* fHostPlugin = nullptr;
  KTZHost* fHost = nullptr;
  HMModuleHost* fModuleHost = nullptr;
  ZarvoVToolbar* fToolBar = nullptr;
  bool fSwitchingAllowed = false;
  QString fLoadErrors;
  QList<HMPlugin*> fPluginsWithButtons;
  KTZPluginTransaction* fTransaction = nullptr;
  int fTransactionChanges = 0;
  bool fFilmstripAllowed = false;
  QVExploreService* fExploreService = nullptr;
  bool fIgnoreShortcut = false;
  bool fEditSingleImage = false;
  bool fSaveIntermediateFiles = false;

  // The re-entrant switch guard: depth of the switches under way and the requests waiting.
  int fSwitchDepth = 0;
  bool fRunningQueue = false;
  std::deque<QueuedRequest*> fQueued;
};
