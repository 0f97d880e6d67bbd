// A snapshot of a document's layer: the snapshot of chosen groups of the layer's stack.
#pragma once

#include "CBaseCore.h"

class PCStackSnapShot;

class PCStackDocSnapShot : public CBaseCore {
 public:
  // Takes one reference to the stack snapshot.
  explicit PCStackDocSnapShot(PCStackSnapShot* stackSnapShot);
  // Borrowed.
  PCStackSnapShot* imageStackSnapShot() const { return fStackSnapShot; }

 protected:
  ~PCStackDocSnapShot() override;

 private:
  PCStackSnapShot* fStackSnapShot = nullptr;
};
