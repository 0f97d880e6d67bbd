// The colour enhancer pane: its form, style row and control table, its colour targets and its
// automatic colour.
#include "QVCoreStackPaneColorEnhancer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "HMPlaceTrace.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "PCEmitter.h"
#include "PCToolController.h"
#include "QVCoreFilterMgr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVQtCF.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoColorButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoDropperToolButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ui_QVCoreStackPaneColorEnhancer.h"

// Combines three ways of editing one filter: controls bound by this table, colour targets handled
// by the base class, and a white balance that the list, the automatic toggle and the grey dropper
// all set by writing temperature and tint. Each of those three records one bundle step, updates
// mAutoOn, tells the stack controller and reloads, in that order. The list's entry is worked out
// afresh from the stored mode, the two values and mAutoOn, so it falls back to Custom once the
// values no longer fit the mode.
const char* const QVCoreStackPaneColorEnhancer::kCtrlsR = R"([
{"widget":"temperatureSlider","label":"temperatureLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerTemp","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[43,43,129],[129,128,43]]},
{"widget":"tintSlider","label":"tintLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerTint","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[45,130,42],[130,43,129]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerSaturation","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"vibranceSlider","label":"vibranceLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerVibrance","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[90,90,90],[191,119,50]]},
{"widget":"highlightsSlider","label":"highlightsLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerHilites","item_type":"sliderSteppedFloat","range":"0To100","gradient_colors":[[175,173,123],[255,255,255]]},
{"widget":"shadowsSlider","label":"shadowsLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerShadows","item_type":"sliderSteppedFloat","range":"0To100","gradient_colors":[[72,79,108],[106,106,106]]},
{"widget":"cbReduceVibranceOnSkin","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerProtectSkin","item_type":"checkbox"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterColorEnhancer","item_type":"groupButtons"}
])";

namespace {
// Used for the captions, the style row and the white-balance entries; it must equal the context in
// their QT_TRANSLATE_NOOP marks.
const char* const kColorEnhancerContext = "QVCoreStackPaneColorEnhancer";

using QVCoreStackPaneTable::Caption;
const Caption kColorEnhancerCaptions[] = {
    {"temperatureSlider", "temperatureLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Temperature")},
    {"tintSlider", "tintLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Tint")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Saturation")},
    {"vibranceSlider", "vibranceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Vibrance")},
    {"highlightsSlider", "highlightsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Highlights")},
    {"shadowsSlider", "shadowsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Shadows")},
};

