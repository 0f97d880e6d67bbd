// Small layered files built byte by byte for the reader's tests, and documents built in
// memory for the writer's: each fixture shows one rule or one fault.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../resources/BigEndianBytes.h"
#include "CImageDoc.h"
#include "PSDDoc.h"
#include "QVStream.h"

struct PSDChannelSpec {
  int16_t id = 0;
  std::vector<uint8_t> data;  // compression field and data
};

struct PSDLayerSpec {
  int32_t top = 0, left = 0, bottom = 2, right = 4;
  std::vector<PSDChannelSpec> channels;
  std::string blend = "norm";
  uint8_t opacity = 255;
  uint8_t flags = 0;
  std::string name = "L";
  std::vector<uint8_t> mask;    // the mask data after its length (empty: none)
  std::vector<uint8_t> blocks;  // tagged blocks after the name
  bool noExtra = false;         // extra data length 0
};

struct PSDFileSpec {
  uint16_t version = 1;
  uint16_t channels = 3;
  uint32_t width = 4, height = 2;
  uint16_t depth = 8;
  uint16_t mode = 3;
  std::vector<uint8_t> modeData;
  BEBytes resources;
  std::vector<PSDLayerSpec> layers;
  int16_t layerCount = 0;          // 0: the number of layers
  std::vector<uint8_t> composite;  // empty: raw planes filled with 0x40 + plane
};

// Raw channel data (compression 0) of one value.
inline std::vector<uint8_t> RawChannel(uint32_t width, uint32_t height, uint8_t value, int bytesPerSample = 1) {
  std::vector<uint8_t> data{0, 0};
  data.insert(data.end(), size_t(width) * height * bytesPerSample, value);
  return data;
}

inline void PutPSDValue(BEBytes& out, uint16_t version, uint64_t value) {
  if (version == 2) out.u32(uint32_t(value >> 32));
  out.u32(uint32_t(value));
}

inline std::vector<uint8_t> BuildPSD(const PSDFileSpec& spec) {
  BEBytes out;
  out.text("8BPS").u16(spec.version).bytes(std::vector<uint8_t>(6, 0)).u16(spec.channels).u32(spec.height);
  out.u32(spec.width).u16(spec.depth).u16(spec.mode);
  out.u32(uint32_t(spec.modeData.size())).bytes(spec.modeData);
  out.u32(uint32_t(spec.resources.b.size())).bytes(spec.resources.b);
  BEBytes info;
  if (!spec.layers.empty()) {
    info.u16(uint16_t(spec.layerCount ? spec.layerCount : int16_t(spec.layers.size())));
    for (const PSDLayerSpec& layer : spec.layers) {
      info.i32(layer.top).i32(layer.left).i32(layer.bottom).i32(layer.right).u16(uint16_t(layer.channels.size()));
      for (const PSDChannelSpec& channel : layer.channels) {
        info.u16(uint16_t(channel.id));
        PutPSDValue(info, spec.version, channel.data.size());
      }
      info.text("8BIM").text(layer.blend).u8(layer.opacity).u8(0).u8(layer.flags).u8(0);
      if (layer.noExtra) {
        info.u32(0);
        continue;
      }
      BEBytes extra;
      extra.u32(uint32_t(layer.mask.size())).bytes(layer.mask).u32(0);
      extra.u8(uint8_t(layer.name.size())).text(layer.name);
      while ((extra.b.size() - 8) % 4) extra.u8(0);
      extra.bytes(layer.blocks);
      info.u32(uint32_t(extra.b.size())).bytes(extra.b);
    }
    for (const PSDLayerSpec& layer : spec.layers)
      for (const PSDChannelSpec& channel : layer.channels) info.bytes(channel.data);
    if (info.b.size() & 1) info.u8(0);
  }
  BEBytes section;
  if (!spec.layers.empty()) {
    PutPSDValue(section, spec.version, info.b.size());
    section.bytes(info.b).u32(0);
  }
  PutPSDValue(out, spec.version, section.b.size());
  out.bytes(section.b);
  if (!spec.composite.empty()) {
    out.bytes(spec.composite);
  } else {
    out.u16(0);
    const size_t sampleBytes = spec.depth / 8;
    for (uint16_t plane = 0; plane < spec.channels; ++plane)
      out.bytes(std::vector<uint8_t>(size_t(spec.width) * spec.height * sampleBytes, uint8_t(0x40 + plane)));
  }
  return out.b;
}

