// The engine's camera description: the cameras it decodes and the output size and 35 mm
// factor of each, read once from the description files handed to its set-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct LumoraCameraSpec {
  int32_t width = 0;
  int32_t height = 0;
  float factor = 0;
};

class LumoraCameras {
 public:
  // Reads the three files (the ISO ranges are only checked to be readable): 0, a
  // file's system error number, or 1006 for a malformed line.
  static int Load(const std::string& listPath, const std::string& specPath, const std::string& isoPath,
                  std::shared_ptr<const LumoraCameras>* out);

  // Make and model compare without regard to (ASCII) case and surrounding blanks.
  bool Supports(std::string_view make, std::string_view model) const;
  const LumoraCameraSpec* Spec(std::string_view make, std::string_view model) const;

 private:
  static std::string Key(std::string_view make, std::string_view model);
  std::unordered_set<std::string> supported_;
  std::unordered_map<std::string, LumoraCameraSpec> specs_;
};

// Sets the engine up from the files on the first successful call; later calls answer 0
// and keep the first description.
int LumoraSetUpCameras(const std::string& listPath, const std::string& specPath, const std::string& isoPath);
// The description once the engine is set up, else none.
std::shared_ptr<const LumoraCameras> LumoraCurrentCameras();
