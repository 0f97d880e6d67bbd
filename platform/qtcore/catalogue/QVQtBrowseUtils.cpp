// The catalogue's colour labels (the names the catalogue stores for labels 1 to 5).
#include "QVQtBrowseUtils.h"

#include <QCoreApplication>

QList<std::pair<QString, QString>> QVQtBrowseUtils::supportedColorList() {
  static const char* const kNames[] = {"Red", "Yellow", "Green", "Blue", "Purple"};
  QList<std::pair<QString, QString>> list;
  for (const char* name : kNames)
    list.append({QString::fromLatin1(name), QCoreApplication::translate("QVQtBrowseUtils", name)});
  return list;
}
