// One camera setting table (shutter speeds, apertures, ISO speeds, …) as the application
// ships it: its property key and name, the exposure modes it may change in, its entries.
#pragma once

#include <CoreFoundation/CFArray.h>

#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "CBaseCore.h"

class HMCameraSetting;

class HMCameraSettings : public CBaseCore {
 public:
  HMCameraSettings() = default;
  ~HMCameraSettings() override;

  // The thirteen tables' resource names, in the order the camera manager loads them.
  static const std::vector<QString>& tableFiles();

  // Fills an empty table from the resource ":/camctl/<fileName>": 0, the read's failure,
  // or 1002 when the resource is not a property list.
  int load(const QString& fileName);
  // Holds a reference to the entry, appends it and files it under its value (a later
  // entry of one value wins the lookup).
  void addSetting(HMCameraSetting* setting);
  // A new table (one reference, the caller's) of the same header whose entries are those
  // of this one named by the values, in the values' order; unknown values are skipped.
  HMCameraSettings* createAvailableSettings(CFArrayRef values) const;
  HMCameraSetting* settingForValue(int32_t value) const;  // borrowed, null when unknown
  HMCameraSetting* settingAtIndex(int index) const;       // borrowed, null outside
  int count() const { return static_cast<int>(fSettings.size()); }
  // True when the table has no modes or lists the exposure mode.
  bool availableForMode(int32_t mode) const { return fModes.empty() || fModes.count(mode) != 0; }

  const QString& field() const { return fField; }
  const QString& name() const { return fName; }
  const std::set<int32_t>& modes() const { return fModes; }

  // The largest table resource read.
  static constexpr qint64 kMaxTableBytes = 1 << 20;

 private:
  QString fField;
  QString fName;
  std::set<int32_t> fModes;
  std::vector<HMCameraSetting*> fSettings;          // one reference each
  std::map<int32_t, HMCameraSetting*> fByValue;     // over fSettings
};
