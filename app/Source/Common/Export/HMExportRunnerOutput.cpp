// The runner's output files: the destination folder with its fixed and generated subfolders,
// the file name from the preset's template with the collision policy, the extension, the
// catalogue's entry of every written file and the reference record they carry.
#include "HMExportRunner.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "HMExportMgr.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"

namespace {
// One file name, legal on every volume: no separator, no "." or ".." (empty when none is left).
QString OutputLegalName(const QString& name) {
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
  QVQtCF::Ref<CFStringRef> legal(text ? QVFileMgrCreateLegalFileName(text.get()) : nullptr);
  return legal ? QVQtCF::toQString(legal.get()) : QString();
}

// The rules' template for this photo, its number taken from the export's count for these rules
// (the rules' first number at their first use), the next one kept.
int OutputExpand(HMRenameRules* rules, HMExportPhoto* photo, HMExportRunner::Shared& shared, bool asPath,
                 QString& outText, QVQtPath& outPath) {
  int sequence = rules->sequenceStart();
  shared.cache.nextSequence(rules, sequence);
  shared.engine.mSequence.store(sequence);
  const HMRenameEngine::RenameEngineContext context = HMExportRunner::renameContext(photo);
  const int err = asPath ? shared.engine.processPath(rules->rename(), outPath, context)
                         : shared.engine.process(rules->rename(), outText, context);
  shared.cache.setNextSequence(rules, sequence + 1);
  return err;
}

bool OutputFolderThere(const QString& folder, HMExportRunner::Shared& shared) {
  if (shared.cache.pathExists(folder)) return true;
  const QFileInfo info(folder);
  // A link or anything else that is no folder is never written into.
  if (info.isSymLink() || (info.exists() && !info.isDir())) return false;
  if (!info.exists() && HMExportMgr::loggingLevel() > 0)
    QVLogUTF8("Export: Creating output folder  %s.\n", folder.toUtf8().constData());
  if (!info.exists() && !QDir().mkdir(folder)) {
    QVLogUTF8("Export: Creating subfolder failed. May not be fatal.  %s.\n", folder.toUtf8().constData());
    return false;
  }
  shared.cache.setPathExists(folder);
  return true;
}
}  // namespace

HMRenameEngine::RenameEngineContext HMExportRunner::renameContext(HMExportPhoto* photo) {
  HMRenameEngine::RenameEngineContext context;
  if (!photo) return context;
  QVRef<QVExploreBaseItem> record = HMExportRunner::photoRecord(photo);
  if (!record) {
    // A photo the catalogue does not know (an open document): named by its file.
    record = QVRef<QVExploreBaseItem>(new QVExplorePhoto(QVExploreKey(), HMExportMgr::sourcePath(photo)));
  }
  context.setPhoto(record.get());
  if (auto* media = dynamic_cast<QVExploreMediaItem*>(record.get())) {
    QVExploreItemLocker lock(record.get());
    context.rect = _QVRect{0, 0, media->width(), media->height()};
  }
  return context;
}

QVRef<QVExploreBaseItem> HMExportRunner::photoRecord(HMExportPhoto* photo) {
  if (!photo || !photo->exploreKey().isValid() || !QVExploreService::sRunning.load()) return {};
  QVExploreBaseItem* item = nullptr;
  if (QVExploreService::sharedInstance()->readCopy(photo->exploreKey(), QVExploreService::kReadMetadata, &item) != 0)
    return {};
  return QVRef<QVExploreBaseItem>(item);
}

int HMExportRunner::createExportPath(HMExportParams2* params, HMExportPhoto* photo, Shared& shared,
                                     QVQtPath& outFolder) {
  QString folder;
  switch (params->dest()) {
    case HMExportParams2::kSameFolder:
      folder = HMExportMgr::sourcePath(photo).pathOnly().path();
      break;
    case HMExportParams2::kOtherFolder:
    case HMExportParams2::kHostFolder:
      folder = params->destFolder().path();
      if (folder.isEmpty()) return 1034;
      break;
    case HMExportParams2::kDesktop:
      folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
      break;
    default:
      return 1025;
  }
  if (folder.isEmpty()) return 1029;
  if (!QFileInfo(folder).isDir()) {
    QVLogUTF8("Export: Export path does not exist %s.\n", folder.toUtf8().constData());
    return 1113;
  }
  // A round trip writes into exactly the folder its caller gave.
  if (params->dest() == HMExportParams2::kHostFolder) {
    outFolder = QVQtPath(folder, true);
    return 0;
  }
  if (params->subfolderEnabled() && !params->subfolder().isEmpty()) {
    QString name = params->subfolder();
    HMExportMgr::computeTemplatedString(photo, params, HMExportResult(), name);
    // One folder inside the destination, whatever the preset's text holds.
    name = OutputLegalName(name);
    if (!name.isEmpty()) {
      folder = QDir(folder).filePath(name);
      if (!OutputFolderThere(folder, shared)) return 1113;
    }
  }
  HMRenameRules* generated = params->generateSubfolders();
  if (generated->enabled() && !generated->rename().isEmpty()) {
    QVLogUTF8("Export: Will generate dynamic subfolder path with:  <%s>.\n", generated->rename().toUtf8().constData());
    QVQtPath levels;
    QString unused;
    if (int err = OutputExpand(generated, photo, shared, true, unused, levels)) return err;
    if (HMExportMgr::loggingLevel() > 0)
      QVLogUTF8("Export: Generated subfolder path: %s.\n", levels.path().toUtf8().constData());
    // Every level a single legal name below the one before, each made once per export.
    for (const QString& level : levels.path().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
      const QString name = OutputLegalName(level);
      if (name.isEmpty()) continue;
      folder = QDir(folder).filePath(name);
      if (!OutputFolderThere(folder, shared)) return 1113;
    }
  }
  outFolder = QVQtPath(folder, true);
  return 0;
}

