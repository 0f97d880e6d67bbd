// The crop tool's option bar: the controls' signals to the tool, the unit maps, the preset list's
// entries, the custom sizes dialog and the guides kept in the settings.
#include "HMCropOptionsBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QMetaType>
#include <QShowEvent>
#include <QStringList>
#include <QToolButton>

#include <algorithm>

#include "HMCustomSizesDialog.h"
#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZCropContext.h"
#include "KTZCropDimensionUnits.h"
#include "KTZCropPresets.h"
#include "KTZCropToolCtrlr.h"
#include "KTZCropToolData.h"
#include "ZarvoButton.h"
#include "ZarvoWidthHeightWidget.h"

namespace {
QString CropBarTr(const char* text) { return QCoreApplication::translate("HMCropOptionsBar", text); }

std::function<bool()>& CropBarCustomSizesRunner() {
  static std::function<bool()> run;
  return run;
}

}  // namespace

// Connects the base bar's signals to the tool and fills the unit lists. Each handler that calls
// the tool checks fTool first, so the bar also works without one. Values travel the other way
// through the update methods, which block signals.
HMCropOptionsBar::HMCropOptionsBar(QWidget* parent, KTZCropToolCtrlr* tool) : ZarvoCropOptionsBar(parent), fTool(tool) {
  setObjectName(QStringLiteral("P2cr"));
  HMPlaceTrace::watch(this, QStringLiteral("tools: bar P2cr shown"));
  HMPlaceTrace::watch(presetButton(), QStringLiteral("edit: crop preset button"));
  // The entries are traced each time the menu opens, because loadPresetCombo fills it separately
  // from this constructor. The checked entry is logged only when startup tracing is on.
  connect(presetMenu(), &QMenu::aboutToShow, this, [this] {
    HMUtils::traceMenuEntries(presetMenu(), QStringLiteral("edit: crop preset menu item"));
    if (!HMUtils::startupTraceEnabled()) return;
    for (QAction* entry : presetMenu()->actions())
      if (entry->isChecked())
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: crop preset menu checked ") + entry->text());
  });
  HMPlaceTrace::watch(angleField(), QStringLiteral("edit: crop angle field"));
  HMPlaceTrace::watch(sizeFields()->widthField(), QStringLiteral("edit: crop width field"));
  HMPlaceTrace::watch(sizeFields()->heightField(), QStringLiteral("edit: crop height field"));
  HMPlaceTrace::watch(sizeFields()->unitsBox(), QStringLiteral("edit: crop units box"));
  HMPlaceTrace::watch(contentAwareCheck(), QStringLiteral("edit: crop content-aware check"));
  HMPlaceTrace::watch(levelButton(), QStringLiteral("edit: crop straighten button"));
  HMPlaceTrace::watch(rotateCCWButton(), QStringLiteral("edit: crop rotate left button"));
  HMPlaceTrace::watch(rotateCWButton(), QStringLiteral("edit: crop rotate right button"));
  HMPlaceTrace::watch(overlayBox(), QStringLiteral("edit: crop overlay box"));
  HMPlaceTrace::watch(overlayOptionsButton(), QStringLiteral("edit: crop guide options button"));
  HMPlaceTrace::watch(cropLockButton(), QStringLiteral("edit: crop lock button"));
  HMPlaceTrace::watch(resetButton(), QStringLiteral("edit: crop reset button"));
  HMPlaceTrace::watch(cancelButton(), QStringLiteral("edit: crop cancel button"));
  HMPlaceTrace::watch(applyButton(), QStringLiteral("edit: crop apply button"));

  connect(this, &ZarvoCropOptionsBar::presetChangedSignal, this, &HMCropOptionsBar::onPresetChanged);
  connect(this, &ZarvoCropOptionsBar::widthChangedSignal, this, [this](double v) {
    if (fTool) fTool->SetWidth(float(v));
  });
  connect(this, &ZarvoCropOptionsBar::heightChangedSignal, this, [this](double v) {
    if (fTool) fTool->SetHeight(float(v));
  });
  connect(this, &ZarvoCropOptionsBar::flipWidthHeightClickedSignal, this, [this] {
    if (fTool) fTool->ToggleWidthHeight();
  });
  // The signal carries a position in the list, not a unit code, so it is mapped before the tool
  // sees it.
  connect(this, &ZarvoCropOptionsBar::dimensionUnitsChangedSignal, this, [this](int position) {
    if (fTool) fTool->SetDimensionUnits(indexToDimensionUnits(position));
  });
  connect(this, &ZarvoCropOptionsBar::resolutionChangedSignal, this, [this](int value) {
    if (fTool) fTool->SetResolution(float(value));
  });
  connect(this, &ZarvoCropOptionsBar::resolutionUnitsChangedSignal, this, [this](int position) {
    if (fTool) fTool->SetResolutionUnits(indexToResolutionUnits(position));
  });
  // The click signal carries no state, so the button is asked for it.
  connect(this, &ZarvoCropOptionsBar::levelClickedSignal, this, [this] {
    if (fTool) fTool->SetLevelState(isLevelChecked());
  });
  // Values passing by during a change and the final value go to different tool methods; joining
  // them would lose that distinction for the tool.
  connect(this, &ZarvoCropOptionsBar::angleChangingSignal, this, [this](double degrees) {
    if (fTool) fTool->AngleChanging(float(degrees));
  });
  connect(this, &ZarvoCropOptionsBar::angleChangedSignal, this, [this](double degrees) {
    if (fTool) fTool->SetAngle(float(degrees));
  });
  // Clockwise is the positive quarter turn, counterclockwise the negative one.
  connect(this, &ZarvoCropOptionsBar::rotateDocumentCWClickedSignal, this, [this] {
    if (fTool) fTool->RotateDocument(90);
  });
  connect(this, &ZarvoCropOptionsBar::rotateDocumentCCWClickedSignal, this, [this] {
    if (fTool) fTool->RotateDocument(-90);
  });
  // The state is a Qt::CheckState as an int; a partly checked box counts as on too.
  connect(this, &ZarvoCropOptionsBar::contentAwareStateChanged, this, [this](int state) {
    if (fTool) fTool->SetContentAware(state != Qt::Unchecked);
  });
  connect(this, &ZarvoCropOptionsBar::applyClickedSignal, this, [this] {
    if (fTool) fTool->Apply();
  });
  connect(this, &ZarvoCropOptionsBar::cancelClickedSignal, this, [this] {
    if (fTool) fTool->Cancel();
  });
  connect(this, &ZarvoCropOptionsBar::resetClickedSignal, this, [this] {
    if (fTool) fTool->Reset();
  });
  connect(this, &ZarvoCropOptionsBar::overlayTypeChangedSignal, this, &HMCropOptionsBar::onOverlayTypeChanged);
  // The guides' options are kept for the next crop, with or without a tool.
  const struct {
    // Each row ties one bar signal to its settings setter and its tool setter, so a single handler
    // serves every row. A new guide option with a bool value needs only another row.
    void (ZarvoCropOptionsBar::*signal)(bool);
    void (HMSettings::*store)(bool);
    void (KTZCropToolCtrlr::*take)(bool);
  } options[] = {
      {&ZarvoCropOptionsBar::overlayAutoHideChangedSignal, &HMSettings::setCropOverlayAutoHide,
       &KTZCropToolCtrlr::SetOverlayAutoHide},
      {&ZarvoCropOptionsBar::overlayFlipVerticalChangedSignal, &HMSettings::setCropOverlayFlipVertical,
       &KTZCropToolCtrlr::SetOverlayFlipVertical},
      {&ZarvoCropOptionsBar::overlayFlipHorizontalChangedSignal, &HMSettings::setCropOverlayFlipHorizontal,
       &KTZCropToolCtrlr::SetOverlayFlipHorizontal},
  };
  for (const auto& option : options) {
    // The row is captured by value: the array is local to the constructor, and a reference to it
    // would dangle by the time a signal arrives.
    connect(this, option.signal, this, [this, option](bool on) {
      if (HMSettings* settings = HMSettings::sharedInstance()) (settings->*option.store)(on);
      if (fTool) (fTool->*option.take)(on);
    });
  }

  // The unit lists, by position: the dimension units (not the ratio's), pixels per inch and per
  // centimetre.
  QStringList names;
  // Codes and names are appended in the same pass, so a position in the shown list is also the
  // position in fDimensionUnits. The ratio is skipped for both: codes A, ratio, B would put B at
  // position 1 in each.
  for (const int units : KTZCropPresets::dimensionUnitCodes()) {
    if (units == kKTZCropUnitsRatio) continue;
    fDimensionUnits.append(units);
    names << KTZCropPresets::GetDimensionUnitName(units);
  }
  sizeFields()->setUnitNames(names);
  // The order has to match the names on the next line: position 0 is code 1, pixels per inch, and
  // position 1 is code 2, pixels per centimetre.
  fResolutionUnits = {1, 2};
  sizeFields()->setResolutionUnitNames({CropBarTr("pixels/inch"), CropBarTr("pixels/cm")});
}

