// A cell's badges: a badge-only drawing compared with our golden picture, the record's unset
// fields leaving earlier values in place, and clicks on the controls going to the edit handler.
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "BrowserItem.h"
#include "BrowserItemBadges.h"
#include "BrowserKitTestSupport.h"
#include "ZarvoBrowserItemEditHandler.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoImageUnavailable.h"
#include "ZarvoVideoUnavailable.h"

using browserkittest::Grid;
using browserkittest::KeyOf;

namespace {

// The golden picture lives beside this test; ZELK_UPDATE_GOLDEN=1 writes it anew.
const char* const kBadgeGolden = ZELK_SOURCE_DIR "/platform/widgets/tests/browserkit/data/badges-golden.png";

ZarvoBrowserTheme BadgeTestTheme() {
  ZarvoBrowserTheme theme = ZarvoBrowserTheme::createDefaultTheme();
  // Fixed colours, whatever the accent of the day.
  theme.badge = QColor(230, 230, 230);
  theme.starOn = QColor(242, 193, 46);
  theme.starOff = QColor(90, 90, 90);
  theme.likeFlag = QColor(240, 240, 240);
  theme.rejectFlag = QColor(217, 59, 59);
  return theme;
}

// The pixels whose colours differ by more than fuzz (a fraction of the full range, measured as
// ImageMagick's "compare -metric AE -fuzz" does: the root mean square over the four channels),
// counted here rather than by a process of its own, which ThreadSanitizer cannot start.
int BadgeDifferingPixels(const QImage& a, const QImage& b, double fuzz) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const double dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
      const double da = qAlpha(p) - qAlpha(q);
      const double distance = std::sqrt((dr * dr + dg * dg + db * db + da * da) / 4.0) / 255.0;
      if (distance > fuzz) ++differing;
    }
  }
  return differing;
}

QImage DrawBadges() {
  const ZarvoBrowserTheme theme = BadgeTestTheme();
  QImage image(3 * 160, 120, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(40, 40, 40));
  QPainter painter(&image);
  BItemMetadataParams a;
  a.rating = 3;
  a.label = QStringLiteral("Red");
  a.userFlag = kBrowserItemUserFlagLike;
  a.version = true;
  a.layered = true;
  BItemMetadataParams b;
  b.rating = 5;
  b.label = QStringLiteral("Blue");
  b.userFlag = kBrowserItemUserFlagReject;
  b.rawPlusJpg = true;
  b.hasSettings = 1;
  b.cloudProxy = true;
  b.checked = false;
  BItemMetadataParams c;
  c.rating = 0;
  c.video = true;
  c.duration = QStringLiteral("0:42");  // left out: no text in this drawing
  c.stelvoSettings = true;
  c.missing = true;
  int x = 0;
  for (const BItemMetadataParams& p : {a, b, c}) {
    BrowserItemBadges::paint(&painter, QRectF(x, 0, 160, 120), p, theme, false);
    x += 160;
  }
  painter.end();
  return image;
}

TEST(BrowserKitBadges, BadgeDrawingMatchesTheGolden) {
  const QImage drawn = DrawBadges();
  if (qEnvironmentVariableIntValue("ZELK_UPDATE_GOLDEN") == 1) {
    QDir().mkpath(QFileInfo(QString::fromUtf8(kBadgeGolden)).path());
    ASSERT_TRUE(drawn.save(QString::fromUtf8(kBadgeGolden)));
  }
  ASSERT_TRUE(QFile::exists(QString::fromUtf8(kBadgeGolden)));
  const QImage golden = QImage(QString::fromUtf8(kBadgeGolden)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(golden.size(), drawn.size());
  EXPECT_EQ(BadgeDifferingPixels(drawn.convertToFormat(QImage::Format_ARGB32), golden, 0.02), 0);
  // And the drawing is not empty: stars, labels and flags put many pixels down.
  int lit = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) lit += drawn.pixel(x, y) != QColor(40, 40, 40).rgb() ? 1 : 0;
  }
  EXPECT_GT(lit, 500);
}

// A photo whose file is gone carries a red mark in the top row; the same photo found does not.
TEST(BrowserKitBadges, AMissingFileIsMarked) {
  const ZarvoBrowserTheme theme = BadgeTestTheme();
  const auto reds = [&](bool missing) {
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 40, 40));
    QPainter painter(&image);
    BItemMetadataParams p;
    p.rating = 2;
    p.version = true;
    p.missing = missing;
    BrowserItemBadges::paint(&painter, QRectF(0, 0, 160, 120), p, theme, false);
    painter.end();
    int count = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        const QColor c = image.pixelColor(x, y);
        count += c.red() > 150 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
      }
    return count;
  };
  EXPECT_GT(reds(true), 30);
  EXPECT_EQ(reds(false), 0);
  // A record merged into a cell's brings its mark, and takes it away again.
  BItemMetadataParams cell, gone, back;
  gone.missing = true;
  gone.mergeInto(cell);
  EXPECT_TRUE(cell.missing);
  back.mergeInto(cell);
  EXPECT_FALSE(cell.missing);
}

