// The look-alike, same-time and same-place search: photos grouped when every switched-on test
// passes (fingerprints of their previews near enough, capture times within the gap, GPS
// positions within the distance).
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

#include "BRFindSimilarAlgorithm.h"

class BRFindSimilarApproximateAlgorithm : public BRFindSimilarAlgorithm {
 public:
  // The side the preview service is asked for (the fingerprint needs no more).
  static constexpr int kPreviewWidth = 160;
  static constexpr int kPreviewHeight = 120;

  // Gives a photo's picture; the default asks the preview service. Runs on pool threads.
  using PictureLoader = std::function<int(const Photo&, QImage*)>;
  void setPictureLoader(PictureLoader loader) { fLoader = std::move(loader); }

  int compute(const BRFindSimilarParams& params, QVProgressRef progress, QVRef<BRFindSimilarResults>* results) override;
  // The photo's preview from the preview service at the size above: 0 with the picture, or a code
  // (1005 when the service made none).
  static int loadPreview(const Photo& photo, QImage* out);

 private:
  PictureLoader fLoader;
};
