// The developer hooks and the shortcut list: the preset converter only in debug builds, over the
// desktop's "TestPresets" folder or none, under a progress that closes again; the two testers; the
// button dialog and the shortcut list shown modally over the window; one asset manager.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "BRTestEffectsController.h"
#include "BRTestEffectsDialog.h"
#include "BRTestRawController.h"
#include "BRTestRawDialog.h"
#include "HMAssetMgr.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "HostWindowHarness.h"
#include "QVPresetConverter.h"
#include "QVQtSysInfo.h"
#include "QVShortcutManager.h"
#include "QVShortcutsDlg.h"
#include "QVTestUIButtonsDialog.h"
#include "ZarvoProgressMgr.h"
#include "ZarvoToolButton.h"

namespace moduletest {
namespace {

class DevHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    QVPresetConverter::clearForTesting();
  }
  void TearDown() override {
    QVQtSysInfo::forceDebugBuild(-1);
    QVPresetConverter::clearForTesting();
  }
  HMMainWindow& window() { return *harness.window(); }
  HostWindowHarness harness;
};

// Release builds convert nothing and show no progress; debug builds convert the desktop's
// "TestPresets" folder, or an empty path without one, and the progress ends with the conversion.
TEST_F(DevHooks, PresetConverter) {
  // A desktop of the test's own (the desktop folder comes from the user-dirs file).
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  const QString desktop = config.path() + "/Desktop";
  QDir().mkpath(desktop);
  {
    QFile dirs(config.path() + "/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_DESKTOP_DIR=\"%1\"\n").arg(desktop).toUtf8());
  }
  const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), desktop);

  QVQtSysInfo::forceDebugBuild(0);
  window().onTestPresetConverter();
  EXPECT_TRUE(QVPresetConverter::convertedFoldersForTesting().isEmpty());
  EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning());

  QVQtSysInfo::forceDebugBuild(1);
  window().onTestPresetConverter();
  EXPECT_EQ(QVPresetConverter::convertedFoldersForTesting(), QStringList{QString()});
  EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning());
  EXPECT_EQ(ZarvoProgressMgr::sharedInstance()->title(), "Converting presets");

  QDir().mkpath(desktop + "/TestPresets");
  window().onTestPresetConverter();
  EXPECT_EQ(QVPresetConverter::convertedFoldersForTesting(), (QStringList{QString(), desktop + "/TestPresets"}));
  EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning());

  if (previous.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", previous);
}

// Each tester asks for its folders first: a cancelled dialog runs nothing.
TEST_F(DevHooks, Testers) {
  int raw = 0, effects = 0;
  BRTestRawController::setDialogAnswerForTesting([&](BRTestRawDialog&) { return ++raw, false; });
  BRTestEffectsController::setDialogAnswerForTesting([&](BRTestEffectsDialog&) { return ++effects, false; });
  window().onTestRawPhotos();
  EXPECT_EQ(raw, 1);
  EXPECT_EQ(effects, 0);
  window().onTestEffects();
  EXPECT_EQ(effects, 1);
  EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning());
  BRTestRawController::setDialogAnswerForTesting(nullptr);
  BRTestEffectsController::setDialogAnswerForTesting(nullptr);
}

// The button dialog is modal over the window with each button kind enabled, disabled and checked.
TEST_F(DevHooks, ButtonDialog) {
  int shown = 0;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QVTestUIButtonsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ++shown;
    EXPECT_EQ(dialog->parentWidget(), &window());
    const QList<ZarvoToolButton*> buttons = dialog->findChildren<ZarvoToolButton*>();
    EXPECT_EQ(buttons.size(), 6);
    int disabled = 0, checked = 0;
    for (ZarvoToolButton* button : buttons) {
      disabled += !button->isEnabled();
      checked += button->isChecked();
    }
    EXPECT_EQ(disabled, 2);
    EXPECT_EQ(checked, 2);
    dialog->reject();
  });
  window().onTestUIButtons();
  EXPECT_EQ(shown, 1);
}

// The shortcut list names the registered menus' actions and buttons with their sequences, without
// mnemonic marks, and keeps its size through the settings.
TEST_F(DevHooks, ShortcutList) {
  QMenu menu(QStringLiteral("&File"));
  menu.addAction(QStringLiteral("&Open..."))->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  menu.addSeparator();
  menu.addAction(QStringLiteral("Save && Close"));
  ZarvoToolButton button;
  button.setToolTip(QStringLiteral("Brush"));
  button.setShortcut(QKeySequence(QStringLiteral("B")));
  QVShortcutManager::instance()->registerMenu(&menu);
  QVShortcutManager::instance()->registerButton(&button);

  QList<QVShortcutsDlg::Row> rows;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QVShortcutsDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &window());
    rows = dialog->rows();
    dialog->resize(711, 655);
    dialog->reject();
  });
  window().doEditShortcuts();
  QVShortcutManager::instance()->unregisterMenu(&menu);
  QVShortcutManager::instance()->unregisterButton(&button);

  const auto find = [&rows](const QString& name) {
    for (const QVShortcutsDlg::Row& row : rows)
      if (row.name == name) return row;
    return QVShortcutsDlg::Row{};
  };
  EXPECT_EQ(find("Open...").group, "File");
  EXPECT_EQ(find("Open...").sequence, QKeySequence(QStringLiteral("Ctrl+O")).toString(QKeySequence::NativeText));
  EXPECT_EQ(find("Save & Close").group, "File");
  EXPECT_EQ(find("Save & Close").sequence, "");
  EXPECT_EQ(find("Brush").group, "Tools");
  EXPECT_EQ(find("Brush").sequence, "B");
  // No row for the separator.
  for (const QVShortcutsDlg::Row& row : rows) EXPECT_FALSE(row.name.isEmpty());

  QVShortcutsDlg again(HMSettings::sharedInstance(), &window());
  EXPECT_EQ(again.size(), QSize(711, 655));
}

TEST_F(DevHooks, OneAssetManager) {
  KTZAssetMgr* assets = window().sharedAssetMgr();
  ASSERT_NE(assets, nullptr);
  EXPECT_EQ(assets, window().sharedAssetMgr());
  EXPECT_EQ(assets, static_cast<KTZAssetMgr*>(HMAssetMgr::sharedInstance()));
}

}  // namespace
}  // namespace moduletest
