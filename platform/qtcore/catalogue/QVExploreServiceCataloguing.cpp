// The catalogue service's discovery and cataloguing: roots made known, their trees walked
// (never out of a root by a link, never into another mount, never opening anything but folders
// and regular files), and the files found written in batches through the writer.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "QVCatalogConnection.h"
#include "QVCatalogFunctions.h"
#include "QVCatalogFileReader.h"
#include "QVCatalogFileStore.h"
#include "QVCatalogReadPool.h"
#include "QVCatalogRow.h"
#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"
#include "QVCatalogText.h"
#include "QVExploreService.h"
#include "IQVExploreCatalogPreviewGenerator.h"
#include "QVExploreFolder.h"
#include "QVPhotoLocation.h"
#include "QVExploreServiceState.h"
#include "QVLog.h"
#include "QVQtPathFilter.h"

namespace {

// The deepest folder below a root, and the most entries of one folder, a scan takes.
constexpr int kExploreMaxDepth = 64;
constexpr int kExploreMaxEntries = 1000000;
// Records written per writer job: small, so that an interactive job (a rating from a menu)
// waits for little more than one of them.
constexpr int kExploreBatch = 100;
// Rows written from directory entries alone are small (no metadata, keywords or partner): five
// times as many per job, which still holds the writer about 20 ms, where each job's commit was
// most of the time of a folder never seen (100 commits of some 3.7 ms for 10,000 files).
constexpr int kExploreBatchRecordsLater = 500;
// Files whose metadata is read ahead of their batches' writes, at most: a folder's records are
// held a chunk at a time (a record is some 220 bytes before its texts: 2.2 MB for 10,000 files).
constexpr size_t kExploreReadChunk = 1000;
// A scan with more new or changed files announces one "rebuild all" instead of each change.
constexpr int kExploreRebuildAllChanges = 5000;
// The threshold in force: the product's, or a test's lower one.
std::atomic<int> gExploreRebuildAllChanges{kExploreRebuildAllChanges};

bool ExploreIsVideoName(const QString& name) {
  static const QStringList kVideo{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                  QStringLiteral("avi"), QStringLiteral("mts"), QStringLiteral("m2ts"),
                                  QStringLiteral("mkv"), QStringLiteral("3gp")};
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 && kVideo.contains(name.mid(dot + 1).toLower());
}

struct ExploreWalk {
  int maxDepth = kExploreMaxDepth;  // 0: the root's own entries only
  QList<QString> folders;           // in walk order, the root first
  QList<QString> unscanned;         // folders found below the depth walked
  std::vector<QVCatalogFileStore::Found> files;
  const QVQtPathFilter* filter = nullptr;  // the files kept (all photos and videos without one)
  int skipped = 0;
  bool cancelled = false;
  QHash<QString, int32_t> kinds;  // a file kind by extension, as looked up once in this walk
};

// The kind of a file by its name (photo, video, 0 for neither), which rests on its extension
// alone: looked up once per extension and walk (the photo look-up goes through the image
// formats' table, a large part of a walk's time per file).
int32_t ExploreFileKind(ExploreWalk* walk, const QString& name) {
  const auto kindOf = [&name]() -> int32_t {
    if (QVExploreService::hasPhotoExtension(name)) return kExploreItemPhoto;
    return ExploreIsVideoName(name) ? kExploreItemVideo : 0;
  };
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot <= 0) return kindOf();
  const QString extension = name.mid(dot + 1);
  const auto known = walk->kinds.constFind(extension);
  if (known != walk->kinds.constEnd()) return known.value();
  const int32_t kind = kindOf();
  walk->kinds.insert(extension, kind);
  return kind;
}

// A name as the file system gives it: strict UTF-8 only.
bool ExploreDecodeName(const char* bytes, QString* name) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  *name = decoder.decode(QByteArrayView(bytes, qsizetype(strlen(bytes))));
  return !decoder.hasError();
}

