// CHTTPMessage: construction, the start-line fields, headers and parameters, and the
// typed parameter getters.
#include "CHTTPMessage.h"

#include <CoreFoundation/CFArray.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "BaseCF.h"
#include "CBaseStream.h"
#include "CHTTPMessageRecords.h"
#include "CHTTPMessageText.h"
#include "QVHttpMessage.h"
#include "QVLog.h"

namespace {

// Gives the slot its own reference to value and drops the one it held. Retaining first matters
// when both are the same object, whose last reference might otherwise go. A null value just
// empties the slot.
template <class T>
void Hold(T*& slot, T* value) {
  if (value) CFRetain(value);
  if (slot) CFRelease(slot);
  slot = value;
}

CFMutableDictionaryRef NewDictionary() {
  return CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                   &kCFTypeDictionaryValueCallBacks);
}

// The first value of a repeated parameter, the value itself otherwise.
CFTypeRef Scalar(CFTypeRef value) {
  // The result is borrowed from the array or the caller, so it must not be released. An empty
  // array counts as no value.
  if (value && CFGetTypeID(value) == CFArrayGetTypeID()) {
    CFArrayRef array = static_cast<CFArrayRef>(value);
    return CFArrayGetCount(array) > 0 ? CFArrayGetValueAtIndex(array, 0) : nullptr;
  }
  return value;
}

// The leading integer of the text (optional spaces and sign, then digits), clamped to 32 bits.
int32_t LeadingInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // The sign is consumed even when no digit follows, so "-" gives 0, as does text without a
  // leading number.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // Stops at 2147483648, one above INT32_MAX, so that "-2147483648" still comes out exactly. The
    // cap inside the loop also keeps v * 10 from overflowing on long digit strings; "3000000000"
    // ends as 2147483647.
    if (v > static_cast<long long>(INT32_MAX) + 1) v = static_cast<long long>(INT32_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  return static_cast<int32_t>(v);
}

}  // namespace

CHTTPMessage::CHTTPMessage() : CHTTPMessage(kHTTPMessageResponse) {}

CHTTPMessage::CHTTPMessage(HTTPMessageType type) : fType(type), fHeaders(NewDictionary()), fParams(NewDictionary()) {
  SetMethod(kHTTPMethodGet);
}

// A null method keeps the GET set by the delegated constructor, and a null cmd adds no parameter.
CHTTPMessage::CHTTPMessage(CFStringRef method, CFStringRef uri, CFStringRef cmd) : CHTTPMessage(kHTTPMessageRequest) {
  if (method) SetMethod(method);
  SetUri(uri);
  if (cmd) SetParamCmd(cmd);
}

CHTTPMessage::~CHTTPMessage() {
  Reset();
  if (fMethod) CFRelease(fMethod);
  if (fHeaders) CFRelease(fHeaders);
  if (fParams) CFRelease(fParams);
  if (fStream) fStream->Release();
}

// Leaves method, headers, parameters, status and stream alone. ReadHead relies on this: it sets
// the stream before it calls Reset, and empties the parameters itself.
void CHTTPMessage::Reset() {
  Hold(fHost, static_cast<CFStringRef>(nullptr));
  Hold(fUri, static_cast<CFStringRef>(nullptr));
  Hold(fRawContent, static_cast<CFDataRef>(nullptr));
  Hold(fUriComponents, static_cast<CFArrayRef>(nullptr));
  Hold(fParseError, static_cast<CFStringRef>(nullptr));
  Hold(fContentDict, static_cast<CFDictionaryRef>(nullptr));
  Hold(fContentType, static_cast<CFStringRef>(nullptr));
  if (fResponse) fResponse->Release();
  fResponse = nullptr;
  fContentMutable = false;
  fChunked = false;
  fContentLength = 0;
  fExceededLimit = false;
  fWantsClose = false;
  fKeepAlive = false;
  fHttp10 = false;
}

