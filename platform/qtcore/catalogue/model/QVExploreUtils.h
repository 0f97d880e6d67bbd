// The catalogue's recognition and analysis steps (histograms, things, people, places). This
// build carries no recognition: each step answers 1025 ("not available in this build") and
// changes nothing; callers log other codes and go on.
#pragma once

#include <cstdint>
#include <functional>

class CBaseCore;
class QVExploreService;

class QVExploreUtils {
 public:
  // The classifier of places (its results' value texts are place names).
  static constexpr const char* kAIKeywords_MapBoxClasses = "MapBoxClasses";
  static constexpr int kNotAvailable = 1025;

  static int computeHistogram(QVExploreService* service, CBaseCore* photo, CBaseCore* image, int32_t type);
  static int histogramAnalysis(QVExploreService* service, CBaseCore* photo, const std::function<bool()>& progress,
                               bool debug);
  static int detectPeople(QVExploreService* service, CBaseCore* photo, CBaseCore* image,
                          const std::function<bool()>& progress, bool debug);
  static int detectThings(QVExploreService* service, CBaseCore* photo, CBaseCore* image,
                          const std::function<bool()>& progress, bool debug);
  static int identifyLocations(QVExploreService* service, CBaseCore* photo, const std::function<bool()>& progress,
                               bool debug);
};
