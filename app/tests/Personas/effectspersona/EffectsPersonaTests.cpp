// The effects persona: its personality record, its left tabs and the tab it remembers across
// activations ("EffectsModuleTabNameSelected"), and its sub-view: a movable column with one pane
// per bundle of the effects group, a partial filling stopped at the failing pane, and the
// filters browser pointed at a new pane's category.
#include <gtest/gtest.h>

#include <QToolButton>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZPluginInfo.h"
#include "KTZPluginPersonality.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCView.h"
#include "PaneTestSupport.h"
#include "PersonaTabsHost.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneEmpty.h"
#include "QVCoreStackPaneOverallSettings.h"
#include "QVCoreStatics.h"
#include "TWPersona.h"
#include "TWSubView.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoPanes.h"

namespace {

QString storedTab() { return HMSettings::sharedInstance()->effectsModuleTabNameSelected(); }

// A pane whose binding fails, standing for any pane that cannot be made.
class FailingPane : public QVCoreStackPaneEmpty {
 public:
  int initialize(_QVCoreStackPaneParams&) override { return 1016; }
};

class EffectsPersonaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    HMSettings::sharedInstance()->setEffectsModuleTabNameSelected(QString());
    host.withPrefs = true;
  }
  PersonaTabsHost host;
};

}  // namespace

TEST_F(EffectsPersonaTest, PersonalityRecord) {
  QVRef<TWPersona> effects(new TWPersona());
  KTZPluginInfo info;
  KTZPluginPersonality record;
  effects->info(info, record);
  EXPECT_EQ(record.moduleID, HMConstants::kQVKTZPluginIDProcess);
  EXPECT_EQ(record.personalityID, HMConstants::kQVKTZPluginIDDovraEffects);
  EXPECT_EQ(record.buttonText, "Effects");
  EXPECT_FLOAT_EQ(record.order, 1.0f);
  EXPECT_FALSE(record.shortcut.isEmpty());
  EXPECT_EQ(record.toolTip, QStringLiteral("Switch to %1 (%2)")
                                .arg(effects->displayName(), record.shortcut.toString(QKeySequence::PortableText)));
  EXPECT_TRUE(effects->isEffects());
}

TEST_F(EffectsPersonaTest, FirstUseShowsFiltersAndPreviewToggleWithPresetsSelected) {
  QVRef<TWPersona> effects(new TWPersona());
  effects->setHost(&host);
  EXPECT_EQ(effects->updatePresetTabs(), 0);
  EXPECT_EQ(effects->activate(), 0);
  EXPECT_EQ(host.calls.mid(1),
            QStringList({"show Filters", "show preview_toggle", "select Filters", "select Presets"}));
  EXPECT_EQ(host.selected, "Presets");
}

TEST_F(EffectsPersonaTest, TheLeftTabIsRememberedAcrossActivations) {
  struct Row {
    QString leftOpen;  // the tab selected when the persona is left
    QString stored;
    QString selectedOnReturn;
  } rows[] = {
      {"Filters", "Filters", "Filters"}, {"Presets", "Presets", "Presets"}, {"Some Other Tab", "Filters", "Filters"}};
  for (const Row& row : rows) {
    QVRef<TWPersona> effects(new TWPersona());
    effects->setHost(&host);
    effects->updatePresetTabs();
    effects->activate();
    host.selected = row.leftOpen;  // the user's choice
    EXPECT_EQ(effects->deactivate(), 0);
    EXPECT_EQ(storedTab(), row.stored) << row.leftOpen.toStdString();
    effects->updatePresetTabs();
    effects->activate();
    EXPECT_EQ(host.selected, row.selectedOnReturn) << row.leftOpen.toStdString();
    effects->deactivate();
  }
  // Without the host's preferences nothing is stored or restored.
  HMSettings::sharedInstance()->setEffectsModuleTabNameSelected("Filters");
  host.withPrefs = false;
  QVRef<TWPersona> effects(new TWPersona());
  effects->setHost(&host);
  effects->updatePresetTabs();
  effects->activate();
  EXPECT_EQ(host.selected, "Presets");
  host.selected = "Presets";
  effects->deactivate();
  EXPECT_EQ(storedTab(), "Filters");
}

namespace {

class EffectsSubViewTest : public EffectsPersonaTest {
 protected:
  void SetUp() override {
    EffectsPersonaTest::SetUp();
    controller = QVRef<PCController>(new PCController(undo));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop, HMConstants::kQVKTZPluginIDDovraEffects}),
              0);
    doc = panetest::MakeDoc();
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDDovraEffects;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    view = dynamic_cast<TWSubView*>(
        PCView::of(controller.get())->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDDovraEffects));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->initialize(&overall, &panes, controller.get()), 0);
    view->destroyPanels();
    ASSERT_EQ(controller->pcStackCtrlr()->makeEffectsGroup(effects), 0);
  }
  void TearDown() override {
    view->destroyPanels();
    controller->deactivate(false);
    controller->cleanup(true);
  }
  QVCoreStackBundle* add(const QString& classID) {
    QVCoreStackBundle* bundle = nullptr;
    EXPECT_EQ(controller->pcStackCtrlr()->createBundleInstance(classID, bundle), 0);
    EXPECT_EQ(controller->pcStackCtrlr()->insertBundleAtIndex(effects, bundle, -1), 0);
    bundle->Release();
    return bundle;
  }
  KTZUndoStack undo;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  TWSubView* view = nullptr;
  QVCoreStackGroup* effects = nullptr;
  ZarvoPanes overall, panes;
};

}  // namespace

