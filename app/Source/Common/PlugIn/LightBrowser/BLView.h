// The light browser's start page: the edition's first steps (open photos, the sample photo, a
// batch), drops of files and folders, and the bottom area of the recent photos.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

#include "QVExploreKey.h"

class BLCtrlr;
class BLViewForm;
class QAction;
class QFileSystemWatcher;
class QMenu;
class QVRecentFilmstrip;
class QVRecentFilmstripLeader;
class QVRecentItemControler;
class ZarvoButton;

class BLView : public QWidget {
  Q_OBJECT

 public:
  explicit BLView(QWidget* parent = nullptr);
  ~BLView() override;

  BLCtrlr* controller() const;
  BLViewForm* form() const { return fForm.get(); }

  // The recent photos strip (effects, HDR and portrait editions; null or empty elsewhere), and
  // its delayed refreshes: after set-up, after a later-refresh request, after a show (ms).
  static constexpr int kRecentStartRefreshMs = 500;
  static constexpr int kRecentLaterRefreshMs = 100;
  static constexpr int kRecentShowRefreshMs = 1000;
  void initializeRecentFilmstrip();
  void updateRecentWidget();
  void updateRecentThumbnails();
  void initRecentContextMenu();
  QMenu* createRecentContextMenu();
  void onDoubleClickRecentPhoto(const QVExploreKey& key);
  QVRecentItemControler* recentItems() const { return fRecentItems; }
  // The listed photos follow the catalogue: a changed key, a photo renamed or moved.
  void followRecentChanges(const QList<QPair<QVExploreKey, QVExploreKey>>& rekeyed, const QList<QVExploreKey>& moved);
  QVRecentFilmstrip* recentFilmstrip() const { return fRecentFilmstrip; }
  QVRecentFilmstripLeader* recentLeader() const { return fRecentLeader; }
  QMenu* recentContextMenu() const { return fRecentMenu; }
  const QList<QAction*>& recentContextActions() const { return fRecentActions; }
  const QVExploreKey& recentContextKey() const { return fRecentContextKey; }
  // Runs the context-menu request at pos of the strip's viewport (what a right click does).
  void requestRecentContextMenu(const QPoint& pos);

 public slots:
  void updateRecentFileSlot(const QVExploreKey& inKey);
  void updateRecentFileLaterSlot(const QVExploreKey& inKey);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private slots:
  void openPhotos();
  void openSamplePhoto();
  void runHdrBatch();
  void runPortraitBatch();
  // The recent photos strip's menu.
  void onAboutToShowRecentContextMenu();
  void showPhotoLocation(const QVExploreKey& inKey);
  void deleteRecentPhoto(const QVExploreKey& inKey);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ZarvoButton* button(const char* prefix, const char* name) const;
  void equaliseWidths();

  std::unique_ptr<BLViewForm> fForm;
  bool fFirstShow = true;
  int fPage = -1;  // the index of the edition's page among the form's pages, -1 for none
  // The recent photos strip: the list (owned), its watcher, strip and menu (children), the
  // leader (one reference), the menu's two actions (0 empty in the store build), the key under
  // the last menu request.
  QVRecentItemControler* fRecentItems = nullptr;
  QFileSystemWatcher* fRecentWatcher = nullptr;
  QVRecentFilmstrip* fRecentFilmstrip = nullptr;
  QVRecentFilmstripLeader* fRecentLeader = nullptr;
  QMenu* fRecentMenu = nullptr;
  QList<QAction*> fRecentActions;
  QVExploreKey fRecentContextKey;
  // The catalogue's changes of the listed photos (one reference; null without the catalogue).
  class RecentCatalogueListener;
  RecentCatalogueListener* fRecentListener = nullptr;
};
