// The layers tests' helper: a core document written as a PSD into a folder and read back, as a
// layered file goes to disk and returns.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "QVDoc.h"
#include "QVImageFormat.h"

namespace stacklayerstest {

// The document written to DIR/NAME as a PSD and read again (one reference for the caller); null
// when either step fails.
inline QVDocRef WrittenAndRead(QVDocRef doc, const QString& dir, const QString& name) {
  const QByteArray path = QFile::encodeName(QDir(dir).filePath(name));
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.constData()),
                                                         path.size(), false);
  QVDocRef read = nullptr;
  if (QVImageFormatSaveDoc(url, kQVImageFormatPSD, nullptr, doc, nullptr) != 0 ||
      QVImageFormatCreateDocFromFile(url, nullptr, nullptr, &read) != 0)
    read = nullptr;
  CFRelease(url);
  return read;
}

}  // namespace stacklayerstest
