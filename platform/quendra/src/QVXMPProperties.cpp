// Simple, language-alternative, structure-field and date properties, and deletion.
#include <cstdlib>
#include <cstring>

#include "QVXMPSupport.h"

using namespace quendra;

namespace {

// Hands out a new string of a property found by get; null when it is absent.
template <class Get>
int CopyValue(CFStringRef* outValue, Get&& get) {
  // The caller owns a string handed back here. An absent property gives kOK with a null string, so
  // callers tell absence by the null and not by the code.
  if (!outValue) return kBadParam;
  *outValue = nullptr;
  // Freed at scope end, on each of the returns below; the caller gets a separate CFString made by
  // Copy.
  XmpString value;
  if (!value.get()) return kNoMemory;
  if (!get(value.get())) return kOK;
  *outValue = value.Copy();
  // The property was found, so a null copy here means its bytes did not become a CFString; that is
  // a failure and must not look like absence.
  return *outValue ? kOK : kFailed;
}

// The path of a structure field: structName/prefix:fieldName.
int FieldPath(QVXMPRef xmp, CFStringRef ns, CFStringRef structName, CFStringRef fieldName, Names* out) {
  // GetNames leaves the structure name in out->property, and the field is appended to it below, so
  // this call has to come first.
  int rc = GetNames(xmp, ns, structName, out);
  auto field = UTF8(fieldName);
  // An error from GetNames wins over a bad field name. A null, unconvertible or empty field is
  // refused, as it would leave a path ending in the slash or the prefix.
  if (rc != kOK || !field || field->empty()) return rc != kOK ? rc : int(kBadParam);
  // A field that already has a colon keeps its own prefix; otherwise it takes the one registered
  // for the structure's namespace. CreatorContactInfo with CiAdrCity becomes
  // CreatorContactInfo/Iptc4xmpCore:CiAdrCity. A namespace without a registered prefix adds
  // nothing.
  std::string prefix = field->find(':') == std::string::npos ? PrefixOf(out->ns) : std::string();
  out->property += "/" + prefix + *field;
  return kOK;
}

}  // namespace

int QVXMPSetFloat(QVXMPRef xmp, CFStringRef ns, CFStringRef property, float value) {
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    if (rc != kOK) return rc;
    // The casts to int give each return in the lambda one type; a plain enumerator beside the int
    // rc would not let the return type be deduced.
    return xmp_set_property_float(xmp->xmp, n.ns.c_str(), n.property.c_str(), double(value), 0) ? int(kOK)
                                                                                                : int(kFailed);
  });
}

int QVXMPSetInt32(QVXMPRef xmp, CFStringRef ns, CFStringRef property, int32_t value) {
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    if (rc != kOK) return rc;
    return xmp_set_property_int32(xmp->xmp, n.ns.c_str(), n.property.c_str(), value, 0) ? int(kOK) : int(kFailed);
  });
}

int QVXMPGetInt32(QVXMPRef xmp, CFStringRef ns, CFStringRef property, int32_t* outValue, bool* outFound) {
  // Checked ahead of the names so that both outputs can be cleared at once: a call that fails
  // later still leaves 0 and false.
  if (!outValue || !outFound) return kBadParam;
  *outValue = 0;
  *outFound = false;
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    if (rc != kOK) return rc;
    int32_t value = 0;
    // A value the toolkit does not deliver is no error: the answer is kOK with outFound false, and
    // outValue keeps its 0.
    if (xmp_get_property_int32(xmp->xmp, n.ns.c_str(), n.property.c_str(), &value, nullptr)) {
      *outValue = value;
      *outFound = true;
    }
    return int(kOK);
  });
}

int QVXMPSetString(QVXMPRef xmp, CFStringRef ns, CFStringRef property, CFStringRef value) {
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    auto v = UTF8(value);
    // A null value is refused rather than taken as a wish to delete; QVXMPDeleteProperty does
    // that.
    if (rc != kOK || !v) return rc != kOK ? rc : int(kBadParam);
    return xmp_set_property(xmp->xmp, n.ns.c_str(), n.property.c_str(), v->c_str(), 0) ? int(kOK) : int(kFailed);
  });
}

int QVXMPGetString(QVXMPRef xmp, CFStringRef ns, CFStringRef property, CFStringRef* outValue) {
  // Cleared before the names are checked, so a caller that ignores the result code does not
  // release a stale pointer.
  if (outValue) *outValue = nullptr;
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    if (rc != kOK || !outValue) return rc != kOK ? rc : int(kBadParam);
    return CopyValue(outValue, [&](XmpStringPtr v) {
      return xmp_get_property(xmp->xmp, n.ns.c_str(), n.property.c_str(), v, nullptr);
    });
  });
}

int QVXMPSetLocalizedString(QVXMPRef xmp, CFStringRef ns, CFStringRef property, CFStringRef genericLang,
                            CFStringRef specificLang, CFStringRef value) {
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    auto generic = UTF8(genericLang);
    auto specific = UTF8(specificLang);
    auto v = UTF8(value);
    // The generic language may be missing and is then passed as an empty string below; the
    // specific language and the value are required.
    if (rc != kOK || !specific || !v) return rc != kOK ? rc : int(kBadParam);
    return xmp_set_localized_text(xmp->xmp, n.ns.c_str(), n.property.c_str(), generic ? generic->c_str() : "",
                                  specific->c_str(), v->c_str(), 0)
               ? int(kOK)
               : int(kFailed);
  });
}

