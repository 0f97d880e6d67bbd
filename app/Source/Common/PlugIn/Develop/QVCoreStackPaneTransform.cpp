// The transform pane: its form, the control table's three sliders, the hand-wired scale, aspect,
// shift and rise with their own undo steps, the grid spacing and the one-shot geometry tools.
#include "QVCoreStackPaneTransform.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

#include "HMGridToolCtrlr.h"
#include "HMKeystoneToolCtrlr2.h"
#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZUndoStack.h"
#include "PCEmitter.h"
#include "QVCoreStackBundleTransform.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"
#include "ui_QVCoreStackPaneTransform.h"

// Lets the user change a transform bundle through two kinds of controls. Vertical, horizontal and
// rotation are bound by this table, and the pane only adds the grid and a refresh to them. Scale,
// aspect, shift and rise are wired by hand: the first change of a gesture takes a command with the
// old state, later ones write the bundle, and the end pushes one undo step. The pending command is
// shared by these sliders and the move tool, so it must be taken before the bundle is written.
// Keystone keeps a separate command, because its session clears the corners before anything is
// applied.
const char* const QVCoreStackPaneTransform::kCtrlsR = R"([
{"widget":"verticalSlider","label":"verticalLabel","stack_item":"QVCoreFilterPerspectiveTransform","key":"PerspectiveTransformVerticalAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"horizontalSlider","label":"horizontalLabel","stack_item":"QVCoreFilterPerspectiveTransform","key":"PerspectiveTransformHorizontalAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"rotationSlider","label":"rotationLabel","stack_item":"QVCoreFilterRotationTransform","key":"RotationAngle","item_type":"sliderSteppedDouble","range":"Actual","scale":1}
])";

namespace {
// Must stay equal to the context in the QT_TRANSLATE_NOOP entries below, or their translations are
// not found.
const char* const kTransformContext = "QVCoreStackPaneTransform";
// Indexed by the grid combo's position, so the order here has to match the combo's entries.
const float kGridSpacings[4] = {0.0f, 0.1f, 0.05f, 0.01f};

QString TransformTr(const char* text) { return QCoreApplication::translate(kTransformContext, text); }

using QVCoreStackPaneTable::Caption;
// Captions for the table's three sliders and the four hand-wired ones. QT_TRANSLATE_NOOP only
// marks the text for extraction, and the translation is looked up at run time.
const Caption kTransformCaptions[] = {
    {"verticalSlider", "verticalLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTransform", "Vertical")},
    {"horizontalSlider", "horizontalLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTransform", "Horizontal")},
    {"rotationSlider", "rotationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTransform", "Rotation")},
    {"scaleSlider", "scaleLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTransform", "Scale")},
    {"aspectSlider", "aspectLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTransform", "Aspect Ratio")},
    {"shiftSlider", "shiftLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTransform", "Shift")},
    {"riseSlider", "riseLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTransform", "Rise")},
};
}  // namespace

// --- Conversions ---

_QVPointF QVCoreStackPaneTransform::aspectOfSlider(int v) {
  // Positive values stretch y by 1/99 a step, starting from 1: 100 gives 1 + 99/99, the pair {1,
  // 2}.
  if (v > 0) return {1.0f, float(1.0 + (v - 1) * 0.010101010101010102)};
  // Negative values stretch x by 1/101 a step: -100 gives 1 + 101/101, the pair {2, 1}.
  if (v < 0) return {float(1.0 + (v - 1) * -0.009900990099009901), 1.0f};
  return {1.0f, 1.0f};
}

// Works back from whichever part exceeds 1: {2, 1} gives 1 * -101 + 1 = -100, and {1, 2} gives 1 *
// 99 + 1 = 100. If both exceed 1, x decides. If neither does, the slider shows 0.
int QVCoreStackPaneTransform::sliderOfAspect(_QVPointF aspect) {
  const float x = aspect.x, y = aspect.y;
  float v = 0;
  if (x > 1.0f)
    v = (x - 1.0f) * -101.0f + 1.0f;
  else if (y > 1.0f)
    v = (y - 1.0f) * 99.0f + 1.0f;
  return v == 0 ? 0 : roundAway(v);
}

// The slider's ends stand for half a unit each way: 100 becomes 0.5, -100 becomes -0.5 and 25
// becomes 0.125.
float QVCoreStackPaneTransform::amountOfSlider(int v) { return float(double(v) * 0.5 / 100.0); }

