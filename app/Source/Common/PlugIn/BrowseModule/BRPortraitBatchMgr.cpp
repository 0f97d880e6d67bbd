// The portrait batch: its dialog and question, the gathering of jobs over the folders and the
// creating of the copies on a worker under the progress window.
#include "BRPortraitBatchMgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQueue>

#include <thread>

#include "BRPortraitBatchJob.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVBatchSaveDlg.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVImageFormatDesc.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "SupportedImageTypes.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {
// The formats the batch writes: extension and format type, in the dialog's order.
struct FileType {
  // Lower case and without the dot: it is compared with lowercased suffixes and placed after a dot
  // in file names.
  const char* extension;
  QVImageFormatType type;
};
constexpr FileType kFileTypes[] = {
    {"psd", kQVImageFormatPSD}, {"jpg", kQVImageFormatJPEG}, {"tif", kQVImageFormatTIFF}, {"png", kQVImageFormatPNG}};

// The context string has to match the one the translations are filed under.
QString PortraitBatchTr(const char* text) { return QCoreApplication::translate("BRPortraitBatchMgr", text); }

// The start-up trace's lines of a run (program tests wait on them).
void Trace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(line);
}

// A folder waiting for its visit; depth counts the levels below the root, which is 0.
struct StackWalkInfo {
  QVQtPath folder;
  int depth = 0;
};
}  // namespace

BRPortraitBatchMgr::BRPortraitBatchMgr(QObject* parent) : QObject(parent) {
  fStatus.setBatchName(PortraitBatchTr("Portrait Batch"));
}

BRPortraitBatchMgr::~BRPortraitBatchMgr() { clearJobs(); }

// Gives up the manager's reference to each job. The jobs point back to this manager and its
// status, so the destructor calls this as well.
void BRPortraitBatchMgr::clearJobs() {
  for (BRPortraitBatchJob* job : fJobs) job->Release();
  fJobs.clear();
}

void BRPortraitBatchMgr::setFileType(QVImageFormatType type) {
  // A type outside the table leaves the extension empty. getSavePath then gives no path, and
  // writing a copy ends in 1005.
  fExtension.clear();
  for (const FileType& entry : kFileTypes)
    if (entry.type == type) fExtension = QLatin1String(entry.extension);
}

QVImageFormatType BRPortraitBatchMgr::getSaveFileType() {
  for (const FileType& entry : kFileTypes)
    if (fExtension == QLatin1String(entry.extension)) return entry.type;
  // An empty or unknown extension falls back to PSD.
  return kQVImageFormatPSD;
}

QVImageFormatType BRPortraitBatchMgr::getFileTypeForPath(const QVQtPath& path) {
  if (path.path().isEmpty()) return kQVImageFormatPSD;
  // Lowercased first, so "JPG" matches "jpg"; a suffix that is not in the table gives PSD.
  const QString suffix = QFileInfo(path.path()).suffix().toLower();
  for (const FileType& entry : kFileTypes)
    if (suffix == QLatin1String(entry.extension)) return entry.type;
  return kQVImageFormatPSD;
}

// Gives the first free name but does not reserve it; writeNewFile does that and asks again when
// the name was taken meanwhile. For IMG_1.cr2 with suffix _Zelk and jpg, it tries IMG_1_Zelk.jpg,
// then IMG_1_Zelk_1.jpg, then IMG_1_Zelk_2.jpg.
QVQtPath BRPortraitBatchMgr::getSavePath(const QVQtPath& source) {
  if (source.path().isEmpty() || source.isFolder() || fExtension.isEmpty()) return QVQtPath();
  const QFileInfo info(source.path());
  // No destination: the copy goes beside its photo.
  const QDir folder(fDestination.path().isEmpty() ? info.absolutePath() : fDestination.path());
  for (qint64 n = 0;; ++n) {
    const QString name =
        QStringLiteral("%1%2%3.%4")
            .arg(info.completeBaseName(), fNameSuffix, n == 0 ? QString() : QStringLiteral("_%1").arg(n), fExtension);
    const QString candidate = folder.filePath(name);
    // exists follows links and reports false for a dangling one. Without the link test that name
    // would be offered again and again, as exclusive creation refuses it each time.
    if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return QVQtPath(candidate);
  }
}

void BRPortraitBatchMgr::removePortraitBatchJob(BRPortraitBatchJob* job) {
  for (auto it = fJobs.begin(); it != fJobs.end(); ++it) {
    if (*it != job) continue;
    // The iterator is invalid after the erase, hence the return inside the loop. A job not in the
    // list is ignored and not released.
    fJobs.erase(it);
    job->Release();
    return;
  }
}

