// The import grid's stand-in browse controller: its strategy and the search it hands the grid.
#include "BRImportVolumeControllerStub.h"

#include "BRImportVolumeViewStrategy.h"
#include "BRModelAdaptor.h"
#include "QVExploreSearchNode.h"

BRImportVolumeControllerStub::BRImportVolumeControllerStub() : fStrategy(new BRImportVolumeViewStrategy()) {}

BRImportVolumeControllerStub::~BRImportVolumeControllerStub() { delete fStrategy; }

QVExploreSearchNode* BRImportVolumeControllerStub::createSearchParams() {
  QVExploreSearchNode* node = fAdaptor ? fAdaptor->searchNodeAddRef() : nullptr;
  if (!node) return nullptr;
  QVExploreSearchNode* copy = node->deepCopy();
  node->Release();
  return copy;
}

IBRViewStrategy* BRImportVolumeControllerStub::getCurrentViewStrategy() const { return fStrategy; }