TEST(BrowserKitBadges, UnsetFieldsLeaveEarlierValues) {
  Grid grid({400, 400}, {160, 160});
  grid.setKeys(4);
  BrowserItem* item = grid.controller->itemForIndex(0);
  ASSERT_NE(item, nullptr);
  BItemMetadataParams first;
  first.rating = 4;
  first.userFlag = kBrowserItemUserFlagLike;
  first.label = QStringLiteral("Green");
  first.duration = QStringLiteral("1:00");
  item->setMetadata(first);
  BItemMetadataParams unchanged;  // -1, null and empty everywhere
  unchanged.version = true;
  item->setMetadata(unchanged);
  EXPECT_EQ(item->metadata().rating, 4);
  EXPECT_EQ(item->metadata().userFlag, kBrowserItemUserFlagLike);
  EXPECT_EQ(item->metadata().label.toString(), QStringLiteral("Green"));
  EXPECT_EQ(item->metadata().duration, QStringLiteral("1:00"));
  EXPECT_TRUE(item->metadata().version);
  BItemMetadataParams change;
  change.rating = 0;
  change.label = QString();  // a set, empty label: no label
  item->setMetadata(change);
  EXPECT_EQ(item->metadata().rating, 0);
  EXPECT_TRUE(item->metadata().label.toString().isEmpty());
}

class RecordingEditHandler : public ZarvoBrowserItemEditHandler {
 public:
  int metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) override {
    edits.append({keys, params});
    return 0;
  }
  int selectCheckmark(const QList<QVExploreKey>& keys, bool checked) override {
    checks.append({keys, checked});
    return 0;
  }
  QList<std::pair<QList<QVExploreKey>, BItemMetadataParams>> edits;
  QList<std::pair<QList<QVExploreKey>, bool>> checks;
};

TEST(BrowserKitBadges, ClicksOnControlsGoToTheEditHandler) {
  Grid grid({400, 400}, {160, 160});
  auto* handler = new RecordingEditHandler();
  grid.controller->setEditHandler(handler);
  grid.setKeys(4);
  BrowserItem* item = grid.controller->itemForIndex(1);
  ASSERT_NE(item, nullptr);
  BItemMetadataParams shown;
  shown.rating = 2;
  item->setMetadata(shown);
  // The cell's badge area ends above the bottom label line.
  const QRectF cell = item->boundingRect().adjusted(1, 1, -1, -1);
  const QRectF badges(cell.left(), cell.top(), cell.width(), cell.height() - grid.controller->theme().labelHeight);
  EXPECT_TRUE(item->clickControl(BrowserItemBadges::starRect(badges, 4).center()));
  EXPECT_TRUE(item->clickControl(BrowserItemBadges::flagRect(badges).center()));
  EXPECT_FALSE(item->clickControl(badges.center()));
  ASSERT_EQ(handler->edits.size(), 2);
  EXPECT_EQ(handler->edits[0].first, QList<QVExploreKey>{KeyOf(1)});
  EXPECT_EQ(handler->edits[0].second.rating, 4);
  EXPECT_EQ(handler->edits[0].second.userFlag, -1);
  EXPECT_EQ(handler->edits[1].second.userFlag, kBrowserItemUserFlagLike);
  EXPECT_EQ(handler->edits[1].second.rating, -1);
  // The cell wrote nothing itself.
  EXPECT_EQ(item->metadata().rating, 2);
  // Without check boxes their corner is no control; with them a click there turns the cell's
  // check over (the handler hears the cell's key and the new state), a double click twice.
  const QPointF corner = BrowserItemBadges::checkboxRect(cell).center();
  EXPECT_FALSE(item->clickControl(corner));
  grid.controller->setShowCheckmarks(true);
  EXPECT_TRUE(item->clickControl(corner));
  BItemMetadataParams unchecked;
  unchecked.checked = false;
  item->setMetadata(unchecked);
  // Two quick clicks as the window system sends them: press, release, double click, release.
  const QPointF inView = grid.controller->cellRect(1).topLeft() + corner;
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, inView, grid.view->viewport()->mapToGlobal(inView), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.view->viewport(), &event);
  }
  ASSERT_EQ(handler->checks.size(), 3);
  EXPECT_EQ(handler->checks[0], (std::pair<QList<QVExploreKey>, bool>{{KeyOf(1)}, false}));
  EXPECT_EQ(handler->checks[2], (std::pair<QList<QVExploreKey>, bool>{{KeyOf(1)}, true}));
  EXPECT_EQ(handler->edits.size(), 2) << "no rating, label or flag edit from the check box";
  handler->Release();
}

}  // namespace

namespace {

TEST(BrowserKitBadges, UnavailablePicturesAtAnySize) {
  for (const QSize size : {QSize(16, 16), QSize(160, 120), QSize(1000, 300)}) {
    const QImage photo = ZarvoImageUnavailable::image(size);
    const QImage video = ZarvoVideoUnavailable::image(size);
    EXPECT_EQ(photo.size(), size);
    EXPECT_EQ(video.size(), size);
    EXPECT_NE(photo, video);
  }
  EXPECT_TRUE(ZarvoImageUnavailable::image(QSize(0, 10)).isNull());
  EXPECT_TRUE(ZarvoVideoUnavailable::image(QSize(9000, 10)).isNull());
}

}  // namespace
