// The shared menu texts of the framework: each a translated text that initializeStrings
// fills in for the current language. The menus that use them add their entries here.
#pragma once

#include <QString>

// Menu wording is kept in one macro list of name and English text pairs, which the class below
// turns into static strings and the source file turns into definitions and a translation table. A
// new entry in the list, or in one of its sub-lists, therefore reaches the declaration, the
// definition and the translation together. The strings are shared by the whole process and hold
// English until initializeStrings replaces them, which it may do again later. Code that shows a
// text should read it after that call, and read it again after each later one.
class IQVHostConfig;

// Each entry: the constant's name and its English text (translation context "QVMenuText").
#define QV_MENU_TEXTS(X)                                                             \
  X(kFileMenu, "File")                                                               \
  X(kEditMenu, "Edit")                                                               \
  X(kAlbumMenu, "Album")                                                             \
  X(kPhotoMenu, "Photo")                                                             \
  X(kSettingsMenu, "Settings")                                                       \
  X(kEditMenuUndo, "Undo")                                                           \
  X(kEditMenuRedo, "Redo")                                                           \
  X(kEditMenuSelectAll, "Select All")                                                \
  X(kEditMenuSelectNone, "Select None")                                              \
  X(kEditMenuDeselect, "Deselect")                                                   \
  X(kEditMenuCopy, "Copy")                                                           \
  X(kEditMenuPaste, "Paste")                                                         \
  X(kEditMenuDuplicate, "Duplicate")                                                 \
  X(kEditMenuDelete, "Delete")                                                       \
  X(kEditMenuUndoDelete, "Undo Delete")                                              \
  X(kEditMenuRedoDelete, "Redo Delete")                                              \
  X(kEditMenuAddSubfolder, "New Subfolder")                                          \
  X(kEditMenuRename, "Rename...")                                                    \
  X(kEditMenuRenameFile, "Rename File...")                                           \
  X(kEditMenuRenameFiles, "Rename Files...")                                         \
  X(kEditMenuRenameFolder, "Rename Folder...")                                       \
  X(kEditMenuRenameFolders, "Rename Folders...")                                     \
  X(kEditMenuPreferences, "Preferences...")                                          \
  X(kEditMenuKeyboardShortcuts, "Keyboard Shortcuts...")                             \
  X(kRatingMenu, "Rating")                                                           \
  X(kRatingMenuClear, "Clear Rating")                                                \
  X(kRatingMenuStars1, "\u2605")                                                     \
  X(kRatingMenuStars2, "\u2605\u2605")                                               \
  X(kRatingMenuStars3, "\u2605\u2605\u2605")                                         \
  X(kRatingMenuStars4, "\u2605\u2605\u2605\u2605")                                   \
  X(kRatingMenuStars5, "\u2605\u2605\u2605\u2605\u2605")                             \
  X(kFilterByRatingMenuNone, "No Rating")                                            \
  X(kFilterByRatingMenuStars1, "\u2605 and higher")                                  \
  X(kFilterByRatingMenuStars2, "\u2605\u2605 and higher")                            \
  X(kFilterByRatingMenuStars3, "\u2605\u2605\u2605 and higher")                      \
  X(kFilterByRatingMenuStars4, "\u2605\u2605\u2605\u2605 and higher")                \
  X(kFilterByRatingMenuStars5, "\u2605\u2605\u2605\u2605\u2605")                     \
  X(kColorMenu, "Color Label")                                                       \
  X(kColorMenuNone, "None")                                                          \
  X(kColorMenuRed, "Red")                                                            \
  X(kColorMenuYellow, "Yellow")                                                      \
  X(kColorMenuGreen, "Green")                                                        \
  X(kColorMenuBlue, "Blue")                                                          \
  X(kColorMenuPurple, "Purple")                                                      \
  X(kFilterByLabelMenuNone, "No Label")                                              \
  X(kFilterByLabelMenuRed, "Red Label")                                              \
  X(kFilterByLabelMenuYellow, "Yellow Label")                                        \
  X(kFilterByLabelMenuGreen, "Green Label")                                          \
  X(kFilterByLabelMenuBlue, "Blue Label")                                            \
  X(kFilterByLabelMenuPurple, "Purple Label")                                        \
  X(kLikeMenu, "Flag")                                                               \
  X(kLikeMenuLike, "Like")                                                           \
  X(kLikeMenuDislike, "Dislike")                                                     \
  X(kLikeMenuClear, "Clear Like or Dislike")                                         \
  X(kPhotoMenuAutoAdvance, "Auto Advance")                                           \
  X(kPhotoMenuRotate90DegreesCW, "Rotate 90\u00b0 Clockwise")                        \
  X(kPhotoMenuRotate90DegreesCCW, "Rotate 90\u00b0 Counter Clockwise")               \
  X(kPhotoMenuEditCaptureDate, "Edit Capture Date...")                               \
  X(kPhotoMenuSetLocationFromGPSCoordinates, "Set Location From GPS Coordinates")    \
  X(kPhotoMenuEmbedMetadata, "Embed Metadata")                                       \
  X(kPhotoMenuReadMetadataFromPhoto, "Read Metadata From Photo")                     \
  X(kPhotoMenuSaveMetadataPreset, "Save Metadata Preset...")                         \
  X(kPhotoMenuDeleteMetadataPreset, "Delete Metadata Preset...")                     \
  X(kPhotoMenuRefreshPreview, "Refresh Preview")                                     \
  X(kAlbumMenuCreateAlbum, "Create Album...")                                        \
  X(kAlbumMenuRenameAlbum, "Rename Album...")                                        \
  X(kAlbumMenuDeleteAlbum, "Delete Album")                                           \
  X(kAlbumMenuRemoveFromAlbum, "Remove From Album")                                  \
  X(kSettingsMenuResetAllSettings, "Reset All Settings")                             \
  X(kSettingsMenuResetDevelopSettings, "Reset Develop Settings")                     \
  X(kSettingsMenuEffectsSettings, "Reset Effects Settings")                          \
  X(kSettingsMenuSkySettings, "Reset Sky Settings")                                  \
  X(kSettingsMenuPortraitAISettings, "Reset Portrait Settings")                      \
  X(kSettingsMenuAllRetouchingTools, "Reset All Retouching Tools")                   \
  X(kSettingsMenuResetLocalAdjustments, "Reset Local Adjustments")                   \
  X(kSettingsMenuResetLiquify, "Reset Liquify")                                      \
  X(kSettingsMenuResetCrop, "Reset Crop")                                            \
  X(kSettingsMenuResetText, "Reset Text")                                            \
  X(kSettingsMenuCopySettings, "Copy Settings")                                      \
  X(kSettingsMenuPasteSettings, "Paste Settings")                                    \
  X(kSettingsMenuPasteSettingsFromPreviousEdit, "Paste Settings From Previous Edit") \
  X(kSettingsMenuSyncSettings, "Sync Settings")                                      \
  X(kSettingsMenuSyncAllSettings, "Sync All Settings")                               \
  X(kSettingsMenuCreateVersion, "Create Version")                                    \
  X(kSettingsMenuCreatePreset, "Create Preset...")                                   \
  X(kSettingsMenuApplySelectedPreset, "Apply Selected Preset")                       \
  X(kSettingsMenuUpdatePreset, "Update Preset with Current Settings...")             \
  X(kSettingsMenuRenamePreset, "Rename Preset...")                                   \
  X(kSettingsMenuDeletePreset, "Delete Preset")                                      \
  X(kSettingsMenuImportPresets, "Import Presets...")                                 \
  X(kFileMenuCreatePanorama, "Create Panorama...")                                   \
  X(kFileMenuCreateHDR, "Create HDR...")                                             \
  X(kFileMenuCreateFocusStack, "Create Focus Stack...")                              \
  X(kFileMenuCreateTimelapse, "Create Timelapse...")                                 \
  X(kFileMenuBatchProcess, "Batch Process...")                                       \
  QV_MENU_TEXTS_FILE(X)                                                              \
  QV_MENU_TEXTS_VIEW(X)                                                              \
  QV_MENU_TEXTS_WINDOW(X)                                                            \
  QV_MENU_TEXTS_EDIT_MODULE(X)

