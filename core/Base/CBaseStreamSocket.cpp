// Socket streams: open, close, read and write forward to the held socket.
#include "CBaseStreamSocket.h"

#include "CBaseSocket.h"

// Forwards opening, closing, reading and writing to a socket held by reference; without one, Close
// returns 0 and the others fail with kQVResultBadParam.
CBaseStreamSocket::~CBaseStreamSocket() {
  if (fSocket) fSocket->Release();
}

void CBaseStreamSocket::SetSocket(CBaseSocket* socket) {
  // Retaining the new socket before releasing the old one keeps it alive when the same socket is
  // set again.
  if (socket) socket->AddRef();
  if (fSocket) fSocket->Release();
  fSocket = socket;
}

int CBaseStreamSocket::Open() { return fSocket ? fSocket->Open() : kQVResultBadParam; }

int CBaseStreamSocket::Close() { return fSocket ? fSocket->Close() : 0; }

int CBaseStreamSocket::ReadChunk(void* buffer, bool readAll, uint64_t* count) {
  if (!fSocket) {
    *count = 0;
    return kQVResultBadParam;
  }
  return fSocket->ReadChunk(buffer, readAll, count);
}

int CBaseStreamSocket::WriteChunk(const void* bytes, uint64_t* count) {
  if (!fSocket) {
    *count = 0;
    return kQVResultBadParam;
  }
  return fSocket->WriteChunk(bytes, count);
}

int CBaseStreamSocket::ReadChar(char* outChar) { return fSocket ? fSocket->ReadChar(outChar) : kQVResultBadParam; }
