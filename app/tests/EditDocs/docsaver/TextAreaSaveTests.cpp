// An edit's text areas in the files the saver writes: an export flattened (JPEG, TIFF, PNG, at
// full size or fitted into a box) or layered (PSD: a "Text" layer on top), and the layered photo
// document, whose layers carry the edit and whose own settings keep the areas as text.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

#include "DocSaverTestSupport.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreImageUtils.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocSave.h"
#include "QVCoreStackSettingsForTextElement.h"
#include "QVDoc.h"
#include "QVDocRawData.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

constexpr int kTextPhotoWide = 96, kTextPhotoHigh = 64;

// The red, green and blue of a pixel of an 8- or 16-bit image, 0 ... 255 (-1s when unread).
std::vector<int> RGBAt(QVImageRef image, int x, int y) {
  if (!image) return {-1, -1, -1};
  const int depth = QVImageGetDepth(image);
  const int planes = QVImageGetNumPlanes(image);
  const _QVRect bounds = QVImageGetBounds(image);
  std::vector<uint8_t> bytes(size_t(planes) * 2);
  if (QVImageRead(image, _QVRect{bounds.x + x, bounds.y + y, 1, 1}, 0, -1, bytes.data(), 0) != 0) return {-1, -1, -1};
  std::vector<int> rgb;
  for (int c = 0; c < 3; ++c) {
    if (depth == 8) {
      rgb.push_back(bytes[size_t(c)]);
    } else {
      const int v = bytes[size_t(c) * 2] | (bytes[size_t(c) * 2 + 1] << 8);
      rgb.push_back((v * 255 + 32767) / 65535);
    }
  }
  return rgb;
}

// A blue photo with a shown text area whose yellow box fills its left half.
QVRef<PCStackDocCtrlr> PhotoWithText(const QString& path) {
  QImage image(kTextPhotoWide, kTextPhotoHigh, QImage::Format_RGB32);
  image.fill(QColor(40, 60, 200));
  if (!image.save(path, "JPEG", 95)) return QVRef<PCStackDocCtrlr>();
  QVRef<PCStackDocCtrlr> edit = docsavertest::OpenForEdit(path);
  if (!edit) return edit;
  QVCoreStackSettingsForTextElement area;
  area.setHtml(QStringLiteral("<p>Hi</p>"));
  area.setoRelativeRectAt100(_QVRectF{0.0f, 0.0f, 0.5f, 1.0f});
  area.setBackgroundFill(true);
  area.setBackgroundColor(QColor(255, 230, 0));
  area.setBackgroundOpacity(100);
  area.setShown(true);
  edit->setTextSettings({area});
  return edit;
}

bool Yellowish(const std::vector<int>& rgb) { return rgb[0] > 200 && rgb[1] > 180 && rgb[2] < 90; }
bool Bluish(const std::vector<int>& rgb) { return rgb[2] > 150 && rgb[0] < 110; }

