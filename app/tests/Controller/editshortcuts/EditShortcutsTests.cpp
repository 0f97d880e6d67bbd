// The edit module's keys: which key presses belong to the filmstrip (its stars, like, dislike,
// clear and stepping keys, with no modifier but the keypad's).
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "KTZUndoStack.h"
#include "PCController.h"

namespace {

TEST(EditShortcuts, FilmstripKeysAreThoseWithoutModifiersButTheKeypads) {
  struct Row {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool strip;
  };
  const Row rows[] = {
      {Qt::Key_1, Qt::NoModifier, true},          {Qt::Key_5, Qt::KeypadModifier, true},
      {Qt::Key_P, Qt::NoModifier, true},          {Qt::Key_U, Qt::NoModifier, true},
      {Qt::Key_X, Qt::NoModifier, true},          {Qt::Key_Left, Qt::NoModifier, true},
      {Qt::Key_Right, Qt::KeypadModifier, true},  {Qt::Key_1, Qt::ShiftModifier, false},
      {Qt::Key_P, Qt::ControlModifier, false},    {Qt::Key_X, Qt::AltModifier, false},
      {Qt::Key_U, Qt::MetaModifier, false},       {Qt::Key_2, Qt::KeypadModifier | Qt::ShiftModifier, false},
      {Qt::Key_6, Qt::NoModifier, false},         {Qt::Key_0, Qt::NoModifier, false},
      {Qt::Key_Up, Qt::NoModifier, false},
  };
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  for (const Row& row : rows) {
    QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers);
    EXPECT_EQ(controller->isFilmStripShortCut(&event), row.strip) << row.key << " " << int(row.modifiers);
  }
  EXPECT_FALSE(controller->isFilmStripShortCut(nullptr));
}

}  // namespace
