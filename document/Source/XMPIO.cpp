// The XMP library binding: one process-wide binding through the codec loader, the packet
// operations passed straight to the library, and the date record conversions.
#include "XMPIO.h"

#include <cstring>

#include "CodecLibrary.h"
#include "QVLog.h"

namespace {
// Indexes into kQVXMPFunctionNames.
enum Fn : size_t {
  kInit,
  kCreate,
  kRelease,
  kRegisterNamespace,
  kRead,
  kWrite,
  kSetFloat,
  kSetInt32,
  kGetInt32,
  kSetString,
  kGetString,
  kSetLocalizedString,
  kGetLocalizedString,
  kSetStructProperty,
  kGetStructProperty,
  kSetDate,
  kGetDate,
  kCountArrayItems,
  kGetArrayItem,
  kSetArrayItem,
  kSetArray,
  kGetArray,
  kDeleteProperty
};
// The check compares only the count (index 22 plus 1 against the length of the name list). It
// cannot see a swapped pair, so a new entry point has to take the same position in the enum as in
// kQVXMPFunctionNames.
static_assert(kDeleteProperty + 1 == kQVXMPFunctionCount, "one index per entry point");

// Logged and returned when the library is loaded but the object has no packet handle; a missing
// library gives kNoLibrary instead.
constexpr int kXmpNoHandle = 1026;

// A failed load is tried again by the next object; once loaded, the lookup's outcome holds.
CodecLibrary& Library() {
  // A function-local static is built on first use and shared by all XMPIO objects, so the library
  // is bound per process while packets stay per object.
  static CodecLibrary library(kCodecQuendra, true, CodecLibrary::Retry::kLoadedStands,
                              std::vector<const char*>(kQVXMPFunctionNames, kQVXMPFunctionNames + kQVXMPFunctionCount));
  return library;
}

// F comes from decltype of the header's declaration, which is not evaluated, so naming a library
// function here creates no link-time reference to it. The pointer is called without a null check,
// so callers first make sure the library is loaded.
template <typename F>
F Function(Fn index) {
  return reinterpret_cast<F>(Library().Function(index));
}

// The library's start runs once, after the first successful binding.
std::once_flag gInitOnce;
// Written only inside the call_once below and read after passing it, so constructors on several
// threads see the finished value.
int gInitStatus = 0;
}  // namespace

XMPIO::XMPIO() {
  // A failed bind returns before call_once, which leaves the flag unused for a later object that
  // succeeds. fInitStatus then stays 0, so InitStatus() alone does not tell that the library is
  // there; LibraryLoaded() does.
  if (Library().Bind() != 0) {
    QVLogUTF8("Failed to load libquendra! (Error: %d)\n", -1);
    return;
  }
  std::call_once(gInitOnce, [] { gInitStatus = Function<decltype(&QVXMPInit)>(kInit)(); });
  fInitStatus = gInitStatus;
}

XMPIO::~XMPIO() {
  // A handle can only come from Create(), which needs the loaded library, so no further check is
  // made here.
  if (fXMP) Function<decltype(&QVXMPRelease)>(kRelease)(fXMP);
}

bool XMPIO::LibraryLoaded() { return Library().Handle() != nullptr; }

int XMPIO::Init() {
  if (!LibraryLoaded()) return kNoLibrary;
  // Calls the library's start again, outside the once-only guard; the result goes to the caller
  // and the stored InitStatus() is unchanged.
  return Function<decltype(&QVXMPInit)>(kInit)();
}

// Needs the library but no packet handle, so it may run before Create().
int XMPIO::RegisterNamespace(CFStringRef uri, CFStringRef prefix) {
  if (!LibraryLoaded()) return kNoLibrary;
  return Function<decltype(&QVXMPRegisterNamespace)>(kRegisterNamespace)(uri, prefix);
}

QVXMPRef XMPIO::Create() {
  if (!LibraryLoaded()) return nullptr;
  // Repeated calls return the same handle, which the destructor releases; callers must not release
  // it. If the library gave none, the next call tries again.
  if (!fXMP) fXMP = Function<decltype(&QVXMPCreate)>(kCreate)();
  return fXMP;
}

