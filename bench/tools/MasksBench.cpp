// The mask tools as users wait for them. A mask bug's handle dragged over a 24 MP photo: each frame
// the bug moved in the bundle's mask record, the record's mask for the renderer made again, and a
// 1920 x 1080 frame at fit composed with the adjustment through it (p50, p99), beside the same
// frame with the bug's mask off, and the record's own part (the bug moved, its mask made). The
// same drag again with the frame made as the program makes it: the photo at fit (1620 x 1080) with
// a local adjustment of Exposure +1 rendered by the stack's renderer through the bug's mask, beside
// the same render with the adjustment over the whole photo (the bug's mask off). Then as the view
// asks: each frame a view's request after masks-only changes, drawn over the last frame where the
// mask changed it, beside a view's request with the mask off (the share of the frame drawn). The
// quick mask's refine of a 1024 x 683 view region from a keep and a drop stroke through the OpenCV
// module's call on a worker while the main thread paints frames (the refine's time, the paints a
// second meanwhile), beside cv::grabCut called directly on the same picture and seeds.
#include <QImage>
#include <QPainter>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "QVCoreFilter.h"
#include "QVCoreFilterMgr.h"
#include "QVCoreImage.h"
#include "QVCoreStackMaskGroup.h"
#include "QVOpenCVModule.h"
#include "QVPreviewBugModel.h"
#include "ToolBenchRender.h"
#include "ToolBenchTiming.h"
#include "render/QVStackRecipe.h"
#include "render/QVStackRenderer.h"
#include "render/QVStackSource.h"

namespace {
using toolbench::Clock;
using toolbench::Ms;
using toolbench::Percentile;
constexpr int kPhotoW = 6000, kPhotoH = 4000, kFrames = 120;
constexpr int kPictureW = 1024, kPictureH = 683;

// The frame at fit: the photo, and the adjustment's brightening where the mask lets it (none:
// everywhere).
void Compose(QImage& frame, const QImage& photo, const QImage* fitMask) {
  QPainter painter(&frame);
  painter.fillRect(frame.rect(), QColor(40, 40, 40));
  const QPoint at((frame.width() - photo.width()) / 2, (frame.height() - photo.height()) / 2);
  painter.drawImage(at, photo);
  QImage tint(photo.size(), QImage::Format_ARGB32_Premultiplied);
  tint.fill(QColor(255, 255, 255));
  if (fitMask) {
    QPainter alpha(&tint);
    alpha.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    alpha.drawImage(0, 0, *fitMask);
  }
  painter.setOpacity(0.4);
  painter.drawImage(at, tint);
}

// The view region's picture: a red disc on a blue ground with grain, three 8-bit samples a pixel,
// and the marks (255 keep along the disc's middle, 0 drop along the ground's edges, 128 none).
void Region(std::vector<uint8_t>& rgb, std::vector<uint8_t>& marks) {
  rgb.assign(size_t(kPictureW) * kPictureH * 3, 0);
  marks.assign(size_t(kPictureW) * kPictureH, 128);
  uint32_t seed = 7;
  for (int y = 0; y < kPictureH; ++y)
    for (int x = 0; x < kPictureW; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = int(seed >> 28) - 8;
      const bool disc = std::hypot(x - 512.0, y - 341.0) <= 200.0;
      uint8_t* p = rgb.data() + (size_t(y) * kPictureW + size_t(x)) * 3;
      p[0] = uint8_t(std::clamp((disc ? 180 : 40) + grain, 0, 255));
      p[1] = uint8_t(std::clamp((disc ? 40 : 70) + grain, 0, 255));
      p[2] = uint8_t(std::clamp((disc ? 35 : 150) + grain, 0, 255));
      uint8_t& m = marks[size_t(y) * kPictureW + size_t(x)];
      if (std::abs(y - 341) < 6 && std::abs(x - 512) < 120) m = 255;
      if ((y < 40 || y > kPictureH - 40) && x > 40 && x < kPictureW - 40 && (x / 8) % 2 == 0) m = 0;
    }
}
}  // namespace

