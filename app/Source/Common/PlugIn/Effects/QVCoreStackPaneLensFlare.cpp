// The lens flare pane: its form, control table, the style's own controls and the centring of the
// light source and camera centre on the photo.
#include "QVCoreStackPaneLensFlare.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <cmath>
#include <iterator>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "PCEmitter.h"
#include "PCToolController.h"
#include "QVCoreFilterLensFlare.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVQtCF.h"
#include "ZarvoCenteringToolButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ui_QVCoreStackPaneLensFlare.h"

// Binds the flare controls through one JSON table whose rows write to three filters of the bundle:
// the flare, the cross process tint and the vibrance. A new choice in the type list and a
// successful reload both end in updatePane(), which shows the controls that fit the stored style.
// The two centre buttons share one path: startSession() connects the emitter's signals, each
// moving point goes through movePoint() into the flare item, and the release settles the command.
// That command and the remembered button are single members, used by both buttons in turn.
const char* const QVCoreStackPaneLensFlare::kCtrlsR = R"([
{"widget":"typeComboBox","label":"typeLabel","stack_item":"QVCoreFilterLensFlare","key":"LensFlareStyle","item_type":"combo"},
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterLensFlare","key":"LensFlareIntensity","item_type":"sliderFloat","range":"Automatic"},
{"widget":"raysSlider","label":"raysLabel","stack_item":"QVCoreFilterLensFlare","key":"LensFlareRayCount","item_type":"sliderInt","range":"Automatic"},
{"widget":"scaleSlider","label":"scaleLabel","stack_item":"QVCoreFilterLensFlare","key":"LensFlareEffectSize","item_type":"sliderFloat","range":"Automatic"},
{"widget":"cbShowRings","stack_item":"QVCoreFilterLensFlare","key":"LensFlareShowRings","item_type":"checkbox"},
{"widget":"colorAmountSlider","label":"colorAmountLabel","stack_item":"QVCoreFilterCrossProcess","key":"CrossProcessAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"vibranceSlider","label":"vibranceLabel","stack_item":"QVCoreFilterVibrance","key":"VibranceAmount","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[90,90,90],[193,116,57]]},
{"widget":"fadeSlider","label":"fadeLabel","stack_item":"QVCoreFilterLensFlare","key":"LensFlareShadowFadeAmount","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[72,72,72]]},
{"widget":"bloomingSlider","label":"bloomingLabel","stack_item":"QVCoreFilterLensFlare","key":"LensFlareBloomAmount","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[176,176,176],[255,255,255]]},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterLensFlare","item_type":"groupButtons"}
])";

namespace {
const char* const kLensFlareContext = "QVCoreStackPaneLensFlare";

using QVCoreStackPaneTable::Caption;
// Two sliders carry the caption "Amount": amountSlider sets LensFlareIntensity, while
// colorAmountSlider sets CrossProcessAmount of another filter.
const Caption kLensFlareCaptions[] = {
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensFlare", "Amount")},
    {"raysSlider", "raysLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensFlare", "Rays")},
    {"scaleSlider", "scaleLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensFlare", "Size")},
    {"colorAmountSlider", "colorAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensFlare", "Amount")},
    {"vibranceSlider", "vibranceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensFlare", "Vibrance")},
    {"fadeSlider", "fadeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensFlare", "Fade")},
    {"bloomingSlider", "bloomingLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensFlare", "Blooming")},
};

// The style row: the program's lens flare styles.
const QVCoreStackPaneStyleRow::Button kLensFlareStyleButtons[] = {
    {"mInstantGoldButton", "Instant Gold", QT_TRANSLATE_NOOP("QVCoreStackPaneLensFlare", "Default")},
    {"mUprightButton", "Upright", QT_TRANSLATE_NOOP("QVCoreStackPaneLensFlare", "Portrait")},
    {"mTopDownButton", "Top Down", QT_TRANSLATE_NOOP("QVCoreStackPaneLensFlare", "Landscape")},
};