int XMPIO::Ready() const {
  if (!LibraryLoaded()) return kNoLibrary;
  if (!fXMP) {
    QV_LOG_EVENT(kXmpNoHandle);
    return kXmpNoHandle;
  }
  return 0;
}

// Returns from the enclosing method on both paths, so nothing placed after it would run. The index
// picks the address and fn the signature, so the two must name the same entry point. When Ready()
// fails, output arguments are left untouched, and callers of the getters should initialise them.
#define XMPIO_CALL(index, fn, ...)                            \
  do {                                                        \
    if (int ready = Ready()) return ready;                    \
    return Function<decltype(&fn)>(index)(fXMP, __VA_ARGS__); \
  } while (0)

int XMPIO::Read(const void* bytes, uint64_t length) { XMPIO_CALL(kRead, QVXMPRead, bytes, length); }
int XMPIO::Write(CFDataRef* outData) { XMPIO_CALL(kWrite, QVXMPWrite, outData); }
int XMPIO::SetFloat(CFStringRef ns, CFStringRef property, float value) {
  XMPIO_CALL(kSetFloat, QVXMPSetFloat, ns, property, value);
}
int XMPIO::SetInt32(CFStringRef ns, CFStringRef property, int32_t value) {
  XMPIO_CALL(kSetInt32, QVXMPSetInt32, ns, property, value);
}
int XMPIO::GetInt32(CFStringRef ns, CFStringRef property, int32_t* outValue, bool* outFound) {
  XMPIO_CALL(kGetInt32, QVXMPGetInt32, ns, property, outValue, outFound);
}
int XMPIO::SetString(CFStringRef ns, CFStringRef property, CFStringRef value) {
  XMPIO_CALL(kSetString, QVXMPSetString, ns, property, value);
}
int XMPIO::GetString(CFStringRef ns, CFStringRef property, CFStringRef* outValue) {
  XMPIO_CALL(kGetString, QVXMPGetString, ns, property, outValue);
}
int XMPIO::SetLocalizedString(CFStringRef ns, CFStringRef property, CFStringRef genericLang, CFStringRef specificLang,
                              CFStringRef value) {
  XMPIO_CALL(kSetLocalizedString, QVXMPSetLocalizedString, ns, property, genericLang, specificLang, value);
}
int XMPIO::GetLocalizedString(CFStringRef ns, CFStringRef property, CFStringRef genericLang, CFStringRef specificLang,
                              CFStringRef* outValue) {
  XMPIO_CALL(kGetLocalizedString, QVXMPGetLocalizedString, ns, property, genericLang, specificLang, outValue);
}
int XMPIO::SetStructProperty(CFStringRef ns, CFStringRef structName, CFStringRef fieldName, CFStringRef value) {
  XMPIO_CALL(kSetStructProperty, QVXMPSetStructProperty, ns, structName, fieldName, value);
}
int XMPIO::GetStructProperty(CFStringRef ns, CFStringRef structName, CFStringRef fieldName, CFStringRef* outValue) {
  XMPIO_CALL(kGetStructProperty, QVXMPGetStructProperty, ns, structName, fieldName, outValue);
}
int XMPIO::CountArrayItems(CFStringRef ns, CFStringRef property, int32_t* outCount) {
  XMPIO_CALL(kCountArrayItems, QVXMPCountArrayItems, ns, property, outCount);
}
int XMPIO::GetArrayItem(CFStringRef ns, CFStringRef property, int32_t index, CFStringRef* outValue) {
  XMPIO_CALL(kGetArrayItem, QVXMPGetArrayItem, ns, property, index, outValue);
}
int XMPIO::SetArrayItem(CFStringRef ns, CFStringRef property, int32_t index, CFStringRef value) {
  XMPIO_CALL(kSetArrayItem, QVXMPSetArrayItem, ns, property, index, value);
}
int XMPIO::SetArray(CFStringRef ns, CFStringRef property, CFArrayRef values) {
  XMPIO_CALL(kSetArray, QVXMPSetArray, ns, property, values);
}
int XMPIO::GetArray(CFStringRef ns, CFStringRef property, CFArrayRef* outValues) {
  XMPIO_CALL(kGetArray, QVXMPGetArray, ns, property, outValues);
}
int XMPIO::DeleteProperty(CFStringRef ns, CFStringRef property) {
  XMPIO_CALL(kDeleteProperty, QVXMPDeleteProperty, ns, property);
}

