// Badge drawing and hit testing of a grid cell.
#include "BrowserItemBadges.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

#include "ZarvoBrowserTheme.h"
#include "ZarvoBrowserTypes.h"

namespace {
// Places and paints the small controls and marks of one grid cell, and turns a click into a
// metadata edit. The static rectangle helpers are the one source of the geometry: paint draws into
// them and editForClick tests the same ones, so moving a control in its helper moves its picture
// and its hit area together. Stars, label and flag share the strip along the bottom edge, while
// the small marks fill slots from the top left. Nothing is kept between calls; the result depends
// on the cell, the record and the theme passed in.
constexpr qreal kBadgeStarSide = 10;
constexpr qreal kBadgeInset = 4;

// Ten corners 36 degrees apart, alternating between the outer and inner radius. The first angle is
// -90 degrees, which is up because y grows downwards. Only the width of r sets the size: a side of
// 10 gives radii 5 and 2.25.
QPolygonF BadgeStarPolygon(const QRectF& r) {
  QPolygonF star;
  const QPointF c = r.center();
  const qreal outer = r.width() / 2, inner = outer * 0.45;
  for (int i = 0; i < 10; ++i) {
    const qreal a = -M_PI / 2 + i * M_PI / 5;
    const qreal radius = (i % 2 == 0) ? outer : inner;
    star << QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
  }
  return star;
}

// Slots are 12 apart and 9 wide, leaving 3 between marks; slot 2 starts 28 from the cell's left
// edge.
QRectF BadgeMark(const QRectF& cell, int slot) {
  return QRectF(cell.left() + kBadgeInset + slot * 12, cell.top() + kBadgeInset, 9, 9);
}
}  // namespace

// Stars are 11 apart and centred in the strip's height. In a cell at 0,0 of 160 by 120, star 3 has
// its top left at 26,108.
QRectF BrowserItemBadges::starRect(const QRectF& cell, int n) {
  const qreal y = cell.bottom() - kStripHeight + (kStripHeight - kBadgeStarSide) / 2;
  return QRectF(cell.left() + kBadgeInset + (n - 1) * (kBadgeStarSide + 1), y, kBadgeStarSide, kBadgeStarSide);
}

// Follows star 5, so a change to the star size or spacing shifts the label too.
QRectF BrowserItemBadges::labelRect(const QRectF& cell) {
  const QRectF last = starRect(cell, 5);
  return QRectF(last.right() + 6, last.top(), kBadgeStarSide, kBadgeStarSide);
}

// Measured from the right edge, unlike the stars and label; in a cell narrower than 88 it overlaps
// the label.
QRectF BrowserItemBadges::flagRect(const QRectF& cell) {
  const QRectF star = starRect(cell, 1);
  return QRectF(cell.right() - kBadgeInset - kBadgeStarSide, star.top(), kBadgeStarSide, kBadgeStarSide);
}

