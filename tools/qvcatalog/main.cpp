// qvcatalog: drives the catalogue service from outside. It starts the service on the
// application's catalogue (or --datastore DIR) as the application does, runs one command and
// shuts the service down in order. Output: JSON, one object per line; exit 0, or 1 with
// {"error": code}.
#include <CoreFoundation/CoreFoundation.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <future>
#include <mutex>
#include <optional>
#include <random>

#include "Organise.h"
#include "QVCatalogDocumentLibrary.h"
#include "QVExploreAlbum.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSession.h"
#include "QVExploreSmartAlbum2.h"
#include "QVExploreVersion.h"
#include "QVExploreVideo.h"
#include "QVImageFormat.h"
#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVSqliteProcess.h"
#include "ZelkToolDisplay.h"

#include <sqlite3.h>

namespace {

// Lines printed so far; whether a command that only reads may meet damage without a word (the
// catalogue is then recovered and the command run again), and whether it did.
int gPrinted = 0;
bool gRetryOnDamage = false;
bool gDamageHeld = false;

void Print(const QJsonObject& object) {
  std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  ++gPrinted;
}

int Fail(int code) {
  if (code == 1006 && gRetryOnDamage && gPrinted == 0) {
    gDamageHeld = true;
    return 1;
  }
  Print(QJsonObject{{"error", code}});
  return 1;
}

void SetRawEngineFiles(const QString& folder) {
  // Handed to the document library when a file is first read (loaded then, not at every start).
  QStringList files;
  for (const char* name : {"cameras.txt", "camerasizes.txt", "isoranges.txt"})
    files << QDir(folder).filePath(QString::fromLatin1(name));
  if (QVCatalogDocumentLibrary::setRawConfigFiles(files) != 0)
    std::fprintf(stderr, "qvcatalog: the raw engine's camera descriptions in %s cannot be used\n",
                 QFile::encodeName(folder).constData());
}

// The usage on standard error with code 2 (a usage error), or on standard output with 0 (asked for).
int Usage(FILE* to = stderr) {
  std::fputs(
      "usage: qvcatalog [--datastore DIR] [--engine-data DIR] COMMAND\n"
      "  info | verify | add [--policy N] FOLDER... | list [FOLDER] | roots | get PATH|KEY | get --settings PATH | get --metadata PATH\n"
      "  set [--rating N] [--label N] [--flag N] [--capture yyyy-MM-ddTHH:mm:ss] [--metadata JSON] [--write-file] PATH... | remove PATH... | move OLD NEW\n"
      "  watch --seconds S | upgrade\n"
      "  gen --photos N [--folders F] [--seed S] [--root DIR] [--files] [--albums A] [--part P]\n"
      "  search ... | keyword ... | keywords | album ... | smart ... | version create PATH (see qvcatalog search)\n"
      "  backup DEST | restore ARCHIVE [--dry-run] | sidecar PATH... (the home's library; see qvcatalog backup --help)\n",
      to);
  return to == stderr ? 2 : 0;
}

QString Absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// A key's text ("1:42") or a path: the key.
int KeyOf(QVExploreService* service, const QString& text, QVExploreKey* key) {
  const QStringList parts = text.split(QLatin1Char(':'));
  bool originOk = false, idOk = false;
  if (parts.size() == 2 && !text.startsWith(QLatin1Char('/'))) {
    const int origin = parts[0].toInt(&originOk);
    const qint64 id = parts[1].toLongLong(&idOk);
    if (originOk && idOk) {
      *key = QVExploreKey(quint8(origin), id);
      return 0;
    }
  }
  return service->keyFromPath(QVQtPath(Absolute(text)), key);
}

QJsonObject Describe(QVExploreService* service, QVExploreBaseItem* item) {
  QVExploreItemLocker lock(item);
  QString guid;
  service->guidForKey(item->key(), &guid);
  QJsonObject object{
      {"key", item->key().show()}, {"guid", guid}, {"path", item->path().path()}, {"type", item->type()}};
  if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
    object.insert("rating", media->rating());
    object.insert("label", media->label());
    object.insert("flags", media->userFlags());
    object.insert("width", media->width());
    object.insert("height", media->height());
    object.insert("orientation", media->orientation());
    if (auto* version = dynamic_cast<QVExploreVersion*>(item)) {
      object.insert("name", version->name());
      object.insert("original", version->original());
    }
    object.insert("capture", media->captureDate().isValid()
                                 ? QJsonValue(media->captureDate().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
                                 : QJsonValue());
    object.insert("camera", media->camera().isEmpty() ? QJsonValue() : QJsonValue(media->camera()));
    object.insert("lens", media->lens().isEmpty() ? QJsonValue() : QJsonValue(media->lens()));
    object.insert("iso", media->iso() ? QJsonValue(media->iso()) : QJsonValue());
    object.insert("size", double(media->fileSize()));
  }
  return object;
}

// What the start recovered from a damaged catalogue, null when it recovered nothing.
QJsonValue RecoveryJson(const QVExploreService::RecoveryReport& recovery) {
  if (!recovery.recovered) return QJsonValue();
  return QJsonObject{{"photos", double(recovery.photos)},
                     {"of", recovery.photosBefore >= 0 ? QJsonValue(double(recovery.photosBefore)) : QJsonValue()},
                     {"with_marks", double(recovery.withMarks)},
                     {"kept", recovery.keptAt},
                     {"why", recovery.why},
                     {"not_a_file", recovery.notAFile}};
}

// The catalogue's datastore folder of this run.
QString gDatastore;

// The photo's stored edit settings as the settings service holds them: its records' table in
// the settings database beside the catalogue's datastore ("NDService/Settings.db"), read only
// (the service itself is not started, so Qt Gui stays unloaded). The record under the edit
// module's newest key (its id followed by a generation number), or "none". 0; 1 with
// {"error": 1016} when the path is not catalogued, {"error": 1003} when the database does not read.
int PrintSettings(QVExploreService* service, const QString& text) {
  QVExploreKey key;
  QString guid;
  QVExploreBaseItem* item = nullptr;
  if (service->keyFromPath(QVQtPath(Absolute(text)), &key) != 0 || !key.isValid() ||
      service->readCopy(key, 0, &item) != 0 || !item) {
    if (item) item->Release();
    return Fail(1016);
  }
  item->Release();
  if (service->guidForKey(key, &guid) != 0 || guid.isEmpty()) return Fail(1016);
  const QString database = QFileInfo(QDir::cleanPath(gDatastore)).dir().filePath(QStringLiteral("NDService/Settings.db"));
  const QString edit = QVQtCF::toQString(kQVKTZPluginIDProcess);
  QByteArray data;
  QString uuid;
  if (QFileInfo(database).isFile()) {
    QVSqlitePrepareProcess();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return Fail(1003);
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, data, uuid FROM photo_settings WHERE photo_guid = ?1", -1, &select, nullptr);
    const QByteArray guidBytes = guid.toUtf8();
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(select, 1, guidBytes.constData(), int(guidBytes.size()), SQLITE_STATIC);
    int newest = -1;
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
      const QString held = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
      rc = SQLITE_OK;
      if (!held.startsWith(edit)) continue;
      bool number = false;
      const QString rest = held.mid(edit.size());
      const int generation = rest.isEmpty() ? 0 : rest.toInt(&number);
      if ((!rest.isEmpty() && !number) || generation <= newest) continue;
      newest = generation;
      const int bytes = sqlite3_column_bytes(select, 1);
      data = QByteArray(static_cast<const char*>(sqlite3_column_blob(select, 1)), bytes);
      uuid = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return Fail(1003);
  }
  if (data.isEmpty()) {
    std::fputs("none\n", stdout);
    return 0;
  }
  Print(QJsonObject{{"path", Absolute(text)},
                    {"settings_guid", uuid},
                    {"bytes", double(data.size())},
                    {"sha256", QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex())}});
  return 0;
}

