// The undo command with which the super select tool adds one filter, masked to the picked
// selection, to a layer's effects group or its local-adjustment group: the tool's prepared record
// read into a scratch document and that one group's filters inserted, between snapshots.
#pragma once

#include <QString>

#include "PCUndoCmdPresetBase.h"

class QVNDPresetWrapper;

class PCUndoCmdSuperSelectAddFilter : public PCUndoCmdPresetBase {
 public:
  // The tool sets the document, the record, the layer, the filter's name, the group and (for the
  // effects group) the place before it pushes the command.
  PCUndoCmdSuperSelectAddFilter() = default;
  ~PCUndoCmdSuperSelectAddFilter() override;

  // Retains the new record, releases the old one.
  void setPresetWrapper(QVNDPresetWrapper* preset);
  QVNDPresetWrapper* presetWrapper() const { return fPreset; }
  // True: the filter goes into the local-adjustment group; false: into the effects group.
  void setAdjustment(bool adjustment) { fAdjustment = adjustment; }
  bool adjustment() const { return fAdjustment; }
  // The filter's name as the model describes its class (the history names it).
  void setFilterName(const QString& name) { fFilterName = name; }
  const QString& filterName() const { return fFilterName; }
  // The wanted place in the layer's effects group (0 when not set); a place outside that group's
  // filters inserts at 0, in either group.
  void setInsertPosition(int position) { fInsertPosition = position; }
  int insertPosition() const { return fInsertPosition; }

  // The record's group (adjustment or effects) inserted into the layer at the place; the history
  // text set in every case: "Add %1" (the filter) for a record without a name, else "%1 - %2"
  // (the filter, the record). 0; 1005 without a record or for a record of a usage other than a
  // photo's settings or a style; the model's code.
  int insertPreset(QVNDPresetWrapper* preset);

 protected:
  // The held record inserted (the preset service held meanwhile).
  int loadNewData() override;

 private:
  QVNDPresetWrapper* fPreset = nullptr;  // one reference
  bool fAdjustment = false;
  QString fFilterName;
  int fInsertPosition = 0;
};
