// The per-camera default presets applied: a photo of the catalogue without edit settings gets a
// settings record built from its camera's preset over an empty stack of its size and orientation;
// a photo that has settings is never touched. The whole catalogue runs on a thread of its own
// behind a progress window that cannot be cancelled.
#pragma once

#include <QString>
#include <QThread>

#include "QVDocumentTypes.h"

class QVExploreBaseItem;
class QVExploreKey;
class QVExplorePhoto;
class QVNDPresetWrapper;

class HMSetPerCameraDefaultsCmd : public QThread {
 public:
  HMSetPerCameraDefaultsCmd() = default;

  // Every photo of the catalogue, while the feature is on, then the grid's thumbnails are made
  // again: 0 (also when nothing was done).
  int setPerCameraDefaults();
  // Runs the thread and waits for it, behind the progress window when called on the
  // user-interface thread: the result code (0).
  int execute();
  // One item, key or photo GUID: a photo without settings gets preset (null: its camera's);
  // applied tells whether settings were written. The item's entry point leaves applied as it was
  // unless it writes; the others set it false first. Codes: 1005 an invalid key, 1016 no item,
  // 1063 no catalogue, else the failing call's.
  int setPerCameraDefaults(QVExploreBaseItem* item, bool& applied, QVNDPresetWrapper* preset);
  int setPerCameraDefaults(const QVExploreKey& key, bool& applied, QVNDPresetWrapper* preset);
  int setPerCameraDefaults(const QString& guid, bool& applied, QVNDPresetWrapper* preset);

  // Whether the photo has a record under the current edit-settings key.
  static int photoHasSettings(QVExplorePhoto* photo, bool& has);

  // Tests: how many whole-catalogue runs were started, and a result they answer instead.
  static inline int sRuns = 0;
  static inline int sResultForTesting = 0;
  // How often the run told its progress of the photos done (every 100th photo; tests).
  int stageUpdates() const { return fStageUpdates; }

 protected:
  void run() override;

 private:
  int fResult = 0;
  int fHandle = 0;  // the progress window's run, 0 without one
  int fStageUpdates = 0;
};
