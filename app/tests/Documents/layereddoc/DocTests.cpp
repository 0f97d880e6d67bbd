// The layered document's structure, identity and loading: ids, the removal messages of a load,
// layers added at an index, unique names, display names, the target layer, the default profile
// and loads of documents that carry raw data.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>

#include "DocTestSupport.h"
#include "HMAssetMgr.h"
#include "HMDocEditOptions.h"
#include "HMMainWindow.h"
#include "KTZAssetNames.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "HMDocModelMsg.h"
#include "HMEmitter.h"
#include "QVColorProfile.h"
#include "QVDocRawData.h"
#include "QVExploreKey.h"
#include "QVExploreService.h"
#include "QVQtPath.h"

using namespace layereddoc;

namespace {

// The exact numbers hold only while nothing earlier in the process has made an HMDoc. The first
// document is gone before the second is made, and its id 1 is still not handed out again.
TEST(DocTest, IdsStartAtOneAndAreNeverReused) {
  {
    QVRef<HMDoc> first(new HMDoc());
    EXPECT_EQ(1, first->docID());
  }
  QVRef<HMDoc> second(new HMDoc());
  EXPECT_EQ(2, second->docID());
  EXPECT_TRUE(second->isRoot());
  EXPECT_EQ(HMTreeItem::kTypeDocument, second->type());
  EXPECT_TRUE(second->untitled());
  EXPECT_FALSE(second->markedForClosing);
  EXPECT_EQ(1, second->sourceKind);
}

TEST(DocTest, ALoadOverLayersAnnouncesTheirRemovalAroundIt) {
  QVRef<HMDoc> doc(new HMDoc());
  struct Seen {
    HMDocModelMsgCmd command;
    int count, layersNow;
  };
  std::vector<Seen> seen;
  // The lambda has no context object, so it runs directly inside the emit. That is why
  // layerCount() read in it shows the state at the moment of each message.
  QObject::connect(HMEmitter::getSharedInstance(), &HMEmitter::docModel, [&](const HMDocModelMsg& msg) {
    // The hub is shared by the whole process, so messages of other documents are filtered out by
    // id.
    if (msg.docID() == doc->docID()) seen.push_back({msg.command(), msg.count(), doc->layerCount()});
  });
  QVDocRef three = MakeCoreDoc({"A", "B", "C"});
  ASSERT_EQ(0, doc->loadNativeDoc(three, kHMDocLoadNew, -1, kKTZPreviewerNone, false));
  EXPECT_TRUE(seen.empty());  // into an empty document: nothing to announce
  EXPECT_EQ(3, doc->layerCount());
  EXPECT_FALSE(doc->dirty());

  QVDocRef two = MakeCoreDoc({"D", "E"});
  ASSERT_EQ(0, doc->loadNativeDoc(two, kHMDocLoadNew, -1, kKTZPreviewerNone, false));
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(kHMDocModelLayersWillBeRemoved, seen[0].command);
  EXPECT_EQ(3, seen[0].count);
  // Still 3 layers at the first message: a listener can look at the layers that are about to go.
  // At the second message the count in the message is the only trace of how many there were.
  EXPECT_EQ(3, seen[0].layersNow);
  EXPECT_EQ(kHMDocModelLayersRemoved, seen[1].command);
  EXPECT_EQ(3, seen[1].count);
  EXPECT_EQ(0, seen[1].layersNow);  // removed before the new layers come
  EXPECT_EQ(QStringList({"D", "E"}), Names(*doc.get()));
  EXPECT_EQ(2, QVDocGetLayerCount(doc->nativeDoc()));
  QVDocRelease(three);
  QVDocRelease(two);
  // With a null receiver this cuts every connection to the signal. It has to happen before the
  // test ends, since the lambda refers to the local list and document.
  QObject::disconnect(HMEmitter::getSharedInstance(), &HMEmitter::docModel, nullptr, nullptr);
}

TEST(DocTest, LayersAddedAtAnIndexGetUniqueNamesAndLeaveTheTarget) {
  auto doc = MakeDoc({"Background", "Layer 1"});
  doc->SetTargetLayer(0);
  const int target = doc->targetLayer();
  // The ids of the two kept layers are noted now because their positions change: the load at index
  // 1 pushes "Layer 1" from index 1 to index 4.
  const int keptTop = doc->layerIDAtIndex(0), keptBottom = doc->layerIDAtIndex(1);
  QVDocRef photo = MakeCoreDoc({"Layer 1", "Layer 2", "Sky"});
  ASSERT_EQ(0, doc->loadNativeDoc(photo, kHMDocLoadAddLayers, 1, kKTZPreviewerNone, false));
  QVDocRelease(photo);
  ASSERT_EQ(5, doc->layerCount());
  // The incoming "Layer 1" clashes with the kept one and becomes "Layer 2"; the incoming "Layer 2"
  // then clashes with that and becomes "Layer 3". "Sky" is free and stays. The layers already in
  // the document are not renamed.
  EXPECT_EQ(QStringList({"Background", "Layer 2", "Layer 3", "Sky", "Layer 1"}), Names(*doc.get()));
  EXPECT_EQ(keptTop, doc->layerIDAtIndex(0));
  EXPECT_EQ(keptBottom, doc->layerIDAtIndex(4));
  EXPECT_EQ(target, doc->targetLayer());
  EXPECT_EQ(5, QVDocGetLayerCount(doc->nativeDoc()));
  // Three things must agree at each index after an insertion: the wrapper and the core document's
  // layer are the same pair, the wrapper's parent is this document, and both sides carry one id.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(doc->GetLayer(i)->GetLayerRef(), QVDocGetLayerAtIndex(doc->nativeDoc(), i)) << i;
    EXPECT_EQ(doc.get(), doc->GetLayer(i)->parent()) << i;
    EXPECT_EQ(doc->GetLayer(i)->GetLayerID(), QVLayerGetID(doc->GetLayer(i)->GetLayerRef())) << i;
  }
  // Adding layers counts as an edit, unlike the kHMDocLoadNew load, which leaves the document not
  // dirty.
  EXPECT_TRUE(doc->dirty());
}

