// A pooled grid cell.
#include "BrowserItem.h"

#include <QPainter>

#include <algorithm>

#include "BItemPixmap.h"
#include "BrowserItemBadges.h"
#include "QVSelection.h"
#include "ZarvoBrowserController.h"
#include "ZarvoBrowserItemEditHandler.h"
#include "ZarvoBrowserModel.h"
#include "ZarvoBrowserTheme.h"

// Binds one reusable cell to a key, lays out its picture, draws background, labels and badges, and
// turns clicks on controls into calls on the edit handler. It starts hidden and without a picture
// part; finishInit makes that part and bind places and shows the cell. The label types decide
// which text lines are reserved, and so where the picture lies. Painting and hit testing derive
// their rectangles from the same size, label types and theme and must stay in step. The cell takes
// no mouse buttons, so its owner has to pass clicks to it.
BrowserItem::BrowserItem(ZarvoBrowserController* controller, QGraphicsItem* parent)
    : QGraphicsObject(parent), fController(controller) {
  setAcceptedMouseButtons(Qt::NoButton);
  setVisible(false);
}

BrowserItem::~BrowserItem() = default;

void BrowserItem::finishInit() {
  // The picture part is a child item, so Qt deletes it with the cell and paints it over the cell's
  // background. A repeated call only fits it again.
  if (!fPixmap) fPixmap = new BItemPixmap(this, this);
  fPixmap->setGeometry(pictureArea());
}

void BrowserItem::bind(int index, const QVExploreKey& key, const QRectF& rect) {
  // An unbound cell still holds its old key, so the index is tested too: binding it again to that
  // key drops the record and texts. After assignKey with the same key, bind finds nothing to drop.
  const bool sameKey = key == fKey && fIndex >= 0;
  if (rect.size() != fSize) {
    // Must come before fSize changes, since boundingRect is computed from it and the scene has to
    // drop the old bounds first.
    prepareGeometryChange();
    fSize = rect.size();
  }
  fIndex = index;
  setPos(rect.topLeft());
  if (!sameKey) {
    fKey = key;
    fMetadata = BItemMetadataParams();
    for (QString& label : fLabels) label.clear();
  }
  // Needs the new size; likewise the selection state below is looked up by the new key.
  if (fPixmap) fPixmap->setGeometry(pictureArea());
  onSelectionChanged();
  setVisible(true);
  update();
}

void BrowserItem::assignKey(int index, const QVExploreKey& key) {
  // The same test as in bind. Only plain members change here; moving, showing and repainting are
  // left to bind.
  const bool sameKey = key == fKey && fIndex >= 0;
  fIndex = index;
  if (sameKey) return;
  fKey = key;
  fMetadata = BItemMetadataParams();
  for (QString& label : fLabels) label.clear();
}

void BrowserItem::unbind() {
  setVisible(false);
  // The key and record stay until the next binding; the index alone marks the cell as free.
  fIndex = -1;
}

void BrowserItem::setMetadata(const BItemMetadataParams& params) {
  // A params with rating -1 and a label leaves a rating of 3 and replaces the label, but its marks
  // overwrite the record's even at their defaults, so they must be filled in.
  params.mergeInto(fMetadata);
  update();
}

void BrowserItem::setLabelOptions(int top, int bottom, int tooltip, int right) {
  fLabelTypes[kZarvoLabelPlaceTop] = top;
  fLabelTypes[kZarvoLabelPlaceBottom] = bottom;
  fLabelTypes[kZarvoLabelPlaceTooltip] = tooltip;
  fLabelTypes[kZarvoLabelPlaceRight] = right;
  // A label type of 0 or more reserves a line, so the picture is fitted again. Texts already held
  // are not read again here; that takes updateText(true).
  if (fPixmap) fPixmap->setGeometry(pictureArea());
}

void BrowserItem::setLabelVisibility(int top, int bottom, int right) {
  fLabelShow[kZarvoLabelPlaceTop] = top;
  fLabelShow[kZarvoLabelPlaceBottom] = bottom;
  fLabelShow[kZarvoLabelPlaceRight] = right;
  // Hover is followed only while some label waits for the mouse.
  setAcceptHoverEvents(top == ZarvoBrowserTheme::kShowMouseOver || bottom == ZarvoBrowserTheme::kShowMouseOver ||
                       right == ZarvoBrowserTheme::kShowMouseOver);
  update();
}

bool BrowserItem::labelShown(ZarvoBrowserLabelPlace place) const {
  return !fLabels[place].isEmpty() && (fLabelShow[place] != ZarvoBrowserTheme::kShowMouseOver || fHovered);
}

