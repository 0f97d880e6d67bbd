// qvtool raw: reads a camera raw file through the image-format interface with the raw reader
// asked for (or the factory's choice), or builds the raw engine's proxy, and prints as JSON the
// reader that served it, the bounds, orientations, profile and what the document keeps.
#include <CoreFoundation/CFString.h>

#include <cstdio>
#include <string>

#include "DocumentFiles.h"
#include "ImageCommands.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVDocRawData.h"
#include "QVImageFormat.h"
#include "QVMetaData.h"
#include "QVToolCommands.h"

namespace {

// A standard profile code as its four letters, "none" or "other".
std::string ProfileText(QVColorProfileRef profile) {
  // A null profile counts as code 0, so a document without a colour profile prints "none" instead
  // of passing null to the getter. Code 1 is the one nonzero value that isn't read as letters.
  const uint32_t code = profile ? static_cast<uint32_t>(QVColorProfileGetStandard(profile)) : 0;
  if (code == 0) return "none";
  if (code == 1) return "other";
  // The code is unpacked from its highest byte down: 0x73524742 gives 0x73, 0x52, 0x47, 0x42,
  // which is "sRGB". The closing 0 ends the string for the conversion to std::string.
  const char text[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
  return text;
}

// Wrong options throw before any reference is created, so those exits have nothing to release.
// Later failures print to standard error and return 1, and the JSON is printed last, so standard
// output stays empty unless the whole run succeeded.
int RunRaw(const qvtool::Invocation& call) {
  const std::string prefix = call.prefix();
  if (!call.flag("--json")) throw qvtool::UsageError("--json is the only output form");
  // Both numbers must be read for sscanf to return 2: "640x480" passes, "640" gives 1 and is
  // refused. The limits then keep zero and negative sides out of the requested size.
  int32_t proxyWidth = 0, proxyHeight = 0;
  if (call.given("--proxy") && (std::sscanf(call.text("--proxy").c_str(), "%dx%d", &proxyWidth, &proxyHeight) != 2 ||
                                proxyWidth < 1 || proxyHeight < 1 || proxyWidth > 65535 || proxyHeight > 65535))
    throw qvtool::UsageError("--proxy takes WIDTHxHEIGHT, each 1 to 65535");
  // The folder is set before either way of reading the file, whatever --impl says, and a failure
  // here ends the run early. The option has a default, so there is text to pass even when --engine
  // isn't given.
  if (int err = qvtool::SetRawEngineFiles(call.text("--engine"))) {
    std::fprintf(stderr, "%sthe raw engine's files: %s\n", prefix.c_str(), qvtool::ResultText(err).c_str());
    return 1;
  }
  CFURLRef url = qvtool::CreateFileURL(call.arg(0));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  // The option table limits --impl to 0 to 3, which bounds the number before this cast.
  QVImageFormatOptionsSetImplementation(options, static_cast<QVImageFormatImplementation>(call.integer("--impl")));
  QVImageFormatOptionsSetLoadGPUData(options, call.flag("--gpu"));
  QVImageFormatOptionsSetDataSourceType(options, kQVImageDataSourceMemory);
  QVImageFormatOptionsSetThreadCount(options, qvtool::ThreadCount(call));
  QVDocRef doc = nullptr;
  int err;
  if (call.given("--proxy")) {
    // Only the proxy branch sets preview types and a size; the other branch loads the document
    // with the options common to both. Either way the result arrives in doc, so everything below
    // serves both.
    QVImageFormatOptionsSetPreviewTypes(options, kQVPreviewRawProxy | kQVPreviewRequestedSize);
    QVImageFormatOptionsSetRequestedPreviewSize(options, _QVSize{proxyWidth, proxyHeight});
    err = QVImageFormatGetPreviews2(url, options, nullptr, &doc);
    // The preview call can report success and still leave doc null. That is turned into an error
    // here, because the code below uses doc without another check.
    if (!err && !doc) err = kQVDocErrNoReaderOrDocument;
  } else {
    err = QVImageFormatCreateDocFromFile(url, nullptr, options, &doc);
  }
  // The implementation is read back from the same options object after the read, which is how the
  // reader that served the file becomes known when 0 left the choice to the factory. It has to
  // happen before the options are released.
  const QVImageFormatImplementation implementation = QVImageFormatOptionsGetImplementation(options);
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  if (err) {
    std::fprintf(stderr, "%scannot read %s: %s\n", prefix.c_str(), call.arg(0).c_str(),
                 qvtool::ResultText(err).c_str());
    return 1;
  }
  // The pixels go out before the JSON, so a failed write returns 1 without having printed a
  // result. This exit has to release doc itself.
  if (call.given("--out")) {
    std::string error;
    if (!qvtool::WriteDocumentPixels(doc, call.text("--out"), error)) {
      std::fprintf(stderr, "%s%s: %s\n", prefix.c_str(), call.text("--out").c_str(), error.c_str());
      QVDocRelease(doc);
      return 1;
    }
  }
  QVMetaDataRef metaData = QVDocGetMetaData(doc);
  // The values start at 0 and the getters' results aren't checked, so a field that a getter leaves
  // untouched prints as 0. The same holds for the scale factor below.
  QVMetaDataOrientation orientation = 0, camera = 0;
  QVMetaDataGetOrientation(metaData, &orientation);
  QVMetaDataGetCameraOrientation(metaData, &camera);
  float factor = 0;
  QVMetaDataGet35mmScaleFactor(metaData, &factor);
  // A document that keeps no raw data leaves raw null: the JSON then says "rawData": false and
  // "fullFrame": [0, 0].
  QVDocRawDataRef raw = nullptr;
  QVDocGetRawData(doc, &raw);
  _QVSize frame{0, 0};
  if (raw) QVDocRawDataGetFullFrameSize(raw, &frame);
  // Without an intermediate preview the proxy size prints as [0, 0], so the key is present in
  // either case.
  QVImageRef preview = QVDocGetIntermediatePreview(doc);
  const _QVRect proxy = preview ? QVImageGetBounds(preview) : _QVRect{0, 0, 0, 0};
  const _QVRect bounds = QVDocGetBounds(doc);
  std::printf(
      "{\"implementation\": %d, \"width\": %d, \"height\": %d, \"depth\": %d, \"layers\": %d, \"profile\": \"%s\", "
      "\"orientation\": %d, \"cameraOrientation\": %d, \"scaleFactor35mm\": %g, \"rawData\": %s, "
      "\"fullFrame\": [%d, %d], \"proxy\": [%d, %d]}\n",
      int(implementation), bounds.width, bounds.height, QVDocGetDepth(doc), QVDocGetLayerCount(doc),
      ProfileText(QVDocGetColorProfile(doc)).c_str(), int(orientation), int(camera), double(factor),
      raw ? "true" : "false", frame.width, frame.height, proxy.width, proxy.height);
  // The metadata, raw data and preview were fetched from doc and aren't released here, so doc goes
  // last, after the final use of them.
  QVDocRelease(doc);
  return 0;
}

}  // namespace

// The two 1s before the handler are the least and greatest number of plain arguments: exactly one
// FILE, which is why RunRaw reads arg(0) without a check.
QVTOOL_COMMAND("raw", "FILE --json",
               "Reads the camera raw file FILE through the raw reader asked for (--impl: 0 the factory's choice, 1 "
               "LibRaw, 3 the raw engine) or, with --proxy, builds the raw engine's proxy of that size, and prints "
               "the implementation that served it, the bounds, orientations, colour profile and what the document "
               "keeps as JSON; with --out, also writes the pixels.",
               {{"--json", qvtool::OptionKind::kFlag, nullptr, "print JSON (the only form)", nullptr},
                {"--impl", qvtool::OptionKind::kInt, "N", "raw reader wanted", "0", 0, 3},
                {"--gpu", qvtool::OptionKind::kFlag, nullptr, "keep the raw engine's data for the graphics processor",
                 nullptr},
                {"--proxy", qvtool::OptionKind::kText, "WxH", "build the raw engine's proxy of this size", nullptr},
                {"--engine", qvtool::OptionKind::kText, "DIR", "folder of the raw engine's description files",
                 ZELK_LUMORA_DATA_DIR},
                qvtool::ThreadsOption("1"),
                {"--out", qvtool::OptionKind::kText, "FILE", "also write the pixels as PPM, PGM or PAM", nullptr}},
               1, 1, RunRaw);
