// The tone and colour pane: its form, control table, reload and the white-balance rules.
#include "QVCoreStackPaneColorTone.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFile>
#include <QShortcut>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include "HMChooser.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "IQVSliderWidget.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCEmitter.h"
#include "PCStackCtrlr.h"
#include "PCToolController.h"
#include "QVCameraProfileFiles.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreView.h"
#include "QVLog.h"
#include "QVNotifyPopupWidget.h"
#include "QVQtCF.h"
#include "QVShortcutSliderEventFilter.h"
#include "QVUtilsDictionary.h"
#include "QVWidgetsStyle.h"
#include "ZarvoComboBoxBase.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoLabel.h"
#include "ZarvoMessageBox.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ui_QVCoreStackPaneColorTone.h"

// Ties a form's tone, colour, white balance and camera profile controls to a settings bundle. A
// JSON table binds widgets to filter parameters, and reload copies the bundle back into the
// controls with their signals blocked. Live edits write straight to the bundle, while mLiveChange
// or the row's own snapshot holds the settings from before, so that a whole drag ends as one undo
// step. Automatic tone and automatic colour put the manual values aside for switching off, and
// binding another bundle drops them. Initialisation runs in a fixed order: base class, bundle
// cast, table, ranges and profile list, then reload.
const QString kLinearRawProfile = QStringLiteral("Zelk Linear Raw");

// Each row names a form widget, the filter class that holds its value and the parameter key. The
// temperature and tint rows start on their relative keys, which setupTemperatureDefaults and
// setupTintDefaults exchange for the Kelvin ones. The two combo rows have no key: their choices go
// through the comboBox overrides to the bundle's own setters. The names must match the form's
// object names, since lookups here go by them.
const char* const QVCoreStackPaneColorTone::kCtrlsR = R"([
{"widget":"exposureSlider","label":"exposureLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerExposure","item_type":"sliderSteppedDouble","scale":1,"gradient_colors":[[0,0,0],[64,64,64],[255,255,255]]},
{"widget":"contrastSlider","label":"contrastLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"Automatic"},
{"widget":"highlightsSlider","label":"highlightsLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerHilites","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[175,175,175],[255,255,255]]},
{"widget":"midtonesSlider","label":"midtonesLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerMidtones","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[64,64,64],[255,255,255]]},
{"widget":"shadowsSlider","label":"shadowsLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerShadows","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[80,80,80]]},
{"widget":"whitesSlider","label":"whitesLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerWhites","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[175,175,175],[255,255,255]]},
{"widget":"blacksSlider","label":"blacksLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerBlacks","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[80,80,80]]},
{"widget":"cbHighlightRecoveryV2","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeHighlightRecoveryV2Key","item_type":"checkbox"},
{"widget":"sliderClarity","label":"labelClarity","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerClarity","item_type":"sliderFloat","range":"Automatic"},
{"widget":"sliderHaze","label":"labelHaze","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeDehaze","item_type":"sliderFloat","range":"Automatic"},
{"widget":"temperatureSlider","label":"temperatureLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ColorEnhancerTemp","item_type":"sliderSteppedFloat","range":"minus400ToPlus400","gradient_colors":[[43,43,129],[129,128,43]]},
{"widget":"tintSlider","label":"tintLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ColorEnhancerTint","item_type":"sliderSteppedFloat","range":"minus400ToPlus400","gradient_colors":[[45,130,42],[130,43,129]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ColorEnhancerSaturation","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"vibranceSlider","label":"vibranceLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerVibrance","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[90,90,90],[191,119,50]]},
{"widget":"purityHighlightsSlider","label":"purityHighlightsLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerHilites","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[175,173,123],[255,255,255]]},
{"widget":"purityShadowsSlider","label":"purityShadowsLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerShadows","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[72,79,108],[106,106,106]]},
{"widget":"cbReduceVibranceOnSkin","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerProtectSkin","item_type":"checkbox"},
{"widget":"whiteBalanceComboBox","label":"labelAutoColor","stack_item":"QVCoreFilterColorEnhancer","item_type":"combo"},
{"widget":"cameraProfileComboBox","label":"labelCameraProfile","stack_item":"QVCoreFilterColorEnhancer","item_type":"combo"}
])";

namespace {
// The sliders' captions: the form names the sliders, the pane names and titles their captions.
using QVCoreStackPaneTable::Caption;
// Each entry gives the slider's name in the form, the name for its caption and the caption's text.
// QT_TRANSLATE_NOOP marks the text for translation and leaves it untranslated here, so the context
// must equal the one the constructor passes to nameCaptions. "Highlights" and "Shadows" occur
// twice, for tone and for purity; initialize gives the purity pair history names of their own.
const Caption kColorToneCaptions[] = {
    {"autoToneFadeSlider", "labelAuto", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Auto")},
    {"exposureSlider", "exposureLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Exposure")},
    {"contrastSlider", "contrastLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Contrast")},
    {"highlightsSlider", "highlightsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Highlights")},
    {"midtonesSlider", "midtonesLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Midtones")},
    {"shadowsSlider", "shadowsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Shadows")},
    {"whitesSlider", "whitesLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Whites")},
    {"blacksSlider", "blacksLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Blacks")},
    {"sliderClarity", "labelClarity", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Structure")},
    {"sliderHaze", "labelHaze", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Haze")},
    {"temperatureSlider", "temperatureLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Temperature")},
    {"tintSlider", "tintLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Tint")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Saturation")},
    {"vibranceSlider", "vibranceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Vibrance")},
    {"purityHighlightsSlider", "purityHighlightsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Highlights")},
    {"purityShadowsSlider", "purityShadowsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTone", "Shadows")},
};

// The key press of a regular slider, and of a stepped one in table positions.
void SetKeyStep(QWidget* slider, int step) {
  // A widget of another class, or a null from a failed findChild, fails the cast and is left as it
  // is.
  if (auto* regular = qobject_cast<ZarvoHSliderEditWidgetBase*>(slider)) regular->setKeyPressIncrement(step);
}

// The Kelvin stops between the model's limits.
QList<int> KelvinStops() {
  // The two ends come from the decode filter, cut to whole Kelvin, and the stops between them are
  // fixed. The list must stay in ascending order if a limit or a stop is changed.
  return {int(QVCoreFilterRAWDecodeStage2::kTempKelvinMin), 3500, 4500, 6000, 7500, 9000, 12500, 25000,
          int(QVCoreFilterRAWDecodeStage2::kTempKelvinMax)};
}
}  // namespace

