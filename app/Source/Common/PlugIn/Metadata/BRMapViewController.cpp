// The map view's controller: shows the most selected photo's position on the map page while the
// map mode is on, and turns a dropped marker into one undoable position edit of the selection.
#include "BRMapViewController.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

#include <cmath>

#include "BREditMetaDataMsg.h"
#include "BRMapViewNativeImpl.h"
#include "HMSettings.h"
#include "IBRController.h"
#include "IBRMapViewToController.h"
#include "QVBackgroundTaskMgr.h"
#include "QVConfig.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtLocationUtils.h"

// Used when no photo is selected. Coordinates are kept as text here because the page's record
// carries them as text.
const char* const BRMapViewController::kDefaultLatitude = "45.409199";
const char* const BRMapViewController::kDefaultLongitude = "-122.74753";
const char* const BRMapViewController::kMapViewConfig = "MapView";
const char* const BRMapViewController::kMapViewLogLevel = "MapView_LogLevel";
const char* const BRMapViewController::kWorldPicture = "/usr/share/marble/data/maps/earth/bluemarble/bluemarble.jpg";

namespace {
QString MapControllerText(const char* text) { return QCoreApplication::translate("BRMapViewController", text); }

QString& WorldPictureForTesting() {
  static QString path;
  return path;
}
}  // namespace

// The page object exists from here until shutdown() and starts with the zoom and layer from the
// settings, if there are settings.
BRMapViewController::BRMapViewController(IBRMapViewToController* view, IBRController* controller)
    : fView(view), fController(controller), fWeb(new BRMapViewNativeImpl(this)) {
  if (HMSettings* settings = HMSettings::sharedInstance()) {
    fWeb->setZoomFactor(settings->defaultMapZoomFactor());
    fWeb->setMapLayer(settings->defaultMapLayer());
  }
}

// shutdown() may already have been called; a second run finds null pointers and an empty job list
// and does no harm.
BRMapViewController::~BRMapViewController() { shutdown(); }

void BRMapViewController::loadConfig(QVConfig* config) {
  if (config)
    fLogLevel = config->valueInt(QString::fromLatin1(kMapViewConfig), QString::fromLatin1(kMapViewLogLevel), 0);
}

// fActive has to be set first, or selectionDidChange returns at once. The pending mark left from
// an earlier activation is cleared for the same reason: it would hold back the update for the
// current selection.
int BRMapViewController::activate() {
  fActive = true;
  if (fView) fView->activate();
  fUpdatePending = false;
  selectionDidChange();
  return 0;
}

int BRMapViewController::deactivate() {
  fActive = false;
  if (fView) fView->deactivate();
  return 0;
}

void BRMapViewController::shutdown() {
  fActive = false;
  fView = nullptr;
  fController = nullptr;
  delete fWeb;
  // The null pointer is what the other methods test, so a call or timer that arrives after
  // shutdown does nothing with the page.
  fWeb = nullptr;
  // A job still running finishes its photo first; its end report then finds no receiver.
  if (fTaskMgr)
    for (int job : fLocationJobs) fTaskMgr->cancelAndBlock(job);
  // Cleared after the wait above, which needs the job numbers, and before the task manager itself
  // is let go.
  fLocationJobs.clear();
  setTaskMgr(nullptr);
}

QWidget* BRMapViewController::createMapViewBrowserWidget(QWidget* parent) {
  return fWeb ? fWeb->createMapViewBrowserWidget(parent) : nullptr;
}

// Six significant digits, not six decimals: -122.74753 becomes "-122.748" and 5.1234567 becomes
// "5.12346". The position written by an edit does not pass through here.
QString BRMapViewController::coordinateText(double degrees) { return QString::number(degrees, 'g', 6); }

