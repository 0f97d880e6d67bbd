// The info tab's content: formatting, writing a summary into the widget, and the loaders.
#include "HMInfoNavigator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>

#include <cstdint>

#include "HMHostConfig.h"
#include "HMUtils.h"
#include "QVCoreStackPresetSettingModel.h"
#include "QVDate.h"
#include "QVDoc.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVQtDateUtils.h"
#include "QVQtPathFilter.h"
#include "ZarvoInfoNavigator.h"

namespace {

// These helpers are free functions without a tr() of their own, so the translation context is
// named by hand. The catalogue loader looks its texts up under the same context; a different name
// here would miss those translations.
QString InfoTr(const char* text) { return QCoreApplication::translate("HMInfoNavigator", text); }

// A text copy of the metadata as a Qt string (the copy released); empty for none.
QString InfoTake(CFStringRef copy) {
  // A missing property comes back as null. It must be caught here because CFRelease does not
  // accept null.
  if (!copy) return QString();
  const QString text = QVQtCF::toQString(copy);
  CFRelease(copy);
  return text;
}

// "ACME" becomes "Acme"; an empty word stays empty.
QString InfoCapitalised(const QString& word) { return word.left(1).toUpper() + word.mid(1).toLower(); }

// The like/dislike widget's flag for the metadata's: disliked (4) is 2, liked (2) is 1.
int InfoLikeDislikeFlag(QVMetaDataUserFlags flag) {
  if (flag == 4) return 2;
  if (flag == 2) return 1;
  return 0;
}

void InfoLogValue(bool log, const char* label, const QString& value) {
  // The temporary UTF-8 array lives until the end of this full expression, so the pointer from
  // constData() holds for the whole log call. Keeping that pointer in a variable first would leave
  // it dangling.
  if (log) QVLogWithParams(3, CFSTR("HMInfoNavigator"), 0, CFSTR("%s: %s"), label, value.toUtf8().constData());
}

// The date of the metadata: in the fixed-offset zone of its offset when it has one.
QDateTime InfoCaptureDate(QVMetaDataRef metadata, bool offsetRule) {
  // The copy belongs to this function and is released as soon as the Qt value is made. Metadata
  // without a date gives an invalid QDateTime.
  QVDateRef date = QVMetaDataGetDateTimeCopy(metadata);
  if (!date) return QDateTime();
  QDateTime dateTime = QVQtDateUtils::createQDateTimeFromQVDateRef(date);
  QVDateRelease(date);
  int32_t offset = 0;
  // The clock reading is kept and only its zone is replaced; nothing is converted. With an offset
  // of 7200 seconds, 14:30 stays 14:30 and is now read as UTC+2.
  if (offsetRule && QVMetaDataGetDateTimeOffset(metadata, &offset))
    dateTime = QDateTime(dateTime.date(), dateTime.time(), QTimeZone(offset));
  return dateTime;
}

// The shown name: a factory extra's translated name, else the given one.
QString InfoDisplayName(const QVQtPath& path, const QString& name) {
  // Without a path there is nothing to look up among the factory extras, so the given name stands.
  if (path.isEmpty()) return name;
  const QString extras = HMUtils::getFactoryExtrasDisplayName(path);
  return extras.isEmpty() ? name : extras;
}

// A side of 65,536 or more counts as none.
int InfoSide(int32_t side) { return side >= 65536 || side < 0 ? 0 : int(side); }

// Each getter returns a copy that InfoTake releases, and a property the photo lacks becomes an
// empty string. Date, dimensions and file size are left to the loaders, which derive them
// differently.
void InfoMetadataTexts(QVMetaDataRef metadata, InfoNavigatorData& data) {
  data.cameraMake = InfoTake(QVMetaDataGetMakeCopy(metadata));
  data.cameraModel = InfoTake(QVMetaDataGetModelCopy(metadata));
  data.focalLength = InfoTake(QVMetaDataGetFocalLengthCopy(metadata));
  data.lens = InfoTake(QVMetaDataGetLensModelCopy(metadata));
  data.iso = InfoTake(QVMetaDataGetISOCopy(metadata));
  data.shutterSpeed = InfoTake(QVMetaDataGetShutterSpeedCopy(metadata));
  data.aperture = InfoTake(QVMetaDataGetApertureCopy(metadata));
  data.exposure = InfoTake(QVMetaDataGetExposureBiasCopy(metadata));
  data.location = InfoTake(QVMetaDataGetGPSCopy(metadata, 0));
}

QString InfoProfileName(QVColorProfileRef profile) {
  return profile ? InfoTake(QVColorProfileGetDisplayNameCopy(profile)) : QString();
}

}  // namespace

