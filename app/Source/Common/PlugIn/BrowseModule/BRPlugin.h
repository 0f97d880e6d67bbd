// The browse module as the module manager and the window reach it: it owns the browse
// controller and the browse undo stack, starts the grid over the window's page and restores the location.
#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QSize>
#include <QStringList>

#include <functional>
#include <string>

#include "IBRBrowseModule.h"
#include "KTZPluginBase.h"
#include "KTZUndoStack.h"
#include "QVColorProfile.h"
#include "QVExploreKey.h"
#include "QVImage.h"
#include "QVQtPath.h"

typedef struct __QVHttpMessage* QVHttpMessageRef;
class BRController;
class BRFileOpServiceDelegate;
class BRPluginState;
class QTimer;
class QVConfig;
class QShortcut;
class QUndoCommand;
class QWidget;
class QVPhotoLocation;

class BRPlugin : public KTZPluginBase, public IBRBrowseModule {
  Q_OBJECT

 public:
  // Shortcut ids of the module while it is active.
  enum Shortcut {
    kShortcutDelete = 1,
    kShortcutRemoveFromAlbum = 2,
    kShortcutDebugDialog = 3,
    kShortcutSyncInfo = 4,
    kShortcutGridView = 5
  };

  BRPlugin();
  ~BRPlugin() override;

  // The one browse module, made on first use (a test may install its own in its place).
  static BRPlugin* sharedInstance();
  static inline BRPlugin* sTestInstance = nullptr;
  // Registers the module's factory and Escape's grid view with the module table.
  static void registerBuiltInModule();

  int info(KTZPluginInfo& info) override;
  int startup(KTZHost* host, KTZSettings* settings) override;
  int shutdown() override;
  int activate(KTZRunInfo& runInfo) override;
  int deactivate(KTZRunInfo& runInfo, KTZExitMode mode) override;

  // The menu entries the browse module carries: the rating, colour-label and like menus (34, 35,
  // 36) while a browse controller runs.
  void menuItemEnabledState(KTZMenuItemStateMap& items) override;
  // The strip's rotate commands turn the browse controller's selection.
  void rotate90CW() override;
  void rotate90CCW() override;
  BRController* controller() const { return mController; }
  BRController* browseController() const { return mController ? mController : testController; }
  IBRController* currentController() const override;
  KTZUndoStack* undoStack() override { return &mUndoStack; }
  void pushUndoAction(QUndoCommand* command) override { mUndoStack.pushCommand(command); }
  Q_INVOKABLE void clearUndoStack() { mUndoStack.clear(); }
  void clearUndoStackLater() override;
  QWidget* hostWindow() const override;
  // The menus' slots (BRPluginMenuSlots.cpp): the history's undo and redo, deselecting, and
  // turning auto-advance on or off.
  void onUndoMenuSlot();
  void onRedoMenuSlot();
  // The menus' controller, else the module's own.
  void onDeselectItem(BRController* controller = nullptr);
  void onAutoAdvanceChangedSlot();
  bool startupGreetingFinished() const { return mStartupGreetingFinished; }
  // The module's delegate of the file-operation service: made at start-up, active while the
  // module is, taken back from the service at shut-down.
  BRFileOpServiceDelegate* fileOpServiceDelegate() const { return mFileOpDelegate; }
  // The start-up greeting is done: the controller starts settling sidecar conflicts.
  void doStartupGreetingFinishedActions();
  // The first-run greeting asked for again (Help menu): shown whatever the first-run flags say.
  void onShowFirstRun();
  // The shortcut ids in the order they were made (empty while inactive).
  QList<int> shortcutOrder() const { return mShortcutOrder; }
  // Makes the folders catalogued folders (nothing without a browse controller). The confirmation,
  // preview and sync policies are not acted on yet.
  void addCatalogFolders(const QStringList& folders, bool confirm, int previewPolicy, int syncPolicy);
  // A document saved elsewhere lies in a shown folder: the next activation refreshes the grid.
  void setGridNeedsRefresh() { mGridNeedsRefresh = true; }

  // ---- browse disk caches (BRPluginBrowseCache.cpp) ----
  // Moves the browse disk caches into target, a new cache folder: open caches through their
  // own move under the progress window (the user's files in the old folder stay), a folder no
  // cache of this run opened as a whole. 0 (also when there is nothing to move) or the failure.
  int moveBrowseCache(const QVQtPath& target);

  // The camera companion's requests: answered "unsupported" until tethered shooting exists.
  void handleCameraRequest(QVHttpMessageRef request, QVHttpMessageRef response);