void CHTTPMessage::SetUri(CFStringRef uri) {
  Hold(fUri, uri);
  // The parts keep their order and empty ones count: "a/b" gives "a" and "b", and an empty uri
  // gives one empty part.
  CFArrayRef parts = uri ? CFStringCreateArrayBySeparatingStrings(kCFAllocatorDefault, uri, CFSTR("/")) : nullptr;
  Hold(fUriComponents, parts);
  if (parts) CFRelease(parts);
}

void CHTTPMessage::SetMethod(CFStringRef method) { Hold(fMethod, method); }
void CHTTPMessage::SetHost(CFStringRef host) { Hold(fHost, host); }
void CHTTPMessage::SetContentType(CFStringRef type) { Hold(fContentType, type); }

void CHTTPMessage::SetStream(__QVStream* stream) {
  CBaseStream* s = StreamOf(stream);
  // The new stream is retained before the old one is released, so setting the same stream again
  // cannot destroy it.
  if (s) s->AddRef();
  if (fStream) fStream->Release();
  fStream = s;
}

__QVStream* CHTTPMessage::GetStream() const { return HandleOf(fStream); }

void CHTTPMessage::SetHeader(CFStringRef name, CFStringRef value) {
  if (!name || !value || !fHeaders) return;
  CFDictionarySetValue(fHeaders, name, value);
}

void CHTTPMessage::SetHeader(CFStringRef name, int value) {
  CFStringRef text = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%d"), value);
  SetHeader(name, text);
  if (text) CFRelease(text);
}

// ---- parameters ----

void CHTTPMessage::StoreParam(CFStringRef name, CFTypeRef value) {
  // CFDictionarySetValue must not get a null value, and the setters pass one when creating their
  // object fails. The dictionary retains what it stores, so they release their own reference
  // afterwards.
  if (!name || !value || !fParams) return;
  CFDictionarySetValue(fParams, name, value);
}

void CHTTPMessage::SetParam(CFStringRef name, CFStringRef value) { StoreParam(name, value); }

void CHTTPMessage::SetParam(CFStringRef name, int value) {
  CFNumberRef n = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
  StoreParam(name, n);
  if (n) CFRelease(n);
}

// Kept as decimal text, since a signed 32-bit number could not hold the upper half of the range.
// 3000000000 reads back whole through GetParamDouble, but GetParamInt clamps it to 2147483647.
void CHTTPMessage::SetParam(CFStringRef name, unsigned int value) {
  CFStringRef text = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%u"), value);
  StoreParam(name, text);
  if (text) CFRelease(text);
}

void CHTTPMessage::SetParamDouble(CFStringRef name, double value) {
  CFNumberRef n = CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &value);
  StoreParam(name, n);
  if (n) CFRelease(n);
}

void CHTTPMessage::SetParams(CFStringRef name, CFArrayRef values) {
  if (!values) return;
  // The copy shields the parameter from later changes to the caller's array. It is immutable,
  // while ParseParams appends to arrays it finds, so parameters must be emptied before a read, as
  // ReadHead does.
  CFArrayRef copy = CFArrayCreateCopy(kCFAllocatorDefault, values);
  StoreParam(name, copy);
  if (copy) CFRelease(copy);
}

void CHTTPMessage::SetParamObj(CFStringRef name, CFTypeRef value) {
  if (!value) return;
  if (CFGetTypeID(value) == CFStringGetTypeID()) {
    StoreParam(name, value);
    return;
  }
  // Any other type is stored as its description: a number becomes its digits, and an array becomes
  // one string rather than a repeated parameter.
  CFStringRef text = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@"), value);
  StoreParam(name, text);
  if (text) CFRelease(text);
}

void CHTTPMessage::SetParamCmd(CFStringRef cmd) { StoreParam(kParamCmd, cmd); }

void CHTTPMessage::RemoveParam(CFStringRef name) {
  if (name && fParams) CFDictionaryRemoveValue(fParams, name);
}

// Borrowed: the value is valid only while the parameter stays in place. A repeated parameter comes
// back as the whole array.
CFTypeRef CHTTPMessage::GetParam(CFStringRef name) const {
  return name && fParams ? CFDictionaryGetValue(fParams, name) : nullptr;
}

