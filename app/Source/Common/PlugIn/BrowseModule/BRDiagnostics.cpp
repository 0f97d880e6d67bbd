// The browse module's diagnostics: the once-a-second performance overlay, the metadata listing
// of the first selected photo (in a box or saved to a file) and private writes of the dumps.
#include "BRDiagnostics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSet>

#include <cstdio>

#include <CoreFoundation/CFData.h>

#include "BRController.h"
#include "BRPlugin.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVQtCF.h"
#include "QVQtPath.h"

namespace BRDiagnostics {
// Builds the diagnostic texts from the grid's statistics, the memory figures and the catalogue,
// and shows or saves them for the plug-in's commands. The prepare functions return a failure as
// text in place of the listing, so a caller shows or writes it like any other result. Each command
// asks its hook first, when one is set, and opens the dialog otherwise.
std::function<QString(const QString&, const QString&)> sSaveFileHook;
std::function<void(const QString&, const QString&)> sShowTextHook;
std::function<QString()> sChooseFileHook;

std::optional<MemoryStats> readMemoryStats(const QString& meminfoPath) {
  QFile file(meminfoPath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  // -1 marks a value not yet seen, so a real 0 in the file still counts as found.
  qint64 totalKiB = -1;
  qint64 availableKiB = -1;
  // The file is a few dozen short lines; /proc reports no size, so it is read to its end (bounded).
  const QByteArray text = file.read(64 * 1024);
  for (const QByteArray& raw : text.split('\n')) {
    // A line such as "MemTotal:   16384000 kB" is squeezed to single spaces first, which puts the
    // name at 0 and the number at 1.
    const QList<QByteArray> parts = raw.simplified().split(' ');
    if (parts.size() < 2) continue;
    bool ok = false;
    const qint64 value = parts.at(1).toLongLong(&ok);
    if (!ok || value < 0) continue;
    if (parts.at(0) == "MemTotal:") totalKiB = value;
    if (parts.at(0) == "MemAvailable:") availableKiB = value;
  }
  // With 16384000 KiB in all and 8192000 available, the result is 8000 MiB used and 8000 free. An
  // available figure above the total is refused, as it would make the used part negative.
  if (totalKiB < 0 || availableKiB < 0 || availableKiB > totalKiB) return std::nullopt;
  return MemoryStats{(totalKiB - availableKiB) / 1024, availableKiB / 1024};
}

QString performanceText(const BRGridController::_BrowsePerformanceStats& stats,
                        const std::optional<MemoryStats>& memory) {
  const QLocale english(QLocale::English);
  // The fixed locale keeps the overlay's numbers alike on every system: 1234.5 with two decimals
  // reads 1,234.50.
  auto fixed = [&english](double value, int decimals) { return english.toString(value, 'f', decimals); };
  // The statistics carry nanoseconds: 2500000 becomes 2.5 and is shown as "2.50 ms" in the
  // thumbnail lines, which keep two decimals.
  auto ms = [](double nanoseconds) { return nanoseconds / 1000000.0; };
  QString text = QStringLiteral("<span style=\"color: white; font-size: 9pt;\">");
  text += QStringLiteral("Cache Size: %1<br/>").arg(stats.cacheSize);
  text += QStringLiteral("Queue Size: %1<br/>").arg(stats.queuedTasks);
  if (memory) {
    text += QStringLiteral("RAM: %1 mb<br/>").arg(memory->usedMiB);
    text += QStringLiteral("FreeMem: %1 mb<br/>").arg(memory->freeMiB);
  }
  text += QStringLiteral("Total Job Time: %1 s<br/>").arg(fixed(double(stats.totalJobTime) / 1000000000.0, 2));
  text += QStringLiteral("Thumbnails: %1<br/>").arg(stats.thumbnails);
  text += QStringLiteral("Thumb Job t: %1 ms<br/>").arg(fixed(ms(double(stats.thumbnailJobTime)), 2));
  text += QStringLiteral("Avg. Thumb t: %1 ms<br/>").arg(fixed(ms(stats.averageThumbnailJobTime), 2));
  text += QStringLiteral("Preview Job t: %1 ms<br/>").arg(fixed(ms(double(stats.previewJobTime)), 0));
  text += QStringLiteral("Avg. Preview t: %1 ms<br/>").arg(fixed(ms(stats.averagePreviewJobTime), 0));
  if (stats.compositeTime > 0) {
    text += QStringLiteral("Composite t: %1 ms<br/>").arg(fixed(ms(double(stats.compositeTime)), 0));
    text += QStringLiteral("Avg. Composite t: %1 ms<br/>").arg(fixed(ms(stats.averageCompositeTime), 0));
  }
  text += QStringLiteral("</span>");
  return text;
}

namespace {
// One value of the metadata record as a line's text.
QString valueText(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  // Twelve significant digits keep usual values plain, but a longer number turns to exponent form:
  // 1234567890123 gives 1.23456789012e+12.
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 12);
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (value.isArray()) return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
  if (value.isObject()) return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
  // A null value gives an empty text, so its line still shows the key.
  return QString();
}
}  // namespace

QString prepareMetaDataDump(const QVQtPath& path) {
  if (path.path().isEmpty()) return QString();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return QStringLiteral("QVExploreService::keyFromPath() error: %1").arg(1063);
  QVExploreKey key;
  int rc = service->keyFromPath(path, &key);
  if (rc != 0) return QStringLiteral("QVExploreService::keyFromPath() error: %1").arg(rc);
  QVExploreBaseItem* read = nullptr;
  rc = service->readCopy(key, QVExploreService::kReadMetadata, &read);
  // Takes hold of the copy before any check, so each return below lets go of it.
  QVRef<QVExploreBaseItem> item(read);
  // Success without an item counts as a failure too and is reported as 1016.
  if (rc != 0 || !read) return QStringLiteral("QVExploreService::getFileMetadata() error: %1").arg(rc ? rc : 1016);
  auto* media = dynamic_cast<QVExploreMediaItem*>(read);
  // An item that is not a media item, or has no metadata yet, gives an empty record and so the "No
  // metadata" text instead of an error.
  const QJsonObject record = media && media->hasMetadata() ? media->metadata() : QJsonObject();
  if (record.isEmpty()) return QStringLiteral("No metadata for this image.");
  QString text;
  // QJsonObject iterates by key, so the lines come out sorted by name.
  for (auto it = record.begin(); it != record.end(); ++it)
    text += it.key() + QStringLiteral(": ") + valueText(it.value()) + QLatin1Char('\n');
  return text;
}

QString prepareMetaDataDatabaseDump() {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return QStringLiteral("QVExploreService error: %1").arg(1063);
  QList<QVExploreKey> pending;
  if (const int rc = service->getRootCatalogedFolders(&pending))
    return QStringLiteral("QVExploreService::getRootCatalogedFolders() error: %1").arg(rc);
  QString text;
  QSet<QString> seen;  // each item once, whatever the catalogue's links
  // The list works as a queue: the roots come first, then their children level by level, without
  // recursion however deep the folders go.
  while (!pending.isEmpty()) {
    const QVExploreKey key = pending.takeFirst();
    QVQtPath path;
    int32_t type = 0;
    // A key that gives no path is passed over and the walk goes on. The check of the seen paths
    // also ends a walk through links that lead back to a folder above.
    if (service->pathFromKey(key, &path, &type) != 0 || seen.contains(path.path())) continue;
    seen.insert(path.path());
    if (QVExploreService::isPhotoAnalog(type)) {
      // The listing finds the photo again by its path; if that fails, the error text stands under
      // the photo's heading and the dump continues.
      text += QStringLiteral("== ") + path.path() + QLatin1Char('\n') + prepareMetaDataDump(path);
      continue;
    }
    QList<QVExploreKey> children;
    // A folder whose children cannot be read adds nothing, and the others are still walked.
    if (service->getChildren(key, &children) == 0) pending += children;
  }
  // Each photo reached adds at least its heading, so an empty text means that none was reached.
  return text.isEmpty() ? QCoreApplication::translate("BRPlugin", "No metadata found.") : text;
}

QString prepareExtractedMetadata(const QString& path) {
  QVExploreService* service = QVExploreService::sharedInstance();
  QJsonObject record;
  // Without the service the call is skipped and 1063 stands for its result, so both failures leave
  // by the same error line.
  const int rc = service ? service->extractFileMetadata(QVQtPath(path), &record) : 1063;
  if (rc != 0) return QStringLiteral("QVExploreService::extractFileMetadata() error: %1").arg(rc);
  if (record.isEmpty()) return QStringLiteral("No metadata for this image.");
  QString text;
  for (auto it = record.begin(); it != record.end(); ++it)
    text += it.key() + QStringLiteral(": ") + valueText(it.value()) + QLatin1Char('\n');
  return text;
}

bool writePrivately(const QString& path, const QByteArray& data) {
  // A path that ends in a slash, such as "/tmp/", names no file and is refused before anything is
  // written.
  if (QFileInfo(path).fileName().isEmpty()) return false;
  QVQtCF::Ref<CFDataRef> bytes(
      CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(data.constData()), CFIndex(data.size())));
  // The path is made absolute and put into the file system's encoding for the call; a null data
  // object ends the expression before it.
  return bytes &&
         QVFileMgrWritePrivateFileContentsPathUTF8(bytes.get(), QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData()) == 0;
}
}  // namespace BRDiagnostics

