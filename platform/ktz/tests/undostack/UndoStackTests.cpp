// The module undo stack: what a push announces when the command merges into the one before,
// and the one signal per history step (push, undo, redo) that the edit module traces.
#include <gtest/gtest.h>

#include <QUndoCommand>
#include <utility>
#include <vector>

#include "KTZUndoStack.h"

namespace {

// A slider step: steps of the same id merge into one, whose text follows the last value.
class SliderStep : public QUndoCommand {
 public:
  SliderStep(int value, int id = 7) : QUndoCommand(QStringLiteral("Exposure %1").arg(value)), fId(id) {}
  int id() const override { return fId; }
  bool mergeWith(const QUndoCommand* other) override {
    setText(other->text());
    return true;
  }

 private:
  int fId;
};

using Steps = std::vector<std::pair<KTZUndoStack::Step, QString>>;

struct Recorder {
  explicit Recorder(KTZUndoStack& stack) {
    QObject::connect(&stack, &KTZUndoStack::stepTaken, &stack,
                     [this](KTZUndoStack::Step step, const QString& text) { steps.emplace_back(step, text); });
  }
  Steps steps;
};

constexpr auto kPushed = KTZUndoStack::Step::Pushed;
constexpr auto kUndone = KTZUndoStack::Step::Undone;
constexpr auto kRedone = KTZUndoStack::Step::Redone;

TEST(UndoStack, APushAnnouncesTheCommandThatSurvivesAMerge) {
  KTZUndoStack stack;
  std::vector<QString> announced;
  std::vector<const QUndoCommand*> pointers;
  // The receiver reads the command, as the menus do: a deleted command would be read after free.
  QObject::connect(&stack, &KTZUndoStack::undoCommandPushed, &stack, [&](const QUndoCommand* command) {
    ASSERT_NE(command, nullptr);
    announced.push_back(command->text());
    pointers.push_back(command);
  });
  stack.pushCommand(new SliderStep(10));
  stack.pushCommand(new SliderStep(20));  // merges into the first and is deleted
  stack.pushCommand(new SliderStep(30, 8));
  ASSERT_EQ(stack.count(), 2);
  EXPECT_EQ(announced, (std::vector<QString>{"Exposure 10", "Exposure 20", "Exposure 30"}));
  EXPECT_EQ(pointers[0], stack.command(0));
  EXPECT_EQ(pointers[1], stack.command(0));
  EXPECT_EQ(pointers[2], stack.command(1));
}

TEST(UndoStack, AStepPushedUndoneAndRedoneIsToldOnceEach) {
  KTZUndoStack stack;
  Recorder recorder(stack);
  stack.pushCommand(new SliderStep(10));
  stack.undo();
  stack.redo();
  EXPECT_EQ(recorder.steps, (Steps{{kPushed, "Exposure 10"}, {kUndone, "Exposure 10"}, {kRedone, "Exposure 10"}}));
}

TEST(UndoStack, MergesMacrosJumpsAndClearingTellWhatTheHistoryDid) {
  KTZUndoStack stack;
  Recorder recorder(stack);
  stack.pushCommand(new SliderStep(10));
  stack.push(new SliderStep(20));  // Qt's push merges too: no new step
  stack.beginMacro(QStringLiteral("Add Face"));
  stack.push(new SliderStep(1, 9));
  stack.pushCommand(new SliderStep(2, 10));
  stack.endMacro();  // the macro is one step
  stack.push(new SliderStep(5, 11));
  stack.setIndex(0);  // a jump back through the history tells each step undone
  stack.setIndex(2);
  stack.undo();
  stack.push(new SliderStep(6, 12));  // a push after an undo is a push, not a redo
  stack.clear();                       // clearing is not a step
  EXPECT_EQ(recorder.steps, (Steps{{kPushed, "Exposure 10"},
                                   {kPushed, "Add Face"},
                                   {kPushed, "Exposure 5"},
                                   {kUndone, "Exposure 5"},
                                   {kUndone, "Add Face"},
                                   {kUndone, "Exposure 20"},
                                   {kRedone, "Exposure 20"},
                                   {kRedone, "Add Face"},
                                   {kUndone, "Add Face"},
                                   {kPushed, "Exposure 6"}}));
  stack.pushCommand(new SliderStep(7));
  EXPECT_EQ(recorder.steps.back(), (std::pair{kPushed, QString("Exposure 7")}));
}

}  // namespace
