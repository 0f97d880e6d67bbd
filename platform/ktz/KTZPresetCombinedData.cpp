// The proxy's preset block: written from a preset's two parts, read back within its bounds.
#include "KTZPresetCombinedData.h"

#include <CoreFoundation/CFData.h>

#include <cstdint>
#include <cstring>

#include "KTZPreset.h"

namespace {
constexpr qsizetype kLengthSize = qsizetype(sizeof(uint64_t));

void AppendPart(QByteArray& block, const QByteArray& part) {
  const uint64_t length = uint64_t(part.size());
  block.append(reinterpret_cast<const char*>(&length), kLengthSize);
  block.append(part);
}

// The part whose length lies at offset: true, the part and the offset after it; false when the
// length or the part runs past the block's end.
bool ReadPart(const QByteArray& block, qsizetype& offset, QByteArray& part) {
  if (offset < 0 || block.size() - offset < kLengthSize) return false;
  uint64_t length = 0;
  std::memcpy(&length, block.constData() + offset, size_t(kLengthSize));
  const qsizetype left = block.size() - offset - kLengthSize;
  if (length > uint64_t(left)) return false;
  part = block.mid(offset + kLengthSize, qsizetype(length));
  offset += kLengthSize + qsizetype(length);
  return true;
}

void SetPart(KTZPreset& preset, const QByteArray& part, bool extended) {
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(part.constData()), CFIndex(part.size()));
  if (extended)
    preset.setExtendedInfo(data);
  else
    preset.setInfo(data);
  if (data) CFRelease(data);
}
}  // namespace

QByteArray KTZPresetCombinedData::createCombinedDataFromPreset(const KTZPreset& preset) {
  if (preset.info().isEmpty()) return {};
  if (preset.extendedInfo().isEmpty()) return preset.info();
  QByteArray block(kStrCombined, kTagSize);
  AppendPart(block, preset.info());
  AppendPart(block, preset.extendedInfo());
  return block;
}

int KTZPresetCombinedData::createPresetFromCombinedData(const QByteArray& data, KTZPreset*& outPreset) {
  outPreset = new KTZPreset();
  if (data.isEmpty()) return 0;
  if (data.size() < kTagSize || std::memcmp(data.constData(), kStrCombined, size_t(kTagSize)) != 0) {
    SetPart(*outPreset, data, false);
    return 0;
  }
  qsizetype offset = kTagSize;
  QByteArray info, extended;
  if (!ReadPart(data, offset, info) || !ReadPart(data, offset, extended)) return 0;
  SetPart(*outPreset, info, false);
  SetPart(*outPreset, extended, true);
  return 0;
}
