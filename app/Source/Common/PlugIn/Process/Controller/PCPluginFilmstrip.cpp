// The edit module object's picture of the open photo in the filmstrip's cell: made again when the
// preset pictures are, when the strip is expanded and when the second display is shown.
#include <QTimer>

#include "HMUtils.h"
#include "KTZHost.h"
#include "PCConfig.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCPlugin.h"
#include "PCStackDocCtrlr.h"

int PCPlugin::setupFilmstripThumbnail(const QVExploreKey& key) {
  KTZHost* host = this->host();
  KTZFilmstrip* strip = host ? host->filmstrip() : nullptr;
  if (!PCConfig::sFilmstripThumbnail || fClosing || !strip || !fDocCtrlr || !key.isValid() || !(key == fDocKey))
    return 0;
  if (!strip->isExpanded() && !host->secondaryDisplayVisible()) return 0;
  // The catalogue's picture is the photo as it opened: nothing to make until it changes.
  if (fUndoStack.count() == 0 && !fFilmstripPictureSet) return 0;
  QImage picture;
  if (const int err = fController->createFilmStripPreview(picture)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  strip->setPhotoThumbnail(key, picture);
  fFilmstripPictureSet = true;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: filmstrip picture %1x%2 steps %3")
                                             .arg(picture.width())
                                             .arg(picture.height())
                                             .arg(fUndoStack.index()));
  return 0;
}

void PCPlugin::installFilmstripThumbnailCallbacks() {
  KTZHost* host = this->host();
  if (!host) return;
  if (KTZFilmstrip* strip = host->filmstrip())
    strip->setExpandedStateChangedCB([this](bool expanded) {
      if (expanded) QTimer::singleShot(kFilmstripExpandedDelayMs, this, [this] { setupFilmstripThumbnail(fDocKey); });
    });
  host->setSecondaryWindowVisibilityChangedCB([this](bool visible) {
    if (visible) QTimer::singleShot(kSecondaryShownDelayMs, this, [this] { setupFilmstripThumbnail(fDocKey); });
  });
}

void PCPlugin::removeFilmstripThumbnailCallbacks() {
  KTZHost* host = this->host();
  if (!host) return;
  if (KTZFilmstrip* strip = host->filmstrip()) strip->setExpandedStateChangedCB({});
  host->setSecondaryWindowVisibilityChangedCB({});
}
