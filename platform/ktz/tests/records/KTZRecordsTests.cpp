// The plug-in framework's module records: references held by the run information, the preset's
// and transaction's records of their calls, personalities and host kinds.
#include <gtest/gtest.h>

#include <CoreFoundation/CFData.h>

#include "KTZDocContextMap.h"
#include "KTZPluginPersonality.h"
#include "KTZPluginTransaction.h"
#include "KTZPreset.h"
#include "KTZRunInfo.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVPhotoLocation.h"

namespace {

// The caller gets the one reference the location starts with and must Release it.
QVPhotoLocation* NewLocation(const QString& path) { return new QVPhotoLocation(QVExploreKey(), QVQtPath(path), false); }

TEST(KTZRunInfo, StartsEmptyWithBrowseViewUnset) {
  KTZRunInfo run;
  // Unset is -1 here, not 0, so code reading the field must not take zero for unset.
  EXPECT_EQ(run.browseView, -1);
  EXPECT_EQ(run.preset(), nullptr);
  EXPECT_EQ(run.transaction(), nullptr);
  EXPECT_EQ(run.docCtrlr(), nullptr);
  EXPECT_TRUE(run.photos().isEmpty());
  EXPECT_EQ(run.conduitHost, kKTZConduitHostNone);
  EXPECT_EQ(run.settings, nullptr);
}

// The counts are read through the test's own references, which keep the objects alive after the
// run information is gone.
TEST(KTZRunInfo, HoldsOneReferenceOnEachObjectAndDropsItWhenReplacedOrGone) {
  auto* preset = new KTZPreset();
  auto* transaction = new KTZPluginTransaction();
  auto* controller = new QVCoreStackDocCtrlr();
  {
    KTZRunInfo run;
    run.setPreset(preset);
    run.setTransaction(transaction);
    run.setDocCtrlr(controller);
    // One reference from creation and one taken by the setter make 2.
    EXPECT_EQ(preset->RefCount(), 2);
    EXPECT_EQ(transaction->RefCount(), 2);
    EXPECT_EQ(controller->RefCount(), 2);
    // Setting what is held keeps it alive with the count unchanged.
    run.setPreset(preset);
    EXPECT_EQ(preset->RefCount(), 2);
    // Setting null gives the reference up at once, while the run information still lives.
    run.setTransaction(nullptr);
    EXPECT_EQ(run.transaction(), nullptr);
    EXPECT_EQ(transaction->RefCount(), 1);
  }
  // These two were still held when the block ended, so it is the destructor that brought them from
  // 2 to 1.
  EXPECT_EQ(preset->RefCount(), 1);
  EXPECT_EQ(controller->RefCount(), 1);
  preset->Release();
  transaction->Release();
  controller->Release();
}

TEST(KTZRunInfo, PhotosRetainTheirLocationsUntilCleared) {
  QVPhotoLocation* location = NewLocation(QStringLiteral("/photos/a.jpg"));
  {
    KTZRunInfo run;
    // The photo record itself takes no reference; addPhoto does. The same photo added twice is two
    // entries, so the count below is 1 + 2 = 3.
    _KTZRunInfoPhoto photo{true, false, location};
    run.addPhoto(photo);
    run.addPhoto(photo);
    _KTZRunInfoPhoto empty;
    run.addPhoto(empty);  // no location: no reference
    ASSERT_EQ(run.photos().size(), 3);
    EXPECT_TRUE(run.photos().first().target);
    EXPECT_EQ(location->RefCount(), 3);
    run.clearPhotos();
    EXPECT_TRUE(run.photos().isEmpty());
    EXPECT_EQ(location->RefCount(), 1);
    // Added again after the clearing, so that the destructor too has a reference to drop.
    run.addPhoto(photo);
  }
  EXPECT_EQ(location->RefCount(), 1);
  location->Release();
}

TEST(KTZRunInfo, PhotoshopStyleHostsAreTheImageEditors) {
  const struct {
    KTZConduitHost host;
    bool photoshopStyle;
  } cases[] = {{kKTZConduitHostNone, false},       {kKTZConduitHostPhotoshop, true},
               {kKTZConduitHostApplePhotos, true}, {kKTZConduitHostAffinityPhoto, true},
               {kKTZConduitHostCorelPaint, true},  {kKTZConduitHostCaptureOne, false},
               {kKTZConduitHostLightroom, false}};
  // Hosts that must answer false are in the table as well, so a function that said yes to
  // everything would fail.
  for (const auto& c : cases) EXPECT_EQ(KTZRunInfo::isPhotoshopStyleHost(c.host), c.photoshopStyle) << c.host;
}

TEST(KTZPreset, RecordsItsCallsAndAnswersTheSetResults) {
  auto* preset = new KTZPreset();
  const UInt8 bytes[] = {1, 2, 3};
  CFDataRef data = CFDataCreate(nullptr, bytes, 3);
  preset->setInfo(data);
  // Released before info() is read: the preset must not depend on the caller's reference to the
  // data.
  CFRelease(data);
  EXPECT_EQ(preset->info(), QByteArray("\x01\x02\x03", 3));
  EXPECT_EQ(preset->loadExtendedData(true, 16), 0);
  // Sets what the next save answers; the load above answered 0 without being told.
  preset->setSaveResult(1007);
  EXPECT_EQ(preset->saveExtendedData(false, 8), 1007);
  preset->clearExtendedData();
  // Null is allowed: it empties the data and is recorded as a length of 0.
  preset->setInfo(nullptr);
  EXPECT_TRUE(preset->info().isEmpty());
  // Flags are written as 1 or 0, then the size. Only these five calls are recorded; setSaveResult
  // and the reads of info() leave no entry.
  EXPECT_EQ(preset->calls(), QStringList({QStringLiteral("setInfo(3)"), QStringLiteral("loadExtendedData(1,16)"),
                                          QStringLiteral("saveExtendedData(0,8)"), QStringLiteral("clearExtendedData"),
                                          QStringLiteral("setInfo(0)")}));
  preset->Release();
}

TEST(KTZPluginTransaction, StartsWithOneReferenceAndRecordsFilesAndCompletedItems) {
  auto* transaction = new KTZPluginTransaction();
  EXPECT_EQ(transaction->RefCount(), 1);
  transaction->addFiles({QVQtPath(QStringLiteral("/p/a.jpg")), QVQtPath(QStringLiteral("/p/b.jpg"))});
  // A second call appends instead of replacing: 2 + 1 = 3 files, with c.jpg last.
  transaction->addFiles({QVQtPath(QStringLiteral("/p/c.jpg"))});
  transaction->updateItemCompleted(QVQtPath(QStringLiteral("/p/a.jpg")), QVQtPath(QStringLiteral("/p/a.qvphoto")));
  ASSERT_EQ(transaction->files().size(), 3);
  EXPECT_EQ(transaction->files().last().path(), QStringLiteral("/p/c.jpg"));
  ASSERT_EQ(transaction->completed().size(), 1);
  // In a completed pair the source file comes first and the finished file second.
  EXPECT_EQ(transaction->completed().first().second.path(), QStringLiteral("/p/a.qvphoto"));
  transaction->Release();
}

TEST(KTZPluginPersonality, BothConstructorsLeaveTheShortcutUnsetAndTheKeyAtMinusOne) {
  // Checked for both constructors, as each has to set the key itself or share a default.
  KTZPluginPersonality none;
  EXPECT_TRUE(none.moduleID.isEmpty());
  EXPECT_TRUE(none.personalityID.isEmpty());
  EXPECT_EQ(none.shortcutKey, -1);
  KTZPluginPersonality pair(QStringLiteral("module"), QStringLiteral("persona"));
  EXPECT_EQ(pair.moduleID, QStringLiteral("module"));
  EXPECT_EQ(pair.personalityID, QStringLiteral("persona"));
  EXPECT_TRUE(pair.shortcut.isEmpty());
  EXPECT_EQ(pair.shortcutKey, -1);
  EXPECT_TRUE(pair.buttonText.isEmpty());
}

TEST(KTZDocContextMap, KeepsAContextPerPath) {
  // Made with new and given back with Release, because the map is counted by references like the
  // records above.
  auto* contexts = new KTZDocContextMap();
  contexts->insert(QStringLiteral("/p/a.jpg"), 7);
  // The same path again replaces the context: one entry remains, and its value is 8, not 7.
  contexts->insert(QStringLiteral("/p/a.jpg"), 8);
  EXPECT_EQ(contexts->count(), 1);
  EXPECT_EQ(contexts->value(QStringLiteral("/p/a.jpg")).toInt(), 8);
  EXPECT_FALSE(contexts->contains(QStringLiteral("/p/b.jpg")));
  contexts->Release();
}

}  // namespace
