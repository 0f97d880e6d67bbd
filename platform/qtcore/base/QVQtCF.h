// Conversions between Qt's strings and bytes and the CoreFoundation values the core speaks,
// and a small owner of a CoreFoundation reference.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QByteArray>
#include <QString>

namespace QVQtCF {

// A new CF string (the caller releases it).
CFStringRef createString(const QString& text);
// The text of a CF string; empty for null or a value of another type.
QString toQString(CFTypeRef string);
// A new CF data (the caller releases it).
CFDataRef createData(const QByteArray& bytes);
QByteArray toByteArray(CFDataRef data);
// The property list parsed from bytes in any format (a new reference the caller releases), or
// null for bytes that are empty, larger than maxBytes or do not parse.
CFPropertyListRef createPropertyList(const QByteArray& bytes, qsizetype maxBytes);

// Owns one reference; releases it at the end.
template <class T>
class Ref {
 public:
  explicit Ref(T value = nullptr) : fValue(value) {}
  ~Ref() { reset(); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T get() const { return fValue; }
  T* out() {
    reset();
    return &fValue;
  }
  void reset(T value = nullptr) {
    if (fValue) CFRelease(fValue);
    fValue = value;
  }
  T release() {
    T value = fValue;
    fValue = nullptr;
    return value;
  }
  explicit operator bool() const { return fValue != nullptr; }

 private:
  T fValue;
};

}  // namespace QVQtCF
