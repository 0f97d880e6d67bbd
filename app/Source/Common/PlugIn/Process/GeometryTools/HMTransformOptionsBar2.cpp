// The transform tool's bar: its fields and buttons, each turned into a new transform of the tool.
#include "HMTransformOptionsBar2.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

#include <cmath>

#include "HMEmitter.h"
#include "HMPlaceTrace.h"
#include "HMTransformToolCtrlr2.h"
#include "ZarvoButton.h"
#include "ZarvoFlowLayout.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoTransformButtons.h"
#include "ZarvoWidthHeightWidget.h"

namespace {
// A free function has no tr() of its own, so the class's translation context is named here.
QString BarTr(const char* text) { return QCoreApplication::translate("HMTransformOptionsBar2", text); }

QFrame* ThinLine(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  // A VLine frame draws its line in the middle, so the minimum width leaves a gap on both sides.
  line->setMinimumSize(10, 0);
  return line;
}
}  // namespace

// Steps of 5 up to 100, then steps of 20 up to 400. The constructor looks up the index of 100 as
// the starting position, so 100 has to stay in the list.
QList<int> HMTransformOptionsBar2::scaleSteps() {
  QList<int> steps;
  for (int v = 25; v <= 100; v += 5) steps << v;
  for (int v = 120; v <= 400; v += 20) steps << v;
  return steps;
}

