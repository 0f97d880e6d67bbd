// The new canvas dialog.
#include "HMNewCanvasDialog.h"

#include <QFile>
#include <QFileInfo>

#include "HMBrowseCurrentFolder.h"
#include "HMUtils.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"
#include "ui_HMNewFileDialog.h"

namespace {

// The layered photo document writer.
constexpr QVImageFormatType kNewCanvasFormatType = 10;

// Turns the path into the file system's own byte encoding, which this Core Foundation call
// expects. The caller owns the returned URL.
CFURLRef NewCanvasCreateURL(const QString& path, bool folder) {
  const QByteArray bytes = QFile::encodeName(path);
  return CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                 bytes.size(), folder);
}

QString NewCanvasURLPath(CFURLRef url) {
  char buffer[4096];
  // Gives an empty string for a null URL or for a path that does not fit the buffer; onAccepted
  // treats that as a failed save.
  if (!url || !CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(buffer), sizeof(buffer)))
    return QString();
  return QFile::decodeName(buffer);
}

}  // namespace

HMNewCanvasDialog::HMNewCanvasDialog(QWidget* parent) : HMNewFileDialog(parent) {
  setWindowTitle(QCoreApplication::translate("HMNewCanvasDialog", "New Canvas"));
  mUi->mColorProfileLabel->hide();
  mUi->mRGBColorProfileComboBox->hide();
  // Hiding the depth box has an effect beyond looks: createDoc takes 8 bits only from a box that
  // is not hidden, so a canvas has 16.
  mUi->mBitDepthLabel->hide();
  mUi->mBitDepthComboBox->hide();
  // Comes after the base constructor has filled in the name, and checks that name at once.
  setNameIsFileName(true);
}

HMNewCanvasDialog::~HMNewCanvasDialog() = default;

int HMNewCanvasDialog::exec() {
  const QVQtPath folder = HMBrowseCurrentFolder();
  // The folder is checked before the dialog opens, so the user does not fill in fields for a place
  // that cannot be written.
  if (folder.isEmpty() || !QFileInfo(folder.path()).isDir() || !HMUtils::isPathWriteable(folder.path())) {
    ZarvoMessageBox::critical(parentWidget(), QCoreApplication::translate("HMNewCanvasDialog", "New Canvas"),
                              QCoreApplication::translate("HMNewCanvasDialog",
                                                          "Cannot save to the current location.  Please choose another."),
                              QMessageBox::Ok);
    return 0;
  }
  mSaveFailed = false;
  const int result = QDialog::exec();
  // Being accepted is not enough for success. The accepted signal runs onAccepted before
  // QDialog::exec returns, so the location and the failure flag are already settled here.
  return result == QDialog::Accepted && mPhotoLocation && !mSaveFailed ? 1 : 0;
}

// Runs in place of the base class slot through the virtual call. It builds the document with
// createDoc but adds no layer, then saves it at once.
void HMNewCanvasDialog::onAccepted() {
  // One canvas per run: a second accept of the same run saves nothing more.
  if (mPhotoLocation) return;
  createDoc();
  // Failure is assumed from here on, so every early return below counts as a failed save; the flag
  // is cleared only after the file is written.
  mSaveFailed = true;
  if (!mNewDoc) return;
  // Replaces the profile that createDoc took from the hidden combo box. If the standard profile
  // cannot be made, that earlier one stays.
  if (QVColorProfileRef profile = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22)) {
    QVDocSetColorProfile(mNewDoc, profile);
    QVColorProfileRelease(profile);
  }
  QString name = mUi->mNameEdit->text();
  // An empty name passes nameProblem, and createDoc has already given it to the document. The
  // fallback therefore goes to both the document and the file name.
  if (name.isEmpty()) {
    name = HMUtils::untitled();
    QVQtCF::Ref<CFStringRef> docName(QVQtCF::createString(name));
    QVDocSetName(mNewDoc, docName.get());
  }
  const QString folder = HMBrowseCurrentFolder().path();
  // A free name in the folder: an existing file of that name (or any other) is never touched.
  QVQtCF::Ref<CFURLRef> folderURL(NewCanvasCreateURL(folder, true));
  QVQtCF::Ref<CFStringRef> fileName(QVQtCF::createString(name + QStringLiteral(".qvphoto")));
  QVQtCF::Ref<CFURLRef> target(QVFileMgrCreateUniquePathName(folderURL.get(), fileName.get(), true, nullptr, nullptr));
  const QString targetPath = NewCanvasURLPath(target.get());
  int result = target.get() && !targetPath.isEmpty() && !QFileInfo::exists(targetPath) ? 0 : 1005;
  if (result == 0) result = QVImageFormatSaveDoc(target.get(), kNewCanvasFormatType, nullptr, mNewDoc, nullptr);
  if (result != 0) {
    // Result 1007 ends the save without a log entry or a message box.
    if (result != 1007) {
      QV_LOG_EVENT(result);
      // No half-written canvas stays behind: the name was free before the save.
      if (!targetPath.isEmpty()) QFile::remove(targetPath);
      ZarvoMessageBox box(windowTitle(), tr("The canvas could not be saved."), parentWidget());
      box.setInformativeText(tr("Error %1 while saving in \"%2\".").arg(result).arg(folder));
      box.setStandardButtons(QMessageBox::Ok);
      box.setIcon(QMessageBox::Critical);
      box.exec();
    } else if (!targetPath.isEmpty()) {
      QFile::remove(targetPath);
    }
    return;
  }
  mSaveFailed = false;
  QVExploreKey key;
  QVExploreBaseItem* item = nullptr;
  bool added = false;
  // The canvas is already on disk, so a failure here does not undo the save: the key keeps its
  // default value and the location is still built from the path.
  const int discovered = QVExploreService::sharedInstance()->discoverPhoto(QVQtPath(targetPath), &item, &added);
  if (discovered == 0 && item) {
    key = item->key();
  } else if (discovered != 0 && discovered != 1007) {
    QV_LOG_EVENT(discovered);
  }
  // The key has been copied out by now, so the item is no longer needed.
  if (item) item->Release();
  // Selecting the new photo in the browse grid and the filmstrip waits for the browse module.
  mPhotoLocation = new QVPhotoLocation(key, QVQtPath(targetPath), false);
}