// Does the work that needs no bundle: texts, captions, styles, button ids and connections. These
// connections are made once here, and binding another photo later through reinitialize does not
// repeat them.
QVCoreStackPaneColorTone::QVCoreStackPaneColorTone(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneColorTone) {
  // Must come first, as it creates the widgets that the rest of the constructor reaches through
  // mUi.
  mUi->setupUi(this);
  // Both texts are translated in the "QObject" context, not the pane's. The import text is also
  // how the code finds the "Import..." entry again, so the entry and the searches must use this
  // same member.
  mLinearRawText = QCoreApplication::translate("QObject", "Linear Raw");
  mImportText = QCoreApplication::translate("QObject", "Import...");
  // Keyed by the state itself, so reload can look the button's text up with the bundle's
  // autoColor().
  mAutoColorTexts.insert(true, tr("Auto On"));
  mAutoColorTexts.insert(false, tr("Auto Off"));
  nameCaptions(kColorToneCaptions, std::size(kColorToneCaptions), "QVCoreStackPaneColorTone");
  // The rows' plain containers show the pane's own background.
  for (QWidget* row : {mUi->widget_2, mUi->autoToneWidget, mUi->widget_3, mUi->autoColorWidget, mUi->widget})
    row->setStyleSheet(QStringLiteral(".QWidget { background: transparent; }"));
  // "AI Match" is offered for a photo with an embedded preview (each reload says). The three
  // mode buttons share the narrow column's row: their captions keep to their own width.
  mUi->btnAIMatch->hide();
  // The mode in force (and "°K" when on) reads in the accent colour.
  for (QWidget* mode :
       std::initializer_list<QWidget*>{mUi->btnManual, mUi->btnAutoTone, mUi->btnAIMatch, mUi->btnKelvin})
    mode->setStyleSheet(
        QVWidgetsReplaceThemedProperties(QStringLiteral("ZarvoButton { padding-left: 1px; padding-right: 1px; } "
                                                        "ZarvoButton:checked { color: THEME_ACCENT_COLOR; }")));
  // The slider works in whole percent and the bundle in a fraction: 40 here is stored as 0.4, and
  // reload multiplies by 100 to show it.
  mUi->autoToneFadeSlider->setRange(0, 100);
  // The changing signal updates the photo during the drag and keeps one pending step; the changed
  // signal closes that step and hands it to the undo stack.
  connect(mUi->autoToneFadeSlider, &ZarvoHSliderEditWidgetBase::valueChanging, this,
          &QVCoreStackPaneColorTone::onAutoToneFadeSliderChanging);
  connect(mUi->autoToneFadeSlider, &ZarvoHSliderEditWidgetBase::valueChanged, this,
          &QVCoreStackPaneColorTone::onAutoToneFadeSliderChanged);
  connect(mUi->autoToneFadeSlider, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this,
          &QVCoreStackPaneColorTone::onAutoToneFadeSliderDoubleClicked);
  // The ids are the bundle's autoTone() values: 0 manual, 1 automatic, 2 match. reload finds the
  // button by that value and onAutoToneSelected reads the mode back from the id, so the numbers
  // must stay in step with fadedAutoTone.
  mUi->buttonGroupAutoTone->setId(mUi->btnManual, 0);
  mUi->buttonGroupAutoTone->setId(mUi->btnAutoTone, 1);
  mUi->buttonGroupAutoTone->setId(mUi->btnAIMatch, 2);
  // buttonClicked follows a click and not setChecked, so reload can check the mode in force
  // without starting a new step.
  connect(mUi->buttonGroupAutoTone, &QButtonGroup::buttonClicked, this, &QVCoreStackPaneColorTone::onAutoToneSelected);
  // The program tests find the mode buttons and the Kelvin switch by their places.
  for (QWidget* mode :
       std::initializer_list<QWidget*>{mUi->btnManual, mUi->btnAutoTone, mUi->btnAIMatch, mUi->btnKelvin})
    HMPlaceTrace::watch(mode, QStringLiteral("pane: button ") + mode->objectName());
  // And the sliders' handles as the column scrolls (the slider benchmark drives them).
  watchSliderTracks({mUi->exposureSlider, mUi->temperatureSlider, mUi->shadowsSlider, mUi->sliderClarity});
  // These buttons also use clicked rather than toggled, so that setting their check from code does
  // not run the handlers.
  connect(mUi->grayDropperButton, &QAbstractButton::clicked, this, &QVCoreStackPaneColorTone::onGrayDropperClickedSlot);
  connect(mUi->btnKelvin, &QAbstractButton::clicked, this, &QVCoreStackPaneColorTone::onKelvinButtonClicked);
  connect(mUi->btnAutoColor, &QAbstractButton::clicked, this, &QVCoreStackPaneColorTone::onAutoColorButtonClicked);
  connect(mUi->whiteBalanceComboBox, &ZarvoComboBoxBase::aboutToShowPopup, this,
          &QVCoreStackPaneColorTone::aboutToShowWBPopup);
  // The connection needs the signal of ZarvoComboBoxBase; if the form's combo is of another class,
  // it is skipped.
  if (auto* profiles = qobject_cast<ZarvoComboBoxBase*>(mUi->cameraProfileComboBox))
    connect(profiles, &ZarvoComboBoxBase::aboutToShowPopup, this,
            &QVCoreStackPaneColorTone::aboutToShowCameraProfilePopup);
}

// A live change not yet pushed still belongs to the pane, so it is deleted here; one already
// pushed has left mLiveChange. Deleting mUi frees just the form's structure, as Qt deletes the
// widgets with their parent.
QVCoreStackPaneColorTone::~QVCoreStackPaneColorTone() {
  delete mLiveChange;
  delete mUi;
}

