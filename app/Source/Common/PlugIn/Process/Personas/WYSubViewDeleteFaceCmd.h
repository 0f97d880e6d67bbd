// The undo step that takes a face out of the portrait persona's toolbar and out of the portrait
// group's list of found faces ("Delete Face"); undone, the face waits at the list's end again.
#pragma once

#include <QUndoCommand>

class QVCoreStackBundle;
class WYSubView;

class WYSubViewDeleteFaceCmd : public QUndoCommand {
 public:
  WYSubViewDeleteFaceCmd(WYSubView* subView, QVCoreStackBundle* bundle, QUndoCommand* parent = nullptr);
  ~WYSubViewDeleteFaceCmd() override;

  void setSubView(WYSubView* subView);
  void setPortraitBundle(QVCoreStackBundle* bundle);
  void redo() override;
  void undo() override;

 private:
  WYSubView* fSubView = nullptr;        // one reference
  QVCoreStackBundle* fBundle = nullptr;  // one reference
};
