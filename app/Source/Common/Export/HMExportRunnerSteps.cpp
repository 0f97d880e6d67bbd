// The runner's pixel steps over a rendered picture: the preset's size through the core's filter
// of its resampling method (bicubic for the standard one, the resize engine for its AI method),
// its logo and text watermarks and, last, its output sharpening; a picture of 16 bits a channel
// stays at 16 through every step.
#include "HMExportRunner.h"

#include <QDir>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "CBaseCore.h"
#include "HMExportMgr.h"
#include "HMExportRunnerCache.h"
#include "HMWatermarkPreset2.h"
#include "QVBlitter.h"
#include "QVEffects.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVResizeAIBlitter.h"

namespace {
// The form the steps work in: 16-bit RGBX for a picture of more than 8 bits a channel, else 8-bit RGB.
QImage::Format StepsFormat(const QImage& picture) {
  return picture.depth() == 64 ? QImage::Format_RGBX64 : QImage::Format_RGB888;
}

// The picture in the steps' form (converted only when it is not in it).
void StepsNormalize(QImage& picture) {
  const QImage::Format format = StepsFormat(picture);
  if (picture.format() != format) picture = picture.convertToFormat(format);
}

// The picture scaled to width x height through the core's resampling filter of mode (the
// core's blitter, straight over the picture's rows), at its own depth.
int StepsScale(QImage& picture, int width, int height, QVAccelerateBlitMode mode) {
  if (width == picture.width() && height == picture.height()) return 0;
  StepsNormalize(picture);
  const bool sixteen = picture.format() == QImage::Format_RGBX64;
  const int bytesPerPixel = sixteen ? 8 : 3;
  const _QVRect from{0, 0, picture.width(), picture.height()};
  const _QVRect to{0, 0, width, height};
  QVBlitterRef blitter = nullptr;
  if (int err = QVBlitterCreate(from, to, sixteen ? 4 : 3, sixteen ? 16 : 8, mode, &blitter)) return err;
  QImage fitted(width, height, picture.format());
  if (fitted.isNull()) {
    QVBlitterRelease(blitter);
    return 1002;
  }
  _QVRect core{}, filter{};
  int blit = QVBlitterGetSourceROI(blitter, to, &core, &filter);
  if (!blit) {
    const uint8_t* origin = picture.constScanLine(filter.y) + size_t(filter.x) * size_t(bytesPerPixel);
    blit = QVBlitterBlit(blitter, origin, uint32_t(picture.bytesPerLine()), core, filter, fitted.scanLine(0),
                         uint32_t(fitted.bytesPerLine()), to);
  }
  QVBlitterRelease(blitter);
  if (blit) return blit;
  picture = fitted;
  return 0;
}

// The picture's pixels as a core RGB image of its depth (one reference; null when it cannot be
// made): the fourth channel of the 16-bit form is left out.
QVImageRef StepsCoreImage(const QImage& picture) {
  const bool sixteen = picture.format() == QImage::Format_RGBX64;
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2(_QVRect{0, 0, picture.width(), picture.height()}, sixteen ? 16 : 8, 3, kQVColorSpaceRGB,
                               0, kQVImageDataSourceMemory, &image) != 0)
    return nullptr;
  std::vector<uint16_t> row(sixteen ? size_t(picture.width()) * 3 : 0);
  for (int y = 0; y < picture.height(); ++y) {
    const void* line = picture.constScanLine(y);
    if (sixteen) {
      const auto* from = static_cast<const uint16_t*>(line);
      for (int x = 0; x < picture.width(); ++x)
        for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = from[size_t(x) * 4 + size_t(c)];
      line = row.data();
    }
    if (QVImageWrite(image, _QVRect{0, y, picture.width(), 1}, 0, -1, line, 0) != 0) {
      QVImageRelease(image);
      return nullptr;
    }
  }
  return image;
}

