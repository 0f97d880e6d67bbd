// The layer commands' base: their document and flag.
#include "QVCoreStackUndoCmdLayer.h"

#include "QVCoreStackDocCtrlr.h"

// Holds the document for the layer commands with a counted reference, and the flag that lets a
// redo pass without effect.
QVCoreStackUndoCmdLayer::QVCoreStackUndoCmdLayer(QVCoreStackDocCtrlr* docCtrlr, QUndoCommand* parent)
    : QUndoCommand(parent), fDocCtrlr(docCtrlr) {
  if (fDocCtrlr) fDocCtrlr->AddRef();
}

QVCoreStackUndoCmdLayer::~QVCoreStackUndoCmdLayer() {
  if (fDocCtrlr) fDocCtrlr->Release();
}

// Clears the flag as it reports it, so just one redo is skipped.
bool QVCoreStackUndoCmdLayer::takeSkipFirstRedo() {
  if (!mSkipFirstRedo) return false;
  mSkipFirstRedo = false;
  return true;
}
