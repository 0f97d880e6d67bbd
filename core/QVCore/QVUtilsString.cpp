// CoreFoundation string helpers: own UTF-16 to UTF-8 conversion (so a lone
// surrogate becomes "*"), and search through the CF comparison functions.
#include "QVUtilsString.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "BaseCF.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {

// UTF-8 bytes of units [0, n): pairs become four bytes, lone surrogates "*".
template <class Sink>
void EncodeUTF8(const UniChar* u, CFIndex n, Sink&& put) {
  for (CFIndex i = 0; i < n; ++i) {
    uint32_t cp = u[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      put('*');
      continue;
    }
    if (cp < 0x80) {
      put(char(cp));
    } else if (cp < 0x800) {
      put(char(0xC0 | (cp >> 6)));
      put(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      put(char(0xE0 | (cp >> 12)));
      put(char(0x80 | ((cp >> 6) & 0x3F)));
      put(char(0x80 | (cp & 0x3F)));
    } else {
      put(char(0xF0 | (cp >> 18)));
      put(char(0x80 | ((cp >> 12) & 0x3F)));
      put(char(0x80 | ((cp >> 6) & 0x3F)));
      put(char(0x80 | (cp & 0x3F)));
    }
  }
}

std::vector<UniChar> Units(CFStringRef s) {
  std::vector<UniChar> u(size_t(CFStringGetLength(s)));
  if (!u.empty()) CFStringGetCharacters(s, CFRangeMake(0, CFIndex(u.size())), u.data());
  return u;
}

CFStringCompareFlags Flags(bool caseSensitive) { return caseSensitive ? 0 : kCFCompareCaseInsensitive; }

CFIndex Find(CFStringRef s, CFStringRef x, CFStringCompareFlags flags) {
  return QVGuardValue<CFIndex>(-1, [&]() -> CFIndex {
    CFRange found;
    if (!CFStringFindWithOptions(s, x, CFRangeMake(0, CFStringGetLength(s)), flags, &found)) return -1;
    return found.location;
  });
}

}  // namespace

extern "C" {

char* QVUtilsGetUTF8StringCopy(CFStringRef string) {
  if (!string) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return QVGuardValue<char*>(nullptr, [&]() -> char* {
    const auto u = Units(string);
    size_t bytes = 0;
    EncodeUTF8(u.data(), CFIndex(u.size()), [&](char) { ++bytes; });
    char* out = static_cast<char*>(std::malloc(bytes + 1));
    if (!out) {
      QV_LOG_EVENT(kQVResultNoMemory);
      return nullptr;
    }
    size_t at = 0;
    EncodeUTF8(u.data(), CFIndex(u.size()), [&](char c) { out[at++] = c; });
    out[at] = '\0';
    return out;
  });
}

UniChar* QVUtilsGetUniCharStringCopy(CFStringRef string) {
  if (!string) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  const CFIndex n = CFStringGetLength(string);
  UniChar* out = static_cast<UniChar*>(std::malloc(sizeof(UniChar) * size_t(n + 1)));
  if (!out) {
    QV_LOG_EVENT(kQVResultNoMemory);
    return nullptr;
  }
  if (n) CFStringGetCharacters(string, CFRangeMake(0, n), out);
  out[n] = 0;
  return out;
}

CFIndex QVUtilsGetUniCharStringLength(const UniChar* text) {
  if (!text) return 0;
  CFIndex n = 0;
  while (text[n]) ++n;
  return n;
}

bool QVUtilsCFStringEndsWith(CFStringRef string, CFStringRef suffix, bool caseSensitive) {
  if (!string || !suffix) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  const CFIndex n = CFStringGetLength(string), k = CFStringGetLength(suffix);
  if (k > n) return false;
  return QVGuardValue<bool>(false, [&] {
    return CFStringCompareWithOptions(string, suffix, CFRangeMake(n - k, k), Flags(caseSensitive)) == kCFCompareEqualTo;
  });
}

CFIndex QVUtilsCFStringIndexOf(CFStringRef string, CFStringRef x, bool caseSensitive) {
  if (!string || !x) {
    QV_LOG_EVENT(kQVResultBadParam);
    return -1;
  }
  return Find(string, x, Flags(caseSensitive));
}

CFIndex QVUtilsCFStringLastIndexOf(CFStringRef string, CFStringRef x, bool caseSensitive) {
  if (!string || !x) {
    QV_LOG_EVENT(kQVResultBadParam);
    return -1;
  }
  return Find(string, x, Flags(caseSensitive) | kCFCompareBackwards);
}

bool QVUtilsCFStringContains(CFStringRef string, CFStringRef x, bool caseSensitive) {
  return QVUtilsCFStringIndexOf(string, x, caseSensitive) >= 0;
}

bool QVUtilsCFStringContainsString(CFStringRef string, CFStringRef x) {
  return QVUtilsCFStringIndexOf(string, x, false) >= 0;
}

void QVUtilsCFStringChop(CFMutableStringRef string, int n) {
  if (!string) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  if (n <= 0) return;
  const CFIndex length = CFStringGetLength(string);
  const CFIndex cut = n < length ? n : length;
  QVGuardValue<int>(0, [&] {
    CFStringDelete(string, CFRangeMake(length - cut, cut));
    return 0;
  });
}

CFStringRef QVUtilsCreatePrecomposedStringWithCanonicalMapping(CFStringRef string) {
  if (!string) return nullptr;
  return QVGuardValue<CFStringRef>(nullptr, [&]() -> CFStringRef {
    CFHolder<CFMutableStringRef> copy(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, string));
    if (!copy) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return nullptr;
    }
    CFStringNormalize(copy.get(), kCFStringNormalizationFormC);
    return copy.release();
  });
}

}  // extern "C"

std::string QVUtilsCFStringToStdString(CFStringRef string) {
  std::string out;
  if (!string) return out;
  const auto u = Units(string);
  out.reserve(u.size());
  EncodeUTF8(u.data(), CFIndex(u.size()), [&](char c) { out.push_back(c); });
  return out;
}
