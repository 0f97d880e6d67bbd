// Raw engine calls of the raw data records, through the camera raw reader's engine set-up.
#include "DocRawEngine.h"

#include "CImageFormatLumora.h"

int DocRawEngineRelease(QVLumoraData* record) { return CImageFormatLumora::ReleaseGPUData(record); }

int DocRawEngineCreateCopy(const QVLumoraData* record, QVLumoraData** outCopy) {
  return CImageFormatLumora::CreateCopy(record, outCopy);
}
