// The lens database: loading, the lists and the lookups.
#include "LumoraLensDb.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <strings.h>

namespace {
// Where Debian's lensfun data lies: the system's folder only, never a user's.
constexpr const char* kSystemFolders[] = {"/usr/share/lensfun/version_1", "/usr/share/lensfun"};

// Guards the pointer in Slot(), so take it before touching that pointer. Both are function-local
// statics, built on first call, which C++ makes safe between threads.
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}
std::shared_ptr<const LumoraLensDb>& Slot() {
  static std::shared_ptr<const LumoraLensDb> current;
  return current;
}

bool SameText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }
}  // namespace

// A null text and a missing translation both come back as an empty string, so the callers below
// compare and filter names without null checks.
std::string LensText(const lfMLstr text) {
  const char* value = text ? lf_mlstr_get(text) : nullptr;
  return value ? std::string(value) : std::string();
}

bool LumoraLensDb::load(const std::string& folder) {
  fDatabase.reset(new lfDatabase());
  // A caller's folder must yield at least one lens. The list ends with a null pointer, so a null
  // first entry means it is empty, and a folder with cameras alone is refused.
  if (!folder.empty()) return fDatabase->LoadDirectory(folder.c_str()) && fDatabase->GetLenses() && fDatabase->GetLenses()[0];
  for (const char* system : kSystemFolders)
    if (fDatabase->LoadDirectory(system)) break;
  // Finding no system data is still a success: the database then stays empty and lookups return
  // nothing.
  return true;
}

std::shared_ptr<const LumoraLensDb> LumoraLensDb::Current() {
  std::lock_guard<std::mutex> hold(Lock());
  if (!Slot()) {
    // The load runs with the lock held, so threads arriving meanwhile wait and then share this one
    // database.
    auto db = std::make_shared<LumoraLensDb>();
    db->load(std::string());
    Slot() = db;
  }
  return Slot();
}

bool LumoraLensDb::Replace(const std::string& folder) {
  auto db = std::make_shared<LumoraLensDb>();
  // Loading happens before the lock is taken, so users of Current() are not held up by the
  // parsing, and a failed load leaves the slot untouched.
  if (!db->load(folder)) return false;
  std::lock_guard<std::mutex> hold(Lock());
  Slot() = db;
  return true;
}

std::vector<std::string> LumoraLensDb::makers() const {
  // The set removes duplicates and sorts by byte value, so spellings that differ only in case stay
  // separate entries.
  std::set<std::string> names;
  if (const lfLens* const* lenses = fDatabase ? fDatabase->GetLenses() : nullptr)
    for (size_t i = 0; lenses[i]; ++i) {
      std::string maker = LensText(lenses[i]->Maker);
      if (!maker.empty()) names.insert(std::move(maker));
    }
  return {names.begin(), names.end()};
}

std::vector<std::string> LumoraLensDb::models(const std::string& maker) const {
  std::set<std::string> names;
  if (const lfLens* const* lenses = fDatabase && !maker.empty() ? fDatabase->GetLenses() : nullptr)
    for (size_t i = 0; lenses[i]; ++i) {
      // Case is ignored here, so a maker listed in several spellings gives its models under any of
      // them.
      if (!SameText(LensText(lenses[i]->Maker), maker)) continue;
      std::string model = LensText(lenses[i]->Model);
      if (!model.empty()) names.insert(std::move(model));
    }
  return {names.begin(), names.end()};
}

const lfCamera* LumoraLensDb::camera(const std::string& make, const std::string& model) const {
  if (!fDatabase || make.empty() || model.empty()) return nullptr;
  const lfCamera** cameras = fDatabase->FindCamerasExt(make.c_str(), model.c_str());
  const lfCamera* found = cameras ? cameras[0] : nullptr;
  // This frees only the list. The camera belongs to the database, so the returned pointer is valid
  // only while the caller keeps that database alive.
  lf_free(cameras);
  return found;
}

const lfLens* LumoraLensDb::bestLens(const lfCamera* camera, const std::string& maker, const std::string& model) const {
  if (!fDatabase || model.empty()) return nullptr;
  // A null maker leaves the search open to every maker, whereas an empty model has already ended
  // the call.
  const lfLens** lenses = fDatabase->FindLenses(camera, maker.empty() ? nullptr : maker.c_str(), model.c_str());
  if (!lenses && camera)  // a lens calibrated on another mount or a smaller sensor still serves
    lenses = fDatabase->FindLenses(nullptr, maker.empty() ? nullptr : maker.c_str(), model.c_str());
  const lfLens* found = nullptr;
  // A model named exactly wins over lensfun's first guess.
  for (size_t i = 0; lenses && lenses[i] && !found; ++i)
    if (LensText(lenses[i]->Model) == model) found = lenses[i];
  if (!found && lenses) found = lenses[0];
  lf_free(lenses);
  return found;
}
