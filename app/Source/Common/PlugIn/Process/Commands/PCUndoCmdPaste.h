// The paste of copied settings onto the open photo and onto catalogued photos as one undo step
// ("Apply Settings"): only the chosen parts merged in, or every photo brought to the copied
// settings (sync); undo gives each photo back every setting it had.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QMap>

#include "CBaseCore.h"
#include "PCUndoCmdMultiPhoto.h"
#include "QVDocumentTypes.h"

class PCStackDocCtrlr;
class PCStackDocSnapShot;
class QVNDPresetWrapper;

class PCUndoCmdPaste : public PCUndoCmdMultiPhoto {
 public:
  // The archive is retained; mask holds QVCoreStackSettingsFlag bits (0: nothing to paste); the
  // document controller (not owned, may be null) is pasted into at the layer.
  PCUndoCmdPaste(CFDataRef settings, bool merge, int32_t mask, PCStackDocCtrlr* docCtrlr, int layerIndex,
                 const QStringList& photos, IQVNDProgressProvider* provider, std::function<void()> callback);
  ~PCUndoCmdPaste() override;

  void redo() override;
  // Whether the last do pass changed the photo.
  bool pasted(const QString& guid) const { return fPasted.value(guid, false); }

  // A catalogued photo's upright rectangle and orientation: 0; 1002 not catalogued; 1016 no metadata.
  static int metaDataForPaste(const QString& guid, _QVRectF& outRect, QVMetaDataOrientation& outOrientation);

 protected:
  QString progressTitle() const override;
  int redoInMemoryPhoto() override;
  int undoInMemoryPhoto() override;
  int doRedoPersistedPhotos() override;
  int doUndoPersistedPhotos() override;

 private:
  // The settings of one photo with the paste applied, in a new record (one reference).
  int pastedRecord(const QString& guid, QVNDPresetWrapper* current, QVNDPresetWrapper*& outRecord);

  CFDataRef fSettings = nullptr;  // one retain
  int32_t fMask = 0;
  bool fMerge = true;
  PCStackDocCtrlr* fDocCtrlr = nullptr;  // not owned
  int fLayerIndex = 0;
  QMap<QString, QMap<QString, QVRef<QVNDPresetWrapper>>> fRecorded;  // every setting before the first paste
  QMap<QString, bool> fPasted;
  PCStackDocSnapShot* fSnapShot = nullptr;  // one reference
};
