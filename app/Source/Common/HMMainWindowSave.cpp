// Saving a layered document: where it goes and in which format (in place, or through the save
// dialog with the large-document and layer-loss rules), the write by the document manager,
// and the error box that offers Retry, Save As or Cancel.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPluginMgr.h"
#include "HMSaveInfo.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVDoc.h"
#include "QVImageFormatDesc.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

// Above this many bytes (with the header's allowance) or pixels on a side, PSD cannot hold it.
constexpr int64_t kSaveLargeBytes = 2147483648LL;
// The allowance is added to the document's size before the comparison, so the largest size that
// still counts as small is 2147483648 - 20480 = 2147463168 bytes.
constexpr int64_t kSaveHeaderAllowance = 20480;
constexpr int kSaveLargeSide = 30000;

// These texts are both shown in the dialog and compared with the filter it hands back, so the list
// and the lookup must both take them from here. Type 4 and any unlisted type share the PSD text.
QString SaveFilterText(int type) {
  switch (type) {
    case 7:
      return QCoreApplication::translate("HMMainWindow", "Photoshop Large Document (*.psb)");
    case 3:
      return QCoreApplication::translate("HMMainWindow", "Tiff (*.tif *.tiff)");
    case 2:
      return QCoreApplication::translate("HMMainWindow", "Jpeg (*.jpg *.jpeg)");
    case 8:
      return QCoreApplication::translate("HMMainWindow", "PNG (*.png)");
    default:
      return QCoreApplication::translate("HMMainWindow", "Photoshop (*.psd)");
  }
}

// Whether a folder lies where the user may not save (and so the dialog starts elsewhere).
bool SaveFolderUsable(const QString& folder) {
  return !folder.isEmpty() && QFileInfo(folder).isDir() && !HMUtils::isContainerExcludePath(QVQtPath(folder, true));
}

}  // namespace

// One limit passed is enough, and each is exclusive: 30000 x 30000 pixels is still within the side
// limit, 30001 x 10 is large.
bool HMMainWindow::isLargeDocument(int64_t uncompressedBytes, int width, int height) {
  return uncompressedBytes + kSaveHeaderAllowance > kSaveLargeBytes || width > kSaveLargeSide ||
         height > kSaveLargeSide;
}

QString HMMainWindow::getFileFormatStr(int type) { return SaveFilterText(type); }

// A large document is not offered PSD at all. The double semicolon is the separator QFileDialog
// expects between filters.
QString HMMainWindow::saveFilters(bool large) {
  QStringList filters;
  if (!large) filters << SaveFilterText(4);
  filters << SaveFilterText(7) << SaveFilterText(3) << SaveFilterText(2) << SaveFilterText(8);
  return filters.join(QStringLiteral(";;"));
}

// A typed extension wins over the chosen filter: "a.JPG" under the PNG filter gives 2, while plain
// "a" under it gives 8. An unknown extension, or a filter that matches no text, gives 4.
int HMMainWindow::saveImageFormatTypeFromFilename(const QString& fileName, const QString& selectedFilter) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == QLatin1String("psd")) return 4;
  if (suffix == QLatin1String("psb")) return 7;
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return 2;
  if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff")) return 3;
  if (suffix == QLatin1String("png")) return 8;
  if (!suffix.isEmpty()) return 4;
  for (int type : {4, 7, 2, 3, 8})
    if (selectedFilter == SaveFilterText(type)) return type;
  return 4;
}

QString HMMainWindow::addFileExtensionIfMissing(QString name, int type) {
  if (!QFileInfo(name).suffix().isEmpty()) return name;
  // QFileInfo reports no suffix for a name ending in a dot, so "photo." with type 2 becomes
  // "photo.jpg" and not "photo..jpg".
  if (name.endsWith(QLatin1Char('.'))) name.chop(1);
  switch (type) {
    case 2:
      return name + QStringLiteral(".jpg");
    case 3:
      return name + QStringLiteral(".tif");
    case 7:
      return name + QStringLiteral(".psb");
    case 8:
      return name + QStringLiteral(".png");
    default:
      return name + QStringLiteral(".psd");
  }
}

void HMMainWindow::SaveErrorAlert(QString&, int) {}

// The test hook, when set, replaces the dialog entirely. An empty answer means the user cancelled,
// and selectedFilter carries the preselected filter in and the chosen one out.
QString HMMainWindow::runSaveDialog(const QString& start, const QString& filters, QString& selectedFilter) {
  if (saveDialogForTesting) return saveDialogForTesting(start, filters, selectedFilter);
  return QFileDialog::getSaveFileName(this, tr("Save Photo"), start, filters, &selectedFilter);
}

