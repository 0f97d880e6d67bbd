// Camera and lens name corrections of the metadata interface: model aliases that cameras write
// mapped to the names the application shows, and the lens makers found in a lens text.
#include <CoreFoundation/CFArray.h>

#include "QVGuard.h"
#include "QVMetaData.h"

namespace {

// A null make or model means the correction leaves that name out.
struct CameraCorrection {
  const char* alias;
  const char* make;
  const char* model;
};

constexpr CameraCorrection kCameraModelCorrection[] = {{"TG-4", nullptr, "Olympus Stylus TG-4"},
                                                       {"STYLUS1", nullptr, "Stylus 1"},
                                                       {"LEICA Q (Typ 116)", "Leica", "28.0mm f/1.7"},
                                                       {"DMC-LX100", "Leica", nullptr},
                                                       {"DMC-FZ200", "Leica", nullptr},
                                                       {"DMC-FZ3", "Leica", nullptr},
                                                       {"DMC-FZ5", "Leica", nullptr},
                                                       {"DMC-FZ10", "Leica", nullptr},
                                                       {"DMC-FZ45", "Leica", nullptr},
                                                       {"DMC-FZ30", "Leica", nullptr},
                                                       {"DMC-FZ28", "Leica", nullptr},
                                                       {"DMC-FX7", "Leica", nullptr},
                                                       {"DMC-LZ2", "Leica", nullptr},
                                                       {"DMC-LX7", "Leica", nullptr},
                                                       {"DMC-LX5", "Leica", nullptr},
                                                       {"DMC-LX3", "Leica", nullptr},
                                                       {"DMC-LX1", "Leica", nullptr},
                                                       {"DMC-FZ1000", "Leica", "FZ1000"},
                                                       {"DMC-FZ150", "Leica", "FZ150"},
                                                       {"DMC-TZ71", "Leica", nullptr},
                                                       {"DMC-TZ100", "Leica", nullptr},
                                                       {"DMC-FZ300", "Leica", "DMC-FZ200"},
                                                       {"X-S1", nullptr, "Fujifilm X-S1"},
                                                       {"FC220", nullptr, "Mavic Pro FC220"},
                                                       {"Canon PowerShot G7 X", nullptr, "Canon G7 X"},
                                                       {"Canon PowerShot G7 X Mark II", nullptr, "Canon G7 X Mark II"},
                                                       {"X100F", nullptr, "X100"},
                                                       {"X100S", nullptr, "X100"},
                                                       {"X100T", nullptr, "X100"},
                                                       {"DC-FZ10002", "Leica", nullptr},
                                                       {"XZ-1", "Olympus", nullptr}};

// A null replacement is a known lens whose name stays out.
struct LensCorrection {
  const char* alias;
  const char* model;
};

constexpr LensCorrection kLensModelCorrection[] = {
    {"Nikon AF-S Nikkor 16-35mm f/4G ED VR", "Nikon AF-S Zoom-Nikkor 16-35mm f/4G ED VR"},
    {"Nikon AF-S DX VR Zoom-Nikkor 18-55mm f/3.5-5.6G", "Nikon AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G VR"},
    {"Tokina AT-X 124 AF Pro DX 12-24mm f/4", "Tokina 12-24mm f/4 AT-X 124 AF Pro DX"},
    {"Sigma 18-250mm f/3.5-6.3 DC Macro OS HSM", "Sigma 18-250mm f/3.5-6.3 DC OS Macro HSM"},
    {"Nikon AF-S Nikkor 24-70mm f/2.8G ED VR", "Nikon AF-S Zoom-Nikkor 24-70mm f/2.8G ED"},
    {"Sony DT 16-105mm F3.5-5.6 (SAL16105)", "Sony AF DT 16-105mm f/3.5-5.6"},
    {"Tamron XR DiII 18-200mm f3.5-6.3 (A14)", "Tamron AF 18-200mm f/3.5-6.3 XR Di II LD Aspherical (IF) Macro"},
    {"EF-S17-55mm f/2.8 IS USM", "Canon EF-S 17-55mm f/2.8 IS USM"},
    {"Nikon AF-S DX VR Zoom-Nikkor 18-105mm f/3.5-5.6G ED", "Nikon AF-S DX Zoom-Nikkor 18-105mm f/3.5-5.6G ED VR"},
    {"Nikon AF-S DX VR Zoom-Nikkor 55-200mm f/4-5.6G IF-ED", "NikonNikkor AF-S 55-200mm f/4-5.6G DX ED"},
    {"LUMIX G VARIO 45-150/F4.0-5.6 ", "Lumix G Vario 45-150mm f/4.0-5.6 Asph. Mega OIS"},
    {"28.0 mm f/1.7", nullptr},
    {"Nikon AF-S DX VR Nikkor 55-300mm f/4.5-5.6G ED", "Nikon AF-S DX Nikkor 55-300mm f/4.5-5.6G ED VR"},
    {"Sigma Macro 105mm f/2.8 EX DG OS HSM", "Sigma 105mm f/2.8 EX DG OS HSM Macro"},
    {"Nikon AF-S Nikkor 28-300mm f/3.5-5.6G ED VR", "Nikon AF-S Zoom-Nikkor 28-300mm f/3.5-5.6G ED VR"},
    {"Nikon AF-S Nikkor 200-500mm f/5.6E ED VR", "Nikkor AF-S 200-500mm f/5.6E ED VR"},
    {"Nikon AF-S Nikkor 70-200mm f/4G ED VR", "Nikon AF-S VR Zoom-Nikkor 70-200mm f/4G IF-ED"},
    {"Nikon AF-S Nikkor 80-400mm f/4.5-5.6G ED VR", "Nikon AF Zoom-Nikkor 80-400mm f/4.5-5.6D ED VR"},
    {"Tamron AF 16-300mm f/3.5-6.3 Di II VC PZD (B016)", "Tamron 16-300mm f/3.5-6.3 Di II VC PZD B016 Macro"},
    {"Sigma 150-500mm f/5-6.3 DG OS APO HSM", "Sigma 150-500mm f/5-6.3 APO DG OS HSM"},
    {"Tamron SP AF 28-75mm f/2.8 XR Di LD Aspherical [IF] Macro",
     "Tamron SP AF 28-75mm f/2.8 XR Di LD Aspherical (IF)"},
    {"Canon EF 300mm f/4L IS USM + 1.4x", "Canon EF 300mm f/4L IS USM + 1.4x extender"},
    {"Sigma 150-600mm F5-6.3 DG OS HSM | Contemporary 015", "Sigma 150-600mm f/5-6.3 DG OS HSM | C"},
    {"EF500mm f/4L IS II USM +1.4x III", "Canon EF 500mm f/4L IS II USM + EF 1.4x extender III"},
    {"N/A", ""},
    {"Sigma 18-250mm f/3.5-6.3 DC OS HSM", "Sigma 18-250mm f/3.5-6.3 DC OS Macro HSM"},
    {"Tamron AF 17-50mm f/2.8 Di-II LD Aspherical", "Tamron SP AF 17-50mm f/2.8 XR Di II LD Aspherical (IF)"},
    {"Tamron SP 60mm f/2 Macro Di II", "Tamron SP AF 60mm f/2 Di II LD (IF) Macro 1:1"},
    {"Sigma 17-70mm F2.8-4 DC MACRO OS HSM | Contemporary 013", "Sigma 17-70mm f/2.8-4 DC Macro OS HSM"},
    {"OLYMPUS M.40-150mm F4.0-5.6 R", "Olympus M.Zuiko Digital ED 40-150mm f/4.0-5.6 R"}};

// In search order; "Rokinon" stands twice.
constexpr const char* kLensMakers[] = {"Nikon",       "Loreo",   "Tamron",  "Tokina",  "Samyang", "Carl Zeiss",
                                       "Voigtlander", "Rokinon", "Soligor", "Rokinon", "Cosina",  "Sigma",
                                       "Sony",        "Samsung", "Zeiss",   "Pentax",  "Olympus", "Panasonic"};

CFStringRef NewString(const char* text) {
  return text ? CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8) : nullptr;
}

