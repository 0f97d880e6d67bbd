// The process-wide store of the resize settings photos were given: a photo's catalogue id to its
// settings record (the resize settings archive), written through to the photo's stored record so
// that clearing the store loses nothing, every change told on the settings service's bus; and the
// previous photo's settings, which a paste of the previous settings takes.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QHash>
#include <QMutex>
#include <QString>

class QVExploreKey;
class QVNDPresetWrapper;

class GDPhotoSettingsCache {
 public:
  // The change context of every record the store writes.
  static const QString kContext;  // "GDPhotoSettingsCache"

  static GDPhotoSettingsCache* sharedInstance();

  // The photo's settings: the record (a reference taken; null removes the photo's settings and
  // its stored record), written through to the stored record with one change message; with
  // alsoPrevious a record with data becomes the previous settings too. 0; 1005 for an empty id
  // (logged, nothing changed, nothing told); the stored record's code (the store keeps the new
  // settings all the same).
  int setSettingForPhoto(const QString& id, QVNDPresetWrapper* preset, bool alsoPrevious);
  // The same from settings data (null: removed), wrapped in a record of the photo's own settings.
  int setSettingForPhoto(const QString& id, CFDataRef data, bool alsoPrevious);
  // The same for a catalogue key (its id from the catalogue; its failure logged and returned).
  int setSettingForPhoto(const QVExploreKey& key, CFDataRef data, bool alsoPrevious);
  void removeSettingForPhoto(const QString& id) { setSettingForPhoto(id, static_cast<CFDataRef>(nullptr), false); }
  // A record of a photo's own settings over data (one reference in outPreset; null for no data):
  // the resize module's plug-in id, usage 1. 0.
  static int createPresetWrapper(CFDataRef data, QVNDPresetWrapper*& outPreset);
  // The photo's settings: the record (one reference) when it has data, else null; or its data (one
  // reference), else null. The store first, then the photo's stored record (kept in the store
  // from then on). 0.
  int settingForPhotoCopy(const QString& id, QVNDPresetWrapper*& outPreset);
  int settingForPhotoCopy(const QString& id, CFDataRef& outData);
  bool hasPreviousPhotoSettings() const;
  // The previous settings' data (one reference, or null): true when there are some.
  bool previousPhotoSettingsCopy(CFDataRef& outData) const;
  // Forgets every photo's settings and the previous ones (the stored records stay as they are).
  void clear();
  int count() const;

 private:
  GDPhotoSettingsCache() = default;
  ~GDPhotoSettingsCache();
  // Replaces the previous settings; the caller holds the lock.
  void setPreviousPhotoSettings(QVNDPresetWrapper* preset);

  mutable QMutex fLock;
  QVNDPresetWrapper* fPrevious = nullptr;       // one reference
  QHash<QString, QVNDPresetWrapper*> fEntries;  // one reference each, never null
};
