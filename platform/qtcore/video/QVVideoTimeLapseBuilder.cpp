// The time-lapse encoder over FFmpeg: the container and encoder set up from the settings'
// tables, RGB frames converted to the encoder's YUV, every packet written as it comes, and
// every FFmpeg failure reported.
#include "QVVideoTimeLapseBuilder.h"

#include <cstring>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FFmpegLibrary.h"
#include "QVLog.h"

namespace {
// Turns RGB frames into a movie file through FFmpeg's function tables. setup() opens container,
// encoder and file and writes the header; each frame then passes through convert() and
// saveConverted(), which sends it to the encoder and lets drain() move the finished packets into
// the file; finish() flushes the encoder and writes the trailer. The header flag guards this
// order: saving or finishing without a written header returns 1001. convert() uses only its
// arguments and a converter owned by the calling thread, so it can run beside the encoder, while
// the other steps share the builder's state and must run one after another. freeAll() is the
// common teardown for restart, close and destruction.
const FFmpegLibrary::Functions* TimeLapseVideo() { return FFmpegLibrary::Get(); }

// The encoders by name: H.264 through x264 (FFmpeg may list hardware H.264 encoders first)
// and the ProRes encoder with profiles.
const char* TimeLapseEncoderName(int32_t kind) {
  if (kind == QVVideoTimeLapseBuilder::kKindH264) return "libx264";
  if (kind == QVVideoTimeLapseBuilder::kKindProRes) return "prores_ks";
  // Null is how an unknown kind, such as 1, is turned away in hasEncoder() and setup().
  return nullptr;
}

constexpr int kTimeLapseMaxSide = 16384;
constexpr int kTimeLapseLanczos = 512;  // SWS_LANCZOS, when a frame must be resized

// One thread's RGB-to-YUV converter, kept for its next frame of the same sizes.
struct TimeLapseConverter {
  SwsContext* scaler = nullptr;
  // These describe the scaler only while it is non-null; convert() compares them to tell whether
  // the colour settings must be applied again.
  int sizes[5] = {0, 0, 0, 0, -1};  // the scaler's frame and target sizes and target format
  std::vector<uint8_t> padded;      // the frame's rows as the converter reads them
  TimeLapseConverter() = default;
  TimeLapseConverter(const TimeLapseConverter&) = delete;
  TimeLapseConverter& operator=(const TimeLapseConverter&) = delete;
  // Runs when the owning thread ends, since the converter is thread-local.
  ~TimeLapseConverter() {
    if (!scaler) return;
    if (const FFmpegLibrary::Functions* video = TimeLapseVideo()) video->scale.sws_freeContext(scaler);
  }
};

TimeLapseConverter& TimeLapseThreadConverter() {
  thread_local TimeLapseConverter converter;
  return converter;
}

// The deleter of Converted. A shared_ptr built from a null pointer with a deleter still calls that
// deleter, so the null test is needed when the frame allocation fails. av_frame_free clears only
// the local copy of the pointer.
void TimeLapseFreeFrame(AVFrame* frame) {
  if (!frame) return;
  if (const FFmpegLibrary::Functions* video = TimeLapseVideo()) video->util.av_frame_free(&frame);
}
}  // namespace

QVVideoTimeLapseBuilder::QVVideoTimeLapseBuilder(QObject* parent) : QObject(parent) {}

QVVideoTimeLapseBuilder::~QVVideoTimeLapseBuilder() { freeAll(); }

bool QVVideoTimeLapseBuilder::hasEncoder(int32_t kind) {
  const FFmpegLibrary::Functions* video = TimeLapseVideo();
  const char* name = TimeLapseEncoderName(kind);
  // The order of the tests matters: the lookup runs only with the library loaded and a name to
  // look up.
  return video && name && video->codec.avcodec_find_encoder_by_name(name) != nullptr;
}

QSize QVVideoTimeLapseBuilder::frameSize(int32_t sizeIndex) {
  switch (sizeIndex) {
    case 0:
      return QSize(1280, 720);
    case 1:
      return QSize(1920, 1080);
    case 2:
      return QSize(3840, 2160);
    case 3:
      return QSize(4096, 2304);
    default:
      return QSize();
  }
}