// The picture scaled to width x height by a resampling over core images (blit: from the
// picture's pixels into a new image of that size), at the picture's depth.
int StepsScaleThroughCore(QImage& picture, int width, int height,
                          const std::function<int(QVImageRef source, QVImageRef scaled)>& blit) {
  StepsNormalize(picture);
  const bool sixteen = picture.format() == QImage::Format_RGBX64;
  QVImageRef source = StepsCoreImage(picture), scaled = nullptr;
  if (!source) return 1002;
  int err = QVImageCreateWithParams2(_QVRect{0, 0, width, height}, sixteen ? 16 : 8, 3, kQVColorSpaceRGB, 0,
                                     kQVImageDataSourceMemory, &scaled);
  if (err == 0) err = blit(source, scaled);
  QImage out(width, height, picture.format());
  if (err == 0 && out.isNull()) err = 1002;
  std::vector<uint16_t> row(sixteen ? size_t(width) * 3 : 0);
  for (int y = 0; err == 0 && y < height; ++y) {
    void* line = sixteen ? static_cast<void*>(row.data()) : static_cast<void*>(out.scanLine(y));
    err = QVImageRead(scaled, _QVRect{0, y, width, 1}, 0, -1, line, 0);
    if (err == 0 && sixteen) {
      auto* to = reinterpret_cast<uint16_t*>(out.scanLine(y));
      for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 3; ++c) to[size_t(x) * 4 + size_t(c)] = row[size_t(x) * 3 + size_t(c)];
        to[size_t(x) * 4 + 3] = 0xffff;
      }
    }
  }
  QVImageRelease(source);
  if (scaled) QVImageRelease(scaled);
  if (err != 0) return err;
  picture = out;
  return 0;
}

// The picture scaled by the preset's resampling: the resize engine's first method (its
// "Standard", without smoothing) for the AI method; for the core's methods below 5 the filter
// the core's image blit takes for it (3 bicubic), straight through the blitter where it serves
// that filter, else through the image blit itself.
int StepsResample(QImage& picture, int width, int height, const HMExportResizeParams* settings, int threads) {
  if (width == picture.width() && height == picture.height()) return 0;
  const int method = settings->method();
  const _QVRect to{0, 0, width, height};
  if (method == HMExportResizeParams::kResizeAI)
    return StepsScaleThroughCore(picture, width, height, [&](QVImageRef source, QVImageRef scaled) {
      QVRef<QVResizeAIBlitter> engine(new QVResizeAIBlitter());
      return engine->blit(source, QVImageGetBounds(source), scaled, to, 0, std::max(threads, 1), nullptr, 0.01f, 1.0f);
    });
  const QVAccelerateBlitMode filter = QVBlitterModeForImageBlit(method);
  StepsNormalize(picture);
  const bool sixteen = picture.format() == QImage::Format_RGBX64;
  if (QVBlitterSupported(filter, sixteen ? 4 : 3, sixteen ? 16 : 8)) return StepsScale(picture, width, height, filter);
  return StepsScaleThroughCore(picture, width, height, [&](QVImageRef source, QVImageRef scaled) {
    return QVImageBlit3(source, QVImageGetBounds(source), scaled, to, std::max(threads, 1), method, nullptr);
  });
}
// The export log's detail (the export manager's logging level above 0).
bool StepsDetail() { return HMExportMgr::loggingLevel() > 0; }

// A name or text as the detail lines print it: UTF-8, handed to the log's "%s" (so a "%" in it
// prints as itself).
QByteArray StepsShown(const QString& text) { return text.toUtf8(); }

// The resize rules' names for the detail lines.
const char* StepsRuleName(int type) {
  static const char* const kNames[] = {"Unknown", "Fixed Dimensions", "Long Edge", "Short Edge",
                                       "Width",   "Height",           "Megapixels", "Percentage"};
  return type >= 0 && type < int(std::size(kNames)) ? kNames[type] : kNames[0];
}
}  // namespace

