// The picture size read from HEVC sequence parameter sets: crafted units with sub-layers,
// 4:4:4 colour planes, emulation-prevention bytes, truncation and values a decoder refuses;
// item tables whose entries cost no bytes of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "HEICSizeCheck.h"

namespace {

using SpsBytes = std::vector<uint8_t>;

// Writes fixed-width and exp-Golomb fields most significant bit first.
class SpsBitWriter {
 public:
  void Put(uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      if (bits_ % 8 == 0) bytes_.push_back(0);
      bytes_.back() |= uint8_t(((value >> i) & 1u) << (7 - bits_ % 8));
      ++bits_;
    }
  }
  void Ue(uint32_t value) {
    const uint64_t code = uint64_t{value} + 1;
    int length = 0;
    while ((code >> length) > 1) ++length;
    Put(0, length);
    Put(code, length + 1);
  }
  SpsBytes Finish() {
    Put(1, 1);  // the stop bit, then zeros to the byte's end
    return bytes_;
  }

 private:
  SpsBytes bytes_;
  int bits_ = 0;
};

struct SpsFields {
  uint32_t subLayers = 0;                        // sps_max_sub_layers_minus1
  uint8_t profilePresent = 0, levelPresent = 0;  // one bit per sub-layer
  uint32_t profileFlags = 0x60000000;            // general_profile_compatibility_flags
  uint32_t chroma = 1;
  uint32_t width = 40, height = 24;
  int nalType = 33;
  bool overlongWidth = false;  // a width code of 40 leading zeros, longer than any ue(v)
};

// A whole NAL unit: two-byte header, then the payload with emulation prevention added.
SpsBytes MakeSps(const SpsFields& f) {
  SpsBitWriter w;
  w.Put(0, 4);            // sps_video_parameter_set_id
  w.Put(f.subLayers, 3);  // sps_max_sub_layers_minus1
  w.Put(1, 1);            // sps_temporal_id_nesting_flag
  w.Put(1, 8);            // profile space, tier, profile 1 (Main)
  w.Put(f.profileFlags, 32);
  w.Put(0, 48);  // constraint flags
  w.Put(90, 8);  // level 3
  for (uint32_t i = 0; i < f.subLayers; ++i) {
    w.Put((f.profilePresent >> i) & 1, 1);
    w.Put((f.levelPresent >> i) & 1, 1);
  }
  if (f.subLayers > 0) w.Put(0, 2 * int(8 - f.subLayers));
  for (uint32_t i = 0; i < f.subLayers; ++i) {
    if ((f.profilePresent >> i) & 1) w.Put(0x5a5a5a, 88 - 64), w.Put(0xa5a5a5a5a5a5a5a5ull, 64);
    if ((f.levelPresent >> i) & 1) w.Put(93, 8);
  }
  w.Ue(0);  // sps_seq_parameter_set_id
  w.Ue(f.chroma);
  if (f.chroma == 3) w.Put(1, 1);  // separate_colour_plane_flag
  if (f.overlongWidth) {
    w.Put(0, 40);
    w.Put(1, 41);
  } else {
    w.Ue(f.width);
  }
  w.Ue(f.height);
  w.Ue(0);  // conformance_window_flag and on: not read
  const SpsBytes payload = w.Finish();
  SpsBytes nal = {uint8_t(f.nalType << 1), 1};
  int zeros = 0;
  for (uint8_t byte : payload) {
    if (zeros >= 2 && byte <= 3) {
      nal.push_back(3);
      zeros = 0;
    }
    nal.push_back(byte);
    zeros = byte == 0 ? zeros + 1 : 0;
  }
  return nal;
}

bool HasEmulationPrevention(const SpsBytes& nal) {
  for (size_t i = 2; i + 2 < nal.size(); ++i)
    if (nal[i] == 0 && nal[i + 1] == 0 && nal[i + 2] == 3) return true;
  return false;
}

TEST(HeicSizeCheck, ReadsThePictureSizeOfSequenceParameterSets) {
  struct Case {
    const char* what;
    SpsFields fields;
    bool emulated;  // whether the unit carries emulation-prevention bytes before the sizes
  } cases[] = {
      {"40 x 24, 4:2:0", {}, false},
      {"zero compatibility flags: emulation bytes to drop", {.profileFlags = 0}, true},
      {"three sub-layers, one with profile and level data",
       {.subLayers = 2, .profilePresent = 1, .levelPresent = 3},
       false},
      {"seven sub-layers, all with level data", {.subLayers = 7, .levelPresent = 0x7f}, false},
      {"4:4:4 with its colour-plane flag", {.chroma = 3, .width = 6000, .height = 4000}, false},
      {"4:0:0", {.chroma = 0, .width = 1, .height = 1}, false},
      {"the largest exp-Golomb values", {.width = 0xfffffffe, .height = 0x80000000}, false},
  };
  for (const Case& c : cases) {
    const SpsBytes nal = MakeSps(c.fields);
    if (c.emulated) { ASSERT_TRUE(HasEmulationPrevention(nal)) << c.what; }
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(heicsize::ReadSpsSize(nal.data(), nal.size(), &width, &height)) << c.what;
    EXPECT_EQ(width, c.fields.width) << c.what;
    EXPECT_EQ(height, c.fields.height) << c.what;
  }
}

