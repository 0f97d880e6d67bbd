// The mask bug tool's option bar.
#include "PCMaskBugOptionsBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>

#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IPCMaskBug.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoToolButton.h"

PCMaskBugOptionsBar::PCMaskBugOptionsBar(IQVModuleCtrlr* module, QWidget* parent)
    : KTZMaskBugOptionsBar(parent), fModule(module) {
  setObjectName(QStringLiteral("PTb2"));
  // Each entry carries its preset's number, which is what the tool is told.
  for (int preset = kKTZMaskBugPresetNone; preset <= kKTZMaskBugPresetCount; ++preset)
    bugPresetPopup()->setItemData(preset, preset);
  opacityWidget()->setValueAndBlockSignals(100);
  setColorRangeMaskValueAndBlockSignals(40);
  setStampPresetButtonVisible(HMSettings::sharedInstance()->isMaskingBugStampPresetButtonVisible());

  connect(this, &ZarvoMaskingBugOptionsBar::bugPresetChangedSignal, this, &PCMaskBugOptionsBar::onBugPresetChanged);
  connect(this, &ZarvoMaskingBugOptionsBar::opacityChangingSignal, this, &PCMaskBugOptionsBar::onOpacitySliderChanging);
  connect(this, &ZarvoMaskingBugOptionsBar::opacityChangedSignal, this, &PCMaskBugOptionsBar::onOpacitySliderChanged);
  connect(this, &ZarvoMaskingBugOptionsBar::edgeFeatherChangingSignal, this,
          &PCMaskBugOptionsBar::onFeatherSliderChanging);
  connect(this, &ZarvoMaskingBugOptionsBar::edgeFeatherChangedSignal, this,
          &PCMaskBugOptionsBar::onFeatherSliderChanged);
  // A shape only highlighted in the open popup changes nothing: shown, a shape never chosen
  // would leave the mask changed without a step.
  connect(this, &ZarvoMaskingBugOptionsBar::bugShapeChangedSignal, this, &PCMaskBugOptionsBar::onBugShapePopupChanged);
  connect(this, &ZarvoMaskingBugOptionsBar::stampPresetClickedSignal, this,
          &PCMaskBugOptionsBar::stampBugPresetClickedSlot);
  connect(this, &ZarvoMaskingBugOptionsBar::resetClickedSignal, this, &PCMaskBugOptionsBar::onResetMaskClickedSlot);
  connect(this, &ZarvoMaskingBugOptionsBar::addBugSignal, this, &PCMaskBugOptionsBar::onAddBug);
  connect(this, &ZarvoMaskingBugOptionsBar::deleteBugSignal, this, &PCMaskBugOptionsBar::onDeleteBug);
  connect(this, &ZarvoMaskingBugOptionsBar::invertClickedSignal, this, &PCMaskBugOptionsBar::onInvertMask);
  connect(this, &ZarvoMaskingBugOptionsBar::colorRangeMaskEnabledChangedSignal, this,
          &PCMaskBugOptionsBar::colorRangeMaskEnabledChangedSlot);
  connect(this, &ZarvoMaskingBugOptionsBar::colorRangeMaskValueChangingSignal, this,
          &PCMaskBugOptionsBar::colorRangeMaskValueChangingSlot);
  connect(this, &ZarvoMaskingBugOptionsBar::colorRangeMaskValueChangedSignal, this,
          &PCMaskBugOptionsBar::colorRangeMaskValueChangedSlot);

  const bool traced = HMUtils::startupTraceEnabled();
  for (ZarvoHSliderEditWidget* slider : {opacityWidget(), edgeFeatherWidget(), colorRangeValueWidget()}) {
    // A value typed and entered gives the keys back to the module.
    connect(slider->lineEdit(), &QLineEdit::editingFinished, slider->lineEdit(), &QWidget::clearFocus);
    if (traced) {
      HMPlaceTrace::watch(slider, QStringLiteral("edit: mask bug bar %1").arg(slider->objectName()));
      HMPlaceTrace::watch(static_cast<QWidget*>(slider->lineEdit()),
                          QStringLiteral("edit: mask bug bar %1Edit").arg(slider->objectName()));
    }
  }
  if (traced) {
    for (QWidget* w : std::initializer_list<QWidget*>{addBugButton(), deleteBugButton(), resetButton(), invertButton(),
                                                      stampPresetButton(), colorRangeMaskCheckBox(), bugPresetPopup(),
                                                      bugShapePopup()})
      HMPlaceTrace::watch(w, QStringLiteral("edit: mask bug bar %1").arg(w->objectName()));
    HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
  }
  // No tool yet: nothing to delete or reset.
  deleteBugButton()->setEnabled(false);
  resetButton()->setEnabled(false);
}

