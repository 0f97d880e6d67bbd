// Copies of the metadata object: a deep copy of a whole object and the merge of another
// object's fields into this one.
#include "MetaData.h"

#include "QVLog.h"

// Copies fields between metadata objects. Merge walks the other object's keys and puts a copy of
// each entry into this model, replacing ours. CreateCopy duplicates the whole model and three raw
// blocks into a new object, which is handed out only once complete.
int MetaData::Merge(const MetaData* other) {
  // Merging with itself would remove entries while their keys are being walked.
  if (!other || other == this) return 0;
  for (const MetaDataModel::Key& key : other->fModel->GetKeys()) {
    CFStringRef name = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(key.first.data()),
                                               static_cast<CFIndex>(key.first.size()), kCFStringEncodingUTF8, false);
    if (!name) return kQVResultNotCreated;
    MetaDataEntry* theirs = other->fModel->FindEntry(key.second, name);
    MetaDataEntry* copy = nullptr;
    int result = theirs ? theirs->CreateCopy(&copy) : 0;
    if (result == 0 && theirs && !copy) result = kQVResultNotCreated;
    const bool existed = fModel->EntryExist(key.second, name);
    if (result == 0 && copy) {
      // Removal waits until the copy exists, so a failed copy leaves our old value in place.
      if (existed) fModel->RemoveEntry(key.second, name);
      fModel->AddEntry(copy);
      // Drops the reference from CreateCopy; the model holds the entry from here.
      copy->Release();
    }
    CFRelease(name);
    if (result != 0) {
      if (!existed) QV_LOG_EVENT(result);
      // Stops at the first failure; fields merged before it stay merged.
      return result;
    }
  }
  return 0;
}

int MetaData::CreateCopy(const MetaData* source, MetaData** outCopy) {
  *outCopy = nullptr;
  if (!source) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  MetaDataModel* model = nullptr;
  int result = source->fModel->CreateCopy(&model);
  if (result != 0) return result;
  auto* copy = new MetaData;
  // The constructor made an empty model, which gives way to the copied one. The reference from the
  // model's CreateCopy passes to the new object.
  copy->fModel->Release();
  copy->fModel = model;
  for (auto [from, to] :
       {std::pair{source->fRawXMP, &copy->fRawXMP}, std::pair{source->fRawExtendedXMP, &copy->fRawExtendedXMP},
        std::pair{source->fRawIptc, &copy->fRawIptc}}) {
    if (!from) continue;
    *to = CFDataCreateCopy(kCFAllocatorDefault, from);
    if (!*to) {
      // Releasing the unfinished object also gives up its model and the blocks copied so far.
      copy->Release();
      QV_LOG_EVENT(kQVResultNotCreated);
      return kQVResultNotCreated;
    }
  }
  *outCopy = copy;
  return 0;
}