// The inverse of amountOfSlider, so 0.125 gives 25.
int QVCoreStackPaneTransform::sliderOfAmount(float amount) { return roundAway(200.0 * double(amount)); }

// An index outside the table, such as a combo's -1 for no selection, gives -1, which the caller
// takes as "do nothing".
float QVCoreStackPaneTransform::gridSpacingOfIndex(int index) {
  return index >= 0 && index < 4 ? kGridSpacings[index] : -1.0f;
}

// Compares with a tolerance because the spacing is a float that may have been stored and read
// back. The closest entries are 0.01 apart, so 0.001 cannot match two of them. An unknown spacing
// such as 0.03 falls back to entry 0.
int QVCoreStackPaneTransform::indexOfGridSpacing(float spacing) {
  for (int i = 0; i < 4; ++i)
    if (std::fabs(spacing - kGridSpacings[i]) < 0.001f) return i;
  return 0;
}

// --- Life ---

QVCoreStackPaneTransform::QVCoreStackPaneTransform(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneTransform) {
  mUi->setupUi(this);
  nameCaptions(kTransformCaptions, std::size(kTransformCaptions), kTransformContext);
  for (QToolButton* b :
       {static_cast<QToolButton*>(mUi->keystoneToolButton), static_cast<QToolButton*>(mUi->levelToolButton),
        static_cast<QToolButton*>(mUi->moveToolButton)}) {
    // The tool handlers use the checked state as the sign that their session is running, so the
    // buttons must be checkable.
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  }
  // Where the perspective and scale fields are on the screen, each time that changes: the
  // program's trace.
  HMPlaceTrace::watch(mUi->verticalSlider->lineEdit(), QStringLiteral("pane: edit verticalSlider"));
  HMPlaceTrace::watch(mUi->scaleSlider->lineEdit(), QStringLiteral("pane: edit scaleSlider"));
  HMPlaceTrace::watch(mUi->keystoneToolButton, QStringLiteral("pane: tool keystoneToolButton"));
  HMPlaceTrace::watch(mUi->levelToolButton, QStringLiteral("pane: tool levelToolButton"));
  HMPlaceTrace::watch(mUi->moveToolButton, QStringLiteral("pane: tool moveToolButton"));
  HMPlaceTrace::watch(mUi->gridOverlayComboBox, QStringLiteral("pane: combo gridOverlayComboBox"));
  populateSliderRange(mUi->rotationSlider, -45.0f, 45.0f, 0.1);
  // The ranges match the conversions above: aspect, shift and rise run from -100 to 100, while
  // scale passes to the bundle unconverted.
  mUi->scaleSlider->setRange(0, 100);
  mUi->aspectSlider->setRange(-100, 100);
  mUi->shiftSlider->setRange(-100, 100);
  mUi->riseSlider->setRange(-100, 100);

  // The control table takes care of the values of these sliders. The handlers connected here only
  // switch the grid and refresh.
  for (ZarvoHSliderEditWidget* s : {mUi->verticalSlider, mUi->horizontalSlider}) {
    connect(s, &ZarvoHSliderEditWidgetBase::valueChanging, this, &QVCoreStackPaneTransform::onAutowiredSliderChanging);
    connect(s, &ZarvoHSliderEditWidgetBase::valueChanged, this, &QVCoreStackPaneTransform::onAutowiredSliderChanged);
  }
  // This slider reports a double, but the handlers ignore the number, so cutting it to an int
  // loses nothing.
  connect(mUi->rotationSlider, &ZarvoSteppedHSliderDoubleEditWidgetBase::valueChanging, this,
          [this](double v) { onAutowiredSliderChanging(int(v)); });
  connect(mUi->rotationSlider, &ZarvoSteppedHSliderDoubleEditWidgetBase::valueChanged, this,
          [this](double v) { onAutowiredSliderChanged(int(v)); });
  using S = ZarvoHSliderEditWidgetBase;
  using P = QVCoreStackPaneTransform;
  connect(mUi->scaleSlider, &S::valueChanging, this, &P::onScaleSliderChanging);
  connect(mUi->scaleSlider, &S::valueChanged, this, &P::onScaleSliderChanged);
  connect(mUi->scaleSlider, &S::labelDoubleClicked, this, &P::onScaleLabelDoubleClicked);
  connect(mUi->aspectSlider, &S::valueChanging, this, &P::onAspectSliderChanging);
  connect(mUi->aspectSlider, &S::valueChanged, this, &P::onAspectSliderChanged);
  connect(mUi->aspectSlider, &S::labelDoubleClicked, this, &P::onAspectLabelDoubleClicked);
  connect(mUi->shiftSlider, &S::valueChanging, this, &P::onShiftSliderChanging);
  connect(mUi->shiftSlider, &S::valueChanged, this, &P::onShiftSliderChanged);
  connect(mUi->shiftSlider, &S::labelDoubleClicked, this, &P::onShiftLabelDoubleClicked);
  connect(mUi->riseSlider, &S::valueChanging, this, &P::onRiseSliderChanging);
  connect(mUi->riseSlider, &S::valueChanged, this, &P::onRiseSliderChanged);
  connect(mUi->riseSlider, &S::labelDoubleClicked, this, &P::onRiseLabelDoubleClicked);
  // The string form picks the int overload of the signal. The handler must stay declared as a slot
  // with this exact signature, since a mismatch shows only at run time.
  connect(mUi->gridOverlayComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onGridOverlayIndexChanged(int)));
  connect(mUi->keystoneToolButton, &QToolButton::clicked, this, &P::onKeystoneButtonClicked);
  connect(mUi->levelToolButton, &QToolButton::clicked, this, &P::onLevelButtonClicked);
  connect(mUi->moveToolButton, &QToolButton::clicked, this, &P::onMoveButtonClicked);
  // Holding one of these labels resets its value for a look, and releasing it goes to the base
  // pane. The connections are kept so that the destructor can cut them first.
  for (ZarvoHSliderEditWidget* s : {mUi->scaleSlider, mUi->shiftSlider, mUi->aspectSlider, mUi->riseSlider}) {
    ZarvoLabel* label = s->label();
    label->setPressHoldEnabled(true);
    mLabelConnections << connect(label, &ZarvoLabel::holdLabelPressed, this, &P::onHoldLabelPressed);
    mLabelConnections << connect(label, &ZarvoLabel::holdLabelReleased, this, &QVCoreStackPane::onLabelHoldReleased);
  }
}

