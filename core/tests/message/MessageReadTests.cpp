// The message reader: start lines, parameter pairs and their unescaping, the four headers
// it acts on (case-sensitive, first word only), status lines, bodies, the limits on what a
// peer may send, packed bodies whose lengths do not fit, and null arguments of the C functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "MessageTestSupport.h"
#include "QVHttpMessage.h"

using namespace msgtest;

namespace {

std::string Request(const std::string& startLine, const std::string& headers = "", const std::string& body = "") {
  return startLine + "\r\n" + headers + "\r\n" + body;
}

// The parameter as text ("<null>" when missing, "[a,b]" for a repeated one).
std::string Param(const CHTTPMessage& m, const char* name) {
  CFStringRef key = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
  CFTypeRef v = m.GetParam(key);
  CFRelease(key);
  if (!v) return "<null>";
  if (CFGetTypeID(v) == CFArrayGetTypeID()) {
    std::string out = "[";
    CFArrayRef a = static_cast<CFArrayRef>(v);
    for (CFIndex i = 0; i < CFArrayGetCount(a); ++i)
      out += (i ? "," : "") + Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(a, i)));
    return out + "]";
  }
  return Text(static_cast<CFStringRef>(v));
}

}  // namespace

TEST(MessageRead, StartLinesAndParameters) {
  struct Case {
    std::string line;
    std::string uri;
    std::vector<std::pair<const char*, std::string>> params;  // name, expected text
    size_t paramCount;
  };
  const std::vector<Case> cases = {
      {"GET /layers?cmd=ping HTTP/1.1", "layers", {{"cmd", "ping"}}, 1},
      {"GET    /layers?cmd=ping     HTTP/1.1", "layers", {{"cmd", "ping"}}, 1},
      {"GET /layers HTTP/1.1", "layers", {}, 0},
      {"GET /a/b?x=1?y=2 HTTP/1.1", "a/b", {}, 0},  // two "?": none kept
      {"GET /x?a&b=1&c=2=3&d=&=e HTTP/1.1", "x", {{"b", "1"}, {"d", ""}, {"a", "<null>"}, {"c", "<null>"}}, 3},
      {"GET /x?arg=a&arg=b&arg=c HTTP/1.1", "x", {{"arg", "[a,b,c]"}}, 1},
      {"GET /x?v=a%20b%2Fc&w=%2d3&p=a+b HTTP/1.1", "x", {{"v", "a b/c"}, {"w", "-3"}, {"p", "a+b"}}, 3},
      {"GET /x?bad=%ZZ&cut=%4&ok=%41 HTTP/1.1", "x", {{"ok", "A"}, {"bad", "<null>"}, {"cut", "<null>"}}, 1},
      {"GET /x?notutf8=%FF%FE&ok=%C3%A9 HTTP/1.1", "x", {{"ok", "\xC3\xA9"}, {"notutf8", "<null>"}}, 1},
      {"GET /x", "x", {}, 0},         // the third word is not looked at
      {"GET x HTTP/1.1", "", {}, 0},  // the first character goes, whatever it is
  };
  for (const Case& c : cases) {
    CHTTPMessage m(kHTTPMessageRequest);
    ASSERT_EQ(ReadFromText(m, Request(c.line)), 0) << c.line;
    EXPECT_EQ(Text(m.GetUri()), c.uri) << c.line;
    EXPECT_TRUE(CFEqual(m.GetMethod(), kHTTPMethodGet));
    for (const auto& [name, text] : c.params) EXPECT_EQ(Param(m, name), text) << c.line << " " << name;
    EXPECT_EQ(static_cast<size_t>(CFDictionaryGetCount(m.GetParams())), c.paramCount) << c.line;
  }
}

