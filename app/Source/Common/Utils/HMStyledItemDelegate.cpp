// The item delegate with badges, colour dots and badge tooltips.
#include "HMStyledItemDelegate.h"

#include "QVDpiUtils.h"
#include "QVMetaData.h"
#include "QVQtCF.h"
#include "QVTheme.h"
#include "QVWidgets.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Draws list and tree items with a badge and a colour dot at the right, and answers tooltips and
// clicks over the badge. Each paint, tooltip request or left press builds a fresh
// HMStyledItemDelegateInfo: loadItemInfo reads the item's roles and the cursor, then calcDrawInfo
// turns them into pixmaps and rectangles. That order matters, because the layout depends on the
// hover flag and label read first. No item state is kept between calls; drawing and hit tests
// agree because they share the layout code.
constexpr qreal kColorLabelReserve = 18.0;

}  // namespace

HMStyledItemDelegate::HMStyledItemDelegate(QWidget* parent) : QStyledItemDelegate(parent) {}

// The theme's colours are read once per call, so the stored pixmaps keep them until load runs
// again. Plain and accent variants share one map: a badge 101 would replace the accent variant of
// badge 1.
void HMStyledItemDelegate::load(const _HMStyledItemDelegateBadgeInfo* badges) {
  if (!badges) return;
  const QColor text = QVTheme::color(QVTheme::TEXT_COLOR);
  const QColor accent = QVTheme::color(QVTheme::ACCENT_COLOR);
  for (const _HMStyledItemDelegateBadgeInfo* badge = badges; badge->path; ++badge) {
    const QImage image = QVWidgetsLoadImage(QString::fromUtf8(badge->path));
    if (image.isNull()) continue;
    fBadges.insert(badge->number, QVWidgetsGenerateColorPixmap(image, text));
    fBadges.insert(badge->number + kAccentOffset, QVWidgetsGenerateColorPixmap(image, accent));
  }
}

// Stores no accent variant: one for badge 3 takes a second call with 103.
void HMStyledItemDelegate::setRightSideBadge(int number, const QPixmap& pixmap) { fBadges.insert(number, pixmap); }

// A missing list item or model gives an invalid QVariant, which the callers convert to 0, false or
// an empty string, meaning no badge, no hover and no text.
QVariant HMStyledItemDelegate::itemData(const HMStyledItemDelegateInfo& info, int role) const {
  if (info.listWidget) {
    const QListWidgetItem* item = info.listWidget->item(info.index.row());
    return item ? item->data(role) : QVariant();
  }
  if (info.view) {
    const QAbstractItemModel* model = info.view->model();
    // An index of another model (a proxy's source, say) is read from its own model.
    if (!model || model != info.index.model()) model = info.index.model();
    return model ? model->data(info.index, role) : QVariant();
  }
  return QVariant();
}

QString HMStyledItemDelegate::itemText(const HMStyledItemDelegateInfo& info, int role) const {
  return itemData(info, role).toString();
}

// QListWidget derives from QAbstractItemView, so a list widget fills both pointers and view is
// never null past the early return. Without a view the record's badge, hover and label fields stay
// as they came in.
void HMStyledItemDelegate::loadItemInfo(HMStyledItemDelegateInfo& info) const {
  QWidget* widget = const_cast<QWidget*>(info.option.widget);
  info.listWidget = qobject_cast<QListWidget*>(widget);
  info.view = qobject_cast<QAbstractItemView*>(widget);
  if (!info.listWidget && !info.view) return;

  info.badgeNumber = itemData(info, kBadgeNumberRole).toInt();
  info.text = itemText(info, Qt::DisplayRole);
  if (itemData(info, kHoverBadgeRole).toBool()) {
    // The view answers indexAt in its viewport's coordinates.
    const QPoint cursor = info.view->viewport()->mapFromGlobal(QCursor::pos());
    const QModelIndex under = info.view->indexAt(cursor);
    bool over;
    // A row is enough to identify a list item. In a tree, row 0 can occur under several parents,
    // so the column, internal id and model must match too.
    if (info.listWidget)
      over = under.isValid() && under.row() == info.index.row();
    else
      over = under.row() == info.index.row() && under.column() == info.index.column() &&
             under.internalId() == info.index.internalId() && under.model() == info.index.model();
    if (over) {
      info.hover = true;
      info.hoverBadgeNumber = itemData(info, kHoverBadgeNumberRole).toInt();
    }
  }
  info.colorLabel = itemText(info, kColorLabelRole);
}

