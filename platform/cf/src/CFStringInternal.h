// Internal form of CFString (a QString plus flags) and the helpers the string units
// share: range checks, encoding conversion, option-aware matching.
#ifndef ZELKCF_CFSTRINGINTERNAL_H
#define ZELKCF_CFSTRINGINTERNAL_H

#include <CoreFoundation/CFString.h>

#include "CFInternal.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

struct __CFString final : zcf::Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDString;

  __CFString(QString t, bool mutableString) : Object(kTypeID), text(std::move(t)), isMutable(mutableString) {}
  // Constant (CFSTR) string; literal is the interned UTF-8 text or null when it was not valid UTF-8.
  __CFString(QString t, const char* literalUtf8)
      : Object(kTypeID, true), text(std::move(t)), isMutable(false), literal(literalUtf8) {}
  ~__CFString() override { delete[] utf8Cache.load(std::memory_order_relaxed); }

  bool equalTo(const Object* other) const override { return text == static_cast<const __CFString*>(other)->text; }
  CFHashCode hashCode() const override;
  void describe(QString& out, int indent, bool nested) const override;

  QString text;
  const bool isMutable;
  const char* literal = nullptr;
  // NUL-terminated UTF-8 of an immutable string, made on first CFStringGetCStringPtr call.
  mutable std::atomic<char*> utf8Cache{nullptr};
};

namespace zcf {

inline __CFString* string(CFTypeRef cf) { return cast<__CFString>(cf); }
// The string when it is a mutable CFString, else warns and gives null.
__CFString* mutableString(CFTypeRef cf, const char* function);
// Checks that range lies in [0, length]; warns with the function name when not.
bool checkRange(CFIndex length, CFRange range, const char* function);

// Encoding conversion (CFStringEncoding.cpp).
bool isKnownEncoding(CFStringEncoding encoding);
// Decodes bytes; false when they are not valid in the encoding.
bool decodeBytes(const UInt8* bytes, CFIndex numBytes, CFStringEncoding encoding, bool isExternalRepresentation,
                 QString& out);
// Encodes text; stops at the first character the encoding cannot hold unless lossByte is
// non-zero (it then stands in for the character). Returns the UTF-16 units converted;
// *usedBufLen gets the bytes produced. buffer may be null to measure.
CFIndex encodeText(QStringView text, CFStringEncoding encoding, UInt8 lossByte, bool isExternalRepresentation,
                   UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen);

// Formatting (CFStringFormat.cpp): appends the formatted text; false when format is unusable.
bool appendFormat(QString& out, const QString& format, va_list args);

// Option-aware matching (CFStringCompare.cpp).
CFComparisonResult compareText(QStringView a, QStringView b, CFStringCompareFlags options);
// Finds needle in hay[range]; result is in hay's indices.
bool findText(QStringView hay, CFRange range, QStringView needle, CFStringCompareFlags options, CFRange* result);
// Applies case, diacritic and width folding.
QString foldText(QStringView text, CFStringCompareFlags options);

}  // namespace zcf

#endif
