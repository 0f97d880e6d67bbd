// Reading and querying the engine's camera description files.
#include "LumoraCameras.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <mutex>
#include <vector>

#include "QVCoreTypes.h"

namespace {
// Upper bounds for what a description file may hold. The size test refuses only a larger file, so
// one of exactly 1048576 bytes is still read.
constexpr off_t kMaxFileBytes = 1 << 20;
constexpr int32_t kMaxOutputSide = 1000000;
constexpr float kMaxFactor = 100.0f;

// A small regular file read whole, without following a link or waiting on a FIFO.
int ReadSmallFile(const std::string& path, std::string* out) {
  // The checks below use the open descriptor rather than the path, so the file that is checked is
  // the file that is read, even if the path is replaced meanwhile.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st;
  int result = 0;
  if (fstat(fd, &st) != 0) {
    result = errno;
  } else if (!S_ISREG(st.st_mode)) {
    result = EINVAL;
  } else if (st.st_size > kMaxFileBytes) {
    result = EFBIG;
  } else {
    out->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // One read may deliver less than asked, so the loop goes on until the size seen by fstat is
    // reached. A result of 0 means the file has shrunk since, and the last resize then cuts the
    // text to what arrived.
    while (done < out->size()) {
      ssize_t n = read(fd, out->data() + done, out->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = errno;
        break;
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    out->resize(done);
  }
  close(fd);
  return result;
}

// The result is a view into the caller's text, not a copy. Dropping '\r' at the end lets files
// with CRLF line ends parse like the others.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The tab-separated fields of every line that is not blank or a comment.
std::vector<std::vector<std::string_view>> Lines(std::string_view text) {
  // The fields are views into the text, which must outlive them; Load keeps each file's string for
  // its whole run.
  std::vector<std::vector<std::string_view>> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    // Trimming the whole line also drops tabs at its ends, so an empty first or last field
    // disappears and the field count falls short, while "a\t\tb" still gives three fields.
    std::string_view line = Trim(text.substr(0, end));
    // Without the npos test, end + 1 would wrap to 0 and the last line would be taken again for
    // ever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> fields;
    for (;;) {
      size_t tab = line.find('\t');
      fields.push_back(Trim(line.substr(0, tab)));
      if (tab == std::string_view::npos) break;
      line = line.substr(tab + 1);
    }
    lines.push_back(std::move(fields));
  }
  return lines;
}

// The number must fill the whole field: "4000" passes, "4000px" and an empty field fail. A value
// out of range is already stored in *out when false is returned, so callers must drop it.
bool ParseInt(std::string_view text, int32_t* out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return error == std::errc() && end == text.data() + text.size() && *out >= 0 && *out <= kMaxOutputSide;
}

// from_chars also accepts "inf" and "nan", hence the finite test. Zero is allowed.
bool ParseFactor(std::string_view text, float* out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(*out) && *out >= 0 &&
         *out <= kMaxFactor;
}

// Guards gCameras. The description is const and is not replaced once set, so a reader needs the
// lock only to copy the pointer.
std::mutex gLock;
std::shared_ptr<const LumoraCameras> gCameras;
}  // namespace

// Both the loaded entries and the queries go through this key, so they must keep sharing it. For
// example, " Abc " and "X1" give "abc\tx1"; the tab keeps "ab" + "c" apart from "a" + "bc".
std::string LumoraCameras::Key(std::string_view make, std::string_view model) {
  std::string key;
  key.reserve(make.size() + model.size() + 1);
  auto lower = [&key](std::string_view part) {
    for (char c : Trim(part)) key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  };
  lower(make);
  key.push_back('\t');
  lower(model);
  return key;
}

// Everything is built in a new object and *out is set only at the end, so a failure leaves the
// caller's pointer as it was. The first file that can't be read decides the result.
int LumoraCameras::Load(const std::string& listPath, const std::string& specPath, const std::string& isoPath,
                        std::shared_ptr<const LumoraCameras>* out) {
  std::string list, spec, iso;
  if (int result = ReadSmallFile(listPath, &list)) return result;
  if (int result = ReadSmallFile(specPath, &spec)) return result;
  if (int result = ReadSmallFile(isoPath, &iso)) return result;
  auto cameras = std::make_shared<LumoraCameras>();
  for (const auto& fields : Lines(list)) {
    // One malformed line refuses the whole set instead of being skipped.
    if (fields.size() != 2 || fields[0].empty() || fields[1].empty()) return kQVResultInconsistent;
    cameras->supported_.insert(Key(fields[0], fields[1]));
  }
  for (const auto& fields : Lines(spec)) {
    LumoraCameraSpec entry;
    if (fields.size() != 5 || fields[0].empty() || fields[1].empty() || !ParseInt(fields[2], &entry.width) ||
        !ParseInt(fields[3], &entry.height) || !ParseFactor(fields[4], &entry.factor))
      return kQVResultInconsistent;
    // A later line for the same make and model replaces the earlier one.
    cameras->specs_[Key(fields[0], fields[1])] = entry;
  }
  *out = std::move(cameras);
  return 0;
}

bool LumoraCameras::Supports(std::string_view make, std::string_view model) const {
  return supported_.count(Key(make, model)) != 0;
}

// The pointer leads into this object's map, so the caller must hold its shared_ptr while using it.
// Null means no spec line, which can happen for a camera that Supports accepts, as the two files
// are not compared.
const LumoraCameraSpec* LumoraCameras::Spec(std::string_view make, std::string_view model) const {
  auto it = specs_.find(Key(make, model));
  return it == specs_.end() ? nullptr : &it->second;
}

// The lock is held while the files are read, so two first callers can't both load. A failure
// leaves gCameras empty and the next call tries again.
int LumoraSetUpCameras(const std::string& listPath, const std::string& specPath, const std::string& isoPath) {
  std::lock_guard<std::mutex> guard(gLock);
  if (gCameras) return 0;
  std::shared_ptr<const LumoraCameras> cameras;
  if (int result = LumoraCameras::Load(listPath, specPath, isoPath, &cameras)) return result;
  gCameras = std::move(cameras);
  return 0;
}

// The returned pointer shares ownership, so the description stays valid after the lock is dropped.
std::shared_ptr<const LumoraCameras> LumoraCurrentCameras() {
  std::lock_guard<std::mutex> guard(gLock);
  return gCameras;
}
