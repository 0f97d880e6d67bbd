// The controls' trace lines in a shown window: written for every control when followed, and
// again for each control the layout moves, directly or by a widget it lies in, or whose state
// changes, so that a name's last line is always where the control is; unchanged ones are not
// written again, and a control deleted is left out.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

#include "BRControlsTrace.h"

namespace {

struct Lines {
  QStringList all;
  QString last(const QString& name) const {
    for (qsizetype i = all.size() - 1; i >= 0; --i)
      if (all.at(i).startsWith(QStringLiteral("browse: control ") + name + QLatin1Char(' '))) return all.at(i);
    return {};
  }
};

// Delivers the posted events (layout passes, then the trace's own write) until done, or 5 s.
bool Settle(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    QCoreApplication::processEvents();
    if (done()) return true;
  }
  return false;
}

TEST(BrowseControlsTrace, EachNamesLastLineFollowsItsControlAsTheLayoutChanges) {
  // The window as the bottom bar is laid out: a panel whose width changes, then the bar of
  // controls (each moves only with the bar), then room.
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  auto* panel = new QWidget(&window);
  panel->setFixedWidth(300);
  row->addWidget(panel);
  auto* bar = new QWidget(&window);
  auto* barRow = new QHBoxLayout(bar);
  auto* first = new QPushButton(QStringLiteral("R"), bar);
  auto* second = new QPushButton(QStringLiteral("Y"), bar);
  auto* third = new QPushButton(QStringLiteral("G"), bar);
  barRow->addWidget(first);
  barRow->addWidget(second);
  barRow->addWidget(third);
  row->addWidget(bar);
  row->addStretch(1);
  window.resize(900, 60);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();

  Lines lines;
  BRControlsTrace trace(nullptr, [&lines](const QString& line) { lines.all.append(line); });
  trace.follow({{QStringLiteral("label-R"), first},
                {QStringLiteral("label-Y"), second},
                {QStringLiteral("label-G"), third},
                {QStringLiteral("none"), nullptr}});
  ASSERT_EQ(lines.all.size(), 3) << "one line for each control there is, at once";
  const QString before = lines.last(QStringLiteral("label-R"));

  struct Case {
    const char* what;
    std::function<void()> change;
    QStringList written;  // the names written again, in the order first written
  };
  const std::vector<Case> cases = {
      // The fault this follows: the panel beside the bar shrinks after the lines were written.
      {"the panel before the bar narrows", [&] { panel->setFixedWidth(165); }, {"label-R", "label-Y", "label-G"}},
      {"a control is disabled", [&] { second->setEnabled(false); }, {"label-Y"}},
      {"a control is hidden (the ones after it move)", [&] { first->hide(); }, {"label-R", "label-Y", "label-G"}},
      {"a control is shown again", [&] { first->show(); }, {"label-R", "label-Y", "label-G"}},
      {"a control is deleted, then the bar moves",
       [&] {
         delete third;
         panel->setFixedWidth(200);
       },
       {"label-R", "label-Y"}},
  };
  QList<QPair<QString, QPointer<QWidget>>> controls = {
      {QStringLiteral("label-R"), first}, {QStringLiteral("label-Y"), second}, {QStringLiteral("label-G"), third}};
  for (const Case& c : cases) {
    const qsizetype at = lines.all.size();
    c.change();
    controls.removeIf([](const auto& control) { return control.second.isNull(); });
    auto current = [&] {
      for (const auto& [name, widget] : controls)
        if (lines.last(name) != BRControlsTrace::line(name, widget)) return false;
      return true;
    };
    ASSERT_TRUE(Settle(current)) << c.what << ": a name's last line is not where its control is";
    // Once settled, nothing more is written for this change.
    QCoreApplication::processEvents();
    // A layout may take more than one pass: the names written, each once.
    QStringList written;
    for (qsizetype i = at; i < lines.all.size(); ++i) {
      const QString name = lines.all.at(i).section(QLatin1Char(' '), 2, 2);
      if (!written.contains(name)) written.append(name);
    }
    EXPECT_EQ(written.join(QLatin1Char(' ')), c.written.join(QLatin1Char(' '))) << c.what;
  }
  EXPECT_NE(lines.last(QStringLiteral("label-R")), before) << "the first control moved with the bar";
  EXPECT_TRUE(lines.last(QStringLiteral("label-Y")).endsWith(QStringLiteral(" disabled")));
}

}  // namespace
