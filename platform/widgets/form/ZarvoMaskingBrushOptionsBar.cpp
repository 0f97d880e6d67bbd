// The masking brush bar of the widget set.
#include "ZarvoMaskingBrushOptionsBar.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLineEdit>
#include <QBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

#include "ZarvoCheckBox.h"
#include "ZarvoFlowLayout.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoToolButton.h"

namespace {
// Sets the box without letting stateChanged out, since the constructor forwards that signal as the
// bar's own and a value shown by the program would look like a user's change. The state is
// narrowed to two values: Qt::PartiallyChecked is shown as unchecked.
void ShowChecked(ZarvoCheckBox* box, Qt::CheckState state) {
  const QSignalBlocker blocker(box);
  box->setCheckState(state == Qt::Checked ? Qt::Checked : Qt::Unchecked);
}

void ShowValue(ZarvoPopupSliderEditWidget* slider, int value) { slider->setValueAndBlockSignals(value); }
}  // namespace

// Builds one ascending list without duplicates. Each loop but the last stops short of the value
// the next one starts with, so 20, 100, 500 and 1000 come in once: the list runs 19, 20, 25 and
// later 95, 100, 110. The last loop uses <= to include 2500 itself, giving 126 entries in all.
// Keep the bounds joined this way when changing a step.
QList<int> ZarvoMaskingBrushOptionsBar::brushSizeSteps() {
  // Fine steps for small brushes, coarser ones as they grow.
  QList<int> steps;
  for (int v = 1; v < 20; ++v) steps.append(v);
  for (int v = 20; v < 100; v += 5) steps.append(v);
  for (int v = 100; v < 500; v += 10) steps.append(v);
  for (int v = 500; v < 1000; v += 25) steps.append(v);
  for (int v = 1000; v <= 2500; v += 50) steps.append(v);
  return steps;
}

