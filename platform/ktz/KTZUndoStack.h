// A module's undo stack: Qt's undo stack with the calls modules make (push runs the command's
// redo, a limit, clearing, the texts of the next undo and redo) and a signal for each step taken.
#pragma once

#include <QMetaObject>
#include <QString>
#include <QUndoStack>

class KTZUndoStack : public QUndoStack {
  Q_OBJECT

 public:
  enum class Step { Pushed, Undone, Redone };
  Q_ENUM(Step)

  explicit KTZUndoStack(QObject* parent = nullptr);
  ~KTZUndoStack() override;

  // Runs the command's redo and keeps it (the stack owns it); announced with undoCommandPushed.
  void pushCommand(QUndoCommand* command);
  // Qt's push, macro begin and end, seen by this stack so that a push is never taken for a redo.
  void push(QUndoCommand* command) { pushCommand(command); }
  void beginMacro(const QString& text);
  void endMacro();
  // Sets the most commands kept; the stack is emptied first, as Qt allows a limit only then.
  void setLimit(int limit);
  // True while a push runs its command's redo (a pass over many photos waits in a loop of
  // events then, where a key can ask for an undo).
  bool pushing() const { return fPushing; }
  QString nextUndoText() const { return undoText(); }
  QString nextRedoText() const { return redoText(); }

 signals:
  // The command that holds the push once it is done: the pushed one, or the one it merged into
  // (Qt deletes a merged command), or the open macro; null when the push left the stack empty.
  // Also once a macro is closed, with the macro.
  void undoCommandPushed(const QUndoCommand* command);
  // Once for every step the history takes: a new step (a merge or a push inside a macro makes
  // none), each step undone and each redone (a jump through several steps tells each of them).
  void stepTaken(KTZUndoStack::Step step, const QString& text);

 private:
  void onIndexChanged(int index);

  QMetaObject::Connection fIndexWatch;
  int fIndex = 0;
  int fMacroDepth = 0;
  bool fPushing = false;
};
