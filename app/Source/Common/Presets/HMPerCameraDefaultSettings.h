// The per-camera default presets: for every camera the catalogue has seen, the preset its photos
// get when they arrive without edit settings, and for which file types; kept as one JSON document
// in the settings ("PerCameraDefaultSettings"). One store for the process, one lock.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "QVQtPerCameraDefaultSettingsForCamera.h"

class QVExploreKey;
class QVExplorePhoto;
class QVNDPresetWrapper;

class HMPerCameraDefaultSettings : public QObject {
 public:
  static HMPerCameraDefaultSettings* sharedInstance();

  // The settings' value as it was read (set by the settings' read) and as it is to be written: the
  // stored document, untouched until the store is persisted.
  void load(const QByteArray& json);
  QByteArray save() const;

  // The start's load: loadPreferences(), then loadNewCameras().
  void loadPerCameraDefaultSettings();
  // The store rebuilt from the settings' value: an empty value makes an entry per catalogue
  // camera (no preset, raw); a value that is not JSON or has no "camera_array" leaves the store
  // empty (one log line) and the value untouched. A preset that no longer exists is dropped and
  // its entry goes back to raw.
  void loadPreferences();
  void createInitialCameraSettings();
  // An entry (no preset, raw) for every catalogue camera that has none yet.
  void loadNewCameras();
  // Writes the store into the settings' value and the settings to disk.
  void persistPerCameraDefaultSettings();
  // Replaces the store with copies of the entries that have a camera name and a preset (the
  // entries stay the caller's).
  void setPerCameraDefaultSettingsToApply(const std::vector<QVQtPerCameraDefaultSettingsForCamera*>& entries);
  // Copies of every entry (the caller owns them), the catalogue's new cameras added first, in
  // the natural order of the camera names.
  std::vector<QVQtPerCameraDefaultSettingsForCamera*> getPerCameraSettingsForView();
  void clear();

  // On while the store holds any entry (tests may switch it on).
  bool isFeatureEnabled() const;
  void setFeatureEnabledForTesting(bool enabled) { fFeatureEnabledForTesting = enabled; }

  // Whether the preset service has a preset of that uuid.
  static bool doesPresetExist(const QString& uuid);
  // The camera key of a catalogue photo: raw files (DNG too) file type raw, JPEG files JPEG, any
  // other file, or a photo without metadata, the empty key.
  static _tagECameraSettingsKey getCameraKeyForPhoto(QVExplorePhoto* photo);
  static _tagECameraSettingsKey getCameraKeyForExploreKey(const QVExploreKey& key);
  // The preset of the key's entry, else of the same camera's "both" entry; empty when none.
  QString getPresetUUidForCameraKey(const _tagECameraSettingsKey& key) const;
  // The preset record for the photo's camera (a reference for the caller), or null.
  QVNDPresetWrapper* getCameraPresetForPhoto(QVExplorePhoto* photo) const;
  // The same by the photo's GUID, only while the feature is on.
  QVNDPresetWrapper* getCameraPresetForPhoto(const QString& guid) const;

  // The canonical text of a preset uuid (empty for text that is none).
  static QString canonicalUuid(const QString& uuid);
  // Tests: the catalogue's cameras as "name||serial" texts instead of the catalogue's.
  void setCamerasForTesting(std::function<QStringList()> cameras) { fCamerasForTesting = std::move(cameras); }

 private:
  HMPerCameraDefaultSettings() = default;
  // The catalogue's cameras as (name, serial number) pairs.
  QList<QPair<QString, QString>> catalogueCameras() const;
  // Adds entry under key unless the key is taken (then entry is dropped). Lock held.
  void insertLocked(const _tagECameraSettingsKey& key, std::unique_ptr<QVQtPerCameraDefaultSettingsForCamera> entry);

  mutable std::mutex fLock;
  mutable std::mutex fValueLock;  // guards fValue alone: the settings' write reads it
  // By key text, the greatest first.
  std::map<QString, std::unique_ptr<QVQtPerCameraDefaultSettingsForCamera>, std::greater<QString>> fEntries;
  QByteArray fValue;  // the settings' value
  bool fFeatureEnabledForTesting = false;
  std::function<QStringList()> fCamerasForTesting;
};
