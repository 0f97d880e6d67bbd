// Retouch strokes in the model: the stroke's path as a parameter (its settings form, what a value
// from outside must be to be taken), a stroke bundle kept through the stack's archive, and the
// strokes read back as the render takes them; the liquify strokes beside them likewise; a heal
// as its own kind of bundle, stored as any retouch stroke is.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleHealingStroke.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStatics.h"
#include "StackModelTestSupport.h"
#include "render/QVStackLiquify.h"
#include "model/QVStackRecipeMaker.h"
#include "model/QVStackValues.h"

using namespace stackmodeltest;

namespace {

QVRef<QVCoreStackBundle> Stroke(PCStackCtrlr* stack, const QString& kind, const std::vector<float>& path) {
  QVCoreStackBundle* made = nullptr;
  EXPECT_EQ(stack->createBundleInstance(kind, made), 0);
  QVRef<QVCoreStackBundle> bundle(made);
  if (!made) return bundle;
  QVCoreStackItem* item = made->stackItemAtIndex(0);
  // A write answers whether the value changed: a path stays empty by default.
  EXPECT_EQ(item->setParamPath(Key("RetouchPath"), path), !path.empty());
  item->setParamFloat(Key("RetouchRadius"), 12.5f);
  item->setParamQVPointF(Key("RetouchSourceOffset"), _QVPointF{30, -4});
  return bundle;
}

CFArrayRef Numbers(const std::vector<double>& values) {
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (double v : values) {
    CFNumberRef n = CFNumberCreate(nullptr, kCFNumberDoubleType, &v);
    CFArrayAppendValue(array, n);
    CFRelease(n);
  }
  return array;
}

TEST(StackRetouch, APathValueFromOutsideIsTakenOnlyAsPairsOfFiniteNumbers) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  QVRef<QVCoreStackBundle> bundle = Stroke(doc->targetStackCtrlr(), PCModel::kBundleRetouchHeal, {10, 20});
  ASSERT_TRUE(bundle);
  QVCoreStackItem* item = bundle->stackItemAtIndex(0);
  std::vector<double> tooLong(2 * size_t(QVStackValues::kMaxPathPoints) + 2, 1.0);
  const struct {
    const char* what;
    CFTypeRef value;
    int code;
    std::vector<float> kept;
  } cases[] = {
      {"two points", Numbers({1, 2, 3.5, 4}), 0, {1, 2, 3.5f, 4}},
      {"empty", Numbers({}), 0, {}},
      {"clamped into the range", Numbers({-2e6, 5}), 0, {-1e6f, 5}},
      {"an odd count", Numbers({1, 2, 3}), 1005, {10, 20}},
      {"not finite", Numbers({1, std::nan("")}), 1005, {10, 20}},
      {"longer than a path holds", Numbers(tooLong), 1005, {10, 20}},
      {"not an array", CFRetain(CFSTR("1,2")), 1005, {10, 20}},
  };
  for (const auto& c : cases) {
    item->setParamPath(Key("RetouchPath"), {10, 20});
    bool changed = false;
    EXPECT_EQ(item->setParamValue(Key("RetouchPath"), c.value, &changed), c.code) << c.what;
    EXPECT_EQ(item->paramPath(Key("RetouchPath")), c.kept) << c.what;
    CFRelease(c.value);
  }
  // The typed write refuses the same faults.
  EXPECT_FALSE(item->setParamPath(Key("RetouchPath"), {1, 2, 3}));
  EXPECT_FALSE(item->setParamPath(Key("RetouchRadius"), {1, 2}));
  EXPECT_TRUE(item->paramPath(Key("RetouchRadius")).empty());
}

