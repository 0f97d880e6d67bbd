// Painting of the sources panes' rows.
#include "BRSourcesTreeViewDelegate.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTreeView>

#include <cmath>

#include "BRSourcesTreeViewModel.h"
#include "QVTheme.h"
#include "QVWidgets.h"

namespace {

// Loads the picture at path and recolours it with the theme colour of role, so that one picture
// file serves for each state of the arrow.
QPixmap Tinted(const QString& path, QVTheme::ColorRole role) {
  return QVWidgetsGenerateColorPixmap(QVWidgetsLoadImage(path), QVTheme::color(role));
}

}  // namespace

// Builds the disclosure icon from two pictures in three tints. Open pictures are filed under
// QIcon::On and closed ones under QIcon::Off; paint asks for them by the same pairing, so the two
// must change together.
BRSourcesTreeViewDelegate::BRSourcesTreeViewDelegate(QTreeView* treeView)
    : HMStyledItemDelegate(treeView),
      fCatalogingBadge(QVWidgetsLoadPixmap(QStringLiteral(":/QVWidgets/Browse/BrowseCatalogingInProgress.png"))),
      fTreeView(treeView) {
  const QString open = QStringLiteral(":/QVWidgets/ToolButtons/DisclosureOpenSmall.png");
  const QString closed = QStringLiteral(":/QVWidgets/ToolButtons/DisclosureClosedSmall.png");
  const struct {
    QIcon::Mode mode;
    QVTheme::ColorRole tint;
  } tints[] = {{QIcon::Normal, QVTheme::FOLDER_HEADER_TEXT_COLOR},
               {QIcon::Selected, QVTheme::SELECTED_ACCENT_IMAGE_COLOR},
               {QIcon::Disabled, QVTheme::DISABLED_TEXT_COLOR}};
  for (const auto& tint : tints) {
    fDisclosure.addPixmap(Tinted(open, tint.tint), tint.mode, QIcon::On);
    fDisclosure.addPixmap(Tinted(closed, tint.tint), tint.mode, QIcon::Off);
  }
}

QRect BRSourcesTreeViewDelegate::calcCatalogBadgeRect(const QRect& itemRect) const {
  // Pixmap sizes are in device pixels and item rectangles in logical ones, hence the division: a
  // badge 32 pixels wide at ratio 2 takes 16.
  const int ratio = QVWidgetsGetDevicePixelRatio(fTreeView);
  const QSize size(fCatalogingBadge.width() / ratio, fCatalogingBadge.height() / ratio);
  // QRect::right() is the last column inside the rectangle, so 1 is added: with right 199 and
  // width 16 the badge starts at 184 and covers 184 to 199.
  return QRect(QPoint(itemRect.right() - size.width() + 1, itemRect.top() + 2), size);
}

BRSourcesTreeViewDelegate::Look BRSourcesTreeViewDelegate::lookFor(const QStyleOptionViewItem& option,
                                                                   const QModelIndex& index) const {
  Look look;
  const bool dimmed = index.data(BRSourcesTreeViewModel::kRoleDimmed).toBool();
  const bool online = index.data(BRSourcesTreeViewModel::kRoleOnline).toBool();
  const bool selected = option.state & QStyle::State_Selected;
  // Selection wins over hovering: a selected row keeps its background under the mouse.
  if (selected)
    look.background = QVTheme::color(QVTheme::TAB_BUTTON_BACKGROUND_COLOR);
  else if (option.state & QStyle::State_MouseOver)
    look.background = QVTheme::color(QVTheme::POPUP_BACKGROUND_COLOR);
  else
    look.background = QVTheme::color(QVTheme::PANE_BACKGROUND_COLOR);
  // Dimming wins over selection, so a selected folder that is offline or gone from the disk keeps
  // the disabled text colour on the selected background.
  if (dimmed || !online)
    look.text = QVTheme::color(QVTheme::DISABLED_TEXT_COLOR);
  else
    look.text = QVTheme::color(selected ? QVTheme::ACCENT_COLOR : QVTheme::TEXT_COLOR);

  // The arrow needs this model's own answers, which roles do not carry. An index of another model,
  // a proxy included, returns here with its colours set and no arrow.
  const auto* model = qobject_cast<const BRSourcesTreeViewModel*>(index.model());
  if (!model || !model->canExpand(index) || !model->canBrowse(index)) return look;
  look.arrow = true;
  look.arrowOpen = fTreeView && fTreeView->isExpanded(index);
  look.arrowMode = selected ? QIcon::Selected : QIcon::Normal;
  // The closed picture's size in normal mode is used for each state, so the arrow keeps its place
  // when the row opens or is selected.
  const QList<QSize> sizes = fDisclosure.availableSizes(QIcon::Normal, QIcon::Off);
  const int ratio = QVWidgetsGetDevicePixelRatio(fTreeView);
  const QSize size = sizes.isEmpty() ? QSize() : QSize(sizes.first().width() / ratio, sizes.first().height() / ratio);
  // Centred in the box as wide as the decoration just left of the item.
  const int width = option.decorationSize.width();
  // The box ends one pixel before the item. With the item at x 40 and a decoration 16 wide it
  // covers 24 to 39, its centre is 31, and an arrow 10 wide starts at 31 - 5 = 26.
  const QRect box(QPoint(option.rect.left() - width, option.rect.top()),
                  QPoint(option.rect.left() - 1, option.rect.bottom()));
  const QPoint centre = box.center();
  const QPoint corner(centre.x() - int(std::lround(size.width() * 0.5)),
                      centre.y() - int(std::lround(size.height() * 0.5)));
  look.arrowRect = QRect(corner, size);
  return look;
}

void BRSourcesTreeViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  QStyleOptionViewItem item;
  // From here on the work is done on item, not on option; when beginItemPaint returns false
  // nothing is drawn.
  if (!beginItemPaint(painter, option, index, item)) return;
  const Look look = lookFor(item, index);
  painter->fillRect(item.rect, look.background);
  // The style takes Text for plain rows and HighlightedText for selected ones, from the group that
  // matches the window's state. Setting both in all three groups keeps the chosen colour when the
  // window loses focus.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    item.palette.setBrush(group, QPalette::Text, look.text);
    item.palette.setBrush(group, QPalette::HighlightedText, look.text);
    // The style's selection panel is drawn in the background just filled.
    item.palette.setBrush(group, QPalette::Highlight, look.background);
  }
  HMStyledItemDelegate::paint(painter, item, index);
  if (!look.arrow) return;
  const QPixmap arrow =
      fDisclosure.pixmap(look.arrowRect.size(), look.arrowMode, look.arrowOpen ? QIcon::On : QIcon::Off);
  // The arrow lies left of item.rect, so the background fill above does not reach it.
  painter->drawPixmap(look.arrowRect, arrow);
}

QSize BRSourcesTreeViewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Past this check Qt's own delegate is called by name, which passes over any size hint of the
  // direct base class.
  if (!fTreeView) return QSize(-1, -1);
  return QStyledItemDelegate::sizeHint(option, index);
}

bool BRSourcesTreeViewDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                          const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event && event->type() == QEvent::ToolTip && index.isValid()) return true;
  return HMStyledItemDelegate::helpEvent(event, view, option, index);
}
