// The browse history's step of a file operation whose own history the file-operation service
// keeps: undo and redo are forwarded to the service for the operation it stands for.
#pragma once

#include <QUndoCommand>

class BRFileOpUndoCmdProxy : public QUndoCommand {
 public:
  // Stands for the service's last operation.
  BRFileOpUndoCmdProxy();
  void undo() override;
  void redo() override;

 private:
  quint64 fOperation = 0;
};
