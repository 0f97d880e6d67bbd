// The model's listeners: each operation's slots arrive on the main thread in the listener's slot
// order, one message per batch of changes; a change of a shown document off the main thread is
// not announced; snapshots of chosen groups come back without touching the others.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <thread>

#include "PCStackDocSnapShot.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackListener.h"
#include "QVCoreStatics.h"
#include "StackModelTestSupport.h"

using namespace stackmodeltest;

namespace {

// Records every slot: its place in the listener's slot order, the thread, and the message's
// change count.
class RecordingListener : public QVCoreStackListener {
 public:
  // One slot call as it arrived. changes is -1 for a slot that came without a message, which keeps
  // it apart from a message that holds no changes.
  struct Call {
    int slot;
    bool mainThread;
    int changes;
  };
  std::vector<Call> calls;

  // The number each override passes to add is its place in the slot order; the expected lists in
  // the tests are written in these numbers.
  void stackModelDidChange(QVCoreStackChangeMsg* m) override { add(0, m); }
  void stackDidChange(bool) override { add(1, nullptr); }
  void aboutToChangeTargetBundle(QVCoreStackBundle*) override { add(2, nullptr); }
  void didChangeTargetBundle(QVCoreStackBundle*) override { add(3, nullptr); }
  void stackDidChangeRetouch() override { add(4, nullptr); }
  void docModelDidChange(QVCoreStackChangeMsg* m) override { add(5, m); }
  void didChangeTargetLayer(QVCoreStackLayer*) override { add(6, nullptr); }
  void docDidChange(bool) override { add(7, nullptr); }

  // Drops the thread and the change count and keeps the slot numbers in order of arrival, so a
  // test can compare a whole sequence at once.
  std::vector<int> order() const {
    std::vector<int> out;
    for (const Call& c : calls) out.push_back(c.slot);
    return out;
  }

 private:
  // The thread is judged at the moment of the call, against the thread the application object
  // lives on, so an application must exist before a slot is recorded. Only the count is taken from
  // the message; the pointer is not kept.
  void add(int slot, QVCoreStackChangeMsg* m) {
    calls.push_back(
        {slot, QThread::currentThread() == QCoreApplication::instance()->thread(), m ? m->numChanges() : -1});
  }
};

// Gives each test its own application object, which the recording listener asks for the main
// thread.
class StackListeners : public ::testing::Test {
 protected:
  // QCoreApplication takes argc by reference and keeps using argc and argv for its whole life.
  // They are declared before app, so they are built before it and destroyed after it.
  int argc = 1;
  char name[16] = "stackmodel";
  char* argv[1] = {name};
  QCoreApplication app{argc, argv};
};

// The rows share one document and must run in this order: the curves bundle inserted by the second
// row becomes the target in the third, and the layer added by the fifth becomes the target in the
// sixth.
TEST_F(StackListeners, EachOperationsSlotsArriveInSlotOrderOnTheMainThread) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  RecordingListener listener;
  doc->addListener(&listener);
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  // The tone bundle's present settings, taken once so that the first row can load them back. The
  // values do not change, yet the reload is expected to be announced.
  QVQtCF::Ref<CFDictionaryRef> settings(tone->createInfo());
  QVCoreStackGroup* effects = nullptr;
  stack->makeEffectsGroup(effects);
  QVCoreStackBundle* curves = nullptr;
  stack->createBundleInstance(PCModel::kBundleCurves, curves);
  // Keeps the test's hold on the new bundle, which two rows use after this point.
  QVRef<QVCoreStackBundle> keep(curves);
  QVRef<PCStackCtrlr> second(new PCStackCtrlr());
  second->configureModel();
  QVRef<QVCoreStackLayer> layer(new QVCoreStackLayer(second.get()));