HMCropOptionsBar::~HMCropOptionsBar() = default;

// Like the other update methods, this shows a value with signals blocked; otherwise it would run
// the handlers above and return to the tool as a user's edit.
void HMCropOptionsBar::updateWidth(float value) { sizeFields()->setWidthAndBlockSignals(double(value)); }

void HMCropOptionsBar::updateHeight(float value) { sizeFields()->setHeightAndBlockSignals(double(value)); }

// The units also decide the look of the fields. Pixels and percent hide the resolution; pixels are
// shown whole, while the others, percent included, get two decimals.
void HMCropOptionsBar::updateDimensionUnits(int units) {
  sizeFields()->setUnitsAndBlockSignals(dimensionUnitsToIndex(units));
  sizeFields()->setResolutionVisible(units != kKTZCropUnitsPixels && units != kKTZCropUnitsPercent);
  sizeFields()->setDecimalsAndBlockSignals(units == kKTZCropUnitsPixels ? 0 : 2);
}

void HMCropOptionsBar::updateResolution(int value) { sizeFields()->setResolutionAndBlockSignals(value); }

void HMCropOptionsBar::updateResolutionUnits(int units) {
  sizeFields()->setResolutionUnitsAndBlockSignals(resolutionUnitsToIndex(units));
}

void HMCropOptionsBar::updateAngle(double degrees) { setAngleAndBlockSignals(degrees); }

