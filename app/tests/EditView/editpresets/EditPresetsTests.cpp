// The edit module's preset browser listener: a preset under the pointer shown live on a copy of
// the document (the document and its history untouched, each preview starting from the document,
// the same preview not made twice), leaving and applying, the setting that turns previews off, a
// tool's override listener, and where inserting a preset's effects is offered; the Presets tab
// listing the stored presets and telling the module of the pointer and of clicks, in thumbnails or
// a list, each cell showing the photo with its preset applied; the filters browser's pictures made
// again only when the edit shows otherwise.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

#include "EditDocsSupport.h"
#include "HMConstants.h"
#include "HMSettings.h"
#include "IQVModulePresetBrowserListener.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCFilterThumbnails.h"
#include "PCPresetPreview.h"
#include "PCPresetThumbnails.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStatics.h"
#include "QVCoreViewController.h"
#include "QVNDModelAdapter.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "SettingsCmdsSupport.h"
#include "TWStylePreviewCtrlr.h"
#include "TWStylePreviewRenderer.h"
#include "TWStyleSource.h"
#include "ZarvoFilterBrowser.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoPresetBrowser.h"
#include "ZarvoPresetBrowserController.h"
#include "ZarvoPresetBrowserFacade.h"
#include "ZarvoQuickViewBrowser.h"

using namespace settingscmdstest;

namespace {

// A host whose preview controller is a real one (without a view), so what it shows can be read.
class PreviewHost : public KTZHostTestBase {
 public:
  QVCoreViewController* coreViewController() override { return &fPreview; }
  KTZPresetBrowser* presetBrowser() override { return presets; }
  // The Presets tab is the left panel's selected one.
  bool isLeftTabWidgetSelected(const QString& name) const override { return name == HMConstants::kPresetsTabName; }
  QVCoreViewController fPreview;
  KTZPresetBrowser* presets = nullptr;
};

// A mouse event of the type at a point of the widget, sent to it.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button,
                    type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons(), Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

// Records what the controller hands a tool that took the browser over.
class RecordingOverride : public IQVModulePresetBrowserListener {
 public:
  int presetBrowserPreviewPreset(const QString& id, bool preview, bool insert) override {
    calls << QStringLiteral("preview %1 %2 %3").arg(id).arg(preview).arg(insert);
    return 0;
  }
  int presetBrowserLeave() override {
    calls << QStringLiteral("leave");
    return 0;
  }
  int presetBrowserApplyPreset(const QString& id, bool insert) override {
    calls << QStringLiteral("apply %1 %2").arg(id).arg(insert);
    return 0;
  }
  int presetBrowserEnter() override {
    calls << QStringLiteral("enter");
    return 0;
  }
  QStringList calls;
};

class EditPresets : public editdocstest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    HMSettings::sharedInstance()->setPresetBrowserPreview(true);
    StorePreset(QStringLiteral("bright"), {0.5f, 0.4f, false});
    StorePreset(QStringLiteral("vivid"), {0.8f, 0.0f, false});
  }
  void TearDown() override {
    if (controller) {
      controller->deactivate(false);
      controller->cleanup(true);
    }
    controller = QVRef<PCController>();
    HMSettings::sharedInstance()->setPresetBrowserPreview(true);
    ServicesTest::TearDown();
  }
  // The module active on a photo with the edits, in the personality, loaded in full.
  void Open(const Edits& edits, const QString& personality = HMConstants::kQVKTZPluginIDDevelop) {
    controller = QVRef<PCController>(new PCController(history));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop, HMConstants::kQVKTZPluginIDDovraEffects}),
              0);
    ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, MakeSettings(edits), doc), 0);
    run.personalityID = personality;
    ASSERT_EQ(controller->activate(&host, run, nullptr, true, doc.get(), false), 0);
    controller->onDocLoaded(QVCoreStackPath());
    ASSERT_TRUE(controller->PresetPreviewEnabled());
  }
  // A document of a photo of one colour saved in dir, opened through builder.
  static void OpenPlain(const QTemporaryDir& dir, QVCoreStackDocBuilder& builder, QVRef<PCStackDocCtrlr>& out) {
    ASSERT_TRUE(dir.isValid());
    QImage photo(120, 80, QImage::Format_RGB888);
    photo.fill(QColor(150, 110, 100));
    const QString file = dir.filePath(QStringLiteral("plain.png"));
    ASSERT_TRUE(photo.save(file));
    ASSERT_EQ(builder.loadDoc(file), 0);
    PCStackDocCtrlr* opened = nullptr;
    ASSERT_EQ(builder.createDocCtrlr(opened), 0);
    out = QVRef<PCStackDocCtrlr>(opened);
  }
  static void StorePreset(const QString& id, const Edits& edits) {
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(MakeSettings(edits), QStringLiteral("presets")));
    preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    preset->setUuid(id);
    preset->setName(id);
    preset->setPluginIDs({HMConstants::currentNDESettingsKey()});
    ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(QStringLiteral("presets"), id, preset.get(), false,
                                                                false, QString()),
              0);
  }
  static Edits EditsOf(PCStackDocCtrlr* ctrlr) {
    QByteArray bytes;
    EXPECT_EQ(PCScratchDocBytes(ctrlr, bytes), 0);
    return ReadSettings(bytes);
  }
  QByteArray DocBytes() const {
    QByteArray bytes;
    EXPECT_EQ(PCScratchDocBytes(doc.get(), bytes), 0);
    return bytes;
  }
  QVCoreViewDataProvider* Shown() { return host.fPreview.dataProvider(); }

  KTZUndoStack history;
  PreviewHost host;
  KTZRunInfo run;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
};

