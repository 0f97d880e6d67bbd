// The layers tests' helpers: a layered core document of ramps in given modes, the model's
// document of its layers, a core document written as a PSD and read back, and a viewer's asking.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackLayer.h"
#include "QVDoc.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVLayer.h"

namespace stacklayerstest {

constexpr int kW = 96, kH = 64;

struct FileLayer {
  float r, g, b;  // a horizontal ramp from black to this colour
  uint32_t mode;
  int opacity;
  bool visible;
};

// A core document of the layers, bottom first (the document's index 0 is the top).
inline QVDocRef MakeFileDoc(const std::vector<FileLayer>& layers) {
  QVDocRef doc = QVDocCreateWithParams(QVRectMake(0, 0, kW, kH), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  for (const FileLayer& spec : layers) {
    QVLayerRef layer = QVLayerCreateWithParams(CFSTR("file layer"), kQVColorSpaceRGB, 8, QVRectMake(0, 0, kW, kH), 1, 0);
    if (!QVLayerGetImage(layer)) EXPECT_EQ(QVLayerCreateImage(layer), 0);
    std::vector<uint8_t> bytes;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float t = float(x) / (kW - 1);
        for (float v : {spec.r * t, spec.g * t, spec.b * t, 1.0f}) bytes.push_back(uint8_t(std::lround(v * 255)));
      }
    EXPECT_EQ(QVImageWrite(QVLayerGetImage(layer), QVRectMake(0, 0, kW, kH), 0, -1, bytes.data(), 0), 0);
    QVLayerSetBlend(layer, spec.mode);
    QVLayerSetOpacity(layer, spec.opacity);
    QVLayerSetVisible(layer, spec.visible ? 1 : 0);
    QVDocAddLayer(doc, layer, 0, 0);
    QVLayerRelease(layer);
  }
  return doc;
}

// The model's document of every layer of the file, bottom first.
inline QVRef<PCStackDocCtrlr> ModelOf(QVDocRef file) {
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, float(kW), float(kH)});
  QVCoreStackDocBuilder builder;
  builder.setDoc(file);
  for (int i = QVDocGetLayerCount(file) - 1; i >= 0; --i) {
    QVCoreStackLayer* layer = nullptr;
    EXPECT_EQ(builder.createLayer(i, layer), 0);
    if (!layer) continue;
    EXPECT_EQ(doc->addLayer(layer, -1), 0);
    layer->Release();
  }
  return doc;
}


// The document written to DIR/NAME as a PSD and read again (one reference for the caller); null
// when either step fails.
inline QVDocRef WrittenAndRead(QVDocRef doc, const QString& dir, const QString& name) {
  const QByteArray path = QFile::encodeName(QDir(dir).filePath(name));
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.constData()),
                                                         path.size(), false);
  QVDocRef read = nullptr;
  if (QVImageFormatSaveDoc(url, kQVImageFormatPSD, nullptr, doc, nullptr) != 0 ||
      QVImageFormatCreateDocFromFile(url, nullptr, nullptr, &read) != 0)
    read = nullptr;
  CFRelease(url);
  return read;
}

// A viewer of a document: its request carries a ready call that the document makes from its
// workers; the ready calls are counted. Gone, it lets no request of the document run on.
class Viewer {
 public:
  Viewer(QVCoreStackDocCtrlr* doc, QVCoreStackCreateImageParams& params) : fDoc(doc), fParams(params) {
    params.ready = [this] {
      std::lock_guard<std::mutex> guard(fLock);
      ++fCalls;
      fChanged.notify_all();
    };
  }
  ~Viewer() { fDoc->cancelImageRequests(); }
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;
  int calls() {
    std::lock_guard<std::mutex> guard(fLock);
    return fCalls;
  }
  // Asks, and asks again after each ready call, until done accepts the answer: that image (one
  // reference for the caller), or null when 20 asks or a minute's wait for a call did not bring it.
  QVCoreImage* askUntil(const std::function<bool(QVCoreImage*)>& done) {
    for (int asks = 0; asks < 20; ++asks) {
      const int before = calls();
      QVCoreImage* image = nullptr;
      const int result = fDoc->createImage(fParams, image);
      if (result == 0 && done(image)) return image;
      if (result == 0) image->Release();
      EXPECT_TRUE(result == 0 || result == -128) << "nothing finished yet is the only other answer: " << result;
      std::unique_lock<std::mutex> guard(fLock);
      if (!fChanged.wait_for(guard, std::chrono::seconds(60), [&] { return fCalls > before; })) break;
    }
    ADD_FAILURE() << "the viewer's image did not come";
    return nullptr;
  }

 private:
  QVCoreStackDocCtrlr* fDoc;
  QVCoreStackCreateImageParams& fParams;
  std::mutex fLock;
  std::condition_variable fChanged;
  int fCalls = 0;
};

}  // namespace stacklayerstest
