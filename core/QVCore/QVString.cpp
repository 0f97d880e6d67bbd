// QVString over a mutable CFString; searches and copies go through the QVUtils
// string helpers.
#include "QVString.h"

#include <cstdlib>

#include "QVGuard.h"
#include "QVLog.h"
#include "QVUtilsString.h"

namespace {

void LogAt(int code, int line) { QVLogEvent(code, __FILE__, line); }

CFMutableStringRef MutableCopy(CFStringRef s) { return CFStringCreateMutableCopy(kCFAllocatorDefault, 0, s); }

}  // namespace

// One argument in any of the five accepted forms, as a CFString (borrowed or made
// here); null when the form was null, without storage, or did not convert.
class QVString::Arg {
 public:
  Arg(CFStringRef s) : fString(s) {}
  Arg(const QVString& s) : fString(s.fStorage) {}
  Arg(const UniChar* units)
      : fString(units ? CFStringCreateWithCharacters(kCFAllocatorDefault, units, QVUtilsGetUniCharStringLength(units))
                      : nullptr),
        fOwned(true) {}
  Arg(const char* utf8)
      : fString(utf8 ? CFStringCreateWithCString(kCFAllocatorDefault, utf8, kCFStringEncodingUTF8) : nullptr),
        fOwned(true) {}
  Arg(UniChar unit) : fString(CFStringCreateWithCharacters(kCFAllocatorDefault, &unit, 1)), fOwned(true) {}
  ~Arg() {
    if (fOwned && fString) CFRelease(fString);
  }
  Arg(const Arg&) = delete;
  Arg& operator=(const Arg&) = delete;

  CFStringRef get() const { return fString; }

 private:
  CFStringRef fString;
  bool fOwned = false;
};

QVString::QVString() : fStorage(CFStringCreateMutable(kCFAllocatorDefault, 0)) {}

QVString::QVString(const QVString& other) { *this = other; }

QVString::QVString(const UniChar* units, int length) {
  if (!units || length < 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  fStorage = CFStringCreateMutable(kCFAllocatorDefault, 0);
  if (fStorage) CFStringAppendCharacters(fStorage, units, length);
}

QVString::QVString(CFStringRef string) {
  if (!string) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  fStorage = MutableCopy(string);
}

QVString::QVString(const char* utf8) {
  if (!utf8) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  CFStringRef s = CFStringCreateWithCString(kCFAllocatorDefault, utf8, kCFStringEncodingUTF8);
  if (!s) return;  // not valid UTF-8: no storage
  fStorage = MutableCopy(s);
  CFRelease(s);
}

QVString::~QVString() {
  if (fStorage) CFRelease(fStorage);
}

QVString& QVString::operator=(const QVString& other) {
  if (!other.fStorage) {
    QV_LOG_EVENT(kQVResultBadParam);
    return *this;
  }
  if (&other == this) return *this;
  CFMutableStringRef copy = MutableCopy(other.fStorage);
  if (!copy) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return *this;
  }
  if (fStorage) CFRelease(fStorage);
  fStorage = copy;
  return *this;
}

QVString QVString::pathSeparator() { return QVString("/"); }

void QVString::clear() {
  if (fStorage) CFRelease(fStorage);
  fStorage = CFStringCreateMutable(kCFAllocatorDefault, 0);
}

bool QVString::HasStorage(int line) const {
  if (fStorage) return true;
  LogAt(kQVResultFailed, line);
  return false;
}

int QVString::size() const { return HasStorage(__LINE__) ? int(CFStringGetLength(fStorage)) : 0; }

bool QVString::isEmpty() const { return size() == 0; }

CFStringRef QVString::toCFString() const { return fStorage; }

UniChar* QVString::ucs2Copy() const { return HasStorage(__LINE__) ? QVUtilsGetUniCharStringCopy(fStorage) : nullptr; }

char* QVString::utf8Copy() const { return HasStorage(__LINE__) ? QVUtilsGetUTF8StringCopy(fStorage) : nullptr; }