TEST_F(EditPresets, APreviewIsShownOnACopyAndLeavingGivesTheDocumentBack) {
  Open({0.1f, 0.0f, false});
  host.fPreview.setDataProvider(doc.get(), false);
  const QByteArray before = DocBytes();
  controller->PresetPreview(QStringLiteral("bright"), true, 0);
  PCStackDocCtrlr* copy = controller->presetPreviewDoc();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, doc.get());
  EXPECT_EQ(Shown(), copy);
  const Edits shown = EditsOf(copy);
  EXPECT_FLOAT_EQ(shown.vibrance, 0.5f);
  EXPECT_FLOAT_EQ(shown.curveOpacity, 0.4f);
  EXPECT_EQ(DocBytes(), before);
  EXPECT_EQ(history.count(), 0);

  controller->PresetLeave();
  EXPECT_EQ(controller->presetPreviewDoc(), nullptr);
  EXPECT_EQ(Shown(), doc.get());
  EXPECT_EQ(DocBytes(), before);
  EXPECT_EQ(history.count(), 0);
}

TEST_F(EditPresets, EachPreviewStartsFromTheDocumentAndTheSameOneIsNotMadeAgain) {
  Open({0.1f, 0.0f, false});
  controller->PresetPreview(QStringLiteral("bright"), true, 0);
  controller->PresetPreview(QStringLiteral("bright"), true, 0);
  ASSERT_NE(controller->presetPreview(), nullptr);
  EXPECT_EQ(controller->presetPreview()->applications(), 1);
  // The second preset has no effects: the first one's curves filter is not left on the copy.
  controller->PresetPreview(QStringLiteral("vivid"), true, 0);
  const Edits shown = EditsOf(controller->presetPreviewDoc());
  EXPECT_FLOAT_EQ(shown.vibrance, 0.8f);
  EXPECT_FLOAT_EQ(shown.curveOpacity, 0.0f);
  // Another hint is another preview of the same preset.
  controller->PresetPreview(QStringLiteral("vivid"), true, 3);
  EXPECT_EQ(controller->presetPreview()->applications(), 3);
}

TEST_F(EditPresets, WithPreviewsOffHoveringAndLeavingDoNothing) {
  Open({0.1f, 0.0f, false});
  host.fPreview.setDataProvider(doc.get(), false);
  HMSettings::sharedInstance()->setPresetBrowserPreview(false);
  EXPECT_FALSE(controller->PresetPreviewEnabled());
  controller->PresetPreview(QStringLiteral("bright"), true, 0);
  EXPECT_EQ(controller->presetPreviewDoc(), nullptr);
  EXPECT_EQ(Shown(), doc.get());
  controller->PresetLeave();
  EXPECT_EQ(Shown(), doc.get());
}