void HMCropOptionsBar::updateLevel(bool on) { setLevelAndBlockSignals(on); }

void HMCropOptionsBar::updateContentAware(bool on) { setContentAwareAndBlockSignals(on); }

void HMCropOptionsBar::updateOverlayType(KTZCropOverlayType type) { setOverlayTypeAndBlockSignals(type); }

void HMCropOptionsBar::updateCropLock(bool on) { setCropLockAndBlockSignals(on); }

// Qt also sends show events when the window system shows the window again, so the tool can be told
// more than once in the bar's life.
void HMCropOptionsBar::showEvent(QShowEvent* event) {
  ZarvoCropOptionsBar::showEvent(event);
  if (fTool) fTool->ShowEvent();
}

void HMCropOptionsBar::onCropLockClickedSlot() {
  if (fTool) fTool->ToggleLockCrop();
}

// A code that is not in the list gives -1 from indexOf, which becomes 0. The ratio, left out of
// the list, therefore shows as the first unit.
int HMCropOptionsBar::dimensionUnitsToIndex(int units) const { return std::max(0, int(fDimensionUnits.indexOf(units))); }

int HMCropOptionsBar::resolutionUnitsToIndex(int units) const {
  return std::max(0, int(fResolutionUnits.indexOf(units)));
}

// A position outside the list, such as -1 for no selection, gives pixels whatever the first entry
// is. The fallback thus differs from that of dimensionUnitsToIndex, which goes by position.
int HMCropOptionsBar::indexToDimensionUnits(int position) const {
  return position >= 0 && position < fDimensionUnits.size() ? fDimensionUnits.at(position) : kKTZCropUnitsPixels;
}