// Label signals are cut before anything is freed. The two commands still held here were never
// pushed, so the pane owns them and must delete them, while pushed ones belong to the undo stack.
QVCoreStackPaneTransform::~QVCoreStackPaneTransform() {
  for (const QMetaObject::Connection& c : mLabelConnections) disconnect(c);
  delete mPending;
  delete mKeystoneCommand;
  delete mUi;
}

// Puts the four hand-wired fields right after the rotation field: with rotation at index 2 they go
// in at 3, 4, 5 and 6. If the rotation field is not in the list, they go to its front.
void QVCoreStackPaneTransform::setTabFocusList(const QList<QWidget*>& given) {
  QList<QWidget*> list = given;
  int at = list.indexOf(mUi->rotationSlider->lineEdit());
  at = at < 0 ? 0 : at + 1;
  for (ZarvoHSliderEditWidget* s : {mUi->scaleSlider, mUi->aspectSlider, mUi->shiftSlider, mUi->riseSlider})
    list.insert(at++, s->lineEdit());
  QVCoreStackPane::setTabFocusList(list);
}

// Stops at the first step that fails and returns its code. The code 1007 is returned like the
// others but not logged.
int QVCoreStackPaneTransform::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  setBundleClassID(PCModel::kBundleTransform);
  // Must be set before reload, which reads the values from it. It is null when the bundle is of
  // another class, which is why the handlers test it.
  mTransform = dynamic_cast<QVCoreStackBundleTransform*>(bundle());
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// Without a bundle nothing changes and the pane keeps its present one.
int QVCoreStackPaneTransform::reinitialize(_QVCoreStackPaneParams& params) {
  if (!params.bundle) return 0;
  const int result = QVCoreStackPane::reinitialize(params);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  // Follows the bundle that the base has just taken over, otherwise the sliders would go on
  // writing into the previous one.
  mTransform = dynamic_cast<QVCoreStackBundleTransform*>(bundle());
  return 0;
}