bool QVString::EndsWithArg(const Arg& x, bool caseSensitive) const {
  if (!HasStorage(__LINE__)) return false;
  if (!x.get()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  return QVUtilsCFStringEndsWith(fStorage, x.get(), caseSensitive);
}

int QVString::IndexOfArg(const Arg& x, bool caseSensitive, bool backwards) const {
  if (!HasStorage(__LINE__)) return 0;
  if (!x.get()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  const CFIndex at = backwards ? QVUtilsCFStringLastIndexOf(fStorage, x.get(), caseSensitive)
                               : QVUtilsCFStringIndexOf(fStorage, x.get(), caseSensitive);
  return int(at);
}

QVStringList QVString::SplitArg(const Arg& x) const {
  QVStringList pieces;
  if (!HasStorage(__LINE__)) return pieces;
  if (!x.get()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return pieces;
  }
  const CFIndex length = CFStringGetLength(fStorage);
  const CFIndex sepLength = CFStringGetLength(x.get());
  CFIndex start = 0;
  CFRange found;
  while (sepLength > 0 && start <= length &&
         CFStringFindWithOptions(fStorage, x.get(), CFRangeMake(start, length - start), 0, &found)) {
    CFStringRef piece =
        CFStringCreateWithSubstring(kCFAllocatorDefault, fStorage, CFRangeMake(start, found.location - start));
    pieces.emplace_back(piece);
    if (piece) CFRelease(piece);
    start = found.location + found.length;
  }
  CFStringRef rest = CFStringCreateWithSubstring(kCFAllocatorDefault, fStorage, CFRangeMake(start, length - start));
  pieces.emplace_back(rest);
  if (rest) CFRelease(rest);
  return pieces;
}

void QVString::AppendArg(const Arg& x) {
  if (!HasStorage(__LINE__)) return;
  if (!x.get()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  CFStringAppend(fStorage, x.get());
}

#define QV_STRING_FORMS(Macro) \
  Macro(CFStringRef) Macro(const QVString&) Macro(const UniChar*) Macro(const char*) Macro(UniChar)

#define QV_ENDS_WITH(T) \
  bool QVString::endsWith(T x, bool caseSensitive) const { return EndsWithArg(Arg(x), caseSensitive); }
#define QV_INDEX_OF(T)                                                                                           \
  int QVString::indexOf(T x, int, bool caseSensitive) const { return IndexOfArg(Arg(x), caseSensitive, false); } \
  int QVString::lastIndexOf(T x, int, bool caseSensitive) const { return IndexOfArg(Arg(x), caseSensitive, true); }
#define QV_SPLIT(T) \
  QVStringList QVString::split(T x) const { return SplitArg(Arg(x)); }
#define QV_APPEND(T)                    \
  QVString& QVString::operator+=(T x) { \
    AppendArg(Arg(x));                  \
    return *this;                       \
  }

QV_STRING_FORMS(QV_ENDS_WITH)
QV_STRING_FORMS(QV_INDEX_OF)
QV_STRING_FORMS(QV_SPLIT)
QV_STRING_FORMS(QV_APPEND)

bool QVString::contains(const QVString& x, bool caseSensitive) const {
  if (!HasStorage(__LINE__)) return false;
  if (!x.fStorage) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  return QVUtilsCFStringContains(fStorage, x.fStorage, caseSensitive);
}

int QVString::Compare(const QVString& other, int line) const {
  if (!HasStorage(line)) return 2;
  if (!other.fStorage) {
    LogAt(kQVResultBadParam, line);
    return 2;
  }
  return int(CFStringCompare(fStorage, other.fStorage, 0));
}

bool QVString::operator==(const QVString& other) const { return Compare(other, __LINE__) == 0; }
bool QVString::operator!=(const QVString& other) const {
  const int c = Compare(other, __LINE__);
  return c != 2 && c != 0;
}
bool QVString::operator<(const QVString& other) const { return Compare(other, __LINE__) == -1; }
bool QVString::operator>(const QVString& other) const { return Compare(other, __LINE__) == 1; }
bool QVString::operator<=(const QVString& other) const {
  const int c = Compare(other, __LINE__);
  return c == -1 || c == 0;
}
bool QVString::operator>=(const QVString& other) const {
  const int c = Compare(other, __LINE__);
  return c == 1 || c == 0;
}

void QVString::chop(int n) const {
  if (!HasStorage(__LINE__)) return;
  QVUtilsCFStringChop(fStorage, n);
}
