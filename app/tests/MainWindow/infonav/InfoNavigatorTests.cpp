// The info tab's content: the size, dimension and colour-space texts, the type label and camera
// line, a summary written into the widget, and the loaders of an open document and of a file
// with its metadata.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "HMHostConfig.h"
#include "HMInfoNavigator.h"
#include "QVColorProfile.h"
#include "QVDate.h"
#include "QVDoc.h"
#include "QVMetaData.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "ZarvoColorButton.h"
#include "ZarvoInfoNavigator.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoRatingWidget.h"

namespace {

// Checks HMInfoNavigator from its text helpers up to its loaders. The first tests run tables
// through the static formatters; the next writes an InfoNavigatorData into a ZarvoInfoNavigator;
// the rest call loadInfoNavigator with an open document or with a path and metadata, and read the
// resulting lines back. SetUp fixes the locale the number and date texts depend on and initialises
// the host configuration, which the document test asks whether the user's marks are shown.
// Documents and metadata are counted references, so a test that creates one releases it at its
// end.
class InfoNav : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  }
};

TEST_F(InfoNav, FileSizes) {
  // File sizes use decimal units, and megabytes start at 100000 bytes, not at a million: 100000
  // gives "0.1 MB", while 99999 is still 99.999 KB and rounds to "100.0 KB". Below 1000 the plain
  // byte count is shown.
  const struct {
    long bytes;
    const char* text;
  } files[] = {{999999, "1.0 MB"}, {2500000, "2.5 MB"}, {100000, "0.1 MB"}, {99999, "100.0 KB"},
               {45000, "45.0 KB"},  {1000, "1.0 KB"},    {999, "999 bytes"}, {0, "0 bytes"}};
  for (const auto& file : files) EXPECT_EQ(HMInfoNavigator::formatFileSize(file.bytes), file.text) << file.bytes;
  // The estimated size of an open image is width x height x channels x bytes per channel, in units
  // of 1024. For the first row 6000 x 4000 x 3 x 2 = 144000000 bytes, and divided by 1048576 that
  // is 137.3 MB. A unit changes only above its limit: 1024 stays in bytes and 1025 becomes "1.0
  // KB".
  const struct {
    // Above 8 bits the depth itself gives the bytes per channel and the bytes field is ignored:
    // 100 x 100 x 3 channels at 24 bits is 90000 bytes, or 87.9 KB. At 8 bits with four samples it
    // is 100 x 100 x 3 x 2 = 60000 bytes, or 58.6 KB. A depth of -1 drops the suffix, and a
    // negative side gives an empty text.
    int width, height, bits, samples, channels, bytes;
    const char* text;
  } rows[] = {{6000, 4000, 16, 3, 3, 2, "137.3 MB (16-bit)"},
              {1024, 1, -1, 1, 1, 1, "1024 bytes"},
              {1025, 1, -1, 1, 1, 1, "1.0 KB"},
              {1024, 1024, -1, 1, 1, 1, "1024.0 KB"},
              {1024, 1025, -1, 1, 1, 1, "1.0 MB"},
              // 7.5 billion bytes: past 2^31, still right.
              {50000, 50000, 8, 3, 3, 1, "7.0 GB (8-bit)"},
              // Four samples count three channels; 8 bits and below take the fallback bytes.
              {100, 100, 8, 4, 1, 2, "58.6 KB (8-bit)"},
              {100, 100, 24, 0, 3, 1, "87.9 KB (24-bit)"},
              {100, 100, 32, 0, 1, 1, "39.1 KB (32-bit)"},
              {-1, 1, -1, 1, 1, 1, ""}};
  for (const auto& row : rows)
    EXPECT_EQ(HMInfoNavigator::makeFileSize(row.width, row.height, row.bits, row.samples, row.channels, row.bytes,
                                            false),
              QString::fromUtf8(row.text))
        << row.width << "x" << row.height << " " << row.bits;
}