// Every photo and video below the folder keys, depth first.
int Collect(QVExploreService* service, const QList<QVExploreKey>& folders, QList<QVExploreBaseItem*>* items) {
  QList<QVExploreKey> queue = folders;
  // A catalogued folder inside another catalogued one is both a root and a child: each folder is
  // walked once, so each of its photos is listed once.
  QSet<QVExploreKey> walked;
  while (!queue.isEmpty()) {
    const QVExploreKey folder = queue.takeFirst();
    if (walked.contains(folder)) continue;
    walked.insert(folder);
    QList<QVExploreKey> children;
    int rc = service->getChildren(folder, &children);
    if (rc != 0) return rc;
    for (const QVExploreKey& child : children) {
      QVExploreBaseItem* item = nullptr;
      rc = service->readCopy(child, 0, &item);
      if (rc != 0) return rc;
      if (!item) continue;
      if (item->type() == kExploreItemFolder) {
        queue.append(child);
        item->Release();
      } else {
        items->append(item);
        // A photo's versions follow it.
        QList<QVExploreKey> versions;
        if (item->type() == kExploreItemPhoto && service->getChildren(child, &versions) == 0) {
          for (const QVExploreKey& key : versions) {
            QVExploreBaseItem* version = nullptr;
            if (service->readCopy(key, 0, &version) == 0 && version) items->append(version);
          }
        }
      }
    }
  }
  return 0;
}

