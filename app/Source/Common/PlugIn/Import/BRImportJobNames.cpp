// The import job's destination and backup folders (generated subfolders made level by level,
// each once per job), the items' file names and the date folders.
#include <CoreFoundation/CFURL.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "BRImportJob.h"
#include "BRImportJobItem.h"
#include "BRImportParams.h"
#include "HMRenameRules.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreVideo.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtCF.h"

QString BRImportJob::legalName(const QString& name) {
  QString text = name;
  // Slashes go before the leading dots, so a name cannot act as a path or be hidden: "..a/b.jpg"
  // reaches the file manager as "a-b.jpg". An empty result is possible (a name of dots alone, for
  // one), so callers test for it.
  text.replace(QLatin1Char('/'), QLatin1Char('-'));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  while (text.startsWith(QLatin1Char('.'))) text.remove(0, 1);
  QVQtCF::Ref<CFStringRef> raw(QVQtCF::createString(text));
  QVQtCF::Ref<CFStringRef> legal(QVFileMgrCreateLegalFileName(raw.get()));
  return legal ? QVQtCF::toQString(legal.get()) : QString();
}

QVExploreBaseItem* BRImportJob::createContextPhoto(const BRImportJobItem* item, const QDateTime& date) const {
  // The record's path is the bare file name, not the place on the source. An extension that is not
  // a photo's makes the item a video.
  const QVQtPath path(item->sourceName.isEmpty() ? item->name : item->sourceName);
  QVExploreMediaItem* photo = nullptr;
  if (QVExploreService::hasPhotoExtension(path.filename()))
    photo = new QVExplorePhoto();
  else
    photo = new QVExploreVideo();
  photo->setPath(path);
  photo->setName(path.filename());
  photo->setMetadata(item->metadata);
  if (date.isValid()) photo->setModifiedTime(date.toSecsSinceEpoch());
  photo->setFileSize(item->getSize());
  return photo;
}