void HMStyledItemDelegate::calcDrawInfo(HMStyledItemDelegateInfo& info) const {
  // Must run before subElementRect, because the text rectangle depends on the icon, font and
  // features filled in here. The full text it sets is replaced by the elided one below.
  initStyleOption(&info.option, info.index);

  int badgeNumber = info.badgeNumber;
  int hoverNumber = info.hoverBadgeNumber;
  // A selected item with badge 3 looks up 103. With fewer than two pixmaps stored there can be no
  // plain and accent pair, so the number stays. The shift works on copies, and info.badgeNumber
  // keeps the item's own number.
  if (badgeNumber > 0 && (info.option.state & QStyle::State_Selected) && fBadges.size() >= 2) {
    badgeNumber += kAccentOffset;
    hoverNumber += kAccentOffset;
  }
  info.badgePixmap = badgeNumber > 0 ? fBadges.value(badgeNumber) : QPixmap();
  info.hoverPixmap = fBadges.value(hoverNumber);

  info.style = info.view ? info.view->style() : QApplication::style();
  const QRect& rect = info.option.rect;
  const QRect textRect = info.style->subElementRect(QStyle::SE_ItemViewItemText, &info.option, info.view);

  // The badge's room is that of the pixmap that will be drawn: the hover badge under the
  // mouse, the item's badge otherwise.
  const QPixmap& shown = info.hover ? info.hoverPixmap : info.badgePixmap;
  // A pixmap's width and height count device pixels while the rectangles are logical: 32 pixels at
  // ratio 2 take 16.
  const int ratio = QVWidgetsGetDevicePixelRatio(info.view);
  const int w = shown.width() / ratio;
  const int h = shown.height() / ratio;

  qreal reserve = 0.0;
  info.colorLabelRect = QRect();
  if (!info.colorLabel.isEmpty()) {
    reserve = kColorLabelReserve;
    const int top = rect.top() + (rect.bottom() - rect.top() - 6) / 2;
    info.colorLabelRect = QRect(QPoint(rect.right() - 15, top), QPoint(rect.right() - 9, top + 6));
  }

  // For item and text rectangles both running from 0 to 199, a badge 16 wide and a dot, floor(24 +
  // 18) = 42 leaves 158 pixels of text, ending at 157. The badge then covers 160 to 175, from
  // int(199 - 38.8), and the dot 184 to 190, so nothing overlaps.
  const int textWidth = textRect.right() - (textRect.left() + int(std::floor(1.5 * w + reserve))) + 1;
  info.option.text = info.option.fontMetrics.elidedText(info.text, Qt::ElideRight, textWidth);

  const int left = int(rect.right() - (1.3 * w + reserve));
  const int top = rect.top() - h / 2 + (rect.bottom() - rect.top() + 1) / 2;
  info.badgeRect = QRect(left, top, w, h);
}

// Answers are cached for the delegate's life, including the initial black when no CFString could
// be made. Components are truncated, clamped to 0..255 and padded to two hex digits, so 7.9 gives
// 07 and 300 gives ff; unpadded digits would break the #rrggbb form.
QColor HMStyledItemDelegate::labelColor(const QString& name) const {
  auto found = fLabelColors.constFind(name);
  if (found != fLabelColors.constEnd()) return *found;
  QVMetaDataColor color{0, 0, 0, 255};
  QVQtCF::Ref<CFStringRef> cfName(QVQtCF::createString(name));
  if (cfName) QVMetaDataGetColorFromString(cfName.get(), &color);
  auto hex = [](float component) {
    return QString::number(std::clamp(int(component), 0, 255), 16).rightJustified(2, QLatin1Char('0'));
  };
  const QColor result(QStringLiteral("#%1%2%3").arg(hex(color.red), hex(color.green), hex(color.blue)));
  fLabelColors.insert(name, result);
  return result;
}

