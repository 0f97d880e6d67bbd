// One photo of an HDR bracket: its facts from the catalogue and its save path.
#include "BRHDRItem.h"

#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

#include "BRUtils.h"
#include "HMSettings.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtPathUtils.h"
#include "QVRawFileSet.h"

// Holds one bracket's facts and pixels. load copies path, camera, size and exposure out of the
// catalogue's records under their locks, so later questions such as canUseItem and savePath need
// no lock. prepareForMerge then decodes the file into packed 16-bit linear samples, which stay
// until clearRawImage drops them. The photo and metadata records are reference counted, and the
// two setters are where those references are taken and released; passing null gives them up.
BRHDRItem::~BRHDRItem() {
  setPhoto(nullptr);
  setMetaProperties(nullptr);
}

// The new record is referenced before the old one is released: if both are the same object and
// this is its last reference, the other order would destroy it.
void BRHDRItem::setPhoto(QVExplorePhoto* photo) {
  if (photo) photo->AddRef();
  if (fPhoto) fPhoto->Release();
  fPhoto = photo;
}

void BRHDRItem::setMetaProperties(QVExploreMetadataProperties* metadata) {
  if (metadata) metadata->AddRef();
  if (fMetadata) fMetadata->Release();
  fMetadata = metadata;
}

// The starting 0 is the answer for text without a number, so the conversion's own result is not
// checked.
float BRHDRItem::numberFromQString(const QString& text) {
  float value = 0;
  BRUtils::qStringToFloat(text, value);
  return value;
}

// Text without a slash is read as whole seconds, "2" as 2; "1/250" is split and gives 1 / 250 =
// 0.004. Empty text leaves the value as it was.
void BRHDRItem::parseShutterSpeedValue() {
  if (fShutterText.isEmpty()) return;
  const QStringList parts = fShutterText.split(QLatin1Char('/'), Qt::KeepEmptyParts);
  fShutterSeconds = parts.size() == 1 ? numberFromQString(parts[0])
                                      : numberFromQString(parts[0]) / numberFromQString(parts[1]);
}

int BRHDRItem::load(QVExploreService* service, const QVExploreKey& key) {
  fKey = key;
  if (!service) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  QVExploreBaseItem* read = nullptr;
  int result = service->readCopy(key, QVExploreService::kReadMetadata, &read, nullptr);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  if (!read) {
    // A photo the catalogue has found but not read yet: its file, without exposure facts.
    QVQtPath path;
    if (service->pathFromKey(key, &path) != 0 || path.isEmpty()) {
      QV_LOG_EVENT(1016);
      return 1016;
    }
    fPath = path;
    fSuffix = fPath.suffix().toLower();
    // Without metadata the upright orientation 1 is assumed, the same value that load uses for a
    // recorded 0.
    fOrientation = 1;
    fillSizeFromFile();
    return 0;
  }
  QVRef<QVExploreBaseItem> item(read);
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  int32_t rawTier = 0;
  {
    // The lock covers only the reads from the item and is released before the metadata is fetched.
    QVExploreItemLocker lock(read);
    fPath = read->path();
    fSuffix = fPath.suffix().toLower();
    if (photo) rawTier = photo->rawTier();
  }
  if (!photo) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Takes the bracket's own reference, so the photo stays alive after the local one ends with this
  // method.
  setPhoto(photo);
  QVRef<QVExploreMetadataProperties> metadata(photo->metadataCopy());
  setMetaProperties(metadata.get());
  if (fMetadata) {
    {
      // Everything needed is copied within this scope, so the parsing and the exposure calculation
      // below run without the lock.
      QVExploreMetadataLocker lock(fMetadata);
      fCameraMake = fMetadata->make();
      fCameraModel = fMetadata->model();
      fOrientation = fMetadata->orientation() == 0 ? 1 : fMetadata->orientation();
      // A missing value becomes empty text rather than "0", which keeps "unknown" apart from a
      // real number.
      fIsoText = fMetadata->hasIso() ? QString::number(fMetadata->iso()) : QString();
      fFocalLength = fMetadata->hasFocalLength() ? QString::number(fMetadata->focalLength()) : QString();
      fMetadataWidth = fMetadata->width();
      fMetadataHeight = fMetadata->height();
      fShutterText = fMetadata->hasShutter() ? BRUtils::formatShutterSpeed(fMetadata->shutter()) : QString();
      fAperture = fMetadata->hasAperture() ? static_cast<float>(fMetadata->aperture()) : 0.f;
    }
    // Works on the formatted shutter text, so it has to follow the block that sets it.
    parseShutterSpeedValue();
    fExposure = BRExposureValueData();
    fExposure.shutterText = fShutterText;
    fExposure.aperture = fAperture;
    fExposure.isoText = fIsoText;
    // A photo whose exposure cannot be read keeps exposure value 0 and still takes part.
    const BRExposureValueCalculator calculator;
    calculator.parseExposureValueData(fExposure);
    calculator.calcExposureValue(fExposure);
  } else {
    fOrientation = 1;
  }
  fIsRaw = rawTier == 1;
  // Needs fPath, and opens the file only if the catalogue left width or height at 0.
  fillSizeFromFile();
  return 0;
}

void BRHDRItem::fillSizeFromFile() {
  if (fMetadataWidth > 0 && fMetadataHeight > 0) return;
  // The catalogue has no size yet: the file's header says it.
  const QSize size = QImageReader(fPath.path()).size();
  if (!size.isValid()) return;
  fMetadataWidth = size.width();
  fMetadataHeight = size.height();
}

