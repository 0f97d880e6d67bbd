// What qvtool's image commands share: the filter names, the thread option, the check that an
// image fits in what the system can page, and the words for the core's result codes.
#pragma once

#include <cstdint>
#include <string>

#include "QVToolCommands.h"

namespace qvtool {

// One list of filter names for every command that resamples (each serves what it can).
enum class Filter { kNearest, kLinear, kCubic, kLanczos3 };
inline constexpr const char* kFilterNames = "nearest|linear|cubic|lanczos3";
Filter FilterFromName(const std::string& name);

// --threads N: 0 (the default) runs one thread per processor.
Option ThreadsOption(const char* fallback = "0");
// The option's value with 0 turned into the number of processors.
int32_t ThreadCount(const Invocation& call);

// Whether an image of width x height pixels lies within the core's process-wide pixel limit;
// when not, why says so in a sentence.
bool WithinPixelLimit(int64_t width, int64_t height, std::string& why);

// Whether bytes more of memory can be had at all: within this process's address-space limit and
// within the memory and swap the system can page. When not, why says so in a sentence.
bool FitsInMemory(uint64_t bytes, std::string& why);

// The memory the paged images of one command may hold before their tiles go to the scratch
// store: a 24-megapixel photo of 16-bit RGBA samples (192 MB) stays whole, a larger image is paged
// instead of taking the machine's memory (the store's default budget is half of it).
inline constexpr double kImageMemoryBudget = 256.0 * 1024 * 1024;
// Sets that budget for the process; commands with a budget option set their own after it.
void LimitImageMemory();

// "1.5 GB", "340 MB", "12 KB".
std::string SizeText(uint64_t bytes);

// A core result code with what it means: "-108 (out of memory)".
std::string ResultText(int code);

}  // namespace qvtool
