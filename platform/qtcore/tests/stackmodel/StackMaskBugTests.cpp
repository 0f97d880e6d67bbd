// Mask bugs: the gradient each shape makes (a grid's row as each point), their stored dictionary (numbers out of range
// brought in), and a bundle mask's bugs travelling with its settings, capped at six, joined with painted pixels for the
// renderer; a stored list of more than six read as its first six, logged once.
#include <gtest/gtest.h>

#include <CoreFoundation/CFNumber.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVPreviewBugModel.h"
#include "QVQtCF.h"
#include "StackModelTestSupport.h"

using namespace stackmodeltest;

namespace {

// Makes a bug with the fields these tests vary. The centre and sizes are fractions of the photo,
// so 0.25 across is 150 pixels of a 600 wide photo. Rotation, opacity, inversion and the linear
// bug's top and bottom extents stay at the model's defaults unless a test sets them.
QVPreviewBugModelHolder Bug(QVPreviewBugShape shape, _QVPointF centre, float across, float down, float feather) {
  QVPreviewBugModelHolder bug(QVPreviewBugModelCreate());
  EXPECT_EQ(QVPreviewBugModelSetBugShape(bug.get(), shape), 0);
  QVPreviewBugModelSetBugCenterRI(bug.get(), centre);
  QVPreviewBugModelSetHorzRadiusPercent(bug.get(), across);
  QVPreviewBugModelSetVertExtentPercent(bug.get(), down);
  QVPreviewBugModelSetFeatherAmountPercent(bug.get(), feather);
  return bug;
}

TEST(MaskBugModel, EachShapeMakesItsGradient) {
  const QVPreviewBugModelHolder radial = Bug(kQVPreviewBugShapeRadial, {0.5f, 0.5f}, 0.25f, 0.25f, 0.5f);
  const QVPreviewBugModelHolder inverted = Bug(kQVPreviewBugShapeRadialInverted, {0.5f, 0.5f}, 0.25f, 0.25f, 0.5f);
  QVPreviewBugModelHolder linear = Bug(kQVPreviewBugShapeLinear, {0.5f, 0.5f}, 0.25f, 0.25f, 0.5f);
  // With the centre at 0.5, extents of 0.1 put the two lines of the gradient at 0.4 and 0.6 down
  // the photo. The points at 0.2 and 0.8 in the table lie well outside them.
  QVPreviewBugModelSetVertTopExtentPercent(linear.get(), 0.1f);
  QVPreviewBugModelSetVertBotExtentPercent(linear.get(), 0.1f);
  const QVPreviewBugModelHolder none = Bug(kQVPreviewBugShapeNone, {0.5f, 0.5f}, 0.25f, 0.25f, 0.5f);
  const struct {
    const char* name;
    QVPreviewBugModelRef bug;
    double u, v;
    // The bounds are equal where the weight is exact, at full or at nothing. Within a falloff they
    // leave room, so the table does not fix the exact curve.
    float low, high;
  } cases[] = {
      {"radial centre", radial.get(), 0.5, 0.5, 1.0f, 1.0f},
      {"radial inside the feather", radial.get(), 0.6, 0.5, 1.0f, 1.0f},  // r = 0.4
      {"radial in the feather", radial.get(), 0.6875, 0.5, 0.2f, 0.8f},   // r = 0.75
      {"radial outside", radial.get(), 0.9, 0.5, 0.0f, 0.0f},
      {"radial below, by the height", radial.get(), 0.5, 0.74, 0.0f, 0.05f},  // r = 0.96
      {"inverted centre", inverted.get(), 0.5, 0.5, 0.0f, 0.0f},
      {"inverted outside", inverted.get(), 0.95, 0.95, 1.0f, 1.0f},
      {"linear above the top line", linear.get(), 0.5, 0.2, 1.0f, 1.0f},
      {"linear on the centre line", linear.get(), 0.5, 0.5, 0.45f, 0.55f},
      {"linear below the bottom line", linear.get(), 0.5, 0.8, 0.0f, 0.0f},
      {"none", none.get(), 0.5, 0.5, 0.0f, 0.0f},
  };
  // For the radial rows r is the distance from the centre in radii: at u = 0.6875 it is 0.1875 /
  // 0.25 = 0.75. A feather of 0.5 leaves the inner half at full weight, so 0.4 gives 1 and 0.75
  // lies on the slope.
  for (const auto& c : cases) {
    const float w = QVPreviewBugModelWeightAt(c.bug, c.u, c.v, 600, 400);
    EXPECT_GE(w, c.low) << c.name;
    EXPECT_LE(w, c.high) << c.name;
  }
  // Opacity caps it; Inverted turns it over; a turned linear bug runs across instead.
  QVPreviewBugModelSetMaskOpacityPercent(radial.get(), 0.4f);
  // The centre had weight 1 in the table, so what is read now is the opacity itself.
  EXPECT_FLOAT_EQ(QVPreviewBugModelWeightAt(radial.get(), 0.5, 0.5, 600, 400), 0.4f);
  QVPreviewBugModelSetInverted(linear.get(), true);
  // The same point below the bottom line had weight 0 before the bug was inverted.
  EXPECT_FLOAT_EQ(QVPreviewBugModelWeightAt(linear.get(), 0.5, 0.8, 600, 400), 1.0f);
  // Set back before the turn, since otherwise the weight across the photo checked below would come
  // out reversed.
  QVPreviewBugModelSetInverted(linear.get(), false);
  QVPreviewBugModelSetRotationAngle(linear.get(), float(M_PI / 2));
  // After a quarter turn the points at 0.2 and 0.8 down both lie on the gradient's centre line, so
  // their weights must agree. Before the turn they were 1 and 0.
  EXPECT_NEAR(QVPreviewBugModelWeightAt(linear.get(), 0.5, 0.2, 600, 400),
              QVPreviewBugModelWeightAt(linear.get(), 0.5, 0.8, 600, 400), 1e-4)
      << "turned a quarter, the gradient no longer runs down";
  EXPECT_GT(QVPreviewBugModelWeightAt(linear.get(), 0.9, 0.5, 600, 400), 0.99f) << "but across";
  EXPECT_EQ(QVPreviewBugModelSetBugShape(radial.get(), 0x41424344), 1005) << "an unknown shape is refused";
  // The refused shape has not replaced the old one.
  EXPECT_EQ(QVPreviewBugModelGetBugShape(radial.get()), kQVPreviewBugShapeRadial);
  EXPECT_EQ(QVPreviewBugModelSetRotationAngle(nullptr, 1.0f), 1005);
}

// A row of a grid gives each cell the weight the point gives, for every shape, turned, inverted,
// faded, feathered to nothing, and off the photo's middle.
TEST(MaskBugModel, ARowsWeightsAreThePointsWeights) {
  // The lines after the list pick bugs by index, so its order matters: 0 is turned, 1 inverted, 2
  // faded and 3, the linear one, given its extents and turned.
  std::vector<QVPreviewBugModelHolder> bugs = {
      Bug(kQVPreviewBugShapeRadial, {0.5f, 0.5f}, 0.25f, 0.25f, 0.5f),
      Bug(kQVPreviewBugShapeRadialInverted, {0.3f, 0.6f}, 0.4f, 0.2f, 0.9f),
      Bug(kQVPreviewBugShapeRadial, {1.1f, -0.1f}, 0.3f, 0.5f, 0.0f),
      Bug(kQVPreviewBugShapeLinear, {0.5f, 0.4f}, 0.25f, 0.25f, 0.5f),
      Bug(kQVPreviewBugShapeNone, {0.5f, 0.5f}, 0.25f, 0.25f, 0.5f),
  };
  // Extents of 0.1 above and 0.2 below make the gradient uneven, so a row function that swapped
  // the two sides would be noticed.
  QVPreviewBugModelSetVertTopExtentPercent(bugs[3].get(), 0.1f);
  QVPreviewBugModelSetVertBotExtentPercent(bugs[3].get(), 0.2f);
  QVPreviewBugModelSetRotationAngle(bugs[0].get(), 0.7f);
  QVPreviewBugModelSetRotationAngle(bugs[3].get(), -0.4f);
  QVPreviewBugModelSetInverted(bugs[1].get(), true);
  QVPreviewBugModelSetMaskOpacityPercent(bugs[2].get(), 0.6f);
  // Odd counts put the middle cell's centre exactly on the middle of the photo: (48 + 0.5) / 97 =
  // 0.5 and (30 + 0.5) / 61 = 0.5.
  constexpr int32_t kCells = 97, kRows = 61;
  std::vector<float> row(kCells);
  for (size_t b = 0; b < bugs.size(); ++b) {
    SCOPED_TRACE(b);
    // Differences are counted over the 97 x 61 = 5917 cells of a bug and checked once, so a fault
    // gives one number for each bug instead of thousands of messages.
    int differ = 0;
    for (int32_t y = 0; y < kRows; ++y) {
      // Samples are taken at cell centres. The row function gets only v and the cell count, so it
      // must place its cells across at (x + 0.5) / kCells, as the point call below does.
      const double v = (y + 0.5) / kRows;
      QVPreviewBugModelWeightsOfRow(bugs[b].get(), v, 600, 400, kCells, row.data());
      // An exact comparison without tolerance: the row function may be quicker but must give the
      // very same floats.
      for (int32_t x = 0; x < kCells; ++x)
        differ += row[size_t(x)] != QVPreviewBugModelWeightAt(bugs[b].get(), (x + 0.5) / kCells, v, 600, 400);
    }
    EXPECT_EQ(differ, 0);
  }
}

// Writes a bug with its fields set away from the plain case, reads it back, then loads a
// dictionary with unusable values. Numbers out of range are brought to the nearest limit, and
// values that are not usable numbers leave the field as it was.
TEST(MaskBugModel, TheDictionaryKeepsEveryFieldAndBringsBadNumbersIn) {
  QVPreviewBugModelHolder bug = Bug(kQVPreviewBugShapeLinear, {0.2f, 0.7f}, 0.3f, 0.4f, 0.6f);
  QVPreviewBugModelSetRotationAngle(bug.get(), 0.5f);
  QVPreviewBugModelSetMaskOpacityPercent(bug.get(), 0.75f);
  QVPreviewBugModelSetInverted(bug.get(), true);
  QVQtCF::Ref<CFDictionaryRef> stored(QVPreviewBugModelCreateDictionaryFromModel(bug.get()));
  ASSERT_TRUE(stored);
  QVPreviewBugModelHolder read(QVPreviewBugModelCreate());
  // Shows that the comparison does tell the two models apart before the load, so that the equality
  // after it means something.
  EXPECT_FALSE(QVPreviewBugModelEqual(bug.get(), read.get()));
  ASSERT_EQ(QVPreviewBugModelInitWithDictionary(read.get(), stored.get()), 0);
  EXPECT_TRUE(QVPreviewBugModelEqual(bug.get(), read.get()));
  QVPreviewBugModelHolder copy(QVPreviewBugModelCreate());
  ASSERT_EQ(QVPreviewBugModelCopy(bug.get(), copy.get()), 0);
  EXPECT_TRUE(QVPreviewBugModelEqual(bug.get(), copy.get()));

  // A stored form from elsewhere: sizes past ten photos, an opacity of 7, a NaN and a string.
  QVQtCF::Ref<CFMutableDictionaryRef> odd(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  // The huge size must come in as 10 and the opacity of 7 as 1. The NaN has no nearest limit, so
  // the rotation keeps its 0.
  const float huge = 1e9f, seven = 7.0f, nan = std::nanf("");
  QVQtCF::Ref<CFNumberRef> a(CFNumberCreate(nullptr, kCFNumberFloat32Type, &huge));
  QVQtCF::Ref<CFNumberRef> b(CFNumberCreate(nullptr, kCFNumberFloat32Type, &seven));
  QVQtCF::Ref<CFNumberRef> c(CFNumberCreate(nullptr, kCFNumberFloat32Type, &nan));
  // The dictionary was made with the CFType callbacks, so it retains these values and the wrappers
  // above can still release their own references.
  CFDictionarySetValue(odd.get(), CFSTR("HorzRadiusPercent"), a.get());
  CFDictionarySetValue(odd.get(), CFSTR("MaskOpacityPercent"), b.get());
  CFDictionarySetValue(odd.get(), CFSTR("RotationAngle"), c.get());
  CFDictionarySetValue(odd.get(), CFSTR("VertExtentPercent"), CFSTR("wide"));
  QVPreviewBugModelHolder fresh(QVPreviewBugModelCreate());
  // Bad values in single fields do not fail the load; only the null dictionary at the end is
  // refused.
  ASSERT_EQ(QVPreviewBugModelInitWithDictionary(fresh.get(), odd.get()), 0);
  EXPECT_FLOAT_EQ(QVPreviewBugModelGetHorzRadiusPercent(fresh.get()), 10.0f);
  EXPECT_FLOAT_EQ(QVPreviewBugModelGetMaskOpacityPercent(fresh.get()), 1.0f);
  EXPECT_FLOAT_EQ(QVPreviewBugModelGetRotationAngle(fresh.get()), 0.0f) << "a NaN keeps the value";
  EXPECT_FLOAT_EQ(QVPreviewBugModelGetVertExtentPercent(fresh.get()), 0.25f) << "a string keeps the value";
  EXPECT_EQ(QVPreviewBugModelInitWithDictionary(fresh.get(), nullptr), 1005);
}

// The radii are 0.1 x 600 = 60 and 0.25 x 400 = 100 pixels around (300, 200), which gives x from
// 240 to 360 and y from 100 to 300.
TEST(MaskBugModel, BoundsAreTheBugsReachClippedToThePhoto) {
  const QVPreviewBugModelHolder bug = Bug(kQVPreviewBugShapeRadial, {0.5f, 0.5f}, 0.1f, 0.25f, 0.5f);
  const _QVRect inside = QVPreviewBugModelGetBugBoundsInImageCoords(bug.get(), 600, 400);
  EXPECT_EQ(inside.x, 240);
  EXPECT_EQ(inside.y, 100);
  EXPECT_EQ(inside.width, 120);
  EXPECT_EQ(inside.height, 200);
  QVPreviewBugModelSetBugCenterRI(bug.get(), {1.0f, 0.0f});
  // The centre is now at pixel (600, 0). Of the height from -100 to 100 only 0 to 100 is in the
  // photo, and the right side is cut at 600.
  const _QVRect corner = QVPreviewBugModelGetBugBoundsInImageCoords(bug.get(), 600, 400);
  EXPECT_EQ(corner.x + corner.width, 600);
  EXPECT_EQ(corner.y, 0);
  EXPECT_EQ(corner.height, 100);
}

// Follows one list of bugs through the cap, the archive, a second document and back to an empty
// mask.
TEST(MaskBugs, TheyTravelWithTheSettingsAtMostSix) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundle* bundle = AddMaskedAdjustment(stack);
  ASSERT_TRUE(bundle && bundle->maskGroup());
  QVCoreStackMaskGroup* mask = bundle->maskGroup();
  EXPECT_EQ(mask->bugCount(), 0);
  EXPECT_FALSE(mask->renderPixels()) << "no bugs, nothing painted: the whole photo";
  // Centres run from 0.1 to 0.7 across, so each bug differs from the others and a wrong order or a
  // wrong one dropped shows up.
  std::vector<QVPreviewBugModelHolder> seven;
  for (int i = 0; i < 7; ++i)
    seven.push_back(Bug(kQVPreviewBugShapeRadial, {0.1f + 0.1f * float(i), 0.5f}, 0.05f, 0.05f, 0.2f));
  EXPECT_TRUE(mask->setBugs(seven, QSize(600, 400)));
  // The mask holds six bugs now and is given seven again. The answer is still no change, so the
  // list has to be cut to six before it is compared.
  EXPECT_FALSE(mask->setBugs(seven, QSize(600, 400))) << "the same bugs change nothing";
  // An assertion and not an expectation, because the next line reads the sixth bug and would run
  // past a shorter list.
  ASSERT_EQ(mask->bugCount(), QVCoreStackMaskGroup::kMaxBugs);
  EXPECT_TRUE(QVPreviewBugModelEqual(mask->bugs()[5].get(), seven[5].get()));

  const QByteArray with = ArchiveOf(stack);
  QVRef<PCStackDocCtrlr> other = MakeDoc();
  ASSERT_EQ(LoadArchive(other->targetStackCtrlr(), with), 0);
  QVCoreStackGroup* group = other->targetStackCtrlr()->groupWithClassID(int(PCModel::kGroupAdjustment));
  // Each part guards the next: the first bundle is asked for only once the group exists and holds
  // exactly one.
  ASSERT_TRUE(group && group->numBundles() == 1 && group->bundleAtIndex(0)->maskGroup());
  const std::vector<QVPreviewBugModelHolder> read = group->bundleAtIndex(0)->maskGroup()->bugs();
  ASSERT_EQ(read.size(), 6u);
  for (size_t i = 0; i < read.size(); ++i) EXPECT_TRUE(QVPreviewBugModelEqual(read[i].get(), seven[i].get())) << i;
  EXPECT_EQ(ArchiveOf(other->targetStackCtrlr()), with) << "read and written again byte for byte";

  // An empty list counts as a change here because bugs were present. With no paint either,
  // renderPixels gives nothing again.
  EXPECT_TRUE(mask->setBugs({}, QSize(600, 400)));
  EXPECT_EQ(mask->bugCount(), 0);
  EXPECT_FALSE(mask->renderPixels());
}

// A stored list of seven (a file written elsewhere; the record itself keeps six at most) reads as
// its first six however often it is read, and says so in the log once.
TEST(MaskBugs, AStoredListOfSevenReadsAsTheFirstSixAndIsLoggedOnce) {
  // Counts the warning lines while it is alive. It adds its own logger in the constructor and
  // takes it off in the destructor, so an assertion that leaves the test early removes it too.
  struct Log {
    int overfull = 0;
    QVLoggerRef sink = QVLoggerCreate();
    Log() {
      // Static, so the table of procedures outlives the logger that was given its address.
      static const QVLoggerProcs procs{&Log::OnLine, nullptr, nullptr};
      QVLoggerSetProcs(sink, &procs, this);
      QVLogAddLogger(sink);
    }
    ~Log() {
      // Removed from the log before it is released. The logger's context is this object, so a line
      // delivered after its end would write to a dead counter.
      QVLogRemoveLogger(sink);
      QVLoggerRelease(sink);
    }
    // The log calls back through a plain function pointer, which cannot be a member call; context
    // brings the object back, as passed to QVLoggerSetProcs.
    static void OnLine(void* context, CFStringRef line) {
      if (QVQtCF::toQString(line).contains(QStringLiteral("more than six mask bugs")))
        ++static_cast<Log*>(context)->overfull;
    }
  };
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  QVCoreStackBundle* bundle = AddMaskedAdjustment(doc->targetStackCtrlr());
  ASSERT_TRUE(bundle && bundle->maskGroup());
  QVCoreStackMaskGroup* mask = bundle->maskGroup();
  std::vector<QVPreviewBugModelHolder> six;
  for (int i = 0; i < 6; ++i)
    six.push_back(Bug(kQVPreviewBugShapeRadial, {0.1f + 0.1f * float(i), 0.5f}, 0.05f, 0.05f, 0.2f));
  ASSERT_TRUE(mask->setBugs(six, QSize(600, 400)));
  // The stored form with a seventh bug appended, as another writer may leave it.
  QVQtCF::Ref<CFDictionaryRef> info(mask->createInfo());
  ASSERT_TRUE(info.get());
  // A borrowed reference that belongs to info, so info has to stay alive while stored is used.
  const auto* stored = static_cast<CFArrayRef>(CFDictionaryGetValue(info.get(), CFSTR("MaskBugs")));
  // The type is checked before the count is asked for, since CFArrayGetCount may only be given an
  // array.
  ASSERT_TRUE(stored && CFGetTypeID(stored) == CFArrayGetTypeID() && CFArrayGetCount(stored) == 6);
  QVQtCF::Ref<CFMutableArrayRef> seven(CFArrayCreateMutableCopy(nullptr, 0, stored));
  // Repeats the first bug as the seventh entry. It is well formed, so the number of entries is the
  // only thing wrong with the list.
  CFArrayAppendValue(seven.get(), CFArrayGetValueAtIndex(stored, 0));
  QVQtCF::Ref<CFMutableDictionaryRef> form(CFDictionaryCreateMutableCopy(nullptr, 0, info.get()));
  CFDictionarySetValue(form.get(), CFSTR("MaskBugs"), seven.get());
  // Installed just before the load, so a warning given while loading and one given on a later read
  // are both counted.
  Log log;
  ASSERT_EQ(mask->loadInfo(form.get()), 0);
  // Three reads here, then renderPixels and bugCount, all go over the same overfull list; the
  // warning must still have come only once at the end.
  for (int read = 0; read < 3; ++read) {
    const std::vector<QVPreviewBugModelHolder> bugs = mask->bugs();
    ASSERT_EQ(bugs.size(), 6u) << read;
    // The six that remain are the first six in stored order, not some other choice from the seven.
    for (size_t i = 0; i < bugs.size(); ++i) EXPECT_TRUE(QVPreviewBugModelEqual(bugs[i].get(), six[i].get())) << i;
  }
  EXPECT_TRUE(mask->renderPixels());
  EXPECT_EQ(mask->bugCount(), 6);
  EXPECT_EQ(log.overfull, 1);
}

// Renders the mask first with a bug alone and then with paint added, and samples points that only
// one of the two, or neither, covers.
TEST(MaskBugs, TheRendererSeesThemJoinedWithThePaintedPixels) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  QVCoreStackBundle* bundle = AddMaskedAdjustment(doc->targetStackCtrlr());
  ASSERT_TRUE(bundle && bundle->maskGroup());
  QVCoreStackMaskGroup* mask = bundle->maskGroup();
  // A bug on the left; a painted stripe along the right edge.
  ASSERT_TRUE(mask->setBugs({Bug(kQVPreviewBugShapeRadial, {0.25f, 0.5f}, 0.15f, 0.3f, 0.5f)}, QSize(600, 400)));
  std::shared_ptr<const QVStackMaskPixels> bugsOnly = mask->renderPixels();
  ASSERT_TRUE(bugsOnly && bugsOnly->valid());
  // Compares the proportions by cross multiplication, which stays in whole numbers: a grid of 300
  // x 200, for instance, gives 120000 on both sides.
  EXPECT_EQ(bugsOnly->width * 400, bugsOnly->height * 600) << "the grid keeps the photo's shape";
  EXPECT_GT(bugsOnly->at(0.25, 0.5), 0.99f);
  // The bug is centred at 0.25 with a radius of 0.15, so it ends at 0.40 and 0.75 is far outside
  // it.
  EXPECT_LT(bugsOnly->at(0.75, 0.5), 0.01f) << "without paint the bugs alone are the mask";
  // Compares the shared pointers, so a grid drawn again with equal bytes would fail.
  EXPECT_EQ(mask->renderPixels(), bugsOnly) << "kept until a form changes";

