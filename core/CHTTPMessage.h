// The message object of the local protocol: one HTTP/1.1-style request or response with
// its parameters, headers and body, written to and read from a byte stream.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

class CBaseMsg;
class CBaseResponse;
class CBaseStream;

typedef int32_t HTTPMessageType;
enum { kHTTPMessageRequest = 0, kHTTPMessageResponse = 1 };

// What a peer may send in one message. A read that meets more fails with 1026 and
// CHTTPMessage::ExceededLimit() tells it apart from a malformed message.
struct CHTTPMessageLimits {
  uint32_t maxLineBytes = 64 * 1024;  // the start line and each header line, without CR LF
  uint32_t maxHeaderLines = 100;
  int32_t maxBodyBytes = 1 << 30;  // Content-Length
};

class QV_EXPORT CHTTPMessage : public CBaseCore {
 public:
  CHTTPMessage();  // a response
  explicit CHTTPMessage(HTTPMessageType type);
  // A request; a null cmd sets no "cmd" parameter, a null method means "GET".
  CHTTPMessage(CFStringRef method, CFStringRef uri, CFStringRef cmd);
  ~CHTTPMessage() override;

  // ---- building ----
  void SetUri(CFStringRef uri);  // also remakes the uri components
  void SetMethod(CFStringRef method);
  void SetHost(CFStringRef host);
  void SetContentType(CFStringRef type);
  void SetStream(struct __QVStream* stream);
  void SetStatusCode(int32_t code) { fStatusCode = code; }
  void SetHeader(CFStringRef name, CFStringRef value);
  void SetHeader(CFStringRef name, int value);  // "%d"

  void SetParam(CFStringRef name, CFStringRef value);
  void SetParam(CFStringRef name, int value);           // a number
  void SetParam(CFStringRef name, unsigned int value);  // its text, "%u"
  void SetParamDouble(CFStringRef name, double value);  // a number
  void SetParams(CFStringRef name, CFArrayRef values);  // the name repeated once per value
  void SetParamObj(CFStringRef name, CFTypeRef value);  // a string as it is, else its description
  void SetParamCmd(CFStringRef cmd);
  void RemoveParam(CFStringRef name);

  // Bodies from bytes: the data (held) with Content-Type and Content-Length; null clears
  // the body and leaves the headers.
  void SetContentBinary(CFDataRef data);
  void SetContentJson(CFDataRef data);
  void SetContentHTML(CFStringRef text);
  // The dictionary as XML text (without DOCTYPE); null clears the body.
  void SetContent(CFDictionaryRef dictionary);
  // Packed when the record has raw content, else its dictionary as XML.
  void SetContent(CBaseMsg* message);
  // The dictionary with its bytes under "raw" (a tile's pixels) packed beside the other fields;
  // without such bytes the same as SetContent(dictionary). The reader's GetResponse gives the
  // same dictionary back.
  void SetContentPacked(CFDictionaryRef fields);
  void SetContent(CBaseResponse& response);

  // Fields of the content dictionary (made empty and mutable when there is none).
  void SetContentInt(CFStringRef key, int value);
  void SetContentString(CFStringRef key, CFStringRef value);
  void SetContentValue(CFStringRef key, CFTypeRef value);
  CFMutableDictionaryRef CreateContentInfo();  // borrowed
  void SetContentParam(CFStringRef key, CFTypeRef value);

  // ---- reading parts (borrowed unless Copy) ----
  HTTPMessageType GetType() const { return fType; }
  CFStringRef GetUri() const { return fUri; }
  CFStringRef GetMethod() const { return fMethod; }
  CFStringRef GetHost() const { return fHost; }
  CFArrayRef GetUriComponents() const { return fUriComponents; }
  int32_t GetStatusCode() const { return fStatusCode; }
  int32_t GetContentLength() const { return fContentLength; }
  bool IsChunked() const { return fChunked; }
  CFStringRef GetParseError() const { return fParseError; }
  CFDictionaryRef GetHeaders() const { return fHeaders; }
  CFDictionaryRef GetParams() const { return fParams; }
  struct __QVStream* GetStream() const;

