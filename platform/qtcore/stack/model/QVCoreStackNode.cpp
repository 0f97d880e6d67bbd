// Stack nodes, their identities, and the factories of the kinds of node a model outside this one
// binds.
#include "QVCoreStackNode.h"

#include <QHash>
#include <QMutex>

#include "QVLog.h"
#include "QVQtCF.h"

// Holds a stack node's identity, finds its controller, and makes nodes of the kinds bound at run
// time. registerNode puts a factory into one process-wide table and createNodeOfType looks it up
// there by kind and class id; a mutex guards both. The unique id travels in a CF dictionary under
// a single key. A copied node takes the identity, weight and flags, but not the parent or
// controller.
QVCoreStackNode::QVCoreStackNode(const QVCoreStackNode& other)
    : CBaseCore(),
      fClassID(other.fClassID),
      fUniqueID(other.fUniqueID),
      fWeight(other.fWeight),
      fPermanent(other.fPermanent),
      fEnabled(other.fEnabled) {}

QVCoreStackNode::~QVCoreStackNode() = default;

// Model "m", id "7" and class "c" give "m:7:c".
int QVCoreStackNode::makeUnique(const QString& modelID, const QString& uniqueID) {
  fUniqueID = modelID + QLatin1Char(':') + uniqueID + QLatin1Char(':') + fClassID;
  return 0;
}

CFStringRef QVCoreStackNode::uniqueIDKey() { return CFSTR("uniqueID"); }

void QVCoreStackNode::writeUniqueID(CFMutableDictionaryRef info) const {
  if (!info) return;
  if (fUniqueID.isEmpty()) {
    // An empty id takes the key out, so an older id cannot linger in a reused dictionary.
    CFDictionaryRemoveValue(info, uniqueIDKey());
    return;
  }
  QVQtCF::Ref<CFStringRef> id(QVQtCF::createString(fUniqueID));
  CFDictionarySetValue(info, uniqueIDKey(), id.get());
}

void QVCoreStackNode::readUniqueID(CFDictionaryRef info) {
  CFTypeRef id = info ? CFDictionaryGetValue(info, uniqueIDKey()) : nullptr;
  fUniqueID = id && CFGetTypeID(id) == CFStringGetTypeID() ? QVQtCF::toQString(id) : QString();
}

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
  // Built at first use, so a factory registered from another file's static initialiser finds the
  // table ready.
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
    // Binding the same factory again succeeds; a different one is refused and the first stays
    // bound.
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
    // The lock ends with this block, so a factory may itself create or register nodes without
    // deadlocking on the non-recursive mutex.
    factory = table.byID[StackNodeSlot(type)].value(classID, nullptr);
  }
  QVCoreStackNode* node = factory ? factory(classID) : nullptr;
  // A node of another class is released here, and the caller gets null.
  if (node && node->classID() != classID) {
    node->Release();
    node = nullptr;
  }
  return node;
}
