// The photo an export takes and the list of an export's photos: what a photo holds is retained
// and released exactly once, the list keeps its order and its most-selected photo, and a
// catalogued photo names its source file by its key.
#include "CatalogueSuite.h"
#include "ExportPhotoSupport.h"
#include "HMExportMgr.h"
#include "HMExportPhoto.h"
#include "HMExportPhotoList.h"
#include "HMExportRunner.h"
#include "QVDoc.h"

#include <CoreFoundation/CFData.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

CFDataRef ExportPhotoData(const char* text) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text), CFIndex(strlen(text)));
}

TEST(ExportPhoto, WhatItHoldsIsReleasedOnceOnReplacementAndAtTheEnd) {
  CFDataRef develop = ExportPhotoData("develop"), again = ExportPhotoData("again"), resize = ExportPhotoData("resize");
  const _QVRect bounds{0, 0, 8, 8};
  QVDocRef render = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, 8, 3, 1, 72, 72);
  ASSERT_NE(render, nullptr);
  {
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    EXPECT_FALSE(photo->containsResize());
    EXPECT_EQ(photo->getResizeSettings(), nullptr);
    photo->setNDESettings("com.vintrel.process", develop);
    EXPECT_EQ(CFGetRetainCount(develop), 2);
    // Settings under a key set again: the first data let go once, the second kept with its key.
    photo->setNDESettings("com.vintrel.process.2", again);
    EXPECT_EQ(CFGetRetainCount(develop), 1);
    EXPECT_EQ(CFGetRetainCount(again), 2);
    EXPECT_EQ(photo->ndeSettings(), again);
    EXPECT_EQ(photo->ndeSettingsKey(), "com.vintrel.process.2");
    photo->setResizeSettings(resize);
    EXPECT_TRUE(photo->containsResize());
    EXPECT_EQ(photo->getResizeSettings(), resize);
    EXPECT_EQ(CFGetRetainCount(resize), 2);
    // The render kept for the photo's other presets holds the one reference it was given.
    *photo->renderSlot() = QVDocRetain(render);
    photo->setNDESettings("com.vintrel.process.2", nullptr);
    EXPECT_EQ(CFGetRetainCount(again), 1);
    EXPECT_EQ(photo->ndeSettings(), nullptr);
  }
  EXPECT_EQ(CFGetRetainCount(resize), 1);
  // The photo let go of its render: this is the last reference (the leak checker sees one left).
  QVDocRelease(render);
  CFRelease(develop);
  CFRelease(again);
  CFRelease(resize);
}

class ExportPhotoCatalogue : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(fDir.isValid());
  }
  QTemporaryDir fDir;
};

TEST_F(ExportPhotoCatalogue, TheListKeepsItsOrderAndItsMostSelectedPhoto) {
  QVRef<HMExportPhoto> a = exporttest::CataloguedPhoto(fDir.path() + "/a.jpg", 16, 12, QColor(1, 2, 3));
  QVRef<HMExportPhoto> b = exporttest::CataloguedPhoto(fDir.path() + "/b.jpg", 16, 12, QColor(1, 2, 3));
  // The same photo twice in one selection (a folder and one of its photos).
  QVRef<HMExportPhoto> twin(new HMExportPhoto());
  twin->setExploreKey(b->exploreKey());
  QVRef<HMExportPhotoList> list(HMExportPhotoList::create({a.get(), nullptr, b.get(), twin.get()}));
  ASSERT_EQ(list->count(), 3u);
  EXPECT_EQ(list->photoAt(0), a.get());
  EXPECT_EQ(list->photoAt(1), b.get());
  EXPECT_EQ(list->photoAt(2), twin.get());
  EXPECT_EQ(list->photoAt(3), nullptr);
  EXPECT_EQ(list->mostSelectedIndex(), -1);
  // A key no photo has changes nothing; a key two photos have marks the first.
  list->setMostSelected(QVExploreKey());
  EXPECT_EQ(list->mostSelectedIndex(), -1);
  list->setMostSelected(b->exploreKey());
  EXPECT_EQ(list->mostSelectedIndex(), 1);
  EXPECT_TRUE(list->isMostSelected(1));
  EXPECT_FALSE(list->isMostSelected(2));
  // Each photo is named by its key's file; a photo without a key names none.
  EXPECT_EQ(HMExportMgr::sourcePath(a.get()).path(), fDir.path() + "/a.jpg");
  EXPECT_EQ(HMExportMgr::sourcePath(twin.get()).path(), fDir.path() + "/b.jpg");
  QVRef<HMExportPhoto> none(new HMExportPhoto());
  EXPECT_TRUE(HMExportMgr::sourcePath(none.get()).isEmpty());
  EXPECT_TRUE(HMExportMgr::sourcePath(nullptr).isEmpty());
  // Its naming fields read the catalogue's record: its size and its name.
  const HMRenameEngine::RenameEngineContext context = HMExportRunner::renameContext(a.get());
  EXPECT_EQ(context.rect.width, 16);
  EXPECT_EQ(context.rect.height, 12);
}

}  // namespace
