// The AI quick mask tool's option bar.
#include "PCOptionsBarAIQuickMask.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "HMEmitterTypes.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "ZarvoBrushModeComboBox.h"
#include "ZarvoFlowLayout.h"
#include "ZarvoToolButton.h"

// Builds a wrapping row of buttons, a mode box and a note, and turns their clicks into the bar's
// own signals. The bar holds no tool state: a click only announces a wish, and the display is
// settled when updateAIQuickMaskControls or setPaintOut is called with the actual state. Add and
// Remove are two separate checkable buttons that updateAIQuickMaskControls keeps opposite.
PCOptionsBarAIQuickMask::PCOptionsBarAIQuickMask(QWidget* parent) : ZarvoToolOptionsBar(parent) {
  setObjectName(QStringLiteral("AIqm"));
  // The row goes on in further rows when the window's middle is narrow: no control is cut.
  auto* row = new ZarvoFlowLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(8);
  fAdd = makeButton(QStringLiteral("aiQuickMaskAdd"), tr("Add"), true);
  fRemove = makeButton(QStringLiteral("aiQuickMaskRemove"), tr("Remove"), true);
  fReset = makeButton(QStringLiteral("aiQuickMaskReset"), tr("Reset"), false);
  fCancel = makeButton(QStringLiteral("aiQuickMaskCancel"), tr("Cancel"), false);
  fDone = makeButton(QStringLiteral("aiQuickMaskDone"), tr("Done"), false);
  auto* modeLabel = new QLabel(tr("Mode"), this);
  fMode = new ZarvoBrushModeComboBox(this);
  fMode->setObjectName(QStringLiteral("aiQuickMaskMode"));
  fMode->addBrushMode(tr("Paint In"), kQVBrushModePaintIn);
  fMode->addBrushMode(tr("Paint Out"), kQVBrushModePaintOut);
  fMode->setToolTip(tr("Paint In: the mask is the parts picked. Paint Out: it is all but them."));
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(fMode, QStringLiteral("edit: ai quick mask bar aiQuickMaskMode"));
  fNote = new QLabel(this);
  fNote->setObjectName(QStringLiteral("aiQuickMaskNote"));
  for (QWidget* w : std::initializer_list<QWidget*>{fAdd, fRemove, modeLabel, fMode, fReset, fCancel, fDone, fNote})
    row->addWidget(w);
  row->addStretch(1);
  // The value sent is fixed rather than read from the button. A click on a checked Add unchecks it
  // but still announces adding, and the next updateAIQuickMaskControls sets the pair right.
  connect(fAdd, &ZarvoToolButton::clicked, this, [this] { emit addingChosen(true); });
  connect(fRemove, &ZarvoToolButton::clicked, this, [this] { emit addingChosen(false); });
  connect(fMode, &ZarvoBrushModeComboBox::brushModeChosen, this,
          [this](int mode) { emit paintOutChosen(mode == int(kQVBrushModePaintOut)); });
  connect(fReset, &ZarvoToolButton::clicked, this, &PCOptionsBarAIQuickMask::resetClicked);
  connect(fCancel, &ZarvoToolButton::clicked, this, &PCOptionsBarAIQuickMask::cancelClicked);
  connect(fDone, &ZarvoToolButton::clicked, this, &PCOptionsBarAIQuickMask::doneClicked);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
}

PCOptionsBarAIQuickMask::~PCOptionsBarAIQuickMask() = default;

// The new button is a child of the bar, which deletes it; the constructor places it in the row
// afterwards.
ZarvoToolButton* PCOptionsBarAIQuickMask::makeButton(const QString& name, const QString& text, bool checkable) {
  auto* button = new ZarvoToolButton(this);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(text);
  button->setCheckable(checkable);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(button, QStringLiteral("edit: ai quick mask bar %1").arg(name));
  return button;
}

void PCOptionsBarAIQuickMask::updateAIQuickMaskControls(bool adding, bool running, bool canComplete,
                                                        const QString& note) {
  // setChecked does not emit clicked, the signal the constructor listens to, so showing the state
  // sends no addingChosen.
  fAdd->setChecked(adding);
  fRemove->setChecked(!adding);
  fReset->setEnabled(canComplete);
  fCancel->setEnabled(running);
  fDone->setEnabled(canComplete);
  fNote->setText(note);
  // A hidden label takes no place in the layout, so an empty note leaves no gap.
  fNote->setVisible(!note.isEmpty());
}

void PCOptionsBarAIQuickMask::setPaintOut(bool paintOut) {
  // The blocking setter keeps brushModeChosen, and with it paintOutChosen, from firing when the
  // mode is set from outside.
  fMode->setBrushModeAndBlockSignals(paintOut ? kQVBrushModePaintOut : kQVBrushModePaintIn);
}