TEST_F(InfoNav, DimensionsAndColourSpaces) {
  EXPECT_EQ(HMInfoNavigator::makePixelsAndResolution(6000, 4000), "6000 x 4000");
  EXPECT_EQ(HMInfoNavigator::makePixelsAndResolution(0, 4000), "");
  EXPECT_EQ(HMInfoNavigator::makePixelsAndResolution(6000, 0, 300), "");
  // Passing a resolution changes the form even when it is negative: the spaces around the x go,
  // and the ppi part is added only for a usable value. A side of 0 gives an empty text in either
  // form.
  EXPECT_EQ(HMInfoNavigator::makePixelsAndResolution(6000, 4000, -1), "6000x4000");
  EXPECT_EQ(HMInfoNavigator::makePixelsAndResolution(6000, 4000, 300), "6000x4000 @ 300 ppi");
  // Only profiles with a fixed name get a text; the display profile and none give an empty one.
  const struct {
    QVColorProfileStandardProfile code;
    const char* text;
  } rows[] = {{kQVColorProfileStandardAdobeRGB1998, "Adobe RGB (1998)"},
              {kQVColorProfileStandardProPhoto22, "ProPhoto RGB (2.2)"},
              {kQVColorProfileStandardProPhoto, "ProPhoto RGB"},
              {kQVColorProfileStandardSRGB, "sRGB IEC61966-2.1"},
              {kQVColorProfileStandardDisplay, ""},
              {kQVColorProfileStandardNone, ""}};
  for (const auto& row : rows) EXPECT_EQ(HMInfoNavigator::makeColorSpaceName(row.code), row.text) << row.text;
}

TEST_F(InfoNav, TypeLabelsAndCameraLines) {
  // Camera raw extensions share the label "RAW" and mp4 is shown as "MOV"; the other extensions
  // are upper-cased as spelled, so "jpeg" gives "JPEG" and not "JPG". A name without an extension
  // has no label.
  const struct {
    const char* name;
    const char* label;
  } types[] = {{"IMG_0001.cr3", "RAW"},        {"photo.jpeg", "JPEG"}, {"clip.mp4", "MOV"},
               {"layers.qvphoto", "QVPHOTO"},  {"scan.TIF", "TIF"},    {"noext", ""},
               {"DSC_0001.NEF", "RAW"}};
  for (const auto& row : types) EXPECT_EQ(HMInfoNavigator::fileTypeLabel(row.name), row.label) << row.name;
  // A maker already repeated at the start of the model is dropped, even when only its first word
  // matches, as with "NIKON CORPORATION" and "NIKON D850". Otherwise the maker is put in title
  // case without its "CORP." and joined by a space, which stays behind when the model is empty.
  const struct {
    const char* make;
    const char* model;
    const char* line;
  } cameras[] = {{"Canon", "Canon EOS R5", "Canon EOS R5"},
                 {"SONY", "ILCE-7M3", "Sony ILCE-7M3"},
                 {"NIKON CORPORATION", "NIKON D850", "NIKON D850"},
                 {"", "X100V", "X100V"},
                 {"FUJIFILM", "", "Fujifilm "},
                 {"OLYMPUS IMAGING CORP.", "E-M1", "Olympus Imaging E-M1"},
                 {"", "", ""}};
  for (const auto& row : cameras)
    EXPECT_EQ(HMInfoNavigator::cameraText(row.make, row.model), QString::fromUtf8(row.line)) << row.make;
}

// A summary into the widget: the lens line, the like flag, and the sync line left as it was
// when the record has none; the user widgets follow the record.
TEST_F(InfoNav, SummaryIntoTheWidget) {
  ZarvoInfoNavigator widget;
  widget.setCloudStatus(QStringLiteral("before"));
  InfoNavigatorData data;
  data.fileName = QStringLiteral("IMG_0001.cr3");
  data.cameraMake = QStringLiteral("SONY");
  data.cameraModel = QStringLiteral("ILCE-7M3");
  data.focalLength = QStringLiteral("50 mm");
  data.iso = QStringLiteral("400");
  // Each optional mark has a flag beside its value that says whether the record holds it. The
  // stored user flag is not the widget's number: 4 is shown as 2 here, and 2 as 1 further down.
  data.hasUserFlag = true;
  data.userFlag = 4;
  data.hasRating = true;
  data.rating = 3;
  data.hasColorLabel = true;
  data.colorLabel = QStringLiteral("Red");
  HMInfoNavigator::setInfoNavigator(data, &widget);
  EXPECT_EQ(widget.line("FileName"), "IMG_0001.cr3");
  EXPECT_EQ(widget.line("FileType"), "RAW");
  EXPECT_EQ(widget.line("CameraMakeModel"), "Sony ILCE-7M3");
  EXPECT_EQ(widget.line("FocalLengthAndLens"), "50 mm");
  EXPECT_EQ(widget.line("ISO"), "400");
  EXPECT_EQ(widget.line("CaptureDateTime"), "");
  EXPECT_EQ(widget.line("CloudStatus"), "before");
  EXPECT_EQ(widget.likeDislikeWidget()->flag(), 2);
  EXPECT_EQ(widget.ratingWidget()->rating(), 3);
  EXPECT_EQ(widget.colorButton()->colorLabel(), "Red");
  EXPECT_TRUE(widget.userMetadataWidgetsShown());

  data.lens = QStringLiteral("EF50mm f/1.8");
  data.userFlag = 2;
  data.hasCloudStatus = true;
  data.cloudStatus = QStringLiteral("Original Photo");
  data.showUserMetadata = false;
  // Data and widget are both reused, so this call has to replace what the first one wrote, and
  // hide marks that were visible.
  HMInfoNavigator::setInfoNavigator(data, &widget);
  EXPECT_EQ(widget.line("FocalLengthAndLens"), "50 mm (EF50mm f/1.8)");
  EXPECT_EQ(widget.likeDislikeWidget()->flag(), 1);
  EXPECT_EQ(widget.line("CloudStatus"), "Original Photo");
  EXPECT_FALSE(widget.userMetadataWidgetsShown());
  // The lens part brings its own leading space, which remains when there is no focal length before
  // it.
  data.focalLength.clear();
  HMInfoNavigator::setInfoNavigator(data, &widget);
  EXPECT_EQ(widget.line("FocalLengthAndLens"), " (EF50mm f/1.8)");
}

