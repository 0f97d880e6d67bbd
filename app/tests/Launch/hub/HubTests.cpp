// The signal hub: every signal in declaration order, each emit method raising exactly its
// own signal with its arguments, the two layer announcements, delivery to a queued receiver
// on another thread, and no connection left once the hub is gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "HMDoc.h"
#include "HMEmitter.h"

namespace {

// Checks HMEmitter from three sides: its declared signals against a fixed list, its emit methods
// against spies on every signal, and its connections across threads and after destruction. The
// application object is created once on first use and never deleted; its argument count and array
// are static because Qt keeps referring to them. The emit table pairs a call with a check of the
// recorded arguments, and each row runs on a hub of its own. For the thread test, a receiver
// records under a lock what reaches it, and the test waits for the number of deliveries before it
// reads them.
QCoreApplication* App() {
  static int argc = 1;
  static char name[] = "app_hub_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return app;
}

class HubTest : public ::testing::Test {
 protected:
  // Queued delivery and processEvents need an application object, so it is made before each test
  // body; after the first time this does nothing.
  void SetUp() override { App(); }
};

// The position counts as well as the name: entry i is compared with the hub's own method number i.
// A signal added, removed, renamed or moved in the hub needs the same change here.
const char* const kSignals[] = {"imagesReady",
                                "browseSelectionChanged",
                                "targetLayerChanged",
                                "layersChanged",
                                "layerMoved",
                                "docAdded",
                                "docWillBeRemoved",
                                "targetDocumentChanged",
                                "docUpdate",
                                "docModel",
                                "layersSelectionChanged",
                                "previewBackgroundColorChanged",
                                "scrollingControlsOptionChanged",
                                "compatibilityModeChanged",
                                "colorProfileChanged",
                                "showHideMaskChanged",
                                "showMaskModeChanged",
                                "zoomFillRectChanged",
                                "zoomStopChanged",
                                "refresh",
                                "transformFinished",
                                "transformChanged",
                                "transformGripperChangedSize",
                                "showToolbarCommitWidget",
                                "hideToolbarCommitWidget",
                                "warnOfMultipleSelections",
                                "warnOfMaxMaskBugs",
                                "resetMask",
                                "brushFeatherChanged",
                                "wacomSettingsChanged",
                                "brushSizeChanged",
                                "brushOpacityChanged",
                                "brushModeChanged",
                                "smartBrushEnableChangedSignal",
                                "incrementBlendMode",
                                "decrementBlendMode",
                                "layerOpacityChanging",
                                "layerOpacityChanged",
                                "maskOpacityChanging",
                                "maskOpacityChanged",
                                "deleteLayers",
                                "displayModeChanged",
                                "browseDovraMaskBackgrounds",
                                "updateEditMenu",
                                "redEyeThresholdChanged",
                                "redEyeBrightnessChanged",
                                "navInfoChanged",
                                "imagingSceneChanged",
                                "documentReadyForEditing",
                                "documentConduitCancel",
                                "foldersPreferencesChanged",
                                "browseTabPreferenceChangedSignal",
                                "browseShowFolderPreviewsPrefsChanged",
                                "groupRawPlusJpgPreferenceChangedSignal",
                                "leftSidePanelExpanded",
                                "rightSidePanelExpanded"};

TEST_F(HubTest, DeclaresTheSignalsInOrder) {
  const QMetaObject* meta = &HMEmitter::staticMetaObject;
  // methodOffset leaves out what is inherited from QObject, such as destroyed. Equal counts also
  // mean that the hub declares no slots or invokable methods, and no signal with default
  // arguments, which would add a further entry. The loop relies on this match for its indexes.
  ASSERT_EQ(meta->methodCount() - meta->methodOffset(), int(std::size(kSignals)));
  for (int i = 0; i < int(std::size(kSignals)); ++i) {
    QMetaMethod method = meta->method(meta->methodOffset() + i);
    EXPECT_EQ(method.methodType(), QMetaMethod::Signal) << kSignals[i];
    EXPECT_EQ(method.name().toStdString(), kSignals[i]) << "signal " << i + 1;
  }
}

TEST_F(HubTest, SharedInstanceIsOneHubWithoutParent) {
  HMEmitter* hub = HMEmitter::getSharedInstance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(HMEmitter::getSharedInstance(), hub);
  // Without a parent no other QObject deletes the hub as its child.
  EXPECT_EQ(hub->parent(), nullptr);
}

// Watches every signal of a hub.
struct AllSpies {
  // Attaches one spy to each method the hub class itself declares. A spy can only watch a signal,
  // which holds here as long as the declaration test passes.
  explicit AllSpies(HMEmitter* hub) {
    const QMetaObject* meta = hub->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
      spies.push_back(std::make_unique<QSignalSpy>(hub, meta->method(i)));
  }
  // Finds a spy by the name in front of the signature, as in "brushSizeChanged(int)". The added
  // bracket makes the whole name count, so a name that merely begins the same way does not match.
  QSignalSpy& Of(const char* name) {
    for (auto& spy : spies)
      if (spy->signal().startsWith(QByteArray(name) + '(')) return *spy;
    ADD_FAILURE() << "no signal " << name;
    // A reference has to be returned even for an unknown name. The failure is already recorded, so
    // the first spy only lets the test run on to its end.
    return *spies.front();
  }
  // Adds up the emissions of all signals, which is how a test notices a signal it did not ask for.
  int Total() const {
    int total = 0;
    for (auto& spy : spies) total += int(spy->count());
    return total;
  }
  // Held by pointer because a QSignalSpy is a QObject and can be neither copied nor moved into the
  // vector.
  std::vector<std::unique_ptr<QSignalSpy>> spies;
};

// One row of the emit table. The method text only labels failures; the call itself is in raise,
// and the signal text selects the spy whose arguments go to check.
struct EmitCase {
  const char* method;
  const char* signal;
  // Takes the hub as a parameter so that the rows can be built before any hub exists.
  std::function<void(HMEmitter&)> raise;
  // Checks the one emission's arguments.
  std::function<void(const QList<QVariant>&)> check;
};

void NoArguments(const QList<QVariant>& args) { EXPECT_TRUE(args.isEmpty()); }
// Returns a check that holds its own copy of the expected numbers, since it runs long after this
// call has ended. The size is asserted first so that no index goes past the end. Ints({-4}) passes
// for exactly one argument that reads as -4.
std::function<void(const QList<QVariant>&)> Ints(QList<int> expected) {
  return [expected](const QList<QVariant>& args) {
    ASSERT_EQ(args.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(args[i].toInt(), expected[i]);
  };
}
std::function<void(const QList<QVariant>&)> Bool(bool expected) {
  return [expected](const QList<QVariant>& args) {
    ASSERT_EQ(args.size(), 1);
    EXPECT_EQ(args[0].toBool(), expected);
  };
}
// Compares the stored type before the value, because value<T>() gives a default-made T when the
// types do not fit, and that could equal the expected value by chance. The comparison sits inside
// EXPECT_TRUE, so T needs only an equality operator.
template <typename T>
std::function<void(const QList<QVariant>&)> One(T expected) {
  return [expected](const QList<QVariant>& args) {
    ASSERT_EQ(args.size(), 1);
    ASSERT_EQ(args[0].metaType(), QMetaType::fromType<T>());
    EXPECT_TRUE(args[0].value<T>() == expected);
  };
}

TEST_F(HubTest, EachEmitMethodRaisesItsOwnSignalOnceWithItsArguments) {
  HMDoc doc;
  HMUpdateMsg update;
  // Document 7, first 2 and count 3 are all different, so swapped fields would show up in the
  // check.
  HMDocModelMsg model(kHMDocModelLayersRemoved, 7, 2, 0, 3);
  // Made-up addresses that are only passed through and compared. No object lies behind them, so
  // nothing connected in this test may follow these pointers.
  auto* profile = reinterpret_cast<__QVColorProfile*>(uintptr_t(0x1000));
  auto* core = reinterpret_cast<__QVDoc*>(uintptr_t(0x2000));
  // Seven different values, so that a shifted or shortened copy shows: translationX must come back
  // as 1 and angle as 7.
  QVOrientation ori{1, 2, 3, 4, 5, 6, 7};

  // Rows that capture by reference use the locals above, so the table must not leave this
  // function.
  const EmitCase cases[] = {
      {"emitImagesReady", "imagesReady", [](HMEmitter& h) { h.emitImagesReady(); }, NoArguments},
      {"emitBrowseSelectionChanged", "browseSelectionChanged", [](HMEmitter& h) { h.emitBrowseSelectionChanged(); },
       NoArguments},
      {"emitDocAdded", "docAdded", [](HMEmitter& h) { h.emitDocAdded(11); }, Ints({11})},
      {"emitDocWillBeRemoved", "docWillBeRemoved", [](HMEmitter& h) { h.emitDocWillBeRemoved(-4); }, Ints({-4})},
      {"emitTargetDocumentChanged", "targetDocumentChanged", [&](HMEmitter& h) { h.emitTargetDocumentChanged(&doc); },
       One<HMDoc*>(&doc)},
      {"emitDocUpdate", "docUpdate", [&](HMEmitter& h) { h.emitDocUpdate(update); },
       [](const QList<QVariant>& args) {
         ASSERT_EQ(args.size(), 1);
         // Only the type is checked here; the content of the update message is not compared.
         EXPECT_EQ(args[0].metaType(), QMetaType::fromType<HMUpdateMsg>());
       }},
      {"emitDocModelMsg", "docModel", [&](HMEmitter& h) { h.emitDocModelMsg(model); },
       [](const QList<QVariant>& args) {
         ASSERT_EQ(args.size(), 1);
         HMDocModelMsg got = args[0].value<HMDocModelMsg>();
         EXPECT_EQ(got.command(), kHMDocModelLayersRemoved);
         EXPECT_EQ(got.docID(), 7);
         EXPECT_EQ(got.first(), 2);
         EXPECT_EQ(got.count(), 3);
       }},
      {"emitPreviewBackgroundColorChanged", "previewBackgroundColorChanged",
       [](HMEmitter& h) { h.emitPreviewBackgroundColorChanged(QColor(10, 20, 30)); }, One<QColor>(QColor(10, 20, 30))},
      {"emitScrollingControlsOptionChanged", "scrollingControlsOptionChanged",
       [](HMEmitter& h) { h.emitScrollingControlsOptionChanged(kHMScrollingBrushSize); },
       One<HMScrollingControlsOption>(kHMScrollingBrushSize)},
      {"emitCompatibilityModeChanged", "compatibilityModeChanged",
       [](HMEmitter& h) { h.emitCompatibilityModeChanged(true); }, Bool(true)},
      {"emitColorProfileChanged", "colorProfileChanged", [&](HMEmitter& h) { h.emitColorProfileChanged(profile); },
       One<QVColorProfileRef>(profile)},
      {"emitShowHideMaskChanged", "showHideMaskChanged", [](HMEmitter& h) { h.emitShowHideMaskChanged(false); },
       Bool(false)},
      {"emitShowMaskModeChanged", "showMaskModeChanged",
       [](HMEmitter& h) { h.emitShowMaskModeChanged(kQVPreviewContentRedOverlay, QVPreviewDisplayModeFacet(16)); },
       [](const QList<QVariant>& args) {
         // The order of the two arguments is checked too, as each is read back as its own type.
         ASSERT_EQ(args.size(), 2);
         EXPECT_EQ(args[0].value<QVPreviewContentMode>(), kQVPreviewContentRedOverlay);
         EXPECT_EQ(args[1].value<QVPreviewDisplayModeFacet>(), QVPreviewDisplayModeFacet(16));
       }},
      {"emitTransformFinished", "transformFinished", [](HMEmitter& h) { h.emitTransformFinished(5); }, Ints({5})},
      {"emitTransformChanged", "transformChanged", [&](HMEmitter& h) { h.emitTransformChanged(ori); },
       [](const QList<QVariant>& args) {
         ASSERT_EQ(args.size(), 1);
         QVOrientation got = args[0].value<QVOrientation>();
         EXPECT_EQ(got.translationX, 1);
         EXPECT_EQ(got.angle, 7);
       }},
      {"emitTransformGripperChangedSize", "transformGripperChangedSize",
       [](HMEmitter& h) { h.emitTransformGripperChangedSize(); }, NoArguments},
      {"emitShowToolbarCommitWidget", "showToolbarCommitWidget", [](HMEmitter& h) { h.emitShowToolbarCommitWidget(); },
       NoArguments},
      {"emitHideToolbarCommitWidget", "hideToolbarCommitWidget", [](HMEmitter& h) { h.emitHideToolbarCommitWidget(); },
       NoArguments},
      {"emitWarnOfMultipleSelections", "warnOfMultipleSelections",
       [](HMEmitter& h) { h.emitWarnOfMultipleSelections(); }, NoArguments},
      {"emitWarnOfMaxMaskBugs", "warnOfMaxMaskBugs", [](HMEmitter& h) { h.emitWarnOfMaxMaskBugs(); }, NoArguments},
      {"emitResetMask", "resetMask", [](HMEmitter& h) { h.emitResetMask(); }, NoArguments},
      {"emitBrushFeatherChanged", "brushFeatherChanged", [](HMEmitter& h) { h.emitBrushFeatherChanged(40); },
       Ints({40})},
      {"emitWacomSettingsChanged", "wacomSettingsChanged", [](HMEmitter& h) { h.emitWacomSettingsChanged(); },
       NoArguments},
      {"emitBrushSizeChanged", "brushSizeChanged", [](HMEmitter& h) { h.emitBrushSizeChanged(150); }, Ints({150})},
      {"emitBrushOpacityChanged", "brushOpacityChanged", [](HMEmitter& h) { h.emitBrushOpacityChanged(90); },
       Ints({90})},
      {"emitBrushModeChanged", "brushModeChanged", [](HMEmitter& h) { h.emitBrushModeChanged(kQVBrushModePaintOut); },
       One<QVBrushMode>(kQVBrushModePaintOut)},
      {"emitIncrementBlendMode", "incrementBlendMode", [](HMEmitter& h) { h.emitIncrementBlendMode(); }, NoArguments},
      {"emitDecrementBlendMode", "decrementBlendMode", [](HMEmitter& h) { h.emitDecrementBlendMode(); }, NoArguments},
      {"emitDisplayModeChanged", "displayModeChanged",
       [](HMEmitter& h) { h.emitDisplayModeChanged(kQVPreviewDisplaySingle); },
       One<QVPreviewDisplayMode>(kQVPreviewDisplaySingle)},
      {"emitUpdateEditMenu", "updateEditMenu", [](HMEmitter& h) { h.emitUpdateEditMenu(); }, NoArguments},
      {"emitRedEyeThresholdChanged", "redEyeThresholdChanged", [](HMEmitter& h) { h.emitRedEyeThresholdChanged(33); },
       Ints({33})},
      {"emitRedEyeBrightnessChanged", "redEyeBrightnessChanged",
       [](HMEmitter& h) { h.emitRedEyeBrightnessChanged(66); }, Ints({66})},
      {"emitNavInfoChanged", "navInfoChanged", [&](HMEmitter& h) { h.emitNavInfoChanged(core); }, One<QVDocRef>(core)},
      {"emitImagingSceneChanged", "imagingSceneChanged", [](HMEmitter& h) { h.emitImagingSceneChanged(); },
       NoArguments},
      {"emitDocumentReadyForEditing", "documentReadyForEditing", [](HMEmitter& h) { h.emitDocumentReadyForEditing(); },
       NoArguments},
      {"emitDocumentConduitCancel", "documentConduitCancel", [](HMEmitter& h) { h.emitDocumentConduitCancel(); },
       NoArguments},
      {"emitfoldersPreferencesChanged", "foldersPreferencesChanged",
       [](HMEmitter& h) { h.emitfoldersPreferencesChanged(); }, NoArguments},
      {"emitBrowseTabPreferenceChanged", "browseTabPreferenceChangedSignal",
       [](HMEmitter& h) { h.emitBrowseTabPreferenceChanged(); }, NoArguments},
      {"emitBrowseShowFolderPreviewsPrefsChanged", "browseShowFolderPreviewsPrefsChanged",
       [](HMEmitter& h) { h.emitBrowseShowFolderPreviewsPrefsChanged(); }, NoArguments},
      {"emitGroupRawPlusJpgPreferenceChanged", "groupRawPlusJpgPreferenceChangedSignal",
       [](HMEmitter& h) { h.emitGroupRawPlusJpgPreferenceChanged(); }, NoArguments},
      {"emitLeftSidePanelExpanded", "leftSidePanelExpanded", [](HMEmitter& h) { h.emitLeftSidePanelExpanded(true); },
       Bool(true)},
      {"emitRightSidePanelExpanded", "rightSidePanelExpanded",
       [](HMEmitter& h) { h.emitRightSidePanelExpanded(false); }, Bool(false)},
  };
  // Fixes the number of rows, so one dropped or added by accident fails here; change it together
  // with the table.
  EXPECT_EQ(std::size(cases), 42u);

  for (const EmitCase& c : cases) {
    SCOPED_TRACE(c.method);
    // A new hub and new spies for every row start all counts at zero. The spies are declared after
    // the hub and so are destroyed before it.
    HMEmitter hub;
    AllSpies spies(&hub);
    c.raise(hub);
    // One emission in total, together with one on the named spy below, proves that the right
    // signal was raised and no other.
    EXPECT_EQ(spies.Total(), 1);
    QSignalSpy& spy = spies.Of(c.signal);
    ASSERT_EQ(spy.count(), 1);
    c.check(spy.at(0));
  }
}

TEST_F(HubTest, LayersAddedAnnouncesBeforeAndAfterWithTheFlag) {
  for (bool flag : {false, true}) {
    HMEmitter hub;
    QSignalSpy spy(&hub, &HMEmitter::docModel);
    hub.emitLayersAdded(3, 1, 4, flag);
    // The spy records during the emit call itself, so both messages are there as soon as it
    // returns.
    ASSERT_EQ(spy.count(), 2);
    HMDocModelMsg before = spy.at(0).at(0).value<HMDocModelMsg>();
    HMDocModelMsg after = spy.at(1).at(0).value<HMDocModelMsg>();
    EXPECT_EQ(before.command(), kHMDocModelLayersWillBeAdded);
    // The announcement made beforehand carries false even when the caller passes true; only the
    // second message hands the flag on.
    EXPECT_FALSE(before.flag());
    EXPECT_EQ(after.command(), kHMDocModelLayersAdded);
    EXPECT_EQ(after.flag(), flag);
    // Apart from command and flag the two messages are alike: document 3, first 1 and count 4 as
    // passed, with -1, 0 and an empty identifier list for the rest.
    for (const HMDocModelMsg& m : {before, after}) {
      EXPECT_EQ(m.docID(), 3);
      EXPECT_EQ(m.first(), 1);
      EXPECT_EQ(m.reserved(), -1);
      EXPECT_EQ(m.second(), 0);
      EXPECT_EQ(m.count(), 4);
      EXPECT_TRUE(m.identifiers().isEmpty());
    }
  }
}

TEST_F(HubTest, LayersAddedByIdentifiersAnnouncesOnce) {
  HMEmitter hub;
  QSignalSpy spy(&hub, &HMEmitter::docModel);
  // The list selects the other overload, which sends a single message and no announcement
  // beforehand.
  hub.emitLayersAdded(9, QList<int>{21, 22, 23}, true);
  ASSERT_EQ(spy.count(), 1);
  HMDocModelMsg m = spy.at(0).at(0).value<HMDocModelMsg>();
  EXPECT_EQ(m.command(), kHMDocModelLayersAddedByID);
  EXPECT_EQ(m.docID(), 9);
  EXPECT_EQ(m.first(), 0);
  EXPECT_EQ(m.second(), 0);
  // The count stays 0 although three layers are named: a receiver must take the number from the
  // identifiers. The true passed as last argument does not show up in flag() either.
  EXPECT_EQ(m.count(), 0);
  EXPECT_FALSE(m.flag());
  EXPECT_EQ(m.identifiers(), (QList<int32_t>{21, 22, 23}));
}

// Records, on its own thread, what the hub delivered.
class Receiver : public QObject {
 public:
  // Connected through a member pointer, so it needs no slot declaration. The message is copied
  // because the reference is valid only during the call.
  void OnDocModel(const HMDocModelMsg& msg) {
    Record([&] { models.push_back(msg); });
  }
  void OnMaskMode(QVPreviewContentMode mode, QVPreviewDisplayModeFacet facet) {
    Record([&] {
      maskMode = mode;
      maskFacet = facet;
    });
  }
  // Stores the data, notes the running thread and wakes the waiter, all under one lock. Each
  // delivery adds exactly one thread entry, so the length of that list serves as the delivery
  // count, and whoever sees it grow finds the data already in place.
  void Record(const std::function<void()>& store) {
    std::lock_guard<std::mutex> lock(mutex);
    store();
    threads.push_back(QThread::currentThread());
    changed.notify_all();
  }
  // Returns true once at least that many deliveries were recorded, and false after ten seconds, so
  // a lost signal fails the test instead of hanging it. The condition is tested under the lock,
  // which covers deliveries made before the wait began and wake-ups without cause.
  bool WaitFor(size_t deliveries) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return threads.size() >= deliveries; });
  }

  // Guards the fields below while the worker runs; the test reads them without it only after the
  // worker has ended.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<HMDocModelMsg> models;
  QVPreviewContentMode maskMode{};
  QVPreviewDisplayModeFacet maskFacet{};
  std::vector<QThread*> threads;
};