#undef XMPIO_CALL

int XMPIO::SetDate(CFStringRef ns, CFStringRef property, QVDateRef date) {
  // Unlike the calls through XMPIO_CALL, a missing library or handle is logged and answered with
  // 0, so a 0 from here does not prove that a date was written.
  if (!LibraryLoaded() || !fXMP) {
    QV_LOG_EVENT(kXmpNoHandle);
    return 0;
  }
  if (!date) {
    QV_LOG_EVENT(1005);
    return 0;
  }
  // Needs no initialiser, because the conversion clears the record before it does anything that
  // can fail.
  QVXMPDateTime record;
  int result = QVDateToXMPDate(date, &record);
  if (result == 0) result = Function<decltype(&QVXMPSetDate)>(kSetDate)(fXMP, ns, property, &record);
  // Status 1007 is handed to the caller like other failures but is not logged; the date methods
  // below treat it the same way.
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int XMPIO::GetDate(CFStringRef ns, CFStringRef property, QVDateRef* outDate) {
  if (!outDate) return 1005;
  *outDate = nullptr;
  if (!LibraryLoaded() || !fXMP) {
    QV_LOG_EVENT(kXmpNoHandle);
    return 0;
  }
  if (!ns || !property) {
    QV_LOG_EVENT(1005);
    return 0;
  }
  QVXMPDateTime record;
  // Clearing first keeps the present byte 0 unless the library sets it, which the test after the
  // call relies on.
  std::memset(&record, 0, sizeof record);
  int result = Function<decltype(&QVXMPGetDate)>(kGetDate)(fXMP, ns, property, &record);
  // Has to come before the general failure test: kAbsent is -5, not 0, and would otherwise be
  // logged and returned as an error.
  if (result == kAbsent) return 0;
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  // The second form of absence: the call succeeded but the record holds no date, so the answer is
  // 0 and *outDate stays null.
  if (!record.present) return 0;
  result = XMPDateToQVDate(record, outDate);
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int XMPIO::QVDateToXMPDate(QVDateRef date, QVXMPDateTime* outRecord) {
  if (!outRecord) return 1005;
  // Cleared before the date is read, so a failure leaves an all-zero record and a date without a
  // zone ends with zone 0.
  std::memset(outRecord, 0, sizeof *outRecord);
  QVDateComponents parts{};
  int result = QVDateGetComponents(date, &parts);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  outRecord->year = parts.year;
  outRecord->month = parts.month;
  outRecord->day = parts.day;
  outRecord->hour = parts.hour;
  outRecord->minute = parts.minute;
  outRecord->second = parts.second;
  // The zone travels with the date, also the one an EXIF date text got from its offset field
  // (kept with the zone flag off); a date in UTC (zone 0) cannot be told from one without.
  if (parts.extraValueSet || parts.extraValue != 0) outRecord->zone = parts.extraValue;
  return 0;
}

int XMPIO::XMPDateToQVDate(const QVXMPDateTime& record, QVDateRef* outDate) {
  QVDateComponents parts{};
  parts.year = record.year;
  parts.month = record.month;
  parts.day = record.day;
  parts.hour = record.hour;
  parts.minute = record.minute;
  parts.second = record.second;
  // A zone of 120 gives extraValue 120 with the flag set. Zone 0 leaves the flag off, so a date
  // that had the flag set with value 0 comes back from a round trip without a zone.
  if (record.zone != 0) {
    parts.extraValue = record.zone;
    parts.extraValueSet = 1;
  }
  // Ranges are not checked here; the status of QVDateCreate is the answer.
  return QVDateCreate(&parts, outDate);
}
