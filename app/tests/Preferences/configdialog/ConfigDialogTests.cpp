// The debug configuration dialog: a page per group of the shipped definitions in their order,
// each 20 + 28 per row high; an item of unknown type stops its page with 1029; a ticked box
// changes the running model at once, OK saves it and Cancel leaves the values file alone.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>

#include "HMConfigDlg.h"
#include "HMConfigPane.h"
#include "HMHostConfig.h"
#include "QVConfig.h"
#include "QVQtCF.h"
#include "ZarvoCheckBox.h"
#include "ZarvoPane.h"
#include "ZarvoPanes.h"
#include "ui_HMConfigDlg.h"

namespace {

class ConfigDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ASSERT_EQ(QVConfig::sharedInstance()->initialize(QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey())), 0);
  }
  void TearDown() override { HMConfigDlg::setExecHookForTesting({}); }
  static QList<HMConfigPane*> Pages(HMConfigDlg& dialog) {
    QList<HMConfigPane*> pages;
    for (QWidget* pane : dialog.ui()->mControlPanes->panes())
      pages << qobject_cast<HMConfigPane*>(static_cast<ZarvoPane*>(pane)->controlsWidget());
    return pages;
  }
};

TEST_F(ConfigDialog, PagePerGroupInOrder) {
  const QList<QVConfigGroup> groups = QVConfig::sharedInstance()->groups();
  ASSERT_FALSE(groups.isEmpty());
  HMConfigDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "Debug Dialog");
  EXPECT_EQ(dialog.createPanes(), 0);
  const QList<HMConfigPane*> pages = Pages(dialog);
  ASSERT_EQ(pages.size(), groups.size());
  for (int i = 0; i < groups.size(); ++i) {
    SCOPED_TRACE(groups[i].displayName.toStdString());
    ASSERT_NE(pages[i], nullptr);
    EXPECT_EQ(pages[i]->windowTitle(), groups[i].displayName);
    EXPECT_EQ(static_cast<ZarvoPane*>(dialog.ui()->mControlPanes->panes()[i])->heading(), groups[i].displayName);
    EXPECT_EQ(pages[i]->rowCount(), groups[i].items.size());
    EXPECT_EQ(pages[i]->minimumHeight(), 20 + 28 * int(groups[i].items.size()));
    EXPECT_EQ(pages[i]->maximumHeight(), pages[i]->minimumHeight());
  }
}

TEST_F(ConfigDialog, UnknownItemTypeStopsItsPage) {
  QVConfigGroup group;
  group.key = "made";
  group.displayName = "Made";
  QVConfigItem first;
  first.name = "a";
  first.displayName = "A";
  first.valueType = QVConfigItem::kSwitch;
  QVConfigItem odd = first;
  odd.name = "b";
  odd.valueType = 3;
  QVConfigItem last = first;
  last.name = "c";
  group.items = {first, odd, last};
  HMConfigPane page;
  EXPECT_EQ(page.initialize(group), 1029);
  EXPECT_EQ(page.rowCount(), 1);
  EXPECT_NE(page.findChild<ZarvoCheckBox*>("checkboxa"), nullptr);
  EXPECT_EQ(page.findChild<ZarvoCheckBox*>("checkboxc"), nullptr);
  QVConfigGroup empty;
  empty.displayName = "Empty";
  HMConfigPane emptyPage;
  EXPECT_EQ(emptyPage.initialize(empty), 0);
  EXPECT_EQ(emptyPage.minimumHeight(), 20);
}

// The first switch of the shipped definitions, ticked in the dialog: Cancel keeps the new value
// in the running model but not in the values file; OK writes it there.
TEST_F(ConfigDialog, CancelKeepsTheValueOkSavesIt) {
  QVConfig* model = QVConfig::sharedInstance();
  QString groupKey, itemKey;
  for (const QVConfigGroup& group : model->groups())
    for (const QVConfigItem& item : group.items)
      if (itemKey.isEmpty() && item.valueType == QVConfigItem::kSwitch) {
        groupKey = group.key;
        itemKey = item.name;
      }
  ASSERT_FALSE(itemKey.isEmpty());
  const bool before = model->valueBool(groupKey, itemKey);
  QFile::remove(model->valuesPath());
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    HMConfigDlg::setExecHookForTesting([&](HMConfigDlg& dialog) {
      auto* box = dialog.findChild<ZarvoCheckBox*>("checkbox" + itemKey);
      EXPECT_NE(box, nullptr);
      if (box) box->click();
      return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    HMConfigDlg dialog;
    EXPECT_EQ(dialog.run(), 0);
    const bool expected = accept ? before : !before;  // ticked twice in all by the second run
    EXPECT_EQ(model->valueBool(groupKey, itemKey), expected);
    EXPECT_EQ(QFile::exists(model->valuesPath()), accept);
  }
  // OK after two ticks holds the definitions' value again: the saved file names no value of it.
  QFile saved(model->valuesPath());
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_FALSE(saved.readAll().contains(itemKey.toUtf8() + "\":"));
}

TEST_F(ConfigDialog, ButtonsAndDefault) {
  HMConfigDlg dialog;
  QDialogButtonBox* box = dialog.ui()->buttonBox;
  EXPECT_EQ(box->button(QDialogButtonBox::Ok)->text(), "OK");
  EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text(), "Cancel");
  EXPECT_TRUE(box->button(QDialogButtonBox::Ok)->isDefault());
  EXPECT_EQ(dialog.size(), QSize(572, 800));
}

}  // namespace
