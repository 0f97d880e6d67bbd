// Saving a layered document: where it goes and in which format (through the save dialog with
// the large-document and layer-loss rules, in the sandbox's save folder, beside the original for
// a host, or in place), the JPEG quality, the write by the document manager, the modules' save
// notice, and the error box that offers Retry, Save As or Cancel.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

#include "BLCtrlr.h"
#include "BLHDRMgr.h"
#include "HMConduitMgr.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMFormatOptions.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPluginMgr.h"
#include "HMSaveInfo.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZDocSaveMsg.h"
#include "QVBookmark.h"
#include "QVDoc.h"
#include "QVImageFormatDesc.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

// Above this many bytes (with the header's allowance) or pixels on a side, PSD cannot hold it.
constexpr int64_t kSaveLargeBytes = 2147483648LL;
constexpr int64_t kSaveHeaderAllowance = 20480;
constexpr int kSaveLargeSide = 30000;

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

// The extension of the proposed file: with the dialog PSB or PSD; for a host's round trip the
// host's file type preference (1 the file's own suffix, 2 TIFF, 3 JPEG, otherwise PSD).
QString SaveExtension(bool askForName, bool psbForced, const QString& ownSuffix, int hostFileType) {
  if (askForName) return psbForced ? QStringLiteral("psb") : QStringLiteral("psd");
  switch (hostFileType) {
    case 1:
      return ownSuffix;
    case 2:
      return QStringLiteral("tif");
    case 3:
      return QStringLiteral("jpg");
    default:
      return QStringLiteral("psd");
  }
}

// The text of a string the caller owns, released.
QString TakeString(CFStringRef string) {
  const QVQtCF::Ref<CFStringRef> owned(string);
  return QVQtCF::toQString(owned.get());
}

}  // namespace

bool HMMainWindow::isLargeDocument(int64_t uncompressedBytes, int width, int height) {
  return uncompressedBytes + kSaveHeaderAllowance > kSaveLargeBytes || width > kSaveLargeSide ||
         height > kSaveLargeSide;
}

QString HMMainWindow::getFileFormatStr(int type) { return SaveFilterText(type); }

QString HMMainWindow::saveFilters(bool large) {
  QStringList filters;
  if (!large) filters << SaveFilterText(4);
  filters << SaveFilterText(7) << SaveFilterText(3) << SaveFilterText(2) << SaveFilterText(8);
  return filters.join(QStringLiteral(";;"));
}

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

QString HMMainWindow::lastSaveFolder() const {
  const HMSettings* settings = HMSettings::sharedInstance();
  return settings ? settings->lastSaveFolder() : QString();
}

int HMMainWindow::lastSaveFormat() const {
  const HMSettings* settings = HMSettings::sharedInstance();
  return settings ? settings->lastSaveFormat() : 4;
}