// Binds the pane to its first bundle. A failure of the base class or of the table ends it early
// with that result, before any range or list is set up.
int QVCoreStackPaneColorTone::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result != 0) {
    // Result 1007 goes back to the caller like the others, but is not logged.
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  initializeSliders();
  // Null when the bundle is of another class. The methods test mColorTone for this, and reload
  // then falls back to the base class alone.
  mColorTone = dynamic_cast<QVCoreStackBundleColorTone*>(bundle());
  // The table has to be loaded before the itemForKey calls below, which look its rows up by widget
  // name.
  result = initCtrls(bundle(), kCtrlsR);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  // The history names stand apart from the captions on the form, so a step can read "WB" or
  // "Purity Highlights" where the caption alone would be ambiguous.
  if (QVCoreStackPaneItemDesc* wb = itemForKey(QStringLiteral("whiteBalanceComboBox"))) wb->historyName = tr("WB");
  if (QVCoreStackPaneItemDesc* item = itemForKey(QStringLiteral("purityHighlightsSlider")))
    item->historyName = tr("Purity Highlights");
  if (QVCoreStackPaneItemDesc* item = itemForKey(QStringLiteral("purityShadowsSlider")))
    item->historyName = tr("Purity Shadows");
  // The exposure range is set once here because it does not depend on the mode. Temperature and
  // tint change their range with the Kelvin switch, so reload sets theirs each time.
  setupExposureDefaults();
  if (!mColorTone || !mColorTone->supportsKelvin()) mUi->btnKelvin->hide();
  // A dropper needs the edit module's tools; the HDR merge's bundle has none.
  mUi->grayDropperButton->setVisible(moduleCtrlr() && !(mColorTone && mColorTone->isHDRMergeBundle()));
  // Filled before reload, which selects the bundle's profile by searching the entries and falls
  // back to the first one when it finds none.
  populateCameraProfilesCombo();
  showHideCameraProfile();
  connectSliderShortcuts();
  result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// Gives these regular sliders a key step of 5. The stepped ones, exposure, temperature and tint,
// get theirs in their own setup methods, where the step counts positions instead of values.
void QVCoreStackPaneColorTone::initializeSliders() {
  for (const char* name : {"contrastSlider", "highlightsSlider", "midtonesSlider", "shadowsSlider", "whitesSlider",
                           "blacksSlider", "saturationSlider", "vibranceSlider"})
    SetKeyStep(findChild<QWidget*>(QString::fromLatin1(name)), 5);
}

// Takes the exposure limits from the filter's parameter description, so the slider follows the
// filter. Without a row, a stack item or a description, the slider keeps the range it has.
void QVCoreStackPaneColorTone::setupExposureDefaults() {
  QVCoreStackPaneItemDesc* desc = itemForKey(QStringLiteral("exposureSlider"));
  if (!desc || !desc->stackItem) return;
  CFDictionaryRef param = findParamsForKey(desc->stackItem->filterInfo(), desc->key);
  if (!param) return;
  const float minimum = QVUtilsCFDictionaryGetValueFloat(param, CFSTR("FilterParameterMinimum"));
  const float maximum = QVUtilsCFDictionaryGetValueFloat(param, CFSTR("FilterParameterMaximum"));
  auto* slider = mUi->exposureSlider;
  // Refilling the range can move the slider's value; with its signals blocked, that does not reach
  // the bundle as an edit.
  const QSignalBlocker blocker(slider);
  populateSliderRange(slider, minimum, maximum, 0.05);
  // One key press: two stops of 0.05.
  slider->positions()->setKeyPressIncrement(2);
}

// One slider serves two parameters, so its row is pointed at the key, scale and stops of the mode
// in force. It must run before the base reload, which would otherwise fill the slider from the
// other mode's parameter.
void QVCoreStackPaneColorTone::setupTemperatureDefaults() {
  QVCoreStackPaneItemDesc* desc = itemForKey(QStringLiteral("temperatureSlider"));
  if (!desc || !mColorTone) return;
  auto* slider = mUi->temperatureSlider;
  const QSignalBlocker blocker(slider);
  if (mColorTone->useKelvin()) {
    // Key and scale change together: the Kelvin parameter goes with scale 1, the relative one with
    // 100. Changing one without the other would misread the stored number.
    desc->setKey(CFSTR("RAWDecodeTempKelvinKey"));
    desc->scale = 1.0f;
    populateSteppedSliderRanges(slider, KelvinStops(), 40);
  } else {
    desc->setKey(CFSTR("ColorEnhancerTemp"));
    desc->scale = 100.0f;
    slider->initMinus400toPlus400SteppedValues();
  }
  // The increment counts slider positions, not Kelvin: one key press moves ten positions of the
  // Kelvin range, or a single one on the relative range.
  slider->positions()->setKeyPressIncrement(mColorTone->useKelvin() ? 10 : 1);
}

// Works as setupTemperatureDefaults does, except that the Kelvin mode's limits are read from the
// filter.
void QVCoreStackPaneColorTone::setupTintDefaults() {
  QVCoreStackPaneItemDesc* desc = itemForKey(QStringLiteral("tintSlider"));
  if (!desc || !mColorTone) return;
  auto* slider = mUi->tintSlider;
  const QSignalBlocker blocker(slider);
  if (mColorTone->useKelvin()) {
    // The key is set before findParamsForKey below, which looks up the limits by desc->key; in the
    // other order it would find those of the key set before.
    desc->setKey(CFSTR("RAWDecodeTintKelvinKey"));
    desc->scale = 1.0f;
    CFDictionaryRef param = findParamsForKey(desc->stackItem ? desc->stackItem->filterInfo() : nullptr, desc->key);
    // When the filter describes no such parameter, the range falls back to -150 to 150. Limits
    // that are not whole numbers are cut towards zero.
    const int minimum = param ? int(QVUtilsCFDictionaryGetValueFloat(param, CFSTR("FilterParameterMinimum"))) : -150;
    const int maximum = param ? int(QVUtilsCFDictionaryGetValueFloat(param, CFSTR("FilterParameterMaximum"))) : 150;
    // With just two stops, the minimum and the maximum, the whole range is a single stretch of
    // even steps.
    populateSteppedSliderRanges(slider, {minimum, maximum}, 150);
  } else {
    desc->setKey(CFSTR("ColorEnhancerTint"));
    desc->scale = 100.0f;
    slider->initMinus400toPlus400SteppedValues();
  }
  slider->positions()->setKeyPressIncrement(mColorTone->useKelvin() ? 5 : 1);
}

// Makes the controls show what the bundle holds and records no step. The handlers call it after
// their changes, so it must stay free to run in the middle of a drag.
int QVCoreStackPaneColorTone::reload() {
  if (!mColorTone) return QVCoreStackPane::reload();
  // The blockers last until the method returns, so values written into these controls are not
  // taken for the user's own choices.
  const QSignalBlocker wbBlock(mUi->whiteBalanceComboBox);
  const QSignalBlocker kelvinBlock(mUi->btnKelvin);
  const QSignalBlocker profileBlock(mUi->cameraProfileComboBox);
  const QSignalBlocker fadeBlock(mUi->autoToneFadeSlider);
  // Both run on each reload, because a click on the Kelvin button or an undone step can have
  // changed the mode since the last one.
  setupTemperatureDefaults();
  setupTintDefaults();
  const int result = QVCoreStackPane::reload();
  mUi->btnAIMatch->setVisible(mColorTone->supportsAiMatch());
  // The combo's rows stand in the order of the bundle's white balance values, so the value serves
  // as the index. It is held within 0 to 8: a stored 12 would show row 8.
  mUi->whiteBalanceComboBox->setCurrentIndex(qBound(0, mColorTone->whiteBalance(), 8));
  // button() gives null for a mode with no id, and the checked button then stays as it is.
  if (QAbstractButton* mode = mUi->buttonGroupAutoTone->button(mColorTone->autoTone())) {
    const QSignalBlocker block(mode);
    mode->setChecked(true);
  }
  // Fading has an effect on automatic values alone, so the slider is off in manual mode, though it
  // still shows the stored fade.
  mUi->autoToneFadeSlider->setEnabled(mColorTone->autoTone() != 0);
  // Rounded and not cut, so a product that falls a hair under a whole percent in float arithmetic
  // does not show one percent too low.
  mUi->autoToneFadeSlider->setValue(int(std::lround(mColorTone->autoToneFade() * 100.0f)));
  const bool autoColor = mColorTone->autoColor();
  mUi->btnAutoColor->setChecked(autoColor);
  mUi->btnAutoColor->setText(mAutoColorTexts.value(autoColor));
  mUi->btnKelvin->setChecked(mColorTone->useKelvin());
  if (QVCoreStackItem* raw = mColorTone->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2"))) {
    const QSignalBlocker block(mUi->cbHighlightRecoveryV2);
    mUi->cbHighlightRecoveryV2->setChecked(raw->paramBool(CFSTR("RAWDecodeHighlightRecoveryV2Key")));
  }
  // Highlight recovery can be changed just for a raw photo and while the bundle is enabled;
  // otherwise the box still shows the stored value.
  mUi->cbHighlightRecoveryV2->setEnabled(stackCtrlr() && stackCtrlr()->isRaw() && mColorTone->enabled());
  const QString profile = mColorTone->cameraProfile();
  // Kept for importCustomProfile's caller, which puts this profile back when an import is
  // cancelled or refused.
  mProfileInForce = profile;
  // No profile means the first entry, which carries an empty string. A name missing from the list
  // gives -1 and is also shown as the first entry, while the bundle keeps the name it holds.
  int index = profile.isEmpty() ? 0
                                : mUi->cameraProfileComboBox->findData(profile, Qt::UserRole,
                                                                       Qt::MatchExactly | Qt::MatchCaseSensitive);
  mUi->cameraProfileComboBox->setCurrentIndex(index < 0 ? 0 : index);
  return result;
}

// Binds the existing pane to another bundle, or to the same photo's remade one. Automatic tone and
// automatic colour are worked out again here, since their values come from the photo's own pixels.
int QVCoreStackPaneColorTone::reinitialize(_QVCoreStackPaneParams& params) {
  // Read before the base class binds the new stack; afterwards there would be no telling a new
  // photo from the same one bound again.
  const QVCoreStackCtrlr* previousStack = stackCtrlr();
  int result = QVCoreStackPane::reinitialize(params);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  // With no bundle there is nothing to bind, and the members keep their values.
  if (!params.bundle) return 0;
  // Runs before the automatic modes are applied, as they save new manual values that this reset
  // would wipe out.
  initializeMembers();
  mColorTone = dynamic_cast<QVCoreStackBundleColorTone*>(bundle());
  // Automatic tone is the next photo's own, applied as from manual: the values it holds now are
  // what "Manual" brings back.
  std::array<float, 7> values{};
  // Written to the bundle without recording a step. If the computation fails, the tone values stay
  // as they are and nothing is saved for "Manual".
  if (mColorTone && mColorTone->autoTone() != 0 && fadedAutoTone(mColorTone->autoTone(), values) == 0) {
    mManualTone = toneValues();
    mManualToneSaved = true;
    setToneValues(values);
  }
  // Automatic colour is the next photo's own too: switched on again over its pixels, one step
  // that saves its white balance for "Auto Off". The same photo's stack bound again (its
  // bundles remade by an undo) keeps its steps as they are.
  if (mColorTone && mColorTone->autoColor() && stackCtrlr() && stackCtrlr() != previousStack &&
      stackCtrlr()->hasPixels()) {
    // The handler takes the wanted state from the button and records a step from the bundle's
    // present state. So the bundle is set to off and the button to on first, which makes the step
    // run from off to on.
    mColorTone->setAutoColor(false);
    mUi->btnAutoColor->setChecked(true);
    onAutoColorButtonClicked();
  }
  mUi->btnKelvin->setVisible(mColorTone && mColorTone->supportsKelvin());
  // The profiles offered depend on the raw filter of the bundle just bound, so the list and its
  // visibility are worked out again.
  populateCameraProfilesCombo();
  showHideCameraProfile();
  return 0;
}

// Forgets what was saved for the bundle before, so that "Manual" or "Auto Off" cannot write one
// photo's values into another. mManualTone keeps its old numbers, but mManualToneSaved guards them
// and is cleared.
void QVCoreStackPaneColorTone::initializeMembers() {
  mWhiteBalanceSaved = false;
  mSavedWhiteBalance = 0;
  mSavedTemperature = 0.0f;
  mSavedTint = 0.0f;
  mPopupCustomWB = false;
  mPopupTemperature = 0.0f;
  mPopupTint = 0.0f;
  // An unfinished drag is dropped without a step; what it has already written to its bundle is not
  // taken back.
  delete mLiveChange;
  mLiveChange = nullptr;
  mManualToneSaved = false;
}

// --- Camera profiles ---

void QVCoreStackPaneColorTone::populateCameraProfilesCombo() {
  // Builds the list in sections: standard, generic and matching, custom with "Import...", then
  // linear. Each profile entry keeps its profile name as item data, and that name, not the
  // caption, is what reload searches for and what a highlight applies.
  QComboBox* combo = mUi->cameraProfileComboBox;
  // Clearing and filling a combo moves its current index, which would otherwise signal a change of
  // profile.
  const QSignalBlocker blocker(combo);
  combo->clear();
  // No camera-profile database ships: the standard rendering and the scene-linear one.
  combo->addItem(tr("Zelk Standard"), QString());
  // The generic and matching lists are empty in this build (no camera-profile database ships).
  const auto* raw = mColorTone ? dynamic_cast<const QVCoreFilterRAWDecodeStage2*>(mColorTone->rawFilter()) : nullptr;
  // Without a raw filter the list comes down to the standard entry, "Import..." and the linear
  // one.
  if (raw) {
    for (const QString& name : raw->genericCameraProfiles()) combo->addItem(name, name);
    const QStringList matching = raw->matchingCameraProfiles();
    // The separator depends on there being matches, so an empty list does not leave two separators
    // in a row.
    if (!matching.isEmpty()) combo->insertSeparator(combo->count());
    // "Camera " is for display alone: a profile named "Portrait" reads "Camera Portrait", but its
    // data, and so the bundle's setting, is "Portrait".
    for (const QString& name : matching) combo->addItem(tr("Camera ") + name, name);
  }
  combo->insertSeparator(combo->count());
  if (raw)
    for (const QString& name : raw->customCameraProfiles()) combo->addItem(name, name);
  // Added without data on purpose: it is an action, not a profile. The data it gets while the
  // popup is open is taken away again in comboBoxChanged.
  combo->addItem(mImportText);
  combo->insertSeparator(combo->count());
  // The caption is translated and the data is the fixed name, so a stored setting does not depend
  // on the interface language.
  combo->addItem(mLinearRawText, kLinearRawProfile);
  // The count includes the separators, so the popup can show the whole list without scrolling.
  combo->setMaxVisibleItems(combo->count());
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

// Runs as the popup is about to open. comboBoxDidHighlight applies the data of the entry under the
// pointer, so "Import..." is lent the current profile's name; with empty data it would switch the
// photo to the standard rendering.
void QVCoreStackPaneColorTone::aboutToShowCameraProfilePopup() {
  // Highlighting "Import..." previews the profile in force, so passing over it changes nothing.
  // The popup opens over a settled choice: the profile a cancelled import goes back to.
  QComboBox* combo = mUi->cameraProfileComboBox;
  if (mColorTone) mProfileInForce = mColorTone->cameraProfile();
  const int import = combo->findText(mImportText, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (import >= 0 && mColorTone) combo->setItemData(import, mProfileInForce);
}

// Asks for a file and imports it. Returns the name that importFile fills in, or an empty string on
// cancel or failure; a failure has already been shown to the user here, so the caller has just to
// restore the old state.
QString QVCoreStackPaneColorTone::importCustomProfile() {
  QWidget* parent = window();
  const QString path = HMChooser::getOpenFileName(
      parent, mImportText, QString(), QCoreApplication::translate("QObject", "Color Profiles (*.icc *.icm)"));
  // Cancelling the dialog is not an error, so no message follows.
  if (path.isEmpty()) return QString();
  QString name;
  const int err = QVCameraProfileFiles::importFile(path, name);
  if (err == 0) return name;
  QString text;
  if (err == QVCameraProfileFiles::kNotInputOrDisplay)
    text = QCoreApplication::translate("QObject", "The color profile is not for input or display.");
  else if (err == QVCameraProfileFiles::kNotValid)
    text = QCoreApplication::translate(
        "QObject", "The color profile is not valid (it is not in an RGB color space, or it is damaged).");
  else
    text = QCoreApplication::translate("QObject", "The error %1 occurred while importing the color profile.").arg(err);
  // The path is logged in the file system's encoding, as the format string takes plain bytes.
  QVLogUTF8("pane: camera profile import of %s refused (%d)", QFile::encodeName(path).constData(), err);
  ZarvoMessageBox::critical(parent, mImportText, text, QMessageBox::Ok, QMessageBox::NoButton);
  return QString();
}

// Handles the choice of "Import..." and passes the others to the base class. An import happens
// after the popup has closed, so this method must either finish the choice with a real profile or
// undo what highlighting did.
void QVCoreStackPaneColorTone::comboBoxChanged(QComboBox* combo) {
  // The popup's loan ends: "Import..." carries no profile again, so a reload never selects it.
  if (combo == mUi->cameraProfileComboBox) {
    // Done whatever entry was chosen in the profile combo, since the popup lent the data when it
    // opened.
    const int import = combo->findText(mImportText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (import >= 0) combo->setItemData(import, QVariant());
  }
  if (combo != mUi->cameraProfileComboBox || combo->currentText() != mImportText || !mColorTone) {
    QVCoreStackPane::comboBoxChanged(combo);
    return;
  }
  QVCoreStackPaneItemDesc* desc = itemForKey(QStringLiteral("cameraProfileComboBox"));
  const QString file = importCustomProfile();
  // There are two ways to end up without a profile: no file was imported, or loading the imported
  // one gave no name. Both lead to the same way back below.
  const QString profile = file.isEmpty() ? QString() : QVCoreFilterRAWDecodeStage2::loadCustomCameraProfiles(file);
  if (profile.isEmpty()) {
    // Cancelled or refused: the profile in force again, and no step.
    QVQtCF::Ref<CFStringRef> before(QVQtCF::createString(mProfileInForce));
    // Highlighting other entries has already written their profiles to the bundle, so the one from
    // before the popup is written back.
    mColorTone->setCameraProfile(before.get());
    if (desc) desc->setInfo(nullptr);  // the snapshot of before the popup goes
    reload();
    docModelChanged(false);
    return;
  }
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(profile));
  // The order counts: the bundle gets the profile, the list is refilled so that it can offer the
  // new entry, and reload then selects it. A reload before the refill would not find the name and
  // would show the first entry.
  mColorTone->setCameraProfile(name.get());
  populateCameraProfilesCombo();
  reload();
  // One step from the settings before the popup to these, named by the new entry.
  QVCoreStackPane::comboBoxChanged(combo);
}

// The label, the row and the dividing line go together, so no empty strip is left for an HDR merge
// or a missing bundle.
void QVCoreStackPaneColorTone::showHideCameraProfile() {
  const bool show = mColorTone && !mColorTone->isHDRMergeBundle();
  mUi->labelCameraProfile->setVisible(show);
  mUi->widget_2->setVisible(show);
  mUi->lineCameraProfile->setVisible(show);
}

// --- White balance ---

bool QVCoreStackPaneColorTone::isWhiteBalanceSlider(const QVCoreStackPaneItemDesc* desc) const {
  // Compares widgets and not keys, because the keys of both rows change with the Kelvin mode.
  return desc && (desc->widget == mUi->temperatureSlider || desc->widget == mUi->tintSlider);
}

// Reads the pick flag from the raw decode item itself. A bundle without that item counts as not
// custom.
bool QVCoreStackPaneColorTone::whiteBalanceIsCustom() const {
  if (!mColorTone) return false;
  QVCoreStackItem* raw = mColorTone->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2"));
  return raw && raw->paramBool(CFSTR("RAWDecodePickKey"));
}

// Called before a control's value changes, to take the snapshot its undo step starts from. The
// side effects of moving a slider by hand are added here, once per step.
void QVCoreStackPaneColorTone::itemDescSetupInfo(QVCoreStackPaneItemDesc* desc) {
  // Must be read before the base call, which takes the snapshot; afterwards desc->info would no
  // longer tell the first call of a drag from the later ones.
  const bool snapshotTaken = desc && desc->info;
  // The snapshot comes before the changes below, so undo also brings back the preset and the
  // automatic modes that the move ends.
  QVCoreStackPane::itemDescSetupInfo(desc);
  // A moved temperature or tint leaves the preset: "Custom" from the preset's own white. The
  // step's settings before keep the preset, so undo brings it back with the old values.
  if (!snapshotTaken && mColorTone && isWhiteBalanceSlider(desc) &&
      mColorTone->whiteBalance() != QVCoreStackBundleColorTone::kWhiteBalanceCustom)
    mColorTone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceCustom);
  // A white moved by hand is no longer the automatic one.
  // A tone value moved by hand ends automatic tone, without bringing the values of before back.
  if (!snapshotTaken && mColorTone && isToneSlider(desc) && mColorTone->autoTone() != 0) {
    // The saved manual tone is given up as well: the moved values are the manual ones now, and a
    // later click on "Manual" must not overwrite them.
    mColorTone->setAutoTone(0);
    mManualToneSaved = false;
  }
  if (!snapshotTaken && mColorTone && isWhiteBalanceSlider(desc) && mColorTone->autoColor()) {
    // As with tone, the white balance put aside for "Auto Off" no longer applies once the user has
    // set another.
    mColorTone->setAutoColor(false);
    mWhiteBalanceSaved = false;
  }
}

// After a change, brings the preset into line with the raw item's pick flag, then shows the result
// in all the controls.
void QVCoreStackPaneColorTone::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  if (!mColorTone) return;
  if (whiteBalanceIsCustom() && mColorTone->whiteBalance() != QVCoreStackBundleColorTone::kWhiteBalanceCustom)
    mColorTone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceCustom);
  reload();
}