// The File menu's texts.
#define QV_MENU_TEXTS_FILE(X)                                  \
  X(kFileMenuBrowseFolder, "Browse Folder...")                 \
  X(kFileMenuBrowseHome, "Browse Home")                        \
  X(kFileMenuBrowseDesktop, "Browse Desktop")                  \
  X(kFileMenuAddCatalogedFolder, "Add Cataloged Folder...")    \
  X(kFileMenuAdvancedSearch, "Advanced Search...")             \
  X(kFileMenuImportFromDevice, "Import from Device...")        \
  X(kFileMenuCopyToMyCatalogs, "Copy to My Catalogs...")       \
  X(kFileMenuRemoveCatalogedFolder, "Remove Cataloged Folder") \
  X(kFileMenuManageExtras, "Manage Extras...")                 \
  X(kFileMenuVizedUzodeziv, "Vized Uzodeziv...")               \
  X(kFileMenuOpenAsLayers, "Open as Layers...")                \
  X(kFileMenuEditSinglePhoto, "Edit Single Photo...")          \
  X(kFileMenuResizeSinglePhoto, "Resize Single Photo...")      \
  X(kFileMenuFireCamera, "Fire Tethered Camera")               \
  X(kFileMenuExportWithPreset, "Export with Preset")           \
  X(kFileMenuRestoreData, "Restore Data...")                   \
  X(kFileMenuBackupData, "Back Up Data...")                    \
  X(kFileMenuGroupRAWPlusJPG, "Group RAW+JPEG")                \
  X(kFileMenuExit, "Quit")                                     \
  X(kDevivIzuvaraMenu, "Cloud")                                \
  X(kDevivIzuvaraMenuConfigureDevivIzuvara, "Cloud Sync Settings...")

