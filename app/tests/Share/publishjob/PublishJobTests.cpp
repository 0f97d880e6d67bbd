// The publish job over a real catalogue against the test gallery service: photos rendered and
// fitted to the size asked (never enlarged), sent as JPEGs with signed requests; a photo whose
// file is gone fails alone and the next goes on; a service that has gone stops the job.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "BRPublishController.h"
#include "BRPublishJob.h"
#include "CatalogueSuite.h"
#include "HMExportMetadata.h"
#include "HMExportResizeParams.h"
#include "ExportPhotoSupport.h"
#include "GalleryServerProcess.h"
#include "QVRemotePublish.h"
#include "SettingsTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

// The one album the service starts with. Its id "a1" is repeated in Request() and in the calls
// that read uploads back, so the three must change together.
const QByteArray kJobSeed = R"({"user": "Ana", "albums": [{"id": "a1", "name": "Trams", "folder": "", "privacy": "Public"}]})";

class PublishJob : public apptest::CatalogueSuite {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on a catalogue that
  // did not start or in a folder that was not made.
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    apptest::ConfigureEdition();
    ASSERT_TRUE(fDir.isValid());
  }
  // The service set up at base, and a request signed in to it for the gallery.
  QVRef<BRPublishParams> Request(const QUrl& base, int size) {
    // The key and secret have to match the "key42:secret42" each server is started with, or the
    // sign-in and the upload signatures would not agree with it.
    BRPublishController::Service service;
    service.name = QStringLiteral("Test Gallery");
    service.url = base;
    service.consumerKey = QStringLiteral("key42");
    service.consumerSecret = QStringLiteral("secret42");
    // EXPECT and not ASSERT, since fatal assertions only compile in functions returning void. The
    // service is set before the authorization is created, as that call is given no keys of its
    // own.
    EXPECT_EQ(BRPublishController::setService(service), 0);
    QVRemotePublish publisher(base);
    publisher.setAuth(BRPublishController::createNewAuthorization());
    EXPECT_EQ(publisher.requestToken(), 0);
    EXPECT_EQ(publisher.accessToken(QStringLiteral("246810")), 0);
    QVRef<BRPublishParams> params(new BRPublishParams());
    // Read back after both token steps, so the request carries the signed-in authorization and not
    // the fresh one.
    params->setAuth(publisher.auth());
    QVRemoteAlbum album;
    album.nodeID = QStringLiteral("a1");
    album.name = QStringLiteral("Trams");
    params->setAlbum(album);
    params->mPhotoSize = size;
    return params;
  }
  zelktest::TempHome fHome{"zelk-publishjob"};
  QTemporaryDir fDir;
};

TEST_F(PublishJob, PhotosArriveFittedAndAFailureStaysAlone) {
  galleryserver::Process server(QStringLiteral(GALLERYSERVER_SCRIPT), QStringLiteral("key42:secret42"), kJobSeed);
  ASSERT_TRUE(server.ok());
  QVRef<BRPublishParams> params = Request(server.base(), BRPublishParams::kMedium);
  // 3000 pixels is above the medium long side of 2000 and 1500 is below it, so one photo has to
  // shrink and the other has to stay as it is.
  const auto wide = exporttest::CataloguedPhoto(fDir.path() + "/wide.jpg", 3000, 2000, QColor(200, 40, 40));
  const auto gone = exporttest::CataloguedPhoto(fDir.path() + "/gone.jpg", 800, 600, QColor(40, 200, 40));
  const auto small = exporttest::CataloguedPhoto(fDir.path() + "/small.jpg", 1500, 1000, QColor(40, 40, 200));
  // Removed only after it was catalogued: its key still leads to a photo, but there is no file to
  // render. It stands second in mKeys so that the third shows the job going on.
  ASSERT_TRUE(QFile::remove(fDir.path() + "/gone.jpg"));
  params->mKeys = {wide->exploreKey(), gone->exploreKey(), small->exploreKey()};

  QVRef<BRPublishJob> job(new BRPublishJob());
  job->setParams(params.get());
  // Counts the photos asked for, the missing one included, before anything is rendered.
  EXPECT_EQ(job->estimatedSize(), 3);
  job->run();

  EXPECT_EQ(job->doneCount(), 2);
  const QList<QVBackgroundTaskProgressError> errors = job->errors();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(errors[0].message, QStringLiteral("Error uploading photo gone.jpg"));
  EXPECT_NE(errors[0].code, 0);
  // wide.jpg is first in mKeys but second here, so this checks which files arrived, not the order
  // they were sent in.
  EXPECT_EQ(server.uploads("a1"), (QStringList{"small.jpg", "wide.jpg"}));
  QImage sent;
  ASSERT_TRUE(sent.loadFromData(server.upload("a1", "wide.jpg"), "JPEG"));
  // 2000 * 2000 / 3000 is 1333.3, which becomes 1333.
  EXPECT_EQ(sent.size(), QSize(2000, 1333));
  ASSERT_TRUE(sent.loadFromData(server.upload("a1", "small.jpg"), "JPEG"));
  EXPECT_EQ(sent.size(), QSize(1500, 1000)) << "never enlarged";
  // The source colour is (40, 40, 200). JPEG loses a little, so the pixel is held to bounds and
  // not to exact values.
  EXPECT_EQ(qRed(sent.pixel(10, 10)) < 80 && qBlue(sent.pixel(10, 10)) > 150, true);
  // Would pass with no upload at all; the list of uploads checked above rules that out.
  for (const QJsonObject& request : server.requests())
    if (request.value("path").toString().startsWith("/upload/"))
      EXPECT_EQ(request.value("signature").toString(), QStringLiteral("ok"));
  // The error message names the service when there is one.
  EXPECT_EQ(BRPublishController::errorsText(errors),
            QStringLiteral("Error publishing to Test Gallery: Error uploading photo gone.jpg (Code: %1)").arg(errors[0].code));
  // With more than one error the text gives only their number, and the same error twice counts as
  // two.
  EXPECT_EQ(BRPublishController::errorsText({errors[0], errors[0]}),
            QStringLiteral("There were 2 errors publishing to Test Gallery."));
}

