// The raw engine's camera descriptions handed over as the application hands them at its start, for
// tests that open raws (the metadata and embedded-preview readers look the camera up in them).
#pragma once

#include <CoreFoundation/CFURL.h>
#include <gtest/gtest.h>

#include <QByteArray>

#include "QVImageFormat.h"

namespace rawenginetest {

// The files of the source tree (test binaries are built with ZELK_SOURCE_DIR).
#ifdef ZELK_SOURCE_DIR
inline void UseRawEngineFiles() {
  CFURLRef urls[3] = {};
  const char* names[3] = {"cameras.txt", "camerasizes.txt", "isoranges.txt"};
  for (int i = 0; i < 3; ++i) {
    const QByteArray path = QByteArray(ZELK_SOURCE_DIR "/platform/lumora/data/") + names[i];
    urls[i] = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.constData()),
                                                      CFIndex(path.size()), false);
  }
  EXPECT_EQ(QVImageFormatSetRawConfigFiles(urls[0], urls[1], urls[2]), 0);
  for (CFURLRef url : urls) CFRelease(url);
}
#endif

}  // namespace rawenginetest
