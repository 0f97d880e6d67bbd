// The enlarged preview of a document-size bundle, rendered tile by tile on the worker thread
// "GDResizeMgr": the visible tiles first, in reading order, the rest of the view drawn quick around
// them, work of an older generation thrown away, the listeners told of each new tile. Reference
// counted.
#pragma once

#include <QRectF>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "CBaseCore.h"
#include "GDResizeBroadcaster.h"
#include "GDResizeJob.h"
#include "QVImage.h"

struct GDResizeTileKeyHash {
  size_t operator()(const GDResizeTileKey& k) const { return std::hash<int64_t>()(k.row * 1000003 + k.column); }
};

class GDResizeMgr : public CBaseCore {
 public:
  // startWorker false: no thread; the caller drives the worker's steps (tests).
  explicit GDResizeMgr(GDResizeBroadcaster* broadcaster, bool startWorker = true);

  // Requests the tiles of roi (output pixels) for the input at the scale with the settings and
  // hands out the preview made so far (one reference, or null) and the count of tiles taken: 0;
  // 1026 without an input image. A change of input, scale or algorithm starts a new generation.
  int resizedCopy(const GDAlgorithmSettings& settings, double scale, QVImageRef input, const QRectF& roi,
                  QVImageRef* outImage, int32_t* outCount);
  // Empties the queue (the requested tiles stay requested).
  void clearReqestedTiles();
  // The keys of the 512-pixel tiles that cover a rectangle of output pixels, row by row.
  static std::vector<GDResizeTileKey> tilesInRect(const QRectF& rect);

  // The worker's steps: the last queued tile taken into a job (false when none), and a job's
  // result installed when its generation is still the current one, the listeners told.
  bool prepareJob(GDResizeJob& job);
  void finishJob(GDResizeJob& job, int result);

  // What tests look at.
  int32_t generation() const;
  std::vector<GDResizeTileKey> queued() const;
  size_t requestedCount() const;
  // How many tiles of a rectangle of output pixels the engine has finished in this generation
  // (a change of settings starts them over).
  size_t doneIn(const QRectF& rect) const;

 protected:
  ~GDResizeMgr() override;

 private:
  // Each retains the new object and releases the one held (the images under the lock).
  void setBroadcaster(GDResizeBroadcaster* broadcaster);
  void setInputImage(QVImageRef image);
  void setOutputImage(QVImageRef image);
  void run();
  static bool sameSettings(const GDAlgorithmSettings& a, const GDAlgorithmSettings& b);

  mutable std::mutex fLock;
  std::condition_variable fWake;
  bool fStop = false;
  GDAlgorithmSettings fSettings{0, 0, 0, 0, 0};
  double fScale = 1.0;
  QVImageRef fInput = nullptr;
  int32_t fGeneration = 0;
  int32_t fTaken = 0;
  QVImageRef fOutput = nullptr;
  std::unordered_set<GDResizeTileKey, GDResizeTileKeyHash> fRequested;
  std::unordered_set<GDResizeTileKey, GDResizeTileKeyHash> fDone;
  std::vector<GDResizeTileKey> fQueue;
  // The tiles in view with nothing drawn yet, for the next job's quick enlargement, and the tiles
  // of this generation's output that have it.
  std::vector<GDResizeTileKey> fQuick;
  std::unordered_set<GDResizeTileKey, GDResizeTileKeyHash> fQuickDone;
  GDResizeBroadcaster* fBroadcaster = nullptr;
  std::unique_ptr<QThread> fThread;
};