TEST_F(PublishJob, AServiceThatHasGoneStopsTheJob) {
  // Declared outside the block so that the signed-in request outlives the server it was signed in
  // to.
  QVRef<BRPublishParams> params;
  QUrl gone;
  {
    // The sign-in needs a running service, so it happens inside this block; the closing brace then
    // ends the server.
    galleryserver::Process server(QStringLiteral(GALLERYSERVER_SCRIPT), QStringLiteral("key42:secret42"), kJobSeed);
    ASSERT_TRUE(server.ok());
    params = Request(server.base(), BRPublishParams::kFullSize);
    gone = server.base();
  }
  // Both files exist and can be read, which leaves the absent service as the cause of the failure.
  const auto one = exporttest::CataloguedPhoto(fDir.path() + "/one.jpg", 300, 200, QColor(10, 10, 10));
  const auto two = exporttest::CataloguedPhoto(fDir.path() + "/two.jpg", 300, 200, QColor(10, 10, 10));
  params->mKeys = {one->exploreKey(), two->exploreKey()};
  QVRef<BRPublishJob> job(new BRPublishJob());
  job->setParams(params.get());
  job->run();
  EXPECT_EQ(job->doneCount(), 0);
  const QList<QVBackgroundTaskProgressError> errors = job->errors();
  ASSERT_EQ(errors.size(), 1) << "the second photo is not tried";
  EXPECT_EQ(errors[0].code, 1098);
  // The message names the service set in Request() and no photo, unlike the error for a single
  // missing file.
  EXPECT_EQ(errors[0].message, QStringLiteral("Test Gallery is no longer reachable."));
}

// The render preset: the size's long side at 72 ppi, never enlarged; metadata and location as asked.
TEST_F(PublishJob, RenderPresetFollowsTheRequest) {
  // longSide is compared only where resized is true, so the 0 of the full size row is never used.
  struct Case {
    int size;
    bool metadata, location;
    bool resized;
    double longSide;
    bool keywords, gps;
  } cases[] = {
      {BRPublishParams::kFullSize, true, true, false, 0, true, true},
      {BRPublishParams::kLarge, true, false, true, 4000, true, false},
      {BRPublishParams::kMedium, false, true, true, 2000, false, false},
  };
  // The params have no album, authorization or keys; the preset is made without them. The medium
  // row asks for location without metadata and expects no GPS, so location goes out only when
  // metadata does too.
  for (const Case& c : cases) {
    QVRef<BRPublishParams> params(new BRPublishParams());
    params->mPhotoSize = c.size;
    params->mAutoPopulateMetadata = c.metadata;
    params->mIncludeLocation = c.location;
    QVRef<HMExportParams2> preset = BRPublishJob::renderPreset(*params.get(), fDir.path());
    EXPECT_EQ(preset->resizeParams()->enabled(), c.resized) << c.size;
    if (c.resized) {
      EXPECT_EQ(preset->resizeParams()->type(), HMExportResizeParams::kLongEdge);
      EXPECT_EQ(preset->resizeParams()->resizeByLongEdge(), c.longSide);
      EXPECT_TRUE(preset->resizeParams()->dontEnlarge());
    }
    EXPECT_EQ(preset->resizeParams()->resolution(), 72.0);
    EXPECT_EQ(preset->resizeParams()->resUnits(), int(HMExportResizeParams::kPixelsPerInch));
    EXPECT_EQ(preset->metadataParams()->filter().keywords, c.keywords) << c.size;
    EXPECT_EQ(preset->metadataParams()->filter().EXIF_GPS, c.gps) << c.size;
  }
}

}  // namespace
