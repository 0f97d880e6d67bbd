// The JPEG codec's metadata: EXIF, XMP (standard and extended packets) and image resources
// read into the document's metadata, and written back from it.
#include <cstring>
#include <string>

#include "CImageFormatJPEG.h"
#include "CImageLayer.h"
#include "DocResultCodes.h"
#include "ExtendedXMP.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVImageFormat.h"
#include "QVImageFormatResources.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "jpeg_glue.h"

namespace {
using namespace JpegSegment;
constexpr size_t kMaxSegmentData = 65501;  // minus the name's length
constexpr int32_t kThumbnailWidth = 160, kThumbnailHeight = 120;

// The payloads joined in file order, each after skip bytes.
CFDataRef Join(const std::vector<std::span<const uint8_t>>& payloads, size_t skip) {
  CFMutableDataRef data = CFDataCreateMutable(nullptr, 0);
  if (!data) return nullptr;
  for (std::span<const uint8_t> payload : payloads)
    if (payload.size() > skip)
      CFDataAppendBytes(data, payload.data() + skip, static_cast<CFIndex>(payload.size() - skip));
  return data;
}

std::span<const uint8_t> View(CFDataRef data) {
  if (!data) return {};
  return {CFDataGetBytePtr(data), static_cast<size_t>(CFDataGetLength(data))};
}

CFDataRef Data(const std::vector<uint8_t>& bytes) {
  return CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
}
}  // namespace

int CImageFormatJPEG::ReadMetaData(CImageDoc* doc, const Segments& segments) {
  MetaData* metaData = doc->GetMetaData();
  if (!metaData) return 0;
  bool loadThumbnail = !(fOptions && fOptions->fSkipThumbnail);
  CFURLRef url = GetFilePath();

  // Image resources: the APP13 segments joined, after the first one's name.
  if (!segments.photoshop.empty()) {
    if (int result = ReadResources(metaData, segments)) return result;
  }

  // EXIF: the segments joined, with the first one's name. A block that does not load is
  // answered after the XMP is read, so that a damaged EXIF block does not cost the XMP.
  int exifResult = 0;
  if (!segments.exif.empty()) {
    CFMutableDataRef exif = CFDataCreateMutable(nullptr, 0);
    if (!exif) return Logged(kNoMemory);
    for (size_t i = 0; i < segments.exif.size(); ++i) {
      std::span<const uint8_t> payload = segments.exif[i].subspan(i == 0 ? 0 : kExifHeader);
      CFDataAppendBytes(exif, payload.data(), static_cast<CFIndex>(payload.size()));
    }
    int result = metaData->LoadData(exif, kQVMetaDataNameSpaceEXIF, loadThumbnail);
    if (result != 0) {
      if (url) QVLog(CFSTR("Could not process the EXIF for %@."), url);
      exifResult = Logged(result);
    } else {
      if (metaData->GetThumbnail()) doc->SetThumbnail(metaData->GetThumbnail());
      SettleFromExif(doc, exif);
    }
    CFRelease(exif);
  }

  // XMP: the standard packet, and the extended one it names when its chunks check out.
  if (!segments.xmp.empty()) {
    CFDataRef packet = Join(segments.xmp, 0);
    if (!packet) return Logged(kNoMemory);
    metaData->SetRawXMP(packet);
    std::string guid = ExtendedXMP::FindGuid(View(packet));
    std::vector<uint8_t> extended;
    int result = guid.empty() ? 0 : ExtendedXMP::Join(segments.app1, guid, &extended);
    if (result != 0) {
      QVLogUTF8("JPEG: the extended XMP chunks do not check out; the standard packet is kept alone.\n");
      Logged(result);
    }
    CFDataRef extendedPacket = extended.empty() ? nullptr : Data(extended);
    metaData->SetRawExtendedXMP(extendedPacket);
    // The standard packet first; the extended one adds what it lacks.
    if ((result = metaData->ParseXMP(packet, true))) Logged(result);
    if (extendedPacket && (result = metaData->ParseXMP(extendedPacket, false))) Logged(result);
    if (extendedPacket) CFRelease(extendedPacket);
    CFRelease(packet);
  }
  return exifResult;
}

