// The import job's byte moves: the working copy made under a private temporary name on the
// destination's volume (its size checked against the source's, synced; a batch's several at
// once), renamed into place under a free name, catalogued with the import's metadata, capture
// date and develop preset; the backup made the same way from the placed file. The source is only
// ever read; a camera's file, which the source manager has already transferred into a private
// file of its own, is linked in as the working file instead of being written again.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdio.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "BRCaptureDateBase.h"
#include "BRImportJob.h"
#include "BRImportJobItem.h"
#include "BRImportParams.h"
#include "HMConstants.h"
#include "PCScratchDoc.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtBrowseUtils.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

QString TrTransfer(const char* text) { return QCoreApplication::translate("BRImportJob", text); }

constexpr size_t kChunk = size_t(1) << 20;
// The working folder's place-holder: it keeps the folder while files come and go, and its
// removal through the core removes the folder.
constexpr const char* kWorkingHolder = "working";

// Writes all of bytes to fd: 0 or errno.
int WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += n;
    count -= size_t(n);
  }
  return 0;
}

// A free name adds " N" to the stem: a name cut to its length (a generated one may be) would pass
// the file system's limit with it, so its stem is cut to leave the room.
QString RoomForCounter(const QString& name) {
  constexpr int kCounterRoom = 12;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  QString stem = dot > 0 ? name.left(dot) : name;
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  while (stem.size() > 1 && QFile::encodeName(stem + extension).size() + kCounterRoom > NAME_MAX) {
    stem.chop(1);
    if (!stem.isEmpty() && stem.back().isHighSurrogate()) stem.chop(1);
  }
  return stem + extension;
}

}  // namespace

qint64 BRImportJob::freeBytes(const QString& folder) const {
  if (fFreeBytes) return fFreeBytes(folder);
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(folder, true)));
  uint64_t bytes = 0;
  if (!url || QVFileMgrGetBytesFreeFromPath(url.get(), &bytes) != 0) return -1;
  return qint64(bytes);
}

int BRImportJob::reserveWorkingFile(const QVQtPath& from, const QVQtPath& folder, qint64 size, qint64 pending,
                                    QVQtPath& temporary) {
  temporary = QVQtPath();
  const qint64 free = freeBytes(folder.path());
  if (free >= 0 && free - pending < size) return 1079;
  return workingFile(folder, legalName(from.filename()), temporary);
}

int BRImportJob::copyIntoWorkingFile(const QVQtPath& from, const QVQtPath& temporary, bool batched) const {
  const int in = ::open(QFile::encodeName(from.path()).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) {
    const int rc = errno;
    return sourceLost(from) ? 1050 : rc;
  }
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return EINVAL;
  }
  const QByteArray to = QFile::encodeName(temporary.path());
  const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    const int rc = errno;
    ::close(in);
    return rc;
  }
  std::vector<char> buffer(kChunk);
  qint64 copied = 0;
  int rc = 0;
  while (rc == 0) {
    if (cancelled()) {
      rc = 1007;
      break;
    }
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      rc = errno;
      if (sourceLost(from)) rc = 1050;
      break;
    }
    if (n == 0) break;
    rc = WriteAll(out, buffer.data(), size_t(n));
    // The disk starts writing each chunk while the next is read, so the sync below waits only
    // for the last ones.
    if (rc == 0) ::sync_file_range(out, copied, n, SYNC_FILE_RANGE_WRITE);
    copied += n;
  }
  // The copy reaches the disk before it can take its name: synced now, or written out now and
  // synced with its batch.
  if (rc == 0 && !batched && ::fsync(out) != 0) rc = errno;
  if (rc == 0 && batched &&
      ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
    rc = errno;
  if (::close(out) != 0 && rc == 0) rc = errno;
  ::close(in);
  // What reached the disk must be the whole source as it was opened.
  if (rc == 0 && (copied != qint64(st.st_size) || QFileInfo(temporary.path()).size() != copied))
    rc = sourceLost(from) ? 1050 : EIO;
  if (rc == ENOSPC || rc == EDQUOT) rc = 1079;
  if (rc != 0) ::unlink(to.constData());
  return rc;
}