TEST(HeicSizeCheck, RefusesUnitsThatAreNotReadableParameterSets) {
  struct Case {
    const char* what;
    SpsFields fields;
    size_t cut;  // bytes taken off the end
  } cases[] = {
      {"a picture parameter set", {.nalType = 34}, 0},
      {"cut inside the height", {.width = 0xfffffffe, .height = 0x80000000}, 6},
      {"cut inside the profile data", {}, 12},
      {"a width of 0", {.width = 0}, 0},
      {"a height of 0", {.height = 0}, 0},
      {"chroma format 4", {.chroma = 4}, 0},
      {"a width code longer than 32 bits", {.overlongWidth = true}, 0},
  };
  for (const Case& c : cases) {
    SpsBytes nal = MakeSps(c.fields);
    ASSERT_GT(nal.size(), c.cut) << c.what;
    nal.resize(nal.size() - c.cut);
    uint32_t width = 0, height = 0;
    EXPECT_FALSE(heicsize::ReadSpsSize(nal.data(), nal.size(), &width, &height)) << c.what;
  }
  uint32_t width = 0, height = 0;
  const uint8_t headerOnly[] = {33 << 1, 1};
  EXPECT_FALSE(heicsize::ReadSpsSize(headerOnly, sizeof headerOnly, &width, &height));
  EXPECT_FALSE(heicsize::ReadSpsSize(headerOnly, 1, &width, &height));
}

void PutBig(SpsBytes* out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out->push_back(uint8_t(value >> (8 * i)));
}

// A box of the type around the body, with a 32-bit size.
SpsBytes MakeBox(const char* type, const SpsBytes& body) {
  SpsBytes box;
  PutBig(&box, body.size() + 8, 4);
  box.insert(box.end(), type, type + 4);
  box.insert(box.end(), body.begin(), body.end());
  return box;
}

bool ReadFromMemory(void* context, uint64_t offset, void* buffer, size_t size) {
  const SpsBytes& bytes = *static_cast<const SpsBytes*>(context);
  if (offset > bytes.size() || size > bytes.size() - offset) return false;
  std::memcpy(buffer, bytes.data() + offset, size);
  return true;
}

// With every field size 0, a location entry of 8 bytes claims 4096 extents: 65535 of them would
// describe four GB of extents. The tables are refused once they describe more than is bounded.
TEST(HeicSizeCheck, RefusesLocationTablesThatDescribeMoreThanTheirBytes) {
  SpsBytes iloc = {1, 0, 0, 0, 0x00, 0x00};  // version 1, every field size 0
  PutBig(&iloc, 0xffff, 2);
  for (uint32_t id = 1; id <= 0xffff; ++id) {
    PutBig(&iloc, id, 2);
    PutBig(&iloc, 0, 2);     // construction method 0
    PutBig(&iloc, 0, 2);     // this file
    PutBig(&iloc, 4096, 2);  // extents, each of no bytes
  }
  SpsBytes meta = {0, 0, 0, 0};
  const SpsBytes ilocBox = MakeBox("iloc", iloc);
  meta.insert(meta.end(), ilocBox.begin(), ilocBox.end());
  SpsBytes file = MakeBox("ftyp", {'h', 'e', 'i', 'c', 0, 0, 0, 0});
  const SpsBytes metaBox = MakeBox("meta", meta);
  file.insert(file.end(), metaBox.begin(), metaBox.end());
  const heicsize::Finding found = heicsize::CheckCodedSizes({ReadFromMemory, &file, file.size()}, int64_t{1} << 30);
  EXPECT_EQ(found.verdict, heicsize::Verdict::kMalformed) << found.why;
  // The same tables with one extent each are read and fit: nothing is coded.
  for (size_t at = 8; at + 8 <= iloc.size(); at += 8) iloc[at + 6] = 0, iloc[at + 7] = 1;
  meta.resize(4);
  const SpsBytes oneEach = MakeBox("iloc", iloc);
  meta.insert(meta.end(), oneEach.begin(), oneEach.end());
  file = MakeBox("ftyp", {'h', 'e', 'i', 'c', 0, 0, 0, 0});
  const SpsBytes metaOneEach = MakeBox("meta", meta);
  file.insert(file.end(), metaOneEach.begin(), metaOneEach.end());
  EXPECT_EQ(heicsize::CheckCodedSizes({ReadFromMemory, &file, file.size()}, int64_t{1} << 30).verdict,
            heicsize::Verdict::kFits);
}

}  // namespace
