// A layer's user snapshots: made, renamed, updated and deleted with their names checked and each
// change told to the listeners; kept in the document's settings archive and read back whole or
// not at all; applied by parts, the preflight naming the parts that differ.
#include <gtest/gtest.h>

#include <vector>

#include "PCStackUserSnapshot.h"
#include "PCStackUserSnapshotMgr.h"
#include "PCUserSnapshotApplyInfo.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackListener.h"
#include "StackModelTestSupport.h"

using namespace stackmodeltest;

namespace {

// Records the snapshot notifications as (kind 0 added, 1 deleted, 2 changed, index).
class SnapshotEventsListener : public QVCoreStackListener {
 public:
  void didAddUserSnapshot(QVCoreStackLayer*, int snapshot) override { events.push_back({0, snapshot}); }
  void didDeleteUserSnapshot(QVCoreStackLayer*, int snapshot) override { events.push_back({1, snapshot}); }
  void didChangeUserSnapshot(QVCoreStackLayer*, int snapshot) override { events.push_back({2, snapshot}); }
  std::vector<std::pair<int, int>> events;
};

QByteArray SnapshotDocArchiveOf(PCStackDocCtrlr* doc) {
  CFDataRef data = nullptr;
  EXPECT_EQ(doc->createArchive(data), 0);
  QVQtCF::Ref<CFDataRef> keep(data);
  return data ? Bytes(data) : QByteArray();
}

float SnapshotTestContrast(PCStackCtrlr* stack) { return RawFilter(stack)->paramFloat(Key("ToneEnhancerContrast")); }

TEST(StackUserSnapshot, MadeRenamedUpdatedAndDeletedWithTheirNamesChecked) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  PCStackUserSnapshotMgr& snapshots = doc->targetLayer()->userSnapshotMgr();
  SnapshotEventsListener listener;
  doc->addListener(&listener);
  RawFilter(stack)->setParamFloat(Key("ToneEnhancerContrast"), 0.5f);
  EXPECT_EQ(doc->makeUserSnapshot(0, QStringLiteral("Warm")), 0);
  EXPECT_EQ(doc->makeUserSnapshot(0, QStringLiteral(" Cool")), 0) << "a leading blank is kept";
  EXPECT_EQ(doc->makeUserSnapshot(0, QStringLiteral("   ")), 1005);
  EXPECT_EQ(doc->makeUserSnapshot(0, QStringLiteral("Warm")), 1005);
  EXPECT_EQ(doc->makeUserSnapshot(3, QStringLiteral("Other")), 1005);
  ASSERT_EQ(snapshots.count(), 2);
  EXPECT_EQ(snapshots.snapshotAtIndex(1)->name(), QStringLiteral(" Cool"));
  PCStackUserSnapshot* warm = snapshots.snapshotWithName(QStringLiteral("Warm"));
  ASSERT_NE(warm, nullptr);
  QVRef<PCStackUserSnapshot> keepWarm = QVRef<PCStackUserSnapshot>::Retain(warm);  // past its deletion

  EXPECT_EQ(doc->renameUserSnapshot(0, warm, QStringLiteral(" Cool")), 1005);
  EXPECT_EQ(doc->renameUserSnapshot(0, warm, QStringLiteral("Warmer")), 0);
  EXPECT_EQ(warm->name(), QStringLiteral("Warmer"));

  RawFilter(stack)->setParamFloat(Key("ToneEnhancerContrast"), 0.1f);
  EXPECT_EQ(doc->updateUserSnapshot(0, warm), 0);
  QVRef<PCStackDocCtrlr> other = MakeDoc();
  ASSERT_EQ(other->targetStackCtrlr()->loadArchive(warm->data()), 0);
  EXPECT_FLOAT_EQ(SnapshotTestContrast(other->targetStackCtrlr()), 0.1f) << "the update holds the settings now";

  EXPECT_EQ(doc->deleteUserSnapshot(0, warm), 0);
  EXPECT_EQ(doc->deleteUserSnapshot(0, warm), 1005);
  EXPECT_EQ(snapshots.count(), 1);
  EXPECT_EQ(listener.events, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {2, 0}, {2, 0}, {1, 0}}));
  doc->removeListener(&listener);
}

