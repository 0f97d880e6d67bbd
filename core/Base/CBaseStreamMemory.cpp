// Memory streams: reads and writes at a position in a CFData buffer, zero-filled growth of
// buffers made here,
// copies over the same buffer and property lists parsed in place.
#include "CBaseStreamMemory.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "QVLog.h"
#include "QVUtilsPlist.h"

namespace {
constexpr uint64_t kMaxIndex = static_cast<uint64_t>(LONG_MAX);
}

CBaseStreamMemory::~CBaseStreamMemory() {
  if (fData) CFRelease(fData);
}

void CBaseStreamMemory::SetData(CFDataRef data) {
  if (data) CFRetain(data);
  if (fData) CFRelease(fData);
  fData = data;
}

const UInt8* CBaseStreamMemory::GetBytePtr() const { return fData ? CFDataGetBytePtr(fData) : nullptr; }

uint64_t CBaseStreamMemory::Length() const { return fData ? static_cast<uint64_t>(CFDataGetLength(fData)) : 0; }

CFMutableDataRef CBaseStreamMemory::Writable(int* rc) {
  auto data = const_cast<CFMutableDataRef>(fData);
  if (!data || !CFDataGetMutableBytePtr(data)) {
    *rc = kQVResultUnsupported;  // the buffer was given as immutable data
    return nullptr;
  }
  *rc = 0;
  return data;
}

int CBaseStreamMemory::Open() {
  if (!fData) {
    CFMutableDataRef data = CFDataCreateMutable(kCFAllocatorDefault, 0);
    if (!data) return kQVResultNotCreated;
    fData = data;
    fGrows = true;
  }
  fPos = 0;
  return 0;
}

int CBaseStreamMemory::Close() {
  SetData(nullptr);
  fPos = 0;
  fGrows = false;
  return 0;
}

int CBaseStreamMemory::ReadChunk(void* buffer, bool, uint64_t* count) {
  uint64_t want = *count;
  *count = 0;
  uint64_t length = Length();
  if (fPos > length) return -1;
  uint64_t take = std::min(want, length - fPos);
  if (take > 0) std::memcpy(buffer, CFDataGetBytePtr(fData) + fPos, static_cast<size_t>(take));
  fPos += take;
  *count = take;
  return 0;
}

int CBaseStreamMemory::WriteChunk(const void* bytes, uint64_t* count) {
  uint64_t n = *count;
  *count = 0;
  if (!fData) return -1;
  if (n == 0) return 0;
  int rc = 0;
  CFMutableDataRef data = Writable(&rc);
  if (!data) return rc;
  if (n > kMaxIndex - fPos) return kQVResultNoMemory;
  uint64_t length = Length();
  if (fPos > length) {
    // The data shrank under the position: fill the gap with zeros first.
    CFDataSetLength(data, static_cast<CFIndex>(fPos));
    if (Length() != fPos) return kQVResultNoMemory;
    length = fPos;
  }
  // Overwrite what lies under the position, append the rest.
  uint64_t overlap = std::min(n, length - fPos);
  CFDataReplaceBytes(data, CFRangeMake(static_cast<CFIndex>(fPos), static_cast<CFIndex>(overlap)),
                     static_cast<const UInt8*>(bytes), static_cast<CFIndex>(n));
  if (Length() != length - overlap + n) return kQVResultNoMemory;
  fPos += n;
  *count = n;
  return 0;
}

int CBaseStreamMemory::ReadChar(char* outChar) {
  uint64_t count = 1;
  int rc = ReadChunk(outChar, false, &count);
  if (rc != 0) return rc;
  return count == 1 ? 0 : -1;  // the end of the data
}

int CBaseStreamMemory::GetPos(uint64_t* pos) {
  *pos = fPos;
  return 0;
}

int CBaseStreamMemory::SetPos(uint64_t pos) {
  if (!fData) return -1;
  uint64_t length = Length();
  if (pos <= length) {
    fPos = pos;
    return 0;
  }
  // Given data never grows by positioning: an offset read from a file must not commit memory.
  if (!fGrows || GetReadOnly()) return -1;
  if (pos > kMaxIndex) return kQVResultNoMemory;
  int rc = 0;
  CFMutableDataRef data = Writable(&rc);
  if (!data) return rc;
  CFDataSetLength(data, static_cast<CFIndex>(pos));  // zero-filled growth
  if (Length() != pos) return kQVResultNoMemory;
  fPos = pos;
  return 0;
}

int CBaseStreamMemory::GetLength(uint64_t* length) {
  *length = Length();
  return 0;
}

int CBaseStreamMemory::GetRemaining(uint64_t* left) {
  uint64_t length = Length();
  *left = length > fPos ? length - fPos : 0;
  return 0;
}

int CBaseStreamMemory::Skip(uint64_t count) {
  if (count > UINT64_MAX - fPos) return -1;
  return SetPos(fPos + count);
}

bool CBaseStreamMemory::IsEOF() { return fPos >= Length(); }

int CBaseStreamMemory::CreateCopy(CBaseStream** outCopy) {
  *outCopy = nullptr;
  auto* copy = new CBaseStreamMemory();
  copy->SetData(fData);
  copy->fGrows = fGrows;  // both streams share the buffer
  if (fData) {
    int rc = copy->Open();
    if (rc == 0) {
      copy->SetByteOrder(GetByteOrder());
      rc = copy->SetPos(fPos);
    }
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      copy->Release();
      return rc;
    }
  }
  *outCopy = copy;
  return 0;
}

int CBaseStreamMemory::readPropertyListCopy(CFOptionFlags options, CFPropertyListRef* outList) {
  *outList = nullptr;
  uint64_t length = 0;
  if (int rc = ReadUInt64(&length)) return rc;
  if (length == 0) {
    QV_LOG_EVENT(kQVResultPlistParse);
    return kQVResultPlistParse;
  }
  uint64_t left = 0;
  GetRemaining(&left);
  if (length > left) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  // Parsed where the bytes lie; the position moves past them only when they parse.
  int rc = QVUtilsCreatePropertyList(GetBytePtr() + fPos, static_cast<CFIndex>(length), options, outList);
  if (rc != 0) return rc;
  fPos += length;
  return 0;
}
