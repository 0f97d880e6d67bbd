// The Gallery Wrap pane: its rows and one undo step an edit of the gallery-wrap bundle.
#include "GDPaneGalleryWrap.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

#include <cmath>

#include "GDGalleryWrapWarning.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "KTZUndoStack.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ZarvoDoubleLineEditBase.h"
#include "ZarvoHSliderEditWidget.h"

namespace {
// Shows a gallery-wrap bundle in a form and writes edits back to it as undo steps. The constructor
// wires the controls to the on... handlers, bind() finds the bundle, and reload() fills the
// controls from it. A handler turns the control's value into bundle terms and passes an edit to
// change(), which wraps it in one bundle command. The handlers share fWrap and return early while
// it is null. The colour dialog can be replaced by a function kept in one static, shared by all
// panes.
std::function<QColor(const QColor&)>& GDPaneGalleryWrapDialog() {
  static std::function<QColor(const QColor&)> dialog;
  return dialog;
}

// The bundle gives four channels as doubles from 0 to 1, opacity last; both the swatch and the
// colour dialog start from this conversion.
QColor GDPaneGalleryWrapColor(const GDStackBundleGalleryWrap& wrap) {
  double c[4] = {0, 0, 0, 0};
  wrap.overlayColor(c);
  return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
}
}  // namespace

GDPaneGalleryWrap::GDPaneGalleryWrap(QWidget* parent) : GDStackPane(parent) {
  setWindowTitle(tr("Gallery Wrap"));
  setHeaderName(tr("Gallery Wrap"));
  auto* form = new QFormLayout(this);
  form->setContentsMargins(6, 4, 6, 4);
  fType = new ZarvoComboBox(this);
  fType->setObjectName(QStringLiteral("typeComboBox"));
  // The order is a contract: reload() uses the bundle's method number as the index, and
  // onTypeChanged() hands the index back as the method.
  fType->addItems({tr("Reflect"), tr("Reflect Soft"), tr("Stretch"), tr("Stretch Soft")});
  fType->setToolTip(tr("Set how the gallery wrap wings should look"));
  form->addRow(tr("Type"), fType);
  auto* thicknessRow = new QWidget(this);
  auto* thickness = new QHBoxLayout(thicknessRow);
  thickness->setContentsMargins(0, 0, 0, 0);
  fThickness = new ZarvoDoubleLineEditBase(thicknessRow);
  fThickness->setObjectName(QStringLiteral("thicknessEdit"));
  fThickness->setRange(0.0001, 30000);
  fThickness->setToolTip(tr("Set the thickness of the wings. This is all the way around the photo."));
  fUnits = new ZarvoComboBox(thicknessRow);
  fUnits->setObjectName(QStringLiteral("thicknessComboBox"));
  fUnits->addItems({tr("pixels"), tr("inches"), tr("cm")});
  fUnits->setToolTip(tr("Select from inches, cm or pixels"));
  thickness->addWidget(fThickness, 1);
  thickness->addWidget(fUnits);
  form->addRow(tr("Thickness"), thicknessRow);
  form->addRow(new QLabel(tr("Wrap Overlay:"), this));
  fColor = new QToolButton(this);
  fColor->setObjectName(QStringLiteral("colorButton"));
  fColor->setFixedSize(33, 22);
  fColor->setIconSize(QSize(30, 20));
  fColor->setToolTip(tr("If you want to use a solid color for the wings, set it here"));
  form->addRow(tr("Overlay Color"), fColor);
  fOpacity = new ZarvoHSliderEditWidget(this);
  fOpacity->setObjectName(QStringLiteral("opacitySlider"));
  fOpacity->setLabelText(tr("Opacity"));
  fOpacity->setLabelObjectName(QStringLiteral("opacityLabel"));
  fOpacity->setRange(0, 100);
  fOpacity->setMinimumWidth(160);
  fOpacity->setToolTip(
      tr("Set the opacity of the color selected above. Use 100% for solid color, zero for no color"));
  form->addRow(fOpacity);
  setTabOrder(fThickness, fUnits);
  setTabOrder(fUnits, fColor);
  // The combos are connected through activated, which Qt emits for a user's choice and not for
  // setCurrentIndex(), so filling them from the bundle starts no edit.
  connect(fType, qOverload<int>(&QComboBox::activated), this, &GDPaneGalleryWrap::onTypeChanged);
  connect(fThickness, &ZarvoDoubleLineEditBase::valueChanged, this, &GDPaneGalleryWrap::onThicknessChanged);
  connect(fUnits, qOverload<int>(&QComboBox::activated), this, &GDPaneGalleryWrap::onThicknessUnitsChanged);
  connect(fOpacity, &ZarvoHSliderEditWidgetBase::valueChanged, this, &GDPaneGalleryWrap::onOpacityChanged);
  connect(fOpacity, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this,
          [this] { onOpacityChanged(fOpacity->minimum()); });
  connect(fColor, &QToolButton::clicked, this, &GDPaneGalleryWrap::onColorClicked);
}

