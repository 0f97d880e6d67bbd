// The "Albums" pane of the browse module's side column: the catalogue's albums as a tree with
// their photo counts; its "+" makes an album, a click opens one (its photos' files checked first),
// dragging nests albums or moves them to the top, a double click renames in place, the row menu
// sets the colour label, moves, renames and deletes; photos and files dropped on an album are
// added to it. It follows the catalogue's change messages and keeps its expanded rows.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QTimer>

#include "QVExploreKey.h"
#include "QVExploreServiceChange.h"
#include "ZarvoPaneControlsWidget.h"

class BRAlbumsPaneModel;
class BRAlbumsPaneTreeView;
class BRAlbumsViewDelegate;
class IBRController;
class QDropEvent;
class QMenu;
class QToolButton;
class QUndoCommand;
class QVExploreBaseItem;
class QVPhotoLocation;

class BRAlbumsPane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  explicit BRAlbumsPane(QWidget* parent = nullptr);
  ~BRAlbumsPane() override;

  int initialize(IBRController* controller);
  QWidget* createHeader();
  void activatePane();
  void deactivatePane();
  bool isPaneActive() const { return fActive; }
  void shutdown() {}
  // {"expanded": [{"guid": GUID}, ...]}: the expanded rows in visible order.
  void saveState(QJsonObject& state) const;
  // Kept until the albums have been read.
  void restoreState(const QJsonObject& state);

  // Builds the tree once (again after clearing the loaded flag).
  void refreshAlbums();
  // A batch of catalogue changes, from the catalogue's message thread: each is handed to the main
  // thread as a queued signal.
  void message(const QList<_QVExploreServiceChange>& changes);

  void selectKey(const QVExploreKey& key, bool notify);
  void clearSelection(bool notify);
  QModelIndex selectedIndex() const;
  int getRowCount() const;
  bool isTopLevelAlbum(const QVExploreKey& key) const;

  // The commands of the header and the row menu.
  void createAlbum(bool addSelected, const QList<QVPhotoLocation*>& locations);
  void onDeleteAlbum(QVExploreBaseItem* item);
  void renameAlbum();
  int initiatiateRenameAlbum(QVExploreBaseItem* item);
  void onMoveAlbumToRoot(QVExploreBaseItem* item);
  void setAlbumLabel(const QVExploreKey& album, const QString& label);
  // Renames the album of key when name passes the name rules (the in-place edit's end).
  bool renameInPlace(const QVExploreKey& key, const QString& name);
  // Checks the album's photos' files (with a progress window for a large album).
  int verifyAlbumLoaded(const QVExploreKey& key, bool withProgress);
  // Adds the photos or files to the album through an undoable step.
  int addLocationsToAlbum(const QVExploreKey& album, const QList<QVPhotoLocation*>& locations);

  BRAlbumsPaneModel* model() const { return fModel; }
  BRAlbumsPaneTreeView* tree() const { return fTree; }
  QToolButton* addButton() const { return fAddButton; }
  // The menu of a row (for tests: the entries it would show), null without a row there.
  QMenu* makeRowMenu(const QPoint& point);

 signals:
  void albumSelectionChanged(const QString& guid);
  void visibleRowCountChanged(int rows);
  void addAlbum(const QVExploreKey& key);
  void removeAlbum(const QVExploreKey& key);
  void updateAlbum(const QVExploreKey& key, uint hints);
  void refreshAlbumsSignal();

 public slots:
  void onCreateAlbumContextMenu();
  void onRefreshSignal();
  void onAddAlbum(const QVExploreKey& key);
  void onRemoveAlbum(const QVExploreKey& key);
  void onUpdateAlbum(const QVExploreKey& key, uint hints);
  void onDropUrls(QDropEvent* event);
  void onDropKeys(QDropEvent* event, int position);
  void onRightClick(const QPoint& point);
  void onTreeClicked(const QModelIndex& index);
  // Files or photos dropped on "+": a new album of them once the drop has ended (the name dialog
  // opens 100 ms after files, 400 ms after photos); XMP files and sidecars are left out.
  void onNewAlbumDropUrls(const QList<QString>& paths);
  void onNewAlbumDropKeys(const QList<QVExploreKey>& keys);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyState(const QJsonObject& state);
  void updateHeight();
  void push(QUndoCommand* command);
  // "albums: row DEPTH COUNT X Y W H NAME" for each visible row, once the rows have settled.
  void scheduleRowTrace();
  void traceRows();
  void createAlbumLater(const QString& name, int ms, const QList<QVPhotoLocation*>& locations);

  class Listener;
  IBRController* fController = nullptr;
  BRAlbumsPaneModel* fModel;
  BRAlbumsPaneTreeView* fTree;
  BRAlbumsViewDelegate* fDelegate;
  QWidget* fHeader = nullptr;
  QToolButton* fAddButton = nullptr;
  Listener* fListener = nullptr;  // one reference
  bool fLoaded = false;
  bool fActive = false;
  QJsonObject fPendingState;
  QTimer fRowTrace;
  QString fTracedRows;
};
