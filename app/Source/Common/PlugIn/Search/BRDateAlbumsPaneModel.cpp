// The date albums: the root album, the find-or-make of a day's year, month and day albums, the
// tree the catalogue's date albums make, the scan's counts and the days of later changes.
#include "BRDateAlbumsPaneModel.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QMap>
#include <QSet>

#include "BRAlbumsPaneModelAlbumNode.h"
#include "BRAlbumsPaneModelDateAlbumNode.h"
#include "BRDateAlbumCmd.h"
#include "CBaseCore.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSession.h"
#include "QVExploreSmartAlbum2.h"
#include "QVLog.h"

using namespace BRAlbumsPaneTypes;

// Keeps the catalogue's date albums and the rows that show them in step with the capture days of
// its photos. Days travel as int32 keys with the year in the high half, then a byte each for month
// and day; key 0 stands for the root and for photos without a date. Albums are found by name below
// their parent or made, then buildDateNode turns them into rows, and applyCounts copies the
// per-day counts onto those rows. Later changes first adjust the counts and queue days without a
// row, and updateDateAlbums then makes what is queued. fQueueLock guards counts and queue, fLock
// the rows; where both are held, fQueueLock is taken first. createRootDateAlbum has to succeed
// before albums can be made.
const char BRDateAlbumsPaneModel::kRootAlbumGuid[] = "30aef18e-657c-47a1-a716-f9498cca9b3e";

namespace {

const QString kSource = QStringLiteral("BRDateAlbumsPaneModel");

void DatesLog(int code, int line) {
  // 1007 is what createDateAlbums returns when it is asked to stop, so an early end is not logged
  // as an error.
  if (code != 0 && code != 1007) QVLogEvent(code, __FILE__, line);
}

// Gives null for a null item and for any other kind of item. No reference is added: the result
// lives as long as the caller's hold on the item.
QVExploreSmartAlbum2* AsDateAlbum(QVExploreBaseItem* item) {
  auto* smart = dynamic_cast<QVExploreSmartAlbum2*>(item);
  return smart && smart->albumType() == QVExploreSmartAlbum2::kDateAlbum ? smart : nullptr;
}

AlbumDateNodeType Below(AlbumDateNodeType level) {
  // A day has nothing below it: kDateNone ends the descent in buildDateNode and makes
  // createAlbumsPaneModelNode refuse a row under a day.
  return level == kDateRoot ? kDateYear : level == kDateYear ? kDateMonth : level == kDateMonth ? kDateDay : kDateNone;
}

// Every date album of the catalogue (one reference each, the caller releases them).
int ReadDateAlbums(QList<QVExploreSmartAlbum2*>* out) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  QList<QVExploreKey> keys;
  int rc = service->getAllSmartAlbums(&keys);
  if (rc != 0) return rc;
  QList<QVExploreBaseItem*> items;
  rc = service->readCopy(keys, QVExploreService::kReadNoDisk, &items);
  for (QVExploreBaseItem* item : items) {
    // The reference that came with the read passes to the list for a date album; any other item is
    // released here.
    if (QVExploreSmartAlbum2* album = AsDateAlbum(item))
      out->append(album);
    else if (item)
      item->Release();
  }
  // A failed read still hands over the albums it did get, so the caller has to release the list
  // whatever the code is.
  return rc;
}

}  // namespace

BRDateAlbumsPaneModel::BRDateAlbumsPaneModel(QObject* parent) : BRAlbumsPaneModel(parent) {}

BRDateAlbumsPaneModel::~BRDateAlbumsPaneModel() {
  // The scan's thread holds a bare pointer to this model, so it must have ended before the root
  // album and the members go.
  stopScan();
  if (fRootAlbum) fRootAlbum->Release();
}

// ---- names, searches and keys ----

QString BRDateAlbumsPaneModel::nameForDateNode(int year, int month, int day, AlbumDateNodeType level) {
  // English whatever the user's language: getDateAlbumCopy finds an existing album by this name,
  // so a name that followed the locale would miss it and make a second one. 2024-03-15 gives
  // "2024", "March" and "Friday March 15".
  const QLocale english(QLocale::English);
  switch (level) {
    case kDateYear:
      return QString::number(year);
    case kDateMonth:
      return english.standaloneMonthName(month);
    case kDateDay: {
      const QDate date(year, month, day);
      // A day that does not exist, such as February 30, gets an empty name, which getDateAlbumCopy
      // turns down with 1005.
      return date.isValid() ? english.toString(date, QStringLiteral("dddd MMMM d")) : QString();
    }
    default:
      return QString();
  }
}

