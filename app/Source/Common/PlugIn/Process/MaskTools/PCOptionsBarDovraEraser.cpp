// The eraser's option bar.
#include "PCOptionsBarDovraEraser.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleToolCtrlr.h"
#include "ZarvoPopupSliderEditWidget.h"

// Builds the shared mask brush bar for the eraser, hides two of its sliders and adds a checkbox
// whose state is kept in fLegacy. A toggle writes fLegacy through the connected lambda, while
// sync() goes the other way and shows fLegacy in the box with signals blocked.
PCOptionsBarDovraEraser::PCOptionsBarDovraEraser(IQVModuleToolCtrlr* tools, QWidget* parent)
    : PCMaskBrushOptionsBar(tools, parent, IQVModuleToolCtrlr::kToolEraseBrush,
                            QStringLiteral("PCOptionsBarDovraEraser")) {
  // The fill takes the whole area painted: no feather or opacity of its own.
  featherSlider()->hide();
  opacitySlider()->hide();
  fLegacyBox = new QCheckBox(tr("Legacy Inpainting"), this);
  fLegacyBox->setObjectName(QStringLiteral("inpaintLegacyCheckBox"));
  fLegacyBox->setToolTip(tr("Fills the erased area by the older inpainting method"));
  insertControl(fLegacyBox);
  if (HMUtils::startupTraceEnabled())
    HMPlaceTrace::watch(fLegacyBox, QStringLiteral("edit: brush bar inpaintLegacyCheckBox"));
  connect(fLegacyBox, &QCheckBox::toggled, this, [this](bool on) {
    fLegacy = on;
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: eraser legacy inpaint %1").arg(on ? 1 : 0));
  });
}

PCOptionsBarDovraEraser::~PCOptionsBarDovraEraser() = default;

void PCOptionsBarDovraEraser::sync() {
  PCMaskBrushOptionsBar::sync();
  // The box is null until the constructor has made it, so an earlier call does the base part only.
  if (!fLegacyBox) return;
  const QSignalBlocker blocker(fLegacyBox);
  fLegacyBox->setChecked(fLegacy);
}

void PCOptionsBarDovraEraser::orderOut() {
  // Cleared by hand before sync(), since the blocked box cannot write the flag itself.
  fLegacy = false;
  sync();
}