QString HMMainWindow::runSaveDialog(const QString& start, const QString& filters, QString& selectedFilter) {
  if (saveDialogForTesting) return saveDialogForTesting(start, filters, selectedFilter);
  return QFileDialog::getSaveFileName(this, tr("Save Photo"), start, filters, &selectedFilter);
}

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
      result = DoSaveImpl(doc, info);
    } else if (chosen == saveAs) {
      HMSaveInfo again(info);
      again.askForLocation = true;
      again.saveAs = true;
      const int previous = result;
      result = DoSaveImpl(doc, again);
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
  if (!doc->dirty() && !info.askForLocation && !config->hdrStandalone()) return 0;

  const QVQtPath docPath = doc->docPath();
  QString proposedName = doc->displayName();
  int type = doc->docType();
  QVDocRef core = doc->nativeDoc();
  const int64_t bytes = core ? QVDocGetUncompressedSize(core) : 0;
  const _QVRect bounds = core ? QVDocGetBounds(core) : _QVRect{};
  const int width = int(bounds.width);
  const int height = int(bounds.height);
  const bool large = isLargeDocument(bytes, width, height);
  bool psbForced = false;
  const QString product = config->productName();
  if (large && type == 4) {
    QVImageFormatType psb = QVImageFormatType(7);
    const QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(proposedName));
    const QVQtCF::Ref<CFStringRef> valid(QVImageFormatCreateValidFileName(name.get(), &psb));
    if (valid) proposedName = QVQtCF::toQString(valid.get());
    ZarvoMessageBox::warning(this, product,
                                 tr("The photo to be saved is larger than 2GB and will be saved in the Photoshop "
                                    "Large Document Format (PSB) and can be opened by Photoshop or Zelk Layers."),
                                 QMessageBox::Ok, QMessageBox::Ok);
    info.askForLocation = true;
    psbForced = true;
  }

  QVQtPath target = docPath;
  HMSettings* settings = HMSettings::sharedInstance();
  HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
  if (doc->sourceKind == 1 && (info.askForLocation || info.copyMode)) {
    // The interactive road: the save dialog (or, for a host's round trip, the proposed path).
    const QString startFolder = info.copyMode || !settings ? QString() : settings->lastSaveFolder();
    const int lastFormat = settings ? settings->lastSaveFormat() : 4;
    QString selectedFilter = SaveFilterText(psbForced ? 7 : lastFormat);
    QString baseFile;
    if ((SaveFolderUsable(startFolder)) || doc->untitled()) {
      QString folder = startFolder;
      if (folder.isEmpty() && settings) folder = settings->lastOpenedPath().folderPath();
      baseFile = QDir(folder).filePath(proposedName);
    } else {
      baseFile = docPath.path();
    }
    const QFileInfo base(baseFile);
    const QString extension = SaveExtension(info.askForLocation, psbForced, base.suffix(),
                                            settings ? settings->lightroomFileType() : 0);
    const QString proposedPath = QDir(base.absolutePath()).filePath(base.completeBaseName() + QLatin1Char('.') + extension);
    const QFileInfo proposed(proposedPath);
    QString start;
    if (!proposed.absoluteDir().exists() || HMUtils::isContainerExcludePath(QVQtPath(proposed.absolutePath(), true))) {
      if (proposed.absoluteDir().exists())
        ZarvoMessageBox::warning(this, product,
                                     tr("You do not have write permissions for the chosen directory.  Please choose "
                                        "another."),
                                     QMessageBox::Ok, QMessageBox::Ok);
      start = QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).filePath(proposed.fileName());
    } else {
      start = QDir(proposed.absolutePath()).filePath(proposed.completeBaseName());
    }
    const QString filters = saveFilters(large);
    for (;;) {
      QString answer = info.askForLocation ? runSaveDialog(start, filters, selectedFilter) : proposedPath;
      if (answer.isEmpty()) {
        info.cancelled = true;
        return 0;
      }
      type = saveImageFormatTypeFromFilename(answer, selectedFilter);
      answer = addFileExtensionIfMissing(answer, type);
      const QString folder = QFileInfo(answer).absolutePath();
      if (settings) {
        settings->setLastSaveFolder(folder);
        if (!psbForced) settings->setLastSaveFormat(type);
      }
      start = answer;
      // A folder the user chose must take the file: this process's own access check decides.
      // Without the dialog there is nothing to choose again; the write reports the failure.
      if (info.askForLocation && !QVQtPathUtils::dirPathWriteable(QVQtPath(folder, true))) {
        ZarvoMessageBox::warning(this, product,
                                     tr("You do not have write permissions for the chosen directory.  Please choose "
                                        "another."),
                                     QMessageBox::Ok, QMessageBox::Ok);
        continue;
      }
      const int own = doc->docType();
      if ((own == 4 || own == 7) && type != 4 && type != 7 && !config->effectsStandalone()) {
        const QMessageBox::StandardButton lose =
            ZarvoMessageBox::warning(this, product,
                                         tr("The layers in this exported document will be lost."),
                                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
        if (lose != QMessageBox::Ok) {
          // Without the dialog there is nothing else to choose: Cancel gives the save up.
          if (!info.askForLocation) {
            info.cancelled = true;
            return 0;
          }
          continue;
        }
      }
      target = QVQtPath(answer);
      break;
    }
  } else if (BLCtrlr::isSandboxed()) {
    // The sandbox: in place where the sandbox reaches the document's folder or no save folder
    // is known; otherwise into the save folder under the document's file name.
    const QString saveFolder = TakeString(imageSavePathCopy());
    const QString docFolder = QFileInfo(docPath.path()).absolutePath();
    const bool reachable = sandboxAccessForTesting ? sandboxAccessForTesting(docFolder)
                                                   : QVBookmark::hasSandboxAccess(docFolder, true);
    if (!reachable && !saveFolder.isEmpty())
      target = QVQtPath(QDir(saveFolder).filePath(QFileInfo(docPath.path()).fileName()));
    if (psbForced) type = 7;
  } else if (config->hdrStandalone() && conduit->hostIsLightroom()) {
    // The HDR edition started by the host catalogue: beside the source, as the host asked.
    QVImageFormatType hdrType = QVImageFormatType(type);
    const int err = BLHDRMgr::getHdrStandaloneLrSaveInfo(docPath, target, hdrType);
    if (err == 1007) return 1007;
    if (err != 0) {
      QVLogWithParams(1, config->productKey(), err, CFSTR("%s"), kTrace);
      return err;
    }
    type = int(hdrType);
  } else if (conduit->hostIsCaptureOne()) {
    // The other editor's conduit session: its result path, else the document's own.
    if (!conduit->savePath().isEmpty()) target = QVQtPath(conduit->savePath());
    type = HMUtils::fileFormatType(target.path());
  } else if (psbForced) {
    type = 7;
  }

  // The JPEG quality of a new file; a cancelled dialog writes nothing and is no error.
  if (type == 2 && info.saveAs) {
    HMFormatOptions options(this, info.quality);
    const int quality = options.run();
    if (quality < 0) {
      info.cancelled = true;
      return 0;
    }
    info.quality = quality;
  }

  info.format = type;
  const int err = HMDocMgr::sharedInstance()->saveDoc(this, doc, target, info);
  if (err != 0) {
    if (err != 1007) QVLogWithParams(1, config->productKey(), err, CFSTR("%s"), kTrace);
    return err;
  }
  doc->setDocPath(target);
  if (doc->sourceKind == 2 || info.copyMode) {
    QFile file(target.path());
    if (file.open(QIODevice::ReadWrite)) file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    return 0;
  }
  if (HMSettings* settings = HMSettings::sharedInstance()) {
    QVBookmark* bookmark = settings->addRecentFile(target);
    if (bookmark && !info.saveAs) doc->setBookmark(bookmark);
  }
  HMPluginMgr::sharedInstance()->docDidSave(KTZDocSaveMsg(target, proposedName, doc->docContext()));
  return 0;
}
