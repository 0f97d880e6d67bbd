// The wing bridge's preferences over the settings store's direct keys.
#include "YBPrefsEx.h"

#include "HMSettings.h"

namespace {
// Reads and writes typed preferences straight through to the shared settings object, keeping no
// copy here. Each method fetches the store anew through this helper, which gives null when either
// the instance or its store is absent. The methods return 0 even then, so a caller cannot tell
// from the result and must set its variable before calling a getter.
HMSettings* PrefsStore() {
  HMSettings* settings = HMSettings::sharedInstance();
  return settings && settings->store() ? settings : nullptr;
}
}  // namespace

YBPrefsEx::~YBPrefsEx() {
  if (HMSettings* settings = PrefsStore()) settings->syncStore();
}

int YBPrefsEx::getInt(const QString& key, int& value, int fallback) const {
  // The fallback goes into the lookup itself and is not applied again after the conversion to a
  // number.
  if (HMSettings* settings = PrefsStore()) value = settings->directValue(key, fallback).toInt();
  return 0;
}

int YBPrefsEx::getFloat(const QString& key, double& value, double fallback) const {
  if (HMSettings* settings = PrefsStore()) value = settings->directValue(key, fallback).toDouble();
  return 0;
}

int YBPrefsEx::getBool(const QString& key, bool& value, bool fallback) const {
  if (HMSettings* settings = PrefsStore()) value = settings->directValue(key, fallback).toBool();
  return 0;
}

int YBPrefsEx::getString(const QString& key, QString& value) const {
  if (HMSettings* settings = PrefsStore()) {
    value = settings->directValue(key, QString()).toString();
    // The lookup's own fallback is a null QString, so a missing key would otherwise reach the
    // caller as null.
    if (value.isNull()) value = QStringLiteral("");  // an empty string, never no string
  }
  return 0;
}

int YBPrefsEx::putInt(const QString& key, int value) {
  if (HMSettings* settings = PrefsStore()) settings->setDirectValue(key, value);
  return 0;
}

int YBPrefsEx::putFloat(const QString& key, double value) {
  if (HMSettings* settings = PrefsStore()) settings->setDirectValue(key, value);
  return 0;
}

int YBPrefsEx::putBool(const QString& key, bool value) {
  if (HMSettings* settings = PrefsStore()) settings->setDirectValue(key, value);
  return 0;
}

int YBPrefsEx::putString(const QString& key, const QString& value) {
  if (HMSettings* settings = PrefsStore()) settings->setDirectValue(key, value);
  return 0;
}