// The style row: the program's colour styles.
const QVCoreStackPaneStyleRow::Button kColorEnhancerStyleButtons[] = {
    {"fallButton", "Fall", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Fall")},
    {"skyButton", "Sky", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Sky")},
    {"desertButton", "Desert", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Desert")},
    {"foliageButton", "Foliage", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Foliage")},
};

// The white-balance list's entries, by mode.
const char* const kWhiteBalanceEntries[] = {
    QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "As Shot"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Auto"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Daylight"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Cloudy"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Shade"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Tungsten"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Fluorescent"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Flash"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Custom"),
};
// Holds the chosen entry as an integer beside temperature and tint. It records what was picked,
// not what is shown; shownWhiteBalance decides that.
const char* const kWhiteBalanceKey = "ColorEnhancerWhiteBalance";

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kColorEnhancerTracedSliders[] = {"temperatureSlider", "tintSlider", "saturationSlider",
                                                   "vibranceSlider",    "rangeSlider", "hueSlider",
                                                   "satSlider",         "brightnessSlider",
                                                   "highlightsSlider",  "shadowsSlider"};
}  // namespace

QVCoreStackPaneColorEnhancer::QVCoreStackPaneColorEnhancer(QWidget* parent)
    : QVCoreStackPaneColorTargets(parent), mUi(new Ui::QVCoreStackPaneColorEnhancer) {
  mUi->setupUi(this);
  // The target sliders have no rows in the control table and are connected here. The position of a
  // button in the list is its target's index.
  bindTargets({mUi->btnRed, mUi->btnOrange, mUi->btnYellow, mUi->btnGreen, mUi->btnAqua, mUi->btnBlue, mUi->btnPurple,
               mUi->btnMagenta},
              mUi->labelColorName, mUi->rangeSlider, mUi->hueSlider, mUi->satSlider, mUi->brightnessSlider,
              mUi->btnDropper, mUi->comboHSB);
  nameCaptions(kColorEnhancerCaptions, std::size(kColorEnhancerCaptions), kColorEnhancerContext);
  QVCoreStackPaneStyleRow::add(this, kColorEnhancerStyleButtons, std::size(kColorEnhancerStyleButtons),
                               kColorEnhancerContext);
  traceEditFields(kColorEnhancerTracedSliders, std::size(kColorEnhancerTracedSliders));
  // Both texts must be in place before updateAutoText, which looks one up by mAutoOn.
  mAutoTexts.insert(true, tr("Auto On"));
  mAutoTexts.insert(false, tr("Auto Off"));
  updateAutoText();
  HMPlaceTrace::watch(mUi->btnAutoColor, QStringLiteral("pane: button btnAutoColor"));
  // clicked comes from the user and not from setChecked, so updateAutoText can set the button
  // without starting another automatic run.
  connect(mUi->btnAutoColor, &QAbstractButton::clicked, this, &QVCoreStackPaneColorEnhancer::onAutoButtonClicked);
  // An entry's position in the list is used directly as its mode, so the order of
  // kWhiteBalanceEntries must agree with the mode constants and with the modes whiteBalanceLight
  // understands.
  for (const char* entry : kWhiteBalanceEntries)
    mUi->whiteBalanceComboBox->addItem(QCoreApplication::translate(kColorEnhancerContext, entry));
  HMPlaceTrace::watch(mUi->whiteBalanceComboBox, QStringLiteral("pane: combo whiteBalanceComboBox"));
  // activated is emitted only for a choice by the user, even when the same entry is picked again,
  // and not when showWhiteBalance sets the index.
  connect(mUi->whiteBalanceComboBox, &QComboBox::activated, this, &QVCoreStackPaneColorEnhancer::onWhiteBalanceChosen);
  HMPlaceTrace::watch(mUi->grayDropperButton, QStringLiteral("pane: button grayDropperButton"));
  connect(mUi->grayDropperButton, &QAbstractButton::clicked, this, &QVCoreStackPaneColorEnhancer::onGrayDropperClicked);
}

QVCoreStackPaneColorEnhancer::~QVCoreStackPaneColorEnhancer() { delete mUi; }

// The controls are bound before reload fills them, and a nonzero result skips the rest; 1007 is
// returned without being logged.
int QVCoreStackPaneColorEnhancer::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

namespace {
// Gives null for a null bundle. The helpers below dereference the item unchecked, so callers test
// this result first.
QVCoreStackItem* ColourItem(QVCoreStackBundle* bundle) {
  return bundle ? bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterColorEnhancer")) : nullptr;
}
float ParamOf(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item->paramFloat(name.get());
}
void SetParamOf(QVCoreStackItem* item, const char* key, float value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  item->setParamFloat(name.get(), value);
}
// Clamps the stored number so that it is a valid list index: -1 reads as 0, As Shot, and a number
// beyond the last entry reads as Custom.
int ModeOf(const QVCoreStackItem* item) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(kWhiteBalanceKey)));
  return std::clamp(item->paramInt(name.get()), 0, QVCoreStackPaneColorEnhancer::kWhiteBalanceCustom);
}
void SetModeOf(QVCoreStackItem* item, int mode) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(kWhiteBalanceKey)));
  item->setParamInt(name.get(), mode);
}
}  // namespace

// Turns a list entry into slider values. It returns false, leaving both outputs untouched, for
// entries with no fixed values: Auto, Custom and modes the filter manager has no light for. Mode
// 0, As Shot, is simply no shift at all.
bool QVCoreStackPaneColorEnhancer::whiteBalanceMove(int mode, float& temperature, float& tint) {
  if (mode == 0) {
    temperature = tint = 0.0f;
    return true;
  }
  float kelvin = 0.0f, presetTint = 0.0f;
  if (mode == kWhiteBalanceAuto || mode == kWhiteBalanceCustom ||
      !QVCoreFilterMgr::sharedInstance()->whiteBalanceLight(mode, kelvin, presetTint))
    return false;
  // A bluer light than daylight (fewer mired) makes the photo warmer, as the develop's preset does.
  const double mired = 1e6 / 5500.0 - 1e6 / double(kelvin);
  // A difference of 100 mired is the full slider. A light of 6500 K has 153.8 mired against 181.8
  // for 5500 K, so the result is about 0.28; a light of 5500 K gives 0. Warm lamps go negative:
  // 2500 K would be -2.18 and is clamped to -1.
  temperature = float(std::clamp(mired / 100.0, -1.0, 1.0));
  tint = std::clamp(presetTint / 100.0f, -1.0f, 1.0f);
  return true;
}

