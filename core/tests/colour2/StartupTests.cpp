// Start-up of colour management in an empty home without a window system: the standard
// profile files made as version 2.1 profiles of the published colour spaces, their header
// check, files already there kept, the display profile, and the shared standard profiles.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "Color/LCMSColorProfile.h"
#include "Colour2TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Gives the path of the first of the two folders, or an empty string if there is none. Both URLs
// come from a Copy call and are released here, the second one unused.
std::string SharedProfilesFolder() {
  CFURLRef factory = nullptr, user = nullptr;
  LCMSColorProfile::CopyColorProfileFolders(&factory, &user);
  std::string path;
  if (factory) {
    CFStringRef text = CFURLCopyFileSystemPath(factory, kCFURLPOSIXPathStyle);
    // The text is turned into a std::string before its CFString is released.
    path = Text(text);
    CFRelease(text);
    CFRelease(factory);
  }
  if (user) CFRelease(user);
  return path;
}

// Starts colour management in a new, empty ZELK_HOME below the test environment's.
std::string StartInEmptyHome(const char* leaf) {
  // The new home is built from the current ZELK_HOME, so a second call in one test would nest
  // inside the first. The fixture restores the variable between tests.
  const std::string home = std::string(getenv("ZELK_HOME")) + "/" + leaf;
  fs::create_directories(home);
  // Set before the start-up call, which chooses its folders from it.
  setenv("ZELK_HOME", home.c_str(), 1);
  // Both variables are removed before start-up, since a desktop session running the tests would
  // otherwise supply a display.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function returning
  // void. A failure is recorded and the function goes on.
  EXPECT_EQ(0, QVColorProfileInitialize(TestProduct()));
  return SharedProfilesFolder();
}

// Puts ZELK_HOME back after each test, also when a fatal assertion ended the body early. Without
// this the next test's home would lie inside the previous one.
class ColourStartupHome : public ::testing::Test {
 protected:
  // Copied into a string because the pointer from getenv may not survive a later setenv.
  void SetUp() override { fHome = getenv("ZELK_HOME"); }
  void TearDown() override { setenv("ZELK_HOME", fHome.c_str(), 1); }
  std::string fHome;
};

}  // namespace

TEST_F(ColourStartupHome, EmptyHeadlessHomeGetsTheThreeStandardFiles) {
  const std::string folder = StartInEmptyHome("empty");
  ASSERT_FALSE(folder.empty());
  // A search backwards from position 0 can match only at 0, so this checks that the folder's path
  // starts with the test home.
  EXPECT_EQ(0u, folder.rfind(fHome, 0)) << folder;
  struct stat st;
  ASSERT_EQ(0, stat(folder.c_str(), &st));
  // The mask drops the file type bits; what remains must be access for the owner alone.
  EXPECT_EQ(0700u, st.st_mode & 0777);

  // `model` is the code expected from the header check, not from the file's name: only the
  // ProPhoto file is recognised, the other two give 0.
  struct Expect {
    const char* file;
    QVColorProfileStandardProfile model;
  };
  for (const Expect& e :
       {Expect{"AdobeRGB1998.icc", 0}, Expect{"ProPhoto.icm", kProPhoto}, Expect{"ProPhoto(2.2) RGB.icc", 0}}) {
    const std::string path = folder + "/" + e.file;
    ASSERT_EQ(0, stat(path.c_str(), &st)) << path;
    EXPECT_EQ(0600u, st.st_mode & 0777) << path;
    const std::vector<uint8_t> bytes = zelktest::ReadFile<std::vector<uint8_t>>(path);
    // The ICC header is 128 bytes long; the check comes first because the next lines index into
    // it.
    ASSERT_GE(bytes.size(), 128u);
    EXPECT_EQ(2, bytes[8]);
    // The high half of byte 9 is the minor version, so 2 followed by 0x10 reads as 2.1.
    EXPECT_EQ(0x10, bytes[9]);
    CFDataRef data = CreateData(bytes);
    // Neither start value is an expected result, so both outputs must really be written.
    int32_t space = -1;
    QVColorProfileStandardProfile code = 7;
    EXPECT_EQ(0, QVColorProfileGetICCParams(data, &space, &code)) << e.file;
    EXPECT_EQ(2, space) << e.file;
    EXPECT_EQ(e.model, code) << e.file;
    CFRelease(data);
  }
  // No temporary file is left behind.
  EXPECT_EQ(3, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));

  // The display profile is the built-in sRGB's bytes; all standard profiles are shared.
  Profile display(QVColorProfileCreateStandard(kQVColorProfileStandardDisplay));
  ASSERT_TRUE(QVColorProfileIsValid(display));
  CFStringRef name = QVColorProfileGetDisplayNameCopy(display);
  EXPECT_EQ("sRGB IEC61966-2.1", Text(name));
  CFRelease(name);
  for (QVColorProfileStandardProfile code : {kSRGB, kAdobe, kProPhoto, kProPhoto22}) {
    Profile a(QVColorProfileCreateStandard(code)), b(QVColorProfileCreateStandard(code));
    ASSERT_NE(nullptr, a.get());
    EXPECT_EQ(a.get(), b.get());
    // The code survives the round trip from creation to query for each of the four.
    EXPECT_EQ(code, QVColorProfileGetStandard(a));
  }
}