void BrowserItemBadges::paint(QPainter* painter, const QRectF& cell, const BItemMetadataParams& p,
                              const ZarvoBrowserTheme& theme, bool withText, bool withCheckmark) {
  // Pen, brush, font and render hint are changed below; the matching restore hands the painter
  // back as it came.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  // Filled shapes below rely on there being no pen, so a block that sets one for its strokes
  // clears it again before the next shapes.
  painter->setPen(Qt::NoPen);
  // Stars: filled up to the rating, outlined after it; none drawn without a rating.
  if (p.rating >= 0) {
    for (int n = 1; n <= 5; ++n) {
      painter->setBrush(n <= p.rating ? theme.starOn : theme.starOff);
      painter->drawPolygon(BadgeStarPolygon(starRect(cell, n)));
    }
  }
  // Colour label: a round patch in the label's colour.
  const QString labelName = p.label.toString();
  if (!labelName.isEmpty()) {
    // A label name the theme does not know still gets a patch, in the general badge colour.
    painter->setBrush(theme.labelColors.value(labelName, theme.badge));
    painter->drawEllipse(labelRect(cell));
  }
  // Flag: a white upward pennant for like, a red cross for reject.
  const QRectF flag = flagRect(cell);
  if (p.userFlag == kBrowserItemUserFlagLike) {
    painter->setBrush(theme.likeFlag);
    painter->drawRect(QRectF(flag.left() + 1, flag.top(), 1.5, flag.height()));
    painter->drawPolygon(QPolygonF() << QPointF(flag.left() + 2.5, flag.top()) << flag.topRight() + QPointF(0, 2.5)
                                     << QPointF(flag.left() + 2.5, flag.top() + 5));
  } else if (p.userFlag == kBrowserItemUserFlagReject) {
    painter->setPen(QPen(theme.rejectFlag, 2, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(flag.topLeft() + QPointF(1, 1), flag.bottomRight() - QPointF(1, 1));
    painter->drawLine(flag.topRight() + QPointF(-1, 1), flag.bottomLeft() + QPointF(1, -1));
    painter->setPen(Qt::NoPen);
  }
  // Marks along the top: version, layered, RAW+JPEG, edited, sync proxy, noise settings.
  int slot = 0;
  painter->setBrush(theme.badge);
  if (p.version) {  // two stacked sheets
    const QRectF r = BadgeMark(cell, slot++);
    painter->drawRect(r.adjusted(0, 3, -3, 0));
    painter->drawRect(r.adjusted(3, 0, 0, -3));
  }
  if (p.layered) {  // three bars
    const QRectF r = BadgeMark(cell, slot++);
    for (int i = 0; i < 3; ++i) painter->drawRect(QRectF(r.left(), r.top() + i * 3.5, r.width(), 2));
  }
  if (p.rawPlusJpg) {  // two squares side by side
    const QRectF r = BadgeMark(cell, slot++);
    painter->drawRect(QRectF(r.left(), r.top() + 2, 4, 5));
    painter->drawRect(QRectF(r.left() + 5, r.top() + 2, 4, 5));
  }
  if (p.hasSettings > 0 && theme.showEditBadges) {  // a disc
    painter->drawEllipse(BadgeMark(cell, slot++));
  }
  if (p.stelvoSettings && theme.showEditBadges) {  // a ring
    painter->setPen(QPen(theme.badge, 1.5));
    painter->setBrush(Qt::NoBrush);
    // Shrunk by 1 on each side so that the 1.5 wide stroke, half of which falls outside the
    // outline, stays within the 9 by 9 mark.
    painter->drawEllipse(BadgeMark(cell, slot++).adjusted(1, 1, -1, -1));
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme.badge);
  }
  if (p.cloudProxy) {  // a cloud: three discs
    const QRectF r = BadgeMark(cell, slot++);
    painter->drawEllipse(QRectF(r.left(), r.top() + 3, 5, 5));
    painter->drawEllipse(QRectF(r.left() + 2, r.top() + 1, 5, 5));
    painter->drawEllipse(QRectF(r.left() + 4, r.top() + 3, 5, 5));
  }
  if (p.missing) {  // the file is gone: a red disc with an exclamation mark
    const QRectF r = BadgeMark(cell, slot++).adjusted(-1, -1, 1, 1);
    painter->setBrush(theme.rejectFlag);
    painter->drawEllipse(r);
    painter->setBrush(Qt::white);
    painter->drawRect(QRectF(r.center().x() - 0.75, r.top() + 2, 1.5, 4.5));
    painter->drawRect(QRectF(r.center().x() - 0.75, r.bottom() - 3, 1.5, 1.5));
    painter->setBrush(theme.badge);
  }
  // Check box at the top right, for grids that show one.
  if (withCheckmark) {
    const QRectF r = checkboxRect(cell);
    painter->setPen(QPen(theme.badge, 1.2));
    painter->setBrush(p.checked ? theme.badge : QColor(0, 0, 0, 90));
    painter->drawRoundedRect(r, 2, 2);
    if (p.checked) {
      painter->setPen(QPen(theme.cell, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter->drawPolyline(QPolygonF() << QPointF(r.left() + 2.5, r.center().y())
                                        << QPointF(r.left() + 4.8, r.bottom() - 2.5)
                                        << QPointF(r.right() - 2.2, r.top() + 2.5));
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme.badge);
  }
  // The record's text in the strip (grids without ratings there).
  if (withText && !p.extraText.isEmpty()) {
    const QRectF r(cell.left() + kBadgeInset, cell.bottom() - kStripHeight, cell.width() - 2 * kBadgeInset,
                   kStripHeight);
    if (r.width() > 0) {
      painter->setPen(theme.text);
      // The font must be set before fontMetrics is asked, since the painter measures with its
      // current font; otherwise the text would be cut for another font's width.
      painter->setFont(theme.font);
      painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                        painter->fontMetrics().elidedText(p.extraText, Qt::ElideRight, static_cast<int>(r.width())));
      painter->setPen(Qt::NoPen);
    }
  }
  // A video: a play triangle, and its duration beside the flag.
  if (p.video) {
    // Sits above the strip, from 26 to 17 over the cell's bottom edge, clear of the stars and the
    // text line.
    const QRectF r(cell.left() + kBadgeInset, cell.bottom() - kStripHeight - 12, 9, 9);
    painter->drawPolygon(QPolygonF() << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft());
    if (withText && !p.duration.isEmpty()) {
      painter->setPen(theme.text);
      painter->setFont(theme.font);
      painter->drawText(QRectF(r.right() + 3, r.top() - 3, cell.width() / 2, 14), Qt::AlignLeft | Qt::AlignVCenter,
                        p.duration);
    }
  }
  painter->restore();
}

QRectF BrowserItemBadges::checkboxRect(const QRectF& cell) {
  constexpr qreal side = 12;
  return QRectF(cell.right() - kBadgeInset - side, cell.top() + kBadgeInset - 1, side, side);
}

// Stars are tested first, then the label, then the flag, so where rectangles overlap in a narrow
// cell the earlier one takes the click. The check box is not tested here.
bool BrowserItemBadges::editForClick(const QRectF& cell, const QPointF& point, const BItemMetadataParams& current,
                                     const ZarvoBrowserTheme& theme, BItemMetadataParams& edit) {
  // Resets the result before any test, so it is overwritten even when false is returned. edit and
  // current must be different objects, or the reset would wipe the values read below.
  edit = BItemMetadataParams();
  edit.checked = current.checked;
  for (int n = 1; n <= 5; ++n) {
    if (starRect(cell, n).contains(point)) {
      // A click on the star of the current rating clears it.
      edit.rating = current.rating == n ? 0 : n;
      return true;
    }
  }
  if (labelRect(cell).contains(point)) {
    // Steps through the vocabulary, then back to no label.
    const QStringList names = theme.labelColors.keys();
    // An empty or unknown label gives -1, so the step leads to the first name.
    const int at = static_cast<int>(names.indexOf(current.label.toString()));
    edit.label = at + 1 < names.size() ? names.at(at + 1) : QString();
    return true;
  }
  if (flagRect(cell).contains(point)) {
    // Only a liked photo loses its flag; a rejected one becomes liked with a single click.
    edit.userFlag = current.userFlag == kBrowserItemUserFlagLike ? kBrowserItemUserFlagNone : kBrowserItemUserFlagLike;
    return true;
  }
  return false;
}
