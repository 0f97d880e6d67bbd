// The like-for-like baseline of the messaging benchmark: a plain thread-per-connection
// loopback server of the same framing, answering with prebuilt responses.
#pragma once

#include <cstdint>
#include <string>

namespace msgbench {

class PlainServer {
 public:
  // small answers every request; large answers targets that begin with "/tile".
  PlainServer(std::string small, std::string large);
  ~PlainServer();
  uint16_t Start();  // the port, 0 on failure

 private:
  static void Serve(int fd, const PlainServer* self);
  void Accept();

  std::string fSmall;
  std::string fLarge;
  int fListen = -1;
};

}  // namespace msgbench