void HMStyledItemDelegate::drawBadge(HMStyledItemDelegateInfo& info) const {
  QPainter* painter = info.painter;
  if (!painter) return;
  calcDrawInfo(info);
  QVDpiUtils::configureQPainterForDpi(painter);
  painter->save();
  // The item goes first, so that its background does not cover the dot and badge.
  info.style->drawControl(QStyle::CE_ItemViewItem, &info.option, painter, info.view);

  if (!info.colorLabel.isEmpty()) {
    painter->save();
    painter->setBrush(QBrush(labelColor(info.colorLabel), Qt::SolidPattern));
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawEllipse(info.colorLabelRect);
    painter->restore();
  }

  const QPixmap& pixmap = info.hover ? info.hoverPixmap : info.badgePixmap;
  if (!pixmap.isNull()) painter->drawPixmap(info.badgeRect, pixmap);
  painter->restore();
}

// On false the caller has nothing left to paint, and item has not been written.
bool HMStyledItemDelegate::beginItemPaint(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index, QStyleOptionViewItem& item) const {
  QVDpiUtils::configureQPainterForDpi(painter);
  if (!index.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return false;
  }
  item = option;
  initStyleOption(&item, index);
  item.state &= ~QStyle::State_HasFocus;
  return true;
}

void HMStyledItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  if (!option.widget) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  HMStyledItemDelegateInfo info;
  info.option = option;
  info.painter = painter;
  info.index = index;
  loadItemInfo(info);
  if (info.view && (info.badgeNumber > 0 || info.hover || !info.colorLabel.isEmpty()))
    drawBadge(info);  // lays the item out first
  else
    QStyledItemDelegate::paint(painter, option, index);
}

bool HMStyledItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
  if (!event || !view || !index.isValid() || event->type() != QEvent::ToolTip)
    return QAbstractItemDelegate::helpEvent(event, view, option, index);

  HMStyledItemDelegateInfo info;
  info.option = option;
  info.index = index;
  loadItemInfo(info);
  const QRect visual = view->visualRect(index);
  // calcDrawInfo places the badge from option.rect, so the view's current rectangle must be set
  // first. It and event->pos() are both in viewport coordinates.
  info.option.rect = visual;
  calcDrawInfo(info);

  // Without a pixmap the badge rectangle is empty and contains no point, so the item's own tooltip
  // is used.
  if ((info.badgeNumber > 0 || info.hover) && info.badgeRect.contains(event->pos())) {
    const QString badgeTip = itemText(info, kBadgeToolTipRole);
    if (!badgeTip.isEmpty()) {
      QToolTip::showText(event->globalPos(), badgeTip, view, visual);
      return true;
    }
  }
  const QString tip = itemText(info, Qt::ToolTipRole);
  if (!tip.isEmpty()) {
    QToolTip::showText(event->globalPos(), tip, view, visual);
    return true;
  }
  // Neither text: a tooltip left from another item goes.
  QToolTip::showText(QPoint(), QString(), nullptr, QRect());
  return true;
}

bool HMStyledItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
  if (event && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->buttons() & Qt::LeftButton) {
      HMStyledItemDelegateInfo info;
      info.option = option;
      info.index = index;
      loadItemInfo(info);
      calcDrawInfo(info);
      const QPoint point = mouse->position().toPoint();
      if ((info.badgeNumber > 0 || info.hover) && info.badgeRect.contains(point)) {
        emit badgeItemClicked(index, point);
        return true;  // the press does not reach the view's selection
      }
    }
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}
