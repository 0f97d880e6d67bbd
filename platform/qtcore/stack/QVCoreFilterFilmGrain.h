// The film-grain filter's files: the folder of the grain pictures among the program's extras, and
// a film's grain picture read as a tile for the render.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "QVStackFilmGrain.h"

class QVCoreFilterFilmGrain {
 public:
  // "<the program's extras>/FilmGrains" (empty when the product's extras are not known).
  static QString getFilmGrainPath();
  // The grain of the film a "FilmGrainName" names (a file of the folder: "Name.jpg"), its grey
  // values about their mean in -1..1; null for an empty name, a name that leaves the folder (a
  // separator, a link), a file that does not decode or lies past kMaxSide or the pixel limit, and
  // a picture without grain (flat). Read once while the file stays as it is.
  static constexpr int kMaxSide = 4096;
  static std::shared_ptr<const stackfilmgrain::Picture> loadGrainPicture(const QString& name);
  // Test tooling: the folder getFilmGrainPath answers instead (empty: the program's).
  static void setFilmGrainPathForTesting(const QString& folder);
};