TEST(StackRetouch, AHealIsAHealingStrokeReadAndWrittenByNameAndStoredAsAnyRetouchStroke) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVRef<QVCoreStackBundle> bundle = Stroke(stack, PCModel::kBundleRetouchHeal, {40, 40, 44, 41});
  QVRef<QVCoreStackBundle> blemish = Stroke(stack, PCModel::kBundleRetouchBlemish, {10, 10});
  EXPECT_EQ(dynamic_cast<QVCoreStackBundleHealingStroke*>(blemish.get()), nullptr);
  auto* heal = dynamic_cast<QVCoreStackBundleHealingStroke*>(bundle.get());
  ASSERT_NE(heal, nullptr);
  QVCoreStackItem* item = heal->stackItemAtIndex(0);
  EXPECT_EQ(heal->path(), (std::vector<float>{40, 40, 44, 41}));
  EXPECT_FLOAT_EQ(heal->radius(), 12.5f);
  EXPECT_FLOAT_EQ(heal->sourceOffset().x, 30.0f);
  EXPECT_FLOAT_EQ(heal->sourceOffset().y, -4.0f);
  EXPECT_FLOAT_EQ(heal->opacity(), 1.0f);
  EXPECT_EQ(heal->healMode(), QVCoreStackBundleHealingStroke::kHeal);
  // Values kept inside their ranges; a write says whether it changed anything.
  const struct {
    bool opacity;
    float value, kept;
    bool changed;
  } cases[] = {{true, 0.4f, 0.4f, true},   {true, 0.4f, 0.4f, false},  {true, -1.0f, 0.01f, true},
               {true, std::nanf(""), 1.0f, true}, {false, 0.25f, 0.25f, true}, {false, 2.0f, 1.0f, true},
               {false, -0.5f, 0.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.opacity ? heal->setOpacity(c.value) : heal->setFeather(c.value), c.changed);
    EXPECT_FLOAT_EQ(c.opacity ? heal->opacity() : heal->feather(), c.kept);
    EXPECT_FLOAT_EQ(item->paramFloat(Key(c.opacity ? "RetouchOpacity" : "RetouchFeather")), c.kept);
  }
  heal->setHealMode(QVCoreStackBundleHealingStroke::kStamp);
  EXPECT_EQ(item->paramInt(Key("RetouchHealMode")), 1);
  item->setParamInt(Key("RetouchSourceFlip"), 3);
  EXPECT_EQ(heal->sourceFlip(), 3);
  heal->setOpacity(0.6f);
  // A copy is one too, with the same values.
  QVRef<QVCoreStackBundle> copied(heal->createCopy());
  auto* copy = dynamic_cast<QVCoreStackBundleHealingStroke*>(copied.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->opacity(), 0.6f);
  EXPECT_EQ(copy->healMode(), QVCoreStackBundleHealingStroke::kStamp);

  // Stored as the retouch stroke's item always was, and read back as a heal stroke: an edit
  // written before heals had a class of their own reads the same.
  QVCoreStackGroup* group = nullptr;
  ASSERT_EQ(stack->makeRetouchGroup(group), 0);
  ASSERT_EQ(stack->insertBundleAtIndex(group, heal, -1), 0);
  const QByteArray written = ArchiveOf(stack);
  EXPECT_TRUE(written.contains("<string>retouch_heal</string>"));
  EXPECT_TRUE(written.contains("QVCoreFilterRetouchStroke"));
  EXPECT_FALSE(written.contains("HealingStroke"));
  QVRef<PCStackDocCtrlr> other = MakeDoc();
  PCStackCtrlr* reopened = other->targetStackCtrlr();
  ASSERT_EQ(LoadArchive(reopened, written), 0);
  EXPECT_EQ(ArchiveOf(reopened), written);
  const QVCoreStackGroup* kept = reopened->groupWithClassID(int(PCModel::kGroupRetouch));
  ASSERT_TRUE(kept && kept->numBundles() == 1);
  auto* back = dynamic_cast<QVCoreStackBundleHealingStroke*>(kept->bundleAtIndex(0));
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->opacity(), 0.6f);
  EXPECT_EQ(back->healMode(), QVCoreStackBundleHealingStroke::kStamp);
  EXPECT_EQ(back->path(), (std::vector<float>{40, 40, 44, 41}));
}

