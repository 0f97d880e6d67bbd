// Sampling a lens profile's map on its grid and looking it up.
#include "QVStackLensProfile.h"

#include <algorithm>
#include <cmath>

#include "QVImageFormat.h"
#include "QVLumora.h"
#include "QVQtCF.h"

int QVStackLensProfile::make(const _QVLumoraLensProfileQuery& query, std::shared_ptr<const QVStackLensProfile>& out) {
  out.reset();
  QVLumoraLensProfileRef engine = nullptr;
  if (int err = QVImageFormatCreateLensProfile(&query, &engine)) return err;
  if (!engine) return 0;
  auto profile = std::make_shared<QVStackLensProfile>();
  profile->fWidth = query.width;
  profile->fHeight = query.height;
  const int32_t kStep = std::clamp(std::min(query.width, query.height) / 64, 2, 16);
  profile->fStep = kStep;
  profile->fColumns = (query.width + kStep - 1) / kStep + 1;
  profile->fRows = (query.height + kStep - 1) / kStep + 1;
  profile->fLensModel = QVQtCF::toQString(QVImageFormatLensProfileGetLensModel(engine));
  profile->fNodes.resize(size_t(profile->fColumns) * size_t(profile->fRows) * 6);
  // One row of the engine's map a row of nodes: every pixel of it, every kStep-th kept.
  const int32_t count = (profile->fColumns - 1) * kStep + 1;
  std::vector<float> row(size_t(count) * 6);
  int err = 0;
  for (int32_t j = 0; j < profile->fRows && !err; ++j) {
    err = QVImageFormatLensProfileMapRow(engine, 0.0f, float(j * kStep), count, row.data());
    for (int32_t i = 0; i < profile->fColumns && !err; ++i)
      std::copy_n(row.data() + size_t(i) * kStep * 6, 6, profile->fNodes.data() + (size_t(j) * profile->fColumns + i) * 6);
  }
  QVImageFormatLensProfileRelease(engine);
  if (err) return err;
  out = std::move(profile);
  return 0;
}

void QVStackLensProfile::map(double x, double y, double out[6]) const {
  const int32_t kStep = fStep;
  // Bilinear between the four nodes around the point; outside the frame the edge cells go on.
  const double gx = std::clamp(x / kStep, 0.0, double(fColumns - 1)), gy = std::clamp(y / kStep, 0.0, double(fRows - 1));
  const int32_t i = std::min(int32_t(gx), fColumns - 2), j = std::min(int32_t(gy), fRows - 2);
  const double tx = x / kStep - i, ty = y / kStep - j;  // beyond 0..1 outside: the cell's map extended
  const float* n00 = fNodes.data() + (size_t(j) * fColumns + i) * 6;
  const float* n10 = n00 + 6;
  const float* n01 = n00 + size_t(fColumns) * 6;
  const float* n11 = n01 + 6;
  for (int k = 0; k < 6; ++k)
    out[k] = (1 - ty) * ((1 - tx) * n00[k] + tx * n10[k]) + ty * ((1 - tx) * n01[k] + tx * n11[k]);
}
