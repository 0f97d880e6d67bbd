// The chisel brush's option bar.
#include "PCChiselBrushOptionsBar.h"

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

PCChiselBrushOptionsBar::PCChiselBrushOptionsBar(IPCBrushModeAmount* tool, IQVModuleToolCtrlr* tools,
                                                 QWidget* parent)
    : ZarvoCleanupToolsOptionsBar({{tr("Remove"), kQVBrushModePaintOut}, {tr("Restore"), kQVBrushModePaintIn}},
                                  QStringLiteral("chisel"), parent),
      fTool(tool),
      fTools(tools) {
  setObjectName(QStringLiteral("P2ch"));
  setResetVisible(false);
  modeComboBox()->setToolTip(tr("Choose to remove or restore edge pixels (Shift X)"));
  brushSizeWidget()->setToolTip(tr("Adjust the size of the tool ([])"));
  amountWidget()->setToolTip(tr("Adjust the amount of the chiseling (alt [])"));
  amountWidget()->setMinimum(kMinimumAmount);
  brushSizeWidget()->setDefaultValue(kDefaultSize);
  amountWidget()->setDefaultValue(kDefaultAmount);
  connect(this, &ZarvoCleanupToolsOptionsBar::modeChanged, this, [this](int index) {
    if (current()) fTool->setOptionsMode(static_cast<QVBrushMode>(indexToMode(index)));
  });
  auto size = [this](int value) {
    if (current()) fTools->setToolBrushSize(kChiselTool, value);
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
    HMPlaceTrace::watch(modeComboBox(), QStringLiteral("edit: brush bar chiselMode"));
    for (QLineEdit* edit : {brushSizeWidget()->lineEdit(), static_cast<QLineEdit*>(amountWidget()->lineEdit())})
      HMPlaceTrace::watch(edit, QStringLiteral("edit: brush bar %1").arg(edit->objectName()));
  }
  // A value typed and entered gives the keys back to the module (undo, the brush keys).
  for (QLineEdit* edit : {brushSizeWidget()->lineEdit(), static_cast<QLineEdit*>(amountWidget()->lineEdit())})
    connect(edit, &QLineEdit::editingFinished, edit, &QWidget::clearFocus);
}

PCChiselBrushOptionsBar::~PCChiselBrushOptionsBar() = default;

bool PCChiselBrushOptionsBar::current() const { return fTool && fTools && fTools->currentTool() == kChiselTool; }

void PCChiselBrushOptionsBar::updateControls() {
  if (!current()) return;
  setBrushModeIndexAndBlockSignals(modeToIndex(quint32(fTool->optionsMode())));
  setBrushSizeAndBlockSignals(fTools->toolBrushSize(kChiselTool));
  setAmountAndBlockSignals(fTool->optionsAmount());
}

void PCChiselBrushOptionsBar::showEvent(QShowEvent* event) {
  ZarvoCleanupToolsOptionsBar::showEvent(event);
  updateControls();
}
