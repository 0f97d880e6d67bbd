// The texture filter's choice of picture and its reading into the develop's linear colour.
#include "QVCoreFilterTexturizer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

#include <array>
#include <cmath>
#include <iterator>

#include "QVCoreStackItem.h"
#include "QVEffects.h"
#include "QVImageLimits.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "render/QVStackColour.h"
#include "render/QVStackTexture.h"

namespace {
// Turns a picture request into linear colour values for the renderer. A request goes from
// loadTexture or loadPicture to find, which asks the finder installed for that kind for a path,
// and then to readTexture, which decodes the file or takes the picture from the cache. Until
// setFinder has run for a kind, its requests end in a log line and null. The finders and the cache
// have a lock each, and neither is held while a finder runs or a picture decodes.
QMutex gTextureFinderLock;
QVCoreFilterTexturizer::Finder& TextureFinder(QVCoreFilterTexturizer::Kind kind) {
  // Any kind other than borders and sun flares shares slot 0. The result refers to shared storage,
  // so callers hold gTextureFinderLock while they use it.
  static QVCoreFilterTexturizer::Finder finders[3];
  return finders[kind == QVCoreFilterTexturizer::kBorders ? 1 : kind == QVCoreFilterTexturizer::kSunFlares ? 2 : 0];
}

// The pictures read so far, by canonical path, with the time of the file they came from.
struct TextureEntry {
  // Left null for a resource, so a resource's entry matches on each later lookup.
  QDateTime modified;
  std::shared_ptr<const QVStackTexture> picture;
};
QMutex gTexturesLock;
QHash<QString, TextureEntry> gTextures;

std::shared_ptr<const QVStackTexture> Refused(const QString& path, const char* why) {
  QVLogUTF8("QVCoreFilterTexturizer: the texture %s is not used: %s", qPrintable(path), why);
  return nullptr;
}

// An sRGB level (0..255) as a linear value.
const std::array<float, 256>& SRGBLevels() {
  // Built once, on the first call. Level 10 is 0.0392, below the 0.04045 knee, and gives 0.0392 /
  // 12.92 = 0.00304; level 11 is 0.0431 and takes the power branch.
  static const std::array<float, 256> levels = [] {
    std::array<float, 256> out{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      out[size_t(i)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return out;
  }();
  return levels;
}
}  // namespace

void QVCoreFilterTexturizer::setFinder(Kind kind, Finder finder) {
  QMutexLocker hold(&gTextureFinderLock);
  TextureFinder(kind) = std::move(finder);
}

bool QVCoreFilterTexturizer::find(Kind kind, const QString& category, const QString& name, bool user, QString& path) {
  // The finder is copied under the lock and called after it is let go, so a slow finder blocks
  // nobody and one that calls setFinder does not deadlock.
  Finder finder;
  {
    QMutexLocker hold(&gTextureFinderLock);
    finder = TextureFinder(kind);
  }
  return finder && finder(category, name, user, path);
}

uint32_t QVCoreFilterTexturizer::blendOfMode(int mode) {
  static constexpr uint32_t kModes[] = {kQVEffectsBlendNormal, kQVEffectsBlendSoftLight, kQVEffectsBlendScreen,
                                        kQVEffectsBlendMultiply, kQVEffectsBlendOverlay};
  // Mode 2 gives screen; -1 or 5 falls outside the table and gives normal.
  return mode >= 0 && mode < int(std::size(kModes)) ? kModes[mode] : kQVEffectsBlendNormal;
}

QString QVCoreFilterTexturizer::category(const QVCoreStackItem* item) {
  return item ? QVQtCF::toQString(item->paramCFString(CFSTR("TexturizerCategoryName"))) : QString();
}

QString QVCoreFilterTexturizer::name(const QVCoreStackItem* item) {
  return item ? QVQtCF::toQString(item->paramCFString(CFSTR("TexturizerTextureName"))) : QString();
}

bool QVCoreFilterTexturizer::user(const QVCoreStackItem* item) {
  return item && item->paramBool(CFSTR("TexturizerUserTexture"));
}

std::shared_ptr<const QVStackTexture> QVCoreFilterTexturizer::loadPicture(Kind kind, const QString& category,
                                                                          const QString& name, bool user) {
  QString path;
  if (!find(kind, name.isEmpty() ? QString() : category, name, user, path)) {
    QVLogUTF8("QVCoreFilterTexturizer: no %s \"%s\" in \"%s\" (1005)", kind == kBorders ? "border" : kind == kSunFlares ? "sun flare" : "texture",
              qPrintable(name), qPrintable(category));
    return nullptr;
  }
  return readTexture(path);
}

std::shared_ptr<const QVStackTexture> QVCoreFilterTexturizer::loadTexture(const QVCoreStackItem* item) {
  return item ? loadPicture(kTextures, category(item), name(item), user(item)) : nullptr;
}

std::shared_ptr<const QVStackTexture> QVCoreFilterTexturizer::readTexture(const QString& path) {
  const QFileInfo file(path);
  // The program's own textures lie in the resources; a file on disk is taken only as a regular
  // file (a link is followed only to check what it is, the collection keeps it inside its folder).
  const bool resource = path.startsWith(QLatin1Char(':'));
  // A missing file has an empty canonical path and is refused below. Links to one file resolve to
  // the same key and share one entry.
  const QString real = resource ? path : file.canonicalFilePath();
  if (real.isEmpty() || !QFileInfo(real).isFile()) return Refused(path, "not a regular file");
  const QDateTime modified = resource ? QDateTime() : QFileInfo(real).lastModified();
  {
    QMutexLocker hold(&gTexturesLock);
    const auto found = gTextures.constFind(real);
    // A file changed on disk has another time, so it misses here and is decoded again.
    if (found != gTextures.constEnd() && found->modified == modified) return found->picture;
  }
  QImageReader reader(real);
  // The size is asked for before decoding, so the limits below are checked before memory is taken
  // for the pixels.
  const QSize size = reader.canRead() ? reader.size() : QSize();
  if (!size.isValid() || size.isEmpty()) return Refused(path, "not a picture");
  if (size.width() > kMaxSide || size.height() > kMaxSide ||
      int64_t(size.width()) * size.height() > QVImageGetPixelLimit())
    return Refused(path, "too large");
  QImage image;
  if (!reader.read(&image) || image.isNull()) return Refused(path, "does not decode");
  const bool alpha = image.hasAlphaChannel();
  // Two layouts remain for the loop below, both with 8 bits a channel in R, G, B order. RGBA8888
  // is not premultiplied, so the colour needs no division by alpha.
  image = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  const int step = alpha ? 4 : 3;
  auto picture = std::make_shared<QVStackTexture>();
  picture->width = image.width();
  picture->height = image.height();
  picture->values.resize(size_t(image.width()) * size_t(image.height()) * 3);
  // The alpha plane stays empty for a picture without an alpha channel.
  if (alpha) picture->alpha.resize(size_t(image.width()) * size_t(image.height()));
  const std::array<float, 256>& levels = SRGBLevels();
  const stackcolour::Mat3& m = stackcolour::kSRGBToProPhoto;
  for (int y = 0; y < image.height(); ++y) {
    // Rows are fetched one by one because QImage pads them to 4 bytes: 5 pixels of RGB888 fill 15
    // bytes but take 16.
    const uchar* row = image.constScanLine(y);
    float* out = picture->values.data() + size_t(y) * size_t(image.width()) * 3;
    for (int x = 0; x < image.width(); ++x) {
      const uchar* in = row + step * x;
      const double r = levels[in[0]], g = levels[in[1]], b = levels[in[2]];
      if (alpha) picture->alpha[size_t(y) * size_t(image.width()) + size_t(x)] = in[3] / 255.0f;
      // The matrix is read row by row: c = 1 uses m[3], m[4] and m[5].
      for (int c = 0; c < 3; ++c)
        out[3 * x + c] = float(m[size_t(3 * c)] * r + m[size_t(3 * c + 1)] * g + m[size_t(3 * c + 2)] * b);
    }
  }
  QMutexLocker hold(&gTexturesLock);
  // This replaces an outdated entry. Holders of the old picture keep it alive through their shared
  // pointer.
  gTextures.insert(real, {modified, picture});
  return picture;
}
