// The raw local adjustment pane: its form, control table, paint colour and enabling rule.
#include "QVCoreStackPaneAdjustmentRaw.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFormLayout>
#include <QIcon>
#include <QLineEdit>
#include <QSignalBlocker>

#include <initializer_list>
#include <iterator>

#include "HMPlaceTrace.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZUndoStack.h"
#include "PCEmitter.h"
#include "QVColor.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleAdjustment.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVUtilsDictionary.h"
#include "ZarvoCheckBox.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoDropperToolButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoLabel.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"
#include "ui_QVCoreStackPaneAdjustmentRaw.h"

// Builds the adjustment form and connects it to the filter parameters of a stack bundle, for this
// pane and the two derived from it. Each pane passes its own table to initializeWith(), which ties
// widgets to parameters by name, sets the exposure range and loads the values. The paint colour
// takes a separate path: picker and eyedropper both end in the same changing and changed handlers,
// which write to the bundle and gather one drag into a single undo step held in mPendingColor.
// reload() brings the widgets back in line with the bundle after each such change.
const char* const QVCoreStackPaneAdjustmentRaw::kCtrlsR = R"([
{"widget":"exposureSlider","label":"exposureLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawExposure","item_type":"sliderSteppedDouble","gradient_colors":[[0,0,0],[64,64,64],[255,255,255]]},
{"widget":"contrastSlider","label":"contrastLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawContrast","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[53,53,53],[53,53,53]]},
{"widget":"highlightsSlider","label":"highlightsLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawHilites","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[175,175,175],[255,255,255]]},
{"widget":"midtonesSlider","label":"midtonesLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawMidtones","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[64,64,64],[255,255,255]]},
{"widget":"shadowsSlider","label":"shadowsLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawShadows","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[80,80,80]]},
{"widget":"whitesSlider","label":"whitesLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawWhites","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[175,175,175],[255,255,255]]},
{"widget":"blacksSlider","label":"blacksLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawBlacks","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[80,80,80]]},
{"widget":"sliderClarity","label":"labelClarity","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawStructure","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[53,53,53],[53,53,53]]},
{"widget":"sliderHaze","label":"labelHaze","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawDehaze","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[53,53,53],[53,53,53]]},
{"widget":"temperatureSlider","label":"temperatureLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawTemp","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[43,43,129],[129,128,43]]},
{"widget":"tintSlider","label":"tintLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawTint","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[45,130,42],[130,43,129]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawSaturation","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"vibranceSlider","label":"vibranceLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawVibrance","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[90,90,90],[191,119,50]]},
{"widget":"noiseSlider","label":"noiseLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawNoise","item_type":"sliderFloat","range":"Automatic"},
{"widget":"paintColorCheckBox","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawPaintOpacity","item_type":"checkbox"},
{"widget":"paintModeComboBox","label":"paintModeLabel","stack_item":"QVCoreFilterAdjustmentRaw","key":"AdjustmentRawPaintMode","item_type":"combo"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterAdjustmentRaw","item_type":"groupButtons"}
])";

namespace {
// The same context as in the QT_TRANSLATE_NOOP entries below; translate() needs both to agree to
// find a text.
constexpr const char* kAdjustmentContext = "QVCoreStackPaneAdjustmentRaw";

// The sliders' captions: the form names the sliders, the pane names and titles their captions.
using QVCoreStackPaneTable::Caption;
// The second name of each entry is the one the control table gives under "label", so the two must
// change together. The caption may differ from the widget's name: sliderClarity is shown as
// "Structure". The paint mode's label is missing here because the form already has it.
const Caption kAdjustmentCaptions[] = {
    {"exposureSlider", "exposureLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Exposure")},
    {"contrastSlider", "contrastLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Contrast")},
    {"highlightsSlider", "highlightsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Highlights")},
    {"midtonesSlider", "midtonesLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Midtones")},
    {"shadowsSlider", "shadowsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Shadows")},
    {"whitesSlider", "whitesLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Whites")},
    {"blacksSlider", "blacksLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Blacks")},
    {"sliderClarity", "labelClarity", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Structure")},
    {"sliderHaze", "labelHaze", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Haze")},
    {"noiseSlider", "noiseLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Noise")},
    {"temperatureSlider", "temperatureLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Temperature")},
    {"tintSlider", "tintLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Tint")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Saturation")},
    {"vibranceSlider", "vibranceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Vibrance")},
};

