// The photo an export takes and the list of an export's photos: what a photo holds is retained
// and released exactly once, the list keeps its order and its most-selected photo, and a
// catalogued photo names its source file by its key.
#include "CatalogueSuite.h"
#include "ExportPhotoSupport.h"
#include "GDBundleDocumentSize.h"
#include "GDStackSettings.h"
#include "HMConstants.h"
#include "HMExportMgr.h"
#include "HMExportPhoto.h"
#include "HMExportPhotoList.h"
#include "HMExportRunner.h"
#include "QVDoc.h"

#include <CoreFoundation/CFData.h>

#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

CFDataRef ExportPhotoData(const char* text) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text), CFIndex(strlen(text)));
}

TEST(ExportPhoto, SettingsAreKeptByModuleAndReleasedOnceOnReplacementAndAtTheEnd) {
  CFDataRef develop = ExportPhotoData("develop"), again = ExportPhotoData("again"), resize = ExportPhotoData("resize"),
            other = ExportPhotoData("other");
  const QString process = HMConstants::kQVKTZPluginIDProcess, resizer = HMConstants::kQVKTZPluginIDResize;
  const _QVRect bounds{0, 0, 8, 8};
  QVDocRef render = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, 8, 3, 1, 72, 72);
  ASSERT_NE(render, nullptr);
  {
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    EXPECT_FALSE(photo->containsResize());
    EXPECT_FALSE(photo->ndeSettingsExist());
    QString key = "unchanged";
    CFDataRef data = develop;
    EXPECT_FALSE(photo->getDevelopSettings(key, data));
    EXPECT_EQ(key, "unchanged");
    EXPECT_EQ(data, nullptr);
    photo->setNDESettings(process, develop);
    // A key that holds the resize module's id only inside it is no resize entry.
    photo->setNDESettings("x." + resizer, other);
    photo->setNDESettings(resizer + ".layer", resize);
    EXPECT_EQ(CFGetRetainCount(develop), 2);
    // Settings under a key set again: the first data let go once, the second kept, now last.
    photo->setNDESettings(process, again);
    EXPECT_EQ(CFGetRetainCount(develop), 1);
    EXPECT_EQ(CFGetRetainCount(again), 2);
    ASSERT_EQ(photo->ndeSettingsList().size(), 3u);
    EXPECT_EQ(photo->ndeSettingsList().back().key, process);
    EXPECT_TRUE(photo->getDevelopSettings(key, data));
    EXPECT_EQ(key, process);
    EXPECT_EQ(data, again);
    EXPECT_TRUE(photo->getResizeSettings(key, data));
    EXPECT_EQ(key, resizer + ".layer");
    EXPECT_EQ(data, resize);
    EXPECT_TRUE(photo->containsResize());
    EXPECT_TRUE(photo->getNDESettings("x." + resizer, data));
    EXPECT_EQ(data, other);
    EXPECT_FALSE(photo->getNDESettings(resizer, data));
    EXPECT_EQ(data, nullptr);
    // The render kept for the photo's other presets holds the one reference it was given.
    *photo->renderSlot() = QVDocRetain(render);
    photo->setNDESettings(process, nullptr);
    EXPECT_EQ(CFGetRetainCount(again), 1);
    EXPECT_EQ(photo->developSettings(), nullptr);
    photo->clearSettings();
    EXPECT_FALSE(photo->ndeSettingsExist());
    EXPECT_EQ(CFGetRetainCount(other), 1);
    photo->setNDESettings(resizer, resize);
  }
  EXPECT_EQ(CFGetRetainCount(resize), 1);
  // The photo let go of its render: this is the last reference (the leak checker sees one left).
  QVDocRelease(render);
  for (CFDataRef held : {develop, again, resize, other}) CFRelease(held);
}

TEST(ExportPhoto, AnEditIsExportedForADngOrWithDevelopSettings) {
  CFDataRef develop = ExportPhotoData("develop");
  QVRef<HMExportPhoto> bare(new HMExportPhoto()), edited(new HMExportPhoto());
  edited->setNDESettings(HMConstants::kQVKTZPluginIDProcess, develop);
  CFRelease(develop);
  EXPECT_TRUE(bare->containsEdit(HMExportPhoto::kFileTypeDNG));
  EXPECT_FALSE(bare->containsEdit(1));
  EXPECT_TRUE(edited->containsEdit(1));
}

// A resize settings record of one document-size target, as the resize module stores it.
CFDataRef ExportPhotoResizeArchive(GDResizeType type, double width, double height, DimUnits units) {
  GDBundleDocumentSize bundle;
  bundle.setBaseSize(6000, 4000);
  GDBundleDocumentSize::ResizeData data = bundle.resizeData();
  data.type = type;
  data.width = width;
  data.height = height;
  data.units = units;
  bundle.setResizeData(data);
  return GDStackSettings::createArchive(bundle);
}

