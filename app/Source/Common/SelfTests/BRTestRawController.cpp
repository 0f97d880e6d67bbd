// The raw regression tester: the dialog, the passes over the folder tree, one line a photo.
#include "BRTestRawController.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonObject>

#include <deque>
#include <mutex>

#include "BRTestRawDialog.h"
#include "HMSelfTestRender.h"
#include "HMSelfTestReportFile.h"
#include "HMThreadedProgressCmd.h"
#include "HMUtils.h"
#include "QVCoreTypes.h"
#include "QVDoc.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "SupportedImageTypes.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

// Walks a folder tree breadth first, renders the raw photos in it and appends a CSV row for a
// photo once it is measured. runTests turns the dialog's answers into Parameters and passes run to
// the progress command; run opens the results file, then calls testSourceTree once, or twice when
// a counting pass goes first. testSourceTree calls testOneFolder, which calls testOnePhoto, and a
// Walk carries the parameters, the progress, the pass flag and the open file down that chain. A
// photo's failure goes into its row or the log, while a cancel travels up as a return code and
// ends the loops.
const char* const BRTestRawController::kHeader =
    "Folder,Name,Status,Serial Number,Engine,Bit Depth,Profiles,Metadata Dim,Actual Dim,Time To Open (ms),expComp,"
    "colorComp";

namespace {

// Guards gRawDialogAnswer, which setDialogAnswerForTesting replaces and runTests copies.
std::mutex gRawDialogAnswerLock;
BRTestRawController::DialogAnswer gRawDialogAnswer;

// One photo's measurements.
struct RawTestRecord {
  int status = 0;
  QString serialNumber;
  int engine = 0;
  int bitDepth = 0;
  // Stays -1 unless the render succeeds, which sets it to 0.
  int profiles = -1;
  int metadataWidth = 0, metadataHeight = 0;
  int actualWidth = 0, actualHeight = 0;
  qint64 timeToOpen = 0;
  // Decides whether exposure and colour are printed; while it is false the row shows -1 for both,
  // whatever the fields hold.
  bool compared = false;
  float exposure = -1.0f, colour = -1.0f;
};

QString RawTestEngineName(int engine) {
  switch (engine) {
    case kQVImageFormatImplementationLibRaw:
      return QStringLiteral("LibRaw");
    case kQVImageFormatImplementationSystem:
      return QStringLiteral("ImageIO");
    case kQVImageFormatImplementationRawEngine:
      return QStringLiteral("QVLumora");
    case kQVImageFormatImplementationDNG:
      return QStringLiteral("Adobe DNG SDK");
    default:
      return QStringLiteral("Default");
  }
}

// The rows are written without quotes, so a comma inside a value would shift the columns after it:
// "a,b" becomes "a b". The text is taken by value, which leaves the caller's string alone.
QString RawTestNoCommas(QString text) { return text.replace(QLatin1Char(','), QLatin1Char(' ')); }

// The twelve values stand in the order of the names in kHeader, so a column added or moved in one
// has to be changed in the other too.
QByteArray RawTestLine(const QString& path, const RawTestRecord& r) {
  const QFileInfo info(path);
  // Without a serial number the column still tells two cases apart: "0" for a photo that went
  // through, "-1" for one whose status is an error.
  const QString serial = !r.serialNumber.isEmpty() ? r.serialNumber : r.status == 0 ? QStringLiteral("0")
                                                                                     : QStringLiteral("-1");
  // Sizes are joined with an "x", as in "6000x4000", and the two comparison values keep four
  // significant digits, so 0.123456 is written as 0.1235.
  const QStringList values{RawTestNoCommas(info.absolutePath()),
                           RawTestNoCommas(info.fileName()),
                           QString::number(r.status),
                           RawTestNoCommas(serial),
                           RawTestEngineName(r.engine),
                           QString::number(r.bitDepth),
                           QString::number(r.profiles),
                           QStringLiteral("%1x%2").arg(r.metadataWidth).arg(r.metadataHeight),
                           QStringLiteral("%1x%2").arg(r.actualWidth).arg(r.actualHeight),
                           QString::number(r.timeToOpen),
                           r.compared ? QString::number(r.exposure, 'g', 4) : QStringLiteral("-1"),
                           r.compared ? QString::number(r.colour, 'g', 4) : QStringLiteral("-1")};
  QString line;
  // The comma follows the last value as well, so a row splits into twelve fields and an empty
  // thirteenth, while the header ends without one.
  for (const QString& value : values) line += value + QLatin1Char(',');
  return (line + QLatin1Char('\n')).toUtf8();
}

// The reader the file is decoded with, from a read of its metadata.
int RawTestEngine(const QString& path) {
  CFURLRef url = QVFileMgrCreateFileSystemRepresentation(QFile::encodeName(path).constData(), false);
  if (!url) return 0;
  int engine = 0;
  QVImageFormatOptionsRef metadata = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetMetaDataOnly(metadata, 1);
  QVDocRef described = nullptr;
  // The reader is taken from the same options object that was passed in, after the call has
  // succeeded; on failure the result stays 0. The document is released by its pointer and not by
  // the status, so one handed back along with an error is not leaked.
  if (QVImageFormatCreateDocFromFile(url, nullptr, metadata, &described) == 0)
    engine = QVImageFormatOptionsGetImplementation(metadata);
  if (described) QVDocRelease(described);
  QVImageFormatOptionsRelease(metadata);
  CFRelease(url);
  return engine;
}

}  // namespace

