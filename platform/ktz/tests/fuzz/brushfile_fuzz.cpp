// Fuzz target: arbitrary bytes as a brush file. Whatever the bytes, every brush read has sides
// within the limit, a depth of 8 or 16, exactly its samples and a name within its limit, and all
// samples together stay under their limit; a refusal says why and gives no brush.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "KTZBrushFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<KTZBrush> brushes;
  std::string why;
  const int result = KTZBrushFile::read(data, size, brushes, &why);
  if (result != 0) {
    if (result != 1005 || why.empty() || !brushes.empty()) std::abort();
    return 0;
  }
  if (brushes.size() > size_t(KTZBrushFile::kMaxBrushes)) std::abort();
  size_t total = 0;
  for (const KTZBrush& brush : brushes) {
    if (brush.width <= 0 || brush.height <= 0 || brush.width > KTZBrushFile::kMaxSide ||
        brush.height > KTZBrushFile::kMaxSide)
      std::abort();
    if (brush.depth != 8 && brush.depth != 16) std::abort();
    if (brush.samples.size() != size_t(brush.width) * size_t(brush.height) * size_t(brush.depth / 8)) std::abort();
    if (brush.name.size() > size_t(KTZBrushFile::kMaxNameChars)) std::abort();
    total += brush.samples.size();
  }
  if (total > KTZBrushFile::kMaxSampleBytes) std::abort();
  return 0;
}