void CImageFormatJPEG::SettleFromExif(CImageDoc* doc, CFDataRef exif) {
  fExif = QVRef<CExifFormat>(new CExifFormat());
  if (int result = fExif->LoadFromData(exif)) {
    // libexif missing or finding no directory: the getters answer their defaults.
    if (result != -1) Logged(result);
  }
  MetaDataModel* model = doc->GetMetaData()->GetModel();
  auto setColorSpace = [&](QVColorProfileStandardProfile code) {
    if (code != kQVColorProfileStandardNone)
      model->SetValueInt32(kQVMetaDataNameSpaceGlobal, kQVMetaDataColorSpace, static_cast<int32_t>(code));
  };
  auto setStandard = [&](QVColorProfileStandardProfile code) {
    QVColorProfileRef standard = QVColorProfileCreateStandard(code);
    if (!standard) return;
    doc->SetColorProfile(standard);
    QVColorProfileRelease(standard);
    setColorSpace(code);
  };

  // The embedded profile: a standard one its header names becomes that shared profile; any
  // other stays as read, its standard code taken from its name.
  QVColorProfileRef profile = doc->GetColorProfile();
  CFDataRef icc = QVColorProfileValid(profile) ? QVColorProfileCreateICCData(profile) : nullptr;
  if (icc) {
    int32_t space = 0;
    QVColorProfileStandardProfile standard = kQVColorProfileStandardNone;
    if (QVColorProfileGetICCParams(icc, &space, &standard) == 0 && standard != kQVColorProfileStandardNone)
      setStandard(standard);
    else
      setColorSpace(QVColorProfileGetStandard(profile));
    CFRelease(icc);
  } else if (doc->GetColorSpaceType() == kQVColorSpaceRGB) {
    // No embedded profile: the EXIF colour space names the profile.
    CFStringRef name = fExif->GetColorProfileName();
    if (name && CFStringCompare(name, kQVColorProfileNameSRGB, 0) == kCFCompareEqualTo)
      setStandard(kQVColorProfileStandardSRGB);
    else if (name && CFStringCompare(name, kQVColorProfileNameAdobeRGB1998, 0) == kCFCompareEqualTo)
      setStandard(kQVColorProfileStandardAdobeRGB1998);
    else if (name && profile)
      QVColorProfileSetICCName(profile, name);
  }

  // A density still at 72 (no JFIF density, or the default one) is the EXIF resolution.
  if (doc->fDensityX == 72.0) {
    doc->fDensityUnit = fExif->GetResUnit();
    doc->fDensityX = fExif->GetResX();
    doc->fDensityY = fExif->GetResY();
  }
}

void CImageFormatJPEG::SettleProfile(CImageDoc* doc, bool cmyk) {
  if (cmyk) {
    // The pixels were converted from the embedded CMYK profile to sRGB.
    if (QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB)) {
      doc->SetColorProfile(srgb);
      QVColorProfileRelease(srgb);
    }
    return;
  }
  MetaData* metaData = doc->GetMetaData();
  MetaDataModel* model = metaData ? metaData->GetModel() : nullptr;
  int32_t colorSpace = 0;
  if (model) model->GetValueInt32(kQVMetaDataNameSpaceGlobal, kQVMetaDataColorSpace, &colorSpace);
  QVColorProfileRef profile = doc->GetColorProfile();
  // A valid profile that is none of the standard ones: the colour space says "other".
  if (model && QVColorProfileValid(profile) && QVColorProfileGetStandard(profile) == kQVColorProfileStandardOther) {
    model->SetValueInt32(kQVMetaDataNameSpaceGlobal, kQVMetaDataColorSpace, kQVColorProfileStandardOther);
    return;
  }
  QVColorProfileStandardProfile code = static_cast<QVColorProfileStandardProfile>(colorSpace);
  if (code == kQVColorProfileStandardNone && fNoEmbeddedProfile) {
    // Nothing in the file decides: Adobe RGB (1998) for camera files named "_...", else sRGB.
    bool underscore = fFileName && CFStringHasPrefix(fFileName, CFSTR("_"));
    code = underscore ? kQVColorProfileStandardAdobeRGB1998 : kQVColorProfileStandardSRGB;
    if (model) model->SetValueInt32(kQVMetaDataNameSpaceGlobal, kQVMetaDataColorSpace, static_cast<int32_t>(code));
  } else if (QVColorProfileValid(profile)) {
    return;
  }
  // The standard profile of the colour space; sRGB when it names none that can be made.
  QVColorProfileRef standard = code > kQVColorProfileStandardOther ? QVColorProfileCreateStandard(code) : nullptr;
  if (!standard) standard = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  if (standard) {
    doc->SetColorProfile(standard);
    QVColorProfileRelease(standard);
  }
}

