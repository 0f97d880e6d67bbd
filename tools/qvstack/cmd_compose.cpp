// qvstack compose: a layered document made from picture files (each a pixel layer at the
// origin, with its blend mode, opacity, mask and the mask's density and feather, or hidden),
// composited by the document compositor, optionally shown through a mask view of one layer;
// with --drag-opacity the second layer's opacity dragged from 0 to 100 %, timed per step. A
// layered output (.psd, .psb, .qvphoto) holds the layers and the composite.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "QVCoreImageUtils.h"
#include "QVDoc.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVImageLimits.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "StackToolCommands.h"
#include "StackToolIO.h"

namespace qvstack {

namespace {

struct ModeName {
  const char* name;
  uint32_t code;
};
// The names that mode= accepts, matched exactly and in lower case; a blend mode becomes available
// to --layer by being added here.
constexpr ModeName kModes[] = {{"normal", kQVEffectsBlendNormal},       {"multiply", kQVEffectsBlendMultiply},
                               {"screen", kQVEffectsBlendScreen},       {"overlay", kQVEffectsBlendOverlay},
                               {"softlight", kQVEffectsBlendSoftLight}, {"darken", kQVEffectsBlendDarken},
                               {"lighten", kQVEffectsBlendLighten},     {"difference", kQVEffectsBlendDifference}};

// The defaults describe a plain layer: normal blend, opaque, shown, and without a mask while
// maskFile is empty. Density and feather are used only when there is a mask.
struct LayerSpec {
  QString file, maskFile;
  uint32_t mode = kQVEffectsBlendNormal;
  double opacity = 100;  // percent
  double density = 100;  // percent
  double feather = 0;    // pixels
  bool hidden = false;
};

// FILE[:mode=NAME][:opacity=P][:mask=FILE][:density=D][:feather=R][:hidden]
bool ParseLayer(const QString& text, LayerSpec& spec, QString* error) {
  // The colon separates the options, so neither the picture's path nor the mask's can contain one.
  const QStringList parts = text.split(QLatin1Char(':'));
  spec.file = parts.first();
  for (int i = 1; i < parts.size(); ++i) {
    const QString& part = parts[i];
    // The value is everything after the first equals sign, so mask=a=b.png names the file a=b.png.
    const QString key = part.section(QLatin1Char('='), 0, 0), value = part.section(QLatin1Char('='), 1);
    bool ok = true;
    if (part == QLatin1String("hidden")) {
      spec.hidden = true;
    } else if (key == QLatin1String("mode")) {
      // Stays false unless a name in the table matches, so an unknown mode is refused instead of
      // falling back to normal.
      ok = false;
      for (const ModeName& m : kModes)
        if (value == QLatin1String(m.name)) {
          spec.mode = m.code;
          ok = true;
        }
    } else if (key == QLatin1String("opacity")) {
      spec.opacity = value.toDouble(&ok);
      // The range test also refuses nan, which reads as a number but fails both comparisons.
      // Density and feather rely on the same.
      ok = ok && spec.opacity >= 0 && spec.opacity <= 100;
    } else if (key == QLatin1String("density")) {
      spec.density = value.toDouble(&ok);
      ok = ok && spec.density >= 0 && spec.density <= 100;
    } else if (key == QLatin1String("feather")) {
      spec.feather = value.toDouble(&ok);
      ok = ok && spec.feather >= 0 && spec.feather <= 1000;
    } else if (key == QLatin1String("mask")) {
      spec.maskFile = value;
      ok = !value.isEmpty();
    } else {
      ok = false;
    }
    if (!ok) {
      *error = QStringLiteral("bad layer option ") + part;
      return false;
    }
  }
  // An empty file name fails without setting the error, and the caller then shows its general
  // message.
  return !spec.file.isEmpty();
}

// Every sample of an image of 8, 16 or 32 bits as 0 to 1, planes interleaved.
std::vector<float> Samples(QVImageRef image) {
  const _QVRect b = QVImageGetBounds(image);
  const int32_t planes = QVImageGetNumPlanes(image), bytes = QVImageGetDepth(image) / 8;
  std::vector<uint8_t> raw(size_t(b.width) * size_t(b.height) * size_t(planes) * size_t(bytes));
  // A failed read gives an empty list; FillLayer and MakeMask notice it by comparing the count
  // with the picture's size.
  if (QVImageRead(image, b, 0, -1, raw.data(), 0) != 0) return {};
  std::vector<float> out(raw.size() / size_t(bytes));
  for (size_t i = 0; i < out.size(); ++i) {
    if (bytes == 1) {
      out[i] = raw[i] / 255.0f;
    } else if (bytes == 2) {
      uint16_t v;
      std::memcpy(&v, &raw[i * 2], 2);
      out[i] = v / 65535.0f;
    } else {
      // Floats are taken as they are, so they may lie outside 0 to 1 until WriteSamples clamps
      // them.
      std::memcpy(&out[i], &raw[i * 4], 4);
    }
  }
  return out;
}

// Inverse of Samples for images of 8 or 16 bits; any depth but 16 is written as one byte per
// sample. The list has to cover the whole image, planes interleaved, because the write takes the
// image's full bounds. Halves round up: 0.5 becomes 128 at 8 bits and 32768 at 16.
int WriteSamples(QVImageRef image, const std::vector<float>& samples) {
  const int32_t depth = QVImageGetDepth(image);
  std::vector<uint8_t> raw(samples.size() * size_t(depth / 8));
  for (size_t i = 0; i < samples.size(); ++i) {
    // Without the clamp a value past 1 would wrap in the cast: 1.2 scales to 306, which is 50 in a
    // byte.
    const float v = std::clamp(samples[i], 0.0f, 1.0f);
    if (depth == 16) {
      const uint16_t s = uint16_t(std::lround(v * 65535.0f));
      std::memcpy(&raw[i * 2], &s, 2);
    } else {
      raw[i] = uint8_t(std::lround(v * 255.0f));
    }
  }
  return QVImageWrite(image, QVImageGetBounds(image), 0, -1, raw.data(), 0);
}

// The picture as the layer's RGBA at its depth: grey spread over the three colours, opaque
// where the picture has no alpha.
int FillLayer(QVImageRef picture, QVImageRef layerImage) {
  // Spreads whatever planes the picture has over four. A grey and alpha pixel of 0.2 and 0.5
  // becomes 0.2, 0.2, 0.2, 0.5. The layer's image must have four planes and the picture's size,
  // since the samples are written over its full bounds.
  const std::vector<float> in = Samples(picture);
  const size_t planes = size_t(QVImageGetNumPlanes(picture));
  const _QVRect b = QVImageGetBounds(picture);
  const size_t pixels = size_t(b.width) * size_t(b.height);
  if (in.size() != pixels * planes) return kQVResultInvalidRequest;
  // An alpha plane is taken to be the last one, and only where the picture says it has
  // transparency and has two or four planes. A four-plane picture without transparency gives its
  // first three planes and is made opaque.
  const bool alpha = QVImageGetTransparency(picture) != 0 && (planes == 2 || planes == 4);
  const size_t colours = alpha ? planes - 1 : planes;
  std::vector<float> out(pixels * 4);
  for (size_t i = 0; i < pixels; ++i) {
    const float* p = &in[i * planes];
    for (size_t c = 0; c < 3; ++c) out[i * 4 + c] = p[colours >= 3 ? c : 0];
    out[i * 4 + 3] = alpha ? p[planes - 1] : 1.0f;
  }
  return WriteSamples(layerImage, out);
}

// A picture as a one-plane mask of 8 or 16 bits (its luma where it has colours).
int MakeMask(QVImageRef picture, QVImageRef& mask) {
  // Creates the mask and hands its reference to the caller, who has to release it even when
  // writing the samples fails after it was made.
  const std::vector<float> in = Samples(picture);
  const size_t planes = size_t(QVImageGetNumPlanes(picture));
  const _QVRect b = QVImageGetBounds(picture);
  const size_t pixels = size_t(b.width) * size_t(b.height);
  if (in.size() != pixels * planes) return kQVResultInvalidRequest;
  std::vector<float> out(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    const float* p = &in[i * planes];
    // The weights add up to 1, so white stays 1 and pure green gives 0.587. With two planes the
    // first is the mask and the second is ignored.
    out[i] = planes >= 3 ? 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2] : p[0];
  }
  // Float pictures become 16-bit masks, since WriteSamples has no float form.
  const int32_t depth = QVImageGetDepth(picture) == 8 ? 8 : 16;
  if (int err = QVImageCreateWithParams2(QVRectMake(0, 0, b.width, b.height), depth, 1, kQVColorSpaceGray, 0,
                                         kQVImageDataSourceMemory, &mask))
    return err;
  return WriteSamples(mask, out);
}

}  // namespace

