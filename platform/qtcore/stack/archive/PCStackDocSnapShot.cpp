// Document snapshots.
#include "PCStackDocSnapShot.h"

#include "PCStackSnapShot.h"

namespace {
// The new reference is taken before the old one is dropped; setting the same snapshot again would
// otherwise destroy it when this is its last reference. Null on either side is allowed, and a null
// snapShot just lets go.
void Replace(PCStackSnapShot*& held, PCStackSnapShot* snapShot) {
  if (snapShot) snapShot->AddRef();
  if (held) held->Release();
  held = snapShot;
}
}  // namespace

PCStackDocSnapShot::PCStackDocSnapShot(PCStackSnapShot* stackSnapShot) { Replace(fStackSnapShot, stackSnapShot); }

PCStackDocSnapShot::~PCStackDocSnapShot() {
  Replace(fStackSnapShot, nullptr);
  Replace(fDocSnapShot, nullptr);
}

void PCStackDocSnapShot::setImageStackSnapShot(PCStackSnapShot* snapShot) { Replace(fStackSnapShot, snapShot); }

void PCStackDocSnapShot::setDocStackSnapShot(PCStackSnapShot* snapShot) { Replace(fDocSnapShot, snapShot); }
