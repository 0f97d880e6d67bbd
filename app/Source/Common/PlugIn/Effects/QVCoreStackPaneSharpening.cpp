// The sharpening pane: its form, control table and type list.
#include "QVCoreStackPaneSharpening.h"

#include <QCoreApplication>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackBundleSharpening.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackPaneKindGroups.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"
#include "ui_QVCoreStackPaneSharpening.h"

// Offers three kinds of sharpening, of which one is in use at a time, along with sliders that
// protect shadows, highlights and skin. The table below binds every slider to its filter's key,
// and the type list is wired by hand because it switches filters on and off and has no key. The
// bundle holds the truth about the type: updatePane() reads it and sets both the list and the
// visible group, while a user's choice goes the other way, into the bundle as one step and back
// through reload(). The high pass, progressive, unsharp mask order is shared by the list, the
// groups and SharpenTypeIndex.
const char* const QVCoreStackPaneSharpening::kCtrlsR = R"([
{"widget":"pgAmountSlider","label":"pgAmountLabel","stack_item":"QVCoreFilterSharpenProgressive","key":"SharpenProgressiveAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"pgDetailSlider","label":"pgDetailLabel","stack_item":"QVCoreFilterSharpenProgressive","key":"SharpenProgressiveDetail","item_type":"sliderFloat","range":"Automatic"},
{"widget":"pgThresholdSlider","label":"pgThresholdLabel","stack_item":"QVCoreFilterSharpenProgressive","key":"SharpenProgressiveSmoothing","item_type":"sliderInt","range":"Actual"},
{"widget":"umHaloSlider","label":"umHaloLabel","stack_item":"QVCoreFilterUnsharpMask","key":"UnsharpMaskRadius","item_type":"sliderSteppedDouble","range":"point1To60","scale":1},
{"widget":"umAmountSlider","label":"umAmountLabel","stack_item":"QVCoreFilterUnsharpMask","key":"UnsharpMaskStrength","item_type":"sliderFloat","range":"Automatic"},
{"widget":"umThresholdSlider","label":"umThresholdLabel","stack_item":"QVCoreFilterUnsharpMask","key":"UnsharpMaskThreshold","item_type":"sliderInt","range":"Automatic"},
{"widget":"hpHaloSlider","label":"hpHaloLabel","stack_item":"QVCoreFilterSharpenHighPass","key":"SharpenHighPassRadius","item_type":"sliderInt","range":"Automatic"},
{"widget":"hpAmountSlider","label":"hpAmountLabel","stack_item":"QVCoreFilterSharpenHighPass","key":"SharpenHighPassAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"shadowsSlider","label":"shadowsLabel","stack_item":"QVCoreFilterProtectColors","key":"ProtectColorsProtectDarks","item_type":"sliderSteppedFloat","range":"0To64","scale":1,"gradient_colors":[[1,1,1],[79,79,79]]},
{"widget":"highlightsSlider","label":"highlightsLabel","stack_item":"QVCoreFilterProtectColors","key":"ProtectColorsProtectLites","item_type":"sliderSteppedFloat","range":"0To64","scale":1,"gradient_colors":[[255,255,255],[175,175,175]]},
{"widget":"skinSlider","label":"skinLabel","stack_item":"QVCoreFilterProtectColors","key":"ProtectColorsProtectSkin","item_type":"sliderSteppedFloat","range":"0To100","gradient_colors":[[167,120,70],[154,141,128]]},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterProtectColors","item_type":"groupButtons"}
])";

namespace {
// Used for the captions and the style row alike, and has to match the context in their translation
// marks or the lookup finds no translation.
const char* const kSharpeningContext = "QVCoreStackPaneSharpening";

using QVCoreStackPaneTable::Caption;
// Amount, Halo and Threshold occur more than once because each kind of sharpening has sliders of
// its own; the slider name, not the text, tells the entries apart.
const Caption kSharpeningCaptions[] = {
    {"hpHaloSlider", "hpHaloLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Halo")},
    {"hpAmountSlider", "hpAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Amount")},
    {"pgAmountSlider", "pgAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Amount")},
    {"pgDetailSlider", "pgDetailLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Detail")},
    {"pgThresholdSlider", "pgThresholdLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Threshold")},
    {"umHaloSlider", "umHaloLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Halo")},
    {"umAmountSlider", "umAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Amount")},
    {"umThresholdSlider", "umThresholdLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Threshold")},
    {"shadowsSlider", "shadowsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Shadows")},
    {"highlightsSlider", "highlightsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Highlights")},
    {"skinSlider", "skinLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Skin")},
};

