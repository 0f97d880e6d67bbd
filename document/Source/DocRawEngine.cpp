// Raw engine calls of the raw data records (placeholder until the engine binding is here).
#include "DocRawEngine.h"

int DocRawEngineRelease(QVLumoraData*) { return kQVDocErrNoReaderOrDocument; }

int DocRawEngineCreateCopy(const QVLumoraData*, QVLumoraData** outCopy) {
  if (outCopy) *outCopy = nullptr;
  return kQVDocErrNoReaderOrDocument;
}
