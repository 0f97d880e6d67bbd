// qvpreview: renders previews through the preview service, measures it, and reads its disk
// caches. It starts the catalogue on the application's catalogue (keys come from keyFromPath,
// so disk keys are the photos' GUIDs) as qvcatalog does, and the settings service on the
// application's settings database, so "accurate" renders show a photo's edit. Output: JSON, one
// object per line; exit 0, or 1 when any file failed (the others are still done).
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "HMHostConfig.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVImageCache.h"
#include "QVImageCacheCollection.h"
#include "QVImageCacheMgr.h"
#include "QVImageFormat.h"
#include "QVPreviewSvc.h"
#include "QVProcess.h"
#include "QVProduct.h"
#include "QVQtPathUtils.h"
#include "ZelkHomeSettings.h"
#include "ZelkRawEngineFiles.h"
#include "ZelkToolDisplay.h"

namespace {

void Print(const QJsonObject& object) {
  std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The usage on standard error with code 2 (a usage error), or on standard output with 0 (asked for).
int Usage(FILE* to = stderr) {
  std::fputs(
      "usage: qvpreview COMMAND\n"
      "  render --size WxH [--mode fast|accurate] [--cache DIR] FILE... --out DIR\n"
      "  bench FOLDER --size WxH [--threads N] [--first-screen K] [--cache DIR] [--cold]\n"
      "  cache info DIR | cache get DIR KEY --kind N --out FILE.png | cache trim DIR --limit BYTES\n",
      to);
  return to == stderr ? 2 : 0;
}

QString Absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool ParseSize(const QString& text, QSize* size) {
  const QStringList parts = text.split(QLatin1Char('x'));
  if (parts.size() != 2) return false;
  bool okW = false, okH = false;
  const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
  if (!okW || !okH || w < 1 || h < 1 || w > 65535 || h > 65535) return false;
  *size = QSize(w, h);
  return true;
}

// The options of a command: "--name value" pairs and flags; the rest are operands.
struct Options {
  QMap<QString, QString> values;
  QSet<QString> flags;
  QStringList operands;
  bool parse(const QStringList& args, const QSet<QString>& withValue, const QSet<QString>& flagNames) {
    for (int i = 0; i < args.size(); ++i) {
      if (withValue.contains(args[i])) {
        if (i + 1 >= args.size()) return false;
        values.insert(args[i], args[i + 1]);
        ++i;
      } else if (flagNames.contains(args[i])) {
        flags.insert(args[i]);
      } else if (args[i].startsWith(QLatin1String("--"))) {
        return false;
      } else {
        operands.append(args[i]);
      }
    }
    return true;
  }
};

// The preview disk cache kept in DIR ("Previews.db" beside its hash folders).
QVImageCache* OpenCache(const QString& dir, QSize size, int64_t limit = 0) {
  QVImageCacheParams params(Absolute(dir), Absolute(dir) + QStringLiteral("/Previews.db"), limit);
  params.setKindSize(8, QSize(160, 120));
  params.setKindSize(4, size);
  return QVImageCacheMgr::sharedInstance()->getCacheCopy(params);
}

int32_t KindForSize(QSize size) { return size.width() <= 160 && size.height() <= 120 ? 8 : 4; }

// Waits for the last state of each job.
struct Waiter {
  std::mutex lock;
  std::condition_variable done;
  int outstanding = 0;
  // The pictures are kept for writing out; a benchmark drops them, so that its peak memory is the
  // service's and not a copy of every preview it made.
  bool keepPictures = true;
};

struct JobRecord {
  QString file;
  QVRef<QVPreviewSvcParams> params;
  QElapsedTimer clock;
  qint64 ms = -1;
  int result = 0;
  int state = 0;
  QImage picture;
  QString serial;
  bool finished = false;
};

int StartService(int threads) {
  if (int rc = QVPreviewSvc::initialize(QStringLiteral("qvpreview"), QStringLiteral("sRGB"))) return rc;
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  const int cpus = QVProcessGetNumProcessors();
  QVPreviewSvcClientConfig config;
  config.fThreads.insert(3, threads > 0 ? threads : (cpus >= 3 ? cpus - 2 : 1));
  service->fMemoryCacheSize = 256 * 1024;  // 256 MiB
  service->setFSMConfig(config);
  return 0;
}

// Queues one job per file; each record's completion fires on the job's last state.
std::vector<std::unique_ptr<JobRecord>> QueueFiles(QVExploreService* catalogue, const QStringList& files, QSize size,
                                                   const QString& mode, QVImageCacheCollection* collection,
                                                   int32_t priority, Waiter* waiter) {
  std::vector<std::unique_ptr<JobRecord>> records;
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  for (const QString& file : files) {
    auto record = std::make_unique<JobRecord>();
    record->file = file;
    QVQtPath path(Absolute(file));
    record->params = QVRef<QVPreviewSvcParams>(new QVPreviewSvcParams(path));
    QVPreviewSvcParams* params = record->params.get();
    catalogue->keyFromPath(path, &params->fKey);
    params->fSize = size;
    params->fKinds = KindForSize(size);
    params->fStateMachine = mode;
    params->fPriority = priority;
    params->fClientName = QStringLiteral("qvpreview");
    if (collection) params->setCacheCollection(collection);
    const QVPreviewSvcStateMachine* machine = service->getStateMachine(path.suffix(), mode);
    const int lastState = machine ? int(machine->states().size()) : 1;
    JobRecord* raw = record.get();
    params->fCompletion = [raw, waiter, lastState](const QVPreviewSvcInfo& info) {
      std::lock_guard<std::mutex> hold(waiter->lock);
      if (raw->finished) return;
      raw->result = info.result;
      raw->state = info.state;
      if (waiter->keepPictures) raw->picture = info.picture;
      raw->serial = info.serial;
      // The last state or an error; a first state a better one does not follow ends in WaitAll.
      const bool last = info.result != 0 || info.fsmState >= lastState;
      raw->ms = raw->clock.elapsed();
      if (last) {
        raw->finished = true;
        --waiter->outstanding;
        waiter->done.notify_all();
      }
    };
    {
      std::lock_guard<std::mutex> hold(waiter->lock);
      ++waiter->outstanding;
    }
    record->clock.start();
    const int rc = service->queueJob(params);
    if (rc != 0) {
      std::lock_guard<std::mutex> hold(waiter->lock);
      record->result = rc;
      record->state = 4;
      record->finished = true;
      --waiter->outstanding;
    }
    records.push_back(std::move(record));
  }
  return records;
}

// Waits until every job ended; a job of an "accurate" raw whose better state never comes
// (its embedded preview was big enough, or the decode failed) ends when the queue is idle.
void WaitAll(Waiter* waiter, const std::vector<std::unique_ptr<JobRecord>>& records) {
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  std::unique_lock<std::mutex> hold(waiter->lock);
  while (waiter->outstanding > 0) {
    if (waiter->done.wait_for(hold, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
      bool idle = service->queuedJobCount() == 0;
      if (idle) {
        for (const auto& record : records) {
          if (record->finished || record->state == 0) continue;
          if (service->getJobCountForKey(record->params->fKey) == 0) {
            record->finished = true;
            --waiter->outstanding;
          }
        }
      }
    }
  }
}

int Render(QVExploreService* catalogue, const QStringList& args) {
  Options o;
  if (!o.parse(args, {"--size", "--mode", "--cache", "--out"}, {}) || o.operands.isEmpty() ||
      !o.values.contains("--out"))
    return Usage();
  QSize size;
  if (!ParseSize(o.values.value("--size"), &size)) return Usage();
  const QString mode = o.values.value("--mode", QStringLiteral("fast"));
  if (mode != "fast" && mode != "accurate") return Usage();
  const QString out = Absolute(o.values.value("--out"));
  if (!QDir().mkpath(out)) return 1;
  QVRef<QVImageCacheCollection> collection;
  if (o.values.contains("--cache")) {
    QVImageCache* cache = OpenCache(o.values.value("--cache"), size);
    if (!cache) {
      Print(QJsonObject{{"error", 1003}, {"cache", o.values.value("--cache")}});
      return 1;
    }
    collection = QVRef<QVImageCacheCollection>(new QVImageCacheCollection(8 | 4));
    collection->addCache(cache);
    cache->Release();
  }
  if (int rc = StartService(0)) return rc;
  Waiter waiter;
  auto records = QueueFiles(catalogue, o.operands, size, mode, collection.get(), 10, &waiter);
  WaitAll(&waiter, records);
  int status = 0;
  for (const auto& record : records) {
    QJsonObject line{{"file", record->file}, {"result", record->result}, {"state", record->state}};
    if (record->result == 0 && !record->picture.isNull()) {
      const QString name = out + QLatin1Char('/') + QFileInfo(record->file).fileName() + QStringLiteral(".png");
      if (!record->picture.save(name, "PNG")) record->result = 1;
      line.insert("width", record->picture.width());
      line.insert("height", record->picture.height());
      line.insert("serial", record->serial);
    }
    line.insert("ms", record->ms);
    if (record->result != 0) status = 1;
    Print(line);
  }
  QVPreviewSvc::shutdown();
  if (collection) collection = QVRef<QVImageCacheCollection>();
  QVImageCacheMgr::sharedInstance()->closeAll();
  return status;
}

struct MemorySplit {
  double heapUsedMb = 0, heapFreeMb = 0, rssAnonMb = 0, rssFileMb = 0;
};

// The heap as malloc counts it (its own mappings of large blocks included) and the resident set
// from /proc/self/status.
MemorySplit MeasureMemory() {
  MemorySplit split;
  const struct mallinfo2 info = mallinfo2();
  split.heapUsedMb = double(info.uordblks + info.hblkhd) / 1048576.0;
  split.heapFreeMb = double(info.fordblks) / 1048576.0;
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      const QList<QByteArray> fields = line.simplified().split(' ');
      if (fields.size() < 2) continue;
      if (fields[0] == "RssAnon:") split.rssAnonMb = fields[1].toDouble() / 1024.0;
      if (fields[0] == "RssFile:") split.rssFileMb = fields[1].toDouble() / 1024.0;
    }
  }
  return split;
}

int Bench(QVExploreService* catalogue, const QStringList& args) {
  Options o;
  if (!o.parse(args, {"--size", "--threads", "--first-screen", "--cache"}, {"--cold"}) || o.operands.size() != 1)
    return Usage();
  QSize size;
  if (!ParseSize(o.values.value("--size"), &size)) return Usage();
  const int threads = o.values.value("--threads", "0").toInt();
  const int firstScreen = o.values.value("--first-screen", "0").toInt();
  QDir folder(o.operands[0]);
  QStringList files;
  for (const QFileInfo& info : folder.entryInfoList(QDir::Files, QDir::Name)) {
    const QByteArray bytes = QFile::encodeName(info.absoluteFilePath());
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                           bytes.size(), false);
    if (url && QVImageFormatGetTypeFromPath(url) != 0) files.append(info.absoluteFilePath());
    if (url) CFRelease(url);
  }
  if (o.flags.contains("--cold")) {
    for (const QString& file : files) {
      const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
      }
    }
  }
  QVRef<QVImageCacheCollection> collection;
  if (o.values.contains("--cache")) {
    QVImageCache* cache = OpenCache(o.values.value("--cache"), size);
    if (cache) {
      collection = QVRef<QVImageCacheCollection>(new QVImageCacheCollection(8 | 4));
      collection->addCache(cache);
      cache->Release();
    }
  }
  if (int rc = StartService(threads)) return rc;
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  // The visible cells' jobs have a waiter of their own: their first screen ends when they have.
  Waiter waiter, visibleWaiter;
  waiter.keepPictures = visibleWaiter.keepPictures = false;
  struct rusage before {};
  getrusage(RUSAGE_SELF, &before);
  QElapsedTimer clock;
  clock.start();
  // The visible cells' jobs are queued first and start at once: their requests do not wait for
  // the folder's queueing, which makes each file's catalogue key on first sight (a catalogued
  // folder has them). The service is held while they are queued, so that the first of them
  // does not run alone before the others are in its queue.
  std::vector<std::unique_ptr<JobRecord>> visible;
  service->pause();
  if (firstScreen > 0)
    visible = QueueFiles(catalogue, files.mid(0, firstScreen), size, "fast", collection.get(), 20, &visibleWaiter);
  service->resume();
  const qint64 visibleQueuedMs = clock.elapsed();
  // The others are queued beside the wait for the visible ones.
  std::vector<std::unique_ptr<JobRecord>> records;
  qint64 queuedMs = -1;
  std::thread queueing([&] {
    records = QueueFiles(catalogue, files, size, "fast", collection.get(), 10, &waiter);
    queuedMs = clock.elapsed();
  });
  qint64 firstScreenMs = -1;
  if (!visible.empty()) {
    WaitAll(&visibleWaiter, visible);
    firstScreenMs = clock.elapsed();
  }
  queueing.join();
  WaitAll(&waiter, records);
  const double seconds = clock.elapsed() / 1000.0;
  struct rusage after {};
  getrusage(RUSAGE_SELF, &after);
  std::vector<qint64> ms;
  int failures = 0;
  for (const auto& record : records) {
    ms.push_back(record->ms);
    failures += record->result != 0;
  }
  std::sort(ms.begin(), ms.end());
  auto percentileOf = [](const std::vector<qint64>& sorted, double p) {
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
  };
  auto percentile = [&](double p) { return percentileOf(ms, p); };
  // One visible job on its own: from its queueing to its picture, over the visible cells only.
  std::vector<qint64> visibleMs;
  for (const auto& record : visible) {
    visibleMs.push_back(record->ms);
    failures += record->result != 0;
  }
  std::sort(visibleMs.begin(), visibleMs.end());
  const double cpu =
      double(after.ru_utime.tv_sec - before.ru_utime.tv_sec + after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
      double(after.ru_utime.tv_usec - before.ru_utime.tv_usec + after.ru_stime.tv_usec - before.ru_stime.tv_usec) / 1e6;
  // Where the memory is at the end (the workers idle): the pictures the memory cache holds, the
  // heap in use and kept free by malloc, and the resident set by kind (file: mapped libraries).
  const MemorySplit split = MeasureMemory();
  const double cacheMb = double(service->memoryCacheUse()) / 1048576.0;
  Print(QJsonObject{{"files", int(files.size())},
                    {"seconds", seconds},
                    {"files_per_s", seconds > 0 ? files.size() / seconds : 0.0},
                    {"p50_ms", percentile(0.5)},
                    {"p99_ms", percentile(0.99)},
                    {"queued_ms", queuedMs},
                    {"visible_queued_ms", firstScreen > 0 ? visibleQueuedMs : -1},
                    {"first_screen_ms", firstScreenMs},
                    {"visible_p50_ms", visible.empty() ? -1 : percentileOf(visibleMs, 0.5)},
                    {"visible_p99_ms", visible.empty() ? -1 : percentileOf(visibleMs, 0.99)},
                    {"cpu_s", cpu},
                    {"max_rss_mb", double(after.ru_maxrss) / 1024.0},
                    {"end_cache_mb", cacheMb},
                    {"end_heap_used_mb", split.heapUsedMb},
                    {"end_heap_free_mb", split.heapFreeMb},
                    {"end_rss_anon_mb", split.rssAnonMb},
                    {"end_rss_file_mb", split.rssFileMb},
                    {"failed", failures}});
  QVPreviewSvc::shutdown();
  collection = QVRef<QVImageCacheCollection>();
  QVImageCacheMgr::sharedInstance()->closeAll();
  return failures ? 1 : 0;
}

