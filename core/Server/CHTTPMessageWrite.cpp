// CHTTPMessage: bodies from bytes, dictionaries and records, the content dictionary, and
// writing the whole message to a stream.
#include <CoreFoundation/CFPropertyList.h>

#include <string>

#include "BaseCF.h"
#include "CBaseStream.h"
#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "CHTTPMessageText.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVUtilsPlist.h"

namespace {

// Bodies up to this size are copied behind the head and leave in one write; a larger one
// follows its head at once instead of being copied.
constexpr CFIndex kOneWriteLimit = 1 << 20;

// The reason phrase of a status line: the standard words for the statuses this system
// answers with, "OK" for the others (peers read the number only).
const char* HttpWriteReasonPhrase(int32_t status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "OK";
  }
}

// The XML text of an empty dictionary, made once: most answers carry nothing else.
CFDataRef EmptyDictionaryXML() {
  static CFDataRef xml = [] {
    CFDictionaryRef empty = CFDictionaryCreate(kCFAllocatorDefault, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                               &kCFTypeDictionaryValueCallBacks);
    CFDataRef data = empty ? QVUtilsCreateXMLData(kCFAllocatorDefault, empty) : nullptr;
    if (empty) CFRelease(empty);
    return data;
  }();
  return xml;
}

CFDataRef CreateXMLBody(CFDictionaryRef dictionary) {
  if (CFDictionaryGetCount(dictionary) == 0) {
    CFDataRef xml = EmptyDictionaryXML();
    return xml ? static_cast<CFDataRef>(CFRetain(xml)) : nullptr;
  }
  return QVUtilsCreateXMLData(kCFAllocatorDefault, dictionary);
}

int WriteAll(CBaseStream* stream, const void* bytes, uint64_t count) {
  uint64_t n = count;
  int rc = stream->WriteChunk(bytes, &n);
  if (rc == 0 && n != count) rc = -1;
  return rc;
}

void AppendHeader(const void* key, const void* value, void* context) {
  std::string& out = *static_cast<std::string*>(context);
  if (!qvhttp::AppendUTF8(out, static_cast<CFStringRef>(key))) return;
  out.append(": ");
  qvhttp::AppendValueText(out, static_cast<CFTypeRef>(value));
  out.append("\r\n");
}

struct ParamWriter {
  std::string* out;
  bool first;
};

void AppendPair(ParamWriter& w, CFStringRef name, CFTypeRef value) {
  std::string text;
  if (!qvhttp::AppendValueText(text, value)) return;
  w.out->push_back(w.first ? '?' : '&');
  w.first = false;
  qvhttp::AppendUTF8(*w.out, name);
  w.out->push_back('=');
  qvhttp::AppendEscaped(*w.out, text);
}

void AppendParam(const void* key, const void* value, void* context) {
  auto& w = *static_cast<ParamWriter*>(context);
  auto name = static_cast<CFStringRef>(key);
  auto v = static_cast<CFTypeRef>(value);
  if (CFGetTypeID(v) == CFArrayGetTypeID()) {
    CFArrayRef array = static_cast<CFArrayRef>(v);
    for (CFIndex i = 0, n = CFArrayGetCount(array); i < n; ++i) AppendPair(w, name, CFArrayGetValueAtIndex(array, i));
  } else {
    AppendPair(w, name, v);
  }
}

}  // namespace

// ---- bodies ----

void CHTTPMessage::SetBody(CFDataRef data, CFStringRef type) {
  if (!data) {
    if (fRawContent) CFRelease(fRawContent);
    fRawContent = nullptr;
    return;
  }
  CFRetain(data);
  if (fRawContent) CFRelease(fRawContent);
  fRawContent = data;
  SetContentType(type);
  SetHeader(CFSTR("Content-Type"), type);
  SetHeader(CFSTR("Content-Length"), static_cast<int>(CFDataGetLength(data)));
}

void CHTTPMessage::SetContentBinary(CFDataRef data) { SetBody(data, kContentTypeBinary); }
void CHTTPMessage::SetContentJson(CFDataRef data) { SetBody(data, kContentTypeJson); }

void CHTTPMessage::SetContentHTML(CFStringRef text) {
  CFDataRef data = nullptr;
  if (text) {
    std::string utf8 = BaseUTF8(text);
    data = CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(utf8.data()),
                        static_cast<CFIndex>(utf8.size()));
  }
  SetBody(data, CFSTR("text/html"));
  if (data) CFRelease(data);
}

void CHTTPMessage::SetContent(CFDictionaryRef dictionary) {
  if (!dictionary) {
    SetBody(nullptr, nullptr);
    return;
  }
  CFDataRef xml = CreateXMLBody(dictionary);
  if (!xml) {
    QV_LOG_EVENT(kQVResultPlistWrite);
    return;
  }
  SetBody(xml, kContentTypeXML);
  CFRelease(xml);
}

