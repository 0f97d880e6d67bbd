// Loading a raw metadata block by namespace: an EXIF block (with or without its APP1 header)
// is read through a memory stream; other namespaces read nothing here.
#include "MetaData.h"

#include <cstring>

#include "QVLog.h"

int MetaData::LoadData(CFDataRef data, QVMetaDataNameSpace nameSpace, bool loadThumbnail) {
  if (nameSpace != kQVMetaDataNameSpaceEXIF) return 0;
  if (!data) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  static const uint8_t kHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
  CFDataRef block = data;
  bool own = false;
  const CFIndex length = CFDataGetLength(data);
  if (length >= 5 && std::memcmp(CFDataGetBytePtr(data), kHeader, 5) == 0) {
    const CFIndex skip = length >= 6 ? 6 : length;
    block = CFDataCreate(kCFAllocatorDefault, CFDataGetBytePtr(data) + skip, length - skip);
    if (!block) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return kQVResultNotCreated;
    }
    own = true;
  }
  QVStreamRef stream = QVStreamCreateForData(block);
  if (own) CFRelease(block);
  if (!stream) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  int result = QVStreamOpen(stream);
  if (result == 0) result = LoadExif(stream, loadThumbnail);
  QVStreamClose(stream);
  QVStreamRelease(stream);
  return result;
}