// Copies the bundle's state into the controls. While mSliderSync is off it stops after the base's
// part, so the slider under the user's hand is not rewritten.
int QVCoreStackPaneTransform::reload() {
  const int result = QVCoreStackPane::reload();
  const QSignalBlocker block(mUi->scaleSlider);
  if (!mSliderSync || !mTransform) return result;
  mUi->scaleSlider->setValueAndBlockSignals(mTransform->getScale());
  // The grid tool keeps its spacing in the settings; without one the combo shows what they hold.
  {
    // Without the blocker, setting the index would run onGridOverlayIndexChanged and write the
    // spacing back. A spacing missing from the table would then be replaced by entry 0 just by
    // showing the pane.
    const QSignalBlocker blockCombo(mUi->gridOverlayComboBox);
    HMGridToolCtrlr* grid = gridTool();
    const float spacing = grid ? grid->gridSpacing() : HMSettings::sharedInstance()->transformBundleGridSpacing();
    mUi->gridOverlayComboBox->setCurrentIndex(indexOfGridSpacing(spacing));
  }
  mUi->aspectSlider->setValueAndBlockSignals(sliderOfAspect(mTransform->aspectScale()));
  // x holds the shift and y the rise, both as fractions from amountOfSlider.
  const _QVPointF shiftRise = mTransform->shiftRiseAmount();
  mUi->shiftSlider->setValueAndBlockSignals(sliderOfAmount(shiftRise.x));
  mUi->riseSlider->setValueAndBlockSignals(sliderOfAmount(shiftRise.y));
  return result;
}

// Resets the values but keeps the bundle switched on or off as it was, so the state is read before
// the base's reset runs.
void QVCoreStackPaneTransform::onResetClicked() {
  QVCoreStackBundle* b = bundle();
  const bool enabled = b && b->enabled();
  QVCoreStackPane::onResetClicked();
  if (!b) return;
  b->setEnabled(enabled);
  // The switch is put back with undo for on/off changes suspended, so that restoring it is not
  // recorded as an action of the user.
  setUndoOnOffChanges(false);
  setOnOffChecked(enabled);
  setUndoOnOffChanges(true);
  reload();
}

// --- The control table's sliders ---

void QVCoreStackPaneTransform::onAutowiredSliderChanging(int value) {
  Q_UNUSED(value);
  setGridEnabled(true);
  refresh();
}

void QVCoreStackPaneTransform::onAutowiredSliderChanged(int value) {
  Q_UNUSED(value);
  setGridEnabled(false);
  refresh();
}

// --- Scale and aspect ---

QString QVCoreStackPaneTransform::handText(Hand hand) {
  switch (hand) {
    case Hand::kScale:
      return TransformTr("Transform Scale");
    case Hand::kAspect:
      return TransformTr("Transform Aspect");
    case Hand::kShift:
      return TransformTr("Transform Shift");
    case Hand::kRise:
      return TransformTr("Transform Rise");
  }
  return QString();
}

// Returns the gesture's command, making it on the first call only. The old state is recorded at
// that moment, so call this before writing to the bundle. In a drag through 10, 20 and 30, the
// first call records the state before 10, and later calls return the same command and ignore their
// text. The result is null when there is no transform or stack controller.
QVCoreStackCmdBundleChange* QVCoreStackPaneTransform::takePending(const QString& text) {
  if (!mPending && mTransform && stackCtrlr()) {
    mPending = new QVCoreStackCmdBundleChange(stackCtrlr(), QVCoreStackGroupFromBundle(mTransform), mTransform);
    if (!text.isEmpty()) mPending->setLabelText(text);
    mPending->loadOrigInfoFromBundle(mTransform);
  }
  return mPending;
}

// Completes the command with the bundle's present state, so the new value must be written first.
// The command passes to the undo stack, or is deleted when there is none, and the caller must not
// use it afterwards.
void QVCoreStackPaneTransform::push(QVCoreStackCmdBundleChange* command) {
  // Cleared for whichever command is pushed, even one that was not the pending one.
  // onKeystoneApply saves and restores the field for that reason.
  mPending = nullptr;
  if (!command) return;
  command->loadInfoFromBundle(mTransform);
  // The bundle already holds the new state, so the command is marked as applied before it is
  // pushed.
  command->setAlreadyApplied(true);
  if (undoStack())
    undoStack()->pushCommand(command);
  else
    delete command;
}

void QVCoreStackPaneTransform::refresh() {
  if (stackCtrlr()) stackCtrlr()->stackChanged(false);
}

// Runs only the base's part of reload, so a hand-wired slider keeps the value the user is giving
// it.
void QVCoreStackPaneTransform::reloadWithoutSync() {
  mSliderSync = false;
  reload();
  mSliderSync = true;
}

// Handles scale and aspect only: any hand other than kScale takes the aspect branch. Shift and
// rise go through onShiftAndRiseChanging and onShiftAndRiseChanged.
void QVCoreStackPaneTransform::writeHand(Hand hand, int value) {
  if (!mTransform) return;
  if (hand == Hand::kScale) {
    mTransform->setScale(value);
  } else {
    const _QVPointF a = aspectOfSlider(value);
    mTransform->setAspectScale(a.x, a.y);
  }
}