TEST(MessageRead, BrokenStartLines) {
  struct Case {
    HTTPMessageType type;
    std::string text;
    int result;
  };
  const std::vector<Case> cases = {
      {kHTTPMessageRequest, Request(""), -1},
      {kHTTPMessageRequest, Request("GET"), kQVResultInvalidRequest},
      {kHTTPMessageRequest, Request("   GET   "), kQVResultInvalidRequest},
      {kHTTPMessageResponse, Request("HTTP/1.1"), kQVResultInvalidRequest},
      {kHTTPMessageRequest, Request("\xFF\xFE /x HTTP/1.1"), kQVResultInvalidRequest},  // not UTF-8
      {kHTTPMessageRequest, "GET /x HTTP/1.1", -1},                                     // the stream ends
  };
  for (const Case& c : cases) {
    CHTTPMessage m(c.type);
    EXPECT_EQ(ReadFromText(m, c.text), c.result) << c.text;
    EXPECT_FALSE(m.ExceededLimit());
  }
}

TEST(MessageRead, StatusLines) {
  CHTTPMessage m;
  ASSERT_EQ(ReadFromText(m, Request("HTTP/1.1 404 OK")), 0);
  EXPECT_EQ(m.GetStatusCode(), 404);
  CHTTPMessage big;
  ASSERT_EQ(ReadFromText(big, Request("HTTP/1.1 99999999999 OK")), 0);
  EXPECT_EQ(big.GetStatusCode(), INT32_MAX);
}

TEST(MessageRead, HeadersAreMatchedCaseSensitivelyByTheirFirstWord) {
  CHTTPMessage xml;
  const std::string body = EmptyDictXML();
  ASSERT_EQ(ReadFromText(xml, Request("HTTP/1.1 200 OK",
                                      "Content-Type: text/xml; charset=UTF8\r\nContent-Length: 79\r\nHost: here now\r\n"
                                      "Transfer-encoding: chunked\r\nX-Other: ignored\r\n",
                                      body)),
            0);
  EXPECT_EQ(Text(xml.GetContentType()), "text/xml;");
  EXPECT_EQ(Text(xml.GetHost()), "here");
  EXPECT_TRUE(xml.IsChunked());
  EXPECT_EQ(xml.GetContentLength(), 79);
  ASSERT_NE(xml.GetResponse(), nullptr);
  EXPECT_EQ(CFDictionaryGetCount(xml.GetResponse()), 0);

  // A lower-case length is not looked at: the body is not read.
  CHTTPMessage lower;
  ASSERT_EQ(ReadFromText(lower, Request("HTTP/1.1 200 OK", "content-length: 79\r\n", body)), 0);
  EXPECT_EQ(lower.GetContentLength(), 0);
  EXPECT_EQ(lower.GetRawContent(), nullptr);

  CHTTPMessage binary;
  ASSERT_EQ(ReadFromText(binary, Request("HTTP/1.1 200 OK",
                                         "Content-Type: application/octet-stream\r\nContent-Length: 3\r\n", "abc")),
            0);
  EXPECT_TRUE(binary.isBinaryContent());
  EXPECT_EQ(CFDataGetLength(binary.GetRawContent()), 3);
  EXPECT_EQ(binary.GetResponse(), nullptr);
}

TEST(MessageRead, RefusedHeaderValues) {
  const std::vector<std::string> headers = {
      "Content-Length: -5\r\n", "Content-Length: 12abc\r\n", "Content-Length: +5\r\n",
      "Content-Length:\r\n",    "Content-Type:\r\n",
  };
  for (const std::string& h : headers) {
    CHTTPMessage m;
    EXPECT_EQ(ReadFromText(m, Request("HTTP/1.1 200 OK", h, "abcde")), kQVResultInvalidRequest) << h;
    EXPECT_FALSE(m.ExceededLimit()) << h;
  }
}