// Decides which entry the list displays. A missing filter shows As Shot; otherwise the stored mode
// is believed only if it still explains the current values, and anything else shows as Custom.
int QVCoreStackPaneColorEnhancer::shownWhiteBalance() const {
  const QVCoreStackItem* item = ColourItem(bundle());
  if (!item) return 0;
  const int mode = ModeOf(item);
  // Auto has no fixed values to compare with, so mAutoOn alone tells whether the stored Auto still
  // holds.
  if (mode == kWhiteBalanceAuto) return mAutoOn ? mode : kWhiteBalanceCustom;
  float temperature = 0.0f, tint = 0.0f;
  if (!whiteBalanceMove(mode, temperature, tint)) return kWhiteBalanceCustom;
  // The sliders show hundredths: a value within half of one is the entry's.
  const bool same = std::fabs(ParamOf(item, "ColorEnhancerTemp") - temperature) < 0.005f &&
                    std::fabs(ParamOf(item, "ColorEnhancerTint") - tint) < 0.005f;
  return same ? mode : kWhiteBalanceCustom;
}

// Applies an entry chosen by the user. Paths that change nothing still end in reload where the
// stack is present, because the list already displays the picked entry and must return to the one
// that holds.
void QVCoreStackPaneColorEnhancer::onWhiteBalanceChosen(int index) {
  QVCoreStackItem* item = ColourItem(bundle());
  QVCoreStackCtrlr* stack = stackCtrlr();
  if (!item || !stack) return;
  if (index == kWhiteBalanceAuto) {
    if (!mAutoOn) {
      // setChecked does not emit clicked, so the handler is called directly. It reads the button's
      // state, which is why the button is checked first. If the computation fails, the handler
      // unchecks the button and the reload below resets the list.
      mUi->btnAutoColor->setChecked(true);
      onAutoButtonClicked();
    }
    reload();
    return;
  }
  float temperature = 0.0f, tint = 0.0f;
  // Choosing Custom ends here: it stands for values set by hand and has none of its own to apply.
  if (!whiteBalanceMove(index, temperature, tint)) {
    reload();
    return;
  }
  const QString entry = mUi->whiteBalanceComboBox->itemText(index);
  // Temperature, tint and mode change inside one step, so a single undo takes back the whole
  // choice. The lambdas capture locals by reference and so rely on being run before
  // recordBundleStep returns.
  recordBundleStep(
      [&] {
        SetParamOf(item, "ColorEnhancerTemp", temperature);
        SetParamOf(item, "ColorEnhancerTint", tint);
        SetModeOf(item, index);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setLabelText(tr("%1 %2").arg(tr("WB"), entry)); });
  // Cleared before reload, which derives both the button's text and the list's entry from it.
  mAutoOn = false;
  stack->stackChanged(false);
  reload();
}

// Runs the base reload first so the bound values are current, then brings the toggle and the list
// into line. It is the common last step of the white-balance edits.
int QVCoreStackPaneColorEnhancer::reload() {
  const int result = QVCoreStackPaneColorTargets::reload();
  updateAutoText();
  showWhiteBalance();
  return result;
}

void QVCoreStackPaneColorEnhancer::showWhiteBalance() {
  const QSignalBlocker block(mUi->whiteBalanceComboBox);
  mUi->whiteBalanceComboBox->setCurrentIndex(shownWhiteBalance());
}

// Makes the button follow mAutoOn, not the reverse. This also undoes the check mark a click has
// already set when the automatic colour could not be computed.
void QVCoreStackPaneColorEnhancer::updateAutoText() {
  const QSignalBlocker block(mUi->btnAutoColor);
  mUi->btnAutoColor->setChecked(mAutoOn);
  mUi->btnAutoColor->setText(mAutoTexts.value(mAutoOn));
}

// Reacts to the temperature and tint sliders and ignores the other controls. A hand edit ends the
// automatic state but leaves the stored mode alone; with mAutoOn false, shownWhiteBalance turns a
// stored Auto into Custom.
void QVCoreStackPaneColorEnhancer::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  if (!desc || (desc->widget != mUi->temperatureSlider && desc->widget != mUi->tintSlider)) return;
  if (mAutoOn) {
    mAutoOn = false;
    updateAutoText();
  }
  showWhiteBalance();
}

