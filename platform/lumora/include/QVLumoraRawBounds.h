/* What a raw decode will ask of the file and of memory, from the file's own fields, checked before
   the raw library unpacks a byte: a sensor the file is far too short to hold, or buffers this
   process cannot have, are refused with a code instead of failing inside the library. */
#ifndef QVLUMORA_QVLUMORARAWBOUNDS_H
#define QVLUMORA_QVLUMORARAWBOUNDS_H

#ifdef __cplusplus

#include <cstdint>

#include "QVCoreTypes.h"
#include "QVProcess.h"

/* The fields of an opened raw file that size its decode. */
struct QVLumoraRawFields {
  uint64_t rawWidth = 0, rawHeight = 0; /* the stored sensor, borders included */
  uint64_t width = 0, height = 0;       /* the visible frame */
  uint64_t planes = 1;                  /* samples per stored site: 1 for a mosaic, 3 or 4 otherwise */
  uint64_t fileBytes = 0;               /* the length of the file (or bytes) it comes from */
  uint64_t dataBytes = UINT64_MAX;      /* the bytes from where the sensor data starts to the file's end,
                                           when the caller knows it (0: the file names no place) */
  bool halfSize = false;                /* rendered at half size */
};

/* The fields of LibRaw's data of an opened file (libraw_data_t; a template, so that this header
   needs no LibRaw header), with the length of the file it was opened from. */
template <class LibRawData>
inline QVLumoraRawFields QVLumoraRawFieldsOf(const LibRawData& data, uint64_t fileBytes) {
  QVLumoraRawFields fields;
  fields.rawWidth = data.sizes.raw_width;
  fields.rawHeight = data.sizes.raw_height;
  fields.width = data.sizes.width;
  fields.height = data.sizes.height;
  fields.planes = data.idata.filters || data.idata.colors == 1 ? 1 : uint64_t(data.idata.colors);
  fields.fileBytes = fileBytes;
  fields.halfSize = data.params.half_size != 0;
  return fields;
}

/* No raw coding stores more sensor sites than this in a byte (a bit for 128): the Huffman codings
   take at least a bit a sample, a lossy tile a few bits for each 8 x 8 block of samples. */
inline constexpr uint64_t kQVLumoraLeastSitesPerByte = 1024;
/* The address space the library's interpolation takes per worker thread beside its images: the
   thread's stack (8 MiB), the C library's heap that a new thread's first allocation maps (64 MiB
   reserved) and its tile buffers (AHD's 26 bytes for each of 512 x 512 sites). The library
   allocates inside its worker threads, where a failure ends the process, so this is counted in
   full even where a heap is already mapped. */
inline constexpr uint64_t kQVLumoraThreadScratchBytes = uint64_t(80) << 20;

/* The bytes a decode of these fields holds at its peak: the unpacked sensor, the library's 8-byte
   image of four channels, its 16-bit output and the caller's copy of it, and each worker's
   scratch. */
inline uint64_t QVLumoraRawPeakBytes(const QVLumoraRawFields& f) {
  const uint64_t sites = f.rawWidth * f.rawHeight;
  const uint64_t pixels = f.halfSize ? (f.width / 2 + 1) * (f.height / 2 + 1) : f.width * f.height;
  const int32_t processors = QVProcessGetNumProcessors();
  return sites * 2 * (f.planes > 1 ? 4 : 1) + pixels * (8 + 6 + 6) +
         uint64_t(processors > 0 ? processors : 1) * kQVLumoraThreadScratchBytes;
}

/* 0 when the file can hold the sensor it claims; 1004 when it names none, names no place for its
   data, or the bytes from that place on are far too few for it (a file of previews only). */
inline int QVLumoraCheckSensorData(const QVLumoraRawFields& f) {
  if (f.rawWidth == 0 || f.rawHeight == 0 || f.width == 0 || f.height == 0) return kQVResultIPPUnsupported;
  const uint64_t held = f.dataBytes < f.fileBytes ? f.dataBytes : f.fileBytes;
  if (held < f.rawWidth * f.rawHeight / kQVLumoraLeastSitesPerByte) return kQVResultIPPUnsupported;
  return 0;
}

/* The sensor's shape alone: 0, 1004 when the file names no sensor or cannot hold the one it
   claims (nothing to decode), 1002 when the sides are beyond what is ever decoded. */
inline int QVLumoraCheckRawShape(const QVLumoraRawFields& f) {
  constexpr uint64_t kSide = 65535;
  if (f.rawWidth == 0 || f.rawHeight == 0 || f.width == 0 || f.height == 0) return kQVResultIPPUnsupported;
  if (f.rawWidth > kSide || f.rawHeight > kSide || f.width > kSide || f.height > kSide || f.planes > 4)
    return kQVResultNotCreated;
  if (int err = QVLumoraCheckSensorData(f)) return err;
  return 0;
}

/* 0 when the decode may go on; QVLumoraCheckRawShape's codes, or 1002 when the decode's buffers
   exceed the address space this process has left (a limit set with ulimit -v or by its service). */
inline int QVLumoraCheckRawFields(const QVLumoraRawFields& f) {
  if (int err = QVLumoraCheckRawShape(f)) return err;
  const int64_t left = QVProcessGetAddressSpaceLeft();
  if (left >= 0 && QVLumoraRawPeakBytes(f) > uint64_t(left)) return kQVResultNotCreated;
  return 0;
}

/* The peak of one decode held against the address space this process has left for as long as
   the decode runs (QVProcessReserveAddressSpace), so that decodes at once never count on the same
   room: the library's interpolation allocates inside its worker threads, where a failure cannot
   be caught and would end the process. */
class QVLumoraRawReservation {
 public:
  QVLumoraRawReservation() = default;
  QVLumoraRawReservation(const QVLumoraRawReservation&) = delete;
  QVLumoraRawReservation& operator=(const QVLumoraRawReservation&) = delete;
  ~QVLumoraRawReservation() { Release(); }

  /* The fields checked as QVLumoraCheckRawFields does, the room for the decode's peak reserved
     (waiting for other decodes' room where it fits only without theirs): 0, or the code (1002
     when the room is never there); a reservation held before is released first. */
  int Reserve(const QVLumoraRawFields& f) {
    Release();
    if (int err = QVLumoraCheckRawShape(f)) return err;
    const uint64_t peak = QVLumoraRawPeakBytes(f);
    if (peak > uint64_t(INT64_MAX) || !QVProcessReserveAddressSpace(int64_t(peak))) return kQVResultNotCreated;
    fBytes = int64_t(peak);
    return 0;
  }
  void Release() {
    if (fBytes) QVProcessReleaseAddressSpace(fBytes);
    fBytes = 0;
  }

 private:
  int64_t fBytes = 0;
};

#endif /* __cplusplus */

#endif
