// The tone enhancer pane: its form and control table, its automatic tone and its curves editor.
#include "QVCoreStackPaneToneEnhancer.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoButton.h"
#include "ZarvoCurvesWidget.h"
#include "ui_QVCoreStackPaneToneEnhancer.h"

// Runs the tone enhancer pane: nine sliders bound by the JSON table, a curves editor, and an Auto
// button that writes six of the tone values at once. The on state lives in the filter as a bool,
// and the button is redrawn from it after a reload, a click or a slider move. Clicking Auto on
// saves the six old values in mSaved and writes computed ones; clicking it off writes mSaved back.
// Moving one of those six sliders clears the bool and leaves the values alone.
const char* const QVCoreStackPaneToneEnhancer::kCtrlsR = R"([
{"widget":"exposureSlider","label":"exposureLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerExposure","item_type":"sliderFloat","range":"Automatic"},
{"widget":"contrastSlider","label":"contrastLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerContrast","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[128,128,128],[128,128,128]]},
{"widget":"highlightsSlider","label":"highlightsLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerHilites","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[128,128,128],[255,255,255]]},
{"widget":"shadowsSlider","label":"shadowsLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerShadows","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[128,128,128]]},
{"widget":"whitesSlider","label":"whitesLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerWhites","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[128,128,128],[255,255,255]]},
{"widget":"blacksSlider","label":"blacksLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerBlacks","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[128,128,128]]},
{"widget":"claritySlider","label":"clarityLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerClarity","item_type":"sliderFloat","range":"Automatic"},
{"widget":"compressionSlider","label":"compressionLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerCompression","item_type":"sliderSteppedFloat","range":"0To200","gradient_colors":[[128,128,128],[128,128,128]]},
{"widget":"detailSlider","label":"detailLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerDetail","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[128,128,128],[128,128,128]]}
])";

namespace {
// Shared by the caption lookup and the marks below, which must repeat it as a literal because the
// extraction tool reads the source text.
const char* const kToneEnhancerContext = "QVCoreStackPaneToneEnhancer";

using QVCoreStackPaneTable::Caption;
const Caption kToneEnhancerCaptions[] = {
    {"exposureSlider", "exposureLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneToneEnhancer", "Exposure")},
    {"contrastSlider", "contrastLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneToneEnhancer", "Contrast")},
    {"highlightsSlider", "highlightsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneToneEnhancer", "Highlights")},
    {"shadowsSlider", "shadowsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneToneEnhancer", "Shadows")},
    {"whitesSlider", "whitesLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneToneEnhancer", "Whites")},
    {"blacksSlider", "blacksLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneToneEnhancer", "Blacks")},
    {"claritySlider", "clarityLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneToneEnhancer", "Clarity")},
    {"compressionSlider", "compressionLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneToneEnhancer", "Compression")},
    {"detailSlider", "detailLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneToneEnhancer", "Detail")},
};

// Lists the same nine sliders as the captions and the control table; the Auto button is traced
// separately in the constructor.
const char* const kToneEnhancerTracedSliders[] = {"exposureSlider", "contrastSlider", "highlightsSlider",
                                                  "shadowsSlider",  "whitesSlider",   "blacksSlider",
                                                  "claritySlider",  "compressionSlider", "detailSlider"};

// The keys the automatic tone sets, in the order of `mSaved`, and their places among the
// automatic tone's values (blacks, whites, exposure, contrast, shadows, midtones, highlights).
const struct {
  const char* key;
  // An index into the seven floats of computeAutoTone. Highlights, for example, take slot 6 and
  // blacks slot 0. No row uses slot 5, the midtones, so that value is dropped.
  size_t from;
} kAutoKeys[6] = {{"ToneEnhancerExposure", 2}, {"ToneEnhancerContrast", 3}, {"ToneEnhancerHilites", 6},
                  {"ToneEnhancerShadows", 4},  {"ToneEnhancerWhites", 1},   {"ToneEnhancerBlacks", 0}};

// Whether the automatic tone is on (a bool of the filter, not drawn).
const char* const kAutoAdjustKey = "ToneEnhancerAutoAdjust";

// Gives null for a null bundle, so callers can pass bundle() unchecked, but they have to test the
// result before using it.
QVCoreStackItem* ToneItem(QVCoreStackBundle* bundle) {
  return bundle ? bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterToneEnhancer")) : nullptr;
}
// The item must not be null, as it is used unchecked. The key string is held by a local Ref for
// the length of the call.
float ToneParam(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item->paramFloat(name.get());
}
void SetToneParam(QVCoreStackItem* item, const char* key, float value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  item->setParamFloat(name.get(), value);
}
}  // namespace

