// The window's checks before a module that works on the current document becomes current:
// the edit module is never asked about, no document refuses, a document without target layer
// (once made) gets the single-layer warning, the display mode picks the visibility facet.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DocMgrTestSupport.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMLayer.h"
#include "HMMainWindow.h"
#include "HMOpenInfo.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HostWindowHarness.h"
#include "KTZPluginInfo.h"
#include "ZarvoMessageBox.h"

namespace {

using moduletest::HostWindowHarness;

constexpr uint32_t Code(const char (&c)[5]) {
  return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
         uint32_t(uint8_t(c[3]));
}

TEST(SwitchChecks, FacetByDisplayMode) {
  const struct {
    uint32_t mode;
    int facet;
  } rows[] = {{Code("dSBH"), 8}, {Code("dSpH"), 8}, {Code("dSBV"), 16}, {Code("dSpV"), 16}, {Code("dSin"), 1}, {0, 1}};
  for (const auto& row : rows) EXPECT_EQ(HMMainWindow::visibilityFacetForDisplayMode(row.mode), row.facet) << row.mode;
}

class SwitchCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return QStringLiteral("OK");
    });
  }
  void TearDown() override {
    if (fChanged) *fChanged = fKept;
    ZarvoMessageBox::setResponder({});
    docmgrtest::DocMgrRecorder::CloseAll();
  }
  HMPluginSwitchInfo To(const QString& id) {
    HMPluginSwitchInfo info(id);
    info.plugin = HMPluginMgr::sharedInstance()->pluginForID(id);
    return info;
  }
  HMDoc* Open() {
    const QString path = folder.filePath("a.jpg");
    EXPECT_TRUE(docmgrtest::WriteJpeg(path));
    HMOpenInfo request{QVQtPath(path)};
    request.setActionNoUI(1);
    EXPECT_EQ(HMDocMgr::sharedInstance()->loadDocs(request), 1);
    return HMDocMgr::sharedInstance()->current();
  }

  // The resize module made one that works on the document's pixels (not non-destructive) for the
  // test; its description is put back afterwards.
  HMPluginSwitchInfo PixelModule(bool worksOnSmartPhotos) {
    HMPluginSwitchInfo resize = To(HMConstants::kQVKTZPluginIDResize);
    EXPECT_NE(resize.plugin, nullptr);
    if (!resize.plugin) return resize;
    fChanged = &resize.plugin->info();
    fKept = *fChanged;
    fChanged->nonDestructive = false;
    fChanged->worksOnSmartPhotos = worksOnSmartPhotos;
    return resize;
  }

  HostWindowHarness harness;
  QTemporaryDir folder;
  KTZPluginInfo* fChanged = nullptr;
  KTZPluginInfo fKept;
  QList<ZarvoMessageBoxRecord> boxes;
};

// The edit module skips the checks: allowed with no document and nothing asked.
TEST_F(SwitchCheck, EditModuleNeverAsks) {
  HMPluginSwitchInfo edit = To(HMConstants::kQVKTZPluginIDProcess);
  ASSERT_NE(edit.plugin, nullptr);
  EXPECT_TRUE(harness.window()->shouldSwitchToPlugin(edit));
  EXPECT_TRUE(boxes.isEmpty());
}

// Any other module needs a document; one without a target layer passes while its creation
// mark is set, and gets the single-layer warning once it is clear.
TEST_F(SwitchCheck, DocumentAndTargetLayer) {
  HMPluginSwitchInfo resize = To(HMConstants::kQVKTZPluginIDResize);
  ASSERT_NE(resize.plugin, nullptr);
  EXPECT_FALSE(harness.window()->shouldSwitchToPlugin(resize));
  EXPECT_TRUE(boxes.isEmpty());

  HMDoc* doc = Open();
  ASSERT_NE(doc, nullptr);
  doc->ClearTargetLayer();
  EXPECT_TRUE(doc->creationMark);
  EXPECT_TRUE(harness.window()->shouldSwitchToPlugin(resize));
  EXPECT_TRUE(boxes.isEmpty());

  doc->creationMark = false;
  EXPECT_FALSE(harness.window()->shouldSwitchToPlugin(resize));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.at(0).text, QStringLiteral("The selected tool functions on single layers only.  Make sure you have "
                                             "only one layer selected and try again."));
}

