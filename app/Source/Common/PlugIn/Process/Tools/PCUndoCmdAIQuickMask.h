// One change of the parts picked by the AI quick mask or super select tool as a step of the tool's
// own history: undo hands the tool the parts before, redo the parts after, through its callback.
#pragma once

#include <QString>
#include <QUndoCommand>

#include <cstdint>
#include <functional>
#include <vector>

class PCUndoCmdAIQuickMask : public QUndoCommand {
 public:
  // The parts picked: segment labels of the photo's segmentation.
  using Selection = std::vector<uint16_t>;
  using Apply = std::function<void(const Selection&)>;

  explicit PCUndoCmdAIQuickMask(const QString& text, Apply apply);
  void setSelectionBefore(const Selection& before) { fBefore = before; }
  void setSelection(const Selection& after) { fAfter = after; }
  // The change is made already when the step is pushed: the push's redo does nothing.
  void setSkipFirstRedo(bool skip) { fSkip = skip; }
  const Selection& selectionBefore() const { return fBefore; }
  const Selection& selection() const { return fAfter; }

  void undo() override;
  void redo() override;

 private:
  Apply fApply;
  Selection fBefore, fAfter;
  bool fSkip = false;
};