// The setting is read at each call, so setting it to 0 hides the pane and stops the timer at the
// next one. Without a controller or a grid the call just returns and leaves the timer as it is, so
// a later call can fill the pane.
void BRPlugin::onUpdatePerformanceStats() {
  BRController* controller = browseController();
  if (!controller) return;
  if (HMSettings::sharedInstance()->browseDebug() == 0) {
    controller->configurePerformancePane(false);
    stopPerformanceTimer();
    return;
  }
  BRGridController* grid = controller->gridController();
  if (!grid) return;
  controller->configurePerformancePane(true);
  BRGridController::_BrowsePerformanceStats stats;
  grid->generatePerformanceStats(stats);
  controller->setPerformanceData(BRDiagnostics::performanceText(stats, BRDiagnostics::readMemoryStats()));
}

namespace {
// The first selected photo's path (empty when nothing is selected).
QVQtPath firstSelectedPath(BRController* controller) {
  if (!controller) return QVQtPath();
  const QList<QVQtPath> paths = controller->getSelectedPathsForView(true, false);
  return paths.isEmpty() ? QVQtPath() : paths.first();
}

void showText(const QString& title, const QString& text) {
  if (BRDiagnostics::sShowTextHook) return BRDiagnostics::sShowTextHook(title, text);
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
  box.exec();
}
}  // namespace