TEST_F(EditPresets, ApplyingIsOneUndoStepAndEndsThePreview) {
  Open({0.1f, 0.0f, false});
  host.fPreview.setDataProvider(doc.get(), false);
  controller->PresetPreview(QStringLiteral("bright"), true, 0);
  ASSERT_NE(controller->presetPreviewDoc(), nullptr);
  controller->PresetChanged(QStringLiteral("bright"), 0);
  EXPECT_EQ(history.count(), 1);
  EXPECT_EQ(history.undoText(), QStringLiteral("Replace Filter 'bright'"));
  EXPECT_FLOAT_EQ(EditsOf(doc.get()).vibrance, 0.5f);
  EXPECT_EQ(controller->presetPreviewDoc(), nullptr);
  EXPECT_EQ(Shown(), doc.get());
  history.undo();
  EXPECT_FLOAT_EQ(EditsOf(doc.get()).vibrance, 0.1f);
  // An empty id applies nothing.
  controller->PresetChanged(QString(), 0);
  EXPECT_EQ(history.index(), 0);
}

TEST_F(EditPresets, AChangeOfTheDocumentEndsThePreview) {
  Open({0.1f, 0.0f, false});
  host.fPreview.setDataProvider(doc.get(), false);
  controller->PresetPreview(QStringLiteral("bright"), true, 0);
  ASSERT_NE(controller->presetPreviewDoc(), nullptr);
  controller->resetDevelop();
  EXPECT_EQ(controller->presetPreviewDoc(), nullptr);
  EXPECT_EQ(Shown(), doc.get());
}

TEST_F(EditPresets, AToolThatTookTheBrowserOverGetsPreviewsLeavingAndApplying) {
  Open({0.1f, 0.0f, false});
  const QByteArray before = DocBytes();
  RecordingOverride tool;
  controller->setPresetBrowserListenerOverride(&tool);
  controller->PresetPreview(QStringLiteral("bright"), true, 3);
  controller->PresetLeave();
  controller->PresetChanged(QStringLiteral("bright"), 0);
  controller->setPresetBrowserListenerOverride(nullptr);
  EXPECT_EQ(tool.calls, QStringList({"preview bright 1 1", "leave", "apply bright 0"}));
  EXPECT_EQ(controller->presetPreviewDoc(), nullptr);
  EXPECT_EQ(DocBytes(), before);
  EXPECT_EQ(history.count(), 0);
}

TEST_F(EditPresets, WithTheOverallSettingsAsTargetTheFirstEffectsFilterIsTargetedAndNothingInserted) {
  Open({0.1f, 0.3f, false}, HMConstants::kQVKTZPluginIDDovraEffects);
  PCStackCtrlr* stack = controller->pcStackCtrlr();
  ASSERT_NE(stack, nullptr);
  QVCoreStackBundle* overall = stack->overallSettingsBundle();
  ASSERT_NE(overall, nullptr);
  ASSERT_EQ(doc->setTargetBundle(overall), 0);
  controller->PresetChanged(QStringLiteral("bright"), 1);
  EXPECT_EQ(doc->targetBundle(), stack->effectsGroup()->bundleAtIndex(0));
  EXPECT_EQ(history.undoText(), QStringLiteral("Replace Filter 'bright'"));
}

TEST_F(EditPresets, InsertingIsOfferedInTheEffectsPersonaWithAnEffectsFilter) {
  const struct {
    const char* name;
    QString personality;
    float curves;  // 0: the effects group is empty
    bool offered;
  } cases[] = {
      {"develop, with a filter", HMConstants::kQVKTZPluginIDDevelop, 0.3f, false},
      {"effects, empty", HMConstants::kQVKTZPluginIDDovraEffects, 0.0f, false},
      {"effects, with a filter", HMConstants::kQVKTZPluginIDDovraEffects, 0.3f, true},
  };
  for (const auto& c : cases) {
    Open({0.1f, c.curves, false}, c.personality);
    EXPECT_EQ(controller->isInsertPresetContextMenuAvailable(), c.offered) << c.name;
    // No effects pane is selected in a fresh view.
    EXPECT_EQ(controller->getEffectsInsertIndex(), -1) << c.name;
    controller->deactivate(false);
    controller->cleanup(true);
    controller = QVRef<PCController>();
  }
}

