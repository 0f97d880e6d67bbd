// The load generator of the messaging benchmark: keep-alive HTTP/1.1 clients on loopback,
// each sending one request after the other for a fixed time, with per-request latencies.
#pragma once

#include <cstdint>
#include <string>

namespace msgbench {

struct LoadResult {
  uint64_t requests = 0;
  uint64_t bodyBytes = 0;
  uint64_t errors = 0;  // failed connects, reads or writes, and non-200 answers
  double seconds = 0;
  double p50Us = 0;
  double p99Us = 0;
  double RequestsPerSecond() const { return seconds > 0 ? requests / seconds : 0; }
  double MegabytesPerSecond() const { return seconds > 0 ? bodyBytes / seconds / 1e6 : 0; }
};

// clients connections to 127.0.0.1:port for durationMs; each sends firstRequest on its
// connection first and request after that.
LoadResult RunLoad(uint16_t port, int clients, int durationMs, const std::string& firstRequest,
                   const std::string& request);

// The whole response (head and body) to one request on a new connection; empty on failure.
std::string FetchOnce(uint16_t port, const std::string& request);

}  // namespace msgbench
