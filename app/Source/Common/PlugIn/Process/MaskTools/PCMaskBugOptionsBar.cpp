// The mask bug tool's option bar.
#include "PCMaskBugOptionsBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoToolButton.h"

PCMaskBugOptionsBar::PCMaskBugOptionsBar(QWidget* parent) : ZarvoToolOptionsBar(parent) {
  setObjectName(QStringLiteral("PTb2"));
  const bool traced = HMUtils::startupTraceEnabled();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(8);

  fPreset = new QComboBox(this);
  fPreset->setObjectName(QStringLiteral("maskBugPreset"));
  fPreset->setToolTip(tr("Preset"));
  const struct {
    int data;
    const char* text;
  } kPresets[] = {{0, QT_TR_NOOP("Custom")},         {1, QT_TR_NOOP("Vignette")},      {2, QT_TR_NOOP("Strong Vignette")},
                  {3, QT_TR_NOOP("Linear Top")},     {4, QT_TR_NOOP("Linear Bottom")}, {5, QT_TR_NOOP("Linear Left")},
                  {6, QT_TR_NOOP("Linear Right")}};
  for (const auto& p : kPresets) fPreset->addItem(tr(p.text), p.data);
  row->addWidget(fPreset);
  connect(fPreset, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    const int preset = fPreset->itemData(index).toInt();
    if (preset > 0) emit bugPresetChanged(preset);
  });

  fOpacity = makeSlider(QStringLiteral("maskBugOpacity"), tr("Opacity"));
  fFeather = makeSlider(QStringLiteral("maskBugFeather"), tr("Feather"));
  row->addWidget(fOpacity, 1);
  row->addWidget(fFeather, 1);
  connect(fOpacity, &ZarvoHSliderEditWidget::valueChanging, this, &PCMaskBugOptionsBar::opacityChanging);
  connect(fOpacity, &ZarvoHSliderEditWidget::valueChanged, this, &PCMaskBugOptionsBar::opacityChanged);
  connect(fFeather, &ZarvoHSliderEditWidget::valueChanging, this, &PCMaskBugOptionsBar::featherChanging);
  connect(fFeather, &ZarvoHSliderEditWidget::valueChanged, this, &PCMaskBugOptionsBar::featherChanged);

  fShape = new QComboBox(this);
  fShape->setObjectName(QStringLiteral("maskBugShape"));
  fShape->setToolTip(tr("Shape"));
  fShape->addItem(tr("Radial"), uint(kQVPreviewBugShapeRadial));
  fShape->addItem(tr("Radial Inverted"), uint(kQVPreviewBugShapeRadialInverted));
  fShape->addItem(tr("Linear"), uint(kQVPreviewBugShapeLinear));
  row->addWidget(fShape);
  connect(fShape, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { emit bugShapeChanged(QVPreviewBugShape(fShape->itemData(index).toUInt())); });

  fAdd = makeButton(QStringLiteral("maskBugAdd"), tr("Add"));
  fDelete = makeButton(QStringLiteral("maskBugDelete"), tr("Delete"));
  fReset = makeButton(QStringLiteral("maskBugReset"), tr("Reset"));
  fInvert = makeButton(QStringLiteral("maskBugInvert"), tr("Invert"));
  fStamp = makeButton(QStringLiteral("maskBugStamp"), tr("Stamp Preset"));
  fStamp->setVisible(false);
  for (ZarvoToolButton* button : {fAdd, fDelete, fReset, fInvert, fStamp}) row->addWidget(button);
  connect(fAdd, &ZarvoToolButton::clicked, this, &PCMaskBugOptionsBar::addBugClicked);
  connect(fDelete, &ZarvoToolButton::clicked, this, &PCMaskBugOptionsBar::deleteBugClicked);
  connect(fReset, &ZarvoToolButton::clicked, this, &PCMaskBugOptionsBar::resetClicked);
  connect(fInvert, &ZarvoToolButton::clicked, this, &PCMaskBugOptionsBar::invertClicked);
  connect(fStamp, &ZarvoToolButton::clicked, this, &PCMaskBugOptionsBar::stampPresetClicked);
  fColorRange = new QCheckBox(tr("Color Range"), this);
  fColorRange->setObjectName(QStringLiteral("maskBugColorRange"));
  fColorRange->setToolTip(tr("Keeps the bugs to colours like the one under the bug"));
  fTolerance = makeSlider(QStringLiteral("maskBugColorRangeTolerance"), tr("Tolerance"));
  fTolerance->setValueAndBlockSignals(40);
  row->addWidget(fColorRange);
  row->addWidget(fTolerance, 1);
  connect(fColorRange, &QCheckBox::clicked, this, &PCMaskBugOptionsBar::colorRangeEnabledChanged);
  connect(fTolerance, &ZarvoHSliderEditWidget::valueChanging, this, &PCMaskBugOptionsBar::colorRangeValueChanging);
  connect(fTolerance, &ZarvoHSliderEditWidget::valueChanged, this, &PCMaskBugOptionsBar::colorRangeValueChanged);
  row->addStretch(1);
  if (traced) {
    HMPlaceTrace::watch(fColorRange, QStringLiteral("edit: mask bug bar maskBugColorRange"));
    HMPlaceTrace::watch(fPreset, QStringLiteral("edit: mask bug bar maskBugPreset"));
    HMPlaceTrace::watch(fShape, QStringLiteral("edit: mask bug bar maskBugShape"));
    HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
  }
  updateButtonStates(0, false);
}

