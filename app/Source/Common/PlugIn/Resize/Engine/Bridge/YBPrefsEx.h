// The wing bridge's preferences in the settings store: typed values under a key, a missing key
// read as the caller's default; without a store a getter leaves its value as it was and a setter
// does nothing. Destroying it asks the store to write what it holds.
#pragma once

#include <QString>

class YBPrefsEx {
 public:
  // Whether the warning that wings are not shown while tiles are on stays unshown.
  static constexpr const char* kGalleryWrapPreviewDontWarn = "GWPreviewDontWarnPref";

  YBPrefsEx() = default;
  ~YBPrefsEx();
  YBPrefsEx(const YBPrefsEx&) = delete;
  YBPrefsEx& operator=(const YBPrefsEx&) = delete;

  // Each 0.
  int getInt(const QString& key, int& value, int fallback) const;
  int getFloat(const QString& key, double& value, double fallback) const;
  int getBool(const QString& key, bool& value, bool fallback) const;
  // "" for a key that is not there (never no string) while a store exists.
  int getString(const QString& key, QString& value) const;
  int putInt(const QString& key, int value);
  int putFloat(const QString& key, double value);
  int putBool(const QString& key, bool value);
  int putString(const QString& key, const QString& value);
};