TEST(StackUserSnapshot, KeptInTheDocumentsArchiveAndReadBackWholeOrNotAtAll) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  const QByteArray without = SnapshotDocArchiveOf(doc.get());
  EXPECT_FALSE(without.contains("userSnapshots")) << "a document without snapshots writes none";
  RawFilter(doc->targetStackCtrlr())->setParamFloat(Key("ToneEnhancerContrast"), 0.5f);
  ASSERT_EQ(doc->makeUserSnapshot(0, QStringLiteral("A/B: one")), 0);
  ASSERT_EQ(doc->makeUserSnapshot(0, QStringLiteral("Two")), 0);
  const QByteArray with = SnapshotDocArchiveOf(doc.get());

  QVRef<PCStackDocCtrlr> read = MakeDoc();
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(with));
  ASSERT_EQ(read->loadArchive(data.get()), 0);
  const PCStackUserSnapshotMgr& snapshots = read->targetLayer()->userSnapshotMgr();
  ASSERT_EQ(snapshots.count(), 2);
  EXPECT_EQ(snapshots.snapshotAtIndex(0)->name(), QStringLiteral("A/B: one"));
  EXPECT_EQ(SnapshotDocArchiveOf(read.get()), with) << "read and written again, the same bytes";

  // A record without a name: the archive is refused and the document keeps what it had.
  QByteArray broken = with;
  broken.replace("<string>Two</string>", "<string> </string>");
  ASSERT_NE(broken, with);
  QVQtCF::Ref<CFDataRef> brokenData(QVQtCF::createData(broken));
  QVRef<PCStackDocCtrlr> kept = MakeDoc();
  ASSERT_EQ(kept->makeUserSnapshot(0, QStringLiteral("Mine")), 0);
  const QByteArray before = SnapshotDocArchiveOf(kept.get());
  EXPECT_EQ(kept->loadArchive(brokenData.get()), 1005);
  EXPECT_EQ(SnapshotDocArchiveOf(kept.get()), before);

  // Loading an archive without snapshots leaves the layer without any.
  QVQtCF::Ref<CFDataRef> plain(QVQtCF::createData(without));
  ASSERT_EQ(read->loadArchive(plain.get()), 0);
  EXPECT_EQ(read->targetLayer()->userSnapshotMgr().count(), 0);
}

TEST(StackUserSnapshot, AppliedByPartsAfterAPreflightOfWhatDiffers) {
  QVCoreStackCropInfo snapCrop;
  snapCrop.applied = true;
  snapCrop.rect = _QVRectF{10, 20, 300, 200};
  QVCoreStackCropInfo laterCrop;
  laterCrop.applied = true;
  laterCrop.angle = 5.0f;
  laterCrop.rect = _QVRectF{50, 40, 200, 150};
  const struct {
    const char* name;
    PCUserSnapshotApplyInfo info;
    bool snapshotCrop;
    bool snapshotCanvas;
  } cases[] = {
      {"every part", {}, true, true},
      {"the crop kept", {true, true, false, true}, false, true},
      {"the canvas kept", {true, false, true, true}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVRef<PCStackDocCtrlr> doc = MakeDoc(600, 400);
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    RawFilter(stack)->setParamFloat(Key("ToneEnhancerContrast"), 0.5f);
    ASSERT_EQ(stack->setCropInfo(snapCrop), 0);
    ASSERT_EQ(doc->makeUserSnapshot(0, QStringLiteral("Before")), 0);
    PCStackUserSnapshot* snapshot = doc->targetLayer()->userSnapshotMgr().snapshotAtIndex(0);
    RawFilter(stack)->setParamFloat(Key("ToneEnhancerContrast"), 0.1f);
    ASSERT_EQ(stack->setCropInfo(laterCrop), 0);
    ASSERT_EQ(doc->resizeCanvas(_QVRectF{0, 0, 700, 500}, 300.0, 1, false), 0);

    PCUserSnapshotApplyInfo differs;
    ASSERT_EQ(doc->preflightApplyUserSnapshot(0, snapshot, differs), 0);
    EXPECT_FALSE(differs.orientation);
    EXPECT_TRUE(differs.canvas);
    EXPECT_TRUE(differs.crop);
    EXPECT_FALSE(differs.text);

    PCStackUserSnapshot* undoState = nullptr;
    ASSERT_EQ(doc->createSnapshotDocAndLayer(0, undoState), 0);
    QVRef<PCStackUserSnapshot> keepUndo(undoState);
    const QByteArray beforeApply = ArchiveOf(stack);

    ASSERT_EQ(doc->applyUserSnapshot(0, snapshot, c.info), 0);
    EXPECT_FLOAT_EQ(SnapshotTestContrast(stack), 0.5f);
    QVCoreStackCropInfo crop;
    stack->cropInfo(crop);
    EXPECT_TRUE(crop == (c.snapshotCrop ? snapCrop : laterCrop)) << crop.rect.x << " " << crop.angle;
    EXPECT_FLOAT_EQ(doc->canvasRect100().width, c.snapshotCanvas ? 600.0f : 700.0f);

    // The undo state applied whole gives the layer and canvas back.
    ASSERT_EQ(doc->applyUserSnapshot(0, undoState, PCUserSnapshotApplyInfo{}), 0);
    EXPECT_EQ(ArchiveOf(stack), beforeApply);
    EXPECT_FLOAT_EQ(doc->canvasRect100().width, 700.0f);
  }
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCUserSnapshotApplyInfo differs;
  EXPECT_EQ(doc->preflightApplyUserSnapshot(0, nullptr, differs), 1005);
  EXPECT_EQ(doc->applyUserSnapshot(2, nullptr, PCUserSnapshotApplyInfo{}), 1005);
}

}  // namespace
