// Video first frames over FFmpeg 5.1: a container opened under the process-wide video lock with
// its protocols and formats whitelisted, the best video stream decoded packet by packet (the
// decoder flushed at the end of the file), and the picture converted to RGB24 once.
#include "FFMpegDoc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "FFmpegLibrary.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVImageLimits.h"
#include "QVLog.h"
#include "QVRegularFile.h"

namespace {

using SwsGetContextFn = SwsContext* (*)(int, int, AVPixelFormat, int, int, AVPixelFormat, int, SwsFilter*, SwsFilter*,
                                        const double*);
using SwsScaleFn = int (*)(SwsContext*, const uint8_t* const[], const int[], int, int, uint8_t* const[], const int[]);
using SwsFreeContextFn = void (*)(SwsContext*);

bool gVideoInitialised = false;

// The process-wide video lock (the one QVImageFormatLockFFMPEG exposes), held for a scope.
struct VideoLock {
  VideoLock() { QVImageFormatLockFFMPEG(true); }
  ~VideoLock() { QVImageFormatLockFFMPEG(false); }
  VideoLock(const VideoLock&) = delete;
  VideoLock& operator=(const VideoLock&) = delete;
};

int VideoFailed(int code) {
  if (code && code != kQVResultCancelled) QV_LOG_EVENT(code);
  return code;
}

// FFmpeg's functions, bound on the first use (the first video opened).
const FFmpegLibrary::Functions* Video() { return FFmpegLibrary::Get(); }

const char* VideoTag(AVDictionary* tags, const char* key) {
  AVDictionaryEntry* entry = tags ? Video()->util.av_dict_get(tags, key, nullptr, 0) : nullptr;
  return entry ? entry->value : nullptr;
}

}  // namespace

FFMpegDoc::FFMpegDoc() { loadLibraries(); }

FFMpegDoc::~FFMpegDoc() { close(); }

// The scaler's functions once FFmpeg is bound; none while it cannot be (frames then fail).
void FFMpegDoc::loadLibraries() {
  const FFmpegLibrary::Functions* video = Video();
  if (!video) return;
  fScaleGetContext = reinterpret_cast<void*>(static_cast<SwsGetContextFn>(video->scale.sws_getContext));
  fScale = reinterpret_cast<void*>(static_cast<SwsScaleFn>(video->scale.sws_scale));
  fScaleFreeContext = reinterpret_cast<void*>(static_cast<SwsFreeContextFn>(video->scale.sws_freeContext));
}

int FFMpegDoc::init() {
  VideoLock lock;
  if (!gVideoInitialised) {
    const FFmpegLibrary::Functions* video = Video();
    if (!video) return 0;  // tried again by the next reader; its open fails meanwhile
    video->util.av_log_set_level(AV_LOG_QUIET);
    gVideoInitialised = true;
  }
  return 0;
}

void FFMpegDoc::close() {
  // A context exists only once FFmpeg was bound.
  if (fFormat) {
    VideoLock lock;
    Video()->format.avformat_close_input(&fFormat);
  }
  fFormat = nullptr;
  if (fCodec) Video()->codec.avcodec_free_context(&fCodec);
  fCodec = nullptr;
  fStream = nullptr;
  fStreamIndex = -1;
  if (fMetadata.creationDate) QVDateRelease(fMetadata.creationDate);
  fMetadata = FFMpegVideoMetadata();
}