// Builds the row and wires it. The bar keeps no transform of its own, only the base scales for the
// slider: the size, scale, rotation and quarter-turn handlers copy the tool's transform, change
// their part and hand it back with setTransform. In the other direction updateControls copies the
// tool's state into the controls, through setters that block signals so that a refresh does not
// return as an edit.
HMTransformOptionsBar2::HMTransformOptionsBar2(QWidget* parent) : ZarvoToolOptionsBar(parent) {
  setObjectName(QStringLiteral("P2tr"));
  setMinimumHeight(20);
  HMPlaceTrace::watch(this, QStringLiteral("tools: bar P2tr shown"));
  // The row goes on in further rows when the window's middle is narrow: no control is cut.
  auto* row = new ZarvoFlowLayout(this);
  row->setSpacing(2);
  row->setContentsMargins(4, 0, 4, 0);

  fSize = new ZarvoWidthHeightWidget(this);
  fSize->setObjectName(QStringLiteral("mWidthHeightWidget"));
  fSize->setUnitNames({BarTr("px")});
  fSize->setResolutionVisible(false);
  fSize->unitsBox()->hide();
  // Found by object name; if no child has that name the lookup gives null and nothing is hidden.
  if (auto* swap = fSize->findChild<QWidget*>(QStringLiteral("swapWidthHeightButton"))) swap->hide();
  fSize->widthField()->setToolTip(BarTr("The layer's width in pixels"));
  fSize->heightField()->setToolTip(BarTr("The layer's height in pixels"));
  row->addWidget(fSize);
  HMPlaceTrace::watch(fSize->widthField(), QStringLiteral("edit: transform width field"));
  HMPlaceTrace::watch(fSize->heightField(), QStringLiteral("edit: transform height field"));
  connect(fSize, &ZarvoWidthHeightWidget::widthChangedSignal, this, &HMTransformOptionsBar2::onWidthChanged);
  connect(fSize, &ZarvoWidthHeightWidget::heightChangedSignal, this, &HMTransformOptionsBar2::onHeightChanged);
  row->addWidget(ThinLine(this));

  fScale = new ZarvoSteppedPopupSliderEditWidget(this);
  fScale->setObjectName(QStringLiteral("mScaleWidget"));
  fScale->setSliderLabelText(BarTr("Scale"));
  fScale->setToolTip(BarTr("Magnification percentage"));
  fScale->setSteppedValues(scaleSteps(), int(scaleSteps().indexOf(100)));
  fScale->setDefaultValue(100);
  row->addWidget(fScale);
  HMPlaceTrace::watch(fScale, QStringLiteral("edit: transform scale slider"));
  // Both signals can share one handler because it works from the stored base scale, not from the
  // current one: the same value reported twice gives the same result.
  connect(fScale, &ZarvoSteppedPopupSliderEditWidget::valueChanging, this,
          &HMTransformOptionsBar2::onScaleSliderChanging);
  connect(fScale, &ZarvoSteppedPopupSliderEditWidget::valueChanged, this,
          &HMTransformOptionsBar2::onScaleSliderChanging);
  row->addWidget(ThinLine(this));

  fRotation = new ZarvoPopupSliderEditWidget(this);
  fRotation->setObjectName(QStringLiteral("mRotationWidget"));
  fRotation->setLabelText(BarTr("Rotation"));
  fRotation->setToolTip(BarTr("Rotation angle"));
  fRotation->setRange(-180, 180);
  fRotation->setDefaultValue(0);
  fRotation->setValueAndBlockSignals(0);
  row->addWidget(fRotation);
  HMPlaceTrace::watch(fRotation, QStringLiteral("edit: transform rotation slider"));
  // A final value equal to the last one reported during the drag stops at the handler's comparison
  // with the current angle.
  connect(fRotation, &ZarvoPopupSliderEditWidget::valueChanging, this,
          &HMTransformOptionsBar2::onRotationSliderChanging);
  connect(fRotation, &ZarvoPopupSliderEditWidget::valueChanged, this,
          &HMTransformOptionsBar2::onRotationSliderChanging);
  row->addWidget(ThinLine(this));

  fButtons = new ZarvoTransformButtons(this);
  fButtons->setObjectName(QStringLiteral("mTransformButtonsWidget"));
  fButtons->setMinimumHeight(28);
  const struct {
    QToolButton* button;
    const char* tip;
    const char* place;
  } kButtons[] = {
      {fButtons->rotateCCWButton(), "Turn the layer a quarter counter-clockwise", "edit: transform rotate left button"},
      {fButtons->rotateCWButton(), "Turn the layer a quarter clockwise", "edit: transform rotate right button"},
      {fButtons->flipHorizontalButton(), "Mirror the layer left to right", "edit: transform flip horizontal button"},
      {fButtons->flipVerticalButton(), "Mirror the layer top to bottom", "edit: transform flip vertical button"},
      {fButtons->fillButton(), "Scale the layer to cover the canvas, centred", "edit: transform fill button"},
  };
  for (const auto& b : kButtons) {
    b.button->setToolTip(BarTr(b.tip));
    HMPlaceTrace::watch(b.button, QLatin1String(b.place));
  }
  connect(fButtons, &ZarvoTransformButtons::rotateClockwiseClicked, this,
          &HMTransformOptionsBar2::onRotateClockwiseClicked);
  connect(fButtons, &ZarvoTransformButtons::rotateCounterClockwiseClicked, this,
          &HMTransformOptionsBar2::onRotateCounterClockwiseClicked);
  connect(fButtons, &ZarvoTransformButtons::flipVerticalClicked, this, &HMTransformOptionsBar2::onFlipVerticalClicked);
  connect(fButtons, &ZarvoTransformButtons::flipHorizontalClicked, this,
          &HMTransformOptionsBar2::onFlipHorizontalClicked);
  connect(fButtons, &ZarvoTransformButtons::fillClicked, this, &HMTransformOptionsBar2::onFillClicked);
  row->addWidget(fButtons);
  row->addStretch(1);

  // Cancel and Apply sit in a widget of their own, so the flow layout treats them as one item and
  // cannot split them over two rows.
  auto* commit = new QWidget(this);
  commit->setObjectName(QStringLiteral("mApplyCancelWidget"));
  auto* commitRow = new QHBoxLayout(commit);
  commitRow->setObjectName(QStringLiteral("mApplyCancelButtonLayout"));
  commitRow->setSpacing(4);
  commitRow->setContentsMargins(0, 0, 0, 0);
  fCancel = new ZarvoButton(commit);
  fCancel->setObjectName(QStringLiteral("transformCancelButton"));
  fCancel->setText(BarTr("Cancel"));
  fCancel->setMinimumHeight(20);
  fApply = new ZarvoButton(commit);
  fApply->setObjectName(QStringLiteral("transformApplyButton"));
  fApply->setText(BarTr("Apply"));
  fApply->setMinimumHeight(20);
  commitRow->addWidget(fCancel);
  commitRow->addWidget(fApply);
  row->addWidget(commit);
  HMPlaceTrace::watch(fCancel, QStringLiteral("edit: transform cancel button"));
  HMPlaceTrace::watch(fApply, QStringLiteral("edit: transform apply button"));
  connect(fCancel, &QPushButton::clicked, this, &HMTransformOptionsBar2::onCancelClicked);
  connect(fApply, &QPushButton::clicked, this, &HMTransformOptionsBar2::onApplyClicked);
  // This covers the bar itself only; the controls in it keep their own focus policies.
  setFocusPolicy(Qt::NoFocus);
  // The process-wide hub: a transform changed elsewhere, a grip that sized the layer (a new base
  // for the scale slider), and the commit buttons shown or hidden.
  if (HMEmitter* hub = HMEmitter::getSharedInstance()) {
    fHubConnections << connect(hub, &HMEmitter::transformChanged, this, &HMTransformOptionsBar2::onTransformChanged)
                    << connect(hub, &HMEmitter::transformGripperChangedSize, this,
                               &HMTransformOptionsBar2::onResetBaseScale)
                    << connect(hub, &HMEmitter::hideToolbarCommitWidget, this, &HMTransformOptionsBar2::hideCancelApply)
                    << connect(hub, &HMEmitter::showToolbarCommitWidget, this, &HMTransformOptionsBar2::showCancelApply);
  }
  onResetBaseScale();
  updateControls();
}

