// The edit-stack document builder: documents loaded, controllers built and filled.
#include "QVCoreStackDocBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QFileInfo>
#include <QImage>

#include "PCDocViewInfos.h"
#include "PCStackArchive.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVDoc.h"
#include "QVExploreMetadataProperties.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"
#include "QVStackRawLayer.h"
#include "model/QVStackCtrlrPixels.h"
#include "render/QVStackSource.h"

namespace {
// A file layer's enabled layer mask over the layer's bounds as the model keeps it (8-bit grey,
// inverted masks turned the right way): the mask's default colour outside its own rectangle.
// Null when the layer has none or its pixels do not read (the layer then opens unmasked).
QImage FileLayerMask(QVLayerRef docLayer, _QVRect layerBounds) {
  QVMaskRef mask = QVLayerGetLayerMask(docLayer);
  QVImageRef pixels = mask && QVMaskGetEnabled(mask) ? QVMaskGetImage(mask) : nullptr;
  if (!pixels || layerBounds.width <= 0 || layerBounds.height <= 0) return {};
  const int32_t depth = QVImageGetDepth(pixels);
  if ((depth != 8 && depth != 16) || QVImageGetNumPlanes(pixels) < 1) return {};
  _QVRect maskBounds = QVMaskGetBounds(mask);
  if (maskBounds.width <= 0 || maskBounds.height <= 0) maskBounds = layerBounds;
  QImage out(layerBounds.width, layerBounds.height, QImage::Format_Grayscale8);
  if (out.isNull()) return {};
  out.fill(QVMaskGetDefaultColor(mask));
  const _QVRect area = QVRectIntersect(maskBounds, layerBounds);
  if (area.width > 0 && area.height > 0) {
    const _QVRect imageBounds = QVImageGetBounds(pixels);
    const _QVRect from = QVRectMake(imageBounds.x + (area.x - maskBounds.x), imageBounds.y + (area.y - maskBounds.y),
                                    area.width, area.height);
    const int64_t rowBytes = int64_t(area.width) * (depth / 8);
    std::vector<uint8_t> raw(size_t(rowBytes) * size_t(area.height));
    const int32_t lo = QVImageGetLoPlane(pixels);
    if (int err = QVImageRead(pixels, from, lo, lo, raw.data(), rowBytes)) {
      QV_LOG_EVENT(err);
      return {};
    }
    for (int32_t y = 0; y < area.height; ++y) {
      uchar* row = out.scanLine(area.y - layerBounds.y + y) + (area.x - layerBounds.x);
      const uint8_t* in = raw.data() + size_t(y) * size_t(rowBytes);
      for (int32_t x = 0; x < area.width; ++x) {
        if (depth == 16) {
          uint16_t v;
          std::memcpy(&v, in + size_t(x) * 2, 2);
          row[x] = uint8_t((uint32_t(v) * 255u + 32767u) / 65535u);
        } else {
          row[x] = in[x];
        }
      }
    }
  }
  if (QVMaskGetInverted(mask)) out.invertPixels();
  return out;
}

// A file layer's pixels' own transparency (their last plane) at their size as the model keeps it
// (8-bit grey, 255 opaque). Null for pixels without a transparency plane, wholly opaque ones, or
// ones that do not read (the layer then opens opaque, as before).
QImage FileLayerTransparency(QVLayerRef docLayer) {
  QVImageRef pixels = QVLayerGetImage(docLayer);
  if (!pixels || !QVImageGetTransparency(pixels)) return {};
  const int32_t depth = QVImageGetDepth(pixels), planes = QVImageGetNumPlanes(pixels);
  const _QVRect bounds = QVImageGetBounds(pixels);
  if ((depth != 8 && depth != 16) || planes < 2 || bounds.width <= 0 || bounds.height <= 0) return {};
  QImage out(bounds.width, bounds.height, QImage::Format_Grayscale8);
  if (out.isNull()) return {};
  const int32_t plane = QVImageGetLoPlane(pixels) + planes - 1;
  const int64_t rowBytes = int64_t(bounds.width) * (depth / 8);
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  bool opaque = true;
  for (int32_t y = 0; y < bounds.height; ++y) {
    if (int err = QVImageRead(pixels, {bounds.x, bounds.y + y, bounds.width, 1}, plane, plane, row.data(), rowBytes)) {
      QV_LOG_EVENT(err);
      return {};
    }
    uchar* line = out.scanLine(y);
    for (int32_t x = 0; x < bounds.width; ++x) {
      if (depth == 16) {
        uint16_t v;
        std::memcpy(&v, row.data() + size_t(x) * 2, 2);
        line[x] = uint8_t((uint32_t(v) * 255u + 32767u) / 65535u);
      } else {
        line[x] = row[size_t(x)];
      }
      opaque = opaque && line[x] == 255;
    }
  }
  return opaque ? QImage() : out;
}

// A layered file's raw layer takes what it kept beside its sensor data: its develop settings,
// where it lies over the canvas and its mask (its pixels were taken as the stack's source).
void TakeStoredRaw(QVLayerRef docLayer, QVCoreStackLayer& layer) {
  QVStackRawLayer::Stored stored;
  PCStackCtrlr* stack = layer.stackCtrlr();
  if (!stack || !stack->pixels() || !stack->pixels()->source->isStored() || !QVStackRawLayer::read(docLayer, &stored))
    return;
  if (int err = stored.settings ? stack->loadArchive(stored.settings) : 0)
    QVLogUTF8("QVCoreStackDocBuilder: a raw layer's settings do not load (%d); it opens with its defaults", err);
  layer.setOrigin(stored.origin);
  layer.setTransform(stored.transform);
  layer.setMask(stored.mask);
}
}  // namespace

