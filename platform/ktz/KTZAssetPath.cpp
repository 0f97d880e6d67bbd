// Where one category of extras lies.
#include "KTZAssetPath.h"

#include <QDir>

// Turns a kind's type number and a side's root into folder paths, with the static tables linking
// types to folder names and standardPath() serving as the base that smallPath() extends.
KTZAssetPath::KTZAssetPath(const QString& productKey, int32_t standard, int32_t small, bool userSide,
                           const QString& rootFolder)
    : product(productKey), standardType(standard), smallType(small), user(userSide), root(rootFolder) {}

QString KTZAssetPath::kindFolderForType(int32_t type) {
  switch (type) {
    case 6:
      return QStringLiteral("Borders");
    case 8:
      return QStringLiteral("Textures");
    case 9:
      return QStringLiteral("Backgrounds");
    case 20:
      return QStringLiteral("LUTs");
    case 21:
      return QStringLiteral("Brushes");
    case 22:
      return QStringLiteral("Watermarks");
    case 24:
      return QStringLiteral("Sun Flares");
    case 26:
      return QStringLiteral("Skies");
    default:
      return QString();
  }
}

int32_t KTZAssetPath::typeForKindFolder(const QString& folder) {
  // Searches kindFolderForType() backwards, so a type added to that switch must be listed here
  // too; "Sun Flares" gives 24.
  for (const int32_t type : {6, 8, 9, 20, 21, 22, 24, 26})
    if (kindFolderForType(type) == folder) return type;
  return 0;
}

int32_t KTZAssetPath::smallTypeForType(int32_t type) {
  switch (type) {
    case 6:
      return 5;
    case 8:
      return 7;
    case 24:
      return 23;
    case 26:
      return 25;
    default:
      return 0;
  }
}

QString KTZAssetPath::standardPath() const {
  const QString kind = kindFolderForType(standardType);
  // An empty root would otherwise yield a path relative to the working directory.
  if (root.isEmpty() || kind.isEmpty()) return QString();
  const QString folder = QDir(root).filePath(kind);
  return category.isEmpty() ? folder : QDir(folder).filePath(category);
}

QString KTZAssetPath::smallPath() const {
  // Small files exist only inside a category: root "/x", standard type 6, small type 5 and
  // category "A" give "/x/Borders/A/Small".
  if (smallType == 0 || category.isEmpty()) return QString();
  const QString standard = standardPath();
  return standard.isEmpty() ? QString() : QDir(standard).filePath(QStringLiteral("Small"));
}
