// The soft proof over the real colour layer: a fresh installation's settings, the gamut warning
// and paper-and-ink kept together, the proof cube built lazily and dropped by each change (kept
// for the same screen), its layout and its red out of gamut, an unknown profile, and proofing off.
#include <gtest/gtest.h>

#include <functional>

#include <CoreFoundation/CoreFoundation.h>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMSoftProof.h"
#include "QVColorProfile.h"
#include "QVCoreStackSoftProof.h"
#include "QVProduct.h"
#include "SettingsTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

// The cube's display colour for the working-space grid point (r, g, b).
struct CubeColor {
  float r, g, b;
};
CubeColor CubeAt(CFDataRef cube, int r, int g, int b) {
  const auto* floats = reinterpret_cast<const float*>(CFDataGetBytePtr(cube));
  const int grid = HMSoftProof::kCubeGrid;
  const size_t at = 3 * ((size_t(b) * grid + g) * grid + r);
  return {floats[at], floats[at + 1], floats[at + 2]};
}

class SoftProof : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ASSERT_EQ(QVColorProfileInitialize(QVProductGetProduct(HMHostConfig::sharedInstance()->productKey(), nullptr)), 0);
    HMSettings* settings = HMSettings::sharedInstance();
    settings->setSoftProofProfileName(QString::fromLatin1(HMSoftProof::kDefaultProfileName));
    settings->setSoftProofRenderIntent(1);
    settings->setSoftProofGamutCheck(false);
    settings->setSoftProofSimulatePaperAndInk(false);
  }
  zelktest::TempHome fHome{"zelk-softproof"};
  apptest::SettingsWritesDrained fDrained;
};

TEST_F(SoftProof, AFreshInstallationProofsAgainstSRGBPerceptually) {
  HMSoftProof proof;
  EXPECT_EQ(proof.proofProfileName(), "sRGB IEC61966-2.1");
  EXPECT_EQ(proof.proofIntent(), 1);
  EXPECT_FALSE(proof.gamutCheck());
  EXPECT_FALSE(proof.simulatePaperAndInk());
  // Off: no proof and nothing built.
  EXPECT_EQ(proof.createStackSoftProof(), nullptr);
  EXPECT_EQ(proof.proofCube(), nullptr);
}

TEST_F(SoftProof, TheGamutWarningAndPaperAndInkGoTogether) {
  HMSoftProof proof;
  proof.setGamutCheck(true);
  EXPECT_TRUE(proof.simulatePaperAndInk());
  proof.setSimulatePaperAndInk(false);
  EXPECT_FALSE(proof.gamutCheck());
  proof.setSimulatePaperAndInk(true);
  EXPECT_FALSE(proof.gamutCheck()) << "paper and ink alone leave the warning off";
  // Shared by every object through the settings.
  HMSoftProof other;
  EXPECT_TRUE(other.simulatePaperAndInk());
}

TEST_F(SoftProof, TheCubeIsBuiltOnceAndDroppedByEveryChangeButTheSameScreen) {
  HMSoftProof proof;
  proof.setEnabled(true);
  QVCoreStackSoftProof* stack = proof.createStackSoftProof();
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->profileName(), "sRGB IEC61966-2.1");
  EXPECT_EQ(stack->intent(), 1);
  stack->release();
  CFDataRef cube = proof.proofCube();
  ASSERT_NE(cube, nullptr);
  const int grid = HMSoftProof::kCubeGrid;
  EXPECT_EQ(CFDataGetLength(cube), CFIndex(grid * grid * grid * 3 * sizeof(float)));
  // Black and white of the working space land near black and white; red varies fastest.
  const CubeColor black = CubeAt(cube, 0, 0, 0), white = CubeAt(cube, 31, 31, 31), red = CubeAt(cube, 31, 0, 0);
  EXPECT_LT(black.r + black.g + black.b, 0.05f);
  EXPECT_GT(white.r + white.g + white.b, 2.9f);
  EXPECT_GT(red.r, 0.9f);
  EXPECT_LT(red.g, 0.2f);
  EXPECT_NEAR(proof.paperColor().redF(), 1.0, 0.02);

  proof.setDisplayProfileName(proof.displayProfileName());
  EXPECT_EQ(proof.proofCube(), cube) << "the same screen keeps it";
  const struct {
    const char* what;
    std::function<void(HMSoftProof&)> change;
  } drops[] = {
      {"intent", [](HMSoftProof& p) { p.setProofIntent(2); }},
      {"gamut", [](HMSoftProof& p) { p.setGamutCheck(true); }},
      {"paper", [](HMSoftProof& p) { p.setSimulatePaperAndInk(false); }},
      {"profile", [](HMSoftProof& p) { p.setProofProfileName("sRGB IEC61966-2.1"); }},
  };
  for (const auto& d : drops) {
    ASSERT_EQ(proof.updateProfiles(), 0) << d.what;
    ASSERT_NE(proof.proofCube(), nullptr) << d.what;
    d.change(proof);
    EXPECT_EQ(proof.proofCube(), nullptr) << d.what;
  }
}

TEST_F(SoftProof, OutOfGamutColoursShowRedWithTheWarning) {
  HMSoftProof proof;
  proof.setEnabled(true);
  // A ProPhoto green far outside sRGB.
  ASSERT_EQ(proof.updateProfiles(), 0);
  const CubeColor plain = CubeAt(proof.proofCube(), 0, 31, 0);
  EXPECT_GT(plain.g, 0.9f) << "without the warning the green is mapped into the gamut";
  proof.setGamutCheck(true);
  ASSERT_EQ(proof.updateProfiles(), 0);
  const CubeColor warned = CubeAt(proof.proofCube(), 0, 31, 0);
  EXPECT_GT(warned.r, 0.9f);
  EXPECT_LT(warned.g, 0.1f);
  EXPECT_LT(warned.b, 0.1f);
  // A grey inside every gamut keeps its colour.
  const CubeColor grey = CubeAt(proof.proofCube(), 16, 16, 16);
  EXPECT_NEAR(grey.r, grey.g, 0.03f);
}

TEST_F(SoftProof, AnUnknownProfileBuildsNoProofAndIsTriedAgain) {
  HMSoftProof proof;
  proof.setEnabled(true);
  proof.setProofProfileName("No Such Printer Profile");
  EXPECT_NE(proof.updateProfiles(), 0);
  EXPECT_EQ(proof.proofCube(), nullptr);
  QVCoreStackSoftProof* stack = proof.createStackSoftProof();
  ASSERT_NE(stack, nullptr) << "the view still gets its proof object";
  stack->release();
  proof.setProofProfileName("sRGB IEC61966-2.1");
  EXPECT_EQ(proof.updateProfiles(), 0);
  EXPECT_NE(proof.proofCube(), nullptr);
}

}  // namespace
