// The blur pane: its form, control table, type list and the placing of the radial centre.
#include "QVCoreStackPaneBlur.h"

#include <QCoreApplication>

#include <cmath>
#include <iterator>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "PCEmitter.h"
#include "PCToolController.h"
#include "QVCoreStackBundleBlur.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackPaneKindGroups.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoCenteringToolButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ui_QVCoreStackPaneBlur.h"

// Holds the rows of all five kinds of blur, bound together by initCtrls whichever kind is on.
// Changing the kind later shows another group of sliders and needs no new binding. The radial
// centre has no row, as it is placed on the photo, and the style row names an item but no key.
const char* const QVCoreStackPaneBlur::kCtrlsR = R"([
{"widget":"gbAmountSlider","label":"gbAmountLabel","stack_item":"QVCoreFilterGaussianBlur","key":"GaussianBlurRadius","item_type":"sliderInt","range":"Automatic"},
{"widget":"mbDistanceSlider","label":"mbDistanceLabel","stack_item":"QVCoreFilterMotionBlur","key":"MotionBlurDistance","item_type":"sliderInt","range":"Automatic"},
{"widget":"mbAngleSlider","label":"mbAngleLabel","stack_item":"QVCoreFilterMotionBlur","key":"MotionBlurAngle","item_type":"sliderInt","range":"Automatic"},
{"widget":"mbSmoothingSlider","label":"mbSmoothingLabel","stack_item":"QVCoreFilterMotionBlur","key":"MotionBlurSmoothing","item_type":"sliderInt","range":"Automatic"},
{"widget":"rbAmountSlider","label":"rbAmountLabel","stack_item":"QVCoreFilterRadialBlur","key":"RadialBlurZooming","item_type":"sliderFloat","range":"Automatic"},
{"widget":"rbQualitySlider","label":"rbQualityLabel","stack_item":"QVCoreFilterRadialBlur","key":"RadialBlurQuality","item_type":"sliderInt","range":"Automatic"},
{"widget":"rbSmoothingSlider","label":"rbSmoothingLabel","stack_item":"QVCoreFilterRadialBlur","key":"RadialBlurSmoothing","item_type":"sliderInt","range":"Automatic"},
{"widget":"sbAmountSlider","label":"sbAmountLabel","stack_item":"QVCoreFilterSurfaceBlur","key":"SurfaceBlurRadius","item_type":"sliderInt","range":"Automatic"},
{"widget":"sbThresholdSlider","label":"sbThresholdLabel","stack_item":"QVCoreFilterSurfaceBlur","key":"SurfaceBlurThreshold","item_type":"sliderFloat","range":"Automatic"},
{"widget":"bbAmountSlider","label":"bbAmountLabel","stack_item":"QVCoreFilterBoxBlur","key":"BoxBlurRadius","item_type":"sliderInt","range":"Automatic"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterGaussianBlur","item_type":"groupButtons"}
])";

namespace {
// Has to equal the literal context in the entries below, or their translations would not be found.
const char* const kBlurContext = "QVCoreStackPaneBlur";

using QVCoreStackPaneTable::Caption;
// "Amount" appears for four kinds and "Smoothing" for two; the prefix of the widget names keeps
// them apart.
const Caption kBlurCaptions[] = {
    {"gbAmountSlider", "gbAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Amount")},
    {"mbDistanceSlider", "mbDistanceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Distance")},
    {"mbAngleSlider", "mbAngleLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Angle")},
    {"mbSmoothingSlider", "mbSmoothingLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Smoothing")},
    {"rbAmountSlider", "rbAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Amount")},
    {"rbQualitySlider", "rbQualityLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Quality")},
    {"rbSmoothingSlider", "rbSmoothingLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Smoothing")},
    {"sbAmountSlider", "sbAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Amount")},
    {"sbThresholdSlider", "sbThresholdLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Threshold")},
    {"bbAmountSlider", "bbAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Amount")},
};