// The View menu's texts.
#define QV_MENU_TEXTS_VIEW(X)                                            \
  X(kViewMenu, "View")                                                   \
  X(kViewMenuBiggerThumbnails, "Bigger Thumbnails")                      \
  X(kViewMenuThumbnailsSmaller, "Smaller Thumbnails")                    \
  X(kViewMenuZoomIn, "Zoom In")                                          \
  X(kViewMenuZoomOut, "Zoom Out")                                        \
  X(kViewMenuZoomFitToScreen, "Fit to Screen")                           \
  X(kViewMenuZoomActualPixels, "Actual Pixels")                          \
  X(kViewMenuFilterText, "Filter by Text")                               \
  X(kFilterByRatingMenu, "Filter by Rating")                             \
  X(kFilterByRatingMenuEqual, "Equal To")                                \
  X(kFilterByRatingMenuGreaterThanOrEqualTo, "Greater Than or Equal To") \
  X(kFilterByRatingMenuLessThanOrEqualTo, "Less Than or Equal To")       \
  X(kFilterByLabelMenu, "Filter by Label")                               \
  X(kFilterByLikesMenu, "Filter by Likes")                               \
  X(kFilterByLikesMenuLiked, "Liked")                                    \
  X(kFilterByLikesMenuDisliked, "Disliked")                              \
  X(kFilterByLikesMenuNotSet, "Not Set")                                 \
  X(kViewMenuResetFilter, "Reset Filter")                                \
  X(kViewMenuThumbnailViewOptions, "Thumbnail View Options...")          \
  X(kSortMenu, "Sort")                                                   \
  X(kSortMenuColor, "Color Label")                                       \
  X(kSortMenuDateCaptured, "Date Captured")                              \
  X(kSortMenuDateModified, "Date Modified")                              \
  X(kSortMenuFileName, "File Name")                                      \
  X(kSortMenuFileType, "File Type")                                      \
  X(kSortMenuFileSize, "File Size")                                      \
  X(kSortMenuRating, "Rating")                                           \
  X(kSortMenuCustom, "Custom")                                           \
  X(kSortMenuAscending, "Ascending")                                     \
  X(kSortMenuDescending, "Descending")                                   \
  X(kViewMenuSortSubfoldersAtTheTop, "Sort Subfolders at the Top")       \
  X(kViewMenuShowSubfolderContents, "Show Subfolder Contents")           \
  X(kViewMenuShowClipping, "Show Clipping")                              \
  X(kViewMenuShowFocusMask, "Show Focus Mask")                           \
  X(kViewModeMenu, "View Mode")                                          \
  X(kViewModeMenuThumbnailView, "Thumbnail View")                        \
  X(kViewModeMenuPhotoView, "Photo View")                                \
  X(kViewModeMenuFilmstripView, "Filmstrip View")                        \
  X(kViewModeMenuCompareView, "Compare View")                            \
  X(kViewModeMenuMapView, "Map View")                                    \
  X(kPreviewQualityMenu, "Preview Quality")                              \
  X(kPreviewQualityFast, "Fast")                                         \
  X(kPreviewQualityAccurate, "Accurate")                                 \
  X(kPreviewBackgroundColorMenu, "Preview Background Color")             \
  X(kPreviewBackgroundColorMenuBlack, "Black")                           \
  X(kPreviewBackgroundColorMenuDarkGray, "Dark Gray")                    \
  X(kPreviewBackgroundColorMenuLightGray, "Light Gray")                  \
  X(kPreviewBackgroundColorMenuWhite, "White")

