// The vignette pane: its form, control table and the placing of its centre.
#include "QVCoreStackPaneVignette.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "PCEmitter.h"
#include "PCToolController.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneFitToCanvas.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoCenteringToolButton.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ui_QVCoreStackPaneVignette.h"

// Runs the vignette pane: the JSON table binds the plain controls, and the code below adds two
// things the table does not express. The highlights slider is enabled just while brightness is
// negative and the blend is Priority, a rule worked out in reload and again in the brightness and
// blend slots. The centre is placed with a tool session: the button starts it, the emitter's
// signals bring points, and mCenterCommand carries the pending move from the first point to the
// last.
const char* const QVCoreStackPaneVignette::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterVignette","item_type":"groupButtons"},
{"widget":"brightnessSlider","label":"brightnessLabel","stack_item":"QVCoreFilterVignette","key":"VignetteBrightness","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"sizeSlider","label":"sizeLabel","stack_item":"QVCoreFilterVignette","key":"VignetteMidpoint","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"featherSlider","label":"featherLabel","stack_item":"QVCoreFilterVignette","key":"VignetteFeather","item_type":"sliderSteppedFloat","range":"0To100"},
{"widget":"roundnessSlider","label":"roundnessLabel","stack_item":"QVCoreFilterVignette","key":"VignetteRoundness","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"highlightsSlider","label":"highlightsLabel","stack_item":"QVCoreFilterVignette","key":"VignetteHighlights","item_type":"sliderSteppedFloat","range":"0To100"},
{"widget":"typeComboBox","label":"typeLabel","stack_item":"QVCoreFilterVignette","key":"VignetteBlendMode","item_type":"combo"},
{"widget":"cbFitToCanvas","stack_item":"QVCoreFilterVignette","key":"VignetteFitToCanvas","item_type":"checkbox"}
])";

namespace {
using QVCoreStackPaneTable::Caption;
// The type list has no caption here although its table row names a label; these rows are for
// sliders.
const Caption kVignetteCaptions[] = {
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Brightness")},
    {"sizeSlider", "sizeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Size")},
    {"featherSlider", "featherLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Feather")},
    {"roundnessSlider", "roundnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Roundness")},
    {"highlightsSlider", "highlightsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Highlights")},
};

// The type list's item of the "Priority" blend (stored 4), the one that keeps highlights.
constexpr int kPriorityItem = 3;
// The list position and the stored value differ for the same blend: item 3 is stored as 4. Code
// that reads the filter compares with this constant, and code that is given a list index compares
// with kPriorityItem.
constexpr int kPriorityBlend = 4;

