// The item delegate of the sources panes' trees: each row's background by its state, its text
// dimmed or accented by the model's roles, the badge and colour dot, and the disclosure arrow.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "HMStyledItemDelegate.h"

class QTreeView;

class BRSourcesTreeViewDelegate : public HMStyledItemDelegate {
  Q_OBJECT

 public:
  // The tree view is the parent and decides whether an arrow is drawn open; it may be null.
  explicit BRSourcesTreeViewDelegate(QTreeView* treeView);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Invalid without a tree view; otherwise the platform's size.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The cataloguing badge's place in an item rectangle: at its right edge, 2 pixels below its top.
  QRect calcCatalogBadgeRect(const QRect& itemRect) const;
  const QIcon& disclosureIcon() const { return fDisclosure; }

  // What paint chooses for an item, in the order it draws (tests read it back).
  struct Look {
    QColor background;
    QColor text;
    bool arrow = false;
    bool arrowOpen = false;
    QIcon::Mode arrowMode = QIcon::Normal;
    QRect arrowRect;
  };
  Look lookFor(const QStyleOptionViewItem& option, const QModelIndex& index) const;

 public slots:
  // A tool-tip over an item is consumed without showing anything; other events keep the styled
  // delegate's handling.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  QPixmap fCatalogingBadge;
  QTreeView* fTreeView;
  QIcon fDisclosure;
};
