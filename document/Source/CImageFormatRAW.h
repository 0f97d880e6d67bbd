// The camera raw reader over LibRaw: a one-layer RGB document with the camera's metadata,
// its embedded JPEG thumbnail and its orientation; LibRaw's camera list and version.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CImageFormat.h"
#include "QVLumoraRawBounds.h"

#include <libraw/libraw.h>

class CImageFormatRAW : public CImageFormat {
 public:
  CImageFormatRAW() = default;
  ~CImageFormatRAW() override;

  // Binds LibRaw: 0 or -1.
  static int InitSupport();
  // LibRaw's camera list as a new array of strings; the binding's failure otherwise.
  static int GetCameraListCopy(CFArrayRef* outList);
  // LibRaw's version text as a new string, none when LibRaw is not bound.
  static CFStringRef GetLibRawVersionCopy();

  // Opens a file for reading: -1 for another mode or no LibRaw, -2 without a handle, 13 for
  // LibRaw's input/output error, 1007 when cancelled, else LibRaw's code (what it throws
  // included: every call into LibRaw answers a code).
  int Open(CFURLRef url, CFStringRef mode) override;
  // Reads the whole stream into memory (within the in-memory limit, else 1002) and opens it
  // with sRGB output.
  int Open(QVStreamRef stream) override;
  int Close() override;
  // The document is handed out as soon as it is made, also when the decode fails.
  int CreateDoc(CImageDoc** outDoc) override;
  // The reader writes nothing: -1.
  int SaveDoc(CImageDoc* doc) override;

  // LibRaw's progress (stage, iteration, expected) to the progress object: a stage begins at
  // iteration 0; a non-zero answer stops LibRaw.
  int DoProgress(int stage, int iteration, int expected);

  // Streams larger than this are not read into memory.
  static constexpr uint64_t kMaxStreamBytes = uint64_t{2} << 30;

 private:
  int OpenHandle(int32_t outputColor);
  int OpenResult(int result);
  // Closes the LibRaw handle (nothing it throws goes further).
  void CloseHandle();
  // The sensor the file claims against the file's length and the address space left, before
  // LibRaw allocates for it, the decode's peak reserved in room: 0, 1004 (the file cannot hold
  // it) or 1002 (no memory for it).
  int CheckBounds(QVLumoraRawReservation* room) const;
  int Decode(CImageDoc* doc);
  int UpdateMetaData(CImageDoc* doc);

  libraw_data_t* fRaw = nullptr;
  QVStreamRef fStream = nullptr;
  std::vector<uint8_t> fStreamBytes;
  std::string fPath;
  uint64_t fFileBytes = 0;  // the length of what was opened
  int32_t fOutputColor = 1;
  int32_t fLastCameraOrientation = 1;
};