void ExploreWalkFolder(const QString& path, int dirFd, dev_t device, int depth, const std::function<bool()>& progress,
                       ExploreWalk* walk) {
  if (progress && progress()) {
    walk->cancelled = true;
    close(dirFd);
    return;
  }
  walk->folders.append(path);
  DIR* dir = fdopendir(dirFd);
  if (!dir) {
    close(dirFd);
    return;
  }
  int entries = 0;
  struct Sub {
    QString path;
    QString name;
  };
  std::vector<Sub> subfolders;
  while (struct dirent* entry = readdir(dir)) {
    // Hidden entries (".config", "._IMG_0001.JPG") are the desktop's rule for what a person does
    // not browse: neither listed nor catalogued (".", ".." among them).
    if (entry->d_name[0] == '.') continue;
    if (++entries > kExploreMaxEntries) {
      QVLogUTF8("The catalogue's scan stopped at %d entries of %s\n", kExploreMaxEntries, path.toUtf8().constData());
      break;
    }
    QString name;
    if (!ExploreDecodeName(entry->d_name, &name)) {
      ++walk->skipped;
      continue;
    }
    struct stat info {};
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished
    const QString child = path == QLatin1String("/") ? path + name : path + QLatin1Char('/') + name;
    if (S_ISLNK(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISCHR(info.st_mode) ||
        S_ISBLK(info.st_mode)) {
      ++walk->skipped;
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      if (info.st_dev != device) {
        ++walk->skipped;  // another mount: scanned only when it is a root of its own
        continue;
      }
      subfolders.push_back({child, name});
      continue;
    }
    if (!S_ISREG(info.st_mode)) continue;
    const int32_t type = ExploreFileKind(walk, name);
    if (!type) continue;
    if (walk->filter) {
      const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
      if (dot <= 0 || !walk->filter->isSupported(name.mid(dot + 1))) continue;
    }
    if (child.toUtf8().size() > QVExploreService::kMaxPathBytes ||
        name.toUtf8().size() > QVExploreService::kMaxNameBytes) {
      ++walk->skipped;
      continue;
    }
    walk->files.push_back({path, name, type, int64_t(info.st_size), int64_t(info.st_mtim.tv_sec), {}, false});
  }
  if (depth < walk->maxDepth) {
    for (const Sub& sub : subfolders) {
      const int fd = openat(dirfd(dir), sub.name.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        QVLogUTF8("The catalogue's scan skipped a folder it cannot open: %s\n", sub.path.toUtf8().constData());
        ++walk->skipped;
        continue;
      }
      ExploreWalkFolder(sub.path, fd, device, depth + 1, progress, walk);
      if (walk->cancelled) break;
    }
  } else if (walk->maxDepth < kExploreMaxDepth) {
    for (const Sub& sub : subfolders) walk->unscanned.append(sub.path);
  } else if (!subfolders.empty()) {
    QVLogUTF8("The catalogue's scan goes no deeper than %d folders: %s\n", kExploreMaxDepth, path.toUtf8().constData());
  }
  closedir(dir);
}

// Moves the first count files of folder itself in the listings' name order to the front of
// files, in that order (the others keep theirs behind them); how many were moved.
size_t ExploreFirstFilesToFront(QVExploreService* service, const QString& folder, size_t count, bool ascending,
                                std::vector<QVCatalogFileStore::Found>* files) {
  std::vector<size_t> own;
  QStringList names;
  for (size_t i = 0; i < files->size(); ++i) {
    if ((*files)[i].folder != folder) continue;
    own.push_back(i);
    names.append((*files)[i].name);
  }
  if (own.empty()) return 0;
  const std::vector<uint32_t> order = ExploreNameOrder(service, names, ascending);
  const size_t moved = std::min(count, order.size());
  std::vector<char> front(files->size(), 0);
  std::vector<QVCatalogFileStore::Found> arranged;
  arranged.reserve(files->size());
  for (size_t k = 0; k < moved; ++k) {
    const size_t i = own[order[k]];
    front[i] = 1;
    arranged.push_back(std::move((*files)[i]));
  }
  for (size_t i = 0; i < files->size(); ++i)
    if (!front[i]) arranged.push_back(std::move((*files)[i]));
  *files = std::move(arranged);
  return moved;
}

// A file the walk did not see may have come since (another writer catalogued it meanwhile, as an
// import does with each photo it places): only a name with no file behind it is gone.
bool ExploreFileStillThere(const QString& folder, const QString& name) {
  struct stat info {};
  return lstat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Gives the removed mark to the photos and videos the catalogue holds in the folders of
// folderIds (path → folder id) whose names are not among those seen there, each announced as
// removed: how many, and the photos among them (id, name).
int ExploreMarkGone(QVCatalogStore& store, const QHash<QString, int64_t>& folderIds,
                    const QHash<int64_t, QSet<QString>>& seen, const QString& changeSource, int* outRemoved,
                    QList<std::pair<int64_t, QString>>* outGonePhotos) {
  constexpr quint8 kKeyOrigin = QVExploreService::kKeyOrigin;
  return store.writer().run(
      [&](sqlite3* db, QVCatalogWriter::Changes& changes) {
        *outRemoved = 0;
        outGonePhotos->clear();
        for (auto folder = folderIds.constBegin(); folder != folderIds.constEnd(); ++folder) {
          QVCatalogStatement list(db,
                                  "SELECT id, name, type FROM item WHERE parent_id = ?1 AND type IN (2, 6, 7) "
                                  "AND (flags & ?2) = 0");
          list.bind(1, folder.value()).bind(2, QVCatalogSchema::kFlagRemoved);
          QList<std::pair<int64_t, int32_t>> gone;
          int result;
          const QSet<QString> names = seen.value(folder.value());
          while ((result = list.step()) == SQLITE_ROW)
            if (!names.contains(list.text(1)) && !ExploreFileStillThere(folder.key(), list.text(1))) {
              gone.append({list.int64(0), list.integer(2)});
              if (list.integer(2) == kExploreItemPhoto) outGonePhotos->append({list.int64(0), list.text(1)});
            }
          if (result != SQLITE_DONE) return result;
          for (const auto& [id, type] : gone) {
            QVCatalogStatement mark(db, "UPDATE item SET flags = flags | ?2, changed_at = ?3 WHERE id = ?1");
            mark.bind(1, id).bind(2, QVCatalogSchema::kFlagRemoved).bind(3, QDateTime::currentSecsSinceEpoch());
            result = mark.run();
            if (result != SQLITE_OK) return result;
            _QVExploreServiceChange change;
            change.kind = _QVExploreServiceChange::kRemoved;
            change.itemType = type;
            change.keys = {QVExploreKey(kKeyOrigin, id)};
            change.source = changeSource;
            changes.append(change);
            ++*outRemoved;
          }
        }
        return SQLITE_OK;
      },
      false);
}

// The folder of id and every catalogued folder below it, by id (the paths are not needed).
int ExploreFolderTree(QVCatalogStore& store, int64_t id, QHash<QString, int64_t>* outFolders) {
  outFolders->clear();
  return store.read([&](sqlite3* db) {
    QVCatalogStatement tree(db,
                            "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION SELECT item.id FROM item JOIN tree "
                            "ON item.parent_id = tree.id WHERE item.type = 1) SELECT id FROM tree");
    tree.bind(1, id);
    int result;
    while ((result = tree.step()) == SQLITE_ROW) outFolders->insert(QString::number(tree.int64(0)), tree.int64(0));
    return result == SQLITE_DONE ? SQLITE_OK : result;
  });
}
}  // namespace

int QVExploreService::rebuildAllChanges() { return gExploreRebuildAllChanges.load(); }

void QVExploreService::setRebuildAllChangesForTesting(int changes) {
  gExploreRebuildAllChanges.store(changes > 0 ? changes : kExploreRebuildAllChanges);
}

int QVExploreService::discoverPhoto(const QVQtPath& path, bool* outFound) {
  if (!outFound || path.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const QFileInfo info(path.path());
  *outFound = info.isFile() && hasPhotoExtension(info.fileName());
  return 0;
}

int QVExploreService::discoverFolder(const QVQtPath& path, QVExploreBaseItem** outFolder) {
  if (outFolder) *outFolder = nullptr;
  if (path.isEmpty() || !path.path().startsWith(QLatin1Char('/'))) return 1005;
  const QFileInfo info(path.path());
  if (!info.isDir()) return 1016;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  int64_t id = 0;
  const QString text = path.path();
  const int rc = store->writer().run([&](sqlite3* db, QVCatalogWriter::Changes& changes) {
    bool made = false;
    int result = QVCatalogTables::ensureCataloguedFolder(db, store.get(), text, QVCatalogSchema::kFlagRoot, &id, &made);
    if (result == SQLITE_OK && made) {
      _QVExploreServiceChange change;
      change.kind = _QVExploreServiceChange::kAdded;
      change.itemType = kExploreItemFolder;
      change.keys = {QVExploreKey(kKeyOrigin, id)};
      changes.append(change);
    }
    return result;
  });
  if (rc != SQLITE_OK) return ExploreCode(rc);
  if (!outFolder) return 0;
  const int read = readFolderCopy(QVExploreKey(kKeyOrigin, id), outFolder);
  // The folder just written and not found again (the file changed under the call): never 0
  // without the folder.
  if (read == 0 && !*outFolder) return 1016;
  return read;
}

// The catalogue previews of a walked root's photos, when a generator is registered and the root
// keeps previews: the removed photos' go, the rewritten ones' are renewed, then the photos are
// offered to the generator, which makes what is missing: every photo after a walk of a tree, the
// new and rewritten ones (written) after a folder's own entries were catalogued again, as after a
// change in a watched folder (the others were offered before: looking each one's previews up
// again for each change would cost a look-up per photo of the folder).
// What a rewrite of a held photo's rows tells the listeners: its file changed (its pictures are
// made again), or only its metadata was read now (its rating and label may come from the file).
// What a rewrite of a held photo tells: its file changed, or marks that may come from the file
// (read from the file for the first time, when the record was given by no one else).
static uint32_t ExploreRewriteHints(const QVCatalogFileStore::Outcome& outcome, bool recordFromFile = true) {
  if (outcome.fileChanged) return _QVExploreServiceChange::kHintFileChanged;
  return _QVExploreServiceChange::kHintUserMetadata |
         (outcome.firstRead && recordFromFile ? _QVExploreServiceChange::kHintFromFile : 0);
}

static void ExploreCatalogPreviews(QVExploreService* service, const QVExploreKey& root,
                                   const std::vector<QVCatalogFileStore::Found>& files,
                                   const std::vector<char>& rewritten, const std::vector<char>* written,
                                   const QList<std::pair<int64_t, QString>>& gone,
                                   const std::function<bool()>& progress) {
  int32_t policy = 0;
  if (service->catalogPreviewPolicy(root, &policy) != 0 || policy == kQVExploreCatalogPreviewPolicyNone) return;
  // The generator is looked up for each photo, so that it can be unregistered during a scan.
  for (const auto& [id, name] : gone) {
    QVRef<QVPhotoLocation> location(
        new QVPhotoLocation(QVExploreKey(QVExploreService::kKeyOrigin, id), QVQtPath(name), false));
    service->withPreviewGenerator(
        [&](IQVExploreCatalogPreviewGenerator* generator) { generator->removePreview(location.get()); });
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (progress && progress()) return;
    const QVCatalogFileStore::Found& found = files[i];
    if (found.type != kExploreItemPhoto || (written && !(*written)[i])) continue;
    const QVQtPath path(found.folder + QLatin1Char('/') + found.name);
    QVExploreKey key;
    if (service->keyFromPath(path, &key) != 0 || !key.isValid()) continue;
    QVRef<QVPhotoLocation> location(new QVPhotoLocation(key, path, false));
    const bool registered = service->withPreviewGenerator([&](IQVExploreCatalogPreviewGenerator* generator) {
      if (rewritten[i]) generator->updatePreview(location.get());
      bool exists = false, keepGoing = true;
      const int rc = generator->createPreview(*location.get(), exists, keepGoing);
      if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    });
    if (!registered) return;
  }
}

int ExploreCatalogFolders(QVExploreService* service, const QList<QVExploreKey>& keys, int32_t mode, int threads,
                          const std::function<bool()>& progress, const QVQtPathFilter* filter,
                          QVExploreService::CatalogCounts* outCounts, const QString& source,
                          const QVExploreService::ExploreParams* first) {
  constexpr quint8 kKeyOrigin = QVExploreService::kKeyOrigin;
  const QString changeSource = source.isEmpty() ? QStringLiteral("cataloger") : source;
  QVExploreService::CatalogCounts counts;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  // The reads of this call stop with the caller's progress (and the service's stop).
  QVCatalogConnection::ScopedCancel cancel(progress);
  for (const QVExploreKey& key : keys) {
    QVQtPath root;
    int32_t type = 0;
    int rc = service->pathFromKey(key, &root, &type);
    if (rc != 0) return rc;
    if (type != kExploreItemFolder) return 1005;
    const QByteArray rootBytes = root.path().toUtf8();
    const int fd = open(rootBytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      if ((mode & QVExploreService::kCatalogGoneFolderEmpties) && (error == ENOENT || error == ENOTDIR)) {
        // Gone from the disk (removed, or renamed away): so are the photos of its tree.
        QHash<QString, int64_t> tree;
        int removed = 0;
        QList<std::pair<int64_t, QString>> gonePhotos;
        rc = ExploreFolderTree(*store, key.identifier(), &tree);
        if (rc == SQLITE_OK) rc = ExploreMarkGone(*store, tree, {}, changeSource, &removed, &gonePhotos);
        if (rc != SQLITE_OK) return ExploreCode(rc);
        counts.removed += removed;
        ExploreCatalogPreviews(service, key, {}, {}, nullptr, gonePhotos, progress);
        continue;
      }
      QVLogUTF8("The catalogue cannot open the folder %s\n", rootBytes.constData());
      return error == ENOENT ? 1016 : 1003;
    }
    struct stat info {};
    fstat(fd, &info);
    ExploreWalk walk;
    walk.filter = filter;
    if ((mode & ~(kExploreRecordsLater | QVExploreService::kCatalogGoneFolderEmpties)) ==
        QVExploreService::kCatalogThisFolderOnly)
      walk.maxDepth = 0;
    const bool recordsLater = mode & kExploreRecordsLater;
    ExploreWalkFolder(root.path(), fd, info.st_dev, 0, progress, &walk);
    if (walk.cancelled) return 1007;
    // The files a listing shows first go first, in their order, and are written alone.
    const size_t firstCount = recordsLater && first && first->firstWritten && first->firstFiles > 0
                                  ? ExploreFirstFilesToFront(service, root.path(), size_t(first->firstFiles),
                                                             !first->firstDescending, &walk.files)
                                  : 0;
    counts.skipped += walk.skipped;
    counts.folders += int(walk.folders.size());

    // The folders first (their ids in a table), then the files in batches. Folders below the
    // depth walked are made known, not scanned.
    QHash<QString, int64_t> folderIds;
    rc = store->writer().run(
        [&](sqlite3* db, QVCatalogWriter::Changes&) {
          for (const QString& folder : walk.folders) {
            int64_t id = 0;
            const int result =
                QVCatalogTables::ensureCataloguedFolder(db, store.get(), folder, QVCatalogSchema::kFlagScanned, &id);
            if (result != SQLITE_OK) return result;
            folderIds.insert(folder, id);
          }
          for (const QString& folder : walk.unscanned) {
            int64_t id = 0;
            int result = QVCatalogTables::ensureFolder(db, store.get(), folder, 0, &id);
            if (result != SQLITE_OK) return result;
            QVCatalogStatement s(db, "UPDATE item SET flags = flags & ~?2 WHERE id = ?1");
            s.bind(1, id).bind(2, QVCatalogSchema::kFlagNotCatalogued | QVCatalogSchema::kFlagRemoved);
            result = s.run();
            if (result != SQLITE_OK) return result;
          }
          return SQLITE_OK;
        },
        false);
    if (rc != SQLITE_OK) return ExploreCode(rc);

    // The files that are new or changed since the last scan have their metadata read on workers
    // of the core's thread pool, a chunk of files at a time just before their batches are
    // written; the others keep their records.
    std::vector<char> needed(walk.files.size(), 1);
    rc = store->read([&](sqlite3* db) {
      for (size_t i = 0; i < walk.files.size(); ++i) {
        bool need = true;
        const int result =
            QVCatalogFileStore::needsWrite(db, folderIds.value(walk.files[i].folder), walk.files[i], &need);
        if (result != SQLITE_OK) return result;
        needed[i] = need;
      }
      return SQLITE_OK;
    });
    if (rc != SQLITE_OK) return ExploreCode(rc);
    // The records of the files from recordsFrom on (a chunk, never the whole folder's).
    std::vector<QVCatalogFileRecord> records;
    size_t recordsFrom = 0;
    const QVCatalogFileRecord noRecord;
    const auto readRecords = [&](size_t from, size_t to) {
      records.assign(to - from, QVCatalogFileRecord());
      recordsFrom = from;
      return QVCatalogReadPool::run(
          to - from, threads,
          [&](size_t k) {
            const size_t i = from + k;
            if (!needed[i] || walk.files[i].type != kExploreItemPhoto) return;
            const QVCatalogFileStore::Found& found = walk.files[i];
            records[k] = QVCatalogFileReader::read(found.folder + QLatin1Char('/') + found.name);
          },
          progress);
    };

    // Raw + JPEG partners by base name, when the walk saw every file of its folders: a file with
    // none is stored without looking one up among the folder's rows (that look-up reads every
    // row of the folder, for each file).
    std::vector<char> partner(walk.files.size(), 1);
    if (!filter || filter->extensions() == QVQtPathFilter().extensions()) {
      const auto baseOf = [](const QVCatalogFileStore::Found& found) {
        const qsizetype dot = found.name.lastIndexOf(QLatin1Char('.'));
        return dot <= 0 ? QString() : found.folder + QLatin1Char('/') + found.name.left(dot).toLower();
      };
      QSet<QString> raws, jpegs;
      for (const QVCatalogFileStore::Found& found : walk.files) {
        const int kind = QVCatalogFunctions::fileType(found.name);
        if (kind == 1) raws.insert(baseOf(found));
        if (kind == 4) jpegs.insert(baseOf(found));
      }
      for (size_t i = 0; i < walk.files.size(); ++i) {
        const int kind = QVCatalogFunctions::fileType(walk.files[i].name);
        const QString base = baseOf(walk.files[i]);
        partner[i] = !base.isEmpty() && ((kind == 1 && jpegs.contains(base)) || (kind == 4 && raws.contains(base)));
      }
    }

    // More changes than listeners take one by one: one "rebuild all" instead.
    const bool rebuildAll = std::count(needed.begin(), needed.end(), 1) > QVExploreService::rebuildAllChanges();
    QHash<int64_t, QSet<QString>> seen;  // folder id → names found
    const size_t batchSize = recordsLater ? kExploreBatchRecordsLater : kExploreBatch;
    std::vector<char> rewritten(walk.files.size(), 0);  // photos whose file changed since the last scan
    std::vector<char> written(walk.files.size(), 0);    // files new or changed since the last scan
    for (size_t at = 0, end = 0; at < walk.files.size(); at = end) {
      if (progress && progress()) return 1007;
      end = std::min(walk.files.size(), at + (at == 0 && firstCount > 0 ? firstCount : batchSize));
      if (!recordsLater && end > recordsFrom + records.size()) {
        if (!readRecords(at, std::min(walk.files.size(), at + std::max(kExploreReadChunk, end - at)))) return 1007;
      }
      int photos = 0, videos = 0, changed = 0;
      QList<QVExploreKey> firstKeys;
      rc = store->writer().run(
          [&](sqlite3* db, QVCatalogWriter::Changes& changes) {
            photos = videos = changed = 0;
            firstKeys.clear();
            QVCatalogFileStore::Batch batch;  // what the job's files share
            std::fill(rewritten.begin() + long(at), rewritten.begin() + long(end), 0);
            std::fill(written.begin() + long(at), written.begin() + long(end), 0);
            for (size_t i = at; i < end; ++i) {
              const QVCatalogFileStore::Found& found = walk.files[i];
              if (found.type == kExploreItemPhoto)
                ++photos;
              else
                ++videos;
              if (!needed[i]) continue;
              QVCatalogFileStore::Outcome outcome;
              const int result = QVCatalogFileStore::store(
                  db, store.get(), folderIds.value(found.folder), found,
                  recordsLater ? noRecord : records[i - recordsFrom], false, &outcome, &batch, recordsLater,
                  partner[i] ? QVCatalogFileStore::Pairing::kLookUp : QVCatalogFileStore::Pairing::kNoPartner);
              if (result != SQLITE_OK) return result;
              if (!outcome.written) continue;
              rewritten[i] = outcome.fileChanged && found.type == kExploreItemPhoto;
              written[i] = 1;
              if (i < firstCount) firstKeys.append(QVExploreKey(kKeyOrigin, outcome.id));
              ++changed;
              _QVExploreServiceChange change;
              change.kind = outcome.isNew ? _QVExploreServiceChange::kAdded : _QVExploreServiceChange::kChanged;
              change.itemType = found.type;
              change.keys = {QVExploreKey(kKeyOrigin, outcome.id)};
              if (!outcome.isNew) change.hints = ExploreRewriteHints(outcome);
              change.source = changeSource;
              if (rebuildAll) continue;
              changes.append(change);
              for (const QString& keyword : outcome.newKeywords)
                changes.append(_QVExploreServiceChange::keywordMade(keyword, changeSource));
            }
            return QVCatalogFileStore::finish(db, store.get(), &batch);
          },
          false);
      if (rc != SQLITE_OK) return ExploreCode(rc);
      if (!firstKeys.isEmpty()) first->firstWritten(firstKeys);
      counts.photos += photos;
      counts.videos += videos;
      counts.changed += changed;
      for (size_t i = at; i < end; ++i) seen[folderIds.value(walk.files[i].folder)].insert(walk.files[i].name);
    }

    if (rebuildAll) {
      rc = store->writer().run([&changeSource](sqlite3*, QVCatalogWriter::Changes& changes) {
        _QVExploreServiceChange change;
        change.kind = _QVExploreServiceChange::kRebuildAll;
        change.source = changeSource;
        changes.append(change);
        return SQLITE_OK;
      });
      if (rc != SQLITE_OK) return ExploreCode(rc);
    }

    // Files the catalogue holds in the walked folders that are gone now get the removed mark.
    int removed = 0;
    QList<std::pair<int64_t, QString>> gonePhotos;
    rc = ExploreMarkGone(*store, folderIds, seen, changeSource, &removed, &gonePhotos);
    if (rc != SQLITE_OK) return ExploreCode(rc);
    counts.removed += removed;
    ExploreCatalogPreviews(service, key, walk.files, rewritten, walk.maxDepth == 0 ? &written : nullptr, gonePhotos,
                           progress);
  }
  if (outCounts) *outCounts = counts;
  return 0;
}

bool QVExploreService::hasCataloguedExtension(const QString& fileName) {
  return hasPhotoExtension(fileName) || ExploreIsVideoName(fileName);
}

int QVExploreService::catalogFolderSync(const QList<QVExploreKey>& keys, int32_t mode, int threads,
                                        const std::function<bool()>& progress, CatalogCounts* outCounts) {
  return ExploreCatalogFolders(this, keys, mode, threads, progress, nullptr, outCounts);
}

int ExploreCatalogFile(const QVQtPath& path, bool force, bool interactive, QVExploreKey* outKey, bool marksFromFile,
                       const QJsonObject* given) {
  *outKey = QVExploreKey();
  struct stat info {};
  const QByteArray bytes = path.path().toUtf8();
  if (lstat(bytes.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return 1016;
  QVCatalogFileStore::Found found;
  found.name = path.filename();
  found.marksFromFile = marksFromFile;
  found.type = QVExploreService::hasPhotoExtension(found.name)
                   ? kExploreItemPhoto
                   : (ExploreIsVideoName(found.name) ? kExploreItemVideo : 0);
  if (!found.type) return 1020;
  if (bytes.size() > QVExploreService::kMaxPathBytes || found.name.toUtf8().size() > QVExploreService::kMaxNameBytes)
    return 1005;
  const qsizetype slash = path.path().lastIndexOf(QLatin1Char('/'));
  found.folder = slash <= 0 ? QStringLiteral("/") : path.path().left(slash);
  found.size = int64_t(info.st_size);
  found.mtime = int64_t(info.st_mtim.tv_sec);
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  // The metadata is read before the writer's job, so that the job stays short.
  // A photo given its record stores that in place of the file's, its marks too.
  if (given && found.type != kExploreItemPhoto) return 1020;
  if (given) found.marksFromFile = true;
  const QVCatalogFileRecord record = given ? QVCatalogFileReader::fromMetadata(path.path(), *given)
                                     : found.type == kExploreItemPhoto ? QVCatalogFileReader::read(path.path())
                                                                       : QVCatalogFileRecord();
  // As an update says it: a record over the limit is not stored (the photo is, without it).
  if (given && record.props.size() > QVExploreService::kMaxMetadataBytes)
    QVLogUTF8("A metadata record of %lld bytes was not stored (the limit is %d)\n",
              static_cast<long long>(record.props.size()), QVExploreService::kMaxMetadataBytes);
  int64_t id = 0;
  const int rc = store->writer().run(
      [&](sqlite3* db, QVCatalogWriter::Changes& changes) {
        int64_t folder = 0;
        int result =
            QVCatalogTables::ensureFolder(db, store.get(), found.folder, QVCatalogSchema::kFlagNotCatalogued, &folder);
        if (result != SQLITE_OK) return result;
        QVCatalogFileStore::Outcome outcome;
        result = QVCatalogFileStore::store(db, store.get(), folder, found, record, force, &outcome);
        if (result != SQLITE_OK) return result;
        id = outcome.id;
        if (!outcome.written) return SQLITE_OK;
        _QVExploreServiceChange change;
        change.kind = outcome.isNew ? _QVExploreServiceChange::kAdded : _QVExploreServiceChange::kChanged;
        change.itemType = found.type;
        change.keys = {QVExploreKey(QVExploreService::kKeyOrigin, id)};
        if (!outcome.isNew) change.hints = ExploreRewriteHints(outcome, !given);
        change.source = QStringLiteral("cataloger");
        changes.append(change);
        for (const QString& keyword : outcome.newKeywords)
          changes.append(_QVExploreServiceChange::keywordMade(keyword, change.source));
        return SQLITE_OK;
      },
      interactive);
  if (rc != SQLITE_OK) return ExploreCode(rc);
  *outKey = QVExploreKey(QVExploreService::kKeyOrigin, id);
  return 0;
}

int QVExploreService::catalogFileSync(const QVQtPath& path, QVExploreKey* outKey) {
  if (!outKey || path.isEmpty()) return 1005;
  return ExploreCatalogFile(path, true, true, outKey);
}

int QVExploreService::readFileMetadataSync(const QVQtPath& path, QVExploreKey* outKey) {
  if (!outKey || path.isEmpty()) return 1005;
  return ExploreCatalogFile(path, true, true, outKey, true);
}

int ExploreAddTestPhoto(QVCatalogStore& store, const QString& path) {
  return store.writer().run([&](sqlite3* db, QVCatalogWriter::Changes&) {
    int64_t id = 0;
    int result = QVCatalogTables::ensureFile(db, &store, path, kExploreItemPhoto, 0, &id);
    if (result != SQLITE_OK) return result;
    QVCatalogStatement s(db, "UPDATE item SET type = 2, flags = flags & ~?2 WHERE id = ?1");
    s.bind(1, id).bind(2, QVCatalogSchema::kFlagNotCatalogued | QVCatalogSchema::kFlagRemoved);
    result = s.run();
    if (result != SQLITE_OK) return result;
    QVCatalogStatement media(db, "INSERT OR IGNORE INTO photo (item_id) VALUES (?1)");
    media.bind(1, id);
    return media.run();
  });
}

void QVExploreService::addPhotoForTesting(const QVQtPath& path) {
  {
    std::unique_lock<std::shared_mutex> hold(TheExploreState().lock);
    TheExploreState().testPhotos.append(path.path());
  }
  if (std::shared_ptr<QVCatalogStore> store = ExploreStore()) ExploreAddTestPhoto(*store, path.path());
}

QStringList QVExploreService::updatedPathsForTesting() const {
  std::shared_lock<std::shared_mutex> read(fLock);
  return fUpdatedPaths;
}

int QVExploreService::catalogFilesSync(const QList<QVQtPath>& paths, const std::function<bool()>& progress) {
  for (const QVQtPath& path : paths) {
    if (progress && progress()) return 1007;
    QVExploreKey key;
    const int rc = catalogFileSync(path, &key);
    if (rc != 0) return rc;
  }
  return 0;
}

namespace {

int ExploreDiscoverFile(QVExploreService* service, const QVQtPath& path, bool video, const QJsonObject* record,
                        QVExploreBaseItem** outItem, bool* outAdded) {
  if (!outItem || !outAdded || path.isEmpty()) return 1005;
  *outItem = nullptr;
  *outAdded = false;
  const QString name = path.filename();
  if (video ? !ExploreIsVideoName(name) : !QVExploreService::hasPhotoExtension(name)) return 1020;
  QVExploreKey key;
  bool held = false;
  int rc = service->keyFromPath(path, &key);
  if (rc == 0) {
    QVExploreBaseItem* before = nullptr;
    rc = service->readCopy(key, 0, &before);
    held = before != nullptr;
    if (before) before->Release();
  }
  if (rc == 0) rc = record ? ExploreCatalogFile(path, true, true, &key, false, record) : service->catalogFileSync(path, &key);
  if (rc == 0) rc = service->readCopy(key, 0, outItem);
  *outAdded = rc == 0 && !held;
  return rc;
}

}  // namespace

int QVExploreService::discoverPhoto(const QVQtPath& path, QVExploreBaseItem** outItem, bool* outAdded) {
  return ExploreDiscoverFile(this, path, false, nullptr, outItem, outAdded);
}

int QVExploreService::discoverPhoto(const QVQtPath& path, const QJsonObject& record, QVExploreBaseItem** outItem,
                                    bool* outAdded) {
  return ExploreDiscoverFile(this, path, false, &record, outItem, outAdded);
}

int QVExploreService::discoverVideo(const QVQtPath& path, QVExploreBaseItem** outItem, bool* outAdded) {
  return ExploreDiscoverFile(this, path, true, nullptr, outItem, outAdded);
}

int QVExploreService::extractFileMetadata(const QVQtPath& path, QJsonObject* outRecord) {
  if (!outRecord || path.isEmpty()) return 1005;
  *outRecord = QJsonObject();
  const QVCatalogFileRecord record = QVCatalogFileReader::read(path.path());
  if (!record.read) return 1020;
  *outRecord = QJsonDocument::fromJson(record.props).object();
  return 0;
}

int QVExploreService::upgradePhoto(const QVExploreKey& key, int32_t format) const {
  if (!key.isValid()) return 1005;
  (void)format;  // format 1 is the current one: nothing to do
  return 0;
}
