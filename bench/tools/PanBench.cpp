// The space bar's hand as users wait for it: a 24 MP photo at 100 % in a 1920 x 1080 preview
// panned by the hand tool in 60 mouse steps of 20 points (1200 in all), each timed from the move sent to the
// preview until it has painted the photo at its new place (p50, p99), and the time after the
// release until the frame drawn is current; beside the raster floor in the same run, a bare
// widget of the same size painting one drawImage of the view's frame a step.
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "HMHostConfig.h"
#include "HMPanToolCtrlr2.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ToolBenchTiming.h"
#include "ToolBenchView.h"

using toolbench::Clock;
using toolbench::Ms;
using toolbench::Percentile;
using toolbench::Settle;

namespace {
constexpr int kSteps = 60;
constexpr double kStep = 20.0;

// A mouse event sent to the preview, which hands it to the hand's layer.
void Send(QVCoreView& view, QEvent::Type type, QPointF at) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&view, &event);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  HMHostConfig::sharedInstance()->initialize();
  toolbench::BenchPreview shown;
  if (!shown.ready) return 1;
  QVCoreView& view = shown.view;
  QVCoreViewController& controller = shown.controller;
  controller.zoomToMag(1.0f, QPointF(toolbench::kPhotoWidth / 2.0, toolbench::kPhotoHeight / 2.0), false);
  if (!Settle(view, 20000)) {
    std::fprintf(stderr, "no frame at 100 %%\n");
    return 1;
  }
  // The hand the space bar lends: a drag to the right (the photo shown from its right side, so
  // that the drag has room), one step a move.
  QVRef<HMPanToolCtrlr2> hand(new HMPanToolCtrlr2());
  if (hand->Init(nullptr, nullptr, &controller) != 0) return 1;
  hand->SetEnabled(true);
  hand->SetVisible(true);
  QPointF at(400, 540);
  Send(view, QEvent::MouseButtonPress, at);
  std::vector<double> steps;
  int late = 0;
  for (int i = 0; i < kSteps; ++i) {
    at += QPointF(kStep, 0);
    const int painted = view.paintCount();
    const Clock::time_point start = Clock::now();
    Send(view, QEvent::MouseMove, at);
    if (!Settle(view, 2000, painted, false)) ++late;
    steps.push_back(Ms(start, Clock::now()));
  }
  Send(view, QEvent::MouseButtonRelease, at);
  // Once let go, the frame for where the photo lies now.
  const Clock::time_point released = Clock::now();
  const bool settled = Settle(view, 5000, view.paintCount() - 1);
  const double settleMs = Ms(released, Clock::now());
  const QPointF moved = controller.world100ToLocal(QPointF(toolbench::kPhotoWidth / 2.0, toolbench::kPhotoHeight / 2.0));
  const std::vector<double> floors = toolbench::FloorTimes(view.grab().toImage(), kSteps);
  QJsonObject out;
  out["bench"] = "space_bar_pan";
  out["photo"] = QStringLiteral("%1x%2").arg(toolbench::kPhotoWidth).arg(toolbench::kPhotoHeight);
  out["steps"] = kSteps;
  out["magnification"] = double(controller.magnification());
  out["p50_ms"] = Percentile(steps, 0.5);
  out["p99_ms"] = Percentile(steps, 0.99);
  out["late_steps"] = late;
  // The first step (after the full paint at 100 %) and the slowest of the others.
  out["first_step_ms"] = steps.front();
  out["slowest_later_step_ms"] = *std::max_element(steps.begin() + 1, steps.end());
  out["current_after_release_ms"] = settled ? settleMs : -1.0;
  // Where the photo's middle lies on the screen after the drag.
  out["middle_x"] = moved.x();
  out["floor_p50_ms"] = Percentile(floors, 0.5);
  out["floor_p99_ms"] = Percentile(floors, 0.99);
  const double floor99 = Percentile(floors, 0.99);
  out["p99_over_floor"] = floor99 > 0 ? Percentile(steps, 0.99) / floor99 : 0.0;
  std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
  return 0;
}