const char* const kLensFlareTracedSliders[] = {"amountSlider",   "raysSlider", "scaleSlider",   "colorAmountSlider",
                                               "vibranceSlider", "fadeSlider", "bloomingSlider"};
}  // namespace

QVCoreStackPaneLensFlare::QVCoreStackPaneLensFlare(QWidget* parent)
    : QVCoreStackPaneCurvesLook(parent), mUi(new Ui::QVCoreStackPaneLensFlare) {
  mUi->setupUi(this);
  nameCaptions(kLensFlareCaptions, std::size(kLensFlareCaptions), kLensFlareContext);
  QVCoreStackPaneStyleRow::add(this, kLensFlareStyleButtons, std::size(kLensFlareStyleButtons), kLensFlareContext);
  traceEditFields(kLensFlareTracedSliders, std::size(kLensFlareTracedSliders));
  // This and the connections below need the form's widgets, so they have to stay after setupUi().
  bindCurvesList();
  HMPlaceTrace::watch(mUi->typeComboBox, QStringLiteral("pane: button typeComboBox"));
  HMPlaceTrace::watch(mUi->lightSrcCenterButton, QStringLiteral("pane: widget lightSrcCenterButton"));
  HMPlaceTrace::watch(mUi->cameraCenterButton, QStringLiteral("pane: widget cameraCenterButton"));
  connect(mUi->lightSrcCenterButton, &ZarvoCenteringToolButton::clicked, this,
          &QVCoreStackPaneLensFlare::onLightSrcCenteringButtonClicked);
  connect(mUi->cameraCenterButton, &ZarvoCenteringToolButton::clicked, this,
          &QVCoreStackPaneLensFlare::onCameraCenteringButtonClicked);
}

QVCoreStackPaneLensFlare::~QVCoreStackPaneLensFlare() {
  // A drag that was never settled can leave a command here, which the pane still owns. Without any
  // drag the pointer is null and delete does nothing.
  delete mCenterCommand;
  // Has to run before mUi is deleted, because curvesComboBox() reaches the list through mUi.
  releaseComboBoxCurvesData();
  delete mUi;
}

// This virtual answers with the form's list only from this class's own constructor on; a call made
// from the base constructor would not arrive here.
ZarvoComboBox* QVCoreStackPaneLensFlare::curvesComboBox() const { return mUi ? mUi->colorComboBox : nullptr; }

// When the base reload fails, the visible controls stay as they were and the result is passed on
// unchanged.
int QVCoreStackPaneLensFlare::reload() {
  const int result = QVCoreStackPaneCurvesLook::reload();
  // The style may have changed by undo, redo or a style: its own controls follow.
  if (result == 0) updatePane();
  return result;
}

void QVCoreStackPaneLensFlare::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  // Only the type list decides which controls are shown. updatePane() reads the style from the
  // flare item and not from the list, so the new value must already be stored when this is called.
  if (desc && desc->widget == mUi->typeComboBox) updatePane();
}

void QVCoreStackPaneLensFlare::updatePane() {
  QVCoreStackBundle* b = bundle();
  const QVCoreStackItem* item = b ? b->stackItemWithClassID(QString::fromLatin1(QVCoreFilterLensFlare::kFilterID)) : nullptr;
  // Without a bundle or a flare item there is no style to go by, and the present visibility is
  // kept.
  if (!item) return;
  // Style 0 is the sun spot: sunSpotWidget is shown and the other three are hidden. Any other
  // style, such as 1, gives the reverse, so the two sets are never visible together after this has
  // run.
  const bool sunSpot = QVCoreFilterLensFlare::flare(item).style == 0;
  mUi->sunSpotWidget->setVisible(sunSpot);
  mUi->lensFlareWidget->setVisible(!sunSpot);
  mUi->cameraCenterButton->setVisible(!sunSpot);
  mUi->cbShowRings->setVisible(!sunSpot);
}

