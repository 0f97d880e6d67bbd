// The crop tool's grip drag as users wait for it: a 24 MP photo at fit in a 1920 x 1080 preview,
// the crop's bottom-right grip dragged inwards in 60 steps and back out, four times over (240
// steps: a p99 of 60 was one slow step, the floor's as well), each timed from the move handed to the
// tool until the preview has painted what the tool asked to be painted again (p50, p99), with the renders the
// drag asked for counted (none: the overlay moves over the frame drawn); beside the raster floor
// in the same run, a bare widget of the same size painting one drawImage of the fit frame a step.
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <vector>

#include "HMCropToolCtrlr2.h"
#include "HMHostConfig.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ToolBenchTiming.h"
#include "ToolBenchView.h"

using toolbench::Clock;
using toolbench::Ms;
using toolbench::Percentile;
using toolbench::Settle;

namespace {
constexpr int kWidth = toolbench::kPhotoWidth, kHeight = toolbench::kPhotoHeight, kLeg = 60,
              kSteps = 4 * kLeg;
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  HMHostConfig::sharedInstance()->initialize();
  toolbench::BenchPreview shown;
  if (!shown.ready) return 1;
  QVCoreView& view = shown.view;
  QVCoreViewController& controller = shown.controller;
  controller.zoomToFit(false);
  if (!Settle(view, 20000)) {
    std::fprintf(stderr, "no frame at fit\n");
    return 1;
  }
  // The crop over the photo's canvas, edited on the preview.
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, float(kWidth), float(kHeight)});
  if (doc->initializeWithEmptyLayer() != 0) return 1;
  HMCropToolCtrlr2 crop;
  crop.attach(&controller);
  if (crop.begin(doc->targetStackCtrlr()) != 0) return 1;
  Settle(view, 5000);
  const int rendersBefore = view.renderCount();
  const int64_t pointsBefore = view.paintedPoints();
  const int paintsBefore = view.paintCount();
  std::vector<double> steps;
  int late = 0;  // steps whose paint did not come within 2 s
  const QPointF grip = controller.world100ToLocal(QPointF(kWidth, kHeight)) - QPointF(2, 2);
  crop.mousePress(grip);
  for (int i = 1; i <= kSteps; ++i) {
    // In for a leg, back out for the next: the grip's offset goes 1..60, 59..0, 1..60, 59..0.
    const int leg = (i - 1) / kLeg, within = (i - 1) % kLeg + 1;
    const int k = leg % 2 == 0 ? within : kLeg - within;
    const QPointF at = grip - QPointF(8.0 * k, 5.0 * k);
    const int painted = view.paintCount();
    const Clock::time_point start = Clock::now();
    crop.mouseMove(at);
    if (!Settle(view, 2000, painted, false)) ++late;
    steps.push_back(Ms(start, Clock::now()));
  }
  const int rendersDuring = view.renderCount() - rendersBefore;
  // The share of the view a step's paint covered.
  const int paints = view.paintCount() - paintsBefore;
  const double paintedShare =
      paints > 0 ? double(view.paintedPoints() - pointsBefore) / paints / (double(view.width()) * view.height()) : 0.0;
  crop.mouseRelease(grip);
  crop.cancel();
  crop.attach(nullptr);

  // The floor: the view's frame drawn whole by a bare widget of the same size.
  const std::vector<double> floors = toolbench::FloorTimes(view.grab().toImage(), kSteps);
  QJsonObject out;
  out["bench"] = "crop_grip_drag";
  out["photo"] = QStringLiteral("%1x%2").arg(kWidth).arg(kHeight);
  out["steps"] = kSteps;
  out["p50_ms"] = Percentile(steps, 0.5);
  out["p99_ms"] = Percentile(steps, 0.99);
  out["renders_during_drag"] = rendersDuring;
  out["late_steps"] = late;
  out["painted_share"] = paintedShare;
  out["floor_p50_ms"] = Percentile(floors, 0.5);
  out["floor_p99_ms"] = Percentile(floors, 0.99);
  const double floor99 = Percentile(floors, 0.99);
  out["p99_over_floor"] = floor99 > 0 ? Percentile(steps, 0.99) / floor99 : 0.0;
  std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
  return 0;
}
