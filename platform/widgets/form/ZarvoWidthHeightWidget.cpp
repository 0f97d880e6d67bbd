// The width, height, unit and resolution fields of an option bar.
#include "ZarvoWidthHeightWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>

#include "ZarvoFlowLayout.h"
#include "ZarvoSwapDimensionsButton.h"

namespace {
// Builds one number field of the row, used for width, height and resolution alike. The parent owns
// the field, so the caller has nothing to delete.
QDoubleSpinBox* WidthHeightField(QWidget* parent, const QString& name, const QString& tip) {
  auto* field = new QDoubleSpinBox(parent);
  field->setObjectName(name);
  field->setToolTip(tip);
  // Any positive value is shown; what the owner refuses it puts back.
  field->setRange(0.0, 1.0e7);
  // Whole numbers until setDecimalsAndBlockSignals changes it for width and height; this class
  // leaves the resolution field at 0.
  field->setDecimals(0);
  // Without this, typing 120 would emit valueChanged for 1, 12 and 120 in turn, and the owner
  // would act on half-typed sizes.
  field->setKeyboardTracking(false);
  field->setButtonSymbols(QAbstractSpinBox::NoButtons);
  field->setMinimumWidth(64);
  return field;
}
}  // namespace

ZarvoWidthHeightWidget::ZarvoWidthHeightWidget(QWidget* parent) : QWidget(parent) {
  // Short of room the resolution goes on in a row of its own.
  auto* row = new ZarvoFlowLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  fWidth = WidthHeightField(this, QStringLiteral("widthField"), tr("Width"));
  // Children are created in the order they stand in the row, since Qt's default Tab order follows
  // creation.
  fSwap = new ZarvoSwapDimensionsButton(this);
  fSwap->setObjectName(QStringLiteral("swapWidthHeightButton"));
  fHeight = WidthHeightField(this, QStringLiteral("heightField"), tr("Height"));
  fUnits = new QComboBox(this);
  fUnits->setObjectName(QStringLiteral("dimensionUnitsBox"));
  fUnits->setToolTip(tr("Units of the width and height"));
  fAt = new QLabel(tr("at"), this);
  fResolution = WidthHeightField(this, QStringLiteral("resolutionField"), tr("Resolution"));
  // Replaces the 64 set by the helper.
  fResolution->setMinimumWidth(48);
  fResolutionUnits = new QComboBox(this);
  fResolutionUnits->setObjectName(QStringLiteral("resolutionUnitsBox"));
  fResolutionUnits->setToolTip(tr("Units of the resolution"));
  // The casts give the braced list a single element type, which the loop needs. Its order is the
  // order in the row.
  for (QWidget* w : {static_cast<QWidget*>(fWidth.data()), static_cast<QWidget*>(fSwap.data()),
                     static_cast<QWidget*>(fHeight.data()), static_cast<QWidget*>(fUnits.data()),
                     static_cast<QWidget*>(fAt.data()), static_cast<QWidget*>(fResolution.data()),
                     static_cast<QWidget*>(fResolutionUnits.data())})
    row->addWidget(w);
  // valueChanged also fires when code calls setValue, which is why the setters below block the
  // field's signals.
  connect(fWidth.data(), &QDoubleSpinBox::valueChanged, this, &ZarvoWidthHeightWidget::widthChangedSignal);
  connect(fHeight.data(), &QDoubleSpinBox::valueChanged, this, &ZarvoWidthHeightWidget::heightChangedSignal);
  // A click is only reported: nothing here exchanges the two values.
  connect(fSwap.data(), &QToolButton::clicked, this, &ZarvoWidthHeightWidget::flipWidthHeightClickedSignal);
  // activated fires only on a user's choice, even of the entry already current, so setCurrentIndex
  // never reaches this signal.
  connect(fUnits.data(), &QComboBox::activated, this, &ZarvoWidthHeightWidget::dimensionUnitsChangedSignal);
  // The cast loses no fraction because this field holds whole numbers.
  connect(fResolution.data(), &QDoubleSpinBox::valueChanged, this,
          [this](double value) { emit resolutionChangedSignal(int(value)); });
  connect(fResolutionUnits.data(), &QComboBox::activated, this,
          &ZarvoWidthHeightWidget::resolutionUnitsChangedSignal);
}