TEST_F(EditPresets, TheBrowserListsTheStoredPresetsAndTheModuleHearsThePointerAndClicks) {
  // The model outlives the browser and its grid.
  QVNDModelAdapter model;
  ZarvoPresetBrowser browser(nullptr, 0);
  auto* grid = new ZarvoPresetBrowserController(0, browser.view(), &model, false, &browser);
  browser.setController(grid);
  browser.addModel(&model, 0, false, false, QString(), QVExploreKey());
  ZarvoPresetBrowserFacade facade(&browser, nullptr);
  host.presets = &facade;
  browser.resize(400, 600);
  browser.setListsPresets(true);
  browser.show();
  Open({0.1f, 0.0f, false});
  host.fPreview.setDataProvider(doc.get(), false);
  // The module listens from its activation; the stored presets are listed by name.
  EXPECT_EQ(browser.listener(), static_cast<IQVPresetBrowserListener*>(controller.get()));
  ASSERT_EQ(grid->count(), 2);
  QStringList names;
  for (int i = 0; i < grid->count(); ++i) names << model.labelForItem(grid->keyAt(i), 0);
  EXPECT_EQ(names, QStringList({"bright", "vivid"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->cellRect(0).isEmpty(); }, 5000));
  QWidget* viewport = browser.view()->viewport();
  const QPoint bright = grid->cellRect(0).center();

  // The pointer resting on the cell, moving on it: one preview, nothing on the history.
  SendMouse(viewport, QEvent::MouseMove, bright, Qt::NoButton);
  SendMouse(viewport, QEvent::MouseMove, bright + QPoint(3, 2), Qt::NoButton);
  ASSERT_NE(controller->presetPreviewDoc(), nullptr);
  EXPECT_EQ(Shown(), controller->presetPreviewDoc());
  EXPECT_EQ(controller->presetPreview()->applications(), 1);
  EXPECT_FLOAT_EQ(EditsOf(controller->presetPreviewDoc()).vibrance, 0.5f);
  EXPECT_EQ(history.count(), 0);
  // Out of the grid: the document again.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(viewport, &leave);
  EXPECT_EQ(controller->presetPreviewDoc(), nullptr);
  EXPECT_EQ(Shown(), doc.get());
  // A press that ends on another place is no click; one on the cell applies it, one step.
  SendMouse(viewport, QEvent::MouseButtonPress, bright, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseButtonRelease, QPoint(viewport->width() - 2, viewport->height() - 2),
            Qt::LeftButton);
  EXPECT_EQ(history.count(), 0);
  SendMouse(viewport, QEvent::MouseButtonPress, bright, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseButtonRelease, bright, Qt::LeftButton);
  EXPECT_EQ(history.count(), 1);
  EXPECT_EQ(history.undoText(), QStringLiteral("Replace Filter 'bright'"));
  EXPECT_FLOAT_EQ(EditsOf(doc.get()).vibrance, 0.5f);

  // Leaving the module gives the browser up.
  controller->deactivate(false);
  controller->cleanup(true);
  controller = QVRef<PCController>();
  EXPECT_EQ(browser.listener(), nullptr);
  host.presets = nullptr;
}

// A browser listing the stored presets through its own grid over the model (borrowed).
struct ListingBrowser {
  explicit ListingBrowser(QVNDModelAdapter* model) {
    grid = new ZarvoPresetBrowserController(0, browser.view(), model, false, &browser);
    browser.setController(grid);
    browser.addModel(model, 0, false, false, QString(), QVExploreKey());
    browser.resize(300, 500);
    browser.setListsPresets(true);
    browser.show();
  }
  ZarvoPresetBrowser browser{nullptr, 0};
  ZarvoPresetBrowserController* grid;
};

// The mean spread between a picture's largest and smallest channel: its saturation.
double MeanSpread(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  double sum = 0;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) {
      const QColor c = rgb.pixelColor(x, y);
      sum += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
    }
  return rgb.isNull() ? 0 : sum / (double(rgb.width()) * rgb.height());
}

