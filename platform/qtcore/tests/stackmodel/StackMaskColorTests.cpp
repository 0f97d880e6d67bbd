// A bundle mask's colour mask: it travels with the bundle's settings (archive written and read,
// copies, undo and redo), an older record's AI-category pixels read as one, its mask renders as
// white, black or its pixels, painted pixels take its place, and a stored form from outside that
// is not one gives none and leaves the rest loaded.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "KTZUndoStack.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "QVPreviewBugModel.h"
#include "StackModelTestSupport.h"

using namespace stackmodeltest;

namespace {

// The left part of a picture white, the rest black: a sky over the ground, say.
QImage LeftPart(int width, int height, int edge) {
  QImage image(width, height, QImage::Format_Grayscale8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.scanLine(y)[x] = x < edge ? 255 : 0;
  return image;
}

// Marks of one kind: a short line across the middle.
QImage Marks(int width, int height, int row) {
  QImage image(width, height, QImage::Format_Grayscale8);
  image.fill(0);
  for (int x = width / 4; x < width / 2; ++x) image.scanLine(row)[x] = 255;
  return image;
}

// A colour mask with every field set.
QVCoreStackMaskBundleColor FullColorMask() {
  QVCoreStackMaskBundleColor color;
  color.setMaskImage(LeftPart(60, 40, 20));
  EXPECT_EQ(color.savePixels(QStringLiteral("model")), 0);
  color.setAIQuickMaskCategories(0b1010);
  color.setAIQuickMaskSelection({7, 3, 3, 0, 65535});
  color.setInverted(true);
  color.setKeepBrushMask(Marks(60, 40, 10));
  color.setDropBrushMask(Marks(60, 40, 30));
  color.setRefineEdge(true);
  return color;
}

QVCoreStackBundle* FirstAdjustment(PCStackCtrlr* stack) {
  QVCoreStackGroup* group = stack->groupWithClassID(int(PCModel::kGroupAdjustment));
  return group && group->numBundles() > 0 ? group->bundleAtIndex(0) : nullptr;
}

QVCoreStackMaskBundleColor ColorOf(const QVCoreStackMaskGroup* mask) {
  QVCoreStackMaskBundleColor color;
  EXPECT_TRUE(mask && mask->colorBundle(color));
  return color;
}

TEST(StackMaskColor, ItsFieldsAreKeptAsSet) {
  const QVCoreStackMaskBundleColor color = FullColorMask();
  EXPECT_EQ(color.kind(), QVCoreStackMaskBundleColor::Kind::kPixels);
  EXPECT_EQ(color.aiQuickMaskCategories(), (std::vector<uint32_t>{1, 3})) << "ascending";
  EXPECT_EQ(color.aiQuickMaskSelection(), (std::vector<uint16_t>{3, 7, 65535})) << "ascending, once each, no 0";
  EXPECT_TRUE(color.inverted());
  EXPECT_TRUE(color.refineEdge());
  EXPECT_EQ(color.keepBrushMask().pixelColor(20, 10).value(), 255);
  EXPECT_EQ(color.keepBrushMask().pixelColor(20, 30).value(), 0);
  // White and black drop the pixels; pixels drop white and black.
  QVCoreStackMaskBundleColor plain = color;
  plain.setColorWhite();
  EXPECT_TRUE(plain.isColorWhite());
  EXPECT_TRUE(plain.maskImage().isNull());
  plain.setColorBlack();
  EXPECT_TRUE(plain.isColorBlack());
  EXPECT_FALSE(plain.isColorWhite());
  plain.setMaskImage(LeftPart(8, 8, 4));
  EXPECT_FALSE(plain.isColorBlack());
  EXPECT_EQ(plain.kind(), QVCoreStackMaskBundleColor::Kind::kPixels);
  // Nothing to save without pixels.
  EXPECT_EQ(QVCoreStackMaskBundleColor().savePixels(QStringLiteral("model")), 1026);
}

TEST(StackMaskColor, ItTravelsWithTheArchiveAndCopies) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundle* bundle = AddMaskedAdjustment(stack);
  ASSERT_TRUE(bundle && bundle->maskGroup());
  QVCoreStackMaskGroup* mask = bundle->maskGroup();
  EXPECT_FALSE(mask->hasColorBundle());
  ASSERT_TRUE(mask->setDensity(70));
  const QVCoreStackMaskBundleColor color = FullColorMask();
  EXPECT_TRUE(mask->setColorBundle(color));
  EXPECT_FALSE(mask->setColorBundle(color)) << "the same colour mask changes nothing";
  EXPECT_EQ(ColorOf(mask), color);
  EXPECT_EQ(mask->pixels(), color.maskImage()) << "the record's pixels are the colour mask's";

  const QByteArray with = ArchiveOf(stack);
  ASSERT_GE(with.indexOf("<key>MaskColor</key>"), 0);
  QVRef<PCStackDocCtrlr> other = MakeDoc();
  ASSERT_EQ(LoadArchive(other->targetStackCtrlr(), with), 0);
  QVCoreStackBundle* read = FirstAdjustment(other->targetStackCtrlr());
  ASSERT_TRUE(read && read->maskGroup());
  EXPECT_EQ(ColorOf(read->maskGroup()), color);
  EXPECT_EQ(read->maskGroup()->density(), 70);
  EXPECT_EQ(ArchiveOf(other->targetStackCtrlr()), with) << "read and written again byte for byte";

  QVRef<QVCoreStackBundle> copy(bundle->createCopy());
  ASSERT_TRUE(copy->maskGroup());
  EXPECT_EQ(ColorOf(copy->maskGroup()), color);
  // The mask's record copied onto another bundle's (the panes' mask copy and paste).
  QVCoreStackBundle* second = AddMaskedAdjustment(stack);
  ASSERT_TRUE(second && second->maskGroup());
  QVQtCF::Ref<CFDictionaryRef> record(mask->createInfo());
  ASSERT_EQ(second->maskGroup()->loadInfo(record.get()), 0);
  EXPECT_EQ(ColorOf(second->maskGroup()), color);
  mask->setColorBundle(QVCoreStackMaskBundleColor());
  EXPECT_FALSE(mask->hasColorBundle()) << "an empty colour mask removes it";
  EXPECT_EQ(ColorOf(copy->maskGroup()), color) << "the copy is its own";
}

// What the renderer reads: pixels as they are (a painted-out mask is given its outside), white the
// whole photo (with bugs too), black none of it but the bugs.
TEST(StackMaskColor, ItsMaskRendersAsWhiteBlackOrItsPixels) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  QVCoreStackBundle* bundle = AddMaskedAdjustment(doc->targetStackCtrlr());
  ASSERT_TRUE(bundle && bundle->maskGroup());
  QVCoreStackMaskGroup* mask = bundle->maskGroup();
  QVPreviewBugModelHolder bug(QVPreviewBugModelCreate());
  QVPreviewBugModelSetBugShape(bug.get(), kQVPreviewBugShapeRadial);
  QVPreviewBugModelSetBugCenterRI(bug.get(), _QVPointF{0.75f, 0.5f});
  QVPreviewBugModelSetHorzRadiusPercent(bug.get(), 0.1f);
  QVPreviewBugModelSetVertExtentPercent(bug.get(), 0.1f);
  QVPreviewBugModelSetFeatherAmountPercent(bug.get(), 0.0f);
  const struct {
    const char* name;
    void (*make)(QVCoreStackMaskBundleColor&);
    float left, right, bugCentre;  // the mask at (0.1, 0.5), (0.45, 0.5) and at the bug's centre
    bool withBugs;
  } cases[] = {
      {"painted in", [](QVCoreStackMaskBundleColor& c) { c.setMaskImage(LeftPart(60, 40, 20)); }, 1.0f, 0.0f, 0.0f,
       false},
      {"painted out",
       [](QVCoreStackMaskBundleColor& c) {
         QImage outside = LeftPart(60, 40, 20);
         outside.invertPixels();
         c.setMaskImage(outside);
         c.setInverted(true);
       },
       0.0f, 1.0f, 1.0f, false},
      {"white", [](QVCoreStackMaskBundleColor& c) { c.setColorWhite(); }, 1.0f, 1.0f, 1.0f, false},
      {"white with a bug", [](QVCoreStackMaskBundleColor& c) { c.setColorWhite(); }, 1.0f, 1.0f, 1.0f, true},
      {"black", [](QVCoreStackMaskBundleColor& c) { c.setColorBlack(); }, 0.0f, 0.0f, 0.0f, false},
      {"black with a bug", [](QVCoreStackMaskBundleColor& c) { c.setColorBlack(); }, 0.0f, 0.0f, 1.0f, true},
      {"painted in with a bug", [](QVCoreStackMaskBundleColor& c) { c.setMaskImage(LeftPart(60, 40, 20)); }, 1.0f,
       0.0f, 1.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVCoreStackMaskBundleColor color;
    c.make(color);
    ASSERT_TRUE(mask->setColorBundle(color));
    mask->setBugs(c.withBugs ? std::vector<QVPreviewBugModelHolder>{bug} : std::vector<QVPreviewBugModelHolder>{},
                  QSize(600, 400));
    const std::shared_ptr<const QVStackMaskPixels> pixels = mask->renderPixels();
    const auto at = [&](double u, double v) { return pixels ? pixels->at(u, v) : 1.0f; };  // none: the whole photo
    EXPECT_NEAR(at(0.1, 0.5), c.left, 0.02);
    EXPECT_NEAR(at(0.45, 0.5), c.right, 0.02);
    EXPECT_NEAR(at(0.75, 0.5), c.bugCentre, 0.02);
    mask->setColorBundle(QVCoreStackMaskBundleColor());
    mask->setBugs({}, QSize(600, 400));
  }
  // Painted pixels take the colour mask's place (a brush stroke over it: its pixels are painted).
  QVCoreStackMaskBundleColor color;
  color.setMaskImage(LeftPart(60, 40, 20));
  color.setAIQuickMaskCategories(2);
  ASSERT_TRUE(mask->setColorBundle(color));
  ASSERT_TRUE(mask->setPixels(LeftPart(60, 40, 50)));
  EXPECT_FALSE(mask->hasColorBundle());
  ASSERT_TRUE(mask->renderPixels());
  EXPECT_NEAR(mask->renderPixels()->at(0.6, 0.5), 1.0f, 0.02);
  // And a colour mask takes the painted pixels' place.
  ASSERT_TRUE(mask->setColorBundle(color));
  EXPECT_NEAR(mask->renderPixels()->at(0.6, 0.5), 0.0f, 0.02);
  EXPECT_TRUE(mask->setPixels(QImage()));
  EXPECT_FALSE(mask->hasColorBundle()) << "Reset takes the colour mask too";
  EXPECT_FALSE(mask->renderPixels());
}

// A change of the colour mask as a step: undo gives back the painted pixels before it, redo the
// colour mask, in the stack's own bundle.
TEST(StackMaskColor, UndoAndRedoGiveBackEachMask) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundle* bundle = AddMaskedAdjustment(stack);
  ASSERT_TRUE(bundle && bundle->maskGroup());
  const QImage painted = LeftPart(60, 40, 45);
  ASSERT_TRUE(bundle->maskGroup()->setPixels(painted));
  KTZUndoStack undo;
  auto* command = new QVCoreStackCmdBundleChange(stack, bundle->group(), bundle);
  command->loadOrigInfoFromBundle(bundle);
  const QVCoreStackMaskBundleColor color = FullColorMask();
  ASSERT_TRUE(bundle->maskGroup()->setColorBundle(color));
  command->loadInfoFromBundle(bundle);
  command->setSkipFirstRedo(true);
  undo.push(command);
  undo.undo();
  EXPECT_FALSE(bundle->maskGroup()->hasColorBundle());
  EXPECT_EQ(bundle->maskGroup()->pixels(), painted);
  undo.redo();
  EXPECT_EQ(ColorOf(bundle->maskGroup()), color);
  ASSERT_TRUE(bundle->maskGroup()->renderPixels());
  EXPECT_NEAR(bundle->maskGroup()->renderPixels()->at(0.6, 0.5), 0.0f, 0.02) << "the colour mask renders again";
}

