// The resize group of a layer's resize stack: the group node the resize controller recognises by
// its class; it holds the six bundles in their fixed order.
#pragma once

#include "QVCoreStackGroup.h"

class GDStackGroupResize : public QVCoreStackGroup {
 public:
  // The model's factory for the class id of the resize group (one reference).
  static QVCoreStackNode* create(const QString& classID);

 protected:
  explicit GDStackGroupResize(const QString& classID) : QVCoreStackGroup(classID) {}
  ~GDStackGroupResize() override;
};