  QImage stripe(300, 200, QImage::Format_Grayscale8);
  stripe.fill(0);
  // Columns 270 to 299 of 300 are the last tenth of the width, from 0.9 to 1.0.
  for (int y = 0; y < 200; ++y)
    for (int x = 270; x < 300; ++x) stripe.scanLine(y)[x] = 255;
  ASSERT_TRUE(mask->setPixels(stripe));
  std::shared_ptr<const QVStackMaskPixels> joined = mask->renderPixels();
  ASSERT_TRUE(joined && joined->valid());
  // With paint present the joined grid takes the painted image's width.
  EXPECT_EQ(joined->width, 300);
  // The paint is black here, yet the bug's full weight remains, so unpainted areas must not cut
  // the bug away. At 0.6 neither bug nor stripe reaches, and the mask stays empty.
  EXPECT_GT(joined->at(0.25, 0.5), 0.99f);
  EXPECT_GT(joined->at(0.97, 0.5), 0.99f);
  EXPECT_LT(joined->at(0.6, 0.5), 0.01f);
  // Column 285 lies in the stripe. Joining builds a separate grid, so the painted image itself
  // must not have been altered.
  EXPECT_NEAR(mask->pixels().pixelColor(285, 100).value(), 255, 1) << "the painted pixels stay as painted";
}

