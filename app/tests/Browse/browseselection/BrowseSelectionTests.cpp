// The browse selection as a user makes it on the grid: clicks, Shift and Ctrl clicks, the Edit
// menu's keys and Shift with the arrows, each sequence giving the selected photos, the most
// selected one and the count text; and the count texts of the views that show one photo.
#include <gtest/gtest.h>

#include "BRBrowseOptionsBar.h"
#include "BrowseEditSupport.h"

namespace {

class BrowseSelection : public browsetest::BrowseEditsTest {
 protected:
  QPoint centreOf(int index) { return grid()->cellRect(index).center(); }
  QList<int> selectedIndexes() {
    QList<int> indexes;
    for (const QVExploreKey& key : grid()->selectionKeys()) indexes << grid()->indexOfKey(key);
    std::sort(indexes.begin(), indexes.end());
    return indexes;
  }
};

// One step of a sequence: a click on a cell (with modifiers) or a key on the window.
struct Step {
  enum Kind { kClick, kKey } kind;
  int cellOrKey;
  Qt::KeyboardModifiers modifiers;
};

TEST_F(BrowseSelection, EachInputSequenceSelectsWhatTheUserExpects) {
  const int total = grid()->count();
  ASSERT_GE(total, 8);
  struct Row {
    const char* what;
    QList<Step> steps;
    QList<int> selected;
    int most;
  };
  const Row rows[] = {
      {"a click", {{Step::kClick, 2, Qt::NoModifier}}, {2}, 2},
      {"a click, then another", {{Step::kClick, 2, Qt::NoModifier}, {Step::kClick, 4, Qt::NoModifier}}, {4}, 4},
      {"Shift+click makes a range",
       {{Step::kClick, 2, Qt::NoModifier}, {Step::kClick, 5, Qt::ShiftModifier}},
       {2, 3, 4, 5},
       5},
      {"Shift+click backwards",
       {{Step::kClick, 5, Qt::NoModifier}, {Step::kClick, 3, Qt::ShiftModifier}},
       {3, 4, 5},
       3},
      {"Ctrl+click adds", {{Step::kClick, 1, Qt::NoModifier}, {Step::kClick, 6, Qt::ControlModifier}}, {1, 6}, 6},
      {"Ctrl+click removes",
       {{Step::kClick, 1, Qt::NoModifier},
        {Step::kClick, 6, Qt::ControlModifier},
        {Step::kClick, 1, Qt::ControlModifier}},
       {6},
       6},
      {"Shift with the arrow",
       {{Step::kClick, 2, Qt::NoModifier},
        {Step::kKey, Qt::Key_Right, Qt::ShiftModifier},
        {Step::kKey, Qt::Key_Right, Qt::ShiftModifier}},
       {2, 3, 4},
       4},
      {"Ctrl+Shift+A deselects",
       {{Step::kClick, 2, Qt::NoModifier}, {Step::kKey, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier}},
       {},
       -1},
  };
  for (const Row& row : rows) {
    controller().selectNone();
    for (const Step& step : row.steps) {
      if (step.kind == Step::kClick)
        QTest::mouseClick(fBrowse->view.viewport(), Qt::LeftButton, step.modifiers, centreOf(step.cellOrKey));
      else
        QTest::keyClick(&fBrowse->view, Qt::Key(step.cellOrKey), step.modifiers);
      QApplication::processEvents();
    }
    EXPECT_EQ(selectedIndexes(), row.selected) << row.what;
    EXPECT_EQ(grid()->indexOfKey(grid()->mostSelectedKey()), row.most) << row.what;
    const QString text = row.selected.isEmpty()
                             ? QStringLiteral("%1 Items").arg(total)
                             : QStringLiteral("%1 Selected - %2 Total").arg(row.selected.size()).arg(total);
    ASSERT_NE(controller().optionsBar(), nullptr);
    EXPECT_EQ(controller().optionsBar()->numberOfItemsText(), text) << row.what;
  }
  // Ctrl+A: every photo of the grid, the most selected one kept.
  QTest::mouseClick(fBrowse->view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(3));
  QTest::keyClick(&fBrowse->view, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(int(grid()->selectionKeys().size()), total);
  EXPECT_EQ(grid()->indexOfKey(grid()->mostSelectedKey()), 3);
  EXPECT_EQ(controller().optionsBar()->numberOfItemsText(), QStringLiteral("%1 Selected - %1 Total").arg(total));
}

// The count texts of each view mode: the grid counts the selection, the views of one photo name
// its place among the selected.
TEST(BrowseCountTexts, EachViewModeCountsAsItShows) {
  using Counts = BRController::ItemCounts;
  struct Row {
    ZarvoViewModeWidget::ViewMode mode;
    int selected, selection, total, position;
    const char* text;
  } rows[] = {{ZarvoViewModeWidget::GridMode, 0, 0, 12, 0, "12 Items"},
              {ZarvoViewModeWidget::GridMode, 3, 3, 12, 0, "3 Selected - 12 Total"},
              {ZarvoViewModeWidget::CompareMode, 3, 3, 12, 2, "2 of 3 Selected - 12 Total"},
              {ZarvoViewModeWidget::DetailMode, 4, 4, 12, 5, "4 of 4 Selected - 12 Total"}};
  for (const Row& row : rows) {
    Counts counts;
    counts.mode = row.mode;
    counts.selected = row.selected;
    counts.selection = row.selection;
    counts.total = row.total;
    counts.position = row.position;
    EXPECT_EQ(BRController::numberOfItemsText(counts), QString::fromLatin1(row.text)) << row.text;
  }
}

}  // namespace
