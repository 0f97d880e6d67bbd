// The master opacity command over the document the host's preview shows: the push stores the
// photo's settings once and leaves the opacity shown; undo and redo set "BlendingOptionsOpacity"
// back and forth and store each time; without a blending-options item undo changes nothing and
// redo only stores; without a document nothing is stored.
#include <gtest/gtest.h>

#include "BRUndoCmdMasterOpacity.h"
#include "KTZHostTestBase.h"
#include "KTZUndoStack.h"
#include "QVCoreViewController.h"
#include "SettingsCmdsSupport.h"

using namespace settingscmdstest;

namespace {

// A host whose preview shows a document (or nothing).
class PreviewHost : public KTZHostTestBase {
 public:
  QVCoreViewController* coreViewController() override { return &preview; }
  QVCoreViewController preview;
};

class MasterOpacity : public editdocstest::ServicesTest {
 protected:
  // A document of the photo's frame, with a curves bundle of the opacity (0: no bundle with
  // blending options), shown in the host's preview.
  QVRef<PCStackDocCtrlr> Show(float opacity) {
    QVRef<PCStackDocCtrlr> doc;
    EXPECT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, MakeSettings({0, opacity, false}), doc), 0);
    EXPECT_EQ(host.preview.setDataProvider(doc.get()), 0);
    return doc;
  }
  static float Opacity(PCStackDocCtrlr* doc) {
    QVCoreStackItem* item = BRUndoCmdMasterOpacity::blendingOptionsItem(doc->targetStackCtrlr());
    return item ? item->paramFloat(CFSTR("BlendingOptionsOpacity")) : -1;
  }
  PreviewHost host;
};

TEST_F(MasterOpacity, PushStoresOnceThenUndoAndRedoSetTheOpacity) {
  const QString guid = GuidOf(Photo(QStringLiteral("o.jpg")));
  QVRef<PCStackDocCtrlr> doc = Show(0.8f);
  ASSERT_FLOAT_EQ(Opacity(doc.get()), 0.8f);
  KTZUndoStack history;
  history.pushCommand(new BRUndoCmdMasterOpacity(&host, guid, 0.3f, 0.8f));
  EXPECT_FLOAT_EQ(Opacity(doc.get()), 0.8f) << "the push leaves the value shown";
  EXPECT_FLOAT_EQ(ReadSettings(StoredSettings(guid)).curveOpacity, 0.8f) << "and stores the settings";
  history.undo();
  EXPECT_FLOAT_EQ(Opacity(doc.get()), 0.3f);
  EXPECT_FLOAT_EQ(ReadSettings(StoredSettings(guid)).curveOpacity, 0.3f);
  history.redo();
  EXPECT_FLOAT_EQ(Opacity(doc.get()), 0.8f);
  EXPECT_FLOAT_EQ(ReadSettings(StoredSettings(guid)).curveOpacity, 0.8f);
}

TEST_F(MasterOpacity, WithoutABlendingItemOrADocument) {
  const QString guid = GuidOf(Photo(QStringLiteral("n.jpg")));
  {
    QVRef<PCStackDocCtrlr> doc = Show(0);
    ASSERT_EQ(BRUndoCmdMasterOpacity::blendingOptionsItem(doc->targetStackCtrlr()), nullptr);
    KTZUndoStack history;
    history.pushCommand(new BRUndoCmdMasterOpacity(&host, guid, 0.3f, 0.8f));
    const QByteArray stored = StoredSettings(guid);
    EXPECT_FALSE(stored.isEmpty()) << "redo stores the settings";
    StoreSettings(guid, QByteArray("marker"));
    history.undo();
    EXPECT_EQ(StoredSettings(guid), QByteArray("marker")) << "undo without an item stores nothing";
    history.redo();
    EXPECT_EQ(StoredSettings(guid), stored);
  }
  host.preview.clearDataProvider();
  const QString other = GuidOf(Photo(QStringLiteral("m.jpg")));
  BRUndoCmdMasterOpacity command(&host, other, 0.3f, 0.8f);
  command.redo();
  EXPECT_EQ(command.lastStoreResult(), 1026);
  EXPECT_TRUE(StoredSettings(other).isEmpty());
}

}  // namespace