  // The selected locations (folders and files) and the selected file locations, each with a
  // new reference the caller releases.
  QList<QVPhotoLocation*> selectedLocations() const;
  QList<QVPhotoLocation*> selectedFileLocations() const;
  // The browse views the view-mode buttons ask for (recorded as "grid", "detail", ...); the
  // grid view is shown through the host.
  void onViewModeGridView();
  void onViewModeDetailView();
  void onViewModeFilmstripView();
  void onViewModeCompareView();
  void onViewModeMapView();

  // ---- photos changed elsewhere (BRPluginPhotoChanged.cpp) ----
  // The pictures made of a new render: the 160 x 120 thumbnail, the large thumbnail fitted into
  // thumbnailSize, and the preview (the render itself while it is narrower and lower than
  // largestSize, else fitted into it).
  struct ChangedPictures {
    QImage thumbnail;
    QImage largeThumbnail;
    QImage preview;
  };
  static ChangedPictures changedPictures(const QImage& picture, const QSize& thumbnailSize, const QSize& largestSize);
  // Another module's new render of the photo (its catalogue id, or its absolute path): one set of
  // thumbnails and preview per display profile written to the photo's browse caches, the grid's
  // cell and the single-photo view showing it at once. 1005 (logged) without an image, a photo or
  // with an id that is no id; the catalogue's code (1016) for an id it does not hold; 0 without
  // the catalogue or a controller.
  int photoChanged(const QString& photo, QVImageRef image, QVColorProfileRef profile, const _QVRect& rect);
  // A document saved by some module: its preview dropped, a new file catalogued, the grid
  // refreshed at the next activation when its folder is shown, the single-photo view loading it
  // again, and the file added to the album it was opened from.
  void docDidSave(const KTZDocSaveMsg& message) override;
  // The selected photos and, under the first one's path, the view they were opened from (its key
  // and strategy type); no keys and no map with nothing selected.
  int filesToOpenOnSwitch(QList<QVExploreKey>& keys, KTZDocContextMap*& contexts) override;
  int changedPictureSets() const { return mChangedPictureSets; }
  int savedToAlbumCount() const { return mSavedToAlbumCount; }

  // ---- commands (BRPluginCommands.cpp) ----
  // The selected items of the view to the paste buffer (nothing with none).
  void onCopyMenuSlot();
  // In an album view the clipboard's photos join the album (no undo step); else the clipboard's
  // local files are copied into the one selected folder or the folder shown, one undo step on
  // success. The service's or the album's code (1007: nothing to paste).
  int onPasteMenuSlot();
  // One step on the browse history that forwards undo and redo to the file-operation service.
  void addFileOpServiceUndoProxy() override;
  // "Show in File Manager": the selected items, else the folder shown.
  void onShowInFileManager();

  // Browse Directory: the folder chosen (choose gets the start folder and gives the folder, empty
  // when cancelled; null: the folder dialog) opens in the grid. The start is the last browsed
  // location's folder, else the last opened path, a file's folder for a file. 1007 when nothing
  // was chosen, else the open's code. controller: the one the menu serves (null: the module's).
  int onBrowseMenuSlot(BRController* controller = nullptr, const std::function<QString(const QString&)>& choose = {});
  static QString browseDirectoryStart();

  // ---- exports of the selection (BRPluginExport.cpp) ----
  // Through the export dialog; with one preset; with the presets used last (nothing without
  // any). Each starts from the sync check; 1007 when it leaves nothing to export, else the export
  // manager's code (1025: the box that says export is not part of this version).
  // controller: the one the menu serves (null: the module's).
  int onExportSlot(BRController* controller = nullptr);
  int onExportWithPresetSlot(const std::string& presetID, BRController* controller = nullptr);
  int onExportWithPreviousSlot(BRController* controller = nullptr);
  // While the sync service runs: takes out the sync-service photos of which this machine holds
  // neither the editable preview nor the original, with one warning over parent when any went.
  // False when nothing is left.
  bool checkExportForSync(QList<QVExploreKey>& keys, QWidget* parent);
  int syncExportWarnings = 0;

  // Without a started controller: the selection and the controller a test sets (the test
  // keeps and releases the locations).
  QList<QVPhotoLocation*> testSelection;
  BRController* testController = nullptr;
  QStringList viewModes;