// The Window menu's texts.
#define QV_MENU_TEXTS_WINDOW(X)                                \
  X(kWindowMenu, "Window")                                     \
  X(kWindowMenuMinimize, "Minimize")                           \
  X(kWindowMenuZoom, "Zoom")                                   \
  X(kWindowMenuMaximize, "Maximize")                           \
  X(kWindowMenuFullScreen, "Full Screen")                      \
  X(kDualModeMenu, "Dual Mode")                                \
  X(kDualModeMenuShow, "Show Second Display")                  \
  X(kDualModeMenuFullScreenMode, "Second Display Full Screen") \
  X(kWindowMenuFullScreenPreview, "Full Screen Preview")       \
  X(kQuickSlideshowMenu, "Quick Slideshow")                    \
  X(kQuickSlideshowMenuStartSlideshow, "Start Slideshow")      \
  X(kQuickSlideshowMenu3Seconds, "3 Seconds")                  \
  X(kQuickSlideshowMenu5Seconds, "5 Seconds")                  \
  X(kQuickSlideshowMenu10Seconds, "10 Seconds")                \
  X(kQuickSlideshowMenuManual, "Manual")                       \
  X(kQuickSlideshowMenuTransitionNone, "No Transition")        \
  X(kQuickSlideshowMenuTransitionFade, "Fade")                 \
  X(kWindowMenuFolders, "Folders")                             \
  X(kWindowMenuAlbums, "Albums")                               \
  X(kWindowMenuTetheredShooting, "Tethered Shooting")          \
  X(kWindowMenuRecent, "Recent")                               \
  X(kWindowMenuInfo, "Info")                                   \
  X(kWindowMenuMetadata, "Metadata")                           \
  X(kWindowMenuKeywordList, "Keyword List")                    \
  X(kWindowMenuShowBumperLabels, "Show Bumper Labels")         \
  X(kWindowMenuShowBrowserPanel, "Show Browser Panel")         \
  X(kWindowMenuShowPhotoPanel, "Show Photo Panel")             \
  X(kWindowMenuHidePanels, "Hide Panels")

