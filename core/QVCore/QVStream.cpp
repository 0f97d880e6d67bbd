// Exported stream handle functions: creation of file, memory and socket streams, copies
// and sub-streams, and the C forms of every read, write and position operation.
#include "QVStream.h"

#include <cstdarg>

#include "CBaseSocket.h"
#include "CBaseStream.h"
#include "CBaseStreamFile.h"
#include "CBaseStreamMemory.h"
#include "CBaseStreamSocket.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {

// Runs a stream operation behind the guard; a null handle is 1005.
template <class F>
int WithStream(QVStreamRef stream, F&& body) {
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] { return body(StreamOf(stream)); });
}

// The same for operations whose failures the stream functions log themselves.
template <class F>
int WithStreamLogged(QVStreamRef stream, F&& body) {
  int rc = WithStream(stream, body);
  QV_LOG_EVENT(rc);
  return rc;
}

template <class T>
int ReadValue(QVStreamRef stream, T* value, int (CBaseStream::*read)(T*)) {
  QV_REQUIRE_ARG(value, kQVResultBadParam);
  return WithStream(stream, [&](CBaseStream* s) { return (s->*read)(value); });
}

template <class T>
int WriteValue(QVStreamRef stream, T value, int (CBaseStream::*write)(T)) {
  return WithStream(stream, [&](CBaseStream* s) { return (s->*write)(value); });
}

// The bytes of a stream region as new data: shared by the two sub-stream functions.
int CopyRegion(QVStreamRef stream, uint64_t offset, uint64_t size, void* out, CFMutableDataRef* data) {
  QV_REQUIRE_ARG(stream && out && size != 0, kQVResultBadParam);
  return QVGuard([&] { return StreamOf(stream)->CreateBytesCopy(offset, size, data); });
}

}  // namespace

extern "C" {

// ---- creation and lifetime ----

QVStreamRef QVStreamCreateForFile(CFURLRef url, CFStringRef mode) {
  if (!url || !mode) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return QVGuardValue<QVStreamRef>(nullptr, [&] {
    auto* stream = new CBaseStreamFile();
    stream->SetPath(url);
    stream->SetMode(mode);
    return HandleOf(stream);
  });
}

QVStreamRef QVStreamCreateForData(CFDataRef data) {
  return QVGuardValue<QVStreamRef>(nullptr, [&] {
    auto* stream = new CBaseStreamMemory();
    stream->SetData(data);
    return HandleOf(stream);
  });
}

QVStreamRef QVStreamCreateForSocket(QVSocketRef socket) {
  if (!socket) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return QVGuardValue<QVStreamRef>(nullptr, [&] {
    auto* stream = new CBaseStreamSocket();
    stream->SetSocket(reinterpret_cast<CBaseSocket*>(socket));
    return HandleOf(stream);
  });
}

int QVStreamCreateSubStream(QVStreamRef stream, uint64_t offset, uint64_t size, QVStreamRef* outStream) {
  if (outStream) *outStream = nullptr;
  CFMutableDataRef data = nullptr;
  int rc = CopyRegion(stream, offset, size, outStream, &data);
  if (rc != 0) return rc;
  rc = QVGuard([&] {
    auto* sub = new CBaseStreamMemory();
    sub->SetData(data);
    *outStream = HandleOf(sub);
    return 0;
  });
  CFRelease(data);
  return rc;
}

int QVStreamCreateCFData(QVStreamRef stream, uint64_t offset, uint64_t size, CFMutableDataRef* outData) {
  if (outData) *outData = nullptr;
  return CopyRegion(stream, offset, size, outData, outData);
}

int QVStreamCreateCopy(QVStreamRef stream, QVStreamRef* outCopy) {
  QV_REQUIRE_ARG(outCopy, kQVResultBadParam);
  *outCopy = nullptr;
  return WithStreamLogged(stream, [&](CBaseStream* s) {
    CBaseStream* copy = nullptr;
    int rc = s->CreateCopy(&copy);
    if (rc == 0) *outCopy = HandleOf(copy);
    return rc;
  });
}

void QVStreamRetain(QVStreamRef stream) {
  if (stream) StreamOf(stream)->AddRef();
}

void QVStreamRelease(QVStreamRef stream) {
  if (stream) StreamOf(stream)->Release();
}

int QVStreamOpen(QVStreamRef stream) {
  return WithStream(stream, [](CBaseStream* s) { return s->Open(); });
}

int QVStreamClose(QVStreamRef stream) {
  // A file stream's last buffered bytes reach the file only here: a failure to write them must
  // not pass for a complete file.
  if (!stream) return 0;
  return QVGuard([&] { return StreamOf(stream)->Close(); });
}

void QVStreamSetByteOrder(QVStreamRef stream, QVStreamByteOrder order) {
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  StreamOf(stream)->SetByteOrder(order);
}

QVStreamByteOrder QVStreamGetByteOrder(QVStreamRef stream) {
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVStreamByteOrderHost;
  }
  return StreamOf(stream)->GetByteOrder();
}

