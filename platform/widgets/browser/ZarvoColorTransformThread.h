// The kit's colour transform thread: one niced thread that fits a picture to a cell, converts it
// to a render context's display profile with the core's colour transforms, stores it in a
// thumbnail cache and then calls back. Any thread may queue; callbacks run on that thread.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

#include "QVColorProfile.h"
#include "QVExploreKey.h"

class ZarvoBrowserCache;
class ZarvoBrowserRenderContext;

class ZarvoColorTransformThread {
 public:
  // (key, serial) of a finished request, on the transform thread: called once per accepted
  // request, whether or not a picture could be stored, unless its callbacks were removed or the
  // thread shut down first.
  using Done = std::function<void(const QVExploreKey&, int)>;

  static constexpr int kNice = 10;
  // How long shutdown waits for the thread to leave before leaving it behind.
  static constexpr int kShutdownWaitMs = 2000;

  // Queues the picture (in profile's colours; null means sRGB) for key, made for serial: fitted
  // to size (aspect kept, never enlarged), converted to the display profile of that name (an
  // empty name or one that names no profile leaves the colours as they are), stored in cache for
  // context, then done is called. The request holds a reference to cache and to profile until
  // it ends. Refused (false, done never called) for a null cache, a null or empty picture or
  // size, one beyond the core's pixel limit, or while the thread shuts down.
  static bool transformAsync(const QVExploreKey& key, const QImage& picture, int serial, QVColorProfileRef profile,
                             const QString& displayProfile, ZarvoBrowserCache* cache, const QSize& size,
                             ZarvoBrowserRenderContext* context, Done done);

  // Drops the queued requests for cache, and returns only when no callback of a request for it
  // runs (but the caller's own, when called from within one); none starts afterwards.
  static void removeCallbacks(ZarvoBrowserCache* cache);

  // Drops the queued requests (no callbacks), stops callbacks of the running one, and waits for
  // the thread at most kShutdownWaitMs; a thread still busy then is left behind, logged once.
  // A later transformAsync starts a new thread.
  static void shutdown();

  // Requests queued or running.
  static int pending();

  // Test seam: called on the transform thread before each conversion (it may block).
  static void setTestHook(std::function<void(const QVExploreKey&)> hook);
};