HMTransformOptionsBar2::~HMTransformOptionsBar2() {
  // Qt cuts a receiver's connections by itself only in the QObject destructor, when this class's
  // members are already gone. Cutting them here keeps a hub signal sent during the teardown from
  // reaching a half-destroyed bar.
  for (const QMetaObject::Connection& connection : std::as_const(fHubConnections)) disconnect(connection);
}

// The transform sent along is ignored: updateControls reads the bar's own tool, whichever sender
// used the shared hub.
void HMTransformOptionsBar2::onTransformChanged(QVOrientation) { updateControls(); }

// The buttons are greyed, not hidden, so the row keeps its layout. The next updateControls sets
// their state anew from the tool.
void HMTransformOptionsBar2::hideCancelApply() {
  fCancel->setEnabled(false);
  fApply->setEnabled(false);
}

void HMTransformOptionsBar2::showCancelApply() {
  fCancel->setEnabled(true);
  fApply->setEnabled(true);
}

// With null, validTool is false from here on: the base scales fall back to 1 and the controls are
// disabled.
void HMTransformOptionsBar2::setTool(HMTransformToolCtrlr2* tool) {
  fTool = tool;
  onResetBaseScale();
  updateControls();
}

HMTransformToolCtrlr2* HMTransformOptionsBar2::tool() const { return fTool.data(); }

// The handlers that read or change the transform ask this first; Cancel and Apply test the pointer
// alone.
bool HMTransformOptionsBar2::validTool() const { return fTool && fTool->valid(); }

void HMTransformOptionsBar2::showEvent(QShowEvent* event) {
  ZarvoToolOptionsBar::showEvent(event);
  // The layer may have been scaled while the bar was hidden, so its present scale is taken as the
  // slider's base.
  onResetBaseScale();
  updateControls();
}

void HMTransformOptionsBar2::onResetBaseScale() {
  if (!validTool()) {
    fBaseX = fBaseY = 1;
    return;
  }
  const QVOrientation o = fTool->transform();
  // The base is a magnitude without the flip; the slider's handler multiplies it by the chosen
  // percentage and puts the sign back.
  fBaseX = std::fabs(double(o.scaleX));
  fBaseY = std::fabs(double(o.scaleY));
  fScale->setValueAndBlockSignals(100);
  const QRect b = fTool->bounds();
  // The fields stop at four times the untransformed side: 2000 for a layer 500 pixels wide.
  // Callers that do both run this before updateControls, so the limits already belong to the layer
  // whose size is then shown.
  fSize->widthField()->setMaximum(4.0 * b.width());
  fSize->heightField()->setMaximum(4.0 * b.height());
}

void HMTransformOptionsBar2::updateControls() {
  for (QWidget* w : {static_cast<QWidget*>(fSize), static_cast<QWidget*>(fScale), static_cast<QWidget*>(fRotation),
                     static_cast<QWidget*>(fButtons)})
    w->setEnabled(validTool());
  if (!validTool()) {
    fScale->setValueAndBlockSignals(100);
    fRotation->setValueAndBlockSignals(0);
    fSize->setWidthAndBlockSignals(0);
    fSize->setHeightAndBlockSignals(0);
    fCancel->setEnabled(false);
    fApply->setEnabled(false);
    return;
  }
  const QVOrientation o = fTool->transform();
  const QRect b = fTool->bounds();
  int a = int(std::trunc(double(o.angle)));
  // Brings the angle into the slider's -180 to 180: 270 is shown as -90 and -200 as 160, while 180
  // stays. One correction is enough for angles up to a full turn either way.
  if (a >= 181)
    a -= 360;
  else if (a < -180)
    a += 360;
  fRotation->setValueAndBlockSignals(a);
  // Shown in whole pixels, cut and not rounded, and without the sign of a flip: 333 pixels at a
  // scale of -0.5 show as 166.
  fSize->setWidthAndBlockSignals(std::fabs(std::trunc(b.width() * std::fabs(double(o.scaleX)))));
  fSize->setHeightAndBlockSignals(std::fabs(std::trunc(b.height() * std::fabs(double(o.scaleY)))));
  const bool changed = fTool->hasTransformChanged();
  fCancel->setEnabled(changed);
  fApply->setEnabled(changed);
  // Unequal scales have no single percentage to show, so the slider rests at 100.
  fScale->setValueAndBlockSignals(std::fabs(o.scaleX) == std::fabs(o.scaleY)
                                      ? int(std::trunc(std::fabs(double(o.scaleX)) * 100.0))
                                      : 100);
}

