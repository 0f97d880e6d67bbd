// The private calibration block that DNG files written here carry: nine values of the camera
// record in a big-endian TIFF directory after an 18-byte signature. The directory offset in its
// header counts from the byte after the signature, the values' offsets from the block's start;
// files already written rely on both.
#include <CoreFoundation/CFData.h>

#include <cmath>
#include <cstring>

#include "CImageFormatDNG.h"
#include "QVLog.h"
#include "QVUtilsValues.h"
#include "TiffDoc.h"
#include "TiffIFD.h"
#include "TiffIFDEntry.h"
#include "TiffSupport.h"

namespace {
constexpr char kPrivateSignature[] = "ZelkSoftwareV1.0.0";
constexpr size_t kPrivateSignatureSize = 18;
static_assert(sizeof kPrivateSignature == kPrivateSignatureSize + 1, "18 signature bytes");

// How a camera record field is stored.
enum class PrivateKind { Long, Exponent, Ratio };

struct PrivateRow {
  TiffFieldInfo info;
  size_t offset;  // in the camera record
  PrivateKind kind;
};

const PrivateRow kPrivateRows[] = {
    {{4242, "QVDNGPrivateRawCalibration", kTiffTypeLong}, 492, PrivateKind::Long},
    {{4243, "QVDNGPrivateRawCalibrationVersion", kTiffTypeLong}, 496, PrivateKind::Long},
    {{4244, "QVDNGPrivateRawCalibrationBrightnessBias", kTiffTypeRational}, 500, PrivateKind::Exponent},
    {{4245, "QVDNGPrivateRawCalibrationEVBias", kTiffTypeRational}, 504, PrivateKind::Exponent},
    {{4246, "QVDNGPrivateRawCalibrationShadowBias", kTiffTypeRational}, 508, PrivateKind::Exponent},
    {{4247, "QVDNGPrivateRawCalibrationCorrectedWB", kTiffTypeLong}, 512, PrivateKind::Long},
    {{4248, "QVDNGPrivateRawCalibrationRedCoef", kTiffTypeRational}, 516, PrivateKind::Ratio},
    {{4249, "QVDNGPrivateRawCalibrationGreenCoef", kTiffTypeRational}, 520, PrivateKind::Ratio},
    {{4250, "QVDNGPrivateRawCalibrationBlueCoef", kTiffTypeRational}, 524, PrivateKind::Ratio},
};

const PrivateRow* FindPrivateRow(uint32_t tag) {
  for (const PrivateRow& row : kPrivateRows)
    if (row.info.tag == tag) return &row;
  return nullptr;
}

// Directories of the private block: new entries take their description from the nine rows.
class DngPrivateDataIFD : public TiffIFD {
 public:
  TiffIFDEntry* AddEntryWithTag(uint32_t tag) override {
    const PrivateRow* row = FindPrivateRow(tag);
    if (!row) return nullptr;
    QVRef<TiffIFDEntry> entry(new TiffIFDEntry());
    entry->SetFieldInfo(&row->info);
    return AddEntry(entry.get());
  }
};

int PrivateFailure(int code) {
  if (code != 0 && code != kQVResultCancelled) QV_LOG_EVENT(code);
  return code;
}

struct HeldStream {
  QVStreamRef stream;
  ~HeldStream() {
    if (stream) QVStreamRelease(stream);
  }
};
}  // namespace