inline QVStreamRef PSDStreamOver(const std::vector<uint8_t>& bytes) {
  CFDataRef data = CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
  QVStreamRef s = QVStreamCreateForData(data);
  CFRelease(data);
  QVStreamOpen(s);
  return s;
}

// Reads the bytes with a fresh reader; *outDoc holds a new reference on success.
inline int ReadPSDBytes(const std::vector<uint8_t>& bytes, CImageDoc** outDoc, int32_t threads = 1,
                        bool addTransparency = false) {
  QVStreamRef s = PSDStreamOver(bytes);
  QVRef<PSDDoc> reader(new PSDDoc());
  reader->SetThreadCount(threads);
  reader->fAddTransparency = addTransparency;
  int err = reader->CreateDoc(s, false, outDoc);
  QVStreamRelease(s);
  return err;
}

// Writes the document as the type into memory.
inline std::vector<uint8_t> WritePSDBytes(CImageDoc* doc, QVImageFormatType type, int* outErr) {
  QVStreamRef s = QVStreamCreateForData(nullptr);
  QVStreamOpen(s);
  QVRef<PSDDoc> writer(new PSDDoc());
  *outErr = writer->WriteDoc(doc, type, s);
  std::vector<uint8_t> bytes = BytesOf(QVStreamGetData(s));
  QVStreamRelease(s);
  return bytes;
}

// One plane of an image as bytes (8-bit: one per sample; 16-bit: host order pairs).
inline std::vector<uint8_t> PlaneOf(QVImageRef image, int32_t plane) {
  const int32_t sampleBytes = QVImageGetDepth(image) / 8;
  _QVRect rect{0, 0, QVImageGetWidth(image), QVImageGetHeight(image)};
  std::vector<uint8_t> bytes(size_t(rect.width) * rect.height * sampleBytes);
  QVImageRead2(image, rect, plane, plane, bytes.data(), int64_t(rect.width) * sampleBytes, 0);
  return bytes;
}

// An RGB document of the given depth whose layers have a transparency plane and a pattern
// that differs per layer, plane and pixel.
inline CImageDoc* MakeLayeredDoc(int32_t width, int32_t height, int32_t depth, int32_t layers) {
  auto* doc = new CImageDoc();
  doc->SetImageBounds({0, 0, width, height});
  doc->SetImageMode(2, depth);
  doc->fOriginalDepth = depth;
  doc->fPlanes = 4;
  for (int32_t i = 0; i < layers; ++i) {
    CFStringRef name = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("Layer %d"), int(i));
    _QVRect rect{i, i, width - i, height - i};
    CImageLayer* layer = doc->AddLayer(name, rect, i == 0, 1, 0, CFIndex(i));
    CFRelease(name);
    layer->CreateImage();
    QVImageRef image = layer->GetImage();
    for (int32_t plane = 0; plane < 4; ++plane) {
      std::vector<uint16_t> samples(size_t(rect.width) * rect.height);
      for (size_t k = 0; k < samples.size(); ++k) samples[k] = uint16_t((k * 7 + plane * 31 + i * 13) % 251);
      if (depth == 16)
        for (uint16_t& v : samples) v = uint16_t(v * 257 + 3);
      std::vector<uint8_t> bytes(samples.size() * (depth / 8));
      for (size_t k = 0; k < samples.size(); ++k) {
        if (depth == 8)
          bytes[k] = uint8_t(samples[k]);
        else
          memcpy(&bytes[2 * k], &samples[k], 2);
      }
      QVImageWrite2(image, {0, 0, rect.width, rect.height}, plane, plane, bytes.data(),
                    int64_t(rect.width) * (depth / 8), 0);
    }
  }
  return doc;
}