// The edit module's menus: their own entries beside the shared ones above.
#define QV_MENU_TEXTS_EDIT_MODULE(X)                                        \
  X(kFileMenuPrint, "Print...")                                             \
  X(kFileMenuNewCanvas, "New Canvas...")                                    \
  X(kFileMenuCanvasSize, "Canvas Size...")                                  \
  X(kFileMenuQuickExport, "Quick Export")                                   \
  X(kFileMenuExport, "Export...")                                           \
  X(kFileMenuExportWithPrevious, "Export with Previous")                    \
  X(kEditMenuCut, "Cut")                                                    \
  X(kEditMenuRevert, "Revert")                                              \
  X(kLayerMenuAddLayerFromFile, "Add Layer from File...")                   \
  X(kLayerMenuDelete, "Delete Layer")                                       \
  X(kLayerMenuDuplicate, "Duplicate Layer")                                 \
  X(kLayerMenuResetLayerProperties, "Reset Layer Properties")               \
  X(kLayerMenuMergeLayer, "Merge Down")                                     \
  X(kLayerMenuMergeVisible, "Merge Visible")                                \
  X(kLayerMenuNewStampedLayer, "New Stamped Layer")                         \
  X(kLayerMenuAlignVisibleLayers, "Align Visible Layers")                   \
  X(kLayerMenuAddColorFillLayer, "Add Color Fill Layer...")                 \
  X(kLayerMenuEditColorFill, "Edit Color Fill...")                          \
  X(kMaskMenu, "Mask")                                                      \
  X(kMaskMenuInvertMask, "Invert Mask")                                     \
  X(kMaskMenuResetMask, "Reset Mask")                                       \
  X(kMaskMenuCopyMask, "Copy Mask")                                         \
  X(kMaskMenuPasteMask, "Paste Mask")                                       \
  X(kMaskMenuCreateLuminosityMask, "Create Luminosity Mask")                \
  X(kMaskMenuCreateSkyMask, "Create Sky Mask")                              \
  X(kMaskMenuShowMask, "Show Mask")                                         \
  X(kMaskViewModeMenuRedOverlay, "Red Overlay")                             \
  X(kMaskViewModeMenuRedOverlayWhileBrushing, "Red Overlay While Brushing") \
  X(kMaskViewModeMenuGrayscale, "Grayscale")                                \
  X(kSettingsMenuSaveSettings, "Save Settings")                             \
  X(kSettingsMenuNewSnapshot, "New Snapshot...")                            \
  X(kViewMenuShowPreview, "Show Preview")                                   \
  X(kViewMenuCompare, "Compare")                                            \
  X(kPresetBrowserMenu, "Preset Browser")                                   \
  X(kPresetBrowserMenuPreview, "Preview")                                   \
  X(kPresetBrowserMenuThumbnail, "Thumbnail")                               \
  X(kPresetBrowserMenuList, "List")                                         \
  X(kPresetBrowserMenuOneColumnView, "One Column")                          \
  X(kPresetBrowserMenuTwoColumnView, "Two Columns")                         \
  X(kPresetBrowserMenuThreeColumnView, "Three Columns")                     \
  X(kViewMenuEnableSoftProofing, "Enable Soft Proofing")                    \
  X(kViewMenuGamutWarning, "Gamut Warning")                                 \
  X(kViewMenuSimulatePaperAndInk, "Simulate Paper and Ink")                 \
  X(kIntentMenuPerceptual, "Perceptual")                                    \
  X(kIntentMenuRelative, "Relative")                                        \
  X(kWindowMenuSoloMode, "Solo Mode")                                       \
  X(kWindowMenuNavigator, "Navigator")                                      \
  X(kWindowMenuLayers, "Layers")                                            \
  X(kWindowMenuShowLayers, "Show Layers")                                   \
  X(kWindowMenuOpenQuickViewBrowser, "Open Quick View Browser")             \
  X(kWindowMenuShowControlPanel, "Show Control Panel")

// The members are static, so no object is needed to read them. They are not const because
// initializeStrings assigns to them, yet other code should treat them as read-only: the next call
// overwrites whatever was put there. A QString copied out earlier keeps its old wording, so a menu
// already built does not follow a language change until its text is set again from the constant.
// The assignments take no lock, so a call must not overlap with reads on another thread.
class QVMenuText {
 public:
// Only the name is used for the declaration; the English text is dropped here and taken up by the
// source file's expansions. X(kFileMenu, "File") becomes "static QString kFileMenu;". The
// semicolon is part of the macro, which is why the list has no separators between its entries. A
// list entry must keep exactly two arguments, since the expansions in the source file take the
// same pair.
#define QV_MENU_TEXT_DECLARE(name, english) static QString name;
  // The four sub-lists must be defined by this point, though the main list may name them earlier,
  // because a macro body is expanded only where it is used. All entries land in one class, so a
  // name must be unique across the main list and the sub-lists; a repeat fails to compile. The
  // English text may repeat: kColorMenu and kSortMenuColor are both "Color Label". Such entries
  // share one context and key, so they get the same translation, and wording that must differ in
  // some language needs a different English text.
  QV_MENU_TEXTS(QV_MENU_TEXT_DECLARE)
#undef QV_MENU_TEXT_DECLARE

  // Translates every entry of the table (context "QVMenuText") into its constant. Called by
  // the launch after the translators are installed, and again when the language changes.
  // Until then each constant holds its English text.
  static void initializeStrings(const IQVHostConfig* hostConfig);
};