// The style row: the program's blur styles, one per kind it shows first.
const QVCoreStackPaneStyleRow::Button kBlurStyleButtons[] = {
    {"typeGaussianButton", "Normal", QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Select normal or gaussian blur")},
    {"typeRadialButton", "Radial",
     QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Select a radial blur that zooms from the center ")},
    {"typeMotionButton", "Motion",
     QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Select a motion blur that looks like the camera or subject was moving")},
    {"typeSurfaceButton", "Surface",
     QT_TRANSLATE_NOOP("QVCoreStackPaneBlur", "Select surface blur to simplify the image but maintain the edges")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kBlurTracedSliders[] = {
    "gbAmountSlider",  "mbDistanceSlider",  "mbAngleSlider",  "mbSmoothingSlider", "rbAmountSlider",
    "rbQualitySlider", "rbSmoothingSlider", "sbAmountSlider", "sbThresholdSlider", "bbAmountSlider"};
}  // namespace

// setupUi creates the widgets, so it runs before the captions, the traces and the connections that
// name them.
QVCoreStackPaneBlur::QVCoreStackPaneBlur(QWidget* parent) : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneBlur) {
  mUi->setupUi(this);
  nameCaptions(kBlurCaptions, std::size(kBlurCaptions), kBlurContext);
  QVCoreStackPaneStyleRow::add(this, kBlurStyleButtons, std::size(kBlurStyleButtons), kBlurContext);
  traceEditFields(kBlurTracedSliders, std::size(kBlurTracedSliders));
  HMPlaceTrace::watch(mUi->typeComboBox, QStringLiteral("pane: button typeComboBox"));
  HMPlaceTrace::watch(mUi->rbCenterButton, QStringLiteral("pane: widget rbCenterButton"));
  // Connected by signature text, which is checked when the program runs: renaming the slot or
  // changing its argument would still compile, but the connection would fail with a warning.
  connect(mUi->typeComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onTypeComboBoxCurrentIndexChanged(int)));
  connect(mUi->rbCenterButton, &ZarvoCenteringToolButton::clicked, this,
          &QVCoreStackPaneBlur::onCenteringButtonClicked);
}

// The child widgets are deleted later, by the QWidget base. Their signals are cut first, so none
// can reach a slot of this pane once mUi and the command are gone.
QVCoreStackPaneBlur::~QVCoreStackPaneBlur() {
  disconnect(mUi->typeComboBox, nullptr, this, nullptr);
  disconnect(mUi->rbCenterButton, nullptr, this, nullptr);
  // Not null only if a placing of the centre was begun and not settled; the pane still owns that
  // command.
  delete mCenterCommand;
  delete mUi;
}

// Stops at the first stage that does not return 0 and passes its result on; 1007 is returned
// without being logged.
int QVCoreStackPaneBlur::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// Does not call updatePane itself: bringing the groups up to date is left to the queued call for a
// visible pane, and to showEvent for one that is shown later.
int QVCoreStackPaneBlur::reload() {
  const int result = QVCoreStackPane::reload();
  QVCoreStackPaneKindGroups::QueueShowWhileVisible(this);
  return result;
}

// Reads the kind again at each showing, so a change made in the bundle while the pane was hidden
// is picked up.
void QVCoreStackPaneBlur::showEvent(QShowEvent* event) {
  QVCoreStackPane::showEvent(event);
  updatePane();
}

// The list and the groups are set from one index read from the bundle, so they cannot disagree.
// Without a bundle both stay as they were.
void QVCoreStackPaneBlur::updatePane() {
  QVCoreStackBundle* blur = bundle();
  if (!blur) return;
  const BlurTypeIndex index = getBlurTypeIndex(blur);
  updateTypeComboBox(index);
  showHideControls(index);
}

// The cast gives null for a missing bundle as well as for one of another class; both count as
// Gaussian, so the callers get a usable index in any case.
QVCoreStackPaneBlur::BlurTypeIndex QVCoreStackPaneBlur::getBlurTypeIndex(QVCoreStackBundle* bundle) const {
  const auto* blur = dynamic_cast<const QVCoreStackBundleBlur*>(bundle);
  return blur ? BlurTypeIndex(blur->blurTypeIndex()) : kGaussian;
}

// Set quietly, because currentIndexChanged would run onTypeComboBoxCurrentIndexChanged and record
// a step the user did not make.
void QVCoreStackPaneBlur::updateTypeComboBox(BlurTypeIndex index) {
  QVCoreStackPaneKindGroups::SetQuietly(mUi->typeComboBox, int(index));
}

// The place in the outer list is the index, so its order has to follow BlurTypeIndex. Index 2, the
// third entry, stands for the radial group, which has two widgets as its centre button sits in one
// of its own.
void QVCoreStackPaneBlur::showHideControls(BlurTypeIndex index) {
  QVCoreStackPaneKindGroups::ShowOnly(
      {{mUi->gbWidget}, {mUi->mbWidget}, {mUi->rbWidget, mUi->rbCenteringWidget}, {mUi->sbWidget}, {mUi->bbWidget}},
      int(index));
}

// Changes the kind as one recorded step, then reloads so that the new kind's controls appear.
void QVCoreStackPaneBlur::onTypeComboBoxCurrentIndexChanged(int index) {
  auto* blur = dynamic_cast<QVCoreStackBundleBlur*>(bundle());
  // Qt reports -1 when a list has no current entry; that and other indexes outside the kinds would
  // switch all five filters off.
  if (!blur || index < kGaussian || index > kBox) return;
  recordBundleStep(
      [&] {
        // All five are set whichever was on before, so one filter is left on: choosing motion
        // enables that one and disables the other four.
        blur->setGaussianBlurFilterEnabled(index == kGaussian);
        blur->setMotionBlurFilterEnabled(index == kMotion);
        blur->setRadialBlurFilterEnabled(index == kRadial);
        blur->setSurfaceBlurFilterEnabled(index == kSurface);
        blur->setBoxBlurFilterEnabled(index == kBox);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) {
        // Joins the list's label and the chosen entry. Both texts go into one arg call, so a
        // percent sign in the first is not taken for a place marker when the second is filled in.
        command.setLabelText(tr("%1 %2").arg(mUi->typeLabel->text(), mUi->typeComboBox->currentText()));
      });
  reload();
  docModelChanged(false);
}

// Starts or ends the placing of the radial centre, depending on the button's new state. The
// emitter comes back only when there is a session to listen to, and without it nothing is
// connected.
void QVCoreStackPaneBlur::onCenteringButtonClicked(bool checked) {
  PCEmitter* hub = toggleToolSession(mUi->rbCenterButton, checked, PCToolController::kToolCenterPoint);
  if (!hub) return;
  // Unique, since the button can be clicked for another session while the connections of the last
  // one are still there.
  connect(hub, &PCEmitter::centerPointChanging, this, &QVCoreStackPaneBlur::onCenteringPointChanging,
          Qt::UniqueConnection);
  connect(hub, &PCEmitter::centerPointChanged, this, &QVCoreStackPaneBlur::onCenteringPointChanged,
          Qt::UniqueConnection);
  connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneBlur::onClearOneShotToolSession,
          Qt::UniqueConnection);
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: blur centring on"));
}

// Called while the point is being dragged. Infinite or NaN coordinates are dropped before they can
// be stored as the centre.
void QVCoreStackPaneBlur::onCenteringPointChanging(float x, float y) {
  auto* blur = dynamic_cast<QVCoreStackBundleBlur*>(bundle());
  if (!blur || !std::isfinite(x) || !std::isfinite(y)) return;
  // The centre is set to the point itself and not moved by a distance, so getting the same point
  // twice changes nothing. mCenterCommand carries the open step from one movement to the next.
  moveCenterPoint([&] { blur->setRadialBlurCenterPoint(_QVPointF{x, y}); }, mCenterCommand);
}

// The final coordinates are not needed: the centre was set by the movements before, and the
// release just settles the step they opened.
void QVCoreStackPaneBlur::onCenteringPointChanged(float x, float y) {
  Q_UNUSED(x);
  Q_UNUSED(y);
  settleCenterPoint(mCenterCommand, tr("Radial Blur Center"), mUi->rbCenterButton);
}

void QVCoreStackPaneBlur::onClearOneShotToolSession() { endCenterSession(mUi->rbCenterButton); }
