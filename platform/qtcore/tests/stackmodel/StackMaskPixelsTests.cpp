// A bundle mask's painted pixels: they travel with the bundle's settings (archive written and
// read, copies, a settings form without them as older documents have), Reset takes them away,
// and a stored form that is not a small grey PNG gives no pixels and leaves the rest loaded.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "StackModelTestSupport.h"

using namespace stackmodeltest;

namespace {

// A grey ramp, left to right, of the size.
QImage GreyRamp(int width, int height) {
  QImage image(width, height, QImage::Format_Grayscale8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.scanLine(y)[x] = uchar(x * 255 / std::max(1, width - 1));
  return image;
}

QVCoreStackBundle* FirstMaskedAdjustment(PCStackCtrlr* stack) {
  QVCoreStackGroup* group = stack->groupWithClassID(int(PCModel::kGroupAdjustment));
  return group && group->numBundles() > 0 ? group->bundleAtIndex(0) : nullptr;
}

TEST(StackMaskPixels, TheyTravelWithTheSettingsAndResetTakesThem) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundle* bundle = AddMaskedAdjustment(stack);
  ASSERT_TRUE(bundle && bundle->maskGroup());
  QVCoreStackMaskGroup* mask = bundle->maskGroup();
  EXPECT_FALSE(mask->hasPixels()) << "a new mask covers the whole photo";
  const QByteArray without = ArchiveOf(stack);
  const QImage painted = GreyRamp(150, 100);
  EXPECT_TRUE(mask->setPixels(painted));
  EXPECT_FALSE(mask->setPixels(painted)) << "the same pixels change nothing";
  EXPECT_EQ(mask->pixels(), painted);
  ASSERT_TRUE(mask->renderPixels());
  EXPECT_EQ(mask->renderPixels()->width, 150);
  EXPECT_NEAR(mask->renderPixels()->at(1.0, 0.5), 1.0f, 1e-6);

  // Written and read into another document; a copy of the bundle keeps them too.
  const QByteArray with = ArchiveOf(stack);
  EXPECT_NE(with, without);
  QVRef<PCStackDocCtrlr> other = MakeDoc();
  ASSERT_EQ(LoadArchive(other->targetStackCtrlr(), with), 0);
  QVCoreStackBundle* read = FirstMaskedAdjustment(other->targetStackCtrlr());
  ASSERT_TRUE(read && read->maskGroup());
  EXPECT_EQ(read->maskGroup()->pixels(), painted);
  EXPECT_EQ(ArchiveOf(other->targetStackCtrlr()), with) << "read and written again byte for byte";
  QVRef<QVCoreStackBundle> copy(bundle->createCopy());
  ASSERT_TRUE(copy->maskGroup());
  EXPECT_EQ(copy->maskGroup()->pixels(), painted);
  mask->setPixels(QImage());
  EXPECT_EQ(copy->maskGroup()->pixels(), painted) << "the copy is its own";

  // An older settings form, without pixels, loads over painted ones and takes them away.
  ASSERT_EQ(LoadArchive(other->targetStackCtrlr(), without), 0);
  read = FirstMaskedAdjustment(other->targetStackCtrlr());
  ASSERT_TRUE(read && read->maskGroup());
  EXPECT_FALSE(read->maskGroup()->hasPixels());
  // Reset.
  copy->maskGroup()->reset();
  EXPECT_FALSE(copy->maskGroup()->hasPixels());
}

TEST(StackMaskPixels, LargePixelsAreKeptSmall) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  QVCoreStackBundle* bundle = AddMaskedAdjustment(doc->targetStackCtrlr());
  ASSERT_TRUE(bundle && bundle->maskGroup());
  EXPECT_EQ(QVCoreStackMaskGroup::pixelsSizeFor(QSize(6000, 4000)), QSize(2048, 1365));
  EXPECT_EQ(QVCoreStackMaskGroup::pixelsSizeFor(QSize(600, 400)), QSize(600, 400));
  EXPECT_TRUE(QVCoreStackMaskGroup::pixelsSizeFor(QSize(0, 400)).isEmpty());
  // Larger than the side: made smaller. Noise that does not compress: halved until it fits.
  ASSERT_TRUE(bundle->maskGroup()->setPixels(GreyRamp(4000, 100)));
  EXPECT_EQ(bundle->maskGroup()->pixels().size(), QSize(2048, 51));
  QImage noise(2048, 2048, QImage::Format_Grayscale8);
  uint32_t seed = 7;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.scanLine(y)[x] = uchar((seed = seed * 1664525u + 1013904223u) >> 24);
  ASSERT_TRUE(bundle->maskGroup()->setPixels(noise));
  EXPECT_LE(bundle->maskGroup()->pixels().width(), 1024);
  EXPECT_LT(ArchiveOf(doc->targetStackCtrlr()).size(), 3 * QVCoreStackMaskGroup::kMaxPixelsBytes);
}

// A stored form from outside that is no small grey PNG: no pixels (one log line), the mask's
// other settings still loaded.
TEST(StackMaskPixels, AStoredFormThatDoesNotReadGivesNone) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundle* bundle = AddMaskedAdjustment(stack);
  ASSERT_TRUE(bundle && bundle->maskGroup());
  ASSERT_TRUE(bundle->maskGroup()->setPixels(GreyRamp(40, 30)));
  ASSERT_TRUE(bundle->maskGroup()->setDensity(60));
  const QByteArray good = ArchiveOf(stack);
  const int at = good.indexOf("<key>MaskPixels</key>");
  ASSERT_GE(at, 0);
  const int open = good.indexOf("<data>", at) + 6, close = good.indexOf("</data>", at);
  QByteArray tooWide;
  {
    QBuffer buffer(&tooWide);
    buffer.open(QIODevice::WriteOnly);
    QImage(QVCoreStackMaskGroup::kMaxPixelsSide + 1, 1, QImage::Format_Grayscale8).save(&buffer, "png");
  }
  const struct {
    const char* name;
    QByteArray data;
  } cases[] = {
      {"not a picture", QByteArray("not a picture at all")},
      {"a PNG wider than the side", tooWide},
      {"a PNG cut short", QByteArray::fromBase64(good.mid(open, close - open).simplified()).left(40)},
  };
  for (const auto& c : cases) {
    QByteArray bad = good;
    bad.replace(open, close - open, c.data.toBase64());
    QVRef<PCStackDocCtrlr> other = MakeDoc();
    ASSERT_EQ(LoadArchive(other->targetStackCtrlr(), bad), 0) << c.name;
    QVCoreStackBundle* read = FirstMaskedAdjustment(other->targetStackCtrlr());
    ASSERT_TRUE(read && read->maskGroup()) << c.name;
    EXPECT_FALSE(read->maskGroup()->hasPixels()) << c.name;
    EXPECT_FALSE(read->maskGroup()->renderPixels()) << c.name;
    EXPECT_EQ(read->maskGroup()->density(), 60) << c.name;
  }
}

}  // namespace
