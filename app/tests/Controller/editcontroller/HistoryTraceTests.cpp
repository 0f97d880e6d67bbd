// The edit controller's trace of the photo's history: one line for every step pushed, undone
// or redone, whoever pushed it, none for a merge, an override stack's steps or a gone controller.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QUndoCommand>

#include "CBaseCore.h"
#include "KTZUndoStack.h"
#include "PCController.h"

namespace {

// A slider step: steps of one id merge into one.
class SliderStep : public QUndoCommand {
 public:
  explicit SliderStep(const QString& text) : QUndoCommand(text) {}
  int id() const override { return 3; }
  bool mergeWith(const QUndoCommand* other) override {
    setText(other->text());
    return true;
  }
};

// The "edit: " lines a new process of this program traces while it runs the disabled test.
QStringList EditLinesOfChild() {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("ZELK_STARTUP_TRACE", "1");
  child.setProcessEnvironment(environment);
  child.start("/proc/self/exe",
              {"--gtest_also_run_disabled_tests", "--gtest_filter=HistoryTraceChild.DISABLED_StepsOfOneVisit"});
  EXPECT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitCode(), 0);
  QStringList lines;
  for (const QString& line : QString::fromUtf8(child.readAllStandardError()).split('\n', Qt::SkipEmptyParts)) {
    const int at = line.indexOf(QLatin1String("edit: "));
    if (at >= 0) lines << line.mid(at);
  }
  return lines;
}

TEST(HistoryTrace, EachStepPushedUndoneAndRedoneIsOneLine) {
  EXPECT_EQ(EditLinesOfChild(), (QStringList{"edit: history Rename Layer", "edit: undo Rename Layer",
                                             "edit: redo Rename Layer", "edit: history Exposure 1",
                                             "edit: history Add Face"}));
}

TEST(HistoryTraceChild, DISABLED_StepsOfOneVisit) {
  KTZUndoStack stack;
  {
    // A controller that is gone traces nothing more.
    QVRef<PCController> before(new PCController(stack));
  }
  QVRef<PCController> controller(new PCController(stack));
  stack.pushCommand(new QUndoCommand(QStringLiteral("Rename Layer")));
  stack.undo();
  stack.redo();
  stack.pushCommand(new SliderStep(QStringLiteral("Exposure 1")));
  stack.pushCommand(new SliderStep(QStringLiteral("Exposure 2")));  // merged: no new step
  stack.beginMacro(QStringLiteral("Add Face"));
  stack.push(new QUndoCommand(QStringLiteral("Face Rect")));
  stack.push(new QUndoCommand(QStringLiteral("Insert Face")));
  stack.endMacro();
  // A tool's own history in front of the photo's is not the photo's.
  KTZUndoStack tool;
  controller->setOverrideUndoStack(&tool);
  controller->undoStack()->pushCommand(new QUndoCommand(QStringLiteral("Select Part")));
  controller->setOverrideUndoStack(nullptr);
}

}  // namespace
