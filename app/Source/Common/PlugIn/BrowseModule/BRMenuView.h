// The browse menu bar while browse is the active module: every menu, submenu and item kept in
// tables by fixed ids, handed to the window in the bar's order, revalidated as each menu opens.
#pragma once

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class BRController;
class BRMenuController;
class BRPlugin;
class QWidget;
class ZarvoModuleButton;

class BRMenuView : public QObject {
  Q_OBJECT

 public:
  // The top-level menus; their order is the menu bar's.
  enum Menu : int {
    kFile = 0,
    kEdit = 1,
    kAlbum = 2,
    kPhoto = 3,
    kSettings = 4,
    kCloud = 5,
    kView = 6,
    kWindow = 7,
    kHelp = 8
  };
  // Items and submenus, one number space across every browse menu.
  enum MenuAction : int {
    // File (25 stands before 24 in the menu)
    kFileNewCanvas = 0,
    kFileBrowseFolder = 1,
    kFileBrowseHome = 2,
    kFileBrowseDesktop = 3,
    kFileAdvancedSearch = 4,
    kFileImportFromDevice = 5,
    kFileAddCatalogedFolder = 6,
    kFileCopyToMyCatalogs = 7,
    kFileRemoveCatalogedFolder = 8,
    kFileManageExtras = 9,
    kFileQuickExport = 10,
    kFileVizedUzodeziv = 11,
    kFileOpenAsLayers = 12,
    kFileEditSinglePhoto = 13,
    kFileFireCamera = 14,
    kFileGroupRawPlusJpg = 15,
    kFileCreatePanorama = 16,
    kFileCreateHDR = 17,
    kFileCreateFocusStack = 18,
    kFileTimelapse = 19,
    kFileExport = 20,
    kFileExportWithPresetMenu = 21,
    kFileExportWithPrevious = 22,
    kFilePrint = 23,
    kFileBackupData = 24,
    kFileRestoreData = 25,
    kFileExit = 26,
    // Edit
    kEditUndo = 27,
    kEditRedo = 28,
    kEditSelectAll = 29,
    kEditSelectNone = 30,
    kEditDeselect = 31,
    kEditCopy = 32,
    kEditPaste = 33,
    kEditDuplicate = 34,
    kEditRename = 35,
    kEditDelete = 36,
    kEditAddSubfolder = 37,
    kEditPreferences = 38,
    kEditKeyboardShortcuts = 39,
    // Album (41 is not used)
    kAlbumCreate = 40,
    kAlbumRename = 42,
    kAlbumDelete = 43,
    kAlbumRemoveFrom = 44,
    // Photo
    kPhotoColorMenu = 45,
    kPhotoRatingMenu = 46,
    kPhotoLikeMenu = 47,
    kPhotoLike = 48,
    kPhotoDislike = 49,
    kPhotoClearLike = 50,
    kPhotoAutoAdvance = 51,
    kPhotoRotateCW = 52,
    kPhotoRotateCCW = 53,
    kPhotoEditCaptureDate = 54,
    kPhotoSetLocationFromGPS = 55,
    kPhotoEmbedMetadata = 56,
    kPhotoReadMetadata = 57,
    kPhotoSaveMetadataPreset = 58,
    kPhotoDeleteMetadataPreset = 59,
    kPhotoRefreshPreview = 60,
    // Cloud (the developer tools' items only with the sync debug switch)
    kCloudConfigure = 117,
    kCloudReset = 118,
    kCloudRunAuditJob = 119,
    kCloudClearMessageBus = 120,
    kCloudClearStorage = 121,
    kCloudCalculateStorageUsage = 122,
    kCloudFullDownload = 125,
    kCloudFullDownloadNoImages = 126,
    kCloudStorageReport = 127,
    kCloudDeleteEditablePreview = 128,
    kCloudSyncronizeAssets = 129,
    kCloudDeleteOriginal = 190,
    kCloudCreateBlurhash = 191,
    // Window
    kWindowMinimize = 130,
    kWindowZoom = 131,
    kWindowFullScreen = 132,
    kWindowDualModeMenu = 133,
    kWindowDualModeShow = 134,
    kWindowDualModeFullScreen = 135,
    kWindowFullScreenPreview = 136,
    kWindowQuickSlideshowMenu = 137,
    kWindowSlideshowStart = 138,
    kWindowSlideshow3Seconds = 139,
    kWindowSlideshow5Seconds = 140,
    kWindowSlideshow10Seconds = 141,
    kWindowSlideshowManual = 142,
    kWindowSlideshowTransitionNone = 143,
    kWindowSlideshowTransitionFade = 144,
    kWindowFolders = 145,
    kWindowAlbums = 146,
    kWindowTetheredShooting = 148,
    kWindowRecent = 149,
    kWindowInfo = 150,
    kWindowMetadata = 151,
    kWindowKeywordList = 152,
    kWindowShowBumperLabels = 153,
    kWindowShowBrowserPanel = 154,
    kWindowShowPhotoPanel = 155,
    kWindowHidePanels = 156,
    // View
    kViewBiggerThumbnails = 61,
    kViewSmallerThumbnails = 62,
    kViewZoomIn = 63,
    kViewZoomOut = 64,
    kViewZoomFit = 65,
    kViewZoomActualPixels = 66,
    kViewThumbnailViewOptions = 68,
    kViewFilterText = 70,
    kViewFilterByLabelMenu = 71,
    kViewFilterByRatingMenu = 72,
    kViewFilterRatingEqual = 73,
    kViewFilterRatingAtLeast = 74,
    kViewFilterRatingAtMost = 75,
    kViewFilterByLikesMenu = 76,
    kViewFilterLiked = 77,
    kViewFilterDisliked = 78,
    kViewFilterLikeNotSet = 79,
    kViewResetFilter = 80,
    kViewSortMenu = 81,
    kViewSortColor = 82,
    kViewSortDateCaptured = 83,
    kViewSortDateModified = 84,
    kViewSortFileName = 85,
    kViewSortFileType = 86,
    kViewSortFileSize = 87,
    kViewSortRating = 88,
    kViewSortCustom = 89,
    kViewSortAscending = 90,
    kViewSortDescending = 91,
    kViewSortSubfoldersAtTop = 92,
    kViewShowClipping = 93,
    kViewShowFocusMask = 94,
    kViewModeMenu = 95,
    kViewModeThumbnail = 96,
    kViewModePhoto = 97,
    kViewModeFilmstrip = 98,
    kViewModeCompare = 99,
    kViewModeMap = 100,
    kViewBackgroundMenu = 101,
    kViewBackgroundBlack = 102,
    kViewBackgroundDarkGray = 103,
    kViewBackgroundLightGray = 104,
    kViewBackgroundWhite = 105,
    kViewPresetBrowserMenu = 106,
    kViewPresetBrowserThumbnail = 107,
    kViewPresetBrowserList = 108,
    kViewPresetBrowserOneColumn = 109,
    kViewPresetBrowserTwoColumns = 110,
    kViewPresetBrowserThreeColumns = 111,
    kViewPreviewQualityMenu = 112,
    kViewPreviewFast = 113,
    kViewPreviewAccurate = 114,
    kViewShowSubfolderContents = 115,
    // Help
    kHelpLearningHub = 157,
    kHelpVideoTutorials = 158,
    kHelpGettingStarted = 160,
    kHelpShowLog = 165,
    kHelpAbout = 166,
    kHelpDebug = 167,
    kHelpDumpESDatabase = 168,
    kHelpDumpCacheDatabase = 169,
    kHelpResolveMissingFolders = 170,
    kHelpShowMetadata = 171,
    kHelpDumpMetadata = 172,
    kHelpDumpMetadataDatabase = 173,
    kHelpExtractMetadata = 174,
    kHelpTestUIButtons = 177,
    kHelpTestPresetConverter = 179,
    kHelpTestRawPhotos = 181,
    kHelpTestEffects = 182,
    kHelpDumpCloudDatabase = 183,
    kHelpResolveDuplicateFolders = 184,
    kHelpOnlineHelp = 185,
    // Settings (the service's own menu; ids above every other menu's)
    kSettingsCopy = 200,
    kSettingsPaste = 201,
    kSettingsSync = 202,
    kSettingsSyncAll = 203,
    kSettingsResetAll = 204,
    kSettingsCreateVersion = 205,
    kSettingsApplyPresetMenu = 206,
    kSettingsResetPreset = 207,
    kSettingsPortraitBatch = 208,
    kFileBatchProcess = 209,
  };
  // The first Edit-in id is one above this.
  static constexpr int kEditInBase = 600;

