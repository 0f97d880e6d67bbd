// The launch's set-up of the preset browser, the filters browser and the filmstrip: the stored
// view modes and categories, the two category keys kept apart, what the host hands modules, the
// filmstrip's controller by edition, and a missing browser ending the launch.
#include <gtest/gtest.h>

#include <algorithm>

#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>

#include "BLCtrlr.h"
#include "HMConstants.h"
#include "HMEmitter.h"
#include "HMFilmstrip.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPhotoBuilder.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "HostWindowHarness.h"
#include "QVCoreViewController.h"
#include "QVNDModelAdapter.h"
#include "QVNDStylesModelAdapter.h"
#include "QVQtCF.h"
#include "QVStandaloneEditFilmstripController.h"
#include "QVStandaloneEditFilmstripLeader.h"
#include "TWStylePreviewCtrlr.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoFilmstrip.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoFilmstripModel.h"
#include "ZarvoFilterBrowser.h"
#include "ZarvoMessageBox.h"
#include "ZarvoPresetBrowser.h"
#include "ZarvoPresetBrowserController.h"
#include "ZarvoPresetBrowserFacade.h"

namespace moduletest {
namespace {

QVExploreKey Key(int64_t id) { return QVExploreKey(QVExploreKey::kOriginCatalogue, id); }

// Stored view modes 0, 1 and 2 with and without stored categories: 0 and 1 choose the view, 2
// leaves the one the browser had; a stored category is entered, none leaves the top level.
TEST(BrowserSetUp, StoredViewModesAndCategories) {
  const struct {
    int mode;
    bool stored;
    int wantView;
  } cases[] = {{0, true, ZarvoPresetBrowser::kThumbnailView},
               {1, false, ZarvoPresetBrowser::kListView},
               {2, true, ZarvoPresetBrowser::kListView},
               {2, false, ZarvoPresetBrowser::kListView}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stored " << c.stored);
    HostWindowHarness harness;
    ASSERT_TRUE(harness.started());
    HMSettings* settings = HMSettings::sharedInstance();
    settings->setPresetBrowserViewMode(c.mode);
    settings->setLastPresetBrowserCategory(c.stored ? Key(41) : QVExploreKey());
    settings->setLastFilterBrowserCategory(c.stored ? Key(42) : QVExploreKey());
    HMMainWindow& window = *harness.window();
    // A view other than the constructor's, so that "unchanged" can be seen.
    window.presetBrowserWidget()->setListView();
    window.filtersBrowserWidget()->setListView();
    EXPECT_EQ(window.presetBrowser(), nullptr);
    EXPECT_EQ(window.filterBrowser(), nullptr);
    ASSERT_EQ(window.initializePresetBrowser(), 0);
    ASSERT_EQ(window.initializeFiltersBrowser(), 0);

    for (ZarvoPresetBrowser* browser : {window.presetBrowserWidget(), static_cast<ZarvoPresetBrowser*>(window.filtersBrowserWidget())}) {
      EXPECT_EQ(browser->viewMode(), c.wantView);
      EXPECT_EQ(browser->lastQVBGridSetting(), settings->lastQVBGridSetting());
      ASSERT_EQ(browser->models().size(), 1);
      EXPECT_TRUE(browser->models().first().path.isEmpty());
      EXPECT_FALSE(browser->models().first().key.isValid());
      EXPECT_FALSE(browser->models().first().readOnly);
    }
    EXPECT_EQ(window.presetBrowserWidget()->currentCategory(), c.stored ? Key(41) : QVExploreKey());
    EXPECT_EQ(window.presetBrowserWidget()->currentCategoryKind(), c.stored ? 8 : 0);
    EXPECT_EQ(window.filtersBrowserWidget()->currentCategory(), c.stored ? Key(42) : QVExploreKey());
    EXPECT_EQ(window.filtersBrowserWidget()->currentCategoryKind(), c.stored ? 128 : 0);
    // Entering the stored categories stored nothing new.
    EXPECT_EQ(settings->lastPresetBrowserCategory(), c.stored ? Key(41) : QVExploreKey());
    EXPECT_EQ(settings->lastFilterBrowserCategory(), c.stored ? Key(42) : QVExploreKey());
  }
}

// What the two set-ups make: the controllers over the browsers' views and models, with the
// edition's module, the fade slider and the preview's view controllers; the styles model of the
// effects module; the style preview; the theme; the facades the host hands out.
TEST(BrowserSetUp, ControllersModelsAndFacades) {
  for (int edition : {1, 19}) {
    SCOPED_TRACE(edition);
    HostWindowHarness harness(edition);
    ASSERT_TRUE(harness.started());
    HMMainWindow& window = *harness.window();
    HMHostConfig* config = HMHostConfig::sharedInstance();
    ASSERT_EQ(window.initializePresetBrowser(), 0);
    ASSERT_EQ(window.initializeFiltersBrowser(), 0);
    ZarvoPresetBrowserController* presets = window.presetBrowserController();
    ZarvoPresetBrowserController* filters = window.filterBrowserController();
    ASSERT_NE(presets, nullptr);
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(presets->objectName(), "PresetBrowser");
    EXPECT_EQ(window.presetBrowserWidget()->controller(), presets);
    EXPECT_EQ(window.filtersBrowserWidget()->controller(), filters);
    EXPECT_EQ(presets->view(), window.presetBrowserWidget()->view());
    EXPECT_EQ(filters->view(), window.filtersBrowserWidget()->view());
    EXPECT_EQ(presets->model(), window.presetBrowserModel());
    EXPECT_EQ(filters->model(), window.stylesModel());
    EXPECT_EQ(presets->parent(), window.presetBrowserWidget());
    for (ZarvoPresetBrowserController* controller : {presets, filters}) {
      EXPECT_EQ(controller->columnMode(), HMSettings::sharedInstance()->lastBrowserColumnMode());
      // The remembered columns lay the grid out from the start.
      EXPECT_EQ(controller->numColumns(), std::clamp(HMSettings::sharedInstance()->lastBrowserColumnMode(), 1, 3));
      EXPECT_TRUE(controller->columnsFillWidth());
      EXPECT_EQ(controller->supportsFadeSlider(), config->supportsPresetFadeSlider());
      EXPECT_EQ(controller->productPluginID, config->productPluginID());
      EXPECT_EQ(controller->previewViewController(), window.coreViewController());
      EXPECT_EQ(controller->navigatorViewController(), window.coreViewControllerNav());
    }
    EXPECT_EQ(window.presetBrowserWidget()->models().first().type, 0);
    EXPECT_EQ(window.filtersBrowserWidget()->models().first().type, 128);
    EXPECT_EQ(window.stylesModel()->pluginID(), HMConstants::kQVKTZPluginIDDovraEffects);
    EXPECT_EQ(window.stylesModel()->hostConfig(), static_cast<IQVHostConfig*>(config));
    // The filters browser is drawn with the preset browsers' theme.
    const ZarvoBrowserTheme theme = ZarvoBrowserTheme::createPresetBrowserDefaultTheme();
    EXPECT_EQ(filters->theme().background, theme.background);
    EXPECT_EQ(filters->theme().cellMargin, theme.cellMargin);
    ASSERT_NE(window.stylePreviewCtrlr(), nullptr);
    EXPECT_EQ(window.stylePreviewCtrlr()->browser(), window.filtersBrowserWidget());
    EXPECT_EQ(window.stylePreviewCtrlr()->minimumHeight(), window.menuBar()->minimumHeight());
    EXPECT_EQ(window.stylePreviewCtrlr()->initCount(), 1);
    // The facades, as modules see them, carry the window's screen profile to the controllers.
    QString profile;
    HMUtils::GetWidgetColorProfileName(&window, profile);
    EXPECT_FALSE(profile.isEmpty());
    EXPECT_EQ(window.presetBrowser(), static_cast<KTZPresetBrowser*>(window.presetBrowserFacade()));
    EXPECT_EQ(window.filterBrowser(), static_cast<KTZPresetBrowser*>(window.filterBrowserFacade()));
    EXPECT_EQ(window.presetBrowserFacade()->browser(), window.presetBrowserWidget());
    EXPECT_EQ(window.filterBrowserFacade()->browser(), window.filtersBrowserWidget());
    for (KTZPresetBrowser* facade : {window.presetBrowser(), window.filterBrowser()})
      EXPECT_EQ(facade->colorProfileName(), profile);
    EXPECT_EQ(presets->displayProfile(), profile);
    EXPECT_EQ(filters->displayProfile(), profile);
  }
}

// A category change in either browser is stored at once under that browser's key only; an
// invalid key enters nothing and stores nothing.
TEST(BrowserSetUp, CategoryKeysKeptApart) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setLastPresetBrowserCategory(QVExploreKey());
  settings->setLastFilterBrowserCategory(QVExploreKey());
  HMMainWindow& window = *harness.window();
  ASSERT_EQ(window.initializePresetBrowser(), 0);
  ASSERT_EQ(window.initializeFiltersBrowser(), 0);
  EXPECT_TRUE(window.presetBrowser()->enterPresetCategory(8, Key(7)));
  EXPECT_EQ(settings->lastPresetBrowserCategory(), Key(7));
  EXPECT_FALSE(settings->lastFilterBrowserCategory().isValid());
  EXPECT_TRUE(window.filterBrowser()->enterPresetCategory(128, Key(9)));
  EXPECT_EQ(settings->lastFilterBrowserCategory(), Key(9));
  EXPECT_EQ(settings->lastPresetBrowserCategory(), Key(7));
  EXPECT_FALSE(window.presetBrowser()->enterPresetCategory(8, QVExploreKey()));
  EXPECT_EQ(window.presetBrowser()->currentCategory(), Key(7));
  window.filtersBrowserWidget()->leaveCategory();
  EXPECT_FALSE(settings->lastFilterBrowserCategory().isValid());
  EXPECT_EQ(settings->lastPresetBrowserCategory(), Key(7));
}

// The filmstrip's controller: the stand-alone one in the noise and resize editions, else the
// default; a new photo builder per call of the factory; the browse theme and screen profile;
// selection changes reach the hub; the host hands the modules' filmstrip out.
TEST(FilmstripSetUp, ControllerByEdition) {
  const struct {
    int edition;
    bool standalone;
  } cases[] = {{1, false}, {19, false}, {18, true}, {20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition);
    HostWindowHarness harness(c.edition);
    ASSERT_TRUE(harness.started());
    HMMainWindow& window = *harness.window();
    ASSERT_EQ(HMHostConfig::sharedInstance()->supportsStandaloneFilmstrip(), c.standalone);
    EXPECT_EQ(window.filmstrip(), nullptr);
    ASSERT_EQ(window.initializeFilmstrip(), 0);
    ZarvoFilmstripController* controller = window.filmstripWidget()->controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->isStandalone(), c.standalone);
    EXPECT_EQ(controller->model(), static_cast<ZarvoBrowserModel*>(window.filmstripWidget()->model()));
    EXPECT_EQ(controller->count(), 0);
    EXPECT_TRUE(window.filmstripWidget()->widget()->isAncestorOf(controller->view()));
    // A second set-up finds the controller made.
    EXPECT_EQ(window.filmstripWidget()->initDefaultController(), 1026);

    ASSERT_TRUE(controller->photoBuilderFactory);
    std::unique_ptr<QVQtPhotoBuilder> first = controller->photoBuilderFactory();
    std::unique_ptr<QVQtPhotoBuilder> second = controller->photoBuilderFactory();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<HMPhotoBuilder*>(first.get()), nullptr);
    EXPECT_NE(dynamic_cast<HMPhotoBuilder*>(second.get()), nullptr);