// Falls back to code 1, pixels per inch, which is also what an unknown code shows as through
// resolutionUnitsToIndex.
int HMCropOptionsBar::indexToResolutionUnits(int position) const {
  return position >= 0 && position < fResolutionUnits.size() ? fResolutionUnits.at(position) : 1;
}

void HMCropOptionsBar::loadPresetCombo(bool documentSize) {
  KTZCropPresets* presets = KTZCropPresets::getInstance();
  if (documentSize)
    presets->fillCropMenuResize(presetMenu());
  else
    presets->fillCropMenuEdit(presetMenu());
}

QVariant HMCropOptionsBar::presetItemData(const KTZCropPresetIndex& preset) {
  return KTZCropPresets::menuData(preset.category, preset.index);
}

// Reads back the pair of category and index text that an entry carries. On false the preset is
// left untouched. A pair whose second text is no number still succeeds with index 0: "3" gives 3,
// "abc" gives 0.
bool HMCropOptionsBar::presetFromItemData(const QVariant& data, KTZCropPresetIndex* preset) {
  // The type is checked first because toStringList would also convert other types, turning a plain
  // string into a list of one.
  if (data.typeId() != QMetaType::QStringList) return false;
  const QStringList pair = data.toStringList();
  if (pair.size() != 2) return false;
  bool number = false;
  const int index = pair.at(1).toInt(&number, 10);
  *preset = KTZCropPresetIndex{pair.at(0), number ? index : 0, false};
  return true;
}

// Entries without a readable pair are ignored, as is any choice made without a tool. The entry
// that manages sizes travels through the same signal as real presets, so it is sorted out before
// SetPreset.
void HMCropOptionsBar::onPresetChanged(QAction* action) {
  KTZCropPresetIndex preset;
  if (!fTool || !action || !presetFromItemData(action->data(), &preset)) return;
  if (fTool->IsManageSizePreset(preset)) {
    // The list shows the crop's preset again first; the dialog changes no crop.
    fTool->RefreshTOB();
    manageCustomSizes();
    return;
  }
  fTool->SetPreset(preset);
}

// The setting is written only when it differs from the stored one, but the tool is told in either
// case. Without a tool the choice is still kept.
void HMCropOptionsBar::onOverlayTypeChanged(KTZCropOverlayType type) {
  if (HMSettings* settings = HMSettings::sharedInstance(); settings && settings->cropOverlayType() != int(type))
    settings->setCropOverlayType(int(type));
  if (fTool) fTool->SetOverlayType(type);
}

// Passing an empty function brings the real dialog back. The setting is static, so it lasts until
// it is replaced.
void HMCropOptionsBar::setCustomSizesForTesting(std::function<bool()> run) { CropBarCustomSizesRunner() = std::move(run); }

// Finds out whether the custom presets changed by comparing the list before and after the dialog,
// not by how the dialog was closed.
void HMCropOptionsBar::manageCustomSizes() {
  bool changed = false;
  if (CropBarCustomSizesRunner()) {
    changed = CropBarCustomSizesRunner()();
  } else {
    KTZCropPresets* presets = KTZCropPresets::getInstance();
    // This list and the one taken after the dialog are both released by dispose below, so an early
    // return in between would leak them.
    const QList<KTZCropToolData*> before = presets->GetCustomPresetListCopy(true);
    HMCustomSizesDialog sizes(window());
    sizes.run(presets, KTZCropPresets::GetDimensionUnitName(kKTZCropUnitsRatio), 4.0f, 5.0f, kKTZCropContextRatio);
    const QList<KTZCropToolData*> after = presets->GetCustomPresetListCopy(true);
    changed = before.size() != after.size();
    // Runs only when the sizes match, which keeps after[i] within range. Presets are compared by
    // position, so a reorder counts as a change: A, B turned into B, A differs at the first step.
    for (int i = 0; !changed && i < before.size(); ++i) changed = before[i]->toJson() != after[i]->toJson();
    KTZCropPresets::dispose(before);
    KTZCropPresets::dispose(after);
  }
  if (fTool) fTool->CustomSizesDone(changed);
}
