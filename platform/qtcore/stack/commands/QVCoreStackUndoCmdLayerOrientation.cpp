// Document turns.
#include "QVCoreStackUndoCmdLayerOrientation.h"

#include <QCoreApplication>

#include "QVCoreStackDocCtrlr.h"

namespace {
QString QVCoreStackUndoCmdLayerOrientationTr(const char* text) {
  return QCoreApplication::translate("QVCoreStackUndoCmdLayer", text);
}
}  // namespace

// Both orientations are given by the caller; nothing is read from the document, so the command may
// be built before or after the turn.
QVCoreStackUndoCmdLayerOrientation::QVCoreStackUndoCmdLayerOrientation(QVCoreStackDocCtrlr* docCtrlr,
                                                                       QVMetaDataOrientation before,
                                                                       QVMetaDataOrientation after)
    : QVCoreStackUndoCmdLayer(docCtrlr), fBefore(before), fAfter(after) {
  setText(QVCoreStackUndoCmdLayerOrientationTr("Rotate"));
}

void QVCoreStackUndoCmdLayerOrientation::undo() {
  // Passes the stored orientation itself, not the difference between the two, so the result does
  // not depend on adding up turns.
  if (docCtrlr()) docCtrlr()->rotate(fBefore, false, true);
}

void QVCoreStackUndoCmdLayerOrientation::redo() {
  // Skips the turn once when the flag is set.
  if (takeSkipFirstRedo()) return;
  if (docCtrlr()) docCtrlr()->rotate(fAfter, false, true);
}