int main() {
  // --- a bug's handle dragged ---
  const QVCoreFilterDesc* desc = QVCoreFilterMgr::sharedInstance()->filterDesc(QVCoreStackMaskGroup::kFilterID);
  QVCoreFilter* made = QVCoreFilter::createWithDesc(desc);
  auto* mask = dynamic_cast<QVCoreStackMaskGroup*>(made);
  if (!mask) {
    std::fprintf(stderr, "no mask record\n");
    return 1;
  }
  const double fit = std::min(1920.0 / kPhotoW, 1080.0 / kPhotoH);
  const QSize shown(int(kPhotoW * fit), int(kPhotoH * fit));
  QImage photo(shown, QImage::Format_RGB32);
  photo.fill(QColor(110, 110, 110));
  QImage frame(1920, 1080, QImage::Format_RGB32);
  QVPreviewBugModelHolder bug(QVPreviewBugModelCreate());
  std::vector<double> dragMs, offMs, maskMs;
  for (int i = 0; i < kFrames; ++i) {
    const Clock::time_point start = Clock::now();
    QVPreviewBugModelSetBugCenterRI(bug.get(), _QVPointF{0.2f + 0.6f * float(i) / kFrames, 0.5f});
    mask->setBugs({bug}, QSize(kPhotoW, kPhotoH));
    const std::shared_ptr<const QVStackMaskPixels> pixels = mask->renderPixels();
    if (!pixels) return 1;
    // The record's own part of the frame: the bug moved and its mask made.
    maskMs.push_back(Ms(start, Clock::now()));
    const QImage grid(pixels->grey.data(), pixels->width, pixels->height, pixels->width, QImage::Format_Alpha8);
    const QImage fitMask = grid.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Compose(frame, photo, &fitMask);
    dragMs.push_back(Ms(start, Clock::now()));
    const Clock::time_point off = Clock::now();
    Compose(frame, photo, nullptr);
    offMs.push_back(Ms(off, Clock::now()));
  }

  // --- the same drag, each frame rendered by the stack's renderer ---
  std::vector<uint16_t> grey(size_t(shown.width()) * size_t(shown.height()) * 3);
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint16_t(20000 + (i / 3 % size_t(shown.width())) * 8);
  QVImageRef image = nullptr;
  if (QVImageCreateMemory({0, 0, shown.width(), shown.height()}, 16, 3, kQVColorSpaceRGB, 0, grey.data(), &image) != 0)
    return 1;
  QVStackSource* sourced = nullptr;
  const int sourceErr = QVStackSource::createFromImage(image, nullptr, sourced);
  QVImageRelease(image);
  if (sourceErr != 0 || !sourced) return 1;
  QVRef<QVStackSource> source(sourced);
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  QVStackRecipe recipe;
  recipe.source = source;
  recipe.depth = 8;
  QVStackRecipe::Local local;
  local.exposure = 1.0f;
  recipe.locals.push_back(local);
  double ms = 0;
  if (toolbench::TimedRender(*renderer.get(), recipe, ms) != 0) return 1;  // decodes the photo: not timed
  std::vector<double> renderDragMs, renderOffMs;
  for (int i = 0; i < kFrames; ++i) {
    const Clock::time_point start = Clock::now();
    QVPreviewBugModelSetBugCenterRI(bug.get(), _QVPointF{0.8f - 0.6f * float(i) / kFrames, 0.5f});
    mask->setBugs({bug}, QSize(kPhotoW, kPhotoH));
    recipe.locals[0].pixels = mask->renderPixels();
    if (!recipe.locals[0].pixels) return 1;
    if (toolbench::TimedRender(*renderer.get(), recipe, ms) != 0) return 1;
    renderDragMs.push_back(Ms(start, Clock::now()));
    recipe.locals[0].pixels = nullptr;
    if (toolbench::TimedRender(*renderer.get(), recipe, ms) != 0) return 1;
    renderOffMs.push_back(ms);
  }

  // --- the same drag as the view asks for it: each frame a view's request after a run of
  // masks-only changes, drawn over the last frame where the bug's mask changed it ---
  QVRef<QVStackRenderer> view(new QVStackRenderer()), plain(new QVStackRenderer());
  std::vector<double> viewDragMs, viewOffMs;
  double redrawnShare = 0;
  QVStackRecipe viewRecipe = recipe, offRecipe = recipe;
  offRecipe.locals[0].pixels = nullptr;
  // BENCH_MASKS_TRACE set: one line a frame on stderr (the record's part, the view's request, its
  // drawn-over part and the renderer's own time, the mask-off request), to see what slow frames share.
  const bool trace = std::getenv("BENCH_MASKS_TRACE") != nullptr;
  for (int i = 0; i <= kFrames; ++i) {
    const Clock::time_point start = Clock::now();
    QVPreviewBugModelSetBugCenterRI(bug.get(), _QVPointF{0.2f + 0.6f * float(i) / kFrames, 0.5f});
    mask->setBugs({bug}, QSize(kPhotoW, kPhotoH));
    viewRecipe.locals[0].pixels = mask->renderPixels();
    viewRecipe.generation = uint64_t(i + 1);
    const double recordMs = Ms(start, Clock::now());
    QVStackRenderReport report;
    if (!viewRecipe.locals[0].pixels ||
        toolbench::TimedRequest(*view.get(), viewRecipe, i == 0 ? 0 : 1, ms, &report) != 0)
      return 1;
    offRecipe.generation = uint64_t(i + 1);
    double offMs = 0;
    QVStackRenderReport offReport;
    if (toolbench::TimedRequest(*plain.get(), offRecipe, 0, offMs, &offReport) != 0) return 1;
    if (trace)
      std::fprintf(stderr,
                   "frame %3d record %.2f request %.2f (renderer %.2f, part %dx%d at %d,%d) off %.2f (renderer %.2f)\n",
                   i, recordMs, ms, report.totalMs, report.redrawn.width, report.redrawn.height, report.redrawn.x,
                   report.redrawn.y, offMs, offReport.totalMs);
    if (i == 0) continue;  // the first frame is whole, the geometry made
    viewDragMs.push_back(Ms(start, Clock::now()) - offMs);
    viewOffMs.push_back(offMs);
    if (report.drawnOver)
      redrawnShare += double(report.redrawn.width) * report.redrawn.height / (double(shown.width()) * shown.height());
  }
  made->Release();

  // --- the quick mask's refine ---
  std::vector<uint8_t> rgb, marks, ours(size_t(kPictureW) * kPictureH), theirs(size_t(kPictureW) * kPictureH);
  Region(rgb, marks);
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  if (!opencv || !opencv->grabCutMask) {
    std::fprintf(stderr, "no OpenCV module\n");
    return 1;
  }
  std::atomic<bool> running{true};
  int code = 0;
  const Clock::time_point refineStart = Clock::now();
  Clock::time_point refineEnd;
  std::thread worker([&] {
    code = opencv->grabCutMask(rgb.data(), kPictureW, kPictureH, marks.data(), 5, ours.data());
    refineEnd = Clock::now();
    running = false;
  });
  // The main thread paints a frame every 16 ms meanwhile, as the window does behind the progress.
  int paints = 0;
  while (running.load()) {
    const Clock::time_point next = Clock::now() + std::chrono::milliseconds(16);
    Compose(frame, photo, nullptr);
    ++paints;
    std::this_thread::sleep_until(next);
  }
  worker.join();
  const double refineMs = Ms(refineStart, refineEnd);
  // The peer: the graph cut called directly on the same picture and seeds.
  const Clock::time_point peerStart = Clock::now();
  {
    const cv::Mat picture(kPictureH, kPictureW, CV_8UC3, rgb.data());
    cv::Mat labels(kPictureH, kPictureW, CV_8U);
    for (int y = 0; y < kPictureH; ++y)
      for (int x = 0; x < kPictureW; ++x) {
        const uint8_t m = marks[size_t(y) * kPictureW + size_t(x)];
        labels.at<uint8_t>(y, x) = m == 255 ? cv::GC_FGD : m == 0 ? cv::GC_BGD : cv::GC_PR_BGD;
      }
    cv::Mat background, foreground;
    cv::grabCut(picture, labels, cv::Rect(), background, foreground, 5, cv::GC_INIT_WITH_MASK);
    for (int y = 0; y < kPictureH; ++y)
      for (int x = 0; x < kPictureW; ++x) {
        const uint8_t l = labels.at<uint8_t>(y, x);
        theirs[size_t(y) * kPictureW + size_t(x)] = l == cv::GC_FGD || l == cv::GC_PR_FGD ? 255 : 0;
      }
  }
  const double peerMs = Ms(peerStart, Clock::now());
  size_t same = 0;
  for (size_t i = 0; i < ours.size(); ++i) same += ours[i] == theirs[i];
  const double dragP99 = Percentile(dragMs, 0.99), offP99 = Percentile(offMs, 0.99);
  std::printf("{\"frames\": %d, \"photo\": \"%dx%d\", \"drag_p50_ms\": %.3f, \"drag_p99_ms\": %.3f, "
              "\"mask_off_p50_ms\": %.3f, \"mask_off_p99_ms\": %.3f, \"drag_ratio_p99\": %.3f, "
              "\"mask_p50_ms\": %.3f, \"mask_p99_ms\": %.3f, "
              "\"render_drag_p50_ms\": %.3f, \"render_drag_p99_ms\": %.3f, \"render_off_p50_ms\": %.3f, "
              "\"render_off_p99_ms\": %.3f, \"render_ratio_p50\": %.3f, \"render_ratio_p99\": %.3f, "
              "\"view_drag_p50_ms\": %.3f, \"view_drag_p99_ms\": %.3f, \"view_off_p50_ms\": %.3f, "
              "\"view_off_p99_ms\": %.3f, \"view_ratio_p50\": %.3f, \"view_ratio_p99\": %.3f, "
              "\"view_redrawn_share\": %.3f, "
              "\"refine\": \"%dx%d\", \"refine_code\": %d, \"refine_ms\": %.1f, \"paints_per_s\": %.1f, "
              "\"grabcut_direct_ms\": %.1f, \"refine_ratio\": %.3f, \"same_as_direct\": %.4f}\n",
              kFrames, kPhotoW, kPhotoH, Percentile(dragMs, 0.5), dragP99, Percentile(offMs, 0.5), offP99,
              dragP99 / std::max(1e-9, offP99), Percentile(maskMs, 0.5), Percentile(maskMs, 0.99),
              Percentile(renderDragMs, 0.5), Percentile(renderDragMs, 0.99), Percentile(renderOffMs, 0.5),
              Percentile(renderOffMs, 0.99), Percentile(renderDragMs, 0.5) / std::max(1e-9, Percentile(renderOffMs, 0.5)),
              Percentile(renderDragMs, 0.99) / std::max(1e-9, Percentile(renderOffMs, 0.99)),
              Percentile(viewDragMs, 0.5), Percentile(viewDragMs, 0.99), Percentile(viewOffMs, 0.5),
              Percentile(viewOffMs, 0.99), Percentile(viewDragMs, 0.5) / std::max(1e-9, Percentile(viewOffMs, 0.5)),
              Percentile(viewDragMs, 0.99) / std::max(1e-9, Percentile(viewOffMs, 0.99)), redrawnShare / kFrames,
              kPictureW, kPictureH, code, refineMs,
              paints / std::max(1e-9, refineMs / 1000.0), peerMs, refineMs / std::max(1e-9, peerMs),
              double(same) / double(ours.size()));
  return code == 0 ? 0 : 1;
}
