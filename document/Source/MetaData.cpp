// The metadata object: construction, the retained members and the helpers that read and
// store one field's string, list or integer for the typed accessors.
#include "MetaData.h"

#include "CFSlot.h"
#include "QVLog.h"
#include "QVSmartRSRC.h"

namespace {}  // namespace

// Holds one photo's record: a reference-counted field model plus raw blocks, a thumbnail and a
// smart resource. The constructor creates the model, and the private helpers route the typed
// accessors' reads and writes through it. The setters swap the other members, and the destructor
// uses those same setters with null to give up what is held.
MetaData::MetaData() : fModel(new MetaDataModel) {}

MetaData::~MetaData() {
  fModel->Release();
  SetRawXMP(nullptr);
  SetRawExtendedXMP(nullptr);
  SetXMPForSave(nullptr);
  SetRawIptc(nullptr);
  SetIptcBlockDigest(nullptr);
  SetThumbnail(nullptr);
  SetSmartRSRC(nullptr);
}

void MetaData::SetRawXMP(CFDataRef packet) { ReplaceCF(&fRawXMP, packet); }
void MetaData::SetRawExtendedXMP(CFDataRef packet) { ReplaceCF(&fRawExtendedXMP, packet); }
void MetaData::SetXMPForSave(CFDataRef packet) { ReplaceCF(&fXMPForSave, packet); }
void MetaData::SetRawIptc(CFDataRef block) { ReplaceCF(&fRawIptc, block); }
void MetaData::SetIptcBlockDigest(CFDataRef digest) { ReplaceCF(&fIptcBlockDigest, digest); }

void MetaData::SetThumbnail(QVImageRef image) {
  // Retains before releasing, so that setting the image already held cannot free it in between.
  if (image) QVImageRetain(image);
  if (fThumbnail) QVImageRelease(fThumbnail);
  fThumbnail = image;
}

void MetaData::SetSmartRSRC(QVSmartRSRCRef record) {
  // Same order as in SetThumbnail, for the same reason.
  if (record) QVSmartRSRCRetain(record);
  if (fSmartRSRC) QVSmartRSRCRelease(fSmartRSRC);
  fSmartRSRC = record;
}

bool MetaData::DoesExifNamespaceExist() const { return fModel->HasNameSpaceTags(kQVMetaDataNameSpaceEXIF); }

// The model keeps its own string and the caller must release the copy; null means the field has no
// string.
CFStringRef MetaData::CopyString(QVMetaDataNameSpace nameSpace, CFStringRef name) const {
  CFStringRef text = fModel->GetValueString(nameSpace, name);
  return text ? CFStringCreateCopy(kCFAllocatorDefault, text) : nullptr;
}

void MetaData::StoreString(QVMetaDataNameSpace nameSpace, CFStringRef name, CFStringRef text) {
  fModel->SetValueString(nameSpace, name, text);
}

bool MetaData::GetInt32(QVMetaDataNameSpace nameSpace, CFStringRef name, int32_t* out) const {
  *out = 0;
  return fModel->GetValueInt32(nameSpace, name, out);
}

// Reads the EXIF namespace only and keeps the low 16 bits: 65537 becomes 1 and -1 becomes 65535. A
// missing field leaves *out at 0.
bool MetaData::GetUInt16(CFStringRef name, uint16_t* out) const {
  *out = 0;
  int32_t value = 0;
  if (!fModel->GetValueInt32(kQVMetaDataNameSpaceEXIF, name, &value)) return false;
  *out = static_cast<uint16_t>(value & 0xFFFF);
  return true;
}

CFArrayRef MetaData::CopyList(CFStringRef name) const {
  MetaDataEntry* entry = fModel->GetListData(kQVMetaDataNameSpaceGlobal, name);
  // A missing field and an empty list both answer null.
  if (!entry || entry->GetListCount() == 0) return nullptr;
  CFMutableArrayRef items = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  if (!items) return nullptr;
  for (CFIndex i = 0; i < entry->GetListCount(); ++i) {
    MetaDataEntry* item = entry->GetListItem(i);
    // Items without a string are skipped, so the array can be shorter than the list, or even
    // empty. The array retains what is appended.
    if (item && item->GetString()) CFArrayAppendValue(items, item->GetString());
  }
  return items;
}

int MetaData::StoreList(CFStringRef name, CFArrayRef items) {
  MetaDataEntry* entry = fModel->AddEntry(kQVMetaDataNameSpaceGlobal, name);
  return entry->SetList(items);
}
