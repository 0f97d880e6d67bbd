// The browse controller's developer aids: the performance pane over the grid and its copy into
// the log, the dump of the preview disk caches into private files, the count of catalogued
// folders logged at construction, the blurhash test on the most-selected photo and the sync storage emptied.
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include "BRController.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "HMImageDataProvider.h"
#include "HMPrivateFileWriter.h"
#include "QVExploreBaseItem.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVImage.h"
#include "QVImageCache.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVQtImageUtils.h"

// Gathers what the controller already holds and sends it to a label, the log or a chosen folder.
// The pane is created here on demand; setPerformanceData fills its text, and onLogPerformance
// reads the same text back, so without a pane there is nothing to log. The dump borrows the two
// disk caches under mDiskCacheLock and writes them after letting it go. The folder count and the
// blurhash test read the catalogue and hand back their results as well as logging them.
void BRController::configurePerformancePane(bool show) {
  if (show && !mPerformanceLabel && mGridView) {
    mPerformanceLabel = new QLabel(mGridView);
    mPerformanceLabel->setObjectName(QStringLiteral("mPerformanceLabel"));
    mPerformanceLabel->resize(200, 155);
    mPerformanceLabel->setMinimumSize(200, 155);
    mPerformanceLabel->move(0, 40);
    mPerformanceLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mPerformanceLabel->setStyleSheet(QStringLiteral("background-color: black;"));
    auto* nuke = new QPushButton(QStringLiteral("Nuke RAM Cache"), mPerformanceLabel);
    nuke->setObjectName(QStringLiteral("mNukeRamCache"));
    nuke->setGeometry(110, 3, 90, 20);
    nuke->setStyleSheet(QStringLiteral("color: red; border: 1px solid red;"));
    connect(nuke, &QPushButton::clicked, this, &BRController::onClearRamCache);
    auto* log = new QPushButton(QStringLiteral("Log"), mPerformanceLabel);
    log->setObjectName(QStringLiteral("mLogPerformance"));
    log->setGeometry(160, 30, 40, 20);
    log->setStyleSheet(QStringLiteral("color: yellow; border: 1px solid yellow;"));
    connect(log, &QPushButton::clicked, this, &BRController::onLogPerformance);
    mPerformanceLabel->show();
    mPerformanceLabel->raise();
    nuke->raise();
    log->raise();
  } else if (!show && mPerformanceLabel) {
    // The two buttons are children of the label, so deleting it removes them and their connections
    // too. The pointer is cleared because the other methods test it to learn whether a pane
    // exists.
    delete mPerformanceLabel;
    mPerformanceLabel = nullptr;
  }
  // Records the wish even when there was no grid view to put a pane on, so the flag alone does not
  // prove that mPerformanceLabel is set.
  mPerformancePaneShown = show;
}

void BRController::setPerformanceData(const QString& text) {
  if (mPerformanceLabel) mPerformanceLabel->setText(text);
}

QString BRController::performanceData() const { return mPerformanceLabel ? mPerformanceLabel->text() : QString(); }

// Turns the pane's rich text into plain lines: "<b>Hits</b><br/>12" becomes "Hits", a line break
// and "12". Empty text gives an empty result without the heading, which onLogPerformance takes as
// nothing to write.
QString BRController::performanceLogText(const QString& paneText) {
  if (paneText.isEmpty()) return {};
  static const QRegularExpression kTag(QStringLiteral("<[^>]*>"));
  QString figures = paneText;
  // Must come before the tags are removed, since kTag matches "<br/>" as well and the figures
  // would run together on one line.
  figures.replace(QStringLiteral("<br/>"), QStringLiteral("\n"));
  figures.remove(kTag);
  return QStringLiteral("\n\n********** Browse Performance **********\n") + figures + QStringLiteral("\n\n");
}

void BRController::onLogPerformance() {
  const QString message = performanceLogText(mPerformanceLabel ? mPerformanceLabel->text() : QString());
  // The text goes in as an argument, not as the format, so a percent sign in the figures is
  // printed as it is.
  if (!message.isEmpty()) QVLogUTF8("%s", message.toUtf8().constData());
}

// Answers how many dumps were written, 0 to 2. A cache that is not open is skipped, and its name
// in the folder is left alone.
int BRController::dumpDiskCacheDatabases(const QString& folder) {
  if (folder.isEmpty()) return 0;
  // Only these names, in the chosen folder; each written to a temporary file there and renamed
  // over the name, private to the user (a link at the name is replaced, never followed).
  std::pair<const char*, QVImageCache*> dumps[] = {{"fastbrowse.db", nullptr}, {"catalog.db", nullptr}};
  {
    // The lock covers only the reading of the pointers and the added references. The references
    // keep both caches alive while they are dumped, so the slow file work holds up nobody waiting
    // for the lock.
    std::lock_guard<std::mutex> hold(mDiskCacheLock);
    dumps[0].second = mBrowseCache;
    dumps[1].second = mWatchedCache;
    for (auto& dump : dumps)
      if (dump.second) dump.second->AddRef();
  }
  int written = 0;
  for (const auto& [name, cache] : dumps) {
    if (!cache) continue;
    if (HMPrivateFileWriter::WriteNow(folder, QLatin1String(name), cache->dumpToString().toUtf8()) == 0) ++written;
    cache->Release();
  }
  return written;
}

