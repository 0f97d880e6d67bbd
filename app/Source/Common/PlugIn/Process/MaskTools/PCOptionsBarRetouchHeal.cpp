// The healing brush's option bar.
#include "PCOptionsBarRetouchHeal.h"

#include <QSignalBlocker>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleToolCtrlr.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"

PCOptionsBarRetouchHeal::PCOptionsBarRetouchHeal(IQVModuleToolCtrlr* tools, QWidget* parent)
    : PCMaskBrushOptionsBar(tools, parent, IQVModuleToolCtrlr::kToolHealingBrush,
                            QStringLiteral("PCOptionsBarRetouchHeal")),
      fHealTools(tools) {
  auto* label = new ZarvoLabel(this);
  label->setObjectName(QStringLiteral("mHealModeLabel"));
  label->setText(tr("Mode"));
  label->setToolTip(tr("Set the healing stroke mode"));
  fMode = new ZarvoComboBox(this);
  fMode->setObjectName(QStringLiteral("mHealModeComboBox"));
  fMode->setToolTip(tr("Set the healing stroke mode"));
  fMode->setMinimumHeight(22);
  fMode->addItems({tr("Heal"), tr("Stamp"), tr("Copy"), tr("Move")});
  insertControl(label);
  insertControl(fMode);
  if (HMUtils::startupTraceEnabled())
    HMPlaceTrace::watch(fMode, QStringLiteral("edit: brush bar mHealModeComboBox"));
  connect(fMode, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (fHealTools) fHealTools->setHealMode(index);
  });
  sync();
}

PCOptionsBarRetouchHeal::~PCOptionsBarRetouchHeal() = default;

void PCOptionsBarRetouchHeal::sync() {
  PCMaskBrushOptionsBar::sync();
  if (!fMode || !fHealTools) return;
  const QSignalBlocker blocker(fMode);
  fMode->setCurrentIndex(fHealTools->healMode());
}

void PCOptionsBarRetouchHeal::setHealMode(int index) {
  if (index >= 0 && index < fMode->count()) fMode->setCurrentIndex(index);
}

int PCOptionsBarRetouchHeal::healMode() const { return fMode->currentIndex(); }