// One step of a drag. The command is taken before the write, since it would otherwise record the
// new value as the old one. Nothing is pushed until handChanged.
void QVCoreStackPaneTransform::handChanging(Hand hand, int value) {
  if (!mTransform) return;
  setGridEnabled(true);
  takePending(handText(hand));
  writeHand(hand, value);
  reloadWithoutSync();
  docModelChanged(true);
}

// Ends the gesture with one undo step. After a drag it gets the command that the drag began; for a
// change without a drag, takePending makes it here, still ahead of the write.
void QVCoreStackPaneTransform::handChanged(Hand hand, int value) {
  if (!mTransform) return;
  setGridEnabled(false);
  QVCoreStackCmdBundleChange* command = takePending(handText(hand));
  writeHand(hand, value);
  push(command);
  reloadWithoutSync();
  docModelChanged(false);
}

void QVCoreStackPaneTransform::onScaleSliderChanging(int value) { handChanging(Hand::kScale, value); }
void QVCoreStackPaneTransform::onScaleSliderChanged(int value) { handChanged(Hand::kScale, value); }
void QVCoreStackPaneTransform::onAspectSliderChanging(int value) { handChanging(Hand::kAspect, value); }
void QVCoreStackPaneTransform::onAspectSliderChanged(int value) { handChanged(Hand::kAspect, value); }

// Needs a transform, which the callers check. Shift and rise are stored as a pair, so resetting
// one passes the other's present amount along: {0.2, 0.1} with kShift becomes {0, 0.1}.
void QVCoreStackPaneTransform::resetHand(Hand hand) {
  const _QVPointF shiftRise = mTransform->shiftRiseAmount();
  switch (hand) {
    case Hand::kScale:
      mTransform->resetScale();
      break;
    case Hand::kAspect:
      mTransform->setAspectScale(1.0f, 1.0f);
      break;
    case Hand::kShift:
      mTransform->setShiftRiseAmount(0.0f, shiftRise.y);
      break;
    case Hand::kRise:
      mTransform->setShiftRiseAmount(shiftRise.x, 0.0f);
      break;
  }
}

// Resets one value as a single undo step. Here reload runs in full, unlike in a drag, because the
// slider itself has to move to the reset value.
void QVCoreStackPaneTransform::handLabelDoubleClicked(Hand hand) {
  if (!mTransform) return;
  QVCoreStackCmdBundleChange* command = takePending(handText(hand));
  resetHand(hand);
  push(command);
  reload();
  docModelChanged(false);
}

void QVCoreStackPaneTransform::onScaleLabelDoubleClicked() { handLabelDoubleClicked(Hand::kScale); }
void QVCoreStackPaneTransform::onAspectLabelDoubleClicked() { handLabelDoubleClicked(Hand::kAspect); }
void QVCoreStackPaneTransform::onShiftLabelDoubleClicked() { handLabelDoubleClicked(Hand::kShift); }
void QVCoreStackPaneTransform::onRiseLabelDoubleClicked() { handLabelDoubleClicked(Hand::kRise); }

// Works out the hand from the label that sent the signal, so it has to run as a slot. Any other
// sender returns before a command is made.
void QVCoreStackPaneTransform::onHoldLabelPressed() {
  if (!mTransform || !stackCtrlr()) return;
  QObject* from = sender();
  Hand hand;
  if (from == mUi->scaleSlider->label())
    hand = Hand::kScale;
  else if (from == mUi->aspectSlider->label())
    hand = Hand::kAspect;
  else if (from == mUi->shiftSlider->label())
    hand = Hand::kShift;
  else if (from == mUi->riseSlider->label())
    hand = Hand::kRise;
  else
    return;
  // A command of its own rather than the pending one: the old state is loaded before the reset and
  // the new state after it.
  auto* command = new QVCoreStackCmdBundleChange(stackCtrlr(), QVCoreStackGroupFromBundle(mTransform), mTransform);
  command->loadOrigInfoFromBundle(mTransform);
  resetHand(hand);
  command->loadInfoFromBundle(mTransform);
  command->setAlreadyApplied(true);
  reload();
  // Handed to the base pane instead of the undo stack, as the base's onLabelHoldReleased handles
  // the release.
  setHoldCommand(command);
  docModelChanged(true);
}

// --- Shift and rise ---