int QVVideoTimeLapseBuilder::frameRate(int32_t frameRateIndex) {
  switch (frameRateIndex) {
    case 0:
      return 30;
    case 1:
      return 25;
    case 2:
      return 24;
    default:
      return 0;
  }
}

void QVVideoTimeLapseBuilder::applyGain(uint8_t* pixels, size_t length, float gain) {
  if (!pixels || std::fabs(gain - 1.0f) <= 0.01f) return;
  // One table lookup per byte replaces a float multiplication and a clamp. With gain 1.2, byte 100
  // becomes 120.5 and is cut to 120, while byte 220 becomes 264.5 and is clamped to 255.
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) {
    const float value = static_cast<float>(i) * gain + 0.5f;
    table[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
  }
  for (size_t i = 0; i < length; ++i) pixels[i] = table[pixels[i]];
}

// Records, logs and maps a failure to 1003, so that callers can return its result directly;
// setup() ignores the number and returns false. The FFmpeg code is kept apart in fLastErrorCode.
int QVVideoTimeLapseBuilder::fail(int ffmpegCode, const char* what) {
  fLastErrorCode = ffmpegCode;
  char reason[AV_ERROR_MAX_STRING_SIZE] = {0};
  if (const FFmpegLibrary::Functions* video = TimeLapseVideo())
    video->util.av_strerror(ffmpegCode, reason, sizeof(reason));
  fLastError = QStringLiteral("%1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(reason));
  QVLogUTF8("Timelapse: %s (%d) for %s.\n", qPrintable(fLastError), ffmpegCode, qPrintable(fPath));
  QV_LOG_EVENT(1003);
  return 1003;
}

bool QVVideoTimeLapseBuilder::setup(const QString& path, const QVVideoTimeLapseSettings& settings) {
  // Lets one builder be set up again: a file still open from an earlier run is closed without a
  // trailer first.
  freeAll();
  fSettings = settings;
  fPath = path;
  fFrameCounter = 0;
  fPacketsWritten = 0;
  fLastError.clear();
  fLastErrorCode = 0;
  const FFmpegLibrary::Functions* video = TimeLapseVideo();
  const char* encoderName = TimeLapseEncoderName(settings.kind);
  const QSize size = frameSize(settings.sizeIndex);
  const int rate = frameRate(settings.frameRateIndex);
  if (!video || !encoderName || size.isEmpty() || rate == 0 || path.isEmpty()) {
    QV_LOG_EVENT(1001);
    return false;
  }
  // Failures are reported through their codes; FFmpeg itself stays quiet, as the video reader has it.
  video->util.av_log_set_level(AV_LOG_QUIET);
  const QByteArray file = QFile::encodeName(path);
  // The encoder name test above has already limited the kind to the two known ones, so the else
  // branch here means ProRes.
  const char* container = settings.kind == kKindH264 ? "mp4" : "mov";
  int rc = video->format.avformat_alloc_output_context2(&fOutput, nullptr, container, file.constData());
  if (rc < 0 || !fOutput) {
    fail(rc, "no output container");
    return false;
  }
  const AVCodec* encoder = video->codec.avcodec_find_encoder_by_name(encoderName);
  if (!encoder) {
    fail(AVERROR_ENCODER_NOT_FOUND, encoderName);
    return false;
  }
  fStream = video->format.avformat_new_stream(fOutput, nullptr);
  fCodec = video->codec.avcodec_alloc_context3(encoder);
  fPacket = video->codec.av_packet_alloc();
  if (!fStream || !fCodec || !fPacket) {
    fail(AVERROR(ENOMEM), "no stream");
    return false;
  }
  fWidth = size.width();
  fHeight = size.height();
  fCodec->width = fWidth;
  fCodec->height = fHeight;
  // One tick is one frame, which is why saveConverted() can use the plain frame counter as the
  // timestamp.
  fCodec->time_base = AVRational{1, rate};
  fCodec->framerate = AVRational{rate, 1};
  // A key frame at least about every half second: 15 frames at 30 per second, 12 at 25 or 24.
  fCodec->gop_size = rate / 2;
  fCodec->max_b_frames = 1;
  // The library's own default is one thread: x264 alone on one processor is the build's slowest part.
  fCodec->thread_count = std::max(0, settings.threads);
  fCodec->codec_type = AVMEDIA_TYPE_VIDEO;
  fCodec->bit_rate = 0;
  // The frames are sRGB pictures: BT.709 primaries and matrix, the sRGB curve, video range.
  fCodec->color_primaries = AVCOL_PRI_BT709;
  fCodec->color_trc = AVCOL_TRC_IEC61966_2_1;
  fCodec->colorspace = AVCOL_SPC_BT709;
  fCodec->color_range = AVCOL_RANGE_MPEG;
  fStream->time_base = fCodec->time_base;
  if (settings.kind == kKindH264) {
    fPixelFormat = AV_PIX_FMT_YUV420P;
    static const char* const kCrf[] = {"22", "27", "32"};
    // An index outside 0 to 2 is no error: x264 then keeps its own preset, tune and rate factor. A
    // lower factor means better quality and a larger file. The options must be set before
    // avcodec_open2, which reads them.
    if (settings.qualityIndex >= 0 && settings.qualityIndex <= 2) {
      video->util.av_opt_set(fCodec->priv_data, "preset", "medium", 0);
      video->util.av_opt_set(fCodec->priv_data, "tune", "film", 0);
      video->util.av_opt_set(fCodec->priv_data, "crf", kCrf[settings.qualityIndex], 0);
    }
  } else {
    fPixelFormat = AV_PIX_FMT_YUV422P10LE;
    fCodec->profile = 3;  // ProRes HQ
  }
  fCodec->pix_fmt = static_cast<AVPixelFormat>(fPixelFormat);
  // Containers with this flag keep the codec's parameter sets in their header instead of in the
  // stream. The encoder must know before it opens, because it produces that header data while
  // opening.
  if (fOutput->oformat->flags & AVFMT_GLOBALHEADER) fCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  rc = video->codec.avcodec_open2(fCodec, encoder, nullptr);
  if (rc < 0) {
    fail(rc, "the encoder did not open");
    return false;
  }
  // After opening, so that the stream carries the encoder's global header.
  rc = video->codec.avcodec_parameters_from_context(fStream->codecpar, fCodec);
  if (rc < 0) {
    fail(rc, "no stream parameters");
    return false;
  }
  // Formats flagged NOFILE do their own output and must not be given an I/O context.
  if (!(fOutput->oformat->flags & AVFMT_NOFILE)) {
    rc = video->format.avio_open2(&fOutput->pb, file.constData(), AVIO_FLAG_WRITE, nullptr, nullptr);
    if (rc < 0) {
      fail(rc, "the file did not open");
      return false;
    }
    fFileOpen = true;
  }
  // The muxer may replace the stream's time base here, so drain() reads it from the stream for
  // each packet instead of assuming one tick per frame.
  rc = video->format.avformat_write_header(fOutput, nullptr);
  if (rc < 0) {
    fail(rc, "the header was not written");
    return false;
  }
  // Set last, so a setup that failed at any earlier step leaves the builder refusing frames.
  fHeaderWritten = true;
  return true;
}

// Called after each frame sent and once more after the flush. The encoder may hold frames back, so
// one call can write no packet or several; EAGAIN (more input wanted) and EOF (flushed) are both
// normal ends.
int QVVideoTimeLapseBuilder::drain() {
  const FFmpegLibrary::Functions* video = TimeLapseVideo();
  for (;;) {
    const int rc = video->codec.avcodec_receive_packet(fCodec, fPacket);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
    if (rc < 0) return fail(rc, "the encoder failed");
    fPacket->stream_index = fStream->index;
    // Each packet lasts one frame: without it the container's edit list ends a frame early.
    if (fPacket->duration <= 0) fPacket->duration = 1;
    // Converts from frame ticks to the stream's ticks. At 30 frames per second and a stream time
    // base of 1/15360, frame 2 becomes 1024 and a duration of 1 becomes 512. An unset timestamp is
    // a marker value, not a time, and must not be scaled.
    for (int64_t* stamp : {&fPacket->pts, &fPacket->dts, &fPacket->duration})
      if (*stamp != AV_NOPTS_VALUE) *stamp = video->util.av_rescale_q(*stamp, fCodec->time_base, fStream->time_base);
    // Takes the packet's data over, also when it fails.
    const int written = video->format.av_interleaved_write_frame(fOutput, fPacket);
    if (written < 0) return fail(written, "the frame was not written");
    ++fPacketsWritten;
  }
}

int QVVideoTimeLapseBuilder::convert(QVSaveFrame& frame, const Target& target, Converted& out) {
  // Cleared first, so every failure below leaves the caller with an empty result rather than an
  // earlier frame.
  out.reset();
  // A default Target has size 0 and format -1, so converting for a builder that was never set up
  // ends here with 1005.
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.width > kTimeLapseMaxSide ||
      frame.height > kTimeLapseMaxSide || target.width <= 0 || target.height <= 0 || target.pixelFormat < 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const FFmpegLibrary::Functions* video = TimeLapseVideo();
  if (!video) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  const size_t rowBytes = static_cast<size_t>(frame.width) * 3;
  // The caller's pixels change here, before the steps that can still fail. Converting the same
  // frame again with the same gain would brighten or darken it twice.
  applyGain(frame.pixels, rowBytes * static_cast<size_t>(frame.height), frame.gain);
  TimeLapseConverter& converter = TimeLapseThreadConverter();
  const bool sameSize = frame.width == target.width && frame.height == target.height;
  const int sizes[5] = {frame.width, frame.height, target.width, target.height, target.pixelFormat};
  // Must be worked out before the next call, which may free the old scaler and return a new one.
  // After a failed call the scaler is null, so stale sizes are never taken for a match.
  const bool sameScaler = converter.scaler && std::equal(sizes, sizes + 5, converter.sizes);
  // Returns the thread's scaler unchanged when the parameters match, otherwise frees it and makes
  // another. At equal size only the chroma planes are reduced, so bilinear with accurate rounding
  // does; a real resize uses Lanczos.
  converter.scaler = video->scale.sws_getCachedContext(
      converter.scaler, frame.width, frame.height, AV_PIX_FMT_RGB24, target.width, target.height,
      static_cast<AVPixelFormat>(target.pixelFormat), sameSize ? SWS_BILINEAR | SWS_ACCURATE_RND : kTimeLapseLanczos,
      nullptr, nullptr, nullptr);
  if (!converter.scaler) {
    QVLogUTF8("Timelapse: No colour conversion from %dx%d.\n", frame.width, frame.height);
    QV_LOG_EVENT(1003);
    return 1003;
  }
  if (!sameScaler) {
    std::copy(sizes, sizes + 5, converter.sizes);
    // RGB in, the BT.709 matrix into video range out.
    const int* bt709 = video->scale.sws_getCoefficients(SWS_CS_ITU709);
    // The 1 marks the source as full range and the first 0 the output as video range. Brightness 0
    // and 1 << 16, which is 1.0 in 16.16 fixed point, for contrast and saturation leave the
    // picture's values otherwise unchanged.
    video->scale.sws_setColorspaceDetails(converter.scaler, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  }
  Converted converted(video->util.av_frame_alloc(), &TimeLapseFreeFrame);
  if (!converted) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  // av_frame_get_buffer sizes the planes from these three fields, so they must be set before it.
  converted->width = target.width;
  converted->height = target.height;
  converted->format = target.pixelFormat;
  // Reference-counted planes: the encoder takes the frame over without a copy.
  if (video->util.av_frame_get_buffer(converted.get(), 32) < 0) {
    QVLogUTF8("Timelapse: No frame buffer of %dx%d.\n", target.width, target.height);
    QV_LOG_EVENT(1003);
    return 1003;
  }
  // The converter's vector loops read whole blocks past a row's and the picture's last byte: it
  // reads from rows of a stride of 32 with 64 bytes more behind them, never from the caller's
  // tightly packed pixels.
  const size_t paddedRow = (rowBytes + 31) & ~size_t(31);
  // Row sizes round up to a multiple of 32: a width of 1366 has 4098 bytes a row and a stride of
  // 4128, while 1280 has 3840 and needs no padding. The vector keeps its capacity, so later frames
  // of the same size allocate nothing.
  converter.padded.resize(paddedRow * static_cast<size_t>(frame.height) + 64);
  for (int y = 0; y < frame.height; ++y)
    std::memcpy(converter.padded.data() + paddedRow * size_t(y), frame.pixels + rowBytes * size_t(y), rowBytes);
  const uint8_t* source[4] = {converter.padded.data(), nullptr, nullptr, nullptr};
  const int stride[4] = {static_cast<int>(paddedRow), 0, 0, 0};
  video->scale.sws_scale(converter.scaler, source, stride, 0, frame.height, converted->data, converted->linesize);
  out = std::move(converted);
  return 0;
}

int QVVideoTimeLapseBuilder::saveImageProc(QVSaveFrame& frame) {
  if (!fHeaderWritten) {
    QV_LOG_EVENT(1001);
    return 1001;
  }
  Converted converted;
  if (const int rc = convert(frame, target(), converted)) {
    // convert() is static and cannot set lastError(), so its 1003 gets a general reason here. A
    // 1005 is passed on and leaves lastError() as it was.
    if (rc == 1003) return fail(AVERROR(EINVAL), "no colour conversion");
    return rc;
  }
  return saveConverted(converted);
}

int QVVideoTimeLapseBuilder::saveConverted(const Converted& frame) {
  if (!fHeaderWritten) {
    QV_LOG_EVENT(1001);
    return 1001;
  }
  // The encoder was opened for one size and format, so a frame converted for another builder's
  // target is refused with 1005.
  if (!frame || frame->width != fWidth || frame->height != fHeight || frame->format != fPixelFormat) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const FFmpegLibrary::Functions* video = TimeLapseVideo();
  // Stamped here, not in convert(), because conversions may finish in any order: the order of
  // these calls is the order of the movie. The counter moves on only once the encoder has accepted
  // the frame, so a refused one leaves no gap.
  frame->pts = fFrameCounter;
  const int rc = video->codec.avcodec_send_frame(fCodec, frame.get());
  if (rc < 0) return fail(rc, "the encoder refused the frame");
  ++fFrameCounter;
  // Emptying the encoder after every frame keeps its output from filling up, which would make it
  // refuse the next one with EAGAIN.
  return drain();
}

int QVVideoTimeLapseBuilder::finish() {
  if (!fHeaderWritten) {
    QV_LOG_EVENT(1001);
    return 1001;
  }
  const FFmpegLibrary::Functions* video = TimeLapseVideo();
  // A null frame tells the encoder that no more input follows, and it releases the frames it held
  // back. EOF means it was told so before, as when finish() is called again after a failed drain,
  // and is accepted.
  int rc = video->codec.avcodec_send_frame(fCodec, nullptr);
  if (rc < 0 && rc != AVERROR_EOF) return fail(rc, "the encoder did not end");
  rc = drain();
  if (rc != 0) return rc;
  const int trailer = video->format.av_write_trailer(fOutput);
  // Cleared before the result is examined, so that a second finish() returns 1001 rather than
  // writing another trailer.
  fHeaderWritten = false;
  if (trailer < 0) return fail(trailer, "the trailer was not written");
  // A full disk may show only when the last buffered bytes go out.
  if (fFileOpen) {
    // Read before avio_closep, which frees the I/O context and sets pb to null.
    const int flushError = fOutput->pb ? fOutput->pb->error : 0;
    video->format.avio_closep(&fOutput->pb);
    fFileOpen = false;
    if (flushError < 0) return fail(flushError, "the file was not written");
  }
  // The counters and the target's size stay readable after this; setup() resets the counters.
  freeAll();
  return 0;
}

void QVVideoTimeLapseBuilder::close() { freeAll(); }

// May be called repeatedly and on a half-built state, since each pointer is null after its
// release. The file is closed first because its I/O context is reached through fOutput. The stream
// belongs to fOutput and is freed with it, so its pointer is only cleared.
void QVVideoTimeLapseBuilder::freeAll() {
  const FFmpegLibrary::Functions* video = TimeLapseVideo();
  if (!video) return;
  if (fFileOpen && fOutput) video->format.avio_closep(&fOutput->pb);
  fFileOpen = false;
  fHeaderWritten = false;
  if (fOutput) video->format.avformat_free_context(fOutput);
  fOutput = nullptr;
  fStream = nullptr;
  if (fCodec) video->codec.avcodec_free_context(&fCodec);
  if (fPacket) video->codec.av_packet_free(&fPacket);
}
