// The mask bug's bar of the widget set.
#include "ZarvoMaskingBugOptionsBar.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include "ZarvoFlowLayout.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoToolButton.h"

namespace {
// The caption doubles as the tooltip. The object name is read as Latin-1, so keep it to plain
// characters.
ZarvoToolButton* MakeBugButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new ZarvoToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(text);
  return button;
}

// Gives the bar's sliders a common range of 0 to 100 and a start value of 100. The constructor
// then lowers the tolerance to its own start value.
ZarvoHSliderEditWidget* MakeBugSlider(QWidget* parent, const char* name, const QString& label) {
  auto* slider = new ZarvoHSliderEditWidget(parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setLabelText(label);
  slider->setRange(0, 100);
  slider->setValueAndBlockSignals(100);
  slider->setMinimumWidth(150);
  return slider;
}
}  // namespace

// Members are initialized in the order the header declares them, which this list follows. Giving
// fRow the bar as parent makes it the bar's layout. The widgets are children of the bar from the
// start, but take their places in the row only through the addWidget calls below.
ZarvoMaskingBugOptionsBar::ZarvoMaskingBugOptionsBar(QWidget* parent)
    : ZarvoToolOptionsBar(parent),
      fRow(new ZarvoFlowLayout(this)),
      fPreset(new QComboBox(this)),
      fOpacity(MakeBugSlider(this, "maskBugOpacity", tr("Opacity"))),
      fFeather(MakeBugSlider(this, "maskBugFeather", tr("Feather"))),
      fShape(new QComboBox(this)),
      fAdd(MakeBugButton(this, "maskBugAdd", tr("Add"))),
      fDelete(MakeBugButton(this, "maskBugDelete", tr("Delete"))),
      fReset(MakeBugButton(this, "maskBugReset", tr("Reset"))),
      fInvert(MakeBugButton(this, "maskBugInvert", tr("Invert"))),
      fStamp(MakeBugButton(this, "maskBugStamp", tr("Stamp Preset"))),
      fColorRange(new QCheckBox(tr("Color Range"), this)),
      fTolerance(MakeBugSlider(this, "maskBugColorRangeTolerance", tr("Tolerance"))) {
  fRow->setContentsMargins(8, 2, 8, 2);
  fRow->setSpacing(8);
  fPreset->setObjectName(QStringLiteral("maskBugPreset"));
  fPreset->setToolTip(tr("Preset"));
  fShape->setObjectName(QStringLiteral("maskBugShape"));
  fShape->setToolTip(tr("Shape"));
  // Each entry carries its shape as uint data, and the rest of the class works with that data, not
  // with the entry's position. Entries can be reordered or added without touching the handlers, as
  // long as the data stays a uint, the type that findData is asked for later.
  fShape->addItem(tr("Radial"), uint(kQVPreviewBugShapeRadial));
  fShape->addItem(tr("Radial Inverted"), uint(kQVPreviewBugShapeRadialInverted));
  fShape->addItem(tr("Linear"), uint(kQVPreviewBugShapeLinear));
  // Stays hidden until setStampPresetButtonVisible(true) is called.
  fStamp->setVisible(false);
  fColorRange->setObjectName(QStringLiteral("maskBugColorRange"));
  fColorRange->setToolTip(tr("Keeps the bugs to colours like the one under the bug"));
  // Replaces the 100 that MakeBugSlider set. The connections are made further down, so no signal
  // of the bar results.
  fTolerance->setValueAndBlockSignals(40);

  fRow->addWidget(fPreset);
  fRow->addWidget(fOpacity, 1);
  fRow->addWidget(fFeather, 1);
  fRow->addWidget(fShape);
  for (ZarvoToolButton* button : {fAdd, fDelete, fReset, fInvert, fStamp}) fRow->addWidget(button);
  fRow->addWidget(fColorRange);
  fRow->addWidget(fTolerance, 1);
  fRow->addStretch(1);

  // activated comes only from a choice made by the user, including a repeated choice of the
  // current entry. Filling the popup or setting its index from code does not trigger it.
  connect(fPreset, QOverload<int>::of(&QComboBox::activated), this,
          &ZarvoMaskingBugOptionsBar::bugPresetChangedSignal);
  connect(fOpacity, &ZarvoHSliderEditWidget::valueChanging, this, &ZarvoMaskingBugOptionsBar::opacityChangingSignal);
  connect(fOpacity, &ZarvoHSliderEditWidget::valueChanged, this, &ZarvoMaskingBugOptionsBar::opacityChangedSignal);
  connect(fOpacity, &ZarvoHSliderEditWidget::sliderReleased, this,
          &ZarvoMaskingBugOptionsBar::opacitySliderReleasedSignal);
  connect(fFeather, &ZarvoHSliderEditWidget::valueChanging, this,
          &ZarvoMaskingBugOptionsBar::edgeFeatherChangingSignal);
  connect(fFeather, &ZarvoHSliderEditWidget::valueChanged, this, &ZarvoMaskingBugOptionsBar::edgeFeatherChangedSignal);
  connect(fFeather, &ZarvoHSliderEditWidget::sliderReleased, this,
          &ZarvoMaskingBugOptionsBar::edgeFeatherSliderReleasedSignal);
  // Highlighting does not change the combo box's current index, so the shape must be read through
  // the index passed in. If the popup is dismissed without a choice, no changed signal follows
  // these changing ones.
  connect(fShape, QOverload<int>::of(&QComboBox::highlighted), this,
          [this](int index) { emit bugShapeChangingSignal(QVPreviewBugShape(fShape->itemData(index).toUInt())); });
  // The row number is turned back into a shape through the entry's data: choosing the second entry
  // passes index 1 and emits the radial inverted shape.
  connect(fShape, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { emit bugShapeChangedSignal(QVPreviewBugShape(fShape->itemData(index).toUInt())); });
  connect(fAdd, &ZarvoToolButton::clicked, this, &ZarvoMaskingBugOptionsBar::addBugSignal);
  connect(fDelete, &ZarvoToolButton::clicked, this, &ZarvoMaskingBugOptionsBar::deleteBugSignal);
  connect(fReset, &ZarvoToolButton::clicked, this, &ZarvoMaskingBugOptionsBar::resetClickedSignal);
  connect(fInvert, &ZarvoToolButton::clicked, this, &ZarvoMaskingBugOptionsBar::invertClickedSignal);
  connect(fStamp, &ZarvoToolButton::clicked, this, &ZarvoMaskingBugOptionsBar::stampPresetClickedSignal);
  // The signal carries a Qt::CheckState as int, so an unchecked box gives 0 and a checked one 2,
  // not 1.
  connect(fColorRange, &QCheckBox::stateChanged, this, &ZarvoMaskingBugOptionsBar::colorRangeMaskEnabledChangedSignal);
  connect(fTolerance, &ZarvoHSliderEditWidget::valueChanging, this,
          &ZarvoMaskingBugOptionsBar::colorRangeMaskValueChangingSignal);
  connect(fTolerance, &ZarvoHSliderEditWidget::valueChanged, this,
          &ZarvoMaskingBugOptionsBar::colorRangeMaskValueChangedSignal);
  connect(fTolerance, &ZarvoHSliderEditWidget::sliderReleased, this,
          &ZarvoMaskingBugOptionsBar::colorRangeMaskValuerReleasedSignal);
}

