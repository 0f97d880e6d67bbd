// Which module buttons the manager leaves enabled: by the current module, its selection, a
// batch job, a host's run and a record no edition creates (layers).
#include "ModulesTestSupport.h"
#include "ZarvoModuleButton.h"

namespace moduletest {
namespace {

// Checks which module buttons end up enabled after the manager's setPluginsEnabled pass. The
// fixture starts the manager and appends a layers record by hand, so four buttons can be read as
// one string of 0s and 1s. Each test sets the current module, its selection and the global run
// flags first, then calls setPluginsEnabled and compares the string. The flags live in shared
// managers, so they carry over from one step to the next until they are set again.
enum class Selection { Nothing, Photos, FoldersOnly, OneNonPhoto };

class EnablingTest : public ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    // A layers module, which no edition creates, with a button of its own.
    KTZPluginInfo layers;
    layers.pluginID = kLayers;
    layers.productKey = QStringLiteral("Zelk Layers");
    layers.buttonName = QStringLiteral("Layers");
    layers.environment = kKTZPluginEnvironmentLayers;
    fLayers = std::make_unique<PlaceholderModule>(layers);
    Start();
    // The record is appended after Start, next to those the edition made. It gets its module
    // before loadButton, and the button can only be fetched after that.
    QVRef<HMPlugin> record(new HMPlugin);
    record->setInstance(fLayers.get());
    record->loadButton();
    manager->appendPlugin(record.get());
    fLayersButton = record->buttons().value(0);
    // A fatal failure here keeps the test body from running; otherwise a missing button would read
    // as a disabled one in States.
    ASSERT_NE(fLayersButton, nullptr);
  }
  // The record was given a raw pointer to the layers module, so the module is destroyed only after
  // the base teardown.
  void TearDown() override {
    ModulesTest::TearDown();
    fLayers.reset();
  }

  void Select(PlaceholderModule& module, Selection selection) {
    switch (selection) {
      case Selection::Nothing:
        module.selection.clear();
        break;
      case Selection::Photos:
        module.selection = PhotoKeys({"e1.jpg", "e2.jpg"});
        break;
      case Selection::FoldersOnly:
        module.selection = {Key(HomeFile("f1", true), true), Key(HomeFile("f2", true), true)};
        break;
      case Selection::OneNonPhoto:
        module.selection = {Key(HomeFile("notes.txt"))};
        break;
    }
  }

  // "browse,edit,resize,layers" as 0/1 for the enabled state of each module's first button,
  // the edit entry being its develop button.
  QString States() const {
    // The three records must exist, since the lookup is dereferenced unchecked. A record without
    // buttons yields null, which is written as 0.
    auto first = [this](const QString& id) { return manager->pluginForID(id)->buttons().value(0); };
    QStringList states;
    for (ZarvoModuleButton* button : {first(kBrowse), first(kEdit), first(kResize), fLayersButton})
      states.append(button && button->isEnabled() ? "1" : "0");
    return states.join(',');
  }

  std::unique_ptr<PlaceholderModule> fLayers;
  ZarvoModuleButton* fLayersButton = nullptr;
};