// A record written before colour masks existed: its pixels made from AI categories read as a
// colour mask of those pixels, and the record is written again unchanged.
TEST(StackMaskColor, AnOlderRecordsCategoryPixelsReadAsAColourMask) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundle* bundle = AddMaskedAdjustment(stack);
  ASSERT_TRUE(bundle && bundle->maskGroup());
  const QImage painted = LeftPart(60, 40, 20);
  ASSERT_TRUE(bundle->maskGroup()->setPixels(painted));
  QByteArray older = ArchiveOf(stack);
  const int at = older.indexOf("<key>MaskPixels</key>");
  ASSERT_GE(at, 0);
  older.insert(at, "<key>AIQuickMaskCategories</key>\n\t\t\t\t\t\t<integer>2</integer>\n\t\t\t\t\t\t"
                   "<key>AIQuickMaskPaintOut</key>\n\t\t\t\t\t\t<true/>\n\t\t\t\t\t\t");
  QVRef<PCStackDocCtrlr> other = MakeDoc();
  ASSERT_EQ(LoadArchive(other->targetStackCtrlr(), older), 0);
  QVCoreStackBundle* read = FirstAdjustment(other->targetStackCtrlr());
  ASSERT_TRUE(read && read->maskGroup());
  const QVCoreStackMaskBundleColor color = ColorOf(read->maskGroup());
  EXPECT_EQ(color.aiQuickMaskCategoryBits(), 2u);
  EXPECT_TRUE(color.inverted());
  EXPECT_EQ(color.maskImage(), painted);
  EXPECT_EQ(read->maskGroup()->pixels(), painted);
  const QByteArray again = ArchiveOf(other->targetStackCtrlr());
  EXPECT_GE(again.indexOf("<key>AIQuickMaskCategories</key>"), 0) << "kept as read";
  EXPECT_LT(again.indexOf("<key>MaskColor</key>"), 0);
  // A record with painted pixels only has no colour mask.
  EXPECT_FALSE(bundle->maskGroup()->hasColorBundle());
}

