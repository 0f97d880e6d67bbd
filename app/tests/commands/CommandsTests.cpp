// The application commands of the window: one preferences dialog at a time on the page asked
// for, and the preview settings pushed back after it closes.
#include <gtest/gtest.h>

#include "HMMainWindow.h"
#include "HMPreferencesDialog.h"
#include "HMSettings.h"
#include "HostWindowHarness.h"
#include "QVCoreViewController.h"

namespace moduletest {
namespace {

class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    HMPreferencesDialog::sPages.clear();
  }
  void TearDown() override { HMPreferencesDialog::sDuringExec = nullptr; }
  HMMainWindow& window() { return *harness.window(); }
  HostWindowHarness harness;
};

// Pages -1, 5 and 6; a second request while the dialog runs returns without a second dialog.
TEST_F(Commands, PreferencesOneAtATime) {
  int nested = 0;
  HMPreferencesDialog::sDuringExec = [&] {
    EXPECT_EQ(HMMainWindow::prefDialogCount, 1);
    ++nested;
    window().doPreferences(KTZPrefsTab(6));
  };
  for (const int page : {-1, 5, 6, 3}) window().doPreferences(KTZPrefsTab(page));
  EXPECT_EQ(HMPreferencesDialog::sPages, (std::vector<int>{-1, 5, 6, -1}));
  EXPECT_EQ(nested, 4);
  EXPECT_EQ(HMMainWindow::prefDialogCount, 0);
}

// Cancelled (the stand-in always is), the stored preview settings still reach both views.
TEST_F(Commands, PreviewSettingsPushedAfterCancel) {
  HMSettings* settings = HMSettings::sharedInstance();
  QVCoreViewController* preview = window().coreViewController();
  QVCoreViewController* navigator = window().coreViewControllerNav();
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(navigator, nullptr);
  preview->setVidCardStrength(-1.0f);
  preview->setFastPreviewEnabled(!settings->isFastPreviewEnabled());
  navigator->setVidCardStrength(-1.0f);
  const bool navigatorFast = navigator->fastPreviewEnabled();
  window().doPreferences(KTZPrefsTab(-1));
  EXPECT_EQ(preview->vidCardStrength(), settings->getPreviewVidCardStrength());
  EXPECT_EQ(preview->fastPreviewEnabled(), settings->isFastPreviewEnabled());
  EXPECT_EQ(navigator->vidCardStrength(), settings->getPreviewVidCardStrength());
  EXPECT_EQ(navigator->fastPreviewEnabled(), navigatorFast);
}

}  // namespace
}  // namespace moduletest
