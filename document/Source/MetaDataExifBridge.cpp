// The metadata object's EXIF and TIFF entry points. The EXIF block codec is not bound yet:
// reading answers 0 without fields, writing produces no block.
#include "MetaData.h"

#include "QVLog.h"

int MetaData::LoadExif(QVStreamRef stream, bool loadThumbnail) {
  (void)loadThumbnail;
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return 0;
}

int MetaData::LoadExif(QVStreamRef stream, MetaData** outMetaData, bool loadThumbnail) {
  *outMetaData = nullptr;
  auto* metaData = new MetaData;
  int result = metaData->LoadExif(stream, loadThumbnail);
  if (result != 0) {
    QV_LOG_EVENT(result);
    metaData->Release();
    return result;
  }
  *outMetaData = metaData;
  return 0;
}

int MetaData::LoadFromTiff(CFURLRef url, QVMetaDataNameSpace nameSpace) {
  (void)nameSpace;
  if (!url) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return 0;
}

int MetaData::LoadFromTiff(QVStreamRef stream, QVMetaDataNameSpace nameSpace) {
  (void)nameSpace;
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return 0;
}

int MetaData::CreateExifData(QVStreamByteOrder byteOrder, CFDataRef* outData) {
  (void)byteOrder;
  *outData = nullptr;
  return 0;
}

int MetaData::AppendToTiffFile(CFURLRef url) {
  if (!url) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return 0;
}
