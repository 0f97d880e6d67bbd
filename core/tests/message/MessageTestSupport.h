// Message test helpers: write a message into text through a memory stream, read one back
// from text, and split written bytes into start line, header set and body.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <set>
#include <string>

#include "CHTTPMessage.h"
#include "QVStream.h"
#include "ZelkTestSupport.h"

namespace msgtest {

inline std::string WriteToText(CHTTPMessage& message) {
  QVStreamRef stream = QVStreamCreateForData(nullptr);
  QVStreamOpen(stream);
  int rc = message.Write(stream);
  std::string out;
  if (rc == 0) {
    CFDataRef data = QVStreamGetData(stream);
    out.assign(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<size_t>(CFDataGetLength(data)));
  }
  QVStreamRelease(stream);
  return out;
}

// Reads text into message; the result of Read.
inline int ReadFromText(CHTTPMessage& message, const std::string& text,
                        const CHTTPMessageLimits& limits = CHTTPMessageLimits()) {
  CFDataRef data =
      CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size()));
  QVStreamRef stream = QVStreamCreateForData(data);
  CFRelease(data);
  QVStreamOpen(stream);
  int rc = message.Read(stream, limits);
  QVStreamRelease(stream);
  return rc;
}

struct Parts {
  std::string startLine;
  std::set<std::string> headers;
  std::string body;
};

inline Parts Split(const std::string& text) {
  Parts p;
  size_t end = text.find("\r\n\r\n");
  if (end == std::string::npos) return p;
  std::string head = text.substr(0, end + 2);
  p.body = text.substr(end + 4);
  size_t line = head.find("\r\n");
  p.startLine = head.substr(0, line);
  for (size_t at = line + 2; at < head.size();) {
    size_t next = head.find("\r\n", at);
    p.headers.insert(head.substr(at, next - at));
    at = next + 2;
  }
  return p;
}

using zelktest::Text;

// The five-line XML text of an empty dictionary.
inline const std::string& EmptyDictXML() {
  static const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<plist version=\"1.0\">\n<dict/>\n</plist>\n";
  return xml;
}

}  // namespace msgtest
