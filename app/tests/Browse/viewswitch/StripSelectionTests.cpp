// The main window's strip's own selection commands over the browse grid's photos: select all and
// none, deselecting the most selected photo, the selection in the strip's order, the context's
// rule that keeps the selection from emptying, and the rotate commands reaching the active module.
#include <gtest/gtest.h>

#include <QSet>

#include "BRController.h"
#include "BRGridController.h"
#include "KTZPluginBase.h"
#include "StripBrowse.h"
#include "ZarvoFilmstripController.h"

namespace {

using viewswitchtest::StripBrowse;
using StripSelection = viewswitchtest::StripTest;

QSet<QVExploreKey> AsSet(const QList<QVExploreKey>& keys) { return QSet<QVExploreKey>(keys.begin(), keys.end()); }

// Each row starts from a selection of the strip's keys (by place; the first most selected), runs
// one command and checks the selection and the most selected photo after it.
TEST_F(StripSelection, SelectionCommands) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  HMFilmstrip* strip = browse.host.stripObject();
  ZarvoFilmstripController* kit = browse.host.strip();
  const QList<QVExploreKey> keys = kit->keys();
  ASSERT_GE(keys.size(), 5);
  enum Act { kAll, kNone, kDeselect };
  struct Row {
    const char* what;
    QString context;
    QList<int> start;  // the first is the most selected
    Act act;
    QList<int> after;  // empty with most -1: nothing selected; -2: every key
    int most;
  } rows[] = {
      {"select all keeps the most selected", {}, {3, 1}, kAll, {-2}, 3},
      {"select all from nothing makes the first most selected", {}, {}, kAll, {-2}, 0},
      {"select none", {}, {3, 1, 4}, kNone, {}, -1},
      {"select none is refused under a context", QStringLiteral("compare"), {3, 1}, kNone, {3, 1}, 3},
      {"deselect drops the most selected, the next one takes its place", {}, {1, 4, 2}, kDeselect, {4, 2}, 2},
      {"deselect of the last of several falls back to the one before", {}, {4, 1, 2}, kDeselect, {1, 2}, 2},
      {"deselect keeps a single photo", {}, {2}, kDeselect, {2}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    strip->setContext(QString());
    if (row.start.isEmpty()) {
      strip->selectNone();
    } else {
      QList<QVExploreKey> others;
      for (int i = 1; i < row.start.size(); ++i) others.append(keys[row.start[i]]);
      strip->clearAndSetBrowserSelection(keys[row.start.first()], others);
    }
    strip->setContext(row.context);
    switch (row.act) {
      case kAll: strip->selectAll(); break;
      case kNone: strip->selectNone(); break;
      case kDeselect: strip->deselect(); break;
    }
    QList<QVExploreKey> expected;
    if (row.after == QList<int>{-2}) {
      expected = keys;
    } else {
      for (int i : row.after) expected.append(keys[i]);
    }
    EXPECT_EQ(AsSet(kit->selectionKeys()), AsSet(expected));
    EXPECT_EQ(strip->mostSelectedKey(), row.most >= 0 ? keys[row.most] : QVExploreKey());
  }
  strip->setContext(QString());
}

// The selection in the strip's order, whatever order it was made in.
TEST_F(StripSelection, SortedSelectionIsInStripOrder) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  HMFilmstrip* strip = browse.host.stripObject();
  const QList<QVExploreKey> keys = browse.host.strip()->keys();
  ASSERT_GE(keys.size(), 5);
  strip->clearAndSetBrowserSelection(keys[4], {keys[0], keys[2]});
  EXPECT_EQ(strip->sortedSelectionKeys(), (QList<QVExploreKey>{keys[0], keys[2], keys[4]}));
  strip->selectNone();
  EXPECT_TRUE(strip->sortedSelectionKeys().isEmpty());
}

// A module that counts the strip's rotate commands.
class RotatingModule : public KTZPluginBase {
 public:
  int info(KTZPluginInfo&) override { return 0; }
  int startup(KTZHost*, KTZSettings*) override { return 0; }
  int shutdown() override { return 0; }
  int activate(KTZRunInfo&) override { return 0; }
  int deactivate(KTZRunInfo&, KTZExitMode) override { return 0; }
  void rotate90CW() override { ++clockwise; }
  void rotate90CCW() override { ++anticlockwise; }
  int clockwise = 0;
  int anticlockwise = 0;
};

// Rotation is the active module's: each command reaches it once; without a module nothing runs.
TEST_F(StripSelection, RotateReachesTheActiveModule) {
  StripBrowse browse;
  HMFilmstrip* strip = browse.host.stripObject();
  RotatingModule module;
  strip->setActivePlugin(&module, nullptr, nullptr);
  strip->rotate90CW();
  strip->rotate90CW();
  strip->rotate90CCW();
  EXPECT_EQ(module.clockwise, 2);
  EXPECT_EQ(module.anticlockwise, 1);
  strip->setActivePlugin(nullptr, nullptr, nullptr);
  strip->rotate90CW();
  strip->rotate90CCW();
  EXPECT_EQ(module.clockwise, 2);
  EXPECT_EQ(module.anticlockwise, 1);
}

}  // namespace
