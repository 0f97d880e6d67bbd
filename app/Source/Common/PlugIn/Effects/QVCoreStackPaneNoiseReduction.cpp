// The noise-reduction pane: its form, style row and control table, the Apply To list with its
// "Custom" entry and the dropper that picks it, and the inspection views.
#include "QVCoreStackPaneNoiseReduction.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSignalBlocker>

#include <iterator>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "QVCoreStackBundleNoiseReduction.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVColor.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVCoreStackPaneThread.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ZarvoDropperToolButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ui_QVCoreStackPaneNoiseReduction.h"

// Binds the noise sliders and the Apply To list through one JSON table, and keeps the list's
// "Custom" entry in step with the stored apply type: a reload or a checked dropper adds it, and
// choosing another entry removes it. In a dropper session the first moving colour opens a command,
// later colours are written live, and the release completes and hands over that command. Holding
// Alt while dragging luminance or detail turns on an inspection view, which the release turns off.
// These paths work on mNoise, the bundle cast to its own class, and do nothing to it while it is
// null.
const char* const QVCoreStackPaneNoiseReduction::kCtrlsR = R"([
{"widget":"luminanceSlider","label":"luminanceLabel","stack_item":"QVCoreFilterNoiseReduction","key":"NoiseReductionLumaAmount","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[91,91,91],[177,177,177]]},
{"widget":"colorSlider","label":"colorLabel","stack_item":"QVCoreFilterNoiseReduction","key":"NoiseReductionColorAmount","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[91,91,91],[177,177,177]]},
{"widget":"detailSlider","label":"detailLabel","stack_item":"QVCoreFilterNoiseReduction","key":"NoiseReductionDetailAmount","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[91,91,91],[177,177,177]]},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterNoiseReduction","item_type":"groupButtons"},
{"widget":"applyToComboBox","label":"applyToLabel","stack_item":"blending_options","key":"BlendingOptionsApplyType","item_type":"combo"},
{"widget":"rangeSlider","label":"rangeLabel","stack_item":"blending_options","key":"BlendingOptionsApplyRange","item_type":"sliderFloat","range":"Automatic"}
])";
// These two texts are searched for as well as shown: NoiseEntryOf() compares whole item texts, so
// an entry reading "all" would not be found as "All".
const char* const QVCoreStackPaneNoiseReduction::kCustomStr = "Custom";
const char* const QVCoreStackPaneNoiseReduction::kAllStr = "All";

namespace {
const char* const kNoiseContext = "QVCoreStackPaneNoiseReduction";

using QVCoreStackPaneTable::Caption;
const Caption kNoiseCaptions[] = {
    {"luminanceSlider", "luminanceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneNoiseReduction", "Luminance")},
    {"colorSlider", "colorLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneNoiseReduction", "Color")},
    {"detailSlider", "detailLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneNoiseReduction", "Detail")},
    {"rangeSlider", "rangeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneNoiseReduction", "Range")},
};

// The style row: the program's noise-reduction styles.
const QVCoreStackPaneStyleRow::Button kNoiseStyleButtons[] = {
    {"subtleButton", "Subtle", QT_TRANSLATE_NOOP("QVCoreStackPaneNoiseReduction", "Subtle Style")},
    {"strongButton", "Strong", QT_TRANSLATE_NOOP("QVCoreStackPaneNoiseReduction", "Strong Style")},
    {"blueSkyButton", "Blue Sky", QT_TRANSLATE_NOOP("QVCoreStackPaneNoiseReduction", "Blue Sky Style")},
    {"shadowsButton", "Shadows", QT_TRANSLATE_NOOP("QVCoreStackPaneNoiseReduction", "Shadows Style")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kNoiseTracedSliders[] = {"luminanceSlider", "colorSlider", "detailSlider", "rangeSlider"};

// The entry of the list whose text is exactly `text`, -1 when none.
int NoiseEntryOf(const QComboBox* combo, const char* text) {
  const QString wanted = QString::fromLatin1(text);
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i) == wanted) return i;
  return -1;
}
}  // namespace

QVCoreStackPaneNoiseReduction::QVCoreStackPaneNoiseReduction(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneNoiseReduction) {
  mUi->setupUi(this);
  nameCaptions(kNoiseCaptions, std::size(kNoiseCaptions), kNoiseContext);
  QVCoreStackPaneStyleRow::add(this, kNoiseStyleButtons, std::size(kNoiseStyleButtons), kNoiseContext);
  traceEditFields(kNoiseTracedSliders, std::size(kNoiseTracedSliders));
  HMPlaceTrace::watch(mUi->applyToComboBox, QStringLiteral("pane: button applyToComboBox"));
  HMPlaceTrace::watch(mUi->dropButton, QStringLiteral("pane: button dropButton"));
  // The custom colour's entry, while it is listed, stands for its value like the others.
  mUi->applyToComboBox->setProperty("MenuEntry13", QStringLiteral("13"));
  // Made before the control table binds the same widgets: these run before its handlers.
  connect(mUi->luminanceSlider, &ZarvoHSliderEditWidgetBase::sliderReleased, this,
          &QVCoreStackPaneNoiseReduction::onLuminanceSliderReleased);
  connect(mUi->detailSlider, &ZarvoHSliderEditWidgetBase::sliderReleased, this,
          &QVCoreStackPaneNoiseReduction::onDetailSliderReleased);
  connect(mUi->dropButton, &QAbstractButton::clicked, this, &QVCoreStackPaneNoiseReduction::onBlendDropperButtonClicked);
  // The slot is looked up by its text at run time, so renaming it still compiles and the
  // connection then fails with no more than a warning.
  connect(mUi->applyToComboBox, SIGNAL(currentIndexChanged(int)), this,
          SLOT(onApplyToComboBoxCurrentIndexChanged(int)));
}

