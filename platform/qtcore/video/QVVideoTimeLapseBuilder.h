// The time-lapse movie encoder: 8-bit RGB frames in, an MP4 file with H.264 (x264) or a
// QuickTime file with ProRes out, at one of four frame sizes and three frame rates.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <memory>

#include <cstddef>
#include <cstdint>

#include "QVSaveFrame.h"
#include "QVVideoTimeLapseSettings.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

class QVVideoTimeLapseBuilder : public QObject {
  Q_OBJECT

 public:
  static constexpr int32_t kKindH264 = 0;
  static constexpr int32_t kKindProRes = 2;

  explicit QVVideoTimeLapseBuilder(QObject* parent = nullptr);
  ~QVVideoTimeLapseBuilder() override;

  // Whether this machine's FFmpeg carries the encoder of a kind (x264 for H.264, the ProRes
  // encoder for ProRes): a kind without one is not offered.
  static bool hasEncoder(int32_t kind);
  // The frame size of a size index, the rate of a frame-rate index (empty, 0 outside the tables).
  static QSize frameSize(int32_t sizeIndex);
  static int frameRate(int32_t frameRateIndex);
  // Every byte of `length` bytes replaced by byte x gain + 0.5, clamped to 0..255; bytes are
  // left alone when the gain is within 0.01 of 1.
  static void applyGain(uint8_t* pixels, size_t length, float gain);

  // A frame already in the encoder's pixel format and size (see convert()).
  using Converted = std::shared_ptr<AVFrame>;
  // What a conversion needs of an open encoder, copied: a conversion running late on another
  // thread reads nothing of the encoder itself.
  struct Target {
    int width = 0;
    int height = 0;
    int pixelFormat = -1;
  };

  // Opens the file and the encoder and writes the container's header: false on any failure
  // (logged), leaving what was made for close().
  bool setup(const QString& path, const QVVideoTimeLapseSettings& settings);
  // The size and pixel format frames are converted into; empty before setup().
  Target target() const { return Target{fWidth, fHeight, fPixelFormat}; }
  // Applies the frame's gain in place, then converts it into the target's pixel format (the BT.709
  // matrix, video range), resampled when its size differs. Runs on any thread, many at once: each
  // thread keeps a converter of its own. 0, 1005 for a frame without pixels or size, 1003 when
  // FFmpeg gave no converter or buffer.
  static int convert(QVSaveFrame& frame, const Target& target, Converted& out);
  // Encodes one frame on the calling thread and writes every packet the encoder has ready:
  // 0, 1005 for a frame without pixels or size, 1003 when the encoder or the file refused it
  // (the FFmpeg reason in lastError()).
  int saveImageProc(QVSaveFrame& frame);
  // The same for a frame convert() made for this encoder's target, so that the conversions of
  // many frames run beside the encoder.
  int saveConverted(const Converted& frame);
  // Drains the encoder, writes the trailer and closes the file: 0 or 1003 (lastError()).
  int finish();
  // Closes the file without a trailer and frees the encoder; also after a failed setup.
  void close();

  int framesEncoded() const { return fFrameCounter; }
  int packetsWritten() const { return fPacketsWritten; }
  // The FFmpeg reason of the last failure (empty: none) and its FFmpeg code (negative errno).
  QString lastError() const { return fLastError; }
  int lastErrorCode() const { return fLastErrorCode; }

 private:
  // Writes every packet the encoder has ready (until it asks for more input or ends).
  int drain();
  int fail(int ffmpegCode, const char* what);
  void freeAll();

  int fWidth = 0;
  int fHeight = 0;
  int fFrameCounter = 0;
  int fPacketsWritten = 0;
  AVFormatContext* fOutput = nullptr;
  AVStream* fStream = nullptr;
  AVCodecContext* fCodec = nullptr;
  AVPacket* fPacket = nullptr;
  bool fFileOpen = false;
  bool fHeaderWritten = false;
  QString fPath;
  QVVideoTimeLapseSettings fSettings;
  int fPixelFormat = -1;
  QString fLastError;
  int fLastErrorCode = 0;
};