// A stored form from outside that is no colour mask: none (one log line), the whole photo as a
// record without pixels, the mask's other settings still loaded.
TEST(StackMaskColor, AStoredFormThatIsNoColourMaskGivesNone) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundle* bundle = AddMaskedAdjustment(stack);
  ASSERT_TRUE(bundle && bundle->maskGroup());
  ASSERT_TRUE(bundle->maskGroup()->setDensity(60));
  ASSERT_TRUE(bundle->maskGroup()->setColorBundle(FullColorMask()));
  const QByteArray good = ArchiveOf(stack);
  // Each case replaces the text after a key of the colour mask up to the next key.
  const auto replaced = [&good](const char* key, const QByteArray& with) {
    QByteArray bad = good;
    const int colour = bad.indexOf("<key>MaskColor</key>");
    const int at = bad.indexOf(QByteArray("<key>") + key + "</key>", colour);
    if (colour < 0 || at < 0) return QByteArray();
    const int from = bad.indexOf('>', at + 5) + 1;
    const int to = bad.indexOf("<key>", from) >= 0 ? bad.indexOf("<key>", from) : bad.indexOf("</dict>", from);
    bad.replace(from, to - from, with);
    return bad;
  };
  QByteArray notDictionary = good;
  {
    const int colour = notDictionary.indexOf("<key>MaskColor</key>");
    const int from = notDictionary.indexOf("<dict>", colour);
    const int to = notDictionary.indexOf("</dict>", from) + 7;
    notDictionary.replace(from, to - from, "<string>colour</string>");
  }
  const struct {
    const char* name;
    QByteArray archive;
  } cases[] = {
      {"a kind of a newer model", replaced("Kind", "<string>Gradient</string>")},
      {"a kind that is no text", replaced("Kind", "<integer>1</integer>")},
      {"pixels that are no picture", replaced("Pixels", "<data>" + QByteArray("not a picture").toBase64() + "</data>")},
      {"segments of an odd length", replaced("AIQuickMaskSelection", "<data>" + QByteArray("abc").toBase64() + "</data>")},
      {"more segments than labels", replaced("AIQuickMaskSelection",
                                             "<data>" + QByteArray(2 * 65536, '\1').toBase64() + "</data>")},
      {"categories that are no number", replaced("AIQuickMaskCategories", "<string>Sky</string>")},
      {"a flag that is no flag", replaced("Inverted", "<string>yes</string>")},
      {"strokes that are no picture", replaced("KeepBrushMask", "<data>" + QByteArray("x").toBase64() + "</data>")},
      {"a colour mask that is no dictionary", notDictionary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.archive.isEmpty());
    QVRef<PCStackDocCtrlr> other = MakeDoc();
    ASSERT_EQ(LoadArchive(other->targetStackCtrlr(), c.archive), 0);
    QVCoreStackBundle* read = FirstAdjustment(other->targetStackCtrlr());
    ASSERT_TRUE(read && read->maskGroup());
    QVCoreStackMaskBundleColor color;
    EXPECT_FALSE(read->maskGroup()->colorBundle(color));
    EXPECT_FALSE(read->maskGroup()->hasPixels());
    EXPECT_FALSE(read->maskGroup()->renderPixels());
    EXPECT_EQ(read->maskGroup()->density(), 60);
  }
  // The dictionary itself: pixels wider than the side, and no dictionary at all.
  QVQtCF::Ref<CFMutableDictionaryRef> form(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  CFDictionarySetValue(form.get(), CFSTR("Kind"), CFSTR("Pixels"));
  QImage tooWide(QVCoreStackMaskGroup::kMaxPixelsSide + 1, 1, QImage::Format_Grayscale8);
  tooWide.fill(0);
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tooWide.save(&buffer, "png");
  }
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(png));
  CFDictionarySetValue(form.get(), CFSTR("Pixels"), data.get());
  QVCoreStackMaskBundleColor out;
  EXPECT_FALSE(QVCoreStackMaskBundleColor::fromDictionary(form.get(), out)) << "pixels wider than the side";
  CFDictionaryRemoveValue(form.get(), CFSTR("Pixels"));
  EXPECT_FALSE(QVCoreStackMaskBundleColor::fromDictionary(form.get(), out)) << "pixels of the kind missing";
  EXPECT_FALSE(QVCoreStackMaskBundleColor::fromDictionary(nullptr, out));
}