PCMaskBugOptionsBar::~PCMaskBugOptionsBar() {
  disconnect(this, nullptr, nullptr, nullptr);
  fTool = nullptr;
  fModule = nullptr;
}

void PCMaskBugOptionsBar::setMaskBugToolCtrlr(IPCMaskBug* tool) {
  fTool = tool;
  updateButtonStates();
}

void PCMaskBugOptionsBar::updateButtonStates() {
  if (!fTool) return;
  const int bugs = fTool->CurrentBugModelSelectorSize();
  addBugButton()->setEnabled(bugs < IPCMaskBug::kMaximumMaskBugsAllowed);
  // Delete removes the selected bug: with none selected it would do nothing.
  deleteBugButton()->setEnabled(bugs > 0 && fTool->hasSelectedBug());
  resetButton()->setEnabled(bugs > 0);
}

void PCMaskBugOptionsBar::updateBugPresetPopup(KTZMaskBugPreset preset) {
  const int index = bugPresetPopup()->findData(int(preset));
  if (index < 0) return;
  const QSignalBlocker blocker(bugPresetPopup());
  bugPresetPopup()->setCurrentIndex(index);
}

void PCMaskBugOptionsBar::updateBugOpacitySlider(int value) { setOpacityAndBlockSignals(value); }
void PCMaskBugOptionsBar::updateBugFeatherSlider(int value) { setEdgeFeatherAndBlockSignals(value); }

void PCMaskBugOptionsBar::updateBugShapePopup(QVPreviewBugShape shape) {
  setBugShapeAndBlockSignals(shape == 0 ? kQVPreviewBugShapeNone : shape);
}

void PCMaskBugOptionsBar::updateColorRangeMaskChecked(bool checked) { setColorRangeMaskCheckedAndBlockSignals(checked); }
void PCMaskBugOptionsBar::updateColorRangeMaskValue(int value) { setColorRangeMaskValueAndBlockSignals(value); }

void PCMaskBugOptionsBar::onBugPresetChanged(int index) {
  if (fTool) fTool->TOBBugPresetChanged(KTZMaskBugPreset(bugPresetPopup()->itemData(index).toInt()));
}

void PCMaskBugOptionsBar::onOpacitySliderChanging(int value) {
  if (fTool) fTool->TOBOpacitySliderChanging(value);
}

void PCMaskBugOptionsBar::onOpacitySliderChanged(int value) {
  if (fTool) fTool->TOBOpacitySliderChanged(value);
}

void PCMaskBugOptionsBar::onFeatherSliderChanging(int value) {
  if (fTool) fTool->TOBFeatherSliderChanging(value);
}

void PCMaskBugOptionsBar::onFeatherSliderChanged(int value) {
  if (fTool) fTool->TOBFeatherSliderChanged(value);
}

void PCMaskBugOptionsBar::onBugShapePopupChanged(QVPreviewBugShape shape) {
  if (fTool) fTool->TOBBugShapePopupChanged(shape);
}

void PCMaskBugOptionsBar::stampBugPresetClickedSlot() {
  if (fTool) fTool->TOBStampBugPresetClicked();
}

void PCMaskBugOptionsBar::onResetMaskClickedSlot() {
  if (fTool) fTool->TOBResetMaskButtonClicked();
}

void PCMaskBugOptionsBar::onAddBug() {
  if (fTool) fTool->TOBAddBugButtonClicked();
}

void PCMaskBugOptionsBar::onDeleteBug() {
  if (fTool) fTool->TOBDeleteBugButtonClicked();
}

void PCMaskBugOptionsBar::onInvertMask() {
  if (fTool) fTool->TOBInvertMaskButtonClicked();
}

void PCMaskBugOptionsBar::colorRangeMaskEnabledChangedSlot(int state) {
  if (fTool) fTool->TOBColorRangeMaskEnabledChanged(state);
}

void PCMaskBugOptionsBar::colorRangeMaskValueChangingSlot(int value) {
  if (fTool) fTool->TOBColorRangeMaskValueChanging(value);
}

void PCMaskBugOptionsBar::colorRangeMaskValueChangedSlot(int value) {
  if (fTool) fTool->TOBColorRangeMaskValueChanged(value);
}

void PCMaskBugOptionsBar::showEvent(QShowEvent* event) {
  KTZMaskBugOptionsBar::showEvent(event);
  updateButtonStates();
}