class Printer : public QVExploreService::IListener {
 public:
  void message(const QList<_QVExploreServiceChange>& changes) override {
    QJsonArray list;
    for (const _QVExploreServiceChange& change : changes) {
      QJsonArray keys;
      for (const QVExploreKey& key : change.keys) keys.append(key.show());
      list.append(QJsonObject{{"kind", change.kind},
                              {"type", change.itemType},
                              {"keys", keys},
                              {"hints", double(change.hints)},
                              {"source", change.source}});
    }
    std::lock_guard<std::mutex> hold(fLock);
    Print(QJsonObject{{"changes", list}});
  }

 private:
  std::mutex fLock;
};

// A grey picture of one pixel, the photo `gen --files` writes.
const char kOnePixelJpeg[] =
    "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43\x00"
    "\x10\x0b\x0c\x0e\x0c\x0a\x10\x0e\x0d\x0e\x12\x11\x10\x13\x18\x28\x1a\x18\x16\x16\x18\x31\x23\x25\x1d"
    "\x28\x3a\x33\x3d\x3c\x39\x33\x38\x37\x40\x48\x5c\x4e\x40\x44\x57\x45\x37\x38\x50\x6d\x51\x57\x5f\x62"
    "\x67\x68\x67\x3e\x4d\x71\x79\x70\x64\x78\x5c\x65\x67\x63\xff\xc0\x00\x0b\x08\x00\x01\x00\x01\x01\x01"
    "\x11\x00\xff\xc4\x00\x14\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\xff"
    "\xc4\x00\x14\x10\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xda\x00\x08"
    "\x01\x01\x00\x00\x3f\x00\x1f\xff\xd9";

// The keyword of a rank: five topics of ten subjects of ten keywords.
QString GenKeyword(int rank) {
  return QStringLiteral("Topic%1|Subject%2|Keyword%3").arg(rank % 5).arg(rank / 5 % 10).arg(rank / 50);
}

// The organisation of a generated catalogue: versions of 1 % of the photos, albums (200 unless
// asked) of 50 to 5,000 members (at most every photo), 20 smart albums.
int GenOrganiseIn(QVExploreService* service, const QList<QVExploreKey>& keys, int albums, std::mt19937_64* random,
                  QVExploreSession* session) {
  const auto pick = [random](int64_t count) { return int64_t((*random)() % uint64_t(count)); };
  for (qsizetype k = 0; k < keys.size(); k += 100) {
    QString guid;
    int rc = service->guidForKey(keys[k], &guid);
    auto* version = new QVExploreVersion();
    version->setOriginal(guid);
    if (rc == 0) rc = service->update(version, QVExploreService::kUpdateBackground, session, QStringLiteral("gen"));
    version->Release();
    if (rc != 0) return rc;
  }
  for (int a = 0; a < albums; ++a) {
    auto* album = new QVExploreAlbum();
    album->setName(QStringLiteral("Album %1").arg(a, 3, 10, QLatin1Char('0')));
    const int64_t members = std::min<int64_t>(keys.size(), 50 + pick(4951));
    const int64_t start = pick(keys.size());
    for (int64_t m = 0; m < members; ++m) album->addItem(keys[(start + m * 7) % keys.size()]);
    const int rc = service->update(album, QVExploreService::kUpdateBackground, session, QStringLiteral("gen"));
    album->Release();
    if (rc != 0) return rc;
  }
  for (int s = 0; s < 20; ++s) {
    auto* node = new QVExploreSearchNode();
    node->setKind(QVExploreSearchNode::kKindDialogSmartAlbum);
    QVExploreSearchParams& p = node->leftParams();
    switch (s % 4) {
      case 0: p.setRating(QVExploreSearchParams::_Value(QString::number(1 + s % 5)), kSearchOpGreaterThanOrEqual); break;
      case 1: p.addHierarchicalKeyword(GenKeyword(s), kSearchOpIs); p.setHierarchicalKeywordOperator(kSearchOpIs); break;
      case 2: p.setCity(QStringLiteral("Place %1").arg(s), kSearchOpContains); break;
      default:
        p.setCaptureDate(QVExploreSearchParams::_Value(QDate(2015 + s % 10, 1, 1), QDate(2015 + s % 10, 12, 31)),
                         kSearchOpInRange);
        break;
    }
    auto* smart = new QVExploreSmartAlbum2();
    smart->setName(QStringLiteral("Smart %1").arg(s, 2, 10, QLatin1Char('0')));
    smart->setSearchNode(node);
    node->Release();
    const int rc = service->update(smart, 0, session, QStringLiteral("gen"));
    smart->Release();
    if (rc != 0) return rc;
  }
  return 0;
}