QVExploreSmartAlbum2* BRDateAlbumsPaneModel::createSmartAlbumForDate(int year, int month, int day,
                                                                      AlbumDateNodeType level) {
  // Month 0 and day 0 pass here because the coarser levels do not use them; a level that does need
  // them fails at the date check below.
  if (year <= 0 || month < 0 || month > 12 || day < 0 || day > 31) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return nullptr;
  }
  QDate first, last;
  if (level == kDateDay) {
    first = last = QDate(year, month, day);
  } else if (level == kDateMonth) {
    first = QDate(year, month, 1);
    // For February 2024 the first day plus 28 gives 2024-02-29, so leap years need no case of
    // their own.
    last = first.isValid() ? first.addDays(first.daysInMonth() - 1) : QDate();
  } else if (level == kDateYear) {
    first = QDate(year, 1, 1);
    last = QDate(year, 12, 31);
  }
  // The root level sets neither date and ends here with null, as does a day like 2023-02-29.
  if (!first.isValid() || !last.isValid()) return nullptr;
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  // The catalogue's range holds both of its ends: the first and the last day of the level.
  node->leftParams().setCaptureDate(
      QVExploreSearchParams::_Value(first.toString(Qt::ISODate), last.toString(Qt::ISODate)), kSearchOpInRange);
  node->leftParams().setTypes({kExploreItemPhoto, kExploreItemVersion}, kSearchOpIs);
  node->setKind(QVExploreSearchNode::kKindDateAlbum);
  auto* album = new QVExploreSmartAlbum2();
  album->setAlbumType(QVExploreSmartAlbum2::kDateAlbum);
  album->setName(nameForDateNode(year, month, day, level));
  album->setSearchNode(node.get());
  return album;
}

int BRDateAlbumsPaneModel::getDateAlbumKeyForExploreItem(QVExploreBaseItem* item, int32_t* outKey) {
  *outKey = 0;
  if (!item) return 1005;
  if (!QVExploreService::isPhotoAnalog(item->type())) return 1054;
  auto* media = dynamic_cast<QVExploreMediaItem*>(item);
  if (!media) return 1054;
  QDateTime capture;
  {
    // The lock covers only the copy of the date; the conversion to a key works on that copy.
    QVExploreItemLocker lock(item);
    capture = media->captureDate();
  }
  return dateAlbumKeyForCapture(capture, outKey);
}

int BRDateAlbumsPaneModel::dateAlbumKeyForCapture(const QDateTime& capture, int32_t* outKey) {
  *outKey = 0;
  // The catalogue's searches take capture days as it stores them (UTC).
  const QDate day = capture.isValid() ? capture.toUTC().date() : QDate();
  // doesDateAlbumNeedUpdating takes 1090 to mean a photo without a date. Because of the UTC day, a
  // photo taken on 2024-03-15 at 23:30 five hours behind UTC belongs to March 16.
  if (!day.isValid() || day.year() <= 0) return 1090;
  *outKey = dateKey(day);
  return 0;
}

int32_t BRDateAlbumsPaneModel::keyOfAlbum(QVExploreSmartAlbum2* album, AlbumDateNodeType level) {
  // The key comes from the start of the album's own search range, not from its name. A year album
  // starting at 2024-01-01 gives 0x07E80101, which yearKey cuts to 0x07E80000. An album without a
  // range, such as the root, gives -1.
  QVExploreItemLocker lock(album);
  const QVExploreSearchNode* node = album->searchNode();
  const QVExploreSearchParams::Criterion* range =
      node ? node->leftParams().criterion(QVExploreSearch::kFieldCaptureDate) : nullptr;
  // The first ten characters are the yyyy-MM-dd part, so a time stored behind the day does no
  // harm.
  const QDate first = range ? QDate::fromString(range->value.first.toString().left(10), Qt::ISODate) : QDate();
  if (!first.isValid()) return -1;
  const int32_t key = dateKey(first);
  return level == kDateYear ? yearKey(key) : level == kDateMonth ? monthKey(key) : level == kDateDay ? key : -1;
}

// ---- the root album ----