TEST_F(EditPresets, ThumbnailsAreSquareCellsAndAListHasRowsWithThePictureBesideTheName) {
  QVNDModelAdapter model;
  ListingBrowser listing(&model);
  ZarvoPresetBrowser& browser = listing.browser;
  ASSERT_EQ(listing.grid->count(), 2);
  const int width = browser.view()->viewport()->width();
  const struct {
    int mode;
    int columns;
    QSize cell;
  } cases[] = {{ZarvoPresetBrowser::kListView, 1, {width, ZarvoPresetBrowser::kListRowHeight}},
               {ZarvoPresetBrowser::kListView, 2, {width / 2, ZarvoPresetBrowser::kListRowHeight}},
               {ZarvoPresetBrowser::kThumbnailView, 2, {width / 2, width / 2}},
               {ZarvoPresetBrowser::kThumbnailView, 1, {width, width}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " columns " << c.columns);
    if (c.mode == ZarvoPresetBrowser::kListView)
      browser.setListView();
    else
      browser.setThumbnailView();
    browser.setColumnCount(c.columns);
    EXPECT_EQ(browser.viewMode(), c.mode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listing.grid->cellRect(1).size() == c.cell; }, 5000))
        << listing.grid->cellRect(1).width() << "x" << listing.grid->cellRect(1).height();
    // The second cell follows the first: below it in one column, beside it in two.
    const QRect first = listing.grid->cellRect(0), second = listing.grid->cellRect(1);
    EXPECT_EQ(second.topLeft(), c.columns == 1 ? first.bottomLeft() + QPoint(0, 1) : first.topRight() + QPoint(1, 0));
  }
}

TEST_F(EditPresets, TheQuickViewListsThePresetsLargeAndAClickAppliesOneAndClosesIt) {
  QVNDModelAdapter model;
  ZarvoPresetBrowser unlisted(nullptr, 0);
  EXPECT_EQ(unlisted.quickViewMode(), 0) << "a browser that lists no presets offers no quick view";
  EXPECT_FALSE(unlisted.showQuickView());
  ListingBrowser listing(&model);
  ZarvoPresetBrowser& browser = listing.browser;
  browser.setLastQVBGridSetting(7);
  ZarvoPresetBrowserFacade facade(&browser, nullptr);
  host.presets = &facade;
  Open({0.1f, 0.0f, false});
  EXPECT_EQ(facade.quickViewMode(), 1);
  qRegisterMetaType<ZarvoQuickViewBrowser*>();
  QSignalSpy shown(&browser, &ZarvoPresetBrowser::quickViewShown);
  QSignalSpy finished(&browser, &ZarvoPresetBrowser::quickViewFinished);
  const struct {
    const char* name;
    bool click;  // on the first cell, else Escape
    int result;
    int steps;
  } cases[] = {{"closed by Escape", false, 0, 0}, {"a preset clicked", true, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(facade.showQuickView({}));
    ASSERT_FALSE(shown.isEmpty());
    auto* quickView = shown.last().at(0).value<ZarvoQuickViewBrowser*>();
    ASSERT_NE(quickView, nullptr);
    EXPECT_TRUE(quickView->isVisible());
    EXPECT_EQ(quickView->browser()->listener(), browser.listener()) << "the module hears the quick view";
    ASSERT_EQ(quickView->grid()->count(), 2);
    const int side = ZarvoQuickViewBrowser::cellSide(7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quickView->grid()->cellRect(0).size() == QSize(side, side); }, 5000));
    QWidget* viewport = quickView->browser()->view()->viewport();
    const QPoint first = quickView->grid()->cellRect(0).center();
    if (c.click) {
      SendMouse(viewport, QEvent::MouseButtonPress, first, Qt::LeftButton);
      SendMouse(viewport, QEvent::MouseButtonRelease, first, Qt::LeftButton);
    } else {
      quickView->reject();
    }
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_EQ(finished.last().at(0).toInt(), c.result);
    EXPECT_EQ(history.count(), c.steps);
    EXPECT_FALSE(quickView->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(history.undoText(), QStringLiteral("Replace Filter 'bright'"));
  EXPECT_EQ(browser.selectedPreset(), QStringLiteral("bright"));
  controller->deactivate(false);
  controller->cleanup(true);
  controller = QVRef<PCController>();
  host.presets = nullptr;
}

TEST_F(EditPresets, AfterTheQuickViewThePresetHoveredBeforeItIsShownAgainUnderThePointer) {
  QVNDModelAdapter model;
  ListingBrowser listing(&model);
  ZarvoPresetBrowser& browser = listing.browser;
  ZarvoPresetBrowserFacade facade(&browser, nullptr);
  host.presets = &facade;
  Open({0.1f, 0.0f, false});
  host.fPreview.setDataProvider(doc.get(), false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !listing.grid->cellRect(1).isEmpty(); }, 5000));
  QWidget* viewport = browser.view()->viewport();
  const QPoint vivid = listing.grid->cellRect(1).center();
  // The pointer rests on a preset when the quick view is asked for (its key, from the menu).
  SendMouse(viewport, QEvent::MouseMove, vivid, Qt::NoButton);
  ASSERT_NE(controller->presetPreviewDoc(), nullptr);
  qRegisterMetaType<ZarvoQuickViewBrowser*>();
  QSignalSpy shown(&browser, &ZarvoPresetBrowser::quickViewShown);
  ASSERT_TRUE(controller->canShowQvb());
  controller->onShowQVBMenuSlot();
  ASSERT_EQ(shown.count(), 1);
  auto* quickView = shown.last().at(0).value<ZarvoQuickViewBrowser*>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !quickView->grid()->cellRect(0).isEmpty(); }, 5000));
  QWidget* quickViewport = quickView->browser()->view()->viewport();
  const QPoint bright = quickView->grid()->cellRect(0).center();
  SendMouse(quickViewport, QEvent::MouseButtonPress, bright, Qt::LeftButton);
  SendMouse(quickViewport, QEvent::MouseButtonRelease, bright, Qt::LeftButton);
  EXPECT_EQ(history.undoText(), QStringLiteral("Replace Filter 'bright'"));
  EXPECT_EQ(controller->presetPreviewDoc(), nullptr) << "applying ends the preview";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Back in the browser, the preset rested on before the quick view is shown again.
  SendMouse(viewport, QEvent::MouseMove, vivid, Qt::NoButton);
  ASSERT_NE(controller->presetPreviewDoc(), nullptr);
  EXPECT_FLOAT_EQ(EditsOf(controller->presetPreviewDoc()).vibrance, 0.8f);
  controller->deactivate(false);
  controller->cleanup(true);
  controller = QVRef<PCController>();
  host.presets = nullptr;
}

