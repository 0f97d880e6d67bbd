// Selection by mouse and keyboard as a table of input sequences, with one change signal per
// change, and selection requests by key and by path.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "BrowserKitTestSupport.h"
#include "QVSelection.h"

using browserkittest::Grid;
using browserkittest::KeyOf;

namespace {

// Replays mouse and keyboard input against a grid and checks the selection that comes out. A table
// row lists its steps, built by small helpers; a fresh grid takes them one by one and is settled
// after each, then its selected indexes, its most selected key and the number of change signals
// are compared with the row. Indexes are cell positions counted from 0, and KeyOf gives the key
// found at such a position. The last test sends no input and asks the controller directly, by key
// and by path.
struct SelectionStep {
  enum Kind { kClick, kKey, kBand } kind;
  // Stays -1 in key and band steps, which never read it.
  int index = -1;  // cell clicked
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  QPoint bandFrom, bandTo;  // viewport points
};

SelectionStep Click(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return {SelectionStep::kClick, index, Qt::Key_unknown, modifiers, {}, {}};
}
SelectionStep Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return {SelectionStep::kKey, -1, key, modifiers, {}, {}};
}
SelectionStep Band(QPoint from, QPoint to) {
  return {SelectionStep::kBand, -1, Qt::Key_unknown, Qt::NoModifier, from, to};
}

// What a row expects once all its steps have run. The selected list is compared in order, so it is
// written ascending even where the range was made backwards; most is the index of the most
// selected cell, and changeSignals is the total over all steps, not a number per step.
struct SelectionCase {
  const char* name;
  std::vector<SelectionStep> steps;
  QList<int> selected;
  int most;
  int changeSignals;
};

void RunSelectionStep(Grid& grid, const SelectionStep& step) {
  QWidget* viewport = grid.view->viewport();
  switch (step.kind) {
    case SelectionStep::kClick:
      QTest::mouseClick(viewport, Qt::LeftButton, step.modifiers, grid.controller->cellRect(step.index).center());
      break;
    case SelectionStep::kKey:
      QTest::keyClick(grid.view.get(), step.key, step.modifiers);
      break;
    case SelectionStep::kBand: {
      QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, step.bandFrom);
      // A drag is told to Qt by a move that has no button of its own but lists the left one as
      // held; with no button held it would be plain hovering. One jump to the far corner is enough
      // for the band.
      QMouseEvent move(QEvent::MouseMove, QPointF(step.bandTo), viewport->mapToGlobal(QPointF(step.bandTo)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      // Delivered before the call returns, so the move is handled ahead of the release below and
      // the event can live on the stack.
      QApplication::sendEvent(viewport, &move);
      QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, step.bandTo);
      break;
    }
  }
  Grid::settle();
}

// Signals are counted per change, not per step: a second click on 3, or Up from the first row,
// adds none. Page down moves by the four rows that fit in 400 pixels, 4 x 5 cells, so 1 becomes
// 21. The band from (550, 50) to (150, 150) touches columns 1 to 4 of rows 0 and 1, which gives
// 1-4 and 6-9.
TEST(BrowserKitSelection, TableOfInputSequences) {
  // 30 keys in 5 columns of 100 x 100 in a 600 x 400 viewport: x 500-600 is empty space.
  const SelectionCase cases[] = {
      {"click", {Click(3)}, {3}, 3, 1},
      {"click twice", {Click(3), Click(3)}, {3}, 3, 1},
      {"ctrl-click adds", {Click(3), Click(7, Qt::ControlModifier)}, {3, 7}, 7, 2},
      {"ctrl-click removes", {Click(3), Click(7, Qt::ControlModifier), Click(3, Qt::ControlModifier)}, {7}, 7, 3},
      {"shift-click range", {Click(2), Click(8, Qt::ShiftModifier)}, {2, 3, 4, 5, 6, 7, 8}, 8, 2},
      {"shift-click backwards", {Click(8), Click(2, Qt::ShiftModifier)}, {2, 3, 4, 5, 6, 7, 8}, 2, 2},
      {"arrow right", {Click(2), Key(Qt::Key_Right)}, {3}, 3, 2},
      {"arrow down then shift-right",
       {Click(2), Key(Qt::Key_Down), Key(Qt::Key_Right, Qt::ShiftModifier), Key(Qt::Key_Right, Qt::ShiftModifier)},
       {7, 8, 9},
       9,
       4},
      {"ctrl-right extends", {Click(2), Key(Qt::Key_Right, Qt::ControlModifier)}, {2, 3}, 3, 2},
      {"up from the first row stays", {Click(2), Key(Qt::Key_Up)}, {2}, 2, 1},
      {"home", {Click(12), Key(Qt::Key_Home)}, {0}, 0, 2},
      {"end", {Click(12), Key(Qt::Key_End)}, {29}, 29, 2},
      {"shift-end", {Click(27), Key(Qt::Key_End, Qt::ShiftModifier)}, {27, 28, 29}, 29, 2},
      {"page down", {Click(1), Key(Qt::Key_PageDown)}, {21}, 21, 2},
      {"rubber band", {Band({550, 50}, {150, 150})}, {1, 2, 3, 4, 6, 7, 8, 9}, 9, 1},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Grid grid({600, 400}, {100, 100});
    // Six columns of 100 would fit in 600; fixing five leaves the empty strip on the right where
    // the rubber band starts.
    grid.controller->setNumColumns(5);
    grid.setKeys(30);
    // Attached after the keys are set, so that only the steps are counted.
    QSignalSpy changes(grid.controller, &ZarvoBrowserController::browseItemSelectionChanged);
    for (const SelectionStep& step : c.steps) RunSelectionStep(grid, step);
    EXPECT_EQ(grid.controller->selectedIndexes(), c.selected);
    EXPECT_EQ(grid.controller->mostSelectedKey(), KeyOf(c.most));
    // The selection object must agree with the controller about the same key.
    EXPECT_EQ(grid.controller->selection()->state(KeyOf(c.most)), kQVSelectionStateMostSelected);
    EXPECT_EQ(changes.count(), c.changeSignals);
  }
}