QString HMInfoNavigator::formatFileSize(long bytes) {
  // A small file would read "0.0 MB": under a tenth of a megabyte the size is given in kilobytes, and
  // under one kilobyte in bytes.
  const QLocale locale;
  // These steps are decimal, unlike the 1024 steps of makeFileSize, so the same byte count can
  // read differently in the two. 45,000 bytes give "45.0 KB" here.
  if (bytes < 1000) return QStringLiteral("%1 %2").arg(locale.toString(qlonglong(bytes)), InfoTr("bytes"));
  if (bytes < 100000)
    return QStringLiteral("%1 %2").arg(locale.toString(double(bytes) / 1000.0, 'f', 1), QStringLiteral("KB"));
  const double megabytes = double(bytes) / 1000000.0;
  return QStringLiteral("%1 %2").arg(locale.toString(megabytes, 'f', 1), QStringLiteral("MB"));
}

QString HMInfoNavigator::makeFileSize(int width, int height, int bitsPerSample, int samplesPerPixel,
                                      int fallbackChannels, int fallbackBytesPerSample, bool log) {
  // The fallback holds for depths no range below covers: 8 bits or fewer, and more than 32. A
  // 12-bit sample counts as 2 whole bytes.
  int bytesPerSample = fallbackBytesPerSample;
  if (bitsPerSample >= 9 && bitsPerSample <= 16)
    bytesPerSample = 2;
  else if (bitsPerSample >= 17 && bitsPerSample <= 24)
    bytesPerSample = 3;
  else if (bitsPerSample >= 25 && bitsPerSample <= 32)
    bytesPerSample = 4;
  int channels = fallbackChannels;
  // From four samples up, one is left out of the count, so 4 count as 3. A count of 0 or less
  // keeps the caller's fallback.
  if (samplesPerPixel > 0) channels = samplesPerPixel >= 4 ? samplesPerPixel - 1 : samplesPerPixel;
  // Each factor is widened before multiplying, since large images pass the 32-bit range: 50,000 x
  // 50,000 x 2 x 3 is 15,000,000,000. As a usual case, 6000 x 4000 at 16 bits with 3 channels is
  // 144,000,000 bytes and reads "137.3 MB (16-bit)".
  const int64_t size = int64_t(width) * int64_t(height) * int64_t(bytesPerSample) * int64_t(channels);
  if (log) QVLogWithParams(3, CFSTR("HMInfoNavigator"), 0, CFSTR("size in bytes: %lld"), static_cast<long long>(size));
  if (size == -1) return QString();
  const QLocale locale;
  QString number;
  QString unit;
  // The upper bounds are inclusive: 1024 still reads "1024 bytes", and 1025 is the first to read
  // "1.0 KB".
  if (size <= 1024) {
    number = QString::number(size);
    unit = InfoTr("bytes");
  } else if (size <= 1048576) {
    number = locale.toString(double(size) / 1024.0, 'f', 1);
    unit = InfoTr("KB");
  } else if (size <= 1073741824LL) {
    number = locale.toString(double(size) / 1048576.0, 'f', 1);
    unit = InfoTr("MB");
  } else {
    number = locale.toString(double(size) / 1073741824.0, 'f', 1);
    unit = InfoTr("GB");
  }
  QString text = QStringLiteral("%1 %2").arg(number, unit);
  if (bitsPerSample != -1) text += InfoTr(" (%1-bit)").arg(bitsPerSample);
  InfoLogValue(log, "file size", text);
  return text;
}

QString HMInfoNavigator::makePixelsAndResolution(int width, int height) {
  // The loaders pass their sides through InfoSide, so an out-of-range side arrives here as 0 and
  // the whole text is left out.
  if (width == 0 || height == 0) return QString();
  return QStringLiteral("%1 x %2").arg(width).arg(height);
}

QString HMInfoNavigator::makePixelsAndResolution(int width, int height, int resolution) {
  if (width == 0 || height == 0) return QString();
  QString text = QStringLiteral("%1x%2").arg(width).arg(height);
  if (resolution != -1) text += QStringLiteral(" @ %1 ppi").arg(resolution);
  return text;
}

QString HMInfoNavigator::makeColorSpaceName(QVColorProfileStandardProfile profile) {
  switch (profile) {
    case kQVColorProfileStandardAdobeRGB1998:
      return InfoTr("Adobe RGB (1998)");
    case kQVColorProfileStandardProPhoto22:
      return InfoTr("ProPhoto RGB (2.2)");
    case kQVColorProfileStandardProPhoto:
      return InfoTr("ProPhoto RGB");
    case kQVColorProfileStandardSRGB:
      return InfoTr("sRGB IEC61966-2.1");
    default:
      return QString();
  }
}

