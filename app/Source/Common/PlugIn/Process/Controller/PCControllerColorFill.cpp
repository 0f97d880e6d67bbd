// The edit controller's colour-fill layers: made from the colour dialog's colour above the
// target layer, and given another colour, each one step on the module's undo stack.
#include <QColorDialog>
#include <QCoreApplication>

#include "KTZHost.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackUndoCmdLayerColorFill.h"
#include "QVCoreStackUndoCmdLayerInsert.h"

namespace {
QString FillTr(const char* text) { return QCoreApplication::translate("PCController", text); }
}  // namespace

void PCController::insertColorFillLayer() {
  // The warning comes last, so it appears only when a layer can be added and a document is open;
  // declining it leaves everything as it was.
  if (!canAddNewLayer() || !fDocCtrlr || !showQvPhotoCreationWarning(true)) return;
  const QColor color = askFillColor ? askFillColor(Qt::white)
                                    : QColorDialog::getColor(Qt::white, fHost ? fHost->hostWindow() : nullptr);
  // A cancelled colour dialog returns an invalid colour; leaving here means no layer has been
  // created yet.
  if (!color.isValid()) return;
  QVCoreStackLayer* layer = nullptr;
  if (int err = QVCoreStackDocBuilder::createColorFillLayer(fDocCtrlr, FillTr("Color Fill"), color, layer)) {
    // Code 1007 ends the insert as quietly as a cancel; other codes are logged.
    if (err != 1007) PC_LOG_FAILURE(err);
    return;
  }
  layer->setName(createUniqueLayerName(layer->name()));
  // One index past the target puts the fill directly above it: a target at 2 gives 3.
  auto* command = new QVCoreStackUndoCmdLayerInsert(fDocCtrlr, layer, fDocCtrlr->targetLayerIndex() + 1);
  command->setText(FillTr("Color Fill"));
  pushLayerCommand(command);
  // Targeted only after the push, whose first redo inserts the layer.
  fDocCtrlr->setTargetLayer(layer);
  // Gives up the reference obtained from the builder, so the layer must not be used past this
  // point.
  layer->Release();
}

bool PCController::canEditColorFillLayer() const {
  return fDocCtrlr && fMenusEnabled && fDocCtrlr->targetLayer() && fDocCtrlr->targetLayer()->isColorFillLayer();
}

void PCController::editColorFillLayer() {
  if (!canEditColorFillLayer()) return;
  QVCoreStackLayer* layer = fDocCtrlr->targetLayer();
  const QColor color = askFillColor ? askFillColor(layer->fillColor())
                                    : QColorDialog::getColor(layer->fillColor(), fHost ? fHost->hostWindow() : nullptr);
  // Choosing the present colour again adds no undo step.
  if (!color.isValid() || color == layer->fillColor()) return;
  pushLayerCommand(new QVCoreStackUndoCmdLayerColorFill(fDocCtrlr, layer, color));
}