TEST(MessageRead, LimitsOnWhatAPeerSends) {
  CHTTPMessageLimits limits;
  limits.maxLineBytes = 64;
  limits.maxHeaderLines = 3;
  limits.maxBodyBytes = 10;
  struct Case {
    std::string text;
    int result;
    bool exceeded;
  };
  const std::string longWord(64 - 14, 'a');  // "GET /" + word + " HTTP/1.1" = 64 bytes
  std::string fourHeaders;
  for (int i = 0; i < 4; ++i) fourHeaders += "X-" + std::to_string(i) + ": v\r\n";
  const std::vector<Case> cases = {
      {Request("GET /" + longWord + " HTTP/1.1"), 0, false},
      {Request("GET /" + longWord + "b HTTP/1.1"), kQVResultInvalidRequest, true},
      {Request("GET /x HTTP/1.1", "X-Long: " + std::string(100, 'v') + "\r\n"), kQVResultInvalidRequest, true},
      {Request("GET /x HTTP/1.1", "X-0: v\r\nX-1: v\r\nX-2: v\r\n"), 0, false},
      {Request("GET /x HTTP/1.1", fourHeaders), kQVResultInvalidRequest, true},
      {Request("GET /x HTTP/1.1", "Content-Length: 10\r\n", "0123456789"), 0, false},
      {Request("GET /x HTTP/1.1", "Content-Length: 11\r\n", "0123456789a"), kQVResultInvalidRequest, true},
      {Request("GET /x HTTP/1.1", "Content-Length: 99999999999999999999\r\n"), kQVResultInvalidRequest, true},
  };
  for (const Case& c : cases) {
    CHTTPMessage m(kHTTPMessageRequest);
    EXPECT_EQ(ReadFromText(m, c.text, limits), c.result) << c.text.substr(0, 40);
    EXPECT_EQ(m.ExceededLimit(), c.exceeded) << c.text.substr(0, 40);
  }
}

TEST(MessageRead, TypedParameterGetters) {
  CHTTPMessage m(kHTTPMessageRequest);
  ASSERT_EQ(ReadFromText(m, Request("GET /x?i=42xyz&n=%2D7&d=2%2E5&r=3&r=4&t=text HTTP/1.1")), 0);
  EXPECT_EQ(m.GetParamInt(CFSTR("i")), 42);
  EXPECT_EQ(m.GetParamInt(CFSTR("n")), -7);
  EXPECT_EQ(m.GetParamInt(CFSTR("t")), 0);
  EXPECT_EQ(m.GetParamInt(CFSTR("missing")), 0);
  EXPECT_EQ(m.GetParamNumberCopy(CFSTR("missing")), nullptr);
  EXPECT_DOUBLE_EQ(m.GetParamDouble(CFSTR("d")), 2.5);
  // A repeated parameter gives its first value, never its array as text.
  EXPECT_EQ(m.GetParamInt(CFSTR("r")), 3);
  CFArrayRef r = m.GetParamAsArrayCopy(CFSTR("r"));
  EXPECT_EQ(CFArrayGetCount(r), 2);
  CFRelease(r);
  CFArrayRef one = m.GetParamAsArrayCopy(CFSTR("t"));
  EXPECT_EQ(CFArrayGetCount(one), 1);
  CFRelease(one);
  CFArrayRef none = m.GetParamAsArrayCopy(CFSTR("missing"));
  EXPECT_EQ(CFArrayGetCount(none), 0);
  CFRelease(none);

  QVHttpMessageRef handle = HandleOf(&m);
  EXPECT_EQ(Text(QVHttpMessageGetParamString(handle, CFSTR("r"))), "3");
  EXPECT_EQ(CFGetTypeID(QVHttpMessageGetParamRaw(handle, CFSTR("r"))), CFArrayGetTypeID());
}

TEST(MessageRead, UriComponentsGiveVerbAndObject) {
  CHTTPMessage m(kHTTPMethodGet, CFSTR("layers/open"), nullptr);
  CFStringRef verb = nullptr, object = nullptr;
  ASSERT_EQ(m.GetVerbAndObject(&verb, &object), 0);
  EXPECT_EQ(Text(verb), "open");
  EXPECT_EQ(Text(object), "layers");
  CHTTPMessage single(kHTTPMethodGet, CFSTR("layers"), nullptr);
  EXPECT_EQ(single.GetVerbAndObject(&verb, &object), -1);
  EXPECT_EQ(verb, nullptr);
  EXPECT_EQ(object, nullptr);
}