void QVCoreStackPaneLensFlare::startSession(QAbstractButton* button, bool checked,
                                            void (QVCoreStackPaneLensFlare::*changing)(float, float),
                                            void (QVCoreStackPaneLensFlare::*changed)(float, float)) {
  // toggleToolSession() gets the checked state and decides whether a session starts; without an
  // emitter in return, no button is remembered and nothing is connected.
  PCEmitter* hub = toggleToolSession(button, checked, PCToolController::kToolCenterPoint);
  if (!hub) return;
  mSessionButton = button;
  // With UniqueConnection, a second click on the same button does not connect the same signal and
  // slot again, so one moving point is not written twice. Qt supports this only for member
  // functions, not for lambdas, hence the two member pointers as parameters.
  connect(hub, &PCEmitter::centerPointChanging, this, changing, Qt::UniqueConnection);
  connect(hub, &PCEmitter::centerPointChanged, this, changed, Qt::UniqueConnection);
  connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneLensFlare::onClearOneShotToolSession,
          Qt::UniqueConnection);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: lens flare centring on ") + button->objectName());
}

void QVCoreStackPaneLensFlare::onLightSrcCenteringButtonClicked(bool checked) {
  startSession(mUi->lightSrcCenterButton, checked, &QVCoreStackPaneLensFlare::onLightSrcCenteringPointChanging,
               &QVCoreStackPaneLensFlare::onLightSrcCenteringPointChanged);
}

void QVCoreStackPaneLensFlare::onCameraCenteringButtonClicked(bool checked) {
  startSession(mUi->cameraCenterButton, checked, &QVCoreStackPaneLensFlare::onCameraCenteringPointChanging,
               &QVCoreStackPaneLensFlare::onCameraCenteringPointChanged);
}

void QVCoreStackPaneLensFlare::movePoint(const char* key, float x, float y) {
  QVCoreStackBundle* b = bundle();
  QVCoreStackItem* item = b ? b->stackItemWithClassID(QString::fromLatin1(QVCoreFilterLensFlare::kFilterID)) : nullptr;
  // A NaN or infinite coordinate is dropped before moveCenterPoint() is reached, so the item keeps
  // its last point and no command is begun for it.
  if (!item || !std::isfinite(x) || !std::isfinite(y)) return;
  // The lambda captures the key, the item and the coordinates by reference, so it may run only
  // while this call lasts and must not be stored. Both coordinates pass through holdPoint() before
  // they are written.
  moveCenterPoint(
      [&] {
        QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
        item->setParamQVPointF(name.get(),
                               _QVPointF{QVCoreFilterLensFlare::holdPoint(x), QVCoreFilterLensFlare::holdPoint(y)});
      },
      mCenterCommand);
}

void QVCoreStackPaneLensFlare::onLightSrcCenteringPointChanging(float x, float y) {
  movePoint(QVCoreFilterLensFlare::kLightSourceKey, x, y);
}

// The coordinates of the release are not used: what is settled is the point movePoint() wrote
// last. If the last moving step gave x = 0.39 and the release 0.40, the point from 0.39 stays.
void QVCoreStackPaneLensFlare::onLightSrcCenteringPointChanged(float x, float y) {
  Q_UNUSED(x);
  Q_UNUSED(y);
  settleCenterPoint(mCenterCommand, tr("Light Source Center"), mUi->lightSrcCenterButton);
}

void QVCoreStackPaneLensFlare::onCameraCenteringPointChanging(float x, float y) {
  // Differs from the light source only in the key; the command is the same member, so one drag has
  // to be settled before the next begins.
  movePoint(QVCoreFilterLensFlare::kCameraCenterKey, x, y);
}

void QVCoreStackPaneLensFlare::onCameraCenteringPointChanged(float x, float y) {
  Q_UNUSED(x);
  Q_UNUSED(y);
  // The text names the step for the camera, and the button passed must be the one whose session is
  // ending.
  settleCenterPoint(mCenterCommand, tr("Camera Center"), mUi->cameraCenterButton);
}

void QVCoreStackPaneLensFlare::onClearOneShotToolSession() {
  // The button is forgotten once its session has ended, so a further signal with no session
  // running does nothing.
  if (mSessionButton) endCenterSession(mSessionButton);
  mSessionButton = nullptr;
}