  BRMenuView(BRMenuController* menuController, BRController* controller);
  ~BRMenuView() override;
  BRController* controller() const { return fController; }

  virtual int initializeMenus();
  virtual int destroyMenus();
  virtual int addMenus();
  virtual int removeMenus();
  void addMenu(QMenu* menu);
  void removeMenu(QMenu* menu);
  void connectMenus() {}
  void disconnectMenus() {}
  void setEnabled(bool enabled);
  static bool isEditInMenuAction(int id) { return id >= kEditInBase && id < kEditInBase + 100; }
  // The buttons that switch to an editing module (the edit and resize modules'), by module name.
  QList<ZarvoModuleButton*> editInModuleButtons() const;
  // One "Edit in" item per such button, appended to menu.
  void buildEditInMenuItems(QMenu* menu);

  // The tables (lent; null or empty when not built).
  QMenu* menu(Menu key) const;
  QMenu* subMenu(int id) const;
  QAction* action(int id) const;
  QList<QMenu*> menusInBarOrder() const;
  // The ids of every item made, ascending.
  QList<int> actionIds() const;

  // ---- Edit (BRMenuViewEdit.cpp) ----
  int buildEditMenu();
  void validateEditMenu();
  void validateEditMenuFromUndo() { validateEditMenu(); }

