// The edit module's keys remapped through the shortcut manager: every shortcut of the module's
// table carries its own id, takes the key the user gave that id when the module is activated,
// fires on that key and no longer on its own, and has its own key back once the user's is gone.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include "EditMenusSupport.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVShortcutManager.h"

namespace {

class RemapHost : public KTZHostTestBase {
 public:
  QWidget* hostWindow() override { return &window; }
  KTZFilmstrip* filmstrip() override { return strip.get(); }
  QWidget window;
  QVRef<editmenustest::Strip> strip{new editmenustest::Strip()};
};

// A key no command of the module holds, one for each row.
QKeySequence UsersKey(int row) {
  const int key = row < 26 ? Qt::Key_A + row : Qt::Key_F1 + (row - 26);
  return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, Qt::Key(key)));
}

TEST(EditShortcutRemap, EveryShortcutOfTheModuleTakesTheUsersKeyAndLeavesItsOwn) {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  ASSERT_EQ(config->initialize(), 0);
  QVQtCF::Ref<CFStringRef> product(CFStringCreateCopy(nullptr, config->productKey()));
  config->setProductKey(kQVProductDovraPhotoPellora);
  ASSERT_TRUE(config->supportsMetadataShortcutsInEdit());
  ASSERT_TRUE(config->supportsDevelopSliders());
  RemapHost host;
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;

  // The table's keys as the module makes them without a user's key.
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  std::map<int, QKeySequence> own;
  for (const auto& [number, shortcut] : controller->shortcutKeys()) {
    own[number] = shortcut->key();
    EXPECT_EQ(shortcut->property(kShortcutManagerShortcutKeyProperty).toInt(), PCController::shortcutIdOf(number))
        << number;
  }
  controller->deactivate(false);
  std::vector<int> numbers;
  for (int n = 0; n <= 51; ++n)
    if (n != 23 && n != 25 && n != 26) numbers.push_back(n);
  ASSERT_EQ(own.size(), numbers.size()) << "every row of the table, each once";

  // The user gives each id a key of its own (held by an action attached under the id).
  std::vector<std::unique_ptr<QAction>> users;
  for (size_t row = 0; row < numbers.size(); ++row) {
    users.push_back(std::make_unique<QAction>());
    users.back()->setShortcut(UsersKey(int(row)));
    QVShortcutManager::instance()->attachShortcutKey(users.back().get(), PCController::shortcutIdOf(numbers[row]));
  }
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  const auto& keys = controller->shortcutKeys();
  host.window.show();
  host.window.activateWindow();
  const bool focused = QTest::qWaitForWindowActive(&host.window);
  for (size_t row = 0; row < numbers.size(); ++row) {
    const int number = numbers[row];
    SCOPED_TRACE(number);
    ASSERT_EQ(keys.count(number), 1u);
    QShortcut* shortcut = keys.at(number);
    EXPECT_EQ(shortcut->key(), UsersKey(int(row)));
    if (!focused) continue;
    QSignalSpy fired(shortcut, &QShortcut::activated);
    QTest::keySequence(&host.window, UsersKey(int(row)));
    EXPECT_EQ(fired.count(), 1) << "the user's key";
    if (own.at(number).isEmpty()) continue;
    QTest::keySequence(&host.window, own.at(number));
    EXPECT_EQ(fired.count(), 1) << "its own key does nothing now";
  }
  EXPECT_EQ(QVShortcutManager::instance()->registeredShortcuts().size(), int(keys.size()));
  controller->deactivate(false);

  // The user's keys gone, the next activation makes the module's own again.
  users.clear();
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  for (const auto& [number, shortcut] : controller->shortcutKeys())
    EXPECT_EQ(shortcut->key(), own.at(number)) << number;
  controller->deactivate(false);
  controller->cleanup(true);
  config->setProductKey(product.get());
  if (!focused) GTEST_SKIP() << "this display gives the window no focus: the key presses were not tried";
}

}  // namespace
