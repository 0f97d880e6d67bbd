// libFuzzer target over the message reader: the first byte chooses a request or a response
// and small or default limits; the rest is read as one message (start line, parameters,
// headers, body), whose parts, body dictionary (XML, packed) and response record are then
// taken, and the message is written back out.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "QVHttpMessage.h"
#include "QVStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  CFDataRef bytes = CFDataCreate(kCFAllocatorDefault, data + 1, static_cast<CFIndex>(size - 1));
  if (!bytes) return 0;
  QVStreamRef in = QVStreamCreateForData(bytes);
  QVStreamOpen(in);
  QVStreamSetReadOnly(in, true);

  CHTTPMessageLimits limits;
  if (mode & 2) {
    limits.maxLineBytes = 40;
    limits.maxHeaderLines = 4;
    limits.maxBodyBytes = 200;
  }
  QVRef<CHTTPMessage> message(new CHTTPMessage((mode & 1) ? kHTTPMessageResponse : kHTTPMessageRequest));
  if (message->Read(in, limits) == 0) {
    (void)message->GetParamCmd();
    (void)message->GetParamInt(CFSTR("id"));
    (void)message->GetParamDouble(CFSTR("x"));
    if (CFArrayRef a = message->GetParamAsArrayCopy(kParamCmd)) CFRelease(a);
    CFStringRef verb = nullptr, object = nullptr;
    (void)message->GetVerbAndObject(&verb, &object);
    if (CFDictionaryRef content = message->GetResponse()) {
      // A body dictionary may become a message record and be packed again.
      QVRef<CBaseMsg> record(new CBaseMsg(content));
      if (CFDataRef packed = record->GetPackedContent()) CFRelease(packed);
    }
    (void)message->GetBaseResponse();
    QVStreamRef out = QVStreamCreateForData(nullptr);
    QVStreamOpen(out);
    (void)message->Write(out);
    QVStreamRelease(out);
  }
  QVStreamRelease(in);
  CFRelease(bytes);
  return 0;
}
