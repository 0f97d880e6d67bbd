// The one factory of selections (counted): a selection shared by every grid tied to one owner
// (description type 1), or a new selection of a grid's own (type 5).
#pragma once

#include <QHash>
#include <mutex>

#include "CBaseCore.h"

class QVSelection;

class QVSelectionFactory : public CBaseCore {
 public:
  static constexpr int kDescriptionShared = 1;
  static constexpr int kDescriptionOwn = 5;

  // The shared factory with one more reference for the caller.
  static QVSelectionFactory* sharedInstanceAddRef();
  // The shared selection tied to owner, made on first use; the caller gets one reference.
  // Null for a description type other than 1.
  QVSelection* lookupSelection(int descriptionType, const void* owner);
  // A new selection of the type; the caller gets its one reference.
  QVSelection* createSelection(int descriptionType);
  ~QVSelectionFactory() override;

 private:
  QVSelectionFactory() = default;
  std::mutex fLock;
  QHash<const void*, QVSelection*> fShared;
};
