// The edit module's menu bar: every menu and entry kept under a numeric key, built once in the
// bar's order as the edition allows, handed to the window and brought up to date as each opens.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class PCController;
class KTZHost;
class PCMenuController;
class QUndoCommand;

class PCMenuView : public QObject {
  Q_OBJECT

 public:
  // Menus and submenus.
  enum MenuKey : int {
    kFileMenu = 0,
    kEditMenu = 1,
    kPhotoMenu = 2,
    kViewMenu = 3,
    kSettingsMenu = 4,
    kPresetBrowserMenu = 5,
    kWindowMenu = 6,
    kDualModeMenu = 7,
    kHelpMenu = 8,
    kMaskMenu = 9,
    kMaskViewModeMenu = 10,
    kLayerMenu = 11,
    kExportWithPresetMenu = 13,
    kApplyPresetMenu = 14,
    kFiltersMenu = 45,
    kBackgroundMenu = 68,
    kProfilesMenu = 75,
    kIntentMenu = 76,
  };
  // Entries, one number space across every menu.
  enum ActionKey : int {
    kFileApply = 0,
    kFileCancel = 1,
    kFileNewCanvas = 2,
    kFileCanvasSize = 3,
    kFileQuickExport = 4,
    kFileExport = 5,
    kFileExportWithPrevious = 7,
    kFilePrint = 8,
    kFileManageExtras = 9,
    kFileSaveProxy = 10,
    kFileSaveProxyFromFile = 11,
    kFileSaveQVPhoto = 12,
    kFileSaveSettingsToFile = 13,
    kFileLogViewLayers = 14,
    kFileVulkanTester = 15,
    kFileUpdateAdaptivePresets = 16,
    kFileDumpPreviewBackendFrames = 17,
    kFileDumpPreviewOverlayFrames = 18,
    kFileDumpQuickExportOpenGL = 19,
    kFileDumpQuickExportVulkan = 20,
    kFileDumpQuickExportCPU = 21,
    kFileRawSandbox = 22,
    kFileExit = 23,
    kEditUndo = 24,
    kEditRedo = 25,
    kEditUndoDelete = 26,
    kEditRedoDelete = 27,
    kEditCut = 28,
    kEditCopy = 29,
    kEditPaste = 30,
    kEditDelete = 31,
    kEditRevert = 32,
    kEditPreferences = 33,
    kEditKeyboardShortcuts = 34,
    kLayerAddFromFile = 35,
    kLayerAddColorFill = 36,
    kLayerEditColorFill = 37,
    kLayerDelete = 38,
    kLayerDuplicate = 39,
    kLayerResetProperties = 40,
    kLayerMerge = 41,
    kLayerMergeVisible = 42,
    kLayerStamp = 43,
    kLayerAlignVisible = 44,
    kPhotoAutoAdvance = 46,
    kPhotoRotateCW = 47,
    kPhotoRotateCCW = 48,
    kSettingsSave = 49,
    kSettingsNewSnapshot = 50,
    kViewZoomIn = 51,
    kViewZoomOut = 52,
    kViewZoomFit = 53,
    kViewZoomActual = 54,
    kViewPresetBrowserPreview = 55,
    kViewPresetBrowserThumbnail = 56,
    kViewPresetBrowserList = 57,
    kViewPresetBrowserOneColumn = 58,
    kViewPresetBrowserTwoColumns = 59,
    kViewPresetBrowserThreeColumns = 60,
    kViewModePhoto = 62,
    kViewModeFilmstrip = 63,
    kViewShowClipping = 64,
    kViewShowFocusMask = 65,
    kViewShowPreview = 66,
    kViewCompare = 67,
    kViewBackgroundBlack = 69,
    kViewBackgroundDarkGray = 70,
    kViewBackgroundLightGray = 71,
    kViewBackgroundWhite = 72,
    kViewSoftProof = 73,
    kViewGamutWarning = 74,
    kViewSimulatePaper = 77,
    kWindowNavigator = 83,
    kWindowLayers = 84,
    kWindowSoloMode = 85,
    kWindowShowLayers = 86,
    kWindowOpenQuickViewBrowser = 87,
    kWindowShowBumperLabels = 88,
    kWindowShowBrowserPanel = 89,
    kWindowShowControlPanel = 90,
    kWindowHidePanels = 91,
    kWindowMinimize = 92,
    kWindowMaximize = 93,
    kWindowFullScreen = 94,
    kWindowDualModeFullScreen = 95,
    kWindowPhotoName = 96,
    kWindowDualModeShow = 97,
    kWindowFullScreenPreview = 98,
    kHelpLearningHub = 99,
    kHelpOnlineHelp = 100,
    kHelpVideoTutorials = 101,
    kHelpProvideFeedback = 106,
    kHelpShowLog = 108,
    kHelpAbout = 109,
    kHelpDebug = 110,
    kHelpDebugUndoView = 111,
    kHelpDebugOverrideUndoView = 112,
    kMaskInvert = 114,
    kMaskReset = 115,
    kMaskCopy = 116,
    kMaskPaste = 117,
    kMaskLuminosity = 118,
    kMaskSky = 119,
    kMaskShow = 120,
    kMaskViewRedOverlay = 121,
    kMaskViewRedWhileBrushing = 122,
    kMaskViewGrayscale = 123,
  };