TEST(MessageRead, RoundTripOfParametersAndContent) {
  CHTTPMessage out(kHTTPMethodGet, CFSTR("plugin_proxy"), CFSTR("do it"));
  out.SetParam(CFSTR("id"), 12);
  out.SetParam(CFSTR("name"), CFSTR("Zelk Layers 2023 \xE2\x80\x94 & = ? %"));
  out.SetContentInt(CFSTR("count"), 3);
  out.SetContentString(CFSTR("who"), CFSTR("me"));
  CHTTPMessage in(kHTTPMessageRequest);
  ASSERT_EQ(ReadFromText(in, WriteToText(out)), 0);
  EXPECT_EQ(Text(in.GetParamCmd()), "do it");
  EXPECT_EQ(in.GetParamInt(CFSTR("id")), 12);
  EXPECT_EQ(Param(in, "name"), "Zelk Layers 2023 \xE2\x80\x94 & = ? %");
  CFDictionaryRef content = in.GetResponse();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(CFDictionaryGetCount(content), 2);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(content, CFSTR("who")), CFSTR("me")));
}

TEST(MessageRead, PackedBodyGivesRawBytesAndTheWholeBody) {
  CFMutableDictionaryRef dict =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  const UInt8 raw[] = {9, 8, 7};
  CFDataRef rawData = CFDataCreate(nullptr, raw, 3);
  CFDictionarySetValue(dict, CFSTR("raw"), rawData);
  CFDictionarySetValue(dict, CFSTR("width"), CFSTR("1"));
  QVRef<CBaseMsg> record(new CBaseMsg(dict));
  EXPECT_EQ(record->GetRawContent(), rawData);
  EXPECT_FALSE(CFDictionaryContainsKey(record->GetDictionary(), CFSTR("raw")));
  CHTTPMessage out(kHTTPMethodGet, kURIServer, kCmdMessage);
  out.SetContent(record.get());

  CHTTPMessage in(kHTTPMessageRequest);
  ASSERT_EQ(ReadFromText(in, WriteToText(out)), 0);
  CFDictionaryRef content = in.GetResponse();
  ASSERT_NE(content, nullptr);
  CFDataRef gotRaw = static_cast<CFDataRef>(CFDictionaryGetValue(content, CFSTR("raw")));
  ASSERT_NE(gotRaw, nullptr);
  EXPECT_TRUE(CFEqual(gotRaw, rawData));
  EXPECT_EQ(CFDictionaryGetValue(content, CFSTR("--content--")), in.GetRawContent());
  EXPECT_EQ(CFDataGetBytePtr(gotRaw), CFDataGetBytePtr(in.GetRawContent()) + 4);  // a view, not a copy
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(content, CFSTR("width")), CFSTR("1")));
  // The body is parsed with mutable containers.
  CFDictionarySetValue(const_cast<CFMutableDictionaryRef>(content), CFSTR("added"), CFSTR("ok"));
  EXPECT_EQ(CFDictionaryGetCount(content), 4);
  CFRelease(rawData);
  CFRelease(dict);
}

TEST(MessageRead, PackedBodiesWhoseLengthsDoNotFitAreRefused) {
  const std::string plist = EmptyDictXML();
  auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  const std::vector<std::string> bodies = {
      be32(3) + "abc" + be32(uint32_t(plist.size()) + 1) + plist,  // m one too long
      be32(100) + "abc" + be32(uint32_t(plist.size())) + plist,    // n beyond the body
      be32(0xFFFFFFFF) + be32(0),                                  // n wraps
      be32(3) + "abc",                                             // no second length
      std::string("\0\0", 2),                                      // no first length
      be32(3) + "abc" + be32(5) + "hello",                         // not a property list
  };
  for (const std::string& body : bodies) {
    CHTTPMessage in;
    const std::string text =
        Request("HTTP/1.1 200 OK",
                "Content-Type: packed/packed\r\nContent-Length: " + std::to_string(body.size()) + "\r\n", body);
    ASSERT_EQ(ReadFromText(in, text), 0);
    EXPECT_EQ(in.GetResponse(), nullptr) << body.size();
  }
  // The exact fit parses.
  const std::string exact = be32(3) + "abc" + be32(uint32_t(plist.size())) + plist;
  CHTTPMessage in;
  ASSERT_EQ(ReadFromText(
                in, Request("HTTP/1.1 200 OK",
                            "Content-Type: packed/packed\r\nContent-Length: " + std::to_string(exact.size()) + "\r\n",
                            exact)),
            0);
  ASSERT_NE(in.GetResponse(), nullptr);
  EXPECT_EQ(CFDataGetLength(static_cast<CFDataRef>(CFDictionaryGetValue(in.GetResponse(), CFSTR("raw")))), 3);
}