// Remembers the white of before the popup, because highlighting presets overwrites it in the
// bundle. comboBoxDidHighlight puts it back when the pointer reaches "Custom".
void QVCoreStackPaneColorTone::aboutToShowWBPopup() {
  if (!mColorTone) return;
  // Temperature and tint are read in the units of the mode in force, and comboBoxDidHighlight
  // writes them back with the same flag.
  const bool kelvin = mColorTone->useKelvin();
  mPopupCustomWB = mColorTone->customWB();
  mPopupTemperature = mColorTone->temperature(kelvin);
  mPopupTint = mColorTone->tint(kelvin);
}

// Previews the entry under the pointer by writing it to the bundle at once; the undo step is left
// to comboBoxChanged. White balance and profile are handled here because their table rows have no
// key.
void QVCoreStackPaneColorTone::comboBoxDidHighlight(QVCoreStackPaneItemDesc* desc, int value) {
  if (!mColorTone || !desc) return;
  if (desc->widget == mUi->whiteBalanceComboBox) {
    const bool kelvin = mColorTone->useKelvin();
    // "Custom" means the user's own white. With 5200 K set as the popup opens, passing over a
    // preset and then over "Custom" gives 5200 K again. The preset is set first and the saved
    // values after it, so that the values have the last word.
    if (value == QVCoreStackBundleColorTone::kWhiteBalanceCustom) {
      mColorTone->setWhiteBalance(value);
      mColorTone->setCustomWB(mPopupCustomWB);
      mColorTone->setTint(kelvin, mPopupTint);
      mColorTone->setTemperature(kelvin, mPopupTemperature);
    } else {
      // The custom flag goes off before the preset is applied, so a white picked earlier does not
      // stay marked as in use.
      mColorTone->setCustomWB(false);
      mColorTone->setWhiteBalance(value);
    }
    return;
  }
  if (desc->widget == mUi->cameraProfileComboBox) {
    // For the standard entry this is an empty string, which reload reads back as no profile.
    const QString profile = mUi->cameraProfileComboBox->itemData(value, Qt::UserRole).toString();
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(profile));
    mColorTone->setCameraProfile(name.get());
    return;
  }
  QVCoreStackPane::comboBoxDidHighlight(desc, value);
}

