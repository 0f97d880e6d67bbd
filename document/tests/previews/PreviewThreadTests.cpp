// Several threads extract the previews of different raw files at once: each extraction keeps
// its own extractor, stream and document, and the shared choice of extractor is read-only.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "CImageDoc.h"
#include "CImagePreviewExtractor.h"
#include "DocTestFiles.h"
#include "PreviewTestSupport.h"

namespace {
using previewtest::JpegBytes;
using previewtest::TiffBuilder;

std::vector<uint8_t> SmallDng(const char* make, int32_t previewWidth) {
  TiffBuilder tiff;
  int ifd0 = tiff.AddDir(), sub = tiff.AddDir(false);
  tiff.Ascii(ifd0, 271, make);
  tiff.Ascii(ifd0, 272, "Model");
  tiff.DirPointer(ifd0, 330, {sub});
  const std::vector<uint8_t> jpeg = JpegBytes(previewWidth, 200);
  tiff.Short(sub, 259, {7});
  tiff.Short(sub, 262, {6});
  tiff.BlobPointer(sub, 273, tiff.AddBlob(jpeg));
  tiff.Long(sub, 279, {uint32_t(jpeg.size())});
  return tiff.Build();
}

TEST(PreviewThreads, DifferentFilesAtOnce) {
  previewtest::SetEngineFiles();
  DocTempFolder folder;
  const char* makes[] = {"Maker", "Leica Camera AG", "RICOH", "Other"};
  std::vector<std::string> paths;
  for (int i = 0; i < 4; ++i)
    paths.push_back(folder.Write("f" + std::to_string(i) + ".dng", SmallDng(makes[i], 400 + 40 * i)));
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        DocFileURL url(paths[size_t(t)]);
        QVRef<CImageFormatOptions> options(new CImageFormatOptions);
        options->fPreviewTypes = kQVPreviewRequestedSize;
        options->fRequestedPreviewSize = {300, 150};
        CImageDoc* doc = nullptr;
        const int result = extractPreviews(url.ref, options.get(), nullptr, nullptr, &doc);
        QVRef<CImageDoc> held(doc);
        // Without a raw directory the document has no size of its own: the preview is the full-size one.
        QVImageRef image = doc ? doc->GetFullSizePreview() : nullptr;
        if (result != 0 || !image || QVImageGetWidth(image) != 400 + 40 * t) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