int QVCoreStackPaneTransform::shiftSliderValue() const {
  return mTransform ? sliderOfAmount(mTransform->shiftRiseAmount().x) : 0;
}
int QVCoreStackPaneTransform::riseSliderValue() const {
  return mTransform ? sliderOfAmount(mTransform->shiftRiseAmount().y) : 0;
}

// The bundle takes shift and rise together, so a change of one slider sends the other's stored
// value with it.
void QVCoreStackPaneTransform::onShiftSliderChanging(int value) { onShiftAndRiseChanging(value, riseSliderValue()); }
void QVCoreStackPaneTransform::onShiftSliderChanged(int value) {
  onShiftAndRiseChanged(value, riseSliderValue(), kShiftSlider);
}
void QVCoreStackPaneTransform::onRiseSliderChanging(int value) { onShiftAndRiseChanging(shiftSliderValue(), value); }
void QVCoreStackPaneTransform::onRiseSliderChanged(int value) {
  onShiftAndRiseChanged(shiftSliderValue(), value, kRiseSlider);
}

// Used by both sliders and the move tool. The full reload matters for the tool, which computes its
// next position from the sliders' values.
void QVCoreStackPaneTransform::onShiftAndRiseChanging(int shift, int rise) {
  if (!mTransform) return;
  setGridEnabled(true);
  takePending(TransformTr("Transform Shift & Rise"));
  mTransform->setShiftRiseAmount(amountOfSlider(shift), amountOfSlider(rise));
  reload();
  docModelChanged(true);
}

// The source only affects the step's label and the trace. A move starts with the sliders' label,
// because the changing handler does not know its source, and is renamed here.
void QVCoreStackPaneTransform::onShiftAndRiseChanged(int shift, int rise, ShiftRiseType source) {
  if (!mTransform) return;
  setGridEnabled(false);
  QVCoreStackCmdBundleChange* command = takePending(TransformTr("Transform Shift & Rise"));
  mTransform->setShiftRiseAmount(amountOfSlider(shift), amountOfSlider(rise));
  if (command && source == kMoveTool) command->setLabelText(TransformTr("Transform Move"));
  push(command);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("pane: transform shift %1 rise %2 source %3").arg(shift).arg(rise).arg(int(source)));
  reload();
  docModelChanged(false);
}

// --- Grid ---

HMGridToolCtrlr* QVCoreStackPaneTransform::gridTool() const {
  IQVModuleCtrlr* module = moduleCtrlr();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  return tools ? tools->gridToolController() : nullptr;
}

// Called on every step of a drag. The grid's rectangle is set only when it goes from off to on, so
// it stays as it was when the drag began.
void QVCoreStackPaneTransform::setGridEnabled(bool on) {
  HMGridToolCtrlr* grid = gridTool();
  if (!grid) return;
  if (on && !grid->IsEnabled()) {
    // The lines cover the photo as the transform leaves it.
    if (stackCtrlr()) grid->setGridRect(stackCtrlr()->filteredImageRectAt100());
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("pane: transform grid on %1").arg(double(grid->gridSpacing())));
  } else if (!on && grid->IsEnabled()) {
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: transform grid off"));
  }
  grid->SetEnabled(on);
  grid->SetVisible(on);
}

void QVCoreStackPaneTransform::onGridOverlayIndexChanged(int index) {
  const float spacing = gridSpacingOfIndex(index);
  // Spacing 0 is a valid entry, so only a negative value is turned away.
  if (spacing < 0) return;
  if (HMGridToolCtrlr* grid = gridTool())
    grid->setGridSpacing(spacing);
  else
    HMSettings::sharedInstance()->setTransformBundleGridSpacing(spacing);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: transform grid spacing %1").arg(double(spacing)));
  refresh();
}

// --- The one-shot tools ---