    HMFilmstrip* strip = window.hmFilmstrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(window.filmstrip(), static_cast<KTZFilmstrip*>(strip));
    QString profile;
    HMUtils::GetWidgetColorProfileName(&window, profile);
    EXPECT_EQ(strip->displayProfile(), profile);
    EXPECT_EQ(controller->displayProfile(), profile);
    const ZarvoBrowserTheme browse = ZarvoBrowserTheme::createDefaultTheme();
    ASSERT_NE(strip->getCellStyle(), nullptr);
    EXPECT_EQ(strip->getCellStyle()->background, browse.background);
    EXPECT_EQ(controller->theme().background, browse.background);

    QSignalSpy hub(HMEmitter::getSharedInstance(), &HMEmitter::browseSelectionChanged);
    emit controller->browseItemSelectionChanged();
    EXPECT_EQ(hub.count(), 1);

    // The light browser's stand-alone set-up gives the window's strip its leader and the
    // edition's cell layout.
    EXPECT_EQ(dynamic_cast<QVStandaloneEditFilmstripController*>(controller) != nullptr, c.standalone);
    if (c.standalone) {
      // Making the editions' cache parameters may warn about the cache location; boxes are closed.
      ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord&) { return QString(); });
      BLCtrlr* light = BLCtrlr::sharedInstance();
      light->initializeEditFilmstrip();
      ZarvoMessageBox::setResponder({});
      EXPECT_EQ(controller->leader(), static_cast<IFilmstripLeader*>(light->standaloneLeader()));
      ASSERT_NE(strip->getCellStyle(), nullptr);
      EXPECT_EQ(strip->getCellStyle()->cellLayoutKind, c.edition == 20 ? 10 : 7);
      strip->setLeader(nullptr);
      light->forgetEditFilmstripForTesting();
    }
  }
}

