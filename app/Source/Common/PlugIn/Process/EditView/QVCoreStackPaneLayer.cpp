// The layer pane.
#include "QVCoreStackPaneLayer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>

#include "PCController.h"
#include "QVCoreStackBlendModes.h"
#include "QVCoreStackLayer.h"
#include "ZarvoComboBox.h"

// Shows one layer and sends edits of it to the edit controller. Edits travel from the widgets
// through the controller to the layer, and reload() brings the layer's values back with the
// widgets' signals blocked, so that showing a value is not taken for an edit. The Changing methods
// only preview a value, while the Changed ones commit it and reload. Layer and controller are
// borrowed and have to be set first: without either, edits are dropped.
QVCoreStackPaneLayer::QVCoreStackPaneLayer(QWidget* parent)
    : QWidget(parent),
      fVisible(new QCheckBox(this)),
      fName(new QLineEdit(this)),
      fMode(new ZarvoComboBox(this)),
      fMask(new QLabel(this)) {
  setObjectName(QStringLiteral("QVCoreStackPaneLayer"));
  setWindowTitle(QCoreApplication::translate("QVCoreStackPaneLayer", "Layer"));
  auto* row = new QHBoxLayout(this);
  row->setObjectName(QStringLiteral("formLayout"));
  row->setContentsMargins(6, 2, 6, 2);
  row->setSpacing(4);
  fVisible->setObjectName(QStringLiteral("layerVisibleCheckBox"));
  fVisible->setToolTip(QCoreApplication::translate("QVCoreStackPaneLayer", "Show or hide the layer"));
  fName->setObjectName(QStringLiteral("layerNameEdit"));
  fMode->setObjectName(QStringLiteral("layerBlendModeComboBox"));
  // Each entry carries its mode's code as item data, so edits and blendMode() depend on the code
  // and not on the entry's place.
  for (int i = 0; i < QVCoreStackBlendModes::count(); ++i)
    fMode->addItem(QCoreApplication::translate("QVCoreStackOptionsWidget", QVCoreStackBlendModes::name(i)),
                   QVCoreStackBlendModes::code(i));
  fMask->setObjectName(QStringLiteral("layerMaskThumbnail"));
  fMask->setToolTip(QCoreApplication::translate("QVCoreStackPaneLayer", "Layer mask"));
  fMask->setFrameShape(QFrame::Box);
  fMask->hide();
  row->addWidget(fVisible);
  row->addWidget(fMask);
  row->addWidget(fName, 1);
  row->addWidget(fMode);
  connect(fVisible, &QCheckBox::toggled, this, [this](bool on) {
    if (fController && fLayer) fController->setLayerVisible(fLayer, on);
  });
  connect(fName, &QLineEdit::editingFinished, this, [this] {
    // editingFinished also comes when the field merely loses focus, so the comparison keeps an
    // unchanged name from being committed as a rename.
    if (fController && fLayer && fName->text() != fLayer->name()) fController->renameLayer(fLayer, fName->text());
  });
  // activated comes from the user's choice alone, so setting the index in code does not change the
  // layer.
  connect(fMode, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { setBlendModeChanged(fMode->itemData(index).toInt()); });
}

QVCoreStackPaneLayer::~QVCoreStackPaneLayer() = default;

int QVCoreStackPaneLayer::reload() {
  if (!fLayer) return 1026;
  const QSignalBlocker visible(fVisible), name(fName), mode(fMode);
  fVisible->setChecked(fLayer->visible());
  // A name being typed is left in place when the layer changes for another reason.
  if (!fName->hasFocus()) fName->setText(fLayer->name());
  // The wrapper's header shows the layer's name.
  setWindowTitle(fLayer->name().isEmpty() ? QCoreApplication::translate("QVCoreStackPaneLayer", "Layer")
                                          : fLayer->name());
  const int index = QVCoreStackBlendModes::indexOfCode(fLayer->blendMode());
  // A mode the renderer does not draw is kept in the layer and shows no entry.
  fMode->setCurrentIndex(index);
  if (fLayer->hasMask()) {
    // Keyed on the mask's pixels: a pane reloaded for another property keeps its picture.
    if (fMaskKey != fLayer->mask().cacheKey()) {
      fMaskKey = fLayer->mask().cacheKey();
      // A large mask is sampled down to four times the picture first: smoothing all of a 24 MP
      // mask took 75 ms, at every step of a brush stroke.
      const QSize picture(32, 20);
      const QImage& mask = fLayer->mask();
      // The first step fits the mask into 128 by 80: a 6000 by 4000 mask becomes 120 by 80, then
      // 30 by 20 after smoothing. A mask of 100 by 60 is smoothed directly.
      const QImage near = mask.width() > 4 * picture.width() || mask.height() > 4 * picture.height()
                              ? mask.scaled(picture * 4, Qt::KeepAspectRatio, Qt::FastTransformation)
                              : mask;
      fMask->setPixmap(QPixmap::fromImage(near.scaled(picture, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    fMask->show();
  } else {
    // The picture is cleared below, so the key has to go with it; otherwise the same mask coming
    // back would count as already drawn and show empty.
    fMaskKey = 0;
    fMask->clear();
    fMask->hide();
  }
  return 0;
}

int QVCoreStackPaneLayer::blendMode() const {
  // When the combo shows no entry, the layer's own mode is reported, so a mode missing from the
  // list is not lost; 0 means that there is no layer either.
  return fMode->currentIndex() >= 0 ? fMode->currentData().toInt() : (fLayer ? fLayer->blendMode() : 0);
}

void QVCoreStackPaneLayer::setBlendModeChanging(int mode) {
  if (fController && fLayer) fController->previewLayerBlendMode(fLayer, mode);
}

void QVCoreStackPaneLayer::setBlendModeChanged(int mode) {
  if (fController && fLayer) fController->setLayerBlendMode(fLayer, mode);
  // Reloading puts the combo on the mode the layer really holds after the call.
  reload();
}

void QVCoreStackPaneLayer::setBlendingOpacityChanging(int value) {
  if (fController && fLayer) fController->previewLayerOpacity(fLayer, float(value) / 100.0f);
}

void QVCoreStackPaneLayer::setBlendingOpacityChanged(int value) {
  if (fController && fLayer) fController->setLayerOpacity(fLayer, float(value) / 100.0f);
  reload();
}

void QVCoreStackPaneLayer::onLayersOpacityLabelHoldPressed() {
  if (!fController || !fLayer) return;
  fHolding = true;
  fController->previewLayerOpacity(fLayer, 1.0f);
}

void QVCoreStackPaneLayer::onLayersOpacityLabelHoldReleased() {
  // A release counts only after a press that began a preview here, so a stray one does not cancel
  // another preview.
  if (!fController || !fLayer || !fHolding) return;
  fHolding = false;
  fController->cancelLayerPreview(fLayer);
}
