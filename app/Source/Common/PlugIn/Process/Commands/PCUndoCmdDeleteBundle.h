// The deletion of one filter (a bundle found by its class id inside a group found by its class
// id) from the open layer and from the settings of catalogued photos as one undo step
// ("Deleting %1"); undo puts the filter back where it was.
#pragma once

#include <QList>

#include "PCUndoCmdMultiPhoto.h"

class PCStackCtrlr;
class QVCoreStackBundle;

class PCUndoCmdDeleteBundle : public PCUndoCmdMultiPhoto {
 public:
  // The stack controller (not owned, may be null) is the open layer's.
  PCUndoCmdDeleteBundle(const QString& groupID, const QString& bundleID, const QString& displayName,
                        PCStackCtrlr* stack, const QStringList& photos, IQVNDProgressProvider* provider,
                        std::function<void()> callback);
  ~PCUndoCmdDeleteBundle() override;

  // One photo's archive without the filter: empty when it holds none. 0 or the model's code.
  int createNewData(const QByteArray& original, QByteArray& outData) const;

 protected:
  QString progressTitle() const override;
  int redoInMemoryPhoto() override;
  int undoInMemoryPhoto() override;
  int doRedoPersistedPhotos() override;
  int doUndoPersistedPhotos() override;

 private:
  PCStackCtrlr* fStack = nullptr;            // not owned
  QVCoreStackBundle* fRemoved = nullptr;     // one reference while taken out
  QString fGroupID, fBundleID, fDisplayName;
  int fPosition = -1;
  QList<PCUndoCmdResetPhotoSettingsItem> fItems;
};