int BRImportJob::generateDestinationPath(BRImportJobItem* item) {
  HMRenameRules* rules = fParams->generateSubfolders();
  // A template of spaces alone counts as no template: the item then goes straight into the root.
  const bool generate = rules && rules->enabled() && !rules->rename().trimmed().isEmpty();
  if (generate) {
    QVQtPath folder;
    const int rc = generateDestSubfolder(fFolderEngine, item, item->destinationRoot, folder);
    if (rc != 0) {
      // 1007 is a cancel, passed on without a log entry here and in the steps below. On any code
      // destinationFolder keeps its old value, though levels may already have been made on the
      // disk.
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
    item->destinationFolder = folder;
  } else {
    item->destinationFolder = item->destinationRoot;
  }
  if (!fParams->backupEnable || item->backupRoot.isEmpty()) return 0;
  if (!generate) {
    item->backupFolder = item->backupRoot;
    return 0;
  }
  QVQtPath folder;
  // The backup tree has an engine of its own because generateDestSubfolder advances the engine it
  // is given: with a shared one, each item would advance it twice and the two trees could differ.
  const int rc = generateDestSubfolder(fBackupFolderEngine, item, item->backupRoot, folder);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  item->backupFolder = folder;
  return 0;
}

bool BRImportJob::needsCreationTime(const BRImportJobItem* item) {
  // Without metadata the creation time is not asked for, and createRenameContext falls back to the
  // item's sourceDate.
  if (item->metadata.isEmpty() || item->sourcePath.isEmpty()) return false;
  QVRef<QVExploreMetadataProperties> record(new QVExploreMetadataProperties());
  record->fromJson(item->metadata);
  return record->captureDate().isNull();
}

int BRImportJob::createRenameContext(BRImportJobItem* item, HMRenameEngine::RenameEngineContext& context,
                                     const QDateTime& created) const {
  QVExploreBaseItem* photo = createContextPhoto(item, created.isValid() ? created : item->sourceDate);
  context.setPhoto(photo);
  // Gives back the reference createContextPhoto returned; from here the photo lives by the
  // context's hold on it.
  photo->Release();
  return 0;
}

int BRImportJob::generateDestSubfolder(HMRenameEngine& engine, BRImportJobItem* item, const QVQtPath& base,
                                       QVQtPath& result) {
  const QString pattern = fParams->generateSubfolders()->rename();
  QDateTime created;
  // Read before the engine is used, so a failure here leaves the engine where it was.
  if (needsCreationTime(item)) {
    const int rc = item->sourcePath.created(created);
    if (rc != 0) {
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
  }
  HMRenameEngine::RenameEngineContext context;
  createRenameContext(item, context, created);
  QVQtPath relative;
  const int rc = engine.processPath(pattern, relative, context);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  // Never a folder made relative to wherever the program runs: no base, no result.
  result = base.isEmpty() ? QVQtPath() : QVQtPath(base.path(), true).append(relative.path(), true);
  if (!base.isEmpty()) {
    QVQtPath level(base.path(), true);
    // Levels are made from the top down, as mkdir makes one folder at a time: for base /P and
    // relative 2024/05, first /P/2024, then /P/2024/05. The base itself is not made here. Full
    // paths are the keys of fKnownSubfolders, so the destination and backup trees can share it.
    for (const QString& name : relative.split()) {
      level.append(name, true);
      if (fKnownSubfolders.contains(level.path())) continue;
      const QString folder = QDir::toNativeSeparators(level.path());
      // The path goes in as an argument, never as format text, so a "%" in it is logged as it is.
      if (!QDir(folder).exists() && !QDir().mkdir(folder))
        QVLogUTF8("Import: Creating subfolder failed. May not be fatal.  %s.\n", QFile::encodeName(folder).constData());
      // Known from now on, made or not: each level costs one look at the disk per job.
      fKnownSubfolders.insert(level.path(), true);
    }
  }
  // Advanced whatever processPath returned, so an item the engine gave a code for still uses up
  // its turn.
  engine.advance();
  if (result.isEmpty()) {
    QVLogEvent(1001, __FILE__, __LINE__);
    return 1001;
  }
  return rc;
}

int BRImportJob::generateName(BRImportJobItem* item) {
  HMRenameRules* rules = fParams->renameRules();
  if (!rules->enabled()) {
    item->name = legalName(item->sourceName.isEmpty() ? item->name : item->sourceName);
    if (item->name.isEmpty()) {
      QVLogEvent(1001, __FILE__, __LINE__);
      return 1001;
    }
    return 0;
  }
  QString extension = QVQtPath(item->sourceName).suffix();
  HMRenameEngine::RenameEngineContext context;
  context.maxLength = 250;
  QDateTime created;
  if (needsCreationTime(item)) {
    const int read = item->sourcePath.created(created);
    if (read != 0) {
      if (read != 1007) QVLogEvent(read, __FILE__, __LINE__);
      return read;
    }
  }
  // A raw file and its JPEG (one shot, two files of one name) share the new name and its number.
  const QFileInfo source(item->sourcePath.isEmpty() ? item->sourceName : item->sourcePath.path());
  // The key keeps the folder as it is and lowers the name: /C/IMG_1.CR3 and /C/img_1.JPG both give
  // "/C/img_1", while the same name in another folder is another shot.
  const QString shot = source.path() + QLatin1Char('/') + source.completeBaseName().toLower();
  // A base found here skips both process and advance, which is how the second file of a shot takes
  // no new number.
  QString base = fShotBases.value(shot);
  int rc = 0;
  if (base.isEmpty()) {
    createRenameContext(item, context, created);
    rc = fNameEngine.process(rules->rename(), base, context);
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    fNameEngine.advance();
    // An empty base is not kept, so the shot's other file asks the engine again.
    if (!base.isEmpty()) fShotBases.insert(shot, base);
  }
  if (rules->capitalizeExtension()) extension = extension.toUpper();
  // Both strings go into one arg call: the lowest marker takes the base, the next the extension,
  // and a "%1" inside the base stays plain text. With two chained calls it could be replaced.
  QString name = legalName(QStringLiteral("%1.%3").arg(base, extension));
  // A template that gives this photo no name of its own ("", dots alone): it keeps its own name
  // made legal, and the others are renamed.
  if (QString(base).remove(QLatin1Char('.')).trimmed().isEmpty() || name.isEmpty()) {
    name = legalName(item->sourceName.isEmpty() ? item->name : item->sourceName);
    QVLogUTF8("Import: the naming template gives %s no name; it keeps its own.\n", name.toUtf8().constData());
    if (name.isEmpty()) {
      QVLogEvent(1001, __FILE__, __LINE__);
      return 1001;
    }
    // The item has a usable name now, so the engine's code is dropped; otherwise that code is
    // returned along with the new name.
    rc = 0;
  }
  item->name = name;
  return rc;
}

int BRImportJob::makeFolderWithDate(const QDateTime& date, const QString& format, QVQtPath& path) {
  // The path grows by this level even when making the folder fails afterwards.
  path.append(date.toString(format), true);
  if (fDateFolders.contains(path.path())) return 0;
  // A file in the folder's place is no folder: its creation fails and says why.
  if (!QFileInfo(path.path()).isDir()) {
    QVQtCF::Ref<CFURLRef> url(QVFileMgrCreateFileSystemRepresentation(QFile::encodeName(path.path()).constData(), true));
    const int rc = QVFileMgrCreateDirectory(url.get());
    if (rc != 0) {
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
  }
  // Noted after success alone, so a folder that failed is tried again for the next item, unlike
  // the levels in fKnownSubfolders.
  fDateFolders.insert(path.path());
  return 0;
}

namespace {

// The item's capture date, else its source file's creation time: 0, or the read's code.
int DateOf(const BRImportJobItem* item, QDateTime& date) {
  date = QDateTime();
  if (!item->metadata.isEmpty()) {
    QVRef<QVExploreMetadataProperties> record(new QVExploreMetadataProperties());
    record->fromJson(item->metadata);
    date = record->captureDate();
  }
  // An item without any metadata is dated by its file here too, which needsCreationTime would
  // refuse. With no source path the result is 0 and a null date, so callers must test the date as
  // well as the code.
  if (date.isNull() && !item->sourcePath.isEmpty()) return item->sourcePath.created(date);
  return 0;
}

}  // namespace

int BRImportJob::makeDateFolders(BRImportJobItem* item, const QStringList& formats, QVQtPath& path) {
  QDateTime date;
  int rc = DateOf(item, date);
  if (rc != 0) return rc;
  if (date.isNull()) {
    QVLogEvent(1028, __FILE__, __LINE__);
    return 1028;
  }
  // Each format adds a level below the one before, so their order is the folder order: 7 May 2024
  // with yyyy, MM and dd turns /P into /P/2024/05/07. The first failure ends the loop, with path
  // left at the failing level.
  for (const QString& format : formats)
    if ((rc = makeFolderWithDate(date, format, path)) != 0) return rc;
  return 0;
}

int BRImportJob::generateDestinationPathByYearMonth(BRImportJobItem* item, QVQtPath& path) {
  // The case matters: in Qt's date formats MM is the month, mm the minutes.
  return makeDateFolders(item, {QStringLiteral("yyyy"), QStringLiteral("MM")}, path);
}

int BRImportJob::generateDestinationPathByYearMonthDay(BRImportJobItem* item, QVQtPath& path) {
  return makeDateFolders(item, {QStringLiteral("yyyy"), QStringLiteral("MM"), QStringLiteral("dd")}, path);
}
