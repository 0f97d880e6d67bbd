// One reset of a part of the open photo's settings (all, develop, effects, retouching, local
// adjustments, portrait, crop, text, the target layer, sky, liquify) as one undo step: the
// document's settings before and after are kept, so undo and redo restore them exactly.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QString>
#include <QUndoCommand>

class PCStackCtrlr;
class PCStackDocCtrlr;

enum PCUndoCmdResetPhotoSettingsType : int {
  kPCResetAll = 1,
  kPCResetDevelop = 2,
  kPCResetEffects = 3,
  kPCResetRetouch = 4,
  kPCResetLocalAdjustments = 5,
  kPCResetPortrait = 6,
  kPCResetCrop = 7,
  kPCResetText = 8,
  kPCResetLayer = 9,
  kPCResetSky = 11,
  kPCResetLiquify = 12
};

class PCUndoCmdResetPhotoSettings : public QUndoCommand {
 public:
  // Retains the document; the reset applies to its target layer.
  PCUndoCmdResetPhotoSettings(PCUndoCmdResetPhotoSettingsType kind, PCStackDocCtrlr* doc);
  ~PCUndoCmdResetPhotoSettings() override;
  PCUndoCmdResetPhotoSettings(const PCUndoCmdResetPhotoSettings&) = delete;
  PCUndoCmdResetPhotoSettings& operator=(const PCUndoCmdResetPhotoSettings&) = delete;

  // The part's name as the history shows it ("Develop Settings", ...).
  static QString partName(PCUndoCmdResetPhotoSettingsType kind);
  // Resets the part in one stack (what the first redo does on the target layer). 0 or a code.
  static int resetStack(PCStackCtrlr* stack, PCUndoCmdResetPhotoSettingsType kind);

  void redo() override;
  void undo() override;

 private:
  PCUndoCmdResetPhotoSettingsType fKind;
  PCStackDocCtrlr* fDoc = nullptr;  // one reference
  CFDataRef fBefore = nullptr;      // owned
  CFDataRef fAfter = nullptr;       // owned
};
