// The default grid themes.
#include "ZarvoBrowserTheme.h"

#include "QVTheme.h"

// Builds the colour sets from QVTheme plus a few fixed colours; the preset browser's set starts
// from the default one and changes it. The background is set first, because the greys below are
// computed from it.
ZarvoBrowserTheme ZarvoBrowserTheme::createDefaultTheme() {
  ZarvoBrowserTheme theme;
  theme.background = QVTheme::color(QVTheme::BACKGROUND_COLOR);
  // lighter(130) multiplies the HSV value by 1.3: a background of value 40 gives cells of 52,
  // frames of 68 and placeholders of 80.
  theme.cell = theme.background.lighter(130);
  theme.cellSelected = QVTheme::color(QVTheme::ACCENT_COLOR).darker(160);
  theme.cellMostSelected = QVTheme::color(QVTheme::ACCENT_COLOR);
  theme.frame = theme.background.lighter(170);
  theme.text = QVTheme::color(QVTheme::TEXT_COLOR);
  theme.placeholder = theme.background.lighter(200);
  theme.badge = QVTheme::color(QVTheme::TEXT_COLOR);
  theme.starOn = QColor(0xf2, 0xc1, 0x2e);
  theme.starOff = theme.background.lighter(220);
  theme.rejectFlag = QColor(0xd9, 0x3b, 0x3b);
  theme.likeFlag = QColor(0xf0, 0xf0, 0xf0);
  theme.rubberBand = QVTheme::color(QVTheme::ACCENT_COLOR);
  theme.font.setPixelSize(11);
  theme.labelColors = {{QStringLiteral("Red"), QColor(0xe0, 0x40, 0x40)},
                       {QStringLiteral("Yellow"), QColor(0xe8, 0xc8, 0x30)},
                       {QStringLiteral("Green"), QColor(0x40, 0xb0, 0x50)},
                       {QStringLiteral("Blue"), QColor(0x40, 0x70, 0xe0)},
                       {QStringLiteral("Purple"), QColor(0x90, 0x50, 0xc0)}};
  return theme;
}

ZarvoBrowserTheme ZarvoBrowserTheme::createPresetBrowserDefaultTheme() {
  ZarvoBrowserTheme theme = createDefaultTheme();
  theme.background = theme.background.lighter(115);
  // Cells take the lightened background and so blend in; the frame and placeholder keep the shades
  // computed from the darker one.
  theme.cell = theme.background;
  theme.cellMargin = 4;
  theme.compactSmallCells = false;
  return theme;
}
