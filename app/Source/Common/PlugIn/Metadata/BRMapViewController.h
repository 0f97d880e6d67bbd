// The map view's controller: shows the most selected photo's position on the map page while the
// map mode is on, turns a dropped marker into one undoable position edit of the selection, and
// fills the selection's places from their positions as a background job.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

#include "QVBackgroundTaskProgressError.h"
#include "QVExploreKey.h"

class BRMapViewNativeImpl;
class IBRController;
class IBRMapViewToController;
class QVBackgroundTaskMgr;
class QVConfig;
class QWidget;

class BRMapViewController : public QObject {
  Q_OBJECT

 public:
  // The map's centre while nothing is selected.
  static const char* const kDefaultLatitude;
  static const char* const kDefaultLongitude;
  // Debug configuration group and key of the log level.
  static const char* const kMapViewConfig;
  static const char* const kMapViewLogLevel;
  // The world picture: Debian's marble-qt-data installs it here (NASA's Blue Marble).
  static const char* const kWorldPicture;
  // The page takes at most one update this often; an update waits this long for the page.
  static constexpr int kUpdateIntervalMs = 250;
  static constexpr int kPageWaitMs = 500;
  static constexpr int kPageWaitRetries = 10;

  // Page states.
  enum { kNoPage = 0, kMapPage = 1, kNoMapDataPage = 2 };

  BRMapViewController(IBRMapViewToController* view, IBRController* controller);
  ~BRMapViewController() override;
  void loadConfig(QVConfig* config);

  // The map mode was opened / left (0).
  int activate();
  int deactivate();
  bool active() const { return fActive; }
  void shutdown();
  // The most selected photo's position to the page.
  void selectionDidChange();
  // The selection's metadata changed (an edit, its undo): the position shown again.
  void updateMetadata();

  QWidget* createMapViewBrowserWidget(QWidget* parent);
  // The map page, or the page saying the map data is not installed.
  void loadWebPage();
  // The marker was dropped at a position: one position edit of the selection.
  void userChangedMapLocation(float latitude, float longitude);
  void setPageLoaded(bool loaded) { fPageLoaded = loaded; }

  // A photo's position in decimal degrees; *valid false for a photo without one (or an invalid
  // key). 0, or the catalogue's read error. Any thread: it touches no member.
  static int getGpsLocationForPhoto(const QVExploreKey& key, double* latitude, double* longitude, bool* valid);
  // The world picture's path; empty when it is not installed.
  static QString getPathToBasicMap();
  // Tests: the picture looked for instead of kWorldPicture (empty: kWorldPicture again).
  static void setWorldPictureForTesting(const QString& path);
  static QString coordinateText(double degrees);

  IBRMapViewToController* view() const { return fView; }
  // Set Location From GPS Coordinates (BRMapViewControllerLocation.cpp). The task manager the
  // job runs on (a reference is held; null: the job runs on the caller's thread).
  void setTaskMgr(QVBackgroundTaskMgr* taskMgr);
  // 0 and nothing for no photos; else the task manager's code for the queued job.
  int setLocationFromGps(const QList<QVExploreKey>& keys);
  int startSetLocationFromGpsJob(const QList<QVExploreKey>& keys);
  // One answer merged into one photo: its empty city, state, country and ISO code set from it
  // (*filled says whether any was). 0; 1016 for an empty answer or a key that is no photo;
  // the answer's or the catalogue's code. Any thread: it touches no member.
  static int onLookupRequestComplete(const QVExploreKey& key, const QByteArray& response, bool* filled);
  // Tests: called with the photo's key once its answer is read, before its fields are stored.
  static inline std::function<void(const QVExploreKey&)> beforeLocationStoredForTesting;
  // The error box of a fatal error, once no progress is running.
  void onLocationLookupFatalErrorSlot(const QString& message);
  // Jobs whose end was reported (on this thread).
  int locationJobsEnded() const { return fLocationJobsEnded; }

  BRMapViewNativeImpl* webImplementation() const { return fWeb; }
  int pageState() const { return fPageState; }
  bool pageLoaded() const { return fPageLoaded; }
  int updateCount() const { return fUpdateCount; }
  bool updatePending() const { return fUpdatePending; }

 private:
  // A job's end, queued to this thread: the trace and, for a fatal error, its box.
  Q_INVOKABLE void onSetLocationJobFinished(int filled, int count, const QString& fatal);
  static QString FatalMessageOf(const QList<QVBackgroundTaskProgressError>& errors);
  // Sends the state to the page at most once per kUpdateIntervalMs, once the page has loaded.
  void emitDoUpdateMapSignal(int retries, bool force);
  void loadUnavailablePage();
  int updateGpsMetadata(const QList<QVExploreKey>& keys, double latitude, double longitude);

  IBRMapViewToController* fView = nullptr;
  IBRController* fController = nullptr;
  int32_t fUpdateCount = 0;
  int32_t fPageState = kNoPage;
  bool fPageLoaded = false;
  int64_t fLastUpdateTime = 0;
  bool fUpdatePending = false;
  int fLogLevel = 0;
  BRMapViewNativeImpl* fWeb = nullptr;
  bool fActive = false;
  QVExploreKey fShownKey;  // the photo the last selection change showed
  QVBackgroundTaskMgr* fTaskMgr = nullptr;  // one reference
  int32_t fClientID = -1;
  QList<int> fLocationJobs;  // queued job ids, waited for at shut-down
  int fLocationJobsEnded = 0;
};
