// One entry of a grid's scene.
#include "ZarvoBrowserModelItem.h"

// A parent holds a reference to each child, while a child's fParent is an uncounted pointer,
// cleared here before Release because the child may live on.
ZarvoBrowserModelItem::~ZarvoBrowserModelItem() {
  for (ZarvoBrowserModelItem* child : fChildren) {
    child->fParent = nullptr;
    child->Release();
  }
}

void ZarvoBrowserModelItem::addChild(ZarvoBrowserModelItem* child) {
  if (!child || child == this || child->fParent) return;
  child->AddRef();
  child->fParent = this;
  fChildren.push_back(child);
}
