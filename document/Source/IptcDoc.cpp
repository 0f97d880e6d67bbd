// Reading and writing the IPTC-IIM application record through libiptcdata, loaded at run time.
#include "IptcDoc.h"

#include <libiptcdata/iptc-data.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "CodecLibrary.h"
#include "DocResultCodes.h"
#include "MetaData.h"
#include "QVLog.h"
#include "QVUtilsHash.h"
#include "QVUtilsString.h"

namespace {
constexpr int kCannotLoad = 1037;
// Goes to the log only; a value that is refused is skipped and does not fail Write.
constexpr int kBadValue = 1028;
constexpr IptcRecord kApplication = IPTC_RECORD_APP_2;

// IptcFn indexes this array by position, so a name added here needs its enumerator at the same
// place: kDataNew is 0 for iptc_data_new, kDatasetSetTag is 27 for iptc_dataset_set_tag.
const char* const kIptcNames[] = {
    "iptc_data_new",           "iptc_data_new_from_jpeg", "iptc_data_get_encoding",   "iptc_data_set_encoding_utf8",
    "iptc_data_new_from_data", "iptc_data_load",          "iptc_data_save",           "iptc_data_sort",
    "iptc_data_free",          "iptc_data_unref",         "iptc_data_get_dataset",    "iptc_data_get_next_dataset",
    "iptc_data_free_buf",      "iptc_data_add_dataset",   "iptc_data_remove_dataset", "iptc_dataset_new",
    "iptc_dataset_free",       "iptc_dataset_get_format", "iptc_dataset_get_data",    "iptc_dataset_get_value",
    "iptc_dataset_get_as_str", "iptc_dataset_get_date",   "iptc_dataset_get_time",    "iptc_dataset_set_data",
    "iptc_dataset_set_date",   "iptc_dataset_set_time",   "iptc_dataset_unref",       "iptc_dataset_set_tag"};
enum IptcFn : size_t {
  kDataNew,
  kDataNewFromJpeg,
  kDataGetEncoding,
  kDataSetEncodingUtf8,
  kDataNewFromData,
  kDataLoad,
  kDataSave,
  kDataSort,
  kDataFree,
  kDataUnref,
  kDataGetDataset,
  kDataGetNextDataset,
  kDataFreeBuf,
  kDataAddDataset,
  kDataRemoveDataset,
  kDatasetNew,
  kDatasetFree,
  kDatasetGetFormat,
  kDatasetGetData,
  kDatasetGetValue,
  kDatasetGetAsStr,
  kDatasetGetDate,
  kDatasetGetTime,
  kDatasetSetData,
  kDatasetSetDate,
  kDatasetSetTime,
  kDatasetUnref,
  kDatasetSetTag
};
// Compares the counts alone. Two swapped entries still compile and would call one function through
// another's signature.
static_assert(kDatasetSetTag + 1 == sizeof(kIptcNames) / sizeof(kIptcNames[0]), "one index per name");

// A library that loaded with a function missing stays unusable.
CodecLibrary& Library() {
  // Built on the first call and shared by all IptcDoc objects in the process.
  static CodecLibrary library(kCodecIptc, false, CodecLibrary::Retry::kLoadedStands,
                              std::vector<const char*>(std::begin(kIptcNames), std::end(kIptcNames)));
  return library;
}

// F is written as decltype(&iptc_...), which takes the signature from the header without needing
// the symbol at link time. The compiler cannot check that F and index name the same function. Read
// and Write run InitSupport before their first call through here.
template <typename F>
F IptcCall(IptcFn index) {
  return reinterpret_cast<F>(Library().Function(index));
}

// The library's lists and datasets, released on every path.
struct DataList {
  IptcData* data = nullptr;
  ~DataList() {
    if (data) IptcCall<decltype(&iptc_data_unref)>(kDataUnref)(data);
  }
};
struct DataSet {
  IptcDataSet* set = nullptr;
  ~DataSet() {
    if (set) IptcCall<decltype(&iptc_dataset_unref)>(kDatasetUnref)(set);
  }
};

// The length of the block's leading whole datasets. The library allocates a dataset's length
// before it looks at the bytes left, so it is only handed datasets that lie inside the block;
// whatever follows the last whole one (padding, a cut or corrupt dataset) is left out.
size_t WholeDatasets(const uint8_t* bytes, size_t length) {
  // at never exceeds length, so the unsigned length - at cannot wrap.
  size_t at = 0;
  while (length - at >= 5 && bytes[at] == 0x1C) {
    // A dataset is the marker 0x1C, record, tag and a two-byte big-endian size. For 1C 02 05 00 03
    // and three bytes of text, size is 3 and at moves on by 5 + 3 = 8.
    size_t size = size_t(bytes[at + 3]) << 8 | bytes[at + 4];
    size_t header = 5;
    if (size & 0x8000) {  // extended: the next (size & 0x7FFF) bytes hold the length
      size_t count = size & 0x7FFF;
      // Checked before the length bytes are read, and at most 4 of them are taken so that size
      // cannot overflow. A size field of 80 04 followed by 00 00 01 00 gives count 4, size 256 and
      // a header of 9 bytes.
      if (count == 0 || count > 4 || length - at - header < count) break;
      size = 0;
      for (size_t i = 0; i < count; ++i) size = size << 8 | bytes[at + header + i];
      header += count;
    }
    // The header is known to lie inside the block by now, so this subtraction cannot wrap either.
    if (length - at - header < size) break;
    at += header + size;
  }
  // Stopping at another byte, such as zero padding, is the normal end and is not logged.
  if (at < length && bytes[at] == 0x1C)
    QVLogUTF8("IPTC block: a dataset at %zu runs past the block; read up to it.", at);
  return at;
}

// Latin-1 bytes as UTF-8.
std::string Latin1ToUTF8(const uint8_t* bytes, size_t size) {
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    uint8_t c = bytes[i];
    if (c < 0x80) {
      out += char(c);
    } else {
      // Each byte from 0x80 up becomes two: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29). The
      // result can therefore be up to twice the size reserved.
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The UTF-8 text cut to at most limit bytes, at the end of a whole character.
std::string CutUTF8(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte left out; while it is a continuation byte the cut would split a
  // character, so it moves back. With the three bytes 61 C3 A9 and a limit of 2, end goes from 2
  // to 1 and only 61 stays.
  size_t end = limit;
  while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// The value of a row: the Global entry first, else the row's own namespace.
MetaDataEntry* FindValue(MetaDataModel* model, const IptcDoc::IptcMapEntry& row) {
  // ReadRow stores into the row's own namespace, so a Global value overrides one that came from
  // the block. Null when neither exists.
  MetaDataEntry* entry = model->FindEntry(kQVMetaDataNameSpaceGlobal, row.fieldName);
  return entry ? entry : model->FindEntry(row.nameSpace, row.fieldName);
}

// The texts a row writes from its entry (none for an empty value).
std::vector<std::string> Texts(MetaDataEntry* entry, int32_t kind) {
  // The entry's own kind decides how it is read and the row's kind how many texts come out. A list
  // of "", "A", "B" gives "A" for a kString row and "A", "B" for a kList row; a plain string gives
  // a kList row one text.
  std::vector<std::string> texts;
  if (entry->GetKind() == MetaDataEntry::kList) {
    for (CFIndex i = 0; i < entry->GetListCount(); ++i) {
      std::string text = QVUtilsCFStringToStdString(entry->GetListItem(i)->GetString());
      if (text.empty()) continue;
      texts.push_back(text);
      if (kind == IptcDoc::kString) break;  // a single-text row takes the first item
    }
  } else {
    std::string text = QVUtilsCFStringToStdString(entry->GetString());
    if (!text.empty()) texts.push_back(text);
  }
  return texts;
}

// libiptcdata keeps a dataset's record and tag numbers as read from the file, in fields of enum
// types whose enumerators do not cover every number a file may carry: they are read back as
// the integers they hold.
unsigned RecordOf(const IptcDataSet* s) {
  unsigned value = 0;
  static_assert(sizeof s->record == sizeof value);
  std::memcpy(&value, &s->record, sizeof value);
  return value;
}

unsigned TagOf(const IptcDataSet* s) {
  unsigned value = 0;
  static_assert(sizeof s->tag == sizeof value);
  std::memcpy(&value, &s->tag, sizeof value);
  return value;
}

// A new dataset of the record and tag holding the bytes; none when the library refuses them.
IptcDataSet* NewDataSet(unsigned record, unsigned tag, const uint8_t* bytes, size_t size, IptcValidate validate) {
  // The caller owns the one reference returned and has to unref it, even after adding the set to a
  // list. On refusal the set is released here.
  IptcDataSet* set = IptcCall<decltype(&iptc_dataset_new)>(kDatasetNew)();
  if (!set) return nullptr;
  IptcCall<decltype(&iptc_dataset_set_tag)>(kDatasetSetTag)(set, IptcRecord(record), IptcTag(tag));
  if (IptcCall<decltype(&iptc_dataset_set_data)>(kDatasetSetData)(set, bytes, unsigned(size), validate) < 0) {
    IptcCall<decltype(&iptc_dataset_unref)>(kDatasetUnref)(set);
    return nullptr;
  }
  return set;
}
}  // namespace

// clang-format off
const IptcDoc::IptcMapEntry IptcDoc::sIptcMapTable[20] = {
  {55, 60, kQVMetaDataNameSpaceIPTCIIM, CFSTR("DateTime"), kDate, 8},
  {25, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("Keywords"), kList, 64},
  {120, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("Description"), kString, 2000},
  {80, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("Artist"), kList, 32},
  {116, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("Copyright"), kString, 128},
  {105, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("Headline"), kString, 256},
  {92, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("Sublocation"), kString, 32},
  {90, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("City"), kString, 32},
  {95, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("State"), kString, 32},
  {101, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("Country"), kString, 64},
  {100, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("ISOCountryCode"), kString, 3},
  {40, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("Instructions"), kString, 256},
  {122, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("DescriptionWriter"), kString, 32},
  {115, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("Source"), kString, 32},
  {12, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("SubjectCode"), kString, 236},
  {110, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("CreditLine"), kString, 32},
  {103, 0, kQVMetaDataNameSpaceIPTCIIM, CFSTR("JobIdentifier"), kString, 32},
  {85, 0, kQVMetaDataNameSpaceIPTC, CFSTR("JobTitle"), kString, 32},
  {5, 0, kQVMetaDataNameSpaceIPTC, CFSTR("Title"), kString, 64},
  {4, 0, kQVMetaDataNameSpaceIPTC, CFSTR("IntellectualGenre"), kString, 68},
};
// clang-format on
const size_t IptcDoc::sIptcMapTableSize = sizeof(sIptcMapTable) / sizeof(sIptcMapTable[0]);

IptcDoc::~IptcDoc() {
  // The digest and the omitted field names are plain CF references held by this object, so they
  // are released by hand, unlike the QVRef members.
  if (fDigest) CFRelease(fDigest);
  for (CFStringRef field : fOmitted) CFRelease(field);
}

void IptcDoc::SetModel(MetaDataModel* model, CBaseCore* owner) {
  fModel = QVRef<MetaDataModel>::Retain(model);
  fOwner = QVRef<CBaseCore>::Retain(owner);
}

// The metadata object is passed as the owner too, so it is retained along with its model.
void IptcDoc::SetMetaData(MetaData* metaData) { SetModel(metaData ? metaData->GetModel() : nullptr, metaData); }

int IptcDoc::InitSupport() { return Library().Bind(); }

IptcDoc::Encoding IptcDoc::DetermineEncoding(int encoding) { return encoding == IPTC_ENCODING_UTF8 ? kUTF8 : kASCII; }

// The caller releases the result when it is not null.
CFDataRef IptcDoc::GetMD5Copy() const {
  if (fDigest) CFRetain(fDigest);
  return fDigest;
}

// Reads through the overload below, then takes the MD5 of the data exactly as given, including
// trailing bytes which that overload leaves out of fBase.
int IptcDoc::Read(CFDataRef data) {
  if (!data) {
    QV_LOG_EVENT(1);
    return 1;
  }
  CFRetain(data);
  int result = Read(CFDataGetBytePtr(data), size_t(CFDataGetLength(data)));
  // A digest is stored only when the read returned 0, which requires that no mapped row failed. An
  // empty block also returns 0 but leaves the earlier digest in place.
  if (result == 0 && CFDataGetLength(data) > 0) {
    uint8_t digest[16];
    CFDataRef copy = QVUtilsCalculateMD5(data, digest) == 0 ? CFDataCreate(nullptr, digest, 16) : nullptr;
    if (!copy) {
      result = kNoMemory;
      QV_LOG_EVENT(result);
    } else {
      if (fDigest) CFRelease(fDigest);
      fDigest = copy;
    }
  } else {
    Logged(result);
  }
  CFRelease(data);
  return result;
}

// Length is tested before the pointer, so null with length 0 is an empty block and returns 0,
// leaving the base as it was.
int IptcDoc::Read(const uint8_t* bytes, size_t length) {
  if (length == 0) return 0;
  if (!bytes) {
    QV_LOG_EVENT(1);
    return 1;
  }
  int result = InitSupport();
  if (result != 0) {
    Logged(result);
    return result;
  }
  // The library takes the length as unsigned int; a larger one would be cut by the cast below.
  if (length > UINT32_MAX) {
    QV_LOG_EVENT(kCannotLoad);
    return kCannotLoad;
  }
  DataList list;
  list.data = IptcCall<decltype(&iptc_data_new)>(kDataNew)();
  if (!list.data) {
    QV_LOG_EVENT(kNoMemory);
    return kNoMemory;
  }
  // From here on length covers the whole datasets alone. A block with none at its start gives 0
  // and is reported as one that cannot be loaded.
  length = WholeDatasets(bytes, length);
  if (length == 0 || IptcCall<decltype(&iptc_data_load)>(kDataLoad)(list.data, bytes, unsigned(length)) < 0) {
    QV_LOG_EVENT(kCannotLoad);
    return kCannotLoad;
  }
  // Kept before any field is read, so Write can carry over the unmapped datasets even when no
  // model is attached or a row fails. The bytes are kept rather than the list, which is released
  // on return; Write parses them again.
  fBase.assign(bytes, bytes + length);
  fHasBase = true;
  if (!fModel) return 0;
  Encoding encoding = DetermineEncoding(IptcCall<decltype(&iptc_data_get_encoding)>(kDataGetEncoding)(list.data));
  for (const IptcMapEntry& row : sIptcMapTable) {
    int rowResult = ReadRow(list.data, row, encoding);
    if (rowResult != 0) result = rowResult;  // the others are still read
  }
  return result;
}

// Stores one row's dataset, or all of its datasets for a kList row, in the model. A dataset that
// is absent is not an error and leaves the field untouched. The list comes as void* because the
// header does not include the libiptcdata types.
int IptcDoc::ReadRow(void* dataList, const IptcMapEntry& row, Encoding encoding) {
  auto data = static_cast<IptcData*>(dataList);
  auto getDataset = IptcCall<decltype(&iptc_data_get_dataset)>(kDataGetDataset);
  auto getNext = IptcCall<decltype(&iptc_data_get_next_dataset)>(kDataGetNextDataset);
  if (row.kind == kDate) {
    DataSet date;
    // The library returns a dataset with a reference for the caller, which the DataSet holder
    // gives back on each return.
    date.set = getDataset(data, kApplication, IptcTag(row.dataset));
    if (!date.set) return 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, zone = 0;
    int result = IptcCall<decltype(&iptc_dataset_get_date)>(kDatasetGetDate)(date.set, &year, &month, &day);
    if (result < 0) {
      QV_LOG_EVENT(result);
      return result;
    }
    // The time refines a date already read: when it is absent or cannot be parsed the date is
    // stored with 00:00:00 and the row still succeeds.
    if (row.timeDataset) {
      DataSet time;
      time.set = getDataset(data, kApplication, IptcTag(row.timeDataset));
      if (time.set &&
          IptcCall<decltype(&iptc_dataset_get_time)>(kDatasetGetTime)(time.set, &hour, &minute, &second, &zone) < 0)
        hour = minute = second = 0;
    }
    QVDateComponents parts{};
    parts.year = year, parts.month = month, parts.day = day;
    parts.hour = hour, parts.minute = minute, parts.second = second;
    QVDateRef value = nullptr;
    result = QVDateCreate(&parts, &value);
    if (result != 0) {
      QV_LOG_EVENT(result);
      return result;
    }
    // The reference from QVDateCreate belongs to this method and is released after the model has
    // been given the date.
    fModel->SetValueDate(row.nameSpace, row.fieldName, value);
    QVDateRelease(value);
    return 0;
  }
  int result = 0;
  DataSet set;
  // set owns the dataset being looked at, so leaving by break still releases it.
  for (set.set = getDataset(data, kApplication, IptcTag(row.dataset)); set.set;) {
    // The buffer has the dataset's own length: long captions are read whole.
    // (one byte more: the library ends what it copies with a NUL).
    std::vector<uint8_t> bytes(size_t(set.set->size) + 1);
    int got =
        IptcCall<decltype(&iptc_dataset_get_data)>(kDatasetGetData)(set.set, bytes.data(), unsigned(bytes.size()));
    // got is negative on failure, and size is then 0, which stores an empty text. Otherwise the
    // smaller of got and the dataset's own size is used, leaving out the extra NUL byte.
    size_t size = got > 0 ? std::min(size_t(got), size_t(set.set->size)) : 0;
    while (size > 0 && bytes[size - 1] == 0) --size;  // a NUL the writer may have added
    CFStringRef text =
        encoding == kUTF8
            ? CFStringCreateWithBytes(nullptr, bytes.data(), CFIndex(size), kCFStringEncodingUTF8, false)
            : CFStringCreateWithBytes(nullptr, bytes.data(), CFIndex(size), kCFStringEncodingISOLatin1, false);
    // Bytes that are not valid UTF-8 end up here too, since the conversion then returns null. The
    // field gets nothing from this dataset, but a kList row goes on with the next one.
    if (!text) {
      result = kNoMemory;
      QV_LOG_EVENT(result);
    } else if (row.kind == kList) {
      fModel->AddListValue(row.nameSpace, row.fieldName, text);
    } else {
      fModel->SetValueString(row.nameSpace, row.fieldName, text);
    }
    if (text) CFRelease(text);
    // For a single-text row the first dataset counts and repeated ones are not read.
    if (row.kind != kList) break;
    // The next dataset is looked up from the current one, so the current one may be released only
    // afterwards.
    IptcDataSet* next = getNext(data, set.set, kApplication, IptcTag(row.dataset));
    IptcCall<decltype(&iptc_dataset_unref)>(kDatasetUnref)(set.set);
    set.set = next;
  }
  return result;
}

// Names collect here and stay until the destructor, since Write reads them without clearing them.
// A null field is ignored.
void IptcDoc::Omit(CFStringRef field) {
  if (!field) return;
  CFRetain(field);
  fOmitted.push_back(field);
}

// Works in three steps: new datasets are planned from the model, the base block is walked to merge
// them in at their places, and the list is saved and padded. Values that are refused are logged
// and skipped, so a result of 0 does not mean that each field was written.
int IptcDoc::Write(CFDataRef* outData, bool changedOnly) {
  if (!outData) return 1005;
  *outData = nullptr;
  int result = InitSupport();
  if (result != 0) return result;
  if (!fModel) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  auto setTag = IptcCall<decltype(&iptc_dataset_set_tag)>(kDatasetSetTag);
  auto add = IptcCall<decltype(&iptc_data_add_dataset)>(kDataAddDataset);
  auto unref = IptcCall<decltype(&iptc_dataset_unref)>(kDatasetUnref);

  // The new datasets of each mapped row that has a value, in table order.
  struct Planned {
    // Each pointer in sets carries one reference owned by the planned list. Copies of a Planned
    // share those pointers without retaining them.
    uint16_t tag;
    std::vector<IptcDataSet*> sets;
  };
  std::vector<Planned> planned;
  // Application tags whose datasets in the base block are dropped. A tag in here without a planned
  // entry, as for an omitted field, simply disappears from the new block.
  std::set<uint16_t> replaced;
  // Has to run once on each way out after planning, since planned does not release its datasets by
  // itself.
  auto release = [&] {
    for (auto& p : planned)
      for (IptcDataSet* s : p.sets) unref(s);
  };
  for (const IptcMapEntry& row : sIptcMapTable) {
    bool omitted = false;
    for (CFStringRef field : fOmitted) omitted = omitted || CFEqual(field, row.fieldName);
    if (omitted) {
      replaced.insert(row.dataset);
      if (row.timeDataset) replaced.insert(row.timeDataset);
      continue;
    }
    MetaDataEntry* entry = FindValue(fModel.get(), row);
    // A field skipped here is not added to replaced, so with changedOnly the base block's datasets
    // for unchanged fields are carried over.
    if (!entry || (changedOnly && !entry->GetChanged())) continue;
    if (row.kind == kDate) {
      if (!entry->GetDate()) continue;
      QVDateComponents parts{};
      if (QVDateGetComponents(entry->GetDate(), &parts) != 0) continue;
      DataSet date, time;
      date.set = IptcCall<decltype(&iptc_dataset_new)>(kDatasetNew)();
      if (date.set) setTag(date.set, kApplication, IptcTag(row.dataset));
      if (!date.set || IptcCall<decltype(&iptc_dataset_set_date)>(kDatasetSetDate)(date.set, parts.year, parts.month,
                                                                                   parts.day, IPTC_VALIDATE) < 0) {
        QV_LOG_EVENT(kBadValue);  // skipped; the other datasets are still written
        continue;
      }
      // The reference moves into the plan; clearing date.set keeps the holder from releasing it as
      // well. The tag enters replaced only now, so a date that was refused leaves the block's own
      // date in place.
      Planned p{row.dataset, {date.set}};
      date.set = nullptr;
      replaced.insert(row.dataset);
      planned.push_back(p);
      if (row.timeDataset) {
        time.set = IptcCall<decltype(&iptc_dataset_new)>(kDatasetNew)();
        if (time.set) setTag(time.set, kApplication, IptcTag(row.timeDataset));
        if (!time.set || IptcCall<decltype(&iptc_dataset_set_time)>(kDatasetSetTime)(
                             time.set, parts.hour, parts.minute, parts.second, 0, IPTC_VALIDATE) < 0) {
          QV_LOG_EVENT(kBadValue);
          continue;
        }
        replaced.insert(row.timeDataset);
        planned.push_back({row.timeDataset, {time.set}});
        time.set = nullptr;
      }
      continue;
    }
    // A field that is present replaces the block's datasets, even with nothing to write
    // (a caption or keywords that were cleared).
    Planned p{row.dataset, {}};
    replaced.insert(row.dataset);
    for (const std::string& whole : Texts(entry, row.kind)) {
      // The limit counts UTF-8 bytes, not characters: "DEUX" for ISOCountryCode, with a limit of
      // 3, is written as "DEU".
      std::string text = CutUTF8(whole, row.maxBytes);
      if (text.size() < whole.size())
        QVLogUTF8("IPTC dataset 2:%u cut to %zu bytes (the XMP keeps the whole text).", row.dataset, text.size());
      IptcDataSet* set = NewDataSet(kApplication, row.dataset, reinterpret_cast<const uint8_t*>(text.data()),
                                    text.size(), IPTC_DONT_VALIDATE);
      if (!set) {
        QV_LOG_EVENT(kBadValue);
        continue;
      }
      p.sets.push_back(set);
    }
    // Also done when sets is empty; place then finds nothing to add, and the old datasets are gone
    // because the tag is in replaced.
    planned.push_back(p);
  }

  DataList out;
  out.data = IptcCall<decltype(&iptc_data_new)>(kDataNew)();
  if (!out.data) {
    release();
    QV_LOG_EVENT(kNoMemory);
    return kNoMemory;
  }
  // Marks the new list as UTF-8 through its character set dataset, which is why the walk below
  // leaves out the one from the base block.
  if (IptcCall<decltype(&iptc_data_set_encoding_utf8)>(kDataSetEncodingUtf8)(out.data) < 0) {
    release();
    QV_LOG_EVENT(-1);
    return -1;
  }

  // The block read last, dataset by dataset: the replaced ones give way to the new ones at the
  // place of their first occurrence; the others are kept, their texts in UTF-8 now.
  DataList base;
  Encoding baseEncoding = kUTF8;
  if (fHasBase) {
    base.data = IptcCall<decltype(&iptc_data_new)>(kDataNew)();
    if (base.data &&
        IptcCall<decltype(&iptc_data_load)>(kDataLoad)(base.data, fBase.data(), unsigned(fBase.size())) < 0) {
      IptcCall<decltype(&iptc_data_unref)>(kDataUnref)(base.data);
      // Cleared so that the holder does not release it again. Without a base the loops below have
      // no slots, and the new block consists of the planned datasets.
      base.data = nullptr;
    }
    if (base.data)
      baseEncoding = DetermineEncoding(IptcCall<decltype(&iptc_data_get_encoding)>(kDataGetEncoding)(base.data));
  }
  std::set<uint16_t> placed;
  // Emits all new datasets of a tag on the first call for it and does nothing on later ones, so
  // the repeated calls below cannot duplicate them. Two old keywords replaced by three new ones
  // put all three at the place of the first.
  auto place = [&](uint16_t tag) {
    if (!placed.insert(tag).second) return;
    for (auto& p : planned)
      if (p.tag == tag)
        for (IptcDataSet* s : p.sets)
          if (add(out.data, s) < 0) QV_LOG_EVENT(kBadValue);
  };
  // Each dataset of the block kept, or the place of a replaced tag's first occurrence.
  struct Slot {
    IptcDataSet* keep;
    uint16_t tag;
  };
  std::vector<Slot> slots;
  size_t afterApplication = 0;  // new datasets without a place go after the application record
  for (unsigned i = 0; base.data && i < base.data->count; ++i) {
    IptcDataSet* s = base.data->datasets[i];
    if (!s || (RecordOf(s) == IPTC_RECORD_OBJECT_ENV && TagOf(s) == IPTC_TAG_CHARACTER_SET)) continue;
    // The record is compared as well as the tag, because tag numbers repeat between records: 2:5
    // may be replaced while a 1:5 stays.
    bool gone = RecordOf(s) == kApplication && replaced.count(uint16_t(TagOf(s)));
    slots.push_back({gone ? nullptr : s, uint16_t(TagOf(s))});
    // Ends up just past the last dataset of record 1 or 2. For records 1, 2, 2, 3 it is 3, so new
    // tags without a place go in before the dataset of record 3.
    if (RecordOf(s) <= kApplication) afterApplication = slots.size();
  }
  // Adds a copy with the same record and tag to the new list. Only string datasets of the
  // application record are converted; other records and other formats keep their bytes, as they
  // may not be text.
  auto emitKept = [&](IptcDataSet* s) {
    IptcDataSet* copy;
    bool text = RecordOf(s) == kApplication &&
                IptcCall<decltype(&iptc_dataset_get_format)>(kDatasetGetFormat)(s) == IPTC_FORMAT_STRING;
    if (text && baseEncoding != kUTF8) {
      std::string utf8 = Latin1ToUTF8(s->data, s->size);
      copy = NewDataSet(RecordOf(s), TagOf(s), reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(),
                        IPTC_DONT_VALIDATE);
    } else {
      copy = NewDataSet(RecordOf(s), TagOf(s), s->data, s->size, IPTC_DONT_VALIDATE);
    }
    if (!copy || add(out.data, copy) < 0) QV_LOG_EVENT(kBadValue);  // skipped, the rest is kept
    // The list holds its own reference after add, so the one from NewDataSet is given back whether
    // or not adding worked.
    if (copy) unref(copy);
  };
  for (size_t i = 0; i < slots.size(); ++i) {
    // Replaced tags with a slot have already been placed by now, since their slots come before
    // this index; what is added here are the tags new to the block, in table order.
    if (i == afterApplication)
      for (auto& p : planned) place(p.tag);
    if (slots[i].keep)
      emitKept(slots[i].keep);
    else
      place(slots[i].tag);
  }
  // Catches what the loop did not reach: with no slots, or when no later record follows the
  // application record, i never equals afterApplication.
  for (auto& p : planned) place(p.tag);
  // The datasets that were added live on through the references held by out.
  release();

  unsigned char* bytes = nullptr;
  unsigned int size = 0;
  if (IptcCall<decltype(&iptc_data_save)>(kDataSave)(out.data, &bytes, &size) < 0) {
    QV_LOG_EVENT(kNoMemory);
    return kNoMemory;
  }
  // An empty result counts as a failure, so success never hands out an empty block.
  if (!bytes || size == 0) {
    if (bytes) IptcCall<decltype(&iptc_data_free_buf)>(kDataFreeBuf)(out.data, bytes);
    QV_LOG_EVENT(kNoMemory);
    return kNoMemory;
  }
  // The buffer belongs to the library and must go back through its own free function, so the bytes
  // are copied first.
  std::vector<uint8_t> block(bytes, bytes + size);
  IptcCall<decltype(&iptc_data_free_buf)>(kDataFreeBuf)(out.data, bytes);
  // A size of 10 becomes (10 + 3) / 4 * 4 = 12, and 12 stays 12. The added zeros are not 0x1C, so
  // WholeDatasets stops at them when the block is read again.
  block.resize((block.size() + 3) / 4 * 4, 0);
  *outData = CFDataCreate(nullptr, block.data(), CFIndex(block.size()));
  if (!*outData) {
    QV_LOG_EVENT(kNoMemory);
    return kNoMemory;
  }
  return 0;
}