// Return opens the most selected item as a double click would; with nothing selected, or with a
// modifier, it opens nothing.
TEST(BrowserKitSelection, ReturnOpensTheMostSelected) {
  // The steps only prepare the selection; key and modifiers are the one stroke under test.
  struct Row {
    const char* what;
    std::vector<SelectionStep> steps;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int opened;  // -1: nothing
  } rows[] = {
      {"return", {Click(4)}, Qt::Key_Return, Qt::NoModifier, 4},
      {"enter of the keypad, two selected", {Click(2), Click(6, Qt::ControlModifier)}, Qt::Key_Enter,
       Qt::KeypadModifier, 6},
      {"nothing selected", {}, Qt::Key_Return, Qt::NoModifier, -1},
      {"shift+return", {Click(4)}, Qt::Key_Return, Qt::ShiftModifier, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Grid grid({600, 400}, {100, 100});
    grid.setKeys(30);
    for (const SelectionStep& step : row.steps) RunSelectionStep(grid, step);
    // Created after the steps, so that nothing their clicks emit is taken for the effect of the
    // key.
    QSignalSpy opened(grid.controller, &ZarvoBrowserController::itemDoubleClicked);
    QTest::keyClick(grid.view.get(), row.key, row.modifiers);
    if (row.opened < 0) {
      EXPECT_TRUE(opened.isEmpty());
    } else {
      // Stops the test here when there is no signal, as first() below needs an entry.
      ASSERT_EQ(opened.size(), 1);
      EXPECT_EQ(opened.first().at(0).value<QVExploreKey>(), KeyOf(row.opened));
    }
  }
}

TEST(BrowserKitSelection, RequestsByKeyAndPath) {
  Grid grid({600, 400}, {100, 100});
  grid.setKeys(30);
  QSignalSpy changes(grid.controller, &ZarvoBrowserController::browseItemSelectionChanged);
  // A key not in the grid: nothing changes, 0 selected.
  EXPECT_EQ(grid.controller->selectKeys({QVExploreKey(QVExploreKey::kOriginCatalogue, 999)}), 0);
  EXPECT_EQ(grid.controller->setBrowserItemSelectedByPath(QVQtPath(QStringLiteral("/p/999.jpg"))), 0);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(grid.controller->selectionCount(), 0);
  // Keys of the grid, the most selected named.
  EXPECT_EQ(grid.controller->selectKeys({KeyOf(4), KeyOf(9), QVExploreKey(1, 999)}, KeyOf(4)), 2);
  EXPECT_EQ(grid.controller->mostSelectedKey(), KeyOf(4));
  // Of the three keys asked for, the one not in the grid is dropped without taking a place, so
  // position 1 holds the second key that was found.
  EXPECT_EQ(grid.controller->selectionKeyAt(1), KeyOf(9));
  // By path: the model names key 20 for "20.jpg".
  EXPECT_EQ(grid.controller->setBrowserItemSelectedByPath(QVQtPath(QStringLiteral("/p/20.jpg"))), 1);
  // Key numbers start at 1 and indexes at 0, so key 20 is at index 19.
  EXPECT_EQ(grid.controller->selectedIndexes(), QList<int>{19});
  // One signal for the request by keys and one for the request by path; the two that found nothing
  // added none.
  EXPECT_EQ(changes.count(), 2);
  // A policy that keeps the selection from becoming empty.
  grid.controller->setSelectionChangePolicy([&](int n) { return grid.controller->selectionCount() + n > 0; });
  // The policy reads n as the change in the count: with one item selected, clearing would give 1 -
  // 1 = 0, which it refuses, so the item stays.
  grid.controller->clearSelection();
  EXPECT_EQ(grid.controller->selectionCount(), 1);
}

}  // namespace