int BRDateAlbumsPaneModel::createRootDateAlbum() {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  QVExploreBaseItem* read = nullptr;
  // Removed albums are read too, so a root that was set aside is found again by its fixed guid and
  // brought back below.
  int rc = service->readCopy(QString::fromLatin1(kRootAlbumGuid), QVExploreService::kReadRemoved, &read);
  QVRef<QVExploreBaseItem> item(read);
  if (rc != 0) {
    DatesLog(rc, __LINE__);
    return rc;
  }
  QVExploreSmartAlbum2* root = AsDateAlbum(read);
  if (root && !root->isRemoved()) {
    // `item` drops its reference on return, so the root needs one of its own; a newly made root
    // already has it. Each path thus leaves one reference for fRootAlbum.
    root->AddRef();
  } else {
    if (!root) {
      QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
      // No capture range is set, so the root's search also takes in photos without a date.
      node->leftParams().setTypes({kExploreItemPhoto, kExploreItemVersion}, kSearchOpIs);
      node->setKind(QVExploreSearchNode::kKindDateAlbum);
      root = new QVExploreSmartAlbum2();
      root->setGuid(QString::fromLatin1(kRootAlbumGuid));
      root->setName(QCoreApplication::translate("BRDateAlbumsPaneModel", "Date"));
      root->setAlbumType(QVExploreSmartAlbum2::kDateAlbum);
      root->setSearchNode(node.get());
    } else {
      root->AddRef();  // set aside once: brought back
      root->setRemoved(false);
    }
    // Without a message: the pane builds its tree from the root itself.
    rc = service->update(root, QVExploreService::kUpdateNoMessage, kSource);
    if (rc != 0) {
      DatesLog(rc, __LINE__);
      root->Release();
      return rc;
    }
  }
  // The old root is let go only once the new one is read or stored; after a failure above, the
  // model still has the root it had.
  if (fRootAlbum) fRootAlbum->Release();
  fRootAlbum = root;
  return 0;
}

QString BRDateAlbumsPaneModel::getRootDateAlbumGuid() const {
  if (!fRootAlbum) return QString();
  QVExploreItemLocker lock(fRootAlbum);
  return fRootAlbum->guid();
}

// ---- find or make ----

int BRDateAlbumsPaneModel::getDateAlbumCopy(QVExploreSmartAlbum2* parent, int year, int month, int day,
                                            AlbumDateNodeType level, bool noMessage, QVExploreSmartAlbum2** out,
                                            void* session, KnownAlbums* known,
                                            QHash<QVExploreKey, QVRef<QVExploreSmartAlbum2>>* parentsToStore) {
  *out = nullptr;
  // The name is what an existing album is looked up by, below this parent alone: "March" occurs
  // once under each year.
  const QString name = nameForDateNode(year, month, day, level);
  if (!parent || name.isEmpty()) return 1005;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  const QVExploreKey parentKey = parent->key();
  KnownAlbums local;
  // With `known`, the names read for a parent serve later calls as well; without it they last for
  // this call only and are read from the catalogue each time.
  KnownAlbums& byParent = known ? *known : local;
  int rc = 0;
  // Asked with contains, so a parent known to have no sub-albums keeps its empty entry and is not
  // read again.
  if (!byParent.contains(parentKey)) {
    // The parent's sub-albums by name (the first of a name holds), read once.
    QList<QVExploreKey> subs;
    {
      // Only the list of keys is copied under the parent's lock; the read that follows does not
      // hold it.
      QVExploreItemLocker lock(parent);
      subs = parent->subAlbums();
    }
    QList<QVExploreBaseItem*> items;
    rc = service->readCopy(subs, QVExploreService::kReadNoDisk, &items, session);
    QHash<QString, QVRef<QVExploreSmartAlbum2>>& names = byParent[parentKey];
    for (QVExploreBaseItem* item : items) {
      // Releases the item at the end of each turn; an album put into `names` has a reference of
      // its own by Retain.
      QVRef<QVExploreBaseItem> held(item);
      QVExploreSmartAlbum2* album = AsDateAlbum(item);
      if (!album) continue;
      QVExploreItemLocker lock(album);
      if (!names.contains(album->name())) names.insert(album->name(), QVRef<QVExploreSmartAlbum2>::Retain(album));
    }
    if (rc != 0) {
      // A partly read list must not stay: a name missing from it would pass for a missing album,
      // and the next call would make a duplicate.
      byParent.remove(parentKey);
      return rc;
    }
  }
  if (QVExploreSmartAlbum2* found = byParent[parentKey].value(name).get()) {
    // The map keeps its reference and the caller gets another, to release when done.
    found->AddRef();
    *out = found;
    return 0;
  }
  QVRef<QVExploreSmartAlbum2> made(createSmartAlbumForDate(year, month, day, level));
  if (!made) return 1002;
  const int32_t options = noMessage ? QVExploreService::kUpdateNoMessage : 0;
  // The new album is stored before its key goes into the parent, so a failed store leaves the
  // parent's list as it was.
  rc = service->update(made.get(), options, session, kSource);
  if (rc == 0) {
    {
      // With parentsToStore the parent is only noted for the caller to store: a month that gains
      // 31 days in one session is then written once, not 31 times.
      QVExploreItemLocker lock(parent);
      parent->addSubAlbum(made->key());
    }
    // The parent's store links the new album below it.
    if (parentsToStore) parentsToStore->insert(parentKey, QVRef<QVExploreSmartAlbum2>::Retain(parent));
    else rc = service->update(parent, options, session, kSource);
  }
  if (rc != 0) return rc;
  // Remembered only after every store asked for here went well; the map takes its own reference
  // before the caller is given this one.
  byParent[parentKey].insert(name, made);
  *out = made.Detach();
  return 0;
}

