// A byte stream over a C file opened from a file URL and an fopen mode (always binary);
// private files are created 0600 without following symbolic links.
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
  int CreateCopy(CBaseStream** outCopy) override;
  bool IsEOF() override;
  int GetRemaining(uint64_t* left) override;

 private:
  int OpenWithMode(const char* mode);

  FILE* fFile = nullptr;
  CFURLRef fURL = nullptr;
  CFStringRef fMode = nullptr;
  bool fPrivate = false;
};
