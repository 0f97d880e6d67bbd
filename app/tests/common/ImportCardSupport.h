// The import tests' cards: a folder with a DCIM tree of the fixtures' JPEGs, installed as the
// only mounted volume.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "BRImportSourceManagerLinux.h"

namespace importcard {

inline const QStringList& Fixtures() {
  static const QStringList names{"Canon.jpg", "Nikon.jpg", "Olympus.jpg"};
  return names;
}

inline QString Fixture(const QString& name) { return QStringLiteral(ZELK_TESTDATA_DIR "/exiftool-images/") + name; }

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
