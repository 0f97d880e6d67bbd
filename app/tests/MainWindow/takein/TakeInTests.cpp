// The window taking in opened photos: a copy (its name, format, dirty state, keys), the
// original, layers added to the open document or, with none open, a copy; a kept-layers PSD
// edits the original; the error box for a failure and none for the user's cancel.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "CatalogueSuite.h"
#include "DocMgrTestSupport.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMOpenInfo.h"
#include "HostWindowHarness.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"
#include "ZarvoMessageBox.h"

namespace {

class TakeIn : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(harness.started());
    ASSERT_TRUE(folder.isValid());
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return QStringLiteral("OK");
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    docmgrtest::DocMgrRecorder::CloseAll();
  }

  QString Jpeg(const QString& name) {
    const QString path = folder.filePath(name);
    EXPECT_TRUE(docmgrtest::WriteJpeg(path));
    return path;
  }
  // Opens the file through the document manager (and so through the window) with the action
  // and format; the number of documents opened.
  int Open(const QString& path, int action, int format = 3, bool keepPSDLayers = false) {
    HMOpenInfo request{QVQtPath(path)};
    request.setActionNoUI(action);
    request.editOptions.fileFormat = format;
    request.editOptions.bitDepth = 8;
    request.editOptions.keepPSDLayers = keepPSDLayers;
    return manager->loadDocs(request);
  }
  HMDoc* Last() const { return manager->count() ? manager->docAtIndex(manager->count() - 1) : nullptr; }

  moduletest::HostWindowHarness harness;
  QTemporaryDir folder;
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  QList<ZarvoMessageBoxRecord> boxes;
};

// The window is the manager's open step while it exists.
TEST_F(TakeIn, WindowIsTheOpenStep) {
  EXPECT_EQ(manager->openedHandler(), static_cast<HMDocOpenedHandler*>(harness.window()));
}

// A copy in TIFF takes the source's name with ".tif" (made unique by the manager's rule, which
// always marks a copy), is unsaved, is not written, keeps the source as its original and gets
// the catalogue key of its own path.
TEST_F(TakeIn, CopyNamedForItsFormatAndUnsaved) {
  const QString source = Jpeg("photo.jpg");
  ASSERT_EQ(Open(source, 0, 3), 1);
  HMDoc* doc = Last();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->docPath().path().toStdString(), QString(folder.filePath("photo copy.tif")).toStdString());
  EXPECT_FALSE(QFile::exists(folder.filePath("photo copy.tif")));
  EXPECT_TRUE(doc->dirty());
  EXPECT_EQ(doc->originalPath().path(), source);
  EXPECT_EQ(doc->editMode, 0);
  EXPECT_EQ(manager->current(), doc);
  EXPECT_TRUE(doc->docTab());
  QVExploreKey copyKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(folder.filePath("photo copy.tif")), &copyKey), 0);
  EXPECT_EQ(doc->exploreKey(), copyKey);
  EXPECT_TRUE(boxes.isEmpty());
}

// A second copy of the same photo while the first is open gets a name of its own.
TEST_F(TakeIn, SecondCopyIsUnique) {
  const QString source = Jpeg("photo.jpg");
  ASSERT_EQ(Open(source, 0, 3), 1);
  const QString first = Last()->docPath().path();
  ASSERT_EQ(Open(source, 0, 3), 1);
  EXPECT_NE(Last()->docPath().path(), first);
  EXPECT_EQ(manager->count(), 2);
}

// Editing the original keeps its path and leaves it saved.
TEST_F(TakeIn, OriginalKeepsItsPath) {
  const QString source = Jpeg("photo.jpg");
  ASSERT_EQ(Open(source, 1), 1);
  HMDoc* doc = Last();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->docPath().path().toStdString(), QString(source).toStdString());
  EXPECT_FALSE(doc->dirty());
  EXPECT_EQ(doc->editMode, 1);
}

