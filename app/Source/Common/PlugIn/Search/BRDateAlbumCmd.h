// The scan behind the Dates pane, on a thread of its own: every photo and version of the catalogue
// read in batches, the distinct capture days gathered (and each day's photos counted), then the
// model's albums of those days found or made. A stop asked between two batches ends it early;
// the model waits for it before it goes.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>

class BRDateAlbumsPaneModel;

class BRDateAlbumCmd : public QThread {
 public:
  explicit BRDateAlbumCmd(BRDateAlbumsPaneModel* model) : fModel(model) {}

  // The scan on this thread (tests) or on its own: the code of the scan.
  int runCmd(bool async);
  void stop() { fStop = true; }
  // Waits for the thread's end; what it wrote is then seen (a lock of the C++ library's, which
  // the thread checker sees, unlike Qt's wait).
  void join();
  bool stopped() const { return fStop.load(); }
  int result() const { return fResult; }
  int dates() const { return fDates; }
  qint64 elapsedMs() const { return fMs; }

  // Reads every photo and version: counts per day key and the day of each photo (0 for a photo
  // without a capture date).
  static int findPhotoDates(QHash<int32_t, int>* counts, QHash<int64_t, int32_t>* photoDays,
                            const std::function<bool()>& stop);

 protected:
  void run() override;

 private:
  int scan();

  BRDateAlbumsPaneModel* fModel;
  std::atomic<bool> fStop{false};
  std::mutex fRunLock;  // held by the thread while it runs
  int fResult = 0;
  int fDates = 0;
  qint64 fMs = 0;
};
