// The cataloguer's metadata reading over the document framework.
#include "QVCatalogFileReader.h"

#include <CoreFoundation/CoreFoundation.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "QVDate.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVQtCF.h"

namespace QVCatalogFileReader {

namespace {

// A copied CFString as text (released), and whether it had any.
QString CatalogTakeText(CFStringRef text) {
  if (!text) return QString();
  const QString out = QVQtCF::toQString(text).trimmed();
  CFRelease(text);
  return out;
}

double CatalogRational(QVRational r) { return r.denominator ? double(r.numerator) / double(r.denominator) : NAN; }

double CatalogCoordinate(const _QVGPSCoordinate& c) {
  return CatalogRational(c.degrees) + CatalogRational(c.minutes) / 60.0 + CatalogRational(c.seconds) / 3600.0;
}

}  // namespace

QVCatalogFileRecord read(const QString& path) {
  QVCatalogFileRecord record;
  const QByteArray bytes = path.toUtf8();
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                         CFIndex(bytes.size()), false);
  if (!url) return record;
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetMetaDataOnly(options, 1);
  QVDocRef doc = nullptr;
  const int rc = QVImageFormatCreateDocFromFile(url, nullptr, options, &doc);
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  if (rc != 0 || !doc) {
    QVLogUTF8("The catalogue could not read the metadata of %s (%d)\n", bytes.constData(), rc);
    if (doc) QVDocRelease(doc);
    return record;
  }
  record.read = true;
  const _QVRect bounds = QVDocGetBounds(doc);
  if (bounds.width > 0 && bounds.height > 0) {
    record.width = bounds.width;
    record.height = bounds.height;
  }
  QJsonObject props;
  if (QVMetaDataRef meta = QVDocGetMetaData(doc)) {
    const QString make = CatalogTakeText(QVMetaDataGetMakeCopy(meta));
    const QString model = CatalogTakeText(QVMetaDataGetModelCopy(meta));
    record.camera = model.startsWith(make) ? model : (make + QLatin1Char(' ') + model).trimmed();
    record.lens = CatalogTakeText(QVMetaDataGetLensModelCopy(meta));
    if (!make.isEmpty()) props.insert(QStringLiteral("make"), make);
    if (!model.isEmpty()) props.insert(QStringLiteral("model"), model);
    if (!record.lens.isEmpty()) props.insert(QStringLiteral("lens"), record.lens);
    int32_t iso = 0;
    if (QVMetaDataGetISO(meta, &iso) && iso > 0) {
      record.iso = iso;
      props.insert(QStringLiteral("iso"), iso);
    }
    QVMetaDataOrientation orientation{};
    if (QVMetaDataGetOrientation(meta, &orientation) && int(orientation) >= 1 && int(orientation) <= 8) {
      record.orientation = int(orientation);
      props.insert(QStringLiteral("orientation"), record.orientation);
    }
    if (QVDateRef date = QVMetaDataGetDateTimeCopy(meta)) {
      QVDateComponents c{};
      if (QVDateGetComponents(date, &c) == 0 && c.year > 0) {
        const QDateTime wall(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second), Qt::UTC);
        if (wall.isValid()) {
          record.hasCapture = true;
          record.capture = wall.toSecsSinceEpoch();
          props.insert(QStringLiteral("captureDate"), wall.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        }
      }
      QVDateRelease(date);
    }
    int32_t offset = 0;
    if (QVMetaDataGetDateTimeOriginalOffset(meta, &offset)) props.insert(QStringLiteral("captureOffset"), offset);
    QVRational r{};
    float f = 0;
    if (QVMetaDataGetAperture(meta, &f) && std::isfinite(f)) props.insert(QStringLiteral("aperture"), double(f));
    if (QVMetaDataGetShutterSpeed(meta, &r) && std::isfinite(CatalogRational(r)))
      props.insert(QStringLiteral("shutter"), CatalogRational(r));
    if (QVMetaDataGetFocalLength(meta, &r) && std::isfinite(CatalogRational(r)))
      props.insert(QStringLiteral("focalLength"), CatalogRational(r));
    if (QVMetaDataGetExposureBias(meta, &r) && std::isfinite(CatalogRational(r)))
      props.insert(QStringLiteral("exposureBias"), CatalogRational(r));
    _QVGPSCoordinate lat{}, lon{};
    if (QVMetaDataGetGPSLatitude(meta, &lat) && QVMetaDataGetGPSLongitude(meta, &lon)) {
      const double la = CatalogCoordinate(lat), lo = CatalogCoordinate(lon);
      if (std::isfinite(la) && std::isfinite(lo)) {
        const QString latRef = CatalogTakeText(QVMetaDataGetGPSLatitudeRefCopy(meta));
        const QString lonRef = CatalogTakeText(QVMetaDataSetGPSLongitudeRefCopy(meta));
        props.insert(QStringLiteral("gpsLatitude"), latRef == QLatin1String("S") ? -la : la);
        props.insert(QStringLiteral("gpsLongitude"), lonRef == QLatin1String("W") ? -lo : lo);
      }
    }
  }
  if (record.width) {
    props.insert(QStringLiteral("width"), record.width);
    props.insert(QStringLiteral("height"), record.height);
  }
  if (!record.camera.isEmpty()) props.insert(QStringLiteral("camera"), record.camera);
  record.props = QJsonDocument(props).toJson(QJsonDocument::Compact);
  QVDocRelease(doc);
  return record;
}

}  // namespace QVCatalogFileReader
