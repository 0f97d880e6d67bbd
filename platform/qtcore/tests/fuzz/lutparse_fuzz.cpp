// Fuzz target: arbitrary bytes as a colour table, read as ".cube" or ".3dl" (the first byte
// chooses). A table taken has a size inside its limits, size^3 samples of finite values and a
// domain that is not empty; reading it anywhere gives finite colours. A refused one leaves the
// table as it was and says why.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "render/QVStackColorTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool threeDL = (data[0] & 1) != 0;
  const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  QVStackColorTable table;
  QString why;
  const int err = stackcolortable::Parse(text, threeDL, table, &why);
  if (err != 0) {
    if (err != 1005 || why.isEmpty() || table.size != 0 || !table.entries.empty()) std::abort();
    return 0;
  }
  if (table.size < 2 || table.size > stackcolortable::kMaxSize) std::abort();
  const size_t n = size_t(table.size);
  if (table.entries.size() != 3 * n * n * n) std::abort();
  for (float v : table.entries)
    if (!std::isfinite(v)) std::abort();
  for (int k = 0; k < 3; ++k)
    if (!(table.domainMax[size_t(k)] > table.domainMin[size_t(k)])) std::abort();
  const float probes[][3] = {{0, 0, 0}, {1, 1, 1}, {0.5f, 0.25f, 0.75f}, {-3, 7, NAN}, {1e30f, -1e30f, 0.999f}};
  for (const auto& p : probes) {
    float out[3];
    stackcolortable::Lookup(table, p, out);
    for (float v : out)
      if (!std::isfinite(v)) std::abort();
  }
  return 0;
}