bool BRHDRItem::valid() const { return !fSuffix.isEmpty() && !fPath.isQVPhoto(); }

// Facts missing on both sides compare as equal, so two photos without camera data can still match
// if size, orientation and suffix agree.
bool BRHDRItem::canUseItem(const BRHDRItem* other) const {
  if (!other) return false;
  return fCameraMake.compare(other->fCameraMake, Qt::CaseInsensitive) == 0 &&
         fCameraModel.compare(other->fCameraModel, Qt::CaseInsensitive) == 0 &&
         fFocalLength.compare(other->fFocalLength, Qt::CaseInsensitive) == 0 && fOrientation == other->fOrientation &&
         fMetadataWidth == other->fMetadataWidth && fMetadataHeight == other->fMetadataHeight &&
         fSuffix == other->fSuffix;
}

QVQtPath BRHDRItem::savePath(bool besideSource) {
  // The first call fixes the path; besideSource and the check for an existing file have no effect
  // after that. IMG_1.jpg gives IMG_1_HDR.qvphoto.
  if (!fSavePath.isEmpty()) return fSavePath;
  QVQtPath folder = fPath.pathOnly();
  if (!besideSource && QVProcessGetSandboxed()) folder = HMSettings::sharedInstance()->intermediateFileTempFolder();
  const QString name = QStringLiteral("%1_HDR.qvphoto").arg(fPath.baseName());
  QVQtPath path = folder;
  path.append(name, false);
  if (path.exists()) path = QVQtPathUtils::createPathWithUniqueName(folder, name, true);
  fSavePath = path;
  return fSavePath;
}

namespace {

// 16-bit sRGB-encoded samples to 16-bit linear ones.
const std::array<uint16_t, 65536>& bracketLinearTable() {
  // Built once, on first use, and shared by all brackets, so the power function runs 65536 times
  // in total instead of for every sample.
  static const std::array<uint16_t, 65536> table = [] {
    std::array<uint16_t, 65536> made{};
    for (int i = 0; i < 65536; ++i) {
      const double v = i / 65535.0;
      // The standard sRGB decoding curve, straight near black and a power above: an encoded 0.5
      // becomes about 0.214.
      const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      made[static_cast<size_t>(i)] = static_cast<uint16_t>(std::lround(linear * 65535.0));
    }
    return made;
  }();
  return table;
}

// The most a bracket's decoded picture may take (MB): 16-bit RGBA of 8192 x 8192 or a bit more.
constexpr int kDecodeLimitMB = 1024;

// A null flag means the work cannot be cancelled. The relaxed load is enough because the flag is
// only polled and guards no other data.
bool bracketCancelled(const bool* cancel) { return cancel && __atomic_load_n(cancel, __ATOMIC_RELAXED); }

}  // namespace

void BRHDRItem::clearRawImage() {
  fLinear.clear();
  // clear alone keeps the vector's capacity; this asks for the memory back, which matters for
  // full-size samples.
  fLinear.shrink_to_fit();
  fProxyWidth = 0;
  fProxyHeight = 0;
}

int BRHDRItem::prepareForMerge(bool fullSize, const bool* cancel) {
  // Samples of either size count as ready, whatever fullSize says. To go from the half-size
  // preview to full size, call clearRawImage first.
  if (hasRawImage()) return 0;
  if (bracketCancelled(cancel)) return 1007;
  if (fIsRaw || fPath.isRawPhoto()) {
    QVLogUTF8("HDR: raw bracket %s is not decoded for merging.\n", qPrintable(fPath.filename()));
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QImageReader reader(fPath.path());
  // Pixels stay as stored in the file; the orientation is kept separately in fOrientation.
  reader.setAutoTransform(false);
  // A bracket of 50 MP at 16 bits a channel is 400 MB decoded, beyond the reader's own default.
  reader.setAllocationLimit(kDecodeLimitMB);
  QImage image = reader.read();
  if (image.isNull() || image.width() > QVRawFileSet::kMaxSide || image.height() > QVRawFileSet::kMaxSide) {
    QVLogUTF8("HDR: bracket %s cannot be read (%s).\n", qPrintable(fPath.filename()), qPrintable(reader.errorString()));
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (bracketCancelled(cancel)) return 1007;
  // Gives each pixel four 16-bit values whatever the file's depth, which the x * 4 step below
  // relies on; the fourth is dropped.
  image.convertTo(QImage::Format_RGBX64);
  // Halves each side, rounding down but never below 1: 6001 x 4001 becomes 3000 x 2000.
  if (!fullSize) image = image.scaled(std::max(1, image.width() / 2), std::max(1, image.height() / 2),
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const std::array<uint16_t, 65536>& linear = bracketLinearTable();
  const int32_t width = image.width();
  const int32_t height = image.height();
  std::vector<uint16_t> samples(static_cast<size_t>(width) * height * 3);
  for (int32_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(image.constScanLine(y));
    uint16_t* out = samples.data() + static_cast<size_t>(y) * width * 3;
    for (int32_t x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) out[x * 3 + c] = linear[row[x * 4 + c]];
    // Polled every 64 rows. The samples are still local here, so a cancelled run leaves the
    // bracket without any.
    if ((y & 63) == 0 && bracketCancelled(cancel)) return 1007;
  }
  // Set only once all rows are done, together with their size, so hasRawImage never reports a
  // partly filled bracket.
  fLinear = std::move(samples);
  fProxyWidth = width;
  fProxyHeight = height;
  return 0;
}
