// A byte stream over a CFData buffer: reads stop at the end, writes overwrite and then
// append. Only a buffer the stream made itself (opened without data) grows with zeros when
// the position is set beyond its end; data given to the stream never grows that way.
#pragma once

#include "CBaseStream.h"

class CBaseStreamMemory : public CBaseStream {
 public:
  CBaseStreamMemory() = default;
  ~CBaseStreamMemory() override;

  // Holds data (not a copy); writing needs a mutable data object.
  void SetData(CFDataRef data);
  CFDataRef GetData() const { return fData; }
  const UInt8* GetBytePtr() const;

  int Open() override;
  int Close() override;
  int ReadChunk(void* buffer, bool readAll, uint64_t* count) override;
  int WriteChunk(const void* bytes, uint64_t* count) override;
  int ReadChar(char* outChar) override;
  int GetPos(uint64_t* pos) override;
  int SetPos(uint64_t pos) override;
  int GetLength(uint64_t* length) override;
  int Skip(uint64_t count) override;
  int CreateCopy(CBaseStream** outCopy) override;
  bool IsEOF() override;
  int readPropertyListCopy(CFOptionFlags options, CFPropertyListRef* outList) override;
  int GetRemaining(uint64_t* left) override;

 private:
  uint64_t Length() const;
  // The buffer as mutable bytes; null (with 1025 in *rc) when the data object is immutable.
  CFMutableDataRef Writable(int* rc);

  CFDataRef fData = nullptr;
  uint64_t fPos = 0;
  bool fGrows = false;  // the buffer was made by Open: positions beyond its end grow it
};
