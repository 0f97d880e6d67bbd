// The default content's installation: the archive unpacked through the core's checked
// extraction (no outside command), the samples copied without replacing the user's files.
#include "HMDefaultPresets.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "HMSettings.h"
#include "QVFileMgr.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVZip.h"
#include "ZarvoMainWindow.h"
#include "ZarvoProgressMgr.h"

namespace {

QString& ResourcesForTesting() {
  static QString folder;
  return folder;
}

QString PresetsTr(const char* text) { return QCoreApplication::translate("HMDefaultPresets", text); }

QString FamilyFolder(bool user) {
  CFURLRef url = nullptr;
  if (QVProductGetZarvoUrlCopy(user, false, &url) != 0 || !url) return QString();
  QVQtCF::Ref<CFURLRef> held(url);
  return QVQtPathUtils::pathFromURL(url);
}

}  // namespace

void HMDefaultPresets::setResourcesFolderForTesting(const QString& folder) { ResourcesForTesting() = folder; }

int HMDefaultPresets::update() {
  QString resources = ResourcesForTesting();
  if (resources.isEmpty()) {
    CFURLRef url = nullptr;
    const int result = QVFileMgrGetFolderPathCopy(nullptr, kQVFolderResources, nullptr, &url);
    QVQtCF::Ref<CFURLRef> held(url);
    if (result != 0) return result;
    if (!url) return 0;
    resources = QVQtPathUtils::pathFromURL(url);
  }
  const QFileInfo archive(resources + QStringLiteral("/DevContent.zip"));
  if (!archive.isFile()) return 0;
  fArchive = archive.absoluteFilePath();
  const QString stamp = archive.fileTime(QFileDevice::FileModificationTime).toString(Qt::TextDate);
  HMSettings* settings = HMSettings::sharedInstance();
  if (stamp == settings->defaultSettingsDate()) return 0;
  install();
  // Only a whole unpacking counts as installed: a failed one is tried again at the next start.
  if (fExtractResult == 0) {
    settings->setDefaultSettingsDate(stamp);
    settings->saveToDisk();
  }
  return 0;
}

void HMDefaultPresets::install() {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const bool shown = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
  if (shown) {
    fHandle = progress->beginProgress(ZarvoMainWindow::activeWindow(), 0);
    progress->setTitle(PresetsTr("Install Presets"));
    progress->setCancelVisible(false);
    progress->setCancelEnabled(false);
  }
  start(QThread::InheritPriority);
  if (shown) {
    progress->runProgressIndeterminate(PresetsTr("Installing Presets"), fHandle);
    progress->endProgress(fHandle);
  }
  wait();
  fHandle = 0;
}

void HMDefaultPresets::run() {
  fExtractResult = extractDefaultPresets();
  fSamplesResult = fExtractResult == 0 ? copyZarvoSamples() : 0;
  if (fHandle != 0) ZarvoProgressMgr::sharedInstance()->endProgress(fHandle);
}

int HMDefaultPresets::extractDefaultPresets() {
  // The archive holds the family's folder tree at its root: it goes into the folder that holds
  // the shared family folder.
  const QString family = FamilyFolder(false);
  if (family.isEmpty()) return 1026;
  return extractArchive(fArchive, QFileInfo(family).absolutePath());
}

int HMDefaultPresets::copyZarvoSamples() {
  const QString family = FamilyFolder(true);
  if (family.isEmpty()) return 1026;
  return copySamples(family + QStringLiteral("/zarvo Samples"), QVQtPathUtils::picturesPath().path());
}

int HMDefaultPresets::extractArchive(const QString& archive, const QString& target) {
  if (!QDir().mkpath(target)) return 1002;
  QVQtCF::Ref<CFURLRef> from(QVQtPathUtils::createURL(QVQtPath(archive)));
  QVQtCF::Ref<CFURLRef> into(QVQtPathUtils::createURL(QVQtPath(target, true)));
  QVUnzipRef unzip = QVUnzipCreate();
  if (!unzip || !from.get() || !into.get() || QVUnzipOpen(unzip, from.get()) != 0) {
    if (unzip) QVUnzipRelease(unzip);
    return 1005;
  }
  int first = 0;
  for (int err = QVUnzipSetFirstFileCurrent(unzip); err == 0; err = QVUnzipSetNextFileCurrent(unzip)) {
    // A link entry is never made: the content is files and folders.
    uint64_t stored = 0;
    uint32_t mode = 0;
    QVUnzipCurrentFileAttributes(unzip, &stored, &mode);
    int result = S_ISLNK(mode) ? 1026 : QVUnzipExtractCurrentFileInto(unzip, into.get());
    if (result != 0 && first == 0) first = result;
  }
  QVUnzipRelease(unzip);
  return first;
}

int HMDefaultPresets::copySamples(const QString& samples, const QString& pictures) {
  if (!QFileInfo(samples).isDir()) return 0;
  const QString from = QFileInfo(samples).absoluteFilePath();
  // The folder itself goes into Pictures, as "cp -r" puts it there.
  const QString into = pictures + u'/' + QFileInfo(samples).fileName();
  int first = 0;
  QDirIterator files(from, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    const QString target = into + file.mid(from.size());
    if (QFileInfo::exists(target)) continue;  // the user's copy stays, changed or not
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target)) {
      if (first == 0) first = 1003;
    }
  }
  return first;
}
