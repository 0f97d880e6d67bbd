// The module buttons and their tool bar: shortcut hand-off, the nested button's pop-up and the
// keys of the buttons in it, the tool bar's count and height, the shortcut register and the two
// module icons.
#include <QMenu>
#include <QShortcut>
#include <QShortcutEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "QVShortcutManager.h"
#include "QVWidgets.h"
#include "ZarvoModuleButton.h"
#include "ZarvoNestedToolButton.h"
#include "ZarvoVToolbar.h"

namespace {

// A shortcut event as the shortcut map sends it to the button that owns the sequence.
void SendShortcut(ZarvoToolButton* button, bool ambiguous) {
  QShortcutEvent event(button->shortcut(), 0, ambiguous);
  QCoreApplication::sendEvent(button, &event);
}

TEST(ZarvoToolButton, ShortcutAnnouncesItselfOnlyWhileHandOffIsOn) {
  const struct {
    bool handOff;
    bool ambiguous;
    int activated, ambiguousSignals;
  } cases[] = {
      {false, false, 0, 0},  // the button's own shortcut handling takes it
      {true, false, 1, 0},
      {true, true, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "handOff " << c.handOff << " ambiguous " << c.ambiguous);
    ZarvoToolButton button;
    button.setShortcut(QKeySequence(Qt::Key_G));
    button.setShortcutActivatedEnabled(c.handOff);
    QSignalSpy activated(&button, &ZarvoToolButton::shortcutActivated);
    QSignalSpy ambiguous(&button, &ZarvoToolButton::shortuctActivatedAmbiguously);
    SendShortcut(&button, c.ambiguous);
    EXPECT_EQ(activated.count(), c.activated);
    EXPECT_EQ(ambiguous.count(), c.ambiguousSignals);
    if (!activated.isEmpty()) {
      EXPECT_EQ(activated.first().first().value<ZarvoToolButton*>(), &button);
    }
  }
}

TEST(ZarvoModuleButton, CarriesItsIdsAndIsCheckable) {
  ZarvoModuleButton button(QStringLiteral("module"), QStringLiteral("persona"));
  EXPECT_EQ(button.moduleID(), QStringLiteral("module"));
  EXPECT_EQ(button.personalityID(), QStringLiteral("persona"));
  EXPECT_TRUE(button.isCheckable());
}

TEST(ZarvoVToolbar, CountsItsButtonsAndFitsItsHeightUntilTold) {
  ZarvoVToolbar toolbar;
  auto* first = new ZarvoModuleButton(QStringLiteral("a"), QString());
  auto* second = new ZarvoModuleButton(QStringLiteral("b"), QString());
  first->setMinimumHeight(48);
  second->setMinimumHeight(30);
  toolbar.addButton(first);
  toolbar.addButton(second);
  toolbar.addButton(first);  // once only
  EXPECT_EQ(toolbar.count(), 2);
  EXPECT_EQ(first->parentWidget(), &toolbar);
  EXPECT_EQ(toolbar.minimumHeight(), 78);

  toolbar.setFitsButtons(false);
  toolbar.setMinimumHeight(200);
  EXPECT_TRUE(toolbar.removeButton(second));
  EXPECT_FALSE(toolbar.removeButton(second));
  EXPECT_EQ(toolbar.count(), 1);
  EXPECT_EQ(toolbar.minimumHeight(), 200);
  EXPECT_EQ(second->parentWidget(), nullptr);
  delete second;

  delete first;  // a destroyed button leaves the tool bar
  EXPECT_EQ(toolbar.count(), 0);
}

TEST(ZarvoNestedToolButton, MovesButtonsOutOfTheToolbarIntoItsPopup) {
  ZarvoVToolbar toolbar;
  auto* develop = new ZarvoModuleButton(QStringLiteral("edit"), QStringLiteral("develop"));
  auto* effects = new ZarvoModuleButton(QStringLiteral("edit"), QStringLiteral("effects"));
  toolbar.addButton(develop);
  toolbar.addButton(effects);
  auto* nested = new ZarvoNestedToolButton(
      QVWidgetsLoadImage(QStringLiteral(":/QVWidgets/ModuleToolButtons/ModuleEdit.png")), &toolbar);
  nested->setupPopupMenu();
  EXPECT_EQ(nested->menu(), nested->popupMenu());
  EXPECT_FALSE(nested->icon().isNull());
  nested->setDefaultToolButton(develop);
  nested->setCurrentToolButton(develop);
  nested->addToolButton(develop);
  nested->addToolButton(effects);
  toolbar.addButton(nested);

  EXPECT_EQ(toolbar.count(), 1);
  EXPECT_EQ(nested->toolButtons(), QList<ZarvoToolButton*>({develop, effects}));
  EXPECT_EQ(nested->popupMenu()->actions().size(), 2);
  EXPECT_EQ(nested->defaultToolButton(), develop);

  // Checking a nested button makes it current and checks the nested one; unchecking all clears it.
  QSignalSpy changed(nested, &ZarvoNestedToolButton::currentToolButtonChanged);
  effects->setChecked(true);
  EXPECT_EQ(nested->currentToolButton(), effects);
  EXPECT_TRUE(nested->isChecked());
  EXPECT_EQ(changed.count(), 1);
  effects->setChecked(false);
  EXPECT_FALSE(nested->isChecked());
  EXPECT_EQ(nested->currentToolButton(), effects);
}

// The buttons of a closed pop-up are hidden, and a hidden button's own key never fires: the
// nested button on the screen answers their keys and clicks the button, but not a disabled one.
// While the pop-up shows, its buttons answer themselves.
TEST(ZarvoNestedToolButton, AnswersTheKeysOfTheButtonsInItsClosedPopup) {
  QWidget window;
  auto* toolbar = new ZarvoVToolbar(&window);
  auto* develop = new ZarvoModuleButton(QStringLiteral("edit"), QStringLiteral("develop"));
  auto* effects = new ZarvoModuleButton(QStringLiteral("edit"), QStringLiteral("effects"));
  auto* plain = new ZarvoModuleButton(QStringLiteral("edit"), QStringLiteral("plain"));  // no key
  develop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  effects->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
  auto* nested = new ZarvoNestedToolButton(QImage(), toolbar);
  nested->setupPopupMenu();
  for (ZarvoModuleButton* button : {develop, effects, plain}) nested->addToolButton(button);
  toolbar->addButton(nested);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(nested->isVisible());
  ASSERT_FALSE(effects->isVisible());
  QSignalSpy developClicks(develop, &QAbstractButton::clicked);
  QSignalSpy effectsClicks(effects, &QAbstractButton::clicked);
  QSignalSpy plainClicks(plain, &QAbstractButton::clicked);
  QSignalSpy nestedClicks(nested, &QAbstractButton::clicked);
  QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(effectsClicks.count(), 1);
  EXPECT_EQ(developClicks.count(), 0);
  QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(developClicks.count(), 1);
  EXPECT_EQ(effectsClicks.count(), 1);
  EXPECT_EQ(plainClicks.count(), 0);
  EXPECT_EQ(nestedClicks.count(), 0);  // the nested button's own click stays its default's

  effects->setEnabled(false);
  QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(effectsClicks.count(), 1);
  effects->setEnabled(true);

  // The pop-up open: the window's keys are not the nested button's to answer.
  nested->popupMenu()->popup(nested->mapToGlobal(QPoint(nested->width(), 0)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return nested->popupMenu()->isVisible(); }, 2000));
  const QList<QShortcut*> keys = nested->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(keys.size(), 2);
  for (QShortcut* key : keys)
    if (key->key() == effects->shortcut()) emit key->activated();
  EXPECT_EQ(effectsClicks.count(), 1);
  nested->popupMenu()->close();
}