int BRDateAlbumsPaneModel::createDateAlbums(const QList<int32_t>& keys, const std::function<bool()>& stop) {
  if (!fRootAlbum) return 1016;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  // The years and months already met: for March 15 and March 16 of one year, the year and the
  // month are looked up once and only the days twice.
  QMap<int32_t, QVRef<QVExploreSmartAlbum2>> years, months;
  KnownAlbums known;
  // The albums made in write sessions of a few hundred days each: one transaction apiece, and the
  // other writers wait no longer than one of them takes.
  constexpr int kDaysPerSession = 200;
  QVRef<QVExploreSession> session;
  int inSession = 0;
  // The parents that gained albums in this session, each stored once before it commits.
  QHash<QVExploreKey, QVRef<QVExploreSmartAlbum2>> parents;
  const auto commit = [&] {
    int stored = 0;
    // Stops at the first parent that fails; its code then goes before that of the commit.
    for (auto it = parents.cbegin(); it != parents.cend() && stored == 0; ++it)
      stored = service->update(it.value().get(), QVExploreService::kUpdateNoMessage, session.get(), kSource);
    parents.clear();
    // Without an open session there is nothing to commit and the result is 0, so an extra call, as
    // after an empty list of keys, is harmless.
    const int committed = session ? session->commit() : 0;
    session = QVRef<QVExploreSession>();
    inSession = 0;
    return stored != 0 ? stored : committed;
  };
  int rc = 0;
  for (const int32_t key : keys) {
    if (stop && stop()) {
      // The albums made so far are kept, and the next scan finds them by name instead of making
      // them again.
      commit();
      return 1007;
    }
    if (!session) session = QVRef<QVExploreSession>(service->makeSession(true));
    // The first session takes 200 keys. The 201st finds the count over the limit, commits, which
    // sets the count back to 0, and goes into the new session opened just below.
    if (++inSession > kDaysPerSession && (rc = commit()) != 0) break;
    if (!session) session = QVRef<QVExploreSession>(service->makeSession(true));
    // Taken after the possible commit above, which drops the session this would otherwise point
    // to.
    void* const writes = session.get();
    // A key without a year part is that of the undated photos, which have no album but the root.
    if (key <= 0xFFFF) continue;
    // 0x07E8030F splits into 0x07E8 = 2024, 3 and 15.
    const int year = key >> 16, month = (key >> 8) & 0xFF, day = key & 0xFF;
    QVExploreSmartAlbum2* made = nullptr;
    if (!years.contains(yearKey(key))) {
      rc = getDateAlbumCopy(fRootAlbum, year, month, day, kDateYear, true, &made, writes, &known, &parents);
      if (rc != 0) break;
      years.insert(yearKey(key), QVRef<QVExploreSmartAlbum2>(made));
    }
    if (!months.contains(monthKey(key))) {
      rc = getDateAlbumCopy(years.value(yearKey(key)).get(), year, month, day, kDateMonth, true, &made, writes,
                            &known, &parents);
      if (rc != 0) break;
      months.insert(monthKey(key), QVRef<QVExploreSmartAlbum2>(made));
    }
    rc = getDateAlbumCopy(months.value(monthKey(key)).get(), year, month, day, kDateDay, true, &made, writes,
                          &known, &parents);
    if (rc != 0) break;
    // Years and months hand their reference to the maps above; a day is not needed again, so its
    // reference is given back at once.
    made->Release();
  }
  // Reached after a break as well; an error from the loop is the one returned, even if this commit
  // fails too.
  const int committed = commit();
  if (rc == 0) rc = committed;
  DatesLog(rc, __LINE__);
  return rc;
}

// ---- the scan ----