int HMExportRunner::resize(HMExportParams2* params, QImage& picture, const QString& name) {
  HMExportResizeParams* settings = params->resizeParams();
  if (!settings->enabled()) return 0;
  const int type = settings->type();
  // "Rotate to Match": a photo of the other orientation than the box's is turned a quarter
  // clockwise, so the file has the box's size and shape (the size the dialog estimates).
  const bool landscape = picture.width() > picture.height();
  if (settings->rotateToMatch() && type == HMExportResizeParams::kDimensions &&
      settings->width() != settings->height() && (settings->width() > settings->height()) != landscape &&
      picture.width() != picture.height()) {
    picture = picture.transformed(QTransform().rotate(90));
    if (picture.isNull()) return 1002;
  }
  if (type == HMExportResizeParams::kNone) return 0;  // no resize asked
  if (type < HMExportResizeParams::kNone || type > HMExportResizeParams::kPercentage) {
    QVLogUTF8("Export: Unknown resizing method: %d.\n", type);
    return 1025;
  }
  const QByteArray shown = StepsShown(name);
  if (StepsDetail()) {
    QVLogUTF8("Export: Resizing method is: %s.\n", StepsRuleName(type));
    if (type == HMExportResizeParams::kPercentage)
      QVLogUTF8("Export: Going to resize by %f percent.\n", settings->percentage());
    if (type == HMExportResizeParams::kMegapixels)
      QVLogUTF8("Export: Going to resize to %d megapixels.\n", settings->megapixels());
  }
  // The resamplings: the filters below 5 and the resize engine's AI method.
  const int method = settings->method();
  if ((method < 0 || method >= 5) && method != HMExportResizeParams::kResizeAI) {
    QVLogUTF8("Export: Unknown resampling method: %d.\n", method);
    return 1025;
  }
  _QVRect size{0, 0, picture.width(), picture.height()};
  const int err = settings->calculate(_QVRect{0, 0, picture.width(), picture.height()}, size);
  // A box of another shape than the photo's that is neither filled nor fitted has no size to
  // make: the step fails rather than writing the photo unresized.
  const int crop = settings->crop();
  if (err == 1025 && type == HMExportResizeParams::kDimensions && crop != HMExportResizeParams::kFillDimensions &&
      crop != HMExportResizeParams::kFitInDimensions)
    QVLogUTF8("Export: Unknown crop type: %d.\n", crop);
  if (err == 1029 && StepsDetail()) QVLogUTF8("Export: Image %s is resizing to zero. Bailing!\n", shown.constData());
  if (err != 0) return err;
  if (size.width == picture.width() && size.height == picture.height()) {
    // Kept at its size by "Don't Enlarge" (the same settings without it would make it larger).
    if (StepsDetail() && settings->dontEnlarge()) {
      QVRef<HMExportResizeParams> free(settings->copy());
      free->setDontEnlarge(false);
      _QVRect larger{};
      if (free->calculate(_QVRect{0, 0, picture.width(), picture.height()}, larger) == 0 &&
          (larger.width > picture.width() || larger.height > picture.height()))
        QVLogUTF8("Export: Image %s is smaller than the output resize. Skipping resizing step.\n", shown.constData());
    }
    return 0;
  }
  if (StepsDetail())
    QVLogUTF8("Export: Resizing photo %s from %d,%d to %d,%d.\n", shown.constData(), picture.width(), picture.height(),
              size.width, size.height);
  // A box of another shape than the photo's: "fill" takes the photo's centred part of the box's
  // shape, "fit" draws the whole photo inside the box on white; neither distorts it.
  const int64_t photoShape = int64_t(picture.width()) * size.height, boxShape = int64_t(size.width) * picture.height();
  if (settings->type() == HMExportResizeParams::kDimensions && photoShape != boxShape) {
    if (settings->crop() == HMExportResizeParams::kFillDimensions) {
      QRect part(0, 0, picture.width(), picture.height());
      if (photoShape > boxShape) {
        part.setWidth(int(std::lround(double(picture.height()) * size.width / size.height)));
        part.moveLeft((picture.width() - part.width()) / 2);
      } else {
        part.setHeight(int(std::lround(double(picture.width()) * size.height / size.width)));
        part.moveTop((picture.height() - part.height()) / 2);
      }
      if (StepsDetail())
        QVLogUTF8("Export: Adusting ratio for %s. Copying from %d,%d,%d,%d.\n", shown.constData(), part.x(), part.y(),
                  part.width(), part.height());
      picture = picture.copy(part);
    } else if (settings->crop() == HMExportResizeParams::kFitInDimensions) {
      const double scale = std::min(double(size.width) / picture.width(), double(size.height) / picture.height());
      const int width = std::max(1, int(std::lround(picture.width() * scale)));
      const int height = std::max(1, int(std::lround(picture.height() * scale)));
      if (int err = StepsResample(picture, width, height, settings, params->threads())) return err;
      QImage canvas(size.width, size.height, picture.format());
      if (canvas.isNull()) return 1002;
      canvas.fill(Qt::white);
      QPainter painter(&canvas);
      painter.drawImage((size.width - width) / 2, (size.height - height) / 2, picture);
      painter.end();
      picture = canvas;
      return 0;
    }
  }
  return StepsResample(picture, size.width, size.height, settings, params->threads());
}