QString HMExportRunner::createExtension(HMExportParams2* params, HMExportPhoto* photo) {
  if (params->exportOriginal()) return HMExportMgr::sourcePath(photo).suffix();
  return HMExportMgr::extensionFromFileType(params->fileType());
}

int HMExportRunner::createFileName(HMExportParams2* params, HMExportPhoto* photo, const QString& folder, Shared& shared,
                                   QString& outName, HMExportResult& result) {
  outName.clear();
  QString extension = createExtension(params, photo);
  if (params->dest() == HMExportParams2::kHostFolder) {
    // The caller's own name, neither numbered nor skipped: what is there is replaced. A name
    // that would reach out of the folder is refused rather than cleaned into another one.
    const QString base = params->destFileName();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..") ||
        base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\')) || base.contains(QChar(0))) {
      QVLogUTF8("Export: Could not determine base file name.\n");
      QV_LOG_EVENT(1005);
      return 1005;
    }
    outName = extension.isEmpty() ? base : QStringLiteral("%1.%2").arg(base, extension);
    if (HMExportMgr::loggingLevel() >= 2)
      QVLogUTF8("Export: Round trip path set to %s.\n", QDir(folder).filePath(outName).toUtf8().constData());
    return 0;
  }
  HMRenameRules* rules = params->renameRules();
  const bool renames = rules->enabled() && !rules->rename().isEmpty();
  if (renames && rules->capitalizeExtension()) extension = extension.toUpper();
  auto baseName = [&](QString& base) -> int {
    if (renames) {
      QVQtPath unused;
      if (int err = OutputExpand(rules, photo, shared, false, base, unused)) return err;
    } else {
      base = !params->destFileName().isEmpty() ? params->destFileName() : HMExportMgr::sourcePath(photo).baseName();
    }
    base = OutputLegalName(base);
    if (base.isEmpty()) {
      QVLogUTF8("Export: Could not determine base file name.\n");
      return 1005;
    }
    return 0;
  };
  QString base;
  if (int err = baseName(base)) return err;
  const QDir into(folder);
  for (int n = 0; n < 100000; ++n) {
    if (n > 0 && renames)
      if (int err = baseName(base)) return err;
    const QString suffix = n > 0 ? QStringLiteral(" %1").arg(n) : QString();
    const QString name = extension.isEmpty() ? base + suffix : QStringLiteral("%1%2.%3").arg(base, suffix, extension);
    // A name another photo of this export took is as good as there, written or not yet.
    if (!QFileInfo::exists(into.filePath(name)) && !QFileInfo(into.filePath(name)).isSymLink() &&
        !shared.cache.isClaimed(into.filePath(name))) {
      outName = name;
      return 0;
    }
    switch (params->collisionAction()) {
      case HMExportParams2::kSkip:
        result.skipped = true;
        outName = name;
        return 0;
      case HMExportParams2::kReplace:
        outName = name;
        return 0;
      default:
        if (HMExportMgr::loggingLevel() >= 2)
          QVLogUTF8("Export: Duplicate output file found for %s.\n", name.toUtf8().constData());
        break;
    }
  }
  QV_LOG_EVENT(1002);
  return 1002;
}

int HMExportRunner::updateBrowse(HMExportParams2* /*params*/, HMExportPhoto* /*photo*/, HMExportResult& result) {
  if (!QVExploreService::sRunning.load()) return 0;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  for (const QString& file : result.outputFiles) {
    QVExploreBaseItem* made = nullptr;
    bool added = false;
    if (int err = catalogue->discoverPhoto(QVQtPath(file), &made, &added)) {
      QV_LOG_EVENT(err);
      return err;
    }
    if (!made) {
      QV_LOG_EVENT(1002);
      return 1002;
    }
    QVRef<QVExploreBaseItem> item(made);
    QVExploreItemLocker lock(item.get());
    result.catalogGuid = item->guid();
    result.catalogued = true;
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item.get())) result.size = uint64_t(media->fileSize());
  }
  return 0;
}

QString HMExportRunner::watermarkText(const QString& text, HMExportPhoto* photo, Shared& shared) {
  const QString bounded = text.left(kWatermarkTextMax);
  HMRenameEngine::RenameEngineContext context = HMExportRunner::renameContext(photo);
  context.maxLength = kWatermarkTextMax;
  context.keepFailedFields = true;
  QString out;
  if (shared.engine.process(bounded, out, context) != 0 && !shared.loggedWatermarkField.exchange(true))
    QVLogUTF8("Export: The watermark text keeps a field it could not fill: %s\n", bounded.toUtf8().constData());
  return out;
}

QString HMExportRunner::exportReference(const QString& guid) {
  QJsonObject record{{QStringLiteral("build"), QVQtCF::toQString(QVProcessGetBuildString())},
                     {QStringLiteral("timestamp"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
  if (!guid.isEmpty()) record.insert(QStringLiteral("guid"), guid);
  return QString::fromLatin1(QJsonDocument(record).toJson(QJsonDocument::Indented).toBase64());
}
