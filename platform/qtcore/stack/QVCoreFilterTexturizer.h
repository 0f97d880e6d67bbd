// The texture filter "QVCoreFilterTexturizer" of a textures bundle: which picture of the texture
// collection it lays over the photo (found through the application's finder), the picture read,
// and the road of the pictures of the overlay kinds (textures, borders, sun flares) to their
// collections.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QVCoreStackItem;
struct QVStackTexture;

class QVCoreFilterTexturizer {
 public:
  static constexpr const char* kFilterID = "QVCoreFilterTexturizer";
  // The collections of the pictures laid over the photo.
  enum Kind { kTextures = 0, kBorders = 1, kSunFlares = 2 };
  // The application's road to a kind's collection: the file of the picture of that category,
  // name and side (an empty category: the first picture of the first category); false when the
  // collection holds none.
  using Finder = std::function<bool(const QString& category, const QString& name, bool user, QString& path)>;
  static void setFinder(Kind kind, Finder finder);
  static bool find(Kind kind, const QString& category, const QString& name, bool user, QString& path);
  // The kind's chosen picture (an empty name: the collection's first), read as readTexture does;
  // null (one log line) for a picture the collection no longer holds.
  static std::shared_ptr<const QVStackTexture> loadPicture(Kind kind, const QString& category, const QString& name,
                                                           bool user);
  // The texture mode ("TexturizerMode" 0..4: normal, subtle, lighter, darker, replace) as the
  // render's blend (normal, soft light, screen, multiply, overlay).
  static uint32_t blendOfMode(int mode);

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
  // The picture of a file as the render uses it (sRGB to the develop's linear colour, its alpha
  // kept when it has one); null as above.
  static std::shared_ptr<const QVStackTexture> readTexture(const QString& path);
};