// A name is changed only if it is taken. Digits after the last space are the number and the text
// before it the base; the number then goes up to a free one. With "Layer 3" and "Layer 4" present,
// "Layer 3" gives "Layer 5", though 1 and 2 are free. Without such a number, " 1" is appended.
TEST(DocTest, ANewLayerTakesTheNextFreeNumber) {
  const struct {
    QStringList existing;
    QString added, expected;
  } cases[] = {
      {{"Layer 1", "Layer 2"}, "Layer 1", "Layer 3"},
      {{"Sky"}, "Sky", "Sky 1"},
      {{"Background"}, "Background", "Background 1"},
      {{"Layer 3", "Layer 4"}, "Layer 3", "Layer 5"},
      {{"Sky"}, "Ground", "Ground"},
      {{" 5"}, " 5", " 5 1"},  // no text before the space: the whole name is the base
      {{"v2 7"}, "v2 7", "v2 8"},
      {{"a-7"}, "a-7", "a-7 1"},  // no space before the digits
      {{"Layer"}, "", ""},        // an empty name stays empty
  };
  for (const auto& c : cases) {
    // Each row gets a fresh document, so that a layer added for one row cannot take a name in the
    // next.
    auto doc = MakeDoc(c.existing);
    int id = 0;
    // The new layer's id comes back through the last argument, and the name is then looked up by
    // that id, not by position.
    ASSERT_EQ(0, doc->makeNewLayer(c.added, -1, 0, nullptr, nullptr, id)) << c.added.toStdString();
    EXPECT_EQ(c.expected, doc->layerName(id)) << c.added.toStdString();
  }
}

TEST(DocTest, DisplayNamesOfTheFourCases) {
  // An untitled document without a path takes the core name with its extension replaced,
  // "shot.tif" to "shot.psd". Once it has a path the name is passed over for "Untitled.psd". A
  // document that is not untitled shows the core name unchanged.
  const struct {
    const char* name;  // of the core document; null: none
    const char* path;  // null: none
    bool untitled;
    QString expected;
  } cases[] = {
      {nullptr, nullptr, true, "Untitled.psd"},
      {"shot.tif", nullptr, true, "shot.psd"},
      {"shot.tif", "/tmp/shot.tif", true, "Untitled.psd"},
      {"shot.tif", nullptr, false, "shot.tif"},
  };
  for (const auto& c : cases) {
    HMDoc doc;
    QVDocRef core = MakeCoreDoc({"A"});
    doc.setNativeDoc(core);
    // The document keeps its own reference to the core document, which is why nativeDoc() can be
    // used after this release.
    QVDocRelease(core);
    if (c.name) {
      CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, c.name, kCFStringEncodingUTF8);
      QVDocSetName(doc.nativeDoc(), name);
      CFRelease(name);
    }
    if (c.path) doc.setDocPath(QVQtPath(QString::fromUtf8(c.path)));
    doc.setUntitled(c.untitled);
    EXPECT_EQ(c.expected, doc.displayName()) << c.expected.toStdString();
  }
  HMDoc bare;
  EXPECT_EQ("Untitled.psd", bare.displayName());
  // No view shows it: no magnification in its title.
  EXPECT_EQ(QStringLiteral("Untitled.psd 0-bit"), bare.displayNameWithInfo());
  // A document with no core document answers these getters with an empty path and type 0.
  EXPECT_TRUE(bare.docPath().path().isEmpty());
  EXPECT_EQ(0, bare.docType());
  // A raw's title gives the 16 bits it is developed at, not its placeholder's depth.
  HMDoc raw;
  QVDocRef core = MakeCoreDoc({"A"});
  raw.setNativeDoc(core);
  QVDocRelease(core);
  raw.setDocPath(QVQtPath(QStringLiteral("/photos/chart.dng")));
  // The core document here is 8 bits deep, so the 16 cannot have been read from it. Only the end
  // of the title is compared, as the rest is not the point.
  EXPECT_TRUE(raw.displayNameWithInfo().endsWith(QStringLiteral(" 16-bit"))) << raw.displayNameWithInfo().toStdString();
}

