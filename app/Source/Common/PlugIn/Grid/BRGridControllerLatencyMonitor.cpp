// Per-photo grid timings and their CSV file.
#include "BRGridControllerLatencyMonitor.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

#include "BRGridControllerBase.h"
#include "BRModelAdaptor.h"
#include "QVExploreService.h"
#include "ZarvoBrowserCache.h"

// Counts how far the visible cells have got with their pictures, and keeps timing records for
// single photos until they are written out as CSV. A record is opened by startTimer, filled in by
// logTime, and moved by endTimer from the pending map to the finished list, which is what writeLog
// reads. Calls for a key without an open record do nothing, so startTimer has to come first. One
// mutex guards both collections; firstScreen stands apart, reading only the grid, its cache and
// the adaptor.
BRGridControllerLatencyMonitor::FirstScreen BRGridControllerLatencyMonitor::firstScreen(BRGridControllerBase& grid,
                                                                                        BRModelAdaptor& adaptor) {
  FirstScreen screen;
  QSize box;
  const bool sized = adaptor.getExactPreviewSize(grid.renderContext(), false, box);
  screen.listed = grid.count();
  for (const QVExploreKey& key : grid.visibleKeys()) {
    const int type = adaptor.getTypeByID(key);
    if (!QVExploreService::isPhotoAnalog(type) && !QVExploreService::isVideoAnalog(type)) {
      ++screen.others;
      continue;
    }
    ++screen.visible;
    // A cell holding its current picture is done without asking the catalogue for its path: the
    // check runs at every picture delivered and on polls, and the cells that are done are most.
    int seen = -1;
    bool stale = false;
    // Without an exact size the cache cannot be asked, so the cell falls through to the failure
    // and file checks. A picture with an older serial than the adaptor's does not count.
    if (sized && grid.cache() && !grid.cache()->get(key, box, grid.renderContext(), seen, stale).isNull() && !stale &&
        seen >= adaptor.serial(key)) {
      ++screen.pictures;
      continue;
    }
    // A picture that could not be made is done too: its cell shows the unavailable picture.
    if (adaptor.previewFailed(key)) {
      ++screen.unavailable;
      continue;
    }
    const QVQtPath path = adaptor.getObjectPathByID(key);
    // An empty path is not taken as a missing file: such a cell stays uncounted, and with 10
    // visible, 8 pictures and 1 unavailable the screen is not complete.
    if (!path.isEmpty() && !QFileInfo::exists(path.path())) ++screen.unavailable;
  }
  return screen;
}

// The first matching bit wins: kind 12 (8 and 4) is a thumb, and 516 (512 and 4) is a proxy.
BRGridControllerLatencyMonitor::QualityEnum BRGridControllerLatencyMonitor::qualityForPreviewKind(uint32_t kind) {
  if (kind & kPreviewKindThumb) return kQualityThumb;
  if (kind & kPreviewKindProxy) return kQualityProxy;
  if (kind & kPreviewKindMagic) return kQualityMagic;
  return kQualityAny;
}

// The timing methods call this with mLock held, so a test clock must not call back into the
// monitor's locking methods.
int64_t BRGridControllerLatencyMonitor::now() const {
  return fClock ? fClock() : QDateTime::currentMSecsSinceEpoch();
}

void BRGridControllerLatencyMonitor::startTimer(const QVExploreKey& key) {
  QMutexLocker lock(&mLock);
  // A repeated start keeps the first start time. Once the record is closed, the same key can be
  // opened again and so appear twice in the finished list.
  if (mPending.contains(key)) return;
  _Entry entry;
  entry.key = key;
  entry.startTime = now();
  mPending.insert(key, entry);
}