void QVCoreStackPaneTransform::onKeystoneButtonClicked(bool checked) {
  if (!checked) return;
  if (!mUi->keystoneToolButton->isEnabled()) {
    mUi->keystoneToolButton->setChecked(false);
    return;
  }
  IQVModuleCtrlr* module = moduleCtrlr();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  PCEmitter* hub = module ? module->emitter() : nullptr;
  if (!tools || !hub || !mTransform) {
    mUi->keystoneToolButton->setChecked(false);
    return;
  }
  HMKeystoneToolCtrlr2* keystone = tools->keystoneToolController();
  if (!keystone || !stackCtrlr()) {
    mUi->keystoneToolButton->setChecked(false);
    return;
  }
  zoomFit();
  // The corners are dragged over the picture without them; the step Apply pushes starts from
  // the state with them.
  const _QVPointF tl = mTransform->topLeft(), tr = mTransform->topRight();
  const _QVPointF bl = mTransform->bottomLeft(), br = mTransform->bottomRight();
  keystone->InitializeOverlay(tl, tr, bl, br);
  delete mKeystoneCommand;
  mKeystoneCommand = new QVCoreStackCmdBundleChange(stackCtrlr(), QVCoreStackGroupFromBundle(mTransform), mTransform);
  mKeystoneCommand->setLabelText(TransformTr("Apply Keystone"));
  // Must come before resetKeystoneCorners, so that undoing an applied keystone brings the earlier
  // corners back.
  mKeystoneCommand->loadOrigInfoFromBundle(mTransform);
  mKeystoneHadCorners = mTransform->isKeystoneDefined();
  // Kept clockwise, with bottom right before bottom left, as setKeystoneCorners takes them. The
  // overlay and the apply signal pass bottom left first, so mind the order when copying between
  // them.
  mKeystoneCorners[0] = tl, mKeystoneCorners[1] = tr, mKeystoneCorners[2] = br, mKeystoneCorners[3] = bl;
  if (mKeystoneHadCorners) mTransform->resetKeystoneCorners();
  refresh();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: transform keystone on %1").arg(mKeystoneHadCorners));
  tools->beginOneShotToolSession(kToolKeystone, this);
  // Qt::UniqueConnection keeps a second session from connecting twice, which would run the handler
  // twice for one signal.
  connect(hub, &PCEmitter::keystoneApply, this, &QVCoreStackPaneTransform::onKeystoneApply, Qt::UniqueConnection);
  connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneTransform::onClearOneShotToolSession,
          Qt::UniqueConnection);
}

void QVCoreStackPaneTransform::onKeystoneApply(const _QVPointF& topLeft, const _QVPointF& topRight,
                                               const _QVPointF& bottomLeft, const _QVPointF& bottomRight) {
  if (!mUi->keystoneToolButton->isChecked() || !mTransform) return;
  // Taken before the session's end, which would put the cleared corners back.
  QVCoreStackCmdBundleChange* command = mKeystoneCommand;
  // With the field null, onClearOneShotToolSession sees no open command and leaves the corners to
  // this method.
  mKeystoneCommand = nullptr;
  IQVModuleCtrlr* module = moduleCtrlr();
  if (IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr) tools->endOneShotToolSession();
  if (!command) command = takePending(TransformTr("Apply Keystone"));
  // The signal gives bottom left third, while the setter takes bottom right third, hence the swap.
  mTransform->setKeystoneCorners(topLeft, topRight, bottomRight, bottomLeft);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: transform keystone applied %1 %2 %3 %4")
                                             .arg(double(topLeft.x))
                                             .arg(double(topLeft.y))
                                             .arg(double(bottomRight.x))
                                             .arg(double(bottomRight.y)));
  // push clears mPending, so a command pending from another gesture is set aside and put back. If
  // the pushed command is the pending one, null is put back, because it is no longer the pane's.
  QVCoreStackCmdBundleChange* other = mPending == command ? nullptr : mPending;
  push(command);
  mPending = other;
  refresh();
  docModelChanged(false);
}

void QVCoreStackPaneTransform::onLevelButtonClicked(bool checked) {
  PCEmitter* hub = toggleToolSession(mUi->levelToolButton, checked, kToolLevel);
  // Without an emitter there is nothing to listen to, so no connection is made.
  if (!hub) return;
  connect(hub, &PCEmitter::levelAngleChanged, this, &QVCoreStackPaneTransform::onLevelAngleChanged,
          Qt::UniqueConnection);
  connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneTransform::onClearOneShotToolSession,
          Qt::UniqueConnection);
}

// The measured angle is added to the present rotation: a slider at 2.0 and an angle of 1.5 ask for
// 3.5. The session ends after this one measurement.
void QVCoreStackPaneTransform::onLevelAngleChanged(float& angle) {
  if (!mUi->levelToolButton->isChecked()) return;
  // The slider's change notification writes and commits the rotation through the control table.
  mUi->rotationSlider->setValue(mUi->rotationSlider->value() + double(angle));
  IQVModuleCtrlr* module = moduleCtrlr();
  if (IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr) tools->endOneShotToolSession();
}