// keys: the generated photos' keys, in their list's order (as addGenerated gives them).
int GenOrganise(QVExploreService* service, const QList<QVExploreKey>& keys, int albums, std::mt19937_64* random) {
  if (keys.isEmpty()) return 0;
  // One writer transaction for all of it (a write session), instead of one commit per item.
  QVExploreSession* session = service->makeSession(true);
  if (!session) return 1003;
  const int rc = GenOrganiseIn(service, keys, albums, random, session);
  const int committed = rc == 0 ? session->commit() : 0;
  session->Release();
  return rc != 0 ? rc : committed;
}

// gen: a deterministic catalogue through the writer's bulk path. The folder tree holds one
// folder of exactly 10,000 photos (when there are that many), the rest spread evenly; capture
// dates over ten years; ratings and labels mostly 0; 50 cameras, 80 lenses, 200 places (also
// the cities); 500 keywords in three levels, three per photo with a Zipf spread; 5 % of the
// photos raw files with a JPEG of the same name; then 1 % versions, 200 albums of 50-5,000
// members (--albums A: A of them; a test's small catalogue takes a few) and 20 smart albums.
// The photos go to the catalogue 50,000 at a time (--part P).
int Generate(QVExploreService* service, QStringList args) {
  qint64 photos = -1, folders = 1, seed = 1, albums = 200, partSize = 50000;
  bool files = false;
  QString root;
  while (!args.isEmpty()) {
    const QString option = args.takeFirst();
    if (option == "--files") {
      files = true;
      continue;
    }
    if (args.isEmpty()) return Usage();
    const QString value = args.takeFirst();
    bool ok = true;
    if (option == "--photos")
      photos = value.toLongLong(&ok);
    else if (option == "--folders")
      folders = value.toLongLong(&ok);
    else if (option == "--seed")
      seed = value.toLongLong(&ok);
    else if (option == "--albums")
      albums = value.toLongLong(&ok);
    else if (option == "--part")
      partSize = value.toLongLong(&ok);
    else if (option == "--root")
      root = Absolute(value);
    else
      return Usage();
    if (!ok) return Usage();
  }
  if (photos < 0 || photos > 10000000 || folders < 1 || folders > 100000 || albums < 0 || albums > 100000 ||
      partSize < 1 || partSize > 10000000)
    return Usage();
  if (root.isEmpty()) root = QDir(QDir::tempPath()).filePath(QStringLiteral("qvcatalog-gen-%1").arg(seed));
  QElapsedTimer timer;
  timer.start();
  std::mt19937_64 random(static_cast<uint64_t>(seed));
  const auto pick = [&random](int64_t count) { return int64_t(random() % uint64_t(count)); };
  // Keyword ranks: rank r (0-based) with weight 1 / (r + 1).
  std::vector<double> weights;
  for (int r = 0; r < 500; ++r) weights.push_back(1.0 / (r + 1));
  std::discrete_distribution<int> zipf(weights.begin(), weights.end());
  // The folder of each photo: the first 10,000 in folder 0, the others spread.
  const int64_t big = std::min<int64_t>(photos, 10000);
  const qint64 base = QDateTime(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
  // The photos from..to (list order), drawn in turn from the one sequence.
  const auto make = [&](int64_t from, int64_t to) {
    QList<QVExploreService::GeneratedPhoto> list;
    list.reserve(to - from + (to - from) / 16);
    for (int64_t i = from; i < to; ++i) {
      const int64_t folder = i < big || folders == 1 ? 0 : 1 + (i - big) % (folders - 1);
      QVExploreService::GeneratedPhoto photo;
      photo.path = root +
                   QStringLiteral("/f%1/IMG_%2.jpg").arg(folder, 5, 10, QLatin1Char('0')).arg(i, 7, 10, QLatin1Char('0'));
      photo.size = 1000000 + pick(20000000);
      photo.mtime = base + pick(10 * 365 * 86400LL);
      photo.capture = photo.mtime - pick(86400);
      photo.width = 6000;
      photo.height = 4000;
      const int64_t r = pick(100);
      photo.rating = r < 70 ? 0 : int32_t(1 + (r - 70) / 6);
      photo.label = pick(100) < 85 ? 0 : int32_t(1 + pick(5));
      photo.iso = int32_t(100 << pick(6));
      const int64_t camera = pick(50);
      photo.camera = QStringLiteral("Maker%1 Model%2").arg(camera % 7).arg(camera, 2, 10, QLatin1Char('0'));
      photo.lens = QStringLiteral("Lens %1mm").arg(10 + pick(80));
      photo.place = QStringLiteral("Place %1").arg(pick(200));
      for (int k = 0; k < 3; ++k) {
        const QString keyword = GenKeyword(zipf(random));
        if (!photo.keywords.contains(keyword)) photo.keywords.append(keyword);
      }
      if (pick(100) < 5) {
        // A raw file and its JPEG: the raw is the photo listed, the JPEG its twin.
        QVExploreService::GeneratedPhoto jpeg = photo;
        photo.path.chop(4);
        photo.path += QStringLiteral(".NEF");
        list.append(jpeg);
      }
      list.append(photo);
    }
    return list;
  };
  // With --files every photo is drawn first and its file written before the catalogue sees the
  // folder; otherwise a part at a time, while the part before is being stored.
  const int64_t part = files ? std::max<int64_t>(photos, 1) : partSize;
  QList<QVExploreService::GeneratedPhoto> all;
  if (files) {
    all = make(0, photos);
    for (const QVExploreService::GeneratedPhoto& photo : all) {
      QDir().mkpath(QFileInfo(photo.path).path());
      QFile file(photo.path);
      if (!file.open(QIODevice::WriteOnly) || file.write(kOnePixelJpeg, sizeof(kOnePixelJpeg) - 1) < 0)
        return Fail(1003);
    }
  }
  QDir().mkpath(root);
  QVExploreBaseItem* folder = nullptr;
  int rc = service->discoverFolder(QVQtPath(root, true), &folder);
  if (folder) folder->Release();
  // The writer's bulk settings for this run only; each commit stays durable.
  if (rc == 0) rc = service->setBulkLoad(true);
  const qint64 startRecords = timer.elapsed();
  // One part stored after the other, so the writer takes the photos in list order, as from one list.
  QList<QVExploreKey> keys, partKeys;
  std::future<int> storing;
  const auto stored = [&]() {
    if (!storing.valid()) return 0;
    const int result = storing.get();
    keys += partKeys;
    return result;
  };
  for (int64_t from = 0; rc == 0 && from < photos; from += part) {
    QList<QVExploreService::GeneratedPhoto> list = files ? std::move(all) : make(from, std::min<int64_t>(photos, from + part));
    rc = stored();
    if (rc != 0) break;
    storing = std::async(std::launch::async, [service, part = std::move(list), &partKeys] {
      return service->addGenerated(part, nullptr, &partKeys);
    });
  }
  const int last = stored();
  if (rc == 0) rc = last;
  const qint64 startOrganise = timer.elapsed();
  if (rc == 0) rc = GenOrganise(service, keys, int(albums), &random);
  const int off = service->setBulkLoad(false);
  if (rc == 0) rc = off;
  if (rc != 0) return Fail(rc);
  Print(QJsonObject{{"root", root},
                    {"photos", double(photos)},
                    {"folders", double(folders)},
                    {"ms", double(timer.elapsed())},
                    {"records_ms", double(startOrganise - startRecords)},
                    {"organise_ms", double(timer.elapsed() - startOrganise)}});
  return 0;
}

int Run(QVExploreService* service, const QString& command, QStringList args) {
  if (command == "info") {
    // The counts the catalogue keeps, as the photos' (whatever the catalogue's size).
    QVExploreAnalytics counts;
    int rc = service->makeAnalytics(counts);
    if (rc != 0) return Fail(rc);
    int64_t videos = 0;
    rc = service->listedItemCount(kExploreItemVideo, &videos);
    if (rc != 0) return Fail(rc);
    Print(QJsonObject{{"path", service->databasePath()},
                      {"guid", service->getDatabaseGuid()},
                      {"schema", service->schemaVersion()},
                      {"new", service->newDatabase()},
                      {"restored", service->wasDatabaseRestored()},
                      {"recovered", RecoveryJson(service->recoveryReport())},
                      {"photos", counts.catalogedPhotos},
                      {"videos", double(videos)},
                      {"folders", counts.catalogedFolders},
                      {"roots", counts.rootCatalogedFolders}});
    return 0;
  }
  if (command == "verify") {
    // The catalogue asked about is the one this start found: when the start set it aside (and
    // recovered what it could into a new one), that file is checked, and the new one beside it.
    const QVExploreService::RecoveryReport recovery = service->recoveryReport();
    const auto check = [service](const QString& path, QJsonObject* out) {
      bool sane = false;
      int64_t duplicates = 0;
      QStringList findings;
      const int rc = service->verifyDatabase(QVQtPath(path), sane, &duplicates, &findings);
      *out = QJsonObject{{"path", path},
                         {"sane", sane},
                         {"duplicate_paths", double(duplicates)},
                         {"findings", QJsonArray::fromStringList(findings)}};
      if (rc != 0) out->insert("error", rc);
      return rc;
    };
    QJsonObject current;
    const int rc = check(service->databasePath(), &current);
    if (rc != 0) return Fail(rc);
    if (!recovery.recovered) {
      Print(current);
      return current.value("sane").toBool() ? 0 : 1;
    }
    QJsonObject asked;
    if (!recovery.notAFile) check(recovery.keptAt, &asked);
    else asked = QJsonObject{{"path", recovery.keptAt}, {"sane", false}, {"findings", QJsonArray{recovery.why}}};
    asked.insert("set_aside", true);
    asked.insert("why", recovery.why);
    asked.insert("salvaged", RecoveryJson(recovery));
    asked.insert("catalogue", current);
    Print(asked);
    return 1;
  }
  if (command == "add") {
    // --policy N: the roots keep catalogue previews of policy N (1 "Minimal", 2 "Medium", 3
    // "Standard Sized"), which the program makes in the background.
    std::optional<int> policy;
    if (args.size() >= 2 && args[0] == "--policy") {
      bool ok = false;
      policy = args[1].toInt(&ok);
      if (!ok || *policy < 0 || *policy > 3) return Usage();
      args = args.mid(2);
    }
    if (args.isEmpty()) return Usage();
    QElapsedTimer timer;
    timer.start();
    QList<QVExploreKey> keys;
    for (const QString& folder : args) {
      QVExploreBaseItem* item = nullptr;
      int rc = service->discoverFolder(QVQtPath(Absolute(folder), true), &item);
      if (rc != 0 || !item) return Fail(rc != 0 ? rc : 1016);
      QVRef<QVExploreBaseItem> held(item);
      if (auto* root = dynamic_cast<QVExploreFolder*>(item); root && policy) {
        {
          QVExploreItemLocker lock(root);
          root->setUserPreviewSizePolicy(EQVExploreCatalogPreviewPolicy(*policy));
        }
        rc = service->update(root, 0, QStringLiteral("qvcatalog"));
        if (rc != 0) return Fail(rc);
      }
      keys << item->key();
    }
    QVExploreService::CatalogCounts counts;
    const int rc = service->catalogFolderSync(keys, 0, QThread::idealThreadCount(), nullptr, &counts);
    if (rc != 0) return Fail(rc);
    Print(QJsonObject{{"roots", int(keys.size())},
                      {"folders", counts.folders},
                      {"photos", counts.photos},
                      {"videos", counts.videos},
                      {"skipped", counts.skipped},
                      {"ms", double(timer.elapsed())}});
    return 0;
  }
  if (command == "list") {
    QList<QVExploreKey> folders;
    int rc = 0;
    if (args.isEmpty()) {
      rc = service->getRootCatalogedFolders(&folders);
    } else {
      QVExploreKey key;
      rc = service->keyFromPath(QVQtPath(Absolute(args[0]), true), &key);
      folders << key;
    }
    if (rc != 0) return Fail(rc);
    QList<QVExploreBaseItem*> items;
    rc = Collect(service, folders, &items);
    if (rc != 0) return Fail(rc);
    std::stable_sort(items.begin(), items.end(),
              [](QVExploreBaseItem* a, QVExploreBaseItem* b) { return a->path().path() < b->path().path(); });
    for (QVExploreBaseItem* item : items) {
      Print(Describe(service, item));
      item->Release();
    }
    return 0;
  }
  if (command == "roots") {
    // Each catalogued folder with the preview size its photos keep.
    QList<QVExploreKey> roots;
    int rc = service->getRootCatalogedFolders(&roots);
    if (rc != 0) return Fail(rc);
    for (const QVExploreKey& key : roots) {
      QVExploreBaseItem* item = nullptr;
      rc = service->readFolderCopy(key, &item);
      if (rc != 0) return Fail(rc);
      auto* folder = dynamic_cast<QVExploreFolder*>(item);
      if (folder)
        Print(QJsonObject{{"path", folder->path().path()}, {"policy", int(folder->userPreviewSizePolicy())}});
      if (item) item->Release();
    }
    return 0;
  }
  if (command == "get" && args.value(0) == QLatin1String("--settings")) {
    if (args.size() != 2) return Usage();
    return PrintSettings(service, args[1]);
  }
  if (command == "get" && args.value(0) == QLatin1String("--metadata")) {
    // The photo's metadata record as the catalogue keeps it (its press fields, keywords, GPS).
    if (args.size() != 2) return Usage();
    QVExploreKey key;
    int rc = KeyOf(service, args[1], &key);
    QVExploreBaseItem* item = nullptr;
    if (rc == 0) rc = service->readCopy(key, QVExploreService::kReadMetadata, &item);
    if (rc != 0) return Fail(rc);
    if (!item) return Fail(1016);
    QJsonObject record;
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
      QVExploreItemLocker lock(media);
      if (QVExploreMetadataProperties* metadata = media->markedMetadataCopy()) {
        record = metadata->toJson(false);
        metadata->Release();
      }
    }
    item->Release();
    Print(record);
    return 0;
  }
  if (command == "get") {
    if (args.size() != 1) return Usage();
    QVExploreKey key;
    int rc = KeyOf(service, args[0], &key);
    QVExploreBaseItem* item = nullptr;
    if (rc == 0) rc = service->readCopy(key, QVExploreService::kReadMetadata, &item);
    if (rc != 0) return Fail(rc);
    if (!item) return Fail(1016);
    Print(Describe(service, item));
    item->Release();
    return 0;
  }
  if (command == "set") {
    std::optional<int> rating, label, flag;
    std::optional<QDateTime> capture;
    std::optional<QJsonObject> fields;
    int32_t options = QVExploreService::kUpdateMarksOnly;
    while (!args.isEmpty() && args[0].startsWith("--")) {
      const QString what = args.takeFirst();
      if (what == "--write-file") {
        options |= QVExploreService::kUpdateWriteFile;
        continue;
      }
      if (args.isEmpty()) return Usage();
      if (what == "--capture") {
        // A capture date as the catalogue keeps it (yyyy-MM-ddTHH:mm:ss, UTC).
        QDateTime when = QDateTime::fromString(args.takeFirst(), Qt::ISODate);
        if (!when.isValid()) return Usage();
        when.setTimeSpec(Qt::UTC);
        capture = when;
        options &= ~QVExploreService::kUpdateMarksOnly;
        continue;
      }
      if (what == "--metadata") {
        // Fields merged into the photo's metadata record ({"title": "...", "keywords": [...]}).
        const QJsonDocument json = QJsonDocument::fromJson(args.takeFirst().toUtf8());
        if (!json.isObject()) return Usage();
        fields = json.object();
        options &= ~QVExploreService::kUpdateMarksOnly;
        continue;
      }
      bool ok = false;
      const int value = args.takeFirst().toInt(&ok);
      if (!ok) return Usage();
      if (what == "--rating")
        rating = value;
      else if (what == "--label")
        label = value;
      else if (what == "--flag")
        flag = value;
      else
        return Usage();
    }
    if (args.isEmpty() || (!rating && !label && !flag && !capture && !fields)) return Usage();
    for (const QString& path : args) {
      QVExploreKey key;
      int rc = KeyOf(service, path, &key);
      QVExploreBaseItem* item = nullptr;
      if (rc == 0) rc = service->readCopy(key, fields ? QVExploreService::kReadMetadata : 0, &item);
      if (rc != 0) return Fail(rc);
      auto* media = dynamic_cast<QVExploreMediaItem*>(item);
      if (!media) {
        if (item) item->Release();
        return Fail(1016);
      }
      {
        QVExploreItemLocker lock(media);
        if (rating) media->setRating(*rating);
        if (label) media->setLabel(*label);
        if (flag) media->setUserFlags(*flag);
        if (capture) media->setCaptureDate(*capture);
        if (fields) {
          QJsonObject record = media->metadata();
          for (auto it = fields->constBegin(); it != fields->constEnd(); ++it) record.insert(it.key(), it.value());
          media->setMetadata(record);
        }
      }
      rc = service->update(media, options, QStringLiteral("qvcatalog"));
      media->Release();
      if (rc != 0) return Fail(rc);
    }
    return 0;
  }
  if (command == "remove") {
    for (const QString& path : args) {
      QVExploreKey key;
      int rc = KeyOf(service, path, &key);
      if (rc == 0) rc = service->remove(key, QStringLiteral("qvcatalog"));
      if (rc != 0) return Fail(rc);
    }
    return 0;
  }
  if (command == "move") {
    if (args.size() != 2) return Usage();
    const QFileInfo target(Absolute(args[1]));
    const bool folder = target.isDir();
    const int rc = service->updatePath(QVQtPath(Absolute(args[0]), folder), QVQtPath(Absolute(args[1]), folder),
                                       QStringLiteral("qvcatalog"));
    return rc == 0 ? 0 : Fail(rc);
  }
  if (command == "watch") {
    if (args.size() != 2 || args[0] != "--seconds") return Usage();
    auto* printer = new Printer();
    service->addListener(printer, 100);
    QThread::msleep(static_cast<unsigned long>(std::max(0.0, args[1].toDouble()) * 1000));
    service->removeListener(printer);
    printer->Release();
    return 0;
  }
  if (command == "gen") return Generate(service, args);
  int organised = 0;
  if (RunOrganise(service, command, args, &organised)) return organised;
  if (command == "upgrade") {
    const int rc = service->upgrade(nullptr, nullptr, QStringLiteral("qvcatalog"), nullptr, [](int done, int total) {
      std::fprintf(stderr, "upgrade: %d of %d steps\n", done, total);
      return false;
    });
    if (rc != 0) return Fail(rc);
    Print(QJsonObject{{"schema", service->schemaVersion()}});
    return 0;
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return Usage(stdout);
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString datastore;
  QString engineData = QStringLiteral(ZELK_LUMORA_DATA_DIR);
  while (args.size() >= 2 && (args[0] == "--datastore" || args[0] == "--engine-data")) {
    (args[0] == "--datastore" ? datastore : engineData) = Absolute(args[1]);
    args = args.mid(2);
  }
  if (args.isEmpty()) return Usage();
  // The raw engine's camera descriptions, as the application hands them over at its start: the
  // raw files' metadata comes through the preview extractors, which ask them.
  SetRawEngineFiles(engineData);
  if (datastore.isEmpty()) {
    QVQtPath folder = QVQtPathUtils::getUserAppDataPathForProduct(QVProductGetProductByID(1, nullptr));
    if (folder.isEmpty()) return Fail(1005);
    datastore = folder.path() + QStringLiteral("/ExploreService");
  }
  gDatastore = datastore;
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(datastore, true)));
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  bool needsUpgrade = false;
  const auto startService = [&]() {
    const int started = service->initialize(nullptr, &params, false, needsUpgrade);
    if (started != 0) return started;
    const QVExploreService::RecoveryReport recovery = service->recoveryReport();
    if (recovery.recovered && recovery.notAFile) {
      std::fprintf(stderr, "qvcatalog: %s; it is kept, unread, as %s, and a new catalogue was made\n",
                   recovery.why.toUtf8().constData(), QFile::encodeName(recovery.keptAt).constData());
    } else if (recovery.recovered) {
      const QByteArray of =
          recovery.photosBefore >= 0 ? " of " + QByteArray::number(qint64(recovery.photosBefore)) : "";
      std::fprintf(stderr,
                   "qvcatalog: the catalogue was damaged: %lld%s photos came back, %lld of them with their marks; the "
                   "damaged catalogue is kept as %s\n",
                   static_cast<long long>(recovery.photos), of.constData(), static_cast<long long>(recovery.withMarks),
                   QFile::encodeName(recovery.keptAt).constData());
    }
    return 0;
  };
  const auto stopService = [service] {
    service->shutdownDataSources();
    service->shutdownCataloger();
    service->flushMessagesAndShutdownBus();
    QVExploreService::shutdown();
  };
  int rc = startService();
  if (rc != 0) {
    service->Release();
    return Fail(rc);
  }
  const QString command = args.takeFirst();
  if (needsUpgrade && command != "upgrade" && command != "info" && command != "verify") {
    rc = Fail(1069);
  } else {
    // A command that only reads and meets damage in a tree the start did not look into (the call
    // fails and marks the file) is not failed for it: the catalogue is recovered, as the next start
    // would, and the command run once more on the recovered file.
    // The catalogue recovered now, as the next start would: 0, or the failure printed.
    const auto recoverNow = [&](const char* why) {
      std::fprintf(stderr, "qvcatalog: %s in the catalogue %s; it is recovered now\n", why,
                   QFile::encodeName(service->databasePath()).constData());
      stopService();
      const int started = startService();
      if (started != 0) return Fail(started);
      if (!service->recoveryReport().recovered) return Fail(1006);
      return 0;
    };
    // info says what state the catalogue is in: a file another program (or a session that did
    // not close) left is checked whole first, and recovered when the check finds damage.
    bool damaged = false;
    if (command == "info" && service->changedSinceLastClose() && service->checkWhole(&damaged) == 0 && damaged)
      rc = recoverNow("the check found damage");
    gRetryOnDamage = command == "info" || command == "list" || command == "roots" || command == "get";
    if (rc == 0) rc = Run(service, command, args);
    gRetryOnDamage = false;
    if (gDamageHeld) {
      gDamageHeld = false;
      rc = recoverNow("the command met damage");
      if (rc == 0) rc = Run(service, command, args);
    }
  }
  stopService();
  service->Release();
  return rc;
}
