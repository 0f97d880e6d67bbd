// The stepped sliders' common frame.
#include "ZarvoSteppedSliderFrame.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSlider>

#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoSliderGradient.h"

// Lays a slider beside a number field and turns their signals into the hooks the subclass
// implements. The inner slider works on table positions, so its own number field is hidden and
// fEdit is there for the value. Caption, gradient and enabling pass through to the inner slider.
ZarvoSteppedSliderFrame::ZarvoSteppedSliderFrame(QWidget* parent)
    : QWidget(parent), fSlider(new ZarvoHSliderEditWidgetBase(this)), fEdit(new QLineEdit(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fSlider, 1);
  layout->addWidget(fEdit);
  fSlider->lineEdit()->hide();
  fEdit->setMaximumWidth(60);
  // Set before the connections below, so that no signal from it can reach a pure virtual hook
  // while the subclass is not yet built.
  fSlider->setRange(0, 0);
  connect(fSlider, &ZarvoHSliderEditWidgetBase::valueChanging, this, [this](int) { positionMoving(); });
  connect(fSlider, &ZarvoHSliderEditWidgetBase::valueChanged, this, [this](int) { positionSettled(); });
  connect(fSlider, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this, &ZarvoSteppedSliderFrame::labelDoubleClicked);
  connect(fEdit, &QLineEdit::editingFinished, this, [this] { takeEditText(); });
}

ZarvoSteppedSliderFrame::~ZarvoSteppedSliderFrame() = default;

void ZarvoSteppedSliderFrame::setPositionCount(int count, int index) {
  // A table of 5 gives positions 0 to 4; an empty one gives 0 to 0 instead of a negative end.
  fSlider->setRange(0, std::max(0, count - 1));
  fSlider->setValueAndBlockSignals(index);
}

QLabel* ZarvoSteppedSliderFrame::label() const { return fSlider->label(); }

void ZarvoSteppedSliderFrame::setGradientColors(const QList<QColor>& colors) {
  fColors = colors;
  fSlider->slider()->setStyleSheet(ZarvoSliderGradientStyleSheet(colors));
}
void ZarvoSteppedSliderFrame::setActivated(bool activated) { fSlider->slider()->setEnabled(activated); }
void ZarvoSteppedSliderFrame::setSliderLabelText(const QString& text) { fSlider->setLabelText(text); }
QString ZarvoSteppedSliderFrame::sliderLabelText() const { return fSlider->labelText(); }