void BrowserItem::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
  fHovered = true;
  update();
}

void BrowserItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
  fHovered = false;
  update();
}

void BrowserItem::updateText(bool force) {
  if (!fController || !fController->model()) return;
  if (!fKey.isValid()) {
    for (QString& label : fLabels) label.clear();
    return;
  }
  for (int place = 0; place < kZarvoLabelPlaceCount; ++place) {
    // A negative type means no label in that place. Without force only empty texts are asked for,
    // which is enough after a new key, as that clears them all.
    if (fLabelTypes[place] < 0) {
      fLabels[place].clear();
    } else if (force || fLabels[place].isEmpty()) {
      fLabels[place] = fController->model()->labelForItem(fKey, fLabelTypes[place]);
    }
  }
  setToolTip(fLabels[kZarvoLabelPlaceTooltip]);
  update();
}

void BrowserItem::onSelectionChanged() {
  EQVSelectionState state = kQVSelectionStateNone;
  if (fController && fController->selection() && fKey.isValid()) state = fController->selection()->state(fKey);
  // Repaints only on a real change, so the grid can notify every cell cheaply.
  if (state != fState) {
    fState = state;
    update();
  }
}

bool BrowserItem::listRow() const {
  return fController && fController->theme().cellLayoutKind == ZarvoBrowserTheme::kListRowLayout;
}

QRectF BrowserItem::boundingRect() const { return QRectF(QPointF(0, 0), fSize); }

QRectF BrowserItem::pictureArea() const {
  const int margin = fController ? fController->theme().cellMargin : 8;
  if (listRow()) {
    // A square as tall as the row, at its left.
    const qreal side = fSize.height() - 2 * margin;
    return side > 0 ? QRectF(margin, margin, side, side) : QRectF();
  }
  if (compact()) {
    // A margin of a twenty-fifth of the cell's shorter side (2 to the theme's margin) keeps the
    // pictures of neighbouring cells apart and the selection's colour visible around them.
    const qreal thin = std::clamp(std::min(fSize.width(), fSize.height()) / 25.0, 2.0, qreal(margin));
    const QRectF area(thin, thin, fSize.width() - 2 * thin, fSize.height() - 2 * thin);
    return area.isValid() ? area : QRectF();
  }
  return labelledPictureArea();
}

bool BrowserItem::compact() const {
  if (!fController || !fController->theme().compactSmallCells || listRow() || fSize.isEmpty()) return false;
  // Asks for the labelled area and not pictureArea, which calls compact itself and would recurse
  // without end.
  const QRectF area = labelledPictureArea();
  // The 3:2 picture that fits in the area, against the cell.
  const qreal width = std::min(area.width(), area.height() * 1.5);
  // In a cell of 120 by 120 (14400), an area of 104 by 60 holds a picture of 90 by 60; twice that
  // is 10800, so the cell is compact. An area 80 high holds 104 by 69.3, twice about 14421, and
  // keeps its labels. An empty area counts as 0 and is compact.
  return 2 * width * (width / 1.5) < fSize.width() * fSize.height();
}

QRectF BrowserItem::labelledPictureArea() const {
  const int margin = fController ? fController->theme().cellMargin : 8;
  const int line = fController ? fController->theme().labelHeight : 16;
  qreal top = margin, bottom = margin + BrowserItemBadges::kStripHeight;
  // Top and right labels share one line, so both together still add one. The type counts and not
  // the visible text, so the picture does not jump when a label appears on hover.
  if (fLabelTypes[kZarvoLabelPlaceTop] >= 0 || fLabelTypes[kZarvoLabelPlaceRight] >= 0) top += line;
  if (fLabelTypes[kZarvoLabelPlaceBottom] >= 0) bottom += line;
  const QRectF area(margin, top, fSize.width() - 2 * margin, fSize.height() - top - bottom);
  return area.isValid() ? area : QRectF();
}

bool BrowserItem::clickControl(const QPointF& point) {
  if (!fController || !fKey.isValid() || !fShowBadges || compact()) return false;
  const QRectF cell = boundingRect().adjusted(1, 1, -1, -1);
  qreal badgeBottom = cell.bottom();
  if (fLabelTypes[kZarvoLabelPlaceBottom] >= 0) badgeBottom -= fController->theme().labelHeight;
  // Must equal the rectangle paint hands to the badges, or clicks would miss the controls as
  // drawn.
  const QRectF badgeCell(cell.left(), cell.top(), cell.width(), badgeBottom - cell.top());
  if (clickCheckbox(point)) return true;
  BItemMetadataParams edit;
  if (!BrowserItemBadges::editForClick(badgeCell, point, fMetadata, fController->theme(), edit)) return false;
  // The cell's own record is not touched; a new value shows once it comes back through
  // setMetadata. Without a handler the click still counts as used.
  if (fEditHandler) fEditHandler->metadataEdit({fKey}, edit);
  return true;
}

