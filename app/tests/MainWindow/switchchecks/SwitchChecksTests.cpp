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

  HostWindowHarness harness;
  QTemporaryDir folder;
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
  HMPluginSwitchInfo resize = To(HMConstants::kQVKTZPluginIDResize);
  ASSERT_NE(resize.plugin, nullptr);
  KTZPluginInfo& description = resize.plugin->info();
  const KTZPluginInfo kept = description;
  description.nonDestructive = false;
  description.worksOnSmartPhotos = false;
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
  description = kept;
}

// The masking-bug limit: its text, its informative text and one OK.
TEST_F(SwitchCheck, MaskingBugWarning) {
  harness.window()->warnUserOfMaxMaskBugs();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.at(0).text, QStringLiteral("The maximum number of Masking Bugs has been reached."));
  EXPECT_TRUE(boxes.at(0).informativeText.startsWith(QStringLiteral("You can use a maximum of six Masking Bugs")));
}

}  // namespace
