// The shape the settings commands over many photos share: an undo-stack entry and a worker thread
// at once; each undo or redo changes the open photo on the calling thread, then runs one pass over
// the catalogued photos on the thread under a progress window while the caller waits, and a do
// pass that fails is rolled back whole within the same step.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUndoCommand>

#include <functional>
#include <mutex>

#include "CBaseCore.h"
#include "IQVNDProgressProvider.h"
#include "PCUndoCmdResetPhotoSettingsItem.h"

class QVNDPresetWrapper;

class PCUndoCmdMultiPhoto : public QUndoCommand, public QThread {
 public:
  // Takes over the provider's reference (may be null: no window, the caller still waits); the
  // callback runs on the thread after a pass that ends with 0.
  PCUndoCmdMultiPhoto(const QStringList& photos, IQVNDProgressProvider* provider, std::function<void()> callback);
  ~PCUndoCmdMultiPhoto() override;
  PCUndoCmdMultiPhoto(const PCUndoCmdMultiPhoto&) = delete;
  PCUndoCmdMultiPhoto& operator=(const PCUndoCmdMultiPhoto&) = delete;

  void redo() override;
  void undo() override;
  // One persisted pass on the thread, waited for (in the progress window's modal run when there
  // is a provider); the pass's code.
  int execute();

  int result() const { return fResult; }
  bool undoing() const { return fUndoing; }
  const QStringList& photos() const { return fPhotos; }
  bool settingsLoaded() const { return fSettingsLoaded; }
  // Tests: how many times the photos' settings were read from the service.
  int settingsReads() const { return fSettingsReads; }

  // The one write of a photo's settings every pass makes (flags false, true, an empty context).
  static int storeSettings(const QString& guid, const QString& key, QVNDPresetWrapper* record);

 protected:
  void run() override;
  // The window's title ("Pasting settings" ...), translated by the caller.
  virtual QString progressTitle() const = 0;
  // Whether the step's pass runs at once on the calling thread, without a progress window (a
  // command over a single photo); by default it runs on the thread.
  virtual bool runsOnCallingThread() const { return false; }
  // The open photo's change and its undo, on the calling thread: 0 or a code (a failing redo
  // step runs no pass).
  virtual int redoInMemoryPhoto() { return 0; }
  virtual int undoInMemoryPhoto() { return 0; }
  // The passes over the catalogued photos, on the thread.
  virtual int doRedoPersistedPhotos() = 0;
  virtual int doUndoPersistedPhotos() = 0;

  // A stage of the pass's progress (the name looked up in the translations): 0, or 1007 once the
  // user cancelled; 0 without a progress window.
  int beginStage(const char* name, int total);
  int updateStage(int value);
  void setSettingsLoaded(bool loaded) { fSettingsLoaded = loaded; }
  // The photos a check before the first step kept (never while a pass runs).
  void setPhotos(const QStringList& photos) { fPhotos = photos; }
  void countSettingsRead() { ++fSettingsReads; }
  // The current settings of the photos that have some, a record each (the others are left out):
  // 0 (settings loaded from then on) or the first failure.
  int readCurrentSettings(QList<PCUndoCmdResetPhotoSettingsItem>& outItems);
  // Every record of every photo, by photo and settings key, read once before the first change:
  // 0 (settings loaded from then on) or the first failure (nothing kept).
  using SettingsByPhoto = QMap<QString, QMap<QString, QVRef<QVNDPresetWrapper>>>;
  int readEverySetting(SettingsByPhoto& outRecords);
  // Each record's new archive (made once by make; none leaves the photo as it is) stored under a
  // stage; the first failure ends the pass.
  int storeNewSettings(QList<PCUndoCmdResetPhotoSettingsItem>& items, const char* stage,
                       const std::function<int(PCUndoCmdResetPhotoSettingsItem&)>& make);
  // Each record's archive as read stored again under a stage; 1003 before the settings were read.
  // With goOn a photo that fails is logged and the next one follows.
  int storeOriginalSettings(QList<PCUndoCmdResetPhotoSettingsItem>& items, const char* stage, bool goOn);

 private:
  // Held by the thread for its whole pass and taken by the caller before the start and after the
  // wait: everything either side wrote is seen by the other (Qt's own start and wait are not
  // visible to the thread checker).
  std::mutex fPassLock;
  IQVNDProgressProvider* fProvider = nullptr;  // one reference
  int fResult = 0;
  bool fUndoing = false;
  QVProgressRef fProgress = nullptr;  // lent by the provider for the current pass
  std::function<void()> fCallback;
  QStringList fPhotos;
  bool fSettingsLoaded = false;
  int fSettingsReads = 0;
};
