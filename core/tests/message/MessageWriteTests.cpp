// Written messages byte for byte: start lines with and without parameters, the escaping
// of parameter values, repeated names, response status lines, the empty-dictionary body
// with its Content-Length, the packed body layout; the interface strings, content fields,
// cleared bodies and message record destinations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "MessageTestSupport.h"
#include "QVHttpMessage.h"

using namespace msgtest;

namespace {
// The header set Split returns for a message written without content. Its body is then the text of
// EmptyDictXML, 79 bytes long, so a change to that text changes this length too.
const std::set<std::string> kEmptyBodyHeaders{"Content-Type: text/xml; charset=UTF8", "Content-Length: 79"};
}

// A request that was given no content still goes out with a body, the empty dictionary. With no
// parameters the start line ends right after the path, which gains a leading slash.
TEST(MessageWrite, RequestWithoutParametersHasNoQuestionMark) {
  CHTTPMessage request(kHTTPMethodGet, CFSTR("layers"), nullptr);
  const std::string text = WriteToText(request);
  Parts p = Split(text);
  EXPECT_EQ(p.startLine, "GET /layers HTTP/1.1");
  EXPECT_EQ(p.headers, kEmptyBodyHeaders);
  EXPECT_EQ(p.body, EmptyDictXML());
  EXPECT_EQ(p.body.size(), 79u);
  // Split loses the header order, so the whole text is compared as well. The set is sorted, with
  // Content-Length at begin() and Content-Type at rbegin(), and the written text must have them in
  // that order.
  EXPECT_EQ(text, "GET /layers HTTP/1.1\r\n" + *p.headers.begin() + "\r\n" + *p.headers.rbegin() + "\r\n\r\n" +
                      EmptyDictXML())
      << "or the two headers in the other order";
}

// In a value, letters and digits pass through and the other characters tried here become %XX, even
// - _ . and ~, which URLs commonly leave bare. Numbers are turned into text first, so -3 becomes
// %2D3. The name goes out as it is, which is why connection-id keeps its hyphen as a name.
TEST(MessageWrite, ParameterValuesAreEscapedNamesAreNot) {
  struct Case {
    const char* name;
    CFTypeRef value;
    const char* wire;
  };
  int32_t minusThree = -3;
  double oneAndHalf = 1.5;
  CFNumberRef n1 = CFNumberCreate(nullptr, kCFNumberSInt32Type, &minusThree);
  CFNumberRef n2 = CFNumberCreate(nullptr, kCFNumberDoubleType, &oneAndHalf);
  // The accented letter is one character but two UTF-8 bytes, each escaped by itself. An empty
  // value keeps its equals sign, so the line reads /x?v= before the version.
  const std::vector<Case> cases = {
      {"v", CFSTR("a b/c"), "a%20b%2Fc"},
      {"v", n1, "%2D3"},
      {"v", n2, "1%2E5"},
      {"cmd", CFSTR("connect_listener"), "connect%5Flistener"},
      {"connection-id", CFSTR("connection-id-0"), "connection%2Did%2D0"},
      {"v", CFSTR("AZaz09+~.%"), "AZaz09%2B%7E%2E%25"},
      {"v", CFSTR("\xC3\xA9"), "%C3%A9"},
      {"v", CFSTR(""), ""},
  };
  for (const Case& c : cases) {
    CHTTPMessage request(kHTTPMethodGet, CFSTR("x"), nullptr);
    CFStringRef name = CFStringCreateWithCString(nullptr, c.name, kCFStringEncodingUTF8);
    request.SetParamObj(name, c.value);
    CFRelease(name);
    EXPECT_EQ(Split(WriteToText(request)).startLine, std::string("GET /x?") + c.name + "=" + c.wire + " HTTP/1.1");
  }
  CFRelease(n1);
  CFRelease(n2);
}

