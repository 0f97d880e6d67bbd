// One LibRaw decoding session of the engine: a file or bytes opened under the engine's
// rules (the camera must be listed, one open at a time), rendered with the engine's output
// settings into 16-bit images, and the sensor samples of the visible frame.
#pragma once

#include <CoreFoundation/CFData.h>
#include <libraw/libraw.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "QVImage.h"
#include "QVLumora.h"
#include "QVLumoraLibRawCall.h"
#include "QVLumoraRawBounds.h"
#include "QVProgress.h"

// LibRaw changes the process's time zone while it reads a file's dates: opens run one at a time.
std::mutex& LumoraLibRawOpenLock();

// LibRaw's result as the engine's code: cancelled 1007, input and output errors 13, a file
// LibRaw cannot read 1068 (the caller fails over), memory 1002, anything else 1003.
int LumoraLibRawCode(int result);
// Runs one call into LibRaw (answering a LibRaw result) and gives the engine's code: nothing it
// throws goes further.
template <class F>
int LumoraLibRawCall(F&& call) noexcept {
  return LumoraLibRawCode(QVLumoraLibRawCall(std::forward<F>(call)));
}

class LumoraRawSession {
 public:
  explicit LumoraRawSession(QVProgressRef progress);
  ~LumoraRawSession();
  LumoraRawSession(const LumoraRawSession&) = delete;
  LumoraRawSession& operator=(const LumoraRawSession&) = delete;

  // Opens a file or bytes (which must outlive the session). 1068 when LibRaw cannot open it or
  // the camera is not in the engine's list (or the engine is not set up); 1002 without memory.
  int OpenFile(const std::string& path);
  int OpenBytes(const void* bytes, size_t size);
  // Opens any file LibRaw reads, listed camera or not, for the scene-referred decode (the
  // develop renderer has no other reader to fail over to). 1068 when LibRaw cannot open it.
  int OpenFileForScene(const std::string& path);
  // After an open: 0 when the file can hold the sensor it claims, 1004 when it names no place
  // for the sensor data or too few bytes follow that place (a file of previews only).
  int CheckSensorData() const;

  // The decodes below first check the file's own fields against what LibRaw will ask
  // (QVLumoraCheckRawFields): 1004 for a sensor the file is far too short to hold, 1002 for
  // buffers beyond the address space left.
  // Decodes the sensor data and renders it: camera white balance, ProPhoto primaries, gamma
  // 2.2 without toe, 16 bits, as stored (never turned); half size when asked. The result is a
  // 16-bit RGB memory image with an opaque alpha channel when asked.
  int Render(bool halfSize, bool addTransparency, QVImageRef* outImage);

  // The camera-referred decode (after OpenFileForScene): black subtracted, the as-shot
  // multipliers applied with the smallest 1 and raw white at 65535 (where every clipped
  // channel ends), no highlight recovery, no brightening, no colour matrix, no curve, never
  // turned; AHD at full size or LibRaw's half size. A new 16-bit three-channel paged image,
  // and the frame and camera colour in info. 1002 when the frame passes the pixel limit
  // (checked before anything is unpacked). removeHotPixels: a Bayer mosaic's hot sites are
  // mended first (LumoraHotPixels.h).
  int RenderScene(bool halfSize, bool removeHotPixels, QVImageRef* outImage, QVLumoraSceneInfo* info);
  // The frame, orientation and camera colour the header gives (the multipliers as the decode
  // will apply them).
  void SceneInfo(QVLumoraSceneInfo* info) const;

  // The sensor samples of the visible frame, one native 16-bit value per site (after Unpack
  // only), as new data the caller releases; 1068 for sensors that are not a single-plane mosaic.
  int Unpack();
  int CopyMosaic(CFDataRef* out, int32_t* outWidth, int32_t* outHeight) const;

  // The camera's orientation as an EXIF value (1 when LibRaw has none).
  int32_t Orientation() const;
  std::string Make() const { return data_ ? data_->idata.make : ""; }
  std::string Model() const { return data_ ? data_->idata.model : ""; }
  int32_t Width() const { return data_ ? data_->sizes.width : 0; }
  int32_t Height() const { return data_ ? data_->sizes.height : 0; }

 private:
  int OpenPath(const std::string& path, bool anyCamera);
  int AfterOpen(int result, bool anyCamera);
  // The file's own fields against what the decode will ask, its peak reserved in room_ until the
  // step that needs it ends (QVLumoraRawReservation).
  int CheckBounds(bool halfSize);
  // The fields that size the decode, with where the sensor data starts.
  QVLumoraRawFields Fields(bool halfSize) const;
  static int Progress(void* session, enum LibRaw_progress stage, int iteration, int expected);

  libraw_data_t* data_ = nullptr;
  QVProgressRef progress_ = nullptr;
  bool unpacked_ = false;
  uint64_t fileBytes_ = 0;
  std::string path_;  // the file's own name, for LibRaw's messages
  QVLumoraRawReservation room_;
};

// An image scaled down to fit width x height (kept as it is when it fits or a side is 0).
int LumoraFitImage(QVImageRef image, int32_t width, int32_t height, QVImageRef* outImage);
