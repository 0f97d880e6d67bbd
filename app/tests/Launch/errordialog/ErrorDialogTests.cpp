// The error dialog: titled with the edition's product key before any module is active, the
// message alone for most codes, and for an unsupported graphics card the explanation ending in
// the error number, with the requirements link only when the build names a page; the link
// opens in the desktop's browser.
#include <gtest/gtest.h>

#include <QLabel>

#include "DesktopUrlCatcher.h"
#include "HMErrorDialog.h"
#include "HMGraphics.h"
#include "HMHostConfig.h"
#include "QVQtCF.h"

namespace {

class ErrorDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0); }
  void TearDown() override { HMGraphics::setHelpArticleUrlForTesting(QUrl()); }
  static QString ProductKey() { return QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey()); }
};

TEST_F(ErrorDialogTest, TitleAndTextsByCode) {
  struct Case {
    int code;
    const char* page;
    bool explained;
    bool linked;
  } cases[] = {
      {1019, "", false, false},
      {1018, "", true, false},
      {1018, "https://example.org/requirements?a=1&b=2", true, true},
  };
  for (const Case& c : cases) {
    HMGraphics::setHelpArticleUrlForTesting(QUrl(c.page));
    HMErrorDialog dialog("The file could not be opened.", c.code);
    EXPECT_EQ(dialog.windowTitle(), ProductKey() + " Error");
    EXPECT_EQ(dialog.text(), "The file could not be opened.");
    EXPECT_EQ(dialog.errorCode(), c.code);
    const QString info = dialog.informativeText();
    EXPECT_EQ(info.startsWith("Your video card configuration is not supported."), c.explained) << c.code;
    EXPECT_EQ(info.endsWith("<br><br>Error Number: 1018"), c.explained) << info.toStdString();
    EXPECT_EQ(info.contains("<a href=\"https://example.org/requirements?a=1&amp;b=2\">"), c.linked)
        << info.toStdString();
    EXPECT_EQ(info.contains(QChar(0x200B)), c.linked);
    if (!c.explained) EXPECT_TRUE(info.isEmpty());
  }
}

TEST_F(ErrorDialogTest, TheRequirementsLinkOpensInTheBrowser) {
  widgettest::DesktopUrlCatcher catcher("https");
  HMGraphics::setHelpArticleUrlForTesting(QUrl("https://example.org/gpu"));
  HMErrorDialog dialog("Cannot show the photo.", 1018);
  auto* label = dialog.findChild<QLabel*>("qt_msgbox_informativelabel");
  ASSERT_NE(label, nullptr);
  emit label->linkActivated("https://example.org/gpu");
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(catcher.opened[0], QUrl("https://example.org/gpu"));
}

}  // namespace
