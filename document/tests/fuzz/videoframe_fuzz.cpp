// libFuzzer target over the video reader: the input (after one byte that picks the file's
// extension) is written to a file that is opened and whose first frame is decoded.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "FFMpegDoc.h"
#include "QVFileMgr.h"
#include "QVImageLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool limited = (QVImageSetPixelLimit(int64_t{4096} * 4096), FFMpegDoc::init(), true);
  (void)limited;
  static const char* kExtensions[4] = {".mp4", ".avi", ".mov", ".mpg"};
  const char* folder = std::getenv("TMPDIR");
  const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/videoframe-fuzz-" +
                           std::to_string(getpid()) + kExtensions[data[0] & 3];
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);
  if (CFURLRef url = QVFileMgrCreateFileSystemRepresentation(path.c_str(), false)) {
    QVRef<FFMpegDoc> reader(new FFMpegDoc);
    if (reader->open(url) == 0) {
      QVImageRef frame = nullptr;
      reader->getFrame(0, &frame);
      if (frame) QVImageRelease(frame);
    }
    CFRelease(url);
  }
  std::remove(path.c_str());
  return 0;
}
