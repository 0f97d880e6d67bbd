// Layer channels decoded by one thread and by eight give the same pixels (this folder also
// runs under ThreadSanitizer).
#include <gtest/gtest.h>

#include "../psd/PSDFixture.h"

namespace {

TEST(PSDThreads, OneAndEightThreadsReadTheSamePixels) {
  for (int32_t depth : {8, 16}) {
    // Five layers of at least four planes make 20 channels or more, plus a mask, so eight threads
    // have enough to share.
    QVRef<CImageDoc> doc(MakeLayeredDoc(160, 90, depth, 5));
    ASSERT_EQ(doc->GetLayerAtIndex(2)->CreateLayerMask(nullptr), 0);
    int err = 0;
    std::vector<uint8_t> bytes = WritePSDBytes(doc.get(), kQVImageFormatPSB, &err);
    ASSERT_EQ(err, 0);
    CImageDoc* one = nullptr;
    CImageDoc* eight = nullptr;
    // The last argument is the thread count; both reads take the same bytes.
    ASSERT_EQ(ReadPSDBytes(bytes, &one, 1), 0);
    ASSERT_EQ(ReadPSDBytes(bytes, &eight, 8), 0);
    QVRef<CImageDoc> holdOne(one), holdEight(eight);
    ASSERT_EQ(one->GetLayerCount(), 5);
    ASSERT_EQ(eight->GetLayerCount(), 5);
    for (int32_t i = 0; i < 5; ++i) {
      QVImageRef a = one->GetLayerAtIndex(i)->GetImage();
      QVImageRef b = eight->GetLayerAtIndex(i)->GetImage();
      for (int32_t plane = 0; plane < 4; ++plane) {
        EXPECT_EQ(PlaneOf(a, plane), PlaneOf(b, plane)) << depth << " layer " << i << " plane " << plane;
        // Comparing with the source too catches an error that both reads share, which the
        // comparison between them would pass.
        EXPECT_EQ(PlaneOf(a, plane), PlaneOf(doc->GetLayerAtIndex(i)->GetImage(), plane));
      }
    }
    // Only layer 2 was given a mask. It is compared apart from the planes because it is an image
    // of its own.
    CImageMask* maskOne = one->GetLayerAtIndex(2)->GetLayerMask();
    CImageMask* maskEight = eight->GetLayerAtIndex(2)->GetLayerMask();
    ASSERT_TRUE(maskOne && maskEight);
    EXPECT_EQ(PlaneOf(maskOne->GetImage(), 0), PlaneOf(maskEight->GetImage(), 0));
  }
}

}  // namespace