int BRDateAlbumsPaneModel::rebuildAlbums() {
  // A tree already shown stays until the scan's end builds it again (with its rows kept open).
  const int rc = fRoot ? 0 : buildDateNode();
  // One scan at a time: a request made while one runs starts no second scan and returns the code
  // of the step above.
  if (!fRootAlbum || scanRunning()) return rc;
  fScan = std::make_unique<BRDateAlbumCmd>(this);
  BRDateAlbumCmd* scan = fScan.get();
  // Queued to this model, so the tree is rebuilt on the model's thread and not on the one that
  // scanned.
  connect(scan, &QThread::finished, this, [this, scan] {
    // stopScan or a newer scan may have dropped this one while its signal waited in the queue; the
    // pointer is then only compared, never followed.
    if (fScan.get() != scan) return;
    scan->join();
    const bool stopped = scan->stopped();
    // The figures are copied first, because the reset below destroys the scan that holds them.
    const int dates = scan->dates();
    const qint64 ms = scan->elapsedMs();
    fScan.reset();
    if (stopped) return;
    // The tree has to stand before scanFinished goes out: the pane opens its rows again on that
    // signal.
    DatesLog(buildDateNode(), __LINE__);
    emit scanFinished(dates, ms);
    emit dateAlbumsDiscoveryDoneSignal();
  }, Qt::QueuedConnection);
  return scan->runCmd(true);
}

bool BRDateAlbumsPaneModel::scanRunning() const { return fScan && fScan->isRunning(); }

void BRDateAlbumsPaneModel::stopScan() {
  if (!fScan) return;
  // The flag goes up before the wait; the other way round, the wait would last for the whole scan.
  // The calling thread blocks until the scan has ended.
  fScan->stop();
  fScan->join();
  fScan.reset();
}

void BRDateAlbumsPaneModel::setScanResult(QHash<int32_t, int> counts, QHash<int64_t, int32_t> photoDays) {
  // Both maps change under one lock, so a photo's change is never worked out from the days of one
  // read and the counts of another. The rows keep their old numbers until applyCounts runs.
  std::lock_guard<std::mutex> hold(fQueueLock);
  fCounts = std::move(counts);
  fPhotoDays = std::move(photoDays);
  fCountsChanged = true;
}

int BRDateAlbumsPaneModel::countOf(int32_t key) const {
  std::lock_guard<std::mutex> hold(fQueueLock);
  if (key == 0) {
    int all = 0;
    for (int n : fCounts) all += n;
    return all;
  }
  // With 2 undated photos, 3 on March 15 and 4 on March 16 of 2024, the day 0x07E8030F gives 3,
  // the month 0x07E80300 and the year 0x07E80000 give 7, and key 0 above gives 9.
  int sum = 0;
  for (auto it = fCounts.cbegin(); it != fCounts.cend(); ++it)
    if (it.key() == key || ((key & 0xFF) == 0 && monthKey(it.key()) == key) ||
        ((key & 0xFFFF) == 0 && yearKey(it.key()) == key))
      sum += it.value();
  return sum;
}

void BRDateAlbumsPaneModel::applyCounts() {
  QHash<int32_t, int> counts;
  {
    // Released before fLock is taken: the totals are worked out on a copy, and changes can go on
    // being counted while the rows are updated.
    std::lock_guard<std::mutex> hold(fQueueLock);
    fCountsChanged = false;
    for (auto it = fCounts.cbegin(); it != fCounts.cend(); ++it) {
      // Every photo counts for the root (it lists them all), a dated one for its day, month, year.
      counts[0] += it.value();
      if (it.key() <= 0xFFFF) continue;
      counts[it.key()] += it.value();
      counts[monthKey(it.key())] += it.value();
      counts[yearKey(it.key())] += it.value();
    }
  }
  std::shared_lock<std::shared_mutex> hold(fLock);
  for (auto it = fKeyNodes.cbegin(); it != fKeyNodes.cend(); ++it) {
    // A row whose key has no total gets 0: a day that lost its last photo keeps its row. Rows
    // already right send no signal.
    if (it.value()->count() == counts.value(it.key())) continue;
    it.value()->setCount(counts.value(it.key()));
    const QModelIndex index = indexFromNode(it.value());
    if (index.isValid()) emit dataChanged(index, index, {kMemberCountRole});
  }
}

// ---- the tree ----