  CFTypeRef GetParam(CFStringRef name) const;
  CFStringRef GetParamCmd() const;
  // Repeated parameters give their first value to the typed getters.
  CFNumberRef GetParamNumberCopy(CFStringRef name) const;
  int32_t GetParamInt(CFStringRef name) const;
  double GetParamDouble(CFStringRef name) const;
  CFArrayRef GetParamAsArrayCopy(CFStringRef name) const;
  CFStringRef GetContentType() const { return fContentType; }
  CFDataRef GetRawContent() const { return fRawContent; }
  CFDictionaryRef GetResponse();
  CBaseResponse* GetBaseResponse();
  // -1 with both null when the uri has fewer than two components.
  int GetVerbAndObject(CFStringRef* verb, CFStringRef* object) const;
  bool isBinaryContent() const;

  // ---- transfer ----
  int Write(struct __QVStream* stream);
  int Read(struct __QVStream* stream);  // with the default limits
  int Read(struct __QVStream* stream, const CHTTPMessageLimits& limits);
  // The two halves of Read: start line and headers, then the body. A server looks at the
  // start line before it lets the peer send a body.
  int ReadHead(struct __QVStream* stream, const CHTTPMessageLimits& limits);
  int ReadBody(const CHTTPMessageLimits& limits);
  bool ExceededLimit() const { return fExceededLimit; }
  // Whether the peer asks for the connection to close after this message: "Connection: close",
  // or a message of HTTP/1.0 without "Connection: keep-alive". An answer to such a request says
  // "Connection: close" (SendResponse), and the server closes the connection after it.
  bool WantsClose() const { return fWantsClose || (fHttp10 && !fKeepAlive); }

  int SendResponse(CHTTPMessage& response);
  int SendResponse(CBaseResponse& response);

 private:
  void Reset();
  void StoreParam(CFStringRef name, CFTypeRef value);  // replaces
  void SetBody(CFDataRef data, CFStringRef type);
  CFMutableDictionaryRef WritableContent();
  int ReadStartLine(CBaseStream* stream, const CHTTPMessageLimits& limits);
  int ReadHeaders(CBaseStream* stream, const CHTTPMessageLimits& limits);
  int ParseHeader(const char* line, size_t length, const CHTTPMessageLimits& limits);
  void ParseParams(const char* text, size_t length);
  CFDictionaryRef ParsePacked();

  HTTPMessageType fType = kHTTPMessageResponse;
  CFStringRef fHost = nullptr;
  CFStringRef fUri = nullptr;
  CFStringRef fMethod = nullptr;
  CFDataRef fRawContent = nullptr;
  bool fChunked = false;
  int32_t fContentLength = 0;
  int32_t fStatusCode = 200;
  CBaseStream* fStream = nullptr;
  CFArrayRef fUriComponents = nullptr;
  CFStringRef fParseError = nullptr;
  CFMutableDictionaryRef fHeaders = nullptr;
  CBaseResponse* fResponse = nullptr;
  CFMutableDictionaryRef fParams = nullptr;
  CFDictionaryRef fContentDict = nullptr;
  bool fContentMutable = false;  // fContentDict was made here (not parsed from a body)
  CFStringRef fContentType = nullptr;
  bool fExceededLimit = false;
  bool fWantsClose = false;  // "Connection: close"
  bool fKeepAlive = false;   // "Connection: keep-alive"
  bool fHttp10 = false;      // a start line of HTTP/1.0
};

inline CHTTPMessage* MessageOf(struct __QVHttpMessage* m) { return reinterpret_cast<CHTTPMessage*>(m); }
inline struct __QVHttpMessage* HandleOf(CHTTPMessage* m) { return reinterpret_cast<struct __QVHttpMessage*>(m); }
