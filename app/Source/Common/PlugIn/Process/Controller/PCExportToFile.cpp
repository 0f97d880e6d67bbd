// The export to a named file.
#include "PCExportToFile.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

#include "HMExportPhoto.h"
#include "HMStackDocBuilder.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreStackDocSave.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPath.h"
#include "ZarvoMessageBox.h"

namespace {
// Writes developed photos to disk as JPEG, TIFF or PNG in sRGB, either asking for each name or
// from stored settings. The asking road takes each photo's open document or opens one from the
// catalogue, gets a destination, derives the format from its extension and hands both to a saver.
// Photos that cannot be opened are gathered and listed at the end, while a cancel or a failed
// write stops the run at once. The test hook that replaces the dialog is the only shared state,
// and this lock guards it.
std::mutex& AskLock() {
  static std::mutex lock;
  return lock;
}
// Touch it only while holding AskLock. Empty unless a test has set it.
std::function<QString(const QString&)>& Ask() {
  static std::function<QString(const QString&)> ask;
  return ask;
}

QString AskDestination(QWidget* parent, const QString& start) {
  std::function<QString(const QString&)> ask;
  {
    std::lock_guard<std::mutex> hold(AskLock());
    // Copied under the lock and called after it is released, so an answer that itself calls
    // setAskForTesting does not deadlock on the non-recursive mutex.
    ask = Ask();
  }
  if (ask) return ask(start);
  return QFileDialog::getSaveFileName(parent, QCoreApplication::translate("PCExportToFile", "Export"), start,
                                      QStringLiteral("JPEG (*.jpg *.jpeg);;TIFF (*.tif *.tiff);;PNG (*.png)"));
}

// The writer's type of a name's extension: JPEG for an unknown one (the name then gains ".jpg").
int FormatOf(QString& path) {
  // Lower-cased first, so "A.PNG" gives 8 and "a.TIFF" gives 3. A bare "shot" becomes "shot.jpg"
  // and gives 2; the caller's string is changed, so it must use the path after this call.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff")) return 3;
  if (suffix == QLatin1String("png")) return 8;
  if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg")) path += QStringLiteral(".jpg");
  return 2;
}

// The name a left-out photo is listed under: its file's, as the catalogue knows it.
QString NameOf(const HMExportPhoto* photo) {
  QVExploreService* service = QVExploreService::sharedInstance();
  QVQtPath path;
  // A null photo, no catalogue, a failed lookup and an empty path all end in the general wording
  // below, so each left-out photo still gets a line in the box.
  if (photo && service && service->pathFromKey(photo->exploreKey(), &path) == 0 && !path.path().isEmpty())
    return QFileInfo(path.path()).fileName();
  return QCoreApplication::translate("PCExportToFile", "a photo not in the catalogue");
}

// A photo handed without an open document, opened from the catalogue with the settings it was
// handed (else its stored ones); null when it cannot be opened (logged).
QVRef<QVCoreStackDocCtrlr> OpenForExport(const HMExportPhoto& photo) {
  if (!photo.exploreKey().isValid()) return {};
  HMStackDocBuilder builder;
  if (builder.loadDocLrMigration(photo.exploreKey(), nullptr, false) != 0) return {};
  PCStackDocCtrlr* made = nullptr;
  if (int err = builder.createDocCtrlr(made)) {
    PC_LOG_FAILURE(err);
    return {};
  }
  // Holds the controller from here on, so the early return below gives it back.
  QVRef<QVCoreStackDocCtrlr> doc(made);
  if (CFDataRef settings = photo.developSettings()) {
    // Settings that cannot be applied count as a photo that cannot be opened, so it is left out
    // rather than exported with a look other than the one handed over.
    if (int err = doc->loadArchive(settings)) {
      PC_LOG_FAILURE(err);
      return {};
    }
  }
  return doc;
}

// Tells the person which photos this export leaves out.
void ShowLeftOut(QWidget* parent, const QStringList& names) {
  if (names.isEmpty()) return;
  ZarvoMessageBox::warning(
      parent, QCoreApplication::translate("PCExportToFile", "Export"),
      QCoreApplication::translate("PCExportToFile", "These photos could not be opened and were not exported:\n%1")
          .arg(names.join(QLatin1Char('\n'))));
}
}  // namespace

void PCExportToFile::setAskForTesting(std::function<QString(const QString&)> ask) {
  std::lock_guard<std::mutex> hold(AskLock());
  Ask() = std::move(ask);
}

