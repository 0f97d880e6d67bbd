// The edit controller's developer commands of the File menu: the open photo saved as a layered
// photo document, proxy documents of it or of chosen files, the preview's layers logged and the
// stack's render and base picture dumped as images.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include "CBaseCore.h"
#include "HMFormatOptions.h"
#include "IQVModuleView.h"
#include "KTZHost.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCPixelCreator.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCorePixelJob.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "SupportedImageTypes.h"

namespace {

// The developer commands write what the open document or chosen files hold to disk and report an
// int code, where 0 is success and 1007 means the user backed out. Saves go through
// QVCoreStackDocSave, which gets its sources and destinations as parallel lists; the sandbox dump
// renders core images through the shared pixel creator instead. Dialogs can be replaced by the
// askProxyFile and askProxySources hooks. References returned through out pointers are put in a
// holder before the error code is looked at, so that early returns release them.
constexpr int kDevToolsJpeg2000 = 202;

// A free name for "<folder>/<base>.qvphoto": the name itself, else one numbered beside it.
QString DevToolsFreeProxyPath(const QString& folder, const QString& base) {
  // For the folder "/a" and the base "sky" this is "/a/sky.qvphoto", returned as it stands when
  // nothing exists there.
  const QString wanted = folder + QLatin1Char('/') + base + QStringLiteral(".qvphoto");
  if (!QFileInfo::exists(wanted)) return wanted;
  QVQtCF::Ref<CFURLRef> dir(QVQtPathUtils::createURL(QVQtPath(folder)));
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(base + QStringLiteral(".qvphoto")));
  // No free name gives a null URL and so an empty string, which saveProxyFromFile treats as a
  // failure of that source.
  QVQtCF::Ref<CFURLRef> free(QVFileMgrCreateUniquePathName(dir.get(), name.get(), true, nullptr, nullptr));
  return free ? QVQtPathUtils::pathFromURL(free.get()) : QString();
}

// The pixels of a core image rendered on the calling thread (render mode 1), dumped as
// "<name>.TIFF" in the folder and made the owner's alone.
int DevToolsDump(QVCoreImage* image, const char* name, const QString& folder) {
  QVRef<QVCorePixelJob> job(new QVCorePixelJob());
  job->setImage(image);
  job->setRenderMode(1);
  if (const int err = PCPixelCreator::sharedInstance()->renderJobSync(job.get())) return err;
  // A job that reports success but leaves no pixels counts as a failure, since the dump below
  // needs a picture.
  if (!job->pixels()) return 1002;
  const QByteArray where = QFile::encodeName(folder);
  if (const int err = QVImageFormatDumpImageUTF8(job->pixels(), name, where.constData())) return err;
  QFile::setPermissions(folder + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".TIFF"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return 0;
}

}  // namespace

int PCController::saveQVPhoto() {
  PCStackDocCtrlr* doc = pcDocCtrlr();
  if (!doc) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVCoreStackDocSave saver;
  const int err = saver.saveFileProxy(fHost, doc, nullptr);
  // The user's own cancel is not logged, but the code still goes back to the caller.
  if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
  return err;
}

int PCController::saveProxy(int compressType) {
  PCStackDocCtrlr* doc = pcDocCtrlr();
  if (!doc) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QWidget* parent = fHost ? fHost->hostWindow() : nullptr;
  HMFormatOptions options(parent);
  const int quality = options.run();
  // A negative result means the options were not confirmed; it becomes 1007 before any file is
  // asked for.
  if (quality < 0) return 1007;
  const QVQtPath path = documentPath();
  // For a photo with the base name "sky" and quality 80, this compression type proposes
  // "sky-JPEG2000-80" and the others plain "sky".
  const QString name = compressType == kDevToolsJpeg2000
                           ? QStringLiteral("%1-JPEG2000-%2").arg(path.baseName()).arg(quality)
                           : path.baseName();
  const QString proposed = path.folderPath() + QLatin1Char('/') + name;
  const QString chosen =
      askProxyFile ? askProxyFile(proposed)
                   : QFileDialog::getSaveFileName(parent, tr("Save Proxy"), proposed, tr("QVPhoto (*.qvphoto)"));
  // Backing out of the file chooser gives 0, whereas backing out of the options gives 1007;
  // nothing has been written in either case.
  if (chosen.isEmpty()) return 0;
  QVPhotoLocation* made = nullptr;
  // A document with a valid catalogue key is located by that key, one without by its path.
  int err = doc->key().isValid() ? QVPhotoLocationFactory::initialize(doc->key(), &made)
                                 : QVPhotoLocationFactory::initialize(path, &made);
  // The holder takes over the reference here, ahead of the test, so the error return releases
  // whatever was made.
  QVRef<QVPhotoLocation> location(made);
  if (err != 0 || !location) {
    // Success without a location is turned into 1026, so the caller never sees 0 when nothing was
    // saved for this reason.
    err = err ? err : 1026;
    PC_LOG_FAILURE(err);
    return err;
  }
  QVCoreStackDocSave saver;
  saver.setProxyQuality(quality);
  saver.setProxyCompressType(compressType);
  err = saver.saveProxies(fHost, {location.get()}, {QVQtPath(QFileInfo(chosen).absoluteFilePath())}, 0.5f, tr("Saving"),
                          false);
  if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
  return err;
}

