// The layer options row.
#include "QVCoreStackPaneLayerOptionsWidget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "QVCoreStackPaneLayer.h"
#include "QVCoreStackPaneLayerCtrlr.h"
#include "QVCoreStackLayer.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"

// Wires the slider to whichever pane is selected when a signal arrives. A drag passes through
// setBlendingOpacityChanging, a finished value through setBlendingOpacityChanged, so the pane can
// tell a preview from a commit.
QVCoreStackPaneLayerOptionsWidget::QVCoreStackPaneLayerOptionsWidget(QWidget* parent)
    : QWidget(parent), fSlider(new ZarvoHSliderEditWidget(this)) {
  setObjectName(QStringLiteral("QVCoreStackPaneLayerOptionsWidget"));
  resize(209, 44);
  setWindowTitle(QCoreApplication::translate("QVCoreStackPaneLayerOptionsWidget", "Form"));
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(2);
  layout->setContentsMargins(6, 4, 6, 4);
  fSlider->setObjectName(QStringLiteral("opacitySlider"));
  fSlider->setRange(0, 100);
  fSlider->setValueAndBlockSignals(100);
  fSlider->setLabelText(QCoreApplication::translate("QVCoreStackPaneLayerOptionsWidget", "Opacity"));
  fSlider->setToolTip(QCoreApplication::translate("QVCoreStackPaneLayerOptionsWidget", "Adjust the layer opacity"));
  fSlider->setLabelObjectName(QStringLiteral("mOpacityLabel"));
  layout->addWidget(fSlider);
  // Read back from the slider after it was set to 100, so a double click on the label returns to
  // the full opacity set above.
  fResetValue = fSlider->value();
  // The pane is looked up on each signal and not captured, so a change of selection needs no
  // reconnecting. Without a layer controller or a selected pane the value is dropped.
  connect(fSlider, &ZarvoHSliderEditWidgetBase::valueChanging, this, [this](int value) {
    if (QVCoreStackPaneLayer* pane = fLayerCtrlr ? fLayerCtrlr->getSelectedPane() : nullptr)
      pane->setBlendingOpacityChanging(value);
  });
  connect(fSlider, &ZarvoHSliderEditWidgetBase::valueChanged, this, &QVCoreStackPaneLayerOptionsWidget::setOpacityValue);
  // The reset takes the same path as a committed value; this handler does not move the slider
  // itself.
  connect(
      fSlider, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this, [this] { setOpacityValue(fResetValue); },
      Qt::DirectConnection);
  fSlider->label()->setPressHoldEnabled(true);
  connect(fSlider->label(), &ZarvoLabel::holdLabelPressed, this, &QVCoreStackPaneLayerOptionsWidget::onHoldLabelPressed);
  connect(fSlider->label(), &ZarvoLabel::holdLabelReleased, this, &QVCoreStackPaneLayerOptionsWidget::onHoldLabelReleased);
  // No layer controller is set yet, so this leaves the slider disabled. setLayerCtrlr only stores
  // its pointer, so updateControls has to be called after it to enable the row.
  updateControls();
}

QVCoreStackPaneLayerOptionsWidget::~QVCoreStackPaneLayerOptionsWidget() = default;

void QVCoreStackPaneLayerOptionsWidget::setOpacityValue(int value) {
  if (QVCoreStackPaneLayer* pane = fLayerCtrlr ? fLayerCtrlr->getSelectedPane() : nullptr)
    pane->setBlendingOpacityChanged(value);
}

void QVCoreStackPaneLayerOptionsWidget::onHoldLabelPressed() {
  if (QVCoreStackPaneLayer* pane = fLayerCtrlr ? fLayerCtrlr->getSelectedPane() : nullptr)
    pane->onLayersOpacityLabelHoldPressed();
}

void QVCoreStackPaneLayerOptionsWidget::onHoldLabelReleased() {
  if (QVCoreStackPaneLayer* pane = fLayerCtrlr ? fLayerCtrlr->getSelectedPane() : nullptr)
    pane->onLayersOpacityLabelHoldReleased();
}

void QVCoreStackPaneLayerOptionsWidget::updateControls() {
  if (!fLayerCtrlr) {
    fSlider->setEnabled(false);
    return;
  }
  QVCoreStackPaneLayer* pane = fLayerCtrlr->getSelectedPane();
  // Signals stay blocked, or showing a layer's opacity would come back to the pane as an edit. The
  // cast drops the fraction: 0.757 shows as 75. Without a selected pane or layer the slider keeps
  // its last value.
  if (pane && pane->layer()) fSlider->setValueAndBlockSignals(int(pane->layer()->opacity() * 100.0f));
  // This counts panes, not the selection, so the slider can be enabled while nothing is selected;
  // the handlers then do nothing.
  fSlider->setEnabled(fLayerCtrlr->panesCount() > 0 && fLayerCtrlr->supportLayerOperations());
}

IQVModuleCtrlr* QVCoreStackPaneLayerOptionsWidget::controller() const {
  return fLayerCtrlr ? fLayerCtrlr->controller() : nullptr;
}