// The target is held twice, as a layer id in the document and as a layer reference in the core
// document. Clearing, setting and missing must each reach both, or the two would name different
// layers.
TEST(DocTest, TheTargetFollowsIntoTheCoreDocument) {
  auto doc = MakeDoc({"A", "B", "C"});
  doc->ClearTargetLayer();
  EXPECT_EQ(-1, doc->targetLayer());
  EXPECT_EQ(nullptr, QVDocGetTargetLayer(doc->nativeDoc()));
  // setTargetLayer() takes a layer id, not an index, so the id of the middle layer is fetched
  // first.
  const int id = doc->layerIDAtIndex(1);
  doc->setTargetLayer(id);
  EXPECT_EQ(id, doc->targetLayer());
  EXPECT_EQ(doc->GetLayer(1)->GetLayerRef(), QVDocGetTargetLayer(doc->nativeDoc()));
  doc->setTargetLayer(987654);  // no layer has it: no target
  EXPECT_EQ(-1, doc->targetLayer());
  EXPECT_EQ(nullptr, doc->GetTargetLayer());
  EXPECT_EQ(nullptr, QVDocGetTargetLayer(doc->nativeDoc()));
}

TEST(DocTest, TheIncomingTargetIndexBecomesTheTarget) {
  QVDocRef core = MakeCoreDoc({"A", "B", "C"});
  // The target is set on the core document before the load, and on the last layer, so that a load
  // falling back to the top layer would be noticed. The load has to turn this core layer into the
  // id of the new wrapper.
  QVDocSetTargetLayer(core, QVDocGetLayerAtIndex(core, 2));
  HMDoc doc;
  ASSERT_EQ(0, doc.loadNativeDoc(core, kHMDocLoadNew, -1, kKTZPreviewerNone, false));
  EXPECT_EQ(doc.layerIDAtIndex(2), doc.targetLayer());
  QVDocRelease(core);
}

// Both failures give 1026, and neither leaves a layer behind: the count is still 0 after the
// second one.
TEST(DocTest, LoadingNothingFails) {
  HMDoc doc;
  EXPECT_EQ(1026, doc.loadNativeDoc(nullptr, kHMDocLoadNew, -1, kKTZPreviewerNone, false));
  QVDocRef core = MakeCoreDoc({"A"});
  // Layers to add need a document to add them to.
  EXPECT_EQ(1026, doc.loadNativeDoc(core, kHMDocLoadAddLayers, 0, kKTZPreviewerNone, false));
  QVDocRelease(core);
  EXPECT_EQ(0, doc.layerCount());
}

// No previewer here draws from raw data: both previewers get the layers.
TEST(DocTest, RawDataIsTakenAndBothPreviewersGetTheLayers) {
  for (KTZPreviewer previewer : {kKTZPreviewerMain, kKTZPreviewerNone}) {
    QVDocRef core = MakeCoreDoc({"A", "B"});
    QVDocRawDataRef raw = QVDocRawDataCreate(nullptr);
    ASSERT_NE(nullptr, raw);
    ASSERT_EQ(0, QVDocSetRawData(core, raw));
    HMDoc doc;
    ASSERT_EQ(0, doc.loadNativeDoc(core, kHMDocLoadNew, -1, previewer, false)) << previewer;
    // The pointers are compared: the document hands out the very raw data object that was set on
    // the core document, not a copy of it.
    EXPECT_EQ(raw, doc.rawData());
    EXPECT_FALSE(doc.stagedForGPU());
    EXPECT_EQ(2, doc.layerCount()) << previewer;
    // The test's own references go while the document is still alive; the document itself is
    // destroyed at the end of each pass.
    QVDocRawDataRelease(raw);
    QVDocRelease(core);
  }
}

