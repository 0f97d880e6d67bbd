// The wizard's saving: where a finished photo is written for the host, in which options, and the
// checks on a write path that a peer sent.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "CBaseCore.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginWizard.h"
#include "HMPluginWizardFileDesc.h"
#include "QVColorProfile.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVDoc.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVImageFormatDesc.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// The extension a file of the format type gets.
QString HMWizardExtensionForFormat(int format) {
  switch (format) {
    case kQVImageFormatJPEG:
      return QStringLiteral("jpg");
    case kQVImageFormatTIFF:
      return QStringLiteral("tif");
    case kQVImageFormatPSD:
      return QStringLiteral("psd");
    case kQVImageFormatPSB:
      return QStringLiteral("psb");
    case kQVImageFormatPNG:
      return QStringLiteral("png");
    case kQVImageFormatQVPhoto:
      return QStringLiteral("qvphoto");
    default:
      return QString();
  }
}

// A raw file the saver must never write over (DNG files are written as DNG documents).
bool HMWizardIsRawNotDNG(const QVQtPath& path) {
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
  return url.get() && QVImageFormatGetTypeFromPath(url.get()) == kQVImageFormatRaw;
}

// A free "<name>.<extension>" beside the raw file (never an existing file's name).
QVQtPath HMWizardBesideRaw(const QVQtPath& raw, const QString& extension) {
  const QFileInfo info(raw.path());
  QVQtCF::Ref<CFURLRef> folder(QVQtPathUtils::createURL(QVQtPath(info.absolutePath(), true)));
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(info.completeBaseName() + QLatin1Char('.') + extension));
  QVQtCF::Ref<CFURLRef> unique(QVFileMgrCreateUniquePathName(folder.get(), name.get(), true, nullptr, nullptr));
  return unique.get() ? QVQtPath(QVQtPathUtils::pathFromURL(unique.get())) : QVQtPath();
}

}  // namespace

bool HMPluginWizard::writePathAllowed(const QString& text) {
  if (text.isEmpty() || !QDir::isAbsolutePath(text) || text.endsWith(QLatin1Char('/'))) return false;
  const QStringList parts = text.split(QLatin1Char('/'));
  for (const QString& part : parts)
    if (part == QLatin1String("..") || part == QLatin1String(".")) return false;
  // An existing entry must be a regular file itself (not a folder, a device or a link).
  struct stat info {};
  if (::lstat(QFile::encodeName(text).constData(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
  return true;
}

int HMPluginWizard::writeResult(QVCoreStackDocCtrlr* controller, const QVQtPath& readPath, const QString& writePathText,
                                const QVQtPath& hdrOutputPath, const HMConduitFileOptions& options, KTZHost* host,
                                QVQtPath& outWritten) {
  outWritten = QVQtPath();
  QVDocRef doc = controller ? controller->doc() : nullptr;
  if (!doc) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVQtPath destination;
  bool hostOptions = false;
  if (!hdrOutputPath.isEmpty()) {
    destination = hdrOutputPath;
  } else if (!writePathText.isEmpty()) {
    if (!writePathAllowed(writePathText)) {
      HMPluginMgrLog(1005, QStringLiteral("HMPluginWizard: write path refused: %1").arg(writePathText));
      QV_LOG_EVENT(1005);
      return 1005;
    }
    destination = QVQtPath(writePathText);
    hostOptions = true;
  } else {
    destination = readPath;
  }
  if (destination.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (HMWizardIsRawNotDNG(destination)) {
    // Never over the raw file: a new file beside it in the host's format.
    hostOptions = true;
    const QString extension = HMWizardExtensionForFormat(options.format);
    destination = extension.isEmpty() ? QVQtPath() : HMWizardBesideRaw(destination, extension);
    if (destination.isEmpty()) {
      HMPluginMgrLog(1005, QStringLiteral("HMPluginWizard: no name beside the raw file %1").arg(readPath.path()));
      QV_LOG_EVENT(1005);
      return 1005;
    }
  }

  QVCoreStackDocSave saver;
  if (hostOptions) {
    // What the host did not ask for is the input's: its profile (an untagged photo is sRGB; a raw
    // keeps the render's working space) and its depth, 16 bits for a photo of more than 8.
    QVColorProfileRef profile = options.colorProfile() ? options.colorProfile() : QVDocGetColorProfile(doc);
    QVColorProfileRef srgb = profile || HMWizardIsRawNotDNG(readPath)
                                 ? nullptr
                                 : QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    saver.setSaveColorProfile(profile ? profile : srgb);
    if (srgb) QVColorProfileRelease(srgb);
    saver.setBitDepth(options.bitDepth == 8 || options.bitDepth == 16 ? options.bitDepth
                                                                       : (QVDocGetOriginalDepth(doc) > 8 ? 16 : 8));
    saver.setResolution(options.resolution);
    saver.setResolutionUnit(options.resolutionUnit);
    saver.setFileFormat(options.format);
    saver.setSmart(options.smart);
  } else {
    QVColorProfileRef own = QVDocGetColorProfile(doc);
    saver.setSaveColorProfile(own ? own : options.colorProfile());
    saver.setBitDepth(QVDocGetDepth(doc));
    saver.setResolution(QVDocGetDensityX(doc));
    saver.setResolutionUnit(controller->resolutionUnit());
    HMConduitFileOptions fromPath;
    fromPath.loadFromPath(destination);
    saver.setFileFormat(fromPath.format);
    saver.setSmart(fromPath.format == kQVImageFormatPSD && (options.smart || controller->smartPhoto()));
  }
  saver.setSaveCopy(true);
  const int err = saver.saveFile(host, destination, controller, nullptr);
  if (err != 0) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  outWritten = saver.writtenPath();
  return 0;
}

int HMPluginWizard::saveImage(QVCoreStackDocCtrlr* controller) {
  // A module left with apply hands no controller: the current document is the work.
  QVRef<QVCoreStackDocCtrlr> made;
  if (!controller) {
    HMDoc* doc = HMDocMgr::sharedInstance()->current();
    QVCoreStackDocCtrlr* fresh = nullptr;
    if (doc &&
        QVCoreStackDocBuilder::makeDocCtrlr(doc->nativeDoc(), nullptr, doc->exploreKey(), QVProcessGetNumProcessors(),
                                            doc->layerCount() > 1, false, true, nullptr, fresh) == 0)
      made = QVRef<QVCoreStackDocCtrlr>(fresh);
    controller = fresh;
  }
  if (!controller || !controller->doc()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVQtPath docPath;
  if (CFURLRef url = QVDocGetPath(controller->doc())) docPath = QVQtPath(QVQtPathUtils::pathFromURL(url));
  QString writeText;
  if (fHdrOutputPath.isEmpty())
    if (HMPluginWizardFileDesc* desc = fFileDescs.descWithPath(docPath)) writeText = desc->writePathText();
  KTZHost* saveHost = hostInterface ? hostInterface : HMPluginMgr::sharedInstance()->host();
  QVQtPath written;
  const int err = writeResult(controller, docPath, writeText, fHdrOutputPath, fileOptions, saveHost, written);
  if (err != 0) {
    if (err != 1007) fFailedFiles.append(docPath);
    return err;  // logged where it arose
  }
  fCompletedFiles.append(written);
  return 0;
}