// Creates the controls, connects them to the bar's signals and finally loads the size table. The
// layout a control is given to decides where it lives: row puts it on the bar itself, more puts it
// in the popup. Both layouts must therefore exist before the first control is made.
ZarvoMaskingBrushOptionsBar::ZarvoMaskingBrushOptionsBar(QWidget* parent, bool maskButtons)
    : ZarvoToolOptionsBar(parent) {
  // The row goes on in further rows when the window's middle is narrow: no control is cut.
  auto* row = new ZarvoFlowLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(4);
  // The settings used less often lie in a popup under the More button.
  fMoreFrame = new QFrame(this, Qt::Popup);
  fMoreFrame->setObjectName(QStringLiteral("maskBrushMorePopup"));
  fMoreFrame->setFrameShape(QFrame::StyledPanel);
  auto* more = new QVBoxLayout(fMoreFrame);
  more->setContentsMargins(8, 6, 8, 6);
  fModes = new QButtonGroup(this);
  fModes->setExclusive(true);
  // The outer lambda captures by reference because it runs only inside this constructor. The inner
  // one outlives it and so takes value by copy. It listens to clicked, not toggled, so checking a
  // button from code stays silent, while a click on the button already checked reports its mode
  // again.
  auto mode = [&](const char* name, const QString& text, quint32 value) {
    auto* button = new ZarvoToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(text);
    button->setCheckable(true);
    fModes->addButton(button);
    row->addWidget(button);
    connect(button, &ZarvoToolButton::clicked, this, [this, value] { emit brushModeChanged(value); });
    return button;
  };
  fPaintIn = mode("maskBrushPaintIn", tr("Paint In"), kModePaintIn);
  fPaintOut = mode("maskBrushPaintOut", tr("Paint Out"), kModePaintOut);

  // The size control has a stepped type of its own, so makeSlider cannot build it. It gets no
  // range here: its values come from setupBrushSizes at the end of the constructor.
  fSize = new ZarvoSteppedPopupSliderEditWidget(this);
  fSize->setObjectName(QStringLiteral("maskBrushSize"));
  fSize->setSliderLabelText(tr("Size"));
  fSize->lineEdit()->setObjectName(QStringLiteral("maskBrushSizeEdit"));
  fSize->lineEdit()->setMaximumWidth(44);
  row->addWidget(fSize);
  connect(fSize, &ZarvoSteppedHSliderEditWidgetBase::valueChanging, this, &ZarvoMaskingBrushOptionsBar::brushSizeChanging);
  connect(fSize, &ZarvoSteppedHSliderEditWidgetBase::valueChanged, this, &ZarvoMaskingBrushOptionsBar::brushSizeChanged);

  fFeather = makeSlider(row, QStringLiteral("maskBrushFeather"), tr("Feather"), 0, 100);
  connect(fFeather, &ZarvoHSliderEditWidgetBase::valueChanging, this, &ZarvoMaskingBrushOptionsBar::brushFeatherChanging);
  connect(fFeather, &ZarvoHSliderEditWidgetBase::valueChanged, this, &ZarvoMaskingBrushOptionsBar::brushFeatherChanged);
  // Opacity passes on valueChanged alone, as flow, spacing, threshold and transition do. Size,
  // feather and angle also forward valueChanging.
  fOpacity = makeSlider(row, QStringLiteral("maskBrushOpacity"), tr("Opacity"), 1, 100);
  connect(fOpacity, &ZarvoHSliderEditWidgetBase::valueChanged, this, &ZarvoMaskingBrushOptionsBar::brushOpacityChanged);
  fFlow = makeSlider(row, QStringLiteral("maskBrushFlow"), tr("Flow"), 1, 100);
  connect(fFlow, &ZarvoHSliderEditWidgetBase::valueChanged, this, &ZarvoMaskingBrushOptionsBar::brushFlowChanged);
  fAngle = makeSlider(row, QStringLiteral("maskBrushAngle"), tr("Angle"), -180, 180);
  connect(fAngle, &ZarvoHSliderEditWidgetBase::valueChanging, this, &ZarvoMaskingBrushOptionsBar::brushAngleChanging);
  connect(fAngle, &ZarvoHSliderEditWidgetBase::valueChanged, this, &ZarvoMaskingBrushOptionsBar::brushAngleChanged);
  fSpacingOn = makeCheckBox(more, QStringLiteral("maskBrushSpacingOn"), tr("Spacing On"));
  // This only reports the switch. It does not itself enable the spacing slider;
  // setBrushSpacingEnabled does that.
  connect(fSpacingOn, &QCheckBox::stateChanged, this, &ZarvoMaskingBrushOptionsBar::brushSpacingEnabledChanged);
  fSpacing = makeSlider(more, QStringLiteral("maskBrushSpacing"), tr("Spacing"), 1, 100);
  connect(fSpacing, &ZarvoHSliderEditWidgetBase::valueChanged, this, &ZarvoMaskingBrushOptionsBar::brushSpacingChanged);
  fWacomSize = makeCheckBox(more, QStringLiteral("maskBrushPenSize"), tr("Pen Size"));
  fWacomSize->setToolTip(tr("The pen's pressure sets the brush size"));
  connect(fWacomSize, &QCheckBox::stateChanged, this, &ZarvoMaskingBrushOptionsBar::brushSizeWacomStateChanged);
  fWacomOpacity = makeCheckBox(more, QStringLiteral("maskBrushPenOpacity"), tr("Pen Opacity"));
  fWacomOpacity->setToolTip(tr("The pen's pressure sets the brush opacity"));
  connect(fWacomOpacity, &QCheckBox::stateChanged, this, &ZarvoMaskingBrushOptionsBar::brushOpacityWacomStateChanged);
  // The smart switch stays on the bar, while its threshold and transition go into the popup.
  fDovra = makeCheckBox(row, QStringLiteral("maskBrushSmart"), tr("Smart"));
  fDovra->setToolTip(tr("Paints only where the colour is like the one under the brush's centre"));
  connect(fDovra, &QCheckBox::stateChanged, this, &ZarvoMaskingBrushOptionsBar::dovraBrushStateChanged);
  fThreshold = makeSlider(more, QStringLiteral("maskBrushSmartThreshold"), tr("Smart Threshold"), 0, 100);
  connect(fThreshold, &ZarvoHSliderEditWidgetBase::valueChanged, this, &ZarvoMaskingBrushOptionsBar::dovraBrushThresholdChanged);
  fTransition = makeSlider(more, QStringLiteral("maskBrushSmartTransition"), tr("Smart Transition"), 0, 100);
  connect(fTransition, &ZarvoHSliderEditWidgetBase::valueChanged, this, &ZarvoMaskingBrushOptionsBar::dovraBrushTransitionChanged);
  fEraseMode = makeCheckBox(more, QStringLiteral("maskBrushEraseMode"), tr("Erase Mode"));
  connect(fEraseMode, &QCheckBox::stateChanged, this, &ZarvoMaskingBrushOptionsBar::eraseModeStateChanged);

  fMore = new QToolButton(this);
  fMore->setObjectName(QStringLiteral("maskBrushMore"));
  fMore->setText(tr("More"));
  fMore->setArrowType(Qt::NoArrow);
  fMore->setToolButtonStyle(Qt::ToolButtonTextOnly);
  row->addWidget(fMore);
  // The popup is a window of its own, so its place must be in screen coordinates. The point (0,
  // height) is the button's lower left corner: for a button 24 high at (300, 40) on the screen the
  // popup opens at (300, 64). The size is adjusted first, so that it fits the contents when shown.
  connect(fMore, &QToolButton::clicked, this, [this] {
    fMoreFrame->adjustSize();
    fMoreFrame->move(fMore->mapToGlobal(QPoint(0, fMore->height())));
    fMoreFrame->show();
  });
  fCustomBrush = new QToolButton(this);
  fCustomBrush->setObjectName(QStringLiteral("maskBrushTip"));
  // With InstantPopup a press opens the button's menu at once. The constructor sets no menu,
  // neither here nor on the Styles button; customBrushToolButton and styleMenuPopup hand the
  // buttons out.
  fCustomBrush->setPopupMode(QToolButton::InstantPopup);
  fCustomBrush->setText(tr("Tip"));
  row->addWidget(fCustomBrush);
  fStyles = new QToolButton(this);
  fStyles->setObjectName(QStringLiteral("maskBrushStyles"));
  fStyles->setPopupMode(QToolButton::InstantPopup);
  fStyles->setText(tr("Styles"));
  row->addWidget(fStyles);
  fInvert = new ZarvoToolButton(this);
  fInvert->setObjectName(QStringLiteral("maskBrushInvert"));
  fInvert->setText(tr("Invert"));
  fReset = new ZarvoToolButton(this);
  fReset->setObjectName(QStringLiteral("maskBrushReset"));
  fReset->setText(tr("Reset"));
  // Both buttons are created even when maskButtons is false and are merely hidden, so the tooltip
  // setters and the accessors always have a button to work on.
  for (ZarvoToolButton* button : {fInvert, fReset}) {
    row->addWidget(button);
    button->setVisible(maskButtons);
  }
  connect(fInvert, &ZarvoToolButton::clicked, this, &ZarvoMaskingBrushOptionsBar::invertClicked);
  connect(fReset, &ZarvoToolButton::clicked, this, &ZarvoMaskingBrushOptionsBar::resetClicked);
  row->addStretch(1);
  // Matches the spacing switch, which starts unchecked.
  setBrushSpacingEnabled(false);
  // Comes last because it dereferences the sliders made above. The method is virtual, but a
  // constructor never reaches an override in a derived class; the qualified name makes that plain.
  // A derived bar with its own sizes has to call its version itself.
  ZarvoMaskingBrushOptionsBar::setupBrushSizes();
}

