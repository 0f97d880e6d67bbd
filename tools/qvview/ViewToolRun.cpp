// One qvview run: zoom, first frame, the drag's steps and their times, the grabs, the JSON line.
#include "ViewToolRun.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "KTZUndoStack.h"
#include "PCStackCtrlr.h"
#include "PCStackCmdTextAreas.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreViewZoomStopMgr.h"
#include "ViewToolWindow.h"
#include "ZelkCaptionAreas.h"
#include "ZelkPercentile.h"

namespace {
void PrintLine(const QJsonObject& object) {
  std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
}  // namespace

bool ViewToolRun::ParseZoom(const QString& text, float* magnification) {
  if (text == QLatin1String("fit")) {
    *magnification = 0;
    return true;
  }
  if (text.size() == 4 && text.at(0) == QLatin1Char('z')) {
    const QByteArray c = text.toLatin1();
    const uint32_t code = uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 |
                          uint32_t(uint8_t(c[2])) << 8 | uint8_t(c[3]);
    *magnification = QVCoreViewZoomStopMgr::sharedInstance()->magForStop(code);
    return true;
  }
  bool ok = false;
  const float m = text.toFloat(&ok);
  if (!ok || !(m > 0)) return false;
  *magnification = m;
  return true;
}

ViewToolRun::ViewToolRun(ViewToolWindow* window, const ViewToolOptions& options)
    : fWindow(window), fOptions(options) {
  fPoll.setInterval(10);
  connect(&fPoll, &QTimer::timeout, this, &ViewToolRun::poll);
  // The main thread's heartbeat: the longest gap between its ticks while the slider moves.
  fHeartbeat.setTimerType(Qt::PreciseTimer);
  fHeartbeat.setInterval(4);
  connect(&fHeartbeat, &QTimer::timeout, this, [this] {
    const qint64 now = fClock.nsecsElapsed();
    if (fMeasureGaps && fLastBeatNs) fGapMaxMs = std::max(fGapMaxMs, double(now - fLastBeatNs) / 1e6);
    fLastBeatNs = now;
  });
  fTimeout.setSingleShot(true);
  fTimeout.setInterval(options.timeoutMs);
  connect(&fTimeout, &QTimer::timeout, this, [this] { finish(3, QStringLiteral("timed out")); });
  connect(window->view(), &QVCoreView::framePainted, this, &ViewToolRun::painted);
}

void ViewToolRun::start() {
  fClock.start();
  float magnification = 0;
  ParseZoom(fOptions.zoom, &magnification);
  fWindow->controller()->zoomToMag(magnification, false);
  fPoll.start();
  fHeartbeat.start();
  fTimeout.start();
}

bool ViewToolRun::settled() {
  QVCoreView* view = fWindow->view();
  // Current, of the newest recipe, and sharp: drawn from a render at the magnification itself,
  // not one of another magnification scaled while that render runs.
  return view->frameIsCurrent() && view->paintCount() > 0 &&
         view->paintedGeneration() == fWindow->document()->generation() &&
         view->lastLevelScale() >= view->magnification() * 0.999f;
}

bool ViewToolRun::saveShot(const QString& path) {
  if (path.isEmpty()) return true;
  return fWindow->view()->grab().save(path);
}

void ViewToolRun::poll() {
  // A frame that arrived is drawn by the next paint; ask for it while waiting.
  if (fPhase != Phase::kDragging) fWindow->view()->update();
  if (fPhase == Phase::kFirstFrame && settled()) {
    if (!saveShot(fOptions.shotBefore)) return finish(1, QStringLiteral("cannot write ") + fOptions.shotBefore);
    fPhase = Phase::kZooming;
    return nextZoom();
  }
  if (fPhase == Phase::kZooming && settled()) {
    fZoomTimes.push_back(double(fClock.nsecsElapsed() - fZoomNs) / 1e6);
    return nextZoom();
  }
  if (fPhase == Phase::kLastFrame && settled()) {
    if (!saveShot(fOptions.shotAfter)) return finish(1, QStringLiteral("cannot write ") + fOptions.shotAfter);
    if (fOptions.shotUndo.isEmpty()) return finish(0, QString());
    auto* undo = fWindow->findChild<QPushButton*>(QStringLiteral("undo"));
    if (!undo || !undo->isEnabled()) return finish(1, QStringLiteral("nothing to undo"));
    fPhase = Phase::kUndone;
    undo->click();
    return;
  }
  if (fPhase == Phase::kUndone && settled()) {
    if (!saveShot(fOptions.shotUndo)) return finish(1, QStringLiteral("cannot write ") + fOptions.shotUndo);
    finish(0, QString());
  }
}

void ViewToolRun::nextZoom() {
  if (fZoomTimes.size() < size_t(fOptions.zoomSteps.size())) {
    float magnification = 0;
    ViewToolRun::ParseZoom(fOptions.zoomSteps[int(fZoomTimes.size())], &magnification);
    fZoomNs = fClock.nsecsElapsed();
    fWindow->controller()->zoomToMag(magnification, false);
    return;
  }
  beginDrag();
}

void ViewToolRun::beginDrag() {
  if (fOptions.dragKey.isEmpty() && fOptions.textCommits == 0) {
    fPhase = Phase::kLastFrame;
    return;
  }
  fPhase = Phase::kDragging;
  if (!fOptions.dragKey.isEmpty()) fWindow->slider(fOptions.dragKey)->setSliderDown(true);
  fMeasureGaps = true;
  fLastBeatNs = 0;
  fPointsAtStart = fWindow->view()->paintedPoints();
  QTimer::singleShot(0, this, &ViewToolRun::step);
}

int ViewToolRun::steps() const { return fOptions.textCommits > 0 ? fOptions.textCommits : fOptions.dragSteps; }

// A text commit as the text tool makes it: one history step holding the areas after, pushed on the
// window's undo stack (its redo sets them on the document and tells the views), the view asked to
// draw. The first puts the ten captions on the photo; each later one changes one caption's words.
void ViewToolRun::commitText() {
  PCStackDocCtrlr* doc = fWindow->document();
  std::vector<QVCoreStackSettingsForTextElement> after = zelktools::CaptionAreas();
  if (fStep > 1) after[size_t(fStep % 10)] = zelktools::CaptionAreas(fStep)[size_t(fStep % 10)];
  const auto change = fStep == 1 ? PCStackCmdTextAreas::Change::kAdded : PCStackCmdTextAreas::Change::kEdited;
  fWindow->undoStack()->push(new PCStackCmdTextAreas(doc, change, std::move(after)));
  fWindow->documentChanged();
}

void ViewToolRun::step() {
  ++fStep;
  if (fOptions.textCommits > 0) {
    fStepNs = fClock.nsecsElapsed();
    fWaitingStep = true;
    commitText();
    fWanted = fWindow->document()->generation();
    return;
  }
  QSlider* slider = fWindow->slider(fOptions.dragKey);
  const double value = fOptions.dragFrom + (fOptions.dragTo - fOptions.dragFrom) * fStep / fOptions.dragSteps;
  const ViewToolWindow::Key* key = nullptr;
  for (const auto& k : ViewToolWindow::keys())
    if (fOptions.dragKey == QLatin1String(k.name)) key = &k;
  fStepNs = fClock.nsecsElapsed();
  fWaitingStep = true;
  const uint64_t before = fWindow->document()->generation();
  slider->setSliderPosition(ViewToolWindow::positionFor(*key, value));
  fWanted = fWindow->document()->generation();
  if (fWanted == before) {
    // The step lands on the slider's position already (finer than its steps): nothing to draw.
    fWaitingStep = false;
    if (fStep < fOptions.dragSteps) {
      QTimer::singleShot(0, this, &ViewToolRun::step);
    } else {
      endDrag();
    }
  }
}

void ViewToolRun::painted(quint64 generation) {
  if (fPhase == Phase::kZooming) {
    // The zoom's frame is timed at its paint, not at the next poll.
    if (settled()) {
      fZoomTimes.push_back(double(fClock.nsecsElapsed() - fZoomNs) / 1e6);
      nextZoom();
    }
    return;
  }
  if (fPhase != Phase::kDragging || !fWaitingStep || generation < fWanted) return;
  fWaitingStep = false;
  fTimes.push_back(double(fClock.nsecsElapsed() - fStepNs) / 1e6);
  if (fStep < steps()) {
    QTimer::singleShot(0, this, &ViewToolRun::step);
    return;
  }
  endDrag();
}

void ViewToolRun::endDrag() {
  fMeasureGaps = false;
  fStepPoints = fWindow->view()->paintedPoints() - fPointsAtStart;
  // The release pushes the drag's one undo step.
  if (!fOptions.dragKey.isEmpty()) fWindow->slider(fOptions.dragKey)->setSliderDown(false);
  fPhase = Phase::kLastFrame;
}

void ViewToolRun::finish(int code, QString error) {
  if (fPhase == Phase::kDone) return;
  fPhase = Phase::kDone;
  fPoll.stop();
  fHeartbeat.stop();
  fTimeout.stop();
  if (!code && !fOptions.shotWindow.isEmpty() && !fWindow->grab().save(fOptions.shotWindow)) {
    code = 1;
    error = QStringLiteral("cannot write ") + fOptions.shotWindow;
  }
  fExitCode = code;
  if (code) {
    PrintLine(QJsonObject{{"error", error}, {"code", code}, {"steps", int(fTimes.size())}});
  } else if (fOptions.json) {
    QVCoreView* view = fWindow->view();
    QVCoreViewController* controller = fWindow->controller();
    const QSizeF photo = controller->photoSize();
    const QRectF rect = view->photoRect();
    PrintLine(QJsonObject{
        {"image", QJsonArray{photo.width(), photo.height()}},
        {"magnification", view->magnification()},
        {"fit", controller->calcFitMag()},
        {"level", QJsonArray{view->lastLevelSize().width(), view->lastLevelSize().height()}},
        {"photo_rect", QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()}},
        {"generation", double(view->paintedGeneration())},
        {"steps", int(fTimes.size())},
        {"drag_p50_ms", zelktools::Percentile(fTimes, 0.5)},
        {"drag_p99_ms", zelktools::Percentile(fTimes, 0.99)},
        {"drag_max_ms", zelktools::Percentile(fTimes, 1.0)},
        {"gap_max_ms", fGapMaxMs},
        {"text_commits", fOptions.textCommits},
        // The view's points painted during the steps, in whole views.
        {"painted_views", double(fStepPoints) / std::max(1.0, double(view->width()) * view->height())},
    });
    if (!fZoomTimes.empty()) {
      QJsonArray zooms;
      for (double ms : fZoomTimes) zooms.append(ms);
      PrintLine(QJsonObject{{"zoom_steps", QJsonArray::fromStringList(fOptions.zoomSteps)}, {"zoom_ms", zooms}});
    }
  }
  QApplication::exit(code);
}
