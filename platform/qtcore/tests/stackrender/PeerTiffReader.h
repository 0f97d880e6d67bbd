// A reader of the 16-bit RGB TIFF files LibRaw's own tool writes (uncompressed, one image), for
// comparing with its output without going through our readers.
#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

// Loads the whole file, walks its first image directory for size, depth and data offset, and
// scales the samples to 0..1, three to a pixel. Both lambdas follow the file's byte order and give
// 0 outside the buffer, so a bad offset never reads past its end.
inline bool ReadTiff16(const QString& path, int& width, int& height, std::vector<double>& values) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray b = file.readAll();
  if (b.size() < 8) return false;
  const bool little = b[0] == 'I';
  auto u16 = [&](qsizetype o) -> uint32_t {
    if (o < 0 || o + 2 > b.size()) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData() + o);
    return little ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] << 8 | p[1]);
  };
  auto u32 = [&](qsizetype o) -> uint32_t {
    if (o < 0 || o + 4 > b.size()) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData() + o);
    return little ? uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
                  : uint32_t(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
  };
  const uint32_t ifd = u32(4);
  const uint32_t count = u16(ifd);
  uint32_t offset = 0, bits = 0;
  width = height = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const qsizetype e = qsizetype(ifd) + 2 + 12 * qsizetype(i);
    const uint32_t tag = u16(e), type = u16(e + 2);
    // A 16-bit value fills the first two bytes of the four-byte field; read as 32 bits in a
    // big-endian file, 600 would come out as 600 * 65536.
    const uint32_t value = type == 3 ? u16(e + 8) : u32(e + 8);
    if (tag == 256) width = int(value);
    if (tag == 257) height = int(value);
    // Three depths need six bytes, so the field then holds their offset instead.
    if (tag == 258) bits = u16(u32(e + 4) > 1 ? u32(e + 8) : e + 8);
    // Only the first strip's offset is kept; the samples are read as one unbroken run from there.
    if (tag == 273) offset = u32(e + 4) > 1 ? u32(u32(e + 8)) : value;
  }
  const qsizetype need = qsizetype(width) * height * 6;
  if (bits != 16 || width <= 0 || height <= 0 || offset + need > b.size()) return false;
  values.resize(size_t(width) * size_t(height) * 3);
  for (size_t i = 0; i < values.size(); ++i) values[i] = u16(qsizetype(offset) + qsizetype(i) * 2) / 65535.0;
  return true;
}