QVCoreStackPaneToneEnhancer::QVCoreStackPaneToneEnhancer(QWidget* parent)
    : QVCoreStackPaneCurvesEditing(parent), mUi(new Ui::QVCoreStackPaneToneEnhancer) {
  // The button, the curves widget and the named sliders used below do not exist before this call.
  mUi->setupUi(this);
  nameCaptions(kToneEnhancerCaptions, std::size(kToneEnhancerCaptions), kToneEnhancerContext);
  traceEditFields(kToneEnhancerTracedSliders, std::size(kToneEnhancerTracedSliders));
  HMPlaceTrace::watch(mUi->autoButton, QStringLiteral("pane: button autoButton"));
  // clicked is not emitted by setChecked, so updateAutoText can set the button without starting
  // another automatic tone.
  connect(mUi->autoButton, &QAbstractButton::clicked, this, &QVCoreStackPaneToneEnhancer::onAutoButtonClicked);
  bindCurvesEditor(mUi->curvesWidget);
  // Gives the button a text that agrees with its state before initialize has run.
  updateAutoText();
}

QVCoreStackPaneToneEnhancer::~QVCoreStackPaneToneEnhancer() { delete mUi; }

int QVCoreStackPaneToneEnhancer::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  // reload is virtual and lands in the override below, so the first load also sets the Auto
  // button.
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// The button is refreshed even when the base reload fails, and the base's code is still what the
// caller gets.
int QVCoreStackPaneToneEnhancer::reload() {
  const int result = QVCoreStackPaneCurvesEditing::reload();
  updateAutoText();
  return result;
}

bool QVCoreStackPaneToneEnhancer::autoOn() const {
  const QVCoreStackItem* item = ToneItem(bundle());
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kAutoAdjustKey)));
  // With no tone item the answer is false, so the button shows "Auto Off".
  return item && item->paramBool(key.get());
}

void QVCoreStackPaneToneEnhancer::updateAutoText() {
  const bool on = autoOn();
  // Keeps setChecked from sending toggled to listeners: this call shows the stored state and is no
  // choice by the user.
  const QSignalBlocker block(mUi->autoButton);
  mUi->autoButton->setChecked(on);
  mUi->autoButton->setText(on ? tr("Auto On") : tr("Auto Off"));
}

// Of the nine sliders in the table, the three excluded here leave exactly the six that kAutoKeys
// writes. A key added to one side has to be considered on the other.
void QVCoreStackPaneToneEnhancer::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  // The neighbourhood's sliders and the compression are no part of the automatic tone.
  if (!autoOn() || !desc || desc->widget == mUi->claritySlider || desc->widget == mUi->compressionSlider ||
      desc->widget == mUi->detailSlider)
    return;
  // Outside the slider's step: its undo brings the automatic tone back with the value.
  if (QVCoreStackItem* item = ToneItem(bundle())) {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kAutoAdjustKey)));
    // Clears just the flag. The other automatic values stay in the filter, and mSaved is not
    // touched.
    item->setParamBool(key.get(), false);
  }
  // autoOn now reads false, so the button changes to "Auto Off" at once.
  updateAutoText();
}

void QVCoreStackPaneToneEnhancer::onAutoButtonClicked() {
  QVCoreStackItem* item = ToneItem(bundle());
  QVCoreStackCtrlr* stack = stackCtrlr();
  // Qt has already flipped the button when clicked arrives, so this is the state being asked for,
  // while the filter still holds the old one.
  const bool on = mUi->autoButton->isChecked();
  if (!item || !stack) {
    // Undoes that flip by setting the button from the filter again.
    updateAutoText();
    return;
  }
  // Switching off writes these saved values back; switching on replaces all six in the loop below.
  std::array<float, 6> values = mSaved;
  if (on) {
    std::array<float, 7> automatic{};
    // A nonzero code means no values to use. Returning here leaves the filter and mSaved as they
    // were.
    if (const int err = stack->computeAutoTone(automatic)) {
      // Nothing decoded yet: the toggle stays off.
      QV_LOG_EVENT(err);
      updateAutoText();
      return;
    }
    // Reorders from the automatic tone's order to the order of mSaved: i = 0, exposure, reads
    // automatic[2], and i = 5, blacks, reads automatic[0].
    for (size_t i = 0; i < 6; ++i) values[i] = automatic[kAutoKeys[i].from];
  }
  std::array<float, 6> before{};
  // Has to be read before the step below, which overwrites these keys.
  for (size_t i = 0; i < 6; ++i) before[i] = ToneParam(item, kAutoKeys[i].key);
  // Both lambdas hold this method's locals by reference, so they must not be kept beyond this
  // call.
  recordBundleStep(
      [&] {
        for (size_t i = 0; i < 6; ++i) SetToneParam(item, kAutoKeys[i].key, values[i]);
        QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kAutoAdjustKey)));
        // Written in the same step as the six values, so that flag and values cannot come apart in
        // the history.
        item->setParamBool(key.get(), on);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueTextAutoTone(on); });
  // Kept just when switching on. After switching off, the values now replaced are the automatic
  // ones, which are not worth giving back.
  if (on) mSaved = before;
  docModelChanged(false);
  // Brings the sliders and, through updateAutoText, the button in line with what was written.
  reload();
}
