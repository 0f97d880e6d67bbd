// The Textures pane over a real stack and a textures collection of the test's own: a new bundle
// shows and draws the first texture of the first category; a texture chosen is one step named
// after it, a category keeps the same-named texture or takes its first; the rotate and flip
// buttons are one step each and come round; a stored texture the extras lost gives way to the
// first one as one step when the extras change, one still there makes no step.
#include <gtest/gtest.h>

#include <QFile>

#include "AssetPaneTestSupport.h"
#include "QVCoreFilterTexturizer.h"
#include "QVCoreStackPaneTextures.h"
#include "render/QVStackTexture.h"

using panetest::Key;

namespace {

// The fixture's textures: the program's "Grain" (Coarse, Fine) and "Paper" (Fine, Laid), the
// user's "Checks" (Checker).
auto* const kTextures =
    static_cast<panetest::AssetFolders*>(::testing::AddGlobalTestEnvironment(new panetest::AssetFolders(
        {"factory/Textures/Grain/Coarse.png", "factory/Textures/Grain/Fine.png", "factory/Textures/Paper/Fine.png",
         "factory/Textures/Paper/Laid.png", "user/Textures/Checks/Checker.png"},
        false)));

class TexturesPaneTest : public panetest::AssetPaneTest {
 protected:
  void MakePane() {
    OpenAssetPane("textures", new QVCoreStackPaneTextures(), QVCoreFilterTexturizer::kFilterID, "textureComboBox");
  }
};

TEST_F(TexturesPaneTest, ANewBundleShowsAndDrawsTheFirstTextureAtHalfOpacity) {
  MakePane();
  EXPECT_EQ(categories->currentText(), "Grain");
  EXPECT_EQ(names->currentText(), "Coarse");
  EXPECT_EQ(Param("TexturizerTextureName"), "") << "nothing stored until the user chooses";
  EXPECT_FLOAT_EQ(item->paramFloat(Key("TexturizerOpacity")), 0.5f);
  EXPECT_EQ(item->paramInt(Key("TexturizerMode")), 0);
  const std::shared_ptr<const QVStackTexture> drawn = QVCoreFilterTexturizer::loadTexture(item);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->width, 8);
  EXPECT_EQ(undo.count(), 0);
}

TEST_F(TexturesPaneTest, AChosenTextureIsOneStepAndACategoryKeepsTheSameNameOrTakesItsFirst) {
  MakePane();
  Pick(names, "Fine");
  EXPECT_EQ(Param("TexturizerCategoryName"), "Grain");
  EXPECT_EQ(Param("TexturizerTextureName"), "Fine");
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Texture Fine");
  Pick(names, "Fine");
  EXPECT_EQ(undo.count(), 1) << "the same texture again is no step";
  Pick(categories, "Paper");
  EXPECT_EQ(Param("TexturizerCategoryName"), "Paper");
  EXPECT_EQ(Param("TexturizerTextureName"), "Fine") << "the same name in the new category";
  Pick(categories, "Checks");
  EXPECT_EQ(Param("TexturizerTextureName"), "Checker") << "no Fine there: its first";
  EXPECT_TRUE(item->paramBool(Key("TexturizerUserTexture")));
  EXPECT_EQ(undo.count(), 3);
  undo.undo();
  EXPECT_EQ(Param("TexturizerCategoryName"), "Paper");
  EXPECT_FALSE(item->paramBool(Key("TexturizerUserTexture")));
}

TEST_F(TexturesPaneTest, RotateAndFlipAreOneStepEachAndComeRound) {
  MakePane();
  for (int expected : {1, 2, 3, 0}) {
    Click("rotateCWButton");
    EXPECT_EQ(item->paramInt(Key("TexturizerRotation")), expected);
  }
  EXPECT_EQ(undo.count(), 4);
  undo.undo();
  EXPECT_EQ(item->paramInt(Key("TexturizerRotation")), 3);
  for (const char* flip : {"flipHorizontalButton", "flipVerticalButton"}) {
    const char* key = flip[4] == 'H' ? "TexturizerFlipHorizontal" : "TexturizerFlipVertical";
    Click(flip);
    EXPECT_TRUE(item->paramBool(Key(key))) << flip;
    Click(flip);
    EXPECT_FALSE(item->paramBool(Key(key))) << flip;
  }
  EXPECT_EQ(undo.count(), 3 + 4);
  EXPECT_EQ(pane->findChild<QToolButton*>(QStringLiteral("rotateCCWButton"))->isVisibleTo(pane.get()), false);
}

TEST_F(TexturesPaneTest, ATextureTheExtrasLostGivesWayToTheFirstAsOneStep) {
  MakePane();
  Pick(categories, "Paper");
  Pick(names, "Laid");
  const int steps = undo.count();
  HMAssetMgr::sharedInstance()->reloadAssets();
  EXPECT_EQ(undo.count(), steps) << "the texture is still there";
  const QString laid = kTextures->dir.filePath("factory/Textures/Paper/Laid.png");
  ASSERT_TRUE(QFile::rename(laid, laid + ".away"));
  HMAssetMgr::sharedInstance()->reloadAssets();
  ASSERT_TRUE(QFile::rename(laid + ".away", laid));
  EXPECT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(Param("TexturizerCategoryName"), "Grain");
  EXPECT_EQ(Param("TexturizerTextureName"), "Coarse");
  HMAssetMgr::sharedInstance()->reloadAssets();
}

}  // namespace
