// The two services: their names, what each does with the files handed over, and how each
// reports back through the share manager.
#include "HMShareServices.h"

#include <CoreFoundation/CFURL.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "KTZShareManager.h"
#include "KTZShareService.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"
#include "ZarvoMainWindow.h"

namespace {

// Implements two share targets that work on local files and registers them with the share manager.
// Each share() turns the URLs it is given into paths with ServicesPaths() and ends in one report
// to KTZShareManager: success, failure, or picked when the folder choice was cancelled. Two
// function-local statics can hold replacements for the folder dialog and the desktop opener; while
// they are empty, the real ones run.
QString ServicesTr(const char* text) { return QCoreApplication::translate("HMShareServices", text); }

// Returns a reference so that the setter can assign through it. The static is built on first use
// and so does not depend on initialisation order.
std::function<QString()>& ServicesChooser() {
  static std::function<QString()> chooser;
  return chooser;
}

std::function<bool(const QUrl&)>& ServicesOpener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

// A null entry stands for a photo that failed to render and is skipped, so positions need not
// match the input: three URLs with a null second one give two paths.
QStringList ServicesPaths(const QList<const __CFURL*>& urls) {
  QStringList paths;
  for (const __CFURL* url : urls)
    if (url) {
      const QString path = QVQtPathUtils::pathFromURL(url);
      if (!path.isEmpty()) paths << path;
    }
  return paths;
}

class CopyToFolderService : public KTZMacShareService {
 public:
  CopyToFolderService() : KTZMacShareService(HMShareServices::copyToFolderName(), QImage()) {}
  bool canShare(int count) const override { return count > 0; }
  void share(const QString&, const QList<const __CFURL*>& urls) override {
    KTZShareManager* manager = KTZShareManager::sharedInstance();
    const QString folder =
        ServicesChooser() ? ServicesChooser()()
                          : QFileDialog::getExistingDirectory(
                                ZarvoMainWindow::activeWindow(), ServicesTr("Copy to Folder"),
                                QVQtPathUtils::picturesPath().path(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) return manager->reportPicked();
    const QFileInfo into(folder);
    // Tested once before the loop, so an unusable folder gives one message about the folder
    // instead of a list of every photo.
    if (!into.isDir() || !into.isWritable())
      return manager->reportFailure(ServicesTr("The folder \"%1\" cannot be written.").arg(QDir::toNativeSeparators(folder)));
    QVQtCF::Ref<CFURLRef> folderURL(QVQtPathUtils::createURL(QVQtPath(folder, true)));
    QStringList failed;
    for (const QString& path : ServicesPaths(urls)) {
      // A free name beside what the folder holds: nothing there is ever replaced.
      QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QFileInfo(path).fileName()));
      QVQtCF::Ref<CFURLRef> target(
          folderURL ? QVFileMgrCreateUniquePathName(folderURL.get(), name.get(), true, nullptr, nullptr) : nullptr);
      const QString targetPath = target ? QVQtPathUtils::pathFromURL(target.get()) : QString();
      // QFile::copy() does not overwrite: if the chosen name is taken in the meantime, the photo
      // counts as failed. The loop goes on after a failure, so with one bad file in three the
      // other two are still copied.
      if (targetPath.isEmpty() || !QFile::copy(path, targetPath)) failed << QFileInfo(path).fileName();
    }
    // Both values go into one arg() call, so a "%2" within the folder's name is not taken for a
    // placeholder.
    if (!failed.isEmpty())
      return manager->reportFailure(ServicesTr("These photos could not be copied to \"%1\": %2")
                                        .arg(QDir::toNativeSeparators(folder), failed.join(QStringLiteral(", "))));
    manager->reportSuccess();
  }
};

// HMShareJob's destructor asks keepsFiles() and, on true, releases its URLs without deleting the
// files behind them.
class OpenWithDefaultService : public KTZMacShareService {
 public:
  OpenWithDefaultService() : KTZMacShareService(HMShareServices::openWithDefaultName(), QImage()) {}
  bool canShare(int count) const override { return count > 0; }
  // The application reads the files after the share has ended.
  bool keepsFiles() const override { return true; }
  void share(const QString&, const QList<const __CFURL*>& urls) override {
    QStringList failed;
    for (const QString& path : ServicesPaths(urls)) {
      const QUrl url = QUrl::fromLocalFile(path);
      // True means only that the desktop accepted the request, not that the application could read
      // the file.
      const bool opened = ServicesOpener() ? ServicesOpener()(url) : QDesktopServices::openUrl(url);
      if (!opened) failed << QFileInfo(path).fileName();
    }
    KTZShareManager* manager = KTZShareManager::sharedInstance();
    if (!failed.isEmpty())
      return manager->reportFailure(
          ServicesTr("No application opened these photos: %1").arg(failed.join(QStringLiteral(", "))));
    manager->reportSuccess();
  }
};

}  // namespace

QString HMShareServices::copyToFolderName() { return ServicesTr("Copy to Folder..."); }

QString HMShareServices::openWithDefaultName() { return ServicesTr("Open With Default Application"); }

void HMShareServices::install() {
  KTZShareManager* manager = KTZShareManager::sharedInstance();
  // The casts give the braced list a single element type; two pointers to different classes would
  // not deduce one. The release() in the loop gives up the reference that came with new, leaving
  // the service to the manager.
  for (KTZShareService* service :
       {static_cast<KTZShareService*>(new CopyToFolderService), static_cast<KTZShareService*>(new OpenWithDefaultService)}) {
    manager->addService(service, true);
    service->release();
  }
}

void HMShareServices::setFolderChooserForTesting(std::function<QString()> chooser) {
  ServicesChooser() = std::move(chooser);
}

void HMShareServices::setOpenerForTesting(std::function<bool(const QUrl&)> opener) {
  ServicesOpener() = std::move(opener);
}
