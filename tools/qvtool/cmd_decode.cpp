// qvtool decode: reads image files through the document framework's image-format interface
// and writes their composites as PPM, PGM or PAM; with --size, through the preview read.
#include <cstdint>
#include <cstdio>
#include <string>

#include "DocumentFiles.h"
#include "ImageCommands.h"
#include "NetpbmRows.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVToolCommands.h"

namespace {

// "WxH" with both sides 1 to 65535.
bool ParseSize(const std::string& text, _QVSize& size) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int64_t w = 0, h = 0;
  if (!qvtool::ParseInt(text.substr(0, x), 1, 65535, w) || !qvtool::ParseInt(text.substr(x + 1), 1, 65535, h))
    return false;
  size = _QVSize{static_cast<int32_t>(w), static_cast<int32_t>(h)};
  return true;
}

// Decodes one file to its output; 0, or 1 after the message. A file read with damage still
// has its pixels written, and counts as failed. A reader that streams hands its rows straight to
// the output as it decodes them (no whole image is held); the others' documents are written
// from their image afterwards.
int DecodeOne(const qvtool::Invocation& call, const _QVSize& size, const std::string& in, const std::string& outPath) {
  const std::string prefix = call.prefix();
  CFURLRef url = qvtool::CreateFileURL(in);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetLoad16Bit(options, call.flag("--16") ? 1 : 0);
  QVImageFormatOptionsSetAddTransparency(options, call.flag("--alpha") ? 1 : 0);
  if (call.flag("--memory")) QVImageFormatOptionsSetDataSourceType(options, kQVImageDataSourceMemory);
  if (call.given("--orientation"))
    QVImageFormatOptionsSetOrientation(options, static_cast<QVMetaDataOrientation>(call.integer("--orientation")));
  qvtool::NetpbmRows streamed(outPath);
  if (!call.flag("--memory")) QVImageFormatOptionsSetRowSink(options, &qvtool::NetpbmRows::TakeBand, &streamed);
  QVDocRef doc = nullptr;
  int err;
  if (call.given("--size")) {
    QVImageFormatOptionsSetPreviewTypes(options, kQVPreviewRequestedSize);
    QVImageFormatOptionsSetRequestedPreviewSize(options, size);
    err = QVImageFormatGetPreviews2(url, options, nullptr, &doc);
    if (!err && !doc) err = kQVDocErrNoReaderOrDocument;
  } else {
    // The pixels written are the document's composite: a layered file's flattened image is read
    // alone, its layers are not needed.
    QVImageFormatOptionsSetCompositeOnly(options, 1);
    err = QVImageFormatCreateDocFromFile(url, nullptr, options, &doc);
  }
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  if (err) {
    if (doc) QVDocRelease(doc);
    if (!streamed.error().empty())
      std::fprintf(stderr, "%s%s\n", prefix.c_str(), streamed.error().c_str());
    else
      std::fprintf(stderr, "%scannot read %s: %s\n", prefix.c_str(), in.c_str(), qvtool::ResultText(err).c_str());
    return 1;
  }
  std::string error;
  const bool written =
      streamed.begun() ? streamed.commit(error) : qvtool::WriteDocumentPixels(doc, outPath, error);
  const int32_t damage = QVDocGetReadDamage(doc);
  QVDocRelease(doc);
  if (!written) {
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.c_str());
    return 1;
  }
  if (damage != 0) {
    std::fprintf(stderr, "%s%s is damaged (%d): what could be read was written\n", prefix.c_str(), in.c_str(), damage);
    return 1;
  }
  return 0;
}

// Each IN OUT pair in turn; a file that fails does not stop the others.
int Decode(const qvtool::Invocation& call) {
  const auto pairs = call.argPairs();
  _QVSize size{0, 0};
  if (call.given("--size") && !ParseSize(call.text("--size"), size))
    throw qvtool::UsageError("--size takes WIDTHxHEIGHT, each 1 to 65535");
  int status = 0;
  for (const auto& [in, out] : pairs)
    if (DecodeOne(call, size, in, out) != 0) status = 1;
  return status;
}

}  // namespace

QVTOOL_COMMAND(
    "decode", "IN OUT [IN OUT ...]",
    "Reads the image file IN as a document and writes its composite (for a layered file the flattened "
    "image it stores) to OUT as PPM (colour), PGM (gray) "
    "or, for a name ending in .pam, PAM with its alpha channel; each further pair likewise, one "
    "failing pair not stopping the others (the exit status is then 1). A damaged file read as far as it goes "
    "has its pixels written and counts as failing. JPEG, PNG and TIFF rows go to OUT as they are decoded, "
    "unless the image is turned after them (the others are read whole, paged past the memory budget).\nWith --size the preview read decodes "
    "at the smallest size that still covers WIDTHxHEIGHT.",
    {{"--size", qvtool::OptionKind::kText, "WxH", "decode for a preview of this size", nullptr},
     {"--16", qvtool::OptionKind::kFlag, nullptr, "read as 16 bits per sample", nullptr},
     {"--alpha", qvtool::OptionKind::kFlag, nullptr, "ask for a transparency plane where the reader offers one",
      nullptr},
     {"--memory", qvtool::OptionKind::kFlag, nullptr,
      "read the whole image into memory, not streaming its rows to OUT nor paging it", nullptr},
     {"--orientation", qvtool::OptionKind::kInt, "N", "the EXIF orientation (1-8) to show the image in", nullptr, 0,
      8}},
    2, SIZE_MAX, Decode);
