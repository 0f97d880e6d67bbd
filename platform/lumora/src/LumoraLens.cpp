// The lens matcher of the engine: without a lens database no lens matches.
#include "QVLumora.h"

int QVLumoraGetLensMatch2(const QVLumoraLensMatch* query, CFStringRef* outLensID) {
  if (outLensID) *outLensID = nullptr;
  if (!query || !outLensID) return kQVResultBadParam;
  return 0;
}