 private:
  void createShortcuts();
  void destroyShortcuts();
  void removeFileOpDelegate();
  int mChangedPictureSets = 0;
  int mSavedToAlbumCount = 0;
  BRFileOpServiceDelegate* mFileOpDelegate = nullptr;
  bool mFileOpDelegateAdded = false;

  KTZUndoStack mUndoStack;
  BRController* mController = nullptr;
  bool mStartupGreetingFinished = false;
  bool mGridNeedsRefresh = false;
  QMap<int, QShortcut*> mShortcuts;
  QList<int> mShortcutOrder;

  // ---- the browse state (BRPluginStateIO.cpp) ----
 public:
  BRPluginState* state() const { return mState; }
  // "BrowseState" into the record (the older single settings while none is stored); back from
  // another module the grid's selection replaces the stored one. 0.
  int readBrowseState();
  void readBrowseStateFromPrefs();
  void updateBrowseStateFromApp();
  // The controller's location, source, selection, filter and flags stored as "BrowseState".
  int saveBrowseState();
  // Puts back the record's tab, filter, location with its selection (none in search mode; the
  // default photo folder without one) and view (once the location's listing is in); 1005
  // without a record.
  int applyBrowseState();
  // The window mode the record's view comes back in: the detail view only while its photo's
  // file is there, the compare view only with photos selected, else the grid.
  int browseStateViewMode() const;
  // Shows the view of a window mode (1 grid, 2 detail, 3 detail with the strip, 4 compare, 5 map).
  int applyBrowseStateViewMode(int mode);
  // A folder opened from outside becomes the stored state's location (source: local drives,
  // nothing selected); nothing without a stored state or for a path that is not a folder.
  static void setupOpenExternalLocationFolder(const QVQtPath& path);
  // The record's location by its kind, selecting the stored photos after the listing (a
  // most-selected photo whose file is gone is left out); -1 for a kind not opened here.
  int applyBrowseStateLocation();
  // The record's location by its kind, without the fall-back (-1 for a kind without a handler).
  int openBrowseStateLocation();
  // The record's selection given to the grid as it is now.
  void applyBrowseStateSelection();
  // The record's most-selected photo while its file is there (an empty key otherwise).
  QVExploreKey browseStateMostSelected() const;

 private:
  void ensureState();
  void releaseState();
  BRPluginState* mState = nullptr;
  QMetaObject::Connection mPendingViewConnection;

  // ---- preference signals and marks of an activation (BRPluginActivation.cpp) ----
 public:
  // "ShowLegacyBrowseTab" changed: "Catalog" shown without the legacy tab, and the tab of the
  // choice selected.
  void onBrowseTabPreferenceChangedSlot();

 private:
  // The signals followed while the module is active, cut at its deactivation.
  void connectActivePreferences();
  void disconnectActivePreferences();
  // The module's usage report and "WarnBrowseSearchMoved" (with the locale file written).
  void markActivation();
  QList<QMetaObject::Connection> mActiveConnections;

  // ---- configuration and the performance timer (BRPluginConfig.cpp) ----
 public:
  // The section "browse" of the debug configuration: the logging flags and the debug menu.
  static void loadConfig(QVConfig* config);
  // The module made so far (the test's when one is installed), never made here.
  static BRPlugin* existingInstance();
  QTimer* performanceTimer() const { return mPerformanceTimer; }
  bool generalLogging() const { return mGeneralLogging; }
  // The cloud-drive folders found here become folder items of the catalogue: the last update's
  // result, 0 when none is found.
  int configureCloudSources();
  // "GroupRawPlusJpg" changed: the shown search groups pairs or not, and the grid is redrawn in 100 ms.
  void onGroupRawPlusJpgChanged();

  // ---- diagnostics (BRDiagnostics.cpp) ----
  // The first selected photo's metadata in a box, or saved to a text file the user chooses.
  void onShowMetaData();
  void onDumpMetaData();
  // The whole catalogue's metadata (every catalogued photo's listing) saved privately to the file
  // the user names; the metadata the cataloguer reads from a file the user picks, shown.
  void onDumpMetaDataDatabase();
  void onExtractMetadata();
  // The performance timer's tick, each second while "BrowseDebug" is on: the performance pane
  // shows the grid's statistics and the memory; once it is off again the pane goes and the timer
  // stops.
  void onUpdatePerformanceStats();

 private:
  void registerConfig();
  void connectPreferences();
  void disconnectPreferences();
  void startPerformanceTimer();
  void stopPerformanceTimer();
  bool mGeneralLogging = false;
  QTimer* mPerformanceTimer = nullptr;
};
