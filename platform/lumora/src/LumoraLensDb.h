// The engine's lens database over lensfun: the installed data loaded once, or a folder of a
// caller's own in its place, shared by whoever still uses the one they got.
#pragma once

#include <lensfun.h>

#include <memory>
#include <string>
#include <vector>

class LumoraLensDb {
 public:
  // The database in use (loaded on first use; may hold no lenses when none is installed).
  static std::shared_ptr<const LumoraLensDb> Current();
  // A folder of XML files instead of the system's; empty goes back to the system's. False (and
  // nothing changed) when the folder holds no lens data.
  static bool Replace(const std::string& folder);

  const lfDatabase* database() const { return fDatabase.get(); }
  std::vector<std::string> makers() const;
  std::vector<std::string> models(const std::string& maker) const;
  // The camera of a make and model, null when either is empty or the database lacks it.
  const lfCamera* camera(const std::string& make, const std::string& model) const;
  // The best lens for a description (lensfun's scoring, narrowed by the camera); null for none.
  const lfLens* bestLens(const lfCamera* camera, const std::string& maker, const std::string& model) const;

 private:
  struct Free {
    void operator()(lfDatabase* db) const { delete db; }
  };
  std::unique_ptr<lfDatabase, Free> fDatabase;
  bool load(const std::string& folder);
};

// A multi-language string of lensfun in the default language, empty for none.
std::string LensText(const lfMLstr text);
