// The raw engine's three camera description files from one folder (the source tree's
// platform/lumora/data), handed to the raw readers as the program's launch hands its own.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <QByteArray>
#include <QFile>
#include <QLatin1Char>
#include <QLatin1String>
#include <QString>

#include "QVImageFormat.h"

namespace zelktools {

// QVImageFormatSetRawConfigFiles's code.
inline int SetRawEngineFilesFrom(const QString& folder) {
  CFURLRef urls[3] = {};
  const char* names[3] = {"cameras.txt", "camerasizes.txt", "isoranges.txt"};
  for (int i = 0; i < 3; ++i) {
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(names[i]));
    urls[i] = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.constData()),
                                                      path.size(), false);
  }
  const int result = QVImageFormatSetRawConfigFiles(urls[0], urls[1], urls[2]);
  for (CFURLRef url : urls)
    if (url) CFRelease(url);
  return result;
}

}  // namespace zelktools
