// The undo command that applies a preset or a single-filter preset (a style) to one layer of the
// open edit document: its filters inserted into the layer's effects group, or its settings
// merged over the layer's.
#pragma once

#include <QString>

#include "PCUndoCmdPresetBase.h"

class QVNDPresetWrapper;

class PCUndoCmdApplyPreset : public PCUndoCmdPresetBase {
 public:
  // The preset fetched by its id from the preset service at the first redo.
  PCUndoCmdApplyPreset(PCStackDocCtrlr* docCtrlr, int layerIndex, const QString& presetID, bool insert);
  // The caller sets the document, the preset record, the layer and the mode.
  PCUndoCmdApplyPreset() = default;
  ~PCUndoCmdApplyPreset() override;

  // Retains the new record, releases the old one.
  void setPresetWrapper(QVNDPresetWrapper* preset);
  void setInsert(bool insert) { fInsert = insert; }
  bool insert() const { return fInsert; }

  // The preset's filters inserted at the target bundle's place in the layer's effects group (0
  // when the target lies elsewhere): a style's effects filters, or a full preset's effects group
  // alone. 0, 1005 without a preset, or the model's code.
  int insertPreset(QVNDPresetWrapper* preset);
  // The preset's settings merged over the layer's (nothing removed). 0, 1005 without a preset
  // (the history text empty), or the model's code.
  int replacePreset(QVNDPresetWrapper* preset);

 protected:
  // The preset (the record held, else fetched by id) inserted or merged.
  int loadNewData() override;

 private:
  QString fPresetID;
  bool fInsert = false;
  QVNDPresetWrapper* fPreset = nullptr;  // one reference
};