// The files hold the published colour spaces: colorants (adapted to D50), white and curves.
TEST_F(ColourStartupHome, StandardFilesHoldThePublishedColourSpaces) {
  const std::string folder = StartInEmptyHome("published");
  struct Space {
    const char* file;
    const char* description;
    double colorants[3][3];  // red, green, blue XYZ under D50
    cmsCIExyY white;
    double curveAt[3][2];  // (encoded, linear) points on the tone curve
  };
  // Equal to 2.19921875, or 2 + 51/256, which the 8.8 fixed-point gamma of an ICC curve holds
  // exactly.
  const double adobeGamma = 563.0 / 256.0;
  const Space spaces[] = {
      {"AdobeRGB1998.icc",
       "Adobe RGB (1998)",
       {{0.6097559, 0.3111242, 0.0194811}, {0.2052401, 0.6256560, 0.0608902}, {0.1492240, 0.0632197, 0.7448387}},
       {0.3127, 0.3290, 1.0},
       {{0.5, std::pow(0.5, adobeGamma)}, {0.02, std::pow(0.02, adobeGamma)}, {1.0, 1.0}}},
      {"ProPhoto.icm",
       "ProPhoto RGB",
       {{0.7976749, 0.2880402, 0.0}, {0.1351917, 0.7118741, 0.0}, {0.0313534, 0.0000857, 0.8252100}},
       {0.3457, 0.3585, 1.0},
       // Linear toe: below 1/32 the curve is x / 16.
       {{0.5, std::pow(0.5, 1.8)}, {1.0 / 64.0, 1.0 / 1024.0}, {0.03, 0.03 / 16.0}}},
      {"ProPhoto(2.2) RGB.icc",
       "ProPhoto(2.2) RGB",
       {{0.7976749, 0.2880402, 0.0}, {0.1351917, 0.7118741, 0.0}, {0.0313534, 0.0000857, 0.8252100}},
       {0.3457, 0.3585, 1.0},
       {{0.5, std::pow(0.5, 2.2)}, {0.02, std::pow(0.02, 2.2)}, {1.0, 1.0}}},
  };
  for (const Space& s : spaces) {
    cmsHPROFILE h = cmsOpenProfileFromFile((folder + "/" + s.file).c_str(), "r");
    ASSERT_NE(nullptr, h) << s.file;
    EXPECT_NEAR(2.1, cmsGetProfileVersion(h), 1e-9) << s.file;
    EXPECT_EQ(cmsSigDisplayClass, cmsGetDeviceClass(h));
    // Zeroed, so a missing description compares as an empty string and not as stray memory.
    char text[256] = {0};
    cmsGetProfileInfoASCII(h, cmsInfoDescription, "en", "US", text, sizeof text);
    EXPECT_STREQ(s.description, text);
    const cmsTagSignature colorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    for (int c = 0; c < 3; ++c) {
      // The pointer belongs to the open profile: it must not be freed and is gone after
      // cmsCloseProfile. The same holds for the white point and the curves below.
      auto* xyz = static_cast<cmsCIEXYZ*>(cmsReadTag(h, colorants[c]));
      ASSERT_NE(nullptr, xyz);
      EXPECT_NEAR(s.colorants[c][0], xyz->X, 0.002) << s.file << " colorant " << c;
      EXPECT_NEAR(s.colorants[c][1], xyz->Y, 0.002) << s.file << " colorant " << c;
      EXPECT_NEAR(s.colorants[c][2], xyz->Z, 0.002) << s.file << " colorant " << c;
    }
    auto* white = static_cast<cmsCIEXYZ*>(cmsReadTag(h, cmsSigMediaWhitePointTag));
    ASSERT_NE(nullptr, white);
    cmsCIExyY xyY;
    // Only the chromaticity is compared, so the stored XYZ is converted first and its luminance is
    // ignored.
    cmsXYZ2xyY(&xyY, white);
    EXPECT_NEAR(s.white.x, xyY.x, 0.0005) << s.file;
    EXPECT_NEAR(s.white.y, xyY.y, 0.0005) << s.file;
    for (cmsTagSignature trc : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag}) {
      auto* curve = static_cast<cmsToneCurve*>(cmsReadTag(h, trc));
      ASSERT_NE(nullptr, curve);
      // The tolerance is tight enough to tell ProPhoto's toe from a plain 1.8 power. At 1/64 the
      // toe gives 0.000977 and the power about 0.00056, a gap of roughly twice the 2e-4 allowed.
      for (const auto& point : s.curveAt)
        EXPECT_NEAR(point[1], cmsEvalToneCurveFloat(curve, float(point[0])), 2e-4) << s.file << " at " << point[0];
    }
    cmsCloseProfile(h);
  }
}