TEST(MessageRead, ResponseRecordFromBody) {
  CBaseResponse record;
  record.SetResult(-6969);
  record.SetConnectionID(CFSTR("connection-id-4"));
  record.SetAPIVersion(2);
  CHTTPMessage out;
  out.SetContent(record);
  CHTTPMessage in;
  ASSERT_EQ(ReadFromText(in, WriteToText(out)), 0);
  CBaseResponse* got = in.GetBaseResponse();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetResult(), -6969);
  EXPECT_EQ(got->GetAPIVersion(), 2);
  EXPECT_EQ(Text(got->GetConnectionID()), "connection-id-4");
  EXPECT_EQ(in.GetBaseResponse(), got);  // cached

  CHTTPMessage json;
  ASSERT_EQ(ReadFromText(json, Request("HTTP/1.1 200 OK", "Content-Type: application/json\r\nContent-Length: 8\r\n",
                                       "{\"a\": 1}")),
            0);
  EXPECT_EQ(json.GetBaseResponse(), nullptr);
  EXPECT_EQ(json.GetResponse(), nullptr);
}

TEST(MessageRead, NullArgumentsAreRefused) {
  EXPECT_EQ(QVHttpMessageCreateRequest(nullptr, CFSTR("ping")), nullptr);
  QVHttpMessageRef m = QVHttpMessageCreateRequest(CFSTR("layers"), nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(QVHttpMessageGetParamCmd(m), nullptr);  // no "cmd" without a command
  CFArrayRef none = CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks);
  const int results[] = {
      QVHttpMessageAddParamString(nullptr, CFSTR("k"), CFSTR("v")),
      QVHttpMessageAddParamString(m, nullptr, CFSTR("v")),
      QVHttpMessageAddParamString(m, CFSTR("k"), nullptr),
      QVHttpMessageAddParamInt(m, nullptr, 1),
      QVHttpMessageAddParams(m, CFSTR("k"), nullptr),
      QVHttpMessageAddParams(nullptr, CFSTR("k"), none),
      QVHttpMessageSetContentInt(m, nullptr, 1),
      QVHttpMessageSetContentString(m, CFSTR("k"), nullptr),
      QVHttpMessageSetContentValue(m, nullptr, CFSTR("v")),
      QVHttpMessageSetContent(m, nullptr),
      QVHttpMessageSetContentBinary(nullptr, nullptr),
      QVHttpMessageSetResponseCode(nullptr, 200),
      QVHttpMessageRead(m, nullptr),
      QVHttpMessageWrite(m, nullptr),
      QVHttpMessageSendResponse(m, nullptr),
      QVHttpMessageSendResponse(nullptr, m),
  };
  for (size_t i = 0; i < sizeof results / sizeof results[0]; ++i) EXPECT_EQ(results[i], kQVResultBadParam) << i;
  EXPECT_EQ(CFDictionaryGetCount(MessageOf(m)->GetParams()), 0);  // nothing was stored
  EXPECT_EQ(QVHttpMessageGetUri(nullptr), nullptr);
  EXPECT_EQ(QVHttpMessageGetParamInt(nullptr, CFSTR("k")), 0);
  EXPECT_EQ(QVHttpMessageGetContent(nullptr), nullptr);
  EXPECT_FALSE(QVHttpMessageIsBinaryContent(nullptr));
  // A request that was not read from a stream has nowhere to answer.
  QVHttpMessageRef response = QVHttpMessageCreateResponse();
  EXPECT_EQ(QVHttpMessageSendResponse(m, response), -1);
  QVHttpMessageRelease(response);
  CFRelease(none);
  QVHttpMessageRelease(m);
}
