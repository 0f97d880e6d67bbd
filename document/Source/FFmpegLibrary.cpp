// FFmpeg's run-time binding through the codec loader, one library and table at a time.
#include "FFmpegLibrary.h"

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswscale/version.h>
}

#include <iterator>
#include <vector>

#include "CodecLibrary.h"

namespace {
#define QV_FFMPEG_NAME(name) #name,
constexpr const char* kFFmpegUtilNames[] = {QV_FFMPEG_UTIL_FUNCTIONS(QV_FFMPEG_NAME)};
constexpr const char* kFFmpegFormatNames[] = {QV_FFMPEG_FORMAT_FUNCTIONS(QV_FFMPEG_NAME)};
constexpr const char* kFFmpegCodecNames[] = {QV_FFMPEG_CODEC_FUNCTIONS(QV_FFMPEG_NAME)};
constexpr const char* kFFmpegScaleNames[] = {QV_FFMPEG_SCALE_FUNCTIONS(QV_FFMPEG_NAME)};
#undef QV_FFMPEG_NAME

// One pointer per name: the tables are filled by copying the bound functions in order.
static_assert(sizeof(FFmpegLibrary::Util) == sizeof(void*) * std::size(kFFmpegUtilNames));
static_assert(sizeof(FFmpegLibrary::Format) == sizeof(void*) * std::size(kFFmpegFormatNames));
static_assert(sizeof(FFmpegLibrary::Codec) == sizeof(void*) * std::size(kFFmpegCodecNames));
static_assert(sizeof(FFmpegLibrary::Scale) == sizeof(void*) * std::size(kFFmpegScaleNames));

// The sonames of the majors whose headers the framework was built with.
const char* const kFFmpegUtilSoname = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
const char* const kFFmpegFormatSoname = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
const char* const kFFmpegCodecSoname = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
const char* const kFFmpegScaleSoname = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

template <typename Table, size_t Count>
int BindFFmpegTable(const char* soname, const char* const (&names)[Count], Table* table) {
  static CodecLibrary library(soname, false, CodecLibrary::Retry::kUntilBound,
                              std::vector<const char*>(std::begin(names), std::end(names)));
  return library.BindTable(table, Count);
}
}  // namespace

namespace FFmpegLibrary {
const Functions* Get() {
  static Functions functions{};
  // Each table type has a library of its own (the function template's static).
  if (BindFFmpegTable(kFFmpegUtilSoname, kFFmpegUtilNames, &functions.util) ||
      BindFFmpegTable(kFFmpegFormatSoname, kFFmpegFormatNames, &functions.format) ||
      BindFFmpegTable(kFFmpegCodecSoname, kFFmpegCodecNames, &functions.codec) ||
      BindFFmpegTable(kFFmpegScaleSoname, kFFmpegScaleNames, &functions.scale))
    return nullptr;
  return &functions;
}
}  // namespace FFmpegLibrary
