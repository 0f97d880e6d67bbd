// Making a new folder for the user under the first of the names asked for that is free, in one
// step that cannot take a name something else took meanwhile.
#pragma once

#include <QString>
#include <QStringList>

class HMFileOpCreateFolder {
 public:
  // Makes the folder into/NAME for the first of names under which nothing lies (its path in
  // *made). 0; 1026 when every name is taken; 1003 the system's failure; each with its reason.
  static int run(const QString& into, const QStringList& names, QString* made, QString* reason);
};