QVCoreStackDocBuilder::QVCoreStackDocBuilder() = default;

QVCoreStackDocBuilder::QVCoreStackDocBuilder(QVConfig* /*config*/) {}

QVCoreStackDocBuilder::~QVCoreStackDocBuilder() {
  if (fDoc) QVDocRelease(fDoc);
  setLensData(nullptr);
  if (fSettings) CFRelease(fSettings);
  setViewInfos(nullptr);
  setMetaData(nullptr);
}

void QVCoreStackDocBuilder::setLensData(QVImageFormatLensDataRef lens) {
  if (lens == fLens) return;
  if (lens) QVImageFormatRetainLensCorrectionData(lens);
  if (fLens) QVImageFormatReleaseLensCorrectionData(fLens);
  fLens = lens;
}

void QVCoreStackDocBuilder::setUseSharedOpenGLContext(bool use) {
  static std::atomic<bool> said{false};
  if (use && !said.exchange(true)) QVLogUTF8("QVCoreStackDocBuilder: renders are raster; no OpenGL context is made.\n");
}

void QVCoreStackDocBuilder::setViewInfos(PCDocViewInfos* infos) {
  if (infos) infos->AddRef();
  if (fViewInfos) fViewInfos->Release();
  fViewInfos = infos;
}

void QVCoreStackDocBuilder::setMetaData(QVExploreMetadataProperties* metaData) {
  if (metaData) metaData->AddRef();
  if (fMetaData) fMetaData->Release();
  fMetaData = metaData;
}

void QVCoreStackDocBuilder::logLoadInfo(int formatImplementation, const QString& fileName, int result) {
  QVLogUTF8("QVCoreStackDocBuilder: loaded %s (reader %d): %d", fileName.toUtf8().constData(), formatImplementation,
            result);
}

void QVCoreStackDocBuilder::setDoc(QVDocRef doc) {
  if (doc) QVDocRetain(doc);
  if (fDoc) QVDocRelease(fDoc);
  fDoc = doc;
  if (CFURLRef url = doc ? QVDocGetPath(doc) : nullptr) fPath = QVQtPathUtils::pathFromURL(url);
}

void QVCoreStackDocBuilder::setPhotoSettings(CFDataRef settings) {
  CFDataRef copy = settings ? CFDataCreateCopy(nullptr, settings) : nullptr;
  if (fSettings) CFRelease(fSettings);
  fSettings = copy;
}