int CImageFormatDNG::LoadPrivateData(_QVLumoraCameraData* record, CFDataRef data) {
  if (!record || !data) return PrivateFailure(kQVResultBadParam);
  const CFIndex length = CFDataGetLength(data);
  if (length <= static_cast<CFIndex>(kPrivateSignatureSize - 1)) return 0;
  HeldStream s{QVStreamCreateForData(data)};
  if (!s.stream) return PrivateFailure(kQVResultNotCreated);
  if (int err = QVStreamOpen(s.stream)) return PrivateFailure(err);
  char signature[kPrivateSignatureSize];
  uint64_t got = 0;
  if (QVStreamRead(s.stream, signature, kPrivateSignatureSize, &got) != 0 || got != kPrivateSignatureSize ||
      std::memcmp(signature, kPrivateSignature, kPrivateSignatureSize) != 0)
    return 0;  // not ours: left alone
  uint8_t header[8];
  if (QVStreamRead(s.stream, header, sizeof header, &got) != 0 || got != sizeof header)
    return PrivateFailure(kQVResultUnhandled);
  const bool big = header[0] == 'M' && header[1] == 'M';
  if (!big && !(header[0] == 'I' && header[1] == 'I')) return PrivateFailure(kQVResultUnhandled);
  auto u16 = [&](const uint8_t* p) { return big ? uint32_t(p[0] << 8 | p[1]) : uint32_t(p[1] << 8 | p[0]); };
  auto u32 = [&](const uint8_t* p) {
    return big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
               : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  };
  if (u16(header + 2) != 42) return PrivateFailure(kQVResultUnhandled);
  const uint64_t directory = uint64_t{u32(header + 4)} + kPrivateSignatureSize;
  if (directory >= static_cast<uint64_t>(length)) return PrivateFailure(kQVResultUnhandled);
  QVStreamSetByteOrder(s.stream, big ? kQVStreamByteOrderBigEndian : kQVStreamByteOrderLittleEndian);
  // The reader keeps only entries it is told about: LONG values as LONG, rationals as stored
  // (kind 0), so that a rational field of another type can be told apart.
  TiffBehaviorList rows;
  for (const PrivateRow& row : kPrivateRows)
    rows.push_back({row.info.tag, -1, row.kind == PrivateKind::Long ? int32_t{kTiffBehaviorAsLong} : 0});
  TiffIFD* read = nullptr;
  if (int err = TiffIFD::ReadIFDAtOffsetCopy(s.stream, directory, rows, &read)) return PrivateFailure(err);
  if (!read) return PrivateFailure(kQVResultUnhandled);
  QVRef<TiffIFD> ifd(read);
  auto* bytes = reinterpret_cast<uint8_t*>(record);
  for (const PrivateRow& row : kPrivateRows) {
    TiffIFDEntry* e = ifd->GetEntry(row.info.tag);
    if (row.kind == PrivateKind::Long) {
      const uint32_t v = e && !e->GetInts().empty() ? e->GetInts()[0] : 0;
      std::memcpy(bytes + row.offset, &v, 4);
      continue;
    }
    float v = 0;
    if (e && e->GetType() == kTiffTypeRational && !e->GetRationals().empty()) {
      const QVRational r = e->GetRationals()[0];
      const uint32_t num = static_cast<uint32_t>(r.numerator), den = static_cast<uint32_t>(r.denominator);
      const double ratio = den ? double(num) / den : 0.0;
      if (row.kind == PrivateKind::Ratio)
        v = static_cast<float>(ratio);
      else
        v = ratio > 0 ? static_cast<float>(std::log2(ratio)) : 0.0f;
    }
    std::memcpy(bytes + row.offset, &v, 4);
  }
  return 0;
}

int CImageFormatDNG::PopulatePrivateData(const _QVLumoraCameraData* record, CFDataRef* outData) {
  if (!record || !outData) return PrivateFailure(kQVResultBadParam);
  *outData = nullptr;
  HeldStream s{QVStreamCreateForData(nullptr)};
  if (!s.stream) return PrivateFailure(kQVResultNotCreated);
  if (int err = QVStreamOpen(s.stream)) return PrivateFailure(err);
  if (int err = QVStreamWrite(s.stream, kPrivateSignature, kPrivateSignatureSize)) return PrivateFailure(err);
  QVRef<TiffDoc> tiff(new TiffDoc());
  tiff->SetStream(s.stream);
  tiff->SetByteOrder(kQVStreamByteOrderBigEndian);
  tiff->SetIFDFactory([]() -> TiffIFD* { return new DngPrivateDataIFD; });
  TiffIFD* ifd = tiff->AddIFD();
  if (!ifd) return PrivateFailure(kQVResultInvalidRequest);
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  for (const PrivateRow& row : kPrivateRows) {
    TiffIFDEntry* e = ifd->AddEntryWithTag(row.info.tag);
    if (!e) return PrivateFailure(kQVResultInvalidRequest);
    if (row.kind == PrivateKind::Long) {
      uint32_t v;
      std::memcpy(&v, bytes + row.offset, 4);
      e->SetInt32(static_cast<int32_t>(v));
    } else {
      float v;
      std::memcpy(&v, bytes + row.offset, 4);
      e->SetRational(QVUtilsFloatToRational(row.kind == PrivateKind::Exponent ? std::exp2(v) : v));
    }
  }
  if (int err = tiff->Write()) return PrivateFailure(err);
  CFDataRef written = QVStreamGetData(s.stream);
  if (!written) return PrivateFailure(kQVResultNotCreated);
  *outData = CFDataCreateCopy(nullptr, written);
  return *outData ? 0 : PrivateFailure(kQVResultNotCreated);
}
