// The import tests' cards: a folder with a DCIM tree of the card photos in tests/fixtures/import,
// installed as the only mounted volume.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "BRImportSourceManagerLinux.h"

namespace importcard {

inline const QStringList& Fixtures() {
  static const QStringList names{"IMG_0101.jpg", "IMG_0102.jpg", "IMG_0103.jpg"};
  return names;
}

inline QString Fixture(const QString& name) { return QStringLiteral(ZELK_SOURCE_DIR "/tests/fixtures/import/") + name; }

// root/CARD/DCIM/100TEST holding the fixtures; the card's folder.
inline QString MakeCard(const QString& root, const QString& name = QStringLiteral("CARD")) {
  const QString folder = root + "/" + name + "/DCIM/100TEST";
  QDir().mkpath(folder);
  for (const QString& fixture : Fixtures()) QFile::copy(Fixture(fixture), folder + "/" + fixture);
  return root + "/" + name;
}

inline QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace importcard