TEST(DocTest, AWorkingSpaceThatCannotBeMadeGivesSRGB) {
  QVDocRef core = MakeCoreDoc({"A"});
  // The profile is cleared and the clearing checked first, so that a profile found afterwards can
  // only come from the call.
  QVDocSetColorProfile(core, nullptr);
  ASSERT_EQ(nullptr, QVDocGetColorProfile(core));
  // A working space name that leads nowhere is no error for the caller: the result is 0 and sRGB
  // is set instead.
  EXPECT_EQ(0, HMDoc::setDefaultColorProfileIfNecessary(core, QStringLiteral("No Such Working Space")));
  QVColorProfileRef profile = QVDocGetColorProfile(core);
  ASSERT_NE(nullptr, profile);
  EXPECT_TRUE(QVColorProfileIsValid(profile));
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  // Two separately made profiles are different objects, so they are compared by display name. The
  // names come from Copy functions and are released here; the document's profile comes from a Get
  // function and is not.
  CFStringRef expected = QVColorProfileGetDisplayNameCopy(srgb), got = QVColorProfileGetDisplayNameCopy(profile);
  EXPECT_EQ(QVQtCF::toQString(expected), QVQtCF::toQString(got));
  CFRelease(expected);
  CFRelease(got);
  QVColorProfileRelease(srgb);
  QVDocRelease(core);
}

TEST(DocTest, DepthIsBroughtToTheDocumentsOnAdding) {
  auto doc = MakeDoc({"A"});
  ASSERT_EQ(8, doc->depth());
  // This overload takes the depth: 16 bits against the 8 of the receiving document. The layer is
  // also smaller than the canvas, 20 by 10 in 64 by 48.
  QVDocRef deep = MakeCoreDoc(QVRectMake(0, 0, 64, 48), {{"Deep", QVRectMake(0, 0, 20, 10)}}, 16);
  ASSERT_EQ(0, doc->loadNativeDoc(deep, kHMDocLoadAddLayers, 0, kKTZPreviewerNone, false));
  QVDocRelease(deep);
  ASSERT_EQ(2, doc->layerCount());
  EXPECT_EQ("Deep", doc->layerName(doc->layerIDAtIndex(0)));
  // The depth is read from the pixels of the layer in the document, so it shows that the image
  // itself was converted to 8 bits.
  EXPECT_EQ(8, QVImageGetDepth(QVLayerGetImage(doc->GetLayer(0)->GetLayerRef())));
}

TEST(DocTest, TheCatalogueAnswersTheGlobalId) {
  HMDoc doc;
  EXPECT_TRUE(doc.exploreGlobalID().isEmpty());  // an invalid key: no look-up
  const QVExploreKey key(QVExploreKey::kOriginCatalogue, 4711);
  // The service is a shared instance, so the answer is planted there for this key; the document
  // finds it through its own key.
  QVExploreService::sharedInstance()->setGuidForKeyForTesting(key, QStringLiteral("guid-4711"));
  doc.setExploreKey(key);
  EXPECT_EQ(QStringLiteral("guid-4711"), doc.exploreGlobalID());
}