ZarvoMaskingBugOptionsBar::~ZarvoMaskingBugOptionsBar() = default;

void ZarvoMaskingBugOptionsBar::setOpacityAndBlockSignals(int value) { fOpacity->setValueAndBlockSignals(value); }

void ZarvoMaskingBugOptionsBar::setEdgeFeatherAndBlockSignals(int value) { fFeather->setValueAndBlockSignals(value); }

// findData returns -1 for a shape that is not in the popup, and setCurrentIndex(-1) clears the
// selection. The bar's own handlers do not react to setCurrentIndex; the blocker also silences
// currentIndexChanged for anyone connected through bugShapePopup.
void ZarvoMaskingBugOptionsBar::setBugShapeAndBlockSignals(QVPreviewBugShape shape) {
  const QSignalBlocker blocker(fShape);
  fShape->setCurrentIndex(fShape->findData(uint(shape)));
}

// Here the blocker is essential to the bar itself: setChecked emits stateChanged, which the
// constructor forwards as colorRangeMaskEnabledChangedSignal.
void ZarvoMaskingBugOptionsBar::setColorRangeMaskCheckedAndBlockSignals(bool checked) {
  const QSignalBlocker blocker(fColorRange);
  fColorRange->setChecked(checked);
}

void ZarvoMaskingBugOptionsBar::setColorRangeMaskValueAndBlockSignals(int value) {
  fTolerance->setValueAndBlockSignals(value);
}

// Changes visibility alone. The check state and the tolerance value are kept while hidden and
// appear unchanged when shown again.
void ZarvoMaskingBugOptionsBar::setIsColorRangeWidgetVisible(bool visible) {
  fColorRange->setVisible(visible);
  fTolerance->setVisible(visible);
}

void ZarvoMaskingBugOptionsBar::setStampPresetButtonVisible(bool visible) { fStamp->setVisible(visible); }
