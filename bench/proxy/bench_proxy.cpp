// The photo library's file route timed: an application server on 127.0.0.1 and the extension's
// controller in one process; the application pulls the photo ("get_doc_file_contents") and
// pushes it back as the JPEG ("save_jpeg_data"), ROUNDS times each. Prints the median of each.
//   bench_proxy PHOTO [ROUNDS]
#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchAppServer.h"
#include "CProxyPluginAPI.h"
#include "ExtCtrlr.h"
#include "QVHttpMessage.h"
#include "QVProxyProtocol.h"
#include "QVServer.h"
#include "QVUtilsServerData.h"

using namespace benchproxy;

// Plays both ends in turn: the server listens first, the extension's session is started against
// it, and the application's calls then go out over the connection that session made.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_proxy PHOTO [ROUNDS]\n");
    return 2;
  }
  // A ROUNDS that is not a number reads as 0 and is raised to 1, so Median, which indexes its
  // vector unchecked, has at least one time.
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
  QVServerRef server = QVServerCreate();
  CFStringRef token = nullptr;
  QVUtilsCreateServerToken(&token);
  QVServerInitialize(server);
  QVServerSetToken(server, token);
  // Set before listening starts, so that even the first connection gets Handle, which records it
  // in gConnection for ListeningStream.
  QVServerSetConnectionCreateCB(server, Install, nullptr);
  if (QVServerStartListening(server, kQVServerListenLoopback, 0) != 0) return 1;
  // The port can be read back only once the server listens. The data is stored under the name that
  // Run is given below.
  QVUtilsWriteServerData2(CFSTR("Zelk Lumora"), QVServerGetListeningPort(server), token);
  QVRef<ExtCtrlr> extension(new ExtCtrlr());
  CFStringRef photo = CFStringCreateWithCString(nullptr, argv[1], kCFStringEncodingUTF8);
  const int started = extension->Run(CFSTR("Zelk Lumora"), CFSTR("bench"), photo, nullptr, false, nullptr);
  CFRelease(photo);
  if (started != 0) {
    std::fprintf(stderr, "bench_proxy: the session did not start (%d)\n", started);
    return 1;
  }
  QVRef<CProxyPluginAPI> app(new CProxyPluginAPI());
  app->SetStream(ListeningStream());
  std::vector<double> pull, push;
  CFIndex bytes = 0;
  for (int i = 0; i < rounds; ++i) {
    CFDataRef data = nullptr;
    auto t0 = std::chrono::steady_clock::now();
    if (app->GetDocContentsCopy(&data) != 0 || !data) return 1;
    // One clock reading ends the pull and starts the push, and the push sends the very data just
    // pulled.
    auto t1 = std::chrono::steady_clock::now();
    if (app->SaveJpegData(data) != 0) return 1;
    auto t2 = std::chrono::steady_clock::now();
    bytes = CFDataGetLength(data);
    CFRelease(data);
    pull.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    push.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  // The byte count is the last round's. With 9 rounds Median takes the fifth smallest time, with 4
  // the third.
  std::printf("bytes %ld get_doc_file_contents_ms %.2f save_jpeg_data_ms %.2f\n", static_cast<long>(bytes),
              Median(pull), Median(push));
  extension->Done(true);
  QVServerShutdown(server);
  QVServerRelease(server);
  QVUtilsDeleteServerData(CFSTR("Zelk Lumora"));
  CFRelease(token);
  if (gConnection) QVServerConnectionRelease(gConnection);
  return 0;
}
