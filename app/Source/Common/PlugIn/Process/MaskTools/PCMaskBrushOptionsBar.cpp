// The brushes' option bar.
#include "PCMaskBrushOptionsBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleToolCtrlr.h"
#include "ZarvoFlowLayout.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSliderPopup.h"
#include "ZarvoIntLineEditBase.h"

PCMaskBrushOptionsBar::PCMaskBrushOptionsBar(IQVModuleToolCtrlr* tools, QWidget* parent,
                                             IQVModuleToolCtrlr::toolEnumerations tool, const QString& name)
    : ZarvoToolOptionsBar(parent), fTools(tools), fTool(tool) {
  setObjectName(name);
  const QString prefix = QStringLiteral("retouchBrush");
  // The row goes on in further rows when the window's middle is narrow: no control is cut.
  auto* row = new ZarvoFlowLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(8);
  fSize = makeSlider(prefix + QStringLiteral("Size"), tr("Size"), 1, 1000);
  fFeather = makeSlider(prefix + QStringLiteral("Feather"), tr("Feather"), 0, 100);
  fOpacity = makeSlider(prefix + QStringLiteral("Opacity"), tr("Opacity"), 1, 100);
  for (ZarvoPopupSliderEditWidget* slider : {fSize, fFeather, fOpacity}) row->addWidget(slider, 1);
  fVisualizeDust = new QCheckBox(tr("Visualize Dust"), this);
  fVisualizeDust->setObjectName(QStringLiteral("retouchBrushVisualizeDust"));
  fVisualizeDust->setToolTip(tr("Shows sensor dust on the preview"));
  row->addWidget(fVisualizeDust);
  connect(fVisualizeDust, &QCheckBox::toggled, this, [this](bool on) {
    if (fTools) fTools->setVisualizeDust(on);
  });
  if (HMUtils::startupTraceEnabled())
    HMPlaceTrace::watch(fVisualizeDust, QStringLiteral("edit: brush bar retouchBrushVisualizeDust"));
  row->addStretch(1);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
  auto write = [this](ZarvoPopupSliderEditWidget* slider,
                      void (IQVModuleToolCtrlr::*set)(IQVModuleToolCtrlr::toolEnumerations, int)) {
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanged, this, [this, set](int value) {
      if (fTools) (fTools->*set)(fTool, value);
    });
  };
  write(fSize, &IQVModuleToolCtrlr::setToolBrushSize);
  write(fFeather, &IQVModuleToolCtrlr::setToolBrushFeatherSize);
  write(fOpacity, &IQVModuleToolCtrlr::setToolBrushOpacity);
  sync();
}

PCMaskBrushOptionsBar::~PCMaskBrushOptionsBar() = default;

ZarvoPopupSliderEditWidget* PCMaskBrushOptionsBar::makeSlider(const QString& name, const QString& label, int low,
                                                              int high) {
  auto* slider = new ZarvoPopupSliderEditWidget(this);
  slider->setObjectName(name);
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(slider, QStringLiteral("edit: brush bar %1").arg(name));
    HMPlaceTrace::watch(static_cast<QWidget*>(slider->lineEdit()), QStringLiteral("edit: brush bar %1Edit").arg(name));
    HMPlaceTrace::watch(static_cast<QWidget*>(slider->popup()->button()), QStringLiteral("edit: brush bar %1Popup").arg(name));
    HMPlaceTrace::watch(static_cast<QWidget*>(slider->slider()), QStringLiteral("edit: brush bar %1Slider").arg(name));
  }
  // A value typed and entered gives the keys back to the module (undo, the brush keys).
  connect(slider->lineEdit(), &QLineEdit::editingFinished, slider->lineEdit(), &QWidget::clearFocus);
  slider->setLabelText(label);
  slider->setRange(low, high);
  slider->setMinimumWidth(160);
  return slider;
}

void PCMaskBrushOptionsBar::insertControl(QWidget* control) {
  auto* row = static_cast<QHBoxLayout*>(layout());
  row->insertWidget(row->indexOf(fVisualizeDust), control);
}

void PCMaskBrushOptionsBar::sync() {
  if (!fTools) return;
  const IQVModuleToolCtrlr::toolEnumerations brush = fTool;
  fSize->setValueAndBlockSignals(fTools->toolBrushSize(brush));
  fFeather->setValueAndBlockSignals(fTools->toolBrushFeatherSize(brush));
  fOpacity->setValueAndBlockSignals(fTools->toolBrushOpacity(brush));
  if (fVisualizeDust) {
    const QSignalBlocker blocker(fVisualizeDust);
    fVisualizeDust->setChecked(fTools && fTools->visualizeDust());
  }
}