bool BrowserItem::clickCheckbox(const QPointF& point) {
  // Repeats clickControl's conditions because it can also be called alone.
  if (!fController || !fKey.isValid() || !fShowBadges || compact() || !fController->showsCheckmarks()) return false;
  const QRectF cell = boundingRect().adjusted(1, 1, -1, -1);
  qreal badgeBottom = cell.bottom();
  if (fLabelTypes[kZarvoLabelPlaceBottom] >= 0) badgeBottom -= fController->theme().labelHeight;
  const QRectF badgeCell(cell.left(), cell.top(), cell.width(), badgeBottom - cell.top());
  if (!BrowserItemBadges::checkboxRect(badgeCell).contains(point)) return false;
  if (fEditHandler) fEditHandler->selectCheckmark({fKey}, !fMetadata.checked);
  return true;
}

void BrowserItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (!fController) return;
  const ZarvoBrowserTheme& theme = fController->theme();
  // One unit off each side leaves a gap between the backgrounds of adjoining cells.
  const QRectF cell = boundingRect().adjusted(1, 1, -1, -1);
  QColor background = theme.cell;
  if (fState == kQVSelectionStateMostSelected) {
    background = theme.cellMostSelected;
  } else if (fState == kQVSelectionStateSelected) {
    background = theme.cellSelected;
  }
  painter->fillRect(cell, background);
  if (!fKey.isValid()) return;  // an invalid key: a cell without picture or text
  const int line = theme.labelHeight;
  painter->setPen(theme.text);
  painter->setFont(theme.font);
  if (listRow()) {
    // The bottom label beside the picture, at the row's middle.
    const qreal left = pictureArea().right() + theme.cellMargin;
    const qreal width = cell.right() - 4 - left;
    if (labelShown(kZarvoLabelPlaceBottom) && width > 0)
      painter->drawText(
          QRectF(left, cell.top(), width, cell.height()), Qt::AlignLeft | Qt::AlignVCenter,
          painter->fontMetrics().elidedText(fLabels[kZarvoLabelPlaceBottom], Qt::ElideMiddle, static_cast<int>(width)));
    return;
  }
  if (compact()) return;  // the picture alone
  // The top line: the top label centred, or left and right halves when the right one shows.
  const bool topShown = labelShown(kZarvoLabelPlaceTop);
  const bool rightShown = labelShown(kZarvoLabelPlaceRight);
  // The top line leaves the check box its corner in grids that show one (a centred label the
  // same room on both sides).
  const qreal box = fController->showsCheckmarks() && fShowBadges ? 16 : 0;
  // With a cell width of 200 and a box of 16, a top label alone spans 20 to 180, centred. With
  // both labels room is 176 and each gets 88: the top one spans 4 to 92, the right one 92 to 180.
  const qreal lead = rightShown ? 0 : box;
  const qreal room = cell.width() - 8 - box - lead;
  const qreal half = rightShown && topShown ? room / 2 : room;
  if (topShown) {
    painter->drawText(
        QRectF(cell.left() + 4 + lead, cell.top() + 2, half, line),
        rightShown ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter,
        painter->fontMetrics().elidedText(fLabels[kZarvoLabelPlaceTop], Qt::ElideMiddle, static_cast<int>(half)));
  }
  if (rightShown) {
    painter->drawText(
        QRectF(cell.right() - 4 - box - half, cell.top() + 2, half, line), Qt::AlignRight | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(fLabels[kZarvoLabelPlaceRight], Qt::ElideMiddle, static_cast<int>(half)));
  }
  qreal badgeBottom = cell.bottom();
  // The line is kept free even while its label is hidden, so the badges stay put on hover.
  if (fLabelTypes[kZarvoLabelPlaceBottom] >= 0) {
    badgeBottom -= line;
    if (labelShown(kZarvoLabelPlaceBottom)) {
      painter->drawText(QRectF(cell.left() + 4, badgeBottom, cell.width() - 8, line), Qt::AlignCenter,
                        painter->fontMetrics().elidedText(fLabels[kZarvoLabelPlaceBottom], Qt::ElideMiddle,
                                                          static_cast<int>(cell.width() - 8)));
    }
  }
  if (fShowBadges) {
    BrowserItemBadges::paint(painter, QRectF(cell.left(), cell.top(), cell.width(), badgeBottom - cell.top()),
                             fMetadata, theme, true, fController->showsCheckmarks());
  }
}