TEST(QVShortcutManager, RegistersEachButtonOnceAndFindsItByItsKey) {
  QVShortcutManager* manager = QVShortcutManager::instance();
  auto keyed = std::make_unique<ZarvoToolButton>();
  keyed->setProperty(kShortcutManagerShortcutKeyProperty, 42);
  auto plain = std::make_unique<ZarvoToolButton>();
  manager->registerButton(keyed.get());
  manager->registerButton(keyed.get());
  manager->registerButton(plain.get());
  EXPECT_EQ(manager->registeredButtons().count(keyed.get()), 1);
  EXPECT_EQ(manager->buttonForShortcutKey(42), keyed.get());
  EXPECT_EQ(manager->buttonForShortcutKey(7), nullptr);

  manager->unregisterButton(keyed.get());
  EXPECT_FALSE(manager->isRegistered(keyed.get()));
  EXPECT_EQ(manager->buttonForShortcutKey(42), nullptr);
  EXPECT_TRUE(manager->isRegistered(plain.get()));

  ZarvoToolButton* gone = plain.get();
  plain.reset();  // a destroyed button leaves the register
  EXPECT_FALSE(manager->registeredButtons().contains(gone));
}

TEST(ModuleIcons, BothLoadAsSmallImagesWithTransparency) {
  for (const char* name : {"ModuleEdit.png", "ModuleEffects.png"}) {
    SCOPED_TRACE(name);
    const QImage image = QVWidgetsLoadImage(QStringLiteral(":/QVWidgets/ModuleToolButtons/") + QLatin1String(name));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_TRUE(image.hasAlphaChannel());
    // Drawn: some pixels are opaque, the corner is clear.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(image.pixel(16, 16)) + qAlpha(image.pixel(13, 17)), 0);
  }
}

}  // namespace
