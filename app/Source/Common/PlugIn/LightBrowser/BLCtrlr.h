// The single-module editions' controller behind the light browser: which edition runs, opening
// photos and folders into its module, the recent photos, the drop test and the preview cache.
#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

#include "QVExploreKey.h"
#include "QVQtPath.h"
#include "ZarvoFilmstrip.h"

class BRModelAdaptor;
class KTZHost;
class QVImageCacheCollection;
class QVImageCacheParams;
class QVPhotoLocation;
class QVPreviewSvcEntry;
class QVStandaloneEditFilmstripLeader;
class QVStandaloneEditItemController;

class BLCtrlr : public QObject {
  Q_OBJECT

 public:
  // The one controller, made on first use; lives until the process ends.
  static BLCtrlr* sharedInstance();
  ~BLCtrlr() override;

  // The module host (not owned), handed over when the light browser or HDR module starts.
  KTZHost* host() const { return fHost; }
  void setHost(KTZHost* host) { fHost = host; }
  const QString& editionModuleID() const { return fEditionModuleID; }

  // The edition tests: the running product's module id against each edition's.
  bool isHDR() const;
  bool isEffects() const;
  bool isResize() const;
  bool isPortrait() const;
  bool isStelvo() const;
  bool isCorvane() const;

  // Asks for files and opens them.
  void open();
  // The chosen files of a multi-selection file dialog over the supported types; empty when cancelled.
  QList<QString> getOpenFileNames() const;
  // Files and folders by path (a folder: its supported files, one level deep, no links).
  void open(const QList<QString>& paths);
  // Locations in the edition's module; the caller keeps them.
  void open(const QList<QVPhotoLocation*>& locations);
  void open(const QVExploreKey& key);
  void openDevleop(QVPhotoLocation* location);
  void openHDR(const QList<QVPhotoLocation*>& locations);
  void openResize(const QList<QVPhotoLocation*>& locations);
  void openEffects(QVPhotoLocation* location);
  void openPortrait(QVPhotoLocation* location);
  void openStelvo(const QList<QVPhotoLocation*>& locations);
  void openCorvane(QVPhotoLocation* location);

  // ---- HDR merges (BLCtrlrHDR.cpp) ----
  // Merges the paths for a host: the completion gets the module id to open the result in and the
  // merged photo's key (its answer is dropped); answers the merge's code (1007 after cancel and
  // for too few or too many usable photos).
  using HDRConduitCompletion = std::function<int(const QString& moduleID, const QVExploreKey& key)>;
  int runHDRConduit(const QList<QVQtPath>& paths, HDRConduitCompletion completion);
  // The serial the HDR merge's adaptor gives the path while a merge runs; 0 otherwise.
  qint64 makeStandaloneBrowserPhotoSerial(const QString& path);
  // Deletes the layered photo file a merge made for the Lightroom host, and its sidecar, when
  // each is still the very file the merge left (a regular file, not a link, the same file).
  void deleteTemporaryLightroomFile();
  // The key of that file; empty when none.
  const QVExploreKey& temporaryHostFileKey() const { return fTemporaryHostFileKey; }
  // Tests: whether a merge's adaptor exists now.
  bool hasHDRModelAdaptor() const { return fHDRModelAdaptor != nullptr; }

  // Recent photos: at most 9 keys, newest first, in the settings.
  void addRecentFile(const QVExploreKey& key);
  bool hasRecentFiles() const;
  // The stored keys whose files still exist; the pruned list is stored back.
  QList<QVExploreKey> recentFiles() const;
  // Moves the photo's file to the trash and then takes it off the list; false (list unchanged)
  // when the location cannot be made or the move fails.
  bool deleteRecentPhoto(const QVExploreKey& key);
  void showPhotoLocation(const QVExploreKey& key);
  void openSamplePhoto();

  void runHdrBatch();
  void runPortraitBatch();
  void runCorvaneBatch() {}
  void exportBatch() {}
  // Closes the main window.
  void quit();

  // Whether a drop of these URLs opens in this edition.
  bool canHandleUrls(const QList<QUrl>& urls) const;
  static QList<QVExploreKey> getPhotoKeys(const QList<QVPhotoLocation*>& locations);

  // New preview-cache parameters of the edition (the caller owns them), null when the cache
  // folder cannot be made; and the edition's cache folder below a base folder.
  static QVImageCacheParams* createStandaloneDiskCacheParams();
  static QVQtPath getStandaloneDiskCachePath(const QVQtPath& base);
  const QVImageCacheParams* diskCacheParams() const { return fCacheParams; }
  QSet<QString> allStandaloneDisplayProfiles() const;

  // Makes a stand-alone filmstrip controller over the strip's view and model.
  static ZarvoFilmstrip::ControllerFactory createStandaloneFilmstripController();

  // A finished preview of a stand-alone photo (the browse module reports it): the photo's strip
  // cell is refreshed now and its thumbnails again a little later. Nothing without a key.
  void updateFromPreviewSvc(QVPreviewSvcEntry* entry);

  // ---- the stand-alone edit filmstrip and its caches (BLCtrlrFilmstrip.cpp) ----
  // A cache collection over the controller's cache parameters (one reference for the caller);
  // null without parameters.
  QVImageCacheCollection* createStandaloneCacheCollection();
  // Makes the filmstrip's item controller and leader (once) and hands the leader and the edition's
  // cell style to the main window's filmstrip.
  void initializeEditFilmstrip();
  QVStandaloneEditItemController* standaloneItemController() const { return fItemController; }
  QVStandaloneEditFilmstripLeader* standaloneLeader() const { return fLeader; }
  // The item controller's model adaptor, null without item controller.
  BRModelAdaptor* standaloneBrowseModel() const;
  // Asks the filmstrip for a new preview of the photo (after a rotation).
  void invalidateFilmstripPreview(const QVExploreKey& key);
  // Tests: the filmstrip's item list and leader let go, as before initializeEditFilmstrip.
  void forgetEditFilmstripForTesting();

  // The display colour-profile name of stand-alone previews; empty until set.
  QString displayProfileName;

  // Tests: whether the process counts as sandboxed (never on this platform by default).
  static void setSandboxedForTesting(bool sandboxed);
  // Whether the process is sandboxed (never here unless a test says so).
  static bool isSandboxed();

 signals:
  void updateRecentFileSignal(const QVExploreKey& key);
  void updateRecentFileLaterSignal(const QVExploreKey& key);

 private:
  BLCtrlr();

  KTZHost* fHost = nullptr;
  QString fEditionModuleID;
  QVImageCacheParams* fCacheParams = nullptr;

  // ---- HDR merges ----
  // Steps shared by both merges: the display profile, then a new adaptor set up and activated.
  BRModelAdaptor* makeHDRModelAdaptor();
  void tearDownHDRModelAdaptor();
  // The merged photo's key: recorded; kept as the temporary host file for a Lightroom host.
  void hdrMergeSucceeded(const QVExploreKey& key);
  BRModelAdaptor* fHDRModelAdaptor = nullptr;
  QVExploreKey fTemporaryHostFileKey;
  // Which file the merge left there: device, inode, status-change time and size (a file made in
  // its place may get the same inode back, never the same change time); all 0 when none.
  struct FileIdentity {
    quint64 device = 0, inode = 0, size = 0;
    qint64 changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
  };
  FileIdentity fTemporaryHostFile;

  // ---- the stand-alone edit filmstrip ----
  QVStandaloneEditItemController* fItemController = nullptr;
  QVStandaloneEditFilmstripLeader* fLeader = nullptr;
};
