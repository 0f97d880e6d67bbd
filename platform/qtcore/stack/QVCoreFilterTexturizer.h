// The texture filter "QVCoreFilterTexturizer" of a textures bundle: which picture of the texture
// collection it lays over the photo (found through the application's finder) and the picture read.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QVCoreStackItem;
struct QVStackTexture;

class QVCoreFilterTexturizer {
 public:
  static constexpr const char* kFilterID = "QVCoreFilterTexturizer";
  // The application's road to its texture collection: the file of the texture of that category,
  // name and side (an empty category: the first texture of the first category); false when the
  // collection holds none.
  using Finder = std::function<bool(const QString& category, const QString& name, bool user, QString& path)>;
  static void setFinder(Finder finder);
  static bool find(const QString& category, const QString& name, bool user, QString& path);

  // The item's chosen texture ("TexturizerCategoryName", "TexturizerTextureName",
  // "TexturizerUserTexture").
  static QString category(const QVCoreStackItem* item);
  static QString name(const QVCoreStackItem* item);
  static bool user(const QVCoreStackItem* item);
  // The picture the item lays over the photo: its chosen texture, or the collection's first while
  // it has chosen none; null (one log line) for a texture the collection no longer holds, a file
  // that is not a regular one, does not decode or lies past kMaxSide or the pixel limit. Read once
  // while the file stays as it is.
  static constexpr int kMaxSide = 8192;
  static std::shared_ptr<const QVStackTexture> loadTexture(const QVCoreStackItem* item);
  // The picture of a file as the render uses it (sRGB to the develop's linear colour); null as above.
  static std::shared_ptr<const QVStackTexture> readTexture(const QString& path);
};