int CImageFormatJPEG::ReadResources(MetaData* metaData, const Segments& segments) {
  CFDataRef joined = Join(segments.photoshop, 0);
  if (!joined) return Logged(kNoMemory);
  std::span<const uint8_t> block = View(joined).subspan(kPhotoshopHeader);
  QVDocRef handle = nullptr;
  bool readThumbnail = !(fOptions && fOptions->fSkipThumbnail);
  int result = QVImageFormatCreateDocFromPSDResource2(block.data(), block.size(), readThumbnail, &handle);
  CFRelease(joined);
  if (result != 0) {
    Logged(result);
    return 0;  // the resources are left out; the read goes on
  }
  QVRef<CImageDoc> resources(reinterpret_cast<CImageDoc*>(handle));
  MetaData* found = resources ? resources->GetMetaData() : nullptr;
  if (!found) return 0;
  if (found->GetRawXMP()) metaData->SetRawXMP(found->GetRawXMP());
  if (found->GetIptcBlockDigest()) metaData->SetIptcBlockDigest(found->GetIptcBlockDigest());
  if (CFDataRef iptc = found->GetRawIptc()) {
    metaData->SetRawIptc(iptc);
    if ((result = metaData->ParseIPTC(iptc)) != 0) {
      QVLog(CFSTR("Failed to parse IPTC-IIM for %@ Data size=%d."),
            GetFilePath() ? (CFTypeRef)GetFilePath() : CFSTR(""), static_cast<int>(CFDataGetLength(iptc)));
    }
  }
  if (found->DoesExifNamespaceExist()) {
    CFDataRef exif = nullptr;
    if ((result = found->CreateExifData(kQVStreamByteOrderBigEndian, &exif))) return Logged(result);
    if (exif) {
      result = metaData->LoadData(exif, kQVMetaDataNameSpaceEXIF, false);
      CFRelease(exif);
      if (result != 0) return Logged(result);
    }
  }
  return 0;
}

int CImageFormatJPEG::FinishMetaData(CImageDoc* doc, uint32_t width, uint32_t height) {
  MetaData* metaData = doc->GetMetaData();
  if (!metaData) return 0;
  int result = metaData->SetDimensions(_QVSize{static_cast<int32_t>(width), static_cast<int32_t>(height)});
  if (result != 0) return Logged(result);
  metaData->SetBitsPerSample(8);
  QVMetaDataOrientation orientation = 0;
  if (metaData->GetOrientation(&orientation) && orientation >= 1 && orientation <= 8) fOrientation = orientation;
  if (fOptions && fOptions->fOrientation >= 1 && fOptions->fOrientation <= 8) {
    fOrientation = fOptions->fOrientation;
    if ((result = metaData->SetOrientation(fOrientation))) return result;
  }
  return 0;
}