int QVCoreStackDocBuilder::loadDoc(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    QV_LOG_EVENT(1059);
    return 1059;
  }
  if (cancelled()) return 1007;
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
  QVDocRef doc = nullptr;
  int err = 0;
  if (QVQtPath(path).isRawPhoto()) {
    // The raw photo's pixels are the renders' own decode: the file must open for it (a truncated
    // raw answers the decoder's code), and only its metadata is read here.
    QVStackSource* source = nullptr;
    err = QVStackSource::open(path, source);
    if (err != 0) {
      if (source) source->Release();
      QV_LOG_EVENT(err);
      return err;
    }
    const _QVSize size = source->fullSize();
    source->Release();
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVImageFormatOptionsSetMetaDataOnly(options, true);
    err = QVImageFormatGetPreviews2(url.get(), options, fProgress, &doc);
    QVImageFormatOptionsRelease(options);
    if (err != 0 && err != 1007) {
      // A raw whose metadata does not read still opens: a document of its size without it.
      QVLogUTF8("QVCoreStackDocBuilder: the raw photo's metadata does not read (%d); it opens without", err);
      if (doc) QVDocRelease(doc);
      doc = QVDocCreateWithParams(_QVRect{0, 0, size.width, size.height}, 2, 16, 3, 1, 300, 300);
      err = 0;
    }
  } else {
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    if (useMergedComposite) QVImageFormatOptionsSetAlwaysLoadComposite(options, 1);
    if (fReducedDecodeBox.width > 0 && fReducedDecodeBox.height > 0)
      QVImageFormatOptionsSetReducedDecodeBox(options, fReducedDecodeBox);
    // A layered photo's raw layers are demosaiced as they are read: on every processor.
    if (QVQtPath(path).isQVPhoto())
      QVImageFormatOptionsSetThreadCount(options, int32_t(std::max(1u, std::thread::hardware_concurrency())));
    err = QVImageFormatCreateDocFromFile(url.get(), fProgress, options, &doc);
    QVImageFormatOptionsRelease(options);
  }
  if (err == 0 && !doc) err = 1003;
  if (cancelled()) err = 1007;
  if (err != 0) {
    if (doc) QVDocRelease(doc);
    QV_LOG_EVENT(err);
    return err;
  }
  QVDocSetPath(doc, url.get());
  setDoc(doc);
  QVDocRelease(doc);
  fPath = path;
  return 0;
}

int QVCoreStackDocBuilder::createLayer(int layerIndex, QVCoreStackLayer*& outLayer) {
  outLayer = nullptr;
  if (!fDoc) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVRef<PCStackCtrlr> stack(new PCStackCtrlr());
  if (int err = stack->configureModel()) return err;
  if (int err = stack->configureImage(fDoc, layerIndex)) return err;
  stack->didConfigure();
  auto* layer = new QVCoreStackLayer(stack.get());
  if (QVLayerRef docLayer = QVDocGetLayerAtIndex(fDoc, layerIndex)) {
    layer->setName(QVQtCF::toQString(QVLayerGetName(docLayer)));
    // The file's layer: its opacity byte 0-255 as 0-1 (written back rounded, so a load and a
    // save keep it), its mode's code as it is (a mode not rendered is kept and composited as
    // normal), its visibility and where it lies on the canvas.
    layer->setOpacity(float(std::clamp(QVLayerGetOpacity(docLayer), 0, 255)) / 255.0f);
    if (const uint32_t mode = QVLayerGetBlend(docLayer)) layer->setBlendMode(int(mode));
    layer->setVisible(QVLayerGetVisible(docLayer) != 0);
    const _QVRect bounds = QVLayerGetBounds(docLayer), canvas = QVDocGetBounds(fDoc);
    if (bounds.width > 0 && bounds.height > 0)
      layer->setOrigin(_QVPointF{float(bounds.x - canvas.x), float(bounds.y - canvas.y)});
    layer->setMask(FileLayerMask(docLayer, bounds));
    if (!stack->pixels() || !stack->pixels()->source->isStored()) layer->setTransparency(FileLayerTransparency(docLayer));
    TakeStoredRaw(docLayer, *layer);
  }
  outLayer = layer;
  return 0;
}

namespace {
// A one-layer document of size in the colour (8 bits, ProPhoto-free: the colour as the screen's
// sRGB values, the document without a profile reads as sRGB). One reference; null on failure.
QVDocRef ColorDoc(int32_t width, int32_t height, const QColor& color, int& err) {
  err = 0;
  const _QVRect rect{0, 0, width, height};
  QVDocRef file = QVDocCreateWithParams(rect, kQVColorSpaceRGB, 8, 3, 0, 72.0, 72.0);
  QVLayerRef layer = file ? QVLayerCreateWithParams(CFSTR("Color Fill"), kQVColorSpaceRGB, 8, rect, 0, 0) : nullptr;
  if (layer && !QVLayerGetImage(layer)) err = QVLayerCreateImage(layer);
  if (!file || !layer || err || !QVLayerGetImage(layer)) {
    if (layer) QVLayerRelease(layer);
    if (file) QVDocRelease(file);
    if (!err) err = 1003;
    QV_LOG_EVENT(err);
    return nullptr;
  }
  const float values[4] = {float(color.redF()), float(color.greenF()), float(color.blueF()), 1.0f};
  QVImageRef image = QVLayerGetImage(layer);
  err = QVImageFillColor(image, values, QVImageGetLoPlane(image), -1);
  QVDocAddLayer(file, layer, 0, 0);
  QVLayerRelease(layer);
  if (err) {
    QVDocRelease(file);
    QV_LOG_EVENT(err);
    return nullptr;
  }
  return file;
}
}  // namespace

