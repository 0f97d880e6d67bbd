// Layer moves.
#include "QVCoreStackUndoCmdLayerMove.h"

#include <QCoreApplication>

#include "QVCoreStackDocCtrlr.h"

namespace {
QString QVCoreStackUndoCmdLayerMoveTr(const char* text) {
  return QCoreApplication::translate("QVCoreStackUndoCmdLayer", text);
}
}  // namespace

// Stores two indexes and no layer, so undo and redo fit only a document whose order is as the move
// left it or found it.
QVCoreStackUndoCmdLayerMove::QVCoreStackUndoCmdLayerMove(QVCoreStackDocCtrlr* docCtrlr, int from, int to)
    : QVCoreStackUndoCmdLayer(docCtrlr), fFrom(from), fTo(to) {
  setText(QVCoreStackUndoCmdLayerMoveTr("Move Layer"));
}

void QVCoreStackUndoCmdLayerMove::undo() {
  // The move with its ends swapped: 1 to 3 is undone by 3 to 1.
  if (docCtrlr()) docCtrlr()->moveLayer(fTo, fFrom);
}

void QVCoreStackUndoCmdLayerMove::redo() {
  if (takeSkipFirstRedo()) return;
  if (docCtrlr()) docCtrlr()->moveLayer(fFrom, fTo);
}
