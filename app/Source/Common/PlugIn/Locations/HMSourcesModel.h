// The application's one sources service: the lists the overviews and the sources dialogs show
// (volumes, cloud services, catalogued folders as favourites), the catalogued-root mark of a
// folder and its preview policy, access to remembered places, and the capability tests of the
// browse context menu. Stateless; main thread only.
#pragma once

#include <QList>
#include <QString>
#include <vector>

#include <functional>

#include "CBaseCore.h"
#include "QVExploreFolder.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class QVBookmark;

class HMSourcesModel {
 public:
  class Source : public CBaseCore {
   public:
    QVQtPath path;
    QString name;

   protected:
    ~Source() override = default;
  };
  class VolumeSource : public Source {
   public:
    QString displayName;
  };
  class FavoriteSource : public Source {
   public:
    QString displayName;
  };
  class CloudSource : public Source {
   public:
    QString info;
    QString icon;
  };

  static HMSourcesModel* instance();
  static bool showVolumes();
  static bool showCloudSources();

  // Lists: the caller's vector is cleared (what it held is not released) and gets new records
  // the caller owns.
  void getVolumes(std::vector<VolumeSource*>& out);
  void getCloudServices(std::vector<CloudSource*>& out);
  void getFavorites(std::vector<FavoriteSource*>& out, bool onlyExisting);
  // The service labels, in their order.
  static QStringList cloudServiceLabels();

  // Look-ups.
  CloudSource* getCloudService(const QString& label);
  bool isCloudSource(const QString& label);
  QString favoriteSourcePrettyName(const QVQtPath& path);
  QString getExtrasDisplayName(const QVQtPath& path);
  QVQtPath getCatalogGivenPath(const QVQtPath& path);
  bool isVolumeOnline(const QVQtPath& path);
  bool doesPathHaveSubfolderViewsEnabled(const QVQtPath& path);
  int getPreviewPolicyOfRootCatalogPath(const QVQtPath& path, EQVExploreCatalogPreviewPolicy& policy);

  // Changes.
  bool addCatalog(const QVQtPath& path, EQVExploreCatalogPreviewPolicy policy);
  int removeCatalog(const QVQtPath& path);
  bool setCatalogPropertyOnFolder(const QVQtPath& path, bool catalog, EQVExploreCatalogPreviewPolicy policy);
  bool renameCatalog(const QVQtPath& oldPath, const QVQtPath& newPath);
  int setPreviewPolicyOfRootCatalogPath(const QVQtPath& path, EQVExploreCatalogPreviewPolicy policy);
  void persistCloudPath(const QString& label, const QVQtPath& path);

  // Access to remembered places (every path is reachable on this system: nothing is opened).
  int checkoutPersistedBookmarks();
  int persistedBookmarkCheckouts() const { return fCheckouts; }
  bool checkoutPath(const QVQtPath& path, const std::function<QVBookmark*(const QVQtPath&)>& bookmark);
  bool checkinPath(const QVQtPath& path, const std::function<QVBookmark*(const QVQtPath&)>& bookmark);
  bool checkoutBookmarkedVolume(const QVQtPath& path);
  bool checkoutCloudSource(const QString&) { return false; }
  bool checkoutUserDefinedSource(const QVQtPath&) { return true; }
  QVQtPath noFolderFoundPromptUser(const QVQtPath& path);

  // Capability tests of the browse context menu.
  bool canAddFavorite(const QList<QVExploreKey>& keys);
  bool canAddSubfolder(const QList<QVExploreKey>&) { return true; }
  bool canDelete(const QList<QVExploreKey>&) { return true; }
  bool canRename(const QList<QVExploreKey>&) { return true; }
  bool canPaste(const QList<QVExploreKey>&) { return true; }

 private:
  HMSourcesModel() = default;
  int fCheckouts = 0;
};
