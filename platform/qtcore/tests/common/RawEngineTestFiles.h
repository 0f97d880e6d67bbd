// The raw engine's three camera description files from the source tree (platform/lumora/data),
// handed to the raw readers as the program's launch hands its own, for the tests that decode raws.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <QByteArray>
#include <QFile>
#include <QLatin1String>
#include <QString>

#include "QVImageFormat.h"

// QVImageFormatSetRawConfigFiles's code.
inline int SetRawEngineFiles() {
  const QString folder = QStringLiteral(ZELK_SOURCE_DIR "/platform/lumora/data/");
  CFURLRef urls[3] = {};
  const char* names[3] = {"cameras.txt", "camerasizes.txt", "isoranges.txt"};
  for (int i = 0; i < 3; ++i) {
    const QByteArray path = QFile::encodeName(folder + QLatin1String(names[i]));
    urls[i] = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.constData()),
                                                      path.size(), false);
  }
  const int result = QVImageFormatSetRawConfigFiles(urls[0], urls[1], urls[2]);
  for (CFURLRef url : urls)
    if (url) CFRelease(url);
  return result;
}