TEST_F(EditPresets, EachPresetsPictureIsThePhotoWithThatPresetAppliedMadeOffTheMainThread) {
  // A muted photo: the presets' vibrance shows as saturation.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage photo(120, 80, QImage::Format_RGB888);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x)
      photo.setPixelColor(x, y, x < photo.width() / 2 ? QColor(150, 110, 100) : QColor(100, 115, 150));
  const QString file = dir.filePath(QStringLiteral("muted.png"));
  ASSERT_TRUE(photo.save(file));
  QVCoreStackDocBuilder builder;
  ASSERT_EQ(builder.loadDoc(file), 0);
  PCStackDocCtrlr* opened = nullptr;
  ASSERT_EQ(builder.createDocCtrlr(opened), 0);
  QVRef<PCStackDocCtrlr> opening(opened);
  const QImage plain = TWStyleSource::render(opening.get(), PCPresetThumbnails::kPictureSide);
  ASSERT_FALSE(plain.isNull());
  QByteArray before;
  ASSERT_EQ(PCScratchDocBytes(opening.get(), before), 0);

  QVNDModelAdapter model;
  ListingBrowser listing(&model);
  ASSERT_EQ(listing.grid->count(), 2);
  PCPresetThumbnails thumbnails(&model, listing.grid, nullptr, 2);
  QSignalSpy done(&thumbnails, &PCPresetThumbnails::picturesDone);
  const int generation = thumbnails.render(opening.get(), opening->targetLayerIndex());
  EXPECT_EQ(thumbnails.presets(), QStringList({"bright", "vivid"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !done.isEmpty(); }, 60000));
  EXPECT_EQ(done.last().at(0).toInt(), generation);
  const QImage bright = model.presetPicture(QStringLiteral("bright"));
  const QImage vivid = model.presetPicture(QStringLiteral("vivid"));
  ASSERT_FALSE(bright.isNull());
  ASSERT_FALSE(vivid.isNull());
  EXPECT_EQ(bright.size(), plain.size());
  // Vibrance 0.5 and 0.8 over the plain photo: more saturated each.
  EXPECT_GT(MeanSpread(bright), MeanSpread(plain) + 1);
  EXPECT_GT(MeanSpread(vivid), MeanSpread(bright) + 1);
  // The cells show them; the open photo kept its settings.
  EXPECT_EQ(model.imageForItem(QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("vivid")), nullptr, {}, false),
            vivid);
  QByteArray after;
  ASSERT_EQ(PCScratchDocBytes(opening.get(), after), 0);
  EXPECT_EQ(after, before);

  // A preset gone from the service leaves the photo as its picture; a closed photo none at all.
  ASSERT_EQ(QVNDService::sharedInstance()->deletePreset(QStringLiteral("vivid"), true, QString()), 0);
  thumbnails.render(opening.get(), opening->targetLayerIndex());
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 2; }, 60000));
  EXPECT_EQ(MeanSpread(model.presetPicture(QStringLiteral("vivid"))), MeanSpread(plain));
  thumbnails.clear();
  EXPECT_TRUE(model.presetPicture(QStringLiteral("bright")).isNull());
}

