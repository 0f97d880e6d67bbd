// The sun flare pane: its form, control table (the flare's filter and its sunshine's), the sun
// flare filter's keys and the centring of the flare on the photo.
#include "QVCoreStackPaneSunFlare.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "PCEmitter.h"
#include "PCToolController.h"
#include "QVCoreFilterSunFlare.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVQtCF.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoCenteringToolButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ZarvoTransformButtons.h"
#include "ui_QVCoreStackPaneSunFlare.h"

// Drives two filters from one pane: the flare's own rows and, with the last four, the sunshine's.
// The asset combos, import and transform buttons are handed to the overlay base, and only the
// centring is done here. The centre button opens a tool session whose signals arrive through a
// PCEmitter: each move writes the centre into the filter under one pending command, the final
// signal settles that command as an undo step, and a cleared session is ended on the button.
const char* const QVCoreStackPaneSunFlare::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterSunFlare","item_type":"groupButtons"},
{"widget":"opacitySlider","label":"opacityLabel","stack_item":"QVCoreFilterSunFlare","key":"TexturizerOpacity","item_type":"sliderFloat","range":"Automatic"},
{"widget":"brightnessSlider","label":"brightnessLabel","stack_item":"QVCoreFilterSunFlare","key":"TexturizerBrightness","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[255,255,255]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterSunFlare","key":"TexturizerSaturation","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"hueSlider","label":"hueLabel","stack_item":"QVCoreFilterSunFlare","key":"TexturizerHue","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"thicknessSlider","label":"thicknessLabel","stack_item":"QVCoreFilterSunFlare","key":"TexturizerScale","item_type":"sliderFloat","range":"Automatic"},
{"widget":"cbFitToCanvas","stack_item":"QVCoreFilterSunFlare","key":"TexturizerFitToCanvas","item_type":"checkbox"},
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterSunshineDefaultNone","key":"SunshineAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"warmthSlider","label":"warmthLabel","stack_item":"QVCoreFilterSunshineDefaultNone","key":"SunshineWarmth","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[43,43,129],[129,128,43]]},
{"widget":"saturation2Slider","label":"saturation2Label","stack_item":"QVCoreFilterSunshineDefaultNone","key":"SunshineSaturation","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"fadeSlider","label":"fadeLabel","stack_item":"QVCoreFilterSunshineDefaultNone","key":"SunshineFade","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
// Shared by the captions and the style row, and must equal the context in the marks below for the
// translations to be found.
const char* const kSunFlareContext = "QVCoreStackPaneSunFlare";

using QVCoreStackPaneTable::Caption;
// Amount and Saturation each appear twice, once for the flare and once for the sunshine; the
// widget names keep them apart, as with "saturationSlider" and "saturation2Slider".
const Caption kSunFlareCaptions[] = {
    {"opacitySlider", "opacityLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSunFlare", "Amount")},
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSunFlare", "Brightness")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSunFlare", "Saturation")},
    {"hueSlider", "hueLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSunFlare", "Hue Shift")},
    {"thicknessSlider", "thicknessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSunFlare", "Scale")},
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSunFlare", "Amount")},
    {"warmthSlider", "warmthLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSunFlare", "Warmth")},
    {"saturation2Slider", "saturation2Label", QT_TRANSLATE_NOOP("QVCoreStackPaneSunFlare", "Saturation")},
    {"fadeSlider", "fadeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSunFlare", "Fade")},
};

// The style row: the program's sun flare styles.
const QVCoreStackPaneStyleRow::Button kSunFlareStyleButtons[] = {
    {"bokehButton", "Bokeh", QT_TRANSLATE_NOOP("QVCoreStackPaneSunFlare", "Bokeh Style")},
    {"sunFlareButton", "Sun Flare", QT_TRANSLATE_NOOP("QVCoreStackPaneSunFlare", "Sun Flare Style")},
    {"sunStarButton", "Sun Star", QT_TRANSLATE_NOOP("QVCoreStackPaneSunFlare", "Sun Star Style")},
};

// The same nine sliders that have captions; a slider added to the pane needs an entry in both
// lists and a row in the control table.
const char* const kSunFlareTracedSliders[] = {"opacitySlider",   "brightnessSlider", "saturationSlider",
                                              "hueSlider",       "thicknessSlider",  "amountSlider",
                                              "warmthSlider",    "saturation2Slider", "fadeSlider"};
}  // namespace

