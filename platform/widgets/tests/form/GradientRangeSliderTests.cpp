// The slider of two or three handles: a drag moves the nearest handle, reported at each step and
// once when released; handles stay in order and inside the range; setting without signals.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "ZarvoGradientRangeSlider.h"

namespace {

TEST(GradientRangeSlider, ADragMovesTheNearestHandleAndSettlesOnce) {
  ZarvoGradientRangeSlider levels(3);
  levels.setRange(0, 100);
  levels.resize(212, 20);
  ASSERT_EQ(levels.handleCount(), 3);
  EXPECT_EQ(levels.value(0), 0);
  EXPECT_EQ(levels.value(1), 50);
  EXPECT_EQ(levels.value(2), 100);
  QSignalSpy changing(&levels, &ZarvoGradientRangeSlider::handleChanging);
  QSignalSpy changed(&levels, &ZarvoGradientRangeSlider::handleChanged);
  // Pressed next to the middle handle, dragged to 70 and released there.
  const int y = 10;
  QTest::mousePress(&levels, Qt::LeftButton, {}, QPoint(levels.positionOf(52), y));
  QTest::mouseMove(&levels, QPoint(levels.positionOf(60), y));
  QTest::mouseMove(&levels, QPoint(levels.positionOf(70), y));
  QTest::mouseRelease(&levels, Qt::LeftButton, {}, QPoint(levels.positionOf(70), y));
  EXPECT_EQ(levels.value(1), 70);
  EXPECT_GE(changing.count(), 2);
  for (const QList<QVariant>& step : changing) EXPECT_EQ(step.at(0).toInt(), 1);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
  EXPECT_EQ(changed.at(0).at(1).toInt(), 70);
  // A click that does not move a handle settles nothing.
  changed.clear();
  QTest::mouseClick(&levels, Qt::LeftButton, {}, QPoint(levels.positionOf(100), y));
  EXPECT_EQ(changed.count(), 0);
}

TEST(GradientRangeSlider, HandlesStayInOrderAndInsideTheRange) {
  ZarvoGradientRangeSlider window(2);
  window.setRange(0, 100);
  QSignalSpy changed(&window, &ZarvoGradientRangeSlider::handleChanged);
  struct Case {
    int handle, asked, kept;
  } cases[] = {{0, 40, 40}, {1, 20, 40}, {1, 130, 100}, {0, -5, 0}, {0, 120, 100}, {0, 150, 100}};
  for (const Case& c : cases) {
    window.setValue(c.handle, c.asked, true);
    EXPECT_EQ(window.value(c.handle), c.kept) << c.handle << " " << c.asked;
  }
  EXPECT_EQ(changed.count(), 5) << "the last step, held at the upper handle, moved nothing";
  changed.clear();
  window.setValueAndBlockSignals(0, 10);
  window.setValueAndBlockSignals(1, 90);
  EXPECT_EQ(window.value(0), 10);
  EXPECT_EQ(window.value(1), 90);
  EXPECT_EQ(changed.count(), 0);
}

}  // namespace
