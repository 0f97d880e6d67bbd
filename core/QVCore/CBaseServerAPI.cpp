// CBaseServerAPI: the client's streams, the connection handshake with the server's token,
// and one request and its answer on the command stream.
#include "CBaseServerAPI.h"

#include <chrono>

#include "CBaseSocket.h"
#include "CBaseStream.h"
#include "CBaseStreamSocket.h"
#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVSocket.h"
#include "QVStream.h"

namespace {
// Runs a client's side of a server connection over a command stream and an optional message
// stream. The streams and the token are set first; Connect then opens the command stream, obtains
// the connection ID and passes it on through the message stream. After that, SendRequest exchanges
// one request and one answer at a time on the command stream. Disconnect drops both streams and
// the ID, so new streams must be set before connecting again, while the token is kept.
void HoldStream(CBaseStream*& slot, __QVStream* stream) {
  CBaseStream* s = StreamOf(stream);
  if (s) s->AddRef();
  if (slot) slot->Release();
  slot = s;
}
}  // namespace

CBaseServerAPI::CBaseServerAPI() = default;

CBaseServerAPI::~CBaseServerAPI() {
  // Not the virtual one: a subclass is already gone here.
  CBaseServerAPI::Disconnect();
  // Disconnect leaves the token in place, so its reference is dropped here.
  if (fToken) CFRelease(fToken);
}

void CBaseServerAPI::SetCmdStream(__QVStream* stream) {
  HoldStream(fCmdStream, stream);
  // A new stream has not carried the token yet, so the next SendRequest adds it.
  fCmdTokenSent = false;
}

void CBaseServerAPI::SetMsgStream(__QVStream* stream) { HoldStream(fMsgStream, stream); }
__QVStream* CBaseServerAPI::GetCmdStream() const { return HandleOf(fCmdStream); }
__QVStream* CBaseServerAPI::GetMsgStream() const { return HandleOf(fMsgStream); }

void CBaseServerAPI::SetConnectionID(CFStringRef id) {
  // Retaining first lets the same string be set again, and keeps an ID taken from a response alive
  // after that response is gone.
  if (id) CFRetain(id);
  if (fConnectionID) CFRelease(fConnectionID);
  fConnectionID = id;
}

void CBaseServerAPI::SetToken(CFStringRef token) {
  if (token) CFRetain(token);
  if (fToken) CFRelease(fToken);
  fToken = token;
}

void CBaseServerAPI::AddToken(CHTTPMessage& request) const {
  if (fToken) request.SetParam(kParamToken, fToken);
}

// Each step runs only while rc is 0. A refusal by the server comes back as the record's own
// result, an answer without a record as -1, and any failure ends in Disconnect.
int CBaseServerAPI::Connect(int version) {
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, kURIServer, kCmdConnect));
  request->SetParam(kParamAPIVersion, version);
  AddToken(*request.get());
  int rc = fCmdStream ? fCmdStream->Open() : kQVResultBadParam;
  if (rc == 0) rc = request->Write(HandleOf(fCmdStream));
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  if (rc == 0) {
    fCmdTokenSent = true;
    rc = ReadAnswer(fCmdStream, *response.get(), kDefaultAnswerTimeLimitMs);
  }
  if (rc == 0) {
    CBaseResponse* record = response->GetBaseResponse();
    if (!record) {
      rc = -1;
    } else {
      rc = record->GetResult();
      if (rc == 0) SetConnectionID(record->GetConnectionID());
    }
  }
  // Comes after the ID is stored, because the listener request carries it.
  if (rc == 0) rc = ConnectListener();
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    Disconnect();
  }
  return rc;
}

int CBaseServerAPI::ConnectListener() {
  // Without a message stream there is no listener to register, which counts as success.
  if (!fMsgStream) return 0;
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, kURIServer, kCmdConnectListener));
  if (fConnectionID) request->SetParam(kParamConnectionID, fConnectionID);
  AddToken(*request.get());
  int rc = fMsgStream->Open();
  if (rc == 0) rc = request->Write(HandleOf(fMsgStream));
  if (rc == 0) {
    QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
    rc = ReadAnswer(fMsgStream, *response.get(), kDefaultAnswerTimeLimitMs);
  }
  return rc;
}

// Streams are closed before their references are dropped, since HoldStream may release the last
// one. A second call finds empty slots and does nothing to them.
int CBaseServerAPI::Disconnect() {
  SetConnectionID(nullptr);
  if (fCmdStream) fCmdStream->Close();
  if (fMsgStream) fMsgStream->Close();
  HoldStream(fCmdStream, nullptr);
  HoldStream(fMsgStream, nullptr);
  fCmdTokenSent = false;
  return 0;
}

int CBaseServerAPI::ReadAnswer(CBaseStream* stream, CHTTPMessage& response, uint32_t timeLimitMs) {
  auto* socketStream = dynamic_cast<CBaseStreamSocket*>(stream);
  CBaseSocket* socket = socketStream ? socketStream->GetSocket() : nullptr;
  // The limit becomes an absolute steady-clock time in nanoseconds. The 64-bit factor matters:
  // 5000 ms is 5000000000 ns, more than 32 bits hold. A limit of 0, or a stream without a socket,
  // sets no deadline.
  if (socket && timeLimitMs != 0)
    socket->SetReceiveDeadline(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count() +
        int64_t{timeLimitMs} * 1000000);
  int rc = response.Read(HandleOf(stream));
  // Being an absolute time, the deadline would otherwise carry over to later reads on this socket.
  if (socket) socket->SetReceiveDeadline(0);
  if (rc == kQVResultConnectTimedOut) QV_LOG_EVENT(rc);
  return rc;
}

int CBaseServerAPI::SendRequest(CHTTPMessage& request, CHTTPMessage& response, uint32_t timeLimitMs) {
  if (!fCmdStream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // The token travels only with the first request written on a stream; if that write fails, the
  // flag stays false and the next request carries it.
  if (!fCmdTokenSent) AddToken(request);
  int rc = request.Write(HandleOf(fCmdStream));
  if (rc == 0) {
    fCmdTokenSent = true;
    rc = ReadAnswer(fCmdStream, response, timeLimitMs);
    // A late answer left on the stream would be taken for the answer to the next request.
    // Afterwards SendRequest answers kQVResultBadParam until a command stream is set.
    if (rc == kQVResultConnectTimedOut) Disconnect();
  }
  return rc;
}

int CBaseServerAPI::CreateLoopbackStream(uint16_t port, __QVStream** outStream) {
  if (!outStream) return kQVResultBadParam;
  *outStream = nullptr;
  QVSocketRef socket = QVSocketCreate();
  if (!socket) return kQVResultNotCreated;
  int rc = QVSocketSetAddressLoopback(socket, port);
  if (rc == 0) {
    *outStream = QVStreamCreateForSocket(socket);
    if (!*outStream) rc = kQVResultNotCreated;
  }
  // Drops only the local reference, on success and failure alike. The stream is handed out
  // unopened; Connect opens it.
  QVSocketRelease(socket);
  return rc;
}