// A core document of the size with fresh metadata (one reference for the caller).
QVDocRef MakeDoc(int width, int height, const char* name) {
  QVDocRef doc = QVDocCreateWithParams(_QVRect{0, 0, width, height}, 2, 8, 3, 1, 300, 300);
  QVMetaDataRef metadata = QVMetaDataCreate();
  QVDocSetMetaData(doc, metadata);
  // The document holds its own reference by now, so the metadata lives on and the tests can fetch
  // it with QVDocGetMetaData.
  QVMetaDataRelease(metadata);
  const QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(QString::fromUtf8(name)));
  QVDocSetName(doc, text.get());
  return doc;
}

// An unsaved document: the estimated size with its depth, its bounds written into metadata that
// had no dimensions, the camera from its metadata, the document's profile as its colour space.
TEST_F(InfoNav, OpenDocumentNotYetSaved) {
  QVDocRef doc = MakeDoc(40, 30, "Untitled-1.psd");
  // This is the document's own metadata, not a further reference: it is not released here and is
  // valid only while the document lives.
  QVMetaDataRef metadata = QVDocGetMetaData(doc);
  const QVQtCF::Ref<CFStringRef> make(QVQtCF::createString(QStringLiteral("Canon")));
  const QVQtCF::Ref<CFStringRef> model(QVQtCF::createString(QStringLiteral("Canon EOS R5")));
  QVMetaDataSetMake(metadata, make.get());
  QVMetaDataSetModel(metadata, model.get());
  // Taken at 07:08:09 two hours east of UTC: the wall clock shown is the camera's.
  QVDateComponents parts{};
  parts.year = 2024;
  parts.month = 5;
  parts.day = 6;
  parts.hour = 7;
  parts.minute = 8;
  parts.second = 9;
  QVDateRef date = nullptr;
  ASSERT_EQ(QVDateCreate(&parts, &date), 0);
  QVMetaDataSetDateTime(metadata, date);
  QVDateRelease(date);
  // The offset is in seconds, 7200 being two hours. It must not move the text: the expected time
  // stays 07:08:09.
  QVMetaDataSetDateTimeOffset(metadata, 7200);
  ZarvoInfoNavigator widget;
  QTemporaryDir folder;
  // The temporary folder is empty, so no file exists at this path and the size has to be estimated
  // from the document.
  HMInfoNavigator::loadInfoNavigator(QVQtPath(folder.filePath("Untitled-1.psd")), doc, nullptr, &widget, false);
  EXPECT_EQ(widget.line("FileName"), "Untitled-1.psd");
  EXPECT_EQ(widget.line("FileType"), "PSD");
  EXPECT_EQ(widget.line("CameraMakeModel"), "Canon EOS R5");
  EXPECT_EQ(widget.line("Dimensions"), "40 x 30");
  EXPECT_EQ(widget.line("CaptureDateTime"), "6 May 2024 07:08:09");
  // Only the ending is compared, so the test ties down the unit and depth but not the byte count.
  EXPECT_TRUE(widget.line("FileSize").endsWith(QStringLiteral(" bytes (8-bit)"))) << widget.line("FileSize").toStdString();
  _QVSize size{};
  // The loader wrote into the same metadata object fetched before the call, so the document's 40 x
  // 30 bounds can be read through the old pointer.
  ASSERT_TRUE(QVMetaDataGetDimensions(metadata, &size));
  EXPECT_EQ(size.width, 40);
  EXPECT_EQ(size.height, 30);
  EXPECT_NE(widget.photoSettingsModel(), nullptr);
  EXPECT_EQ(widget.userMetadataWidgetsShown(), HMHostConfig::sharedInstance()->supportsChangingMetadataFromInfoPane());
  QVDocRelease(doc);
}