// The stack's new bundles with a colour mask: white, black, or an AI quick mask's pixels with
// their categories; refused for a kind it does not know or without pixels; a kind without a mask
// record made as it is.
TEST(StackMaskColor, TheStackMakesBundlesWithAColourMask) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  const QString kind = stack->newAdjustmentBundleID();
  const QString group = QStringLiteral("adjustment");
  QVCoreStackBundle* made = nullptr;
  ASSERT_EQ(stack->createBundleInstanceWithWhiteMask(group, kind, made), 0);
  QVRef<QVCoreStackBundle> white(made);
  EXPECT_TRUE(ColorOf(white->maskGroup()).isColorWhite());
  ASSERT_EQ(stack->createBundleInstanceWithBlackMask(group, kind, made), 0);
  QVRef<QVCoreStackBundle> black(made);
  EXPECT_TRUE(ColorOf(black->maskGroup()).isColorBlack());
  ASSERT_EQ(stack->createBundleInstanceWithAIQuickMask(group, kind, LeftPart(60, 40, 20), true, 0b10, made), 0);
  QVRef<QVCoreStackBundle> sky(made);
  const QVCoreStackMaskBundleColor color = ColorOf(sky->maskGroup());
  EXPECT_EQ(color.maskImage(), LeftPart(60, 40, 20));
  EXPECT_TRUE(color.inverted());
  EXPECT_EQ(color.aiQuickMaskCategoryBits(), 0b10u);
  EXPECT_EQ(stack->createBundleInstanceWithAIQuickMask(group, kind, QImage(), false, 0b10, made), 1005);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(stack->createBundleInstanceWithWhiteMask(group, QStringLiteral("no such kind"), made), 1016);
  EXPECT_EQ(made, nullptr);
  // A kind without a mask record (an effect's filter) is made as it is, whichever mask was asked.
  ASSERT_EQ(stack->createBundleInstanceWithBlackMask(QStringLiteral("effects"), QStringLiteral("blur"), made), 0);
  QVRef<QVCoreStackBundle> blur(made);
  ASSERT_TRUE(blur);
  EXPECT_EQ(blur->classID(), QStringLiteral("blur"));
  EXPECT_FALSE(blur->maskGroup());
}

}  // namespace