// The style row: the program's sharpening styles.
const QVCoreStackPaneStyleRow::Button kSharpeningStyleButtons[] = {
    {"fixButton", "Fix Focus", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Fix Focus Style")},
    {"ScreenButton", "Screen", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Screen Style")},
    {"printButton", "Print", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Print Style")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kSharpeningTracedSliders[] = {
    "hpHaloSlider",   "hpAmountSlider",    "pgAmountSlider", "pgDetailSlider",   "pgThresholdSlider", "umHaloSlider",
    "umAmountSlider", "umThresholdSlider", "shadowsSlider",  "highlightsSlider", "skinSlider"};
}  // namespace

// The form is built first, then the pieces that the table refers to, and the type list's signal is
// connected last, so nothing done here to the form can set off a change of type.
QVCoreStackPaneSharpening::QVCoreStackPaneSharpening(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneSharpening) {
  mUi->setupUi(this);
  nameCaptions(kSharpeningCaptions, std::size(kSharpeningCaptions), kSharpeningContext);
  // Added before initialize() hands the table to initCtrls(), as the table's last row names the
  // style group.
  QVCoreStackPaneStyleRow::add(this, kSharpeningStyleButtons, std::size(kSharpeningStyleButtons), kSharpeningContext);
  traceEditFields(kSharpeningTracedSliders, std::size(kSharpeningTracedSliders));
  HMPlaceTrace::watch(mUi->typeComboBox, QStringLiteral("pane: button typeComboBox"));
  // The table marks this slider's range "Actual" where the other two integer sliders have
  // "Automatic"; its limits of 0 and 64 are set here, ahead of initCtrls().
  mUi->pgThresholdSlider->setMinimum(0);
  mUi->pgThresholdSlider->setMaximum(64);
  // A connection by text is checked only at run time: if the slot is renamed or its argument
  // changes, this still compiles, and Qt merely prints a warning while the list stops working.
  connect(mUi->typeComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onTypeComboBoxCurrentIndexChanged(int)));
}

// The type list is a child widget and is destroyed later, by the QWidget destructor. Cutting its
// connections first keeps an index change during that teardown from reaching a slot that uses the
// deleted mUi.
QVCoreStackPaneSharpening::~QVCoreStackPaneSharpening() {
  disconnect(mUi->typeComboBox, nullptr, this, nullptr);
  delete mUi;
}

// Stops at the first result that is not 0 and returns it. 1007 goes back to the caller without
// being logged.
int QVCoreStackPaneSharpening::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// The type list and the groups are not set directly here; that is the work of updatePane(), which
// showEvent() runs.
int QVCoreStackPaneSharpening::reload() {
  const int result = QVCoreStackPane::reload();
  QVCoreStackPaneKindGroups::QueueShowWhileVisible(this);
  return result;
}

// A bundle can change type while the pane is hidden, so the type is read afresh each time the pane
// appears, after the base has handled the event.
void QVCoreStackPaneSharpening::showEvent(QShowEvent* event) {
  QVCoreStackPane::showEvent(event);
  updatePane();
}

// The type is read once and given to both calls, so the list and the visible group cannot
// disagree. Without a bundle both stay as they are.
void QVCoreStackPaneSharpening::updatePane() {
  QVCoreStackBundle* sharpening = bundle();
  if (!sharpening) return;
  const SharpenTypeIndex index = getSharpeningTypeIndex(sharpening);
  updateTypeComboBox(index);
  showHideControls(index);
}

// The cast yields null for a null bundle as well as for one of another class, and both count as
// high pass, so callers get a usable index in either case.
QVCoreStackPaneSharpening::SharpenTypeIndex QVCoreStackPaneSharpening::getSharpeningTypeIndex(
    QVCoreStackBundle* bundle) const {
  const auto* sharpening = dynamic_cast<const QVCoreStackBundleSharpening*>(bundle);
  return sharpening ? SharpenTypeIndex(sharpening->sharpeningTypeIndex()) : kHighPass;
}

// The enum value serves directly as the list index, so the entries in the form must keep the
// enum's order. Set quietly, because showing the type must not count as choosing it, which would
// record a step.
void QVCoreStackPaneSharpening::updateTypeComboBox(SharpenTypeIndex index) {
  QVCoreStackPaneKindGroups::SetQuietly(mUi->typeComboBox, int(index));
}

// A group is picked by its position in this list, so a new kind needs its widget at the same place
// here as in the enum and in the type list.
void QVCoreStackPaneSharpening::showHideControls(SharpenTypeIndex index) {
  QVCoreStackPaneKindGroups::ShowOnly({{mUi->hpWidget}, {mUi->pgWidget}, {mUi->umWidget}}, int(index));
}

// An index outside the three kinds, such as the -1 of a list with nothing current, is dropped.
// Otherwise all three comparisons below would be false and no sharpening filter would stay on.
void QVCoreStackPaneSharpening::onTypeComboBoxCurrentIndexChanged(int index) {
  auto* sharpening = dynamic_cast<QVCoreStackBundleSharpening*>(bundle());
  if (!sharpening || index < kHighPass || index > kUnsharpMask) return;
  // All three switches are set in one step, so exactly one filter is on afterwards and one undo
  // restores the former kind. Going from high pass to unsharp mask passes false, false, true.
  recordBundleStep(
      [&] {
        sharpening->setHighPassFilterEnabled(index == kHighPass);
        sharpening->setProgressiveFilterEnabled(index == kProgressive);
        sharpening->setUnsharpMaskFilterEnabled(index == kUnsharpMask);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) {
        // The step is named after the list's caption and the entry chosen. Both texts go to a
        // single arg() call, which fills the places in one pass, so a percent sign in the first
        // cannot be taken for a place of the second.
        command.setLabelText(tr("%1 %2").arg(mUi->typeLabel->text(), mUi->typeComboBox->currentText()));
      });
  // Reads the type back from the bundle, so the pane shows what was really set and not merely what
  // was clicked.
  reload();
  docModelChanged(false);
}