// Keeps the combo's automatic entry and the automatic colour button as one state. The bundle is
// asked and not the combo, as highlighting has already written the choice there.
void QVCoreStackPaneColorTone::comboBoxChanged(QVCoreStackPaneItemDesc* desc) {
  if (mColorTone && desc && desc->widget == mUi->whiteBalanceComboBox) {
    const bool autoChosen = mColorTone->whiteBalance() == QVCoreStackBundleColorTone::kWhiteBalanceAuto;
    if (autoChosen != mColorTone->autoColor()) {
      mColorTone->setAutoColor(autoChosen);
      // Choosing another preset is a new decision, so the white saved for "Auto Off" is dropped.
      // Choosing the automatic entry here saves none, and the button then later switches off
      // without restoring a white.
      if (!autoChosen) mWhiteBalanceSaved = false;
    }
  }
  QVCoreStackPane::comboBoxChanged(desc);
  docModelChanged(false);
}

// Switches automatic colour in the bundle and touches neither controls nor undo stack;
// onAutoColorButtonClicked wraps it in a step.
void QVCoreStackPaneColorTone::doAutoColor(bool on) {
  if (!mColorTone) return;
  const bool kelvin = mColorTone->useKelvin();
  if (on) {
    // All three values are read before the automatic preset is set, since that may replace them.
    mSavedWhiteBalance = mColorTone->whiteBalance();
    mSavedTemperature = mColorTone->temperature(kelvin);
    mSavedTint = mColorTone->tint(kelvin);
    mWhiteBalanceSaved = true;
    mColorTone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceAuto);
    mColorTone->setAutoColor(true);
    return;
  }
  mColorTone->setAutoColor(false);
  // With nothing saved, just the automatic flag goes off and the white balance stays as it is.
  if (!mWhiteBalanceSaved) return;
  // The preset first, then tint and temperature, so that the exact saved numbers stand at the end.
  mColorTone->setWhiteBalance(mSavedWhiteBalance);
  mColorTone->setTint(kelvin, mSavedTint);
  mColorTone->setTemperature(kelvin, mSavedTemperature);
  mWhiteBalanceSaved = false;
}