QString HMInfoNavigator::fileTypeLabel(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  QString label = suffix.toUpper();
  // Videos are tested before the editable list, because a video suffix is not in that list and
  // would end up as "RAW". A name without a suffix falls through both tests and gives an empty
  // label.
  if (QVQtPathFilter::videoExtensions().contains(suffix.toLower())) return QStringLiteral("MOV");
  static const QStringList kEditable = {"PSD", "PSB", "PNG", "JPG", "JPEG", "TIF", "TIFF", "HEIC", "QVPHOTO"};
  if (!label.isEmpty() && !kEditable.contains(label)) label = QStringLiteral("RAW");
  return label;
}

QString HMInfoNavigator::cameraText(const QString& make, const QString& model) {
  if (make.isEmpty() && model.isEmpty()) return QString();
  QString text;
  // An empty make counts as contained in any model, so that case skips the block and ends with the
  // model alone.
  if (!model.contains(make, Qt::CaseInsensitive)) {
    if (!make.contains(QLatin1Char(' '))) {
      // A one-word make is cut to ten characters, and the model is then searched for the shortened
      // form too. "ACME" with "X100" gives "Acme X100".
      const QString capitalised = InfoCapitalised(make.left(10));
      if (!model.contains(capitalised, Qt::CaseInsensitive)) text = QStringLiteral("%1 %2").arg(capitalised, model);
    } else {
      const QStringList words = make.split(QLatin1Char(' '));
      if (!model.contains(words.at(0), Qt::CaseInsensitive)) {
        QString start = InfoCapitalised(words.at(0));
        // At most two words of a longer make are used: "ABC OPTICAL CORP" with "X100" gives "Abc
        // Optical X100". When the model already holds the first word, as in "ABC X100", it is
        // shown unchanged.
        if (words.size() > 1) start += QLatin1Char(' ') + InfoCapitalised(words.at(1));
        text = QStringLiteral("%1 %2").arg(start, model);
      } else {
        text = model;
      }
    }
  }
  // Still empty means that the model already names its make, so it is shown without a prefix.
  if (text.isEmpty()) text = model;
  return text;
}

void HMInfoNavigator::setInfoNavigator(const InfoNavigatorData& data, ZarvoInfoNavigator* widget) {
  if (!widget) return;
  widget->setFileName(data.fileName);
  // The label is taken from the shown name, not from the path, so a display name without a suffix
  // has no type label.
  widget->setFileType(fileTypeLabel(data.fileName));
  widget->setCameraMakeModel(cameraText(data.cameraMake, data.cameraModel));
  QString lens;
  if (!data.focalLength.isEmpty() || !data.lens.isEmpty())
    lens = data.lens.isEmpty() ? data.focalLength : QStringLiteral("%1 (%2)").arg(data.focalLength, data.lens);
  widget->setFocalLengthAndLens(lens);
  widget->setCaptureDateTime(QVQtDateUtils::toLocaleDateTimeStringMedium(data.captureDateTime));
  // Cloud status and the three marks below are written only when the loader filled them in;
  // otherwise the widget keeps what it had after the loader's clear().
  if (data.hasCloudStatus) widget->setCloudStatus(data.cloudStatus);
  widget->setISO(data.iso);
  widget->setShutterSpeed(data.shutterSpeed);
  widget->setAperture(data.aperture);
  widget->setExposure(data.exposure);
  widget->setDimensions(data.dimensions);
  widget->setFileSize(data.fileSize);
  widget->showUserMetadataWidgets(data.showUserMetadata);
  if (data.hasColorLabel) widget->setColorLabel(data.colorLabel);
  if (data.hasRating) widget->setUserRating(data.rating);
  if (data.hasUserFlag) widget->setLikeDislike(InfoLikeDislikeFlag(data.userFlag));
}

void HMInfoNavigator::setDisplaySettings(QVCoreStackPresetSettingModel* model, ZarvoInfoNavigator* widget) {
  if (!widget) return;
  if (model) {
    // The extra reference keeps the model alive until the widget's call has returned.
    const QVRef<QVCoreStackPresetSettingModel> held = QVRef<QVCoreStackPresetSettingModel>::Retain(model);
    widget->setPhotoSettingsModel(held.get());
    return;
  }
  // The settings of an empty edit stack: a model with nothing in it.
  const QVRef<QVCoreStackPresetSettingModel> empty(new QVCoreStackPresetSettingModel());
  widget->setPhotoSettingsModel(empty.get());
}