TEST(TextAreaSave, AnExportedFileShowsTheTextAreas) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Each format at full size; a JPEG developed to fit a box half the photo's size.
  const struct {
    int format;
    const char* file;
    int fit;  // the box's width (0: full size)
  } formats[] = {{2, "out.jpg", 0}, {3, "out.tif", 0}, {8, "out.png", 0}, {4, "out.psd", 0}, {2, "half.jpg", 48}};
  for (const auto& format : formats) {
    SCOPED_TRACE(format.file);
    QVRef<PCStackDocCtrlr> edit = PhotoWithText(dir.filePath(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(edit);
    QVCoreStackDocSave saver;
    saver.setFileFormat(format.format);
    saver.setBitDepth(8);
    if (format.fit > 0) saver.setRenderFitBox(_QVSize{format.fit, format.fit});
    const QString written = dir.filePath(QString::fromLatin1(format.file));
    ASSERT_EQ(saver.exportFile(nullptr, QVQtPath(written), edit.get(), true, nullptr), 0);
    QVDocRef doc = docsavertest::ReadFileDoc(written);
    ASSERT_NE(doc, nullptr);
    // A layered file read back has its layers: their composite is what it shows.
    QVImageRef pixels = nullptr;
    if (QVDocGetLayerCount(doc) > 1)
      ASSERT_EQ(QVCoreImageUtils::createCompositePixels(doc, 1, nullptr, &pixels), 0);
    else
      QVImageRetain(pixels = QVDocGetCompositeOrFirstLayerImage(doc));
    const int wide = format.fit > 0 ? format.fit : kTextPhotoWide;
    ASSERT_EQ(QVImageGetWidth(pixels), wide);
    const int y = QVImageGetHeight(pixels) / 2;
    // The box covers the left half, the photo shows on the right.
    EXPECT_TRUE(Yellowish(RGBAt(pixels, 4, y))) << "the box";
    EXPECT_TRUE(Yellowish(RGBAt(pixels, wide / 2 - 4, y))) << "the box's right end";
    EXPECT_TRUE(Bluish(RGBAt(pixels, wide / 2 + 4, y))) << "the photo";
    EXPECT_TRUE(Bluish(RGBAt(pixels, wide - 4, y))) << "the photo";
    if (pixels) QVImageRelease(pixels);
    if (format.format == 4) {
      ASSERT_EQ(QVDocGetLayerCount(doc), 2);
      EXPECT_EQ(QVQtCF::toQString(QVLayerGetName(QVDocGetLayerAtIndex(doc, 0))), "Text");
    }
    QVDocRelease(doc);
  }
}

TEST(TextAreaSave, TheLayeredPhotoDocumentKeepsTheTextAreasAsText) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QVRef<PCStackDocCtrlr> edit = PhotoWithText(dir.filePath(QStringLiteral("photo.jpg")));
  ASSERT_TRUE(edit);
  QVCoreStackDocSave saver;
  saver.setFileFormat(10);
  saver.setSaveCopy(true);
  const QString written = dir.filePath(QStringLiteral("photo.qvphoto"));
  ASSERT_EQ(saver.saveFile(nullptr, QVQtPath(written), edit.get(), nullptr), 0);
  // The file's layer holds the photo without the text; its own settings hold the areas.
  QVDocRef doc = docsavertest::ReadFileDoc(saver.writtenPath().path());
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(QVDocGetLayerCount(doc), 1);
  EXPECT_TRUE(Bluish(RGBAt(QVLayerGetImage(QVDocGetLayerAtIndex(doc, 0)), 4, kTextPhotoHigh / 2)));
  QVDocPhotoSettingsRef own = QVDocGetPhotoSettings(doc);
  ASSERT_NE(own, nullptr);
  QVQtCF::Ref<CFDataRef> settings(QVDocPhotoSettingsGetData(own));
  CFRetain(settings.get());
  QVDocRelease(doc);
  // Opened as the edit module opens a file with its own settings: the areas are the edit's
  // again, the layer as it was, and the render shows them once.
  QVRef<PCStackDocCtrlr> back = docsavertest::OpenForEdit(saver.writtenPath().path());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->loadArchive(settings.get()), 0);
  ASSERT_EQ(back->textSettings().size(), 1u);
  EXPECT_EQ(back->textSettings()[0], edit->textSettings()[0]);
  QVCoreStackCreateImageParams params(QStringLiteral("text area save test"), 1.0f);
  params.threads = 1;
  QVCoreImage* image = nullptr;
  ASSERT_EQ(back->createImage(params, image), 0);
  QVRef<QVCoreImage> held(image);
  EXPECT_TRUE(Yellowish(RGBAt(image->image(), 4, kTextPhotoHigh / 2)));
  EXPECT_TRUE(Bluish(RGBAt(image->image(), kTextPhotoWide - 4, kTextPhotoHigh / 2)));
}

}  // namespace
