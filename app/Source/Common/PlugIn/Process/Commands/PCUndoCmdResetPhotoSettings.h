// One reset of a part of the settings (all, develop, effects, retouching, local adjustments,
// portrait, crop, text, the target layer, sky, liquify; or every setting removed) of the open
// photo and of catalogued photos as one undo step: the settings before and after are kept, so
// undo and redo restore them exactly.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include "CBaseCore.h"
#include "PCUndoCmdMultiPhoto.h"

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
  kPCResetRemoveAll = 10,  // the open photo as kPCResetAll; catalogued photos lose every setting
  kPCResetSky = 11,
  kPCResetLiquify = 12
};

class PCUndoCmdResetPhotoSettings : public PCUndoCmdMultiPhoto {
 public:
  // Retains the document; the reset applies to its target layer.
  PCUndoCmdResetPhotoSettings(PCUndoCmdResetPhotoSettingsType kind, PCStackDocCtrlr* doc);
  // The same over catalogued photos too (the document may be null), under the provider's window
  // (adopted, may be null), the callback run after each pass that ends with 0.
  PCUndoCmdResetPhotoSettings(PCUndoCmdResetPhotoSettingsType kind, PCStackDocCtrlr* doc, const QStringList& photos,
                              IQVNDProgressProvider* provider, std::function<void()> callback);
  ~PCUndoCmdResetPhotoSettings() override;
  PCUndoCmdResetPhotoSettings(const PCUndoCmdResetPhotoSettings&) = delete;
  PCUndoCmdResetPhotoSettings& operator=(const PCUndoCmdResetPhotoSettings&) = delete;

  // The part's name as the history shows it ("Develop Settings", ...).
  static QString partName(PCUndoCmdResetPhotoSettingsType kind);
  // Resets the part in one stack (what the first redo does on the target layer). 0 or a code.
  static int resetStack(PCStackCtrlr* stack, PCUndoCmdResetPhotoSettingsType kind);

 protected:
  QString progressTitle() const override;
  int redoInMemoryPhoto() override;
  int undoInMemoryPhoto() override;
  int doRedoPersistedPhotos() override;
  int doUndoPersistedPhotos() override;

 private:
  PCUndoCmdResetPhotoSettingsType fKind;
  PCStackDocCtrlr* fDoc = nullptr;  // one reference
  CFDataRef fBefore = nullptr;      // owned
  CFDataRef fAfter = nullptr;       // owned
  QList<PCUndoCmdResetPhotoSettingsItem> fItems;
};
