// The whole-image pixel form reads back what it wrote in every lossless coding, and refuses
// forms it cannot read and lengths past its end.
#include <gtest/gtest.h>

#include "PSDFixture.h"
#include "PSDImage.h"
#include "PSDSupport.h"

namespace {

TEST(PSDImageForm, EveryLosslessCodingReadsBackUnchanged) {
  for (int32_t depth : {8, 16}) {
    QVRef<CImageDoc> doc(MakeLayeredDoc(13, 7, depth, 1));
    QVImageRef image = doc->GetLayerAtIndex(0)->GetImage();
    for (int16_t compression : {0, 1, 2, 3}) {
      for (int32_t version : {1, 2}) {
        QVStreamRef s = QVStreamCreateForData(nullptr);
        QVStreamOpen(s);
        QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
        PSDImage writer;
        writer.Init(s, compression, 100, version, false, nullptr);
        ASSERT_EQ(writer.Write(image), 0);
        // The position after writing is the form's full length, and Read needs it as its limit.
        uint64_t end = 0;
        QVStreamGetPos(s, &end);
        QVStreamSetPos(s, 0);
        PSDImage reader;
        // Compression 0 is passed whatever the writer used, so the reader has to take the coding
        // from the stream.
        reader.Init(s, 0, 100, version, false, nullptr);
        QVImageRef back = nullptr;
        ASSERT_EQ(reader.Read({0, 0, 13, 7}, depth, 4, 2, end, &back), 0) << compression;
        for (int32_t plane = 0; plane < 4; ++plane)
          EXPECT_EQ(PlaneOf(back, plane), PlaneOf(image, plane)) << depth << " " << compression << " " << version;
        QVImageRelease(back);
        // Cut one byte short, the read is refused.
        QVStreamSetPos(s, 0);
        // After the release above, back still holds the old pointer. The null check that follows
        // therefore shows that a refused read clears its output.
        EXPECT_NE(reader.Read({0, 0, 13, 7}, depth, 4, 2, end - 1, &back), 0);
        EXPECT_EQ(back, nullptr);
        QVStreamRelease(s);
      }
    }
  }
}

TEST(PSDImageForm, JPEGFormsAreNotReadInThisForm) {
  // The first two bytes are the compression field, 201 in big-endian order, which is why the byte
  // order is set before reading. The length of 5 passed to Read includes that field.
  QVStreamRef s = PSDStreamOver({0, 201, 1, 2, 3});
  QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
  PSDImage reader;
  reader.Init(s, 0, 100, 1, false, nullptr);
  QVImageRef back = nullptr;
  EXPECT_EQ(reader.Read({0, 0, 2, 2}, 8, 3, 2, 5, &back), kQVResultUnsupported);
  QVStreamRelease(s);
}

}  // namespace
