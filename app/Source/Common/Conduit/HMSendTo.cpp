// The send-to proposal, the photos' writability and the choice of a folder for copies.
#include "HMSendTo.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "HMConstants.h"
#include "HMDocEditOptions.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVPhotoLocation.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

std::function<QString()>& SendToChooser() {
  static std::function<QString()> chooser;
  return chooser;
}

QString SendToTr(const char* text) { return QCoreApplication::translate("HMSendTo", text); }

bool SendToWritable(const QString& path) {
  const QFileInfo info(path);
  return info.exists() ? info.isWritable() : QFileInfo(info.absolutePath()).isWritable();
}

}  // namespace

HMSendTo::HMSendTo(QWidget* parent) : fParent(parent) {}

HMSendTo::~HMSendTo() = default;

void HMSendTo::setFolderChooserForTesting(std::function<QString()> chooser) { SendToChooser() = std::move(chooser); }

bool HMSendTo::run(const QList<_KTZRunInfoPhoto>& photos, const QString& pluginID, HMDocEditOptions& options) {
  if (photos.isEmpty()) return false;
  HMSendTo sendTo(HMUtils::mainHostWindow());
  SendToData proposal;
  sendTo.load(photos, pluginID, options, proposal);
  if (!sendTo.setImageSaveDir(proposal.action)) return false;
  options.action = proposal.action;
  options.fileFormat = proposal.fileFormat;
  options.colorProfile = proposal.colorProfile;
  options.bitDepth = proposal.bitDepth;
  options.keepPSDLayers = proposal.keepPSDLayers;
  sendTo.save(options);
  return true;
}

void HMSendTo::load(const QList<_KTZRunInfoPhoto>& photos, const QString& pluginID, const HMDocEditOptions& options,
                    SendToData& out) {
  if (photos.isEmpty()) return;
  out.fileFormat = options.fileFormat;
  out.colorProfile = options.colorProfile;
  out.bitDepth = options.bitDepth;
  out.keepPSDLayers = false;
  fPhotos = photos;
  if (pluginID == HMConstants::kQVKTZPluginIDDovraLayers) {
    out.colorProfile = QStringLiteral("Adobe RGB (1998)");
    out.bitDepth = 16;
    out.fileFormat = 4;
    out.keepPSDLayers = true;
  }
  fCopyFolder = QVQtPath();
  out.hasNonWritable = hasNonWriteableFiles(photos);
  if (!out.hasNonWritable && photos.first().location)
    fCopyFolder = QVQtPath(QFileInfo(photos.first().location->path().path()).absolutePath(), true);
  if (out.colorProfile.isEmpty()) {
    const HMSettings* settings = HMSettings::sharedInstance();
    out.colorProfile = settings ? settings->workingColorSpace() : QString();
  }
  out.action = 0;
}

bool HMSendTo::hasNonWriteableFiles(const QList<_KTZRunInfoPhoto>& photos) {
  bool result = false;
  for (const _KTZRunInfoPhoto& photo : photos) {
    if (!photo.location) continue;
    const QVQtPath& path = photo.location->path();
    if (!SendToWritable(path.path())) result = true;
    if (!fProblemPath.isEmpty()) continue;
    if (HMUtils::isContainerExcludePath(path)) {
      fProblemPath = path;
    } else if (photo.location->exploreKey().origin() == QVExploreKey::kOriginSync) {
      fSyncItem = true;
    } else if (!QFileInfo(QFileInfo(path.path()).absolutePath()).isWritable()) {
      fProblemPath = path;
    }
  }
  return result;
}

bool HMSendTo::hasPicturesDirFiles(const QList<_KTZRunInfoPhoto>& photos) {
  const QString pictures = QVQtPathUtils::picturesPath().path();
  if (pictures.isEmpty()) return false;
  const QString prefix = pictures.endsWith(QLatin1Char('/')) ? pictures : pictures + QLatin1Char('/');
  for (const _KTZRunInfoPhoto& photo : photos)
    if (photo.location && photo.location->path().path().startsWith(prefix)) return true;
  return false;
}

bool HMSendTo::hasRAWOrPhotoshopFiles(const QList<_KTZRunInfoPhoto>& photos) {
  for (const _KTZRunInfoPhoto& photo : photos) {
    if (!photo.location) continue;
    const QVQtPath& path = photo.location->path();
    const QString suffix = path.suffix().toLower();
    if (path.isRawPhoto() || suffix == QLatin1String("psd") || suffix == QLatin1String("psb")) return true;
  }
  return false;
}

bool HMSendTo::setImageSaveDir(int action) {
  if (!fProblemPath.isEmpty() || fSyncItem) {
    if (action == 0) {
      if (fSyncItem) return true;
    } else if (action == 2) {
      if ((openDocumentCount && openDocumentCount() > 0) || fSyncItem) {
        fCopyFolder = QVQtPath();
        return true;
      }
    } else {
      return true;
    }
  } else {
    // No sandbox here: the photos' own folders serve.
    if (action == 2) fCopyFolder = QVQtPath();
    return true;
  }
  // The user names a folder for the copies.
  QString chosen;
  if (SendToChooser()) {
    chosen = SendToChooser()();
  } else {
    ZarvoMessageBox::warning(fParent, HMHostConfig::sharedInstance()->productName(),
                             SendToTr("You do not have write permissions for the chosen photos.  Please choose an "
                                      "alternate place to save the photos."));
    chosen = QFileDialog::getExistingDirectory(fParent, SendToTr("Choose an alternate place to save the photos"));
  }
  if (chosen.isEmpty() || !HMUtils::isPathWriteable(chosen)) return false;
  fAlternateSaveFolder = QVQtPath(chosen, true);
  fCopyFolder = fAlternateSaveFolder;
  return true;
}

void HMSendTo::save(HMDocEditOptions& options) const {
  if (!fAlternateSaveFolder.isEmpty()) options.originalFolder = fAlternateSaveFolder;
  options.copyFolder = fCopyFolder;
}