void HMInfoNavigator::loadInfoNavigator(const QVQtPath& path, QVDocRef doc, QVCoreStackPresetSettingModel* model,
                                        ZarvoInfoNavigator* widget, bool log) {
  if (!widget) return;
  // Clearing comes before the other checks, so an early return leaves an empty tab rather than the
  // previous photo's values.
  widget->clear();
  if (!doc) return;
  InfoNavigatorData data;
  data.fileName = InfoDisplayName(path, QVDocGetName(doc) ? QVQtCF::toQString(QVDocGetName(doc)) : QString());
  QVMetaDataRef metadata = QVDocGetMetaData(doc);
  // Without metadata the tab stays cleared: not even the name found above is shown, and the
  // settings list is not set.
  if (!metadata) return;
  // The colour space: the metadata's standard one, else the document's own profile.
  int32_t standard = 0;
  QString colorSpace;
  if (QVMetaDataGetColorSpace(metadata, &standard) && standard != 0) {
    // A created profile is owned here and must be released; the document's own profile in the
    // other branch is only borrowed.
    QVColorProfileRef profile = QVColorProfileCreateStandard(QVColorProfileStandardProfile(standard));
    colorSpace = InfoProfileName(profile);
    if (profile) QVColorProfileRelease(profile);
  } else {
    colorSpace = InfoProfileName(QVDocGetColorProfile(doc));
  }
  // Depth figures of the document.
  const int originalDepth = int(QVDocGetOriginalDepth(doc));
  const int depth = int(QVDocGetDepth(doc));
  const int planes = int(QVDocGetImagePlanes(doc));
  const int planeBytes = int(QVDocGetColBytes(doc));
  const int channels = planes >= 4 ? planes - 1 : planes;
  // A document that was 8-bit but is now held at another depth counts 1 byte per sample, as in its
  // original form. This matters because makeFileSize has no range for 8 bits and uses this
  // fallback; an original depth of 12 would override it with 2.
  const int fallbackBytes = (originalDepth == 8 && depth != 8) ? 1 : planeBytes;
  // The pixel size: the metadata's, else the document's bounds, written back.
  _QVSize size{};
  // One zero side is enough to replace both. Writing the bounds back means that loading the tab
  // changes the document's metadata.
  if (!QVMetaDataGetDimensions(metadata, &size) || size.width == 0 || size.height == 0) {
    const _QVRect bounds = QVDocGetBounds(doc);
    size.width = bounds.width;
    size.height = bounds.height;
    QVMetaDataSetDimensions(metadata, size);
  }
  // Starting at 0 lets a missing count select the fallback channels in makeFileSize.
  int32_t samples = 0;
  QVMetaDataGetSamplesPerPixel(metadata, &samples);
  const QFileInfo file(path.path());
  // A file on disk gives its real size; a document not yet saved, or an empty file, gets the
  // uncompressed estimate.
  if (!path.isEmpty() && file.exists() && file.size() > 0)
    data.fileSize = formatFileSize(long(file.size()));
  else
    data.fileSize = makeFileSize(int(size.width), int(size.height), originalDepth, samples, channels, fallbackBytes, log);
  InfoMetadataTexts(metadata, data);
  data.captureDateTime = InfoCaptureDate(metadata, true);
  data.colorSpace = colorSpace;
  data.dimensions = makePixelsAndResolution(InfoSide(size.width), InfoSide(size.height));
  data.showUserMetadata = HMHostConfig::sharedInstance()->supportsChangingMetadataFromInfoPane();
  InfoLogValue(log, "dimensions", data.dimensions);
  InfoLogValue(log, "colour space", data.colorSpace);
  setInfoNavigator(data, widget);
  setDisplaySettings(model, widget);
}

void HMInfoNavigator::loadInfoNavigator(const QVQtPath& path, QVMetaDataRef metadata, QVColorProfileRef profile,
                                        ZarvoInfoNavigator* widget, bool log) {
  if (!widget) return;
  widget->clear();
  // Unlike the document loader, this one needs a path, as the name and size come from the file
  // itself.
  if (path.isEmpty() || !metadata) return;
  InfoNavigatorData data;
  data.fileName = InfoDisplayName(path, QFileInfo(path.path()).fileName());
  if (profile) data.colorSpace = InfoProfileName(profile);
  _QVSize size{};
  // A failed read resets both sides, so the dimensions stay empty.
  if (!QVMetaDataGetDimensions(metadata, &size)) size = _QVSize{};
  data.fileSize = formatFileSize(long(QFileInfo(path.path()).size()));
  InfoMetadataTexts(metadata, data);
  // The metadata's time offset is not applied here, so the date stays as converted.
  data.captureDateTime = InfoCaptureDate(metadata, false);
  data.dimensions = makePixelsAndResolution(InfoSide(size.width), InfoSide(size.height));
  InfoLogValue(log, "dimensions", data.dimensions);
  // No settings list is set for a plain file; the marks are not filled in either.
  setInfoNavigator(data, widget);
}