CFStringRef CHTTPMessage::GetParamCmd() const {
  CFTypeRef v = Scalar(GetParam(kParamCmd));
  return v && CFGetTypeID(v) == CFStringGetTypeID() ? static_cast<CFStringRef>(v) : nullptr;
}

// The caller releases the result. Null means that the parameter is missing or neither number nor
// text; text without leading digits gives the number 0. For "12ab" the result is 12.
CFNumberRef CHTTPMessage::GetParamNumberCopy(CFStringRef name) const {
  CFTypeRef v = Scalar(GetParam(name));
  if (!v) return nullptr;
  int32_t n = 0;
  if (CFGetTypeID(v) == CFNumberGetTypeID())
    CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberSInt32Type, &n);
  else if (CFGetTypeID(v) == CFStringGetTypeID())
    n = LeadingInt(BaseUTF8(static_cast<CFStringRef>(v)));
  else
    return nullptr;
  return CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &n);
}

// 0 stands for a missing parameter as well as for a real zero; GetParamNumberCopy tells the two
// apart.
int32_t CHTTPMessage::GetParamInt(CFStringRef name) const {
  CFNumberRef n = GetParamNumberCopy(name);
  if (!n) return 0;
  int32_t v = 0;
  CFNumberGetValue(n, kCFNumberSInt32Type, &v);
  CFRelease(n);
  return v;
}

double CHTTPMessage::GetParamDouble(CFStringRef name) const {
  CFTypeRef v = Scalar(GetParam(name));
  if (!v) return 0;
  if (CFGetTypeID(v) == CFNumberGetTypeID()) {
    double d = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberDoubleType, &d);
    return d;
  }
  if (CFGetTypeID(v) == CFStringGetTypeID()) return CFStringGetDoubleValue(static_cast<CFStringRef>(v));
  return 0;
}

CFArrayRef CHTTPMessage::GetParamAsArrayCopy(CFStringRef name) const {
  CFTypeRef v = GetParam(name);
  if (!v) return CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  // No copy is made here: this is the stored array with one more reference, so callers release it
  // but must not change it.
  if (CFGetTypeID(v) == CFArrayGetTypeID()) return static_cast<CFArrayRef>(CFRetain(v));
  return CFArrayCreate(kCFAllocatorDefault, &v, 1, &kCFTypeArrayCallBacks);
}

// Both results are borrowed from fUriComponents and last until the next SetUri or Reset. The
// object comes first in the path: "a/b" gives object "a" and verb "b". With fewer than two parts
// both stay null and the result is -1.
int CHTTPMessage::GetVerbAndObject(CFStringRef* verb, CFStringRef* object) const {
  if (verb) *verb = nullptr;
  if (object) *object = nullptr;
  if (!fUriComponents || CFArrayGetCount(fUriComponents) < 2) return -1;
  if (verb) *verb = static_cast<CFStringRef>(CFArrayGetValueAtIndex(fUriComponents, 1));
  if (object) *object = static_cast<CFStringRef>(CFArrayGetValueAtIndex(fUriComponents, 0));
  return 0;
}

bool CHTTPMessage::isBinaryContent() const {
  // The whole type must match, including case; a type with parameters after it is not binary here,
  // whereas GetResponse only compares a prefix for the packed layout.
  return fContentType && CFStringCompare(fContentType, kContentTypeBinary, 0) == kCFCompareEqualTo;
}

// ---- answering ----

int CHTTPMessage::SendResponse(CHTTPMessage& response) {
  if (!fStream) {
    QV_LOG_EVENT(-1);
    return -1;
  }
  // The connection closes after this answer: the answer says so.
  if (WantsClose()) response.SetHeader(CFSTR("Connection"), CFSTR("close"));
  return response.Write(HandleOf(fStream));
}

// Wraps the record in a message with status 200 and sends it through the overload above, so the
// missing-stream check and the "Connection" header apply here too.
int CHTTPMessage::SendResponse(CBaseResponse& record) {
  CHTTPMessage response(kHTTPMessageResponse);
  response.SetStatusCode(200);
  response.SetContent(record);
  return SendResponse(response);
}