void BRGridControllerLatencyMonitor::logTime(const QVExploreKey& key, QualityEnum quality, EventEnum event) {
  QMutexLocker lock(&mLock);
  auto it = mPending.find(key);
  if (it == mPending.end()) return;
  _Entry& e = it.value();
  const int64_t t = now();
  switch (event) {
    case kEventFirstPaint:
      if (e.firstPaint == 0) e.firstPaint = t;
      break;
    case kEventPreviewReady:
      if (quality == kQualityThumb) e.thumbPS = t;
      else if (quality == kQualityMagic) e.magicPS = t;
      else if (quality == kQualityProxy) e.proxyPS = t;
      break;
    case kEventResizeReady:
      if (quality == kQualityThumb) e.thumbResize = t;
      else if (quality == kQualityMagic) e.magicResize = t;
      else if (quality == kQualityProxy) e.proxyResize = t;
      else if (e.proxyPS != 0 && e.proxyResize == 0) e.proxyResize = t;
      else if (e.magicPS != 0 && e.magicResize == 0) e.magicResize = t;
      else if (e.thumbPS != 0 && e.thumbResize == 0) e.thumbResize = t;
      break;
  }
}

void BRGridControllerLatencyMonitor::endTimer(const QVExploreKey& key) {
  QMutexLocker lock(&mLock);
  auto it = mPending.find(key);
  if (it == mPending.end()) return;
  // Copied before the erase, which invalidates the iterator.
  _Entry e = it.value();
  mPending.erase(it);
  e.endTime = now();
  e.totalTime = e.endTime - e.startTime;
  mFinished.append(e);
}

QString BRGridControllerLatencyMonitor::fileNameForTime(int month, int day, int hour, int minute) {
  return QStringLiteral("GridLatency_%1_%2_%3_%4.csv").arg(month).arg(day).arg(hour).arg(minute);
}

QString BRGridControllerLatencyMonitor::csvField(const QString& text) {
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
      !text.contains(QLatin1Char('\r')))
    return text;
  // Inner quotes are doubled before the outer pair is added: a,"b" becomes "a,""b""".
  QString quoted = text;
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

int BRGridControllerLatencyMonitor::writeLog(const QVQtPath& path) {
  QMutexLocker lock(&mLock);
  QFile file(path.path());
  // A file of the system's own: for this user only, also when it was there before.
  const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly)) return 1003;
  // The permissions given to open apply only when the file is created; this call covers one that
  // already existed.
  file.setPermissions(ownerOnly);
  QByteArray out("Start Time,Path,Total (ms),First Paint,Thumb PS,Thumb Resize,Magic PS,Magic Resize,Proxy PS,"
                 "Proxy Resize\r\n");
  // Sorts the member list itself, and records with equal start times keep their closing order. The
  // list is not emptied afterwards, so a later log repeats these records.
  std::stable_sort(mFinished.begin(), mFinished.end(),
                   [](const _Entry& a, const _Entry& b) { return a.startTime < b.startTime; });
  QVExploreService* service = QVExploreService::sharedInstance();
  for (const _Entry& e : mFinished) {
    QVQtPath photoPath;
    if (service) service->pathFromKey(e.key, &photoPath);
    QString line = QString::number(e.startTime) + QLatin1Char(',') + csvField(photoPath.path()) + QLatin1Char(',');
    // The order must match the header line. Total is a duration, while the other values are clock
    // times.
    for (int64_t v : {e.totalTime, e.firstPaint, e.thumbPS, e.thumbResize, e.magicPS, e.magicResize, e.proxyPS,
                      e.proxyResize})
      line += QString::number(v) + QLatin1Char(',');
    out += line.toUtf8();
    out += "\r\n";
  }
  if (file.write(out) != out.size()) return 1003;
  return 0;
}

QList<BRGridControllerLatencyMonitor::_Entry> BRGridControllerLatencyMonitor::finishedForTesting() const {
  QMutexLocker lock(&mLock);
  return mFinished;
}

bool BRGridControllerLatencyMonitor::hasPendingForTesting(const QVExploreKey& key) const {
  QMutexLocker lock(&mLock);
  return mPending.contains(key);
}
