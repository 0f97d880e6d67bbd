// Raw data records: the engine record's fields read at their offsets, release and copy
// through the raw engine.
#include "CImageDocRawData.h"

#include <cstring>

#include "DocRawEngine.h"
#include "QVLog.h"

namespace {
// Offsets of the fields of the engine's data record that this record reads.
constexpr size_t kProxyData = 0, kSourceData = 8, kRawPointer = 16, kFullFrameWidth = 24, kFullFrameHeight = 28,
                 kRawProxyData = 40, kOrientation = 56, kChromaData = 104, kRawByte = 112;

template <class T>
T Field(const QVLumoraData* record, size_t offset) {
  T value{};
  if (record) std::memcpy(&value, reinterpret_cast<const uint8_t*>(record) + offset, sizeof value);
  return value;
}
}  // namespace

CImageDocRawData::~CImageDocRawData() {
  if (fRecord) DocRawEngineRelease(fRecord);
  fRecord = nullptr;
}

const void* CImageDocRawData::source() const { return Field<const void*>(fRecord, kSourceData); }
const void* CImageDocRawData::proxy() const { return Field<const void*>(fRecord, kProxyData); }

_QVSize CImageDocRawData::fullFrameSize() const {
  return {Field<int32_t>(fRecord, kFullFrameWidth), Field<int32_t>(fRecord, kFullFrameHeight)};
}

int32_t CImageDocRawData::orientation() const { return Field<int32_t>(fRecord, kOrientation); }
bool CImageDocRawData::isRawProxy() const { return Field<const void*>(fRecord, kRawProxyData) != nullptr; }
bool CImageDocRawData::isChroma() const { return Field<const void*>(fRecord, kChromaData) != nullptr; }

bool CImageDocRawData::isNonRaw() const {
  return !Field<const void*>(fRecord, kRawPointer) && Field<uint8_t>(fRecord, kRawByte) == 0;
}

_QVRect CImageDocRawData::CalcRawOrigImageRectAt100() const {
  _QVSize size = fullFrameSize();
  int32_t o = orientation();
  if (o == 6 || o == 8) return {0, 0, size.height, size.width};
  return {0, 0, size.width, size.height};
}

int CImageDocRawData::createCopy(CImageDocRawData** outCopy) const {
  if (!outCopy) return kQVResultBadParam;
  *outCopy = nullptr;
  QVLumoraData* record = nullptr;
  int err = DocRawEngineCreateCopy(fRecord, &record);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  *outCopy = new CImageDocRawData(record);
  return 0;
}
