// The Dates pane's model: one root smart album "Date" (a fixed GUID) over a year, month and day
// album for every capture date of the catalogue, each a smart album of album type 2 whose search
// finds its dates' photos. The scan of the dates runs on a thread of its own (BRDateAlbumCmd),
// finds or makes the albums and counts the photos of each day; later photo changes move their
// counts between days and make the albums of a new day.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>

#include <memory>
#include <mutex>

#include "BRAlbumsPaneModel.h"
#include "BRAlbumsPaneTypes.h"
#include "CBaseCore.h"
#include "QVExploreKey.h"

class BRAlbumsPaneModelDateAlbumNode;
class BRDateAlbumCmd;
class QVExploreSmartAlbum2;

class BRDateAlbumsPaneModel : public BRAlbumsPaneModel {
  Q_OBJECT

 public:
  // The root album's GUID as the catalogue spells it.
  static const char kRootAlbumGuid[];

  explicit BRDateAlbumsPaneModel(QObject* parent = nullptr);
  ~BRDateAlbumsPaneModel() override;

  // Date keys: year << 16 | month << 8 | day (a month's day 0, a year's month and day 0).
  static int32_t dateKey(const QDate& date) { return date.year() << 16 | date.month() << 8 | date.day(); }
  static int32_t yearKey(int32_t key) { return key & ~0xFFFF; }
  static int32_t monthKey(int32_t key) { return key & ~0xFF; }
  // The stored name of a date album: "2023", "March", "Tuesday March 7" (English).
  static QString nameForDateNode(int year, int month, int day, BRAlbumsPaneTypes::AlbumDateNodeType level);
  // A new date album (not stored) whose search finds the photos of the level's dates; null for a
  // date that is none.
  static QVExploreSmartAlbum2* createSmartAlbumForDate(int year, int month, int day,
                                                       BRAlbumsPaneTypes::AlbumDateNodeType level);
  // A photo's day key from its capture date: 1005 for none, 1054 for an item that is no photo or
  // version, 1090 for a photo without a capture date (year 0 counts as none).
  static int getDateAlbumKeyForExploreItem(QVExploreBaseItem* item, int32_t* outKey);
  // The day key of a capture time (its UTC day, as the catalogue's searches take it): 0, or 1090
  // for an invalid time or year 0 and before (*outKey 0).
  static int dateAlbumKeyForCapture(const QDateTime& capture, int32_t* outKey);

  // Finds or stores the root album: 0 or the catalogue's code (then there is no root).
  int createRootDateAlbum();
  QString getRootDateAlbumGuid() const;
  // The tree as the catalogue holds it now (when none is shown yet), then the scan started (once
  // a scan is running, it is not started again); its end builds the tree again.
  int rebuildAlbums() override;
  // The scan's work, on its thread: finds or makes the albums of every day key; stop ends it
  // between two levels. 0 or the first failure.
  int createDateAlbums(const QList<int32_t>& keys, const std::function<bool()>& stop);
  // The scan's counts (photos per day key, the day of each photo), handed over from its thread.
  void setScanResult(QHash<int32_t, int> counts, QHash<int64_t, int32_t> photoDays);
  // The tree built again from the albums the catalogue holds, the counts set on it.
  int buildDateNode();
  // Stops a running scan and waits for it (before the catalogue closes).
  void stopScan();
  bool scanRunning() const;

  // The catalogue's message thread: a photo added, changed or removed. Queues its new day when
  // that has no row yet (true then), and moves its count.
  bool doesDateAlbumNeedUpdating(const QVExploreKey& key, bool removed);
  // The main thread: every photo's day read again (a folder removed takes its photos without a
  // message of each). True when the counts were read (a running scan brings its own):
  // updateDateAlbums then shows them.
  bool recountPhotos();
  // The main thread: the albums and rows of the queued days, and the rows' counts brought up to
  // date.
  int updateDateAlbums();

  BRAlbumsPaneModelNode* createAlbumsPaneModelNode(BRAlbumsPaneModel* model, BRAlbumsPaneModelNode* parent,
                                                   QVExploreBaseItem* item,
                                                   const std::function<void(BRAlbumsPaneModelNode*)>& hook) override;
  void addNode(BRAlbumsPaneModelNode* node) override;
  void removeNode(BRAlbumsPaneModelNode* node) override;
  // One date album the catalogue announced: its row under its parent's.
  int addAlbum(const QVExploreKey& key) override;
  // The node of a date key, one reference for the caller, or null.
  BRAlbumsPaneModelDateAlbumNode* nodeForDateAlbumKey(int32_t key) const;
  int countOf(int32_t key) const;

 signals:
  void scanFinished(int dates, qint64 ms);

 private:
  // The sub-albums of each parent by name, read once per scan.
  using KnownAlbums = QHash<QVExploreKey, QHash<QString, QVRef<QVExploreSmartAlbum2>>>;
  // The date album named for the level under parent, found among its sub-albums or stored
  // (noMessage: without a change message), inside session when given; known, when given, keeps
  // the sub-albums read and made; one reference in *out. A parent that gains the album is stored
  // at once, or, with parentsToStore, added there for the caller to store once before its session
  // commits (a month gains some thirty days in a scan).
  int getDateAlbumCopy(QVExploreSmartAlbum2* parent, int year, int month, int day,
                       BRAlbumsPaneTypes::AlbumDateNodeType level, bool noMessage, QVExploreSmartAlbum2** out,
                       void* session = nullptr, KnownAlbums* known = nullptr,
                       QHash<QVExploreKey, QVRef<QVExploreSmartAlbum2>>* parentsToStore = nullptr);
  // The level and date key of album under a node of parentLevel.
  static int32_t keyOfAlbum(QVExploreSmartAlbum2* album, BRAlbumsPaneTypes::AlbumDateNodeType level);
  void applyCounts();

  QVExploreSmartAlbum2* fRootAlbum = nullptr;  // one reference
  QHash<int32_t, BRAlbumsPaneModelDateAlbumNode*> fKeyNodes;  // guarded by fLock (the base's)
  mutable std::mutex fQueueLock;
  QList<int32_t> fPending;                 // guarded by fQueueLock
  QHash<int32_t, int> fCounts;             // photos per day key; guarded by fQueueLock
  QHash<int64_t, int32_t> fPhotoDays;      // each photo's day key (0: none); guarded by fQueueLock
  bool fCountsChanged = false;             // guarded by fQueueLock
  std::unique_ptr<BRDateAlbumCmd> fScan;
};
