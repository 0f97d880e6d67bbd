// The retouch brushes' bar of the widget set.
#include "ZarvoRetouchBrushOptionsBar.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

#include "ZarvoCheckBox.h"
#include "ZarvoFlowLayout.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoMaskingBrushOptionsBar.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"

// Builds the retouch controls in a wrapping row and forwards their changes as the bar's signals.
// The size moves over the masking brush's steps, which the maximum and minimum setters narrow for
// the tool in use, while feather and opacity are plain ranges. The recorded minimum is shared
// state: setMaximumBrushSize reads it when it picks steps, so a minimum should be set first.
ZarvoRetouchBrushOptionsBar::ZarvoRetouchBrushOptionsBar(QWidget* parent)
    : ZarvoToolOptionsBar(parent),
      fSize(new ZarvoSteppedPopupSliderEditWidget(this)),
      fFeather(new ZarvoPopupSliderEditWidget(this)),
      fOpacity(new ZarvoPopupSliderEditWidget(this)),
      fWacomSize(new ZarvoCheckBox(this)),
      fVisualizeDust(new ZarvoCheckBox(this)) {
  // The row goes on in further rows when the window's middle is narrow: no control is cut.
  auto* row = new ZarvoFlowLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(6);
  fSize->setObjectName(QStringLiteral("retouchBrushSize"));
  fSize->lineEdit()->setObjectName(QStringLiteral("retouchBrushSizeEdit"));
  fSize->lineEdit()->setMaximumWidth(44);
  fSize->setSliderLabelText(tr("Size"));
  row->addWidget(fSize);
  const struct {
    ZarvoPopupSliderEditWidget* slider;
    const char* name;
    QString label;
  } sliders[] = {{fFeather, "retouchBrushFeather", tr("Feather")}, {fOpacity, "retouchBrushOpacity", tr("Opacity")}};
  for (const auto& s : sliders) {
    s.slider->setObjectName(QString::fromLatin1(s.name));
    // The edit field's name is derived from its slider's, for example retouchBrushFeatherEdit.
    s.slider->lineEdit()->setObjectName(QString::fromLatin1(s.name) + QStringLiteral("Edit"));
    s.slider->lineEdit()->setMaximumWidth(40);
    s.slider->setLabelText(s.label);
    row->addWidget(s.slider);
  }
  fWacomSize->setObjectName(QStringLiteral("retouchBrushWacomSize"));
  fWacomSize->setText(tr("Pressure Sets Size"));
  row->addWidget(fWacomSize);
  fVisualizeDust->setObjectName(QStringLiteral("retouchBrushVisualizeDust"));
  fVisualizeDust->setText(tr("Visualize Dust"));
  fVisualizeDust->setToolTip(tr("Shows sensor dust on the preview"));
  row->addWidget(fVisualizeDust);
  row->addStretch(1);
  connect(fSize, &ZarvoSteppedHSliderEditWidgetBase::valueChanging, this, &ZarvoRetouchBrushOptionsBar::brushSizeChanging);
  connect(fSize, &ZarvoSteppedHSliderEditWidgetBase::valueChanged, this, &ZarvoRetouchBrushOptionsBar::brushSizeChanged);
  connect(fFeather, &ZarvoHSliderEditWidgetBase::valueChanging, this, &ZarvoRetouchBrushOptionsBar::brushFeatherChanging);
  connect(fFeather, &ZarvoHSliderEditWidgetBase::valueChanged, this, &ZarvoRetouchBrushOptionsBar::brushFeatherChanged);
  connect(fOpacity, &ZarvoHSliderEditWidgetBase::valueChanging, this, &ZarvoRetouchBrushOptionsBar::brushOpacityChanging);
  connect(fOpacity, &ZarvoHSliderEditWidgetBase::valueChanged, this, &ZarvoRetouchBrushOptionsBar::brushOpacityChanged);
  connect(fWacomSize, &QCheckBox::stateChanged, this, &ZarvoRetouchBrushOptionsBar::brushSizeWacomStateChanged);
  connect(fVisualizeDust, &QCheckBox::stateChanged, this, &ZarvoRetouchBrushOptionsBar::visualizeDustStateChanged);
  // Calls this class's version explicitly, as a derived override cannot be reached from here.
  ZarvoRetouchBrushOptionsBar::setupBrushSizes();
}

ZarvoRetouchBrushOptionsBar::~ZarvoRetouchBrushOptionsBar() = default;

void ZarvoRetouchBrushOptionsBar::setupBrushSizes() {
  // Forgets limits set earlier, so the full list of steps applies again.
  fMaximum = fMinimum = 0;
  fSize->setSteppedValues(ZarvoMaskingBrushOptionsBar::brushSizeSteps(), 0);
  fFeather->setRange(0, 100);
  // Opacity starts at 1, unlike feather, so a stroke with no opacity cannot be picked.
  fOpacity->setRange(1, 100);
}

// Rebuilds the steps so that they end exactly at the maximum. If the steps were 10, 20 and 50, a
// maximum of 30 with no minimum would keep 10 and 20 and append 30. When no step fits, the maximum
// is the only one.
void ZarvoRetouchBrushOptionsBar::setMaximumBrushSize(int value) {
  fMaximum = value;
  QList<int> kept;
  for (int v : ZarvoMaskingBrushOptionsBar::brushSizeSteps())
    if (v <= value && v >= fMinimum) kept.append(v);
  if (kept.isEmpty() || kept.back() != value) kept.append(value);
  // Read before the steps are replaced, so the user's size is carried over; a size of 50 under a
  // maximum of 30 becomes 30.
  const int shown = std::min(fSize->value(), value);
  fSize->setSteppedValues(kept, 0);
  fSize->setValueAndBlockSignals(shown);
}

void ZarvoRetouchBrushOptionsBar::setMinimumBrushSize(int value) {
  // Remembered for the next setMaximumBrushSize; the present steps are not rebuilt here.
  fMinimum = value;
  fSize->setMinimum(value);
}

void ZarvoRetouchBrushOptionsBar::setBrushSizeAndBlockSignals(int value) { fSize->setValueAndBlockSignals(value); }

void ZarvoRetouchBrushOptionsBar::setBrushFeatherAndBlockSignals(int value) { fFeather->setValueAndBlockSignals(value); }

void ZarvoRetouchBrushOptionsBar::setBrushOpacityAndBlockSignals(int value) { fOpacity->setValueAndBlockSignals(value); }

void ZarvoRetouchBrushOptionsBar::setBrushSizeWacomStateAndBlockSignals(Qt::CheckState state) {
  const QSignalBlocker blocker(fWacomSize);
  // Anything but a full check is shown as off, which keeps the box two-state.
  fWacomSize->setCheckState(state == Qt::Checked ? Qt::Checked : Qt::Unchecked);
}

// Signals are not blocked here: a state other than the one shown is also emitted as
// visualizeDustStateChanged.
void ZarvoRetouchBrushOptionsBar::setVisualizeDustState(Qt::CheckState state) { fVisualizeDust->setCheckState(state); }

// Only hides or shows the two controls; their values and connections stay, so they come back as
// they were.
void ZarvoRetouchBrushOptionsBar::setOpacityAndFeatherVisible(bool visible) {
  fFeather->setVisible(visible);
  fOpacity->setVisible(visible);
}