TEST(MessageWrite, TypedParametersAndRepeatedNames) {
  CHTTPMessage request(kHTTPMethodPut, CFSTR("a/b"), nullptr);
  request.SetParam(CFSTR("n"), -3);
  EXPECT_EQ(Split(WriteToText(request)).startLine, "PUT /a/b?n=%2D3 HTTP/1.1");

  CHTTPMessage d(kHTTPMethodGet, CFSTR("x"), nullptr);
  d.SetParamDouble(CFSTR("d"), 1.5);
  EXPECT_EQ(Split(WriteToText(d)).startLine, "GET /x?d=1%2E5 HTTP/1.1");

  CHTTPMessage u(kHTTPMethodGet, CFSTR("x"), nullptr);
  // This lies above 2147483647; held as a signed 32-bit number it would become -294967296 and go
  // out with an escaped minus sign.
  u.SetParam(CFSTR("u"), 4000000000u);
  EXPECT_EQ(Split(WriteToText(u)).startLine, "GET /x?u=4000000000 HTTP/1.1");

  CHTTPMessage repeated(kHTTPMethodGet, CFSTR("x"), nullptr);
  CFStringRef values[] = {CFSTR("a"), CFSTR("b")};
  CFArrayRef array = CFArrayCreate(nullptr, reinterpret_cast<const void**>(values), 2, &kCFTypeArrayCallBacks);
  // One array gives one name=value pair per element, in array order, not a single joined value.
  repeated.SetParams(CFSTR("arg"), array);
  CFRelease(array);
  EXPECT_EQ(Split(WriteToText(repeated)).startLine, "GET /x?arg=a&arg=b HTTP/1.1");
}

TEST(MessageWrite, HandshakeRequestCarriesBothParametersInEitherOrder) {
  // The third constructor argument becomes the cmd parameter, and SetParam adds a second one
  // beside it. A version of 0 is still written, not taken as absent.
  CHTTPMessage request(kHTTPMethodGet, kURIServer, kCmdConnect);
  request.SetParam(kParamAPIVersion, 0);
  const std::string line = Split(WriteToText(request)).startLine;
  EXPECT_TRUE(line == "GET /server?cmd=connect&api-version=0 HTTP/1.1" ||
              line == "GET /server?api-version=0&cmd=connect HTTP/1.1")
      << line;
}

// The status line carries the standard reason phrase of the statuses this system answers with;
// any other status says "OK" (peers read the number only).
TEST(MessageWrite, ResponseStatusLineNamesItsStatus) {
  const struct {
    int32_t status;
    const char* line;
  } cases[] = {
      {200, "HTTP/1.1 200 OK"},        {400, "HTTP/1.1 400 Bad Request"},           {403, "HTTP/1.1 403 Forbidden"},
      {404, "HTTP/1.1 404 Not Found"}, {500, "HTTP/1.1 500 Internal Server Error"}, {299, "HTTP/1.1 299 OK"}};
  for (const auto& c : cases) {
    // A message made without a method is written as a response. With no content set, it carries
    // the same default body and headers as the bare request.
    CHTTPMessage response;
    response.SetStatusCode(c.status);
    Parts p = Split(WriteToText(response));
    EXPECT_EQ(p.startLine, c.line);
    EXPECT_EQ(p.headers, kEmptyBodyHeaders);
  }

  CBaseResponse record;
  record.SetResult(0);
  record.SetConnectionID(CFSTR("connection-id-0"));
  CHTTPMessage answer;
  answer.SetContent(record);
  Parts p = Split(WriteToText(answer));
  EXPECT_EQ(p.startLine, "HTTP/1.1 200 OK");
  EXPECT_NE(p.body.find("<key>connection-id</key>"), std::string::npos);
  // XML bodies leave out the DOCTYPE line, unlike the property list inside a packed body, where
  // PackedBodyLayout requires it.
  EXPECT_EQ(p.body.find("DOCTYPE"), std::string::npos);
  EXPECT_TRUE(p.headers.count("Content-Length: " + std::to_string(p.body.size())));
}

TEST(MessageWrite, OtherBodyKindsSetTheirTypeAndLength) {
  const UInt8 bytes[] = {0, 1, 2, 3, 255};
  CFDataRef data = CFDataCreate(nullptr, bytes, 5);
  CHTTPMessage binary;
  binary.SetContentBinary(data);
  Parts p = Split(WriteToText(binary));
  EXPECT_EQ(p.headers, (std::set<std::string>{"Content-Type: application/octet-stream", "Content-Length: 5"}));
  EXPECT_EQ(p.body, std::string("\0\1\2\3\xff", 5));

  CHTTPMessage json;
  json.SetContentJson(data);
  EXPECT_TRUE(Split(WriteToText(json)).headers.count("Content-Type: application/json"));
  CFRelease(data);

  CHTTPMessage html;
  html.SetContentHTML(CFSTR("<b>\xC3\xA9</b>"));
  p = Split(WriteToText(html));
  // The length counts bytes, not characters: the accented letter takes two bytes, so 3 + 2 + 4 = 9
  // for a text of 8 characters.
  EXPECT_EQ(p.headers, (std::set<std::string>{"Content-Type: text/html", "Content-Length: 9"}));
}

