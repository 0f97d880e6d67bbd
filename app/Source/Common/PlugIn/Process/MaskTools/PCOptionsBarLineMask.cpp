// The line mask tool's option bar.
#include "PCOptionsBarLineMask.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "ZarvoBrushModeComboBox.h"
#include "ZarvoFlowLayout.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoToolButton.h"

// Lays out the line mask controls in a wrapping row and keeps no state besides the widgets. A
// user's change goes out because each control's signal is connected straight to one of the bar's
// own signals. updateLineMaskControls() brings values in with signals held back, so a receiver
// that answers a change by refreshing the bar starts no loop.
PCOptionsBarLineMask::PCOptionsBarLineMask(QWidget* parent) : ZarvoToolOptionsBar(parent) {
  setObjectName(QStringLiteral("P2lm"));
  // The row goes on in further rows when the window's middle is narrow: no control is cut.
  auto* row = new ZarvoFlowLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(8);
  fMode = new ZarvoBrushModeComboBox(this);
  fMode->setObjectName(QStringLiteral("lineMaskMode"));
  // The first entry is paint mode 0.
  fMode->addBrushMode(tr("Subtract"), 0);
  fMode->addBrushMode(tr("Add"), 1);
  fMode->setBrushModeAndBlockSignals(1);
  fMode->setToolTip(tr("Add the shape to the mask or take it away"));
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(fMode, QStringLiteral("edit: line mask bar lineMaskMode"));
  fCurved = new QCheckBox(tr("Curved"), this);
  fCurved->setObjectName(QStringLiteral("lineMaskCurved"));
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(fCurved, QStringLiteral("edit: line mask bar lineMaskCurved"));
  fFeather = makeSlider(QStringLiteral("lineMaskFeather"), tr("Feather"));
  fOpacity = makeSlider(QStringLiteral("lineMaskOpacity"), tr("Opacity"));
  fDeletePoint = makeButton(QStringLiteral("lineMaskDeletePoint"), tr("Delete Point"));
  fCancel = makeButton(QStringLiteral("lineMaskCancel"), tr("Cancel"));
  fDone = makeButton(QStringLiteral("lineMaskDone"), tr("Done"));
  row->addWidget(fMode);
  row->addWidget(fCurved);
  row->addWidget(fFeather, 1);
  row->addWidget(fOpacity, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{fDeletePoint, fCancel, fDone}) row->addWidget(w);
  row->addStretch(1);
  connect(fMode, &ZarvoBrushModeComboBox::brushModeChosen, this, &PCOptionsBarLineMask::paintModeChanged);
  // clicked is not sent by setChecked(), so a state shown by the program is not reported as the
  // user's choice.
  connect(fCurved, &QCheckBox::clicked, this, &PCOptionsBarLineMask::curvedChanged);
  connect(fFeather, &ZarvoHSliderEditWidget::valueChanged, this, &PCOptionsBarLineMask::featherChanged);
  connect(fOpacity, &ZarvoHSliderEditWidget::valueChanged, this, &PCOptionsBarLineMask::opacityChanged);
  connect(fDeletePoint, &ZarvoToolButton::clicked, this, &PCOptionsBarLineMask::deletePointClicked);
  connect(fCancel, &ZarvoToolButton::clicked, this, &PCOptionsBarLineMask::cancelClicked);
  connect(fDone, &ZarvoToolButton::clicked, this, &PCOptionsBarLineMask::doneClicked);
  // The label takes the object name set at the top, giving "tools: bar P2lm shown".
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
}

PCOptionsBarLineMask::~PCOptionsBarLineMask() = default;

// The slider is the bar's child, so Qt deletes it with the bar. The name also labels the trace:
// lineMaskFeather gives "edit: line mask bar lineMaskFeather", and the same with "Edit" added for
// its text field.
ZarvoHSliderEditWidget* PCOptionsBarLineMask::makeSlider(const QString& name, const QString& label) {
  auto* slider = new ZarvoHSliderEditWidget(this);
  slider->setObjectName(name);
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(slider, QStringLiteral("edit: line mask bar %1").arg(name));
    HMPlaceTrace::watch(static_cast<QWidget*>(slider->lineEdit()), QStringLiteral("edit: line mask bar %1Edit").arg(name));
  }
  // A value typed and entered gives the keys back to the module.
  connect(slider->lineEdit(), &QLineEdit::editingFinished, slider->lineEdit(), &QWidget::clearFocus);
  slider->setLabelText(label);
  // Set before the constructor connects valueChanged, so nothing the new range does to the value
  // goes out as a change.
  slider->setRange(0, 100);
  slider->setMinimumWidth(140);
  return slider;
}

ZarvoToolButton* PCOptionsBarLineMask::makeButton(const QString& name, const QString& text) {
  auto* button = new ZarvoToolButton(this);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(text);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(button, QStringLiteral("edit: line mask bar %1").arg(name));
  return button;
}

// editing switches Delete Point and Cancel together, while Done follows canComplete alone: with
// editing true and canComplete false, a shape can be cancelled but not yet finished.
void PCOptionsBarLineMask::updateLineMaskControls(int paintMode, bool curved, int feather, int opacity, bool editing,
                                                  bool canComplete) {
  // Any mode but 0 counts as Add: 2 or -1 becomes 1.
  fMode->setBrushModeAndBlockSignals(paintMode != 0 ? 1 : 0);
  // setChecked() emits toggled, so the blocker keeps listeners reached through curvedBox() quiet
  // too. It lasts to the end of the method but covers fCurved only.
  const QSignalBlocker block(fCurved);
  fCurved->setChecked(curved);
  fFeather->setValueAndBlockSignals(feather);
  fOpacity->setValueAndBlockSignals(opacity);
  fDeletePoint->setEnabled(editing);
  fCancel->setEnabled(editing);
  fDone->setEnabled(canComplete);
}
