// A node of an edit stack (a group or a bundle): its class id, weight, permanence, enabled state,
// identity and the node that holds it.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>

#include "CBaseCore.h"

class QVCoreStackCtrlr;

class QVCoreStackNode : public CBaseCore {
 public:
  // The kinds of node a factory makes.
  enum NodeType { kNodeBundle = 1, kNodeGroup = 2 };
  // Makes a new node of a class id (one reference for the caller), null when it cannot.
  using Factory = QVCoreStackNode* (*)(const QString& classID);
  // Binds a class id of a kind of node to the factory that makes it, for the stacks of a model
  // outside this one (the registry's own kinds keep their classes). 0; 1005 for an empty id or
  // no factory; registering the same id and factory again is fine; 1025 for another factory.
  static int registerNode(NodeType type, const QString& classID, Factory factory);
  // A new node from the factory bound to the class id (one reference), null when none is bound
  // or the factory made none or a node of another class id.
  static QVCoreStackNode* createNodeOfType(NodeType type, const QString& classID);

  const QString& classID() const { return fClassID; }
  int weight() const { return fWeight; }
  void setWeight(int weight) { fWeight = weight; }
  // A permanent node stays in its stack: removing it is refused.
  bool permanent() const { return fPermanent; }
  void setPermanent(bool permanent) { fPermanent = permanent; }
  bool enabled() const { return fEnabled; }
  void setEnabled(bool enabled) { fEnabled = enabled; }
  // The node's identity: empty until a stack gives its nodes new ones (makeUnique); kept by copies,
  // written into the node's settings ("uniqueID", only when it has one) and read back from them.
  const QString& uniqueID() const { return fUniqueID; }
  void setUniqueID(const QString& uniqueID) { fUniqueID = uniqueID; }
  // A new identity from the stack's model id and the run's unique id: "model:unique:class id",
  // a caller's suffix added after the unique id for nodes that may share a class id. 0.
  virtual int makeUnique(const QString& modelID, const QString& uniqueID);
  // The identity's key in a node's settings, its writing (nothing without one) and its reading
  // (none: the identity is emptied, as the settings read have none).
  static CFStringRef uniqueIDKey();
  void writeUniqueID(CFMutableDictionaryRef info) const;
  void readUniqueID(CFDictionaryRef info);
  // The node that holds this one (a bundle's group), null while it stands alone.
  QVCoreStackNode* parent() const { return fParent; }
  // The stack controller of the stack the node lies in, null while it stands alone.
  QVCoreStackCtrlr* stackCtrlr() const;

 protected:
  explicit QVCoreStackNode(const QString& classID) : fClassID(classID) {}
  QVCoreStackNode(const QVCoreStackNode& other);
  ~QVCoreStackNode() override;

 private:
  friend class QVCoreStackGroup;
  friend class QVCoreStackCtrlr;
  QString fClassID;
  QString fUniqueID;
  int fWeight = 0;
  bool fPermanent = false;
  bool fEnabled = true;
  QVCoreStackNode* fParent = nullptr;
  QVCoreStackCtrlr* fCtrlr = nullptr;  // groups: the controller that holds them
};
