// The quick mask tool's option bar.
#include "PCQuickMaskOptionsBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "ZarvoCheckBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoToolButton.h"

PCQuickMaskOptionsBar::PCQuickMaskOptionsBar(QWidget* parent) : ZarvoToolOptionsBar(parent) {
  setObjectName(QStringLiteral("PTq2"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(6);
  fKeep = makeButton(QStringLiteral("quickMaskKeep"), tr("Keep"), true);
  fDrop = makeButton(QStringLiteral("quickMaskDrop"), tr("Drop"), true);
  fSize = makeSlider(QStringLiteral("quickMaskSize"), tr("Size"), 1, 500);
  fWacomSize = new ZarvoCheckBox(this);
  fWacomSize->setObjectName(QStringLiteral("quickMaskWacomSize"));
  fWacomSize->setText(tr("Pressure Adjusts Size"));
  fWacomSize->setToolTip(tr("A pen's pressure sets the brush size along the stroke"));
  fReset = makeButton(QStringLiteral("quickMaskReset"), tr("Reset"), false);
  fApply = makeButton(QStringLiteral("quickMaskApply"), tr("Apply"), false);
  fDone = makeButton(QStringLiteral("quickMaskDone"), tr("Done"), false);
  fOpacity = makeSlider(QStringLiteral("quickMaskOpacity"), tr("Overlay"), 0, 100);
  fRefineEdge = new QCheckBox(tr("Refine Edge"), this);
  fRefineEdge->setObjectName(QStringLiteral("quickMaskRefineEdge"));
  fShowHUD = new QCheckBox(tr("Show Panel"), this);
  fShowHUD->setObjectName(QStringLiteral("quickMaskShowHUD"));
  fNote = new QLabel(this);
  fNote->setObjectName(QStringLiteral("quickMaskNote"));
  // Whatever room is left is the note's, on two lines where one is too short.
  fNote->setWordWrap(true);
  for (QWidget* w : std::initializer_list<QWidget*>{fKeep, fDrop}) row->addWidget(w);
  row->addWidget(fSize, 1);
  row->addWidget(fWacomSize);
  for (QWidget* w : std::initializer_list<QWidget*>{fReset, fApply, fDone}) row->addWidget(w);
  row->addWidget(fOpacity, 1);
  row->addWidget(fRefineEdge);
  row->addWidget(fShowHUD);
  row->addWidget(fNote, 2);
  connect(fKeep, &ZarvoToolButton::clicked, this, [this] { emit keepChosen(true); });
  connect(fDrop, &ZarvoToolButton::clicked, this, [this] { emit keepChosen(false); });
  // The brush follows the size on every step of a drag, not only where it settles.
  connect(fSize, &ZarvoHSliderEditWidget::valueChanging, this, &PCQuickMaskOptionsBar::sizeChanged);
  connect(fSize, &ZarvoHSliderEditWidget::valueChanged, this, &PCQuickMaskOptionsBar::sizeChanged);
  connect(fReset, &ZarvoToolButton::clicked, this, &PCQuickMaskOptionsBar::resetClicked);
  connect(fApply, &ZarvoToolButton::clicked, this, &PCQuickMaskOptionsBar::applyClicked);
  connect(fDone, &ZarvoToolButton::clicked, this, &PCQuickMaskOptionsBar::doneClicked);
  connect(fOpacity, &ZarvoHSliderEditWidget::valueChanged, this, &PCQuickMaskOptionsBar::opacityChanged);
  // The overlay's caption double-clicked gives its default, half strength.
  connect(fOpacity, &ZarvoHSliderEditWidget::labelDoubleClicked, this, [this] { fOpacity->setValue(50); });
  connect(fRefineEdge, &QCheckBox::clicked, this, &PCQuickMaskOptionsBar::refineEdgeChanged);
  connect(fShowHUD, &QCheckBox::clicked, this, &PCQuickMaskOptionsBar::showHUDChanged);
  connect(fWacomSize, &QCheckBox::stateChanged, this, &PCQuickMaskOptionsBar::brushSizeWacomStateChanged);
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
    HMPlaceTrace::watch(fWacomSize, QStringLiteral("edit: quick mask bar quickMaskWacomSize"));
  }
}

PCQuickMaskOptionsBar::~PCQuickMaskOptionsBar() = default;

ZarvoHSliderEditWidget* PCQuickMaskOptionsBar::makeSlider(const QString& name, const QString& label, int low,
                                                           int high) {
  auto* slider = new ZarvoHSliderEditWidget(this);
  slider->setObjectName(name);
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(slider, QStringLiteral("edit: quick mask bar %1").arg(name));
    HMPlaceTrace::watch(static_cast<QWidget*>(slider->lineEdit()), QStringLiteral("edit: quick mask bar %1Edit").arg(name));
  }
  // A value typed and entered gives the keys back to the module.
  connect(slider->lineEdit(), &QLineEdit::editingFinished, slider->lineEdit(), &QWidget::clearFocus);
  slider->setLabelText(label);
  slider->setRange(low, high);
  slider->setMinimumWidth(110);
  return slider;
}

ZarvoToolButton* PCQuickMaskOptionsBar::makeButton(const QString& name, const QString& text, bool checkable) {
  auto* button = new ZarvoToolButton(this);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(text);
  button->setCheckable(checkable);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(button, QStringLiteral("edit: quick mask bar %1").arg(name));
  return button;
}

void PCQuickMaskOptionsBar::updateQuickMaskControls(bool keep, int size, bool canApply, bool canComplete, bool canReset,
                                           int opacity, bool refineEdge, bool showHUD, const QString& note) {
  fKeep->setChecked(keep);
  fDrop->setChecked(!keep);
  fSize->setValueAndBlockSignals(size);
  fApply->setEnabled(canApply);
  fDone->setEnabled(canComplete);
  fReset->setEnabled(canReset);
  fOpacity->setValueAndBlockSignals(opacity);
  const QSignalBlocker a(fRefineEdge), b(fShowHUD);
  fRefineEdge->setChecked(refineEdge);
  fShowHUD->setChecked(showHUD);
  fNote->setText(note);
  fNote->setVisible(!note.isEmpty());
}

void PCQuickMaskOptionsBar::setBrushSizeWacomStateAndBlockSignals(Qt::CheckState state) {
  const QSignalBlocker blocker(fWacomSize);
  fWacomSize->setCheckState(state == Qt::Checked ? Qt::Checked : Qt::Unchecked);
}