// A bug moved, turned, resized or inverted draws only the cells its old and new reaches cover over
// the last grid: the same bytes as the grid drawn afresh, with other bugs, shapes and paint beside it.
TEST(MaskBugs, ABugChangedDrawsTheSameGridAsAFreshJoin) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  QVCoreStackMaskGroup* mask = AddMaskedAdjustment(doc->targetStackCtrlr())->maskGroup();
  ASSERT_TRUE(mask);
  QImage stripe(300, 200, QImage::Format_Grayscale8);
  stripe.fill(0);
  for (int y = 0; y < 200; ++y)
    for (int x = 270; x < 300; ++x) stripe.scanLine(y)[x] = 200;
  // Works on a copied model, because the bug passed in also stands in a row's list of bugs before
  // the change and must stay where it was.
  const auto moved = [](QVPreviewBugModelHolder bug, float dx) {
    _QVPointF c = QVPreviewBugModelGetBugCenterRI(bug.get());
    QVPreviewBugModelHolder copy(QVPreviewBugModelCreate());
    QVPreviewBugModelCopy(bug.get(), copy.get());
    QVPreviewBugModelSetBugCenterRI(copy.get(), _QVPointF{c.x + dx, c.y});
    return copy;
  };
  const QVPreviewBugModelHolder round = Bug(kQVPreviewBugShapeRadial, {0.3f, 0.5f}, 0.12f, 0.2f, 0.4f);
  const QVPreviewBugModelHolder outside = Bug(kQVPreviewBugShapeRadialInverted, {0.7f, 0.4f}, 0.1f, 0.1f, 0.3f);
  const QVPreviewBugModelHolder linear = Bug(kQVPreviewBugShapeLinear, {0.5f, 0.2f}, 0.1f, 0.1f, 0.5f);
  // Differs from round in both place and angle, so the row that uses it changes two things about
  // one bug at once.
  QVPreviewBugModelHolder turned = moved(round, 0.02f);
  QVPreviewBugModelSetRotationAngle(turned.get(), 0.6f);
  // A shift of 0 makes a plain copy, so outside itself is not inverted.
  QVPreviewBugModelHolder inverted = moved(outside, 0.0f);
  QVPreviewBugModelSetInverted(inverted.get(), true);
  const struct {
    const char* what;
    bool painted;
    // The two lists of a row have the same length and order; bugs are changed in place, not added
    // or removed. In the row that leaves the photo, 0.3 + 0.65 puts the centre at 0.95 and the
    // reach of 0.12 carries it to 1.07, past the edge.
    std::vector<QVPreviewBugModelHolder> before, after;
  } cases[] = {
      {"a round bug moved", false, {round}, {moved(round, 0.05f)}},
      {"moved beside an inverted one, over paint", true, {round, outside}, {moved(round, -0.04f), outside}},
      {"turned, and the other inverted", false, {round, outside}, {turned, inverted}},
      {"moved off the photo's edge", false, {round}, {moved(round, 0.65f)}},
      {"a linear bug moved", false, {linear, round}, {moved(linear, 0.1f), round}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // setPixels runs in each row, but its answer counts only for a painted one: clearing a mask
    // that has no paint may report no change.
    ASSERT_TRUE(mask->setPixels(c.painted ? stripe : QImage()) || !c.painted);
    mask->setBugs(c.before, QSize(600, 400));
    // Draws the grid for the old bugs first. Without this call there would be no last grid to draw
    // over, and the comparison would be between two fresh ones.
    ASSERT_TRUE(mask->renderPixels());
    ASSERT_TRUE(mask->setBugs(c.after, QSize(600, 400)));
    const std::shared_ptr<const QVStackMaskPixels> drawnOver = mask->renderPixels();
    // A second document whose mask has never been rendered, so its grid is drawn whole from the
    // final bugs and paint.
    QVRef<PCStackDocCtrlr> other = MakeDoc();
    QVCoreStackMaskGroup* fresh = AddMaskedAdjustment(other->targetStackCtrlr())->maskGroup();
    if (c.painted) ASSERT_TRUE(fresh->setPixels(stripe));
    ASSERT_TRUE(fresh->setBugs(c.after, QSize(600, 400)));
    const std::shared_ptr<const QVStackMaskPixels> whole = fresh->renderPixels();
    ASSERT_TRUE(drawnOver && whole);
    ASSERT_EQ(drawnOver->width, whole->width);
    // Compares the bytes exactly; a cell left over from the bug's old place or missed at its new
    // one makes them differ.
    EXPECT_TRUE(drawnOver->grey == whole->grey);
  }
}

