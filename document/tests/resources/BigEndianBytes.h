// A small builder of big-endian byte runs for the image-resource and smart-resource tests.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <string>
#include <vector>

struct BEBytes {
  std::vector<uint8_t> b;
  BEBytes& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  BEBytes& u16(uint16_t v) { return u8(uint8_t(v >> 8)).u8(uint8_t(v)); }
  BEBytes& u32(uint32_t v) { return u16(uint16_t(v >> 16)).u16(uint16_t(v)); }
  BEBytes& i32(int32_t v) { return u32(uint32_t(v)); }
  BEBytes& text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  BEBytes& bytes(const std::vector<uint8_t>& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
  // A counted UTF-16 string of ASCII text.
  BEBytes& utf16(const std::string& s) {
    u32(uint32_t(s.size()));
    for (char c : s) u16(uint16_t(uint8_t(c)));
    return *this;
  }
  // One image resource block with the given Pascal name, padded as written by others.
  BEBytes& resource(uint16_t id, const std::vector<uint8_t>& data, const std::string& name = "") {
    text("8BIM").u16(id).u8(uint8_t(name.size())).text(name);
    if ((name.size() + 1) & 1) u8(0);
    u32(uint32_t(data.size())).bytes(data);
    if (data.size() & 1) u8(0);
    return *this;
  }
  CFDataRef CopyData() const { return CFDataCreate(nullptr, b.data(), CFIndex(b.size())); }
};

inline std::vector<uint8_t> BytesOf(CFDataRef data) {
  if (!data) return {};
  const uint8_t* p = CFDataGetBytePtr(data);
  return std::vector<uint8_t>(p, p + CFDataGetLength(data));
}