TEST(ExportPhoto, TheOutputSizeComesFromTheResizeSettingsOverThePhotoAndIsKept) {
  const _QVRect doc{0, 0, 600, 400};
  QVDocRef image = QVDocCreateWithParams(doc, kQVColorSpaceRGB, 8, 3, 1, 72, 72);
  ASSERT_NE(image, nullptr);
  struct Row {
    const char* what;
    CFDataRef archive;  // null: none
    bool ok;
    int32_t width, height;
  } rows[] = {
      {"no settings: the document's bounds", nullptr, true, 600, 400},
      {"percentage 250", ExportPhotoResizeArchive(kGDResizePercentage, 250, 250, kDimPercent), true, 1500, 1000},
      {"long edge 900", ExportPhotoResizeArchive(kGDResizeLongEdge, 900, 0, kDimPixels), true, 900, 600},
      {"long edge 300", ExportPhotoResizeArchive(kGDResizeLongEdge, 300, 0, kDimPixels), true, 300, 200},
      {"a size below 0", ExportPhotoResizeArchive(kGDResizePercentage, -250, -250, kDimPercent), false,
       0, 0},
      {"not an archive", ExportPhotoData("<plist"), false, 0, 0},
  };
  for (const Row& row : rows) {
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    photo->setNativeDoc(image);
    if (row.archive) photo->setNDESettings(HMConstants::kQVKTZPluginIDResize, row.archive);
    _QVRect r{1, 1, 1, 1};
    EXPECT_EQ(photo->filteredRect(r), row.ok) << row.what;
    EXPECT_EQ(r.width, row.width) << row.what;
    EXPECT_EQ(r.height, row.height) << row.what;
    if (row.archive) CFRelease(row.archive);
    // What a render of it holds at its largest: its output when that is larger than the photo.
    EXPECT_EQ(photo->peakPixels(), std::max<int64_t>(600 * 400, row.ok ? int64_t(row.width) * row.height : 0))
        << row.what;
    if (!row.ok) continue;
    // The size the runner's resize made wins over every setting.
    photo->setResizedRect(_QVRect{0, 0, 7, 5});
    EXPECT_TRUE(photo->filteredRect(r));
    EXPECT_EQ(r.width, 7) << row.what;
  }
  QVDocRelease(image);
  QVRef<HMExportPhoto> nothing(new HMExportPhoto());
  _QVRect r{1, 1, 1, 1};
  EXPECT_FALSE(nothing->filteredRect(r));
  EXPECT_TRUE(QVRectEmpty(r));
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
  EXPECT_EQ(list->demoPhoto(), a.get());
  // A key no photo has changes nothing; a key two photos have marks the first.
  list->setMostSelected(QVExploreKey());
  EXPECT_EQ(list->mostSelectedIndex(), -1);
  list->setMostSelected(b->exploreKey());
  EXPECT_EQ(list->mostSelectedIndex(), 1);
  EXPECT_TRUE(list->isMostSelected(1));
  EXPECT_FALSE(list->isMostSelected(2));
  EXPECT_TRUE(b->mostSelected());
  EXPECT_FALSE(twin->mostSelected());
  EXPECT_EQ(list->demoPhoto(), b.get());
  QVRef<HMExportPhotoList> empty(HMExportPhotoList::create({}));
  EXPECT_EQ(empty->demoPhoto(), nullptr);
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
  EXPECT_EQ(a->name(), "a.jpg");
  _QVRect r{0, 0, 0, 0};
  EXPECT_TRUE(a->filteredRect(r));
  EXPECT_EQ(r.width, 16);
  EXPECT_EQ(r.height, 12);
}

TEST_F(ExportPhotoCatalogue, ANameFallsThroughTheKeyTheLocationTheControllerAndTheDocument) {
  QVRef<HMExportPhoto> catalogued = exporttest::CataloguedPhoto(fDir.path() + "/c.jpg", 16, 12, QColor(1, 2, 3));
  QVRef<HMExportPhoto> located(new HMExportPhoto());
  QVRef<QVPhotoLocation> byKey(new QVPhotoLocation(catalogued->exploreKey(), QVQtPath(fDir.path() + "/x.jpg"), false));
  located->setSourcePhoto(byKey.get());
  EXPECT_EQ(located->name(), "c.jpg");
  QVRef<HMExportPhoto> byPath(new HMExportPhoto());
  QVRef<QVPhotoLocation> file(new QVPhotoLocation(QVExploreKey(), QVQtPath(fDir.path() + "/d.tif"), false));
  byPath->setSourcePhoto(file.get());
  EXPECT_EQ(byPath->name(), "d.tif");
  // A key the catalogue does not know falls through to the location.
  byPath->setExploreKey(QVExploreKey(1, 987654));
  EXPECT_EQ(byPath->name(), "d.tif");
  QVRef<HMExportPhoto> none(new HMExportPhoto());
  EXPECT_TRUE(none->name().isEmpty());
}

}  // namespace