int BRDateAlbumsPaneModel::buildDateNode() {
  QList<QVExploreSmartAlbum2*> albums;
  // The catalogue is read before the reset begins, so the view is not held in a half-built state
  // during the read. Without a root album the tree comes out empty, with 1016.
  const int rc = fRootAlbum ? ReadDateAlbums(&albums) : 1016;
  DatesLog(rc, __LINE__);
  // Albums by parent, so each row finds its sub-albums without another read. The pointers are
  // borrowed from `albums`, which must not be released before the tree is done.
  QMap<QVExploreKey, QList<QVExploreSmartAlbum2*>> below;
  for (QVExploreSmartAlbum2* album : std::as_const(albums)) {
    QVExploreItemLocker lock(album);
    if (album->parentKey().isValid()) below[album->parentKey()].append(album);
  }
  beginResetModel();
  fQuiet = true;
  if (fRoot) {
    {
      // Both indexes are emptied before the old tree is released, so a lookup under fLock cannot
      // return a row that is gone. fKeyNodes holds bare pointers, so only the entries of fNodes
      // are released.
      std::unique_lock<std::shared_mutex> hold(fLock);
      for (BRAlbumsPaneModelNode* node : std::as_const(fNodes)) node->Release();
      fNodes.clear();
      fKeyNodes.clear();
    }
    fRoot->clearChildren();
    fRoot->Release();
  }
  fRoot = new BRAlbumsPaneModelAlbumNode(this, nullptr);
  BRAlbumsPaneModel::addNode(fRoot);
  if (fRootAlbum) {
    QVRef<BRAlbumsPaneModelNode> top(createAlbumsPaneModelNode(this, fRoot, fRootAlbum, {}));
    if (top) {
      addNode(top.get());
      fRoot->appendChild(top.get());
      // Breadth first from the root: each album's sub-albums one level below it.
      QList<BRAlbumsPaneModelDateAlbumNode*> queue{static_cast<BRAlbumsPaneModelDateAlbumNode*>(top.get())};
      QSet<QVExploreKey> visited;
      while (!queue.isEmpty()) {
        BRAlbumsPaneModelDateAlbumNode* node = queue.takeFirst();
        const QVExploreKey key = node->getUniqueId();
        // An album is opened once, so albums linked in a circle cannot keep the loop going.
        if (visited.contains(key)) continue;
        visited.insert(key);
        // The level follows from the depth, not from anything the album says of itself: below the
        // root come years, then months, then days.
        const AlbumDateNodeType level = Below(node->level());
        if (level == kDateNone) continue;
        for (QVExploreSmartAlbum2* album : below.value(key)) {
          const int32_t dateKey = keyOfAlbum(album, level);
          // An album without a readable range is left out, and whatever lies below it too, since
          // it never enters the queue.
          if (dateKey < 0) continue;
          QVRef<BRAlbumsPaneModelDateAlbumNode> child(new BRAlbumsPaneModelDateAlbumNode(this, node, dateKey, level));
          child->setExploreItem(album);
          addNode(child.get());
          node->appendChild(child.get());
          queue.append(child.get());
        }
      }
    }
  }
  for (QVExploreSmartAlbum2* album : std::as_const(albums)) album->Release();
  fRoot->sortChildrenDeep();
  fQuiet = false;
  endResetModel();
  // Only after the reset has ended, because it sends dataChanged for the new rows, whose indexes
  // must be valid by then.
  applyCounts();
  fLoaded = true;
  return rc;
}

BRAlbumsPaneModelNode* BRDateAlbumsPaneModel::createAlbumsPaneModelNode(
    BRAlbumsPaneModel* model, BRAlbumsPaneModelNode* parent, QVExploreBaseItem* item,
    const std::function<void(BRAlbumsPaneModelNode*)>& hook) {
  if (!model || !parent || !item) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return nullptr;
  }
  QVExploreSmartAlbum2* album = AsDateAlbum(item);
  BRAlbumsPaneModelNode* node = nullptr;
  if (album) {
    // The root's row, or a row one level below its parent's.
    auto* above = dynamic_cast<BRAlbumsPaneModelDateAlbumNode*>(parent);
    const AlbumDateNodeType level = above ? Below(above->level()) : kDateRoot;
    // The root has no range to read a key from, so its 0 is given here.
    const int32_t key = level == kDateRoot ? 0 : keyOfAlbum(album, level);
    if (level != kDateNone && key >= 0) {
      node = new BRAlbumsPaneModelDateAlbumNode(model, parent, key, level);
      node->setExploreItem(item);
    }
  }
  // The hook is called even when no row was made, and then gets null. The caller owns the
  // reference of the row returned.
  if (hook) hook(node);
  return node;
}

void BRDateAlbumsPaneModel::addNode(BRAlbumsPaneModelNode* node) {
  if (auto* date = dynamic_cast<BRAlbumsPaneModelDateAlbumNode*>(node)) {
    std::unique_lock<std::shared_mutex> hold(fLock);
    // A second row with the same key takes the place of the first in this index.
    fKeyNodes.insert(date->getDateAlbumKey(), date);
  }
  BRAlbumsPaneModel::addNode(node);
}