// What one run hands down its call chain. run fills it by position, so the order of the members
// matters. The parameters are a copy; the pointers are borrowed from run, which keeps the file and
// the catalogue alive through both passes.
struct BRTestRawController::Walk {
  Parameters parameters;
  QVProgressRef progress = nullptr;
  bool discovering = false;
  HMSelfTestReportFile::Appender* results = nullptr;
  QVExploreService* catalogue = nullptr;
};

BRTestRawController::BRTestRawController() = default;

void BRTestRawController::setDialogAnswerForTesting(DialogAnswer answer) {
  std::lock_guard<std::mutex> hold(gRawDialogAnswerLock);
  gRawDialogAnswer = std::move(answer);
}

QString BRTestRawController::createCvsFileName() {
  // The month comes before the day, and hh counts to 23 because the format has no am/pm mark. The
  // name is exact to the second, so two calls within one second give the same name.
  return QStringLiteral("rawtest_%1.csv").arg(QDateTime::currentDateTime().toString(QStringLiteral("MMddyy_hhmmss")));
}

int BRTestRawController::runTests() {
  // Made before the dialog opens, because the dialog joins it to the chosen folder. The time in
  // the name is therefore that of the opening, not of the start of the run.
  const QString fileName = createCvsFileName();
  BRTestRawDialog dialog(nullptr);
  dialog.setResultsFileName(fileName);
  DialogAnswer answer;
  {
    std::lock_guard<std::mutex> hold(gRawDialogAnswerLock);
    // Copied under the lock and called after it is let go, so an answer that itself calls
    // setDialogAnswerForTesting does not deadlock.
    answer = gRawDialogAnswer;
  }
  if (!(answer ? answer(dialog) : dialog.run())) return kQVResultCancelled;
  Parameters parameters;
  parameters.sourceFolder = dialog.sourceFolderPath();
  // The dialog gives folder and file name as one path, which is split again here:
  // "/out/rawtest_x.csv" gives "/out" and "rawtest_x.csv".
  parameters.resultsFolder = QFileInfo(dialog.resultsPath()).absolutePath();
  parameters.resultsFileName = QFileInfo(dialog.resultsPath()).fileName();
  parameters.discoverWorkFirst = dialog.getDiscoverWorkFirst();
  parameters.compareImages = dialog.getDoImageCompare();
  if (!parameters.compareImages)
    QVLogUTF8("Raw Tester Parameters: Do Preflight: %d. Do Image Compare: %d.\n", parameters.discoverWorkFirst, 0);
  HMThreadedProgressCmd command;
  command.setCancelEnabled(true);
  // The lambda holds parameters by reference. This works because execute returns the run's status,
  // so the run is over before the locals go away.
  const int status = command.execute(
      tr("Testing Raw Photos"), true, [&](__QVProgress* progress) { return run(parameters, progress); },
      ZarvoMainWindow::activeWindow());
  if (status == kQVResultPlistWrite)
    ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), tr("Test Raw Photos"),
                             tr("The results file could not be written into %1.").arg(parameters.resultsFolder));
  return 0;
}

void BRTestRawController::updateProgressMessage(QVProgressRef progress, const QString& text) const {
  HMSelfTestRender::showProgressLine(progress, text);
}