void QVCoreStackPaneColorTone::onAutoColorButtonClicked() {
  // Needs the stack as well, which has to be told of the change after the step is recorded.
  if (!mColorTone || !stackCtrlr()) return;
  // Qt has already flipped the button when clicked arrives, so its check is the wanted state.
  // reinitialize relies on this by setting the check itself before calling the handler.
  const bool on = mUi->btnAutoColor->isChecked();
  recordBundleStep(
      [&] {
        doAutoColor(on);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueTextAutoColor(on); });
  stackCtrlr()->stackChanged(false);
  // Also renews the button's text and shows the new white in the combo and the sliders.
  reload();
}

void QVCoreStackPaneColorTone::onKelvinButtonClicked() {
  if (!mColorTone || !stackCtrlr()) return;
  // The new mode is the opposite of the bundle's, whatever the button shows. Automatic colour has
  // to end before the switch because doAutoColor saved temperature and tint in the old mode's
  // units; restored after it, they would be written to the other mode's parameters.
  const bool kelvin = !mColorTone->useKelvin();
  // Automatic colour goes off first, as a step of its own.
  if (mUi->btnAutoColor->isChecked()) mUi->btnAutoColor->click();
  recordBundleStep(
      [&] {
        mColorTone->setUseKelvin(kelvin);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueTextKelvin(kelvin); });
  stackCtrlr()->stackChanged(false);
  // Needed for more than the values: reload points the temperature and tint sliders at the new
  // mode's keys and ranges.
  reload();
}

// --- Grey dropper ---

void QVCoreStackPaneColorTone::onGrayDropperClickedSlot() {
  // The button starts or ends the tool's session according to its check. Without an emitter in
  // return there is nothing to listen to.
  PCEmitter* hub = toggleToolSession(mUi->grayDropperButton, mUi->grayDropperButton->isChecked(), PCToolController::kToolGrayPoint);
  if (!hub) return;
  // The unique connections keep a second click from connecting the same slot twice, which would
  // handle each point twice. oneShotToolSessionComplete removes them.
  connect(hub, &PCEmitter::centerPointChanged, this, &QVCoreStackPaneColorTone::centerPointChanged,
          Qt::UniqueConnection);
  connect(hub, &PCEmitter::centerPointChanging, this, &QVCoreStackPaneColorTone::centerPointChanging,
          Qt::UniqueConnection);
  connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneColorTone::oneShotToolSessionComplete,
          Qt::UniqueConnection);
}