void BRDateAlbumsPaneModel::removeNode(BRAlbumsPaneModelNode* node) {
  if (auto* date = dynamic_cast<BRAlbumsPaneModelDateAlbumNode*>(node)) {
    std::unique_lock<std::shared_mutex> hold(fLock);
    // The entry goes only if it points to this very row; another row with the same key may have
    // taken it over.
    if (fKeyNodes.value(date->getDateAlbumKey()) == date) fKeyNodes.remove(date->getDateAlbumKey());
  }
  BRAlbumsPaneModel::removeNode(node);
}

BRAlbumsPaneModelDateAlbumNode* BRDateAlbumsPaneModel::nodeForDateAlbumKey(int32_t key) const {
  std::shared_lock<std::shared_mutex> hold(fLock);
  BRAlbumsPaneModelDateAlbumNode* node = fKeyNodes.value(key);
  // The reference is added while the lock is held, so the row cannot be released between the
  // lookup and its use; the caller releases it.
  if (node) node->AddRef();
  return node;
}

int BRDateAlbumsPaneModel::addAlbum(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  // An album that already has a row is no error: updateDateAlbums may have added it before the
  // message came.
  if (exists(key)) return 0;
  QVExploreBaseItem* read = nullptr;
  const int rc = service->readCopy(key, QVExploreService::kReadNoDisk, &read);
  QVRef<QVExploreBaseItem> item(read);
  if (rc != 0) return rc;
  if (!item) return 1016;
  // The pane passes on every smart album that is added, so one of another kind is passed over with
  // 0; only an item that is no smart album is an error.
  if (!AsDateAlbum(item.get())) return item->type() == kExploreItemSmartAlbum ? 0 : 1076;
  QVExploreKey parentKey;
  {
    QVExploreItemLocker lock(item.get());
    parentKey = item->parentKey();
  }
  // A date album whose parent has no row yet comes with the next build of the tree.
  QVRef<BRAlbumsPaneModelNode> parent(findNodeCopy(parentKey));
  if (!parent) return 0;
  QVRef<BRAlbumsPaneModelNode> node(createAlbumsPaneModelNode(this, parent.get(), item.get(), {}));
  if (!node) return 0;
  addNode(node.get());
  relayout([&] { parent->addChild(node.get()); });
  // The new row takes its number from the counts already gathered; no photo is read for it.
  applyCounts();
  return 0;
}

// ---- later changes ----

bool BRDateAlbumsPaneModel::doesDateAlbumNeedUpdating(const QVExploreKey& key, bool removed) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!key.isValid() || !service) return false;
  // -1 means the photo is not counted at all, 0 that it has no date, and a larger key names its
  // day. `before` below uses the same values.
  int32_t day = -1;
  if (!removed) {
    QVExploreBaseItem* read = nullptr;
    // The read comes before fQueueLock is taken, so it holds up nobody who needs the counts.
    if (service->readCopy(key, QVExploreService::kReadNoDisk, &read) != 0 || !read) return false;
    QVRef<QVExploreBaseItem> item(read);
    if (!QVExploreService::isPhotoAnalog(item->type())) return false;
    const int dated = getDateAlbumKeyForExploreItem(item.get(), &day);
    // Without a capture date: the root's photo (key 0) alone.
    if (dated == 1090) day = 0;
    else if (dated != 0) day = -1;
  }
  std::lock_guard<std::mutex> hold(fQueueLock);
  const int64_t id = key.identifier();
  const auto was = fPhotoDays.constFind(id);
  const int32_t before = was == fPhotoDays.cend() ? -1 : was.value();
  // A repeated message, or an edit that leaves the date alone, ends here, so no photo is counted
  // twice.
  if (before == day) return false;
  // A photo moved from March 15 to March 16 takes one off the 15th here and adds one to the 16th
  // below. A new photo has no day to leave, and a removed one only leaves. An entry that falls to
  // 0 is dropped.
  if (before >= 0 && --fCounts[before] <= 0) fCounts.remove(before);
  if (day >= 0) {
    ++fCounts[day];
    fPhotoDays.insert(id, day);
  } else {
    fPhotoDays.remove(id);
  }
  fCountsChanged = true;
  if (day > 0xFFFF && !fPending.contains(day)) {
    // fLock inside fQueueLock: code that took them the other way round could deadlock with this. A
    // day is queued once, and only if it has no row.
    std::shared_lock<std::shared_mutex> nodes(fLock);
    if (!fKeyNodes.contains(day)) fPending.append(day);
  }
  // True even when no album is missing: the pane answers with updateDateAlbums, which also brings
  // the new counts to the rows.
  return true;
}

