// The JSON form of a path: {"version": 1, "path": text, "folder": bool}.
#include <QJsonValue>

#include "QVQtPath.h"

// Writes a path to a versioned JSON object and reads it back through the normal constructor, so
// the text is cleaned again; the volume is not carried.
QJsonObject QVQtPath::toJson() const {
  return QJsonObject{{QStringLiteral("version"), kJsonVersion},
                     {QStringLiteral("path"), fPath},
                     {QStringLiteral("folder"), fIsFolder}};
}

QVQtPath QVQtPath::fromJsonPayload(const QJsonObject& object) {
  // A missing or non-numeric version reads as -1 and is refused.
  if (object.value(QStringLiteral("version")).toInt(-1) != kJsonVersion) return QVQtPath();
  const QJsonValue path = object.value(QStringLiteral("path"));
  if (!path.isString()) return QVQtPath();
  return QVQtPath(path.toString(), object.value(QStringLiteral("folder")).toBool(false));
}
