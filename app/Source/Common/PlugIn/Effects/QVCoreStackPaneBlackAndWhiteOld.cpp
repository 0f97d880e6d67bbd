// The earlier black and white pane: its form, style row and control table, Auto and the dropper.
#include "QVCoreStackPaneBlackAndWhiteOld.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "HMPlaceTrace.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "PCEmitter.h"
#include "PCMagicDropperToolCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneColorTargets.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVWidgets.h"
#include "ZarvoButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ZarvoToolButton.h"
#include "ui_QVCoreStackPaneBlackAndWhiteOld.h"

// Rows that tie a widget of the form to a parameter of a stack item; initialize hands them to
// initCtrls. The six response keys are spelled again in kOldResponseKeys, and both have to agree,
// or the sliders would show other parameters than Auto and the dropper write. The style row names
// an item but no key.
const char* const QVCoreStackPaneBlackAndWhiteOld::kCtrlsR = R"([
{"widget":"redSlider","label":"redLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseRed","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[88,19,21],[147,90,91]]},
{"widget":"yellowSlider","label":"yellowLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseYellow","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[122,87,17],[176,148,98]]},
{"widget":"greenSlider","label":"greenLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseGreen","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[4,68,13],[102,165,98]]},
{"widget":"aquaSlider","label":"aquaLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseAqua","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[0,66,53],[0,168,150]]},
{"widget":"blueSlider","label":"blueLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseBlue","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[0,81,104],[76,169,182]]},
{"widget":"magentaSlider","label":"magentaLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseMagenta","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[128,8,61],[193,86,140]]},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","item_type":"groupButtons"},
{"widget":"filmGrainComboBox","stack_item":"QVCoreFilterFilmGrain","key":"FilmGrainName","item_type":"combo","item_value_type":"string"},
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterFilmGrain","key":"FilmGrainAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"sizeSlider","label":"sizeLabel","stack_item":"QVCoreFilterFilmGrain","key":"FilmGrainSize","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
// Has to equal the literal context in the QT_TRANSLATE_NOOP entries below: the texts are extracted
// under that literal and looked up under this one.
const char* const kBlackAndWhiteOldContext = "QVCoreStackPaneBlackAndWhiteOld";

using QVCoreStackPaneTable::Caption;
// Slider, label and English text. QT_TRANSLATE_NOOP marks a text for extraction and leaves it
// untranslated, so the constructor passes the context along with the table.
const Caption kBlackAndWhiteOldCaptions[] = {
    {"redSlider", "redLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhiteOld", "Red")},
    {"yellowSlider", "yellowLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhiteOld", "Yellow")},
    {"greenSlider", "greenLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhiteOld", "Green")},
    {"aquaSlider", "aquaLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhiteOld", "Aqua")},
    {"blueSlider", "blueLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhiteOld", "Blue")},
    {"magentaSlider", "magentaLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhiteOld", "Magenta")},
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhiteOld", "Amount")},
    {"sizeSlider", "sizeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhiteOld", "Size")},
};

// The style row: the colour filters' styles of the black and white effect.
const QVCoreStackPaneStyleRow::Button kBlackAndWhiteOldStyleButtons[] = {
    {"greenButton", "Green", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhiteOld", "Green")},
    {"yellowButton", "Yellow", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhiteOld", "Yellow")},
    {"redButton", "Red", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhiteOld", "Red")},
    {"infraredButton", "Infrared", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhiteOld", "Infrared")},
};

// The six responses in the bands' order (the magic dropper's bands 0 to 5).
const char* const kOldResponseKeys[6] = {"BlackAndWhiteColorResponseRed",  "BlackAndWhiteColorResponseYellow",
                                         "BlackAndWhiteColorResponseGreen", "BlackAndWhiteColorResponseAqua",
                                         "BlackAndWhiteColorResponseBlue",  "BlackAndWhiteColorResponseMagenta"};
// Whether the automatic responses are on, kept in the bundle beside them (the newer pane's too).
const CFStringRef kOldAutoKey = CFSTR("BlackAndWhiteAutoColorResponse");

// Neither the item nor the band is tested here: callers need a non-null item and a band from 0 to
// 5.
float ResponseOf(const QVCoreStackItem* item, int band) {
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kOldResponseKeys[band])));
  return item->paramFloat(key.get());
}
// Stores the value as given; the drag does its own clamping to -1 to 1 before it calls this.
void SetResponseOf(QVCoreStackItem* item, int band, float value) {
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kOldResponseKeys[band])));
  item->setParamFloat(key.get(), value);
}
}  // namespace

