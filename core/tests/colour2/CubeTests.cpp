// Colour cubes: corners and layout (red fastest, input r / (n - 1)), the cube a profile keeps,
// refused grid sizes and colour spaces, the soft-proof cube with out-of-gamut colours in red and
// colours held within the proof device's gamut, and cube objects with their profiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Color/LCMSColorCube.h"
#include "Colour2TestSupport.h"
#include "QVColorCube.h"

namespace {

const float* Floats(CFDataRef data) { return reinterpret_cast<const float*>(CFDataGetBytePtr(data)); }

size_t Index(int32_t n, int32_t r, int32_t g, int32_t b) { return 3 * ((size_t(b) * n + g) * n + r); }

// A profile of its own (not a shared one) holding the bytes of a standard profile.
QVColorProfileRef OwnCopy(QVColorProfileStandardProfile code) {
  Profile shared(Standard(code));
  CFDataRef bytes = QVColorProfileCreateICCData(shared);
  QVColorProfileRef own = QVColorProfileCreate();
  EXPECT_EQ(0, QVColorProfileSetICCData(own, bytes));
  CFRelease(bytes);
  return own;
}

}  // namespace

TEST(ColourCube, GridOfTwoHoldsTheCornersRedFastest) {
  Profile srgb(OwnCopy(kSRGB)), target(Standard(kSRGB));
  QVColorProfileSetGridSize(srgb, 2);
  ASSERT_EQ(0, QVColorProfileCreateRGBColorCube4(srgb, target, kQVColorSpaceRGB));
  CFDataRef cube = QVColorProfileGetData(srgb);
  ASSERT_NE(nullptr, cube);
  ASSERT_EQ(CFIndex(8 * 3 * sizeof(float)), CFDataGetLength(cube));
  for (int i = 0; i < 8; ++i) {
    const float corner[3] = {float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(corner[c], Floats(cube)[i * 3 + c], 2e-3) << "entry " << i;
  }
  // The profile keeps its cube: a second request leaves it as it is.
  ASSERT_EQ(0, QVColorProfileCreateRGBColorCube4(srgb, target, kQVColorSpaceRGB));
  EXPECT_EQ(cube, QVColorProfileGetData(srgb));
}

TEST(ColourCube, EntriesAreConversionsOfTheirGridPoints) {
  Profile srgb(OwnCopy(kSRGB)), adobe(Standard(kAdobe));
  ASSERT_EQ(32, QVColorProfileGetGridSize(srgb));
  ASSERT_EQ(0, QVColorProfileCreateRGBColorCube4(srgb, adobe, kQVColorSpaceRGB));
  CFDataRef cube = QVColorProfileGetData(srgb);
  ASSERT_EQ(CFIndex(32 * 32 * 32 * 3 * sizeof(float)), CFDataGetLength(cube));
  const int32_t points[][3] = {{31, 0, 0}, {0, 31, 0}, {0, 0, 31}, {5, 17, 29}, {12, 12, 12}, {31, 31, 31}, {0, 0, 0}};
  for (const auto& p : points) {
    _QVVec3F color = {float(p[0]) / 31.0f, float(p[1]) / 31.0f, float(p[2]) / 31.0f};
    ASSERT_EQ(0, QVColorProfileConvertColorQVVec3F(srgb, adobe, &color, 2));
    const float* entry = Floats(cube) + Index(32, p[0], p[1], p[2]);
    EXPECT_NEAR(color.x, entry[0], 1e-5) << p[0] << "," << p[1] << "," << p[2];
    EXPECT_NEAR(color.y, entry[1], 1e-5);
    EXPECT_NEAR(color.z, entry[2], 1e-5);
  }
  // The cube towards the display profile (the built-in sRGB) is the profile's own.
  Profile other(OwnCopy(kAdobe));
  ASSERT_EQ(0, QVColorProfileCreateRGBColorCube(other, kQVColorSpaceRGB));
  EXPECT_NE(nullptr, QVColorProfileGetColorCube(other));
}

TEST(ColourCube, RefusedRequestsLeaveNoCube) {
  Profile srgb(OwnCopy(kSRGB)), adobe(Standard(kAdobe)), empty(QVColorProfileCreate());
  for (int32_t grid : {0, 1, -4}) {
    QVColorProfileSetGridSize(srgb, grid);
    EXPECT_EQ(1005, QVColorProfileCreateRGBColorCube4(srgb, adobe, kQVColorSpaceRGB)) << grid;
    EXPECT_EQ(nullptr, QVColorProfileGetData(srgb));
  }
  QVColorProfileSetGridSize(srgb, 8);
  EXPECT_EQ(1052, QVColorProfileCreateRGBColorCube4(srgb, adobe, kQVColorSpaceCMYK));
  EXPECT_EQ(nullptr, QVColorProfileGetData(srgb));
  EXPECT_EQ(1003, QVColorProfileCreateRGBColorCube4(srgb, empty, kQVColorSpaceRGB));
  EXPECT_EQ(0, QVColorProfileCreateRGBColorCube4(empty, adobe, kQVColorSpaceRGB));  // nothing open: nothing done
  EXPECT_EQ(nullptr, QVColorProfileGetData(empty));

  CFDataRef out = reinterpret_cast<CFDataRef>(1);
  EXPECT_EQ(1025, QVColorProfileCreateRGBColorCube3(srgb, kQVColorSpaceRGB, 32, &out));
  EXPECT_EQ(nullptr, out);
  for (int32_t grid : {0, 1}) {
    EXPECT_EQ(1005, QVColorProfileCreateRGBColorCubeSoftProof(srgb, adobe, 2, nullptr, kQVColorSpaceRGB, true, false,
                                                              grid, &out));
    EXPECT_EQ(nullptr, out);
  }
  EXPECT_EQ(1005, QVColorProfileCreateRGBColorCubeSoftProof(srgb, nullptr, 2, nullptr, 2, true, false, 8, &out));
}

// A proof shows what the device can make: a colour past its primaries shows as the nearest it
// makes (held at the edge of its values), a colour inside as it is.
TEST(ColourCube, AProofHoldsColoursWithinTheDevicesGamut) {
  Profile prophoto(Standard(kProPhoto)), srgb(Standard(kSRGB));
  const int32_t n = 9;
  CFDataRef cube = nullptr;
  ASSERT_EQ(0, QVColorProfileCreateRGBColorCubeSoftProof(prophoto, srgb, 2, prophoto, kQVColorSpaceRGB, false, false,
                                                         n, &cube));
  ASSERT_NE(nullptr, cube);
  cmsHTRANSFORM toDevice = cmsCreateTransform(prophoto.native(), TYPE_RGB_FLT, srgb.native(), TYPE_RGB_FLT, 1,
                                              cmsFLAGS_BLACKPOINTCOMPENSATION);
  cmsHTRANSFORM back = cmsCreateTransform(srgb.native(), TYPE_RGB_FLT, prophoto.native(), TYPE_RGB_FLT, 1,
                                          cmsFLAGS_BLACKPOINTCOMPENSATION);
  ASSERT_NE(nullptr, toDevice);
  ASSERT_NE(nullptr, back);
  // Pure ProPhoto green, far outside sRGB; a mid grey and a muted colour inside it.
  const int32_t points[][3] = {{0, n - 1, 0}, {4, 4, 4}, {5, 4, 3}};
  for (const auto& p : points) {
    const float in[3] = {float(p[0]) / float(n - 1), float(p[1]) / float(n - 1), float(p[2]) / float(n - 1)};
    float device[3], expected[3];
    cmsDoTransform(toDevice, in, device, 1);
    for (float& v : device) v = std::clamp(v, 0.0f, 1.0f);
    cmsDoTransform(back, device, expected, 1);
    const float* e = Floats(cube) + Index(n, p[0], p[1], p[2]);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(expected[c], e[c], 2e-3) << p[0] << "," << p[1] << "," << p[2] << " " << c;
  }
  // The green shown is not the green asked for.
  const float* green = Floats(cube) + Index(n, 0, n - 1, 0);
  EXPECT_GT(green[0] + green[2], 0.1f);
  cmsDeleteTransform(toDevice);
  cmsDeleteTransform(back);
  CFRelease(cube);
}

// Colours that the proof profile cannot reproduce show red on the display; the others show as
// they would without the gamut check.
TEST(ColourCube, GamutCheckMarksOutOfGamutRed) {
  Profile prophoto(Standard(kProPhoto)), srgb(Standard(kSRGB));
  const int32_t n = 9;
  cmsHTRANSFORM plain = cmsCreateTransform(prophoto.native(), TYPE_RGB_FLT, srgb.native(), TYPE_RGB_FLT, 1,
                                           cmsFLAGS_BLACKPOINTCOMPENSATION);
  ASSERT_NE(nullptr, plain);
  for (bool simulate : {false, true}) {
    CFDataRef cube = nullptr;
    ASSERT_EQ(0, QVColorProfileCreateRGBColorCubeSoftProof(prophoto, srgb, 2, srgb, kQVColorSpaceRGB, true, simulate, n,
                                                           &cube));
    ASSERT_NE(nullptr, cube);
    ASSERT_EQ(CFIndex(n * n * n * 3 * sizeof(float)), CFDataGetLength(cube));
    int reds = 0, clearlyOut = 0;
    for (int32_t b = 0; b < n; ++b) {
      for (int32_t g = 0; g < n; ++g) {
        for (int32_t r = 0; r < n; ++r) {
          const float in[3] = {float(r) / float(n - 1), float(g) / float(n - 1), float(b) / float(n - 1)};
          float srgbValue[3];
          cmsDoTransform(plain, in, srgbValue, 1);
          bool out = false, inside = true;
          for (float v : srgbValue) {
            out = out || v < -0.1f || v > 1.1f;
            inside = inside && v > 0.05f && v < 0.95f;
          }
          const float* e = Floats(cube) + Index(n, r, g, b);
          const bool red = e[0] == 1.0f && e[1] == 0.0f && e[2] == 0.0f;
          reds += red;
          clearlyOut += out;
          if (out) {
            EXPECT_TRUE(red) << r << "," << g << "," << b << (simulate ? " simulated" : "");
          }
          if (inside) {
            EXPECT_FALSE(red) << r << "," << g << "," << b << (simulate ? " simulated" : "");
          }
        }
      }
    }
    EXPECT_GT(clearlyOut, 20);
    EXPECT_GE(reds, clearlyOut);
    // Pure ProPhoto green lies far outside sRGB.
    const float* green = Floats(cube) + Index(n, 0, n - 1, 0);
    EXPECT_EQ(1.0f, green[0]);
    EXPECT_EQ(0.0f, green[1]);
    EXPECT_EQ(0.0f, green[2]);
    CFRelease(cube);
  }
  cmsDeleteTransform(plain);

  // Little CMS versions that write the alarm colour into float output show red as well: the
  // alarm a gamut check leaves behind is pure red, as any gamut-checking transform shows.
  cmsUInt16Number codes[cmsMAXCHANNELS];
  cmsGetAlarmCodes(codes);
  EXPECT_EQ(0xFFFF, codes[0]);
  EXPECT_EQ(0, codes[1]);
  EXPECT_EQ(0, codes[2]);
  cmsHTRANSFORM checked = cmsCreateProofingTransform(prophoto.native(), TYPE_RGB_16, srgb.native(), TYPE_RGB_16,
                                                     srgb.native(), 1, 1, cmsFLAGS_GAMUTCHECK);
  ASSERT_NE(nullptr, checked);
  const cmsUInt16Number green16[3] = {0, 0xFFFF, 0};
  cmsUInt16Number shown[3] = {};
  cmsDoTransform(checked, green16, shown, 1);
  cmsDeleteTransform(checked);
  EXPECT_EQ((std::vector<cmsUInt16Number>{0xFFFF, 0, 0}), (std::vector<cmsUInt16Number>(shown, shown + 3)));
}

TEST(ColourCube, CubeObjects) {
  Profile srgb(OwnCopy(kSRGB)), adobe(Standard(kAdobe)), empty(QVColorProfileCreate());
  QVColorCubeRef cube = QVColorCubeCreateFromProfiles(srgb, adobe, kQVColorSpaceRGB);
  ASSERT_NE(nullptr, cube);
  EXPECT_EQ(32, QVColorCubeGetGridSize(cube));
  EXPECT_EQ(0u, QVColorCubeGetMode(cube));
  // The same data as the profile's own cube towards the same target.
  ASSERT_EQ(0, QVColorProfileCreateRGBColorCube4(srgb, adobe, kQVColorSpaceRGB));
  CFDataRef own = QVColorProfileGetData(srgb);
  ASSERT_EQ(CFDataGetLength(own), CFDataGetLength(QVColorCubeGetDataRef(cube)));
  EXPECT_EQ(0, std::memcmp(CFDataGetBytePtr(own), QVColorCubeGetDataPtr(cube), size_t(CFDataGetLength(own))));

  // Converting an image with the cube's profiles equals the profiles' own conversion.
  const auto in = Pattern<uint8_t>(9 * 7 * 3, 6);
  Image viaCube = ImageWith<uint8_t>({0, 0, 9, 7}, 3, in);
  Image viaProfile = ImageWith<uint8_t>({0, 0, 9, 7}, 3, in);
  ASSERT_EQ(0, QVColorCubeApplyToImage(cube, viaCube));
  ASSERT_EQ(0, QVColorProfileConvertProfile(srgb, adobe, viaProfile, viaProfile, QVImageGetBounds(viaProfile), 2));
  EXPECT_EQ(ReadAll<uint8_t>(viaProfile), ReadAll<uint8_t>(viaCube));
  EXPECT_NE(in, ReadAll<uint8_t>(viaCube));
  QVColorCubeRelease(cube);

  EXPECT_EQ(nullptr, QVColorCubeCreateFromProfiles(empty, adobe, kQVColorSpaceRGB));
  EXPECT_EQ(nullptr, QVColorCubeCreateFromProfiles(srgb, adobe, kQVColorSpaceCMYK));
  EXPECT_EQ(nullptr, QVColorCubeCreateFromProfiles(srgb, nullptr, kQVColorSpaceRGB));
  QVColorCubeRef bare = QVColorCubeCreate();
  EXPECT_EQ(1003, QVColorCubeApplyToImage(bare, viaCube));
  EXPECT_EQ(1005, QVColorCubeApplyToImage(nullptr, viaCube));
  EXPECT_EQ(nullptr, QVColorCubeGetDataPtr(bare));
  QVColorCubeSetGridSize(bare, 1);
  QVColorCubeSetMode(bare, 5);
  EXPECT_EQ(5u, QVColorCubeGetMode(bare));
  QVColorCubeRelease(bare);
  QVColorCubeRelease(nullptr);
}

// Building again with other profiles gives the earlier ones their references back.
TEST(ColourCube, RebuildReleasesEarlierProfiles) {
  Profile a(OwnCopy(kSRGB)), b(OwnCopy(kAdobe));
  IImageColorProfile* pa = IImageColorProfile::From(a);
  IImageColorProfile* pb = IImageColorProfile::From(b);
  auto count = [](IImageColorProfile* p) {
    const int32_t n = p->AddRef() - 1;
    p->Release();
    return n;
  };
  const int32_t countA = count(pa), countB = count(pb);
  QVRef<LCMSColorCube> cube(new LCMSColorCube);
  cube->SetGridSize(4);
  ASSERT_EQ(0, cube->CreateRGBColorCube(pa, pb, kQVColorSpaceRGB));
  EXPECT_EQ(countA + 1, count(pa));
  ASSERT_EQ(0, cube->CreateRGBColorCube(pb, pb, kQVColorSpaceRGB));
  EXPECT_EQ(countA, count(pa));
  EXPECT_EQ(countB + 2, count(pb));
  uint8_t r = 0, g = 0, bl = 0;
  EXPECT_EQ(0, cube->ConvertRGBToRGB(10, 200, 30, &r, &g, &bl));
  cube->SetGridSize(1);
  EXPECT_EQ(1005, cube->CreateRGBColorCube(pa, pb, kQVColorSpaceRGB));
  EXPECT_NE(nullptr, cube->GetData());  // a failed build keeps the earlier cube
  cube = QVRef<LCMSColorCube>();
  EXPECT_EQ(countA, count(pa));
  EXPECT_EQ(countB, count(pb));
}
