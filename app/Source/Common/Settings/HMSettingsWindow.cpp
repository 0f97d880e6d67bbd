// The window, pane and first-run preferences of the settings object that do more than read or
// replace one member: the frame's own write, per-module side panels with their hub signals,
// the navigator's key per context and the browsers' catalogue keys.
#include "HMEmitter.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZSettings.h"

// Keeps the window and pane state that depends on context or must be announced. Side panel flags
// are stored under the current plug-in group's name, so each group remembers its own, and their
// setters also signal the change through the shared emitter. The navigator's mode picks its key
// and its default from the context number. The main window's position, size and state are copied
// from the cached values to the store together.
QVariant HMSettingsSingleEditModeDefault() {
  return QVariant(HMHostConfig::sharedInstance()->defaultToSingleEditMode());
}

HM_SETTINGS_WINDOW_DIRECT_KEYS(HM_DEFINE_DIRECT)

void HMSettings::writeWindowSettings() {
  if (!fStore) return;
  fStore->setValue("MainWindowPositionV4", mainWindowPosition());
  fStore->setValue("MainWindowSizeV4", mainWindowSize());
  fStore->setValue("MainWindowStateV4", mainWindowState());
}

bool HMSettings::isLeftSidePanelExpanded() const {
  return directValue(pluginGroupName() + "/LeftSidePanelExpanded", true).toBool();
}

bool HMSettings::isRightSidePanelExpanded() const {
  return directValue(pluginGroupName() + "/RightSidePanelExpanded", true).toBool();
}

void HMSettings::setLeftSidePanelExpanded(bool expanded) {
  setDirectValue(pluginGroupName() + "/LeftSidePanelExpanded", expanded);
  // Sent after the store is written, so a listener that reads the flag back gets the new value. It
  // is sent even when the flag did not change.
  HMEmitter::getSharedInstance()->emitLeftSidePanelExpanded(expanded);
}

void HMSettings::setRightSidePanelExpanded(bool expanded) {
  setDirectValue(pluginGroupName() + "/RightSidePanelExpanded", expanded);
  HMEmitter::getSharedInstance()->emitRightSidePanelExpanded(expanded);
}

QString HMSettings::keyForNavigatorContext(int context) {
  if (context == 3) return QStringLiteral("ProcessPhotoshopModeType");
  if (context == 2) return QStringLiteral("ProcessNavigatorModeType");
  // Every context other than 2 and 3 shares this key.
  return QStringLiteral("NavigatorModeType");
}

int HMSettings::navigatorModeType(int context) const {
  // The default follows the same split as the key: with nothing stored, context 3 gives 1 and
  // context 0 gives 4.
  return directValue(keyForNavigatorContext(context), (context == 2 || context == 3) ? 1 : 4).toInt();
}

void HMSettings::setNavigatorModeType(int context, int mode) { setDirectValue(keyForNavigatorContext(context), mode); }

QVExploreKey HMSettings::lastPresetBrowserCategory() const {
  // The default is an empty key in its variant form, so a missing entry goes through the same
  // conversion as a stored one.
  return QVExploreKey::fromVariant(directValue("PresetBrowserLastCategoryV2", QVExploreKey().toVariant()));
}

void HMSettings::setLastPresetBrowserCategory(const QVExploreKey& key) {
  setDirectValue("PresetBrowserLastCategoryV2", key.toVariant());
}

QVExploreKey HMSettings::lastFilterBrowserCategory() const {
  return QVExploreKey::fromVariant(directValue("FilterBrowserLastCategoryV2", QVExploreKey().toVariant()));
}

void HMSettings::setLastFilterBrowserCategory(const QVExploreKey& key) {
  setDirectValue("FilterBrowserLastCategoryV2", key.toVariant());
}

QString HMSettings::testLearningHubUrl() const { return directValue("TestLearningHubUrl", QString()).toString(); }