void QVStreamSetReadOnly(QVStreamRef stream, bool readOnly) {
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  StreamOf(stream)->SetReadOnly(readOnly);
}

bool QVStreamGetReadOnly(QVStreamRef stream) {
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  return StreamOf(stream)->GetReadOnly();
}

void QVStreamSetReadLimit(QVStreamRef stream, uint64_t limit) {
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  StreamOf(stream)->SetReadLimit(limit);
}

// ---- raw bytes and text ----

int QVStreamRead(QVStreamRef stream, void* buffer, uint64_t count, uint64_t* countRead) {
  QV_REQUIRE_ARG(buffer || count == 0, kQVResultBadParam);
  return WithStream(stream, [&](CBaseStream* s) {
    uint64_t n = count;
    int rc = s->ReadChunk(buffer, true, &n);
    if (rc == 0 && countRead) *countRead = n;
    return rc;
  });
}

int QVStreamWrite(QVStreamRef stream, const void* bytes, uint64_t count) {
  QV_REQUIRE_ARG(bytes || count == 0, kQVResultBadParam);
  return WithStream(stream, [&](CBaseStream* s) {
    uint64_t n = count;
    return s->WriteChunk(bytes, &n);
  });
}

int QVStreamWritePad(QVStreamRef stream, uint64_t count) {
  return WithStream(stream, [&](CBaseStream* s) {
    static const char kZero = 0;
    for (uint64_t i = 0; i < count; ++i) {
      uint64_t one = 1;
      if (int rc = s->WriteChunk(&kZero, &one)) return rc;
    }
    return 0;
  });
}

int QVStreamReadLine(QVStreamRef stream, char** buffer, size_t* capacity) {
  QV_REQUIRE_ARG(buffer && capacity, kQVResultBadParam);
  return WithStream(stream, [&](CBaseStream* s) { return s->ReadLine(buffer, capacity); });
}

int QVStreamWriteString(QVStreamRef stream, CFStringRef string) {
  QV_REQUIRE_ARG(string, kQVResultBadParam);
  return WithStream(stream, [&](CBaseStream* s) { return s->WriteString(string); });
}

int QVStreamWriteStringParams(QVStreamRef stream, CFStringRef format, ...) {
  QV_REQUIRE_ARG(format, kQVResultBadParam);
  va_list args;
  va_start(args, format);
  int rc = WithStream(stream, [&](CBaseStream* s) { return s->WriteStringParams(format, args); });
  va_end(args);
  return rc;
}

// ---- typed values ----

int QVStreamReadInt16(QVStreamRef stream, int16_t* value) { return ReadValue(stream, value, &CBaseStream::ReadInt16); }
int QVStreamReadUInt16(QVStreamRef stream, uint16_t* value) {
  return ReadValue(stream, value, &CBaseStream::ReadUInt16);
}
int QVStreamReadInt32(QVStreamRef stream, int32_t* value) { return ReadValue(stream, value, &CBaseStream::ReadInt32); }
int QVStreamReadUInt32(QVStreamRef stream, uint32_t* value) {
  return ReadValue(stream, value, &CBaseStream::ReadUInt32);
}
int QVStreamReadInt64(QVStreamRef stream, int64_t* value) { return ReadValue(stream, value, &CBaseStream::ReadInt64); }
int QVStreamReadUInt64(QVStreamRef stream, uint64_t* value) {
  return ReadValue(stream, value, &CBaseStream::ReadUInt64);
}
int QVStreamReadFloat32(QVStreamRef stream, float* value) {
  return ReadValue(stream, value, &CBaseStream::ReadFloat32);
}
int QVStreamWriteInt16(QVStreamRef stream, int16_t value) {
  return WriteValue(stream, value, &CBaseStream::WriteInt16);
}
int QVStreamWriteUInt16(QVStreamRef stream, uint16_t value) {
  return WriteValue(stream, value, &CBaseStream::WriteUInt16);
}
int QVStreamWriteInt32(QVStreamRef stream, int32_t value) {
  return WriteValue(stream, value, &CBaseStream::WriteInt32);
}
int QVStreamWriteUInt32(QVStreamRef stream, uint32_t value) {
  return WriteValue(stream, value, &CBaseStream::WriteUInt32);
}
int QVStreamWriteInt64(QVStreamRef stream, int64_t value) {
  return WriteValue(stream, value, &CBaseStream::WriteInt64);
}
int QVStreamWriteUInt64(QVStreamRef stream, uint64_t value) {
  return WriteValue(stream, value, &CBaseStream::WriteUInt64);
}
int QVStreamWriteFloat32(QVStreamRef stream, float value) {
  return WriteValue(stream, value, &CBaseStream::WriteFloat32);
}

