// The edit view's developer docks: the module's undo stack and the override stack, each listed
// by a QUndoView in a dock of the host window's right area.
#include <QMainWindow>
#include <QUndoView>

#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCView.h"

namespace {
// A dock titled title listing stack, in the window's right area; none when the window is not a
// main window.
QDockWidget* UndoDock(QWidget* window, const QString& title, KTZUndoStack* stack) {
  auto* main = qobject_cast<QMainWindow*>(window);
  if (!main || !stack) return nullptr;
  auto* dock = new QDockWidget(title, main);
  dock->setObjectName(title);
  dock->setWidget(new QUndoView(stack, dock));
  main->addDockWidget(Qt::RightDockWidgetArea, dock);
  return dock;
}
}  // namespace

void PCView::debugCreateUndoDockWidget() {
  delete fUndoDock.data();
  if (!fController) return;
  // While an override stack is in force the module's own stack is not the one being written.
  KTZUndoStack* stack = fController->undoStack();
  if (stack == fController->overrideUndoStack()) return;
  fUndoDock = UndoDock(mainWindow(), QStringLiteral("UndoStack"), stack);
}

void PCView::debugCreateOverrideUndoDockWidget() {
  KTZUndoStack* stack = fController ? fController->overrideUndoStack() : nullptr;
  if (!stack) return;
  delete fOverrideUndoDock.data();
  fOverrideUndoDock = UndoDock(mainWindow(), QStringLiteral("Override UndoStack"), stack);
}