// Sets the white from the point under the dropper during the move, without closing the step.
void QVCoreStackPaneColorTone::centerPointChanging(float x, float y) {
  // The range test below is written as a negated "inside", so a NaN coordinate is refused too: its
  // comparisons are false, and the negation makes that a refusal.
  auto* stack = dynamic_cast<PCStackCtrlr*>(stackCtrlr());
  // The tool's point is a share of the photo's sides: one outside the photo reads no pixel.
  if (!mColorTone || !stack || !(x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f)) {
    QV_LOG_EVENT(1026);
    return;
  }
  // Turns the shares into pixels of the original at full size: 0.25 and 0.5 on a photo of 6000 by
  // 4000 give the point 1500, 2000.
  const _QVRectF rect = stack->origImageRectAt100();
  // The first point creates the pending step from the settings as they are, before setCustomWB
  // changes them. Later points find it and leave it alone, so the whole move is one step.
  if (!mLiveChange) {
    mLiveChange = new QVCoreStackCmdBundleChange(stack, group(), mColorTone);
    mLiveChange->loadOrigInfoFromBundle(mColorTone);
  }
  if (const int err = stack->setCustomWB(_QVPointF{x * rect.width, y * rect.height})) {
    QV_LOG_EVENT(err);
    return;
  }
  // True marks a change still in progress; centerPointChanged follows with false when it is done.
  docModelChanged(true);
}

// Closes the step. The coordinates are not needed, as the last centerPointChanging has already set
// the white. With no pending change, no step is made, but the tool session still ends.
void QVCoreStackPaneColorTone::centerPointChanged(float x, float y) {
  Q_UNUSED(x);
  Q_UNUSED(y);
  if (QVCoreStackCmdBundleChange* command = mLiveChange) {
    // The member lets go first, so the pane cannot delete or reuse a command that is about to
    // belong to the undo stack.
    mLiveChange = nullptr;
    // Stores the settings of after the change, beside the ones of before that were loaded on the
    // first point.
    command->loadInfoFromBundle(mColorTone);
    command->setAlreadyApplied(true);
    // Comes before the label is made, as the label takes the combo's current text and that must
    // already show the new white.
    reload();
    command->setLabelText(tr("%1 %2").arg(tr("WB"), mUi->whiteBalanceComboBox->currentText()));
    // The undo stack takes the command over; without one it is deleted here, and the change stays
    // in the bundle with no step.
    if (undoStack())
      undoStack()->pushCommand(command);
    else
      delete command;
    docModelChanged(false);
  }
  IQVModuleCtrlr* module = moduleCtrlr();
  if (IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr) tools->endOneShotToolSession();
}

void QVCoreStackPaneColorTone::oneShotToolSessionComplete() {
  // Changes the check without a click, so onGrayDropperClickedSlot does not run again.
  mUi->grayDropperButton->setChecked(false);
  IQVModuleCtrlr* module = moduleCtrlr();
  if (PCEmitter* hub = module ? module->emitter() : nullptr) {
    disconnect(hub, &PCEmitter::centerPointChanged, this, &QVCoreStackPaneColorTone::centerPointChanged);
    disconnect(hub, &PCEmitter::centerPointChanging, this, &QVCoreStackPaneColorTone::centerPointChanging);
    disconnect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneColorTone::oneShotToolSessionComplete);
  }
}

// --- Automatic tone ---

bool QVCoreStackPaneColorTone::isToneSlider(const QVCoreStackPaneItemDesc* desc) const {
  // The seven sliders match the seven values of toneValues. Structure and haze are not among them,
  // so moving those leaves automatic tone on.
  if (!desc) return false;
  for (QWidget* slider :
       std::initializer_list<QWidget*>{mUi->exposureSlider, mUi->contrastSlider, mUi->highlightsSlider,
                                       mUi->midtonesSlider, mUi->shadowsSlider, mUi->whitesSlider, mUi->blacksSlider})
    if (desc->widget == slider) return true;
  return false;
}

// The order is blacks, whites, exposure, contrast, shadows, midtones, highlights. setToneValues
// reads it back by position, and the arrays filled by computeAutoTone and computeAutoMatch are
// applied the same way, so it must change in all of them or not at all. Without a bundle the
// values are zeros.
std::array<float, 7> QVCoreStackPaneColorTone::toneValues() const {
  if (!mColorTone) return {};
  return {mColorTone->blacks(),  mColorTone->whites(),   mColorTone->exposure(), mColorTone->contrast(),
          mColorTone->shadows(), mColorTone->midtones(), mColorTone->hilites()};
}

void QVCoreStackPaneColorTone::setToneValues(const std::array<float, 7>& v) {
  if (!mColorTone) return;
  mColorTone->setBlacks(v[0]);
  mColorTone->setWhites(v[1]);
  mColorTone->setExposure(v[2]);
  mColorTone->setContrast(v[3]);
  mColorTone->setShadows(v[4]);
  mColorTone->setMidtones(v[5]);
  mColorTone->setHilites(v[6]);
}

// Switches between manual and the two automatic modes as one undo step, putting the manual tone
// aside on the way in and bringing it back on the way out.
void QVCoreStackPaneColorTone::onAutoToneSelected(QAbstractButton* button) {
  if (!mColorTone || !stackCtrlr()) return;
  const int mode = mUi->buttonGroupAutoTone->id(button);
  // A click on the mode already in force makes no step. A button outside the group has the id -1
  // and is ignored.
  if (mode == mColorTone->autoTone() || mode < 0 || mode > 2) return;
  std::array<float, 7> values{};
  if (mode != 0) {
    // Computed before the step is begun, so a failure leaves neither a step nor a half-changed
    // tone. The reload then checks the button of the mode still in force.
    if (const int err = fadedAutoTone(mode, values)) {
      QV_LOG_EVENT(err);
      reload();
      return;
    }
  }
  recordBundleStep(
      [&] {
        if (mode != 0) {
          // The tone of before is the manual one: from one automatic mode to the other it stays.
          if (mColorTone->autoTone() == 0) {
            // With a manual exposure of 0.4, going to automatic saves 0.4, going on to the match
            // saves nothing more, and "Manual" then brings 0.4 back.
            mManualTone = toneValues();
            mManualToneSaved = true;
          }
          setToneValues(values);
        } else if (mManualToneSaved) {
          // Without saved values, as after a slider was moved by hand, "Manual" keeps the present
          // tone and just the mode changes.
          setToneValues(mManualTone);
          mManualToneSaved = false;
        }
        mColorTone->setAutoTone(mode);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueTextAutoTone(mode != 0); });
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("pane: auto tone %1 exposure %2").arg(mode).arg(double(mColorTone->exposure()), 0, 'f', 2));
  docModelChanged(false);
  reload();
}

