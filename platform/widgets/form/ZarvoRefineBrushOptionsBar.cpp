// The refine brush's bar of the widget set.
#include "ZarvoRefineBrushOptionsBar.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ZarvoCheckBox.h"
#include "ZarvoFlowLayout.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoMaskingBrushOptionsBar.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoToolButton.h"

// Builds the bar and turns its controls' signals into the bar's own. The mode buttons report
// through clicks, each with its code, while the size and pressure controls are forwarded directly.
// The setters go the other way, from the tool to the controls, and emit nothing, so a listener can
// show a new state without hearing it back.
ZarvoRefineBrushOptionsBar::ZarvoRefineBrushOptionsBar(QWidget* parent)
    : ZarvoToolOptionsBar(parent),
      fModes(new QButtonGroup(this)),
      fIn(new ZarvoToolButton(this)),
      fOut(new ZarvoToolButton(this)),
      fSize(new ZarvoSteppedPopupSliderEditWidget(this)),
      fWacomSize(new ZarvoCheckBox(this)) {
  // The row goes on in further rows when the window's middle is narrow: no control is cut.
  auto* row = new ZarvoFlowLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(6);
  fModes->setExclusive(true);
  const struct {
    ZarvoToolButton* button;
    const char* name;
    QString text;
    quint32 mode;
  } modes[] = {{fIn, "refineIn", tr("Refine In"), kModeRefineIn}, {fOut, "refineOut", tr("Refine Out"), kModeRefineOut}};
  for (const auto& m : modes) {
    m.button->setObjectName(QString::fromLatin1(m.name));
    m.button->setText(m.text);
    m.button->setToolTip(m.text);
    m.button->setCheckable(true);
    fModes->addButton(m.button);
    row->addWidget(m.button);
    // Copied by value because the lambda outlives the local table that m refers to.
    const quint32 mode = m.mode;
    connect(m.button, &ZarvoToolButton::clicked, this, [this, mode] { emit brushModeChanged(mode); });
  }
  fSize->setObjectName(QStringLiteral("refineSize"));
  fSize->lineEdit()->setObjectName(QStringLiteral("refineSizeEdit"));
  fSize->lineEdit()->setMaximumWidth(44);
  fSize->setSliderLabelText(tr("Size"));
  row->addWidget(fSize);
  fWacomSize->setObjectName(QStringLiteral("refineWacomSize"));
  fWacomSize->setText(tr("Pressure Sets Size"));
  row->addWidget(fWacomSize);
  row->addStretch(1);
  connect(fSize, &ZarvoSteppedHSliderEditWidgetBase::valueChanging, this, &ZarvoRefineBrushOptionsBar::brushSizeChanging);
  connect(fSize, &ZarvoSteppedHSliderEditWidgetBase::valueChanged, this, &ZarvoRefineBrushOptionsBar::brushSizeChanged);
  connect(fWacomSize, &QCheckBox::stateChanged, this, &ZarvoRefineBrushOptionsBar::brushSizeWacomStateChanged);
  // The class is named because a virtual call made here would not reach a derived override anyway;
  // a derived bar with other steps applies them in its own constructor.
  ZarvoRefineBrushOptionsBar::setupBrushSizes();
}

ZarvoRefineBrushOptionsBar::~ZarvoRefineBrushOptionsBar() = default;

void ZarvoRefineBrushOptionsBar::setupBrushSizes() {
  fSize->setSteppedValues(ZarvoMaskingBrushOptionsBar::brushSizeSteps(), 0);
}

void ZarvoRefineBrushOptionsBar::setBrushSizeAndBlockSignals(int value) { fSize->setValueAndBlockSignals(value); }

void ZarvoRefineBrushOptionsBar::setBrushModeAndBlockSignals(quint32 mode) {
  // The buttons emit on clicks only; an exclusive group must let go to show neither.
  fModes->setExclusive(false);
  // Both buttons are set from the one code: kModeRefineIn checks the first and clears the second,
  // and an unknown code clears both.
  fIn->setChecked(mode == kModeRefineIn);
  fOut->setChecked(mode == kModeRefineOut);
  // From here on a click on one button unchecks the other again.
  fModes->setExclusive(true);
}

void ZarvoRefineBrushOptionsBar::setBrushSizeWacomStateAndBlockSignals(Qt::CheckState state) {
  const QSignalBlocker blocker(fWacomSize);
  // Only a full check counts as on; a partial state is shown as off and so never makes the box
  // three-state.
  fWacomSize->setCheckState(state == Qt::Checked ? Qt::Checked : Qt::Unchecked);
}