// The style row: each button bears the name of a style (untranslated: the styles are found by
// it), the last opens the styles menu.
struct AdjustmentStyleButton {
  // Becomes the button's object name.
  const char* name;
  // Passed to the button group untranslated, since a style is looked up by this text.
  const char* text;
  // Source text of the tool tip, translated when the button is made.
  const char* tip;
  // Path of the picture in the Qt resources.
  const char* icon;
};
// The buttons stand in the row in this order, with the "More" button added after them.
const AdjustmentStyleButton kAdjustmentStyleButtons[] = {
    {"lightenButton_2", "Lighten", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Lighten"),
     ":/QVWidgets/PresetButtons/Adjustment/EffectsAdjustLighten.png"},
    {"darkenButton_2", "Darken", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Darken"),
     ":/QVWidgets/PresetButtons/Adjustment/EffectsAdjustDarken.png"},
    {"vibranceButton_2", "Vibrance", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Vibrance"),
     ":/QVWidgets/PresetButtons/Adjustment/EffectsAdjustVibrance.png"},
    {"detailButton_2", "Detail", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustmentRaw", "Detail"),
     ":/QVWidgets/PresetButtons/Adjustment/EffectsAdjustDetail.png"},
};
}  // namespace

// Leaves the pane complete in form but tied to no bundle; that happens in initialize(). The
// derived panes rely on the widgets existing when this constructor returns.
QVCoreStackPaneAdjustmentRaw::QVCoreStackPaneAdjustmentRaw(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneAdjustmentRaw) {
  mUi->setupUi(this);
  // The captions get their object names here, before initialize() reads a table that refers to
  // them.
  nameCaptions(kAdjustmentCaptions, std::size(kAdjustmentCaptions), kAdjustmentContext);
  auto* styles = new ZarvoToolButtonGroup(this);
  // The control tables find the style row by this name, under "groupButtons".
  styles->setObjectName(QStringLiteral("styleGroupWidget"));
  styles->layout()->setSpacing(0);
  // Ignored makes the layout disregard the row's preferred width, so the buttons do not force the
  // pane to be wider.
  styles->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  for (const AdjustmentStyleButton& entry : kAdjustmentStyleButtons) {
    ZarvoToolButtonItem* button = styles->addButton(QString::fromLatin1(entry.text));
    button->setObjectName(QString::fromLatin1(entry.name));
    button->setToolTip(QCoreApplication::translate(kAdjustmentContext, entry.tip));
    button->setIcon(QIcon(QString::fromLatin1(entry.icon)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(40, 40);
    button->setMouseTracking(true);
    HMPlaceTrace::watch(button, QStringLiteral("pane: style button %1").arg(button->baseText()));
  }
  // Translated, unlike the style buttons above, because this text names no style.
  ZarvoToolButtonItem* more = styles->addButton(QCoreApplication::translate(kAdjustmentContext, "More"));
  more->setObjectName(QStringLiteral("moreButton_2"));
  more->setIcon(QIcon(QStringLiteral(":/QVWidgets/PresetButtons/More.png")));
  more->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  more->setMinimumSize(40, 40);
  more->setMouseTracking(true);
  more->setToolTip(QCoreApplication::translate(kAdjustmentContext, "More Styles..."));
  more->setMenuProvider([](QMenu*) {});  // the pane base fills it with the styles menu
  // Row 0 puts the styles above the rows that came from the form.
  mUi->formLayout->insertRow(0, styles);

  // The connections are kept so that the destructor can cut them before the form goes. The combo
  // box uses the string form, which picks the int version of the signal by its signature and is
  // resolved at run time, so renaming that slot gives no compile error.
  mConnections << connect(mUi->paintColorButton, &ZarvoColorPickerButton::colorChanging, this,
                          &QVCoreStackPaneAdjustmentRaw::onPaintColorChanging)
               << connect(mUi->paintColorButton, &ZarvoColorPickerButton::colorChanged, this,
                          &QVCoreStackPaneAdjustmentRaw::onPaintColorChanged)
               << connect(mUi->paintColorButton, &ZarvoColorPickerButton::colorPickerCanceled, this,
                          &QVCoreStackPaneAdjustmentRaw::onPaintColorCancelled)
               << connect(mUi->paintColorCheckBox, &QCheckBox::stateChanged, this,
                          &QVCoreStackPaneAdjustmentRaw::onPaintColorCheckBoxChanged)
               << connect(mUi->paintModeComboBox, SIGNAL(currentIndexChanged(int)), this,
                          SLOT(onPaintModeComboBoxChanged(int)))
               << connect(mUi->paintColorDropper, &QToolButton::clicked, this,
                          &QVCoreStackPaneAdjustmentRaw::onPaintColorDropperClicked);
  HMPlaceTrace::watch(mUi->paintColorCheckBox, QStringLiteral("pane: paint check box"));
  HMPlaceTrace::watch(mUi->paintColorButton, QStringLiteral("pane: paint colour swatch"));
  HMPlaceTrace::watch(mUi->paintColorDropper, QStringLiteral("pane: paint colour dropper"));
  HMPlaceTrace::watch(static_cast<QWidget*>(mUi->exposureSlider->lineEdit()),
                      QStringLiteral("pane: edit exposureSlider"));
  HMPlaceTrace::watch(mUi->sliderClarity->lineEdit(), QStringLiteral("pane: edit sliderClarity"));
  HMPlaceTrace::watch(mUi->noiseSlider->lineEdit(), QStringLiteral("pane: edit noiseSlider"));
}

// The connections are cut first: the widgets are children of the pane and are destroyed later, by
// the QWidget destructor, when a slot would reach the deleted mUi. Deleting mUi frees only the
// structure of pointers. A colour step still pending was never pushed, so it belongs to the pane
// and is deleted here.
QVCoreStackPaneAdjustmentRaw::~QVCoreStackPaneAdjustmentRaw() {
  for (const QMetaObject::Connection& connection : mConnections) disconnect(connection);
  for (const QMetaObject::Connection& connection : mDropperConnections) disconnect(connection);
  delete mPendingColor;
  delete mUi;
}

int QVCoreStackPaneAdjustmentRaw::initialize(_QVCoreStackPaneParams& params) {
  return initializeWith(params, kCtrlsR, true);
}

// The shared set-up for all three panes, in a fixed order: the base pane, the bundle, the controls
// of the table, the exposure range, the values, then the note. The first failure ends it and is
// returned; 1007 is returned as well but not logged.
int QVCoreStackPaneAdjustmentRaw::initializeWith(_QVCoreStackPaneParams& params, const char* table, bool legacyNote) {
  int result = QVCoreStackPane::initialize(params);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  // A typed view of the base pane's bundle, not owned; it can only be taken once the base
  // initialize() has succeeded.
  mAdjustment = dynamic_cast<QVCoreStackBundleAdjustment*>(bundle());
  if (!mAdjustment) {
    // Only the adjustment kinds' bundles are registered for this pane; another has no paint colour.
    QV_LOG_EVENT(1026);
    return 1026;
  }
  result = initCtrls(mAdjustment, table);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  // Comes before reload(), so that the exposure value is loaded into a slider that already has its
  // filter's limits.
  setupExposureDefaults();
  result = reload();
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  // The pointer test keeps a second initialize() from adding the note twice.
  if (legacyNote && !mLegacyLabel) {
    mLegacyLabel = new ZarvoLabel(this);
    mLegacyLabel->setObjectName(QStringLiteral("labelLegacy"));
    mLegacyLabel->setText(QStringLiteral("Legacy Version"));
    mLegacyLabel->setMinimumHeight(22);
    QFont font = mLegacyLabel->font();
    font.setItalic(true);
    mLegacyLabel->setFont(font);
    mUi->formLayout->addRow(mLegacyLabel);
  }
  return 0;
}

int QVCoreStackPaneAdjustmentRaw::reinitialize(_QVCoreStackPaneParams& params) {
  const int result = QVCoreStackPane::reinitialize(params);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  if (params.bundle) {
    // A pending colour step belongs to the bundle before.
    delete mPendingColor;
    // Set to null so that the next colour change starts a step that records the new bundle's
    // state.
    mPendingColor = nullptr;
    // Read after the base class has run, so that bundle() answers for the new parameters. If the
    // cast gives null, the colour handlers return at their first test and reload() leaves the
    // swatch alone.
    mAdjustment = dynamic_cast<QVCoreStackBundleAdjustment*>(bundle());
  }
  return 0;
}

// The swatch and the enabled state are refreshed even when the base reload fails, and its code is
// still returned. enableControls() comes last because it reads the check box and the paint mode,
// which the reload may have changed.
int QVCoreStackPaneAdjustmentRaw::reload() {
  const int result = QVCoreStackPane::reload();
  if (mAdjustment) updatePaintColor(screenColor(mAdjustment->paintColor()));
  enableControls();
  return result;
}

// Gives an invalid QColor when a component is beyond 255, without clamping: 255, 128, 0 converts,
// while 256, 0, 0 does not. The dropper handlers test for this with isValid(). Alpha is not
// carried over.
QColor QVCoreStackPaneAdjustmentRaw::screenColor(const QVColor& color) {
  if (color.red() > 255 || color.green() > 255 || color.blue() > 255) return {};
  return QColor(color.red(), color.green(), color.blue());
}

// Takes the exposure slider's limits from the filter's own description. If the control, its stack
// item or the parameter is missing, the slider keeps the range it has and the answer is still 0.
int QVCoreStackPaneAdjustmentRaw::setupExposureDefaults() {
  // The look-up uses the widget's name from the table; the filter's parameter key is then read
  // from the descriptor, so this works for each pane's filter.
  QVCoreStackPaneItemDesc* desc = itemForKey(QStringLiteral("exposureSlider"));
  if (!desc || !desc->stackItem) return 0;
  CFDictionaryRef param = findParamsForKey(desc->stackItem->filterInfo(), desc->key);
  if (!param) return 0;
  const float minimum = QVUtilsCFDictionaryGetValueFloat(param, CFSTR("FilterParameterMinimum"));
  const float maximum = QVUtilsCFDictionaryGetValueFloat(param, CFSTR("FilterParameterMaximum"));
  auto* slider = mUi->exposureSlider;
  // Changing the range can move the value, and the blocked signals keep that from being taken for
  // a user's edit.
  const QSignalBlocker blocker(slider);
  populateSliderRange(slider, minimum, maximum, 0.05);
  return 0;
}

// Shows a colour without emitting the picker's signals, which would otherwise come back as a
// user's choice and write to the bundle again.
void QVCoreStackPaneAdjustmentRaw::updatePaintColor(const QColor& color) {
  const QSignalBlocker blocker(mUi->paintColorButton);
  mUi->paintColorButton->setColor(color);
}

// Works only from the current state of the widgets, so it can be called at any time and in any
// order. The four paint controls follow the check box.
void QVCoreStackPaneAdjustmentRaw::enableControls() {
  const bool paint = mUi->paintColorCheckBox->checkState() == Qt::Checked;
  for (QWidget* widget : std::initializer_list<QWidget*>{mUi->paintModeLabel, mUi->paintModeComboBox,
                                                         mUi->paintColorButton, mUi->paintColorDropper})
    widget->setEnabled(paint);
  // The sliders are off only while solid paint is in force. Box checked with solid paint: all
  // fourteen off; box checked with another mode: on; box unchecked: on, whatever mode the combo
  // box shows.
  const bool sliders = !(paint && mUi->paintModeComboBox->currentIndex() == kSolidPaint);
  for (QWidget* slider : std::initializer_list<QWidget*>{
           mUi->exposureSlider, mUi->contrastSlider, mUi->highlightsSlider, mUi->midtonesSlider, mUi->shadowsSlider,
           mUi->whitesSlider, mUi->blacksSlider, mUi->sliderClarity, mUi->sliderHaze, mUi->noiseSlider,
           mUi->temperatureSlider, mUi->tintSlider, mUi->saturationSlider, mUi->vibranceSlider})
    slider->setEnabled(sliders);
}

// The index is not needed, as enableControls() reads the combo box itself.
void QVCoreStackPaneAdjustmentRaw::onPaintModeComboBoxChanged(int index) {
  Q_UNUSED(index);
  enableControls();
}

// The state is read again from the check box, where only Qt::Checked counts as painting.
void QVCoreStackPaneAdjustmentRaw::onPaintColorCheckBoxChanged(int state) {
  Q_UNUSED(state);
  enableControls();
}

// --- The paint colour ---

void QVCoreStackPaneAdjustmentRaw::ensurePendingColor() {
  // The first change of a drag creates the step and later ones reuse it, so the recorded original
  // is the state before the drag and not the previous colour.
  if (mPendingColor) return;
  mPendingColor = new QVCoreStackCmdBundleChange(stackCtrlr(), QVCoreStackGroupFromBundle(bundle()), bundle());
  // Must happen before the new colour is set, or undo would return to the new colour.
  mPendingColor->loadOrigInfoFromBundle(bundle());
}

// Handles the live colours while the picker or the dropper moves. Three of these calls followed by
// onPaintColorChanged() leave one undo step; an invalid colour is ignored.
void QVCoreStackPaneAdjustmentRaw::onPaintColorChanging(const QColor& color) {
  if (!mAdjustment || !color.isValid()) return;
  ensurePendingColor();
  // Alpha is always written as 255, whatever the picked colour carries.
  mAdjustment->setPaintColor(QVColor(color.red(), color.green(), color.blue(), 255));
  reload();
  // After reload(), which sets the swatch from the bundle, so the swatch ends on the very colour
  // that was picked.
  updatePaintColor(color);
  // Passes true while the colour is still moving; the final choice and the cancel pass false.
  docModelChanged(true);
}

// Finishes a choice of colour, with or without live changes before it, and turns it into one undo
// step.
void QVCoreStackPaneAdjustmentRaw::onPaintColorChanged(const QColor& color) {
  if (!mAdjustment || !color.isValid()) return;
  ensurePendingColor();
  QVCoreStackCmdBundleChange* command = mPendingColor;
  // The member is emptied before the step is handed on, so the pane no longer owns it and the next
  // choice begins a fresh one.
  mPendingColor = nullptr;
  // The colour goes in before the step takes the bundle's state, so that a colour chosen
  // without live changes before it is in the step too.
  mAdjustment->setPaintColor(QVColor(color.red(), color.green(), color.blue(), 255));
  // The step's value text lists the components, for example "255, 128, 0".
  command->setValueText(QCoreApplication::translate(kAdjustmentContext, "Paint Color"),
                        QStringLiteral("%1, %2, %3").arg(color.red()).arg(color.green()).arg(color.blue()));
  // Records the state after the change; the state before it was recorded by ensurePendingColor().
  command->loadInfoFromBundle(bundle());
  // The bundle already holds the colour, so the step is marked as applied before it is pushed.
  command->setAlreadyApplied(true);
  // The undo stack takes the step over. Without a stack it is deleted here, and the colour stays
  // in the bundle with no way to undo it.
  if (undoStack())
    undoStack()->pushCommand(command);
  else
    delete command;
  reload();
  updatePaintColor(color);
  docModelChanged(false);
}

// Without a pending step no live colour has reached the bundle, so there is nothing to take back.
void QVCoreStackPaneAdjustmentRaw::onPaintColorCancelled() {
  if (!mPendingColor) return;
  // The live colours leave the photo with the dialog: the bundle as it was before them.
  QVCoreStackCmdBundleChange* command = mPendingColor;
  mPendingColor = nullptr;
  command->undo();
  delete command;
  // undo() works on the bundle; the reload brings the swatch and the other controls back to match
  // it.
  reload();
  docModelChanged(false);
}

// --- The preview's eyedropper ---

void QVCoreStackPaneAdjustmentRaw::onPaintColorDropperClicked(bool checked) {
  // Starts or ends an eyedropper session, depending on the button's new state. It needs both the
  // tool controller and the emitter, and without either the button goes back up and no session
  // starts.
  IQVModuleCtrlr* module = moduleCtrlr();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  PCEmitter* hub = module ? module->emitter() : nullptr;
  if (!tools || !hub) {
    // setChecked() does not emit clicked, so this slot is not entered again.
    mUi->paintColorDropper->setChecked(false);
    return;
  }
  if (!checked) {
    tools->endOneShotToolSession();
    // With no session running the end tells nobody.
    onPaintColorDropperClear();
    return;
  }
  // The session begins first: beginning it tells the one before to clear, which is not this one.
  tools->beginOneShotToolSession(IQVModuleToolCtrlr::kToolEyedropper, this);
  // The list is empty unless this pane is already listening. Without the test a second start would
  // connect twice, and each picked colour would be handled twice.
  if (mDropperConnections.isEmpty())
    mDropperConnections << connect(hub, &PCEmitter::dropperColorChanging, this,
                                   &QVCoreStackPaneAdjustmentRaw::onPaintColorDropperChanging)
                        << connect(hub, &PCEmitter::dropperColorChanged, this,
                                   &QVCoreStackPaneAdjustmentRaw::onPaintColorDropperChanged)
                        << connect(hub, &PCEmitter::clearOneShotToolSession, this,
                                   &QVCoreStackPaneAdjustmentRaw::onPaintColorDropperClear);
}

// A colour counts only while this pane's own dropper button is down. One that the screen
// conversion rejects is dropped, and the last valid live colour stays.
void QVCoreStackPaneAdjustmentRaw::onPaintColorDropperChanging(const QVColor& color) {
  if (!mUi->paintColorDropper->isChecked()) return;
  const QColor shown = screenColor(color);
  if (shown.isValid()) onPaintColorChanging(shown);
}

// Commits the picked colour through the same path as the picker, so a dropper choice also becomes
// one undo step.
void QVCoreStackPaneAdjustmentRaw::onPaintColorDropperChanged(const QVColor& color) {
  if (!mUi->paintColorDropper->isChecked()) return;
  const QColor shown = screenColor(color);
  if (shown.isValid()) onPaintColorChanged(shown);
  IQVModuleCtrlr* module = moduleCtrlr();
  // The session ends after one pick, even when the colour could not be shown and nothing was
  // committed.
  if (IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr) tools->endOneShotToolSession();
}

// Puts the dropper back to rest, and can be called twice in a row: the second call finds the
// button up and no connections left.
void QVCoreStackPaneAdjustmentRaw::onPaintColorDropperClear() {
  {
    // Blocked so that lifting the button from code tells no listener that it was toggled.
    const QSignalBlocker blocker(mUi->paintColorDropper);
    mUi->paintColorDropper->setChecked(false);
  }
  for (const QMetaObject::Connection& connection : mDropperConnections) disconnect(connection);
  // Emptied as well as disconnected, because the next click connects only when the list is empty.
  mDropperConnections.clear();
}
