// The item delegate of the application's lists and trees: the platform's item drawing plus a
// status badge at the right (clickable, with its own tooltip), a hover badge and a colour dot.
#pragma once

#include <QAbstractItemView>
#include <QListWidget>
#include <QMap>
#include <QPixmap>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include <cstdint>

// One badge of a badge table; a table ends with a record whose path is null.
struct _HMStyledItemDelegateBadgeInfo {
  const char* path;  // image file or Qt resource, UTF-8
  int32_t number;    // number the badge is stored under
};

// What one paint or event of the delegate knows about its item.
struct HMStyledItemDelegateInfo {
  int badgeNumber = 0;
  QRect badgeRect;
  QString text;
  QAbstractItemView* view = nullptr;
  QListWidget* listWidget = nullptr;
  QStyleOptionViewItem option;
  QPainter* painter = nullptr;
  QModelIndex index;
  QPixmap badgePixmap;
  QStyle* style = nullptr;
  bool hover = false;
  int hoverBadgeNumber = 0;
  QPixmap hoverPixmap;
  QString colorLabel;
  QRect colorLabelRect;
};

class HMStyledItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // Item data roles the delegate reads.
  enum Role {
    kBadgeNumberRole = Qt::UserRole + 6969,  // int; 0 or less: no badge
    kBadgeToolTipRole,                       // text shown over the badge
    kHoverBadgeRole,                         // bool: show the hover badge under the mouse
    kHoverBadgeNumberRole,                   // int: the badge shown under the mouse
    kColorLabelRole,                         // colour label name; empty: no dot
  };
  // A selected item shows the accent variant stored under its number plus this.
  static constexpr int kAccentOffset = 100;

  explicit HMStyledItemDelegate(QWidget* parent = nullptr);

  // Loads a badge table: each image tinted in the theme's text colour under its number and in
  // the accent colour under the number plus kAccentOffset. Unreadable images store nothing.
  void load(const _HMStyledItemDelegateBadgeInfo* badges);
  // Stores pixmap under number, replacing an earlier one.
  void setRightSideBadge(int number, const QPixmap& pixmap);
  const QMap<int, QPixmap>& badges() const { return fBadges; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // For derived delegates. The record's option, index and (to draw) painter are set first.
  // Reads the item's badge, text, hover state and colour label.
  void loadItemInfo(HMStyledItemDelegateInfo& info) const;
  // Lays the item out: elided text, badge and colour-dot rectangles, the pixmaps to draw.
  void calcDrawInfo(HMStyledItemDelegateInfo& info) const;
  // Lays out and draws the item, its colour dot and its badge.
  void drawBadge(HMStyledItemDelegateInfo& info) const;
  // The text of a role of the record's item.
  QString itemText(const HMStyledItemDelegateInfo& info, int role) const;
  // The start of a derived delegate's paint: the painter set for the display's pixel ratio; an
  // invalid index painted by the platform (false); else item is the completed option without
  // the focus frame (true).
  bool beginItemPaint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                      QStyleOptionViewItem& item) const;

 signals:
  void badgeItemClicked(const QModelIndex& index, QPoint point);

 private:
  QVariant itemData(const HMStyledItemDelegateInfo& info, int role) const;
  QColor labelColor(const QString& name) const;

  QMap<int, QPixmap> fBadges;
  // Colours of the label names met so far (the look-up makes strings for every table row).
  mutable QHash<QString, QColor> fLabelColors;
};