int BRTestRawController::run(const Parameters& parameters, QVProgressRef progress) {
  fResultsFilePath.clear();
  fFoldersTested = fFilesSeen = fPhotosTested = 0;
  // -1 means that no counting pass was made, as opposed to 0 for a pass that found nothing.
  // testOnePhoto shows a total only for a value above 0.
  fDiscoveredFolders = fDiscoveredRawPhotos = -1;
  const QFileInfo source(parameters.sourceFolder);
  if (parameters.sourceFolder.isEmpty() || !source.isDir()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // The results file first: a run whose results cannot be kept is not run.
  HMSelfTestReportFile::Appender results;
  // Split at the last dot: "a.b.csv" gives the stem "a.b" and the extension "csv".
  const QString stem = QFileInfo(parameters.resultsFileName).completeBaseName();
  const QString extension = QFileInfo(parameters.resultsFileName).suffix();
  if (results.open(parameters.resultsFolder, stem, extension) != 0 ||
      results.append(QByteArray(kHeader) + '\n') != 0) {
    QV_LOG_EVENT(kQVResultPlistWrite);
    return kQVResultPlistWrite;
  }
  // Read back from the appender and not built from the parameters, since the name may have been
  // numbered when it was taken.
  fResultsFilePath = results.path();
  QVRef<QVExploreService> catalogue(QVExploreService::sharedInstanceAddRef());
  if (!catalogue) {
    QV_LOG_EVENT(1036);
    return 1036;
  }
  Walk walk{parameters, progress, false, &results, catalogue.get()};
  if (parameters.discoverWorkFirst) {
    fDiscoveredFolders = fDiscoveredRawPhotos = 0;
    // The counting pass walks the same tree through the same methods; this flag makes testOnePhoto
    // return before it measures anything or writes a row. A cancel during counting ends the run
    // with only the header in the results file.
    walk.discovering = true;
    const int found = testSourceTree(walk);
    walk.discovering = false;
    fFoldersTested = fFilesSeen = fPhotosTested = 0;
    if (found != 0) return found;
  }
  const int status = testSourceTree(walk);
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("selftest: results %1 %2").arg(fResultsFilePath).arg(fPhotosTested));
  return status;
}

int BRTestRawController::testSourceTree(Walk& walk) {
  // Breadth first: every folder of a depth before any of the next, each folder's subfolders in
  // name order.
  std::deque<QString> queue{QDir::cleanPath(walk.parameters.sourceFolder)};
  int status = 0;
  while (!queue.empty() && status == 0) {
    // A copy, since pop_front destroys the element that a reference would point to.
    const QString folder = queue.front();
    queue.pop_front();
    updateProgressMessage(walk.progress, (walk.discovering ? tr("Discovering Folder : %1") : tr("Testing Folder : %1"))
                                             .arg(folder));
    QVExploreBaseItem* item = nullptr;
    walk.catalogue->discoverFolder(QVQtPath(folder, true), &item);
    // Only the registration in the catalogue is wanted, so the item handed back is released at
    // once.
    if (item) item->Release();
    QStringList subfolders;
    status = testOneFolder(walk, folder, subfolders);
    if (status != 0 && status != kQVResultCancelled) QV_LOG_EVENT(status);
    // Adding at the back gives the order: a root with x and y, where x holds z, is visited as
    // root, x, y, z. After a cancel the folders are still queued, but the loop condition stops the
    // walk.
    for (const QString& sub : subfolders) queue.push_back(sub);
  }
  if (walk.discovering)
    QVLogUTF8("Raw Tester Discovered %d Folders and %d Raw Photos. Status: %d.\n", fDiscoveredFolders,
              fDiscoveredRawPhotos, status);
  else
    QVLogUTF8("Raw Tester Completed: %s. Status: %d. Folders: %d. Files: %d. Photos Tested: %d.\n",
              QFileInfo(fResultsFilePath).fileName().toUtf8().constData(), status, fFoldersTested, fFilesSeen,
              fPhotosTested);
  return status;
}

int BRTestRawController::testOneFolder(Walk& walk, const QString& folder, QStringList& subfolders) {
  if (walk.discovering)
    ++fDiscoveredFolders;
  else
    QVLogUTF8(">>>> Raw Tester: Testing Photos in Folder %s.\n", folder.toUtf8().constData());
  subfolders.clear();
  // DirsLast puts the files first, and the name order ignores case, so an unchanged tree gives its
  // rows in the same order on a later run.
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                 QDir::Name | QDir::IgnoreCase | QDir::DirsLast);
  if (!walk.discovering) ++fFoldersTested;
  int status = 0;
  for (const QFileInfo& entry : entries) {
    // Asked before each entry, so a cancel takes effect between photos. The subfolder list may be
    // incomplete then, which does no harm because the caller stops on this code.
    if (walk.progress && QVProgressGetCancel(walk.progress)) return kQVResultCancelled;
    // Following links could lead back to a parent folder and keep the walk from ending.
    if (entry.isSymLink()) continue;
    if (entry.isDir()) {
      subfolders.append(entry.absoluteFilePath());
      continue;
    }
    if (!entry.isFile()) continue;
    status = testOnePhoto(walk, entry.absoluteFilePath());
  }
  // Other codes become 0 here, so one photo that fails does not end the walk.
  return status == kQVResultCancelled ? status : 0;
}