// Computes the tone of an automatic mode and weakens it by the fade. It changes nothing in the
// bundle, so callers decide whether to apply it. After a non-zero result the values must not be
// used.
int QVCoreStackPaneColorTone::fadedAutoTone(int mode, std::array<float, 7>& values) const {
  if (!mColorTone || !stackCtrlr() || (mode != 1 && mode != 2)) return kQVResultInvalidRequest;
  // Mode 2 takes the match and mode 1 the automatic tone; other modes were refused above.
  if (const int err = mode == 2 ? stackCtrlr()->computeAutoMatch(values) : stackCtrlr()->computeAutoTone(values))
    return err;
  const float fade = std::clamp(mColorTone->autoToneFade(), 0.0f, 1.0f);
  // The fade pulls towards zero and not towards the manual tone: a computed exposure of 0.8
  // becomes 0.4 at a fade of 0.5, and at 0 all seven values are zero.
  for (float& v : values) v *= fade;
  return 0;
}

void QVCoreStackPaneColorTone::onAutoToneFadeSliderChanging(int value) {
  if (!mColorTone || !stackCtrlr()) return;
  // The settings of before the drag are taken once, on its first move and ahead of the first
  // write. mLiveChange is shared with the grey dropper, so one gesture must be closed before the
  // other begins.
  if (!mLiveChange) {
    mLiveChange = new QVCoreStackCmdBundleChange(stackCtrlr(), group(), mColorTone);
    mLiveChange->loadOrigInfoFromBundle(mColorTone);
  }
  mColorTone->setAutoToneFade(float(std::clamp(value, 0, 100)) / 100.0f);
  // Each move starts from freshly computed values, so the fades do not pile up: with an exposure
  // of 0.8, going to 50 and then to 25 gives 0.4 and then 0.2, not 0.1.
  std::array<float, 7> values{};
  if (mColorTone->autoTone() != 0) {
    // On a failure the new fade is stored, but the tone values stay as they were.
    if (const int err = fadedAutoTone(mColorTone->autoTone(), values))
      QV_LOG_EVENT(err);
    else
      setToneValues(values);
  }
  docModelChanged(true);
  reload();
}

void QVCoreStackPaneColorTone::onAutoToneFadeSliderChanged(int value) {
  if (!mColorTone || !stackCtrlr()) return;
  // A change that arrives without a drag before it has no pending step yet, so the live handler is
  // run once to make one and apply the value.
  if (!mLiveChange) onAutoToneFadeSliderChanging(value);
  QVCoreStackCmdBundleChange* command = mLiveChange;
  mLiveChange = nullptr;
  if (!command) return;
  command->setValueText(tr("Auto Tone - Fade"), QString::number(value));
  // The pending step got its state of before on the first move; this adds the state of after, so
  // it has to follow the last write to the bundle.
  command->loadInfoFromBundle(mColorTone);
  command->setAlreadyApplied(true);
  if (undoStack())
    undoStack()->pushCommand(command);
  else
    delete command;
  docModelChanged(false);
}

void QVCoreStackPaneColorTone::onAutoToneFadeSliderDoubleClicked() {
  // At full fade already there is nothing to reset, and no empty step is made. The exact
  // comparison works because 100 divided by 100 gives exactly 1.
  if (!mColorTone || mColorTone->autoToneFade() == 1.0f) return;
  // Runs the same pair of handlers as a drag to 100, so the reset is applied and recorded in the
  // same way.
  onAutoToneFadeSliderChanging(100);
  onAutoToneFadeSliderChanged(100);
}

// --- Slider shortcuts ---

void QVCoreStackPaneColorTone::connectSliderShortcuts() {
  IQVModuleCtrlr* module = moduleCtrlr();
  PCEmitter* hub = module ? module->emitter() : nullptr;
  // Without a module there are no shortcuts. The hub is remembered because the connections below
  // use lambdas, which Qt::UniqueConnection cannot tell apart; a second run would make each
  // shortcut act twice.
  if (!hub || hub == mShortcutHub) return;
  mShortcutHub = hub;
  using Signal = void (PCEmitter::*)(QShortcut*);
  // Pairs each shortcut signal with its slider; a new shortcut needs just a row here. The signals
  // share one signature, which is why a single member pointer type is enough.
  const std::pair<Signal, QWidget*> rows[] = {
      {&PCEmitter::activateDevelopSliderExposure, mUi->exposureSlider},
      {&PCEmitter::activateDevelopSliderContrast, mUi->contrastSlider},
      {&PCEmitter::activateDevelopSliderHighlights, mUi->highlightsSlider},
      {&PCEmitter::activateDevelopSliderMidtones, mUi->midtonesSlider},
      {&PCEmitter::activateDevelopSliderShadows, mUi->shadowsSlider},
      {&PCEmitter::activateDevelopSliderWhites, mUi->whitesSlider},
      {&PCEmitter::activateDevelopSliderBlacks, mUi->blacksSlider},
      {&PCEmitter::activateDevelopSliderTemperature, mUi->temperatureSlider},
      {&PCEmitter::activateDevelopSliderTint, mUi->tintSlider},
      {&PCEmitter::activateDevelopSliderSaturation, mUi->saturationSlider},
      {&PCEmitter::activateDevelopSliderVibrance, mUi->vibranceSlider},
  };
  for (const auto& [signal, slider] : rows) {
    // A plain copy for the lambda, as capturing a structured binding directly is not allowed
    // before C++20. With the pane as context object, the connection ends when the pane is
    // destroyed.
    QWidget* target = slider;
    connect(hub, signal, this, [this, target](QShortcut* shortcut) {
      notifyAndActivateSlider(dynamic_cast<IQVSliderWidget*>(target), shortcut);
    });
  }
}

// Makes a slider the target of its shortcut, shows a short notice and installs the filter that
// serves it. A widget without the slider interface arrives as null and is ignored.
void QVCoreStackPaneColorTone::notifyAndActivateSlider(IQVSliderWidget* slider, QShortcut* shortcut) {
  auto* widget = dynamic_cast<QWidget*>(slider);
  if (!slider || !widget) return;
  slider->setActivated(true);
  // The caption of the slider, or of its row's label when the slider shows none of its own.
  QString caption = slider->sliderLabelText();
  if (caption.isEmpty())
    if (QVCoreStackPaneItemDesc* desc = itemForKey(widget->objectName()); desc && desc->label)
      caption = desc->label->text();
  const QString text = tr("%1 Activated").arg(caption);
  IQVModuleCtrlr* module = moduleCtrlr();
  KTZHost* host = module ? module->host() : nullptr;
  // Posted and not sent, so the notice appears from the event loop; Qt deletes the event once it
  // is delivered. Without a host window the notice is left out and the slider is still activated.
  if (QWidget* window = host ? host->hostWindow() : nullptr)
    QCoreApplication::postEvent(window, new QVNotifyPopupEvent(module->coreView(), text));
  // One slider at a time is driven by a shortcut, so the filter of the one before goes first. The
  // new filter has the pane as parent and is deleted with it at the latest.
  delete mSliderFilter.data();
  mSliderFilter = new QVShortcutSliderEventFilter(widget, shortcut, this);
  mSliderFilter->setFlag(true);
}
