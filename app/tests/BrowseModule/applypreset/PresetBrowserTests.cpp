// The preset browser beside the browse grid: it previews its presets over the most-selected
// photo with that photo's settings, 750 ms after the selection settles; a folder or nothing
// selected clears it; a layered photo document of several layers gets the notice that presets go
// to its layers; a preset applied from the browser is one step of the browse history.
#include <gtest/gtest.h>

#include <QFile>

#include "BrowseEditSupport.h"
#include "PresetTestSupport.h"
#include "QVExplorePhoto.h"
#include "ZarvoPresetBrowser.h"
#include "ZarvoPresetBrowserFacade.h"

namespace {

using namespace settingscmdstest;
using namespace presettest;

const char kLayersNotice[] =
    "Presets must be applied to layers in this photo type. Open the photo, select a layer, then add a preset.";

class PresetBrowser : public browsetest::BrowseEditsTest {
 protected:
  void SetUp() override {
    BrowseEditsTest::SetUp();
    if (HasFatalFailure()) return;
    QVNDService::clearStoredSettingsForTesting();
    browser = std::make_unique<ZarvoPresetBrowser>(nullptr, 0);
    facade = std::make_unique<ZarvoPresetBrowserFacade>(browser.get(), nullptr);
    fBrowse->host.presets = facade.get();
    // The browser is the listener's once the module is active with it.
    ASSERT_EQ(controller().deactivate(), 0);
    ASSERT_EQ(controller().activate(), 0);
  }
  void TearDown() override {
    if (fBrowse) fBrowse->host.presets = nullptr;
    QVNDService::clearStoredSettingsForTesting();
    BrowseEditsTest::TearDown();
    facade.reset();
    browser.reset();
  }
  QString guid(int i) { return GuidOf(photo(i)); }
  // A photo document of the program's own layered kind (by its name: the pixels are a fixture
  // photo's), catalogued, listed by the grid, then given its layer count as a save records it.
  QVExploreKey LayeredPhoto(const QString& name, int layers) {
    const QString path = fRoot + QLatin1Char('/') + name;
    EXPECT_TRUE(QFile::copy(jpeg(1), path));
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    QVExploreKey key;
    EXPECT_EQ(catalogue->catalogFileSync(QVQtPath(path), &key), 0);
    // The grid lists the new file once the folder's change has reached it.
    EXPECT_TRUE(apptest::WaitFor([&] { return grid()->indexOfKey(key) >= 0; }, 20000));
    CBaseCore* read = nullptr;
    EXPECT_EQ(catalogue->readPhotoCopy(key, &read), 0);
    QVRef<CBaseCore> held(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    EXPECT_NE(photo, nullptr);
    if (!photo) return key;
    {
      QVExploreItemLocker lock(photo);
      photo->setLayerCount(layers);
    }
    EXPECT_EQ(catalogue->update(photo, 0, QStringLiteral("PresetBrowserTests")), 0);
    return key;
  }
  std::unique_ptr<ZarvoPresetBrowser> browser;
  std::unique_ptr<ZarvoPresetBrowserFacade> facade;
};

TEST_F(PresetBrowser, ItPreviewsOverTheMostSelectedPhotoOnceTheSelectionSettles) {
  EXPECT_EQ(browser->listener(), &controller());
  const QByteArray own = MakeSettings({-0.2f, 0, false});
  StoreSettings(guid(3), own);
  select({3});
  // Not at once: the selection may still be moving under the arrow keys.
  EXPECT_TRUE(browser->previewPhotoGuid().isEmpty());
  ASSERT_TRUE(apptest::WaitFor([&] { return browser->previewPhotoGuid() == guid(3); }, 10000));
  EXPECT_EQ(browser->previewPhotoSettings(), own);
  EXPECT_TRUE(browser->noticeText().isEmpty());
  // Nothing selected: the preview is cleared.
  select({});
  EXPECT_EQ(controller().updatePresetBrowserThumb(), 0);
  EXPECT_TRUE(browser->previewPhotoGuid().isEmpty());
}

TEST_F(PresetBrowser, ALayeredPhotoOfSeveralLayersGetsTheNoticeAndNoPreview) {
  const struct {
    const char* name;
    int layers;
    bool notice;
  } cases[] = {{"layers2.qvphoto", 2, true}, {"layers1.qvphoto", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QVExploreKey key = LayeredPhoto(QString::fromLatin1(c.name), c.layers);
    controller().setSelection({key}, true);
    ASSERT_EQ(controller().mostSelectedKey(), key);
    EXPECT_EQ(controller().updatePresetBrowserThumb(), 0);
    EXPECT_EQ(browser->noticeText(), c.notice ? QString::fromLatin1(kLayersNotice) : QString());
    EXPECT_EQ(browser->previewPhotoGuid().isEmpty(), c.notice);
  }
  // A plain photo after the notice: the notice goes with the photo it was for.
  select({2});
  EXPECT_EQ(controller().updatePresetBrowserThumb(), 0);
  EXPECT_TRUE(browser->noticeText().isEmpty());
  EXPECT_EQ(browser->previewPhotoGuid(), guid(2));
}

TEST_F(PresetBrowser, APresetAppliedFromTheBrowserIsOneBrowseStep) {
  StorePreset(QStringLiteral("B-id"), QStringLiteral("Bright"), {HMConstants::currentNDESettingsKey()},
              MakePreset({0.6f, 0.3f, false}));
  select({1, 2});
  const QMap<QString, QByteArray> before = DumpRecords({guid(1), guid(2)});
  browser->listener()->PresetChanged(QStringLiteral("B-id"), 0);
  EXPECT_FLOAT_EQ(ReadSettings(StoredSettings(guid(1))).vibrance, 0.6f);
  EXPECT_FLOAT_EQ(ReadSettings(StoredSettings(guid(2))).vibrance, 0.6f);
  menus()->action(BRMenuView::kEditUndo)->trigger();
  EXPECT_EQ(DumpRecords({guid(1), guid(2)}), before);
  // Leaving the module takes the controller off the browser.
  ASSERT_EQ(controller().deactivate(), 0);
  EXPECT_EQ(browser->listener(), nullptr);
}

}  // namespace