// Repeats the save until it gives 0 or 1007, the two results that show no error box. A cancelled
// save dialog also gives 0, so a caller that must know whether anything was written has to look at
// info.cancelled.
int HMMainWindow::DoSave(HMDoc* doc, HMSaveInfo& info) {
  HMPluginMgr::sharedInstance()->docWillSave();
  int result = DoSaveImpl(doc, info);
  while (result != 0 && result != 1007) {
    const QString name = doc ? QFileInfo(doc->docPath().path()).fileName() : QString();
    ZarvoMessageBox box(tr("Save Error"),
                        tr("The photo %1 could not be saved because of error %2. Try saving to a different location.")
                            .arg(name)
                            .arg(result),
                        QApplication::activeWindow() ? QApplication::activeWindow() : this, false);
    box.setIcon(QMessageBox::Critical);
    QPushButton* retry = box.addButton(tr("Retry"), QMessageBox::AcceptRole);
    QPushButton* saveAs = box.addButton(tr("Save As"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.exec();
    QAbstractButton* chosen = box.clickedButton();
    if (chosen == retry) {
      // Retry passes the same info, so what the failed attempt set in it, such as askForLocation
      // for a large document, still holds.
      result = DoSaveImpl(doc, info);
    } else if (chosen == saveAs) {
      // Save As works on a copy, so its forced dialog and its format do not leak into the caller's
      // info or a later Retry.
      HMSaveInfo again(info);
      again.askForLocation = true;
      again.saveAs = true;
      const int previous = result;
      result = DoSaveImpl(doc, again);
      // Cancelling the dialog gives 0, which would end the loop as if the photo had been saved.
      // Putting the old error back shows the error box again.
      if (result == 0 && again.cancelled) result = previous;
    } else {
      (void)cancel;
      // The user gives up: the document stays open with its work, and callers stop.
      result = 1007;
    }
  }
  return result;
}

int HMMainWindow::DoSaveImpl(HMDoc* doc, HMSaveInfo& info) {
  static const char* const kTrace = "HMMainWindow::DoSaveImpl() ";
  if (!doc) return 0;
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  // An unchanged document is not written again unless a location is asked for or the HDR
  // standalone edition is running.
  if (!doc->dirty() && !info.askForLocation && !config->hdrStandalone()) return 0;

  const QVQtPath docPath = doc->docPath();
  QString proposedName = doc->displayName();
  int type = doc->docType();
  QVDocRef core = doc->nativeDoc();
  // Without a native document the size and bounds are zero, so the large-document rule does not
  // apply.
  const int64_t bytes = core ? QVDocGetUncompressedSize(core) : 0;
  const _QVRect bounds = core ? QVDocGetBounds(core) : _QVRect{};
  const int width = int(bounds.width);
  const int height = int(bounds.height);
  const bool large = isLargeDocument(bytes, width, height);
  bool psbForced = false;
  const QString product = config->productName();
  // Only a document of type 4 is switched to PSB. Another type keeps its format, though its size
  // still removes PSD from the dialog's filters.
  if (large && type == 4) {
    QVImageFormatType psb = QVImageFormatType(7);
    const QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(proposedName));
    const QVQtCF::Ref<CFStringRef> valid(QVImageFormatCreateValidFileName(name.get(), &psb));
    if (valid) proposedName = QVQtCF::toQString(valid.get());
    ZarvoMessageBox::warning(this, product,
                                 tr("The photo to be saved is larger than 2GB and will be saved in the Photoshop "
                                    "Large Document Format (PSB) and can be opened by Photoshop or Zelk Layers."),
                                 QMessageBox::Ok, QMessageBox::Ok);
    // This is set in the caller's info, and for sourceKind 1 it turns even a plain save into one
    // through the dialog.
    info.askForLocation = true;
    psbForced = true;
  }

  QVQtPath target = docPath;
  if (doc->sourceKind == 1 && info.askForLocation) {
    // The interactive road: the save dialog.
    HMSettings* settings = HMSettings::sharedInstance();
    const QString startFolder = mLastSaveFolder;
    QString selectedFilter = SaveFilterText(psbForced ? 7 : mLastSaveFormat);
    QString baseFile;
    // The last save folder is preferred while it is usable. An untitled document has no place of
    // its own, so it takes this road too, falling back to the last opened folder when none is
    // remembered.
    if ((SaveFolderUsable(startFolder)) || doc->untitled()) {
      QString folder = startFolder;
      if (folder.isEmpty() && settings) folder = settings->lastOpenedPath().folderPath();
      baseFile = QDir(folder).filePath(proposedName);
    } else {
      baseFile = docPath.path();
    }
    const QFileInfo base(baseFile);
    const QString extension = psbForced ? QStringLiteral("psb") : QStringLiteral("psd");
    const QString proposedPath = QDir(base.absolutePath()).filePath(base.completeBaseName() + QLatin1Char('.') + extension);
    const QFileInfo proposed(proposedPath);
    QString start;
    // A missing folder falls back to Pictures silently; one that exists but is excluded warns
    // first.
    if (!proposed.absoluteDir().exists() || HMUtils::isContainerExcludePath(QVQtPath(proposed.absolutePath(), true))) {
      if (proposed.absoluteDir().exists())
        ZarvoMessageBox::warning(this, product,
                                     tr("You do not have write permissions for the chosen directory.  Please choose "
                                        "another."),
                                     QMessageBox::Ok, QMessageBox::Ok);
      start = QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).filePath(proposed.fileName());
    } else {
      // The extension is dropped here, so "IMG_1.psd" starts as "IMG_1" and a name that comes back
      // without one takes its type from the filter.
      start = QDir(proposed.absolutePath()).filePath(proposed.completeBaseName());
    }
    const QString filters = saveFilters(large);
    // Each refused answer reopens the dialog at that answer; only a cancel or an accepted target
    // leaves the loop.
    for (;;) {
      QString answer = runSaveDialog(start, filters, selectedFilter);
      if (answer.isEmpty()) {
        info.cancelled = true;
        return 0;
      }
      // The type must be settled before the extension is added, because the extension is derived
      // from it.
      type = saveImageFormatTypeFromFilename(answer, selectedFilter);
      answer = addFileExtensionIfMissing(answer, type);
      const QString folder = QFileInfo(answer).absolutePath();
      mLastSaveFolder = folder;
      // A forced PSB save leaves the remembered format alone, so the next ordinary save still
      // proposes the user's own choice.
      if (!psbForced) mLastSaveFormat = type;
      start = answer;
      // The chosen folder must take the file: this process's own access check decides.
      if (!QVQtPathUtils::dirPathWriteable(QVQtPath(folder, true))) {
        ZarvoMessageBox::warning(this, product,
                                     tr("You do not have write permissions for the chosen directory.  Please choose "
                                        "another."),
                                     QMessageBox::Ok, QMessageBox::Ok);
        continue;
      }
      const int own = doc->docType();
      // Types 4 and 7 count as layered here, so going from 4 to TIFF (3) asks first, while 4 to 7
      // does not.
      if ((own == 4 || own == 7) && type != 4 && type != 7 && !config->effectsStandalone()) {
        const QMessageBox::StandardButton lose =
            ZarvoMessageBox::warning(this, product,
                                         tr("The layers in this exported document will be lost."),
                                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
        if (lose != QMessageBox::Ok) continue;
      }
      target = QVQtPath(answer);
      break;
    }
  } else if (psbForced) {
    // Reached only when sourceKind is not 1: no dialog runs to settle the type, so it is set here.
    type = 7;
  }

  info.format = type;
  const int err = HMDocMgr::sharedInstance()->saveDoc(this, doc, target, info);
  if (err != 0) {
    if (err != 1007) QVLogWithParams(1, config->productKey(), err, CFSTR("%s"), kTrace);
    return err;
  }
  // The path changes only after a successful write, so a failed attempt leaves the document on its
  // old file and Retry starts from there.
  doc->setDocPath(target);
  if (doc->sourceKind == 2) {
    QFile file(target.path());
    // Qt sets a file time only on an open file, and ReadWrite does not truncate it. If it cannot
    // be opened, the save still counts as done.
    if (file.open(QIODevice::ReadWrite)) file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    return 0;
  }
  if (HMSettings* settings = HMSettings::sharedInstance()) {
    QVBookmark* bookmark = settings->addRecentFile(target);
    // After a Save As the file joins the recent list, but the document's bookmark is not replaced.
    if (bookmark && !info.saveAs) doc->setBookmark(bookmark);
  }
  return 0;
}
