// The Borders pane over a real stack and a borders collection of the test's own: a new bundle
// shows and draws the first border of the first category at full opacity, its transparent middle
// kept; a border chosen is one step named after it and the user's own are marked so; the rotate
// and flip buttons are one step each on the borders' keys.
#include <gtest/gtest.h>

#include "AssetPaneTestSupport.h"
#include "QVCoreFilterBorders.h"
#include "QVCoreStackPaneBorders.h"
#include "render/QVStackTexture.h"

using panetest::Key;

namespace {

// The fixture's borders: the program's "Film" (Black, Grey), the user's "Mine" (Torn); each a
// small frame around a transparent middle.
[[maybe_unused]] auto* const kBorders = ::testing::AddGlobalTestEnvironment(new panetest::AssetFolders(
    {"factory/Borders/Film/Black.png", "factory/Borders/Film/Grey.png", "user/Borders/Mine/Torn.png"}, true));

class BordersPaneTest : public panetest::AssetPaneTest {
 protected:
  void MakePane() {
    OpenAssetPane("borders", new QVCoreStackPaneBorders(), QVCoreFilterBorders::kFilterID, "borderComboBox");
  }
};

TEST_F(BordersPaneTest, ANewBundleShowsAndDrawsTheFirstBorderAtFullOpacity) {
  MakePane();
  EXPECT_EQ(categories->currentText(), "Film");
  EXPECT_EQ(names->currentText(), "Black");
  EXPECT_FLOAT_EQ(item->paramFloat(Key("BordersOpacity")), 1.0f);
  const std::shared_ptr<const QVStackTexture> drawn = QVCoreFilterBorders::loadBorder(item);
  ASSERT_TRUE(drawn);
  ASSERT_EQ(drawn->alpha.size(), 64u);
  EXPECT_FLOAT_EQ(drawn->alpha[0], 1.0f) << "the frame";
  EXPECT_FLOAT_EQ(drawn->alpha[3 * 8 + 3], 0.0f) << "the middle";
  EXPECT_EQ(undo.count(), 0);
}

TEST_F(BordersPaneTest, AChosenBorderAndEachTransformAreOneStepOnTheBordersKeys) {
  MakePane();
  Pick(names, "Grey");
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Border Grey");
  EXPECT_EQ(Param("BordersName"), "Grey");
  Pick(categories, "Mine");
  EXPECT_EQ(Param("BordersName"), "Torn");
  EXPECT_TRUE(item->paramBool(Key("BordersUser")));
  Click("rotateCWButton");
  Click("flipVerticalButton");
  EXPECT_EQ(item->paramInt(Key("BordersRotation")), 1);
  EXPECT_TRUE(item->paramBool(Key("BordersFlipVertical")));
  EXPECT_EQ(undo.count(), 4);
  undo.undo();
  EXPECT_FALSE(item->paramBool(Key("BordersFlipVertical")));
}

}  // namespace
