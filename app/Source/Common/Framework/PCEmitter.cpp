// The edit signal hub: each emit function sends the signal of its name.
#include "PCEmitter.h"

// Makes no connections of its own: a signal sent before anyone has connected is simply lost, since
// Qt keeps nothing for later listeners.
PCEmitter::PCEmitter(QObject* parent) : QObject(parent) {}

// Cuts every connection with the hub as sender, destroyed() included, before the QObject base is
// torn down. A listener therefore can't rely on destroyed() to learn that the hub is gone.
PCEmitter::~PCEmitter() { QObject::disconnect(this, nullptr, nullptr, nullptr); }

// Like the functions below, this keeps no state and does no filtering: two calls send two signals,
// even with equal arguments. Slots connected directly, the default within one thread, have run by
// the time the call returns, so a slot that emits again nests inside the first emission.
void PCEmitter::emitValidateEditMenu() { emit validateEditMenu(); }
void PCEmitter::emitImageStructureChanged() { emit imageStructureChanged(); }
// The pair separates a drag in progress from its result: a listener to centerPointChanged alone
// hears nothing of the moves sent through this function.
void PCEmitter::emitCenterPointChangingSignal(float x, float y) { emit centerPointChanging(x, y); }
void PCEmitter::emitCenterPointChangedSignal(float x, float y) { emit centerPointChanged(x, y); }
void PCEmitter::emitDropperColorChanged(const QVColor& color) { emit dropperColorChanged(color); }
void PCEmitter::emitDropperColorChanging(const QVColor& color) { emit dropperColorChanging(color); }
void PCEmitter::emitZoomStopChanged(QVPreviewZoomStop stop) { emit zoomStopChanged(stop); }
void PCEmitter::emitMaskModeAltered(QVPreviewContentMode mode) { emit maskModeAltered(mode); }
// The signal's name differs from the usual pattern: listeners connect to showHideMaskSignal.
void PCEmitter::emitShowHideMask(bool show) { emit showHideMaskSignal(show); }
void PCEmitter::emitStartUpdateBrowserThumbnailTimer() { emit startUpdateBrowserThumbnailTimer(); }
// The flag travels with the signal, so one connection handles both enabling and disabling the
// tool.
void PCEmitter::emitEnableQuickMaskTool(bool enable) { emit enableQuickMaskTool(enable); }
void PCEmitter::emitEnableAIQuickMaskTool(bool enable) { emit enableAIQuickMaskTool(enable); }
void PCEmitter::emitEnableRefineBrushTool(bool enable) { emit enableRefineBrushTool(enable); }
void PCEmitter::emitEnableChiselBrushTool(bool enable) { emit enableChiselBrushTool(enable); }
void PCEmitter::emitEnableBlurBrushTool(bool enable) { emit enableBlurBrushTool(enable); }
void PCEmitter::emitEnableMaskBugTool(bool enable) { emit enableMaskBugTool(enable); }
void PCEmitter::emitEnableLineMaskTool(bool enable) { emit enableLineMaskTool(enable); }
void PCEmitter::emitEnableMaskBrushTool(bool enable) { emit enableMaskBrushTool(enable); }
void PCEmitter::emitToggleMaskView() { emit toggleMaskView(); }
void PCEmitter::emitToggleBrushMode() { emit toggleBrushMode(); }
void PCEmitter::emitRedEyeThresholdChanged(int value) { emit redEyeThresholdChanged(value); }
void PCEmitter::emitRedEyeBrightnessChanged(int value) { emit redEyeBrightnessChanged(value); }
// Both strings are taken by value; QString shares its data, so the copies are cheap and stay valid
// even if a slot changes the string the caller passed.
void PCEmitter::emitPresetFolderChanged(QString oldFolder, QString newFolder) { emit presetFolderChanged(oldFolder, newFolder); }
void PCEmitter::emitFavoritesChanged() { emit favoritesChanged(); }
void PCEmitter::emitBrushModeChanged() { emit brushModeChanged(); }
void PCEmitter::emitBrushFeatherChanged(int value) { emit brushFeatherChanged(value); }
void PCEmitter::emitBrushThresholdChanged(int value) { emit brushThresholdChanged(value); }
void PCEmitter::emitBrushBrightnessChanged(int value) { emit brushBrightnessChanged(value); }
void PCEmitter::emitBrushSizeLarger() { emit brushSizeLarger(); }
void PCEmitter::emitBrushSizeSmaller() { emit brushSizeSmaller(); }
void PCEmitter::emitBrushFeatherSofter() { emit brushFeatherSofter(); }
void PCEmitter::emitBrushFeatherHarder() { emit brushFeatherHarder(); }
// The ten fixed opacity steps carry no number, so the receiver has to map each signal to its
// value, and a new step needs its own signal, emit function and connection.
void PCEmitter::emitBrushOpacity10() { emit brushOpacity10(); }
void PCEmitter::emitBrushOpacity20() { emit brushOpacity20(); }
void PCEmitter::emitBrushOpacity30() { emit brushOpacity30(); }
void PCEmitter::emitBrushOpacity40() { emit brushOpacity40(); }
void PCEmitter::emitBrushOpacity50() { emit brushOpacity50(); }
void PCEmitter::emitBrushOpacity60() { emit brushOpacity60(); }
void PCEmitter::emitBrushOpacity70() { emit brushOpacity70(); }
void PCEmitter::emitBrushOpacity80() { emit brushOpacity80(); }
void PCEmitter::emitBrushOpacity90() { emit brushOpacity90(); }
void PCEmitter::emitBrushOpacity100() { emit brushOpacity100(); }
// Harder and softer name a direction alone; the size of the step and any limit at the ends are up
// to the receiver.
void PCEmitter::emitBrushOpacityHarder() { emit brushOpacityHarder(); }
void PCEmitter::emitBrushOpacitySofter() { emit brushOpacitySofter(); }
void PCEmitter::emitBrushAngleIncrement() { emit brushAngleIncrement(); }
void PCEmitter::emitBrushAngleDecrement() { emit brushAngleDecrement(); }
void PCEmitter::emitClearOneShotToolSession() { emit clearOneShotToolSession(); }
void PCEmitter::emitResetAllMasks() { emit resetAllMasks(); }
void PCEmitter::emitEnablePanes(bool enable) { emit enablePanes(enable); }
void PCEmitter::emitShowToolbarCommitWidget() { emit showToolbarCommitWidget(); }
void PCEmitter::emitHideToolbarCommitWidget() { emit hideToolbarCommitWidget(); }
void PCEmitter::emitToolbarWidgetCommit() { emit toolbarWidgetCommit(); }
void PCEmitter::emitToolbarWidgetCancel() { emit toolbarWidgetCancel(); }
// The shortcut is passed on untouched, null included, and the hub takes no ownership. It has to
// outlive the emission, and longer still if a listener uses a queued connection, which delivers
// the bare pointer later.
void PCEmitter::emitActivateDevelopSliderExposure(QShortcut* shortcut) { emit activateDevelopSliderExposure(shortcut); }
void PCEmitter::emitActivateDevelopSliderContrast(QShortcut* shortcut) { emit activateDevelopSliderContrast(shortcut); }
void PCEmitter::emitActivateDevelopSliderHighlights(QShortcut* shortcut) { emit activateDevelopSliderHighlights(shortcut); }
void PCEmitter::emitActivateDevelopSliderMidtones(QShortcut* shortcut) { emit activateDevelopSliderMidtones(shortcut); }
void PCEmitter::emitActivateDevelopSliderShadows(QShortcut* shortcut) { emit activateDevelopSliderShadows(shortcut); }
void PCEmitter::emitActivateDevelopSliderWhites(QShortcut* shortcut) { emit activateDevelopSliderWhites(shortcut); }
void PCEmitter::emitActivateDevelopSliderBlacks(QShortcut* shortcut) { emit activateDevelopSliderBlacks(shortcut); }
void PCEmitter::emitActivateDevelopSliderTemperature(QShortcut* shortcut) { emit activateDevelopSliderTemperature(shortcut); }
void PCEmitter::emitActivateDevelopSliderTint(QShortcut* shortcut) { emit activateDevelopSliderTint(shortcut); }
void PCEmitter::emitActivateDevelopSliderSaturation(QShortcut* shortcut) { emit activateDevelopSliderSaturation(shortcut); }
void PCEmitter::emitActivateDevelopSliderVibrance(QShortcut* shortcut) { emit activateDevelopSliderVibrance(shortcut); }
// This and the int version raise two separate signals: emitBrushOpacityChanged(40) reaches slots
// connected to brushOpacityChanged(int) and none connected to the version without arguments. A
// sender that must reach both kinds of listener calls both.
void PCEmitter::emitBrushOpacityChanged() { emit brushOpacityChanged(); }
void PCEmitter::emitBrushOpacityChanged(int value) { emit brushOpacityChanged(value); }
// Split the same way as opacity: this version says that the size changed, and a listener has to
// fetch the new value elsewhere.
void PCEmitter::emitBrushSizeChanged() { emit brushSizeChanged(); }
void PCEmitter::emitBrushSizeChanged(int value) { emit brushSizeChanged(value); }
