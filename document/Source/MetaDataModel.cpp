// The metadata field model.
#include "MetaDataModel.h"

#include <CoreFoundation/CFTimeZone.h>

#include <algorithm>

#include "QVLog.h"

namespace {
std::string ModelUtf8(CFStringRef text) {
  if (!text) return {};
  CFIndex length = CFStringGetLength(text);
  CFIndex size = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8) + 1;
  std::string result(static_cast<size_t>(size), '\0');
  if (!CFStringGetCString(text, result.data(), size, kCFStringEncodingUTF8)) return {};
  result.resize(std::char_traits<char>::length(result.c_str()));
  return result;
}
}  // namespace

MetaDataModel::~MetaDataModel() {
  for (auto& [key, entry] : fEntries) entry->Release();
}

MetaDataModel::Key MetaDataModel::ConvertKey(CFStringRef name, QVMetaDataNameSpace nameSpace) {
  return {ModelUtf8(name), nameSpace};
}

CFStringRef MetaDataModel::NameSpaceName(QVMetaDataNameSpace nameSpace) {
  static const CFStringRef kNames[] = {CFSTR("Unknown"),   CFSTR("Global"),        CFSTR("EXIF"),  CFSTR("TIFF"),
                                       CFSTR("IPTC-IIM"),  CFSTR("IPTC"),          CFSTR("GPS"),   CFSTR("XMP"),
                                       CFSTR("Photoshop"), CFSTR("Photomechanic"), CFSTR("zarvo"), CFSTR("GPano")};
  return nameSpace >= 0 && nameSpace < static_cast<QVMetaDataNameSpace>(std::size(kNames)) ? kNames[nameSpace]
                                                                                           : nullptr;
}

MetaDataEntry* MetaDataModel::FindEntry(QVMetaDataNameSpace nameSpace, CFStringRef name) const {
  auto it = fEntries.find(ConvertKey(name, nameSpace));
  return it == fEntries.end() ? nullptr : it->second;
}

bool MetaDataModel::EntryExist(QVMetaDataNameSpace nameSpace, CFStringRef name) const {
  return FindEntry(nameSpace, name) != nullptr;
}

bool MetaDataModel::HasValue(QVMetaDataNameSpace nameSpace, CFStringRef name) const {
  return EntryExist(nameSpace, name);
}

MetaDataEntry* MetaDataModel::AddEntry(QVMetaDataNameSpace nameSpace, CFStringRef name) {
  if (MetaDataEntry* entry = FindEntry(nameSpace, name)) return entry;
  auto* entry = new MetaDataEntry(name, nameSpace);
  fEntries.emplace(ConvertKey(name, nameSpace), entry);  // the model keeps the new reference
  return entry;
}

MetaDataEntry* MetaDataModel::AddEntry(MetaDataEntry* entry) {
  auto [it, inserted] = fEntries.emplace(ConvertKey(entry->GetName(), entry->GetNameSpace()), entry);
  if (inserted) entry->AddRef();
  return it->second;
}

void MetaDataModel::RemoveEntry(MetaDataEntry* entry) {
  if (!entry) return;
  auto it = fEntries.find(ConvertKey(entry->GetName(), entry->GetNameSpace()));
  if (it == fEntries.end() || it->second != entry) return;
  fEntries.erase(it);
  entry->Release();
}

void MetaDataModel::RemoveEntry(QVMetaDataNameSpace nameSpace, CFStringRef name) {
  RemoveEntry(FindEntry(nameSpace, name));
}

void MetaDataModel::SetValueString(QVMetaDataNameSpace ns, CFStringRef name, CFStringRef value) {
  AddEntry(ns, name)->SetString(value);
}
void MetaDataModel::SetValueRational(QVMetaDataNameSpace ns, CFStringRef name, QVRational value) {
  AddEntry(ns, name)->SetRational(value);
}
void MetaDataModel::SetValueInt32(QVMetaDataNameSpace ns, CFStringRef name, int32_t value) {
  AddEntry(ns, name)->SetInt32(value);
}
void MetaDataModel::SetValueFloat(QVMetaDataNameSpace ns, CFStringRef name, float value) {
  AddEntry(ns, name)->SetFloat(value);
}
void MetaDataModel::SetValueDate(QVMetaDataNameSpace ns, CFStringRef name, QVDateRef value) {
  AddEntry(ns, name)->SetDate(value);
}
void MetaDataModel::SetValueData(QVMetaDataNameSpace ns, CFStringRef name, CFDataRef value) {
  AddEntry(ns, name)->SetData(value);
}
void MetaDataModel::SetValueGPSCoordinate(QVMetaDataNameSpace ns, CFStringRef name, const _QVGPSCoordinate& value) {
  AddEntry(ns, name)->SetGPSCoordinate(value);
}

void MetaDataModel::SetValueTime(QVMetaDataNameSpace ns, CFStringRef name, CFAbsoluteTime time) {
  CFTimeZoneRef zone = CFTimeZoneCopyDefault();
  CFGregorianDate d = CFAbsoluteTimeGetGregorianDate(time, zone);
  if (zone) CFRelease(zone);
  CFStringRef text = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d:%d:%d %d:%d:%d"), static_cast<int>(d.year),
                                              d.month, d.day, d.hour, d.minute, static_cast<int>(d.second));
  SetValueString(ns, name, text);
  if (text) CFRelease(text);
}