int Cache(const QStringList& args) {
  if (args.size() < 2) return Usage();
  const QString command = args[0];
  const QString dir = args[1];
  Options o;
  if (!o.parse(args.mid(2), {"--kind", "--out", "--limit"}, {})) return Usage();
  if (!QFileInfo(dir + QStringLiteral("/Previews.db")).isFile()) {
    Print(QJsonObject{{"error", 1016}, {"cache", dir}});
    return 1;
  }
  QVImageCache* cache = OpenCache(dir, QSize(0, 0));
  if (!cache) return 1;
  int rc = 0;
  if (command == "info") {
    const QVImageCache::Info info = cache->info();
    QJsonObject kinds;
    for (const auto& [kind, count] : info.perKind) kinds.insert(QString::number(kind), qint64(count));
    Print(QJsonObject{{"database", cache->databasePath()},
                      {"entries", qint64(info.entries)},
                      {"bytes", qint64(info.bytes)},
                      {"limit", qint64(cache->params().fByteLimit)},
                      {"kinds", kinds}});
  } else if (command == "get" && o.operands.size() == 1 && o.values.contains("--kind") && o.values.contains("--out")) {
    QImage picture;
    rc = cache->readCopy(o.operands[0], o.values.value("--kind").toInt(), QString(), nullptr, &picture);
    if (rc == 0 && !picture.save(o.values.value("--out"), "PNG")) rc = 1;
    Print(
        QJsonObject{{"key", o.operands[0]}, {"result", rc}, {"width", picture.width()}, {"height", picture.height()}});
  } else if (command == "trim" && o.values.contains("--limit")) {
    bool ok = false;
    const qint64 limit = o.values.value("--limit").toLongLong(&ok);
    if (!ok || limit < 0) {
      cache->Release();
      return Usage();
    }
    cache->trimTo(limit);
    const QVImageCache::Info info = cache->info();
    Print(QJsonObject{{"entries", qint64(info.entries)}, {"bytes", qint64(info.bytes)}});
  } else {
    cache->Release();
    return Usage();
  }
  cache->Release();
  QVImageCacheMgr::sharedInstance()->closeAll();
  return rc == 0 ? 0 : 1;
}

