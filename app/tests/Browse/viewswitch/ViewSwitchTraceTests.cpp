// The trace of a switch between the views, which the benchmarks read: "painted" once every visible
// widget of the new view has painted after the switch (hidden ones are not waited for, and a view
// with none visible is painted at once), its time from the switch's start; the gap line at the end
// of the switch's window or at the next switch, naming the longest main-thread stall in it;
// nothing without a start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <functional>

#include "BRViewSwitchTrace.h"

namespace {

bool Until(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (done()) return true;
  }
  return done();
}

// The number in a line after WORD ("painted 12 ms" -> 12), -1 when absent.
int After(const QString& line, const QString& word) {
  const QStringList parts = line.split(QLatin1Char(' '));
  const qsizetype at = parts.indexOf(word);
  return at >= 0 && at + 1 < parts.size() ? parts.at(at + 1).toInt() : -1;
}

QStringList With(const QStringList& lines, const QString& text) {
  QStringList found;
  for (const QString& line : lines)
    if (line.contains(text)) found << line;
  return found;
}

TEST(ViewSwitchTrace, PaintedOnceEveryVisibleWidgetOfTheNewViewHasPainted) {
  QWidget window;
  window.resize(400, 300);
  auto* viewer = new QWidget(&window);
  viewer->setGeometry(0, 0, 400, 200);
  auto* strip = new QWidget(&window);
  strip->setGeometry(0, 200, 400, 100);
  auto* hidden = new QWidget(&window);
  hidden->hide();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();

  QStringList lines;
  BRViewSwitchTrace trace(nullptr, [&lines](const QString& line) { lines << line; });
  trace.begin();
  trace.shown(QStringLiteral("detail"), {viewer, strip, hidden, nullptr});
  // Only the viewer paints: the switch is not shown yet.
  viewer->repaint();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(With(lines, QStringLiteral("painted")).isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
  QThread::msleep(30);
  strip->repaint();
  ASSERT_TRUE(Until([&] { return !With(lines, QStringLiteral("painted")).isEmpty(); }));
  const QStringList painted = With(lines, QStringLiteral("browse: switch detail painted "));
  ASSERT_EQ(painted.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_GE(After(painted.first(), QStringLiteral("painted")), 30) << "timed from the switch's start";
  // Later paints of the same view write nothing more.
  viewer->repaint();
  strip->repaint();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(With(lines, QStringLiteral("painted")).size(), 1);
}

TEST(ViewSwitchTrace, TheGapLineNamesTheLongestStallOfTheWindowOrEndsAtTheNextSwitch) {
  QStringList lines;
  BRViewSwitchTrace trace(nullptr, [&lines](const QString& line) { lines << line; });

  // No start: nothing is written, whatever is shown.
  trace.shown(QStringLiteral("grid"), {});
  QTest::qWait(50);
  EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();

  // A view with nothing visible is painted at once; a 120 ms stall of the main thread inside the
  // window is its longest gap, written when the window ends.
  trace.begin();
  trace.shown(QStringLiteral("grid"), {});
  ASSERT_TRUE(Until([&] { return !With(lines, QStringLiteral("browse: switch grid painted ")).isEmpty(); }));
  QTest::qWait(30);
  QThread::msleep(120);
  ASSERT_TRUE(Until([&] { return !With(lines, QStringLiteral("longest main-thread gap")).isEmpty(); },
                    BRViewSwitchTrace::kGapWindowMs + 5000));
  const QStringList gaps = With(lines, QStringLiteral("browse: switch grid longest main-thread gap "));
  ASSERT_EQ(gaps.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_GE(After(gaps.first(), QStringLiteral("gap")), 120);

  // The next switch ends the window of the one before at once, with that view's name.
  lines.clear();
  trace.begin();
  trace.shown(QStringLiteral("detail"), {});
  trace.begin();
  ASSERT_EQ(With(lines, QStringLiteral("longest main-thread gap")).size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lines.last().startsWith(QStringLiteral("browse: switch detail longest main-thread gap ")))
      << lines.last().toStdString();
}

}  // namespace