// The style row: the program's vignette styles.
const QVCoreStackPaneStyleRow::Button kVignetteStyleButtons[] = {
    {"subtleButton", "Subtle", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Subtle vignette")},
    {"strongButton", "Strong", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Strong vignette")},
    {"bigSoftyButton", "Big Softy", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Strong vignette")},
    {"edgesButton", "Edges", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Vignette the edges")},
};
}  // namespace

QVCoreStackPaneVignette::QVCoreStackPaneVignette(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneVignette) {
  // Has to come first: the watches and connections below use widgets that it creates.
  mUi->setupUi(this);
  nameCaptions(kVignetteCaptions, std::size(kVignetteCaptions), "QVCoreStackPaneVignette");
  QVCoreStackPaneStyleRow::add(this, kVignetteStyleButtons, std::size(kVignetteStyleButtons),
                               "QVCoreStackPaneVignette");
  // Where the Brightness field is on the screen (the program's trace).
  HMPlaceTrace::watch(mUi->brightnessSlider->lineEdit(), QStringLiteral("pane: edit brightnessSlider"));
  HMPlaceTrace::watch(mUi->featherSlider->lineEdit(), QStringLiteral("pane: edit featherSlider"));
  HMPlaceTrace::watch(mUi->roundnessSlider->lineEdit(), QStringLiteral("pane: edit roundnessSlider"));
  HMPlaceTrace::watch(mUi->highlightsSlider->lineEdit(), QStringLiteral("pane: edit highlightsSlider"));
  HMPlaceTrace::watch(mUi->centerButton, QStringLiteral("pane: widget centerButton"));
  HMPlaceTrace::watch(mUi->typeComboBox, QStringLiteral("pane: button typeComboBox"));
  HMPlaceTrace::watch(mUi->cbFitToCanvas, QStringLiteral("pane: widget cbFitToCanvas"));
  // Made before the framework binds the same controls, so these run while the filter still holds
  // the previous value: each takes the new one from its argument.
  connect(mUi->brightnessSlider, &ZarvoSteppedHSliderEditWidget::valueChanging, this,
          &QVCoreStackPaneVignette::onBrightnessChanged);
  // Both signals share one slot. It sets nothing but an enabled state, so being called twice for
  // one value makes no difference.
  connect(mUi->brightnessSlider, &ZarvoSteppedHSliderEditWidget::valueChanged, this,
          &QVCoreStackPaneVignette::onBrightnessChanged);
  connect(mUi->typeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &QVCoreStackPaneVignette::onBlendModeChanged);
  connect(mUi->centerButton, &ZarvoCenteringToolButton::clicked, this,
          &QVCoreStackPaneVignette::onCenteringButtonClicked);
}

QVCoreStackPaneVignette::~QVCoreStackPaneVignette() {
  // The pane owns a centre move that is still pending when it goes. With none pending the pointer
  // is null, and delete does nothing.
  delete mCenterCommand;
  delete mUi;
}

int QVCoreStackPaneVignette::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  // Runs the override below, so the highlights slider has its right state as soon as the pane is
  // filled.
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// Here both halves of the highlights rule come from the filter, unlike in the two slots, where one
// half is the incoming value.
int QVCoreStackPaneVignette::reload() {
  const int result = QVCoreStackPane::reload();
  const QVCoreStackItem* item = vignetteItem();
  QVQtCF::Ref<CFStringRef> brightness(QVQtCF::createString(QStringLiteral("VignetteBrightness")));
  QVQtCF::Ref<CFStringRef> blend(QVQtCF::createString(QStringLiteral("VignetteBlendMode")));
  // Brightness -20 with blend 4 enables the slider; brightness 0 with blend 4, or -20 with another
  // blend, disables it. A missing item disables it too.
  mUi->highlightsSlider->setEnabled(item && item->paramFloat(brightness.get()) < 0.0f &&
                                    item->paramInt(blend.get()) == kPriorityBlend);
  // Done whatever the base reload returned. The filter and key names must match the cbFitToCanvas
  // row in kCtrlsR.
  QVCoreStackPaneFitToCanvas::scheduleRefresh(*this, mUi->cbFitToCanvas, "QVCoreFilterVignette", "VignetteFitToCanvas");
  return result;
}

void QVCoreStackPaneVignette::checkBoxAboutToChange(QVCoreStackPaneItemDesc* desc, bool checked) {
  QVCoreStackPane::checkBoxAboutToChange(desc, checked);
  // Follows the base's handling and is told which checkbox is the fit one along with the desc that
  // is changing.
  QVCoreStackPaneFitToCanvas::aboutToChange(*this, desc, mUi->cbFitToCanvas);
}

void QVCoreStackPaneVignette::onBrightnessChanged(int position) {
  const QVCoreStackItem* item = vignetteItem();
  QVQtCF::Ref<CFStringRef> blend(QVQtCF::createString(QStringLiteral("VignetteBlendMode")));
  // The brightness in the filter may still be the old one, so the sign is taken from position. The
  // blend is not changing now and can be read from the filter.
  mUi->highlightsSlider->setEnabled(item && position < 0 && item->paramInt(blend.get()) == kPriorityBlend);
}

void QVCoreStackPaneVignette::onBlendModeChanged(int index) {
  const QVCoreStackItem* item = vignetteItem();
  QVQtCF::Ref<CFStringRef> brightness(QVQtCF::createString(QStringLiteral("VignetteBrightness")));
  // The mirror case: the blend comes from the list index, hence kPriorityItem and not
  // kPriorityBlend, and brightness from the filter. An index of -1, when nothing is selected,
  // disables the slider.
  mUi->highlightsSlider->setEnabled(item && item->paramFloat(brightness.get()) < 0.0f && index == kPriorityItem);
}

// Takes the first item of the bundle and checks its class, so another kind of filter there gives
// null, just as an empty pane does. Callers have to allow for null.
QVCoreStackItem* QVCoreStackPaneVignette::vignetteItem() const {
  QVCoreStackBundle* vignette = bundle();
  QVCoreStackItem* item = vignette ? vignette->stackItemAtIndex(0) : nullptr;
  return item && item->classID() == QLatin1String("QVCoreFilterVignette") ? item : nullptr;
}

void QVCoreStackPaneVignette::onCenteringButtonClicked(bool checked) {
  PCEmitter* hub = toggleToolSession(mUi->centerButton, checked, PCToolController::kToolCenterPoint);
  // Without an emitter there are no points to listen for, so nothing is connected.
  if (!hub) return;
  // The button can be clicked many times in the pane's life. Qt::UniqueConnection keeps one
  // connection per slot; otherwise a point would be handled once for every earlier click. It works
  // with member functions but not with lambdas.
  connect(hub, &PCEmitter::centerPointChanging, this, &QVCoreStackPaneVignette::onCenteringPointChanging,
          Qt::UniqueConnection);
  connect(hub, &PCEmitter::centerPointChanged, this, &QVCoreStackPaneVignette::onCenteringPointChanged,
          Qt::UniqueConnection);
  connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneVignette::onClearOneShotToolSession,
          Qt::UniqueConnection);
  // Tested first so that the message is not built when tracing is off.
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: vignette centring on"));
}

void QVCoreStackPaneVignette::onCenteringPointChanging(float x, float y) {
  QVCoreStackBundle* vignette = bundle();
  QVCoreStackItem* item = vignette ? vignette->stackItemAtIndex(0) : nullptr;
  // The finite test has to precede the clamp: comparisons with NaN are false, so std::clamp would
  // pass NaN through to the filter.
  if (!item || !std::isfinite(x) || !std::isfinite(y)) return;
  moveCenterPoint(
      [&] {
        // A point off the photo is held to its edge.
        QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QStringLiteral("VignetteCenter")));
        // Coordinates are fractions of the photo, so (1.3, -0.2) is stored as (1, 0).
        item->setParamQVPointF(key.get(), _QVPointF{std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)});
      },
      mCenterCommand);
}

// The final coordinates are not written: the centre stays where onCenteringPointChanging last put
// it, and this slot closes that move under one name.
void QVCoreStackPaneVignette::onCenteringPointChanged(float x, float y) {
  Q_UNUSED(x);
  Q_UNUSED(y);
  // Takes the same mCenterCommand that the moves were given, so the drag ends as the step they
  // began.
  settleCenterPoint(mCenterCommand, tr("Vignette Center"), mUi->centerButton);
}

// Reached when the tool session is cleared from the emitter's side, so that the button does not go
// on showing a session that is over.
void QVCoreStackPaneVignette::onClearOneShotToolSession() { endCenterSession(mUi->centerButton); }
