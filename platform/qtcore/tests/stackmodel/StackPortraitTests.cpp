// The portrait group: faces read from the photo's side file and checked against the photo, the
// list of found faces as the batch and the faces toolbar use it, and face bundles kept through
// an archive with their rectangles.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStackGroupPortrait.h"
#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "StackModelTestSupport.h"

using namespace stackmodeltest;

namespace {

QVCoreStackGroupPortrait* PortraitGroup(QVCoreStackCtrlr* stack) {
  QVCoreStackGroup* group = nullptr;
  EXPECT_EQ(stack->makeGroup(PCModel::groupClassID(PCModel::kGroupPortrait), group), 0);
  return dynamic_cast<QVCoreStackGroupPortrait*>(group);
}

QList<QRectF> Rects(const QVCoreStackGroupPortrait* group) {
  QList<QRectF> rects;
  for (int i = 0; i < group->numDetectedFaces(); ++i)
    rects.append(static_cast<QVCoreStackBundlePortrait*>(group->faceAtIndex(i))->faceRect());
  return rects;
}

struct Photo {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("portrait.jpg"));
  QVRef<PCStackDocCtrlr> doc = MakeDoc(800, 600);
  Photo() { doc->setPath(path); }
  QVCoreStackCtrlr* stack() const { return doc->localImageStackCtrlr(0); }
  void writeSide(const QByteArray& text) const {
    QFile file(QVCoreStackGroupPortrait::sideFilePath(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
};

}  // namespace

TEST(StackPortrait, TheSideFileGivesTheFacesInItsOrderAndABadOneGivesNone) {
  struct Case {
    const char* name;
    const char* side;  // null: no side file
    QList<QRectF> faces;
  };
  const QList<Case> cases{
      {"no side file", nullptr, {}},
      {"two faces", R"([{"x":100,"y":100,"w":120,"h":150},{"x":400,"y":120,"w":110,"h":140}])",
       {QRectF(100, 100, 120, 150), QRectF(400, 120, 110, 140)}},
      {"a face at the far corner", R"([{"x":700,"y":500,"w":100,"h":100}])", {QRectF(700, 500, 100, 100)}},
      {"an empty list", "[]", {}},
      {"text that does not parse", "[{\"x\":1,", {}},
      {"an object, not a list", R"({"x":1,"y":1,"w":2,"h":2})", {}},
      {"a side given as text", R"([{"x":1,"y":1,"w":"2","h":2}])", {}},
      {"a face past the right edge", R"([{"x":10,"y":10,"w":20,"h":20},{"x":790,"y":10,"w":20,"h":20}])", {}},
      {"a face above the top", R"([{"x":10,"y":-1,"w":20,"h":20}])", {}},
      {"a side of zero", R"([{"x":10,"y":10,"w":0,"h":20}])", {}},
      {"a negative side", R"([{"x":50,"y":50,"w":-20,"h":20}])", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Photo photo;
    if (c.side) photo.writeSide(c.side);
    QVCoreStackGroupPortrait* group = PortraitGroup(photo.stack());
    ASSERT_NE(group, nullptr);
    // A list found before is replaced, also by none.
    ASSERT_EQ(group->setDetectedFaces({QRectF(1, 1, 5, 5)}, 800, 600), 0);
    EXPECT_EQ(group->findFaces(photo.stack()), 0);
    EXPECT_EQ(Rects(group), c.faces);
    EXPECT_EQ(group->numFaces(), c.faces.size());
  }
}

TEST(StackPortrait, FacesFromATestAreCheckedAgainstThePhotoAsStored) {
  Photo photo;
  photo.writeSide(R"([{"x":1,"y":1,"w":2,"h":2}])");
  QString asked;
  QVCoreStackGroupPortrait::setDetectedFacesForTest([&](const QString& path) -> std::optional<QList<QRectF>> {
    asked = path;
    if (path.endsWith(QLatin1String("portrait.jpg"))) return QList<QRectF>{QRectF(0, 0, 800, 600)};
    return std::nullopt;
  });
  QVCoreStackGroupPortrait* group = PortraitGroup(photo.stack());
  EXPECT_EQ(group->findFaces(photo.stack()), 0);
  EXPECT_EQ(asked, photo.path);
  EXPECT_EQ(Rects(group), QList<QRectF>{QRectF(0, 0, 800, 600)});

  // A refused rectangle from the test's source is an error, and the list stays as it was.
  QVCoreStackGroupPortrait::setDetectedFacesForTest(
      [](const QString&) { return std::optional<QList<QRectF>>(QList<QRectF>{QRectF(0, 0, 801, 600)}); });
  EXPECT_EQ(group->findFaces(photo.stack()), 1005);
  EXPECT_EQ(Rects(group), QList<QRectF>{QRectF(0, 0, 800, 600)});

  // Without a source the side file answers again.
  QVCoreStackGroupPortrait::setDetectedFacesForTest({});
  EXPECT_EQ(group->findFaces(photo.stack()), 0);
  EXPECT_EQ(Rects(group), QList<QRectF>{QRectF(1, 1, 2, 2)});
  EXPECT_EQ(group->findFaces(nullptr), 1005);
  EXPECT_EQ(group->findFaces(photo.stack(), [](int, double) { return true; }), 1007);
}

TEST(StackPortrait, FoundFacesMoveIntoTheStackAndBackAndKeepTheirRectanglesInTheArchive) {
  Photo photo;
  photo.writeSide(R"([{"x":10,"y":20,"w":30,"h":40},{"x":100,"y":200,"w":50,"h":60},{"x":300,"y":300,"w":70,"h":80}])");
  QVCoreStackCtrlr* stack = photo.stack();
  QVCoreStackGroupPortrait* group = PortraitGroup(stack);
  ASSERT_EQ(group->findFaces(stack), 0);
  ASSERT_EQ(group->numFaces(), 3);
  // As the batch adds them: the first found face into the stack at 0, then out of the list.
  while (group->numDetectedFaces() > 0) {
    QVCoreStackBundle* face = group->faceAtIndex(0);
    ASSERT_EQ(stack->insertBundleAtIndex(group, face, 0), 0);
    ASSERT_EQ(group->removeFace(face), 0);
    EXPECT_EQ(group->numFaces(), 3);
  }
  ASSERT_EQ(group->numBundles(), 3);
  // Looking again finds none of the faces the stack holds.
  ASSERT_EQ(group->findFaces(stack), 0);
  EXPECT_EQ(group->numDetectedFaces(), 0);
  EXPECT_EQ(group->numFaces(), 3);
  auto rectAt = [](QVCoreStackGroup* g, int i) { return static_cast<QVCoreStackBundlePortrait*>(g->bundleAtIndex(i))->faceRect(); };
  EXPECT_EQ(rectAt(group, 0), QRectF(300, 300, 70, 80));
  EXPECT_EQ(rectAt(group, 2), QRectF(10, 20, 30, 40));
  EXPECT_EQ(group->removeFace(group->bundleAtIndex(0)), 1005);

  // A face put back at the end of the list, as undoing a face's deletion does.
  QVRef<QVCoreStackBundlePortrait> extra(QVCoreStackBundlePortrait::createWithFace(QRectF(5, 5, 6, 6)));
  ASSERT_EQ(group->insertFaceAtIndex(-1, extra.get()), 0);
  EXPECT_EQ(group->numFaces(), 4);
  EXPECT_EQ(group->faceAtIndex(0), extra.get());

  // The archive keeps the faces in the stack with their rectangles; a stack read from it has a
  // portrait group of its own kind.
  const QByteArray archive = ArchiveOf(stack);
  QVRef<PCStackDocCtrlr> other = MakeDoc(800, 600);
  ASSERT_EQ(LoadArchive(other->localImageStackCtrlr(0), archive), 0);
  auto* read = dynamic_cast<QVCoreStackGroupPortrait*>(
      other->localImageStackCtrlr(0)->groupWithClassID(int(PCModel::kGroupPortrait)));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->numBundles(), 3);
  EXPECT_EQ(rectAt(read, 1), QRectF(100, 200, 50, 60));
  EXPECT_EQ(ArchiveOf(other->localImageStackCtrlr(0)), archive);
}

TEST(StackPortrait, TheRetouchingEngineIsNotAvailableAndAStyleKeepsTheFaceWhereItIs) {
  EXPECT_FALSE(QVCoreStackBundlePortrait::available());
  EXPECT_EQ(QVCoreStackBundlePortrait::computeEnhancement(), 1025);
  QVRef<QVCoreStackBundlePortrait> face(QVCoreStackBundlePortrait::createWithFace(QRectF(10, 10, 40, 40)));
  ASSERT_TRUE(face);
  EXPECT_EQ(face->numStackItems(), 4);
  QVQtCF::Ref<CFDictionaryRef> info(face->createInfo());
  QVQtCF::Ref<CFDictionaryRef> style(QVCoreStackBundlePortrait::fixUpStyle(info.get()));
  EXPECT_TRUE(CFDictionaryContainsKey(info.get(), CFSTR("state")));
  EXPECT_FALSE(CFDictionaryContainsKey(style.get(), CFSTR("state")));
  EXPECT_TRUE(CFDictionaryContainsKey(style.get(), CFSTR("items")));
  // The skin holds the same bounds; a style leaves them out (with the rest of the skin kept) and a
  // reset of the skin keeps them.
  EXPECT_EQ(QVCoreStackBundlePortrait::faceBounds(face->skinEnhancer()), QRectF(10, 10, 40, 40));
  auto skinOf = [](CFDictionaryRef bundleInfo) {
    auto* items = static_cast<CFDictionaryRef>(CFDictionaryGetValue(bundleInfo, CFSTR("items")));
    return static_cast<CFDictionaryRef>(CFDictionaryGetValue(items, CFSTR("QVCoreFilterSkinEnhancer")));
  };
  const CFStringRef bounds = CFSTR("PortraitEnhancerFaceBounds");
  EXPECT_TRUE(CFDictionaryContainsKey(skinOf(info.get()), bounds));
  ASSERT_NE(skinOf(style.get()), nullptr);
  EXPECT_FALSE(CFDictionaryContainsKey(skinOf(style.get()), bounds));
  EXPECT_TRUE(CFDictionaryContainsKey(skinOf(style.get()), CFSTR("PortraitEnhancerAmount")));
  face->skinEnhancer()->setParamFloat(CFSTR("PortraitEnhancerAmount"), 0.9f);
  QVCoreStackBundlePortrait::resetEnhancer(face->skinEnhancer());
  EXPECT_FLOAT_EQ(face->skinEnhancer()->paramFloat(CFSTR("PortraitEnhancerAmount")), 0.5f);
  EXPECT_EQ(QVCoreStackBundlePortrait::faceBounds(face->skinEnhancer()), QRectF(10, 10, 40, 40));
  face->setFaceRect(QRectF());
  EXPECT_TRUE(QVCoreStackBundlePortrait::faceBounds(face->skinEnhancer()).isEmpty());
}
