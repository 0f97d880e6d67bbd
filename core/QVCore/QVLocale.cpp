// The locale service: language codes from the environment, the override, and the
// translation table of the current language.
#include "QVLocale.h"

#include <CoreFoundation/CFDictionary.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "QVGuard.h"

namespace {

// One lock for the process-wide state; lookups are short.
std::mutex& StateLock() {
  static std::mutex lock;
  return lock;
}
CFStringRef sOverride = nullptr;                 // retained
CFStringRef sPreferred = nullptr;                // retained, computed once
CFMutableDictionaryRef sTranslations = nullptr;  // language -> (key -> translation)

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The language part of a locale name ("de_DE.UTF-8" -> "de"); "en" for C, POSIX and nothing.
std::string LanguageOf(const std::string& locale) {
  std::string language = locale.substr(0, locale.find_first_of("_.@"));
  if (language.empty() || language == "C" || language == "POSIX") return "en";
  return language;
}

std::string CurrentLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string v = Env(name);
    if (!v.empty()) return LanguageOf(v);
  }
  return "en";
}

std::string PreferredLanguage() {
  const std::string list = Env("LANGUAGE");
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    if (!entry.empty()) return LanguageOf(entry).substr(0, 2);
    start = end + 1;
  }
  return CurrentLanguage();
}

CFStringRef MakeString(const std::string& text) {
  return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
}

// The current language: the override, else the preferred code. Called with the lock held.
CFStringRef CurrentCodeLocked() {
  if (sOverride) return sOverride;
  if (!sPreferred) sPreferred = MakeString(PreferredLanguage());
  return sPreferred;
}

}  // namespace

extern "C" {

CFStringRef QVLocaleCopyPreferredLanguageCode(void) {
  return QVGuardValue<CFStringRef>(nullptr, [] { return MakeString(PreferredLanguage()); });
}

CFStringRef QVLocaleCopyCurrentLanguageCode(void) {
  return QVGuardValue<CFStringRef>(nullptr, [] { return MakeString(CurrentLanguage()); });
}

void QVLocaleSetDefaultLanguageCode(CFStringRef code) {
  std::lock_guard<std::mutex> guard(StateLock());
  if (code) CFRetain(code);
  if (sOverride) CFRelease(sOverride);
  sOverride = code;
}

CFStringRef QVLocaleGetDefaultLanguageCode(void) {
  return QVGuardValue<CFStringRef>(nullptr, [] {
    std::lock_guard<std::mutex> guard(StateLock());
    return CurrentCodeLocked();
  });
}

void QVLocaleSetString(CFStringRef key, CFStringRef translation) {
  QV_REQUIRE_ARG(key && translation, );
  QVGuardValue<int>(0, [&] {
    std::lock_guard<std::mutex> guard(StateLock());
    CFStringRef language = CurrentCodeLocked();
    if (!sTranslations) {
      sTranslations =
          CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
      CFMutableDictionaryRef table =
          CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
      CFDictionarySetValue(sTranslations, language, table);
      CFRelease(table);
    }
    auto table = static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFDictionaryGetValue(sTranslations, language)));
    if (table) CFDictionarySetValue(table, key, translation);
    return 0;
  });
}

CFStringRef QVLocaleGetString(CFStringRef key) {
  if (!key) return nullptr;
  return QVGuardValue<CFStringRef>(key, [&] {
    std::lock_guard<std::mutex> guard(StateLock());
    if (!sTranslations) return key;
    auto table = static_cast<CFDictionaryRef>(CFDictionaryGetValue(sTranslations, CurrentCodeLocked()));
    auto translation = table ? static_cast<CFStringRef>(CFDictionaryGetValue(table, key)) : nullptr;
    return translation ? translation : key;
  });
}

}  // extern "C"
