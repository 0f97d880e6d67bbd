// The layer snapshot record: its index and document, one mask image per kind (replaced, not
// added), its own references on the images it holds, and the gradient models' dictionary.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include "LayerUndoObject.h"
#include "LayeredDocTestSupport.h"

using namespace layereddoc;

namespace {

TEST(LayerUndoObjectTest, HoldsOneMaskImagePerKindWithItsOwnReferences) {
  QVRef<LayerUndoObject> snapshot(new LayerUndoObject(9, nullptr));
  EXPECT_EQ(9, snapshot->layerIndex());
  EXPECT_EQ(nullptr, snapshot->document());
  EXPECT_EQ(nullptr, snapshot->GetMaskImageWithType(kHMMaskTypeBrush));
  EXPECT_EQ(0, snapshot->maskImageCount());

  // The two images differ in size, so a width of 8 or 4 tells which one the snapshot holds.
  QVImageRef first = MakeImage(8, 8, 8, 1, kQVColorSpaceGray, 0);
  QVImageRef second = MakeImage(4, 4, 8, 1, kQVColorSpaceGray, 0);
  snapshot->SetMaskImageWithType(first, kHMMaskTypeBrush);
  snapshot->SetMaskImageWithType(second, kHMMaskTypeBrush);
  // The second image of a kind takes the place of the first, so the count stays 1; an unset kind
  // such as bug still answers null.
  EXPECT_EQ(1, snapshot->maskImageCount());
  EXPECT_EQ(second, snapshot->GetMaskImageWithType(kHMMaskTypeBrush));
  EXPECT_EQ(nullptr, snapshot->GetMaskImageWithType(kHMMaskTypeBug));
  QVImageRelease(second);  // the snapshot keeps its own reference
  EXPECT_EQ(4, QVImageGetWidth(snapshot->GetMaskImageWithType(kHMMaskTypeBrush)));
  // Setting null empties the slot, and the count goes back to 0.
  snapshot->SetMaskImageWithType(nullptr, kHMMaskTypeBrush);
  EXPECT_EQ(0, snapshot->maskImageCount());

  // The snapshot let go of this image when it was replaced, but the test's own reference has kept
  // it valid until here.
  snapshot->SetImage(first);
  QVImageRelease(first);
  EXPECT_EQ(8, QVImageGetWidth(snapshot->GetImage()));

  CFDictionaryRef models = CFDictionaryCreate(kCFAllocatorDefault, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                              &kCFTypeDictionaryValueCallBacks);
  // The dictionary follows the same ownership: the snapshot must hold it past the release below,
  // and null takes it away again.
  snapshot->SetMaskBugModelsDict(models);
  CFRelease(models);
  EXPECT_EQ(0, CFDictionaryGetCount(snapshot->GetMaskBugModelsDict()));
  snapshot->SetMaskBugModelsDict(nullptr);
  EXPECT_EQ(nullptr, snapshot->GetMaskBugModelsDict());
  // A snapshot that was given no orientation answers the identity, with scale 1 and no shift.
  const QVOrientation identity = snapshot->orientation();
  EXPECT_EQ(1.0f, identity.scaleX);
  EXPECT_EQ(0.0f, identity.translationX);
}

}  // namespace