QVCoreStackPaneNoiseReduction::~QVCoreStackPaneNoiseReduction() {
  // The connections are cut first so that no colour arrives while the command and the form are
  // being deleted. A command still held here comes from a pick that was never completed.
  for (const QMetaObject::Connection& connection : mDropperConnections) disconnect(connection);
  delete mDropperCommand;
  delete mUi;
}

int QVCoreStackPaneNoiseReduction::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) {
    // The cast gives null for a bundle of another class, which is not reported as an error: the
    // controls are still bound, and the methods that need mNoise skip their work. It has to
    // precede reload(), which reads the apply type through mNoise.
    mNoise = dynamic_cast<QVCoreStackBundleNoiseReduction*>(bundle());
    result = initCtrls(bundle(), kCtrlsR);
  }
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int QVCoreStackPaneNoiseReduction::reinitialize(_QVCoreStackPaneParams& params) {
  // Without a new bundle the pane keeps its present binding and reports success.
  if (!params.bundle) return 0;
  const int result = QVCoreStackPane::reinitialize(params);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  // The cast is repeated because the base may now be bound to another bundle, and mNoise would
  // otherwise still point to the former one.
  mNoise = dynamic_cast<QVCoreStackBundleNoiseReduction*>(bundle());
  return 0;
}

int QVCoreStackPaneNoiseReduction::reload() {
  const QVCoreStackItem* blending = mNoise ? mNoise->blendingItem() : nullptr;
  // Without a blending item the type counts as 0.
  const int applyType = blending ? blending->paramInt(CFSTR("BlendingOptionsApplyType")) : 0;
  // A stored custom colour needs its entry before the list shows the value.
  if (applyType == kApplyCustomColor) addCustomBlendingApplyOption(true);
  const int result = QVCoreStackPane::reload();
  // Comes after the base reload so that the range slider and the Custom selection have the last
  // word, and uses the type read at the start.
  updateRange(applyType);
  return result;
}

void QVCoreStackPaneNoiseReduction::addCustomBlendingApplyOption(bool add) {
  ZarvoComboBox* combo = mUi->applyToComboBox;
  const int custom = NoiseEntryOf(combo, kCustomStr);
  // Removing the current entry, or adding to an empty list, changes the current index. With
  // signals held, that does not call onApplyToComboBoxCurrentIndexChanged() again from within
  // itself.
  const QSignalBlocker quiet(combo);
  // addItem() appends, so Custom stands behind the fixed entries: after 13 of them it gets
  // position 13. Calling this twice still leaves one entry.
  if (add && custom < 0) combo->addItem(QString::fromLatin1(kCustomStr));
  if (!add && custom >= 0) combo->removeItem(custom);
}

// The index is a list position when it comes from the list's signal, but a stored apply type when
// it comes from reload(). The order of the entries therefore has to match the stored numbers.
void QVCoreStackPaneNoiseReduction::updateRange(int index) {
  ZarvoComboBox* combo = mUi->applyToComboBox;
  if (index == NoiseEntryOf(combo, kAllStr)) {
    mUi->rangeSlider->setEnabled(false);
  } else {
    if (index == kApplyCustomColor) {
      // The entry must exist before it is selected; otherwise NoiseEntryOf() gives -1, and
      // setCurrentIndex(-1) would leave the list without a selection.
      addCustomBlendingApplyOption(true);
      const QSignalBlocker quiet(combo);
      combo->setCurrentIndex(NoiseEntryOf(combo, kCustomStr));
    }
    mUi->rangeSlider->setEnabled(true);
  }
  traceApplyTo();
}

void QVCoreStackPaneNoiseReduction::onApplyToComboBoxCurrentIndexChanged(int index) {
  updateRange(index);
  // Any other choice takes Custom off the list. As the last entry it can go without moving the
  // others, so the index just chosen stays valid.
  if (index != NoiseEntryOf(mUi->applyToComboBox, kCustomStr)) addCustomBlendingApplyOption(false);
  if (QVCoreStackCtrlr* stack = stackCtrlr()) stack->stackChanged(false);
}

// --- The custom colour's dropper ---

