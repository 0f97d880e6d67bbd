// Hands the makers' lens lookups to the extractors of other makers' files (Canon and Sony
// DNG files, Pentax DNG maker notes) when the framework is loaded.
#include "CTiffBasedRawPreviewExtractor.h"
#include "CanonMakerNote.h"
#include "LensTables.h"
#include "MakerNoteSupport.h"
#include "SonyMakerNote.h"

namespace {

bool MakersCanonLens(int32_t lensType, int32_t minFocal, int32_t maxFocal, CFStringRef* outMake,
                     CFStringRef* outModel) {
  *outMake = nullptr;
  *outModel = nullptr;
  std::string make, model;
  if (!canon::lookupLens(lensType, minFocal, maxFocal, &make, &model)) return false;
  *outMake = makernote::CreateString(make);
  *outModel = makernote::CreateString(model);
  return true;
}

bool MakersPentaxLens(uint8_t type0, uint8_t type1, std::string* outName) {
  for (const PentaxLensRow& row : LensTables::Shared().pentaxLenses) {
    if (row.type0 == type0 && row.type1 == type1) {
      *outName = row.name;
      return true;
    }
  }
  return false;
}

const bool kMakersLensServicesRegistered = [] {
  PreviewMakerServices& services = GetPreviewMakerServices();
  services.canonLens = MakersCanonLens;
  services.sonyLens = sony::lookupMakerNoteLens;
  services.pentaxLens = MakersPentaxLens;
  return true;
}();

}  // namespace
