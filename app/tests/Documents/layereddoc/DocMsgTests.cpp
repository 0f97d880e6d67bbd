// Document messages: the model message's fields and copies, the opened-document message's
// references, the hub's two announcements of added layers, and the merge thread's round trip
// through the progress.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "HMDocEmitter.h"
#include "HMDocMergeThread.h"
#include "HMDocModelMsg.h"
#include "HMDocMsg.h"
#include "HMEmitter.h"
#include "QVDoc.h"
#include "QVGeometry.h"
#include "QVPhotoLocation.h"

namespace {

// The default message carries -1 in reserved and zeros elsewhere. In the five-argument form the
// document id comes second and the count last, which is how 4 and 2 are read back below.
TEST(DocMsgTest, AModelMessageStartsEmptyAndCopiesWhole) {
  HMDocModelMsg fresh;
  EXPECT_EQ(-1, fresh.reserved());
  EXPECT_EQ(0, static_cast<int>(fresh.command()));
  EXPECT_EQ(0, fresh.count());
  EXPECT_FALSE(fresh.flag());

  HMDocModelMsg byID(kHMDocModelLayersAddedByID, 4, 0, 0, 0);
  byID.setIdentifiers({3, 9, 12});
  HMDocModelMsg added(kHMDocModelLayersAdded, 4, 1, 0, 2);
  added.setFlag(true);
  // Both copies are taken before init() reuses the source, so they have to carry the identifiers
  // and the flag on their own.
  const HMDocModelMsg byIDCopy(byID), addedCopy(added);
  EXPECT_EQ(QList<int32_t>({3, 9, 12}), byIDCopy.identifiers());
  EXPECT_TRUE(addedCopy.flag());
  EXPECT_EQ(2, addedCopy.count());

  // init() makes a used message new again: the flag set above has to fall back to false and
  // reserved to -1, or they would travel with the next command.
  added.init(kHMDocModelLayersRemoved, 5, 0, 0, 3);
  EXPECT_FALSE(added.flag());
  EXPECT_EQ(-1, added.reserved());
  EXPECT_EQ(5, added.docID());
}

TEST(DocMsgTest, TheHubAnnouncesAddedLayersTwice) {
  HMEmitter hub;
  // The spy has to exist before the emit, as it records nothing that was sent earlier. In the
  // reads below the first at() picks the emission and the second its argument.
  QSignalSpy spy(&hub, &HMEmitter::docModel);
  hub.emitLayersAdded(6, 1, 3, true);
  ASSERT_EQ(2, spy.count());
  const auto before = spy.at(0).at(0).value<HMDocModelMsg>();
  const auto after = spy.at(1).at(0).value<HMDocModelMsg>();
  EXPECT_EQ(kHMDocModelLayersWillBeAdded, before.command());
  EXPECT_EQ(kHMDocModelLayersAdded, after.command());
  EXPECT_EQ(3, after.count());
  EXPECT_TRUE(after.flag());
}

TEST(DocMsgTest, EveryCopyOfAnOpenedDocumentHoldsItsOwnReferences) {
  QVDocRef doc = QVDocCreateWithParams(QVRectMake(0, 0, 10, 10), kQVColorSpaceRGB, 8, 3, 1, 72.0, 72.0);
  ASSERT_NE(nullptr, doc);
  auto* location = new QVPhotoLocation(QVExploreKey(), QVQtPath(QStringLiteral("/tmp/a.psd")), false);
  auto msg = std::make_unique<HMDocMsg>();
  msg->setDoc(doc);
  msg->setInfo(location);
  msg->setStatus(1059);
  msg->setProfileConverted(true);
  // The message took its own reference in setInfo(), so the creator's can go here.
  location->Release();
  QVDocRelease(doc);  // the message holds the document now

  // The copy is made while the first message lives; after the reset only the copy's references are
  // left to keep the document and the location alive.
  auto copy = std::make_unique<HMDocMsg>(*msg);
  msg.reset();
  EXPECT_EQ(doc, copy->doc());
  EXPECT_EQ(10, QVDocGetBounds(copy->doc()).width);  // still alive: the copy's reference
  EXPECT_EQ(1059, copy->status());
  EXPECT_TRUE(copy->profileConverted());
  EXPECT_EQ("/tmp/a.psd", copy->info()->path().path());

  // The space matters: a file URL holds it as %20, and path() has to give it back decoded.
  CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, CFSTR("/tmp/b c.tif"), kCFURLPOSIXPathStyle, false);
  copy->setPath(url);
  CFRelease(url);
  EXPECT_EQ("/tmp/b c.tif", copy->path().path());
  // The variant stores a copy of the message, so it still yields the document after the message it
  // was made from is destroyed.
  const QVariant carried = QVariant::fromValue(*copy);
  copy.reset();
  EXPECT_EQ(doc, carried.value<HMDocMsg>().doc());
}

TEST(DocMsgTest, TheEmitterCarriesDrawMessages) {
  HMDocEmitter emitter;
  QSignalSpy spy(&emitter, &HMDocEmitter::drawMsg);
  KTZDrawMsg msg;
  msg.layerID = 4;
  emitter.emitDrawMsg(msg);
  ASSERT_EQ(1, spy.count());
  EXPECT_EQ(4, spy.at(0).at(0).value<KTZDrawMsg>().layerID);
}

TEST(DocMsgTest, TheMergeThreadEndsItsProgressAndMergesNothing) {
  QVLayerRef merged = nullptr;
  CFArrayRef empty = CFArrayCreate(kCFAllocatorDefault, nullptr, 0, nullptr);
  {
    // The same empty array serves as both lists, and the inner scope ends the thread before the
    // array is released.
    HMDocMergeThread thread(nullptr, empty, empty, false, merged);
    // By the time apply() returns, the thread has finished; the caller needs no wait of its own.
    EXPECT_EQ(0, thread.apply());
    EXPECT_TRUE(thread.isFinished());
  }
  EXPECT_EQ(nullptr, merged);
  CFRelease(empty);
}

}  // namespace
