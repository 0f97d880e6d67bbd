// The badges of a grid cell drawn from its record: stars 0-5, colour label, like/reject flag,
// video duration, version, layered, RAW+JPEG, edited, sync and missing-file marks, check box and
// a line of text; and where the clickable ones (stars, label, flag, check box) lie.
#pragma once

#include <QRectF>

#include "BItemMetadataParams.h"

class QPainter;
class ZarvoBrowserTheme;

class BrowserItemBadges {
 public:
  // Height of the badge strip at the bottom of a cell, logical pixels.
  static constexpr int kStripHeight = 14;

  // Draws every badge of params into cell (the cell's rectangle, logical pixels). With
  // withText false the duration and other texts are left out; with withCheckmark false the check
  // box (for grids that use one: at the top right, ticked when the record is checked) too.
  static void paint(QPainter* painter, const QRectF& cell, const BItemMetadataParams& params,
                    const ZarvoBrowserTheme& theme, bool withText = true, bool withCheckmark = true);

  // The rectangle of star n (1-5), of the colour label and of the flag, in cell coordinates.
  static QRectF starRect(const QRectF& cell, int n);
  static QRectF labelRect(const QRectF& cell);
  static QRectF flagRect(const QRectF& cell);
  static QRectF checkboxRect(const QRectF& cell);

  // What a click at point (cell coordinates) edits: params gets the new rating, label or flag
  // (the others -1 or null) and true is returned; false when it hits no control.
  static bool editForClick(const QRectF& cell, const QPointF& point, const BItemMetadataParams& current,
                           const ZarvoBrowserTheme& theme, BItemMetadataParams& edit);
};