void QVCoreStackPaneTransform::onMoveButtonClicked(bool checked) {
  PCEmitter* hub = toggleToolSession(mUi->moveToolButton, checked, kToolMove);
  if (!hub) return;
  connect(hub, &PCEmitter::movePositionChanging, this, &QVCoreStackPaneTransform::onMovePositionChanging,
          Qt::UniqueConnection);
  connect(hub, &PCEmitter::movePositionChanged, this, &QVCoreStackPaneTransform::onMovePositionChanged,
          Qt::UniqueConnection);
  connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneTransform::onClearOneShotToolSession,
          Qt::UniqueConnection);
}

// Subtracts the movement from the sliders, which the previous call's reload has already moved, so
// the steps add up: from 10, a dx of 4 gives 6, and a following dx of 3 gives 3. The cast drops
// the fraction, and the clamp keeps the result within the sliders' range.
void QVCoreStackPaneTransform::onMovePositionChanging(float dx, float dy) {
  if (!mUi->moveToolButton->isChecked()) return;
  const int shift = std::clamp(int(double(mUi->shiftSlider->value()) - double(dx)), -100, 100);
  const int rise = std::clamp(int(double(mUi->riseSlider->value()) - double(dy)), -100, 100);
  onShiftAndRiseChanging(shift, rise);
}

void QVCoreStackPaneTransform::onMovePositionChanged(float dx, float dy) {
  if (!mUi->moveToolButton->isChecked()) return;
  const int shift = std::clamp(int(double(mUi->shiftSlider->value()) - double(dx)), -100, 100);
  const int rise = std::clamp(int(double(mUi->riseSlider->value()) - double(dy)), -100, 100);
  // A click that moved nothing ends the session without a step.
  if (mPending || shift != shiftSliderValue() || rise != riseSliderValue())
    onShiftAndRiseChanged(shift, rise, kMoveTool);
  // The session ends after the step is pushed, so onClearOneShotToolSession finds no pending
  // command and adds no second step.
  IQVModuleCtrlr* module = moduleCtrlr();
  if (IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr) tools->endOneShotToolSession();
}

// Brings the pane back to rest when a session ends, whether it was applied or broken off. Each
// tool is handled only if its button is checked.
void QVCoreStackPaneTransform::onClearOneShotToolSession() {
  IQVModuleCtrlr* module = moduleCtrlr();
  PCEmitter* hub = module ? module->emitter() : nullptr;
  if (!hub) return;
  if (mUi->keystoneToolButton->isChecked()) {
    // setChecked does not emit clicked, so the button's click handler is not run again.
    mUi->keystoneToolButton->setChecked(false);
    disconnect(hub, &PCEmitter::keystoneApply, this, &QVCoreStackPaneTransform::onKeystoneApply);
    // Ended without an Apply (Escape, a press elsewhere, another tool): the corners it cleared
    // come back and no step is left.
    if (mKeystoneCommand) {
      delete mKeystoneCommand;
      mKeystoneCommand = nullptr;
      // Corners are put back only if there were some, otherwise the default ones would become a
      // defined keystone.
      if (mKeystoneHadCorners && mTransform)
        mTransform->setKeystoneCorners(mKeystoneCorners[0], mKeystoneCorners[1], mKeystoneCorners[2],
                                       mKeystoneCorners[3]);
      if (HMUtils::startupTraceEnabled())
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: transform keystone off"));
      refresh();
    }
  }
  if (mUi->levelToolButton->isChecked()) {
    mUi->levelToolButton->setChecked(false);
    disconnect(hub, &PCEmitter::levelAngleChanged, this, &QVCoreStackPaneTransform::onLevelAngleChanged);
  }
  if (mUi->moveToolButton->isChecked()) {
    mUi->moveToolButton->setChecked(false);
    // A drag the session's end cut short (Escape, another tool) keeps where it moved the picture,
    // as one step.
    if (mPending) {
      // The drag's own end never came, so the grid is still showing and is hidden here.
      setGridEnabled(false);
      QVCoreStackCmdBundleChange* command = mPending;
      command->setLabelText(TransformTr("Transform Move"));
      push(command);
      reload();
      docModelChanged(false);
    }
    disconnect(hub, &PCEmitter::movePositionChanging, this, &QVCoreStackPaneTransform::onMovePositionChanging);
    disconnect(hub, &PCEmitter::movePositionChanged, this, &QVCoreStackPaneTransform::onMovePositionChanged);
  }
  // The next session connects again, so between sessions the pane does not react to those of other
  // tools.
  disconnect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneTransform::onClearOneShotToolSession);
}
