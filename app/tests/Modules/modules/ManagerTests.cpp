// The manager's look-ups, its catalogue transaction, preset import routing, single-photo
// editing, shut-down, and requests that arrive while a switch is under way.
#include <QEventLoop>
#include <QTimer>

#include "KTZPluginTransaction.h"
#include "ModulesTestSupport.h"

namespace moduletest {
namespace {

// Starts the manager over the placeholder modules but activates none, so each test begins with no
// current module and calls Activate for the one it needs.
class ManagerTest : public ModulesTest {
 protected:
  void SetUp() override {
    // The base set-up must come first: it creates the manager that Start initializes, loads and
    // starts.
    ModulesTest::SetUp();
    Start();
  }
};

TEST_F(ManagerTest, LookUps) {
  EXPECT_EQ(manager->pluginForID(HMConstants::kQVKTZPluginIDDovraPortrait), manager->pluginForID(kEdit));
  EXPECT_EQ(manager->pluginForID(QStringLiteral("com.example.none")), nullptr);
  EXPECT_EQ(manager->pluginNameForID(kBrowse), QStringLiteral("Zelk Browse"));
  EXPECT_EQ(manager->pluginNameForID(HMConstants::kQVKTZPluginIDZandrel), QStringLiteral("Zelk Corvane AI"));
  EXPECT_EQ(manager->pluginNameForID(QStringLiteral("com.example.none")), QStringLiteral("???"));
  EXPECT_EQ(manager->presetExtensions(), (QStringList{"qvbrowse", "qveffects", "qvresize", "qvwatermark"}));
  EXPECT_TRUE(manager->curPluginID().isEmpty());
  EXPECT_TRUE(manager->lastPluginID().isEmpty());
  EXPECT_EQ(manager->isPortraitAvailable(), HMHostConfig::sharedInstance()->supportsPortrait());
  EXPECT_EQ(HMPluginMgr::kContextSwitchPersonality, QStringLiteral("PluginSwitchPersonality"));
  EXPECT_EQ(HMPluginMgr::kContextSwitch, QStringLiteral("PluginSwitch"));
  EXPECT_EQ(HMPluginMgr::kContextDeactivate, QStringLiteral("PluginDeactivate"));
  EXPECT_EQ(HMPluginMgr::kContextCloseDoc, QStringLiteral("CloseDoc"));
  // The modules that started with buttons, by product key.
  QStringList withButtons;
  // The comparison below is between lists, so it fixes the order of the modules as well as which
  // of them have buttons.
  for (HMPlugin* plugin : manager->pluginsWithButtons()) withButtons.append(plugin->info().productKey);
  EXPECT_EQ(withButtons, (QStringList{"Zelk Browse", "Zelk Layers", "Zelk Resize AI"}));

  manager->docWillSave();  // nothing current: nothing asked
  EXPECT_EQ(journal().count("docWillSave"), 0);
  Activate(kResize);
  manager->docWillSave();
  EXPECT_EQ(journal().count("docWillSave"), 1);
  EXPECT_EQ(journal().entriesOf("docWillSave")[0].moduleID, kResize);
}

TEST_F(ManagerTest, ModuleThatFailsToStartGetsNoButtons) {
  RecordingHost otherHost;
  ZarvoVToolbar otherBar;
  auto second = std::make_unique<HMPluginMgr>();
  auto third = std::make_unique<HMPluginMgr>();
  // The fixture's own manager has already started, so this result reaches only the two managers
  // started below. It stays set for the third one too, where resize fails with 1003 and watermark
  // with 1005, and 1005 is what comes back.
  modules.resize().startupResult = 1003;
  ASSERT_EQ(second->loadPlugins(), 0);
  // Only the last module's code comes back: the watermark module started.
  EXPECT_EQ(second->startupPlugins(&otherHost, &otherBar), 0);
  for (HMPlugin* plugin : second->pluginsWithButtons()) EXPECT_FALSE(plugin->isResize());
  EXPECT_TRUE(otherHost.wellButtons.isEmpty());
  modules.watermark().startupResult = 1005;
  ASSERT_EQ(third->loadPlugins(), 0);
  EXPECT_EQ(third->startupPlugins(&otherHost, &otherBar), 1005);

  // Buttons that no widget adopted have no owner to delete them. They are gathered while the
  // managers still give access to their modules, and deleted only after both managers are gone.
  // TearDown does the same for the fixture's manager.
  QList<ZarvoModuleButton*> loose;
  for (HMPluginMgr* other : {second.get(), third.get()})
    for (HMPlugin* plugin : other->plugins())
      for (ZarvoModuleButton* button : plugin->buttons())
        if (!button->parent()) loose.append(button);
  second.reset();
  third.reset();
  qDeleteAll(loose);
}

TEST_F(ManagerTest, TransactionBelongsToBrowsersUnlessForced) {
  const QList<QVQtPath> paths{QVQtPath(QStringLiteral("/p/1.jpg")), QVQtPath(QStringLiteral("/p/2.jpg"))};
  Activate(kResize);
  // With resize current this opens nothing, and the two calls that follow must cope with there
  // being no transaction: the count stays at 0.
  manager->beginTransaction(paths);
  EXPECT_EQ(manager->transaction(), nullptr);
  manager->incTransactionChanges();
  manager->updateItemCompleted(paths[0], paths[1]);
  EXPECT_EQ(manager->transactionChanges(), 0);

  Activate(kBrowse);
  manager->beginTransaction(paths);
  ASSERT_NE(manager->transaction(), nullptr);
  EXPECT_EQ(manager->transaction()->files(), paths);
  manager->incTransactionChanges();
  manager->incTransactionChanges();
  EXPECT_EQ(manager->transactionChanges(), 2);
  // Beginning again while a transaction is open replaces it: the files become just 2.jpg and the
  // count drops from 2 to 0.
  manager->beginTransaction(paths.mid(1));
  EXPECT_EQ(manager->transaction()->files(), paths.mid(1));
  EXPECT_EQ(manager->transactionChanges(), 0);

  // A batch job opens none, not even forced.
  manager->endTransaction();
  // This flag sits on a shared instance and outlives the manager; ResetNeighbours clears it in
  // TearDown, so later tests are not affected.
  HMBatchMgr::sharedInstance()->jobRunning = true;
  manager->beginTransactionForced(paths);
  EXPECT_EQ(manager->transaction(), nullptr);
}

TEST_F(ManagerTest, PresetsRouteToTheCommandOrToTheModuleOfTheirExtension) {
  // Extensions are matched without regard to case. Of the six files, a.qvpreset and c.qvr go to
  // the command in one call, b.QVEffects and d.qveffects to edit, and e.QVResize to resize; f.txt
  // turns up at none of the receivers checked.
  manager->importPresets({QVQtPath(QStringLiteral("/x/a.qvpreset")), QVQtPath(QStringLiteral("/x/b.QVEffects")),
                          QVQtPath(QStringLiteral("/x/c.qvr")), QVQtPath(QStringLiteral("/x/d.qveffects")),
                          QVQtPath(QStringLiteral("/x/e.QVResize")), QVQtPath(QStringLiteral("/x/f.txt"))});
  ASSERT_EQ(HMImportPresetCmd::journal().size(), 1);
  const auto& command = HMImportPresetCmd::journal()[0];
  EXPECT_EQ(command.second, 2);
  ASSERT_EQ(command.first.size(), 2);
  EXPECT_EQ(command.first[0].path(), QStringLiteral("/x/a.qvpreset"));
  EXPECT_EQ(command.first[1].path(), QStringLiteral("/x/c.qvr"));
  EXPECT_EQ(modules.edit().importedPresets.size(), 2);
  ASSERT_EQ(modules.resize().importedPresets.size(), 1);
  EXPECT_EQ(modules.resize().importedPresets[0].path(), QStringLiteral("/x/e.QVResize"));
  EXPECT_TRUE(modules.browse().importedPresets.isEmpty());
}

TEST_F(ManagerTest, SinglePhotoEdit) {
  Activate(kBrowse);
  const QString path = HomeFile("single.jpg");
  QVPhotoLocation* location = nullptr;
  ASSERT_EQ(QVPhotoLocationFactory::initialize(QVQtPath(path), &location), 0);
  // Keeps the location alive to the end of the test, where the loaded photo is compared with it by
  // pointer.
  QVRef<QVPhotoLocation> hold(location);

  // Without a running catalogue the request fails with 1036, even though the photo exists.
  QVExploreService::sRunning = false;
  EXPECT_EQ(manager->startEditSingleImage(location, QString(), true), 1036);
  QVExploreService::sRunning = true;
  QVPhotoLocation* missing = nullptr;
  // The factory accepts a path with no file behind it; the missing photo is noticed only when
  // editing starts, as error 1026.
  ASSERT_EQ(QVPhotoLocationFactory::initialize(QVQtPath(path + ".gone"), &missing), 0);
  EXPECT_EQ(manager->startEditSingleImage(missing, QString(), true), 1026);
  missing->Release();
  // Neither refusal may have moved the manager away from browse.
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  EXPECT_EQ(manager->startEditSingleImage(location, QString(), true), 0);
  EXPECT_EQ(manager->curPluginID(), kEdit);
  EXPECT_EQ(manager->curPersonalityID(), HMConstants::kQVKTZPluginIDDevelop);
  EXPECT_TRUE(manager->editSingleImage());
  EXPECT_TRUE(manager->saveIntermediateFiles());
  ASSERT_NE(manager->transaction(), nullptr);
  EXPECT_EQ(manager->transaction()->files(), QList<QVQtPath>{QVQtPath(path)});
  // The manager's two flags must also reach the run info of the module it switched to.
  KTZRunInfo& run = manager->curPlugin()->runInfo();
  EXPECT_TRUE(run.editSingleImage());
  EXPECT_TRUE(run.saveIntermediateFiles());
  // The photo went to the document manager as the target.
  const auto& loaded = recorder.loaded;
  ASSERT_EQ(loaded.size(), 1);
  ASSERT_EQ(loaded[0].photos.size(), 1);
  EXPECT_TRUE(loaded[0].photos[0].target);
  EXPECT_EQ(loaded[0].photos[0].location, location);
  // Leaving for browse hands it the transaction and clears both flags.
  HMPluginSwitchInfo back(kBrowse);
  ASSERT_TRUE(manager->switchToPluginID(back));
  EXPECT_FALSE(manager->editSingleImage());
  EXPECT_EQ(manager->transaction(), nullptr);
}

TEST_F(ManagerTest, ShutdownLeavesTheCurrentModuleAndEndsThoseThatAsk) {
  Activate(kBrowse);
  // Resize is not the current module, which shows that the shutdown call depends on this flag and
  // not on being current.
  manager->pluginForID(kResize)->info().wantsShutdown = true;
  journal().clear();
  manager->shutdown();
  EXPECT_TRUE(manager->curPluginID().isEmpty());
  // The current module is left completely before any module is told to shut down.
  EXPECT_TRUE(journal().containsInOrder({"deactivate", "pluginDeactivated", "shutdown"}));
  ASSERT_EQ(journal().count("shutdown"), 1);
  EXPECT_EQ(journal().entriesOf("shutdown")[0].moduleID, kResize);
}

// A switch asked for from inside a deactivation (a modal box's event loop serves timers and
// local requests) waits for the switch under way, then runs.
TEST_F(ManagerTest, RequestDuringASwitchWaitsForIt) {
  Activate(kBrowse);
  journal().clear();
  bool innerAnswer = true;
  bool canSwitchInside = false;
  // Holds the outer switch in the middle of leaving browse. The zero timer fires once the nested
  // loop runs, so both requests arrive while the outer call is still on the stack.
  modules.browse().onDeactivate = [&] {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      canSwitchInside = manager->canSwitch();
      HMPluginSwitchInfo inner(kResize);
      // The false returned here means postponed, not refused: the resize switch still runs later.
      innerAnswer = manager->switchToPluginID(inner);
      manager->switchToPluginSlot(kBrowse);
      loop.quit();
    });
    loop.exec();
  };
  HMPluginSwitchInfo outer(kEdit);
  // No event loop is run after this call, yet the checks below already see all three activations,
  // so the waiting requests are carried out before it returns.
  EXPECT_TRUE(manager->switchToPluginID(outer));
  // The callback captures locals by reference and must not run again once they are gone.
  modules.browse().onDeactivate = nullptr;

  EXPECT_FALSE(innerAnswer);
  // canSwitch answers true even in mid-switch, so it cannot be used to tell whether one is under
  // way; isSwitching, checked at the end, is the call for that.
  EXPECT_TRUE(canSwitchInside);
  // Outer switch to edit completed first, then resize, then browse, in the order asked.
  QStringList activated;
  for (const JournalEntry& entry : journal().entriesOf("activate")) activated.append(entry.moduleID);
  EXPECT_EQ(activated, (QStringList{kEdit, kResize, kBrowse}));
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  EXPECT_FALSE(manager->isSwitching());
}

}  // namespace
}  // namespace moduletest
