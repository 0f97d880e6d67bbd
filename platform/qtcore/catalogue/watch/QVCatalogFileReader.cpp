// The cataloguer's metadata reading over the document framework.
#include "QVCatalogFileReader.h"

#include <CoreFoundation/CoreFoundation.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include "QVCatalogDocumentLibrary.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVQtCF.h"

namespace {

QStringList CatalogTexts(CFArrayRef array) {
  QStringList out;
  if (!array) return out;
  for (CFIndex i = 0; i < CFArrayGetCount(array) && i < QVExploreService::kMaxKeywordsPerPhoto; ++i) {
    const void* value = CFArrayGetValueAtIndex(array, i);
    if (value && CFGetTypeID(value) == CFStringGetTypeID())
      out.append(QVQtCF::toQString(static_cast<CFStringRef>(value)));
  }
  CFRelease(array);
  return out;
}

// A record's keywords as catalogue paths: its hierarchical ones condensed, then its flat ones that
// are no level of a hierarchical one.
QStringList CatalogKeywordPaths(const QStringList& hierarchicalKeywords, const QStringList& flatKeywords) {
  using Model = QVExploreHierarchicalKeywordsModel;
  QStringList paths;
  for (const QString& k : hierarchicalKeywords) {
    const QString path = Model::condenseHierarchicalKeyword(k);
    if (Model::isValidKeyword(path) && !paths.contains(path)) paths.append(path);
  }
  const QStringList hierarchical = paths;
  for (const QString& k : flatKeywords) {
    const QString flat = Model::condenseHierarchicalKeyword(k);
    if (Model::isValidKeyword(flat) && !Model::keywordInHierarchicalList(flat, hierarchical) && !paths.contains(flat))
      paths.append(flat);
  }
  return paths;
}

QStringList CatalogKeywords(const QVCatalogDocumentCalls* lib, QVMetaDataRef meta) {
  return CatalogKeywordPaths(CatalogTexts(lib->QVMetaDataGetHierarchicalKeywordsCopy(meta)),
                             CatalogTexts(lib->QVMetaDataGetKeywordsCopy(meta)));
}

// The columns the catalogue keeps of a metadata record, and the record itself as JSON.
void CatalogFields(QVCatalogFileRecord& record, const QVExploreMetadataProperties* properties) {
  if (properties->hasWidth() && properties->hasHeight()) {
    record.width = properties->width();
    record.height = properties->height();
  }
  record.camera = properties->camera();
  record.lens = properties->lens();
  record.iso = properties->hasIso() ? properties->iso() : 0;
  if (properties->hasOrientation()) record.orientation = properties->orientation();
  if (properties->hasRating()) record.rating = properties->rating();
  if (properties->hasLabel()) {
    // The catalogue's label numbers: 1 red ... 5 purple (other names are kept in the record only).
    static const char* const kLabelNames[] = {"Red", "Yellow", "Green", "Blue", "Purple"};
    for (int i = 0; i < 5; ++i)
      if (properties->label().compare(QLatin1String(kLabelNames[i]), Qt::CaseInsensitive) == 0) record.label = i + 1;
  }
  if (properties->hasCaptureDate()) {
    record.hasCapture = true;
    record.capture = properties->captureDate().toSecsSinceEpoch();
  }
  if (properties->hasAperture()) record.aperture = properties->aperture();
  if (properties->hasShutter()) record.shutter = properties->shutter();
  if (properties->hasFocalLength()) record.focalLength = properties->focalLength();
  if (properties->hasExposureBias()) record.exposureBias = properties->exposureBias();
  if (properties->hasGPSLatitude() && properties->hasGPSLongitude()) {
    record.gpsLatitude = properties->gpsLatitude();
    record.gpsLongitude = properties->gpsLongitude();
    if (properties->hasGPSAltitude()) record.gpsAltitude = properties->gpsAltitude();
  }
}

// A raw file's support tier from its camera's make and model.
void CatalogRawTier(const QVCatalogDocumentCalls* lib, QVCatalogFileRecord& record,
                    const QVExploreMetadataProperties* properties) {
  if (!record.raw || !properties->hasMake() || !properties->hasModel()) return;
  QVQtCF::Ref<CFStringRef> make(QVQtCF::createString(properties->make()));
  QVQtCF::Ref<CFStringRef> model(QVQtCF::createString(properties->model()));
  bool tier1 = false;
  if (make.get() && model.get() && lib->QVImageFormatIsTier1(make.get(), model.get(), &tier1) == 0)
    record.rawTier = tier1 ? 1 : 2;
}

QByteArray CatalogProps(const QVCatalogFileRecord& record, const QVExploreMetadataProperties* properties) {
  QJsonObject json = properties->toJson(true);
  if (!record.camera.isEmpty()) json.insert(QStringLiteral("camera"), record.camera);
  return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

}  // namespace

namespace QVCatalogFileReader {

namespace {

// A raw file's metadata through its preview extractor: the directories are read, the sensor
// data and the embedded previews are not decoded.
int CatalogReadRaw(const QVCatalogDocumentCalls* lib, CFURLRef url, QVDocRef* outDoc) {
  return lib->QVImageFormatGetPreviews(url, kQVPreviewMetaDataOnly, nullptr, nullptr, outDoc);
}

// Another file through its reader, metadata only.
int CatalogReadOther(const QVCatalogDocumentCalls* lib, CFURLRef url, QVDocRef* outDoc) {
  QVImageFormatOptionsRef options = lib->QVImageFormatOptionsCreate();
  lib->QVImageFormatOptionsSetMetaDataOnly(options, 1);
  const int rc = lib->QVImageFormatCreateDocFromFile(url, nullptr, options, outDoc);
  lib->QVImageFormatOptionsRelease(options);
  return rc;
}

}  // namespace

QVCatalogFileRecord read(const QString& path) {
  QVCatalogFileRecord record;
  const QVCatalogDocumentCalls* lib = QVCatalogDocumentLibrary::calls();
  if (!lib) return record;  // not read (the library's absence is logged)
  const QByteArray bytes = path.toUtf8();
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                         CFIndex(bytes.size()), false);
  if (!url) return record;
  record.raw = lib->QVImageFormatIsRawFile(url);
  QVDocRef doc = nullptr;
  int rc = record.raw ? CatalogReadRaw(lib, url, &doc) : CatalogReadOther(lib, url, &doc);
  if (record.raw && (rc != 0 || !doc)) {
    // A file whose extractor gives up (a DNG of a kind it does not list) goes to its reader,
    // metadata only.
    if (doc) lib->QVDocRelease(doc);
    doc = nullptr;
    rc = CatalogReadOther(lib, url, &doc);
  }
  CFRelease(url);
  if (rc != 0 || !doc) {
    QVLogUTF8("The catalogue could not read the metadata of %s (%d)\n", bytes.constData(), rc);
    if (doc) lib->QVDocRelease(doc);
    return record;
  }
  record.read = true;
  QVRef<QVExploreMetadataProperties> properties(new QVExploreMetadataProperties());
  properties->fromQVMetadata(lib->QVDocGetMetaData(doc));
  record.keywords = CatalogKeywords(lib, lib->QVDocGetMetaData(doc));
  // The document's size is the picture's (the raw file's after its crop), before the metadata's.
  const _QVRect bounds = lib->QVDocGetBounds(doc);
  if (bounds.width > 0 && bounds.height > 0) {
    properties->setWidth(bounds.width);
    properties->setHeight(bounds.height);
  }
  // The colour space: the one the metadata names, else the file's own profile; a picture file
  // that carries none holds sRGB (a raw file's colours have no space until they are rendered).
  if (!properties->hasColorSpace()) {
    QVColorProfileRef profile = lib->QVDocGetColorProfile(doc);
    const bool standard = !profile && !record.raw;
    if (standard) profile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    if (profile) {
      if (CFStringRef name = QVColorProfileGetDisplayNameCopy(profile)) {
        const QString text = QVQtCF::toQString(name);
        CFRelease(name);
        if (!text.isEmpty()) properties->setColorSpace(text);
      }
      if (standard) QVColorProfileRelease(profile);
    }
  }
  lib->QVDocRelease(doc);
  CatalogFields(record, properties.get());
  CatalogRawTier(lib, record, properties.get());
  record.props = CatalogProps(record, properties.get());
  return record;
}

QVCatalogFileRecord fromMetadata(const QString& path, const QJsonObject& metadata) {
  QVCatalogFileRecord record;
  const QVCatalogDocumentCalls* lib = QVCatalogDocumentLibrary::calls();
  if (!lib) return record;
  const QByteArray bytes = path.toUtf8();
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                         CFIndex(bytes.size()), false);
  if (!url) return record;
  record.raw = lib->QVImageFormatIsRawFile(url);
  CFRelease(url);
  record.read = true;
  QVRef<QVExploreMetadataProperties> properties(new QVExploreMetadataProperties());
  properties->fromJson(metadata);
  record.keywords = CatalogKeywordPaths(properties->hierarchicalKeywords(), properties->keywords());
  CatalogFields(record, properties.get());
  CatalogRawTier(lib, record, properties.get());
  record.props = CatalogProps(record, properties.get());
  return record;
}

}  // namespace QVCatalogFileReader
