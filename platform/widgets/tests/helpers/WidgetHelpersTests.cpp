// The widget set's helpers: image loading with its size limit, tinting that keeps the shape,
// and the themed menu.
#include "QVTheme.h"
#include "QVWidgets.h"
#include "WidgetTestSupport.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

QString Home() { return QString::fromStdString(widgettest::HomePath()); }

TEST(WidgetHelpers, LoadsImagesWithinTheSizeLimit) {
  struct Case {
    const char* name;
    QSize size;  // empty: no file
    bool loads;
  };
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
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixelColor(0, 0, QColor(10, 20, 30, 255));
  image.setPixelColor(1, 0, QColor(200, 200, 200, 0));
  image.setDevicePixelRatio(2.0);
  const QPixmap tinted = QVWidgetsGenerateColorPixmap(image, QColor(0, 128, 255));
  ASSERT_FALSE(tinted.isNull());
  EXPECT_EQ(tinted.devicePixelRatio(), 2.0);
  const QImage result = tinted.toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(result.pixelColor(0, 0), QColor(0, 128, 255, 255));
  EXPECT_EQ(result.pixelColor(1, 0).alpha(), 0);
  EXPECT_TRUE(QVWidgetsGenerateColorPixmap(QImage(), Qt::red).isNull());
}

TEST(WidgetHelpers, StyledMenuTakesTheThemeColours) {
  QVTheme::setColor(QVTheme::ACCENT_COLOR, QColor(0x12, 0x34, 0x56));
  QMenu parent;
  QMenu* menu = QVWidgetsCreateStyledMenu("Export", &parent);
  QVTheme::resetColors();
  EXPECT_EQ(menu->title(), "Export");
  EXPECT_EQ(menu->parent(), &parent);
  EXPECT_TRUE(menu->styleSheet().contains("#123456"));
  EXPECT_TRUE(menu->styleSheet().contains(QVTheme::color(QVTheme::TEXT_COLOR).name()));
  EXPECT_EQ(QVWidgetsGetDevicePixelRatio(menu), 1);  // offscreen screens have ratio 1
}

}  // namespace