// Expanding and collapsing tells the modules' filmstrip each time, and a strip that comes into view
// centres its selection.
TEST(FilmstripSetUp, ExpandingTellsTheFilmstripAndCentres) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  HMMainWindow& window = *harness.window();
  ASSERT_EQ(window.initializeFilmstrip(), 0);
  window.resize(1400, 900);
  window.show();
  window.setFilmstripExpanded(true);
  ZarvoFilmstripController* controller = window.filmstripWidget()->controller();
  auto* scene = new ZarvoBrowserControllerScene();
  for (int i = 1; i <= 60; ++i) {
    auto* item = new ZarvoBrowserModelItemFile();
    item->setKey(Key(i));
    scene->push_back(item);
    item->Release();
  }
  controller->setScene(scene);
  scene->Release();
  controller->selectKeys({Key(40)}, Key(40));
  QScrollBar* bar = controller->view()->horizontalScrollBar();
  bar->setValue(0);

  window.setFilmstripExpanded(false);
  window.setFilmstripExpanded(true);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(window.hmFilmstrip()->toldExpandedStates(), (QList<bool>{true, false, true}));
  // Cell 40 of 60 lies well past the first screen: centring scrolled it into view.
  EXPECT_GT(bar->value(), 0);
  const QRect cell = controller->cellRect(controller->indexOfKey(Key(40)));
  EXPECT_GE(cell.center().x(), 0);
  EXPECT_LE(cell.center().x(), controller->view()->viewport()->width());
  // Already in view: expanding again does not scroll.
  bar->setValue(0);
  window.setFilmstripExpanded(true);
  EXPECT_EQ(bar->value(), 0);
}

// A window without either browser ends the launch with 1026.
TEST(BrowserSetUp, MissingBrowserEndsTheLaunch) {
  CFStringRef text = QVQtCF::createString(QStringLiteral("<------,01,03,00,------>"));
  ASSERT_EQ(HMHostConfig::sharedInstance()->initializeWithDescriptor(text), 0);
  CFRelease(text);
  ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord&) { return QStringLiteral("OK"); });
  for (int missing : {0, 1}) {
    SCOPED_TRACE(missing);
    HMMainWindow window;
    if (missing == 0)
      window.forgetPresetBrowserForTesting();
    else
      window.forgetFilterBrowserForTesting();
    EXPECT_EQ(window.appDidFinishLaunching(false), 1026);
    EXPECT_FALSE(window.launched());
    // The filmstrip came first and is made; the set-up after the missing browser never ran.
    EXPECT_NE(window.hmFilmstrip(), nullptr);
    EXPECT_EQ(window.filterBrowserFacade(), nullptr);
    EXPECT_EQ(window.presetBrowserFacade() != nullptr, missing == 1);
  }
  ZarvoMessageBox::setResponder({});
}

}  // namespace
}  // namespace moduletest
