// Internal helpers of the CFURL units: splitting a URL string into prefix, path and
// suffix, and percent-escaping of file paths.
#ifndef ZELKCF_CFURLINTERNAL_H
#define ZELKCF_CFURLINTERNAL_H

#include <CoreFoundation/CFString.h>

#include <QString>

namespace zcf::url {

// Escapes a file path (or path component) for use in a URL path; '/' is kept.
QString escapePath(QStringView path);
// Decodes %XX sequences as UTF-8; false when the escapes are malformed or not UTF-8.
bool unescape(QStringView text, QString& out);

}  // namespace zcf::url

#endif
