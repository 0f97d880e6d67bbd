// qvtool previews FILE: the embedded previews of a camera raw file through the preview read
// (--json: the slots filled and a metadata summary), the blocks the extractor finds before
// decoding (--locate), or one block's bytes written verbatim (--extract KIND OUT).
#include <CoreFoundation/CoreFoundation.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DocumentFiles.h"
#include "JsonText.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVImageFormatPreviewBlocks.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVToolCommands.h"
#include "QVUtilsString.h"

namespace {

// A CFString as JSON text: null when there is none.
std::string JsonText(CFStringRef text) { return text ? qvtool::JsonQuoted(qvtool::Utf8Text(text)) : "null"; }

// Turns a string into JSON text and releases it, so it takes only references the caller owns, such
// as the results of the Copy getters. A borrowed string would be released once too often.
std::string Owned(CFStringRef text) {
  std::string out = JsonText(text);
  if (text) CFRelease(text);
  return out;
}

// The extraction's diagnostic lines, shown on standard error while a log level is set.
void PreviewLogLine(void*, CFStringRef line) {
  const std::string text = QVUtilsCFStringToStdString(line);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// Holds the located blocks for one scope and frees them at its end, also when a UsageError passes
// through. Pointers into items are valid only while this object lives, and it must not be copied,
// since both copies would free the same array.
struct Blocks {
  QVPreviewBlock* items = nullptr;
  size_t count = 0;
  int result = 0;
  explicit Blocks(CFURLRef url) { result = QVImageFormatLocatePreviews(url, &items, &count); }
  ~Blocks() { QVImageFormatFreePreviewBlocks(items); }
};

// The JSON object is closed even when locating failed, with the code in "result" and also in the
// exit status. The printed index is the number that --extract accepts as KIND.
int PrintLocate(CFURLRef url) {
  Blocks blocks(url);
  std::printf("{\"result\": %d, \"blocks\": [", blocks.result);
  for (size_t i = 0; i < blocks.count; ++i) {
    const QVPreviewBlock& b = blocks.items[i];
    std::printf("%s\n  {\"index\": %zu, \"directory\": \"%s\", \"tag\": %u, \"offset\": %" PRIu64
                ", \"length\": %" PRIu64 ", \"jpeg\": %s}",
                i ? "," : "", i, b.directory, b.tag, b.offset, b.length, b.jpeg ? "true" : "false");
  }
  std::printf("]}\n");
  return blocks.result == 0 ? 0 : 1;
}

// Writes `length` bytes from `offset` of the file at `path` to `out`: copied inside the kernel,
// page cache to page cache, where the two files allow it; else read and written through one
// buffer (a pipe, another file system). A file that ends before the block is a failure.
bool CopyBlock(const std::string& path, uint64_t offset, uint64_t length, const std::string& out) {
  // off_t is signed, so the end of the block must fit as well as its start. Subtracting from the
  // limit avoids a sum that could wrap: with offset INT64_MAX - 10, a length of 11 is refused.
  if (offset > uint64_t(INT64_MAX) || length > uint64_t(INT64_MAX) - offset) return false;
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // Writing over the raw file itself would empty it before a byte is read.
  struct stat source {
  }, target{};
  // Compares device and inode rather than names, so a symbolic or hard link to the raw file is
  // caught too. A failing stat usually means that OUT does not exist yet, and the open below
  // decides.
  if (::fstat(in, &source) != 0 ||
      (::stat(out.c_str(), &target) == 0 && source.st_dev == target.st_dev && source.st_ino == target.st_ino)) {
    ::close(in);
    return false;
  }
  // O_TRUNC empties an existing file at once, so this open has to stay after the comparison above.
  const int dst = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (dst < 0) {
    ::close(in);
    return false;
  }
  off_t from = off_t(offset);
  // Counts the bytes still to copy. A length of 0 skips the loop and leaves an empty output file,
  // which counts as success.
  uint64_t left = length;
  bool ok = true, kernelCopy = true;
  std::unique_ptr<char[]> buffer;
  constexpr size_t kBufferBytes = size_t{1} << 20;
  while (ok && left > 0) {
    // The minimum is taken in 64 bits before the cast. A block of 2.5 GiB needs at least three
    // rounds, and more when a call copies less than it was asked to.
    const size_t chunk = size_t(std::min<uint64_t>(left, uint64_t{1} << 30));
    if (kernelCopy) {
      // The call advances from itself. The null output offset makes it use and advance the
      // position of dst, so if the buffer path takes over, write continues right where the kernel
      // copy stopped.
      const ssize_t n = ::copy_file_range(in, &from, dst, nullptr, chunk, 0);
      if (n > 0) {
        left -= uint64_t(n);
      } else if (n == 0) {
        ok = false;  // the file ends before the block does
      } else if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        kernelCopy = false;  // a failed call copied nothing: the rest goes through the buffer
      } else if (errno != EINTR) {
        // An interrupted call (EINTR) changes nothing and is simply tried again by the next round.
        ok = false;
      }
      continue;
    }
    // Allocated once, and only if the kernel copy turned out not to be possible.
    if (!buffer) buffer.reset(new char[kBufferBytes]);
    // pread leaves the file position of in alone, so from has to be advanced by hand after the
    // chunk is written.
    const ssize_t n = ::pread(in, buffer.get(), std::min(chunk, kBufferBytes), from);
    if (n < 0 && errno == EINTR) continue;
    // Zero means that the file ended while bytes were still due, so it fails like a read error.
    if (n <= 0) {
      ok = false;
      break;
    }
    // write may take fewer bytes than offered. If 1000 were read and 600 written, the next round
    // offers the 400 that remain.
    for (ssize_t written = 0; ok && written < n;) {
      const ssize_t w = ::write(dst, buffer.get() + written, size_t(n - written));
      if (w > 0) {
        written += w;
      } else if (!(w < 0 && errno == EINTR)) {
        // A write that returns 0 also ends the copy; repeating it could loop without progress.
        ok = false;
      }
    }
    from += n;
    left -= uint64_t(n);
  }
  ::close(in);
  // Some file systems report a failed write only at close, so its result counts towards success.
  if (::close(dst) != 0) ok = false;
  return ok;
}

// KIND: "full" (the longest JPEG block), "thumbnail" (the shortest) or a block's index.
int ExtractBlock(const qvtool::Invocation& call, const std::string& path, CFURLRef url, const std::string& kind,
                 const std::string& out) {
  Blocks blocks(url);
  const QVPreviewBlock* chosen = nullptr;
  // Separates two failures below. An index still negative means that KIND was no usable number, a
  // usage error; a number past the last block, such as 7 with five blocks, is reported as a block
  // the file does not have.
  int64_t index = -1;
  if (kind == "full" || kind == "thumbnail") {
    for (size_t i = 0; i < blocks.count; ++i) {
      const QVPreviewBlock& b = blocks.items[i];
      // The named kinds consider JPEG blocks only, while a numeric index may pick a block of
      // either sort.
      if (!b.jpeg) continue;
      // The comparison is strict, so the first of equal blocks wins. With JPEG lengths 4000, 900
      // and 900, full picks the first block and thumbnail the second.
      if (!chosen || (kind == "full" ? b.length > chosen->length : b.length < chosen->length)) chosen = &b;
    }
  } else if (qvtool::ParseInt(kind, 0, INT32_MAX, index) && size_t(index) < blocks.count) {
    chosen = &blocks.items[index];
  } else if (index < 0) {
    throw qvtool::UsageError("KIND is full, thumbnail or a block index");
  }
  if (!chosen) {
    std::fprintf(stderr, "%sno %s block in the file\n", call.prefix().c_str(), kind.c_str());
    return 1;
  }
  const bool ok = CopyBlock(path, chosen->offset, chosen->length, out);
  if (!ok) std::fprintf(stderr, "%scannot copy the block to %s\n", call.prefix().c_str(), out.c_str());
  return ok ? 0 : 1;
}

// An empty slot prints nothing and leaves first alone, so the comma depends on what was printed
// before: with no intermediate preview, "full" directly follows "thumbnail" with one comma between
// them.
void PrintSlot(const char* name, QVImageRef image, bool* first) {
  if (!image) return;
  std::printf("%s\"%s\": {\"width\": %d, \"height\": %d}", *first ? "" : ", ", name, QVImageGetWidth(image),
              QVImageGetHeight(image));
  *first = false;
}

// Prints one JSON line whatever the result code is. Slots and metadata appear only as far as a
// document came back.
int PrintPreviews(const qvtool::Invocation& call, CFURLRef url) {
  int64_t kinds = kQVPreviewAny;
  if (call.given("--kinds")) {
    const std::string text = call.text("--kinds");
    char* end = nullptr;
    // Base 0 accepts hexadecimal and decimal, so "0x008" and "8" both give 8. Trailing text is
    // caught through end, and empty text parses as 0, which the range check refuses.
    kinds = std::strtoll(text.c_str(), &end, 0);
    if (!end || *end || kinds <= 0 || kinds > 0xFFFF) throw qvtool::UsageError("--kinds takes a number such as 0x008");
  }
  _QVSize size{0, 0};
  if (call.given("--size")) {
    int w = 0, h = 0;
    char tail = 0;
    // The extra %c detects trailing text: "160x120" converts two items and passes, "160x120px"
    // converts three and is refused.
    if (std::sscanf(call.text("--size").c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0)
      throw qvtool::UsageError("--size takes WIDTHxHEIGHT");
    size = _QVSize{w, h};
  }
  QVDocRef doc = nullptr;
  // A given size was checked to be positive, so a width of 0 can only mean that --size was absent,
  // and null is passed.
  int result = QVImageFormatGetPreviews(url, int32_t(kinds), size.width ? &size : nullptr, nullptr, &doc);
  std::printf("{\"result\": %d, \"slots\": {", result);
  bool first = true;
  if (doc) {
    PrintSlot("thumbnail", QVDocGetThumbnail(doc), &first);
    PrintSlot("intermediate", QVDocGetIntermediatePreview(doc), &first);
    PrintSlot("full", QVDocGetFullSizePreview(doc), &first);
  }
  std::printf("}");
  QVMetaDataRef meta = doc ? QVDocGetMetaData(doc) : nullptr;
  if (meta) {
    const _QVRect bounds = QVDocGetBounds(doc);
    QVMetaDataOrientation orientation = 0, camera = 0;
    QVMetaDataGetOrientation(meta, &orientation);
    QVMetaDataGetCameraOrientation(meta, &camera);
    int32_t iso = 0;
    const bool haveIso = QVMetaDataGetISO(meta, &iso);
    QVRational exposure{0, 0};
    // The zero denominator is ruled out here because the value is divided below; 1/250 prints as
    // 0.004.
    const bool haveExposure = QVMetaDataGetShutterSpeed(meta, &exposure) && exposure.denominator != 0;
    std::printf(", \"width\": %d, \"height\": %d, \"orientation\": %d, \"cameraOrientation\": %d", bounds.width,
                bounds.height, int(orientation), int(camera));
    // The capture date the extractor found (a video's creation time included): the date a user sorts by.
    QVDateRef captured = QVMetaDataGetDateTimeCopy(meta);
    std::printf(", \"captureDate\": %s", qvtool::JsonDate(captured).c_str());
    if (captured) QVDateRelease(captured);
    // The temporary strings from Owned live until the end of the whole printf call, so their c_str
    // pointers hold while it formats.
    std::printf(", \"make\": %s, \"model\": %s, \"serial\": %s", Owned(QVMetaDataGetMakeCopy(meta)).c_str(),
                Owned(QVMetaDataGetModelCopy(meta)).c_str(), Owned(QVMetaDataGetCameraSerialNumberCopy(meta)).c_str());
    std::printf(", \"lensMake\": %s, \"lensModel\": %s, \"lensID\": %s", Owned(QVMetaDataGetLensMakeCopy(meta)).c_str(),
                Owned(QVMetaDataGetLensModelCopy(meta)).c_str(), Owned(QVMetaDataGetLensIDCopy(meta)).c_str());
    // ISO and exposure are left out when unknown, unlike the strings above, which print null.
    if (haveIso) std::printf(", \"iso\": %d", int(iso));
    if (haveExposure) std::printf(", \"exposure\": %.9g", double(exposure.numerator) / exposure.denominator);
  }
  std::printf("}\n");
  // Released last, because meta and the preview images were borrowed from the document and are not
  // released here.
  if (doc) QVDocRelease(doc);
  return result == 0 ? 0 : 1;
}

int RunPreviews(const qvtool::Invocation& call) {
  const bool locate = call.flag("--locate");
  const bool extract = call.given("--extract");
  // The sum is 1 only when exactly one mode was chosen, so both none and two are refused.
  if (int(locate) + int(extract) + int(call.flag("--json")) != 1)
    throw qvtool::UsageError("give one of --json, --locate and --extract KIND OUT");
  const bool outDir = call.given("--out-dir");
  if (outDir && !extract) throw qvtool::UsageError("--out-dir goes with --extract");
  if (extract && !outDir && call.args().size() != 2) throw qvtool::UsageError("--extract KIND OUT: one FILE and OUT");
  // Done once, before the loop, so every file is read with the same engine files.
  if (int err = qvtool::SetRawEngineFiles(call.text("--engine-data"))) {
    std::fprintf(stderr, "%sthe raw engine's description files in %s cannot be used (%d)\n", call.prefix().c_str(),
                 call.text("--engine-data").c_str(), err);
    return 1;
  }
  const int32_t level = int32_t(call.integer("--log-level"));
  QVImageFormatSetLogLevel(level);
  // At level 0 there is no sink, and the steps that add and remove it are skipped.
  QVLoggerRef sink = level > 0 ? QVLoggerCreate() : nullptr;
  if (sink) {
    const QVLoggerProcs procs{PreviewLogLine, nullptr, nullptr};
    QVLoggerSetProcs(sink, &procs, nullptr);
    QVLogAddLogger(sink);
  }
  // Several files are read in one process: --json prints one line each, --locate one object each
  // (in the files' order), --extract with --out-dir writes each block to DIR/NAME.jpg.
  int rc = 0;
  // Without --out-dir the second operand of --extract is OUT and not a file to read, so the loop
  // stops after the first.
  const size_t files = extract && !outDir ? 1 : call.args().size();
  for (size_t i = 0; i < files; ++i) {
    const std::string& path = call.arg(i);
    CFURLRef url = qvtool::CreateFileURL(path);
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
    // path. With DIR "out", "shots/a.nef" is written to "out/a.nef.jpg".
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const std::string out = outDir ? call.text("--out-dir") + "/" + name + ".jpg" : extract ? call.arg(1) : "";
    const int one = locate    ? PrintLocate(url)
                    : extract ? ExtractBlock(call, path, url, call.text("--extract"), out)
                              : PrintPreviews(call, url);
    // Later files still run after a failure, and a later success does not clear the status.
    if (one) rc = one;
    CFRelease(url);
  }
  if (sink) {
    // The sink leaves the log before its reference is dropped, the reverse of the order in which
    // it was set up.
    QVLogRemoveLogger(sink);
    QVLoggerRelease(sink);
  }
  return rc;
}

// --extract takes KIND as its value, while OUT is an ordinary operand. The operand limits here are
// therefore wide, and RunPreviews checks the exact count for that form.
QVTOOL_COMMAND("previews",
               "FILE... --json [--kinds 0xN] [--size WxH]\nFILE... --locate\nFILE --extract KIND OUT\n"
               "FILE... --extract KIND --out-dir DIR",
               "Reads the embedded previews of a camera raw file without decoding its raw data. --json prints the "
               "preview slots filled (thumbnail, intermediate, full) with their sizes, the orientation applied, the "
               "document size, a metadata summary (the capture date among it) and the result code. --locate lists "
               "every block the file's extractor finds (directory, tag, offset, length) before anything is decoded, a "
               "JPEG block only where the file holds a JPEG there (a placeholder of a few bytes is no preview). "
               "--extract writes one "
               "located block's bytes verbatim to OUT: KIND is full (the longest JPEG), thumbnail (the shortest) "
               "or a block index from --locate.",
               {{"--json", qvtool::OptionKind::kFlag, nullptr, "print the slots and metadata as JSON", nullptr},
                {"--locate", qvtool::OptionKind::kFlag, nullptr, "list the blocks found, as JSON", nullptr},
                {"--extract", qvtool::OptionKind::kText, "KIND", "write a block's bytes to OUT", nullptr},
                {"--kinds", qvtool::OptionKind::kText, "0xN", "the wanted preview kinds", "0x001"},
                {"--size", qvtool::OptionKind::kText, "WxH", "the requested preview size", nullptr},
                {"--out-dir", qvtool::OptionKind::kText, "DIR",
                 "with --extract: every operand is a FILE, written to DIR/NAME.jpg", nullptr},
                {"--log-level", qvtool::OptionKind::kInt, "N", "the extraction's log level; lines go to standard error",
                 "0", 0, 3},
                {"--engine-data", qvtool::OptionKind::kText, "DIR", "the raw engine's description files",
                 ZELK_LUMORA_DATA_DIR}},
               1, SIZE_MAX, RunPreviews);

}  // namespace