// A saved file's size on disk; a side of 65,536 or more shows no dimensions.
TEST_F(InfoNav, OpenDocumentOnDiskAndTooWide) {
  QTemporaryDir folder;
  const QString path = folder.filePath("photo.jpg");
  {
    // The inner block closes the file, so all its bytes are on disk before the loader asks for the
    // size.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2500000, 'x'));
  }
  QVDocRef doc = MakeDoc(40, 30, "photo.jpg");
  ZarvoInfoNavigator widget;
  HMInfoNavigator::loadInfoNavigator(QVQtPath(path), doc, nullptr, &widget, false);
  EXPECT_EQ(widget.line("FileSize"), "2.5 MB");
  // Dimensions in the metadata win over the document's 40 x 30 bounds, and 70000 is past the
  // limit. The missing path then makes the size an estimate, which is still shown although the
  // dimensions are blank.
  QVMetaDataSetDimensions(QVDocGetMetaData(doc), _QVSize{70000, 10});
  HMInfoNavigator::loadInfoNavigator(QVQtPath(folder.filePath("gone.jpg")), doc, nullptr, &widget, false);
  EXPECT_EQ(widget.line("Dimensions"), "");
  EXPECT_FALSE(widget.line("FileSize").isEmpty());
  QVDocRelease(doc);
}

// Without a document, or without its metadata, the widget stays cleared.
TEST_F(InfoNav, NothingToShow) {
  ZarvoInfoNavigator widget;
  widget.setFileName(QStringLiteral("old"));
  // The null is typed because loadInfoNavigator is overloaded for documents and for metadata. The
  // name set before each call shows that the loader clears old content rather than just returning.
  HMInfoNavigator::loadInfoNavigator(QVQtPath(), QVDocRef(nullptr), nullptr, &widget, false);
  EXPECT_EQ(widget.line("FileName"), "");
  // Unlike MakeDoc, this attaches no metadata to the document.
  QVDocRef bare = QVDocCreate();
  widget.setFileName(QStringLiteral("old"));
  HMInfoNavigator::loadInfoNavigator(QVQtPath(), bare, nullptr, &widget, false);
  EXPECT_EQ(widget.line("FileName"), "");
  QVDocRelease(bare);
  // The file loader needs a path and metadata.
  widget.setFileName(QStringLiteral("old"));
  HMInfoNavigator::loadInfoNavigator(QVQtPath(), QVMetaDataRef(nullptr), QVColorProfileRef(nullptr), &widget, false);
  EXPECT_EQ(widget.line("FileName"), "");
}

// A file with its metadata: the path's name, the size on disk, the dimensions of the metadata.
TEST_F(InfoNav, FileWithMetadata) {
  QTemporaryDir folder;
  const QString path = folder.filePath("DSC_0001.NEF");
  {
    // Closed at the end of the block, so the size on disk is complete before the load.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1500000, 'x'));
  }
  QVMetaDataRef metadata = QVMetaDataCreate();
  QVMetaDataSetDimensions(metadata, _QVSize{6000, 4000});
  ZarvoInfoNavigator widget;
  HMInfoNavigator::loadInfoNavigator(QVQtPath(path), metadata, QVColorProfileRef(nullptr), &widget, false);
  EXPECT_EQ(widget.line("FileName"), "DSC_0001.NEF");
  EXPECT_EQ(widget.line("FileType"), "RAW");
  EXPECT_EQ(widget.line("FileSize"), "1.5 MB");
  EXPECT_EQ(widget.line("Dimensions"), "6000 x 4000");
  // The document loader follows the edition here; this one is expected to show the marks in
  // whatever edition the tests run.
  EXPECT_TRUE(widget.userMetadataWidgetsShown());
  QVMetaDataRelease(metadata);
}

}  // namespace
