// The style pictures of the effects style preview: each style of a filter made from a small copy
// of the open photo on worker threads; a new request replaces the one before, results reach the
// main thread in batches, and its timer runs only while pictures are waiting.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TWStylePreviewRenderer : public QObject {
  Q_OBJECT

 public:
  // Makes one style's picture from the source; rendered false when the effect has no renderer and
  // the picture is the source unchanged. Called on a worker.
  using RenderFn = std::function<QImage(const QImage& source, const QString& classID, const QString& style, bool* rendered)>;

  // threads: how many workers (0: half the processors, 1 to 4); they start with the first request
  // and wait, waking nothing, while there is no work.
  explicit TWStylePreviewRenderer(QObject* parent = nullptr, int threads = 0);
  ~TWStylePreviewRenderer() override;

  void setRenderFn(RenderFn fn) { fRender = std::move(fn); }
  // Starts the pictures of a filter's styles; pictures of an earlier request still waiting or
  // running are dropped. Answers the request's generation.
  int request(const QImage& source, const QString& classID, const QStringList& styles);
  // Drops everything waiting; nothing more is delivered for earlier requests.
  void cancel();
  // Waits until no picture is being made or waits to be (tests); false after msecs.
  bool waitForDone(int msecs);

  int generation() const { return fGeneration.load(); }
  bool batchTimerActive() const { return fBatch.isActive(); }
  int batchesDelivered() const { return fBatches; }

  // The picture at most this size on its longer side: the preview's cells are small.
  static constexpr int kPictureSide = 192;
  // The default: the source unchanged, not rendered (the effect renderers are not built).
  static QImage unchangedPicture(const QImage& source, const QString& classID, const QString& style, bool* rendered);

 signals:
  void pictureReady(int generation, int index, const QImage& picture, bool rendered);
  void requestDone(int generation);

 private:
  struct Job {
    int generation;
    int index;
    QImage source;
    QString classID;
    QString style;
    RenderFn render;
  };
  struct Result {
    int generation;
    int index;
    QImage picture;
    bool rendered;
  };
  void deliver();
  void work();

  RenderFn fRender;
  int fThreadCount;
  std::vector<std::thread> fThreads;
  std::atomic<int> fGeneration{0};
  std::mutex fMutex;
  std::condition_variable fWake;  // a job came, or the end
  std::condition_variable fIdle;  // the last job ended
  std::deque<Job> fJobs;          // guarded by fMutex
  int fRunning = 0;               // jobs being made, guarded by fMutex
  bool fStop = false;             // guarded by fMutex
  QList<Result> fWaiting;         // guarded by fMutex
  int fOutstanding = 0;           // pictures of the current request not yet delivered (main thread)
  QTimer fBatch;
  int fBatches = 0;
};
