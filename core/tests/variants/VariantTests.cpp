// QVVariant: every kind answers its own test and accessor, copies are deep except for
// object references (shared, one reference per variant), clear frees by kind, reset
// hands the value over; QVVariantPointerContainer wraps a plain pointer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "QVColor.h"
#include "QVGeometry.h"
#include "QVUtilsString.h"
#include "QVVariant.h"

namespace {

// The 23 kind tests in kind order (0 = isEmpty).
bool KindTest(const QVVariant& v, int t) {
  // The index is the number kind() returns, so one integer drives both checks; an index outside
  // 0..22 matches nothing.
  switch (t) {
    case 0:
      return v.isEmpty();
    case 1:
      return v.isUInt8();
    case 2:
      return v.isUInt16();
    case 3:
      return v.isInt16();
    case 4:
      return v.isUInt32();
    case 5:
      return v.isInt32();
    case 6:
      return v.isInt64();
    case 7:
      return v.isFloat();
    case 8:
      return v.isDouble();
    case 9:
      return v.isBool();
    case 10:
      return v.isQVPoint();
    case 11:
      return v.isQVPointF();
    case 12:
      return v.isQVSize();
    case 13:
      return v.isQvSizeF();
    case 14:
      return v.isQVRect();
    case 15:
      return v.isQVRectF();
    case 16:
      return v.isQVOrientation();
    case 17:
      return v.isQVPreviewScene();
    case 18:
      return v.isColor();
    case 19:
      return v.isString();
    case 20:
      return v.isStringList();
    case 21:
      return v.isIntVector();
    case 22:
      return v.isObjectPtr();
    default:
      return false;
  }
}

std::string Text(const QVString& s) { return QVUtilsCFStringToStdString(s.toCFString()); }

// Compares raw bytes, so floats must match bit for bit and padding would count too. Both pointers
// need n readable bytes; the callers take n from the expected struct.
bool SameBytes(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// One row of the kind table. The predicate takes the variant as an argument, so the same check
// runs on the stored value, a copy and an assigned variant.
struct KindCase {
  int kind;
  QVVariant value;
  std::function<bool(const QVVariant&)> holdsExpected;
};

}  // namespace

TEST(QVVariant, EveryKindAnswersItsTestAndAccessorAndCopiesDeeply) {
  const _QVPoint point{3, -4};
  const _QVPointF pointF{1.5f, -2.5f};
  const _QVSize size{640, 480};
  const _QVSizeF sizeF{6.5f, 4.25f};
  const _QVRect rect{1, 2, 3, 4};
  const _QVRectF rectF{0.5f, 1.5f, 2.5f, 3.5f};
  QVOrientation orientation = QVOrientationIdentity();
  orientation.angle = 90.0f;
  QVPreviewScene scene = QVPreviewSceneIdentity();
  scene.magnificationX = 2.0f;
  const QVColor colour(10, 20, 30, 40);
  const QVStringList list{QVString("a"), QVString("bé")};
  const std::vector<int32_t> ints{1, -2, 3};
  // Created with one reference, which belongs to this test and keeps the object readable until the
  // Release at the end.
  QVVariantPointerContainer* object = new QVVariantPointerContainer(nullptr);

  // Some predicates capture the locals above by reference, so the rows must not be used after
  // those locals are gone.
  std::vector<KindCase> cases;
  // An empty variant has no value to read, so the predicate accepts anything and the kind checks
  // do the work.
  cases.push_back({0, QVVariant(), [](const QVVariant&) { return true; }});
  // The integer values expose a wrong width or sign: 200 read as a signed byte would be -56, and
  // 60000 as int16_t would be -5536.
  cases.push_back({1, QVVariant(uint8_t(200)), [](const QVVariant& v) { return v.uint8Value() == 200; }});
  cases.push_back({2, QVVariant(uint16_t(60000)), [](const QVVariant& v) { return v.uint16Value() == 60000; }});
  cases.push_back({3, QVVariant(int16_t(-300)), [](const QVVariant& v) { return v.int16Value() == -300; }});
  cases.push_back(
      {4, QVVariant(uint32_t(4000000000u)), [](const QVVariant& v) { return v.uint32Value() == 4000000000u; }});
  cases.push_back({5, QVVariant(int32_t(-7)), [](const QVVariant& v) { return v.int32Value() == -7; }});
  // The shift binds tighter than ==, so the value is compared with 2^40, whose low 32 bits are all
  // zero: a 32-bit store would lose it.
  cases.push_back(
      {6, QVVariant(int64_t(1) << 40), [](const QVVariant& v) { return v.int64Value() == int64_t(1) << 40; }});
  cases.push_back({7, QVVariant(0.25f), [](const QVVariant& v) { return v.floatValue() == 0.25f; }});
  // 1e100 lies beyond the range of float, so passing through one could not preserve it.
  cases.push_back({8, QVVariant(1e100), [](const QVVariant& v) { return v.doubleValue() == 1e100; }});
  cases.push_back({9, QVVariant(true), [](const QVVariant& v) { return v.boolValue(); }});
  cases.push_back(
      {10, QVVariant(point), [&](const QVVariant& v) { return SameBytes(&v.qvPointValue(), &point, sizeof point); }});
  cases.push_back({11, QVVariant(pointF),
                   [&](const QVVariant& v) { return SameBytes(&v.qvPointFValue(), &pointF, sizeof pointF); }});
  cases.push_back(
      {12, QVVariant(size), [&](const QVVariant& v) { return SameBytes(&v.qvSizeValue(), &size, sizeof size); }});
  cases.push_back(
      {13, QVVariant(sizeF), [&](const QVVariant& v) { return SameBytes(&v.qvSizeFValue(), &sizeF, sizeof sizeF); }});
  cases.push_back(
      {14, QVVariant(rect), [&](const QVVariant& v) { return SameBytes(&v.qvRectValue(), &rect, sizeof rect); }});
  cases.push_back(
      {15, QVVariant(rectF), [&](const QVVariant& v) { return SameBytes(&v.qvRectFValue(), &rectF, sizeof rectF); }});
  cases.push_back({16, QVVariant(orientation), [&](const QVVariant& v) {
                     return SameBytes(&v.qvOrientationValue(), &orientation, sizeof orientation);
                   }});
  cases.push_back({17, QVVariant(scene),
                   [&](const QVVariant& v) { return SameBytes(&v.qvPreviewSceneValue(), &scene, sizeof scene); }});
  cases.push_back({18, QVVariant(colour), [&](const QVVariant& v) { return v.colorValue() == colour; }});
  cases.push_back(
      {19, QVVariant(QVString("text")), [](const QVVariant& v) { return Text(v.stringValue()) == "text"; }});
  // The size is checked first, so index 1 is read only when two entries exist.
  cases.push_back({20, QVVariant(list), [](const QVVariant& v) {
                     return v.stringListValue().size() == 2 && Text(v.stringListValue()[1]) == "bé";
                   }});
  cases.push_back({21, QVVariant(ints), [&](const QVVariant& v) { return v.intVectorValue() == ints; }});
  cases.push_back({22, QVVariant(static_cast<CBaseCore*>(object)),
                   [&](const QVVariant& v) { return v.objectPtrValue() == object; }});
  // The loop below visits only the rows present, so a forgotten kind would go unnoticed without
  // this count.
  ASSERT_EQ(23u, cases.size());

  for (const KindCase& c : cases) {
    // Exactly one of the 23 tests may answer true per row: for kind 5 only t = 5 does, and the
    // other 22 must be false.
    for (int t = 0; t < 23; ++t) EXPECT_EQ(t == c.kind, KindTest(c.value, t)) << "kind " << c.kind << " test " << t;
    EXPECT_EQ(c.kind, c.value.kind());
    EXPECT_TRUE(c.holdsExpected(c.value)) << c.kind;
    QVVariant copy(c.value);
    EXPECT_EQ(c.kind, copy.kind());
    EXPECT_TRUE(c.holdsExpected(copy)) << c.kind;
    // Starts out holding an int32_t, so the assignment has to replace an existing value, for most
    // rows one of another kind.
    QVVariant assigned(int32_t(1));
    assigned = c.value;
    EXPECT_TRUE(c.holdsExpected(assigned)) << c.kind;
  }
  // The source, the copy and the assigned variant of kind 22 each held one reference.
  EXPECT_EQ(2, object->RefCount());
  // The loop's copies are gone by now, leaving the test's reference and the one in the table;
  // clearing destroys the row and takes the count from 2 to 1.
  cases.clear();
  EXPECT_EQ(1, object->RefCount());
  object->Release();
}

TEST(QVVariant, CopiesAreIndependentExceptObjects) {
  QVVariant source(QVString("one"));
  QVVariant copy(source);
  // The accessor gives access to the stored string itself, so the append changes the copy in
  // place; shared storage would make the source read "onetwo" as well.
  copy.stringValue() += "two";
  EXPECT_EQ("one", Text(source.stringValue()));
  EXPECT_EQ("onetwo", Text(copy.stringValue()));

  QVVariant colour{QVColor(1, 2, 3, 4)};
  QVVariant colourCopy = colour;
  colourCopy.colorValue().setRed(99);
  EXPECT_EQ(1, colour.colorValue().red());

  QVVariant ints{std::vector<int32_t>{1, 2}};
  QVVariant intsCopy = ints;
  intsCopy.intVectorValue().push_back(3);
  EXPECT_EQ(2u, ints.intVectorValue().size());

  auto* object = new QVVariantPointerContainer(&source);
  {
    // The count goes from 1 to 2 here and to 3 with b; leaving the scope drops both again.
    QVVariant a(static_cast<CBaseCore*>(object));
    QVVariant b(a);
    EXPECT_EQ(3, object->RefCount());
    EXPECT_EQ(a.objectPtrValue(), b.objectPtrValue());
  }
  EXPECT_EQ(1, object->RefCount());
  object->Release();
}

TEST(QVVariant, AssignmentClearAndReset) {
  QVVariant list{QVStringList{QVString("x"), QVString("y")}};
  list = QVVariant();  // frees the list (the sanitizer reports a leak otherwise)
  EXPECT_TRUE(list.isEmpty());

  // A null object pointer is still a value of kind 22, not an empty variant, and copying it must
  // cope with having no object to count.
  QVVariant nullObject(static_cast<CBaseCore*>(nullptr));
  EXPECT_TRUE(nullObject.isObjectPtr());
  EXPECT_EQ(nullptr, nullObject.objectPtrValue());
  QVVariant fromNull(uint8_t(1));
  fromNull = nullObject;
  EXPECT_TRUE(fromNull.isObjectPtr());
  EXPECT_EQ(nullptr, fromNull.objectPtrValue());

  QVVariant self(int32_t(5));
  QVVariant& same = self;
  // Assigning through an alias: freeing the old value before copying would read memory already
  // released.
  self = same;
  EXPECT_EQ(5, self.int32Value());

  // reset forgets the value: the caller that took it over frees it.
  QVVariant taken(int32_t(42));
  // Taken before reset, because afterwards the variant no longer leads to the value. The int32_t
  // lives outside the variant, so the pointer stays valid.
  int32_t* value = &taken.int32Value();
  taken.reset();
  EXPECT_TRUE(taken.isEmpty());
  EXPECT_EQ(42, *value);
  // Nothing else owns the value after reset, so skipping this would leak it.
  delete value;

  QVVariant cleared(2.5);
  cleared.clear();
  EXPECT_TRUE(cleared.isEmpty());
  cleared.clear();  // clearing an empty variant does nothing
  EXPECT_TRUE(cleared.isEmpty());
}

TEST(QVVariant, PointerContainer) {
  int a = 1, b = 2;
  // The container lives on the stack and wraps the address of a local, so it must not free what it
  // points to.
  QVVariantPointerContainer c(&a);
  EXPECT_EQ(&a, c.value());
  EXPECT_EQ(1, c.RefCount());
  c.setValue(&b);
  EXPECT_EQ(&b, c.value());
  // The copy wraps the same pointer but is an object of its own, with its own count of 1.
  QVVariantPointerContainer copy(c);
  EXPECT_EQ(&b, copy.value());
  EXPECT_EQ(1, copy.RefCount());
  copy = QVVariantPointerContainer(&a);
  EXPECT_EQ(&a, copy.value());
}
