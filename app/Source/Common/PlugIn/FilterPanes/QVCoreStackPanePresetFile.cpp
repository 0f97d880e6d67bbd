/*
 * Builds the resource paths of a preset and turns its data file into a Core Foundation dictionary.
 * The file is opened, checked against a size cap, read into memory and parsed; a failure at any
 * step logs one line and returns null, so callers only test the pointer.
 */
#include "QVCoreStackPanePresetFile.h"

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

#include <QFile>
#include <QtDebug>

#include "QVUtilsPlist.h"

namespace QVCoreStackPanePresetFile {

namespace {
// A preset file is a few kilobytes; anything past this is not one.
constexpr qint64 kMaxPresetFileBytes = 256 * 1024;
}  // namespace

QString swatchPath(const QString& prefix, const QString& key) { return QStringLiteral(":/%1/%2.png").arg(prefix, key); }

QString dataPath(const QString& prefix, const QString& key) {
  return QStringLiteral(":/%1/%2.QVEffects").arg(prefix, key);
}

void logRefused(const QString& path, const QString& why) {
  qWarning().noquote() << QStringLiteral("presets: %1 refused: %2").arg(path, why);
}

CFDictionaryRef createDictionary(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    logRefused(path, QStringLiteral("cannot be read"));
    return nullptr;
  }
  if (file.size() > kMaxPresetFileBytes) {
    logRefused(path, QStringLiteral("larger than %1 bytes").arg(kMaxPresetFileBytes));
    return nullptr;
  }
  // The read has its own bound of 256 * 1024 + 1 = 262145 bytes, whatever size() reported.
  const QByteArray bytes = file.read(kMaxPresetFileBytes + 1);
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size());
  if (!data) {
    logRefused(path, QStringLiteral("no memory"));
    return nullptr;
  }
  CFStringRef error = nullptr;
  CFDictionaryRef dict = QVUtilsCreateDictionaryFromXMLData(kCFAllocatorDefault, data, kCFPropertyListImmutable, &error);
  CFRelease(data);
  if (!dict) {
    QString why = QStringLiteral("not a dictionary property list");
    if (error) {
      char text[256] = {};
      // The parser's message is added only if it fits the 256-byte buffer as UTF-8; otherwise the
      // general reason is logged alone.
      if (CFStringGetCString(error, text, sizeof text, kCFStringEncodingUTF8)) why += QStringLiteral(" (%1)").arg(text);
      CFRelease(error);
    }
    logRefused(path, why);
    return nullptr;
  }
  // A message can be set even when parsing succeeds, and it is released here.
  if (error) CFRelease(error);
  return dict;
}

}  // namespace QVCoreStackPanePresetFile
