// The import job's destination and backup folders (generated subfolders made level by level,
// each once per job) and the items' file names.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "BRImportJob.h"
#include "BRImportJobItem.h"
#include "BRImportParams.h"
#include "HMRenameRules.h"
#include "QVExploreBaseItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreVideo.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtCF.h"

QString BRImportJob::legalName(const QString& name) {
  QString text = name;
  text.replace(QLatin1Char('/'), QLatin1Char('-'));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  while (text.startsWith(QLatin1Char('.'))) text.remove(0, 1);
  QVQtCF::Ref<CFStringRef> raw(QVQtCF::createString(text));
  QVQtCF::Ref<CFStringRef> legal(QVFileMgrCreateLegalFileName(raw.get()));
  return legal ? QVQtCF::toQString(legal.get()) : QString();
}

QVExploreBaseItem* BRImportJob::createContextPhoto(const BRImportJobItem* item) const {
  const QVQtPath path(item->sourceName.isEmpty() ? item->name : item->sourceName);
  QVExploreMediaItem* photo = nullptr;
  if (QVExploreService::hasPhotoExtension(path.filename()))
    photo = new QVExplorePhoto();
  else
    photo = new QVExploreVideo();
  photo->setPath(path);
  photo->setName(path.filename());
  photo->setMetadata(item->metadata);
  if (item->sourceDate.isValid()) photo->setModifiedTime(item->sourceDate.toSecsSinceEpoch());
  return photo;
}

int BRImportJob::generateDestinationPath(BRImportJobItem* item) {
  HMRenameRules* rules = fParams->generateSubfolders();
  const bool generate = rules && rules->enabled() && !rules->rename().trimmed().isEmpty();
  if (generate) {
    QVQtPath folder;
    const int rc = generateDestSubfolder(fFolderEngine, item, item->destinationRoot, folder);
    if (rc != 0) {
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
  const int rc = generateDestSubfolder(fBackupFolderEngine, item, item->backupRoot, folder);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  item->backupFolder = folder;
  return 0;
}

int BRImportJob::expandSubfolders(HMRenameEngine& engine, const QString& pattern,
                                  const HMRenameEngine::RenameEngineContext& context, QStringList& levels) {
  levels.clear();
  int first = 0;
  for (const QString& part : pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    QString value;
    const int rc = engine.process(part, value, context);
    if (rc != 0 && first == 0) first = rc;
    const QString name = legalName(value.trimmed());
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) continue;
    levels << name;
  }
  return first;
}

int BRImportJob::generateDestSubfolder(HMRenameEngine& engine, BRImportJobItem* item, const QVQtPath& base,
                                       QVQtPath& result) {
  const QString pattern = fParams->generateSubfolders()->rename();
  HMRenameEngine::RenameEngineContext context;
  QVExploreBaseItem* photo = createContextPhoto(item);
  context.setPhoto(photo);
  photo->Release();
  QStringList levels;
  const int rc = expandSubfolders(engine, pattern, context, levels);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  QString folder = QDir::cleanPath(base.path());
  for (const QString& name : levels) {
    folder += QLatin1Char('/') + name;
    if (fKnownSubfolders.contains(folder)) continue;
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
      QString shown = folder;
      shown.replace(QLatin1Char('%'), QStringLiteral("%%"));
      QVLogUTF8("Import: Creating subfolder failed. May not be fatal.  %s.\n", QFile::encodeName(shown).constData());
    }
    fKnownSubfolders.insert(folder, true);
  }
  engine.advance();
  result = QVQtPath(folder, true);
  if (folder.isEmpty()) {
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
  QVExploreBaseItem* photo = createContextPhoto(item);
  context.setPhoto(photo);
  photo->Release();
  QString base;
  const int rc = fNameEngine.process(rules->rename(), base, context);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (rules->capitalizeExtension()) extension = extension.toUpper();
  const QString name = legalName(QStringLiteral("%1.%3").arg(base, extension));
  fNameEngine.advance();
  if (base.isEmpty() || name.isEmpty()) {
    QVLogEvent(1001, __FILE__, __LINE__);
    return 1001;
  }
  item->name = name;
  return rc;
}
