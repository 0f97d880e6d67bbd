// The black and white pane's own gestures beside its table: the automatic colour responses and
// tone with the user's values kept while they are on, the brightness dropper's drag on a colour of
// the photo, and the keyboard order of the toner's hue fields.
#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "PCEmitter.h"
#include "PCMagicDropperToolCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneBlackAndWhite.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoButton.h"
#include "ZarvoDropperToolButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ui_QVCoreStackPaneBlackAndWhite.h"

namespace {
// The responses and the tone are two items of one bundle, so an automatic flag is read from and
// written to the item whose values it governs: kAutoColorResponseKey goes with this one,
// kAutoToneKey with kToneItem.
const char* const kResponseItem = "QVCoreFilterBlackAndWhiteColorResponse";
const char* const kToneItem = "QVCoreFilterBlackAndWhite";
// The six responses in the bands' order (the magic dropper's bands 0 to 5) and their sliders.
const char* const kResponseKeys[6] = {"BlackAndWhiteColorResponseRed",  "BlackAndWhiteColorResponseYellow",
                                      "BlackAndWhiteColorResponseGreen", "BlackAndWhiteColorResponseAqua",
                                      "BlackAndWhiteColorResponseBlue",  "BlackAndWhiteColorResponseMagenta"};
// Runs parallel to kResponseKeys: band 3 is the aqua response there and aquaSlider here. The names
// are looked up with findChild, so they have to match the object names in the form.
const char* const kResponseSliders[6] = {"redSlider", "yellowSlider", "greenSlider",
                                         "aquaSlider", "blueSlider", "magentaSlider"};
// The tone's seven values in the order the automatic tone keeps them; it sets the first six.
const char* const kToneKeys[7] = {"BlackAndWhiteBrightness", "BlackAndWhiteContrast", "BlackAndWhiteHilites",
                                  "BlackAndWhiteShadows",    "BlackAndWhiteWhites",   "BlackAndWhiteBlacks",
                                  "BlackAndWhiteDetail"};
// Whether each automatic value is on, kept in the bundle beside the values it set.
const char* const kAutoColorResponseKey = "BlackAndWhiteAutoColorResponse";
const char* const kAutoToneKey = "BlackAndWhiteAutoTone";

// A missing bundle gives a null item, so callers can pass bundle() straight in and test the item
// alone.
QVCoreStackItem* ItemOf(QVCoreStackBundle* bundle, const char* id) {
  return bundle ? bundle->stackItemWithClassID(QString::fromLatin1(id)) : nullptr;
}
// Dereferences the item without a test, unlike BoolOf; the handlers below return on a null item
// before they come here.
float FloatOf(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item->paramFloat(name.get());
}
void SetFloatOf(QVCoreStackItem* item, const char* key, float value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  item->setParamFloat(name.get(), value);
}
// A missing item reads as off, which lets updateAutoButtons pass on the result of ItemOf untested.
bool BoolOf(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item && item->paramBool(name.get());
}
void SetBoolOf(QVCoreStackItem* item, const char* key, bool on) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  item->setParamBool(name.get(), on);
}
}  // namespace

// Sets both buttons from the flags in the bundle, not from what was clicked. The click handlers
// rely on this when they refuse a click: Qt has already flipped the button by then, and this flips
// it back.
void QVCoreStackPaneBlackAndWhite::updateAutoButtons() {
  if (mAutoTexts.isEmpty()) {
    mAutoTexts.insert(true, tr("Auto On"));
    mAutoTexts.insert(false, tr("Auto Off"));
  }
  QVCoreStackBundle* owner = bundle();
  const bool responses = BoolOf(ItemOf(owner, kResponseItem), kAutoColorResponseKey);
  const bool tone = BoolOf(ItemOf(owner, kToneItem), kAutoToneKey);
  // setChecked emits toggled when the state changes. The blockers last to the end of the function,
  // so a refresh from the bundle is not announced as a user's change.
  const QSignalBlocker blockResponses(mUi->autoColorResponseButton);
  const QSignalBlocker blockTone(mUi->autoToneButton);
  mUi->autoColorResponseButton->setChecked(responses);
  mUi->autoColorResponseButton->setText(mAutoTexts.value(responses));
  mUi->autoToneButton->setChecked(tone);
  mUi->autoToneButton->setText(mAutoTexts.value(tone));
}

