// Whole-string search operations on CFStrings: all matches as ranges, splitting and
// joining by separators, find-and-replace.
#include "CFStringInternal.h"

#include <CoreFoundation/CFArray.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

using namespace zcf;

namespace {

// All non-overlapping matches in search order (from the end when backwards).
std::vector<CFRange> findAll(QStringView hay, CFRange range, QStringView needle, CFStringCompareFlags options) {
  // Relies on findText reporting matches in hay's own indices, so the search window can shrink
  // around each hit. For "aXbXc" and needle "X" the forward hits are {1, 1} and {3, 1}; backwards
  // they come out as {3, 1}, then {1, 1}.
  std::vector<CFRange> found;
  const bool backwards = options & kCFCompareBackwards;
  const bool anchored = options & kCFCompareAnchored;
  CFRange rest = range;
  CFRange r;
  while (rest.length > 0 && findText(hay, rest, needle, options, &r)) {
    found.push_back(r);
    // An anchored search yields at most one match, tied to the edge of the range; going on would
    // re-anchor at the shrunken window and find adjacent repeats.
    if (anchored) break;
    if (backwards) {
      // Keeps just the text before the match, so a later hit cannot overlap it.
      rest.length = r.location - rest.location;
    } else {
      // The end must be taken before location moves, since the new length is measured from it:
      // with {0, 5} and a match {1, 1}, rest becomes {2, 3}.
      CFIndex end = rest.location + rest.length;
      rest.location = r.location + r.length;
      rest.length = end - rest.location;
    }
  }
  return found;
}

// Each value of the find-results array is a CFRange in its own counted block, so copies
// of the array keep the ranges alive.
struct RangeBlock {
  // Starts at one for the code that creates the block; that reference is dropped once the array
  // has retained the value.
  std::atomic<int> refs{1};
  // The array stores the address of this member, not of the block, so clients can read a value
  // directly as a CFRange pointer.
  CFRange range;
};

// Steps back from the range member to its enclosing block. The pointer must come from a
// RangeBlock; for a free-standing CFRange the result would point at unrelated memory.
RangeBlock* blockOf(const void* value) {
  return reinterpret_cast<RangeBlock*>(static_cast<char*>(const_cast<void*>(value)) - offsetof(RangeBlock, range));
}

// Relaxed order is enough because whoever retains already holds a reference, so the block cannot
// vanish meanwhile.
const void* rangeRetain(CFAllocatorRef, const void* value) {
  blockOf(value)->refs.fetch_add(1, std::memory_order_relaxed);
  return value;
}

void rangeRelease(CFAllocatorRef, const void* value) {
  RangeBlock* b = blockOf(value);
  // fetch_sub returns the old count, so 1 means this was the last reference. The acquire-release
  // order makes other threads' earlier use of the block happen before the delete.
  if (b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete b;
}

CFStringRef rangeDescription(const void* value) {
  const CFRange* r = static_cast<const CFRange*>(value);
  return makeString(QStringLiteral("{%1, %2}").arg(r->location).arg(r->length));
}

const CFArrayCallBacks kRangeCallBacks = {0, rangeRetain, rangeRelease, rangeDescription, nullptr};

}  // namespace

// Gives null, not an empty array, when nothing matches or the range is out of bounds. Otherwise
// the caller owns the returned array, whose order follows the search direction.
CFArrayRef CFStringCreateArrayWithFindResults(CFAllocatorRef, CFStringRef theString, CFStringRef stringToFind,
                                              CFRange rangeToSearch, CFStringCompareFlags compareOptions) {
  const QString& hay = stringText(theString);
  if (!checkRange(hay.size(), rangeToSearch, "CFStringCreateArrayWithFindResults")) return nullptr;
  std::vector<CFRange> found = findAll(hay, rangeToSearch, stringText(stringToFind), compareOptions);
  if (found.empty()) return nullptr;
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kRangeCallBacks);
  for (const CFRange& r : found) {
    auto* block = new RangeBlock;
    block->range = r;
    CFArrayAppendValue(array, &block->range);
    rangeRelease(nullptr, &block->range);  // the array holds the only reference now
  }
  // The copy retains the blocks through the same callbacks, so releasing the mutable array next
  // does not free them.
  CFArrayRef result = CFArrayCreateCopy(nullptr, array);
  CFRelease(array);
  return result;
}

CFIndex CFStringFindAndReplace(CFMutableStringRef theString, CFStringRef stringToFind, CFStringRef replacementString,
                               CFRange rangeToSearch, CFStringCompareFlags compareOptions) {
  __CFString* s = mutableString(theString, "CFStringFindAndReplace");
  if (!s || !checkRange(s->text.size(), rangeToSearch, "CFStringFindAndReplace")) return 0;
  // Both are held by value, so they stay intact even when an argument is theString itself.
  QString needle = stringText(stringToFind);
  QString replacement = stringText(replacementString);
  std::vector<CFRange> found = findAll(s->text, rangeToSearch, needle, compareOptions);
  if (found.empty()) return 0;
  // Rebuild in one pass from the matches in text order.
  if (compareOptions & kCFCompareBackwards) std::reverse(found.begin(), found.end());
  // Matches must ascend here because pos only moves forward. Replacing "X" by "--" in "aXbXc"
  // appends "a", "--", "b", "--" and then the tail "c", and returns 2. Inserted text is not
  // searched again, as the matches were found beforehand.
  QString out;
  out.reserve(s->text.size());
  CFIndex pos = 0;
  for (const CFRange& r : found) {
    out += QStringView(s->text).mid(pos, r.location - pos);
    out += replacement;
    pos = r.location + r.length;
  }
  out += QStringView(s->text).mid(pos);
  // Assigned last, since the views above read the old text.
  s->text = std::move(out);
  return static_cast<CFIndex>(found.size());
}

CFArrayRef CFStringCreateArrayBySeparatingStrings(CFAllocatorRef, CFStringRef theString, CFStringRef separatorString) {
  if (!isString(theString)) return nullptr;
  const QString& text = stringText(theString);
  const QString& sep = stringText(separatorString);
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  // An empty separator yields the whole string as one element. In the loop below it would match at
  // pos without advancing, and the loop would not end.
  if (sep.isEmpty()) {
    CFStringRef copy = CFStringCreateCopy(nullptr, theString);
    CFArrayAppendValue(array, copy);
    CFRelease(copy);
  } else {
    qsizetype pos = 0;
    while (true) {
      qsizetype at = text.indexOf(sep, pos);
      // A length of -1 takes the rest of the text. Adjacent or outer separators give empty parts:
      // "a,,b" splits into "a", "" and "b", and an empty text gives one empty part.
      CFStringRef part = makeString(text.mid(pos, at < 0 ? -1 : at - pos));
      CFArrayAppendValue(array, part);
      CFRelease(part);
      if (at < 0) break;
      pos = at + sep.size();
    }
  }
  CFArrayRef result = CFArrayCreateCopy(nullptr, array);
  CFRelease(array);
  return result;
}

CFStringRef CFStringCreateByCombiningStrings(CFAllocatorRef, CFArrayRef theArray, CFStringRef separatorString) {
  if (!theArray) return nullptr;
  const QString& sep = stringText(separatorString);
  QString out;
  CFIndex count = CFArrayGetCount(theArray);
  for (CFIndex i = 0; i < count; ++i) {
    // The separator goes between elements, so an empty array gives an empty string and a single
    // element comes back unchanged.
    if (i > 0) out += sep;
    out += stringText(static_cast<CFStringRef>(CFArrayGetValueAtIndex(theArray, i)));
  }
  return makeString(std::move(out));
}