PCMaskBugOptionsBar::~PCMaskBugOptionsBar() = default;

ZarvoHSliderEditWidget* PCMaskBugOptionsBar::makeSlider(const QString& name, const QString& label) {
  auto* slider = new ZarvoHSliderEditWidget(this);
  slider->setObjectName(name);
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(slider, QStringLiteral("edit: mask bug bar %1").arg(name));
    HMPlaceTrace::watch(static_cast<QWidget*>(slider->lineEdit()), QStringLiteral("edit: mask bug bar %1Edit").arg(name));
  }
  // A value typed and entered gives the keys back to the module.
  connect(slider->lineEdit(), &QLineEdit::editingFinished, slider->lineEdit(), &QWidget::clearFocus);
  slider->setLabelText(label);
  slider->setRange(0, 100);
  slider->setValueAndBlockSignals(100);
  slider->setMinimumWidth(150);
  return slider;
}

ZarvoToolButton* PCMaskBugOptionsBar::makeButton(const QString& name, const QString& text) {
  auto* button = new ZarvoToolButton(this);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(text);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(button, QStringLiteral("edit: mask bug bar %1").arg(name));
  return button;
}

void PCMaskBugOptionsBar::updateBugPresetPopup(int preset) {
  const int index = fPreset->findData(preset);
  if (index < 0) return;
  const QSignalBlocker blocker(fPreset);
  fPreset->setCurrentIndex(index);
}

void PCMaskBugOptionsBar::updateBugOpacitySlider(int value) { fOpacity->setValueAndBlockSignals(value); }
void PCMaskBugOptionsBar::updateBugFeatherSlider(int value) { fFeather->setValueAndBlockSignals(value); }

void PCMaskBugOptionsBar::updateBugShapePopup(QVPreviewBugShape shape) {
  const QSignalBlocker blocker(fShape);
  fShape->setCurrentIndex(fShape->findData(uint(shape)));
}

void PCMaskBugOptionsBar::updateButtonStates(int bugs, bool selected) {
  fAdd->setEnabled(bugs < 6);
  fDelete->setEnabled(bugs > 0 && selected);
  fReset->setEnabled(bugs > 0);
}

void PCMaskBugOptionsBar::setColorRangeVisible(bool visible) {
  fColorRange->setVisible(visible);
  fTolerance->setVisible(visible);
}

void PCMaskBugOptionsBar::updateColorRange(bool checked, int tolerance) {
  const QSignalBlocker blocker(fColorRange);
  fColorRange->setChecked(checked);
  if (tolerance >= 0) fTolerance->setValueAndBlockSignals(tolerance);
}

void PCMaskBugOptionsBar::setStampVisible(bool visible) { fStamp->setVisible(visible); }
