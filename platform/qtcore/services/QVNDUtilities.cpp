// The preset service's category and preset iterators over its listings.
#include "QVNDUtilities.h"

#include <QList>

#include <utility>

#include "QVCoreTypes.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace {

// The records listed, one reference each, lent in turn.
template <class Interface, class Record>
class NDUtilitiesIterator : public Interface {
 public:
  // Takes over the one reference the caller holds on each record; the destructor gives them back.
  explicit NDUtilitiesIterator(QList<Record*> records) : fRecords(std::move(records)) {}
  bool next(Record*& out) override {
    // No reference is added, so a record kept beyond the iterator's life needs one of its own.
    // Past the end, each further call gives null and false.
    out = fAt < fRecords.size() ? fRecords[fAt++] : nullptr;
    return out != nullptr;
  }
  // The total listed, whatever next() has already handed out.
  int count() const override { return int(fRecords.size()); }

 protected:
  // Protected, so the iterator cannot be deleted directly or put on the stack; its users let go
  // through Release().
  ~NDUtilitiesIterator() override {
    for (Record* record : std::as_const(fRecords)) record->Release();
  }

 private:
  QList<Record*> fRecords;
  qsizetype fAt = 0;
};

using NDCategoryIterator = NDUtilitiesIterator<IQVNDServiceCategoryIterator, QVNDPresetCategory>;
using NDPresetIterator = NDUtilitiesIterator<IQVNDServicePresetIterator, QVNDPresetWrapper>;

}  // namespace

int QVNDUtilities::categoryIteratorCreate(const QString& parentUuid, int usage, bool visibleOnly,
                                          IQVNDServiceCategoryIterator*& outIterator) {
  outIterator = nullptr;
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return 1063;
  QList<QVNDPresetCategory*> below;
  if (const int err = service->childCategoriesCopy(parentUuid, usage, below)) return err;
  QList<QVNDPresetCategory*> kept;
  for (QVNDPresetCategory* category : std::as_const(below)) {
    // A category left out must be released here, as the iterator only releases those it is given.
    // Of three with one hidden, two are passed on and count() is 2.
    if (visibleOnly && (!category->visibleToUser() || category->hidden()))
      category->Release();
    else
      kept.append(category);
  }
  outIterator = new NDCategoryIterator(std::move(kept));
  return 0;
}

int QVNDUtilities::presetIteratorCreate(const QString& categoryUuid, int usage, bool visibleOnly,
                                        IQVNDServicePresetIterator*& outIterator) {
  outIterator = nullptr;
  // An empty uuid is refused here, while categoryIteratorCreate() hands an empty parent on to the
  // service.
  if (categoryUuid.isEmpty()) return kQVResultBadParam;
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return 1063;
  QVNDPresetCategory* found = nullptr;
  if (const int err = service->getCategoryCopy(usage, categoryUuid, QString(), found)) return err;
  QVRef<QVNDPresetCategory> category(found);
  QList<QVNDPresetWrapper*> presets;
  // No category found without an error still gives an iterator, an empty one, and 0.
  if (category) {
    if (const int err = service->presetsByCategoryCopy(category.get(), visibleOnly, presets)) return err;
  }
  outIterator = new NDPresetIterator(std::move(presets));
  return 0;
}

// Counts hidden categories too. A failed listing also answers false, so false does not prove there
// are none.
bool QVNDUtilities::hasCategories(const QString& uuid, int usage) {
  IQVNDServiceCategoryIterator* iterator = nullptr;
  if (categoryIteratorCreate(uuid, usage, false, iterator) != 0 || !iterator) return false;
  const bool any = iterator->count() > 0;
  iterator->Release();
  return any;
}

bool QVNDUtilities::hasPresets(const QString& uuid, int usage) {
  IQVNDServicePresetIterator* iterator = nullptr;
  // The empty uuid is caught first; other failures read as no presets.
  if (uuid.isEmpty() || presetIteratorCreate(uuid, usage, false, iterator) != 0 || !iterator) return false;
  const bool any = iterator->count() > 0;
  iterator->Release();
  return any;
}