int FFMpegDoc::open(CFURLRef url) {
  close();
  const FFmpegLibrary::Functions* video = Video();
  if (!video) return VideoFailed(kQVResultFailed);
  char* path = url ? QVFileMgrGetFileSystemRepresentationUTF8Copy(url) : nullptr;
  if (!path) return VideoFailed(kQVResultFailed);
  // The library opens the regular file checked here by its name, so a FIFO or a device put at
  // the path never reaches it.
  QVRegularFile file;
  if (int err = file.Open(path)) {
    std::free(path);
    return VideoFailed(err);
  }
  // Only local files of the movie containers: a playlist or a concatenation script under a
  // movie's name is refused before anything it names is opened.
  AVDictionary* options = nullptr;
  video->util.av_dict_set(&options, "protocol_whitelist", kProtocolWhitelist, 0);
  video->util.av_dict_set(&options, "format_whitelist", kFormatWhitelist, 0);
  video->util.av_dict_set_int(&options, "probesize", kProbeBytes, 0);
  video->util.av_dict_set_int(&options, "analyzeduration", kAnalyzeMicroseconds, 0);
  int rc = 0;
  {
    VideoLock lock;
    rc = video->format.avformat_open_input(&fFormat, file.Name(), nullptr, &options);
  }
  video->util.av_dict_free(&options);
  std::free(path);
  if (rc < 0) {
    fFormat = nullptr;
    return VideoFailed(kQVResultFailed);
  }
  {
    VideoLock lock;
    rc = video->format.avformat_find_stream_info(fFormat, nullptr);
  }
  if (rc < 0) return VideoFailed(kQVResultFailed);
  if (int err = getCodec()) return err;
  getMetadata();
  return 0;
}