TEST(DocTest, CopiesCropAndOneLayersDocument) {
  auto doc = MakeDoc({"A", "B"});
  QVDocRef deep = doc->deepCopy(), shallow = doc->shallowCopy();
  ASSERT_NE(nullptr, deep);
  ASSERT_NE(nullptr, shallow);
  EXPECT_EQ(2, QVDocGetLayerCount(deep));
  // A deep copy has layer objects of its own, so its first layer must differ from the one the
  // document wraps.
  EXPECT_NE(QVDocGetLayerAtIndex(deep, 0), doc->GetLayer(0)->GetLayerRef());
  QVDocRelease(deep);
  QVDocRelease(shallow);

  QVDocRef single = nullptr;
  ASSERT_EQ(0, doc->createDocWithLayerIndex(1, single));
  ASSERT_EQ(1, QVDocGetLayerCount(single));
  EXPECT_EQ(QStringLiteral("B"), QVQtCF::toQString(QVLayerGetName(QVDocGetLayerAtIndex(single, 0))));
  QVDocRelease(single);
  // Index 7 is out of range for two layers. The variable still holds the address of the document
  // released above, so the null below shows that the failing call resets its output.
  EXPECT_NE(0, doc->createDocWithLayerIndex(7, single));
  EXPECT_EQ(nullptr, single);

  // A null source is refused with -1, while a document without a core document is accepted as a
  // source and gives 0.
  EXPECT_EQ(-1, doc->setMetadata(nullptr));
  HMDoc empty;
  EXPECT_EQ(0, doc->setMetadata(&empty));

  // The canvas starts at 64 by 48, the default bounds of MakeDoc, and takes the size of the crop
  // rectangle.
  ASSERT_EQ(0, doc->cropImage(QVRectMake(0, 0, 32, 16)));
  EXPECT_EQ(32, doc->GetCanvasSize().width);
  EXPECT_EQ(16, doc->GetCanvasSize().height);
  // Without a core document there is nothing to crop, and the code is the same 1026 as for a load
  // of nothing.
  EXPECT_EQ(1026, empty.cropImage(QVRectMake(0, 0, 1, 1)));
}

}  // namespace

namespace {

// A picture of the factory extras whose category has translated names is taken in under its
// translated name: a copy gets the name and its layer too, an added layer only the layer's name,
// the original nothing; pictures outside a translated category keep theirs.
TEST(DocTest, ExtrasPicturesTakeTheirTranslatedNames) {
  // Only "Borders" gets a table. "Textures" has a file of the same name below, so the last row
  // shows that the folder decides, not the file name.
  KTZAssetNames::instance()->registerCategory("Borders", {{"Frame", "Rahmen"}});
  const QVQtPath extras = HMAssetMgr::sharedInstance()->extrasPath(false);
  ASSERT_FALSE(extras.isEmpty());
  ASSERT_TRUE(QDir().mkpath(extras.path() + "/Borders") && QDir().mkpath(extras.path() + "/Textures"));
  for (const char* name : {"/Borders/Frame.png", "/Textures/Frame.png"}) {
    QFile file(extras.path() + name);
    // Opening for writing is enough to create the file; both stay empty, as only their paths are
    // used.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString copies = qEnvironmentVariable("ZELK_HOME") + "/copies";
  // Action 0 is the copy and changes layer name and path, action 2 is the added layer and changes
  // the layer name, action 1 is the original and changes nothing. A changed path is the copy
  // folder, the translated name and the old extension: "Frame.png" becomes "Rahmen.png" in it.
  struct Row {
    const char* file;
    int action;
    const char* layer;  // the target layer's name after
    QString path;       // the path after (empty: unchanged)
  } rows[] = {{"/Borders/Frame.png", 0, "Rahmen", copies + "/Rahmen.png"},
              {"/Borders/Frame.png", 2, "Rahmen", QString()},
              {"/Borders/Frame.png", 1, "A", QString()},
              {"/Textures/Frame.png", 0, "A", QString()}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.file) + " action " + std::to_string(row.action));
    QVDocRef core = layereddoc::MakeCoreDoc(QStringList{"A"}, {0, 0, 8, 8});
    // The translated name goes to the target layer, so the core document needs one before the
    // call.
    QVDocSetTargetLayer(core, QVDocGetLayerAtIndex(core, 0));
    HMDocEditOptions options;
    options.action = row.action;
    options.copyFolder = QVQtPath(copies, true);
    // The path is both input and output: it starts as the extras file and is replaced in the call
    // for a copy, hence the saved value for the rows that must leave it.
    QVQtPath path(extras.path() + row.file);
    const QVQtPath before = path;
    HMMainWindow::handleExtrasFilenameTranslation(core, options, path);
    EXPECT_EQ(QVQtCF::toQString(QVLayerGetName(QVDocGetTargetLayer(core))), QString::fromLatin1(row.layer));
    EXPECT_EQ(path.path(), row.path.isEmpty() ? before.path() : row.path);
    if (!row.path.isEmpty()) {
      // For a copy the core document's own path has to move along with the caller's; the null
      // check comes first because the next line reads the URL.
      ASSERT_NE(QVDocGetPath(core), nullptr);
      EXPECT_EQ(QVQtPathUtils::pathFromURL(QVDocGetPath(core)), row.path);
    }
    QVDocRelease(core);
  }
  // The names live in a shared instance, so the table is emptied for the tests that follow.
  KTZAssetNames::instance()->clear();
}

}  // namespace