// Data under the key raw makes the content packed: a 4-byte big-endian length, the raw bytes, a
// second 4-byte length, then a property list with the other fields. With 3 raw bytes the list
// starts at offset 4 + 3 + 4 = 11, hence the minimum size checked before the second length is
// read.
TEST(MessageWrite, PackedBodyLayout) {
  CFMutableDictionaryRef dict =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  const UInt8 raw[] = {'a', 'b', 'c'};
  CFDataRef rawData = CFDataCreate(nullptr, raw, 3);
  CFDictionarySetValue(dict, CFSTR("raw"), rawData);
  CFDictionarySetValue(dict, CFSTR("k"), CFSTR("v"));

  QVHttpMessageRef message = QVHttpMessageCreateRequest(CFSTR("x"), CFSTR("tile"));
  ASSERT_EQ(QVHttpMessageSetContent(message, dict), 0);
  // The caller's dictionary still holds "raw".
  EXPECT_TRUE(CFDictionaryContainsKey(dict, CFSTR("raw")));
  EXPECT_TRUE(CFEqual(QVHttpMessageGetRawContentType(message), kContentTypePacked));

  Parts p = Split(WriteToText(*MessageOf(message)));
  const std::string& body = p.body;
  ASSERT_GE(body.size(), 11u);
  EXPECT_EQ(body.substr(0, 7), std::string("\0\0\0\3abc", 7));
  // char may be signed, so each byte passes through uint8_t first; a byte of 0x80 or more would
  // otherwise be sign-extended and spoil the higher bits.
  const uint32_t m = (uint8_t(body[7]) << 24) | (uint8_t(body[8]) << 16) | (uint8_t(body[9]) << 8) | uint8_t(body[10]);
  EXPECT_EQ(body.size(), 8u + 3u + m);
  const std::string plist = body.substr(11);
  EXPECT_NE(plist.find("<!DOCTYPE plist"), std::string::npos);
  EXPECT_NE(plist.find("<key>k</key>"), std::string::npos);
  // The raw bytes travel once, ahead of the list, so their key must be missing here although the
  // caller's dictionary still has it.
  EXPECT_EQ(plist.find("<key>raw</key>"), std::string::npos);
  EXPECT_TRUE(p.headers.count("Content-Type: packed/packed"));
  EXPECT_TRUE(p.headers.count("Content-Length: " + std::to_string(body.size())));

  QVHttpMessageRelease(message);
  CFRelease(rawData);
  CFRelease(dict);
}

// A message record made from a name alone gets destination 2. Without raw bytes there is nothing
// to pack, so the content type stays XML and the name is found in the body as a plain string.
TEST(MessageWrite, MessageRecordsWithoutRawBytesTravelAsXML) {
  QVRef<CBaseMsg> named(new CBaseMsg(CFSTR("hello")));
  EXPECT_EQ(named->GetDestination(), 2);
  CHTTPMessage request(kHTTPMethodGet, kURIServer, kCmdMessage);
  request.SetContent(named.get());
  EXPECT_TRUE(CFEqual(request.GetContentType(), kContentTypeXML));
  EXPECT_NE(Split(WriteToText(request)).body.find("<string>hello</string>"), std::string::npos);
}

TEST(MessageWrite, InterfaceConstants) {
  const std::pair<CFStringRef, const char*> cases[] = {
      {kHTTPMethodGet, "GET"},
      {kHTTPMethodPut, "PUT"},
      {kParamCmd, "cmd"},
      {kContentTypeXML, "text/xml; charset=UTF8"},
      {kContentTypePacked, "packed/packed"},
      {kContentTypeBinary, "application/octet-stream"},
      {kContentTypeJson, "application/json"},
      {kURIServer, "server"},
      {kCmdConnect, "connect"},
      {kCmdConnectListener, "connect_listener"},
      {kCmdMessage, "message"},
      {kParamConnectionID, "connection-id"},
      {kParamDirect, "direct"},
      {kParamTaskID, "task-id"},
      {kParamName, "name"},
      {kParamMsgName, "msg_name"},
      {kParamID, "id"},
      {kParamAPIVersion, "api-version"},
      {kParamToken, "token"},
      {kBaseResponseResult, "result"},
      {kBaseResponseConnectionID, "connection-id"},
  };
  for (const auto& [constant, text] : cases) EXPECT_EQ(Text(constant), text);
  // Comparing the two references compares addresses, while the loop above compares the characters
  // through Text.
  EXPECT_EQ(kBaseResponseConnectionID, kParamConnectionID);  // one string object
}