int CImageFormatJPEG::WriteMarker(JpegGlueEncoder* encoder, int marker, const char* name, std::span<const uint8_t> data,
                                  bool allowCut) {
  if (!name) return -1;
  if (data.empty()) return 0;
  size_t nameLength = std::strlen(name);
  size_t room = kMaxSegmentData - nameLength;
  if (data.size() > room) {
    if (!allowCut) return Logged(kTooLarge);
    data = data.first(room);
  }
  size_t header = nameLength + (std::strcmp(name, kExifName) == 0 ? 2 : 1);
  std::vector<uint8_t> segment(header + data.size(), 0);
  std::memcpy(segment.data(), name, nameLength);
  std::memcpy(segment.data() + header, data.data(), data.size());
  return Logged(JpegGlueEncoderWriteSegment(encoder, marker, segment.data(), segment.size()));
}

int CImageFormatJPEG::WriteMetaData(JpegGlueEncoder* encoder, CImageDoc* doc, bool* outWroteResources) {
  *outWroteResources = false;
  MetaData* metaData = doc->GetMetaData();
  if (!metaData) return 0;
  int result = 0;

  // A thumbnail of at most 160 x 120 for the EXIF block.
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  if (!(fOptions && fOptions->fSkipThumbnail) && layer && layer->GetImage()) {
    QVImageRef thumbnail = nullptr;
    result = QVImageFormatCreateThumbnailFromImage(layer->GetImage(), kThumbnailWidth, kThumbnailHeight, &thumbnail);
    if (result == 0) {
      metaData->SetThumbnail(thumbnail);
      QVImageRelease(thumbnail);
    } else {
      Logged(result);
    }
  }

  // EXIF: one segment, never cut.
  CFDataRef exif = nullptr;
  if ((result = metaData->CreateExifData(kQVStreamByteOrderBigEndian, &exif))) return Logged(result);
  if (exif) {
    result = WriteMarker(encoder, kApp1, kExifName, View(exif), false);
    CFRelease(exif);
    if (result != 0) return result;
  }

  // XMP: the packet for saving as it is; else one built from the fields over the raw
  // standard packet, with the extended packet as read beside it: the standard packet still
  // names it, so readers join the two again. When no packet can be built, the packets are
  // written as they were read rather than dropped.
  CFDataRef packet = metaData->GetXMPForSave();
  CFDataRef extended = nullptr;
  if (packet) {
    CFRetain(packet);
  } else {
    if ((result = metaData->CreateXMP(&packet, false))) {
      Logged(result);
      packet = nullptr;
    }
    if (!packet && metaData->GetRawXMP()) packet = CFDataCreateCopy(nullptr, metaData->GetRawXMP());
    if (packet) extended = metaData->GetRawExtendedXMP();
  }
  if (packet) {
    std::span<const uint8_t> bytes = View(packet);
    std::vector<uint8_t> standard;
    std::span<const uint8_t> extendedBytes = View(extended);
    if (bytes.size() > kMaxSegmentData - std::strlen(kXmpName)) {
      // Too large for one segment: the whole packet travels as the extended one (a packet
      // built over a standard packet already holds what its old extended packet added).
      standard = ExtendedXMP::MakeStandardPacket(ExtendedXMP::Guid(bytes));
      extendedBytes = bytes;
      bytes = standard;
    }
    result = WriteMarker(encoder, kApp1, kXmpName, bytes, false);
    std::vector<std::vector<uint8_t>> chunks;
    if (result == 0 && !extendedBytes.empty()) result = Logged(ExtendedXMP::Split(extendedBytes, &chunks));
    for (size_t i = 0; result == 0 && i < chunks.size(); ++i)
      result = Logged(JpegGlueEncoderWriteSegment(encoder, kApp1, chunks[i].data(), chunks[i].size()));
    CFRelease(packet);
    if (result != 0) return result;
  }
  // Image resources: the IPTC block and its digest, as one segment.
  CFDataRef resources = nullptr;
  if ((result = QVImageFormatCreatePSDResource(reinterpret_cast<QVDocRef>(doc), kQVPSDResourceIptc, &resources)))
    return Logged(result);
  if (resources && CFDataGetLength(resources) > 0) {
    result = WriteMarker(encoder, kApp13, kPhotoshopName, View(resources), false);
    *outWroteResources = result == 0;
  }
  if (resources) CFRelease(resources);
  if (result != 0) return result;
  fWroteMetaData = true;
  return 0;
}
