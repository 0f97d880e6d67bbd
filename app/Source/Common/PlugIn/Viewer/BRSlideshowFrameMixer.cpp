// The slideshow's fade pictures: placed by the affine filter and laid over the background by the
// mix filter once per photo, then each frame one opaque picture drawn over the other at the amount.
#include "BRSlideshowFrameMixer.h"

#include <QMatrix4x4>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "QVCoreFilterAffineTransform.h"
#include "QVCoreFilterMix.h"
#include "QVCoreImage.h"

BRSlideshowFrameMixer::~BRSlideshowFrameMixer() {
  {
    std::lock_guard<std::mutex> hold(fMutex);
    fStop = true;
    fJob = nullptr;
  }
  fWake.notify_all();
  if (fThread.joinable()) fThread.join();
}

void BRSlideshowFrameMixer::post(std::function<void()> job) {
  if (!job) return;
  {
    std::lock_guard<std::mutex> hold(fMutex);
    if (fStop) return;
    fJob = std::move(job);
    if (!fThread.joinable()) fThread = std::thread([this] { run(); });
  }
  fWake.notify_one();
}

void BRSlideshowFrameMixer::releaseSpares() {
  {
    std::lock_guard<std::mutex> hold(fMutex);
    if (fStop || !fThread.joinable()) return;
    fJob = [this] { fSpare.clear(); };
  }
  fWake.notify_one();
}

void BRSlideshowFrameMixer::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> hold(fMutex);
      fWake.wait(hold, [this] { return fStop || fJob; });
      if (fStop) return;
      job = std::move(fJob);
      fJob = nullptr;
    }
    job();
  }
}

QImage BRSlideshowFrameMixer::fitted(QVCoreImage* image, QSize canvas, QRectF target, const QColor& background,
                                     qreal dpr) {
  if (!image || image->isEmpty() || image->width() <= 0 || image->height() <= 0 || canvas.isEmpty()) return {};
  if (target.isEmpty()) {
    const double scale = std::min(double(canvas.width()) / image->width(), double(canvas.height()) / image->height());
    const double w = image->width() * scale, h = image->height() * scale;
    target = QRectF((canvas.width() - w) / 2, (canvas.height() - h) / 2, w, h);
  }
  QMatrix4x4 matrix;
  matrix.translate(float(target.x()), float(target.y()));
  matrix.scale(float(target.width() / image->width()), float(target.height() / image->height()));
  QVCoreFilterAffineTransform transform;
  transform.setClampToBorder(true);
  transform.setBorderColor(float(background.redF()), float(background.greenF()), float(background.blueF()), 1.0f);
  transform.setTransform(matrix);
  transform.setInputImage(image);
  QVCoreImage* placed = transform.outputImage();
  transform.setInputImage(nullptr);
  QVCoreFilterMix fit;
  fit.setOpenGLTextureBorderColor(background);
  fit.setOutputSize(canvas);
  fit.setInputImage0(placed);
  if (placed) placed->Release();
  QImage picture = fit.outputPicture();
  if (!picture.isNull()) picture.setDevicePixelRatio(dpr);
  return picture;
}

QImage BRSlideshowFrameMixer::mixedOnThread(const QImage& from, const QImage& to, double amount) {
  if (from.isNull() || to.isNull() || to.size() != from.size() || from.format() != QImage::Format_RGB32)
    return mixed(from, to, amount);
  // The frames given out are let go by the main thread; one only this list holds is free again
  // (the fence orders its pixels' last readers before the writes below). It is written where it
  // lies: a second holder would make each write copy it.
  QImage* out = nullptr;
  for (QImage& spare : fSpare) {
    if (spare.isDetached() && spare.size() == from.size() && spare.format() == from.format()) {
      std::atomic_thread_fence(std::memory_order_acquire);
      out = &spare;
      break;
    }
  }
  if (!out) {
    QImage made(from.size(), from.format());
    if (made.isNull()) return {};
    if (fSpare.size() >= kSpareFrames) fSpare.erase(fSpare.begin());
    fSpare.push_back(made);
    made = QImage();
    out = &fSpare.back();
  }
  out->setDevicePixelRatio(1.0);
  // Row by row: the pictures' strides may differ.
  const size_t bytes = size_t(std::min(out->bytesPerLine(), from.bytesPerLine()));
  for (int y = 0; y < out->height(); ++y) std::memcpy(out->scanLine(y), from.constScanLine(y), bytes);
  {
    QPainter painter(out);
    painter.setOpacity(std::clamp(amount, 0.0, 1.0));
    painter.drawImage(QRectF(out->rect()), to, QRectF(to.rect()));
  }
  out->setDevicePixelRatio(from.devicePixelRatio());
  return *out;
}

void BRSlideshowFrameMixer::prepareSpares(QSize canvas) {
  if (canvas.isEmpty()) return;
  fSpare.erase(
      std::remove_if(fSpare.begin(), fSpare.end(), [canvas](const QImage& spare) { return spare.size() != canvas; }),
      fSpare.end());
  while (fSpare.size() < kSpareFrames) {
    QImage made(canvas, QImage::Format_RGB32);
    if (made.isNull()) return;
    made.fill(Qt::black);
    fSpare.push_back(made);
  }
}

QImage BRSlideshowFrameMixer::mixed(const QImage& from, const QImage& to, double amount) {
  if (from.isNull()) return {};
  if (to.isNull() || to.size() != from.size()) return from;
  // Both pictures are opaque and cover the frame: the incoming one laid over the one left at the
  // amount is (1 - amount) of one and amount of the other, in one pass.
  QImage out = from.copy();
  out.setDevicePixelRatio(1.0);
  {
    QPainter painter(&out);
    painter.setOpacity(std::clamp(amount, 0.0, 1.0));
    // Source and target in pixels: one pixel over one, whatever ratio the pictures carry.
    painter.drawImage(QRectF(out.rect()), to, QRectF(to.rect()));
  }
  out.setDevicePixelRatio(from.devicePixelRatio());
  return out;
}
