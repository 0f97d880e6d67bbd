// The video first-frame reader: opens a video file with FFmpeg (local files of the usual movie
// containers only), reads the container's metadata and decodes frames of the video stream to RGB.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVDate.h"
#include "QVImage.h"
#include "QVUtilsValues.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;

enum FFMpegLocationRef : int32_t {
  kFFMpegLocationNorth = 1,
  kFFMpegLocationSouth = 2,
  kFFMpegLocationEast = 3,
  kFFMpegLocationWest = 4
};

struct FFMpegVideoMetadata {
  int32_t width = 0;  // the codec's frame size, not turned
  int32_t height = 0;
  int32_t duration = 0;              // whole seconds; 0 when the container gives none
  QVDateRef creationDate = nullptr;  // owned; null when absent
  int32_t orientation = 0;           // EXIF code; 0 when the stream is not turned
  char make[256] = {};
  char model[256] = {};
  bool hasLocation = false;
  _QVGPSCoordinate latitude{};
  int32_t latitudeRef = 0;
  _QVGPSCoordinate longitude{};
  int32_t longitudeRef = 0;
  float altitude = 0;  // metres
};

class FFMpegDoc : public CBaseCore {
 public:
  // What the container may be: FFmpeg opens nothing but local files of these formats.
  static constexpr const char* kProtocolWhitelist = "file";
  static constexpr const char* kFormatWhitelist = "mov,mp4,m4a,3gp,3g2,mj2,avi,mpeg,mpegts";
  static constexpr int64_t kProbeBytes = 5000000;
  static constexpr int64_t kAnalyzeMicroseconds = 5000000;

  FFMpegDoc();
  ~FFMpegDoc() override;

  // Marks the libraries initialised (once per process, under the lock); 0.
  static int init();
  // Opens the container and the video decoder and reads the metadata; 1003 when any fails.
  int open(CFURLRef url);
  // The frame `frameNumber` (counted from 0 as the decoder hands frames out) as a new 8-bit RGB
  // image, or null when the stream has fewer frames; 1002 for a frame beyond the pixel limit.
  int getFrame(int32_t frameNumber, QVImageRef* outImage);
  void close();
  void loadLibraries();
  void unloadLibraries() {}

  const FFMpegVideoMetadata& metadata() const { return fMetadata; }

  // ---- the metadata rules, on their own ----
  // An ISO 6709 text ("+37.7749-122.4194+010.000/") into location fields of the record.
  static void convertLocation(const char* text, FFMpegVideoMetadata* record);
  static void decimalToDMS(double value, bool isLatitude, _QVGPSCoordinate* outCoordinate, int32_t* outRef);
  // "90", "180", "270" (first two characters compared) → 6, 3, 8; else 0.
  static int32_t orientationFromRotateTag(const char* text);
  // The EXIF code of a display matrix (nine 32-bit values); mirrored matrices give 2, 4, 5, 7.
  static int32_t orientationFromDisplayMatrix(const int32_t* matrix);
  // "2021-06-01T12:30:45.000000Z": a new date; null without "T" at the eleventh place.
  static QVDateRef dateFromCreationTime(const char* text);
  // Copies at most 255 characters and a terminating zero.
  static void copyText(char (&field)[256], const char* text);

 private:
  int getCodec();
  void getMetadata();
  // Receives every frame the decoder has ready; the wanted one becomes *outImage.
  int receiveFrames(AVFrame* frame, int32_t frameNumber, int32_t* ioIndex, QVImageRef* outImage);
  int convertFrame(const AVFrame* frame, QVImageRef* outImage);

  AVFormatContext* fFormat = nullptr;
  AVCodecContext* fCodec = nullptr;
  AVStream* fStream = nullptr;
  int fStreamIndex = -1;
  FFMpegVideoMetadata fMetadata;
  void* fScaleGetContext = nullptr;
  void* fScale = nullptr;
  void* fScaleFreeContext = nullptr;
};
