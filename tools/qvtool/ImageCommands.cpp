// The image commands' shared pieces: filter names, thread counts, the memory check and the
// meaning of the core's result codes in messages.
#include "ImageCommands.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <cstdio>

#include "QVCoreTypes.h"
#include "QVImage.h"
#include "QVImageLimits.h"
#include "QVProcess.h"

namespace qvtool {

Filter FilterFromName(const std::string& name) {
  if (name == "nearest") return Filter::kNearest;
  if (name == "linear") return Filter::kLinear;
  if (name == "cubic") return Filter::kCubic;
  if (name == "lanczos3") return Filter::kLanczos3;
  // Names match exactly, in lower case, and have to stay in step with kFilterNames, which lists
  // the same four. An empty name also ends here.
  throw UsageError("unknown filter '" + name + "'");
}

Option ThreadsOption(const char* fallback) {
  return {"--threads", OptionKind::kInt, "N", "threads to use, 0 for one per processor", fallback, 0, 4096};
}

int32_t ThreadCount(const Invocation& call) {
  const int64_t threads = call.integer("--threads");
  // The cast keeps the value because ThreadsOption declares a range of 0 to 4096.
  if (threads > 0) return static_cast<int32_t>(threads);
  const int32_t processors = QVProcessGetNumProcessors();
  // A processor count of zero or less still yields one thread.
  return processors > 0 ? processors : 1;
}

void LimitImageMemory() { QVImageSetCacheMemAbsolute(kImageMemoryBudget); }

std::string SizeText(uint64_t bytes) {
  static const char* kUnits[] = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB"};
  double value = static_cast<double>(bytes);
  int unit = 0;
  // Index 6 is "EB", the last entry of kUnits. 1536 is divided once and prints as "1.5 KB"; 1023
  // is not divided and prints as "1023 bytes".
  while (value >= 1024 && unit < 6) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, kUnits[unit]);
  return text;
}

bool WithinPixelLimit(int64_t width, int64_t height, std::string& why) {
  const int64_t limit = QVImageGetPixelLimit();
  // The product has to fit 64 bits, so a caller bounds the sides first, as ParsePamHeader does
  // with kMaxSide. A count equal to the limit passes.
  if (width * height <= limit) return true;
  why = "has " + std::to_string(width * height) + " pixels, more than the image limit of " + std::to_string(limit);
  return false;
}

bool FitsInMemory(uint64_t bytes, std::string& why) {
  struct rlimit limit;
  // The request is held against the whole limit, not what is left of it, so a true result does not
  // promise that an allocation succeeds.
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes > limit.rlim_cur) {
    why = "needs " + SizeText(bytes) + ", more than this process may map (" + SizeText(limit.rlim_cur) + ")";
    return false;
  }
  struct sysinfo info;
  // Without figures from the system the request counts as fitting.
  if (::sysinfo(&info) != 0) return true;
  // sysinfo gives its totals in blocks of mem_unit bytes; a zero is read as 1 so that the totals
  // do not become zero.
  const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  const uint64_t ram = static_cast<uint64_t>(info.totalram) * unit, swap = static_cast<uint64_t>(info.totalswap) * unit;
  if (bytes > ram + swap) {
    why = "needs " + SizeText(bytes) + ", more than this system can page (" + SizeText(ram) + " of memory and " +
          SizeText(swap) + " of swap)";
    return false;
  }
  return true;
}

std::string ResultText(int code) {
  const char* meaning = nullptr;
  switch (code) {
    case kQVResultNoMemory:
      meaning = "out of memory";
      break;
    case kQVResultNotCreated:
      meaning = "not made: beyond the image limit or out of resources";
      break;
    case kQVResultBadParam:
      meaning = "bad parameter";
      break;
    case kQVResultCancelled:
      meaning = "cancelled";
      break;
    case kQVResultUnsupportedFormat:
      meaning = "unsupported image format";
      break;
    case kQVResultUnsupported:
      meaning = "unsupported";
      break;
    case kQVResultTransformFailed:
      meaning = "the colour transform failed";
      break;
    // meaning stays null, so an unlisted code prints as the bare number.
    default:
      break;
  }
  return std::to_string(code) + (meaning ? std::string(" (") + meaning + ")" : std::string());
}

}  // namespace qvtool