bool BRDateAlbumsPaneModel::recountPhotos() {
  if (!loaded() || scanRunning()) return false;
  QHash<int32_t, int> counts;
  QHash<int64_t, int32_t> photoDays;
  // Runs on the calling thread and, with no stop function given, to its end. A failure leaves the
  // counts in use as they were.
  const int rc = BRDateAlbumCmd::findPhotoDates(&counts, &photoDays, {});
  if (rc != 0) {
    DatesLog(rc, __LINE__);
    return false;
  }
  // A day read now that has no row yet gets its albums (its photo's own message may have come
  // before its capture date was read, or may come after this count, moving nothing).
  QList<int32_t> missing;
  {
    std::shared_lock<std::shared_mutex> nodes(fLock);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      if (it.key() > 0xFFFF && !fKeyNodes.contains(it.key())) missing.append(it.key());
  }
  // The maps are moved away here, so `missing` had to be filled first. setScanResult locks
  // fQueueLock itself, so the lock below may only be taken after it.
  setScanResult(std::move(counts), std::move(photoDays));
  std::lock_guard<std::mutex> hold(fQueueLock);
  for (const int32_t key : std::as_const(missing))
    if (!fPending.contains(key)) fPending.append(key);
  return true;
}

int BRDateAlbumsPaneModel::updateDateAlbums() {
  QVRef<BRAlbumsPaneModelDateAlbumNode> top(nodeForDateAlbumKey(0));
  if (!fRootAlbum || !top) {
    QVLogEvent(1016, __FILE__, __LINE__);
    return 1016;
  }
  int rc = 0;
  for (;;) {
    int32_t key = 0;
    {
      // Held just to take one day, so more can be queued while albums are made; those are handled
      // by this same loop.
      std::lock_guard<std::mutex> hold(fQueueLock);
      if (fPending.isEmpty()) break;
      key = fPending.takeFirst();
    }
    // The row may have come since the day was queued, through addAlbum or a new build of the tree.
    if (QVRef<BRAlbumsPaneModelDateAlbumNode>(nodeForDateAlbumKey(key))) continue;
    const int year = key >> 16, month = (key >> 8) & 0xFF, day = key & 0xFF;
    // The year's, the month's and the day's rows, each found or made below the one above.
    QVRef<BRAlbumsPaneModelNode> above = QVRef<BRAlbumsPaneModelNode>::Retain(top.get());
    QVRef<QVExploreSmartAlbum2> parentAlbum = QVRef<QVExploreSmartAlbum2>::Retain(fRootAlbum);
    // For 2024-04-02, when 2024 has only March, the year's row is found, April is made below it,
    // and the day below April.
    for (const auto& [level, levelKey] : {std::pair{kDateYear, yearKey(key)}, std::pair{kDateMonth, monthKey(key)},
                                          std::pair{kDateDay, key}}) {
      QVRef<BRAlbumsPaneModelDateAlbumNode> existing(nodeForDateAlbumKey(levelKey));
      if (existing) {
        above = QVRef<BRAlbumsPaneModelNode>::Retain(existing.get());
        parentAlbum = QVRef<QVExploreSmartAlbum2>::Retain(dynamic_cast<QVExploreSmartAlbum2*>(existing->item()));
        if (!parentAlbum) break;
        continue;
      }
      QVExploreSmartAlbum2* made = nullptr;
      // Stored without a message because the row is added right here.
      rc = getDateAlbumCopy(parentAlbum.get(), year, month, day, level, true, &made);
      if (rc != 0) break;
      QVRef<QVExploreSmartAlbum2> album(made);
      QVRef<BRAlbumsPaneModelDateAlbumNode> node(new BRAlbumsPaneModelDateAlbumNode(this, above.get(), levelKey, level));
      node->setExploreItem(made);
      addNode(node.get());
      BRAlbumsPaneModelNode* into = above.get();
      relayout([&] { into->addChild(node.get()); });
      above = QVRef<BRAlbumsPaneModelNode>::Retain(node.get());
      parentAlbum = album;
    }
    // The day that failed is already out of the queue; the days behind it stay for the next call.
    if (rc != 0) break;
  }
  DatesLog(rc, __LINE__);
  // Done after a failure as well, since the counts changed whether or not the albums could be
  // made.
  applyCounts();
  return rc;
}
