// The preferences interface the frameworks call to keep a few preferences of their own in the
// application's settings, each named by a key text (QVPreferenceKeys).
#pragma once

#include <QString>
#include <QVariant>

#include "QVExploreKey.h"

// Every operation answers 0 when it handled the key, 1009 for a key it does not know and
// 1025 when the operation is not supported at all.
class IQVPreferences {
 public:
  virtual ~IQVPreferences() = default;
  virtual int setPref(const QString& key, int value) = 0;
  virtual int setPref(const QString& key, const QString& value) = 0;
  virtual int setPref(const QString& key, const QVExploreKey& value) = 0;
  virtual int setPref(const QString& key, const QVariant& value) = 0;
  virtual int getIntPref(const QString& key, int& value) = 0;
  virtual int getStringPref(const QString& key, QString& value) = 0;
  virtual int getExploreKeyPref(const QString& key, QVExploreKey& value) = 0;
  virtual int getVariantPref(const QString& key, QVariant& value) = 0;
  virtual void AddRef() = 0;
  virtual void Release() = 0;
};
