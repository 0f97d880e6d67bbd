// Image files read and written through the document framework for qvtool's decode and
// convert commands: file URLs from paths, and a document's pixels written as Netpbm.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <string>

#include "QVDocumentTypes.h"

namespace qvtool {

// A new file URL for a path (relative paths against the working folder).
CFURLRef CreateFileURL(const std::string& path);

// Hands the raw engine its description files from a folder ("cameras.txt", "camerasizes.txt",
// "isoranges.txt"); the image-format interface's code.
int SetRawEngineFiles(const std::string& folder);

// Whether the path names a Netpbm file by its extension (.ppm, .pgm, .pnm, .pam).
bool IsNetpbmPath(const std::string& path);

// A new one-layer document (sRGB, or gray without a profile, 8 or 16 bits, alpha from a P7 file's fourth or second
// channel) of a P5, P6 or P7 file, samples below a full maxval scaled to the full range. Null with
// the reason in error.
QVDocRef CreateDocumentFromNetpbm(const std::string& path, std::string& error);

// Writes the document's composite (else its first layer's image, else its best preview) to a
// PPM, PGM or PAM file: colour channels only, plus alpha for a ".pam" file; 16-bit samples
// when the image has them. false with the reason in error.
bool WriteDocumentPixels(QVDocRef doc, const std::string& path, std::string& error);

}  // namespace qvtool