int BRImportJob::linkIntoWorkingFile(const QVQtPath& from, const QVQtPath& temporary, bool batched) const {
  const QByteArray source = QFile::encodeName(from.path());
  const QByteArray to = QFile::encodeName(temporary.path());
  // The permissions a new working file gets (0644 less the umask), as the system gives them.
  int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  struct stat made {};
  int rc = ::fstat(fd, &made) == 0 ? 0 : errno;
  ::close(fd);
  ::unlink(to.constData());
  if (rc != 0) return rc;
  if (::link(source.constData(), to.constData()) != 0) return errno;
  fd = ::open(to.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0)
    rc = errno;
  else if (!S_ISREG(st.st_mode))
    rc = EINVAL;
  else if (::fchmod(fd, made.st_mode & 07777) != 0)
    rc = errno;
  // On the disk before it can take its name, as a copy: synced now, or with its batch.
  if (rc == 0 && !batched && ::fsync(fd) != 0) rc = errno;
  if (rc == 0 && batched &&
      ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
    rc = errno;
  if (fd >= 0) ::close(fd);
  if (rc != 0) ::unlink(to.constData());
  return rc;
}

int BRImportJob::copyToTemporary(const QVQtPath& from, const QVQtPath& folder, qint64 size, QVQtPath& temporary) {
  int rc = reserveWorkingFile(from, folder, size, 0, temporary);
  if (rc == 0 && (rc = copyIntoWorkingFile(from, temporary)) != 0) temporary = QVQtPath();
  return rc;
}

std::unique_ptr<BRImportJob::CopyRun> BRImportJob::startCopies(const QList<BRImportJobItem*>& items) const {
  auto run = std::make_unique<CopyRun>();
  run->items = items;
  run->codes.assign(size_t(items.size()), 0);
  CopyRun* copies = run.get();
  // Several files written and synced at once: the file system commits their flushes together.
  const int writers = std::min<int>(kCopyWriters, int(items.size()));
  for (int w = 0; w < writers; ++w)
    run->writers.emplace_back([this, copies] {
      // The items are only read here (at, never the detaching operator[]).
      for (int i = copies->next++; i < copies->items.size(); i = copies->next++) {
        const BRImportJobItem* item = copies->items.at(i);
        copies->codes[size_t(i)] =
            item->sourceIsPrivateCopy && linkIntoWorkingFile(item->sourcePath, item->workingPath, true) == 0
                ? 0
                : copyIntoWorkingFile(item->sourcePath, item->workingPath, true);
      }
    });
  return run;
}

void BRImportJob::finishCopies(CopyRun& run) {
  for (std::thread& writer : run.writers) writer.join();
  run.writers.clear();
  // One sync of each file system the batch's copies are on (their working folders).
  std::vector<std::pair<dev_t, int>> synced;  // device, its sync's code
  for (int i = 0; i < run.items.size(); ++i) {
    if (run.codes[size_t(i)] != 0) continue;
    const QByteArray working = QFile::encodeName(run.items.at(i)->workingPath.path());
    struct stat st {};
    int rc = ::stat(working.constData(), &st) == 0 ? 0 : errno;
    if (rc == 0) {
      const auto done = std::find_if(synced.begin(), synced.end(), [&](const auto& d) { return d.first == st.st_dev; });
      if (done != synced.end()) {
        rc = done->second;
      } else {
        const int fd = ::open(working.constData(), O_RDONLY | O_CLOEXEC);
        rc = fd < 0 ? errno : (::syncfs(fd) == 0 ? 0 : errno);
        if (fd >= 0) ::close(fd);
        synced.emplace_back(st.st_dev, rc);
      }
    }
    if (rc == 0) continue;
    run.codes[size_t(i)] = rc == ENOSPC || rc == EDQUOT ? 1079 : rc;
    ::unlink(working.constData());
  }
}

int BRImportJob::workingFile(const QVQtPath& folder, const QString& name, QVQtPath& out) {
  struct stat st {};
  if (::stat(QFile::encodeName(folder.path()).constData(), &st) != 0) return errno;
  QString& working = fWorkingFolders[qulonglong(st.st_dev)];
  if (working.isEmpty() || !QFileInfo(working).isDir()) {
    QVQtCF::Ref<CFURLRef> onVolume(QVQtPathUtils::createURL(QVQtPath(folder.path(), true)));
    QVQtCF::Ref<CFStringRef> holder(QVQtCF::createString(QLatin1String(kWorkingHolder)));
    QVQtCF::Ref<CFURLRef> holderURL;
    const int rc = onVolume && holder ? QVFileMgrCreateUniqueFileNameTemp(onVolume.get(), holder.get(), nullptr, holderURL.out())
                                      : ENOENT;
    if (rc != 0 || !holderURL) return rc ? rc : ENOENT;
    const QString holderPath = QVQtPathUtils::pathFromURL(holderURL.get());
    const int made = ::open(QFile::encodeName(holderPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made < 0) {
      const int error = errno;
      QVFileMgrDeleteFile(holderURL.get());
      return error;
    }
    ::close(made);
    working = QFileInfo(holderPath).absolutePath();
  }
  // The folder is the job's own: a counter keeps its files apart.
  out = QVQtPath(working + QStringLiteral("/%1-%2").arg(++fWorkingFiles).arg(name));
  return 0;
}

void BRImportJob::removeWorkingFolders() {
  for (const QString& working : std::as_const(fWorkingFolders)) {
    if (working.isEmpty()) continue;
    const QDir dir(working);
    for (const QString& left : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
      if (left != QLatin1String(kWorkingHolder)) QFile::remove(dir.filePath(left));
    // The place-holder leaves through the core, which removes the folder and its note.
    QVQtCF::Ref<CFURLRef> holder(QVQtPathUtils::createURL(QVQtPath(dir.filePath(QLatin1String(kWorkingHolder)))));
    if (holder) QVFileMgrDeleteFile(holder.get());
  }
  fWorkingFolders.clear();
}

int BRImportJob::placeFile(const QVQtPath& temporary, const QVQtPath& folder, const QString& name, QString& outName) {
  if (temporary.path().isEmpty() || folder.path().isEmpty() || name.isEmpty()) return 1002;
  // The free names beside a taken one are made from a stem with room for their counter.
  const QString stem = RoomForCounter(name);
  QString to = folder.path() + QLatin1Char('/') + name;
  const QByteArray from = QFile::encodeName(temporary.path());
  for (int attempt = 0; attempt < 100; ++attempt) {
    // A rename that never replaces: the working copy reaches its place whole or not at all.
    int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(to).constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (rc == EINVAL || rc == ENOSYS) {
      // A file system without that rename: a link (which never replaces) and the working name
      // unlinked.
      rc = ::link(from.constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
      if (rc == 0) ::unlink(from.constData());
    }
    if (rc == 0) {
      outName = QFileInfo(to).fileName();
      return 0;
    }
    // Never over a file that is there: a free name beside it instead.
    if (rc != EEXIST && rc != 516) return rc;
    to = QVQtPathUtils::createPathWithUniqueName(folder, stem, true).path();
    if (to.isEmpty()) return 1002;
  }
  return EEXIST;
}

int BRImportJob::saveToTempLocation(BRImportJobItem* item) {
  if (item->sourcePath.isEmpty()) return 1005;
  if (sourceLost(item->sourcePath)) return 1050;
  const int rc = copyToTemporary(item->sourcePath, item->destinationRoot, item->getSize(), item->workingPath);
  if (rc == 1079) addError(TrTransfer("Destination %1 is out of space.").arg(item->destinationRoot.path()), 1079, 3);
  return rc;
}

int BRImportJob::extractMetadata(BRImportJobItem* item) {
  item->metadata = QJsonObject();
  if (!fCatalogue || !QVExploreService::sRunning.load()) return 0;
  QJsonObject record;
  // A file the cataloguer cannot read keeps no metadata; it is imported all the same.
  if (fCatalogue->extractFileMetadata(item->workingPath, &record) == 0) item->metadata = record;
  return 0;
}

int BRImportJob::assignMetadata(BRImportJobItem* item) {
  QVExploreMetadataProperties* import = fParams->metadata();
  const int type = fParams->captureDateAdjustmentType;
  // A file the cataloguer could not read still takes the import's own fields.
  if ((item->metadata.isEmpty() && !import) || (!import && type == 0)) return 0;
  QVRef<QVExploreMetadataProperties> record(new QVExploreMetadataProperties());
  record->fromJson(item->metadata);
  if (import) {
    QVExploreMetadataLocker locked(import);
    // The photo's own keywords survive the merge; the import's are added to them.
    QStringList keywords = record->keywords(), hierarchical = record->hierarchicalKeywords();
    const bool ownRating = record->hasRating();
    const int32_t rating = record->rating();
    record->mergeLocked(import, false, false);
    // A rating the import gives counts from 0 to 5 (-1: none given): any other leaves the photo's.
    if (import->hasRating() && (import->rating() < 0 || import->rating() > 5))
      record->setRating(ownRating ? rating : QVExploreMetadataProperties::kInvalidRating, ownRating);
    for (const QString& keyword : import->keywords())
      if (!keywords.contains(keyword)) keywords << keyword;
    for (const QString& keyword : import->hierarchicalKeywords())
      if (!hierarchical.contains(keyword)) hierarchical << keyword;
    if (!keywords.isEmpty()) record->setKeywords(keywords);
    if (!hierarchical.isEmpty()) record->setHierarchicalKeywords(hierarchical);
  }
  QDateTime date;
  if (type == 1) {
    date = fParams->specificCaptureDate;
  } else if (type == 2) {
    date = BRCaptureDateBase::getDateTimeWithTimeZoneChanges(fParams->timeZoneAdjustment, record->captureDate());
  } else if (type == 3) {
    const int rc = item->workingPath.created(date);
    if (rc != 0) return rc;
  }
  if (date.isValid()) record->setCaptureDate(date);
  item->metadata = record->toJson(true);
  item->metadataAssigned = true;
  return 0;
}

int BRImportJob::assignDevelopSettings(QVExploreBaseItem* photo) {
  auto* media = dynamic_cast<QVExplorePhoto*>(photo);
  QVNDService* presets = QVNDService::sharedInstance();
  if (fParams->presetId.empty() || !media || !presets) return 0;
  QVNDPresetWrapper* found = nullptr;
  int rc = presets->getPresetCopy(QString::fromStdString(fParams->presetId), found);
  QVRef<QVNDPresetWrapper> preset(found);
  if (rc != 0) return rc;
  // A preset deleted since it was chosen: the photos come in without one, said once a job.
  if (!preset || preset->data().isEmpty()) {
    if (!fMissingPresetSaid.exchange(true))
      QVLogUTF8("Import: the develop preset %s is not stored; the photos are imported without one.\n",
                fParams->presetId.c_str());
    return 0;
  }
  const QString key = preset->pluginIDs().isEmpty() ? HMConstants::currentNDESettingsKey() : preset->pluginIDs().first();
  // A photo that came with settings of its own (a sidecar's) keeps them.
  QVNDPresetWrapper* own = nullptr;
  presets->getSettingForPhotoCopy(media->guid(), key, false, own);
  QVRef<QVNDPresetWrapper> held(own);
  if (own && !own->data().isEmpty()) return 0;
  QByteArray archive;
  if ((rc = PCPhotoSettingsFromPreset(media->guid(), preset->data(), archive)) != 0) return rc;
  QVRef<QVNDPresetWrapper> settings(new QVNDPresetWrapper(archive, media->guid()));
  settings->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  settings->setPluginIDs({HMConstants::currentNDESettingsKey()});
  settings->setFactory(false);
  settings->setVisibleToUser(false);
  return presets->setSettingForPhoto(media->guid(), key, settings.get(), false, true, QString());
}

int BRImportJob::catalogue(const QVQtPath& path, BRImportJobItem* item, bool backup) {
  if (!fCatalogue || !QVExploreService::sRunning.load()) return 0;
  QVExploreBaseItem* photo = nullptr;
  bool added = false;
  const bool isPhoto = QVExploreService::hasPhotoExtension(path.filename());
  // What the import changed of a photo's metadata is its catalogue record from the start (one
  // write: its fields, keywords, capture date and marks).
  const int rc = !isPhoto                 ? fCatalogue->discoverVideo(path, &photo, &added)
                 : item->metadataAssigned ? fCatalogue->discoverPhoto(path, item->metadata, &photo, &added)
                                          : fCatalogue->discoverPhoto(path, &photo, &added);
  if (rc != 0) return rc;
  if (!photo) return 1002;
  // A video's record is written once it is catalogued.
  if (item->metadataAssigned && !isPhoto) {
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(photo)) {
      {
        QVExploreItemLocker lock(media);
        media->setMetadata(item->metadata);
        QVRef<QVExploreMetadataProperties> record(media->metadataCopy());
        if (record && record->captureDate().isValid()) media->setCaptureDate(record->captureDate());
        // The marks are the catalogue's own fields: the import's rating and label become them.
        if (QVExploreMetadataProperties* import = fParams->metadata()) {
          QVExploreMetadataLocker locked(import);
          if (import->hasRating() && import->rating() >= 0 && import->rating() <= 5) media->setRating(import->rating());
          if (import->hasLabel()) {
            const QList<std::pair<QString, QString>> colors = QVQtBrowseUtils::supportedColorList();
            for (int i = 0; i < colors.size(); ++i)
              if (colors.at(i).first.compare(import->label(), Qt::CaseInsensitive) == 0) media->setLabel(i + 1);
          }
        }
      }
      // The catalogue's record only: the file is not rewritten by the import (a rewrite would
      // also have the file read again, and the record would lose what the file does not hold).
      const int updated = fCatalogue->update(media, 0, QStringLiteral("SmartImport"));
      if (updated != 0) {
        photo->Release();
        return updated;
      }
    }
  }
  // The photo is in place and catalogued: a preset that cannot become its settings leaves it
  // without them rather than counting it as not imported (said once a job).
  if (const int developed = assignDevelopSettings(photo); developed != 0 && !fDevelopFailureSaid.exchange(true))
    QVLogUTF8("Import: the develop preset %s could not be applied (%d); the photos are imported without it.\n",
              fParams->presetId.c_str(), developed);
  if (backup)
    item->setBackupPhoto(photo);
  else
    item->setDestinationPhoto(photo);
  photo->Release();
  return 0;
}

int BRImportJob::saveToDestination(BRImportJobItem* item) {
  QString placed;
  int rc = placeFile(item->workingPath, item->destinationFolder, item->name, placed);
  if (rc == ENOSPC) {
    addError(TrTransfer("Destination %1 is out of space.").arg(item->destinationRoot.path()), 1079, 3);
    rc = 1079;
  }
  if (rc != 0) {
    // Only the working file goes: its folder serves the items after it.
    QFile::remove(item->workingPath.path());
    return rc;
  }
  if (placed != item->name)
    QVLog(CFSTR("%@"), QVQtCF::Ref<CFStringRef>(QVQtCF::createString(
                           TrTransfer("Import name conflict. %1 was renamed to %2.").arg(item->name, placed) +
                           QLatin1Char('\n')))
                           .get());
  item->destinationName = placed;
  item->makeDestinationPath(item->destination);
  item->workingPath = item->destination;
  copySidecars(item, item->destination.path());
  return catalogue(item->destination, item, false);
}

void BRImportJob::copySidecars(const BRImportJobItem* item, const QString& placed) {
  // A camera's transfer comes alone (the device's listing has no sidecars), and the folder it
  // lies in holds the import's other transfers: nothing to look for there.
  if (item->sourcePath.isEmpty() || item->sourceIsPrivateCopy) return;
  const QFileInfo source(item->sourcePath.path());
  const QFileInfo target(placed);
  const QDir folder = source.dir();
  const QStringList found =
      folder.entryList({source.completeBaseName() + QStringLiteral(".xmp")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive) +
      folder.entryList({source.completeBaseName() + QStringLiteral(".XMP")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
  for (const QString& name : found) {
    const QString copy = target.dir().filePath(target.completeBaseName() + QLatin1Char('.') + QFileInfo(name).suffix());
    // QFile::copy never replaces a file: a sidecar already there stays the one it was.
    if (!QFile::copy(folder.filePath(name), copy))
      QVLogUTF8("Import: the sidecar %s was not copied to %s (taken, or not writable).\n",
                QFile::encodeName(name).constData(), QFile::encodeName(copy).constData());
  }
}

int BRImportJob::saveToBackup(BRImportJobItem* item) {
  QVQtPath target;
  item->makeBackupPath(target);
  if (target.isEmpty()) return 0;
  QVQtPath temporary;
  int rc = copyToTemporary(item->destination, item->backupFolder, QFileInfo(item->destination.path()).size(), temporary);
  if (rc == 1079) {
    addError(TrTransfer("Backup %1 is out of space.").arg(item->backupRoot.path()), 1079, 2);
    return rc;
  }
  // The backup's copy, too, reached the disk before it takes its name.
  if (rc != 0) return rc;
  const QString wanted = target.filename();
  QString placed;
  rc = placeFile(temporary, item->backupFolder, wanted, placed);
  if (rc != 0) {
    QFile::remove(temporary.path());
    return rc;
  }
  if (placed != wanted)
    QVLog(CFSTR("%@"), QVQtCF::Ref<CFStringRef>(QVQtCF::createString(
                           TrTransfer("Import name conflict during backup. %1 was renamed to %2.").arg(item->name, placed) +
                           QLatin1Char('\n')))
                           .get());
  item->backupName = placed;
  QVQtPath backup;
  item->makeBackupPath(backup);
  // The backup is whole only with the photo's sidecars beside it, under its backup name.
  copySidecars(item, backup.path());
  return catalogue(backup, item, true);
}