// The base receives its keys before the form exists, so the widgets can reach it only afterwards,
// through bindAssetWidgets.
QVCoreStackPaneSunFlare::QVCoreStackPaneSunFlare(QWidget* parent)
    : QVCoreStackPaneAssetOverlay(texturizerKeys(KTZAssetMgr::kSunFlares, 10, QVCoreFilterSunFlare::kFilterID), parent),
      mUi(new Ui::QVCoreStackPaneSunFlare) {
  mUi->setupUi(this);
  nameCaptions(kSunFlareCaptions, std::size(kSunFlareCaptions), kSunFlareContext);
  QVCoreStackPaneStyleRow::add(this, kSunFlareStyleButtons, std::size(kSunFlareStyleButtons), kSunFlareContext);
  traceEditFields(kSunFlareTracedSliders, std::size(kSunFlareTracedSliders));
  // These widgets have no rows in the control table; this call is their only link to the filter.
  bindAssetWidgets(mUi->btnImport, mUi->categoryComboBox, mUi->textureComboBox, mUi->transformButtons);
  // The hue row in the table carries no gradient colours, unlike the brightness and saturation
  // rows, so its track is set here.
  mUi->hueSlider->setGradientColors(hueTrack());
  // The box also has a checkbox row in the table under the same key, so the two spellings of the
  // key must stay equal.
  bindFitToCanvas(mUi->cbFitToCanvas, "TexturizerFitToCanvas");
  HMPlaceTrace::watch(mUi->centerButton, QStringLiteral("pane: widget centerButton"));
  connect(mUi->centerButton, &ZarvoCenteringToolButton::clicked, this,
          &QVCoreStackPaneSunFlare::onCenteringButtonClicked);
}

// Frees a centring command that is still pending, as when the pane goes in the middle of a drag;
// deleting null does nothing. The pointer therefore must not keep naming a command that has been
// handed on, or it would be freed twice.
QVCoreStackPaneSunFlare::~QVCoreStackPaneSunFlare() {
  delete mCenterCommand;
  delete mUi;
}

int QVCoreStackPaneSunFlare::initialize(_QVCoreStackPaneParams& params) { return initializeOverlay(params, kCtrlsR); }

// Runs for both states of the button, with toggleToolSession starting or ending the session. A
// null result means there is nothing to listen to, so no connection is made.
void QVCoreStackPaneSunFlare::onCenteringButtonClicked(bool checked) {
  PCEmitter* hub = toggleToolSession(mUi->centerButton, checked, PCToolController::kToolCenterPoint);
  if (!hub) return;
  // The connections are not undone when a session ends, so the button can come here again with
  // them in place. Qt::UniqueConnection stops a second session from calling each slot twice per
  // signal; it works with member functions, not with lambdas, so these must stay slots.
  connect(hub, &PCEmitter::centerPointChanging, this, &QVCoreStackPaneSunFlare::onCenteringPointChanging,
          Qt::UniqueConnection);
  connect(hub, &PCEmitter::centerPointChanged, this, &QVCoreStackPaneSunFlare::onCenteringPointChanged,
          Qt::UniqueConnection);
  connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneSunFlare::onClearOneShotToolSession,
          Qt::UniqueConnection);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: sun flare centring on"));
}

// Called for every move of the point, so it writes the new centre at once and leaves the undo step
// to onCenteringPointChanged.
void QVCoreStackPaneSunFlare::onCenteringPointChanging(float x, float y) {
  QVCoreStackItem* item = filter();
  // The finite test has to come before the clamp: a NaN compares false with both limits and would
  // pass through std::clamp into the filter.
  if (!item || !std::isfinite(x) || !std::isfinite(y)) return;
  // The lambda captures this function's locals by reference, so it must run before the call
  // returns and must not be stored. The same mCenterCommand goes with every move, which keeps a
  // whole drag in one command.
  moveCenterPoint(
      [&] {
        // The point as a share of the frame the flare is laid over (the canvas when it is fitted
        // to it); a point off that frame is held to its edge.
        QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QStringLiteral("TexturizerCenter")));
        // Read from the filter at every move instead of being remembered, so the conversion
        // follows the current state of the fit box.
        QVQtCF::Ref<CFStringRef> fit(QVQtCF::createString(QStringLiteral("TexturizerFitToCanvas")));
        // A click at (1.3, -0.2) becomes (1, 0), a corner of the frame; the conversion below gets
        // values from 0 to 1 only.
        const _QVPointF shown{std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
        // Without a controller there is no crop to convert by, so the clamped point is stored as
        // it is.
        QVCoreStackCtrlr* stack = stackCtrlr();
        item->setParamQVPointF(key.get(), stack ? QVCoreFilterSunFlare::uncroppedCenterToCroppedCenter(
                                                      *stack, shown, item->paramBool(fit.get()))
                                                : shown);
      },
      mCenterCommand);
}

// The coordinates go unused because the filter already holds the centre written by the last move;
// what remains is to settle the pending command under its name.
void QVCoreStackPaneSunFlare::onCenteringPointChanged(float x, float y) {
  Q_UNUSED(x);
  Q_UNUSED(y);
  settleCenterPoint(mCenterCommand, tr("Sun Flare Center"), mUi->centerButton);
}

// Reached when the tool session is cleared through the emitter and not by a click on the button,
// so the button is passed along to the base with the end of the session.
void QVCoreStackPaneSunFlare::onClearOneShotToolSession() { endCenterSession(mUi->centerButton); }
