// Asset categories and their display texts.
#include "KTZAssetNames.h"

// Keeps one process-wide table of categories and their display texts, where a read-write lock lets
// lookups run side by side while registering and clearing take it alone.
KTZAssetNames* KTZAssetNames::instance() {
  static KTZAssetNames* const sInstance = new KTZAssetNames();
  return sInstance;
}

void KTZAssetNames::registerCategory(const QString& category, const QHash<QString, QString>& texts) {
  QWriteLocker lock(&fLock);
  // operator[] creates the entry even when texts is empty, which is what makes a bare registration
  // count in isTranslatableCategory().
  QHash<QString, QString>& known = fCategories[category];
  for (auto it = texts.begin(); it != texts.end(); ++it) known.insert(it.key(), it.value());
}

void KTZAssetNames::clear() {
  QWriteLocker lock(&fLock);
  fCategories.clear();
}

bool KTZAssetNames::isTranslatableCategory(const QString& name) const {
  QReadLocker lock(&fLock);
  return fCategories.contains(name);
}

QString KTZAssetNames::translateAssetString(const QString& category, const QString& name) const {
  QReadLocker lock(&fLock);
  auto it = fCategories.constFind(category);
  if (it == fCategories.constEnd()) return name;
  return it->value(name, name);
}
