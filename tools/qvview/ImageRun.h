// qvview's --image road: a photo opened through the preview service's full-size road into the
// image data provider (its levels built on the service's worker), shown at a magnification and
// centre, grabbed once the level that magnification needs is drawn, optionally panned and zoomed
// with every frame timed, then the same pan by a plain QPainter widget over the same level (the
// peer), and one JSON line.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <vector>

#include "CBaseCore.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVDoc.h"

class HMImageDataProvider;

struct ImageRunOptions {
  QString image;
  int width = 1920, height = 1080;
  QString zoom = QStringLiteral("fit");
  bool hasCenter = false;
  QPointF center{0.5, 0.5};
  QPointF pan;  // view points; none: no pan
  int overMs = 2000;
  QStringList wheel;  // zooms after the pan, each timed to its first sharp frame
  QString shot;
  int timeoutMs = 300000;
};

class ImageRun : public QObject {
  Q_OBJECT

 public:
  explicit ImageRun(const ImageRunOptions& options);
  ~ImageRun() override;
  // The road's options (null: read; otherwise what is wrong with them).
  static const char* Parse(const QStringList& args, ImageRunOptions& options);
  // The whole road: the catalogue and the preview service started in the tool's home, the run,
  // both stopped again; the exit code.
  static int Main(const ImageRunOptions& options);
  // Queues the photo on the preview service; the event loop ends with the exit code.
  int start();

 private:
  enum class Phase { kLoading, kFirst, kPanning, kWheel, kPeer, kDone };
  Q_INVOKABLE void documentReady();
  void poll();
  bool sharp() const;
  void panStep();
  void nextWheel();
  void runPeer();
  void finish(int code, const QString& error);

  ImageRunOptions fOptions;
  QVCoreView fView;
  QVCoreViewController fController;
  QVRef<HMImageDataProvider> fProvider;
  std::atomic<int> fResult{0};
  QVDocRef fDoc = nullptr;  // the job's document, retained on the worker
  float fMag = 0;
  Phase fPhase = Phase::kLoading;
  QTimer fPoll, fStep, fHeartbeat, fTimeout;
  QElapsedTimer fClock;
  qint64 fLastBeatNs = 0;
  double fGapMaxMs = 0;
  bool fMeasuring = false;      // the main thread's gaps: during the pan and the wheel
  bool fMeasureFrames = false;  // each paint's time: during the pan (the peer's run is the same pan)
  int fSteps = 0, fStepsDone = 0;
  int fPanRenders = 0;          // frames the view made during the pan
  std::vector<double> fFrames;  // paint durations during the pan
  std::vector<double> fPeerFrames;
  // Where each step that moved the photo put the view's centre (photo pixels at 100 %): the peer
  // draws the same places in the same order.
  std::vector<QPointF> fPanCenters;
  int fWheelIndex = 0;
  qint64 fWheelNs = 0;
  std::vector<double> fWheelMs;  // each zoom of the wheel to its first sharp frame
  int fExitCode = 0;
};
