// The blur brush's option bar.
#include "PCBlurBrushOptionsBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShowEvent>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IPCBrushModeAmount.h"
#include "IQVModuleToolCtrlr.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"

PCBlurBrushOptionsBar::PCBlurBrushOptionsBar(IPCBrushModeAmount* tool, IQVModuleToolCtrlr* tools, QWidget* parent)
    : ZarvoCleanupToolsOptionsBar(
          {{tr("Remove"), kQVBrushModePaintOut}, {tr("Restore"), kQVBrushModePaintIn}, {tr("Both"), kQVBrushModeErase}},
          QStringLiteral("blur"), parent),
      fTool(tool),
      fTools(tools) {
  setObjectName(QStringLiteral("P2bb"));
  setResetVisible(false);
  modeComboBox()->setToolTip(tr("Choose to remove or restore edge pixels (Shift X)"));
  brushSizeWidget()->setToolTip(tr("Adjust the size of the tool ([])"));
  amountWidget()->setToolTip(tr("Adjust the amount of the bluring (alt [])"));
  brushSizeWidget()->setDefaultValue(kDefaultSize);
  amountWidget()->setDefaultValue(kDefaultAmount);
  connect(this, &ZarvoCleanupToolsOptionsBar::modeChanged, this, [this](int index) {
    if (current()) fTool->setOptionsMode(static_cast<QVBrushMode>(indexToMode(index)));
  });
  auto size = [this](int value) {
    if (current()) fTools->setToolBrushSize(kBlurTool, value);
  };
  connect(this, &ZarvoCleanupToolsOptionsBar::brushSizeChanging, this, size);
  connect(this, &ZarvoCleanupToolsOptionsBar::brushSizeChanged, this, size);
  auto amount = [this](int value) {
    if (current()) fTool->setOptionsAmount(value);
  };
  connect(this, &ZarvoCleanupToolsOptionsBar::amountChanging, this, amount);
  connect(this, &ZarvoCleanupToolsOptionsBar::amountChanged, this, amount);
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
    HMPlaceTrace::watch(modeComboBox(), QStringLiteral("edit: brush bar blurMode"));
    for (QLineEdit* edit : {brushSizeWidget()->lineEdit(), static_cast<QLineEdit*>(amountWidget()->lineEdit())})
      HMPlaceTrace::watch(edit, QStringLiteral("edit: brush bar %1").arg(edit->objectName()));
  }
  // A value typed and entered gives the keys back to the module (undo, the brush keys).
  for (QLineEdit* edit : {brushSizeWidget()->lineEdit(), static_cast<QLineEdit*>(amountWidget()->lineEdit())})
    connect(edit, &QLineEdit::editingFinished, edit, &QWidget::clearFocus);
}

PCBlurBrushOptionsBar::~PCBlurBrushOptionsBar() = default;

bool PCBlurBrushOptionsBar::current() const { return fTool && fTools && fTools->currentTool() == kBlurTool; }

void PCBlurBrushOptionsBar::updateControls() {
  if (!current()) return;
  setBrushModeIndexAndBlockSignals(modeToIndex(quint32(fTool->optionsMode())));
  setBrushSizeAndBlockSignals(fTools->toolBrushSize(kBlurTool));
  setAmountAndBlockSignals(fTool->optionsAmount());
}

void PCBlurBrushOptionsBar::showEvent(QShowEvent* event) {
  ZarvoCleanupToolsOptionsBar::showEvent(event);
  updateControls();
}
