// The widget set's helpers: image loading with its size limit, tinting that keeps the shape,
// and the themed menu.
#include "QVTheme.h"
#include "QVWidgets.h"
#include "WidgetTestSupport.h"

#include <QIcon>
#include <QMenu>

#include <string>

#include <gtest/gtest.h>

namespace {

// The path is asked for on each call and never kept, because every test has its own home; fixed
// file names such as "folder.png" therefore cannot collide between tests.
QString Home() { return QString::fromStdString(widgettest::HomePath()); }

TEST(WidgetHelpers, LoadsImagesWithinTheSizeLimit) {
  struct Case {
    const char* name;
    QSize size;  // empty: no file
    bool loads;
  };
  // The width limit is inclusive: 4096 loads and 4097 does not. The wide picture is really written
  // to disk, so its refusal comes from the loader and not from an absent file.
  const Case cases[] = {
      {"badge.png", QSize(16, 16), true},
      {"edge.png", QSize(4096, 1), true},
      {"wide.png", QSize(4097, 1), false},
      {"missing.png", QSize(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Home() + "/" + c.name;
    if (!c.size.isEmpty()) {
      QImage image(c.size, QImage::Format_ARGB32);
      image.fill(Qt::white);
      ASSERT_TRUE(image.save(path));
    }
    const QImage loaded = QVWidgetsLoadImage(path);
    EXPECT_EQ(!loaded.isNull(), c.loads);
    if (c.loads) {
      EXPECT_EQ(loaded.size(), c.size);
    }
  }
  EXPECT_TRUE(QVWidgetsLoadImage("").isNull());
}

TEST(WidgetHelpers, TintKeepsTheShapeAndTakesTheColour) {
  // One opaque and one fully transparent pixel show that the tint replaces the colour but keeps
  // the alpha: (10, 20, 30, 255) becomes (0, 128, 255, 255), while alpha 0 stays 0. The ratio of 2
  // must carry over to the pixmap as well.
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixelColor(0, 0, QColor(10, 20, 30, 255));
  image.setPixelColor(1, 0, QColor(200, 200, 200, 0));
  image.setDevicePixelRatio(2.0);
  const QPixmap tinted = QVWidgetsGenerateColorPixmap(image, QColor(0, 128, 255));
  ASSERT_FALSE(tinted.isNull());
  EXPECT_EQ(tinted.devicePixelRatio(), 2.0);
  const QImage result = tinted.toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(result.pixelColor(0, 0), QColor(0, 128, 255, 255));
  // Only the alpha is compared, since a fully transparent pixel has no dependable colour after
  // passing through a pixmap.
  EXPECT_EQ(result.pixelColor(1, 0).alpha(), 0);
  EXPECT_TRUE(QVWidgetsGenerateColorPixmap(QImage(), Qt::red).isNull());
}

// A square picture of one opaque colour, saved at path.
void SaveSolid(const QString& path, int side, QColor color) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(color);
  // A fatal assertion leaves only this helper, so after a failed save the calling test still runs
  // on and may report further failures.
  ASSERT_TRUE(image.save(path));
}

// Samples the pixel at (1, 1), so side must be at least 2. The ratio is fixed at 1.0 to keep the
// result independent of the screen.
QColor IconColour(const QIcon& icon, QIcon::Mode mode, int side = 4) {
  return icon.pixmap(QSize(side, side), 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32).pixelColor(1, 1);
}

TEST(WidgetHelpers, PixmapsTakeTheirDoubleSizeWhereAsked) {
  SaveSolid(Home() + "/mark.png", 4, Qt::red);
  SaveSolid(Home() + "/mark@2x.png", 8, Qt::blue);
  SaveSolid(Home() + "/plain.png", 4, Qt::green);
  struct Case {
    const char* name;
    int ratio;
    QSize size;  // in device pixels; empty: null
    qreal pixmapRatio;
  };
  // At ratio 2, "mark.png" is served from its "@2x" neighbour: 8 device pixels at ratio 2.0, still
  // 4 logical ones. "plain.png" has no such neighbour, so it falls back to its 4 pixels at ratio
  // 1.0.
  const Case cases[] = {
      {"mark.png", 1, {4, 4}, 1.0},  {"mark.png", 2, {8, 8}, 2.0},   {"plain.png", 2, {4, 4}, 1.0},
      {"missing.png", 1, {}, 1.0},   {"", 2, {}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.ratio));
    // An empty name is passed as a null string; joining it to the home would name the directory
    // instead.
    const QPixmap pixmap = QVWidgetsLoadPixmap(*c.name ? Home() + "/" + c.name : QString(), c.ratio);
    ASSERT_EQ(pixmap.isNull(), c.size.isEmpty());
    if (pixmap.isNull()) continue;
    EXPECT_EQ(pixmap.size(), c.size);
    EXPECT_EQ(pixmap.devicePixelRatio(), c.pixmapRatio);
  }
}

TEST(WidgetHelpers, IconsAreTintedPerMode) {
  SaveSolid(Home() + "/folder.png", 4, QColor(90, 90, 90));
  const QColor normal(200, 10, 10), selected(10, 200, 10), disabled(10, 10, 200);
  const QIcon themed = QVWidgetsLoadIcon(Home() + "/folder.png", normal, selected, disabled);
  ASSERT_FALSE(themed.isNull());
  EXPECT_EQ(IconColour(themed, QIcon::Normal), normal);
  // No colour is given for the active mode, which follows the normal one.
  EXPECT_EQ(IconColour(themed, QIcon::Active), normal);
  EXPECT_EQ(IconColour(themed, QIcon::Selected), selected);
  EXPECT_EQ(IconColour(themed, QIcon::Disabled), disabled);
  // Without colours: the image's own in the normal mode, and the normal pixmap when selected.
  const QIcon plain = QVWidgetsLoadIcon(Home() + "/folder.png");
  EXPECT_EQ(IconColour(plain, QIcon::Normal), QColor(90, 90, 90));
  EXPECT_EQ(IconColour(plain, QIcon::Selected), QColor(90, 90, 90));
  // Two colours, as the folder trees ask: selected tinted, normal tinted.
  const QIcon two = QVWidgetsLoadIcon(Home() + "/folder.png", normal, selected);
  EXPECT_EQ(IconColour(two, QIcon::Selected), selected);
  // A double-size image beside it serves ratio 2.
  SaveSolid(Home() + "/folder@2x.png", 8, QColor(90, 90, 90));
  // The icon is loaded again after the double-size file exists. Asking for 4 by 4 at ratio 2.0
  // must then give 8 by 8 device pixels.
  const QIcon sharp = QVWidgetsLoadIcon(Home() + "/folder.png", normal);
  EXPECT_EQ(sharp.pixmap(QSize(4, 4), 2.0).size(), QSize(8, 8));
  EXPECT_TRUE(QVWidgetsLoadIcon(Home() + "/none.png", normal).isNull());
}

TEST(WidgetHelpers, StyledMenuTakesTheThemeColours) {
  QVTheme::setColor(QVTheme::ACCENT_COLOR, QColor(0x12, 0x34, 0x56));
  QMenu parent;
  QMenu* menu = QVWidgetsCreateStyledMenu("Export", &parent);
  // The colours are shared by the whole process, so they are reset before any check can fail. The
  // menu's style sheet must keep the accent it was created with, while the text colour was never
  // changed and can be read after the reset.
  QVTheme::resetColors();
  EXPECT_EQ(menu->title(), "Export");
  EXPECT_EQ(menu->parent(), &parent);
  EXPECT_TRUE(menu->styleSheet().contains("#123456"));
  EXPECT_TRUE(menu->styleSheet().contains(QVTheme::color(QVTheme::TEXT_COLOR).name()));
  EXPECT_EQ(QVWidgetsGetDevicePixelRatio(menu), 1);  // offscreen screens have ratio 1
}

}  // namespace