// setupUi comes first because it creates the widgets that the captions, the icon and the
// connections refer to.
QVCoreStackPaneBlackAndWhiteOld::QVCoreStackPaneBlackAndWhiteOld(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneBlackAndWhiteOld) {
  mUi->setupUi(this);
  nameCaptions(kBlackAndWhiteOldCaptions, std::size(kBlackAndWhiteOldCaptions), kBlackAndWhiteOldContext);
  QVCoreStackPaneStyleRow::add(this, kBlackAndWhiteOldStyleButtons, std::size(kBlackAndWhiteOldStyleButtons),
                               kBlackAndWhiteOldContext);
  mUi->dropButton->setIcon(QVWidgetsLoadIcon(QStringLiteral(":/QVWidgets/Source/Common/Resources/ToolButtons/BWTBT.png")));
  // Connected to clicked and not toggled: setChecked does not emit clicked, so setting the button
  // from the bundle cannot start another Auto step.
  connect(mUi->autoButton, &QAbstractButton::clicked, this, &QVCoreStackPaneBlackAndWhiteOld::onAutoButtonClicked);
  connect(mUi->dropButton, &QAbstractButton::clicked, this,
          &QVCoreStackPaneBlackAndWhiteOld::onTargetBrightnessButtonClicked);
}

// A command still in mTargetPending belongs to a drag that was not released and has not been
// handed on, so the pane deletes it. mUi is just the set of pointers; the widgets are children of
// the pane and go with it.
QVCoreStackPaneBlackAndWhiteOld::~QVCoreStackPaneBlackAndWhiteOld() {
  delete mTargetPending;
  delete mUi;
}

// Looked up at each call instead of being kept, so a change of bundle leaves no stale pointer.
// Null without a bundle or without that item, which the callers test.
QVCoreStackItem* QVCoreStackPaneBlackAndWhiteOld::responses() const {
  QVCoreStackBundle* owner = bundle();
  return owner ? owner->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhiteColorResponse")) : nullptr;
}

// Reads the flag in the bundle, the one source for whether Auto is on; the button is set from it.
// No item counts as off.
bool QVCoreStackPaneBlackAndWhiteOld::autoOn() const {
  const QVCoreStackItem* item = responses();
  return item && item->paramBool(kOldAutoKey);
}

// Each stage runs only if the one before returned 0, and the first other result is what the caller
// gets.
int QVCoreStackPaneBlackAndWhiteOld::initialize(_QVCoreStackPaneParams& params) {
  // Filled once: a second initialisation does not list the films twice (nor a lone "None", where
  // the folder holds no grains).
  if (mUi->filmGrainComboBox->count() == 0) {
    populateFilmGrainComboBox(*mUi->filmGrainComboBox);
    mUi->filmGrainComboBox->adjustMinimumViewWidth();  // the pop-up as wide as its films
  }
  int result = QVCoreStackPane::initialize(params);
  // The controls are bound before the reload, which then has rows to fill.
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  // 1007 is kept out of the log but is still returned like any other result.
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// Auto is brought in line with the bundle even when the base's reload reports an error, whose
// result is passed on unchanged.
int QVCoreStackPaneBlackAndWhiteOld::reload() {
  const int result = QVCoreStackPane::reload();
  const QSignalBlocker quiet(mUi->autoButton);
  mUi->autoButton->setChecked(autoOn());
  return result;
}

// Looks at the six responses themselves and not at which control changed, so a change of the film
// grain finds them equal and leaves Auto on. With an automatic red of 0.25, moving the slider to
// 0.30 makes red differ and switches Auto off.
void QVCoreStackPaneBlackAndWhiteOld::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  Q_UNUSED(desc);
  QVCoreStackItem* item = responses();
  // Without a reference there is nothing to compare with, as when the bundle arrived with the flag
  // already on.
  if (!item || !autoOn() || !mHasReference) return;
  bool same = true;
  // An exact comparison is meant: mReference holds the same floats that onAutoButtonClicked wrote
  // to the item.
  for (int band = 0; band < 6; ++band) same = same && ResponseOf(item, band) == mReference[size_t(band)];
  if (same) return;
  // The flag is cleared before the reload, which reads it to uncheck the button. With the flag off
  // and the reference dropped, a call that came back here through the reload would return at once.
  item->setParamBool(kOldAutoKey, false);
  mHasReference = false;
  reload();
}