// ---- data, blocks, strings, property lists ----

int QVStreamReadDataCopy(QVStreamRef stream, uint64_t count, CFMutableDataRef* outData) {
  QV_REQUIRE_ARG(outData, kQVResultBadParam);
  *outData = nullptr;
  return WithStream(stream, [&](CBaseStream* s) { return s->ReadDataCopy(count, outData); });
}

int QVStreamReadBlockCopy(QVStreamRef stream, CFMutableDataRef* outData) {
  QV_REQUIRE_ARG(outData, kQVResultBadParam);
  *outData = nullptr;
  return WithStreamLogged(stream, [&](CBaseStream* s) { return s->ReadBlockCopy(outData); });
}

int QVStreamWriteBlock(QVStreamRef stream, CFDataRef data) {
  return WithStreamLogged(stream, [&](CBaseStream* s) { return s->WriteBlock(data); });
}

int QVStreamReadUnicodeStringWithLenCopy(QVStreamRef stream, CFStringRef* outString) {
  QV_REQUIRE_ARG(outString, kQVResultBadParam);
  *outString = nullptr;
  return WithStream(stream, [&](CBaseStream* s) { return s->ReadUnicodeStringWithLenCopy(outString); });
}

int QVStreamWriteUnicodeStringWithLen(QVStreamRef stream, CFStringRef string) {
  QV_REQUIRE_ARG(string, kQVResultBadParam);
  return WithStream(stream, [&](CBaseStream* s) { return s->WriteUnicodeStringWithLen(string); });
}

int QVStreamWritePropertyList(QVStreamRef stream, CFPropertyListRef list, CFPropertyListFormat format) {
  QV_REQUIRE_ARG(list, kQVResultBadParam);
  return WithStream(stream, [&](CBaseStream* s) { return s->writePropertyList(list, format); });
}

int QVStreamReadPropertyListCopy(QVStreamRef stream, CFOptionFlags options, CFPropertyListRef* outList) {
  QV_REQUIRE_ARG(outList, kQVResultBadParam);
  *outList = nullptr;
  return WithStream(stream, [&](CBaseStream* s) { return s->readPropertyListCopy(options, outList); });
}

// ---- position ----

int QVStreamGetPos(QVStreamRef stream, uint64_t* outPos) {
  QV_REQUIRE_ARG(outPos, kQVResultBadParam);
  uint64_t value = 0;
  int rc = WithStream(stream, [&](CBaseStream* s) { return s->GetPos(&value); });
  *outPos = value;
  return rc;
}

int QVStreamGetLength(QVStreamRef stream, uint64_t* outLength) {
  QV_REQUIRE_ARG(outLength, kQVResultBadParam);
  uint64_t value = 0;
  int rc = WithStream(stream, [&](CBaseStream* s) { return s->GetLength(&value); });
  *outLength = value;
  return rc;
}

int QVStreamGetPos2(QVStreamRef stream, uint64_t* pos) {
  QV_REQUIRE_ARG(pos, kQVResultBadParam);
  return WithStream(stream, [&](CBaseStream* s) { return s->GetPos(pos); });
}

int QVStreamGetLength2(QVStreamRef stream, uint64_t* length) {
  QV_REQUIRE_ARG(length, kQVResultBadParam);
  return WithStream(stream, [&](CBaseStream* s) { return s->GetLength(length); });
}

int QVStreamSetPos(QVStreamRef stream, uint64_t pos) {
  return WithStream(stream, [&](CBaseStream* s) { return s->SetPos(pos); });
}

int QVStreamSetPos2(QVStreamRef stream, uint64_t pos) { return QVStreamSetPos(stream, pos); }

int QVStreamSkip(QVStreamRef stream, uint64_t count) {
  return WithStream(stream, [&](CBaseStream* s) { return s->Skip(count); });
}

int QVStreamSkip2(QVStreamRef stream, uint64_t count) { return QVStreamSkip(stream, count); }

int QVStreamSetBuffer(QVStreamRef stream, CFDataRef unused) {
  return WithStream(stream, [&](CBaseStream* s) { return s->SetBuffer(unused); });
}

int QVStreamSetCaching(QVStreamRef stream, bool caching) {
  return WithStream(stream, [&](CBaseStream* s) { return s->SetCaching(caching); });
}

int QVStreamSetReadPattern(QVStreamRef stream, QVStreamReadPattern pattern) {
  return WithStream(stream, [&](CBaseStream* s) { return s->SetReadPattern(pattern); });
}

CFDataRef QVStreamGetData(QVStreamRef stream) {
  if (!stream) return nullptr;
  auto* memory = dynamic_cast<CBaseStreamMemory*>(StreamOf(stream));
  return memory ? memory->GetData() : nullptr;
}

}  // extern "C"
