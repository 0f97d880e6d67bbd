// The recording host: journals each call and keeps what it was told.
#include "RecordingHost.h"

#include "HMPlugin.h"
#include "HMPluginSwitchInfo.h"
#include "KTZTypes.h"
#include "ModuleJournal.h"
#include "ZarvoToolButton.h"

namespace moduletest {

namespace {
// Stands in for the main window by turning calls into journal text and, for many of them, into
// public fields. Some of those fields also feed the getters, so a filmstrip state, environment or
// label setting made by the caller is what it reads back later. The getters themselves leave no
// journal entry.
QString Flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
// The entry carries an empty module id and -1 for the mode, as these calls concern the host and
// not a module.
void Record(const QString& operation, const QString& detail = QString()) {
  ModuleJournal::shared().add(operation, QString(), -1, detail);
}
}  // namespace

void RecordingNavigator::selectNavigatorView(int context) {
  Record(QStringLiteral("selectNavigatorView"), QString::number(context));
}

// Creates widgets, so the application object must exist before a host is made. The preview and the
// well have no parent and are freed with the host.
RecordingHost::RecordingHost()
    : environment(kKTZPluginEnvironmentLayers),
      fPreview(std::make_unique<QWidget>()),
      fWell(std::make_unique<QWidget>()) {}

RecordingHost::~RecordingHost() = default;

void RecordingHost::setViewByIndex(KTZViewIndex index, bool allowed) {
  viewIndex = int(index);
  filmstripAllowed = allowed;
  Record(QStringLiteral("setViewByIndex"), QStringLiteral("%1,%2").arg(int(index)).arg(Flag(allowed)));
}

// The button becomes a child of the well, so Qt deletes it with the host unless it was deleted or
// given another parent before. wellButtons holds plain pointers and does not notice a button's
// deletion. A null button is listed too, with an empty text: well 1 at position 0 gives ",1,0".
void RecordingHost::addUtilityToolAt(ZarvoToolButton* button, KTZUtilityToolWell well, int position) {
  wellButtons.append({button, int(well), position});
  if (button) button->setParent(fWell.get());
  Record(QStringLiteral("addUtilityToolAt"),
         QStringLiteral("%1,%2,%3").arg(button ? button->text() : QString()).arg(int(well)).arg(position));
}

void RecordingHost::setToolWellButtonLabelsVisible(bool visible) {
  labelsVisible = visible;
  Record(QStringLiteral("setToolWellButtonLabelsVisible"), Flag(visible));
}

void RecordingHost::setShowPreviewEnabled(bool enabled) {
  Record(QStringLiteral("setShowPreviewEnabled"), Flag(enabled));
}

void RecordingHost::setDisplayMode(QVPreviewDisplayMode mode, bool notify) {
  // The mode is written as eight hex digits padded with zeros: mode 16 with notify on gives
  // "0x00000010,true".
  Record(QStringLiteral("setDisplayMode"),
         QStringLiteral("0x%1,%2").arg(uint(mode), 8, 16, QLatin1Char('0')).arg(Flag(notify)));
}

void RecordingHost::setApplyButtonsEnabled(bool enabled) {
  applyButtonsEnabled = enabled;
  Record(QStringLiteral("setApplyButtonsEnabled"), Flag(enabled));
}

// Writes the field isFilmstripExpanded answers from, so a test's starting value is replaced here.
void RecordingHost::setFilmstripExpanded(bool expanded) {
  filmstripExpanded = expanded;
  Record(QStringLiteral("setFilmstripExpanded"), Flag(expanded));
}

void RecordingHost::onUpdateRightBottomUtilityToolWellButtons() {
  Record(QStringLiteral("onUpdateRightBottomUtilityToolWellButtons"));
}

void RecordingHost::setPluginEnvironment(const QString& name) {
  environment = name;
  Record(QStringLiteral("setPluginEnvironment"), name);
}

void RecordingHost::setModuleFrameVisible(bool visible) {
  moduleFrameVisible = visible;
  Record(QStringLiteral("setModuleFrameVisible"), Flag(visible));
}

void RecordingHost::setResetAllButtonVisible(bool visible) {
  resetAllVisible = visible;
  Record(QStringLiteral("setResetAllButtonVisible"), Flag(visible));
}

void RecordingHost::setSyncAndResetButtonsVisible(bool sync, bool reset) {
  syncVisible = sync;
  resetVisible = reset;
  // Sync comes first: sync shown with reset hidden reads "true,false".
  Record(QStringLiteral("setSyncAndResetButtonsVisible"), Flag(sync) + QLatin1Char(',') + Flag(reset));
}

void RecordingHost::setSaveAndCloseButtonsVisible(bool visible) {
  saveAndCloseVisible = visible;
  Record(QStringLiteral("setSaveAndCloseButtonsVisible"), Flag(visible));
}

bool RecordingHost::shouldSwitchToPlugin(HMPluginSwitchInfo& info) {
  // Goes to the journal directly because Record has no place for a module id. The detail is the
  // answer given, and a switch without a plug-in is entered with an empty id.
  ModuleJournal::shared().add(QStringLiteral("shouldSwitchToPlugin"),
                              info.plugin ? info.plugin->info().pluginID : QString(), -1, Flag(allowSwitch));
  return allowSwitch;
}

void RecordingHost::updateApplyButtonText(const QString& cancelText, const QString& applyText,
                                          const QString& cancelToolTip, const QString& applyToolTip) {
  // The journal detail is joined from this list, so both keep the order cancel, apply, cancel
  // tooltip, apply tooltip.
  applyTexts = QStringList{cancelText, applyText, cancelToolTip, applyToolTip};
  Record(QStringLiteral("updateApplyButtonText"), applyTexts.join(QLatin1Char('|')));
}

void RecordingHost::validateToolWell() { Record(QStringLiteral("validateToolWell")); }

void RecordingHost::verifyUnregisteredAboutToTriggerShortcuts() {
  Record(QStringLiteral("verifyUnregisteredAboutToTriggerShortcuts"));
}

}  // namespace moduletest
