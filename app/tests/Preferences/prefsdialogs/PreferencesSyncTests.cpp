// The sync page with the sync stand-in enabled: the page is offered under the service's name,
// the computer name is checked by OK before anything is written (empty, taken, cancelled or
// failed renames keep the dialog open), the page's switches are written when it was filled, the
// reset runs over the dialog and refreshes the page, and the hidden image size goes both ways.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "BRResetSyncWorkflow.h"
#include "PendingPresetCloudStubs.h"
#include "PreferencesDialogTestSupport.h"
#include "QVDevivIzuvara.h"
#include "QVStandInResults.h"
#include "ui_HMPreferencesDialog.h"

namespace {

using namespace prefstest;

class SyncPage : public ::testing::Test {
 protected:
  void SetUp() override {
    Configure();
    if (!HMHostConfig::sharedInstance()->supportsPreferencesDevivIzuvaraTab()) GTEST_SKIP() << "no sync page here";
    QVDevivIzuvara::sharedInstance()->setEnabledForTesting(true);
    HMSettings::sharedInstance()->saveToDisk();
  }
  void TearDown() override {
    QVDevivIzuvara::sharedInstance()->setEnabledForTesting(false);
    QVDevivIzuvara::sharedInstance()->setStorageProviderForTesting(false);
    BRResetSyncWorkflow::sOnResetForTesting = {};
    QVStandInResults::clear();
  }
};

TEST_F(SyncPage, ComputerNameChecks) {
  const QString service = QString::fromUtf8(QVDevivIzuvara::kMarketingName);
  const struct {
    const char* name;
    int forced;  // the rename's answer
    bool accepted;
    QString box;
  } cases[] = {
      {"   ", 0, false, service + " Computer Name needs to be set."},
      {"Studio", 1057, false, service + " Computer Name is already being used. Please choose a different name."},
      {"Studio", 1007, false, {}},
      {"Studio", 5, false, {}},
      {"  Studio  ", 0, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.forced));
    QVStandInResults::clear();
    if (c.forced) QVStandInResults::force(QStringLiteral("QVDevivIzuvara::renameComputer"), c.forced);
    const QString before = Dump();
    Boxes boxes;
    HMPreferencesDialog dialog;
    ASSERT_TRUE(dialog.devivIzuvaraPageFilled());
    QTabWidget* tabs = dialog.ui()->tabWidget;
    EXPECT_GE(tabs->indexOf(dialog.ui()->devivIzuvaraTab), 0);
    dialog.ui()->editComputerName->setText(QString::fromLatin1(c.name));
    dialog.ui()->mFontSizeComboBox->setCurrentIndex(2);
    dialog.accept();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(boxes.shown, c.box.isEmpty() ? QStringList() : QStringList{"Preferences | " + c.box});
    if (!c.box.isEmpty()) EXPECT_EQ(tabs->currentWidget(), dialog.ui()->devivIzuvaraTab);
    if (!c.accepted) EXPECT_EQ(ChangedKeys(before, Dump()), QStringList());
  }
  EXPECT_EQ(QVDevivIzuvara::sharedInstance()->hookupForTesting().computerName, "Studio");
  EXPECT_EQ(HMDevivIzuvaraConfig::sharedInstance()->getClientName(), "Studio");
  // The known name is kept without asking the service.
  QVStandInResults::force(QStringLiteral("QVDevivIzuvara::renameComputer"), 1057);
  HMPreferencesDialog again;
  EXPECT_EQ(again.ui()->editComputerName->text(), "Studio");
  again.accept();
  EXPECT_EQ(again.result(), QDialog::Accepted);
}

TEST_F(SyncPage, SwitchesWrittenWhenFilled) {
  HMDevivIzuvaraConfig::sharedInstance()->setClientName("Desk");
  HMPreferencesDialog dialog;
  dialog.ui()->syncPresets->setChecked(false);
  dialog.ui()->syncPairs->setChecked(true);
  dialog.accept();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Stored("DevivIzuvaraSyncPresets"), "false");
  const QVDevivIzuvara::Hookup hookup = QVDevivIzuvara::sharedInstance()->hookupForTesting();
  EXPECT_FALSE(hookup.syncPresets);
  EXPECT_FALSE(hookup.syncExtras);
  EXPECT_FALSE(hookup.syncPairs);  // "only publish RAW" checked: pairs are not synced
}

// The reset button is offered with a storage provider; it runs the workflow over the dialog and
// the page follows the engine's fresh answer (here: the reset removed the provider).
TEST_F(SyncPage, ResetRunsOverTheDialogAndRefreshesThePage) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  HMDevivIzuvaraConfig::sharedInstance()->setClientName("Desk");
  {
    HMPreferencesDialog dialog;
    EXPECT_TRUE(dialog.ui()->btnReset->isHidden());
  }
  engine->setStorageProviderForTesting(true);
  BRResetSyncWorkflow::sResets.clear();
  BRResetSyncWorkflow::sOnResetForTesting = [engine] {
    engine->setStorageProviderForTesting(false);
    HMDevivIzuvaraConfig::sharedInstance()->setClientName("Renamed");
  };
  HMPreferencesDialog dialog;
  EXPECT_FALSE(dialog.ui()->btnReset->isHidden());
  EXPECT_EQ(dialog.ui()->btnReset->text(), QString("Reset %1").arg(QVDevivIzuvara::kMarketingName));
  dialog.ui()->editComputerName->setText("Typed");
  dialog.ui()->btnReset->click();
  ASSERT_EQ(BRResetSyncWorkflow::sResets.size(), 1u);
  EXPECT_EQ(BRResetSyncWorkflow::sResets[0], &dialog);
  EXPECT_TRUE(dialog.ui()->btnReset->isHidden());
  EXPECT_EQ(dialog.ui()->editComputerName->text(), "Renamed");
}

// The image size row stays hidden; it shows the configuration's size and OK hands it back. A
// dialog without the page (engine off) leaves the configuration's size alone.
TEST_F(SyncPage, ImageSizeBothWays) {
  HMDevivIzuvaraConfig* config = HMDevivIzuvaraConfig::sharedInstance();
  config->setClientName("Desk");
  struct Row {
    QString stored;
    int shown;
    int chosen;
    QString written;
  };
  for (const Row& row : {Row{"2X", 1, 1, "2X"}, Row{"Standard", 0, 1, "2X"}, Row{"2X", 1, 0, "Standard"},
                         Row{"Huge", -1, -1, "Standard"}}) {
    config->setImageSize(row.stored);
    HMPreferencesDialog dialog;
    EXPECT_TRUE(dialog.ui()->imageSizeWidget->isHidden());
    EXPECT_EQ(dialog.ui()->comboImageSize->currentIndex(), row.shown) << row.stored.toStdString();
    dialog.ui()->comboImageSize->setCurrentIndex(row.chosen);
    dialog.accept();
    EXPECT_EQ(config->imageSize(), row.written) << row.stored.toStdString();
  }
  QVDevivIzuvara::sharedInstance()->setEnabledForTesting(false);
  config->setImageSize("2X");
  HMPreferencesDialog dialog;
  dialog.accept();
  EXPECT_EQ(config->imageSize(), "2X");
}

}  // namespace
