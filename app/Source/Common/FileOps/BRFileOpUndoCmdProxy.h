// The browse history's step of a file operation whose own history the file-operation service
// keeps: undo and redo are only forwarded to the service.
#pragma once

#include <QUndoCommand>

class BRFileOpUndoCmdProxy : public QUndoCommand {
 public:
  BRFileOpUndoCmdProxy() = default;
  void undo() override;
  void redo() override;
};
