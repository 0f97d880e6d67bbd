// The compare item's references: its provider (through the releaser when it has one), its
// metadata, and the copy that shares both.
#include "BRCompareViewItem.h"

#include "QVCoreViewDataProvider.h"
#include "QVExploreMetadataProperties.h"

// Manages the item's two counted references, so that copies and their source can be destroyed in
// either order. Copying, assigning and destroying all go through setDocCtrlr and setMetaData,
// which keep the counts balanced.
BRCompareViewItem::BRCompareViewItem(const BRCompareViewItem& other) : CBaseCore() { *this = other; }

BRCompareViewItem& BRCompareViewItem::operator=(const BRCompareViewItem& other) {
  if (this == &other) return *this;
  key = other.key;
  index = other.index;
  inUse = other.inUse;
  mostSelected = other.mostSelected;
  loadToken = other.loadToken;
  generation = other.generation;
  previewJobID = other.previewJobID;
  reloadPending = other.reloadPending;
  // The releaser is not copied, so a copy drops its provider with a plain Release unless it is
  // given its own.
  setDocCtrlr(other.fDocCtrlr);
  setMetaData(other.fMetaData);
  return *this;
}

BRCompareViewItem::~BRCompareViewItem() {
  setDocCtrlr(nullptr);
  setMetaData(nullptr);
}

int BRCompareViewItem::createCopy(BRCompareViewItem*& out) const {
  out = new BRCompareViewItem(*this);
  return 0;
}

void BRCompareViewItem::setDocCtrlr(QVCoreViewDataProvider* provider) {
  // The new reference is taken before the old one is dropped, so setting the same provider again
  // cannot destroy it.
  if (provider) provider->AddRef();
  QVCoreViewDataProvider* old = fDocCtrlr;
  fDocCtrlr = provider;
  if (!old) return;
  if (docCtrlrReleaser)
    docCtrlrReleaser(old);
  else
    old->Release();
}

void BRCompareViewItem::setMetaData(QVExploreMetadataProperties* metaData) {
  if (metaData) metaData->AddRef();
  if (fMetaData) fMetaData->Release();
  fMetaData = metaData;
}
