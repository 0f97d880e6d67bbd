// JSON lines, writing and reading pictures for qvstack.
#include "StackToolIO.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>
#include <vector>

#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVQtCF.h"

namespace qvstack {

// Carries Qt strings, images and JSON across to CoreFoundation and the document calls. WriteImage
// wraps an image in a one-layer document and passes it to WriteDoc; ReadPixels goes the other way
// and keeps only the pixels. Both reach the file through URLOf. Fail reports through Print, so its
// errors land on standard output among the results.
CFURLRef URLOf(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                 bytes.size(), false);
}

void Print(const QJsonObject& object) {
  std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputc('\n', stdout);
  // Flushed per object, so a reader on a pipe gets each line at once.
  std::fflush(stdout);
}

int Fail(const QString& text, int code) {
  Print(QJsonObject{{"error", text}, {"code", code}});
  // Exit code 0 would read as success: Fail(text, 0) prints code 0 but answers 1.
  return code ? code : 1;
}

int WriteDoc(QVDocRef doc, const QString& path) {
  CFURLRef url = URLOf(path);
  if (!url) return kQVResultNotCreated;
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetJpegQuality(options, 95);
  const int err = QVImageFormatSaveDoc(url, QVImageFormatGetTypeFromPath(url), options, doc, nullptr);
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  return err;
}

int WriteImage(QVImageRef image, QVColorProfileRef profile, const QString& path) {
  const _QVRect bounds{0, 0, QVImageGetWidth(image), QVImageGetHeight(image)};
  QVDocRef doc = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, QVImageGetDepth(image), 3, 1, 72.0, 72.0);
  QVLayerRef layer = doc ? QVDocAddLayerParams(doc, CFSTR("Background"), bounds, true, 0, 0, -1) : nullptr;
  if (!layer) {
    // layer is null both when the document and when the layer could not be made, so doc needs its
    // own test.
    if (doc) QVDocRelease(doc);
    return kQVResultNotCreated;
  }
  QVLayerSetImage(layer, image);
  if (profile) QVDocSetColorProfile(doc, profile);
  const int err = WriteDoc(doc, path);
  QVDocRelease(doc);
  return err;
}

int ReadPixels(const QString& path, QVImageRef& image) {
  image = nullptr;
  CFURLRef url = URLOf(path);
  if (!url) return kQVResultNotCreated;
  QVDocRef doc = nullptr;
  int err = QVImageFormatCreateDocFromFile(url, nullptr, nullptr, &doc);
  CFRelease(url);
  if (err) return err;
  QVImageRef pixels = QVDocGetCompositeOrFirstLayerImage(doc);
  // The pixels belong to the document, so they are retained before it is released; otherwise the
  // caller would hold a dangling image.
  if (pixels) image = QVImageRetain(pixels);
  QVDocRelease(doc);
  // A file that opens but yields no image is still a failure, so 0 means that image is set.
  return image ? 0 : kQVResultInvalidRequest;
}

QJsonValue JSONValue(CFTypeRef value) {
  if (!value) return QJsonValue();
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFBooleanGetTypeID()) return bool(CFBooleanGetValue(static_cast<CFBooleanRef>(value)));
  if (type == CFNumberGetTypeID()) {
    double number = 0;
    // Integers pass through double too, so those beyond 2^53 lose their last digits:
    // 9007199254740993 becomes 9007199254740992.
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
    return number;
  }
  if (type == CFStringGetTypeID()) return QVQtCF::toQString(value);
  if (type == CFArrayGetTypeID()) {
    QJsonArray array;
    for (CFIndex i = 0; i < CFArrayGetCount(static_cast<CFArrayRef>(value)); ++i)
      array.append(JSONValue(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(value), i)));
    return array;
  }
  if (type == CFDictionaryGetTypeID()) {
    QJsonObject object;
    CFDictionaryRef dict = static_cast<CFDictionaryRef>(value);
    const CFIndex count = CFDictionaryGetCount(dict);
    std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
    // The keys and values are borrowed from the dictionary, so nothing is released after the loop.
    // Nested containers are converted by recursion.
    CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
    for (CFIndex i = 0; i < count; ++i) object.insert(QVQtCF::toQString(keys[size_t(i)]), JSONValue(values[size_t(i)]));
    return object;
  }
  // Any type not tested above ends here, dates as well as data.
  return QStringLiteral("<data>");
}

}  // namespace qvstack
