// The colours and sizes a grid and its cells are drawn with, taken from the widget set's theme,
// and the factory of the default themes (the photo grid's and the preset browser's).
#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>

class ZarvoBrowserTheme {
 public:
  QColor background;
  QColor cell;
  QColor cellSelected;
  QColor cellMostSelected;
  QColor frame;
  QColor text;
  QColor placeholder;
  QColor badge;
  QColor starOn;
  QColor starOff;
  QColor rejectFlag;
  QColor likeFlag;
  QColor rubberBand;
  QFont font;
  // Inner margin of a cell and the height of one label line, logical pixels.
  int cellMargin = 8;
  int labelHeight = 16;
  // The cells' layout: 0 the browse grid's; 7 the stand-alone edit strip's; 10 the resize
  // edition's strip.
  int cellLayoutKind = 0;
  // Colour label names and their colours.
  QMap<QString, QColor> labelColors;

  // The photo grid's colours from the theme.
  static ZarvoBrowserTheme createDefaultTheme();
  // The preset browser's: the same colours on a lighter background with narrower margins.
  static ZarvoBrowserTheme createPresetBrowserDefaultTheme();
};