// The replacement stays for the whole process until it is set again; an empty function brings back
// QColorDialog.
void GDPaneGalleryWrap::setColorDialogForTesting(std::function<QColor(const QColor&)> dialog) {
  GDPaneGalleryWrapDialog() = std::move(dialog);
}

// Index -1, a combo with nothing selected, also gives pixels.
TileUnits GDPaneGalleryWrap::indexToGalleryWrapUnits(int index) {
  return index == 1 ? kTileInches : index == 2 ? kTileCentimetres : kTilePixels;
}

int GDPaneGalleryWrap::galleryWrapUnitsToIndex(TileUnits units) {
  return units == kTileInches ? 1 : units == kTileCentimetres ? 2 : 0;
}

// Takes bundle() rather than the argument; a bundle of another type leaves fWrap null, and the
// pane's edits then do nothing.
void GDPaneGalleryWrap::bind(QVCoreStackBundle*, bool) {
  fWrap = dynamic_cast<GDStackBundleGalleryWrap*>(bundle());
}

int GDPaneGalleryWrap::reload() {
  // The base reload runs first, and any error leaves the controls as they were; 1007 is returned
  // like the others but not logged.
  if (const int err = QVCoreStackPane::reload()) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  if (fWrap) {
    const QSignalBlocker blocker(fType);
    fType->setCurrentIndex(int(fWrap->method()));
  }
  updateThicknessValues();
  updateOverlayColor();
  return 0;
}

// fWrap is cleared before the base shuts down, so a handler called from then on stops at its null
// check.
void GDPaneGalleryWrap::shutdown() {
  fWrap = nullptr;
  QVCoreStackPane::shutdown();
}

void GDPaneGalleryWrap::updateThicknessValues() {
  if (!fWrap) return;
  const TileUnits units = fWrap->thicknessUnits();
  const double value = fWrap->thickness(units);
  // Pixels are cut, not rounded, for display: 120.9 shows as 120. Other units pass through float,
  // which drops digits beyond single precision.
  fThickness->setValue(units == kTilePixels ? std::trunc(value) : double(float(value)));
  const QSignalBlocker blocker(fUnits);
  fUnits->setCurrentIndex(galleryWrapUnitsToIndex(units));
}

void GDPaneGalleryWrap::updateOverlayColor() {
  if (!fWrap) return;
  const QColor colour = GDPaneGalleryWrapColor(*fWrap);
  QPixmap swatch(fColor->iconSize());
  // The swatch is filled without alpha, so the colour stays visible even at zero opacity; the
  // slider alone shows the opacity.
  swatch.fill(QColor(colour.red(), colour.green(), colour.blue()));
  fColor->setIcon(QIcon(swatch));
  // Alpha 255 becomes 100 and alpha 0 becomes 0. Signals are blocked because a valueChanged here
  // would reach onOpacityChanged() and write the bundle again.
  fOpacity->setValueAndBlockSignals(int(float(colour.alpha()) * 100.0f / 255.0f));
}

