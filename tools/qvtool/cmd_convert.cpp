// qvtool convert: reads image files (and PPM, PGM, PAM) as documents and saves each in the format
// of its output file's extension through the document framework's image-format interface.
#include <cstdint>
#include <cstdio>
#include <string>

#include "DocumentFiles.h"
#include "ImageCommands.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVToolCommands.h"

namespace {

// The writer's compression for --compression: 0 lets the writer choose (a TIFF is written
// uncompressed).
QVImageFormatCompressType CompressionFromName(const std::string& name) {
  if (name == "none") return 0;
  if (name == "lzw") return kQVImageFormatCompressLZW;
  if (name == "deflate") return kQVImageFormatCompressZIP;
  // The option is declared as text, not as a choice, so the table lets any word through and this
  // is where a wrong one is caught.
  throw qvtool::UsageError("--compression takes none, lzw or deflate");
}

// Converts one file; 0, or 1 after the message.
int ConvertOne(const qvtool::Invocation& call, QVImageFormatCompressType compression, const std::string& inPath,
               const std::string& outPath) {
  const std::string prefix = call.prefix();
  CFURLRef in = qvtool::CreateFileURL(inPath);
  CFURLRef out = qvtool::CreateFileURL(outPath);
  // Only the output's extension decides the format. It is looked up before reading, so an unknown
  // extension costs no decoding.
  const QVImageFormatType type = QVImageFormatGetTypeFromPath(out);
  // Orientation is set only when given: the option has no default, and asking for its value
  // without one throws UsageError.
  QVImageFormatOptionsRef readOptions = QVImageFormatOptionsCreate();
  if (call.given("--orientation"))
    QVImageFormatOptionsSetOrientation(readOptions, static_cast<QVMetaDataOrientation>(call.integer("--orientation")));
  QVImageFormatOptionsRef writeOptions = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetJpegQuality(writeOptions, static_cast<int32_t>(call.integer("--quality")));
  QVImageFormatOptionsSetNoMetaData(writeOptions, call.flag("--no-metadata") ? 1 : 0);
  QVImageFormatOptionsSetCompressType(writeOptions, compression);

  // Starts as failed; only the last branch of the chain below, reached after a successful save,
  // turns it to 0.
  int status = 1;
  QVDocRef doc = nullptr;
  int readErr = 0;
  std::string netpbmError;
  // Netpbm input has a reader of its own, which reports failure as a null document and a text
  // instead of a code. readOptions and --proxy apply to the other reader only.
  const bool netpbm = qvtool::IsNetpbmPath(inPath);
  if (type != kQVImageFormatUnknown && netpbm) {
    doc = qvtool::CreateDocumentFromNetpbm(inPath, netpbmError);
  } else if (type != kQVImageFormatUnknown) {
    readErr = QVImageFormatCreateDocFromFile(in, nullptr, readOptions, &doc);
    // The proxy is asked for on the document, after a successful read and before the save that is
    // to use it.
    if (readErr == 0 && call.flag("--proxy")) QVDocSetScaledProxy(doc, true);
  }
  // This test has to come first: with an unknown type nothing was read, so doc is null while
  // readErr is still 0, and the chain would otherwise run on to the save.
  if (type == kQVImageFormatUnknown) {
    std::fprintf(stderr, "%sno image format has the extension of %s\n", prefix.c_str(), outPath.c_str());
  } else if (netpbm && !doc) {
    std::fprintf(stderr, "%scannot read %s: %s\n", prefix.c_str(), inPath.c_str(), netpbmError.c_str());
  } else if (readErr) {
    std::fprintf(stderr, "%scannot read %s: %s\n", prefix.c_str(), inPath.c_str(), qvtool::ResultText(readErr).c_str());
  } else if (int saveErr = QVImageFormatSaveDoc(out, type, writeOptions, doc, nullptr)) {
    std::fprintf(stderr, "%scannot write %s: %s\n", prefix.c_str(), outPath.c_str(),
                 qvtool::ResultText(saveErr).c_str());
  } else {
    status = 0;
  }
  // Every branch comes through here, so each reference is released once whatever failed; doc is
  // null when there was nothing to read or the read gave no document.
  if (doc) QVDocRelease(doc);
  QVImageFormatOptionsRelease(readOptions);
  QVImageFormatOptionsRelease(writeOptions);
  CFRelease(in);
  CFRelease(out);
  return status;
}

// Each IN OUT pair in turn; a file that fails does not stop the others.
int Convert(const qvtool::Invocation& call) {
  // An odd number of operands throws here, before any file is touched: three pass the table's
  // minimum of two but do not form pairs.
  const auto pairs = call.argPairs();
  if (call.given("--engine")) {
    // Set once for all pairs, before the first read. A failure ends the command with no pair
    // converted, unlike a failure in a single pair.
    if (int err = qvtool::SetRawEngineFiles(call.text("--engine"))) {
      std::fprintf(stderr, "%sthe raw engine's files: %s\n", call.prefix().c_str(), qvtool::ResultText(err).c_str());
      return 1;
    }
  }
  // Read ahead of the loop so that a wrong name stops the command before the first output is
  // written.
  const QVImageFormatCompressType compression = CompressionFromName(call.text("--compression"));
  // One failure is enough to keep this at 1: with three pairs and the second failing, the first
  // and third are still written.
  int status = 0;
  for (const auto& [in, out] : pairs)
    if (ConvertOne(call, compression, in, out) != 0) status = 1;
  return status;
}

}  // namespace

// SIZE_MAX leaves the number of pairs open; the table checks only that there are at least two
// operands.
QVTOOL_COMMAND("convert", "IN OUT [IN OUT ...]",
               "Reads the image file IN (any format the image-format interface reads, or PPM, PGM or PAM) as a "
               "document and saves it to OUT in the format its extension names "
               "(.jpg, .tif, .png ...). OUT is replaced only once the new file is complete. Each further pair "
               "likewise, one failing pair not stopping the others (the exit status is then 1).",
               {{"--quality", qvtool::OptionKind::kInt, "N", "JPEG quality", "100", 0, 100},
                {"--compression", qvtool::OptionKind::kText, "NAME", "TIFF compression: none, lzw or deflate", "none"},
                {"--no-metadata", qvtool::OptionKind::kFlag, nullptr, "write no metadata", nullptr},
                {"--proxy", qvtool::OptionKind::kFlag, nullptr,
                 "save as a scaled-down proxy (a layered photo document's layers as JPEG 2000)", nullptr},
                {"--orientation", qvtool::OptionKind::kInt, "N",
                 "take the input as stored in this EXIF orientation (1 to 8) and write it upright", nullptr, 1, 8},
                {"--engine", qvtool::OptionKind::kText, "DIR",
                 "folder of the raw engine's description files, for raw input", nullptr}},
               2, SIZE_MAX, Convert);
