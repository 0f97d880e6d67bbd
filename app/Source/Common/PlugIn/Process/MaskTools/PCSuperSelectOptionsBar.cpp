// The super select tool's option bar.
#include "PCSuperSelectOptionsBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "ZarvoComboBox.h"
#include "ZarvoToolButton.h"

PCSuperSelectOptionsBar::PCSuperSelectOptionsBar(QWidget* parent) : ZarvoToolOptionsBar(parent) {
  setObjectName(QStringLiteral("P2ss"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(8);
  fNote = new QLabel(this);
  fNote->setObjectName(QStringLiteral("superSelectNote"));
  fAdd = makeButton(QStringLiteral("superSelectAdd"), tr("Add"));
  fAdd->setToolTip(tr("Add a local adjustment masked to the parts picked"));
  fDone = makeButton(QStringLiteral("superSelectDone"), tr("Done"));
  auto* modeLabel = new QLabel(tr("Mode"), this);
  fMode = new ZarvoComboBox(this);
  fMode->setObjectName(QStringLiteral("superSelectMode"));
  fMode->addItem(tr("Paint In"));
  fMode->addItem(tr("Paint Out"));
  fMode->setToolTip(tr("Paint In: the adjustment on the parts picked. Paint Out: on all but them."));
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(fMode, QStringLiteral("edit: super select bar superSelectMode"));
  row->addWidget(fNote);
  row->addWidget(modeLabel);
  row->addWidget(fMode);
  row->addWidget(fAdd);
  row->addWidget(fDone);
  row->addStretch(1);
  connect(fAdd, &ZarvoToolButton::clicked, this, &PCSuperSelectOptionsBar::addClicked);
  connect(fDone, &ZarvoToolButton::clicked, this, &PCSuperSelectOptionsBar::doneClicked);
  connect(fMode, &QComboBox::activated, this, [this](int index) { emit paintOutChosen(index == 1); });
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
}

PCSuperSelectOptionsBar::~PCSuperSelectOptionsBar() = default;

ZarvoToolButton* PCSuperSelectOptionsBar::makeButton(const QString& name, const QString& text) {
  auto* button = new ZarvoToolButton(this);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(text);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(button, QStringLiteral("edit: super select bar %1").arg(name));
  return button;
}

void PCSuperSelectOptionsBar::updateSuperSelectControls(bool running, bool canAdd, int picked, bool paintOut,
                                                        const QString& note) {
  fAdd->setEnabled(canAdd);
  {
    const QSignalBlocker quiet(fMode);
    fMode->setCurrentIndex(paintOut ? 1 : 0);
  }
  fDone->setEnabled(true);
  if (!note.isEmpty())
    fNote->setText(note);
  else if (!running)
    fNote->clear();
  else
    fNote->setText(picked == 0 ? tr("Click the parts of the photo to select") : tr("%n part(s) selected", nullptr, picked));
}