// The context is the manager registered in runStage. It only sets a flag, which the working loops
// look at between folders or photos.
void BRPortraitBatchMgr::portraitCancelCallback(QVProgressRef, void* context, bool cancelled) {
  if (auto* manager = static_cast<BRPortraitBatchMgr*>(context)) manager->fStatus.cancel.store(cancelled);
}

bool BRPortraitBatchMgr::isBatchCopy(const QString& baseName) const {
  const int at = baseName.lastIndexOf(fNameSuffix);
  // A suffix at the very start has no photo name before it, so such a file counts as a source.
  if (at <= 0) return false;
  const QString rest = baseName.mid(at + fNameSuffix.size());
  if (rest.isEmpty()) return true;
  bool number = false;
  // "IMG_Zelk_12" leaves "_12" and is a copy; "IMG_Zelk_old" leaves "_old" and is not. The comma
  // expression yields whether the conversion succeeded.
  return rest.startsWith(QLatin1Char('_')) && (rest.mid(1).toLongLong(&number), number);
}

QString BRPortraitBatchMgr::summary() const {
  return QStringLiteral("Found %1 Portrait Jobs. %2 Jobs completed successfully.")
      .arg(fStatus.jobsFound)
      .arg(fStatus.jobsCompleted);
}

bool BRPortraitBatchMgr::askReplaceSettings(QWidget* parent, int photos) {
  const QString text =
      PortraitBatchTr(
          "The portrait edit will be stored as the settings of %n photo(s), replacing the settings they have. "
          "This cannot be undone.\n\nReplace their settings?")
          .replace(QStringLiteral("%n"), QString::number(photos));
  // No is the default button, and anything but Yes keeps the photos' settings.
  return ZarvoMessageBox::question(parent, PortraitBatchTr("Replace Photo Settings"), text,
                                   ZarvoMessageBox::StandardButtons(ZarvoMessageBox::Yes | ZarvoMessageBox::No),
                                   ZarvoMessageBox::No) == ZarvoMessageBox::Yes;
}

// Runs the stages in order: dialog, gathering, question, creating, log. Each needs the one before
// to return 0, while the closing log and the clearing of jobs happen in every case. Jobs left from
// elsewhere make it end with 1003 without showing the dialog.
int BRPortraitBatchMgr::runPortraitBatch() {
  fStatus.jobsFound = fStatus.jobsCompleted = fStatus.jobsFailed = 0;
  fStatus.cancel.store(false);
  fStatus.clearOverallStatus();
  fFinished.clear();
  int err = fJobs.empty() ? runBatchSaveDlg() : 1003;
  if (err == 0) {
    err = gatherPortraitBatchWork();
    // With no photo found, neither the question nor the second stage appears, and the run ends
    // with 0.
    if (err == 0 && !fJobs.empty()) {
      Trace(QStringLiteral("portrait batch: asking %1").arg(fJobs.size()));
      fReplaceSettings = askReplaceSettings(ZarvoMainWindow::activeWindow(), int(fJobs.size()));
      // The jobs were gathered with the former answer, so each gets the new one before any runs.
      // After a No the copies are still made; only the storing of settings is skipped.
      for (BRPortraitBatchJob* job : fJobs) job->setStoreSettings(fReplaceSettings);
      err = doPortraitBatchSaveWork();
      // Must come before clearJobs. Jobs that a cancel kept from running still have result 1003
      // and are left out.
      for (BRPortraitBatchJob* job : fJobs)
        if (job->result() == 0) fFinished.append(job->source());
    }
  }
  fStatus.logBatchMessage(fStatus.statusCode ? fStatus.statusCode : err, summary());
  Trace(QStringLiteral("portrait batch: ended %1 found %2 written %3 failed %4")
            .arg(err)
            .arg(fStatus.jobsFound)
            .arg(fStatus.jobsCompleted)
            .arg(fStatus.jobsFailed));
  clearJobs();
  return err;
}

// Shows the dialog with the last choices. They are stored again only after it was accepted with
// both paths given, so a cancelled dialog changes no setting.
int BRPortraitBatchMgr::runBatchSaveDlg() {
  HMSettings* settings = HMSettings::sharedInstance();
  QVBatchSaveDlg dialog(ZarvoMainWindow::activeWindow());
  dialog.setWhichPhotosPath(settings->batchSaveSourcePath());
  dialog.setIncludeSubfolders(settings->batchSaveIncludeSubfolders());
  dialog.setSaveLocationPath(settings->batchSaveDestinationPath());
  dialog.setFileType(settings->batchSaveFileType());
  dialog.setJpegQuality(settings->batchSaveJpegQuality());
  if (dialog.exec() != QDialog::Accepted) {
    fStatus.statusCode = 1007;
    fStatus.cancel.store(true);
    return 1007;
  }
  const QString source = dialog.whichPhotosPath();
  const QString destination = dialog.saveLocationPath();
  if (source.isEmpty() || destination.isEmpty()) {
    fStatus.statusCode = 1034;
    return 1034;
  }
  settings->setBatchSaveSourcePath(source);
  settings->setBatchSaveIncludeSubfolders(dialog.includeSubfolders());
  settings->setBatchSaveDestinationPath(destination);
  settings->setBatchSaveFileType(dialog.fileType());
  settings->setBatchSaveJpegQuality(dialog.jpegQuality());
  // The folder flag matters: createPortraitBatchJobsForFolderTree refuses a root that is not
  // marked as a folder.
  fRoots = {QVQtPath(source, true)};
  fIncludeSubfolders = dialog.includeSubfolders();
  fDestination = QVQtPath(destination, true);
  setFileType(dialog.fileType());
  fJpegQuality = dialog.jpegQuality();
  return 0;
}

