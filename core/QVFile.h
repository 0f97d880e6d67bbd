// QVFile: a file given as a QVString path, opened on a file stream to read or write,
// measured, copied, moved and removed; each operation leaves its code in getLastError.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <cstdint>

#include "QVCoreTypes.h"
#include "QVString.h"

struct __QVStream;

class QV_EXPORT QVFile {
 public:
  explicit QVFile(const QVString& path);
  // folder, "/" unless it ends in "/", first, "/" unless the text ends in "/" or second is
  // empty, second, "/" unless the text ends in "/", then name and extension (which carries
  // its own "."): ("/Presets", "Effects", "", "Warm", ".qvpreset") names
  // "/Presets/Effects/Warm.qvpreset".
  QVFile(const QVString& folder, const QVString& first, const QVString& second, const QVString& name,
         const QVString& extension);
  // Copies take the file; a copy of an open file is opened on a stream of its own.
  QVFile(const QVFile& other);
  QVFile& operator=(const QVFile& other);
  ~QVFile();  // closes an open file

  // The result code of the calling thread's most recent QVFile operation (0 for success).
  static int getLastError();

  // fopen-style modes ("r", "rb", "w", "wb", "a" ...). A mode that truncates ("w...")
  // writes a temporary file beside the target, which close() renames over the target; the
  // old contents stay until then, and stay for good when a write failed.
  bool open(const QVString& mode);
  void close();
  int64_t read(void* buffer, int64_t count);        // bytes read, or -1
  int64_t write(const void* bytes, int64_t count);  // count, or -1
  bool size(uint64_t* outSize);                     // closed: 0, false, last error 1
  bool exists() const;
  bool remove();              // a missing file counts as removed
  QVString filename() const;  // the full POSIX path

  static bool rename(const QVString& fromPath, const QVString& toPath);
  static bool copy(const QVString& fromPath, const QVString& toPath);

 private:
  bool OpenStream(const QVString& mode);

  __QVStream* fStream = nullptr;
  CFURLRef fURL = nullptr;
  QVString fMode;
  bool fOpen = false;
  CFURLRef fTempURL = nullptr;  // while a truncating write is open: the file being written
  bool fWriteFailed = false;
};