// Adding as layers goes into the open document; with none open the photo becomes a copy.
TEST_F(TakeIn, AddAsLayer) {
  const QString base = Jpeg("base.jpg");
  const QString other = Jpeg("other.jpg");
  ASSERT_EQ(Open(other, 2, 3), 1);
  ASSERT_EQ(manager->count(), 1);
  EXPECT_EQ(Last()->docPath().path().toStdString(), QString(folder.filePath("other copy.tif")).toStdString());
  EXPECT_TRUE(Last()->dirty());
  docmgrtest::DocMgrRecorder::CloseAll();

  ASSERT_EQ(Open(base, 1), 1);
  HMDoc* target = manager->current();
  ASSERT_NE(target, nullptr);
  const int layers = target->layerCount();
  ASSERT_EQ(Open(other, 2, 3), 1);
  EXPECT_EQ(manager->count(), 1);
  EXPECT_EQ(manager->current(), target);
  EXPECT_EQ(target->layerCount(), layers + 1);
}

// A PSD whose layers are kept opens as the original even when a copy was asked for.
TEST_F(TakeIn, KeptLayersPSDEditsTheOriginal) {
  const QString psd = folder.filePath("layers.psd");
  if (QProcess::execute("convert", {"-size", "16x12", "xc:rgb(128,60,30)", "-depth", "8", "-type", "TrueColor", psd}) != 0 || !QFile::exists(psd)) {
    FAIL() << "ImageMagick's convert (in the package list) did not write the PSD fixture";
  }
  // The document manager's own options carry no keep-layers mark: the window is handed one.
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(psd)));
  QVDocRef doc = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromFile(url.get(), nullptr, nullptr, &doc), 0);
  QVRef<QVPhotoLocation> location(new QVPhotoLocation(QVExploreKey(), QVQtPath(psd), false));
  HMDocEditOptions options;
  options.action = 0;
  options.fileFormat = 3;
  options.keepPSDLayers = true;
  EXPECT_EQ(harness.window()->handleDocOpened(doc, location.get(), true, options, kKTZPreviewerMain, false), 0);
  QVDocRelease(doc);
  ASSERT_EQ(manager->count(), 1);
  EXPECT_EQ(Last()->docPath().path().toStdString(), QString(psd).toStdString());
  EXPECT_EQ(Last()->editMode, 1);
  EXPECT_FALSE(Last()->dirty());
}

// A failure shows "Could not open photo - <name>" once, with the code.
TEST_F(TakeIn, ErrorBoxOnce) {
  HMDocEditOptions options;
  options.action = 1;
  EXPECT_EQ(harness.window()->handleDocOpened(nullptr, nullptr, true, options, kKTZPreviewerMain, false), 1026);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.at(0).text, QStringLiteral("Could not open photo - Untitled"));
  EXPECT_EQ(manager->count(), 0);
}

}  // namespace

namespace moduletest {
namespace {

// A module's own empty document: made with the asked bounds, colour space, depth, planes and
// density, loaded (its layers and a preview binding), handed out with one reference that
// closeDoc gives back; it is no document of the manager's.
TEST(TakeInHostDocuments, MakeDocGivesAnEmptyDocumentAndCloseDocTakesItBack) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  HMMainWindow& window = *harness.window();
  const int before = HMDocMgr::sharedInstance()->count();
  KTZDoc* made = nullptr;
  ASSERT_EQ(window.makeDoc({0, 0, 64, 48}, QVColorSpaceType(2), nullptr, 8, 3, QVDensityUnits(1), 300.0, 300.0, made), 0);
  auto* doc = dynamic_cast<HMDoc*>(made);
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->nativeDoc(), nullptr);
  const _QVRect bounds = QVDocGetBounds(doc->nativeDoc());
  EXPECT_EQ(bounds.width, 64);
  EXPECT_EQ(bounds.height, 48);
  EXPECT_EQ(QVDocGetDepth(doc->nativeDoc()), 8);
  EXPECT_EQ(QVDocGetColorSpaceType(doc->nativeDoc()), 2);
  EXPECT_DOUBLE_EQ(QVDocGetDensityX(doc->nativeDoc()), 300.0);
  EXPECT_EQ(HMDocMgr::sharedInstance()->count(), before) << "the module's own, not the manager's";
  doc->AddRef();
  EXPECT_EQ(doc->RefCount(), 2) << "one reference for the module";
  EXPECT_EQ(window.closeDoc(made), 0);
  EXPECT_EQ(doc->RefCount(), 1);
  doc->Release();
}

}  // namespace
}  // namespace moduletest
