// The frameworks' way into the settings: the preferences interface over the one settings
// object, for a fixed set of key names; every other key is refused.
#pragma once

#include "IQVPreferences.h"

// Holds nothing of its own; one shared adapter serves every caller and its life is not
// counted. Any thread may call it: the values behind it are atomic or locked, and a write
// cycle asked for off the main thread is posted to it (never waited for).
class HMSettingsWrapper : public IQVPreferences {
 public:
  static HMSettingsWrapper* sharedInstance();

  int setPref(const QString& key, int value) override;
  int setPref(const QString& key, const QString& value) override;
  int setPref(const QString& key, const QVExploreKey& value) override;
  int setPref(const QString& key, const QVariant& value) override;
  int getIntPref(const QString& key, int& value) override;
  int getStringPref(const QString& key, QString& value) override;
  int getExploreKeyPref(const QString& key, QVExploreKey& value) override;
  int getVariantPref(const QString& key, QVariant& value) override;
  void AddRef() override {}
  void Release() override {}
};