// Switches the automatic colour on or off as one step. Switching on stores the computed
// temperature and tint and keeps the previous ones; switching off writes the kept ones back. With
// values 0.28 and 0.10 under Custom, on replaces them and off restores 0.28, 0.10 and Custom.
void QVCoreStackPaneColorEnhancer::onAutoButtonClicked() {
  QVCoreStackItem* item = ColourItem(bundle());
  QVCoreStackCtrlr* stack = stackCtrlr();
  // A checkable button has changed state by the time clicked arrives, so this is the state the
  // user wants, while mAutoOn still holds the former one.
  const bool on = mUi->btnAutoColor->isChecked();
  if (!item || !stack) {
    updateAutoText();
    return;
  }
  // Starts from the saved values, which are what switching off applies; switching on overwrites
  // them with the computed ones.
  float temperature = mSavedTemperature, tint = mSavedTint;
  if (on) {
    if (const int err = stack->computeAutoColor(temperature, tint)) {
      // Nothing to read yet (or no colour in the photo): the toggle stays off.
      QV_LOG_EVENT(err);
      updateAutoText();
      return;
    }
  }
  // Read before the step overwrites the parameters. The mode is taken as shown, not as stored, so
  // an entry the sliders had already left is restored as Custom.
  const float before[2] = {ParamOf(item, "ColorEnhancerTemp"), ParamOf(item, "ColorEnhancerTint")};
  const int modeBefore = shownWhiteBalance();
  recordBundleStep(
      [&] {
        SetParamOf(item, "ColorEnhancerTemp", temperature);
        SetParamOf(item, "ColorEnhancerTint", tint);
        SetModeOf(item, on ? kWhiteBalanceAuto : mSavedWhiteBalance);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueTextAutoColor(on); });
  // Saved only when switching on, after the computation has succeeded, so neither switching off
  // nor a failed attempt loses the values to return to.
  if (on) {
    mSavedTemperature = before[0];
    mSavedTint = before[1];
    mSavedWhiteBalance = modeBefore;
  }
  // Must precede reload: with the mode stored as Auto but mAutoOn still false, the list would show
  // Custom.
  mAutoOn = on;
  stack->stackChanged(false);
  reload();
}

// Starts or ends the grey point tool according to the button. Without a hub there is nothing to
// listen to and the connections are skipped. Unique connections keep repeated presses from making
// grayPointChanged run twice for one point.
void QVCoreStackPaneColorEnhancer::onGrayDropperClicked() {
  PCEmitter* hub = toggleToolSession(mUi->grayDropperButton, mUi->grayDropperButton->isChecked(), PCToolController::kToolGrayPoint);
  if (!hub) return;
  connect(hub, &PCEmitter::centerPointChanged, this, &QVCoreStackPaneColorEnhancer::grayPointChanged,
          Qt::UniqueConnection);
  connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneColorEnhancer::grayPointSessionComplete,
          Qt::UniqueConnection);
}

// Takes the picked point, lets the stack controller compute the temperature and tint for it, and
// records them as one step. Whether or not that succeeds, the tool session ends afterwards, so a
// failed pick needs a new press of the dropper.
void QVCoreStackPaneColorEnhancer::grayPointChanged(float x, float y) {
  QVCoreStackItem* item = ColourItem(bundle());
  QVCoreStackCtrlr* stack = stackCtrlr();
  float temperature = 0.0f, tint = 0.0f;
  if (item && stack) {
    // A spot outside the photo, clipped or black changes nothing; the log says why.
    if (const int err = stack->computeGreyPointColor(x, y, temperature, tint)) {
      QV_LOG_EVENT(err);
    } else {
      // The mode is not written here. If the new values differ from those of the stored entry,
      // shownWhiteBalance reports Custom; if Auto was stored, clearing mAutoOn below has the same
      // effect.
      recordBundleStep(
          [&] {
            SetParamOf(item, "ColorEnhancerTemp", temperature);
            SetParamOf(item, "ColorEnhancerTint", tint);
            return true;
          },
          [&](QVCoreStackCmdBundleChange& command) { command.setLabelText(tr("Gray Point")); });
      mAutoOn = false;
      stack->stackChanged(false);
      reload();
    }
  }
  IQVModuleCtrlr* module = moduleCtrlr();
  if (IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr) tools->endOneShotToolSession();
}

// Runs when the hub clears the one-shot session. Setting the button does not emit clicked, so the
// tool is not toggled again.
void QVCoreStackPaneColorEnhancer::grayPointSessionComplete() {
  mUi->grayDropperButton->setChecked(false);
  IQVModuleCtrlr* module = moduleCtrlr();
  if (PCEmitter* hub = module ? module->emitter() : nullptr) {
    // Undoes the connections made in onGrayDropperClicked, so points the hub reports after this
    // session no longer change the white balance.
    disconnect(hub, &PCEmitter::centerPointChanged, this, &QVCoreStackPaneColorEnhancer::grayPointChanged);
    disconnect(hub, &PCEmitter::clearOneShotToolSession, this,
               &QVCoreStackPaneColorEnhancer::grayPointSessionComplete);
  }
}
