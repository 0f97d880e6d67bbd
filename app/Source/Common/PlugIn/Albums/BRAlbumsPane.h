// The "Albums" pane of the browse module's side column: the catalogue's albums as a tree with
// their photo counts; its "+" makes an album, a click opens one (its photos' files checked first),
// dragging nests albums or moves them to the top, a double click renames in place, the row menu
// sets the colour label, moves, renames and deletes; photos and files dropped on an album are
// added to it. It follows the catalogue's change messages and keeps its expanded rows. The smart
// albums and dates panes are this pane over their own models, kinds of item and menus.
#pragma once

#include <functional>

#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>

#include "QVExploreKey.h"
#include "QVExploreServiceChange.h"
#include "ZarvoPaneControlsWidget.h"

class BRAlbumsPaneModel;
class BRAlbumsPaneModelNode;
class BRAlbumsPaneTreeView;
class BRAlbumsViewDelegate;
class IBRController;
class QDropEvent;
class QMenu;
class QScrollArea;
class QToolButton;
class QUndoCommand;
class QVExploreBaseItem;
class QVPhotoLocation;

class BRAlbumsPane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  explicit BRAlbumsPane(QWidget* parent = nullptr);
  ~BRAlbumsPane() override;

  // What a pane of this kind shows and how it names itself.
  struct Kind {
    QString objectName;   // "BRAlbumsPane"
    QString title;        // the header's name
    QString trace;        // the trace lines' first word ("albums")
    int32_t itemType;     // the catalogue items its rows stand for
    QString addTip;       // the "+" button's tip; empty: no "+"
    bool drops = false;   // files and photos dropped on rows and on "+" are taken
  };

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
  virtual void refreshAlbums();
  // A batch of catalogue changes, from the catalogue's message thread: each is handed to the main
  // thread as a queued signal.
  virtual void message(const QList<_QVExploreServiceChange>& changes);

  void selectKey(const QVExploreKey& key, bool notify);
  // The place the browse module shows (its GUID; empty for one without): an album of this pane
  // has its row selected and, with scroll, the side column scrolled to it (once the column has
  // grown that far); any other place clears the selection. Before the albums are read, applied
  // once they are. Nothing is announced (BRAlbumsPaneLocation.cpp).
  void selectLocation(const QString& guid, bool scroll);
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
  // The album's row shows it published or not (the publish command's report): 1016 without a
  // row for it.
  int setAlbumPublishState(const QVExploreKey& key, bool publish);
  // Publishes the album (and the albums in it) or takes it back as one undo step; a refusal of
  // the sync service is shown in a box. 0 or the code.
  int publishAlbum(const QVExploreKey& key, bool publish);
  // Whether the row menu offers publishing (the sync service can publish now).
  static bool publishingAvailable();
  // Adds the photos or files to the album through an undoable step.
  int addLocationsToAlbum(const QVExploreKey& album, const QList<QVPhotoLocation*>& locations);

  BRAlbumsPaneModel* model() const { return fModel; }
  BRAlbumsPaneTreeView* tree() const { return fTree; }
  QToolButton* addButton() const { return fAddButton; }
  // The menu of a row (for tests: the entries it would show), null without a row there.
  virtual QMenu* makeRowMenu(const QPoint& point);
  const Kind& kind() const { return fKind; }

 signals:
  void albumSelectionChanged(const QString& guid);
  void visibleRowCountChanged(int rows);
  void addAlbum(const QVExploreKey& key);
  void removeAlbum(const QVExploreKey& key);
  void updateAlbum(const QVExploreKey& key, uint hints);
  void refreshAlbumsSignal();

 public slots:
  virtual void onCreateAlbumContextMenu();
  virtual void onRefreshSignal();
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
  // Takes the pane off the catalogue's messages; once it returns no message is being handled and
  // none will be. A derived pane calls it first in its destructor: the message thread must not call
  // into a pane whose derived part is already gone.
  void stopListening();
  BRAlbumsPane(QWidget* parent, const Kind& kind, const std::function<BRAlbumsPaneModel*(QObject*)>& makeModel);
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void push(QUndoCommand* command);
  // The row menu's "Color" entry: the album's colour label as one undo step.
  void addColorMenu(QMenu* menu, const QVExploreKey& key);
  // An album's "Publish to" or "Unpublish from" entry and its sync options.
  void addPublishEntries(QMenu* menu, BRAlbumsPaneModelNode* node, QVExploreBaseItem* item);
  // A popup menu that traces its entries as "TRACE: WHAT X Y W H ..." once shown.
  QMenu* tracedMenu(const QString& objectName, const QString& what);
  IBRController* controller() const { return fController; }

 private:
  void applyState(const QJsonObject& state);
  void updateHeight();
  // "albums: row DEPTH COUNT X Y W H NAME" for each visible row, once the rows have settled (also
  // after the side column scrolled).
  void scheduleRowTrace();
  void traceRows();
  void createAlbumLater(const QString& name, int ms, const QList<QVPhotoLocation*>& locations);
  void selectIndex(const QModelIndex& index, bool notify);
  // Selects the row of the place shown, or clears the selection; scrolls with scroll.
  void showLocation(bool scroll);
  // A scroll the column could not make yet, tried again each time its height changes.
  void scrollWhenGrown();
  // "albums: location X Y W H SCROLL shown|hidden NAME" (the row's place on the screen, the side
  // column's scroll, whether the column shows the row) or "albums: location none".
  void traceLocation(const QModelIndex& index) const;

  class Listener;
  Kind fKind;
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
  QPersistentModelIndex fBadgeClick;  // the row whose badge the last press was on
  QString fShownGuid;                 // the place the browse module shows
  bool fScrollOnLoad = false;         // its row scrolled to when the albums are read
  bool fScrollPending = false;        // a scroll to it waits for the column to grow
  QPointer<QScrollArea> fWatchedArea;
  QPointer<QScrollArea> fTracedArea;  // its scrolls trace the rows again
  QTimer fRowTrace;
  QString fTracedRows;
};