int PCExportToFile::run(const std::vector<HMExportPhoto*>& photos, QWidget* parent) {
  QStringList leftOut;
  int exported = 0;
  for (HMExportPhoto* photo : photos) {
    // Holds a document opened just for this photo and lets it go at the end of the iteration, so a
    // long list does not keep them all open. It stays empty when the photo has its own document.
    QVRef<QVCoreStackDocCtrlr> opened;
    QVCoreStackDocCtrlr* doc = photo ? photo->stackDocCtrlr() : nullptr;
    if (!doc && photo) {
      opened = OpenForExport(*photo);
      doc = opened.get();
    }
    if (!doc) {
      QVLogUTF8("PCExportToFile: a photo that cannot be opened is not exported");
      leftOut << NameOf(photo);
      continue;
    }
    // completeBaseName drops only the last extension: "/pics/a.b.nef" proposes "/pics/a.b.jpg".
    const QString start = QFileInfo(doc->path()).absolutePath() + QLatin1Char('/') +
                          QFileInfo(doc->path()).completeBaseName() + QStringLiteral(".jpg");
    if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: export asks ") + start);
    QString destination = AskDestination(parent, start);
    // A cancel ends the whole run, not just this photo: files already written stay, and the photos
    // after it are not asked about.
    if (destination.isEmpty()) return 1007;
    // Must be read before FormatOf, which may add an extension. "sunset" gives false and is then
    // completed to "sunset.jpg"; "sunset.png" gives true and stays as it is.
    const bool named = QFileInfo(destination).suffix().isEmpty() == false;
    const int format = FormatOf(destination);
    QVCoreStackDocSave saver;
    saver.setFileFormat(format);
    saver.setSaveQuality(90);
    QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    saver.setSaveColorProfile(srgb);
    if (srgb) QVColorProfileRelease(srgb);
    // The dialog asked before a file of the name it answered is replaced; a name the export
    // completed with an extension was never asked about.
    if (int err = saver.exportFile(nullptr, QVQtPath(QFileInfo(destination).absoluteFilePath()), doc, named, nullptr)) {
      // 1007 is a cancel, so it is returned without being logged. Either way the run stops here
      // and the box of left-out photos is not shown.
      if (err != 1007) PC_LOG_FAILURE(err);
      return err;
    }
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: exported ") + saver.writtenPath().path());
    ++exported;
  }
  // With three photos of which one could not be opened, the box lists that one and the result is
  // 0. If none could be opened the result is 1025. An empty list of photos shows no box and gives
  // 0.
  ShowLeftOut(parent, leftOut);
  // Nothing could be written: not reported as done.
  return exported == 0 && !leftOut.isEmpty() ? 1025 : 0;
}

int PCExportToFile::quickExport(QVCoreStackDocCtrlr* doc, QString* written) {
  if (!doc) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  HMSettings* settings = HMSettings::sharedInstance();
  QString folder = settings->lastQuickExportDir();
  if (folder.isEmpty()) folder = QFileInfo(doc->path()).absolutePath();
  const int stored = settings->lastQuickExportFileType();
  // Unknown stored types fall back to JPEG: 3 stays 3, 8 stays 8, and 0 or 5 becomes 2. The
  // extension below follows this checked value, so name and content agree.
  const int format = stored == 3 || stored == 8 ? stored : 2;
  const QString extension = format == 3 ? QStringLiteral("tif") : format == 8 ? QStringLiteral("png") : QStringLiteral("jpg");
  QVCoreStackDocSave saver;
  saver.setFileFormat(format);
  // A stored quality outside the range is pulled in, 140 to 100 and -5 to 0. It is set for every
  // format.
  saver.setSaveQuality(std::clamp(settings->lastQuickExportJpegQuality(), 0, 100));
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  saver.setSaveColorProfile(srgb);
  if (srgb) QVColorProfileRelease(srgb);
  const QString destination = folder + QLatin1Char('/') + QFileInfo(doc->path()).completeBaseName() + QLatin1Char('.') + extension;
  if (int err = saver.exportFile(nullptr, QVQtPath(destination), doc, false, nullptr)) {
    if (err != 1007) PC_LOG_FAILURE(err);
    return err;
  }
  // Taken from the saver, not from destination, because the name may have changed to a free one.
  // Filled only on success, and the caller may pass null.
  if (written) *written = saver.writtenPath().path();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: exported ") + saver.writtenPath().path());
  return 0;
}
