// Shared pieces of the property-list units: the reader and writer of each format, the
// value builders that honour the mutability options, and a small reference holder.
#ifndef ZELKCF_CFPROPERTYLISTPRIVATE_H
#define ZELKCF_CFPROPERTYLISTPRIVATE_H

#include <CoreFoundation/CFPropertyList.h>

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zcf::plist {

// Nesting deeper than this is refused by every reader and writer.
constexpr int kMaxDepth = 512;

// The binary reader's budget. A file may reference values more often than it holds them (a
// shared array, say); the tree it expands into may have at most kExpansionPerByte values per
// byte of file, or kExpansionFloor when that is more.
constexpr uint64_t kExpansionPerByte = 16;
constexpr uint64_t kExpansionFloor = 1u << 16;
// The same in bytes, at most kExpandedBytesPerByte per byte of file or kExpandedBytesFloor:
// every value counts kValueBytes, a container kContainerBytes more (what an empty one costs
// in memory), strings and data also their length, each time they are referenced.
constexpr uint64_t kExpandedBytesPerByte = 64;
constexpr uint64_t kExpandedBytesFloor = uint64_t{64} << 20;
constexpr uint64_t kValueBytes = 8;
constexpr uint64_t kContainerBytes = 64;

// Owns one CF reference.
class Holder {
 public:
  Holder() = default;
  explicit Holder(CFTypeRef ref) : fRef(ref) {}
  ~Holder() { reset(); }
  Holder(Holder&& other) noexcept : fRef(other.fRef) { other.fRef = nullptr; }
  Holder& operator=(Holder&& other) noexcept {
    if (this != &other) {
      reset();
      fRef = other.fRef;
      other.fRef = nullptr;
    }
    return *this;
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  CFTypeRef get() const { return fRef; }
  CFTypeRef release() {
    CFTypeRef r = fRef;
    fRef = nullptr;
    return r;
  }
  void reset(CFTypeRef ref = nullptr) {
    if (fRef) CFRelease(fRef);
    fRef = ref;
  }
  explicit operator bool() const { return fRef != nullptr; }

 private:
  CFTypeRef fRef = nullptr;
};

// The value kinds a property list is made of.
enum class Kind { Invalid, String, Data, Integer, Real, Boolean, Date, Array, Dictionary };
Kind kindOf(CFTypeRef value);

// The string's UTF-16 code units.
QString stringValue(CFStringRef s);

// True when the options ask for mutable containers / mutable strings and data.
inline bool mutableContainers(CFOptionFlags options) {
  return (options & (kCFPropertyListMutableContainers | kCFPropertyListMutableContainersAndLeaves)) != 0;
}
inline bool mutableLeaves(CFOptionFlags options) { return (options & kCFPropertyListMutableContainersAndLeaves) != 0; }

// Builders: each gives a new reference, or null when the value cannot be made.
CFStringRef makeString(const char16_t* units, size_t count, bool mutableLeaf);
CFDataRef makeData(const UInt8* bytes, size_t length, bool mutableLeaf);
CFNumberRef makeInteger(int64_t value);
CFNumberRef makeReal(double value);
CFNumberRef makeReal32(float value);
CFDateRef makeDate(double absoluteTime);
// The values are retained by the container.
CFArrayRef makeArray(const CFTypeRef* values, size_t count, bool mutableContainer);
// A later duplicate key replaces an earlier one.
CFDictionaryRef makeDictionary(const CFTypeRef* keys, const CFTypeRef* values, size_t count, bool mutableContainer);

// Readers: a new property list, or null with a description of the fault in error.
CFPropertyListRef readXML(const UInt8* bytes, size_t length, CFOptionFlags options, std::string& error);
CFPropertyListRef readBinary(const UInt8* bytes, size_t length, CFOptionFlags options, std::string& error);
CFPropertyListRef readOpenStep(const UInt8* bytes, size_t length, CFOptionFlags options, std::string& error);

// Writers append the whole document to out; false with error set when the value cannot
// be written in that format.
bool writeXML(CFPropertyListRef plist, std::string& out, std::string& error);
bool writeBinary(CFPropertyListRef plist, std::string& out, std::string& error);

// Calendar arithmetic of the XML date form (proleptic Gregorian, UTC).
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day);
void civilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day);

}  // namespace zcf::plist

#endif
