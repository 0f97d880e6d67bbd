// Metadata entries: typed values, string lists, copies and display text.
#include "MetaDataEntry.h"

#include "CFSlot.h"
#include "QVBase.h"
#include "QVLog.h"

namespace {
MetaDataEntry* EntryAt(CFArrayRef list, CFIndex i) {
  return static_cast<MetaDataEntry*>(static_cast<CBaseCore*>(const_cast<void*>(CFArrayGetValueAtIndex(list, i))));
}

bool SameText(CFStringRef a, CFStringRef b) { return a && b && CFStringCompare(a, b, 0) == kCFCompareEqualTo; }

double Part(QVRational r) { return r.denominator ? static_cast<double>(r.numerator) / r.denominator : 0.0; }
}  // namespace

MetaDataEntry::MetaDataEntry(CFStringRef name, QVMetaDataNameSpace nameSpace) : fNameSpace(nameSpace) { SetName(name); }

MetaDataEntry::~MetaDataEntry() {
  ReplaceCF<CFStringRef>(&fName, nullptr);
  ReplaceCF<CFStringRef>(&fString, nullptr);
  ReplaceCF<CFDataRef>(&fData, nullptr);
  if (fDate) QVDateRelease(fDate);
  DropList();
}

void MetaDataEntry::SetName(CFStringRef name) { ReplaceCF(&fName, name); }

void MetaDataEntry::Reset(int32_t kind) {
  fKind = kind;
  fChanged = true;
}

void MetaDataEntry::SetString(CFStringRef text) {
  ReplaceCF(&fString, text);
  Reset(kString);
}

void MetaDataEntry::SetRational(QVRational value) {
  fRational = value;
  Reset(kRational);
}

void MetaDataEntry::SetInt32(int32_t value) { SetInteger(value, kInt32); }

void MetaDataEntry::SetInteger(int32_t value, int32_t kind) {
  fInt32 = value;
  Reset(kind);
}

void MetaDataEntry::SetFloat(float value) {
  fFloat = value;
  Reset(kFloat);
}

void MetaDataEntry::SetDate(QVDateRef date) {
  if (date) QVDateRetain(date);
  if (fDate) QVDateRelease(fDate);
  fDate = date;
  Reset(kDate);
}

void MetaDataEntry::SetData(CFDataRef data) {
  ReplaceCF(&fData, data);
  Reset(kData);
}

void MetaDataEntry::SetGPSCoordinate(const _QVGPSCoordinate& value) {
  fGPS = value;
  Reset(kGPSCoordinate);
}

void MetaDataEntry::DropList() {
  if (fList) CFRelease(fList);
  fList = nullptr;
}

CFMutableArrayRef MetaDataEntry::MutableList() {
  if (!fList) fList = CFArrayCreateMutable(nullptr, 0, QVUtilsGetArrayCallbacks());
  fKind = kList;
  return fList;
}

int MetaDataEntry::SetList(CFArrayRef strings) {
  DropList();
  MutableList();
  for (CFIndex i = 0; strings && i < CFArrayGetCount(strings); ++i)
    if (auto text = static_cast<CFStringRef>(CFArrayGetValueAtIndex(strings, i))) AddListItem(text);
  fChanged = true;
  return 0;
}

int MetaDataEntry::CopyList(CFArrayRef items) {
  DropList();
  if (!items) return 0;
  fList = CFArrayCreateMutableCopy(nullptr, 0, items);
  if (!fList) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  fKind = kList;
  return 0;
}

void MetaDataEntry::AddListItem(MetaDataEntry* item) {
  CFArrayAppendValue(MutableList(), static_cast<CBaseCore*>(item));
  fChanged = true;
}

void MetaDataEntry::AddListItem(CFStringRef text) {
  auto* item = new MetaDataEntry(fName, fNameSpace);
  item->SetString(text);
  AddListItem(item);
  item->Release();
}

int MetaDataEntry::AddListItem(const char* bytes, CFStringEncoding encoding) {
  CFStringRef text = bytes ? CFStringCreateWithCString(nullptr, bytes, encoding) : nullptr;
  if (!text) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  AddListItem(text);
  CFRelease(text);
  return 0;
}

CFIndex MetaDataEntry::GetListCount() const { return fKind == kList && fList ? CFArrayGetCount(fList) : 0; }

MetaDataEntry* MetaDataEntry::GetListItem(CFIndex index) const {
  return fList && index >= 0 && index < CFArrayGetCount(fList) ? EntryAt(fList, index) : nullptr;
}

bool MetaDataEntry::Contains(CFStringRef text) const {
  for (CFIndex i = 0; i < GetListCount(); ++i)
    if (SameText(EntryAt(fList, i)->GetString(), text)) return true;
  return false;
}