int FFMpegDoc::getCodec() {
  fStreamIndex = -1;
  fStream = nullptr;
  const FFmpegLibrary::Functions* video = Video();  // bound: a container is open
  const AVCodec* decoder = nullptr;
  const int index = video->format.av_find_best_stream(fFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (index < 0 || !decoder) return VideoFailed(kQVResultFailed);
  fCodec = video->codec.avcodec_alloc_context3(decoder);
  if (!fCodec) return VideoFailed(kQVResultNotCreated);
  AVStream* stream = fFormat->streams[index];
  if (video->codec.avcodec_parameters_to_context(fCodec, stream->codecpar) < 0) return VideoFailed(kQVResultFailed);
  AVDictionary* options = nullptr;
  video->util.av_dict_set(&options, "flags2", "+export_mvs", 0);
  int rc = 0;
  {
    VideoLock lock;
    rc = video->codec.avcodec_open2(fCodec, decoder, &options);
  }
  video->util.av_dict_free(&options);
  if (rc < 0) return VideoFailed(kQVResultFailed);
  fStreamIndex = index;
  fStream = stream;
  return 0;
}

void FFMpegDoc::getMetadata() {
  if (fFormat->duration != 0 && fFormat->duration != AV_NOPTS_VALUE && fFormat->duration > 0 &&
      fFormat->duration / AV_TIME_BASE <= INT32_MAX)
    fMetadata.duration = int32_t(fFormat->duration / AV_TIME_BASE);
  fMetadata.width = fCodec->width;
  fMetadata.height = fCodec->height;
  fMetadata.creationDate = dateFromCreationTime(VideoTag(fFormat->metadata, "creation_time"));
  // The turn comes from the stream's display matrix; the "rotate" tag only where there is none.
  size_t matrixSize = 0;
  const uint8_t* matrix = Video()->format.av_stream_get_side_data(fStream, AV_PKT_DATA_DISPLAYMATRIX, &matrixSize);
  if (matrix && matrixSize >= 9 * sizeof(int32_t)) {
    int32_t values[9];
    std::memcpy(values, matrix, sizeof values);
    fMetadata.orientation = orientationFromDisplayMatrix(values);
  } else {
    fMetadata.orientation = orientationFromRotateTag(VideoTag(fStream->metadata, "rotate"));
  }
  if (const char* make = VideoTag(fFormat->metadata, "make")) copyText(fMetadata.make, make);
  if (const char* make = VideoTag(fFormat->metadata, "com.apple.quicktime.make")) copyText(fMetadata.make, make);
  if (const char* model = VideoTag(fFormat->metadata, "com.apple.quicktime.model")) copyText(fMetadata.model, model);
  if (const char* location = VideoTag(fFormat->metadata, "location")) convertLocation(location, &fMetadata);
}

void FFMpegDoc::copyText(char (&field)[256], const char* text) {
  std::snprintf(field, sizeof field, "%s", text ? text : "");
}

QVDateRef FFMpegDoc::dateFromCreationTime(const char* text) {
  if (!text || std::strlen(text) < 11 || text[10] != 'T') return nullptr;
  QVDateComponents c{};
  std::sscanf(text, "%d-%d-%dT%d:%d:%d", &c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second);
  // An all-zero record would be a valid "no date" for the core: it is no date here.
  if (c.year == 0 && c.month == 0 && c.day == 0 && c.hour == 0 && c.minute == 0 && c.second == 0) return nullptr;
  QVDateRef date = nullptr;
  if (QVDateCreate(&c, &date) != 0) return nullptr;
  return date;
}

int32_t FFMpegDoc::orientationFromRotateTag(const char* text) {
  if (!text) return 0;
  if (std::strncmp(text, "90", 2) == 0) return 6;
  if (std::strncmp(text, "180", 2) == 0) return 3;
  if (std::strncmp(text, "270", 2) == 0) return 8;
  return 0;
}

int32_t FFMpegDoc::orientationFromDisplayMatrix(const int32_t* matrix) {
  int32_t m[9];
  std::memcpy(m, matrix, sizeof m);
  // A negative determinant mirrors: the frame is flipped left to right first (the source's x
  // negated), then turned by what is left.
  const bool mirrored = double(m[0]) * m[4] - double(m[1]) * m[3] < 0;
  if (mirrored) {
    // The most negative value has no opposite: one unit less changes no angle.
    auto negated = [](int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; };
    m[0] = negated(m[0]);
    m[1] = negated(m[1]);
  }
  const FFmpegLibrary::Functions* video = Video();
  if (!video) return 0;
  const double theta = video->util.av_display_rotation_get(m);  // counter-clockwise degrees
  if (!std::isfinite(theta)) return 0;
  const int quarter = ((int(std::lround(theta / 90.0)) % 4) + 4) % 4;
  static const int32_t kTurned[4] = {0, 8, 3, 6}, kMirrored[4] = {2, 5, 4, 7};
  return mirrored ? kMirrored[quarter] : kTurned[quarter];
}

void FFMpegDoc::decimalToDMS(double value, bool isLatitude, _QVGPSCoordinate* outCoordinate, int32_t* outRef) {
  if (isLatitude)
    *outRef = value < 0 ? kFFMpegLocationSouth : kFFMpegLocationNorth;
  else
    *outRef = value < 0 ? kFFMpegLocationWest : kFFMpegLocationEast;
  const double v = std::fabs(value);
  const double degrees = std::floor(v);
  const double minutes = std::floor((v - degrees) * 60.0);
  outCoordinate->degrees = QVRational{int32_t(degrees), 1};
  outCoordinate->minutes = QVRational{int32_t(minutes), 1};
  outCoordinate->seconds = QVUtilsFloatToRational(float((v - degrees - minutes / 60.0) * 3600.0));
}

void FFMpegDoc::convertLocation(const char* text, FFMpegVideoMetadata* record) {
  if (!text) return;
  const char* at = std::strpbrk(text, "+-/");
  int tokens = 0;
  while (at && *at) {
    const char* next = std::strpbrk(at + 1, "+-/");
    const size_t length = next ? size_t(next - at) : std::strlen(at);
    if (length == 0) break;
    char token[64];
    std::snprintf(token, sizeof token, "%.*s", int(length < 63 ? length : 63), at);
    const double value = std::strtod(token, nullptr);
    // Zero values count but set nothing; values no place on earth has are passed over too.
    if (value != 0 && std::isfinite(value)) {
      if (tokens == 0 && std::fabs(value) <= 90)
        decimalToDMS(value, true, &record->latitude, &record->latitudeRef);
      else if (tokens == 1 && std::fabs(value) <= 180)
        decimalToDMS(value, false, &record->longitude, &record->longitudeRef);
      else if (tokens == 2 && std::fabs(value) < 1e7)
        record->altitude = float(value);
    }
    ++tokens;
    at = next;
  }
  if (tokens >= 2) record->hasLocation = true;
}

int FFMpegDoc::convertFrame(const AVFrame* frame, QVImageRef* outImage) {
  const int width = frame->width, height = frame->height;
  if (width <= 0 || height <= 0) return 0;
  if (int64_t(width) * height > QVImageGetPixelLimit()) return VideoFailed(kQVResultNotCreated);
  auto getContext = reinterpret_cast<SwsGetContextFn>(fScaleGetContext);
  auto scale = reinterpret_cast<SwsScaleFn>(fScale);
  auto freeContext = reinterpret_cast<SwsFreeContextFn>(fScaleFreeContext);
  SwsContext* sws = getContext(width, height, AVPixelFormat(frame->format), width, height, AV_PIX_FMT_RGB24,
                               SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws) return 0;
  const int stride = width * 3;
  // A row's worth of slack: vector code of the scaler may store whole blocks at a row's end.
  const FFmpegLibrary::Functions* video = Video();  // bound: the scaler's functions are set
  uint8_t* buffer = static_cast<uint8_t*>(video->util.av_malloc(size_t(stride) * size_t(height) + size_t(stride) + 64));
  if (!buffer) {
    freeContext(sws);
    return VideoFailed(kQVResultNotCreated);
  }
  uint8_t* planes[4] = {buffer, nullptr, nullptr, nullptr};
  const int strides[4] = {stride, 0, 0, 0};
  const int rows = scale(sws, frame->data, frame->linesize, 0, height, planes, strides);
  freeContext(sws);
  int err = 0;
  if (rows > 0) {
    QVImageRef image = nullptr;
    err = QVImageCreateWithParams2(_QVRect{0, 0, width, height}, 8, 3, 2, 0, 1, &image);
    if (!err) err = QVImageWrite(image, _QVRect{0, 0, width, rows}, 0, 2, buffer, stride);
    if (err) {
      if (image) QVImageRelease(image);
      VideoFailed(err);
    } else {
      *outImage = image;
    }
  }
  video->util.av_free(buffer);
  return err;
}

int FFMpegDoc::receiveFrames(AVFrame* frame, int32_t frameNumber, int32_t* ioIndex, QVImageRef* outImage) {
  const FFmpegLibrary::Functions* video = Video();  // bound: a decoder is open
  for (;;) {
    const int rc = video->codec.avcodec_receive_frame(fCodec, frame);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;  // more packets wanted, or drained
    if (rc < 0) return VideoFailed(kQVResultFailed);
    const bool wanted = (*ioIndex)++ == frameNumber;
    const int err = wanted ? convertFrame(frame, outImage) : 0;
    video->util.av_frame_unref(frame);
    if (wanted) return err;
  }
}

int FFMpegDoc::getFrame(int32_t frameNumber, QVImageRef* outImage) {
  if (!outImage) return VideoFailed(kQVResultBadParam);
  *outImage = nullptr;
  if (!fScaleGetContext || !fScale || !fScaleFreeContext) return VideoFailed(kQVResultInvalidRequest);
  if (!fFormat || !fCodec || fStreamIndex < 0) return VideoFailed(kQVResultFailed);
  const FFmpegLibrary::Functions* video = Video();  // bound: a container is open
  AVFrame* frame = video->util.av_frame_alloc();
  AVPacket* packet = video->codec.av_packet_alloc();
  if (!frame || !packet) {
    video->util.av_frame_free(&frame);
    video->codec.av_packet_free(&packet);
    return VideoFailed(kQVResultNotCreated);
  }
  int32_t index = 0;
  int last = 0;
  bool done = false;
  while (!done && !*outImage && index <= frameNumber) {
    if (video->format.av_read_frame(fFormat, packet) < 0) {
      // End of the file (or a read error): the decoder hands out the pictures it still holds.
      video->codec.avcodec_send_packet(fCodec, nullptr);
      const int err = receiveFrames(frame, frameNumber, &index, outImage);
      if (err) last = err;
      done = true;
      break;
    }
    if (packet->stream_index == fStreamIndex) {
      int rc = video->codec.avcodec_send_packet(fCodec, packet);
      if (rc == AVERROR(EAGAIN)) {
        // The decoder's output is full: take it, then the packet goes in.
        const int err = receiveFrames(frame, frameNumber, &index, outImage);
        if (err) last = err;
        rc = *outImage ? 0 : video->codec.avcodec_send_packet(fCodec, packet);
      }
      if (rc < 0 && rc != AVERROR_EOF) {
        last = VideoFailed(kQVResultFailed);
      } else if (!*outImage) {
        const int err = receiveFrames(frame, frameNumber, &index, outImage);
        if (err) last = err;
      }
    }
    video->codec.av_packet_unref(packet);
  }
  video->codec.av_packet_free(&packet);
  video->util.av_frame_free(&frame);
  return *outImage ? 0 : last;
}