// A standard file already in a folder is left as it is; a missing one is made again.
TEST_F(ColourStartupHome, ExistingFilesAreKeptMissingOnesMade) {
  const std::string folder = StartInEmptyHome("keep");
  ProfileSpec spec;
  // A description of its own keeps these bytes different from the generated file, so an overwrite
  // would show.
  spec.description = L"My own Adobe";
  const std::vector<uint8_t> mine = MakeProfileBytes(spec);
  WriteFile(folder + "/AdobeRGB1998.icc", mine);
  fs::remove(folder + "/ProPhoto.icm");
  // The second start in the same process has to look at the folder again: one file is now foreign,
  // one is missing.
  ASSERT_EQ(0, QVColorProfileInitialize(TestProduct()));
  // Compared byte for byte, so even a rewrite with an equivalent profile would fail.
  EXPECT_EQ(mine, zelktest::ReadFile<std::vector<uint8_t>>(folder + "/AdobeRGB1998.icc"));
  ASSERT_TRUE(fs::exists(folder + "/ProPhoto.icm"));
  CFDataRef data = CreateData(zelktest::ReadFile<std::vector<uint8_t>>(folder + "/ProPhoto.icm"));
  int32_t space = 0;
  QVColorProfileStandardProfile code = 0;
  EXPECT_EQ(0, QVColorProfileGetICCParams(data, &space, &code));
  EXPECT_EQ(kProPhoto, code);
  CFRelease(data);
}

// Runs without the fixture because it leaves ZELK_HOME alone; its own start-up call is the refused
// one.
TEST(ColourStartup, RefusalsAndTheHeaderCheck) {
  EXPECT_EQ(1005, QVColorProfileInitialize(nullptr));
  // A version 4 profile and a short block are refused without logging.
  ProfileSpec v4;
  v4.version = 4.3;
  CFDataRef data = CreateData(MakeProfileBytes(v4));
  int32_t space = 0;
  QVColorProfileStandardProfile code = 0;
  EXPECT_EQ(1015, QVColorProfileGetICCParams(data, &space, &code));
  CFRelease(data);
  // 100 bytes are less than the 128 of an ICC header, so the block must be refused for its length.
  data = CreateData(std::vector<uint8_t>(100, 0));
  EXPECT_EQ(1015, QVColorProfileGetICCParams(data, &space, &code));
  CFRelease(data);
  ProfileSpec srgbModel;
  // The model field of the header is what the check turns into a standard code, here the one for
  // sRGB.
  srgbModel.model = 0x73524742;  // "sRGB"
  data = CreateData(MakeProfileBytes(srgbModel));
  EXPECT_EQ(0, QVColorProfileGetICCParams(data, &space, &code));
  EXPECT_EQ(2, space);
  EXPECT_EQ(kSRGB, code);
  CFRelease(data);
  // Monitor bytes are there without any window system.
  CFDataRef monitor = nullptr;
  EXPECT_EQ(0, QVColorProfileGetMonitorICC(&monitor));
  ASSERT_NE(nullptr, monitor);
  // More than 128 bytes means there is profile content after the header.
  EXPECT_GT(CFDataGetLength(monitor), 128);
  CFRelease(monitor);
}
