// The sky filter "QVCoreFilterSky" of a sky bundle: which sky picture it lays in (a picture of the
// sky collection, found through the application's finder), its resets and the lighting colour
// its picture gives. Its stack item is a plain item; these work on it.
#pragma once

#include <QString>

#include <functional>

#include "QVCoreTypes.h"

class QVCoreStackItem;

// One sky of the collection: its category, name, whether it is the user's, and its file.
struct QVCoreSkyChoice {
  QString category;
  QString name;
  bool user = false;
  QString path;
};

class QVCoreFilterSky {
 public:
  static constexpr const char* kFilterID = "QVCoreFilterSky";
  // The application's road to its sky collection: the sky of that category, name and side (an
  // empty category: the first sky of the first category that holds one); false when there is none.
  using Finder = std::function<bool(const QString& category, const QString& name, bool user, QVCoreSkyChoice& out)>;
  static void setFinder(Finder finder);
  static bool find(const QString& category, const QString& name, bool user, QVCoreSkyChoice& out);

  // The item's chosen sky ("SkyCategoryName", "SkyTextureName", "SkyUserTexture") and its file;
  // an empty path when the collection does not hold it.
  static QVCoreSkyChoice choice(const QVCoreStackItem* item);
  static void setChoice(QVCoreStackItem* item, const QVCoreSkyChoice& sky);
  // The sky's placement and look back at their defaults (the chosen sky and the mask method stay).
  static void resetSky(QVCoreStackItem* item);
  // The foreground's lighting and the reflection back at their defaults.
  static void resetForeground(QVCoreStackItem* item);
  // Loads the chosen sky's picture: true and the colour of its lowest third (display sRGB 0..1),
  // which lights the foreground to match it; false when the picture is missing or does not decode.
  static bool updateTextureImage(const QVCoreStackItem* item, _QVVec3F& lighting);
};
