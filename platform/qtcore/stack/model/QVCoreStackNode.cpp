// Stack nodes.
#include "QVCoreStackNode.h"

QVCoreStackNode::QVCoreStackNode(const QVCoreStackNode& other)
    : CBaseCore(),
      fClassID(other.fClassID),
      fWeight(other.fWeight),
      fPermanent(other.fPermanent),
      fEnabled(other.fEnabled) {}

QVCoreStackNode::~QVCoreStackNode() = default;

QVCoreStackCtrlr* QVCoreStackNode::stackCtrlr() const {
  for (const QVCoreStackNode* node = this; node; node = node->fParent)
    if (node->fCtrlr) return node->fCtrlr;
  return nullptr;
}