// Only the pictures whose preset applied to the photo now gives other settings are made again: a
// change the preset sets itself keeps its picture; another photo, or a forced refresh, all of them.
TEST_F(EditPresets, OnlyThePicturesOfPresetsThatDoNotSetWhatChangedAreMadeAgain) {
  // "curvy" and "bright" bring a curves bundle of their own; "vivid" none (the photo's stays).
  StorePreset(QStringLiteral("curvy"), {0.2f, 0.6f, false});
  QTemporaryDir dir;
  QVCoreStackDocBuilder builder;
  QVRef<PCStackDocCtrlr> opening;
  ASSERT_NO_FATAL_FAILURE(OpenPlain(dir, builder, opening));
  PCStackCtrlr* stack = opening->localImageStackCtrlr(opening->targetLayerIndex());
  ASSERT_TRUE(stack);
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVRef<QVCoreStackBundle> curves(QVCoreStackBundle::createWithClassID(PCModel::kBundleCurves));
  ASSERT_EQ(stack->insertBundleAtIndex(effects, curves.get(), 0), 0);
  QVCoreStackItem* blending = curves->stackItemWithClassID("blending_options");
  QVCoreStackItem* color = stack->colorToneBundle()->stackItemWithClassID("QVCoreFilterColorEnhancer");
  ASSERT_TRUE(blending && color);

  QVNDModelAdapter model;
  ListingBrowser listing(&model);
  ASSERT_EQ(listing.grid->count(), 3);
  PCPresetThumbnails thumbnails(&model, listing.grid, nullptr, 2);
  QSignalSpy done(&thumbnails, &PCPresetThumbnails::picturesDone);
  const auto refresh = [&](bool force) {
    const int before = done.count();
    thumbnails.render(opening.get(), opening->targetLayerIndex(), force);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.count() > before; }, 60000));
    QStringList asked = thumbnails.presets();
    asked.sort();
    return asked;
  };
  const struct {
    const char* what;
    std::function<void()> change;
    bool force;
    QStringList asked;
  } steps[] = {
      {"the first pictures", [] {}, false, {"bright", "curvy", "vivid"}},
      {"nothing changed", [] {}, false, {}},
      {"the photo's curves, which curvy and bright set",
       [&] { SetFloat(blending, CFSTR("BlendingOptionsOpacity"), 0.9f); },
       false,
       {"vivid"}},
      {"the vibrance, which every preset sets",
       [&] { SetFloat(color, CFSTR("ColorEnhancerVibrance"), 0.7f); },
       false,
       {}},
      {"forced", [] {}, true, {"bright", "curvy", "vivid"}},
      // A larger canvas shows in every picture, whatever the presets set.
      {"the canvas",
       [&] {
         EXPECT_EQ(opening->resizeCanvas(_QVRectF{-10, -10, 140, 100}, 72.0, 1, true), 0);
       },
       false,
       {"bright", "curvy", "vivid"}},
  };
  for (const auto& step : steps) {
    step.change();
    EXPECT_EQ(refresh(step.force), step.asked) << step.what;
    for (const char* preset : {"bright", "curvy", "vivid"})
      EXPECT_FALSE(model.presetPicture(QString::fromLatin1(preset)).isNull()) << step.what << ": " << preset;
  }
  // Another photo: every picture again.
  PCStackDocCtrlr* other = nullptr;
  ASSERT_EQ(builder.createDocCtrlr(other), 0);
  QVRef<PCStackDocCtrlr> second(other);
  const int before = done.count();
  thumbnails.render(second.get(), second->targetLayerIndex());
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > before; }, 60000));
  EXPECT_EQ(thumbnails.presets().size(), 3);
}