  struct Case {
    const char* name;
    // The closures capture by reference and run later in the loop, so everything they use has to
    // be declared above the table.
    std::function<void()> run;
    std::vector<int> expected;
  } cases[] = {
      {"a bundle reloaded", [&] { stack->reloadBundle(tone, settings.get()); }, {0, 1}},
      {"a bundle inserted", [&] { stack->insertBundleAtIndex(effects, curves, -1); }, {0, 1}},
      {"the target bundle", [&] { doc->setTargetBundle(curves); }, {2, 3}},
      {"a live step", [&] { stack->stackChanged(false); }, {1}},
      {"a layer added", [&] { doc->addLayer(layer.get(), -1); }, {5}},
      {"the target layer", [&] { doc->setTargetLayer(layer.get()); }, {5, 6}},
      {"the document", [&] { doc->docChanged(true); }, {7}},
      {"the canvas",
       [&] {
         doc->resizeCanvas(_QVRectF{0, 0, 800, 600}, 300, 1, true);
       },
       {5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the setup or the row before has recorded; the listener has been attached since
    // before the groups and bundles were made.
    listener.calls.clear();
    c.run();
    // Compares the full sequence, so a missing slot, one too many or a changed order fails alike.
    // Resizing the canvas, for instance, must give 5 and then 7, once each.
    EXPECT_EQ(listener.order(), c.expected);
    for (const auto& call : listener.calls) EXPECT_TRUE(call.mainThread);
  }
  // The listener is declared after doc and so is destroyed before it; it must be taken off while
  // it still exists.
  doc->removeListener(&listener);
  listener.calls.clear();
  doc->docChanged(true);
  EXPECT_TRUE(listener.calls.empty());
}

TEST_F(StackListeners, OneMessagePerBatchAndNoneOffTheMainThread) {
  QVRef<PCStackDocCtrlr> source = MakeDoc();
  // This stack differs from a new one in three places: the exposure, a curves bundle and a
  // transform bundle. Its archive is the batch loaded below.
  PCStackCtrlr* preset = source->targetStackCtrlr();
  RawFilter(preset)->setParamFloat(Key("ToneEnhancerExposure"), 1.0f);
  QVCoreStackBundle* curves = nullptr;
  preset->makeCurvesBundle(curves);
  QVCoreStackBundle* transform = nullptr;
  preset->makeTransformBundle(transform);
  const QByteArray archive = ArchiveOf(preset);

  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  // Attached once the document is made and before the archive is loaded, so the load is all that
  // it records.
  RecordingListener listener;
  doc->addListener(&listener);
  ASSERT_EQ(LoadArchive(doc->targetStackCtrlr(), archive), 0);
  // The tone and colour bundle changed, two bundles came in: one message of three changes.
  ASSERT_EQ(listener.order(), (std::vector<int>{0, 1}));
  EXPECT_EQ(listener.calls[0].changes, 3);

  // From a worker the shown document changes, but nobody is told there.
  listener.calls.clear();
  // The same call made on the main thread in the test above reaches slot 7. Joining before the
  // check rules out a slot that simply arrives late.
  std::thread worker([&] { doc->docChanged(true); });
  worker.join();
  EXPECT_TRUE(listener.calls.empty());
  doc->removeListener(&listener);
}

// The snapshot holds the develop group at exposure 1.0. Then one change is made inside that group
// and one in the effects group; applying the snapshot must undo the first and leave the second.
TEST_F(StackListeners, ASnapShotOfTheDevelopGroupLeavesTheEffectsGroup) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  // Fetched once and read again after the snapshot is applied, so applying has to load values into
  // this item and not put another in its place.
  QVCoreStackItem* raw = RawFilter(stack);
  raw->setParamFloat(Key("ToneEnhancerExposure"), 1.0f);
  QVCoreStackDocGroupIDs ids;
  ASSERT_EQ(doc->getGroupIDs(0, ids), 0);
  EXPECT_TRUE(ids.contains(QStringLiteral("develop")));
  PCStackDocSnapShot* snapshot = nullptr;
  ASSERT_EQ(doc->createSnapShot(0, {QStringLiteral("develop")}, snapshot), 0);
  QVRef<PCStackDocSnapShot> keep(snapshot);

  raw->setParamFloat(Key("ToneEnhancerExposure"), -2.0f);
  QVCoreStackBundle* curves = nullptr;
  ASSERT_EQ(stack->makeCurvesBundle(curves), 0);
  // Attached after the exposure and the curves bundle have changed, so only applySnapShot is
  // recorded.
  RecordingListener listener;
  doc->addListener(&listener);
  ASSERT_EQ(doc->applySnapShot(0, snapshot), 0);
  EXPECT_FLOAT_EQ(raw->paramFloat(Key("ToneEnhancerExposure")), 1.0f);
  ASSERT_NE(stack->effectsGroup(), nullptr);
  // The one bundle is the curves bundle added after the snapshot was taken. The snapshot was asked
  // for develop alone, so its lack of curves must not remove it.
  EXPECT_EQ(stack->effectsGroup()->numBundles(), 1);
  EXPECT_EQ(listener.order(), (std::vector<int>{0, 1}));
  doc->removeListener(&listener);
}

}  // namespace
