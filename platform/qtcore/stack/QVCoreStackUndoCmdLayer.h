// The base of the layer undo commands: the document controller they work on (retained) and the
// skip-first-redo flag of a change already made.
#pragma once

#include <QUndoCommand>

class QVCoreStackDocCtrlr;

class QVCoreStackUndoCmdLayer : public QUndoCommand {
 public:
  // A child of parent when one is given (the parent's redo and undo run it).
  explicit QVCoreStackUndoCmdLayer(QVCoreStackDocCtrlr* docCtrlr, QUndoCommand* parent = nullptr);
  ~QVCoreStackUndoCmdLayer() override;
  QVCoreStackUndoCmdLayer(const QVCoreStackUndoCmdLayer&) = delete;
  QVCoreStackUndoCmdLayer& operator=(const QVCoreStackUndoCmdLayer&) = delete;

  bool mSkipFirstRedo = false;
  void setSkipFirstRedo(bool skip) { mSkipFirstRedo = skip; }
  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }

 protected:
  bool takeSkipFirstRedo();

 private:
  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;
};
