// Snapshot items.
#include "PCStackSnapShotItem.h"

#include "QVCoreStackBundle.h"

// The settings form is made here and stays as it is while the bundle changes later. The item owns
// that form and one reference to the bundle.
PCStackSnapShotItem::PCStackSnapShotItem(QVCoreStackBundle* bundle, int index)
    : fBundle(bundle),
      fInfo(bundle->createInfo()),
      fClassID(bundle->classID()),
      fIndex(index),
      fPermanent(bundle->permanent()),
      fEnabled(bundle->enabled()) {
  bundle->AddRef();
}

// Copies share the bundle and the form, and each holds its own references, which its destructor
// releases.
PCStackSnapShotItem::PCStackSnapShotItem(const PCStackSnapShotItem& other)
    : fBundle(other.fBundle),
      fInfo(other.fInfo),
      fClassID(other.fClassID),
      fIndex(other.fIndex),
      fPermanent(other.fPermanent),
      fEnabled(other.fEnabled) {
  fBundle->AddRef();
  CFRetain(fInfo);
}

PCStackSnapShotItem& PCStackSnapShotItem::operator=(const PCStackSnapShotItem& other) {
  if (this == &other) return *this;
  // The other item's references are taken first, as both items may hold the same bundle or form
  // and the releases could otherwise free it.
  other.fBundle->AddRef();
  CFRetain(other.fInfo);
  fBundle->Release();
  CFRelease(fInfo);
  fBundle = other.fBundle;
  fInfo = other.fInfo;
  fClassID = other.fClassID;
  fIndex = other.fIndex;
  fPermanent = other.fPermanent;
  fEnabled = other.fEnabled;
  return *this;
}

PCStackSnapShotItem::~PCStackSnapShotItem() {
  fBundle->Release();
  CFRelease(fInfo);
}