// A photo passes several gates before it is measured: extension, raw type, counting pass and
// catalogue key. Leaving at one of them writes no row; past them a row is appended even when
// metadata, render or comparison fail, with the error in its status.
int BRTestRawController::testOnePhoto(Walk& walk, const QString& path) {
  const QFileInfo info(path);
  if (!walk.discovering) ++fFilesSeen;
  if (!SupportedImageTypes::instance()->isSupported(info.suffix())) {
    if (!walk.discovering) QVLogUTF8("Raw Tester: File %s is not supported.  Skipping.\n", path.toUtf8().constData());
    return 0;
  }
  const QVQtPath location(path);
  QVExploreBaseItem* item = nullptr;
  bool added = false;
  // Done in both passes and before the raw check, so supported photos that are not raw are
  // catalogued too.
  walk.catalogue->discoverPhoto(location, &item, &added);
  if (item) item->Release();
  if (!location.isRawPhoto()) {
    if (!walk.discovering)
      QVLogUTF8("Raw Tester: photo %s is not a raw photo. Skipping.\n", path.toUtf8().constData());
    return 0;
  }
  if (walk.discovering) {
    ++fDiscoveredRawPhotos;
    return 0;
  }
  RawTestRecord record;
  QVExploreKey key;
  if (int err = walk.catalogue->keyFromPath(location, &key)) {
    QVLogUTF8("Raw Tester: Unexpected Error processing photo %s.  Error: %d.\n", path.toUtf8().constData(), err);
    return err;
  }
  QJsonObject metadata;
  if (int err = walk.catalogue->extractFileMetadata(location, &metadata)) {
    QVLogUTF8("Raw Tester: Could not load metadata for photo %s.  Error processing Photo: %d.\n",
              path.toUtf8().constData(), err);
    // Does not return: the row is still wanted. The render is skipped, and values missing from the
    // metadata read as an empty serial number and 0, so the size is written as "0x0".
    record.status = err;
  }
  record.serialNumber = metadata.value(QStringLiteral("serialNumber")).toString();
  record.metadataWidth = metadata.value(QStringLiteral("width")).toInt();
  record.metadataHeight = metadata.value(QStringLiteral("height")).toInt();
  // Counted before the render, so the progress line starts at 1 and photos that fail are included.
  ++fPhotosTested;
  // The path is put in last on purpose: arg replaces the lowest marker left in the text, so a
  // folder named "50%2" inserted earlier would have its own "%2" replaced by the next value.
  updateProgressMessage(walk.progress, fDiscoveredRawPhotos > 0 ? tr("Photo %1 of %2 : %3")
                                                                      .arg(fPhotosTested)
                                                                      .arg(fDiscoveredRawPhotos)
                                                                      .arg(path)
                                                                : tr("Photo %1 : %2").arg(fPhotosTested).arg(path));
  if (record.status == 0) {
    record.engine = RawTestEngine(path);
    // Read before the clock starts, so that loading the preview does not count as time to open.
    QVDocRef preview = walk.parameters.compareImages ? HMSelfTestRender::readOwnPreview(path) : nullptr;
    QElapsedTimer clock;
    clock.start();
    QVImageRef render = nullptr;
    int depth = 0;
    const int rendered = HMSelfTestRender::render(key, walk.progress, &render, &depth);
    // In milliseconds, and left at 0 when no image came back.
    if (render) record.timeToOpen = clock.elapsed();
    record.bitDepth = depth;
    // No camera-profile database ships: a photo the engine reads has no profiles of its own.
    record.profiles = rendered == 0 ? 0 : -1;
    if (rendered != 0) {
      record.status = rendered;
    } else {
      record.actualWidth = QVImageGetWidth(render);
      record.actualHeight = QVImageGetHeight(render);
    }
    if (rendered == 0 && walk.parameters.compareImages) {
      QVImageRef picture = preview ? QVDocGetBestPreview(preview) : nullptr;
      // A photo without a preview gets an error status, but the size and time already measured
      // stay in its row.
      if (!picture) {
        record.status = kQVResultMissingEntry;
      } else {
        const int32_t w = QVImageGetWidth(picture), h = QVImageGetHeight(picture);
        if (HMSelfTestRender::compare(render, picture, w, h, &record.exposure, &record.colour))
          record.compared = true;
        else
          record.status = kQVResultFailed;
      }
    }
    if (render) QVImageRelease(render);
    // The picture compared above comes from this document and is not released separately, so the
    // document is held until the comparison is over.
    if (preview) QVDocRelease(preview);
  }
  if (walk.results->append(RawTestLine(path, record)) != 0) QV_LOG_EVENT(kQVResultPlistWrite);
  if (record.status != 0 && record.status != kQVResultCancelled)
    QVLogUTF8("Raw Tester: Testing raw photo %s.  Error processing Photo: %d.\n", path.toUtf8().constData(),
              record.status);
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("selftest: row %1 %2").arg(fPhotosTested).arg(path));
  // A render that was cancelled has had its row written by now; its code goes up to stop the walk,
  // while other errors stay in the row.
  return record.status == kQVResultCancelled ? kQVResultCancelled : 0;
}
