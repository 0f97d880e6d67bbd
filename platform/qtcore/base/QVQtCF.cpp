// Qt and CoreFoundation values.
#include "QVQtCF.h"

#include <vector>

#include "QVUtilsPlist.h"

CFStringRef QVQtCF::createString(const QString& text) {
  return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.utf16()), text.size());
}

QString QVQtCF::toQString(CFTypeRef value) {
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return QString();
  CFStringRef string = static_cast<CFStringRef>(value);
  CFIndex length = CFStringGetLength(string);
  std::vector<UniChar> chars(static_cast<size_t>(length));
  if (length > 0) CFStringGetCharacters(string, CFRangeMake(0, length), chars.data());
  return QString(reinterpret_cast<const QChar*>(chars.data()), length);
}

CFDataRef QVQtCF::createData(const QByteArray& bytes) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size());
}

QByteArray QVQtCF::toByteArray(CFDataRef data) {
  if (!data) return QByteArray();
  return QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), CFDataGetLength(data));
}

CFPropertyListRef QVQtCF::createPropertyList(const QByteArray& bytes, qsizetype maxBytes) {
  if (bytes.isEmpty() || bytes.size() > maxBytes) return nullptr;
  CFPropertyListRef list = nullptr;
  QVUtilsCreatePropertyList(reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size(), kCFPropertyListImmutable,
                            &list);
  return list;
}
