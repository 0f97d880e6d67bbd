// The browse services: each answer forwarded to the browse module and its controller; the
// sidecar answers kept here.
#include "HMBrowseServices.h"

#include <QImage>

#include "BRController.h"
#include "BRPlugin.h"
#include "HMImageDataProvider.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "QVStandInJournal.h"

namespace {
// Answers questions about photos and folders by finding the browse controller at each call and
// passing the question on, so no pointer to it is kept between calls. A missing controller or
// plugin is an ordinary case: views answer false, and the picture calls answer 0. Codes from the
// browse module return to the caller unchanged, and those other than 0 and 1007 are logged on the
// way.
void BrowseServicesLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// Null stands both for no plugin and for a plugin without a controller, so callers test one
// pointer.
BRController* BrowseServicesController() {
  BRPlugin* plugin = BRPlugin::existingInstance();
  return plugin ? plugin->controller() : nullptr;
}
}  // namespace

HMBrowseServices::HMBrowseServices() {
  QVStandInJournal::started(QStringLiteral("HMBrowseServices"), QStringLiteral("HMBrowseServices"));
}

HMBrowseServices::~HMBrowseServices() { QVStandInJournal::stopped(QStringLiteral("HMBrowseServices")); }

bool HMBrowseServices::isPhotoInView(const QVExploreKey& key) const {
  BRController* controller = BrowseServicesController();
  return controller && controller->isPhotoInView(key);
}

bool HMBrowseServices::isFolderInView(const QVExploreKey& key) const {
  BRController* controller = BrowseServicesController();
  return controller && controller->isFolderInView(key);
}

_QVSize HMBrowseServices::requiredCachedSized() {
  _QVSize standard{}, large{};
  HMUtils::calculateMaxPreviewSize(standard, large);
  return large;
}

int HMBrowseServices::getCachedImage(const QVExploreKey& key, int width, int height, QVImageRef& image) {
  // Cleared before the first check, so that an early return cannot leave the caller's old image in
  // place.
  image = nullptr;
  if (!key.isValid()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  BRController* controller = BrowseServicesController();
  if (!controller) return 0;
  // The cache whose pictures fit the size asked: 1 the thumbnail (160 x 120), 2 the large
  // thumbnail, 4 the preview.
  _QVSize standard{}, large{};
  HMUtils::calculateMaxPreviewSize(standard, large);
  int32_t wanted = 4;
  // Both sides must fit: 160 x 121 is too tall for the thumbnail and goes on to the comparison
  // with the standard size.
  if (width <= 160 && height <= 120)
    wanted = 1;
  else if (width <= int(standard.width) && height <= int(standard.height))
    wanted = 2;
  QImage picture;
  const int rc = controller->getCachedImage(key, 1 | 2 | 4, wanted, QString(), picture);
  BrowseServicesLog(rc, __FILE__, __LINE__);
  // A 0 with a null picture leaves the image null, so callers test the image as well as the code.
  if (rc == 0 && !picture.isNull()) image = HMImageDataProvider::createImageFromPicture(picture);
  return rc;
}

int HMBrowseServices::saveCachedImage(const QString& guid, QVImageRef image, QVColorProfileRef profile,
                                      const _QVRect& rect) {
  if (!image || guid.isEmpty()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  BRPlugin* plugin = BRPlugin::existingInstance();
  if (!plugin) return 0;
  const int rc = plugin->photoChanged(guid, image, profile, rect);
  BrowseServicesLog(rc, __FILE__, __LINE__);
  return rc;
}