// The click has already flipped the button, so isChecked is the wanted state and the flag in the
// bundle the present one. Switching on computes, saves the user's values and then writes;
// switching off writes the saved values back. Both ways share one recorded step, followed by the
// stack's notice and a reload that shows the result.
void QVCoreStackPaneBlackAndWhite::onAutoColorResponseButtonClicked() {
  QVCoreStackBundle* owner = bundle();
  QVCoreStackItem* item = ItemOf(owner, kResponseItem);
  QVCoreStackCtrlr* stack = stackCtrlr();
  const bool on = mUi->autoColorResponseButton->isChecked();
  if (!item || !stack || on == BoolOf(item, kAutoColorResponseKey)) {
    updateAutoButtons();
    return;
  }
  // Starts as the saved values, which is what switching off writes. Switching on has them replaced
  // by computeAutoColorResponse.
  std::array<float, 6> values = mSavedResponses;
  if (on) {
    // Computed into a local and before anything is saved, so a failure leaves the bundle,
    // mSavedResponses and its flag as they were.
    if (const int err = stack->computeAutoColorResponse(owner, values)) {
      // Nothing decoded to read yet: the toggle stays off.
      QV_LOG_EVENT(err);
      updateAutoButtons();
      return;
    }
    // Has to run before the step below overwrites the item. With red at 0.2 and an automatic red
    // of -0.35, 0.2 is kept here, -0.35 is written, and switching off later writes 0.2 again.
    for (size_t b = 0; b < 6; ++b) mSavedResponses[b] = FloatOf(item, kResponseKeys[b]);
    mAutoColorResponseSaved = true;
  }
  // False when the bundle came with the flag on and this pane never saved any values. Switching
  // off then clears the flag and leaves the responses alone, as there is nothing of the user's to
  // put back.
  const bool restore = on || mAutoColorResponseSaved;
  // The values and the flag are written in the same lambda, so one step holds both and they cannot
  // be recorded apart.
  recordBundleStep(
      [&] {
        if (restore)
          for (size_t b = 0; b < 6; ++b) SetFloatOf(item, kResponseKeys[b], values[b]);
        SetBoolOf(item, kAutoColorResponseKey, on);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueTextAutoColor(on); });
  // The saved values are used up; a later switching off needs a new switching on to have something
  // to restore.
  if (!on) mAutoColorResponseSaved = false;
  stack->stackChanged(false);
  reload();
}

// Follows the same path as the colour responses, with one difference: seven values are saved and
// restored, while the computation supplies six.
void QVCoreStackPaneBlackAndWhite::onAutoToneButtonClicked() {
  QVCoreStackBundle* owner = bundle();
  QVCoreStackItem* item = ItemOf(owner, kToneItem);
  QVCoreStackCtrlr* stack = stackCtrlr();
  const bool on = mUi->autoToneButton->isChecked();
  if (!item || !stack || on == BoolOf(item, kAutoToneKey)) {
    updateAutoButtons();
    return;
  }
  std::array<float, 7> values = mSavedTone;
  if (on) {
    // A separate array because the computation fills six values and the item takes seven; the two
    // are joined below.
    std::array<float, 6> automatic{};
    if (const int err = stack->computeAutoBlackAndWhiteTone(owner, automatic)) {
      QV_LOG_EVENT(err);
      updateAutoButtons();
      return;
    }
    // All seven are kept, the detail included, so switching off sets the detail back to its value
    // at this moment too.
    for (size_t k = 0; k < 7; ++k) mSavedTone[k] = FloatOf(item, kToneKeys[k]);
    std::copy(automatic.begin(), automatic.end(), values.begin());
    // The copy above fills indexes 0 to 5. Index 6 still holds the detail from an earlier save,
    // and without this line that old value would be written over the present one.
    values[6] = mSavedTone[6];  // the detail is the user's own
    mAutoToneSaved = true;
  }
  const bool restore = on || mAutoToneSaved;
  recordBundleStep(
      [&] {
        if (restore)
          for (size_t k = 0; k < 7; ++k) SetFloatOf(item, kToneKeys[k], values[k]);
        SetBoolOf(item, kAutoToneKey, on);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueTextAutoTone(on); });
  if (!on) mAutoToneSaved = false;
  stack->stackChanged(false);
  reload();
}

// Works on a copy of the list and puts each hue field right behind a field already in it. A list
// of detail, balance becomes detail, highlight hue, balance, shadow hue.
void QVCoreStackPaneBlackAndWhite::setTabFocusList(const QList<QWidget*>& list) {
  QList<QWidget*> widgets = list;
  const auto after = [&widgets](QWidget* place, QWidget* field) {
    // The position is looked up anew at each call, so the second insertion allows for the shift
    // caused by the first. A place not in the list gives -1, and the field then goes to the front.
    const int at = widgets.indexOf(place);
    widgets.insert(at < 0 ? 0 : at + 1, field);
  };
  after(mUi->detailSlider->lineEdit(), mUi->hiliteHueSlider->lineEdit());
  after(mUi->balanceSlider->lineEdit(), mUi->shadowHueSlider->lineEdit());
  // The class name is needed: an unqualified call would come back to this override without end.
  ZarvoWidget::setTabFocusList(widgets);
}