// The click has already flipped the button, so its state is the wish and autoOn the present state.
// The handler builds its command by hand: state before, changes, state after, then the push.
void QVCoreStackPaneBlackAndWhiteOld::onAutoButtonClicked() {
  QVCoreStackItem* item = responses();
  QVCoreStackCtrlr* stack = stackCtrlr();
  const bool on = mUi->autoButton->isChecked();
  // With nothing to change or nothing to change it on, the reload puts the button back to what the
  // bundle says.
  if (!item || !stack || on == autoOn()) {
    reload();
    return;
  }
  std::array<float, 6> automatic{};
  if (on) {
    // Done before the command is created, so a failure has no command to dispose of and has
    // changed nothing.
    if (const int err = stack->computeAutoColorResponse(bundle(), automatic)) {
      QV_LOG_EVENT(err);  // nothing decoded to read yet: Auto stays off
      reload();
      return;
    }
  }
  auto* command = new QVCoreStackCmdBundleChange(stack, group(), bundle());
  // Has to come before the first write below, or the command would take the new values for the
  // original ones.
  command->loadOrigInfoFromBundle(bundle());
  if (on) {
    // Each band is read before it is overwritten. A green of 0.1 with an automatic 0.4 leaves 0.1
    // in mSavedResponses and 0.4 in the item.
    for (int band = 0; band < 6; ++band) {
      mSavedResponses[size_t(band)] = ResponseOf(item, band);
      SetResponseOf(item, band, automatic[size_t(band)]);
    }
    mSaved = true;
    // The same numbers that were just written, kept so that itemDescChanged can tell a later move
    // by hand.
    mReference = automatic;
    mHasReference = true;
  } else {
    // Nothing is saved if Auto was not switched on from this pane; the responses then stay as they
    // are and just the flag goes off.
    if (mSaved) {
      mSaved = false;
      for (int band = 0; band < 6; ++band) SetResponseOf(item, band, mSavedResponses[size_t(band)]);
    }
    mHasReference = false;
  }
  // Written before the command reads the state after, so the flag is part of the same step as the
  // responses.
  item->setParamBool(kOldAutoKey, on);
  command->loadInfoFromBundle(bundle());
  // The bundle holds the new values by now, so the command is told that there is nothing left to
  // apply.
  command->setAlreadyApplied(true);
  command->setValueTextAutoColor(on);
  // The command is handed over here and is not touched again afterwards.
  pushOrDrop(command);
  reload();
  stack->stackChanged(false);
}

