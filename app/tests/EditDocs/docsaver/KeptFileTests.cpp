// A file the saver wrote whole stays when a later step fails: the catalogue entry (no catalogue
// running, as at quit) or the thumbnail handed to the browse module. The step's code comes back,
// the saver names the file, and the file reads as the saved edit, new or written over.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include "CatalogueSuite.h"
#include "DocSaverTestSupport.h"
#include "KTZBrowseServices.h"
#include "KTZHostTestBase.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVDoc.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// Browse services whose thumbnail store answers the code it is given.
class ThumbnailStore : public KTZBrowseServices {
 public:
  int answer = 0;
  int saveCachedImage(const QString& guid, QVImageRef image, QVColorProfileRef profile, const _QVRect& rect) override {
    const int plain = KTZBrowseServices::saveCachedImage(guid, image, profile, rect);
    return plain != 0 ? plain : answer;
  }
};

class ThumbnailHost : public KTZHostTestBase {
 public:
  ThumbnailHost() : store(new ThumbnailStore()) {}
  ~ThumbnailHost() override { store->release(); }
  KTZBrowseServices* getBrowseServices() override { return store; }
  ThumbnailStore* store;
};

// The bounds of the document the file reads as; empty when it does not read.
_QVRect KeptReadBounds(const QString& path) {
  QVDocRef doc = docsavertest::ReadFileDoc(path);
  const _QVRect bounds = doc ? QVDocGetBounds(doc) : _QVRect{0, 0, 0, 0};
  if (doc) QVDocRelease(doc);
  return bounds;
}

class KeptFile : public apptest::CatalogueSuite {};

TEST_F(KeptFile, AFileWrittenWholeStaysWhenALaterStepFails) {
  ASSERT_TRUE(sStarted);
  const struct Case {
    const char* name;
    bool catalogue;   // the catalogue service runs
    int thumbnail;    // what the thumbnail store answers
    bool fileBefore;  // the layered file is there before the save
    int result;
  } cases[] = {
      {"nothing fails", true, 0, false, 0},
      {"catalogue gone", false, 0, false, 1063},
      {"thumbnail refused", true, 1002, false, 1002},
      {"catalogue gone, file there before", false, 0, true, 1063},
      {"thumbnail refused, file there before", true, 1002, true, 1002},
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString photo = sDir->filePath(QStringLiteral("photo%1.jpg").arg(++serial));
    const QString layered = sDir->filePath(QStringLiteral("photo%1.qvphoto").arg(serial));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(180, 120, 60));
    ASSERT_TRUE(image.save(photo, "JPEG"));
    QVProgressRef progress = QVProgressCreate();
    // A layered file there before is the one the edit opened, rewritten in place.
    QString source = photo;
    if (c.fileBefore) {
      QVRef<PCStackDocCtrlr> first = docsavertest::OpenForEdit(photo);
      ASSERT_TRUE(first);
      QVCoreStackDocSave plain;
      ASSERT_EQ(plain.saveFile(nullptr, QVQtPath(photo), first.get(), progress), 0);
      ASSERT_EQ(plain.savePath().path(), layered);
      source = layered;
    }
    QVRef<PCStackDocCtrlr> edit = docsavertest::OpenForEdit(source);
    ASSERT_TRUE(edit);
    ThumbnailHost host;
    host.store->answer = c.thumbnail;
    QVExploreService::sRunning = c.catalogue;
    QVCoreStackDocSave saver;
    saver.setFileFormat(10);
    const int code = saver.saveFile(&host, QVQtPath(source), edit.get(), progress);
    QVProgressRelease(progress);
    QVExploreService::sRunning = true;
    EXPECT_EQ(code, c.result);
    // The file is there, reads as the edit, and the saver names it for its caller.
    if (!QFileInfo::exists(layered)) {
      ADD_FAILURE() << "the saved file is gone";
      continue;
    }
    const _QVRect bounds = KeptReadBounds(layered);
    EXPECT_EQ(bounds.width, 40);
    EXPECT_EQ(bounds.height, 30);
    EXPECT_EQ(saver.savePath().path(), layered);
    // Catalogued where the catalogue ran, whatever the thumbnail did.
    EXPECT_EQ(saver.saveKey().isValid(), c.catalogue);
    EXPECT_TRUE(QFileInfo::exists(photo));
  }
}

}  // namespace
