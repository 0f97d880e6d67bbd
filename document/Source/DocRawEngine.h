// The two raw engine calls a raw data record needs: releasing and copying the engine's
// data record, through the raw engine's set-up.
#pragma once

#include "QVDocumentTypes.h"

// Hands the record to the engine's release; 1026 while the engine is not set up.
int DocRawEngineRelease(QVLumoraData* record);
// The engine's copy of the record into *outCopy (null first).
int DocRawEngineCreateCopy(const QVLumoraData* record, QVLumoraData** outCopy);