int QVXMPGetLocalizedString(QVXMPRef xmp, CFStringRef ns, CFStringRef property, CFStringRef genericLang,
                            CFStringRef specificLang, CFStringRef* outValue) {
  if (outValue) *outValue = nullptr;
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    auto generic = UTF8(genericLang);
    auto specific = UTF8(specificLang);
    if (rc != kOK || !specific || !outValue) return rc != kOK ? rc : int(kBadParam);
    // The toolkit reports here which language it picked. That is not passed on, so a caller cannot
    // tell a fallback from an exact match.
    XmpString actualLang;
    return CopyValue(outValue, [&](XmpStringPtr v) {
      return xmp_get_localized_text(xmp->xmp, n.ns.c_str(), n.property.c_str(), generic ? generic->c_str() : "",
                                    specific->c_str(), actualLang.get(), v, nullptr);
    });
  });
}

int QVXMPSetStructProperty(QVXMPRef xmp, CFStringRef ns, CFStringRef structName, CFStringRef fieldName,
                           CFStringRef value) {
  return Guard([&] {
    Names n;
    // Once the path is built, a field is set like a simple property, by its path in place of a
    // name.
    int rc = FieldPath(xmp, ns, structName, fieldName, &n);
    auto v = UTF8(value);
    if (rc != kOK || !v) return rc != kOK ? rc : int(kBadParam);
    return xmp_set_property(xmp->xmp, n.ns.c_str(), n.property.c_str(), v->c_str(), 0) ? int(kOK) : int(kFailed);
  });
}

int QVXMPGetStructProperty(QVXMPRef xmp, CFStringRef ns, CFStringRef structName, CFStringRef fieldName,
                           CFStringRef* outValue) {
  if (outValue) *outValue = nullptr;
  return Guard([&] {
    Names n;
    int rc = FieldPath(xmp, ns, structName, fieldName, &n);
    if (rc != kOK || !outValue) return rc != kOK ? rc : int(kBadParam);
    return CopyValue(outValue, [&](XmpStringPtr v) {
      return xmp_get_property(xmp->xmp, n.ns.c_str(), n.property.c_str(), v, nullptr);
    });
  });
}

int QVXMPSetDate(QVXMPRef xmp, CFStringRef ns, CFStringRef property, const QVXMPDateTime* date) {
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    if (rc != kOK || !date) return rc != kOK ? rc : int(kBadParam);
    const int zone = date->zone;
    // Zeroed first, so members of the toolkit's record that are not assigned below hold 0. The
    // caller's present flag is not read.
    XmpDateTime d{};
    d.year = date->year;
    d.month = date->month;
    d.day = date->day;
    d.hour = date->hour;
    d.minute = date->minute;
    d.second = date->second;
    // The zone is signed minutes, while the toolkit wants a sign with a separate size. 330 becomes
    // sign 1, 5 hours, 30 minutes; -600 becomes sign -1, 10 hours, 0 minutes. Without abs the hour
    // and minute would carry the sign as well.
    d.tzSign = zone > 0 ? 1 : zone < 0 ? -1 : 0;
    d.tzHour = std::abs(zone) / 60;
    d.tzMinute = std::abs(zone) % 60;
    return xmp_set_property_date(xmp->xmp, n.ns.c_str(), n.property.c_str(), &d, 0) ? int(kOK) : int(kFailed);
  });
}

int QVXMPGetDate(QVXMPRef xmp, CFStringRef ns, CFStringRef property, QVXMPDateTime* outDate) {
  // Zeroed up front, so present stays 0 on any later failure.
  if (outDate) std::memset(outDate, 0, sizeof *outDate);
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    if (rc != kOK || !outDate) return rc != kOK ? rc : int(kBadParam);
    // Asked first because the read below fails alike for a missing property and for text that is
    // no date; this keeps kQVXMPAbsent apart from kFailed.
    if (!xmp_has_property(xmp->xmp, n.ns.c_str(), n.property.c_str())) return int(kQVXMPAbsent);
    XmpDateTime d{};
    if (!xmp_get_property_date(xmp->xmp, n.ns.c_str(), n.property.c_str(), &d, nullptr)) return int(kFailed);
    outDate->present = 1;
    outDate->year = d.year;
    outDate->month = d.month;
    outDate->day = d.day;
    outDate->hour = d.hour;
    outDate->minute = d.minute;
    outDate->second = d.second;
    const int minutes = d.tzHour * 60 + d.tzMinute;
    // The reverse of QVXMPSetDate: sign -1 with 10 hours and 0 minutes gives -600. With sign 0 the
    // zone is 0, whatever the hours and minutes hold.
    outDate->zone = int16_t(d.tzSign < 0 ? -minutes : d.tzSign > 0 ? minutes : 0);
    return int(kOK);
  });
}

int QVXMPDeleteProperty(QVXMPRef xmp, CFStringRef ns, CFStringRef property) {
  return Guard([&] {
    Names n;
    int rc = GetNames(xmp, ns, property, &n);
    if (rc != kOK) return rc;
    xmp_delete_property(xmp->xmp, n.ns.c_str(), n.property.c_str());  // absent is fine: it is gone
    return int(kOK);
  });
}
