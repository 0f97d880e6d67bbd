// The perceptual fingerprint of a photo's picture that look-alike searches compare: 64 bits from
// the low frequencies of its brightness, near for resized, re-encoded or slightly cropped copies.
#pragma once

#include <QImage>

#include <cstdint>

class BRFindSimilarFingerprint {
 public:
  // The fingerprint of a picture; nullopt-like false for an empty one.
  static bool of(const QImage& picture, uint64_t* out);
  // The number of bits in which two fingerprints differ.
  static int distance(uint64_t a, uint64_t b);
  // The largest distance a matching level accepts (1 loosest ... 7 identical only); -1 for a
  // level that accepts nothing (0 or less: the test is off; 8 or more: never).
  static int maxDistance(int32_t matchLevel);
};