// Hands the raw engine its description files (the source tree's, as qvtool does).
void SetRawEngineFiles() { zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR)); }

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return Usage(stdout);
  QCoreApplication app(argc, argv);
  SetRawEngineFiles();
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return Usage();
  const QString command = args.takeFirst();
  if (command == "cache") return Cache(args);
  if (command != "render" && command != "bench") return Usage();
  // The edition names the user data folder and the settings key, as in the program.
  if (HMHostConfig::sharedInstance()->initialize() != 0) {
    Print(QJsonObject{{"error", 1003}, {"what", "the edition does not set up"}});
    return 1;
  }
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(HMMainWindow::exploreDatastoreLocation()));
  QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef();
  bool needsUpgrade = false;
  int rc = catalogue->initialize(nullptr, &params, false, needsUpgrade);
  if (rc != 0) {
    catalogue->Release();
    Print(QJsonObject{{"error", rc}});
    return 1;
  }
  rc = zelktools::OpenHomeSettingsService();
  if (rc != 0) {
    catalogue->Release();
    Print(QJsonObject{{"error", rc}});
    return 1;
  }
  rc = command == "render" ? Render(catalogue, args) : Bench(catalogue, args);
  QVNDService::shutdown();
  catalogue->shutdownDataSources();
  catalogue->shutdownCataloger();
  catalogue->flushMessagesAndShutdownBus();
  QVExploreService::shutdown();
  catalogue->Release();
  return rc;
}
