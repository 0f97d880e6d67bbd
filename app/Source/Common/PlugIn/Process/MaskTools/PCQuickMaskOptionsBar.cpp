// The quick mask tool's option bar.
#include "PCQuickMaskOptionsBar.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "ZarvoCheckBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoToolButton.h"

PCQuickMaskOptionsBar::PCQuickMaskOptionsBar(QWidget* parent) : ZarvoQuickMaskOptionsBar2(parent) {
  setObjectName(QStringLiteral("PTq2"));
  PCQuickMaskOptionsBar::setupBrushSizes();
  fNote = new QLabel(this);
  fNote->setObjectName(QStringLiteral("quickMaskNote"));
  // Whatever room is left is the note's, on two lines where one is too short.
  fNote->setWordWrap(true);
  row()->addWidget(fNote, 2);
  // The overlay's caption double-clicked gives its default, half strength.
  connect(overlayOpacitySlider(), &ZarvoHSliderEditWidget::labelDoubleClicked, this,
          [this] { overlayOpacitySlider()->setValue(50); });
  for (ZarvoHSliderEditWidget* slider : {brushSizeWidget(), overlayOpacitySlider()}) {
    // A value typed and entered gives the keys back to the module (undo, the brush keys).
    connect(slider->lineEdit(), &QLineEdit::editingFinished, slider->lineEdit(), &QWidget::clearFocus);
    if (HMUtils::startupTraceEnabled()) {
      HMPlaceTrace::watch(slider, QStringLiteral("edit: quick mask bar %1").arg(slider->objectName()));
      HMPlaceTrace::watch(static_cast<QWidget*>(slider->lineEdit()),
                          QStringLiteral("edit: quick mask bar %1Edit").arg(slider->objectName()));
    }
  }
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
    for (QWidget* w : std::initializer_list<QWidget*>{keepButton(), dropButton(), resetButton(), applyButton(),
                                                      doneButton(), brushSizeWacomCheckBox()})
      HMPlaceTrace::watch(w, QStringLiteral("edit: quick mask bar %1").arg(w->objectName()));
  }
}

PCQuickMaskOptionsBar::~PCQuickMaskOptionsBar() = default;

void PCQuickMaskOptionsBar::setupBrushSizes() {
  ZarvoQuickMaskOptionsBar2::setupBrushSizes();
  setBrushSizeAndBlockSignals(kDefaultSize);
}

void PCQuickMaskOptionsBar::updateQuickMaskControls(bool keep, int size, bool canApply, bool canComplete, bool canReset,
                                                    int opacity, bool refineEdge, bool showHUD, const QString& note) {
  setBrushModeAndBlockSignals(keep ? kModeKeep : kModeDrop);
  setBrushSizeAndBlockSignals(size);
  applyButton()->setEnabled(canApply);
  doneButton()->setEnabled(canComplete);
  resetButton()->setEnabled(canReset);
  setOverlayOpacityAndBlockSignals(opacity);
  setRefineEdgeAndBlockSignals(refineEdge);
  setShowHUDAndBlockSignals(showHUD);
  fNote->setText(note);
  fNote->setVisible(!note.isEmpty());
}