TEST(StackRetouch, StrokesSurviveTheArchiveAndReadBackAsTheRenderTakesThem) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  const QByteArray plain = ArchiveOf(stack);
  QVCoreStackGroup* group = nullptr;
  ASSERT_EQ(stack->makeRetouchGroup(group), 0);
  QVRef<QVCoreStackBundle> heal = Stroke(stack, PCModel::kBundleRetouchBlemish, {100.25f, 50.5f});
  QVRef<QVCoreStackBundle> clone = Stroke(stack, PCModel::kBundleRetouchClone, {10, 10, 40, 12, 70, 30});
  QVRef<QVCoreStackBundle> erase = Stroke(stack, PCModel::kBundleRetouchErase, {20, 11});
  for (QVCoreStackBundle* b : {heal.get(), clone.get(), erase.get()})
    ASSERT_EQ(stack->insertBundleAtIndex(group, b, -1), 0);
  clone->setEnabled(false);
  const QByteArray written = ArchiveOf(stack);
  ASSERT_NE(written, plain);

  QVRef<PCStackDocCtrlr> other = MakeDoc();
  PCStackCtrlr* reopened = other->targetStackCtrlr();
  ASSERT_EQ(LoadArchive(reopened, written), 0);
  EXPECT_EQ(ArchiveOf(reopened), written);
  QVCoreStackGroup* kept = reopened->groupWithClassID(int(PCModel::kGroupRetouch));
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->numBundles(), 3);
  const QString kinds[] = {PCModel::kBundleRetouchBlemish, PCModel::kBundleRetouchClone, PCModel::kBundleRetouchErase};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kept->bundleAtIndex(i)->classID(), kinds[i]);
  EXPECT_EQ(kept->bundleAtIndex(1)->stackItemAtIndex(0)->paramPath(Key("RetouchPath")),
            (std::vector<float>{10, 10, 40, 12, 70, 30}));
  EXPECT_FALSE(kept->bundleAtIndex(1)->enabled());

  // The strokes as a render takes them: the switched-off clone left out.
  stackretouch::Stroke first, last;
  ASSERT_TRUE(QVStackRecipeMaker::retouchStroke(*kept->bundleAtIndex(0), first));
  ASSERT_TRUE(QVStackRecipeMaker::retouchStroke(*kept->bundleAtIndex(2), last));
  EXPECT_EQ(first.kind, stackretouch::Stroke::Kind::kHeal);
  EXPECT_EQ(first.path, (std::vector<float>{100.25f, 50.5f}));
  EXPECT_FLOAT_EQ(first.radius, 12.5f);
  EXPECT_FLOAT_EQ(first.dx, 30.0f);
  EXPECT_FLOAT_EQ(first.dy, -4.0f);
  EXPECT_EQ(last.kind, stackretouch::Stroke::Kind::kErase);
  // A bundle of another kind, or a stroke without a path, is no stroke.
  QVRef<QVCoreStackBundle> empty = Stroke(stack, PCModel::kBundleRetouchHeal, {});
  stackretouch::Stroke none;
  EXPECT_FALSE(QVStackRecipeMaker::retouchStroke(*empty.get(), none));
  EXPECT_FALSE(QVStackRecipeMaker::retouchStroke(*stack->colorToneBundle(), none));
  const _QVRectF area = PCStackCtrlr::retouchStrokeArea(heal.get());
  // The stroke's reach (12.5 about its point) and its source's, 30 right and 4 up.
  EXPECT_FLOAT_EQ(area.x, 87.75f);
  EXPECT_FLOAT_EQ(area.y, 34.0f);
  EXPECT_FLOAT_EQ(area.width, 55.0f);
  EXPECT_FLOAT_EQ(area.height, 29.0f);
}

TEST(StackRetouch, LiquifyStrokesSurviveTheArchiveAndReadBackAsTheFieldTakesThem) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* group = nullptr;
  ASSERT_EQ(stack->makeRetouchGroup(group), 0);
  using Kind = stackliquify::Stroke::Kind;
  const struct {
    const QString& id;
    Kind kind;
    std::vector<float> path;
  } strokes[] = {{PCModel::kBundleLiquifyPush, Kind::kPush, {100, 100, 130, 100, 160, 100}},
                 {PCModel::kBundleLiquifyTwirl, Kind::kTwirl, {50, 60, 55, 60}},
                 {PCModel::kBundleLiquifyRestore, Kind::kRestore, {120.5f, 99}},  // one point: kept
                 {PCModel::kBundleLiquifyPinch, Kind::kPinch, {80, 80, 80, 80}},
                 {PCModel::kBundleLiquifyBloat, Kind::kBloat, {90, 70, 90, 70, 91, 70}}};
  for (const auto& s : strokes) {
    QVRef<QVCoreStackBundle> b = Stroke(stack, s.id, s.path);
    ASSERT_TRUE(b);
    b->stackItemAtIndex(0)->setParamFloat(Key("RetouchOpacity"), 0.5f);
    ASSERT_EQ(stack->insertBundleAtIndex(group, b.get(), -1), 0);
  }
  QVRef<PCStackDocCtrlr> other = MakeDoc();
  PCStackCtrlr* reopened = other->targetStackCtrlr();
  ASSERT_EQ(LoadArchive(reopened, ArchiveOf(stack)), 0);
  QVCoreStackGroup* kept = reopened->groupWithClassID(int(PCModel::kGroupRetouch));
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->numBundles(), int(std::size(strokes)));
  for (int i = 0; i < int(std::size(strokes)); ++i) {
    SCOPED_TRACE(i);
    const QVCoreStackBundle& bundle = *kept->bundleAtIndex(i);
    EXPECT_EQ(bundle.classID(), strokes[i].id);
    stackliquify::Stroke warp;
    ASSERT_TRUE(QVStackRecipeMaker::liquifyStroke(bundle, warp));
    EXPECT_EQ(warp.kind, strokes[i].kind);
    EXPECT_EQ(warp.path, strokes[i].path);
    EXPECT_FLOAT_EQ(warp.radius, 12.5f);
    EXPECT_FLOAT_EQ(warp.strength, 0.5f);
    // A liquify stroke is no retouch stroke, and the other way round.
    stackretouch::Stroke none;
    EXPECT_FALSE(QVStackRecipeMaker::retouchStroke(bundle, none));
  }
  stackliquify::Stroke none;
  QVRef<QVCoreStackBundle> heal = Stroke(stack, PCModel::kBundleRetouchHeal, {10, 10});
  EXPECT_FALSE(QVStackRecipeMaker::liquifyStroke(*heal.get(), none));
  // The push's area: its path and its radius about it.
  const _QVRectF area = PCStackCtrlr::retouchStrokeArea(kept->bundleAtIndex(0));
  EXPECT_FLOAT_EQ(area.x, 87.5f);
  EXPECT_FLOAT_EQ(area.y, 87.5f);
  EXPECT_FLOAT_EQ(area.width, 85.0f);
  EXPECT_FLOAT_EQ(area.height, 25.0f);
}

}  // namespace

