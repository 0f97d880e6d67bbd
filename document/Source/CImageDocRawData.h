// The raw engine's data record of a raw photo, owned by this record: released and
// copied through the raw engine, read for its proxy, source, size and orientation.
#pragma once

#include "CBaseCore.h"
#include "QVDocumentTypes.h"
#include "QVLumora.h"

class CImageDocRawData : public CBaseCore {
 public:
  // Takes over the engine record (may be none).
  explicit CImageDocRawData(QVLumoraData* record = nullptr) : fRecord(record) {}
  // Hands the engine record to the raw engine's release.
  ~CImageDocRawData() override;

  QVLumoraData* GetRecord() const { return fRecord; }
  const void* source() const;
  const void* proxy() const;
  _QVSize fullFrameSize() const;
  int32_t orientation() const;
  bool isRawProxy() const;
  bool isChroma() const;
  bool isNonRaw() const;
  // (0, 0, full-frame width, full-frame height), the sides swapped for orientations 6 and 8.
  _QVRect CalcRawOrigImageRectAt100() const;
  // A new record (one reference) holding the engine's copy; *outCopy stays null on failure.
  int createCopy(CImageDocRawData** outCopy) const;

 private:
  QVLumoraData* fRecord;
};