TEST(MessageWrite, ContentFieldsAndClearedBodies) {
  const UInt8 bytes[] = {1, 2, 3, 4, 5};
  CFDataRef data = CFDataCreate(nullptr, bytes, 5);

  // Without a body, SetContentParam starts a dictionary that holds only its key.
  CHTTPMessage fresh;
  // SetContentInt fills the content dictionary but makes no body. The next call therefore still
  // finds the message without one and starts over, which drops this key.
  fresh.SetContentInt(CFSTR("old"), 1);
  fresh.SetContentParam(CFSTR("k"), CFSTR("v"));
  std::string body = Split(WriteToText(fresh)).body;
  EXPECT_NE(body.find("<key>k</key>"), std::string::npos);
  EXPECT_EQ(body.find("<key>old</key>"), std::string::npos);

  // With a body and its dictionary, it adds to that dictionary.
  CHTTPMessage read;
  // Read leaves the message with both the body bytes and the dictionary parsed from them, the
  // state in which SetContentParam keeps k and adds to it.
  ASSERT_EQ(ReadFromText(read, WriteToText(fresh)), 0);
  ASSERT_NE(read.GetResponse(), nullptr);
  read.SetContentParam(CFSTR("more"), CFSTR("w"));
  CFDictionaryRef content = read.CreateContentInfo();
  EXPECT_EQ(CFDictionaryGetCount(content), 2);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(content, CFSTR("k")), CFSTR("v")));

  // With a body but no dictionary: a new one with the key; the body stays.
  CHTTPMessage binary;
  binary.SetContentBinary(data);
  binary.SetContentParam(CFSTR("k"), CFSTR("v"));
  EXPECT_EQ(CFDictionaryGetCount(binary.CreateContentInfo()), 1);
  // The new dictionary is not written: Write sends the five stored bytes, so a field added this
  // way does not reach the peer.
  EXPECT_EQ(Split(WriteToText(binary)).body, std::string("\1\2\3\4\5", 5));

  // A null body clears the bytes and leaves the headers as they were.
  binary.SetContentBinary(nullptr);
  EXPECT_EQ(binary.GetRawContent(), nullptr);
  // Content-Length still says 5 although the bytes are gone, so the headers alone do not tell
  // whether a message has a body.
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(binary.GetHeaders(), CFSTR("Content-Length")), CFSTR("5")));
  CHTTPMessage xml;
  xml.SetContentInt(CFSTR("n"), 1);
  xml.SetContent(static_cast<CFDictionaryRef>(xml.CreateContentInfo()));
  ASSERT_NE(xml.GetRawContent(), nullptr);
  // SetContent also accepts records, so the cast picks the dictionary form; a bare nullptr does
  // not name one.
  xml.SetContent(static_cast<CFDictionaryRef>(nullptr));
  EXPECT_EQ(xml.GetRawContent(), nullptr);
  CFRelease(data);
}

TEST(MessageWrite, MessageRecordDestinationsAndInit) {
  QVRef<CBaseMsg> empty(new CBaseMsg());
  EXPECT_EQ(empty->GetDestination(), 0);
  EXPECT_EQ(empty->GetMsgName(), nullptr);
  CFDictionaryRef fields = CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                              &kCFTypeDictionaryValueCallBacks);
  QVRef<CBaseMsg> over(new CBaseMsg(fields));
  EXPECT_EQ(over->GetDestination(), 0);
  CFRelease(fields);

  QVRef<CBaseMsg> named(new CBaseMsg(CFSTR("first")));
  const UInt8 raw[] = {7};
  CFDataRef rawData = CFDataCreate(nullptr, raw, 1);
  named->SetRawContent(rawData);
  CFRelease(rawData);
  // Init starts the record afresh: besides setting the name and destination, it drops the raw
  // bytes stored just before.
  named->Init(CFSTR("second"), 5);
  EXPECT_EQ(named->GetDestination(), 5);
  EXPECT_EQ(named->GetRawContent(), nullptr);
  EXPECT_EQ(Text(named->GetMsgName()), "second");
}