ZarvoMaskingBrushOptionsBar::~ZarvoMaskingBrushOptionsBar() = default;

// The slider's parent is the widget that the layout is installed on, so into must already belong
// to one. The inner edit field gets the slider's name with "Edit" added, as in maskBrushFlow and
// maskBrushFlowEdit.
ZarvoPopupSliderEditWidget* ZarvoMaskingBrushOptionsBar::makeSlider(QBoxLayout* into, const QString& name,
                                                                   const QString& label, int low, int high) {
  auto* slider = new ZarvoPopupSliderEditWidget(into->parentWidget());
  slider->setObjectName(name);
  slider->lineEdit()->setObjectName(name + QStringLiteral("Edit"));
  slider->lineEdit()->setMaximumWidth(40);
  slider->setLabelText(label);
  // Callers connect the slider only after it is returned, so nothing emitted while the range is
  // set reaches the bar's signals.
  slider->setRange(low, high);
  into->addWidget(slider);
  return slider;
}

ZarvoCheckBox* ZarvoMaskingBrushOptionsBar::makeCheckBox(QBoxLayout* into, const QString& name, const QString& text) {
  auto* box = new ZarvoCheckBox(into->parentWidget());
  box->setObjectName(name);
  box->setText(text);
  into->addWidget(box);
  return box;
}