void CHTTPMessage::SetContent(CBaseMsg* message) {
  if (!message) {
    SetBody(nullptr, nullptr);
    return;
  }
  if (!message->GetRawContent()) {
    SetContent(message->GetDictionary());
    return;
  }
  CFDataRef packed = message->GetPackedContent();
  if (!packed) {
    QV_LOG_EVENT(kQVResultPlistWrite);
    return;
  }
  SetBody(packed, kContentTypePacked);
  CFRelease(packed);
}

void CHTTPMessage::SetContentPacked(CFDictionaryRef fields) {
  const void* raw = fields ? CFDictionaryGetValue(fields, CFSTR("raw")) : nullptr;
  if (!raw || CFGetTypeID(raw) != CFDataGetTypeID()) {
    SetContent(fields);
    return;
  }
  QVRef<CBaseMsg> message(new CBaseMsg(fields));
  SetContent(message.get());
}

void CHTTPMessage::SetContent(CBaseResponse& response) { SetContent(response.GetDictionary()); }

// ---- the content dictionary ----

CFMutableDictionaryRef CHTTPMessage::WritableContent() {
  // A dictionary parsed from a body is immutable; it is replaced by a mutable copy.
  CFMutableDictionaryRef d = fContentDict
                                 ? CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, fContentDict)
                                 : CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                             &kCFTypeDictionaryValueCallBacks);
  if (fContentDict) CFRelease(fContentDict);
  fContentDict = d;
  return d;
}

CFMutableDictionaryRef CHTTPMessage::CreateContentInfo() {
  // Dictionaries this message made itself are mutable; only a parsed one is copied.
  if (fContentDict && fContentMutable) return const_cast<CFMutableDictionaryRef>(fContentDict);
  CFMutableDictionaryRef d = WritableContent();
  fContentMutable = d != nullptr;
  return d;
}

void CHTTPMessage::SetContentValue(CFStringRef key, CFTypeRef value) {
  if (!key || !value) return;
  if (CFMutableDictionaryRef d = CreateContentInfo()) CFDictionarySetValue(d, key, value);
}

void CHTTPMessage::SetContentInt(CFStringRef key, int value) {
  CFNumberRef n = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
  SetContentValue(key, n);
  if (n) CFRelease(n);
}

void CHTTPMessage::SetContentString(CFStringRef key, CFStringRef value) { SetContentValue(key, value); }

void CHTTPMessage::SetContentParam(CFStringRef key, CFTypeRef value) {
  if (!key || !value) return;
  if (fRawContent && fContentDict) {
    SetContentValue(key, value);
    return;
  }
  // A new content dictionary holding only this key.
  if (fContentDict) CFRelease(fContentDict);
  fContentDict = nullptr;
  fContentMutable = false;
  SetContentValue(key, value);
}

// ---- writing ----

int CHTTPMessage::Write(__QVStream* target) {
  CBaseStream* stream = StreamOf(target);
  if (!stream) return -1;
  if (!fRawContent) {
    // Every message on the wire has a body: at the least an empty dictionary.
    if (fContentDict) {
      SetContent(fContentDict);
    } else {
      CFDataRef xml = EmptyDictionaryXML();
      if (xml) SetBody(xml, kContentTypeXML);
    }
  }

  std::string head;
  head.reserve(256);
  if (fType == kHTTPMessageRequest) {
    if (!qvhttp::AppendUTF8(head, fMethod)) head.append("GET");
    head.append(" /");
    qvhttp::AppendUTF8(head, fUri);
    ParamWriter params{&head, true};
    if (fParams) CFDictionaryApplyFunction(fParams, AppendParam, &params);
    head.append(" HTTP/1.1\r\n");
  } else {
    head.append("HTTP/1.1 ");
    head.append(std::to_string(fStatusCode));
    head.append(" ");
    head.append(HttpWriteReasonPhrase(fStatusCode));
    head.append("\r\n");
  }
  if (fHeaders) CFDictionaryApplyFunction(fHeaders, AppendHeader, &head);
  head.append("\r\n");

  const UInt8* body = fRawContent ? CFDataGetBytePtr(fRawContent) : nullptr;
  CFIndex bodyLength = fRawContent ? CFDataGetLength(fRawContent) : 0;
  if (bodyLength <= kOneWriteLimit) {
    if (bodyLength > 0) head.append(reinterpret_cast<const char*>(body), static_cast<size_t>(bodyLength));
    return WriteAll(stream, head.data(), head.size());
  }
  int rc = WriteAll(stream, head.data(), head.size());
  if (rc == 0) rc = WriteAll(stream, body, static_cast<uint64_t>(bodyLength));
  return rc;
}