// The filters browser's pictures are made again, all at once, only where the edit shows otherwise
// than when they were made: a setting, the canvas or a layer's opacity; not a bundle's own name,
// the quick mask's overlay or a user snapshot. Forced, for another photo or after their source was
// set elsewhere, always.
TEST_F(EditPresets, TheFiltersPicturesAreMadeAgainOnlyWhenTheEditShowsOtherwise) {
  QTemporaryDir dir;
  QVCoreStackDocBuilder builder;
  QVRef<PCStackDocCtrlr> opening;
  ASSERT_NO_FATAL_FAILURE(OpenPlain(dir, builder, opening));
  PCStackCtrlr* stack = opening->localImageStackCtrlr(opening->targetLayerIndex());
  ASSERT_TRUE(stack);
  QVCoreStackItem* color = stack->colorToneBundle()->stackItemWithClassID("QVCoreFilterColorEnhancer");
  ASSERT_TRUE(color);
  // The overall group the quick mask's overlay goes into.
  QVCoreStackBundle* overall = nullptr;
  ASSERT_EQ(stack->makeOverallSettingsBundle(overall), 0);
  QVRef<QVCoreStackBundle> overlay(QVCoreStackBundle::createWithClassID(PCModel::kBundleQuickMaskOverlay));
  ASSERT_TRUE(overlay.get());
  PCStackDocCtrlr* other = nullptr;
  ASSERT_EQ(builder.createDocCtrlr(other), 0);
  QVRef<PCStackDocCtrlr> second(other);

  ZarvoFilterBrowser browser(nullptr, 0, false);
  TWStylePreviewCtrlr styles(&browser, 30, PCModel::kEffectsFilterList);
  PCFilterThumbnails thumbnails;
  EXPECT_EQ(thumbnails.resetFilterCache(opening.get(), nullptr, false), 1026);
  PCStackDocCtrlr* shown = opening.get();
  const struct {
    const char* what;
    std::function<void()> change;
    bool force;
    bool madeAgain;
  } steps[] = {
      {"the first pictures", [] {}, false, true},
      {"nothing changed", [] {}, false, false},
      {"the tone bundle's own name", [&] { stack->colorToneBundle()->setUserName(QStringLiteral("Mine")); }, false,
       false},
      // Drawn over on-screen previews only.
      {"the quick mask's overlay",
       [&] { EXPECT_EQ(stack->insertBundleAtIndex(overall->group(), overlay.get(), -1), 0); }, false, false},
      {"a user snapshot", [&] { EXPECT_EQ(opening->makeUserSnapshot(0, QStringLiteral("Before")), 0); }, false, false},
      {"the vibrance", [&] { SetFloat(color, CFSTR("ColorEnhancerVibrance"), 0.7f); }, false, true},
      {"the canvas",
       [&] {
         EXPECT_EQ(opening->resizeCanvas(_QVRectF{-10, -10, 140, 100}, 72.0, 1, true), 0);
       },
       false, true},
      {"the layer's opacity", [&] { opening->layerAtIndex(0)->setOpacity(0.5f); }, false, true},
      {"forced", [] {}, true, true},
      {"the source set elsewhere",
       [&] {
         QImage other(120, 80, QImage::Format_RGB888);
         other.fill(QColor(150, 110, 100));
         styles.setSourceImage(other);
       },
       false, true},
      {"another photo", [&] { shown = second.get(); }, false, true},
      {"the other photo again", [] {}, false, false},
  };
  for (const auto& step : steps) {
    step.change();
    const qint64 before = styles.sourceImage().cacheKey();
    ASSERT_EQ(thumbnails.resetFilterCache(shown, &styles, step.force), 0) << step.what;
    EXPECT_EQ(thumbnails.madeAgain(), step.madeAgain) << step.what;
    EXPECT_EQ(styles.sourceImage().cacheKey() != before, step.madeAgain) << step.what;
    ASSERT_FALSE(styles.sourceImage().isNull()) << step.what;
    // The source is the photo as edited now.
    EXPECT_EQ(styles.sourceImage(), TWStyleSource::render(shown, TWStylePreviewRenderer::kPictureSide)) << step.what;
  }
  // No photo: the cells empty, and the next photo's pictures are made whatever they showed before.
  ASSERT_EQ(thumbnails.resetFilterCache(nullptr, &styles, false), 0);
  EXPECT_TRUE(styles.sourceImage().isNull());
  ASSERT_EQ(thumbnails.resetFilterCache(shown, &styles, false), 0);
  EXPECT_TRUE(thumbnails.madeAgain());
  EXPECT_FALSE(styles.sourceImage().isNull());
}

}  // namespace
