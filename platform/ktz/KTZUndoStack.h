// A module's undo stack: Qt's undo stack with the calls modules make (push runs the command's
// redo, a limit, clearing, the texts of the next undo and redo) and a signal after each push.
#pragma once

#include <QString>
#include <QUndoStack>

class KTZUndoStack : public QUndoStack {
  Q_OBJECT

 public:
  explicit KTZUndoStack(QObject* parent = nullptr);
  ~KTZUndoStack() override;

  // Runs the command's redo and keeps it (the stack owns it); announced with undoCommandPushed.
  void pushCommand(QUndoCommand* command);
  // Sets the most commands kept; the stack is emptied first, as Qt allows a limit only then.
  void setLimit(int limit);
  QString nextUndoText() const { return undoText(); }
  QString nextRedoText() const { return redoText(); }

 signals:
  void undoCommandPushed(const QUndoCommand* command);
};
