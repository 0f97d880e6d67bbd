// A byte stream over a TCP socket: every operation goes to the socket; lengths read from
// the peer are capped by the stream's read limit.
#pragma once

#include "CBaseStream.h"

class CBaseSocket;

class CBaseStreamSocket : public CBaseStream {
 public:
  CBaseStreamSocket() = default;
  ~CBaseStreamSocket() override;

  // Holds the socket and releases the previous one.
  void SetSocket(CBaseSocket* socket);
  CBaseSocket* GetSocket() const { return fSocket; }

  int Open() override;
  int Close() override;
  int ReadChunk(void* buffer, bool readAll, uint64_t* count) override;
  int WriteChunk(const void* bytes, uint64_t* count) override;
  int ReadChar(char* outChar) override;
  bool IsEOF() override { return false; }

 private:
  CBaseSocket* fSocket = nullptr;
};
