// qvtool resize: resamples a binary PGM/PPM/PAM image through the blitter C interface, the source
// mapped from its file and the result blitted and written a band of rows at a time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "ImageCommands.h"
#include "PamIO.h"
#include "PamWriter.h"
#include "QVAccelerate.h"
#include "QVBlitter.h"
#include "QVToolCommands.h"

namespace {

using qvtool::Filter;

// The largest band of result rows held at once: a sixteenth of the image budget (the result is
// never held whole; a band at least a row).
constexpr size_t kBandBytes = size_t(qvtool::kImageMemoryBudget / 16);

// Lanczos3 leaves the switch and is returned at the end, so every path returns a value. With no
// default label, a compiler can still warn when a new filter isn't handled.
QVAccelerateBlitMode BlitMode(Filter filter) {
  switch (filter) {
    case Filter::kNearest:
      return kQVAccelerateBlitModeNearest;
    case Filter::kLinear:
      return kQVAccelerateBlitModeLinear;
    case Filter::kCubic:
      return kQVAccelerateBlitModeCubic;
    case Filter::kLanczos3:
      break;
  }
  return kQVAccelerateBlitModeLanczos3;
}

// The source is checked and the blitter, the buffer and the writer are made in that order, then
// one band after another is blitted and written. From the blitter's creation on, each exit has to
// release it.
int Resize(const qvtool::Invocation& call) {
  const std::string prefix = call.prefix();
  // 1 << 20 is 1048576, so both sides fit the 32-bit casts below. The lower limit of 1 also
  // matters later, where the band height is clamped between 1 and dh.
  const int64_t kMaxSide = 1 << 20;
  const int32_t dw = static_cast<int32_t>(call.intArg(2, "WIDTH", 1, kMaxSide));
  const int32_t dh = static_cast<int32_t>(call.intArg(3, "HEIGHT", 1, kMaxSide));
  const std::string filterName = call.text("--filter");
  const QVAccelerateBlitMode mode = BlitMode(qvtool::FilterFromName(filterName));
  const int32_t threads = qvtool::ThreadCount(call);

  qvtool::PamImage in;
  std::string error;
  if (!qvtool::ReadPam(call.arg(0), qvtool::PamAccess::kReadOnly, in, error)) {
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.c_str());
    return 1;
  }
  // Bits per sample: 1 byte gives 8, 2 bytes give 16. The blitter is asked about this exact
  // combination of mode, channels and depth before anything is allocated for the result.
  const uint32_t depth = static_cast<uint32_t>(in.bytesPerSample * 8);
  if (!QVBlitterSupported(mode, static_cast<uint32_t>(in.channels), depth)) {
    std::fprintf(stderr, "%sno %s resampling for %d channel(s) of %u bits\n", prefix.c_str(), filterName.c_str(),
                 in.channels, depth);
    return 1;
  }
  // This image only describes the result, for its row size and for the writer's header. No pixels
  // are allocated for it; the rows live in the band buffer.
  qvtool::PamImage out;
  out.width = dw;
  out.height = dh;
  out.channels = in.channels;
  out.bytesPerSample = in.bytesPerSample;
  out.maxval = in.maxval;
  out.tupleType = in.tupleType;
  // The result goes out a band of rows at a time through one buffer: a band of at most
  // kBandBytes (whole rows, at least one), never the whole result.
  const size_t rowBytes = out.rowBytes();
  // Whole rows that fit the band, by integer division. If kBandBytes were 1000000, rows of 30000
  // bytes would give 33; a result of 20 rows would lower that to 20, and a single row larger than
  // kBandBytes would still give 1.
  const int32_t bandRows = static_cast<int32_t>(std::clamp<size_t>(kBandBytes / rowBytes, 1, size_t(dh)));
  std::string why;
  // The pixel limit applies to the whole result, but the memory test counts just one band plus the
  // source pixels, since that is all this command holds. Whichever test refuses first supplies the
  // text in why.
  if (!qvtool::WithinPixelLimit(dw, dh, why) || !qvtool::FitsInMemory(rowBytes * size_t(bandRows) + in.pixelBytes(), why)) {
    std::fprintf(stderr, "%sa %d x %d result of %d channel(s) of %u bits %s\n", prefix.c_str(), dw, dh, in.channels,
                 depth, why.c_str());
    return 1;
  }
  QVAccelerateInit();
  QVAccelerateSetBlitThreads(threads);
  QVBlitterRef blitter = nullptr;
  // The blitter is given the full source and the full result, not a band. Each band below is then
  // a part of one and the same mapping, so the bands join up without a change of scale or
  // position.
  int err = QVBlitterCreate({0, 0, in.width, in.height}, {0, 0, dw, dh}, static_cast<uint32_t>(in.channels), depth,
                            mode, &blitter);
  if (err != 0) {
    std::fprintf(stderr, "%scannot make the resampler: %s\n", prefix.c_str(), qvtool::ResultText(err).c_str());
    return 1;
  }
  std::vector<uint8_t> band;
  try {
    // The exception is caught here because the blitter is a plain reference that has to be
    // released by hand; letting it pass would skip that.
    band.resize(rowBytes * size_t(bandRows));
  } catch (const std::bad_alloc&) {
    QVBlitterRelease(blitter);
    std::fprintf(stderr, "%sno memory for a band of %d rows\n", prefix.c_str(), bandRows);
    return 1;
  }
  qvtool::PamWriter writer;
  // The output is begun only after the checks, the blitter and the buffer have succeeded, so a
  // request refused earlier never gets as far as OUT.
  if (!writer.begin(call.arg(1), out, qvtool::IsPamPath(call.arg(1)), error)) {
    QVBlitterRelease(blitter);
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.c_str());
    return 1;
  }
  double ms = 0;
  // The last band may be shorter: 100 rows in bands of 32 start at 0, 32, 64 and 96, and the last
  // has 4 rows. An error from the blitter ends the loop and is reported after it.
  for (int32_t y = 0; y < dh && err == 0; y += bandRows) {
    const _QVRect rect = {0, y, dw, std::min(bandRows, dh - y)};
    _QVRect core, region;
    const auto start = std::chrono::steady_clock::now();
    // Asks which source pixels this band needs. Both rectangles are handed back to the blit, and
    // region is the one that fixes where the source pointer starts.
    err = QVBlitterGetSourceROI(blitter, rect, &core, &region);
    if (err == 0) {
      // Address of region's top left pixel. With rows of 600 bytes, 3 channels and 2 bytes per
      // sample, a region at x 10, y 5 starts at 5 * 600 + 10 * 3 * 2 = 3060 bytes.
      const uint8_t* src = in.pixels + static_cast<size_t>(region.y) * in.rowBytes() +
                           static_cast<size_t>(region.x) * in.channels * in.bytesPerSample;
      // The destination pointer is the start of the buffer for every band, so it stands for the
      // first row of rect and not for row 0 of the result. The source stride stays that of the
      // full image, as region is a window into it.
      err = QVBlitterBlit(blitter, src, static_cast<uint32_t>(in.rowBytes()), core, region, band.data(),
                          static_cast<uint32_t>(rowBytes), rect);
    }
    // The clock stops before the write, so --time reports resampling without the output. Source
    // pages that the mapping loads during the blit are included.
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Only rect.height rows are written; after a short last band the rest of the buffer still
    // holds rows from the band before.
    if (err == 0 && !writer.write(band.data(), rowBytes * size_t(rect.height), error)) {
      QVBlitterRelease(blitter);
      std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.c_str());
      return 1;
    }
  }
  QVBlitterRelease(blitter);
  if (err != 0) {
    std::fprintf(stderr, "%sresampling failed: %s\n", prefix.c_str(), qvtool::ResultText(err).c_str());
    return 1;
  }
  if (call.flag("--time")) std::fprintf(stderr, "%s%.2f ms\n", prefix.c_str(), ms);
  // Reached only when every band was blitted and written; each failure above returns without
  // committing.
  if (!writer.commit(error)) {
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// The filter list comes from the same library names that FilterFromName reads, with lanczos3 as
// the default, so Resize always has a filter name to look up.
QVTOOL_COMMAND("resize", "IN OUT WIDTH HEIGHT",
               "Resamples a binary PGM, PPM or PAM image (8 or 16 bits, 1 to 4 channels) to WIDTH x HEIGHT pixels "
               "and writes it to OUT a band of rows at a time (the result is never held whole).\nOUT keeps the P7 "
               "form when its name ends in .pam. Sides may be 1 to 1048576 pixels; a result beyond the core's image "
               "limit is refused.",
               {{"--filter", qvtool::OptionKind::kChoice, "NAME", "resampling filter", "lanczos3", 0, 0,
                 qvtool::kFilterNames},
                qvtool::ThreadsOption(),
                {"--time", qvtool::OptionKind::kFlag, nullptr, "print the resampling time to standard error", nullptr}},
               4, 4, Resize);
