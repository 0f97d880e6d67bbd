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
  // edition's strip; kListRowLayout a list's row (the picture a square at the left, the bottom
  // label beside it).
  static constexpr int kListRowLayout = 11;
  int cellLayoutKind = 0;
  // A cell too small for its labels and badges shows its picture alone (the photo grids); off,
  // the labels always keep their place (the preset browsers, whose names are their cells).
  bool compactSmallCells = true;
  // Colour label names and their colours.
  QMap<QString, QColor> labelColors;

  // The cell style the user chooses (the thumbnail view options): the colour theme's name; the
  // size (0 normal, 1 small) with the label font that goes with it; how the picture takes the
  // cell (0 fit, 1 fill) and the second fitting value that follows it; the label field of the
  // left, right and bottom place (0 none, else a model label type) and when each shows (4 always,
  // 8 under the mouse); the rotate arrows, edit badges, folder previews and the debug marks.
  static constexpr int kShowAlways = 4;
  static constexpr int kShowMouseOver = 8;
  QString name;
  int size = 0;
  int fitting = 0;
  int fitting2 = 0;
  QFont labelFont;
  int leftLabel = 0;
  int rightLabel = 0;
  int bottomLabel = 3;
  int leftShow = kShowAlways;
  int rightShow = kShowAlways;
  int bottomShow = kShowAlways;
  bool showRotateArrows = true;
  bool showEditBadges = true;
  bool showFolderPreviews = true;
  bool debug = false;

  // The photo grid's colours from the theme.
  static ZarvoBrowserTheme createDefaultTheme();
  // The preset browser's: the same colours on a lighter background with narrower margins.
  static ZarvoBrowserTheme createPresetBrowserDefaultTheme();
};
