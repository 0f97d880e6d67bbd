// The two records that travel in message bodies: CBaseMsg, a named message with optional
// raw bytes (sent packed), and CBaseResponse, the "result" record of every answer.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include "CBaseRecord.h"

typedef int32_t BaseMsgDest;

class QV_EXPORT CBaseMsg : public CBaseRecord {
 public:
  CBaseMsg();                           // empty, destination 0
  explicit CBaseMsg(CFStringRef name);  // editable, "msg_name" set when given, destination 2
  // Over the dictionary, destination 0. A CFData under "raw" is moved out of an editable
  // copy into the raw content; the caller's dictionary is left as it was.
  explicit CBaseMsg(CFDictionaryRef fields);
  ~CBaseMsg() override;

  void Init(CFStringRef name, BaseMsgDest destination);
  void SetMsgName(CFStringRef name);
  CFStringRef GetMsgName() const;
  void SetRawContent(CFDataRef data);  // held
  CFDataRef GetRawContent() const { return fRawContent; }
  BaseMsgDest GetDestination() const { return fDestination; }
  CFDictionaryRef GetDictionary() const { return fFields; }

  // New data: u32 big-endian n, n raw bytes, u32 big-endian m, m bytes of the dictionary
  // as an XML property list with its DOCTYPE line. Null when it cannot be made.
  CFDataRef GetPackedContent() const;

 private:
  BaseMsgDest fDestination = 0;
  int32_t fActive = 1;
  CFDataRef fRawContent = nullptr;
};

class QV_EXPORT CBaseResponse : public CBaseRecord {
 public:
  CBaseResponse();  // editable over a new empty dictionary
  CBaseResponse(CFDictionaryRef fields, bool editable);

  void SetResult(int result);
  int32_t GetResult() const;  // 0 when missing
  void SetConnectionID(CFStringRef id);
  CFStringRef GetConnectionID() const;  // null when missing or not a string
  void SetAPIVersion(int version);
  int32_t GetAPIVersion() const;
  CFDictionaryRef GetDictionary() const { return fFields; }
};