void QVCoreStackPaneNoiseReduction::onBlendDropperButtonClicked(bool checked) {
  QVCoreStackPaneAssertMainThread();
  // The entry is listed before the session starts, so it is there when the first colour is picked.
  if (checked) addCustomBlendingApplyOption(true);
  startRangeDropper(checked, mDropperConnections,
                    static_cast<DropperPick>(&QVCoreStackPaneNoiseReduction::blendDropperChanging),
                    static_cast<DropperPick>(&QVCoreStackPaneNoiseReduction::blendDropperChanged),
                    static_cast<DropperEnd>(&QVCoreStackPaneNoiseReduction::oneShotToolSessionComplete));
  // setChecked() does not emit clicked(), so resetting the button does not run this slot a second
  // time.
  if (checked && mDropperConnections.isEmpty()) mUi->dropButton->setChecked(false);  // no module to pick in
}

void QVCoreStackPaneNoiseReduction::blendDropperChanging(const QVColor& color) {
  QVCoreStackPaneAssertMainThread();
  if (!mNoise) return;
  // The state before the pick has to be loaded before the first colour is written, or undo would
  // lead back to a picked colour. Later steps reuse the command, so a drag across 20 colours still
  // makes one undo step.
  if (!mDropperCommand) {
    mDropperCommand = new QVCoreStackCmdBundleChange(stackCtrlr(), group(), bundle());
    mDropperCommand->loadOrigInfoFromBundle(mNoise);
    mPicking = true;
  }
  // When the setter returns false, neither the live update nor the stack notice follows, but the
  // command stays open for the next colour.
  if (!mNoise->setBlendApplyColor(color.red(), color.green(), color.blue())) return;
  beginLiveUpdate();
  if (QVCoreStackCtrlr* stack = stackCtrlr()) stack->stackChanged(false);
}

void QVCoreStackPaneNoiseReduction::blendDropperChanged(const QVColor& color) {
  QVCoreStackPaneAssertMainThread();
  if (mDropperCommand && mNoise) {
    // The command moves to a local and the member is cleared first, so that
    // oneShotToolSessionComplete() below passes null to endRangeDropper() and not a command
    // already handed over.
    QVCoreStackCmdBundleChange* command = mDropperCommand;
    mDropperCommand = nullptr;
    mPicking = false;
    // The final colour is stored before loadInfoFromBundle() reads the state after the pick, so
    // redo restores the released colour and not the last moving one.
    mNoise->setBlendApplyColor(color.red(), color.green(), color.blue());
    endLiveUpdate();
    command->loadInfoFromBundle(mNoise);
    // Set before the command is handed over, because the bundle already holds the new colour.
    command->setAlreadyApplied(true);
    pushOrDrop(command);
    reload();
    if (QVCoreStackCtrlr* stack = stackCtrlr()) stack->stackChanged(false);
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("pane: dropper picked %1 %2 %3").arg(color.red()).arg(color.green()).arg(color.blue()));
  }
  // A release without a moving step before it stores nothing; the session ends either way.
  if (IQVModuleToolCtrlr* tools = moduleCtrlr() ? moduleCtrlr()->toolController() : nullptr)
    tools->endOneShotToolSession();
  oneShotToolSessionComplete();  // also where the tools tell nobody of the end
}

// One pick can bring this call twice, through the tools' signal and directly from
// blendDropperChanged(), so it has to cope with a session that has already ended.
void QVCoreStackPaneNoiseReduction::oneShotToolSessionComplete() {
  QVCoreStackPaneAssertMainThread();
  endRangeDropper(mUi->dropButton, mDropperConnections, mDropperCommand, mPicking, [this] { reload(); });
}

// --- The inspection views ---

void QVCoreStackPaneNoiseReduction::sliderValueChanging(QVCoreStackPaneItemDesc* desc) {
  if (!desc || !mNoise) return;
  // Alt is read again at each step, so pressing or releasing it in the middle of a drag switches
  // the view at the next step.
  const bool alt = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
  bool changed = false;
  // Only these two sliders have a view; for the others `changed` stays false and no redraw is
  // asked for here.
  if (desc->widget == mUi->luminanceSlider)
    changed = mNoise->setShowLumaOnly(alt);
  else if (desc->widget == mUi->detailSlider)
    changed = mNoise->setShowEdgesOnly(alt);
  // The view follows at once, also where the value itself stood still.
  if (changed) docModelChanged(true);
}

void QVCoreStackPaneNoiseReduction::onLuminanceSliderReleased() {
  // The setter's result tells whether the view was on, so a release after a drag without Alt sends
  // no stack notice.
  if (mNoise && mNoise->setShowLumaOnly(false))
    if (QVCoreStackCtrlr* stack = stackCtrlr()) stack->stackChanged(false);
}

void QVCoreStackPaneNoiseReduction::onDetailSliderReleased() {
  // Turns off only the edges view; each slider's release clears the view that its own drag can
  // turn on.
  if (mNoise && mNoise->setShowEdgesOnly(false))
    if (QVCoreStackCtrlr* stack = stackCtrlr()) stack->stackChanged(false);
}

void QVCoreStackPaneNoiseReduction::traceApplyTo() const {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: apply to ") + mUi->applyToComboBox->currentText());
}