// Runs one stage under the progress window and returns the work's code. The stages themselves
// report through fStatus, which their callers read instead.
int BRPortraitBatchMgr::runStage(const QString& title, bool cancellable, const std::function<int()>& work) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const int handle = progress->beginProgress(ZarvoMainWindow::activeWindow(), 0);
  progress->setCancelVisible(true);
  progress->setTitle(title);
  // This copy is owned here and released after the join, as the worker uses fProgress until it
  // ends.
  fProgress = progress->copyCurrentProgress();
  // Registered before the worker starts and removed by the worker before the progress ends, so the
  // callback does not outlast the stage.
  if (cancellable) QVProgressAddCancelCB(fProgress, &BRPortraitBatchMgr::portraitCancelCallback, this);
  // The work runs on a thread of its own while this thread turns the progress window; the
  // start and the join order every access to the manager between the two.
  int err = 0;
  std::thread task([&] {
    err = work();
    if (cancellable) QVProgressRemoveCancelCB(fProgress, &BRPortraitBatchMgr::portraitCancelCallback, this);
    // The last thing the worker does with the progress; it ends the window that this thread is
    // running.
    progress->endProgress(handle);
  });
  progress->runProgress(handle);
  task.join();
  if (fProgress) QVProgressRelease(fProgress);
  fProgress = nullptr;
  // Shown after the join, on the calling thread. A cancel clears the message, so it brings up no
  // warning.
  if (fStatus.statusCode != 0 && !fStatus.statusMessage.isEmpty())
    ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), PortraitBatchTr("Portrait Batch Error"),
                             fStatus.statusMessage);
  return err;
}

// Expects an empty job list, or else returns 1003, so that two gatherings are not mixed.
int BRPortraitBatchMgr::gatherPortraitBatchWork() {
  if (!fJobs.empty()) return 1003;
  runStage(PortraitBatchTr("Gathering Portrait Batch Work"), false, [this] { return createPortraitBatchJobs(); });
  return fStatus.statusCode;
}

int BRPortraitBatchMgr::doPortraitBatchSaveWork() {
  if (fStatus.statusCode != 0) return fStatus.statusCode;
  // Clears the status left by gathering; the count of jobs found is not reset here.
  fStatus.clearOverallStatus();
  runStage(PortraitBatchTr("Creating Portrait Photos"), true, [this] { return createAndSavePortraitPhotos(); });
  return fStatus.statusCode;
}

int BRPortraitBatchMgr::createPortraitBatchJobs() {
  fStatus.jobsFound = fStatus.jobsCompleted = fStatus.jobsFailed = 0;
  fStatus.cancel.store(false);
  fStatus.clearOverallStatus();
  for (const QVQtPath& root : fRoots)
    if (int err = createPortraitBatchJobsForFolderTree(root, fIncludeSubfolders ? 1 : 0)) return err;
  return 0;
}

