// Where one category of extras lies: the product, the kind's standard and small (preview) support
// types, whether it is the user's side, the category's name and the side's extras root.
#pragma once

#include <QString>

#include <cstdint>

class KTZAssetPath {
 public:
  KTZAssetPath() = default;
  // A kind's path on one side (user: the user's extras); the category is empty.
  KTZAssetPath(const QString& product, int32_t standardType, int32_t smallType, bool user, const QString& root = {});

  QString product;
  int32_t standardType = 0;
  int32_t smallType = 0;  // 0: the kind has no small files
  bool user = false;
  QString category;
  QString root;  // the side's extras folder

  // The kind's folder under root by its standard type ("Borders", "Textures", ...; empty for a
  // type without one).
  static QString kindFolderForType(int32_t standardType);
  // The standard type of a kind's folder name (0 for a name of no kind).
  static int32_t typeForKindFolder(const QString& folder);
  // The small type that goes with a standard type (6 to 5, 8 to 7, 24 to 23, 26 to 25), else 0.
  static int32_t smallTypeForType(int32_t standardType);

  // root/kind[/category]; empty without a root or a kind folder.
  QString standardPath() const;
  // standardPath()/Small for a kind with small files and a category, else empty.
  QString smallPath() const;
};
