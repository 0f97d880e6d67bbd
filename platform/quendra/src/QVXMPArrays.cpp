// Arrays of strings: counting, items, whole arrays, and the array form of each property.
#include <cstring>
#include <vector>

#include "QVXMPSupport.h"

using namespace quendra;

namespace {

// Reads and edits string arrays in a packet, addressed by namespace and property name. The
// exported functions run their work inside Guard, turn their arguments into Names through
// GetNames, and then use the toolkit with indexes from 1. The writers ask ArrayForm which form to
// append with, and Count tells QVXMPSetArrayItem where replacing ends and appending begins. Output
// arguments are cleared before anything can fail.
struct KnownArray {
  const char* ns;
  const char* property;
  uint32_t form;
};

// Names stand here without a prefix, since ArrayForm strips it before comparing. The ordered bit
// makes a Seq; the array bit alone makes a Bag.
const KnownArray kKnownArrays[] = {
    {"http://purl.org/dc/elements/1.1/", "subject", XMP_PROP_VALUE_IS_ARRAY},
    {"http://ns.adobe.com/photoshop/1.0/", "Keywords", XMP_PROP_VALUE_IS_ARRAY},
    {"http://ns.adobe.com/lightroom/1.0/", "hierarchicalSubject", XMP_PROP_VALUE_IS_ARRAY},
    {"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/", "SubjectCode", XMP_PROP_VALUE_IS_ARRAY},
    {"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/", "Scene", XMP_PROP_VALUE_IS_ARRAY},
    {"http://purl.org/dc/elements/1.1/", "creator", XMP_PROP_VALUE_IS_ARRAY | XMP_PROP_ARRAY_IS_ORDERED},
    {"http://ns.adobe.com/exif/1.0/", "ISOSpeedRatings", XMP_PROP_VALUE_IS_ARRAY | XMP_PROP_ARRAY_IS_ORDERED},
};

// The form a new array of the property gets: the existing one's, else the known one, else Bag.
uint32_t ArrayForm(XmpPtr x, const Names& n) {
  uint32_t bits = 0;
  XmpString ignored;
  // Only the option bits matter, not the text. The mask drops flags that do not describe the array
  // form.
  if (xmp_get_property(x, n.ns.c_str(), n.property.c_str(), ignored.get(), &bits) && XMP_IS_PROP_ARRAY(bits))
    return bits & XMP_PROP_ARRAY_FORM_MASK;
  std::string name = n.property;
  // "dc:subject" has its colon at 2, so three characters go and "subject" is compared.
  if (size_t colon = name.find(':'); colon != std::string::npos) name.erase(0, colon + 1);
  for (const auto& a : kKnownArrays) {
    if (n.ns == a.ns && name == a.property) return a.form;
  }
  return XMP_PROP_VALUE_IS_ARRAY;
}

// Probes items 1, 2, 3 and so on until one is missing, so the cost grows with the array and an
// absent property counts 0. The INT32_MAX bound keeps count + 1 from overflowing.
int32_t Count(XmpPtr x, const Names& n) {
  XmpString item;
  int32_t count = 0;
  while (count < INT32_MAX && xmp_get_array_item(x, n.ns.c_str(), n.property.c_str(), count + 1, item.get(), nullptr))
    ++count;
  return count;
}

}  // namespace

int QVXMPCountArrayItems(QVXMPRef xmp, CFStringRef ns, CFStringRef property, int32_t* outCount) {
  if (outCount) *outCount = 0;
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    if (rc != kOK || !outCount) return rc != kOK ? rc : int(kBadParam);
    *outCount = Count(xmp->xmp, n);
    return int(kOK);
  });
}

int QVXMPGetArrayItem(QVXMPRef xmp, CFStringRef ns, CFStringRef property, int32_t index, CFStringRef* outValue) {
  if (outValue) *outValue = nullptr;
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    if (rc != kOK || !outValue || index < 1) return rc != kOK ? rc : int(kBadParam);
    XmpString item;
    // A missing item is a success with a null value, whereas an item that exists but cannot be
    // turned into a string is kFailed below.
    if (!xmp_get_array_item(xmp->xmp, n.ns.c_str(), n.property.c_str(), index, item.get(), nullptr)) return int(kOK);
    *outValue = item.Copy();
    return *outValue ? int(kOK) : int(kFailed);
  });
}

int QVXMPSetArrayItem(QVXMPRef xmp, CFStringRef ns, CFStringRef property, int32_t index, CFStringRef value) {
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    auto v = UTF8(value);
    if (rc != kOK || !v || index < 1) return rc != kOK ? rc : int(kBadParam);
    // With three items, index 2 replaces, 4 appends and 5 is refused, so no gap can arise. For an
    // absent property the count is 0 and index 1 creates the array.
    const int32_t count = Count(xmp->xmp, n);
    bool ok;
    if (index <= count)
      ok = xmp_set_array_item(xmp->xmp, n.ns.c_str(), n.property.c_str(), index, v->c_str(), 0);
    else if (index == count + 1)
      ok = xmp_append_array_item(xmp->xmp, n.ns.c_str(), n.property.c_str(), ArrayForm(xmp->xmp, n), v->c_str(), 0);
    else
      return int(kBadParam);
    return ok ? int(kOK) : int(kFailed);
  });
}

int QVXMPSetArray(QVXMPRef xmp, CFStringRef ns, CFStringRef property, CFArrayRef values) {
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    if (rc != kOK || !values) return rc != kOK ? rc : int(kBadParam);
    // All values are converted before the packet is touched, so one bad element leaves the old
    // array intact.
    std::vector<std::string> items;
    for (CFIndex i = 0; i < CFArrayGetCount(values); ++i) {
      auto s = UTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(values, i)));
      if (!s) return int(kBadParam);
      items.push_back(std::move(*s));
    }
    // Must come before the delete: afterwards the existing array's form could no longer be read.
    const uint32_t form = ArrayForm(xmp->xmp, n);
    xmp_delete_property(xmp->xmp, n.ns.c_str(), n.property.c_str());
    for (const auto& item : items) {
      if (!xmp_append_array_item(xmp->xmp, n.ns.c_str(), n.property.c_str(), form, item.c_str(), 0))
        return int(kFailed);
    }
    return int(kOK);
  });
}

int QVXMPGetArray(QVXMPRef xmp, CFStringRef ns, CFStringRef property, CFArrayRef* outValues) {
  if (outValues) *outValues = nullptr;
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    if (rc != kOK || !outValues) return rc != kOK ? rc : int(kBadParam);
    // Tells an absent property, answered with null, from one without readable items, which gives
    // an empty array.
    if (!xmp_has_property(xmp->xmp, n.ns.c_str(), n.property.c_str())) return int(kOK);
    CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    if (!array) return int(kNoMemory);
    XmpString item;
    // The index moves on past skipped items, so later strings can sit at lower positions in the
    // result than in the packet.
    for (int32_t i = 1; xmp_get_array_item(xmp->xmp, n.ns.c_str(), n.property.c_str(), i, item.get(), nullptr); ++i) {
      CFStringRef s = item.Copy();
      if (!s) continue;  // an item that is not text
      CFArrayAppendValue(array, s);
      // The array holds its own reference, so the one from Copy is given up.
      CFRelease(s);
    }
    *outValues = array;
    return int(kOK);
  });
}
