// The metadata object's EXIF and TIFF entry points, served by the EXIF block codec and the
// TIFF metadata helpers.
#include "ExifDoc.h"
#include "MetaData.h"
#include "QVLog.h"
#include "TiffMetaDataUtils.h"

int MetaData::LoadExif(QVStreamRef stream, bool loadThumbnail) {
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  QVRef<ExifDoc> exif(new ExifDoc());
  exif->SetMetaData(this);
  exif->SetLoadThumbnail(loadThumbnail);
  return exif->Read(stream);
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
  if (!url) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return TiffMetaDataUtils::LoadFromTiff(GetModel(), nameSpace, url);
}

int MetaData::LoadFromTiff(QVStreamRef stream, QVMetaDataNameSpace nameSpace) {
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return TiffMetaDataUtils::LoadFromTiff(GetModel(), nameSpace, stream);
}

int MetaData::CreateExifData(QVStreamByteOrder byteOrder, CFDataRef* outData) {
  if (!outData) return kQVResultBadParam;
  *outData = nullptr;
  QVRef<ExifDoc> exif(new ExifDoc());
  exif->SetMetaData(this);
  return exif->Write(byteOrder, outData);
}

int MetaData::AppendToTiffFile(CFURLRef url) {
  if (!url) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return TiffMetaDataUtils::AppendToTiffFile(GetModel(), GetThumbnail(), url);
}