TEST_F(HubTest, QueuedReceiverOnAnotherThreadGetsTheArguments) {
  HMEmitter hub;
  QThread worker;
  Receiver receiver;
  // Done here, on the thread that still owns the receiver, and possible only because the receiver
  // has no parent. From now on its queued calls run in the worker's event loop.
  receiver.moveToThread(&worker);
  worker.start();
  // A queued connection copies the arguments into an event, so their types must be known to Qt's
  // meta-type system; otherwise nothing would be delivered.
  QObject::connect(&hub, &HMEmitter::docModel, &receiver, &Receiver::OnDocModel, Qt::QueuedConnection);
  QObject::connect(&hub, &HMEmitter::showMaskModeChanged, &receiver, &Receiver::OnMaskMode, Qt::QueuedConnection);

  hub.emitLayersAdded(2, 0, 1, true);
  hub.emitShowMaskModeChanged(kQVPreviewContentGrayscaleMask, QVPreviewDisplayModeFacet(8));
  // Three deliveries are due: two layer messages from the first emit and one mask mode from the
  // second. The result is kept and asserted only after the worker has stopped, since leaving the
  // test earlier would destroy a running QThread, which aborts the program.
  bool delivered = receiver.WaitFor(3);
  worker.quit();
  // Waits until the thread has really ended, so the receiver can then be read without the lock and
  // destroyed from this thread.
  worker.wait();
  ASSERT_TRUE(delivered);

  ASSERT_EQ(receiver.models.size(), 2u);
  // Queued calls to one receiver arrive in the order of the emits, so the announcement must come
  // first.
  EXPECT_EQ(receiver.models[0].command(), kHMDocModelLayersWillBeAdded);
  EXPECT_EQ(receiver.models[1].command(), kHMDocModelLayersAdded);
  EXPECT_TRUE(receiver.models[1].flag());
  EXPECT_EQ(receiver.maskMode, kQVPreviewContentGrayscaleMask);
  EXPECT_EQ(receiver.maskFacet, QVPreviewDisplayModeFacet(8));
  for (QThread* thread : receiver.threads) EXPECT_EQ(thread, &worker);
}

TEST_F(HubTest, DestroyedHubLeavesNoConnection) {
  auto hub = std::make_unique<HMEmitter>();
  int calls = 0;
  QObject receiver;
  // Sender and receiver share a thread, so this connection calls the lambda during the emit
  // itself.
  QMetaObject::Connection direct = QObject::connect(hub.get(), &HMEmitter::imagesReady, &receiver, [&] { ++calls; });
  // docAdded is never emitted here; this connection exists only to show that a queued one is
  // dropped as well. The single call counted below therefore comes from imagesReady.
  QMetaObject::Connection queued = QObject::connect(
      hub.get(), &HMEmitter::docAdded, &receiver, [&](int) { ++calls; }, Qt::QueuedConnection);
  hub->emitImagesReady();
  EXPECT_EQ(calls, 1);
  // A connection handle reads as true while its connection exists. Checking this first gives the
  // false after the reset its meaning.
  ASSERT_TRUE(bool(direct));
  ASSERT_TRUE(bool(queued));

  hub.reset();
  EXPECT_FALSE(bool(direct));
  EXPECT_FALSE(bool(queued));
  // Runs whatever might still be queued for the receiver, so the unchanged count shows that no
  // late call arrives.
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);
}

}  // namespace