void BRController::onDumpDiskCacheDatabase() {
  const QString folder = sChooseDumpFolderHook ? sChooseDumpFolderHook()
                                               : QFileDialog::getExistingDirectory(hostWindow(), tr("Save Disk Cache Database..."),
                                                                                   QString(), QFileDialog::ShowDirsOnly);
  // A cancelled dialog gives an empty folder, for which the dump does nothing.
  dumpDiskCacheDatabases(folder);
}

// Walks the folders breadth first from a queue that starts with the roots, and answers the number
// of roots and of catalogued folders. An item that cannot be read is passed over and the walk goes
// on.
std::pair<int, int> BRController::logCatalogFolders() {
  if (!QVExploreService::sRunning) return {0, 0};
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // Every folder under the catalogued roots, each read once.
  QList<QVExploreKey> pending;
  int rc = catalogue->getRootCatalogedFolders(&pending);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  // A folder can be queued twice, for instance as a root of its own and as a child of another
  // root. The set keeps it from being counted twice and ends the walk even if keys repeat.
  QSet<QVExploreKey> seen;
  int roots = 0, catalogued = 0;
  while (!pending.isEmpty()) {
    const QVExploreKey key = pending.takeFirst();
    if (seen.contains(key)) continue;
    seen.insert(key);
    QVExploreBaseItem* item = nullptr;
    if (catalogue->readCopy(key, 0, &item) != 0 || !item) continue;
    if (item->type() == kExploreItemFolder) {
      // The cast rests on the type check just above.
      auto* folder = static_cast<QVExploreFolder*>(item);
      QVExploreItemLocker lock(folder);
      if (folder->isCatalogRoot()) {
        QString path = folder->path().path();
        path.replace(QStringLiteral("%"), QStringLiteral("%%"));
        QVLogUTF8("Catalog Root: %s  %s.\n", path.toUtf8().constData(), folder->guid().toUtf8().constData());
        ++roots;
      }
      if (folder->isCataloged()) ++catalogued;
      QList<QVExploreKey> children;
      rc = catalogue->getChildren(key, &children);
      if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      for (const QVExploreKey& child : std::as_const(children)) {
        int32_t type = 0;
        // Only folders are queued, so the photos in them are never read.
        if (catalogue->typeFromKey(child, &type) == 0 && type == kExploreItemFolder) pending.append(child);
      }
    }
    // The locker's scope has ended by now, so the folder is unlocked before its reference is given
    // up.
    item->Release();
  }
  QVLogUTF8("There are %d catalog roots and %d catalog folders.\n", roots, catalogued);
  return {roots, catalogued};
}

// Answers the hash, or an empty string when no photo is selected, no picture can be had or the
// encoding fails.
QString BRController::testBlurhash() {
  const QVExploreKey key = mGridController ? mGridController->mostSelectedKey() : QVExploreKey();
  if (!key.isValid()) return {};
  // The photo's best picture of at most 1024 x 1024: the preview service's, else the file's.
  QImage picture;
  if (QVPreviewSvc* previews = QVPreviewSvc::sharedInstance())
    if (QVPreviewSvcEntry* entry = previews->checkCacheCopy(key)) {
      // The picture is copied out before the entry is released.
      picture = entry->previewCopy();
      entry->Release();
    }
  if (picture.isNull() && QVExploreService::sRunning) {
    QVQtPath path;
    if (QVExploreService::sharedInstance()->pathFromKey(key, &path) == 0) {
      QImageReader reader(path.path());
      reader.setAutoTransform(true);
      const QSize size = reader.size();
      // Scaling while decoding avoids holding the full picture: 6000 x 4000 is read as 1024 x 682.
      // The box is square, so a photo that the transform turns on its side still fits.
      if (size.isValid() && (size.width() > 1024 || size.height() > 1024))
        reader.setScaledSize(size.scaled(1024, 1024, Qt::KeepAspectRatio));
      picture = reader.read();
    }
  }
  if (picture.isNull()) return {};
  // Catches what was not scaled above: a larger picture from the preview service, or a file whose
  // size the reader could not tell beforehand.
  if (picture.width() > 1024 || picture.height() > 1024)
    picture = picture.scaled(1024, 1024, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QElapsedTimer clock;
  // Started after loading and scaling, so the logged time is that of the encoding alone.
  clock.start();
  QString hash;
  if (const int rc = QVQtImageUtils::createBlurHash(picture, picture.colorSpace(), 6, 6, &hash); rc != 0) {
    QVLogEvent(rc, __FILE__, __LINE__);
    return {};
  }
  QVLogUTF8("createBlurHash() took %d ms\n", int(clock.elapsed()));
  QVLogUTF8("Blurhash: %s\n", hash.toUtf8().constData());
  // Decoded at a fixed 160 x 120, whatever the photo's proportions.
  const QImage decoded = QVQtImageUtils::createBlurHashImage(hash, 160, 120);
  const QString chosen = sBlurhashSaveHook ? sBlurhashSaveHook()
                                           : QFileDialog::getSaveFileName(nullptr, QString(), QStringLiteral("blurhash.tiff"));
  // Cancelling the dialog skips only the saved picture; the hash is still returned.
  if (!chosen.isEmpty() && !decoded.isNull()) {
    // Only the chosen name's folder is used: the picture is "blurhash.TIFF" there.
    if (QVImageRef image = HMImageDataProvider::createImageFromPicture(decoded)) {
      const QByteArray folder = QFile::encodeName(QFileInfo(chosen).absolutePath());
      if (const int rc = QVImageFormatDumpImageUTF8(image, "blurhash", folder.constData()); rc != 0)
        QVLogEvent(rc, __FILE__, __LINE__);
      QVImageRelease(image);
    }
  }
  return hash;
}

