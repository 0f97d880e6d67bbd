// CHTTPMessage: reading one message from a stream (start line, parameters, the four
// headers it looks at, the body) within the limits of what a peer may send.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "CBaseStream.h"
#include "CHTTPMessage.h"
#include "CHTTPMessageText.h"
#include "QVHttpMessage.h"
#include "QVLog.h"

namespace {

// Body bytes are received into a buffer that starts at this size and doubles as they
// arrive, so a peer that announces a large body and sends little costs little.
constexpr uint64_t kFirstBodyChunk = 1 << 20;

// One CR LF line without its CR LF; a lone CR or LF stays in the line. Longer than max
// gives 1026 with *tooLong set.
int ReadLineLimited(CBaseStream* stream, uint32_t max, std::string* line, bool* tooLong) {
  line->clear();
  for (;;) {
    char c = 0;
    int rc = stream->ReadChar(&c);
    if (rc != 0) return rc;
    if (c == '\n' && !line->empty() && line->back() == '\r') {
      line->pop_back();
      return 0;
    }
    line->push_back(c);
    // One byte more than max may be the CR of the CR LF.
    if (line->size() > static_cast<size_t>(max) + 1) {
      *tooLong = true;
      return kQVResultInvalidRequest;
    }
  }
}

// atoi without overflow: the leading decimal integer, clamped to 32 bits.
int32_t StatusOf(std::string_view word) {
  std::string text(word);
  errno = 0;
  long v = std::strtol(text.c_str(), nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

int CHTTPMessage::Read(__QVStream* stream) { return Read(stream, CHTTPMessageLimits()); }

int CHTTPMessage::Read(__QVStream* stream, const CHTTPMessageLimits& limits) {
  int rc = ReadHead(stream, limits);
  return rc != 0 ? rc : ReadBody(limits);
}

int CHTTPMessage::ReadHead(__QVStream* handle, const CHTTPMessageLimits& limits) {
  SetStream(handle);
  CBaseStream* stream = StreamOf(handle);
  if (!stream) return -1;
  Reset();
  if (fParams) CFDictionaryRemoveAllValues(fParams);
  int rc = ReadStartLine(stream, limits);
  return rc != 0 ? rc : ReadHeaders(stream, limits);
}

int CHTTPMessage::ReadStartLine(CBaseStream* stream, const CHTTPMessageLimits& limits) {
  std::string line;
  bool tooLong = false;
  int rc = ReadLineLimited(stream, limits.maxLineBytes, &line, &tooLong);
  if (rc != 0) {
    fExceededLimit = tooLong;
    return rc;
  }
  if (line.empty()) return -1;

  std::string_view words[3];
  int count = 0;
  qvhttp::ForEachWord(line, ' ', [&](std::string_view w) {
    words[count++] = w;
    return count < 3;
  });
  if (count < 2) return kQVResultInvalidRequest;
  fHttp10 = (fType == kHTTPMessageRequest ? (count > 2 ? words[2] : std::string_view()) : words[0]) == "HTTP/1.0";

  if (fType == kHTTPMessageResponse) {
    fStatusCode = StatusOf(words[1]);
    return 0;
  }
  CFStringRef method = qvhttp::CreateString(words[0]);
  if (!method) return kQVResultInvalidRequest;
  SetMethod(method);
  CFRelease(method);

  // The target without its first character (the "/"), split at "?": parameters count only
  // when there is exactly one.
  std::string_view target = words[1].substr(1);
  size_t question = target.find('?');
  std::string_view uriText = target.substr(0, question);
  CFStringRef uri = qvhttp::CreateString(uriText);
  if (!uri) return kQVResultInvalidRequest;
  SetUri(uri);
  CFRelease(uri);
  if (question != std::string_view::npos) {
    std::string_view query = target.substr(question + 1);
    if (query.find('?') == std::string_view::npos) ParseParams(query.data(), query.size());
  }
  return 0;
}

void CHTTPMessage::ParseParams(const char* text, size_t length) {
  std::string value;
  qvhttp::ForEachWord(std::string_view(text, length), '&', [&](std::string_view pair) {
    size_t eq = pair.find('=');
    // Exactly two parts: one "=".
    if (eq == std::string_view::npos || pair.find('=', eq + 1) != std::string_view::npos) return true;
    if (!qvhttp::Unescape(pair.substr(eq + 1), &value)) return true;
    CFStringRef name = qvhttp::CreateString(pair.substr(0, eq));
    CFStringRef v = name ? qvhttp::CreateString(value) : nullptr;
    if (name && v) {
      CFTypeRef old = CFDictionaryGetValue(fParams, name);
      if (!old) {
        CFDictionarySetValue(fParams, name, v);
      } else if (CFGetTypeID(old) == CFArrayGetTypeID()) {
        // Arrays in the parameters of a read message are the mutable ones made here.
        CFArrayAppendValue(const_cast<CFMutableArrayRef>(static_cast<CFArrayRef>(old)), v);
      } else {
        CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
        CFArrayAppendValue(array, old);
        CFArrayAppendValue(array, v);
        CFDictionarySetValue(fParams, name, array);
        CFRelease(array);
      }
    }
    if (name) CFRelease(name);
    if (v) CFRelease(v);
    return true;
  });
}

int CHTTPMessage::ReadHeaders(CBaseStream* stream, const CHTTPMessageLimits& limits) {
  std::string line;
  for (uint32_t count = 0;; ++count) {
    bool tooLong = false;
    int rc = ReadLineLimited(stream, limits.maxLineBytes, &line, &tooLong);
    if (rc != 0) {
      fExceededLimit = tooLong;
      return rc;
    }
    if (line.empty()) return 0;
    if (count >= limits.maxHeaderLines) {
      fExceededLimit = true;
      return kQVResultInvalidRequest;
    }
    rc = ParseHeader(line.data(), line.size(), limits);
    if (rc != 0) return rc;
  }
}

int CHTTPMessage::ParseHeader(const char* text, size_t length, const CHTTPMessageLimits& limits) {
  std::string_view words[2];
  int count = 0;
  qvhttp::ForEachWord(std::string_view(text, length), ' ', [&](std::string_view w) {
    words[count++] = w;
    return count < 2;
  });
  if (count == 0) return 0;
  const std::string_view name = words[0];
  const bool known = name == "Content-Length:" || name == "Host:" || name == "Transfer-encoding:" ||
                     name == "Content-Type:" || name == "Connection:";
  if (!known) return 0;
  if (count < 2) return kQVResultInvalidRequest;  // a header we act on without its value
  const std::string_view value = words[1];

  if (name == "Content-Length:") {
    // Decimal digits only: a sign or any other character is refused.
    int64_t n = 0;
    for (char c : value) {
      if (c < '0' || c > '9') return kQVResultInvalidRequest;
      n = n * 10 + (c - '0');
      if (n > limits.maxBodyBytes) {
        fExceededLimit = true;
        return kQVResultInvalidRequest;
      }
    }
    fContentLength = static_cast<int32_t>(n);
  } else if (name == "Host:") {
    CFStringRef host = qvhttp::CreateString(value);
    SetHost(host);
    if (host) CFRelease(host);
  } else if (name == "Transfer-encoding:") {
    if (value == "chunked") fChunked = true;
  } else if (name == "Connection:") {
    // Its first option, in any case: "close" or "keep-alive" (others are not acted on).
    std::string option(value.substr(0, value.find(',')));
    for (char& c : option) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (option == "close") fWantsClose = true;
    if (option == "keep-alive") fKeepAlive = true;
    CFStringRef text = qvhttp::CreateString(value);
    if (text) {
      SetHeader(CFSTR("Connection"), text);
      CFRelease(text);
    }
  } else {
    CFStringRef type = qvhttp::CreateString(value);
    SetContentType(type);
    if (type) CFRelease(type);
  }
  return 0;
}

int CHTTPMessage::ReadBody(const CHTTPMessageLimits& limits) {
  if (fContentLength == 0) return 0;
  if (!fStream) return -1;
  if (fContentLength < 0 || fContentLength > limits.maxBodyBytes) {
    fExceededLimit = fContentLength > 0;
    return kQVResultInvalidRequest;
  }
  const uint64_t total = static_cast<uint64_t>(fContentLength);
  uint64_t capacity = total < kFirstBodyChunk ? total : kFirstBodyChunk;
  auto* buffer = static_cast<UInt8*>(std::malloc(static_cast<size_t>(capacity)));
  if (!buffer) return kQVResultNoMemory;
  uint64_t got = 0;
  while (got < total) {
    if (got == capacity) {
      uint64_t grown = capacity * 2 < total ? capacity * 2 : total;
      auto* bigger = static_cast<UInt8*>(std::realloc(buffer, static_cast<size_t>(grown)));
      if (!bigger) {
        std::free(buffer);
        return kQVResultNoMemory;
      }
      buffer = bigger;
      capacity = grown;
    }
    uint64_t n = capacity - got;
    int rc = fStream->ReadChunk(buffer + got, true, &n);
    if (rc == 0 && n == 0) rc = -1;  // the end of a file or memory stream
    if (rc != 0) {
      std::free(buffer);
      return rc;
    }
    got += n;
  }
  CFDataRef body =
      CFDataCreateWithBytesNoCopy(kCFAllocatorDefault, buffer, static_cast<CFIndex>(total), kCFAllocatorMalloc);
  if (!body) {
    std::free(buffer);
    return kQVResultNotCreated;
  }
  if (fRawContent) CFRelease(fRawContent);
  fRawContent = body;
  return 0;
}
