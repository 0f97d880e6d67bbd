// A byte stream over a C file opened from a file URL and an fopen mode (always binary), only
// ever over a regular file; private files are created 0600 without following symbolic links.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <cstdio>

#include "CBaseStream.h"

class CBaseStreamFile : public CBaseStream {
 public:
  CBaseStreamFile() = default;
  ~CBaseStreamFile() override;

  void SetPath(CFURLRef url);
  void SetMode(CFStringRef mode);
  CFURLRef GetPath() const { return fURL; }
  // A private file is created 0600, is never reached through a symbolic link and is not
  // inherited by child processes (the log file).
  void SetPrivate(bool isPrivate) { fPrivate = isPrivate; }
  int Flush();
  bool IsOpen() const { return fFile != nullptr; }

  int Open() override;
  int Close() override;
  int ReadChunk(void* buffer, bool readAll, uint64_t* count) override;
  int WriteChunk(const void* bytes, uint64_t* count) override;
  int ReadChar(char* outChar) override;
  int GetPos(uint64_t* pos) override;
  int SetPos(uint64_t pos) override;
  int GetLength(uint64_t* length) override;
  int Skip(uint64_t count) override;
  int SetBuffer(CFDataRef unused) override;
  int SetCaching(bool caching) override;
  int SetReadPattern(QVStreamReadPattern pattern) override;
  int CreateCopy(CBaseStream** outCopy) override;
  bool IsEOF() override;
  int GetRemaining(uint64_t* left) override;
  void ForgetLength() override { fLengthKnown = false; }

 private:
  int OpenWithMode(const char* mode);

  // Measures the length by seeking to the end and back, and keeps it.
  int MeasureLength(uint64_t* length);

  FILE* fFile = nullptr;
  // The file's length as last measured; fLengthKnown is cleared by every write and open, since
  // a write may lengthen the file.
  uint64_t fLength = 0;
  bool fLengthKnown = false;
  CFURLRef fURL = nullptr;
  CFStringRef fMode = nullptr;
  bool fPrivate = false;
};