// A module that works on the document's pixels and not on smart photos: a document with a smart
// layer is simplified first when the user agrees ("Simplify"), and nothing switches on Cancel.
TEST_F(SwitchCheck, SmartLayersAreSimplifiedOnlyWhenTheUserAgrees) {
  HMPluginSwitchInfo resize = PixelModule(false);
  ASSERT_NE(resize.plugin, nullptr);
  HMDoc* doc = Open();
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->GetTargetLayer(), nullptr);
  ASSERT_EQ(doc->GetTargetLayer()->makeSmart(), 0);
  ASSERT_TRUE(doc->hasSmartLayers());
  for (const QString& answer : {QStringLiteral("Cancel"), QStringLiteral("Simplify")}) {
    boxes.clear();
    ZarvoMessageBox::setResponder([this, answer](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return answer;
    });
    const bool switched = harness.window()->shouldSwitchToPlugin(resize);
    ASSERT_EQ(boxes.size(), 1) << answer.toStdString();
    EXPECT_EQ(boxes.at(0).text, QStringLiteral("Simplify Smart Photo?"));
    EXPECT_TRUE(boxes.at(0).buttons.contains(QStringLiteral("Simplify"))) << boxes.at(0).buttons.join(' ').toStdString();
    EXPECT_EQ(switched, answer == QStringLiteral("Simplify"));
    EXPECT_EQ(doc->hasSmartLayers(), answer == QStringLiteral("Cancel")) << answer.toStdString();
  }
}

// Run from the layers module, a module that works on the pixels needs the target layer visible
// (tested in the facet of the display mode; a layer here keeps one visibility for every facet, and
// the facet of each mode is FacetByDisplayMode's): hidden refuses with the warning in the 'dSBV'
// mode as in the plain one, visible switches.
TEST_F(SwitchCheck, AHiddenTargetLayerRefusesTheModule) {
  // The build has no layers module: the edit module's placeholder stands in for it, under its id.
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  HMDoc* doc = Open();
  ASSERT_NE(doc, nullptr);
  HMLayer* layer = doc->GetTargetLayer();
  ASSERT_NE(layer, nullptr);
  KTZPluginInfo& active = HMPluginMgr::sharedInstance()->curPlugin()->info();
  struct Restore {
    KTZPluginInfo& info;
    const QString id;
    ~Restore() { info.pluginID = id; }
  } restore{active, active.pluginID};
  active.pluginID = HMConstants::kQVKTZPluginIDDovraLayers;
  HMPluginSwitchInfo resize = PixelModule(true);
  ASSERT_NE(resize.plugin, nullptr);
  const struct {
    const char* what;
    uint32_t mode;
    bool hidden;
    bool switches;
  } rows[] = {{"hidden, 'dSBV' mode", Code("dSBV"), true, false},
              {"hidden, plain mode", Code("dSin"), true, false},
              {"visible, 'dSBV' mode", Code("dSBV"), false, true}};
  for (const auto& row : rows) {
    boxes.clear();
    layer->SetIsVisible(!row.hidden, QVPreviewDisplayModeFacet(-1), false);
    ASSERT_EQ(layer->IsVisible(QVPreviewDisplayModeFacet(16)), !row.hidden) << row.what;
    harness.window()->setDisplayMode(QVPreviewDisplayMode(row.mode), false);
    ASSERT_EQ(harness.window()->displayModeCode(), row.mode) << row.what;
    EXPECT_EQ(harness.window()->shouldSwitchToPlugin(resize), row.switches) << row.what;
    if (row.switches) {
      EXPECT_TRUE(boxes.isEmpty()) << row.what;
    } else {
      ASSERT_EQ(boxes.size(), 1) << row.what;
      EXPECT_EQ(boxes.at(0).text, QStringLiteral("The plugin can not be run because the selected layer is not visible."));
    }
  }
}

// The masking-bug limit: its text, its informative text and one OK.
TEST_F(SwitchCheck, MaskingBugWarning) {
  harness.window()->warnUserOfMaxMaskBugs();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.at(0).text, QStringLiteral("The maximum number of Masking Bugs has been reached."));
  EXPECT_TRUE(boxes.at(0).informativeText.startsWith(QStringLiteral("You can use a maximum of six Masking Bugs")));
}

}  // namespace