int HMExportRunner::watermark(HMExportParams2* params, QImage& picture, const TextExpander& expand,
                              HMExportRunnerCache* cache) {
  HMExportWatermarkParams* marks = params->watermarkParams();
  if (!marks->enabled()) return 0;
  StepsNormalize(picture);
  if (StepsDetail()) QVLogUTF8("Export: Applying watermark.\n");
  for (size_t i = 0; i < marks->entryCount(); ++i) {
    const HMExportWatermarkEntry* entry = marks->entryAt(i);
    // A new entry whose kind was never chosen stamps nothing.
    if (entry->type() != HMExportWatermarkEntry::kImage && entry->type() != HMExportWatermarkEntry::kText) continue;
    HMWatermarkPreset2 preset;
    preset.setLogging(HMExportMgr::loggingLevel() > 0 ? 1 : 0);
    preset.setOpacity(entry->opacity());
    preset.setInset(entry->inset());
    preset.setLocation(entry->location());
    preset.setSize(entry->size());
    const float opacity = float(entry->opacity()) / 100.0f;
    if (entry->type() == HMExportWatermarkEntry::kImage) {
      preset.setRepeat(entry->repeat());
      const QString path = entry->logoFullPath().path();
      QImage logo;
      if (int err = cache ? cache->getAssetCopy(path, logo) : HMExportRunnerCache::loadAsset(path, logo)) {
        const QString shown = QDir::toNativeSeparators(path.isEmpty() ? entry->logoName() : path);
        QVLogUTF8("Export: Watermark not found for %s.\n", StepsShown(shown).constData());
        return err;
      }
      const _QVRect frame = preset.createWatermarkFrame(_QVRect{0, 0, picture.width(), picture.height()}, false,
                                                        _QVRect{0, 0, logo.width(), logo.height()});
      if (StepsDetail())
        QVLogUTF8("Export: Watermark rect  is %d,%d,%d,%d.\n", frame.x, frame.y, frame.width, frame.height);
      if (int err = preset.createImage(picture, logo, frame, opacity)) return err;
    } else {
      const QString text = expand ? expand(entry->text()) : entry->text();
      if (StepsDetail()) QVLogUTF8("Export: Watermark text is \"%s\".\n", StepsShown(text).constData());
      preset.setText(text);
      preset.setFontFamily(entry->fontFamily());
      preset.setTextColor(entry->textColor());
      if (entry->fillEnabled() && entry->fillColor().isValid()) preset.setTextFillColor(entry->fillColor());
      preset.setTextAlignment(entry->alignment());
      preset.setTextStyle(entry->style());
      if (int err = preset.createTextWatermark(picture, opacity)) return err;
    }
  }
  return 0;
}

int HMExportRunner::sharpen(HMExportParams2* params, QImage& picture) {
  HMExportSharpeningParams* sharpening = params->sharpeningParams();
  if (!sharpening->enabled()) return 0;
  StepsNormalize(picture);
  if (picture.isNull()) return 1002;
  // The amount in per cent, the radius the Gaussian's standard deviation, the threshold in 8-bit
  // levels (the fourth channel of the 16-bit form is opaque everywhere, so it stays as it is).
  const float amount = float(sharpening->amount()) / 100.0f, radius = float(sharpening->radius()),
              threshold = float(sharpening->threshold());
  if (StepsDetail())
    QVLogUTF8("Export: Sharpening image with amount=%d r=%f threshold=%d.\n", int(sharpening->amount()),
              double(sharpening->radius()), int(sharpening->threshold()));
  if (picture.format() == QImage::Format_RGBX64)
    return QVEffectsUnsharpMask16(reinterpret_cast<uint16_t*>(picture.bits()), picture.width(), picture.height(),
                                  int32_t(picture.bytesPerLine()), 4, amount, radius, threshold);
  return QVEffectsUnsharpMask(picture.bits(), picture.width(), picture.height(), int32_t(picture.bytesPerLine()), 3,
                              amount, radius, threshold);
}