namespace {

TEST(StackRetouch, AHealsSourceScaleAndTurnAreKeptAndAStrokeStoredWithoutThemReadsItsSourceAsItLies) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* group = nullptr;
  ASSERT_EQ(stack->makeRetouchGroup(group), 0);
  QVRef<QVCoreStackBundle> plain = Stroke(stack, PCModel::kBundleRetouchHeal, {40, 40});
  QVRef<QVCoreStackBundle> turned = Stroke(stack, PCModel::kBundleRetouchHeal, {80, 40});
  for (QVCoreStackBundle* b : {plain.get(), turned.get()}) ASSERT_EQ(stack->insertBundleAtIndex(group, b, -1), 0);
  QVCoreStackItem* item = turned->stackItemAtIndex(0);
  item->setParamQVPointF(Key("RetouchSourceScale"), _QVPointF{1.5f, 0.75f});
  item->setParamFloat(Key("RetouchSourceAngle"), 30.0f);

  // A fresh heal reads its source as it lies.
  stackretouch::Stroke fresh;
  ASSERT_TRUE(QVStackRecipeMaker::retouchStroke(*plain.get(), fresh));
  EXPECT_FALSE(fresh.transformed());

  QByteArray written = ArchiveOf(stack);
  QVRef<PCStackDocCtrlr> other = MakeDoc();
  ASSERT_EQ(LoadArchive(other->targetStackCtrlr(), written), 0);
  QVCoreStackGroup* kept = other->targetStackCtrlr()->groupWithClassID(int(PCModel::kGroupRetouch));
  ASSERT_TRUE(kept && kept->numBundles() == 2);
  stackretouch::Stroke back;
  ASSERT_TRUE(QVStackRecipeMaker::retouchStroke(*kept->bundleAtIndex(1), back));
  EXPECT_FLOAT_EQ(back.scaleX, 1.5f);
  EXPECT_FLOAT_EQ(back.scaleY, 0.75f);
  EXPECT_FLOAT_EQ(back.angle, 30.0f);

  // The same edit as one stored before heals kept a scale and a turn (their names unknown to it):
  // both heals read their sources as they lie, the strokes otherwise as they were.
  written.replace("RetouchSourceScale", "RetouchSourceXxxxx");
  written.replace("RetouchSourceAngle", "RetouchSourceXxxxx");
  QVRef<PCStackDocCtrlr> older = MakeDoc();
  ASSERT_EQ(LoadArchive(older->targetStackCtrlr(), written), 0);
  QVCoreStackGroup* old = older->targetStackCtrlr()->groupWithClassID(int(PCModel::kGroupRetouch));
  ASSERT_TRUE(old && old->numBundles() == 2);
  for (int i = 0; i < 2; ++i) {
    stackretouch::Stroke s;
    ASSERT_TRUE(QVStackRecipeMaker::retouchStroke(*old->bundleAtIndex(i), s));
    EXPECT_FALSE(s.transformed()) << i;
    EXPECT_FLOAT_EQ(s.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(s.angle, 0.0f);
    EXPECT_FLOAT_EQ(s.dx, 30.0f);
  }

  // A scale is kept within 0.05 ... 20 a side, a turn within one whole turn either way.
  const struct {
    const char* what;
    _QVPointF scale;
    float angle;
    float sx, sy, a;
  } cases[] = {{"too small", {0, -2}, 0, 0.05f, 0.05f, 0},
               {"too large", {500, 3}, 720, 20, 3, 0},
               {"a whole turn back", {1, 1}, -360, 1, 1, 0},
               {"within", {0.5f, 4}, -45, 0.5f, 4, -45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    item->setParamQVPointF(Key("RetouchSourceScale"), c.scale);
    item->setParamFloat(Key("RetouchSourceAngle"), c.angle);
    stackretouch::Stroke s;
    ASSERT_TRUE(QVStackRecipeMaker::retouchStroke(*turned.get(), s));
    EXPECT_FLOAT_EQ(s.scaleX, c.sx);
    EXPECT_FLOAT_EQ(s.scaleY, c.sy);
    EXPECT_FLOAT_EQ(s.angle, c.a);
  }
}

}  // namespace
