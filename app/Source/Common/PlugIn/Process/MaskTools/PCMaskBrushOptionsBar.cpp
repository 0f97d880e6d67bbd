// The brushes' option bar.
#include "PCMaskBrushOptionsBar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleToolCtrlr.h"
#include "PCToolController.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoToolButton.h"

PCMaskBrushOptionsBar::PCMaskBrushOptionsBar(IQVModuleToolCtrlr* tools, QWidget* parent,
                                             IQVModuleToolCtrlr::toolEnumerations tool)
    : ZarvoToolOptionsBar(parent), fTools(tools), fTool(tool) {
  const bool masking = tool == PCToolController::kToolMaskBrush;
  setObjectName(masking ? QStringLiteral("PTm2") : QStringLiteral("retouchBrush"));
  const QString prefix = masking ? QStringLiteral("maskBrush") : QStringLiteral("retouchBrush");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(8);
  auto* modes = new QButtonGroup(this);
  modes->setExclusive(true);
  auto mode = [&](const char* name, const QString& text, QVBrushMode value) {
    auto* button = new ZarvoToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(text);
    button->setCheckable(true);
    modes->addButton(button);
    row->addWidget(button);
    connect(button, &ZarvoToolButton::clicked, this, [this, value] {
      if (fTools) fTools->setToolBrushMode(PCToolController::kToolMaskBrush, value);
    });
    if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(button, QStringLiteral("edit: brush bar %1").arg(name));
    return button;
  };
  if (masking) {
    fPaintIn = mode("maskBrushPaintIn", tr("Paint In"), kQVBrushModePaintIn);
    fPaintOut = mode("maskBrushPaintOut", tr("Paint Out"), kQVBrushModePaintOut);
  }
  fSize = makeSlider(prefix + QStringLiteral("Size"), tr("Size"), 1, 1000);
  fFeather = makeSlider(prefix + QStringLiteral("Feather"), tr("Feather"), 0, 100);
  fOpacity = makeSlider(prefix + QStringLiteral("Opacity"), tr("Opacity"), 1, 100);
  for (ZarvoHSliderEditWidget* slider : {fSize, fFeather, fOpacity}) row->addWidget(slider, 1);
  if (!masking) {
    fVisualizeDust = new QCheckBox(tr("Visualize Dust"), this);
    fVisualizeDust->setObjectName(QStringLiteral("retouchBrushVisualizeDust"));
    fVisualizeDust->setToolTip(tr("Shows sensor dust on the preview"));
    row->addWidget(fVisualizeDust);
    connect(fVisualizeDust, &QCheckBox::toggled, this, [this](bool on) {
      if (auto* tools = dynamic_cast<PCToolController*>(fTools)) tools->setVisualizeDust(on);
    });
    if (HMUtils::startupTraceEnabled())
      HMPlaceTrace::watch(fVisualizeDust, QStringLiteral("edit: brush bar retouchBrushVisualizeDust"));
  }
  row->addStretch(1);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
  auto write = [this](ZarvoHSliderEditWidget* slider,
                      void (IQVModuleToolCtrlr::*set)(IQVModuleToolCtrlr::toolEnumerations, int)) {
    connect(slider, &ZarvoHSliderEditWidget::valueChanged, this, [this, set](int value) {
      if (fTools) (fTools->*set)(fTool, value);
    });
  };
  write(fSize, &IQVModuleToolCtrlr::setToolBrushSize);
  write(fFeather, &IQVModuleToolCtrlr::setToolBrushFeatherSize);
  write(fOpacity, &IQVModuleToolCtrlr::setToolBrushOpacity);
  sync();
}

PCMaskBrushOptionsBar::~PCMaskBrushOptionsBar() = default;

ZarvoHSliderEditWidget* PCMaskBrushOptionsBar::makeSlider(const QString& name, const QString& label, int low,
                                                          int high) {
  auto* slider = new ZarvoHSliderEditWidget(this);
  slider->setObjectName(name);
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(slider, QStringLiteral("edit: brush bar %1").arg(name));
    HMPlaceTrace::watch(static_cast<QWidget*>(slider->lineEdit()), QStringLiteral("edit: brush bar %1Edit").arg(name));
  }
  // A value typed and entered gives the keys back to the module (undo, the brush keys).
  connect(slider->lineEdit(), &QLineEdit::editingFinished, slider->lineEdit(), &QWidget::clearFocus);
  slider->setLabelText(label);
  slider->setRange(low, high);
  slider->setMinimumWidth(160);
  return slider;
}

void PCMaskBrushOptionsBar::sync() {
  if (!fTools) return;
  const IQVModuleToolCtrlr::toolEnumerations brush = fTool;
  if (fPaintIn && fPaintOut) {
    const bool in = fTools->brushMode(brush) == kQVBrushModePaintIn;
    fPaintIn->setChecked(in);
    fPaintOut->setChecked(!in);
  }
  fSize->setValueAndBlockSignals(fTools->toolBrushSize(brush));
  fFeather->setValueAndBlockSignals(fTools->toolBrushFeatherSize(brush));
  fOpacity->setValueAndBlockSignals(fTools->toolBrushOpacity(brush));
  if (fVisualizeDust) {
    const auto* tools = dynamic_cast<PCToolController*>(fTools);
    const QSignalBlocker blocker(fVisualizeDust);
    fVisualizeDust->setChecked(tools && tools->visualizeDust());
  }
}
