// The module record: buttons built from the description, tooltips, kind tests, the name order,
// the shortcut register, and the menu that swallows keys.
#include <QKeyEvent>
#include <QSignalSpy>
#include <QVariant>

#include <gtest/gtest.h>

#include "HMConstants.h"
#include "HMPlugin.h"
#include "HMPluginConfig.h"
#include "HMPluginMenu.h"
#include "PluginTestModule.h"
#include "QVShortcutManager.h"
#include "ZarvoModuleButton.h"

namespace {

// A record over a module with that description; the test owns its buttons.
struct RecordUnderTest {
  explicit RecordUnderTest(const KTZPluginInfo& description) : module(description), record(new HMPlugin()) {
    record->setInstance(&module);
  }
  ~RecordUnderTest() {
    const QList<ZarvoModuleButton*> buttons = record->buttons();
    record->Release();
    qDeleteAll(buttons);
  }
  PluginTestModule module;
  HMPlugin* record;
};

KTZPluginPersonality Personality(const QString& id, const QString& text, float order, int key = -1) {
  KTZPluginPersonality personality(QStringLiteral("com.example.module"), id);
  personality.buttonText = text;
  personality.order = order;
  personality.shortcutKey = key;
  personality.toolTip = text + QStringLiteral(" tip");
  return personality;
}

TEST(HMPlugin, StartsEmpty) {
  HMPlugin* record = new HMPlugin();
  EXPECT_EQ(record->instance(), nullptr);
  EXPECT_EQ(record->apiVersion(), 0);
  EXPECT_EQ(record->exitMode(), kKTZExitModeNone);
  EXPECT_TRUE(record->buttons().isEmpty());
  EXPECT_TRUE(record->bundlePath().isEmpty());
  ASSERT_NE(record->config(), nullptr);
  EXPECT_FALSE(record->config()->visibleModuleSelector());
  EXPECT_EQ(record->runInfo().browseView, -1);
  record->Release();
}

TEST(HMPlugin, NoButtonNameAndNoPersonalitiesGiveNoButtons) {
  KTZPluginInfo description;
  description.pluginID = QStringLiteral("com.example.module");
  RecordUnderTest test(description);
  EXPECT_EQ(test.record->loadInternal(), 0);
  EXPECT_TRUE(test.record->buttons().isEmpty());
  EXPECT_TRUE(test.record->config()->visibleModuleSelector());
}

TEST(HMPlugin, PersonalityButtonsComeInOrderBeforeTheModuleButton) {
  KTZPluginInfo description;
  description.pluginID = QStringLiteral("com.example.module");
  description.productKey = QStringLiteral("Example");
  description.buttonName = QStringLiteral("Module");
  description.personalities = {Personality(QStringLiteral("third"), QStringLiteral("Third"), 3.0f),
                               Personality(QString(), QStringLiteral("No id"), 0.5f),
                               Personality(QStringLiteral("first"), QStringLiteral("First"), 1.0f, 17),
                               Personality(QStringLiteral("no-text"), QString(), 1.5f),
                               Personality(QStringLiteral("second"), QStringLiteral("Second"), 2.0f)};
  RecordUnderTest test(description);
  ASSERT_EQ(test.record->loadInternal(), 0);
  const QList<ZarvoModuleButton*> buttons = test.record->buttons();
  ASSERT_EQ(buttons.size(), 4);
  const struct {
    const char* personality;
    const char* text;
  } expected[] = {{"first", "First"}, {"second", "Second"}, {"third", "Third"}, {"", "Module"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(buttons[i]->moduleID(), QStringLiteral("com.example.module"));
    EXPECT_EQ(buttons[i]->personalityID(), QLatin1String(expected[i].personality));
    EXPECT_EQ(buttons[i]->text(), QLatin1String(expected[i].text));
    EXPECT_TRUE(QVShortcutManager::instance()->isRegistered(buttons[i]));
  }
  EXPECT_EQ(buttons[0]->toolTip(), QStringLiteral("First tip"));
  EXPECT_EQ(buttons[0]->property(kShortcutManagerShortcutKeyProperty).toInt(), 17);
  EXPECT_FALSE(buttons[1]->property(kShortcutManagerShortcutKeyProperty).isValid());
  EXPECT_EQ(buttons[3]->minimumHeight(), 48);
  EXPECT_EQ(buttons[3]->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
  EXPECT_TRUE(test.record->hasPersonalities());
}

TEST(HMPlugin, ModuleButtonTooltipNamesTheShortcutOnlyWhenThereIsOne) {
  const struct {
    QKeySequence shortcut;
    const char* tip;
  } cases[] = {{QKeySequence(), "Switch to Example"},
               {QKeySequence(Qt::CTRL | Qt::Key_E), "Switch to Example (Ctrl+E)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tip);
    KTZPluginInfo description;
    description.pluginID = QStringLiteral("com.example.module");
    description.productKey = QStringLiteral("Example");
    description.buttonName = QStringLiteral("Module");
    description.shortcut = c.shortcut;
    RecordUnderTest test(description);
    test.record->loadButton();
    ASSERT_EQ(test.record->buttons().size(), 1);
    EXPECT_EQ(test.record->buttons().first()->toolTip(), QLatin1String(c.tip));
    EXPECT_EQ(test.record->buttons().first()->shortcut(), c.shortcut);
  }
}

TEST(HMPlugin, ReleasingTheRecordUnregistersItsButtonsButKeepsThem) {
  KTZPluginInfo description;
  description.pluginID = QStringLiteral("com.example.module");
  description.buttonName = QStringLiteral("Module");
  PluginTestModule module(description);
  HMPlugin* record = new HMPlugin();
  record->setInstance(&module);
  record->loadButton();
  ZarvoModuleButton* button = record->buttons().first();
  ASSERT_TRUE(QVShortcutManager::instance()->isRegistered(button));
  record->Release();
  EXPECT_FALSE(QVShortcutManager::instance()->isRegistered(button));
  EXPECT_EQ(button->text(), QStringLiteral("Module"));
  delete button;
}

TEST(HMPlugin, KindTestsCompareTheIdExactly) {
  const struct {
    QString id;
    bool layers, browse, browseLite, resize, process, effects, hdr, portrait;
  } cases[] = {
      {HMConstants::kQVKTZPluginIDDovraLayers, true, false, false, false, false, false, false, false},
      {HMConstants::kQVKTZPluginIDBrowse, false, true, false, false, false, false, false, false},
      {HMConstants::kQVKTZPluginIDBrowseLight, false, false, true, false, false, false, false, false},
      {HMConstants::kQVKTZPluginIDResize, false, false, false, true, false, false, false, false},
      {HMConstants::kQVKTZPluginIDProcess, false, false, false, false, true, false, false, false},
      {HMConstants::kQVKTZPluginIDDovraEffects, false, false, false, false, false, true, false, false},
      {HMConstants::kQVKTZPluginIDHDR, false, false, false, false, false, false, true, false},
      {HMConstants::kQVKTZPluginIDDovraPortrait, false, false, false, false, false, false, false, true},
      {HMConstants::kQVKTZPluginIDBrowse.toUpper(), false, false, false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id.toStdString());
    KTZPluginInfo description;
    description.pluginID = c.id;
    RecordUnderTest test(description);
    HMPlugin* r = test.record;
    EXPECT_EQ(r->isLayers(), c.layers);
    EXPECT_EQ(r->isBrowse(), c.browse);
    EXPECT_EQ(r->isBrowseLite(), c.browseLite);
    EXPECT_EQ(r->isBrowseOrBrowseLite(), c.browse || c.browseLite);
    EXPECT_EQ(r->isResize(), c.resize);
    EXPECT_EQ(r->isProcess(), c.process);
    EXPECT_EQ(r->isEffects(), c.effects);
    EXPECT_EQ(r->isHDR(), c.hdr);
    EXPECT_EQ(r->isPortrait(), c.portrait);
  }
}

TEST(HMPlugin, CompareByNameOrdersProductKeysCaseSensitively) {
  KTZPluginInfo a, b, c;
  a.productKey = QStringLiteral("Alpha");
  b.productKey = QStringLiteral("beta");
  c.productKey = QStringLiteral("Beta");
  RecordUnderTest ra(a), rb(b), rc(c), ra2(a);
  EXPECT_LT(HMPlugin::compareByName(ra.record, rb.record, nullptr), 0);
  EXPECT_GT(HMPlugin::compareByName(rb.record, rc.record, nullptr), 0);  // 'b' after 'B'
  EXPECT_EQ(HMPlugin::compareByName(ra.record, ra2.record, nullptr), 0);
}

TEST(HMPluginMenu, SwallowsEveryKey) {
  QWidget parent;
  HMPluginMenu menu(QStringLiteral("Modules"), &parent);
  QAction* first = menu.addAction(QStringLiteral("One"));
  menu.addAction(QStringLiteral("Two"));
  QSignalSpy triggered(first, &QAction::triggered);
  menu.popup(QPoint(0, 0));
  ASSERT_TRUE(menu.isVisible());
  menu.setActiveAction(first);
  for (int key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&menu, &press);
    EXPECT_TRUE(press.isAccepted());
  }
  // Neither moved, triggered nor closed.
  EXPECT_EQ(menu.activeAction(), first);
  EXPECT_EQ(triggered.count(), 0);
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
}

}  // namespace
