// The tree of the album panes: while a drag moves over it, it decides by the album rules whether
// the drop is allowed (and opens a closed album whose arrow the drag hovers), and it turns a drop
// into one of two signals its pane handles.
#pragma once

#include <QList>
#include <QMap>
#include <QRect>

#include "HMTreeView.h"
#include "QVExploreKey.h"

class QDropEvent;
class QVExploreBaseItem;

class BRAlbumsPaneTreeView : public HMTreeView {
  Q_OBJECT

 public:
  // Where a drop lands, as dropKeys reports it.
  enum DropPosition { kOnRow = 0, kAboveRow = 1, kBelowRow = 2 };

  explicit BRAlbumsPaneTreeView(QWidget* parent = nullptr);

  void setExpanderRect(const QModelIndex& index, const QRect& rect) { fExpanders.insert(index, rect); }
  QRect expanderRect(const QModelIndex& index) const { return fExpanders.value(index); }
  // Whether keys may be dropped on item (null: the empty space): albums published to the sync
  // service and other albums are never mixed.
  static bool acceptActionForKeys(QVExploreBaseItem* item, const QList<QVExploreKey>& keys);
  // The whole rule of a drag over item at position (keys empty for a drag of files): above a row
  // yes, below a row no; on a row only an album that is neither dragged itself nor inside a
  // dragged album.
  static bool dragAccepted(QVExploreBaseItem* item, const QList<QVExploreKey>& keys, DropPosition position);
  // Where a drop at the point would land, as the view's indicator says.
  DropPosition dropPosition() const;

 signals:
  void dropUrls(QDropEvent* event);
  void dropKeys(QDropEvent* event, int position);
  // Delete or Backspace pressed on the tree (the menus' shortcuts of those keys wait meanwhile).
  void deletePressed();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QMap<QModelIndex, QRect> fExpanders;
};