// Works in four stages: the arguments are read and checked, the document is built with one layer
// per --layer, it is composited (and dragged if asked), and the result is written either as a
// layered document or as a flat picture, the latter after the mask view. From the moment the
// document exists, errors are kept in err so that the references held are released before
// returning.
int ComposeCommand(const QStringList& args) {
  std::vector<LayerSpec> specs;
  QString out, sizeText, error;
  uint32_t view = kQVEffectsMaskViewNone;
  int target = -1, threads = QThread::idealThreadCount(), repeat = 0;
  long depth = 8;
  bool json = false, ok = true;
  for (int i = 0; i < args.size() && ok; ++i) {
    const QString& a = args[i];
    // An option that needs a value but stands last matches none of the branches below and ends in
    // the usage message.
    const bool more = i + 1 < args.size();
    if (a == QLatin1String("--layer") && more) {
      LayerSpec spec;
      if (!ParseLayer(args[++i], spec, &error)) return Fail(error.isEmpty() ? QStringLiteral("bad --layer") : error, 2);
      specs.push_back(spec);
    } else if (a == QLatin1String("--size") && more) {
      sizeText = args[++i];
    } else if (a == QLatin1String("--depth") && more) {
      depth = args[++i].toLong(&ok);
    } else if (a == QLatin1String("--out") && more) {
      out = args[++i];
    } else if (a == QLatin1String("--target") && more) {
      target = args[++i].toInt(&ok);
    } else if (a == QLatin1String("--threads") && more) {
      threads = args[++i].toInt(&ok);
      ok = ok && threads >= 1 && threads <= 256;
    } else if (a == QLatin1String("--mask-view") && more) {
      const QString v = args[++i];
      if (v == QLatin1String("cmSN"))
        view = kQVEffectsMaskViewNone;
      else if (v == QLatin1String("cmSG"))
        view = kQVEffectsMaskViewGrey;
      else if (v == QLatin1String("cmSO"))
        view = kQVEffectsMaskViewOverlay;
      else
        ok = false;
    } else if (a == QLatin1String("--drag-opacity") && more) {
      repeat = args[++i].toInt(&ok);
      // At least two steps, because the drag divides by the count less one.
      ok = ok && repeat >= 2 && repeat <= 10000;
    } else if (a == QLatin1String("--json")) {
      json = true;
    } else {
      ok = false;
    }
  }
  const QStringList size = sizeText.split(QLatin1Char('x'));
  // Text that is no number reads as 0, so a malformed size is refused by the check on width and
  // height.
  const int32_t width = size.size() == 2 ? size[0].toInt() : 0, height = size.size() == 2 ? size[1].toInt() : 0;
  const char* usage =
      "compose --size WxH --layer FILE[:mode=NAME][:opacity=P][:mask=FILE][:density=D][:feather=R][:hidden] ... "
      "[--mask-view cmSN|cmSG|cmSO --target N] [--threads N] [--drag-opacity STEPS] --depth 8|16 [--json] --out OUT";
  if (!ok || out.isEmpty() || specs.empty() || (depth != 8 && depth != 16) || width < 1 || height < 1)
    return Fail(QString::fromLatin1(usage), 2);
  // Multiplied in 64 bits: 50000 x 50000 is 2.5 thousand million, more than a 32-bit integer
  // holds. Checked before anything of the canvas size is allocated.
  if (int64_t(width) * height > QVImageGetPixelLimit()) return Fail(QStringLiteral("canvas beyond the pixel limit"), 1005);
  // The target matters only for a mask view; its default of -1 means none was named. The number
  // counts --layer options, not positions in the document, whose order is the reverse.
  if (view != kQVEffectsMaskViewNone && (target < 0 || size_t(target) >= specs.size()))
    return Fail(QStringLiteral("--mask-view needs --target N, a layer from 0 (the first --layer, the bottom)"), 2);

  QElapsedTimer clock;
  clock.start();
  const _QVRect canvas = QVRectMake(0, 0, width, height);
  QVDocRef doc = QVDocCreateWithParams(canvas, kQVColorSpaceRGB, int32_t(depth), 4, 0, 72.0, 72.0);
  if (!doc) return Fail(QStringLiteral("cannot make the document"), kQVResultNotCreated);
  QVImageRef targetMask = nullptr;
  _QVRect targetBounds{};
  int err = 0;
  QJsonArray described;
  // Stops at the first failure. The error text is set where a file can be named; otherwise it
  // stays empty and a general message is shown after the loop.
  for (size_t index = 0; index < specs.size() && err == 0; ++index) {
    const LayerSpec& spec = specs[index];
    QVImageRef picture = nullptr;
    if ((err = ReadPixels(spec.file, picture)) != 0) {
      error = QStringLiteral("cannot read ") + spec.file;
      break;
    }
    const _QVRect pb = QVImageGetBounds(picture);
    // Only the size is taken from the picture: its layer is placed at the origin even if the
    // picture's own bounds start elsewhere.
    const _QVRect bounds = QVRectMake(0, 0, pb.width, pb.height);
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QStringLiteral("Layer %1").arg(index + 1)));
    // An RGB picture of the document's depth is the layer's image as it is; any other is
    // converted to RGBA.
    const bool asItIs = QVImageGetDepth(picture) == depth && QVImageGetColorSpaceType(picture) == kQVColorSpaceRGB &&
                        (QVImageGetNumPlanes(picture) == 3 ||
                         (QVImageGetNumPlanes(picture) == 4 && QVImageGetTransparency(picture) != 0));
    QVLayerRef layer = QVLayerCreateWithParams(name.get(), kQVColorSpaceRGB, int32_t(depth), bounds, asItIs ? 0 : 1, 0);
    if (!layer) err = kQVResultNotCreated;
    if (err == 0 && asItIs) {
      QVLayerSetImage(layer, picture);
    } else if (err == 0) {
      // A layer may already have an image from its creation, so one is made only when it is
      // absent.
      if (!QVLayerGetImage(layer)) err = QVLayerCreateImage(layer);
      if (err == 0) err = FillLayer(picture, QVLayerGetImage(layer));
    }
    QVImageRelease(picture);
    if (err == 0 && !spec.maskFile.isEmpty()) {
      QVImageRef maskPicture = nullptr, mask = nullptr, adjusted = nullptr;
      if ((err = ReadPixels(spec.maskFile, maskPicture)) != 0) {
        error = QStringLiteral("cannot read ") + spec.maskFile;
      } else {
        // Once the mask picture is read, each later step runs only while err is 0, so the first
        // failure is the code that is reported and the releases below still happen.
        const _QVRect mb = QVImageGetBounds(maskPicture);
        // A mask covers its layer exactly; another size is refused, never read past its end.
        if (mb.width != bounds.width || mb.height != bounds.height) {
          err = kQVResultBadParam;
          error = QStringLiteral("the mask %1 is not the size of its layer").arg(spec.maskFile);
        }
        if (err == 0 && QVImageGetNumPlanes(maskPicture) == 1 &&
            (QVImageGetDepth(maskPicture) == 8 || QVImageGetDepth(maskPicture) == 16))
          mask = QVImageRetain(maskPicture);
        else if (err == 0)
          err = MakeMask(maskPicture, mask);
        // The option's percent becomes a fraction here, 75 to 0.75, while the feather stays in
        // pixels.
        QVEffectsMaskSettings settings;
        settings.density = float(spec.density / 100.0);
        settings.featherRadius = float(spec.feather);
        if (err == 0) err = QVEffectsAdjustMask(mask, settings, nullptr, &adjusted);
        if (err == 0) err = QVLayerCreateLayerMask2(layer, adjusted);
        if (err == 0 && int(index) == target) {
          // Keeps a second reference to the adjusted mask, with density and feather applied,
          // because the loop below gives up the first. It is held until the mask view is drawn,
          // and each way out after this has to release it.
          targetMask = QVImageRetain(adjusted);
          targetBounds = bounds;
        }
      }
      // Any of the three may be null after a failure. A mask picture used directly is in the list
      // twice, which is balanced by the extra reference taken for it above.
      for (QVImageRef image : {maskPicture, mask, adjusted})
        if (image) QVImageRelease(image);
    }
    if (err == 0) {
      QVLayerSetBlend(layer, spec.mode);
      // Percent to a byte, rounded: 50 % is 127.5 and becomes 128.
      QVLayerSetOpacity(layer, int32_t(std::lround(spec.opacity * 255.0 / 100.0)));
      QVLayerSetVisible(layer, spec.hidden ? 0 : 1);
      // The document's index 0 is the top: each new layer goes on top.
      QVDocAddLayer(doc, layer, 0, 0);
      // Listed in the order of the command line, bottom layer first, with the blend mode as its
      // numeric code.
      described.append(QJsonObject{{"file", spec.file},
                                   {"blend", double(spec.mode)},
                                   {"opacity", spec.opacity},
                                   {"mask", !spec.maskFile.isEmpty()},
                                   {"visible", !spec.hidden}});
    }
    if (layer) QVLayerRelease(layer);
  }
  if (err != 0) {
    QVDocRelease(doc);
    if (targetMask) QVImageRelease(targetMask);
    return Fail(error.isEmpty() ? QStringLiteral("cannot make the layers") : error, err);
  }
  // Read in whole milliseconds and includes reading the files as well as making the layers.
  const double buildMs = double(clock.elapsed());
  QVImageRef composite = nullptr;
  err = QVCoreImageUtils::createCompositePixels(doc, threads, nullptr, &composite);
  const double composeMs = double(clock.elapsed()) - buildMs;
  // A drag of the second layer's opacity from 0 to 100 % in steps, the document composited anew
  // at each: the times of each step.
  std::vector<double> steps;
  // Layers count from the top, so the second --layer is at the size less two: index 1 of three
  // layers, index 0 of two. With a single layer there is nothing to drag and no steps are
  // recorded.
  QVLayerRef dragged = specs.size() >= 2 ? QVDocGetLayerAtIndex(doc, int32_t(specs.size()) - 2) : nullptr;
  for (int step = 0; err == 0 && dragged && step < repeat; ++step) {
    // The first step is 0 and the last 255. Five steps give 0, 64, 128, 191 and 255.
    QVLayerSetOpacity(dragged, int32_t(std::lround(255.0 * step / (repeat - 1))));
    QElapsedTimer stepClock;
    stepClock.start();
    QVImageRef again = nullptr;
    err = QVCoreImageUtils::createCompositePixels(doc, threads, nullptr, &again);
    steps.push_back(double(stepClock.nsecsElapsed()) / 1e6);
    // Each step's image is dropped at once; only its time is kept, and what gets written is the
    // composite made before the drag.
    if (again) QVImageRelease(again);
  }
  // A layered file keeps the layers, their modes, opacities and masks, with the composite.
  const bool layered = out.endsWith(QLatin1String(".psd"), Qt::CaseInsensitive) ||
                       out.endsWith(QLatin1String(".psb"), Qt::CaseInsensitive) ||
                       out.endsWith(QLatin1String(".qvphoto"), Qt::CaseInsensitive);
  // A mask view is a flat picture, so with one the output goes through WriteImage below whatever
  // its extension. This branch returns by itself, and its report has no timings.
  if (err == 0 && layered && view == kQVEffectsMaskViewNone) {
    // Has to come before the write, so that the file carries the composite along with the layers.
    QVDocSetCompositeImage(doc, composite);
    err = WriteDoc(doc, out);
    QVDocRelease(doc);
    QVImageRelease(composite);
    if (targetMask) QVImageRelease(targetMask);
    if (err != 0) return Fail(QStringLiteral("cannot write ") + out, err);
    if (json) Print(QJsonObject{{"width", width}, {"height", height}, {"layers", described}});
    return 0;
  }
  // The composite holds its own pixels under its own reference, so the layers can go before the
  // view is drawn and the file written.
  QVDocRelease(doc);
  if (err == 0 && view != kQVEffectsMaskViewNone) {
    // The target's mask over the canvas: white where the layer has none or does not reach.
    QVImageRef canvasMask = nullptr;
    err = QVImageCreateWithParams2(canvas, 16, 1, kQVColorSpaceGray, 0, kQVImageDataSourceMemory, &canvasMask);
    if (err == 0) {
      // Starts fully white, so whatever the copy below does not reach shows as unmasked.
      std::vector<float> m(size_t(width) * size_t(height), 1.0f);
      if (targetMask) {
        const std::vector<float> layerMask = Samples(targetMask);
        // Only the overlap is copied. On an 800 x 600 canvas a layer of 1000 x 400 covers 800 x
        // 400, and the rows from 400 down stay white. The two row lengths differ, so x 5, y 2 is
        // sample 1605 of the canvas and 2005 of the layer's mask.
        const int32_t w = std::min(width, targetBounds.width), h = std::min(height, targetBounds.height);
        for (int32_t y = 0; y < h; ++y)
          for (int32_t x = 0; x < w; ++x)
            m[size_t(y) * size_t(width) + size_t(x)] = layerMask[size_t(y) * size_t(targetBounds.width) + size_t(x)];
      }
      err = WriteSamples(canvasMask, m);
    }
    // The composite is both source and destination, so the view replaces it.
    if (err == 0) err = QVEffectsMaskView(composite, canvasMask, view, composite);
    if (canvasMask) QVImageRelease(canvasMask);
  }
  if (targetMask) QVImageRelease(targetMask);
  if (err != 0) {
    // Null when compositing itself failed, set when only the mask view did.
    if (composite) QVImageRelease(composite);
    return Fail(QStringLiteral("cannot composite"), err);
  }
  err = WriteImage(composite, nullptr, out);
  QVImageRelease(composite);
  if (err != 0) return Fail(QStringLiteral("cannot write ") + out, err);
  if (json) {
    // The total is read after the file is written, so it covers the drag and the write too and can
    // exceed the sum of the other two.
    QJsonObject ms{{"build", buildMs}, {"composite", composeMs}, {"total", double(clock.elapsed())}};
    if (!steps.empty()) {
      // Sorting is needed both for the percentiles and for taking the last element as the maximum.
      std::sort(steps.begin(), steps.end());
      // Picks the sample at q times the count, rounded down and held to the last index. Of ten
      // steps, p50 is the sixth smallest and p99 the largest.
      const auto at = [&](double q) { return steps[std::min(steps.size() - 1, size_t(q * double(steps.size())))]; };
      ms.insert("drag", QJsonObject{{"steps", int(steps.size())}, {"p50", at(0.5)}, {"p99", at(0.99)}, {"max", steps.back()}});
    }
    Print(QJsonObject{{"width", width}, {"height", height}, {"layers", described}, {"ms", ms}});
  }
  return 0;
}

}  // namespace qvstack