int QVCoreStackDocBuilder::createColorFillLayer(QVCoreStackDocCtrlr* doc, const QString& name, const QColor& color,
                                                QVCoreStackLayer*& outLayer) {
  outLayer = nullptr;
  if (!color.isValid()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRectF canvas = doc ? doc->canvasRect100() : _QVRectF{0, 0, 0, 0};
  const int32_t width = int32_t(std::lround(canvas.width)), height = int32_t(std::lround(canvas.height));
  if (width <= 0 || height <= 0) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  int err = 0;
  QVDocRef file = ColorDoc(width, height, color, err);
  if (!file) return err;
  QVCoreStackDocBuilder builder;
  builder.setDoc(file);
  QVDocRelease(file);
  QVCoreStackLayer* layer = nullptr;
  if ((err = builder.createLayer(0, layer))) return err;
  layer->setName(name);
  layer->setStandsForComposite(false);
  layer->setFillColor(color);
  outLayer = layer;
  return 0;
}

int QVCoreStackDocBuilder::refillColorFillLayer(QVCoreStackLayer* layer, const QColor& color) {
  PCStackCtrlr* stack = layer && layer->isColorFillLayer() ? layer->stackCtrlr() : nullptr;
  if (!stack || !color.isValid()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRectF size = stack->origImageRectAt100();
  int err = 0;
  QVDocRef file = ColorDoc(int32_t(std::lround(size.width)), int32_t(std::lround(size.height)), color, err);
  if (!file) return err;
  err = stack->configureImage(file, 0);
  QVDocRelease(file);
  if (err) return err;
  layer->setFillColor(color);
  return 0;
}

int QVCoreStackDocBuilder::fillInDocCtrlr(PCStackDocCtrlr* ctrlr) {
  if (!ctrlr || !fDoc) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (cancelled()) return 1007;
  ctrlr->setDoc(fDoc);
  ctrlr->setKey(fKey);
  ctrlr->setPath(fPath);
  ctrlr->setMetaData(QVDocGetMetaData(fDoc));
  const int fileLayers = QVDocGetLayerCount(fDoc);
  if (ctrlr->numLayers() == 0 && loadAllLayers && fileLayers > 1 && !QVDocIsRaw(fDoc)) {
    // A layered file opens with every layer: the file's last layer is the bottom one.
    for (int i = fileLayers - 1; i >= 0; --i) {
      if (cancelled()) return 1007;
      QVCoreStackLayer* layer = nullptr;
      if (int err = createLayer(i, layer)) return err;
      layer->setStandsForComposite(false);
      ctrlr->addLayer(layer, -1);
      layer->Release();
    }
    // The top layer is the one edited first.
    ctrlr->setTargetLayer(ctrlr->layerAtIndex(ctrlr->numLayers() - 1));
    const _QVRect bounds = QVDocGetBounds(fDoc);
    ctrlr->setCanvasRect100(_QVRectF{0, 0, float(bounds.width), float(bounds.height)});
  } else if (ctrlr->numLayers() == 0) {
    QVCoreStackLayer* layer = nullptr;
    if (int err = createLayer(0, layer)) return err;
    // The one layer stands for the whole picture: shown, at full opacity, normal, at the origin,
    // unmasked (the picture as the file shows it has its masks in it).
    layer->setVisible(true);
    layer->setMask(QImage());
    layer->setTransparency(QImage());
    layer->setOpacity(1.0f);
    layer->setBlendMode(int(0x6e6f726d));  // 'norm'
    layer->setOrigin(_QVPointF{0.0f, 0.0f});
    ctrlr->addLayer(layer, -1);
    layer->Release();
  } else {
    // A placeholder's layers get their pixels: the model counts from the bottom, the file from
    // the top, so layer i lies over the document's layer (count - 1 - i) (the whole document for
    // one without layers, a raw photo's); their settings stay.
    const int docLayers = fileLayers;
    for (int i = 0; i < ctrlr->numLayers() && i < (docLayers > 0 ? docLayers : 1); ++i) {
      PCStackCtrlr* stack = ctrlr->localImageStackCtrlr(i);
      if (!stack || stack->imageLoaded()) continue;
      const int fileIndex = ctrlr->numLayers() == docLayers ? docLayers - 1 - i : i;
      if (int err = stack->configureImage(fDoc, fileIndex)) return err;
      stack->didConfigure();
      // A layer of a layered file takes its layer mask with its pixels.
      QVCoreStackLayer* layer = ctrlr->layerAtIndex(i);
      QVLayerRef docLayer = ctrlr->numLayers() == docLayers ? QVDocGetLayerAtIndex(fDoc, fileIndex) : nullptr;
      if (docLayer && layer && !layer->hasMask()) layer->setMask(FileLayerMask(docLayer, QVLayerGetBounds(docLayer)));
      if (docLayer && layer && !stack->pixels()->source->isStored())
        layer->setTransparency(FileLayerTransparency(docLayer));
      if (docLayer && layer) TakeStoredRaw(docLayer, *layer);
    }
  }
  // A canvas the controller was given (a placeholder's, of the catalogue's size) stays, upright:
  // the catalogue keeps the sides the file stores, and a photo its orientation turns a quarter
  // (a phone's portrait shot) stands the other way up on the canvas.
  const _QVRectF canvas = ctrlr->canvasRect100();
  PCStackCtrlr* base = ctrlr->localImageStackCtrlr(0);
  const _QVRectF upright = base ? base->origImageRectAt100() : canvas;
  if (!keepGivenCanvas || canvas.width <= 0 || canvas.height <= 0)
    ctrlr->setCanvasRect100(upright);
  else if ((canvas.width > canvas.height && upright.width < upright.height) ||
           (canvas.width < canvas.height && upright.width > upright.height))
    ctrlr->setCanvasRect100(_QVRectF{canvas.x, canvas.y, canvas.height, canvas.width});
  // A reduced document stands for the photo at the size given.
  if (fCanvasRect100.width > 0 && fCanvasRect100.height > 0)
    ctrlr->updateOrigImageRectAt100(_QVRectF{0, 0, float(fCanvasRect100.width), float(fCanvasRect100.height)});
  if (cancelled()) return 1007;
  if (fSettings) {
    ctrlr->setSettings(QVQtCF::toByteArray(fSettings));
    if (int err = ctrlr->loadArchive(fSettings))
      QVLogUTF8("QVCoreStackDocBuilder: the photo's settings do not load (%d); it opens with its defaults", err);
  } else if (applyLensCorrection) {
    // A raw photo without settings of its own opens corrected for its lens when the database
    // knows it ("ApplyLensCorrectionToRaw"); stored settings keep whatever they chose.
    for (int i = 0; i < ctrlr->numLayers(); ++i)
      if (PCStackCtrlr* stack = ctrlr->localImageStackCtrlr(i); stack && stack->hasPixels())
        stack->applyMatchedLensProfile();
  }
  return cancelled() ? 1007 : 0;
}

int QVCoreStackDocBuilder::createDocCtrlr(PCStackDocCtrlr*& outCtrlr) {
  outCtrlr = nullptr;
  QVRef<PCStackDocCtrlr> ctrlr(new PCStackDocCtrlr());
  if (int err = fillInDocCtrlr(ctrlr.get())) return err;
  outCtrlr = ctrlr.Detach();
  return 0;
}

int QVCoreStackDocBuilder::makeDocCtrlr(QVDocRef doc, CFDataRef settings, const QVExploreKey& key, int /*threads*/,
                                        bool /*layered*/, bool /*lensCorrection*/, bool /*buildFlag*/,
                                        QVProgressRef /*progress*/, QVCoreStackDocCtrlr*& outCtrlr) {
  outCtrlr = nullptr;
  if (!doc) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  auto* controller = new PCStackDocCtrlr();
  controller->setDoc(doc);
  controller->setKey(key);
  if (settings) controller->setSettings(QVQtCF::toByteArray(settings));
  // One layer over the document: its pixels when the document gives them, else a stack without
  // pixels over its bounds, so its settings are kept and archived all the same.
  QVCoreStackDocBuilder builder;
  builder.setDoc(doc);
  QVCoreStackLayer* layer = nullptr;
  if (builder.createLayer(0, layer) == 0) {
    controller->addLayer(layer, -1);
    layer->Release();
    controller->setCanvasRect100(controller->localImageStackCtrlr(0)->origImageRectAt100());
  } else {
    const _QVRect bounds = QVDocGetBounds(doc);
    controller->setCanvasRect100(_QVRectF{0, 0, float(bounds.width), float(bounds.height)});
    controller->initializeWithEmptyLayer();
  }
  if (settings) {
    CFDictionaryRef root = nullptr;
    if (PCStackArchive::read(settings, root) == 0) {
      CFRelease(root);
      controller->loadArchive(settings);
    }
  }
  outCtrlr = controller;
  return 0;
}