// An override can replace the size table and these ranges. The five ranges equal those given to
// makeSlider, whereas the size table is set nowhere else. Smart threshold and transition are not
// touched and keep their 0 to 100.
void ZarvoMaskingBrushOptionsBar::setupBrushSizes() {
  fSize->setSteppedValues(brushSizeSteps(), 0);
  fFeather->setRange(0, 100);
  fOpacity->setRange(1, 100);
  fFlow->setRange(1, 100);
  fAngle->setRange(-180, 180);
  fSpacing->setRange(1, 100);
}

void ZarvoMaskingBrushOptionsBar::setBrushModeAndBlockSignals(quint32 mode) {
  if (mode != kModePaintIn && mode != kModePaintOut) return;
  // Checking a button of the group emits nothing the bar listens to (it listens to clicks).
  fPaintIn->setChecked(mode == kModePaintIn);
  // An exclusive group refuses to uncheck its checked button. On a change from Paint In to Paint
  // Out the line above thus has no effect, and it is checking fPaintOut here that makes the group
  // release fPaintIn.
  fPaintOut->setChecked(mode == kModePaintOut);
}

// Calls the control directly, since ShowValue takes the plain slider type and not the stepped one.
void ZarvoMaskingBrushOptionsBar::setBrushSizeAndBlockSignals(int value) { fSize->setValueAndBlockSignals(value); }
void ZarvoMaskingBrushOptionsBar::setBrushFeatherAndBlockSignals(int value) { ShowValue(fFeather, value); }
void ZarvoMaskingBrushOptionsBar::setBrushOpacityAndBlockSignals(int value) { ShowValue(fOpacity, value); }
void ZarvoMaskingBrushOptionsBar::setBrushFlowAndBlockSignals(int value) { ShowValue(fFlow, value); }
void ZarvoMaskingBrushOptionsBar::setBrushAngleAndBlockSignals(int value) { ShowValue(fAngle, value); }
void ZarvoMaskingBrushOptionsBar::setBrushSpacingAndBlockSignals(int value) { ShowValue(fSpacing, value); }
void ZarvoMaskingBrushOptionsBar::setDovraBrushTransitionAndBlockSignals(int value) { ShowValue(fTransition, value); }
void ZarvoMaskingBrushOptionsBar::setDovraBrushThresholdAndBlockSignals(int value) { ShowValue(fThreshold, value); }
// As the signal is blocked, nobody listening to brushSpacingEnabledChanged hears of this change. A
// caller that wants the slider to follow the switch must also call setBrushSpacingEnabled.
void ZarvoMaskingBrushOptionsBar::setBrushSpacingCheckBoxAndBlockSignals(Qt::CheckState state) {
  ShowChecked(fSpacingOn, state);
}
void ZarvoMaskingBrushOptionsBar::setBrushSizeWacomStateAndBlockSignals(Qt::CheckState state) {
  ShowChecked(fWacomSize, state);
}
void ZarvoMaskingBrushOptionsBar::setBrushOpacityWacomStateAndBlockSignals(Qt::CheckState state) {
  ShowChecked(fWacomOpacity, state);
}
void ZarvoMaskingBrushOptionsBar::setDovraBrushStateAndBlockSignals(Qt::CheckState state) { ShowChecked(fDovra, state); }
void ZarvoMaskingBrushOptionsBar::setBrushSpacingEnabled(bool on) { fSpacing->setEnabled(on); }
void ZarvoMaskingBrushOptionsBar::setEraseModeCheckBoxEnabled(bool on) { fEraseMode->setEnabled(on); }
void ZarvoMaskingBrushOptionsBar::setResetButtonToolTip(const QString& text) { fReset->setToolTip(text); }
void ZarvoMaskingBrushOptionsBar::setInvertButtonToolTip(const QString& text) { fInvert->setToolTip(text); }
