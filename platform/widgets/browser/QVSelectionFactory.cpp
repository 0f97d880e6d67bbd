// The selection factory.
#include "QVSelectionFactory.h"

#include "QVSelection.h"

// Hands out counted selections, either one shared per owner or a fresh one. For a shared selection
// the factory keeps the first reference in its table and adds one per lookup, so it outlives the
// grids using it until the factory's destructor releases that reference.
QVSelectionFactory* QVSelectionFactory::sharedInstanceAddRef() {
  // Made once, never released by the process: a static holds its own reference.
  static QVSelectionFactory* sFactory = new QVSelectionFactory();
  sFactory->AddRef();
  return sFactory;
}

QVSelectionFactory::~QVSelectionFactory() {
  for (QVSelection* selection : std::as_const(fShared)) selection->Release();
}

QVSelection* QVSelectionFactory::lookupSelection(int descriptionType, const void* owner) {
  if (descriptionType != kDescriptionShared) return nullptr;
  std::lock_guard<std::mutex> locker(fLock);
  QVSelection*& selection = fShared[owner];
  if (!selection) selection = new QVSelection(kDescriptionShared);
  selection->AddRef();
  return selection;
}

QVSelection* QVSelectionFactory::createSelection(int descriptionType) { return new QVSelection(descriptionType); }