// Walks breadth first from the root. A folder that fails is logged and the walk goes on; a bad
// root or a cancel sets the status code.
int BRPortraitBatchMgr::createPortraitBatchJobsForFolderTree(const QVQtPath& root, int depthLimit) {
  if (root.path().isEmpty() || !root.isFolder() || !QFileInfo(root.path()).isDir()) {
    fStatus.statusCode = 1005;
    fStatus.statusMessage = PortraitBatchTr("Could not access root folder.");
    fStatus.logBatchError(1005, QStringLiteral("BRPortraitBatchMgr.cpp"), __LINE__, QStringLiteral("Invalid root path"));
    QV_LOG_EVENT(1005);
    return fStatus.statusCode;
  }
  // Remembers where this root's jobs begin, so that the load step at the end skips those of
  // earlier roots.
  const size_t before = fJobs.size();
  QQueue<StackWalkInfo> queue;
  queue.enqueue({root, 0});
  while (!queue.isEmpty()) {
    if (fStatus.cancel.load()) {
      fStatus.statusCode = 1007;
      fStatus.statusMessage.clear();
      fStatus.logBatchMessage(1007, QStringLiteral("Operation was canceled"));
      break;
    }
    const StackWalkInfo entry = queue.dequeue();
    // Subfolders are queued without a check and dropped here. With limit 1, root/a at depth 1 is
    // read and root/a/b at depth 2 is not.
    if (entry.depth > depthLimit) continue;
    if (fProgress) {
      QVQtCF::Ref<CFStringRef> title(QVQtCF::createString(
          PortraitBatchTr("Preparing Portrait photo for Folder '%1'").arg(QFileInfo(entry.folder.path()).fileName())));
      QVProgressSetTitle(fProgress, title.get());
    }
    QList<QVQtPath> subfolders;
    if (int err = createPortraitBatchJobsForFolder(entry.folder, subfolders))
      fStatus.logBatchError(err, QStringLiteral("BRPortraitBatchMgr.cpp"), __LINE__,
                            QStringLiteral("Failed to create Portrait job for path '%1'").arg(entry.folder.path()));
    for (const QVQtPath& sub : subfolders) queue.enqueue({sub, entry.depth + 1});
  }
  for (size_t i = before; i < fJobs.size(); ++i) fJobs[i]->loadPhotosForJob();
  if (fStatus.statusCode != 0 && fStatus.statusCode != 1007) QV_LOG_EVENT(fStatus.statusCode);
  return fStatus.statusCode;
}

// Makes one job for each supported photo directly in the folder and hands its subfolders back to
// the walk. Without a running catalogue it returns 1036, as every job here starts from a catalogue
// key.
int BRPortraitBatchMgr::createPortraitBatchJobsForFolder(const QVQtPath& folder, QList<QVQtPath>& subfolders) {
  subfolders.clear();
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  if (!catalogue) return 1036;
  int result = (folder.path().isEmpty() || !folder.isFolder() || !QFileInfo(folder.path()).isDir()) ? 1005 : 0;
  // Hidden and system entries and links are left out.
  const QFileInfoList entries =
      QDir(folder.path()).entryInfoList(QDir::Files | QDir::AllDirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries) {
    if (entry.isDir()) {
      subfolders.append(QVQtPath(entry.absoluteFilePath(), true));
      continue;
    }
    if (!SupportedImageTypes::instance()->isSupported(entry.suffix())) continue;
    // The batch's own copies ("name_Zelk.jpg", "name_Zelk_1.jpg") are no sources of a later run.
    if (isBatchCopy(entry.completeBaseName())) continue;
    const QVQtPath path(entry.absoluteFilePath());
    QVExploreKey key;
    const int err = BRPortraitBatchJob::catalogueKey(catalogue, path, key);
    if (err != 0) {
      fStatus.logBatchError(err, QStringLiteral("BRPortraitBatchMgr.cpp"), __LINE__,
                            QStringLiteral("Error discovering photo '%1'").arg(path.path()));
      // The photo is skipped and the rest of the folder is still gathered.
      result = err;
      continue;
    }
    // The new job's reference belongs to the list and is released by clearJobs or
    // removePortraitBatchJob.
    fJobs.push_back(new BRPortraitBatchJob(key, path, fStatus, this));
    fJobs.back()->setStoreSettings(fReplaceSettings);
    ++fStatus.jobsFound;
    result = 0;
  }
  return result;
}

// One failing photo does not stop the batch: it is counted, and the status code stays as it was.
int BRPortraitBatchMgr::createAndSavePortraitPhotos() {
  if (fStatus.statusCode != 0) return fStatus.statusCode;
  const int n = int(fJobs.size());
  // Counts from 1 because the title and the progress stage show i; the list index is i - 1.
  for (int i = 1; i <= n; ++i) {
    // Looked at before each photo. The jobs after a cancel are not run and count neither as
    // completed nor as failed.
    if (fStatus.cancel.load()) {
      fStatus.statusCode = 1007;
      fStatus.statusMessage.clear();
      fStatus.logBatchMessage(1007, QStringLiteral("Operation was canceled"));
      break;
    }
    BRPortraitBatchJob* job = fJobs[size_t(i - 1)];
    if (fProgress) {
      QVQtCF::Ref<CFStringRef> title(QVQtCF::createString(
          PortraitBatchTr("Creating Portrait photo for '%1'\nPhoto %2 of %3").arg(job->getPhotoName()).arg(i).arg(n)));
      QVProgressSetTitle(fProgress, title.get());
      QVProgressDoProgressUpdateStage(fProgress, i);
    }
    if (job->processPortraitPhotoForJob(fProgress) == 0)
      ++fStatus.jobsCompleted;
    else
      ++fStatus.jobsFailed;
  }
  return fStatus.statusCode;
}
