// The ICC header check: only version 2.1 headers pass; colour space and standard code
// come from the raw header bytes.
#include <gtest/gtest.h>

#include "ColourTestSupport.h"
#include "QVColorProfile.h"

namespace {

struct Expect {
  int result;
  int32_t space;
  uint32_t standard;
};

// Seeds the outputs with -1 and 99, which no case expects, so an output the call leaves unwritten
// fails the comparison. The refused rows expect 0 and 0: a refusal must clear both outputs too.
Expect Check(const std::vector<uint8_t>& bytes) {
  CFDataRef data = CreateData(bytes);
  Expect e{};
  e.space = -1;
  e.standard = 99;
  e.result = QVColorProfileGetICCParams(data, &e.space, &e.standard);
  CFRelease(data);
  return e;
}

}  // namespace

// Versions 2.0 and 2.4 are refused like 4.3, so the match is exact, not a minimum. The standard
// code is mapped rather than copied: model 0x73524742 comes back as 0x73726762, and model 0 gives
// 0.
TEST(ICCHeader, VersionSpaceAndModelTable) {
  const uint32_t kSRGBModel = 0x73524742;  // "sRGB"
  const uint32_t kROMMModel = 0x524F4D4D;  // "ROMM"
  struct Case {
    const char* what;
    ProfileSpec spec;
    Expect expect;
  } cases[] = {
      {"v2.1 sRGB model", {2.1, cmsSigDisplayClass, kSRGBModel, L"s", false}, {0, 2, 0x73726762}},
      {"v2.1 ROMM model", {2.1, cmsSigDisplayClass, kROMMModel, L"p", false}, {0, 2, 0x70726F70}},
      {"v2.1 no model", {2.1, cmsSigDisplayClass, 0, L"n", false}, {0, 2, 0}},
      {"v2.1 CMYK", {2.1, cmsSigOutputClass, 0, L"c", true}, {0, 3, 0}},
      {"v4.3 sRGB model", {4.3, cmsSigDisplayClass, kSRGBModel, L"s", false}, {1015, 0, 0}},
      {"v2.0", {2.0, cmsSigDisplayClass, kSRGBModel, L"s", false}, {1015, 0, 0}},
      {"v2.4", {2.4, cmsSigDisplayClass, kSRGBModel, L"s", false}, {1015, 0, 0}},
  };
  for (const Case& c : cases) {
    const Expect got = Check(MakeProfileBytes(c.spec));
    EXPECT_EQ(c.expect.result, got.result) << c.what;
    EXPECT_EQ(c.expect.space, got.space) << c.what;
    EXPECT_EQ(c.expect.standard, got.standard) << c.what;
  }
}

TEST(ICCHeader, ShortOrUnsignedDataIsRefused) {
  ProfileSpec spec;
  spec.model = 0x73524742;
  std::vector<uint8_t> good = MakeProfileBytes(spec);
  // The unaltered bytes must pass first, so that the refusals below come from the one thing
  // changed.
  ASSERT_EQ(0, Check(good).result);

  // Refusing 127 bytes and accepting 128 puts the limit exactly at the size of the ICC header.
  EXPECT_EQ(1015, Check(std::vector<uint8_t>(good.begin(), good.begin() + 100)).result);
  EXPECT_EQ(1015, Check(std::vector<uint8_t>(good.begin(), good.begin() + 127)).result);
  EXPECT_EQ(0, Check(std::vector<uint8_t>(good.begin(), good.begin() + 128)).result);  // only the header is read
  std::vector<uint8_t> unsigned_ = good;
  // The ICC file signature starts at offset 36; one wrong byte in it is enough.
  unsigned_[36] = 'x';
  EXPECT_EQ(1015, Check(unsigned_).result);
  // Empty data counts as a bad header (1015), a null reference as a bad argument (1005).
  EXPECT_EQ(1015, Check({}).result);

  // Starting from 7 shows that null data still zeroes both outputs.
  int32_t space = 7;
  QVColorProfileStandardProfile standard = 7;
  EXPECT_EQ(1005, QVColorProfileGetICCParams(nullptr, &space, &standard));
  EXPECT_EQ(0, space);
  EXPECT_EQ(0u, standard);
  CFDataRef data = CreateData(good);
  EXPECT_EQ(1005, QVColorProfileGetICCParams(data, nullptr, &standard));
  EXPECT_EQ(1005, QVColorProfileGetICCParams(data, &space, nullptr));
  CFRelease(data);
}