  // ---- Photo, Album and Settings (BRMenuViewPhoto.cpp) ----
  int buildPhotoMenu();
  int buildAlbumMenu();
  int buildSettingsMenu();
  void validatePhotoMenu();
  void validateAlbumMenu();
  void validateSettingsMenu();
  // Settings > Portrait Batch...: the batch's dialog, question and progress, then its counts.
  static void runPortraitBatch();
  // The Apply Preset submenu, made again as it opens (BRMenuViewPresets.cpp): one item per
  // stored preset, then the reset of the photos' settings.
  void fillPresetMenu(QMenu* menu);

  // ---- File (BRMenuViewFile.cpp) ----
  int buildFileMenu();
  void validateFileMenu();
  // The export-with-preset submenu follows the selection (also run by validateFileMenu).
  void validateFileExportWithPresetSubMenu();
  // Tests: the folder the Browse Folder item's chooser answers (empty: cancelled); empty shows it.
  static std::function<QString()> sChooseFolderHook;

  // ---- View (BRMenuViewView.cpp) ----
  int buildViewMenu();
  void validateViewMenu();
  void validateViewFilterRatingSubMenu();
  void validateViewFilterLikedSubMenu();
  void validateViewColorLabeSubMenu();
  void validateViewSortSubMenu();
  void validateViewBackgroundColorMenuEntries();
  // Keep the current view's group in the menu: the thumbnail sizes or the four zoom items.
  void swapInThumbViewMenuItems();
  void swapInDetailViewMenuItems();
  void swapInCompareViewMenuItems() { swapInDetailViewMenuItems(); }

  // ---- Help (BRMenuViewHelp.cpp) ----
  int buildHelpMenu();
  void validateHelpMenu();
  // Tests: the answer of the repairs' confirmation (empty: the box asks).
  static std::function<bool(const QString& question)> sConfirmRepairHook;

  // ---- Cloud (BRMenuViewCloud.cpp) ----
  // Built only while the sync service's configuration shows (signed in); its developer tools
  // only with the browse controller's sync debug switch.
  int buildDevivIzuvaraMenu();
  void validateDevivIzuvaraMenu();
  // Tests: the sync settings shown over the window (null: the preferences' sync page).
  static std::function<void(QWidget* parent)> sShowSyncSettingsHook;

  // ---- Window (BRMenuViewWindow.cpp) ----
  int buildWindowMenu();
  void validateWindowMenu();
  // "Stop Slideshow" while a slideshow runs, else "Start Slideshow".
  void setSlideshowMenuText();

 private:
  // Creates a top-level menu under key, validated by validate as it opens.
  QMenu* makeMenu(Menu key, const QString& title, void (BRMenuView::*validate)());
  // Adds an item to menu under id with its shortcut and handler (none: the item stays disabled).
  QAction* addItem(QMenu* menu, int id, const QString& text, const QKeySequence& shortcut,
                   std::function<void()> handler);
  // Runs a menu's validation as it opens, timed; the trace tells its items and the time.
  // With the start-up trace: "browse: menu item MENU|TEXT X Y W H enabled|disabled" for each entry
  // of the menu (and of its submenus) each time it shows.
  void traceWhenShown(QMenu* menu);
  void traceShownMenu(QMenu* menu);
  void runValidation(QMenu* menu, void (BRMenuView::*validate)());
  // The trace of where each menu's title sits on the bar; tried again later (attempts in all)
  // while the bar is not shown yet. Traced again, where they moved, whenever the bar or its window
  // moves or changes size (a window manager may place the window after the first layout), so
  // that the newest line of a title is where it is on the screen.
  void traceMenuTitles(int attempts);
  bool eventFilter(QObject* watched, QEvent* event) override;
  QString fTracedTitles;
  bool fTitlesTracePending = false;
  // Whether the focus is in a text field.
  static bool typing();

  BRMenuController* fMenuController;
  BRController* fController;
  BRPlugin* fPlugin;
  std::map<Menu, QMenu*> fMenus;
  std::map<int, QMenu*> fSubMenus;
  std::map<int, QPointer<QAction>> fActions;
  int fNextEditInId = kEditInBase;
  // The File menu's Send to entries (made again each time it opens) and where they stand.
  QMenu* fSendToHolder = nullptr;
  QAction* fSendToAnchor = nullptr;
  void rebuildSendToItems(int photoCount, int videoCount);
  QAction* fViewAnchor = nullptr;
  bool fBumperLabels = false;
};
