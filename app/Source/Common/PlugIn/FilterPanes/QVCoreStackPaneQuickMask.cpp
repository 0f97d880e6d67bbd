// A filter pane's AI mask row: the category picker bound to the row's button and combo.
#include <QToolButton>

#include "HMPlaceTrace.h"
#include "IQVModuleCtrlr.h"
#include "PCAIQuickMaskCategoryViewCtrlr.h"
#include "QVCoreStackOptionsWidget.h"
#include "QVCoreStackPane.h"
#include "ZarvoComboBox.h"

void QVCoreStackPane::insertQuickMaskPicker() {
  if (!fOptionsWidget || !fModuleCtrlr || fQuickMask) return;
  fQuickMask = new PCAIQuickMaskCategoryViewCtrlr();
  if (fQuickMask->initializePopup(fModuleCtrlr, fBundle, fOptionsWidget->aiQuickMaskCategoryButton(),
                                  fOptionsWidget->aiQuickMaskBrushModeCombo())) {
    delete fQuickMask;
    fQuickMask = nullptr;
    return;
  }
  // The picker is made when the masking half opens; a press before that makes it then.
  QToolButton* button = fOptionsWidget->aiQuickMaskCategoryButton();
  connect(button, &QToolButton::pressed, this, [this] {
    QToolButton* categories = fOptionsWidget ? fOptionsWidget->aiQuickMaskCategoryButton() : nullptr;
    if (categories && !categories->menu()) loadQuickMaskPicker();
  });
  HMPlaceTrace::watch(button, QStringLiteral("pane: button mAIQuickMaskCategoryBtn"));
}

void QVCoreStackPane::loadQuickMaskPicker() {
  if (!fQuickMask || !fOptionsWidget || !fOptionsWidget->aiQuickMaskCategoryButton()->isVisibleTo(fOptionsWidget))
    return;
  // The module's target is this pane's bundle, whose layer the picker segments.
  if (fModuleCtrlr && fBundle) fModuleCtrlr->setTargetBundle(fBundle);
  fQuickMask->rebindBundle(fBundle);
  fQuickMask->load();
}

void QVCoreStackPane::reloadQuickMaskPicker() {
  if (!fQuickMask) return;
  // A pane given another bundle (reinitialised) hands it on before the picker reads its mask.
  fQuickMask->rebindBundle(fBundle);
  fQuickMask->reload();
}

void QVCoreStackPane::updateQuickMaskRow() {
  if (!fOptionsWidget) return;
  auto* lumen = fOptionsWidget->findChild<QToolButton*>(QStringLiteral("maskingOptionsLumenButton"));
  fOptionsWidget->setAIQuickMaskRowVisible(fQuickMask && lumen && !lumen->isHidden());
}
