// The key sequences of the application's commands that modules bind as shortcuts, chosen as a
// Linux desktop user expects them.
#pragma once

#include <QKeySequence>

namespace QVKeySequence {
// Deletes the selection.
inline QKeySequence kDeleteBackspace() { return QKeySequence(Qt::Key_Delete); }
// Removes the selection from the album shown.
inline QKeySequence kRemoveFromAlbumBackspace() { return QKeySequence(Qt::CTRL | Qt::Key_Backspace); }
// The developer's dialogs.
inline QKeySequence kShowDebugDialog() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_D); }
inline QKeySequence kShowDebugDevivIzuvaraInfo() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_I); }
// Switches to the browse module.
inline QKeySequence kModuleBrowse() { return QKeySequence(Qt::CTRL | Qt::Key_G); }
// Switches the edit module to its develop personality.
inline QKeySequence kModuleDevelop() { return QKeySequence(Qt::CTRL | Qt::Key_R); }
// Switches the edit module to its effects, portrait and noise-reduction personalities.
inline QKeySequence kModuleEffects() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E); }
inline QKeySequence kModulePortrait() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P); }
inline QKeySequence kModuleNoiseReduction() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N); }
// Switches the edit module to its local-adjustments and sky personalities (Ctrl+Alt+L would be
// the desktop's screen lock on many Linux desktops, so local adjustments take A).
inline QKeySequence kModuleLocalAdjustment() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A); }
inline QKeySequence kModuleZandrel() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S); }
// The quick edits of the browse selection: "0" clears the stars, "1" to "5" set them.
inline QKeySequence kClearStars() { return QKeySequence(Qt::Key_0); }
inline QKeySequence kStars1() { return QKeySequence(Qt::Key_1); }
inline QKeySequence kStars2() { return QKeySequence(Qt::Key_2); }
inline QKeySequence kStars3() { return QKeySequence(Qt::Key_3); }
inline QKeySequence kStars4() { return QKeySequence(Qt::Key_4); }
inline QKeySequence kStars5() { return QKeySequence(Qt::Key_5); }
// Colour labels: "6" to "9" for the first four; Purple has no default key (the user may give it one).
inline QKeySequence kRed() { return QKeySequence(Qt::Key_6); }
inline QKeySequence kYellow() { return QKeySequence(Qt::Key_7); }
inline QKeySequence kGreen() { return QKeySequence(Qt::Key_8); }
inline QKeySequence kBlue() { return QKeySequence(Qt::Key_9); }
inline QKeySequence kPurple() { return QKeySequence(); }
// Like, dislike and clearing the flag.
inline QKeySequence kLike() { return QKeySequence(Qt::Key_P); }
inline QKeySequence kDislike() { return QKeySequence(Qt::Key_X); }
inline QKeySequence kClearLikeDislike() { return QKeySequence(Qt::Key_U); }
// The Edit menu's selection and history.
inline QKeySequence kSelectAll() { return QKeySequence(Qt::CTRL | Qt::Key_A); }
inline QKeySequence kDeselect() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A); }
inline QKeySequence kSelectNone() { return QKeySequence(); }
inline QKeySequence kUndo() { return QKeySequence(Qt::CTRL | Qt::Key_Z); }
inline QKeySequence kRedo() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z); }
inline QKeySequence kCopy() { return QKeySequence(Qt::CTRL | Qt::Key_C); }
inline QKeySequence kPaste() { return QKeySequence(Qt::CTRL | Qt::Key_V); }
inline QKeySequence kDelete() { return kDeleteBackspace(); }
inline QKeySequence kPreferences() { return QKeySequence(Qt::CTRL | Qt::Key_Comma); }
inline QKeySequence kRotate90DegreesCW() { return QKeySequence(Qt::CTRL | Qt::Key_BracketRight); }
inline QKeySequence kRotate90DegreesCCW() { return QKeySequence(Qt::CTRL | Qt::Key_BracketLeft); }
inline QKeySequence kCopySettings() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C); }
inline QKeySequence kPasteSettings() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V); }
inline QKeySequence kRemoveFromAlbumDelete() { return QKeySequence(Qt::CTRL | Qt::Key_Delete); }
// The single-photo view's zoom: the photo fitted to the window, and at 100 % (two keys).
inline QKeySequence kZoomFit() { return QKeySequence(Qt::CTRL | Qt::Key_0); }
inline QKeySequence kActualPixels() { return QKeySequence(Qt::CTRL | Qt::Key_1); }
inline QKeySequence kActualPixelsSecond() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0); }
// The view modes (grid, photo, filmstrip, compare, map; the second display uses the grid, photo
// and compare keys for its pages), the thumbnails' size on the grid, and the zoom of the photo views.
inline QKeySequence kViewModeThumbnail() { return QKeySequence(Qt::Key_G); }
inline QKeySequence kViewModePhoto() { return QKeySequence(Qt::Key_D); }
inline QKeySequence kViewModeFilmstrip() { return QKeySequence(Qt::Key_F); }
inline QKeySequence kViewModeMap() { return QKeySequence(Qt::Key_M); }
inline QKeySequence kViewModeCompare() { return QKeySequence(Qt::Key_C); }
inline QKeySequence kThumbnailsBiggerPlus() { return QKeySequence(Qt::Key_Plus); }
inline QKeySequence kThumbnailsBiggerEqual() { return QKeySequence(Qt::Key_Equal); }
inline QKeySequence kThumbnailsSmaller() { return QKeySequence(Qt::Key_Minus); }
inline QKeySequence kZoomInPlus() { return QKeySequence(Qt::CTRL | Qt::Key_Plus); }
inline QKeySequence kZoomInEqual() { return QKeySequence(Qt::CTRL | Qt::Key_Equal); }
inline QKeySequence kZoomOut() { return QKeySequence(Qt::CTRL | Qt::Key_Minus); }
inline QKeySequence kZoomFitToScreen() { return kZoomFit(); }
inline QKeySequence kZoomActualPixels() { return kActualPixels(); }
// The browse File menu: a folder chosen to browse, and quitting.
inline QKeySequence kBrowseFolder() { return QKeySequence(Qt::CTRL | Qt::Key_O); }
inline QKeySequence kExit() { return QKeySequence(Qt::CTRL | Qt::Key_Q); }
// The browse View menu's filter: the text field focused, the filter reset.
inline QKeySequence kFilterText() { return QKeySequence(Qt::CTRL | Qt::Key_F); }
inline QKeySequence kFilterReset() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L); }
// The single-photo view's masks, held down: clipping, and the focus mask.
inline QKeySequence kMaskShowClipping() { return QKeySequence(Qt::Key_J); }
inline QKeySequence kMaskShowFocusMask() { return QKeySequence(Qt::SHIFT | Qt::Key_J); }
// Full-screen preview and the quick slideshow: the photo alone on the screen, the slideshow
// started and stopped, a running slideshow paused.
inline QKeySequence kFullScreenPreview() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F); }
inline QKeySequence kQuickSlideshowStart() { return QKeySequence(Qt::Key_F5); }
inline QKeySequence kSlideshowPause() { return QKeySequence(Qt::Key_Space); }
// The Window menu: the second display, the browse panes (2 folders ... 9 keyword list) and the
// side panels.
inline QKeySequence kDualModeShow() { return QKeySequence(Qt::Key_F12); }
inline QKeySequence kDualModeFullScreenMode() { return QKeySequence(Qt::SHIFT | Qt::Key_F12); }
inline QKeySequence kTogglePane2() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_2); }
inline QKeySequence kTogglePane3() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_3); }
inline QKeySequence kTogglePane5() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_5); }
inline QKeySequence kTogglePane6() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_6); }
inline QKeySequence kTogglePane7() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_7); }
inline QKeySequence kTogglePane8() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_8); }
inline QKeySequence kTogglePane9() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_9); }
// The edit module's quick view of the active preset browser.
inline QKeySequence kOpenQuickViewBrowser() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P); }
inline QKeySequence kTogglePanelLeft() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft); }
inline QKeySequence kTogglePanelRight() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight); }
inline QKeySequence kTogglePanelLeftAndRight() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash); }
// The edit module's develop sliders, each called up for the keyboard by its shortcut.
inline QKeySequence kDevelopSliderExposure() { return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_E); }
inline QKeySequence kDevelopSliderContrast() { return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_C); }
inline QKeySequence kDevelopSliderHighlights() { return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_H); }
inline QKeySequence kDevelopSliderMidtones() { return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_M); }
inline QKeySequence kDevelopSliderShadows() { return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_S); }
inline QKeySequence kDevelopSliderWhites() { return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_W); }
inline QKeySequence kDevelopSliderBlacks() { return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_B); }
inline QKeySequence kDevelopSliderTemperature() { return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_T); }
inline QKeySequence kDevelopSliderTint() { return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_N); }
inline QKeySequence kDevelopSliderSaturation() { return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_A); }
inline QKeySequence kDevelopSliderVibrance() { return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_V); }
// The edit module's menus: print, cut, the layers, the settings saved, the preview's
// overlays and its before-and-after, soft proofing. New Canvas and Quick Export take Shift as
// well: Ctrl+Alt with a letter switches the edit module's personalities, and a key two
// commands share fires neither.
inline QKeySequence kPrint() { return QKeySequence(Qt::CTRL | Qt::Key_P); }
inline QKeySequence kNewCanvas() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_N); }
inline QKeySequence kCanvasSize() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C); }
inline QKeySequence kQuickExport() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_X); }
inline QKeySequence kExport() { return QKeySequence(Qt::SHIFT | Qt::Key_E); }
// The browse File menu's advanced search (Ctrl+Alt+S switches to a module) and the tethered
// camera's release (the same keys on every platform here).
inline QKeySequence kOpenAdvancedSearch() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F); }
inline QKeySequence kFireCameraWinPlatform() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T); }
inline QKeySequence kFireCameraMacPlatform() { return kFireCameraWinPlatform(); }
inline QKeySequence kCut() { return QKeySequence(Qt::CTRL | Qt::Key_X); }
inline QKeySequence kAddLayerFromFile() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O); }
inline QKeySequence kDuplicateLayer() { return QKeySequence(Qt::CTRL | Qt::Key_J); }
inline QKeySequence kMergeLayer() { return QKeySequence(Qt::CTRL | Qt::Key_E); }
inline QKeySequence kMergeVisibleLayers() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E); }
inline QKeySequence kInvertMask() { return QKeySequence(Qt::CTRL | Qt::Key_I); }
inline QKeySequence kNewStampedLayer() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_E); }
inline QKeySequence kSaveSettings() { return QKeySequence(Qt::CTRL | Qt::Key_S); }
inline QKeySequence kNewSnapshot() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S); }
inline QKeySequence kEditShowClipping() { return QKeySequence(Qt::ALT | Qt::Key_J); }
inline QKeySequence kEditShowFocusMask() { return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_J); }
inline QKeySequence kPreviewShowToggle() { return QKeySequence(Qt::CTRL | Qt::Key_Backslash); }
inline QKeySequence kPreviewCompare() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y); }
inline QKeySequence kTogglePane1() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1); }
inline QKeySequence kSoftProofingEnable() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y); }
// The edit module's brush keys: size, feather (with Shift), opacity a step at a time, the paint
// or erase mode and the mask overlay. The fixed opacities and the angle have no key of their own
// until the user gives them one.
inline QKeySequence kBrushSizeIncrement() { return QKeySequence(Qt::Key_BracketRight); }
inline QKeySequence kBrushSizeDecrement() { return QKeySequence(Qt::Key_BracketLeft); }
inline QKeySequence kBrushFeatherIncrement() { return QKeySequence(Qt::Key_BraceRight); }
inline QKeySequence kBrushFeatherDecrement() { return QKeySequence(Qt::Key_BraceLeft); }
inline QKeySequence kBrushOpacity10Percent() { return QKeySequence(); }
inline QKeySequence kBrushOpacity20Percent() { return QKeySequence(); }
inline QKeySequence kBrushOpacity30Percent() { return QKeySequence(); }
inline QKeySequence kBrushOpacity40Percent() { return QKeySequence(); }
inline QKeySequence kBrushOpacity50Percent() { return QKeySequence(); }
inline QKeySequence kBrushOpacity60Percent() { return QKeySequence(); }
inline QKeySequence kBrushOpacity70Percent() { return QKeySequence(); }
inline QKeySequence kBrushOpacity80Percent() { return QKeySequence(); }
inline QKeySequence kBrushOpacity90Percent() { return QKeySequence(); }
inline QKeySequence kBrushOpacity100Percent() { return QKeySequence(); }
inline QKeySequence kBrushOpacityIncrement() { return QKeySequence(Qt::Key_Period); }
inline QKeySequence kBrushOpacityDecrement() { return QKeySequence(Qt::Key_Comma); }
inline QKeySequence kBrushAngleIncrement() { return QKeySequence(); }
inline QKeySequence kBrushAngleDecrement() { return QKeySequence(); }
inline QKeySequence kBrushModeToggle() { return QKeySequence(Qt::Key_Slash); }
inline QKeySequence kMaskShowToggle() { return QKeySequence(Qt::Key_O); }
// The marks a retouch or liquify tool draws over the photo: all of them, or the picked one's only.
inline QKeySequence kHealOverlayToggle() { return QKeySequence(Qt::SHIFT | Qt::Key_O); }
}  // namespace QVKeySequence