CFStringRef MetaDataModel::GetValueString(QVMetaDataNameSpace ns, CFStringRef name) const {
  MetaDataEntry* entry = FindEntry(ns, name);
  return entry ? entry->GetString() : nullptr;
}
QVDateRef MetaDataModel::GetValueDate(QVMetaDataNameSpace ns, CFStringRef name) const {
  MetaDataEntry* entry = FindEntry(ns, name);
  return entry ? entry->GetDate() : nullptr;
}
CFDataRef MetaDataModel::GetValueData(QVMetaDataNameSpace ns, CFStringRef name) const {
  MetaDataEntry* entry = FindEntry(ns, name);
  return entry ? entry->GetData() : nullptr;
}
CFStringRef MetaDataModel::FormatDateTimeValue(QVMetaDataNameSpace ns, CFStringRef name) const {
  return GetValueString(ns, name);
}

bool MetaDataModel::GetValueRational(QVMetaDataNameSpace ns, CFStringRef name, QVRational* out) const {
  *out = QVRational{0, 0};
  MetaDataEntry* entry = FindEntry(ns, name);
  if (entry) *out = entry->GetRational();
  return entry != nullptr;
}
bool MetaDataModel::GetValueGPSCoordinate(QVMetaDataNameSpace ns, CFStringRef name, _QVGPSCoordinate* out) const {
  *out = _QVGPSCoordinate{};
  MetaDataEntry* entry = FindEntry(ns, name);
  if (entry) *out = entry->GetGPSCoordinate();
  return entry != nullptr;
}
bool MetaDataModel::GetValueInt32(QVMetaDataNameSpace ns, CFStringRef name, int32_t* out) const {
  MetaDataEntry* entry = FindEntry(ns, name);
  if (entry) *out = entry->GetInt32();
  return entry != nullptr;
}
bool MetaDataModel::GetValueFloat(QVMetaDataNameSpace ns, CFStringRef name, float* out) const {
  MetaDataEntry* entry = FindEntry(ns, name);
  if (entry) *out = entry->GetFloat();
  return entry != nullptr;
}

MetaDataEntry* MetaDataModel::CreateList(QVMetaDataNameSpace ns, CFStringRef name) { return AddEntry(ns, name); }

MetaDataEntry* MetaDataModel::AddListValue(QVMetaDataNameSpace ns, CFStringRef name, CFStringRef value) {
  MetaDataEntry* entry = AddEntry(ns, name);
  entry->AddListItem(value);
  return entry;
}

MetaDataEntry* MetaDataModel::GetListData(QVMetaDataNameSpace ns, CFStringRef name) const {
  return FindEntry(ns, name);
}

bool MetaDataModel::HasNameSpaceTags(QVMetaDataNameSpace nameSpace) const {
  return std::any_of(fEntries.begin(), fEntries.end(),
                     [nameSpace](const auto& e) { return e.first.second == nameSpace; });
}

std::vector<MetaDataModel::Key> MetaDataModel::GetKeys() const {
  std::vector<Key> keys;
  keys.reserve(fEntries.size());
  for (const auto& [key, entry] : fEntries) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool MetaDataModel::Changed() const {
  return std::any_of(fEntries.begin(), fEntries.end(), [](const auto& e) { return e.second->GetChanged(); });
}

void MetaDataModel::ResetChanged() {
  for (auto& [key, entry] : fEntries) entry->SetChanged(true);
}

void MetaDataModel::PromoteToGlobal(MetaDataEntry* entry) {
  if (!entry) return;
  auto it = fEntries.find(ConvertKey(entry->GetName(), entry->GetNameSpace()));
  if (it == fEntries.end() || it->second != entry) return;
  fEntries.erase(it);  // the map's reference moves with the entry
  entry->SetNameSpace(kQVMetaDataNameSpaceGlobal);
  auto [global, inserted] = fEntries.emplace(ConvertKey(entry->GetName(), kQVMetaDataNameSpaceGlobal), entry);
  if (!inserted) {  // a Global entry was left in place: the promoted one replaces it
    global->second->Release();
    global->second = entry;
  }
}

void MetaDataModel::CopyTo(QVMetaDataNameSpace ns, CFStringRef name, MetaDataModel* target) const {
  MetaDataEntry* entry = FindEntry(ns, name);
  if (!entry || !target || target == this) return;
  MetaDataEntry* copy = nullptr;
  if (entry->CreateCopy(&copy) != 0 || !copy) return;
  target->RemoveEntry(ns, name);
  target->AddEntry(copy);
  copy->Release();
}

int MetaDataModel::CreateCopy(MetaDataModel** outCopy) const {
  *outCopy = nullptr;
  auto* model = new MetaDataModel;
  for (const auto& [key, entry] : fEntries) {
    MetaDataEntry* copy = nullptr;
    int result = entry->CreateCopy(&copy);
    if (result == 0 && !copy) result = kQVResultNotCreated;
    if (result != 0) {
      QV_LOG_EVENT(result);
      model->Release();
      return result;
    }
    model->AddEntry(copy);
    copy->Release();
  }
  *outCopy = model;
  return 0;
}

CFStringRef MetaDataModel::ShowAll(int32_t flags) const {
  CFMutableStringRef text = CFStringCreateMutable(nullptr, 0);
  for (const auto& [key, entry] : fEntries) {
    CFStringRef shown = entry->ShowCopy(flags);
    if (shown && CFStringGetLength(shown) > 0) {
      CFStringRef space = NameSpaceName(entry->GetNameSpace());
      CFStringAppendFormat(text, nullptr, CFSTR("%@::%@ \"%@\"\r\n"), space ? space : CFSTR(""), entry->GetName(),
                           shown);
    }
    if (shown) CFRelease(shown);
  }
  return text;
}