// A return of 0 does not mean there is a position: an invalid key or a photo without coordinates
// also gives 0, with valid left false. Callers have to test both, and use the coordinates only
// when valid is true.
int BRMapViewController::getGpsLocationForPhoto(const QVExploreKey& key, double* latitude, double* longitude,
                                                bool* valid) {
  if (!latitude || !longitude || !valid) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  *valid = false;
  if (!key.isValid()) return 0;
  // sRunning is tested first, so the shared instance is not asked for while the service is not
  // running; the result is then 1063.
  QVExploreService* service = QVExploreService::sRunning ? QVExploreService::sharedInstance() : nullptr;
  if (!service) return 1063;
  int rc = 0;
  QVExploreMetadataProperties* record = BREditMetaDataMsg::itemRecordCopy(service, key, &rc);
  if (!record) {
    // Code 1007 is passed on but not logged. rc may also be 0 here, in which case the caller sees
    // a photo without a position.
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  {
    // The inner block ends the lock before Release below, so the locker does not outlive this
    // reference to the record.
    QVExploreMetadataLocker lock(record);
    if (record->hasGPSLatitude() && record->hasGPSLongitude()) {
      *latitude = record->gpsLatitude();
      *longitude = record->gpsLongitude();
      *valid = std::isfinite(*latitude) && std::isfinite(*longitude) && std::fabs(*latitude) <= 90.0 &&
               std::fabs(*longitude) <= 180.0;
    }
  }
  record->Release();
  return 0;
}

// Reads the selected photo's position, fills the page's record and asks for an update. Action 1
// shows a position, 2 says the photo has none, 3 moves the marker of the photo already shown.
// Without a selected photo the default position is set with the marker hidden.
void BRMapViewController::selectionDidChange() {
  if (!fActive || !fWeb || !fController) return;
  const QVExploreKey key = fController->mostSelectedKey();
  QString latitude, longitude;
  int action = 1, show = 1;
  if (key.isValid()) {
    double lat = 0, lon = 0;
    bool valid = false;
    const int rc = getGpsLocationForPhoto(key, &lat, &lon, &valid);
    if (rc == 0 && valid) {
      latitude = coordinateText(lat);
      longitude = coordinateText(lon);
      // The photo shown before whose position moved (an edit or its undo): the marker moves,
      // the map stays where the user put it.
      if (key == fShownKey && (latitude != fWeb->getMarkerLatitude() || longitude != fWeb->getMarkerLongitude()))
        action = 3;
    } else {
      // Also taken when the position could not be read. The coordinate texts stay empty, which the
      // page reads as no marker.
      action = 2;
    }
  } else {
    latitude = QString::fromLatin1(kDefaultLatitude);
    longitude = QString::fromLatin1(kDefaultLongitude);
    show = 0;
  }
  // Set after the comparison above; set earlier, each photo would look like the one already shown.
  fShownKey = key;
  fWeb->setLatitude(latitude);
  fWeb->setLongitude(longitude);
  fWeb->setMarkerLatitude(latitude);
  fWeb->setMarkerLongitude(longitude);
  fWeb->setPreviousMarkerLatitude(latitude);
  fWeb->setPreviousMarkerLongitude(longitude);
  fWeb->setMapAction(action);
  fWeb->setShowMarker(show);
  loadWebPage();
  // With an update already pending no second one is started: the page object holds the new values
  // by now, and the pending update goes out after them.
  if (fPageState == kMapPage && !fUpdatePending) emitDoUpdateMapSignal(kPageWaitRetries, false);
}

void BRMapViewController::updateMetadata() { selectionDidChange(); }

// The file is looked for at each call, so a picture that appears or goes away while the program
// runs is noticed at the next loadWebPage.
QString BRMapViewController::getPathToBasicMap() {
  const QString path = WorldPictureForTesting().isEmpty() ? QString::fromLatin1(kWorldPicture) : WorldPictureForTesting();
  return QFileInfo(path).isFile() ? path : QString();
}

void BRMapViewController::setWorldPictureForTesting(const QString& path) { WorldPictureForTesting() = path; }

// Can be called as often as wanted: once the map page is up it returns early, as long as the
// picture is still there. selectionDidChange relies on this and calls it for each change.
void BRMapViewController::loadWebPage() {
  if (!fWeb) return;
  if (getPathToBasicMap().isEmpty()) {
    loadUnavailablePage();
    fPageState = kNoMapDataPage;
    return;
  }
  if (fPageState == kMapPage) return;
  fUpdatePending = false;
  // Cleared before the load starts, so a report that the page has loaded, if it comes during the
  // load, is not wiped out afterwards.
  fPageLoaded = false;
  const int rc = fWeb->loadMapWebPage();
  if (rc == 0) {
    fPageState = kMapPage;
  } else {
    QVLogEvent(rc, __FILE__, __LINE__);
    // fPageState is left as it was, not set to kMapPage, so the next call tries to load the map
    // again.
    loadUnavailablePage();
  }
}

void BRMapViewController::loadUnavailablePage() {
  if (fWeb)
    fWeb->setHtml(MapControllerText("The world map is not installed: install the package marble-qt-data to see "
                                    "where photos were taken."));
}

// Sends the page's record once the page has loaded and the last update is at least
// kUpdateIntervalMs old; until then it calls itself again by timer. The timers are bound to this
// object, so they end with it.
void BRMapViewController::emitDoUpdateMapSignal(int retries, bool force) {
  if (!force && retries < 0) return;
  if (!fPageLoaded) {
    // Each wait uses up one retry, and the call that arrives with -1 gives up. A page that does
    // not load therefore does not keep the timer going for good.
    QTimer::singleShot(kPageWaitMs, this, [this, retries] { emitDoUpdateMapSignal(retries - 1, false); });
    return;
  }
  const int64_t now = QDateTime::currentMSecsSinceEpoch();
  const int64_t elapsed = now - fLastUpdateTime;
  if (elapsed < kUpdateIntervalMs) {
    fUpdatePending = true;
    // Waits as long as has passed already: repeated deferrals double until the interval is over.
    QTimer::singleShot(int(std::max<int64_t>(1, elapsed)), this, [this] { emitDoUpdateMapSignal(0, true); });
    return;
  }
  if (fLogLevel >= 2 && fWeb)
    QVLogUTF8("Updating Map web page, marker %s %s", fWeb->getMarkerLatitude().toUtf8().constData(),
              fWeb->getMarkerLongitude().toUtf8().constData());
  fLastUpdateTime = now;
  // Lets selectionDidChange ask for the next update again.
  fUpdatePending = false;
  if (fWeb) fWeb->updateMapViewWebPage();
  ++fUpdateCount;
}

// Handles a marker dropped by the user. The new position goes to the selected photos, not just to
// the one whose marker is shown; with none selected the drop is ignored.
void BRMapViewController::userChangedMapLocation(float latitude, float longitude) {
  if (!fController) return;
  const QList<QVExploreKey> keys = fController->getSelectedKeysForView(false, true);
  if (keys.isEmpty()) return;
  const int rc = updateGpsMetadata(keys, double(latitude), double(longitude));
  // 1007 is what updateGpsMetadata returns when the edit was not carried out, which includes the
  // user saying no, so it is not logged.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
}

// Returns 1005 for an empty list or a position out of range, 1016 after shutdown, 1007 when the
// edit was not made and 0 when it was. The checks come first, so a refused call changes neither
// the photos nor the page's record.
int BRMapViewController::updateGpsMetadata(const QList<QVExploreKey>& keys, double latitude, double longitude) {
  if (keys.isEmpty() || !std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90.0 ||
      std::fabs(longitude) > 180.0)
    return 1005;
  if (!fWeb || !fController) return 1016;
  fWeb->setPreviousMarkerLatitude(fWeb->getMarkerLatitude());
  fWeb->setPreviousMarkerLongitude(fWeb->getMarkerLongitude());
  // The browse controller asks before changing several photos and pushes the one undo step; the
  // catalogue's change then moves the marker (selectionDidChange through updateMetadata).
  if (!fController->editMetaDataProperty(BREditMetaDataTypeGPS, QVQtLocationUtils::formatGPS(latitude, longitude),
                                         keys)) {
    // Declined or failed: the marker goes back where it was.
    fWeb->setMapAction(3);
    emitDoUpdateMapSignal(kPageWaitRetries, false);
    return 1007;
  }
  // The marker is not set from the arguments but read back from the catalogue, so the page shows
  // what was stored.
  selectionDidChange();
  return 0;
}
