// The edit module's keys: the brush and mask keys (0 to 19) each firing its own hub signal and
// nothing else, made once per activation and gone at deactivation; and which key presses belong to
// the filmstrip (its stars, like, dislike, clear and stepping keys, with no modifier but the
// keypad's).
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QShortcut>
#include <QSignalSpy>
#include <QWidget>

#include <memory>
#include <vector>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCEmitter.h"
#include "PCStackDocCtrlr.h"
#include "QVKeySequence.h"
#include "QVShortcutManager.h"
#include "PCController.h"

namespace {

class WindowHost : public KTZHostTestBase {
 public:
  QWidget* hostWindow() override { return &window; }
  QWidget window;
};

TEST(EditShortcuts, EachBrushKeyFiresItsOwnSignal) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  WindowHost host;
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  using Signal = void (PCEmitter::*)();
  const std::vector<std::pair<Signal, QKeySequence>> rows = {
      {&PCEmitter::brushSizeLarger, QVKeySequence::kBrushSizeIncrement()},
      {&PCEmitter::brushSizeSmaller, QVKeySequence::kBrushSizeDecrement()},
      {&PCEmitter::brushFeatherSofter, QVKeySequence::kBrushFeatherIncrement()},
      {&PCEmitter::brushFeatherHarder, QVKeySequence::kBrushFeatherDecrement()},
      {&PCEmitter::brushOpacity10, QVKeySequence::kBrushOpacity10Percent()},
      {&PCEmitter::brushOpacity20, QVKeySequence::kBrushOpacity20Percent()},
      {&PCEmitter::brushOpacity30, QVKeySequence::kBrushOpacity30Percent()},
      {&PCEmitter::brushOpacity40, QVKeySequence::kBrushOpacity40Percent()},
      {&PCEmitter::brushOpacity50, QVKeySequence::kBrushOpacity50Percent()},
      {&PCEmitter::brushOpacity60, QVKeySequence::kBrushOpacity60Percent()},
      {&PCEmitter::brushOpacity70, QVKeySequence::kBrushOpacity70Percent()},
      {&PCEmitter::brushOpacity80, QVKeySequence::kBrushOpacity80Percent()},
      {&PCEmitter::brushOpacity90, QVKeySequence::kBrushOpacity90Percent()},
      {&PCEmitter::brushOpacity100, QVKeySequence::kBrushOpacity100Percent()},
      {&PCEmitter::brushOpacityHarder, QVKeySequence::kBrushOpacityIncrement()},
      {&PCEmitter::brushOpacitySofter, QVKeySequence::kBrushOpacityDecrement()},
      {&PCEmitter::brushAngleIncrement, QVKeySequence::kBrushAngleIncrement()},
      {&PCEmitter::brushAngleDecrement, QVKeySequence::kBrushAngleDecrement()},
      {&PCEmitter::toggleBrushMode, QVKeySequence::kBrushModeToggle()},
  };
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    const auto& keys = controller->shortcutKeys();
    for (int number = 0; number <= 19; ++number) ASSERT_EQ(keys.count(number), 1u) << number;
    EXPECT_EQ(keys.at(19)->key(), QVKeySequence::kMaskShowToggle());
    EXPECT_EQ(QVShortcutManager::instance()->registeredShortcuts().size(), int(keys.size()));
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const auto& row : rows) spies.push_back(std::make_unique<QSignalSpy>(controller->emitter(), row.first));
    for (size_t number = 0; number < rows.size(); ++number) {
      QShortcut* shortcut = keys.at(int(number));
      EXPECT_EQ(shortcut->key(), rows[number].second) << number;
      EXPECT_EQ(shortcut->parent(), &host.window);
      EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);
      emit shortcut->activated();
      for (size_t other = 0; other < rows.size(); ++other)
        EXPECT_EQ(spies[other]->count(), other <= number ? 1 : 0) << number << " fired " << other;
    }
    controller->deactivate(false);
    EXPECT_TRUE(controller->shortcutKeys().empty());
    EXPECT_TRUE(host.window.findChildren<QShortcut*>().isEmpty());
  }
  controller->cleanup(true);
}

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