void HMTransformOptionsBar2::onWidthChanged(double value) { setShownSide(true, value); }

void HMTransformOptionsBar2::onHeightChanged(double value) { setShownSide(false, value); }

void HMTransformOptionsBar2::setShownSide(bool width, double value) {
  // Without a valid tool the empty rectangle gives a side of 0, so the check below also keeps
  // fTool from being used when it is null.
  const QRect b = validTool() ? fTool->bounds() : QRect();
  const int side = width ? b.width() : b.height();
  // A side of nothing (or a layer of none) is refused: the field shows the layer's again.
  if (side <= 0 || value < 1) {
    updateControls();
    return;
  }
  QVOrientation o = fTool->transform();
  // A reference into the copy o: writing through it changes one axis and leaves the other, so
  // typing a width does not keep the ratio.
  float& scale = width ? o.scaleX : o.scaleY;
  const double wanted = value / side;
  if (std::fabs(double(scale)) == wanted) return;
  // The sign of the scale is the flip and has to survive: 200 typed for a 400 pixel side at scale
  // -1 gives -0.5.
  scale = float(std::copysign(wanted, double(scale)));
  fTool->setTransform(o);
  fTool->trace("typed");
}

void HMTransformOptionsBar2::onScaleSliderChanging(int value) {
  if (!validTool()) {
    fScale->setValueAndBlockSignals(100);
    return;
  }
  QVOrientation o = fTool->transform();
  // An unevenly scaled layer has no one scale to change.
  if (std::fabs(o.scaleX) != std::fabs(o.scaleY)) return;
  // Counted from the base and not from the current scale, or the reports of one drag would
  // compound: from a base of 1, 110 and then 120 must end at 1.2, not 1.32. A base of 0.5 at 150
  // gives 0.75.
  o.scaleX = float(std::copysign(fBaseX * value / 100.0, double(o.scaleX)));
  o.scaleY = float(std::copysign(fBaseY * value / 100.0, double(o.scaleY)));
  fTool->setTransform(o);
  fTool->trace("scaled");
}

void HMTransformOptionsBar2::onRotationSliderChanging(int value) {
  if (!validTool()) {
    fRotation->setValueAndBlockSignals(0);
    return;
  }
  QVOrientation o = fTool->transform();
  if (o.angle == float(value)) return;
  // The slider knows whole degrees only, so a fraction in the angle is lost: 12.7 becomes 12 when
  // 12 is chosen.
  o.angle = float(value);
  fTool->setTransform(o);
  fTool->trace("turned");
}

void HMTransformOptionsBar2::onRotateClockwiseClicked() {
  if (!validTool()) return;
  QVOrientation o = fTool->transform();
  o.angle += 90;
  // 300 becomes 390 and wraps to 30. A negative angle from the slider may stay negative, as -120
  // becomes -30; updateControls can show both forms.
  if (o.angle >= 360) o.angle -= 360;
  fTool->setTransform(o);
  fTool->trace("turned");
}

void HMTransformOptionsBar2::onRotateCounterClockwiseClicked() {
  if (!validTool()) return;
  QVOrientation o = fTool->transform();
  o.angle -= 90;
  // 30 becomes -60 and wraps to 300, which the rotation slider shows as -60.
  if (o.angle < 0) o.angle += 360;
  fTool->setTransform(o);
  fTool->trace("turned");
}

void HMTransformOptionsBar2::onFlipHorizontalClicked() {
  // Flips and the fill are left to the tool; the bar builds no transform for them.
  if (validTool()) fTool->flipHorizontal();
}

void HMTransformOptionsBar2::onFlipVerticalClicked() {
  if (validTool()) fTool->flipVertical();
}

void HMTransformOptionsBar2::onFillClicked() {
  if (validTool()) fTool->fill();
}

void HMTransformOptionsBar2::onCancelClicked() {
  if (fTool) fTool->cancel();
  // Only after the tool has cancelled, so that the base scales and the controls are read from the
  // transform it holds then.
  onResetBaseScale();
  updateControls();
}

void HMTransformOptionsBar2::onApplyClicked() {
  if (fTool) fTool->apply();
  // If the tool is no longer valid after applying, these two calls set the base scales to 1 and
  // disable the controls.
  onResetBaseScale();
  updateControls();
}
