// The byte-stream base: typed integers in a chosen byte order, CR LF lines, length-prefixed
// blocks, UTF-16 strings and property lists over the chunk operations of each stream kind.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFPropertyList.h>
#include <CoreFoundation/CFString.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "CBaseCore.h"
#include "QVStream.h"

class CBaseStream : public CBaseCore {
 public:
  CBaseStream() = default;

  virtual int Open() = 0;
  virtual int Close() = 0;
  // Reads up to *count bytes and sets *count to the number read. readAll matters only to
  // sockets (keep receiving until all have arrived).
  virtual int ReadChunk(void* buffer, bool readAll, uint64_t* count) = 0;
  virtual int WriteChunk(const void* bytes, uint64_t* count) = 0;
  virtual int ReadChar(char* outChar) = 0;
  virtual int WriteString(CFStringRef string);
  virtual int WriteStringParams(CFStringRef format, va_list args);
  virtual int ReadLine(char** buffer, size_t* capacity);
  virtual int GetPos(uint64_t* pos);
  virtual int SetPos(uint64_t pos);
  virtual int GetLength(uint64_t* length);
  virtual int Skip(uint64_t count);
  virtual int SetBuffer(CFDataRef unused);
  virtual int SetCaching(bool caching);
  virtual int SetReadPattern(QVStreamReadPattern pattern);
  virtual int CreateCopy(CBaseStream** outCopy);
  virtual bool IsEOF() = 0;
  virtual int readPropertyListCopy(CFOptionFlags options, CFPropertyListRef* outList);
  // The bytes left to read, for kinds that know it (files, memory): 0 and the count; else -1.
  virtual int GetRemaining(uint64_t* left);
  // Drops a length the stream keeps, so that the next GetRemaining measures again (the file
  // may have grown since). Nothing to drop for most kinds.
  virtual void ForgetLength() {}

  int ReadInt16(int16_t* value);
  int ReadUInt16(uint16_t* value);
  int ReadInt32(int32_t* value);
  int ReadUInt32(uint32_t* value);
  int ReadInt64(int64_t* value);
  int ReadUInt64(uint64_t* value);
  int ReadFloat32(float* value);
  int WriteInt16(int16_t value);
  int WriteUInt16(uint16_t value);
  int WriteInt32(int32_t value);
  int WriteUInt32(uint32_t value);
  int WriteInt64(int64_t value);
  int WriteUInt64(uint64_t value);
  int WriteFloat32(float value);

  int ReadDataCopy(uint64_t count, CFMutableDataRef* outData);
  int ReadBlockCopy(CFMutableDataRef* outData);
  int WriteBlock(CFDataRef data);
  int ReadUnicodeStringWithLenCopy(CFStringRef* outString);
  int WriteUnicodeStringWithLen(CFStringRef string);
  int writePropertyList(CFPropertyListRef list, CFPropertyListFormat format);
  // Up to size bytes from offset into a new mutable data object; the position is kept.
  int CreateBytesCopy(uint64_t offset, uint64_t size, CFMutableDataRef* outData);

  void SetByteOrder(QVStreamByteOrder order) { fByteOrder = order; }
  QVStreamByteOrder GetByteOrder() const { return fByteOrder; }
  void SetReadOnly(bool readOnly) { fReadOnly = readOnly; }
  bool GetReadOnly() const { return fReadOnly; }
  void SetReadLimit(uint64_t limit) { fReadLimit = limit; }
  uint64_t GetReadLimit() const { return fReadLimit; }

 protected:
  // 0 when count bytes may be read: no more than are left, or than the read limit where
  // the stream cannot tell what is left. Otherwise 1006, logged.
  int CheckReadLength(uint64_t count);

 private:
  int ReadWhole(void* bytes, uint64_t count);
  template <class T>
  int ReadInteger(T* value);
  template <class T>
  int WriteInteger(T value);

  QVStreamByteOrder fByteOrder = kQVStreamByteOrderHost;
  bool fReadOnly = false;
  uint64_t fReadLimit = kQVStreamDefaultSocketReadLimit;
};

// The stream behind a handle, and the handle of a stream.
inline CBaseStream* StreamOf(QVStreamRef stream) { return reinterpret_cast<CBaseStream*>(stream); }
inline QVStreamRef HandleOf(CBaseStream* stream) { return reinterpret_cast<QVStreamRef>(stream); }