bool MetaDataEntry::RemoveListItemByStringValue(CFStringRef text) {
  for (CFIndex i = fList ? CFArrayGetCount(fList) - 1 : -1; i >= 0; --i) {
    if (SameText(EntryAt(fList, i)->GetString(), text)) {
      CFArrayRemoveValueAtIndex(fList, i);
      fChanged = true;
      break;
    }
  }
  return true;
}

bool MetaDataEntry::ValueExists() const {
  switch (fKind) {
    case 1:
    case kRational:
    case 3:
    case kInt32:
    case 7:
    case 8:
      return true;
    case kDate:
      return fDate != nullptr;
    case kString:
      return fString && CFStringGetLength(fString) > 0;
    case kGPSCoordinate:
      return fGPS.degrees.denominator != 0 && fGPS.minutes.numerator != 0;
    case kList:
      return GetListCount() > 0;
    case kData:
      return fData != nullptr;
    default:
      return false;
  }
}

int MetaDataEntry::Compare(const MetaDataEntry& a, const MetaDataEntry& b) {
  if (a.fNameSpace != b.fNameSpace) return a.fNameSpace < b.fNameSpace ? -1 : 1;
  if (!a.fName || !b.fName) return (a.fName != nullptr) - (b.fName != nullptr);
  return static_cast<int>(CFStringCompare(a.fName, b.fName, 0));
}

bool MetaDataEntry::ExactCompare(const MetaDataEntry& a, const MetaDataEntry& b) {
  return a.fNameSpace == b.fNameSpace && (a.fName == b.fName || SameText(a.fName, b.fName));
}

int MetaDataEntry::CreateCopy(MetaDataEntry** outCopy) const {
  *outCopy = nullptr;
  auto* copy = new MetaDataEntry(fName, fNameSpace);
  copy->fKind = fKind;
  switch (fKind) {
    case kString:
      ReplaceCF(&copy->fString, fString);
      break;
    case kData:
      ReplaceCF(&copy->fData, fData);
      break;
    case kDate:
      if (fDate) QVDateRetain(fDate);
      copy->fDate = fDate;
      break;
    case kList:
      if (int result = copy->CopyList(fList)) {
        copy->Release();
        return result;
      }
      break;
    case kRational:
      copy->fRational = fRational;
      break;
    case kGPSCoordinate:
      copy->fGPS = fGPS;
      break;
    case kFloat:
      copy->fFloat = fFloat;
      break;
    case 1:
    case 3:
    case kInt32:
    case 7:
    case 8:
      copy->fInt32 = fInt32;
      copy->fKind = kInt32;
      break;
    default:
      QVLog(CFSTR("MetaDataEntry::CreateCopy() merging a property with no known type (%@).\n"), fName);
      break;
  }
  copy->fChanged = true;
  *outCopy = copy;
  return 0;
}

CFStringRef MetaDataEntry::ShowListCopy(int32_t flags) const {
  CFMutableStringRef text = CFStringCreateMutable(nullptr, 0);
  if (flags != 1 && flags != 2 && flags != 3) return text;
  for (CFIndex i = 0; i < GetListCount(); ++i) {
    CFStringRef item = EntryAt(fList, i)->ShowCopy(flags);
    if (flags == 2) {
      CFStringAppendFormat(text, nullptr, CFSTR("(%ld) %@"), static_cast<long>(i), item ? item : CFSTR(""));
    } else {
      if (i > 0) CFStringAppend(text, flags == 1 ? CFSTR(" ") : CFSTR("; "));
      if (item) CFStringAppend(text, item);
    }
    if (item) CFRelease(item);
  }
  return text;
}

CFStringRef MetaDataEntry::ShowCopy(int32_t flags) const {
  switch (fKind) {
    case kRational:
      return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d/%d"), fRational.numerator, fRational.denominator);
    case kDate:
      return fDate ? QVDateShow(fDate) : CFStringCreateCopy(nullptr, CFSTR("Date: NULL."));
    case kString:
      return fString ? CFStringCreateCopy(nullptr, fString) : nullptr;
    case 7:
    case 8:
      return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%u"), static_cast<uint32_t>(fInt32));
    case kGPSCoordinate:
      return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%f"),
                                      Part(fGPS.degrees) + Part(fGPS.minutes) / 60 + Part(fGPS.seconds) / 3600);
    case kList:
      return ShowListCopy(flags);
    case kData:
      return fData ? CFStringCreateWithFormat(nullptr, nullptr, CFSTR("Data [size = %ld]"),
                                              static_cast<long>(CFDataGetLength(fData)))
                   : CFStringCreateCopy(nullptr, CFSTR("Data: NULL."));
    case 1:
    case 3:
    case kInt32:
      return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d"), fInt32);
    default:
      return flags == 2 ? CFStringCreateCopy(nullptr, CFSTR("Unknown Type")) : nullptr;
  }
}