TEST_F(EffectsSubViewTest, OnePanePerEffectBundleInAMovableColumn) {
  const QStringList kinds{"glow", "vignette", "empty", "antique"};
  for (const QString& kind : kinds) add(kind);
  ASSERT_EQ(view->createPanels(true), 0);
  EXPECT_TRUE(view->panelsCreated());
  EXPECT_EQ(overall.panes().size(), 1);
  ASSERT_EQ(view->paneController()->panesCount(), 4);
  for (int i = 0; i < kinds.size(); ++i)
    EXPECT_EQ(view->paneController()->paneAtIndex(i)->bundle(), effects->bundleAtIndex(i)) << i;
  EXPECT_TRUE(view->paneController()->panesCanMove());
  EXPECT_TRUE(view->isOverallSettingsSelectable());
  ASSERT_TRUE(view->overallSettingsPane());
  EXPECT_FALSE(view->overallSettingsPane()->filtersButton()->isHidden());
  // Every offered effect kind has a pane registered.
  for (const QString& kind : PCModel::kEffectsFilterList)
    EXPECT_NE(view->paneController()->paneInfo(kind), nullptr) << kind.toStdString();
  // Filling again makes nothing twice.
  ASSERT_EQ(view->createPanels(true), 0);
  EXPECT_EQ(view->paneController()->panesCount(), 4);
}

// The overall pane of the effects column is bound to the stack's overall-settings bundle (made at
// its defaults): its master opacity enabled once the column holds a pane.
TEST_F(EffectsSubViewTest, TheOverallPaneBindsTheMasterOpacityOfTheOverallBundle) {
  add("curves");
  ASSERT_EQ(view->createPanels(true), 0);
  ASSERT_EQ(view->paneController()->panesCount(), 1);
  QVCoreStackPaneOverallSettings* pane = view->overallSettingsPane();
  ASSERT_TRUE(pane);
  QVCoreStackBundle* overallBundle = controller->pcStackCtrlr()->overallSettingsBundle();
  ASSERT_NE(overallBundle, nullptr);
  EXPECT_EQ(pane->bundle(), overallBundle);
  EXPECT_TRUE(pane->opacityRow()->isEnabled());
  EXPECT_TRUE(pane->blendingButton()->isEnabled());
  // A settled change is one step on the overall bundle.
  auto* opacity = pane->findChild<ZarvoHSliderEditWidget*>("blendingOptionsOpacitySlider");
  ASSERT_NE(opacity, nullptr);
  opacity->setValue(30);
  QVCoreStackItem* master = overallBundle->stackItemWithClassID("blending_options");
  EXPECT_FLOAT_EQ(master->paramFloat(CFSTR("BlendingOptionsOpacity")), 0.3f);
  ASSERT_EQ(undo.count(), 1);
  undo.undo();
  EXPECT_FLOAT_EQ(master->paramFloat(CFSTR("BlendingOptionsOpacity")), 1.0f);
}

TEST_F(EffectsSubViewTest, AFailingFifthPaneOfEightLeavesFourAndTheViewNotCreated) {
  const QStringList kinds{"glow", "vignette", "antique", "textures", "blur", "borders", "grunge", "sunshine"};
  for (const QString& kind : kinds) add(kind);
  // The fifth bundle's kind gets a pane that cannot be made.
  QVCoreStackPaneInfo* blur = view->paneController()->registerPane("blur", nullptr, true, true);
  ASSERT_NE(blur, nullptr);
  blur->factory = [] { return new FailingPane(); };
  EXPECT_EQ(view->createPanels(true), 1016);
  EXPECT_EQ(view->paneController()->panesCount(), 4);
  EXPECT_FALSE(view->panelsCreated());
  // Once the pane can be made, filling again gives each bundle exactly one pane.
  blur->factory = [] { return new QVCoreStackPaneEmpty(); };
  ASSERT_EQ(view->createPanels(true), 0);
  EXPECT_TRUE(view->panelsCreated());
  EXPECT_EQ(view->paneController()->panesCount(), 8);
}

TEST_F(EffectsSubViewTest, ANewPanePointsTheFiltersBrowserAtItsCategory) {
  ASSERT_EQ(view->createPanels(true), 0);
  struct Row {
    QString kind;
    QString category;  // empty: every category
  } rows[] = {{"vignette", "Vignette"}, {"empty", ""}, {"sun_flare", "Light Flares"}};
  for (const Row& row : rows) {
    controller->showFilterCategory("something before");
    QVCoreStackBundle* bundle = add(row.kind);
    ASSERT_EQ(view->createPane(bundle, -1, true), 0);
    EXPECT_EQ(controller->shownFilterCategory(), row.category) << row.kind.toStdString();
  }
}