void QVCoreStackPaneBlackAndWhite::onTargetBrightnessButtonClicked() {
  // The six bands, read from what this effect is given (its own grey would show no colour).
  PCEmitter* hub = nullptr;
  // A null result means there is no session to follow, so hub is used only past the test below.
  PCMagicDropperToolCtrlr* magic = beginBandDropper(mUi->dropButton, &hub);
  if (!magic) return;
  // Unique connections, as the button can be clicked again while these are still in place. A
  // doubled one would apply every drag step twice.
  connect(magic, &PCMagicDropperToolCtrlr::colorResponseChangingSignal, this,
          &QVCoreStackPaneBlackAndWhite::targetBrightnessChanging, Qt::UniqueConnection);
  connect(magic, &PCMagicDropperToolCtrlr::colorResponseChangedSignal, this,
          &QVCoreStackPaneBlackAndWhite::targetBrightnessChanged, Qt::UniqueConnection);
  connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneBlackAndWhite::clearTargetBrightnessButton,
          Qt::UniqueConnection);
}

// Turns the horizontal distance from the anchor into a change of one response; vertical movement
// has no effect. Bands outside 0 to 5 have no entry in the key tables and are dropped before they
// are used as an index.
void QVCoreStackPaneBlackAndWhite::targetBrightnessChanging(QPointF current, int band, QPointF anchor) {
  QVCoreStackItem* item = ItemOf(bundle(), kResponseItem);
  if (!item || band < 0 || band >= 6) return;
  const double step = (current.x() - anchor.x()) / kTargetDragPixels;
  // Tested before the clamp, since NaN compares false with both limits and std::clamp would let it
  // through into the item.
  if (!std::isfinite(step)) return;
  // Remembered for the release, which takes the step's text from this slider's row.
  mTargetSlider = findChild<QWidget*>(QString::fromLatin1(kResponseSliders[band]));
  moveCenterPoint(
      [&] {
        QVQtCF::Ref<CFStringRef> index(QVQtCF::createString(QStringLiteral("BlackAndWhiteColorResponseIndex")));
        item->setParamInt(index.get(), band);
        const char* key = kResponseKeys[band];
        // The step is added to the value the item holds now: 0.9 with a step of 0.3 gives 1.2,
        // which is stored as 1.0.
        SetFloatOf(item, key, float(std::clamp(double(FloatOf(item, key)) + step, -1.0, 1.0)));
        // A response moved by hand is no longer the automatic one.
        SetBoolOf(item, kAutoColorResponseKey, false);
      },
      mTargetPending);
}

// Closes the drag. A click without a drag leaves mTargetPending null, so the texts stay empty and
// no slider is asked.
void QVCoreStackPaneBlackAndWhite::targetBrightnessChanged(int band) {
  Q_UNUSED(band);
  QString name, value;
  if (mTargetPending && mTargetSlider)
    if (QVCoreStackPaneItemDesc* desc = itemForKey(mTargetSlider->objectName())) desc->itemText(name, value);
  // Cleared once its text has been read; the next drag sets it from its own band.
  mTargetSlider = nullptr;
  settleCenterPoint(
      mTargetPending, [&](QVCoreStackCmdBundleChange& command) { command.setValueText(name, value); },
      mUi->dropButton);
}

// Undoes what the click on the dropper set up. The module, its tools and its emitter are each
// tested, and a missing one skips just its own part.
void QVCoreStackPaneBlackAndWhite::clearTargetBrightnessButton() {
  mUi->dropButton->setChecked(false);
  IQVModuleCtrlr* module = moduleCtrlr();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  if (PCMagicDropperToolCtrlr* magic = tools ? tools->magicDropperToolController() : nullptr) {
    // The tool belongs to the module and not to this pane, so its sampling source is reset and
    // this pane's slots are taken off it.
    magic->setSampleBelow(nullptr);
    disconnect(magic, &PCMagicDropperToolCtrlr::colorResponseChangingSignal, this,
               &QVCoreStackPaneBlackAndWhite::targetBrightnessChanging);
    disconnect(magic, &PCMagicDropperToolCtrlr::colorResponseChangedSignal, this,
               &QVCoreStackPaneBlackAndWhite::targetBrightnessChanged);
  }
  if (PCEmitter* hub = module ? module->emitter() : nullptr)
    disconnect(hub, &PCEmitter::clearOneShotToolSession, this,
               &QVCoreStackPaneBlackAndWhite::clearTargetBrightnessButton);
}
