// Stack nodes, and the factories of the kinds of node a model outside this one binds.
#include "QVCoreStackNode.h"

#include <QHash>
#include <QMutex>

#include "QVLog.h"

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

namespace {
// The bound factories, by kind and class id; bound at start-up, read by every stack.
struct StackNodeFactories {
  QMutex lock;
  QHash<QString, QVCoreStackNode::Factory> byID[2];
};
StackNodeFactories& StackNodeFactoryTable() {
  static StackNodeFactories factories;
  return factories;
}
int StackNodeSlot(QVCoreStackNode::NodeType type) { return type == QVCoreStackNode::kNodeGroup ? 1 : 0; }
}  // namespace

int QVCoreStackNode::registerNode(NodeType type, const QString& classID, Factory factory) {
  if (classID.isEmpty() || !factory || (type != kNodeBundle && type != kNodeGroup)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  StackNodeFactories& table = StackNodeFactoryTable();
  QMutexLocker hold(&table.lock);
  QHash<QString, Factory>& ids = table.byID[StackNodeSlot(type)];
  const auto found = ids.constFind(classID);
  if (found != ids.constEnd()) {
    if (*found == factory) return 0;
    QV_LOG_EVENT(1025);
    return 1025;
  }
  ids.insert(classID, factory);
  return 0;
}

QVCoreStackNode* QVCoreStackNode::createNodeOfType(NodeType type, const QString& classID) {
  if (type != kNodeBundle && type != kNodeGroup) return nullptr;
  Factory factory = nullptr;
  {
    StackNodeFactories& table = StackNodeFactoryTable();
    QMutexLocker hold(&table.lock);
    factory = table.byID[StackNodeSlot(type)].value(classID, nullptr);
  }
  QVCoreStackNode* node = factory ? factory(classID) : nullptr;
  if (node && node->classID() != classID) {
    node->Release();
    node = nullptr;
  }
  return node;
}
