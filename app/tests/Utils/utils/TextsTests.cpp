// The shared texts (empty until initialised), "Untitled" and the image tool button's style
// sheet.
#include <gtest/gtest.h>

#include "HMUtils.h"
#include "QVQtCF.h"

namespace {

TEST(UtilsTexts, StringsAfterInitialising) {
  // The texts are shared by the whole process, so this holds only if nothing has initialised them
  // before this test.
  EXPECT_TRUE(HMUtils::kImportColorProfileMenuItemText.isEmpty());
  HMUtils::initializeStrings();
  EXPECT_EQ(HMUtils::kImportColorProfileMenuItemText, "Import Color Profile...");
  EXPECT_EQ(HMUtils::kEditableProxyNotAvailable, "The editable preview for one or more photos is not yet available.");
  EXPECT_EQ(HMUtils::kEditableProxyNotAvailableOffline,
            "The editable preview for one or more photos is not on this machine. Please connect to the internet to "
            "get it.");
  EXPECT_EQ(HMUtils::untitled(), "Untitled");
  // This form is converted to a Qt string before it is compared.
  EXPECT_EQ(QVQtCF::toQString(HMUtils::untitled(true)), "Untitled");
}

TEST(UtilsTexts, ImageToolButtonStyleSheet) {
  // The name is used three times: "x" as it stands, "x_disabled" and "x_pressed". The literals
  // join without a space or line break between the rules, and the sheet must match character for
  // character.
  EXPECT_EQ(HMUtils::createImageToolButtonStyleSheet("x"),
            "QToolButton {border: none;background-image: url(:/DovraLayers/x);}"
            "QToolButton:disabled {background-image: url(:/DovraLayers/x_disabled);}"
            "QToolButton:pressed {background-image: url(:/DovraLayers/x_pressed);}");
}

}  // namespace