// The settings of the bundle with these bugs, as the mask bug tool loads them.
QVQtCF::Ref<CFDictionaryRef> InfoWithBugs(QVCoreStackBundle* bundle, const std::vector<QVPreviewBugModelHolder>& bugs) {
  // The bugs are set on a copy, so the bundle in the stack is unchanged until the test reloads it
  // with the returned settings.
  QVRef<QVCoreStackBundle> copy(bundle->createCopy());
  EXPECT_TRUE(copy && copy->maskGroup() && copy->maskGroup()->setBugs(bugs, QSize(600, 400)));
  return QVQtCF::Ref<CFDictionaryRef>(copy->createInfo());
}

// masksOnlySince holds the generation before the first of a run of mask reloads, and 0 when no run
// is under way. The test starts a run, extends it, ends it and starts another.
TEST(MaskBugs, ARunOfMaskOnlyReloadsKeepsWhereItStartedUntilAnotherChange) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundle* bundle = AddMaskedAdjustment(stack);
  ASSERT_TRUE(bundle && bundle->maskGroup());
  EXPECT_EQ(stack->masksOnlySince(), 0u);
  // Read before the first reload, since this is the value the whole run has to report.
  const uint64_t start = stack->generation();
  // A bug placed, then dragged twice: one run from the generation before the first.
  for (const float x : {0.3f, 0.35f, 0.4f}) {
    const auto info = InfoWithBugs(bundle, {Bug(kQVPreviewBugShapeRadial, {x, 0.5f}, 0.15f, 0.3f, 0.5f)});
    ASSERT_EQ(stack->reloadBundleMask(bundle, info.get()), 0);
    // The same start is expected after each of the three reloads: later ones extend the run and
    // must not move its beginning.
    EXPECT_EQ(stack->masksOnlySince(), start) << x;
  }
  EXPECT_GT(stack->generation(), start);
  // Any other change ends the run (an undo's reload, a slider); the next drag starts a new one.
  const auto other = InfoWithBugs(bundle, {Bug(kQVPreviewBugShapeRadial, {0.3f, 0.5f}, 0.15f, 0.3f, 0.5f)});
  // These settings, too, differ from the bundle's only in its bugs. The run ends all the same, so
  // it is the call used that decides and not what has changed.
  ASSERT_EQ(stack->reloadBundle(bundle, other.get()), 0);
  EXPECT_EQ(stack->masksOnlySince(), 0u);
  // Taken after the reload that ended the run, so the new run must begin here and not at the old
  // start.
  const uint64_t again = stack->generation();
  const auto moved = InfoWithBugs(bundle, {Bug(kQVPreviewBugShapeRadial, {0.6f, 0.5f}, 0.15f, 0.3f, 0.5f)});
  ASSERT_EQ(stack->reloadBundleMask(bundle, moved.get()), 0);
  EXPECT_EQ(stack->masksOnlySince(), again);
}

}  // namespace
