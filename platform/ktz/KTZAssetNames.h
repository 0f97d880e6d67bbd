// The plug-in framework's names of factory assets: which folder names are asset categories
// and the display text of an asset. The table starts empty; categories are registered.
#pragma once

#include <QHash>
#include <QReadWriteLock>
#include <QString>

class KTZAssetNames {
 public:
  static KTZAssetNames* instance();

  // Adds a category (a factory folder name such as "Borders") with display texts of its
  // assets by file base name; registering it again adds to its texts. Any thread.
  void registerCategory(const QString& category, const QHash<QString, QString>& texts = {});
  // Forgets every category.
  void clear();

  // Whether name is a registered category (exact comparison).
  bool isTranslatableCategory(const QString& name) const;
  // The display text of name in category: the registered text, else name itself.
  QString translateAssetString(const QString& category, const QString& name) const;

 private:
  KTZAssetNames() = default;

  mutable QReadWriteLock fLock;
  QHash<QString, QHash<QString, QString>> fCategories;
};
