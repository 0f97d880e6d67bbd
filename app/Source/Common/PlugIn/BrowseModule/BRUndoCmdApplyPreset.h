// A preset applied to catalogued photos from the browser as one undo step: each photo's current
// settings get the preset merged in; undo gives every photo back every setting it had before.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <string>

#include "CBaseCore.h"
#include "PCUndoCmdMultiPhoto.h"

class QVNDPresetWrapper;
class QWidget;

class BRUndoCmdApplyPreset : public PCUndoCmdMultiPhoto {
 public:
  // Takes over the provider's reference (may be null); the completion runs after a pass that
  // ends with 0 (on the command's thread with several photos).
  BRUndoCmdApplyPreset(const std::string& presetGuid, const QStringList& photos, IQVNDProgressProvider* provider,
                       std::function<void()> completion);
  ~BRUndoCmdApplyPreset() override;

  // Keeps the photos a preset can be applied to (multi-layer documents and items that are not
  // photos are left out); when none of the photos can take it, the warning over parent. False
  // when nothing is left to apply to.
  bool preflight(QWidget* parent);

  const std::string& presetGuid() const { return fPresetGuid; }
  // The preset's one plug-in identifier, known after the first do pass read the preset.
  const QString& presetPluginID() const { return fPresetPluginID; }

  // The refusal shown for multi-layer documents.
  static QString refusalText();

 protected:
  QString progressTitle() const override;
  bool runsOnCallingThread() const override { return photos().size() == 1; }
  int doRedoPersistedPhotos() override;
  int doUndoPersistedPhotos() override;

 private:
  // The photo's current settings with the preset's archive merged in, in a new record.
  int presetRecord(const QString& guid, const QByteArray& presetArchive, QVNDPresetWrapper*& outRecord);

  std::string fPresetGuid;
  QString fPresetPluginID;
  SettingsByPhoto fPrevious;  // every setting of every photo before the first change
};