// A current document can stand in for a selection: with edit current and nothing selected, the row
// with a document expects 1,1,1,1 and the one without expects 1,0,0,1.
TEST_F(EnablingTest, ButtonsFollowModuleSelectionAndRuns) {
  struct Case {
    const char* name;
    const QString* current;
    Selection selection;
    bool batch;
    bool proxyRun;
    bool hostResizes;
    bool document;
    const char* states;  // browse, edit, resize, layers
  } const cases[] = {
      {"browse, photos", &kBrowse, Selection::Photos, false, false, false, false, "1,1,1,1"},
      {"browse, nothing", &kBrowse, Selection::Nothing, false, false, false, false, "1,0,0,1"},
      {"browse, folders", &kBrowse, Selection::FoldersOnly, false, false, false, false, "0,0,0,0"},
      {"browse, one non-photo", &kBrowse, Selection::OneNonPhoto, false, false, false, false, "0,0,0,0"},
      {"resize current", &kResize, Selection::Photos, false, false, false, false, "1,0,0,1"},
      {"edit, nothing, document", &kEdit, Selection::Nothing, false, false, false, true, "1,1,1,1"},
      {"edit, nothing, no document", &kEdit, Selection::Nothing, false, false, false, false, "1,0,0,1"},
      {"batch job", &kBrowse, Selection::Photos, true, false, false, false, "0,0,0,0"},
      {"host run without resize", &kEdit, Selection::Photos, false, true, false, false, "0,1,0,0"},
      {"host run, resize current", &kResize, Selection::Photos, false, true, true, false, "0,0,1,0"},
  };
  HMDoc doc;
  for (const Case& c : cases) {
    // Clears the previous row's batch job and host run, so that the switch below is made without
    // them; the row's own values are set afterwards.
    HMBatchMgr::sharedInstance()->jobRunning = false;
    HMProxyMgr::sRunning = false;
    HMPluginSwitchInfo info(*c.current);
    ASSERT_TRUE(manager->switchToPluginID(info)) << c.name;
    PlaceholderModule& current = *c.current == kBrowse ? modules.browse()
                                 : *c.current == kEdit ? modules.edit()
                                                       : modules.resize();
    Select(current, c.selection);
    HMBatchMgr::sharedInstance()->jobRunning = c.batch;
    HMProxyMgr::sRunning = c.proxyRun;
    HMProxyMgr::sHostSupportsResize = c.hostResizes;
    docmgrtest::DocMgrRecorder::MakeCurrent(c.document ? &doc : nullptr);
    // Runs last, once selection, flags and document are all in place, because the button states
    // are read right after it.
    manager->setPluginsEnabled(true, -1);
    EXPECT_EQ(States(), QLatin1String(c.states)) << c.name;
    // Among these rows only the batch job forbids switching; a host run disables buttons yet still
    // allows it, and canSwitch stays true throughout.
    EXPECT_EQ(manager->switchingAllowed(), !c.batch) << c.name;
    EXPECT_TRUE(manager->canSwitch());
    // The placeholder modules outlive the row, so a selection left here would still be set when a
    // later row activates the same module.
    current.selection.clear();
    docmgrtest::DocMgrRecorder::CloseAll();
  }
}

TEST_F(EnablingTest, SmartObjectRunAndSingleModuleLaunchForbidSwitching) {
  HMProxyMgr::sRunning = true;
  HMProxyMgr::sSmartObject = true;
  manager->setPluginsEnabled(true, -1);
  EXPECT_FALSE(manager->switchingAllowed());
  EXPECT_EQ(States(), QStringLiteral("0,0,0,0"));
  // Both flags are dropped so that the next refusal comes from the single-module launch alone.
  HMProxyMgr::sRunning = false;
  HMProxyMgr::sSmartObject = false;
  host.singlePlugin = true;
  manager->setPluginsEnabled(true, -1);
  EXPECT_FALSE(manager->switchingAllowed());
  // The wizard's run counts as a host's run.
  host.singlePlugin = false;
  HMPluginWizard::sharedInstance()->setRunningForTesting(true);
  Activate(kBrowse);
  modules.browse().selection = PhotoKeys({"w.jpg"});
  manager->setPluginsEnabled(true, -1);
  // Same result as the host run without resize in the table, although browse is current here and
  // has a photo selected.
  EXPECT_EQ(States(), QStringLiteral("0,1,0,0"));
}

TEST_F(EnablingTest, DisablingKeepsBrowseButtonsWhileSwitchingIsAllowed) {
  Activate(kBrowse);
  modules.browse().selection = PhotoKeys({"d.jpg"});
  manager->setPluginsEnabled(true, -1);
  ASSERT_EQ(States(), QStringLiteral("1,1,1,1"));
  manager->setPluginsEnabled(false, -1);
  EXPECT_EQ(States(), QStringLiteral("1,0,0,0"));
  // The host refreshes its lower right well after every pass.
  EXPECT_GE(journal().count("onUpdateRightBottomUtilityToolWellButtons"), 2);
}

}  // namespace
}  // namespace moduletest