void QVCoreStackPaneBlackAndWhiteOld::onTargetBrightnessButtonClicked() {
  // The six bands, read from what this effect is given (its own grey would show no colour).
  PCEmitter* hub = nullptr;
  // The emitter comes back through hub, which is used only once the tool is known not to be null.
  PCMagicDropperToolCtrlr* magic = beginBandDropper(mUi->dropButton, &hub);
  if (!magic) return;
  // Unique, so that clicking again during a session does not apply each drag step twice.
  connect(magic, &PCMagicDropperToolCtrlr::colorResponseChangingSignal, this,
          &QVCoreStackPaneBlackAndWhiteOld::targetBrightnessChangingSlot, Qt::UniqueConnection);
  connect(magic, &PCMagicDropperToolCtrlr::colorResponseChangedSignal, this,
          &QVCoreStackPaneBlackAndWhiteOld::targetBrightnessChangedSlot, Qt::UniqueConnection);
  connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneBlackAndWhiteOld::clearTargetBrightnessButton,
          Qt::UniqueConnection);
}

// Called for each movement of a drag. Just the horizontal distance counts, to the right raising
// the response and to the left lowering it.
void QVCoreStackPaneBlackAndWhiteOld::targetBrightnessChangingSlot(QPointF current, int band, QPointF anchor) {
  QVCoreStackItem* item = responses();
  // The six bands of the responses; -1 (no colour) and the tune colours beyond them move nothing.
  if (!item || band < 0 || band >= 6) return;
  const double step = (current.x() - anchor.x()) / QVCoreStackPaneColorTargets::kTargetDragPixels;
  // NaN would pass through std::clamp, as it compares false with both limits, so it is stopped
  // here.
  if (!std::isfinite(step)) return;
  moveCenterPoint(
      [&] {
        item->setParamInt(CFSTR("BlackAndWhiteColorResponseIndex"), band);
        // Added to the present value and held in range: -0.95 with a step of -0.1 gives -1.05,
        // which is stored as -1.0.
        SetResponseOf(item, band, float(std::clamp(double(ResponseOf(item, band)) + step, -1.0, 1.0)));
        // A response moved by hand is no longer the automatic one.
        item->setParamBool(kOldAutoKey, false);
        // Dropped together with the flag, so itemDescChanged has no old automatic values to
        // compare the drag with.
        mHasReference = false;
      },
      mTargetPending);
}

// The pending command is settled before the session is ended, so the step is closed by the time
// the tool is cleared.
void QVCoreStackPaneBlackAndWhiteOld::targetBrightnessChangedSlot(int band) {
  Q_UNUSED(band);
  settleCenterPoint(mTargetPending, tr("Adjust Color Response"), mUi->dropButton);
  // The session ends with every release, a drag or not.
  if (IQVModuleToolCtrlr* tools = moduleCtrlr() ? moduleCtrlr()->toolController() : nullptr)
    tools->endOneShotToolSession();
}

// Runs on the emitter's signal and takes back what the dropper's click set up. Each object on the
// way is tested, since the pane may have no module or tools.
void QVCoreStackPaneBlackAndWhiteOld::clearTargetBrightnessButton() {
  {
    // The inner braces end the blocking right after the uncheck; the button's signals work again
    // for the rest of the function.
    const QSignalBlocker quiet(mUi->dropButton);
    mUi->dropButton->setChecked(false);
  }
  IQVModuleCtrlr* module = moduleCtrlr();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  if (PCMagicDropperToolCtrlr* magic = tools ? tools->magicDropperToolController() : nullptr) {
    // The tool is shared through the module, so this pane's sampling source and slots are removed
    // from it.
    magic->setSampleBelow(nullptr);
    disconnect(magic, &PCMagicDropperToolCtrlr::colorResponseChangingSignal, this,
               &QVCoreStackPaneBlackAndWhiteOld::targetBrightnessChangingSlot);
    disconnect(magic, &PCMagicDropperToolCtrlr::colorResponseChangedSignal, this,
               &QVCoreStackPaneBlackAndWhiteOld::targetBrightnessChangedSlot);
  }
  // Disconnected before the session is ended below, so a clearing signal sent by that call would
  // not enter this slot again.
  if (PCEmitter* hub = module ? module->emitter() : nullptr)
    disconnect(hub, &PCEmitter::clearOneShotToolSession, this,
               &QVCoreStackPaneBlackAndWhiteOld::clearTargetBrightnessButton);
  if (tools) tools->endOneShotToolSession();
}