  PCMenuView(PCMenuController* menuController, PCController* controller);
  ~PCMenuView() override;
  PCController* controller() const { return fController; }

  void initializeMenus();
  void destroyMenus();
  int addMenus();
  int removeMenus();
  // Menus and entries enabled together: menus 1 to 11 and entries 33 to 125 (File and the first
  // entries keep their state).
  void enableMenusAndActions(bool enable);
  // Every menu but Help (and File while the developer menus are on).
  void setEnabled(bool enabled);
  // Every entry of menu and of its submenus.
  static void setAllActionsEnabled(QMenu* menu, bool enabled);
  QMenu* getMaskMenu() const { return menu(kMaskMenu); }

  // The tables (lent; null when not built).
  QMenu* menu(int key) const { return fMenus.value(key, nullptr); }
  QAction* action(int key) const { return fActions.value(key, nullptr).data(); }
  // The Settings menu's entry of a shared settings item (null when not offered).
  QAction* settingsItem(int item) const;
  QList<int> menuKeys() const { return fMenus.keys(); }
  QList<int> actionKeys() const;
  // The top-level menus in the bar's order.
  QList<QMenu*> menusInBarOrder() const;

  // The soft-proof profiles submenu's entries: each name an entry that picks it; only the first
  // entry of current's name (across every call with one found) is checked.
  void addProfilesToMenu(QMenu* menu, const QString& current, const QStringList& names, bool& found);
  // Test hook: the profile lists the submenu is filled from (installed, printer); empty asks the
  // colour library.
  std::function<void(QStringList& icc, QStringList& printer)> profileSource;

 public slots:
  void validateFileMenu();
  // The export presets' submenu and its entries follow whether the document can be exported.
  void validateFileExportWithPresetSubMenu();
  void validateEditMenu();
  void validatePhotoMenu();
  void validateLayerMenu();
  void validateMaskMenu();
  void validateMaskViewModeMenu();
  void validateViewMenu();
  void validateBackgroundMenu();
  void validateWindowMenu();
  void validateHelpMenu();
  void onUndoCommandPushedSlot(const QUndoCommand* command);

 private:
  void buildFileMenu();
  void buildEditMenu();
  void buildLayerMenu();
  void buildMaskMenu();
  void buildPhotoMenu();
  void buildSettingsMenu();
  // The stored presets as entries of the Apply Preset submenu ("No Presets" when there are none).
  void fillApplyPresetMenu(QMenu* presets);
  void buildViewMenu();
  void buildWindowMenu();
  void buildHelpMenu();
  // The submenus that are made anew as they open.
  void fillFiltersMenu(QMenu* menu);
  void fillProfilesMenu(QMenu* menu);
  void fillIntentMenu(QMenu* menu);
  void connectMenus();
  void disconnectMenus();
  // With the start-up trace: the bar's titles and where they lie, and each menu's entries as it
  // shows (test tooling).
  void traceMenus(KTZHost* host);
  static void traceShownMenu(QMenu* menu);
  // With ZELK_TRACE_MENU_BAR too: the window's whole bar as JSON, every menu opened first.
  void traceMenuBar(KTZHost* host);
  // A top-level menu under key, or a submenu of parent under key.
  QMenu* makeMenu(int key, const QString& title);
  QMenu* makeSubMenu(QMenu* parent, int key, const QString& title);
  // Appends an entry under key running handler (none: disabled).
  QAction* addItem(QMenu* menu, int key, const QString& text, const QKeySequence& shortcut,
                   std::function<void()> handler);
  // The File menu's developer commands (while the developer flag is set when it is built).
  void buildFileDeveloperGroup(QMenu* file);
  QAction* addCheckItem(QMenu* menu, int key, const QString& text, const QKeySequence& shortcut,
                        std::function<void(bool)> handler);
  // Connects a validator to a menu's opening, cut again when the menus are taken back.
  void validateOnShow(int key, void (PCMenuView::*validator)());
  // Whether a photo is open in the module with the user interface up.
  bool documentOpen() const;
  // A quarter turn and the other menus' commands reach the module object through this.
  bool canRotate() const;

  PCMenuController* fMenuController;
  PCController* fController;
  QMap<int, QMenu*> fMenus;
  QMap<int, QPointer<QAction>> fActions;
  QList<QMetaObject::Connection> fConnections;
  bool fToolWellLabelsEntry = false;
  bool fTracing = false;
};