ZarvoWidthHeightWidget::~ZarvoWidthHeightWidget() = default;

// The field stays owned by this widget; callers may use or connect to it but must not delete it,
// as the setters use it unchecked.
QDoubleSpinBox* ZarvoWidthHeightWidget::widthField() const { return fWidth.data(); }

QDoubleSpinBox* ZarvoWidthHeightWidget::heightField() const { return fHeight.data(); }

QComboBox* ZarvoWidthHeightWidget::unitsBox() const { return fUnits.data(); }

QWidget* ZarvoWidthHeightWidget::swapButton() const { return fSwap.data(); }

// Refilling drops the earlier choice: the first name becomes current, or none if the list is
// empty. Set the position again afterwards.
void ZarvoWidthHeightWidget::setUnitNames(const QStringList& names) {
  const QSignalBlocker block(fUnits.data());
  fUnits->clear();
  fUnits->addItems(names);
}

void ZarvoWidthHeightWidget::setResolutionUnitNames(const QStringList& names) {
  const QSignalBlocker block(fResolutionUnits.data());
  fResolutionUnits->clear();
  fResolutionUnits->addItems(names);
}

// The field clamps the value to 0 to 1.0e7 and rounds it to its current decimals, so 8.27 at 0
// decimals is kept as 8. Set the decimals first.
void ZarvoWidthHeightWidget::setWidthAndBlockSignals(double value) {
  const QSignalBlocker block(fWidth.data());
  fWidth->setValue(value);
}

void ZarvoWidthHeightWidget::setHeightAndBlockSignals(double value) {
  const QSignalBlocker block(fHeight.data());
  fHeight->setValue(value);
}

// Fewer decimals round the value already held: 8.27 becomes 8 at 0 decimals, and going back to 2
// gives 8.00. That rounding would emit valueChanged, hence the blocker, which lasts for one
// field's turn of the loop.
void ZarvoWidthHeightWidget::setDecimalsAndBlockSignals(int decimals) {
  for (QDoubleSpinBox* field : {fWidth.data(), fHeight.data()}) {
    const QSignalBlocker block(field);
    field->setDecimals(decimals);
  }
}

// The blocker matters for listeners attached through unitsBox(), such as to currentIndexChanged. A
// position of -1 leaves no unit chosen.
void ZarvoWidthHeightWidget::setUnitsAndBlockSignals(int position) {
  const QSignalBlocker block(fUnits.data());
  fUnits->setCurrentIndex(position);
}

void ZarvoWidthHeightWidget::setResolutionAndBlockSignals(int value) {
  const QSignalBlocker block(fResolution.data());
  fResolution->setValue(value);
}

void ZarvoWidthHeightWidget::setResolutionUnitsAndBlockSignals(int position) {
  const QSignalBlocker block(fResolutionUnits.data());
  fResolutionUnits->setCurrentIndex(position);
}

// The "at" label goes with the two controls, or it would stand alone in the row. Hidden fields
// keep their values.
void ZarvoWidthHeightWidget::setResolutionVisible(bool visible) {
  fAt->setVisible(visible);
  fResolution->setVisible(visible);
  fResolutionUnits->setVisible(visible);
}

void ZarvoWidthHeightWidget::setUnitsVisible(bool visible) { fUnits->setVisible(visible); }

// The swap button and unit list keep their own state, so an owner locking the size must disable
// them separately.
void ZarvoWidthHeightWidget::setWidthHeightEnabled(bool enabled) {
  fWidth->setEnabled(enabled);
  fHeight->setEnabled(enabled);
}

void ZarvoWidthHeightWidget::setSwapEnabled(bool enabled) { fSwap->setEnabled(enabled); }

void ZarvoWidthHeightWidget::setUnitsEnabled(bool enabled) { fUnits->setEnabled(enabled); }

void ZarvoWidthHeightWidget::setResolutionEnabled(bool enabled) {
  fResolution->setEnabled(enabled);
  fResolutionUnits->setEnabled(enabled);
}