// The edit has to run between beginChange() and finishChange(), as the command covers what changes
// between them. It runs before this method returns, so callers may capture locals by reference.
void GDPaneGalleryWrap::change(const QString& text, const std::function<void(GDStackBundleGalleryWrap&)>& edit) {
  if (!fWrap) return;
  QVCoreStackCmdBundleChange* command = beginChange(fWrap);
  edit(*fWrap);
  finishChange(command, fWrap, text);
}

void GDPaneGalleryWrap::onTypeChanged(int index) {
  change(tr("Wrap Type"), [index](GDStackBundleGalleryWrap& wrap) { wrap.setMethod(index); });
}

void GDPaneGalleryWrap::onThicknessChanged(double value) {
  if (!fWrap) return;
  const TileUnits units = indexToGalleryWrapUnits(fUnits->currentIndex());
  // Typed pixels are rounded, so 12.6 becomes 13. The result is compared with the bundle in the
  // same unit, and a difference below 0.01 makes no undo step: 2.004 inches over 2 changes
  // nothing.
  const double v = units == kTilePixels ? std::round(value) : value;
  if (std::fabs(v - fWrap->thickness(units)) >= 0.01)
    change(tr("Wrap Thickness"), [=](GDStackBundleGalleryWrap& wrap) { wrap.setThickness(v, units); });
  // The bundle's limits show in the field.
  updateThicknessValues();
}

void GDPaneGalleryWrap::onThicknessUnitsChanged(int index) {
  if (!fWrap) return;
  const TileUnits units = indexToGalleryWrapUnits(index);
  change(tr("Wrap Units"), [units](GDStackBundleGalleryWrap& wrap) { wrap.setThicknessUnits(units); });
  // The number in the field still belongs to the previous unit, so it is read again from the
  // bundle.
  updateThicknessValues();
}

void GDPaneGalleryWrap::onOpacityChanged(int value) {
  if (!fWrap) return;
  double c[4] = {0, 0, 0, 0};
  fWrap->overlayColor(c);
  // The percentage becomes a whole step of 255 before it is scaled to 0 to 1: 100 gives 255 and
  // 1.0, 20 gives 51 and 0.2. The other channels are read first because setOverlayColor() takes
  // all four together.
  const double alpha = double(int(float(value) / 100.0f * 255.0f)) / 255.0;
  change(tr("Wrap Opacity"), [=](GDStackBundleGalleryWrap& wrap) { wrap.setOverlayColor(c[0], c[1], c[2], alpha); });
}

void GDPaneGalleryWrap::onColorClicked() {
  if (!fWrap) return;
  const QColor shown = GDPaneGalleryWrapColor(*fWrap);
  QColor chosen;
  if (GDPaneGalleryWrapDialog())
    chosen = GDPaneGalleryWrapDialog()(shown);
  else
    chosen = QColorDialog::getColor(QColor(shown.red(), shown.green(), shown.blue()), this, tr("Overlay Color"));
  // QColorDialog returns an invalid colour on cancel, so leaving here keeps a cancelled dialog out
  // of the undo stack.
  if (!chosen.isValid()) return;
  double c[4] = {0, 0, 0, 0};
  fWrap->overlayColor(c);
  // The dialog sets the colour; the opacity stays the slider's.
  change(tr("Wrap Color"), [&](GDStackBundleGalleryWrap& wrap) {
    wrap.setOverlayColor(chosen.redF(), chosen.greenF(), chosen.blueF(), c[3]);
  });
  updateOverlayColor();
}

// The warning is called before the base class switches the pane, and only when switching on. It is
// told whether tiling is enabled; a controller of another type or a missing tiling bundle counts
// as off.
void GDPaneGalleryWrap::onOffChangedSlot(bool on) {
  if (on && stackCtrlr()) {
    auto* stack = dynamic_cast<GDStackCtrlr*>(stackCtrlr());
    const bool tilingOn = stack && stack->tilingBundle() && stack->tilingBundle()->enabled();
    GDGalleryWrapWarning::WarnDisablingPreview(tilingOn, true);
  }
  QVCoreStackPane::onOffChangedSlot(on);
}