void BRPlugin::onShowMetaData() {
  const QVQtPath path = firstSelectedPath(browseController());
  if (path.path().isEmpty()) return;
  QString text = BRDiagnostics::prepareMetaDataDump(path);
  if (text.isEmpty()) text = tr("No metadata found.");
  showText(tr("MetaData for ") + path.filename(), text);
}

void BRPlugin::onDumpMetaDataDatabase() {
  // The dump is complete before the name is asked for. An empty answer means the dialog was
  // cancelled, and nothing is written then.
  const QString text = BRDiagnostics::prepareMetaDataDatabaseDump();
  const QString caption = tr("Save MetaData Database...");
  const QString proposed = tr("database.txt");
  const QString chosen = BRDiagnostics::sSaveFileHook ? BRDiagnostics::sSaveFileHook(caption, proposed)
                                                      : QFileDialog::getSaveFileName(HMUtils::mainHostWindow(), caption,
                                                                                     QDir::home().filePath(proposed));
  if (!chosen.isEmpty()) BRDiagnostics::writePrivately(chosen, text.toUtf8());
}

void BRPlugin::onExtractMetadata() {
  // Works on a file the user picks, whatever is selected in the grid; the dialog opens in the
  // default photo folder.
  const QString path =
      BRDiagnostics::sChooseFileHook
          ? BRDiagnostics::sChooseFileHook()
          : QFileDialog::getOpenFileName(HMUtils::mainHostWindow(), tr("Extract Metadata"),
                                         HMSettings::sharedInstance()->browseDefaultPhotoLocation().path());
  if (path.isEmpty()) return;
  showText(tr("Metadata of ") + QFileInfo(path).fileName(), BRDiagnostics::prepareExtractedMetadata(path));
}

void BRPlugin::onDumpMetaData() {
  const QVQtPath path = firstSelectedPath(browseController());
  if (path.path().isEmpty()) return;
  const QString text = BRDiagnostics::prepareMetaDataDump(path);
  // Told in a box before any name is asked for, so no empty file is made. An error text is not
  // empty and goes on to be saved.
  if (text.isEmpty()) return showText(tr("MetaData"), tr("No metadata found."));
  const QString caption = tr("Save MetaData Dump...");
  const QString proposed = tr("metadata.txt");
  const QString chosen =
      BRDiagnostics::sSaveFileHook
          ? BRDiagnostics::sSaveFileHook(caption, proposed)
          : QFileDialog::getSaveFileName(HMUtils::mainHostWindow(), caption, QDir::home().filePath(proposed));
  if (!chosen.isEmpty()) BRDiagnostics::writePrivately(chosen, text.toUtf8());
}
