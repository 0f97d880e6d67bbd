// One qvview run: the window shown at a zoom, waited on until its frame is current, a slider
// dragged a step after each painted frame, the grabs before and after, and the JSON line of what
// was drawn and how long each step took to reach the screen.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <vector>

class ViewToolWindow;

struct ViewToolOptions {
  QString file;
  int width = 1920, height = 1080;
  QString zoom = QStringLiteral("fit");  // fit, 1, a stop code (z50p ...) or a magnification
  QString dragKey;                       // empty: no drag
  double dragFrom = 0, dragTo = 0;
  int dragSteps = 0;
  int textCommits = 0;  // instead of a drag: this many text commits (ten captions, one changed each)
  QStringList zoomSteps;  // zooms after the first frame, each timed to its first current frame
  QString shotBefore, shotAfter;
  QString shotWindow;  // the whole window, grabbed at the end
  QString shotUndo;  // after the last shot: the Undo button clicked, the view grabbed once current
  bool json = false;
  int timeoutMs = 300000;
};

class ViewToolRun : public QObject {
  Q_OBJECT

 public:
  ViewToolRun(ViewToolWindow* window, const ViewToolOptions& options);
  // Starts the run; the application's event loop ends it with the exit code (exitCode()).
  void start();
  int exitCode() const { return fExitCode; }
  // The magnification --zoom asks for (0: fit); false when it does not read.
  static bool ParseZoom(const QString& text, float* magnification);

 private:
  enum class Phase { kFirstFrame, kZooming, kDragging, kLastFrame, kUndone, kDone };
  void poll();
  void painted(quint64 generation);
  void step();
  void commitText();
  void endDrag();
  void nextZoom();
  void beginDrag();
  void finish(int code, QString error);
  bool settled();
  int steps() const;  // the drag's steps or the text commits
  bool saveShot(const QString& path);

  ViewToolWindow* fWindow;
  ViewToolOptions fOptions;
  Phase fPhase = Phase::kFirstFrame;
  QTimer fPoll;
  QTimer fHeartbeat;
  QTimer fTimeout;
  QElapsedTimer fClock;
  qint64 fLastBeatNs = 0;
  double fGapMaxMs = 0;
  bool fMeasureGaps = false;
  int64_t fPointsAtStart = 0, fStepPoints = 0;  // the view's painted points at the steps' start, during them
  int fStep = 0;
  qint64 fStepNs = 0;
  quint64 fWanted = 0;
  bool fWaitingStep = false;
  std::vector<double> fTimes;
  std::vector<double> fZoomTimes;
  qint64 fZoomNs = 0;
  int fExitCode = 0;
};