bool EqualsIgnoringCase(CFStringRef text, const char* alias) {
  CFStringRef aliasText = NewString(alias);
  if (!aliasText) return false;
  bool equal = CFStringCompare(text, aliasText, kCFCompareCaseInsensitive) == kCFCompareEqualTo;
  CFRelease(aliasText);
  return equal;
}

}  // namespace

int QVMetaDataCorrectCameraModel(CFStringRef make, CFStringRef model, CFStringRef* outMake, CFStringRef* outModel,
                                 bool* outFound) {
  // Every argument is required; a missing one is logged and the answer is still 0.
  if (!make || !model || !outMake || !outModel || !outFound) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  *outMake = nullptr;
  *outModel = nullptr;
  *outFound = false;
  for (const CameraCorrection& row : kCameraModelCorrection) {
    if (!EqualsIgnoringCase(model, row.alias)) continue;
    *outMake = NewString(row.make);
    *outModel = NewString(row.model);
    *outFound = true;
    break;
  }
  return 0;
}

int QVMetaDataCorrectLensModel(CFStringRef lensMake, CFStringRef lensModel, CFStringRef* outModel, bool* outFound) {
  if (!lensMake || !lensModel || !outModel || !outFound) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  *outModel = nullptr;
  *outFound = false;
  for (const LensCorrection& row : kLensModelCorrection) {
    if (!EqualsIgnoringCase(lensModel, row.alias)) continue;
    *outModel = NewString(row.model);
    *outFound = true;
    break;
  }
  return 0;
}

CFArrayRef QVMetaDataMakeLensMfgList(void) {
  CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  if (!list) return nullptr;
  for (const char* maker : kLensMakers) {
    CFStringRef name = NewString(maker);
    if (!name) {
      CFRelease(list);
      return nullptr;
    }
    CFArrayAppendValue(list, name);
    CFRelease(name);
  }
  return list;
}

CFStringRef QVMetaDataGuessLensMakeCopy(CFStringRef lensModel) {
  QV_REQUIRE_ARG(lensModel, nullptr);
  for (const char* maker : kLensMakers) {
    CFStringRef name = NewString(maker);
    if (!name) return nullptr;
    if (CFStringFind(lensModel, name, kCFCompareCaseInsensitive).location != kCFNotFound) return name;
    CFRelease(name);
  }
  return nullptr;
}
