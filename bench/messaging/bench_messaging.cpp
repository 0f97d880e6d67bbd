// Messaging benchmark: the local message server (with its token) under a fixed-duration
// loopback load of 1, 8 and 32 keep-alive clients for a small XML answer and of 1 and 8
// clients for a 2 MB packed answer, beside the plain baseline server and nginx.
//   bench_messaging --write-static DIR   writes small.xml and tile.bin for nginx and exits
//   bench_messaging [--duration-ms N] [--nginx-port P]
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <CoreFoundation/CoreFoundation.h>

#include "LoadClient.h"
#include "PlainServer.h"
#include "QVHttpMessage.h"
#include "QVProcess.h"
#include "QVServer.h"
#include "QVUtilsServerData.h"

namespace {

// main runs the message server in this process and fetches one small and one tile answer from it.
// Those bytes become PlainServer's prebuilt answers or, with --write-static, the files for nginx,
// so the servers are compared on the same bodies. RunLoad then drives one server at a time, and
// Row prints each result as a line of a Markdown table. Install is the server's connection
// callback and registers Answer, which reads gTile, so gTile must be filled before listening
// starts.
constexpr CFIndex kTileBytes = 2 * 1024 * 1024;
CFDataRef gTile = nullptr;

int Answer(QVServerConnectionRef, QVHttpMessageRef request, void*) {
  CFStringRef uri = QVHttpMessageGetUri(request);
  QVHttpMessageRef response = QVHttpMessageCreateResponse();
  // The URI is compared without a leading slash or query, unlike PlainServer, which matches the
  // raw request line. A null URI falls through to the small answer.
  if (uri && CFEqual(uri, CFSTR("tile"))) {
    CFMutableDictionaryRef tile =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    // The dictionary's value callbacks retain gTile rather than copy it, so building a reply does
    // not duplicate the 2 MB at this step.
    CFDictionarySetValue(tile, CFSTR("raw"), gTile);
    CFDictionarySetValue(tile, CFSTR("msg_name"), CFSTR("tile"));
    QVHttpMessageSetContent(response, tile);
    CFRelease(tile);
  } else {
    QVHttpMessageSetContentInt(response, CFSTR("result"), 0);
    QVHttpMessageSetContentString(response, CFSTR("Output"), CFSTR("pong"));
  }
  int rc = QVHttpMessageSendResponse(request, response);
  QVHttpMessageRelease(response);
  return rc;
}

int Install(QVServerConnectionRef connection, QVHttpMessageRef, void*) {
  // Static, so the pointer handed over stays valid after Install returns.
  static const QVServerConnectionCallbacks callbacks{nullptr, Answer, nullptr};
  return QVServerConnectionSetCallbacks(connection, &callbacks, nullptr);
}

// A null string gives an empty result; the buffer has room for 255 bytes of UTF-8 and the
// terminator.
std::string Text(CFStringRef s) {
  char buffer[256] = {};
  if (s) CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

// The response must contain the blank line, since npos + 4 would wrap round to 3. A non-empty
// result of FetchOnce has one.
std::string BodyOf(const std::string& response) { return response.substr(response.find("\r\n\r\n") + 4); }

// Without throughput the MB/s column gets a dash, so both forms fill the same eight columns.
void Row(const char* server, const char* load, int clients, const msgbench::LoadResult& r, bool throughput) {
  if (throughput)
    std::printf("| %s | %s | %d | %.0f | %.1f | %.0f | %.0f | %llu |\n", server, load, clients, r.RequestsPerSecond(),
                r.MegabytesPerSecond(), r.p50Us, r.p99Us, static_cast<unsigned long long>(r.errors));
  else
    std::printf("| %s | %s | %d | %.0f | - | %.0f | %.0f | %llu |\n", server, load, clients, r.RequestsPerSecond(),
                r.p50Us, r.p99Us, static_cast<unsigned long long>(r.errors));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int durationMs = 5000;
  int nginxPort = 0;
  std::string staticDir;
  // Options are read in pairs, and the bound guarantees that argv[i + 1] exists. A last option
  // without a value is ignored, and so are unknown pairs.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--duration-ms")) durationMs = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--nginx-port")) nginxPort = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--write-static")) staticDir = argv[i + 1];
  }
  CFMutableDataRef tile = CFDataCreateMutable(nullptr, 0);
  CFDataSetLength(tile, kTileBytes);
  // The cast keeps the low byte: i = 9 gives 279, stored as 23. The pattern repeats every 256
  // bytes.
  for (CFIndex i = 0; i < kTileBytes; ++i) CFDataGetMutableBytePtr(tile)[i] = static_cast<UInt8>(i * 31);
  gTile = tile;

  CFStringRef token = nullptr;
  QVUtilsCreateServerToken(&token);
  QVServerRef server = QVServerCreate();
  QVServerInitialize(server);
  QVServerSetToken(server, token);
  QVServerSetConnectionCreateCB(server, Install, nullptr);
  if (QVServerStartListening(server, kQVServerListenLoopback, 0) != 0) return 1;
  const uint16_t ours = QVServerGetListeningPort(server);
  const std::string tokenParam = "token=" + Text(token);
  // Ends with the blank line that closes the request head, so it must come last in each request
  // built below.
  const std::string host = "Host: 127.0.0.1\r\n\r\n";
  // Only the first request on a connection carries the token, which is why RunLoad takes two
  // request strings.
  const std::string smallFirst = "GET /test?cmd=ping&" + tokenParam + " HTTP/1.1\r\n" + host;
  const std::string small = "GET /test?cmd=ping HTTP/1.1\r\n" + host;
  const std::string tileFirst = "GET /tile?cmd=get&" + tokenParam + " HTTP/1.1\r\n" + host;
  const std::string tileRequest = "GET /tile?cmd=get HTTP/1.1\r\n" + host;
  const std::string smallAnswer = msgbench::FetchOnce(ours, smallFirst);
  const std::string tileAnswer = msgbench::FetchOnce(ours, tileFirst);
  // Checked before either answer is used: BodyOf needs a complete response, and PlainServer would
  // otherwise have nothing to send.
  if (smallAnswer.empty() || tileAnswer.empty()) return 1;

  if (!staticDir.empty()) {
    // Only the bodies are written, because nginx sends a head of its own.
    std::ofstream(staticDir + "/small.xml", std::ios::binary) << BodyOf(smallAnswer);
    std::ofstream(staticDir + "/tile.bin", std::ios::binary) << BodyOf(tileAnswer);
    return 0;
  }

  // Takes the whole responses, heads included, because PlainServer sends its strings unchanged.
  msgbench::PlainServer plain(smallAnswer, tileAnswer);
  const uint16_t plainPort = plain.Start();
  std::printf("cores: %d, duration per run: %d ms, small answer: %zu bytes (body %zu), tile answer: %zu bytes\n\n",
              QVProcessGetNumProcessors(), durationMs, smallAnswer.size(), BodyOf(smallAnswer).size(),
              tileAnswer.size());
  std::printf("| server | answer | clients | requests/s | MB/s | p50 us | p99 us | errors |\n");
  std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
  for (int clients : {1, 8, 32}) {
    Row("local message server", "small XML", clients, msgbench::RunLoad(ours, clients, durationMs, smallFirst, small),
        false);
    // PlainServer checks no token, so the first request and the later ones are the same.
    Row("plain thread-per-connection", "small XML", clients,
        msgbench::RunLoad(plainPort, clients, durationMs, small, small), false);
    if (nginxPort) {
      // Expects nginx to serve the files from an earlier --write-static run at its root; a 404
      // would show in the errors column. Without --nginx-port the row is left out.
      const std::string get = "GET /small.xml HTTP/1.1\r\n" + host;
      Row("nginx", "small XML", clients,
          msgbench::RunLoad(static_cast<uint16_t>(nginxPort), clients, durationMs, get, get), false);
    }
  }
  for (int clients : {1, 8}) {
    // RunLoad opens new connections on every call, so each run has to present the token again
    // through tileFirst.
    Row("local message server", "2 MB packed", clients,
        msgbench::RunLoad(ours, clients, durationMs, tileFirst, tileRequest), true);
    Row("plain thread-per-connection", "2 MB packed", clients,
        msgbench::RunLoad(plainPort, clients, durationMs, tileRequest, tileRequest), true);
    if (nginxPort) {
      const std::string get = "GET /tile.bin HTTP/1.1\r\n" + host;
      Row("nginx", "2 MB packed", clients,
          msgbench::RunLoad(static_cast<uint16_t>(nginxPort), clients, durationMs, get, get), true);
    }
  }
  QVServerShutdown(server);
  QVServerRelease(server);
  CFRelease(token);
  return 0;
}