int PCController::saveProxyFromFile(int compressType) {
  QWidget* parent = fHost ? fHost->hostWindow() : nullptr;
  const QStringList chosen = askProxySources
                                 ? askProxySources(fLastProxySourceFolder)
                                 : QFileDialog::getOpenFileNames(parent, tr("Open Photos"), fLastProxySourceFolder,
                                                                 SupportedImageTypes::instance()->filterString());
  if (chosen.isEmpty()) return 0;
  // The folder of the first chosen file becomes the starting folder of the next chooser.
  fLastProxySourceFolder = QFileInfo(chosen.first()).absolutePath();
  // Each proxy beside its photo, under a free name: an existing file is never replaced.
  QList<QVPhotoLocation*> locations;
  // The save call takes plain pointers, so this list keeps the references alive until the function
  // ends; dropping it would leave the entries of locations dangling.
  QList<QVRef<QVPhotoLocation>> held;
  QList<QVQtPath> destinations;
  for (const QString& source : chosen) {
    const QFileInfo info(source);
    QVPhotoLocation* made = nullptr;
    const int err = QVPhotoLocationFactory::initialize(QVQtPath(info.absoluteFilePath()), &made);
    held.append(QVRef<QVPhotoLocation>(made));
    const QString destination = DevToolsFreeProxyPath(info.absolutePath(), info.completeBaseName());
    // One source that cannot be located or named ends the command before the save starts, so no
    // proxy is written for the others either.
    if (err != 0 || !made || destination.isEmpty()) {
      const int code = err ? err : 1026;
      PC_LOG_FAILURE(code);
      return code;
    }
    // Both lists grow together, because a location and its destination are matched by position.
    locations.append(made);
    destinations.append(QVQtPath(destination));
  }
  QVCoreStackDocSave saver;
  saver.setProxyCompressType(compressType);
  const int err = saver.saveProxies(fHost, locations, destinations, 1.0f, tr("Saving Proxy"), true);
  if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
  return 0;
}

QStringList PCController::logMainViewLayerInfo() {
  QVCoreView* view = coreView();
  if (!view || !view->controller()) return {};
  return view->controller()->dumpViewLayerInfo();
}

int PCController::rawSandbox() {
  // The target layer's stack.
  QVCoreStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const QString folder = rawSandboxFolder();
  // The folder is limited to its owner before any picture goes in, and a failure of either step
  // stops the command with nothing dumped.
  if (!QDir().mkpath(folder) ||
      !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
    PC_LOG_FAILURE(1003);
    return 1003;
  }
  // The stack's render at half size, then its base picture at half size.
  QVCoreStackCreateImageParams params(QStringLiteral("rawSandbox"), 0.5f);
  QVCoreImage* rendered = nullptr;
  int err = stack->createImage(params, rendered);
  QVRef<QVCoreImage> render(rendered);
  // A missing image without an error code is made an error, which keeps the null pointer away from
  // the dump.
  if (err == 0 && !render) err = 1002;
  // Each step runs when err is still 0, so a failed render skips the base picture too, and the one
  // log call at the end covers all steps.
  if (err == 0) err = DevToolsDump(render.get(), "MapRefImage - Sandbox 0.5", folder);
  if (err == 0) {
    QVCoreImage* made = nullptr;
    err = stack->baseImageForMag(0.5f, made);
    QVRef<QVCoreImage> base(made);
    if (err == 0 && !base) err = 1002;
    if (err == 0) err = DevToolsDump(base.get(), "MapRefImage - Stage1 0.5", folder);
  }
  if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
  return err;
}

QString PCController::rawSandboxFolder() {
  return QVQtPathUtils::getUserAppDataPath().path() + QStringLiteral("/raw_sandbox");
}
