// The film-grain filter's files: the folder of the grain pictures among the program's extras and
// the listing of a folder's grain names, which the film-grain panes offer.
#pragma once

#include <QString>
#include <QStringList>

class QVCoreFilterFilmGrain {
 public:
  // "<the program's extras>/FilmGrains" (empty when the product's extras are not known).
  static QString getFilmGrainPath();
  // Test tooling: the folder getFilmGrainPath answers instead (empty: the program's).
  static void setFilmGrainPathForTesting(const QString& folder);
};
