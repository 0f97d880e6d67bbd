// The viewer tests' helpers: a picture whose pixels name their coordinates, a provider that
// serves it from mip levels built on a worker, and a shown view with its controller on a screen
// of device pixel ratio 1 or 2.
#pragma once

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <atomic>
#include <cmath>
#include <thread>

#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackMips.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewDataProvider.h"
#include "CoordImage.h"
#include "QVImage.h"

namespace viewertest {

using zelktest::CoordOf;
using zelktest::MakeCoordImage;

// Serves an image as a detail view's provider does: the mip level for the magnification, made
// on the worker that loaded it; every image carries the provider's generation.
class MipsProvider : public QVCoreViewDataProvider {
 public:
  MipsProvider(int width, int height, QSizeF original = QSizeF()) {
    fRect = {0, 0, float(original.isEmpty() ? width : original.width()),
             float(original.isEmpty() ? height : original.height())};
    QVImageRef image = MakeCoordImage(width, height);
    std::thread loader([&] { fMips.load(image); });
    loader.join();
    QVImageRelease(image);
    fWidth = width;
  }
  int createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& out) override {
    ++calls;
    const float fit = std::min(1.0f, float(fWidth) / fRect.width);
    QVCoreImage* image = nullptr;
    bool built = false;
    if (int err = fMips.imageForMag(params.renderID(), params.completeScaleFactor() / fit, image, built)) return err;
    image->setScale(image->scale() * fit);
    image->setGeneration(generation.load());
    out = image;
    return 0;
  }
  _QVRectF origImageRectAt100() override { return fRect; }
  _QVRectF filteredImageRectAt100() override { return fRect; }
  bool imageLoaded() override { return true; }
  void invalidateCache() override {}

  std::atomic<uint64_t> generation{1};
  int calls = 0;
  _QVRectF fRect;

 protected:
  ~MipsProvider() override = default;

 private:
  QVCoreStackMips fMips;
  int fWidth = 0;
};

// A top-level view of a size (view points) on the screen of that device pixel ratio, shown.
struct ViewRig {
  QVCoreView view;
  QVCoreViewController controller;

  // False when the screens of the test's configuration are missing (then the case skips).
  bool show(QSize size, qreal dpr) {
    QScreen* screen = nullptr;
    for (QScreen* s : QGuiApplication::screens())
      if (s->devicePixelRatio() == dpr) screen = s;
    if (!screen) return false;
    controller.setView(&view);
    view.setScreen(screen);
    view.move(screen->geometry().topLeft() + QPoint(20, 20));
    view.resize(size);
    view.show();
    return QTest::qWaitForWindowExposed(&view) && view.devicePixelRatioF() == dpr;
  }
  // Waits until the frame the placement asks for has arrived (a grab then draws it).
  bool settle(int ms = 10000) {
    return QTest::qWaitFor([&] { return view.frameIsCurrent(); }, ms);
  }
  QImage grab() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

}  // namespace viewertest
