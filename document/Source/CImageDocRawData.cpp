// Raw data records: the engine record's fields, and release and copy through the camera
// raw reader's set-up of the raw engine.
#include "CImageDocRawData.h"

#include "CImageFormat.h"
#include "CImageFormatLumora.h"
#include "QVLog.h"

// Frees the held engine record and answers questions from its fields; without a record the answers
// are null data, zero size, orientation 0 and non-raw. Release and copy both go through the camera
// raw reader, so a copy wraps a record of its own, which its own destructor hands back.
CImageDocRawData::~CImageDocRawData() {
  if (fRecord) CImageFormatLumora::ReleaseGPUData(fRecord);
  fRecord = nullptr;
}

const void* CImageDocRawData::source() const { return fRecord ? fRecord->sourceData : nullptr; }
const void* CImageDocRawData::proxy() const { return fRecord ? fRecord->proxyData : nullptr; }

_QVSize CImageDocRawData::fullFrameSize() const {
  return fRecord ? _QVSize{fRecord->fullFrameWidth, fRecord->fullFrameHeight} : _QVSize{};
}

int32_t CImageDocRawData::orientation() const { return fRecord ? fRecord->orientation : 0; }
bool CImageDocRawData::isRawProxy() const { return fRecord && fRecord->rawProxyData; }
bool CImageDocRawData::isChroma() const { return fRecord && fRecord->chromaData; }
// Proxy and chroma data play no part: only raw data or a nonzero isRaw makes a record count as
// raw.
bool CImageDocRawData::isNonRaw() const { return !fRecord || (!fRecord->rawData && fRecord->isRaw == 0); }

_QVRect CImageDocRawData::CalcRawOrigImageRectAt100() const {
  _QVSize size = fullFrameSize();
  int32_t o = orientation();
  // A 6000 x 4000 frame with orientation 6 answers (0, 0, 4000, 6000).
  if (CImageFormat::OrientationSwapsSides(o)) return {0, 0, size.height, size.width};
  return {0, 0, size.width, size.height};
}

int CImageDocRawData::createCopy(CImageDocRawData** outCopy) const {
  if (!outCopy) return kQVResultBadParam;
  *outCopy = nullptr;
  QVLumoraData* record = nullptr;
  int err = CImageFormatLumora::CreateCopy(fRecord, &record);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  *outCopy = new CImageDocRawData(record);
  return 0;
}
