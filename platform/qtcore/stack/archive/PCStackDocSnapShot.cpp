// Document snapshots.
#include "PCStackDocSnapShot.h"

#include "PCStackSnapShot.h"

PCStackDocSnapShot::PCStackDocSnapShot(PCStackSnapShot* stackSnapShot) : fStackSnapShot(stackSnapShot) {
  if (fStackSnapShot) fStackSnapShot->AddRef();
}

PCStackDocSnapShot::~PCStackDocSnapShot() {
  if (fStackSnapShot) fStackSnapShot->Release();
}
