// The process-wide cache of photo documents the single-photo view (and its neighbours) loaded:
// keyed by catalogue key, bounded by an estimated weight in megabytes, oldest store evicted first.
#pragma once

#include <QMap>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <shared_mutex>
#include <cstdint>

#include "CBaseCore.h"
#include "QVDoc.h"
#include "QVExploreKey.h"

class PCStackDocCtrlr;

class BRDetailViewCache : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  // The quality of the image an entry carries, ordered by quality.
  enum ImageType { kNone = 0, kThumbnail = 1, kEmbeddedJpeg = 2, kRawProxy = 3, kDownsizedComposite = 4, kFullSize = 5 };
  // Weights of an entry against the limit, in megabytes (a bigger document weighs its pixels).
  static constexpr int kWeightMB = 300;
  static constexpr int kFullWeightMB = 500;
  static constexpr int kClearIntervalMs = 15000;

  BRDetailViewCache();
  ~BRDetailViewCache() override;
  static BRDetailViewCache* sharedInstance();

  // The limit in megabytes from a byte count (truncating toward zero; negative gives 0).
  void setLimit(int64_t bytes);
  int limitMB() const { return fLimitMB.load(); }
  uint64_t limit() const { return uint64_t(std::max(0, fLimitMB.load())) * 1048576ull; }

  // Stores or replaces the entry (one reference of each object taken), then evicts down to the
  // limit sparing this key. Nothing is stored without a document and a controller.
  void store(const QVExploreKey& key, QVDocRef doc, bool settingsBurned, ImageType type, int stamp,
             PCStackDocCtrlr* docCtrlr, bool fullSize, bool displayProfileApplied);
  void store(const QVExploreKey& key, QVDocRef doc, bool settingsBurned, int stamp, PCStackDocCtrlr* docCtrlr,
             bool fullSize);
  // Makes an empty entry when the key is absent, then sets whether the clear removes it.
  void storePurgeable(const QVExploreKey& key, bool purgeable);
  // settingsBurned is set false first; when present every output is filled, the document and the
  // controller with one reference each for the caller. Absent: the other outputs stay.
  void get(const QVExploreKey& key, QVDocRef& doc, bool& settingsBurned, int& stamp, PCStackDocCtrlr*& docCtrlr,
           ImageType& type, bool& displayProfileApplied);
  void get(const QVExploreKey& key, QVDocRef& doc, bool& settingsBurned, int& stamp, PCStackDocCtrlr*& docCtrlr,
           bool& fullSize);
  // An entry as get hands it out, its references released with it.
  struct EntryCopy {
    EntryCopy() = default;
    ~EntryCopy();
    EntryCopy(const EntryCopy&) = delete;
    EntryCopy& operator=(const EntryCopy&) = delete;
    QVDocRef doc = nullptr;
    bool settingsBurned = false;
    int stamp = 0;
    QVRef<PCStackDocCtrlr> docCtrlr;
    ImageType type = kNone;
    bool displayProfileApplied = false;
  };
  void get(const QVExploreKey& key, EntryCopy& out);
  bool getMetadata(const QVExploreKey& key, bool& settingsBurned, bool& fullSize);
  bool contains(const QVExploreKey& key);
  bool contains(const QVExploreKey& key, ImageType& type);
  // fullSize: present with type kFullSize.
  bool contains(const QVExploreKey& key, bool& fullSize);
  void remove(const QVExploreKey& key);
  void clearDocCtrlr(const QVExploreKey& key);
  // Removes every purgeable entry.
  void clear();
  // Evicts the oldest stores until the weight is within the limit, never the spared key.
  void reduce(const QVExploreKey& spared);
  // The clear runs one interval after start unless cancelled first (cancel: any thread).
  void startClearTimer();
  void cancelClearTimer();

  // Tests: the interval, the entries held and their total weight.
  void setClearIntervalForTesting(int ms) { fClearInterval = ms; }
  int count() const;
  int totalWeightMB() const;
  QList<QVExploreKey> keys() const;

 signals:
  void scheduleReduce(const QVExploreKey& key);
  void cancelClearTimerSignal();

 private slots:
  void onScheduleReduce(const QVExploreKey& key) { reduce(key); }
  void onCancelClearTimer() { fClearTimer.stop(); }

 private:
  struct Entry {
    int sequence = 0;
    QVDocRef doc = nullptr;
    PCStackDocCtrlr* docCtrlr = nullptr;
    bool fullSize = false;
    bool settingsBurned = false;
    ImageType imageType = kNone;
    bool displayProfileApplied = false;
    bool purgeable = true;
    int stamp = 0;
    int weightMB = kWeightMB;
  };
  static void releaseEntry(Entry& entry);
  static int weightOf(QVDocRef doc, bool fullSize);

  int fClearInterval = kClearIntervalMs;
  // The standard lock (the thread checker follows it; Qt's own it does not).
  mutable std::shared_mutex fLock;
  QMap<QVExploreKey, Entry> fMap;
  QTimer fClearTimer;
  std::atomic<int> fLimitMB{0};
  std::atomic<int> fStoreCounter{0};
  std::atomic<bool> fClearAllowed{true};
};
