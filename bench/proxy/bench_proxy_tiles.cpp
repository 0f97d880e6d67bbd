// The tile route timed: an application server on 127.0.0.1, a proxy connected to it and a fake
// host on the proxy's message link in one process. The application reads the document described
// in DOC.plist in tiles (LoadDoc) and, as the peer, the same number of bytes as one body
// ("get_doc_file_contents"), ROUNDS times each. Prints the median of each.
//   bench_proxy_tiles DOC.plist [ROUNDS]
#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CHTTPMessage.h"
#include "BenchAppServer.h"
#include "CProxyPluginAPI.h"
#include "CRemotePluginAPI.h"
#include "CRunInfo.h"
#include "QVHttpMessage.h"
#include "QVLayer.h"
#include "QVProxyProtocol.h"
#include "QVServer.h"
#include "QVStream.h"
#include "QVTile.h"
#include "QVUtilsDictionary.h"
#include "QVUtilsPlist.h"

using namespace QVProxyProtocol;

using namespace benchproxy;

namespace {

// The host: the description, its tiles (one plane per channel asked), and the whole as one body.
struct Host {
  // Borrowed by Serve and released by main after the serving thread has ended; whole is treated
  // the same way.
  CFDictionaryRef info = nullptr;
  // Null until main has counted the bytes in the tiles, so the one-body command may be sent only
  // after that.
  CFDataRef whole = nullptr;
  // Set by each begin-transaction request and used for the tiles that follow; it is 0 when the
  // request lists no channels.
  int32_t planes = 0;
  std::vector<UInt8> pixels;
  // Atomic because the serving thread counts while main resets and reads it.
  std::atomic<int64_t> tilesServed{0};
  // Runs on its own thread and answers one request at a time until a read or a send fails, which
  // is how it ends after main's Disconnect.
  void Serve(QVStreamRef stream) {
    for (;;) {
      QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMessageRequest));
      if (request->Read(stream) != 0) return;
      CFStringRef cmd = request->GetParamCmd();
      QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
      if (cmd && CFEqual(cmd, kCmdGetImageInfo)) {
        response->SetContent(info);
      } else if (cmd && CFEqual(cmd, kCmdBeginImageTransaction)) {
        auto channels = static_cast<CFArrayRef>(CFDictionaryGetValue(request->GetResponse(), kChannel));
        planes = channels ? static_cast<int32_t>(CFArrayGetCount(channels)) : 0;
      } else if (cmd && CFEqual(cmd, kCmdGetImageTile)) {
        ++tilesServed;
        CFDictionaryRef asked = request->GetResponse();
        // The tile is built only to read the width and height out of the request's dictionary.
        QVTileRef tile = QVTileCreateWithInfo(asked);
        const int32_t width = QVTileGetWidth(tile), height = QVTileGetHeight(tile);
        QVTileRelease(tile);
        // The reply starts as a copy of the request, so the keys that describe the tile go back
        // with it.
        CFMutableDictionaryRef out = CFDictionaryCreateMutableCopy(nullptr, 0, asked);
        QVUtilsCFDictionarySetValueInt(out, CFSTR("depth"), 8);
        QVUtilsCFDictionarySetValueInt(out, CFSTR("colbytes"), planes);
        // Channels are interleaved: a tile 256 wide with 3 planes has rows of 768 bytes, and at
        // 256 high it takes 196608 bytes.
        QVUtilsCFDictionarySetValueInt(out, CFSTR("rowbytes"), width * planes);
        // The host's pixels lie ready, as a host's own image does: a view of them is sent.
        const size_t size = static_cast<size_t>(width) * planes * height;
        // The buffer only grows; a smaller tile is a view of its first bytes.
        if (pixels.size() < size) pixels.assign(size, 0x80);
        // With kCFAllocatorNull the CFData never frees the memory, which stays the vector's.
        CFDataRef raw = CFDataCreateWithBytesNoCopy(nullptr, pixels.data(), static_cast<CFIndex>(size), kCFAllocatorNull);
        CFDictionarySetValue(out, kRaw, raw);
        CFRelease(raw);
        // Pixels travel packed, as a host's proxy sends them.
        response->SetContentPacked(out);
        CFRelease(out);
      } else if (cmd && CFEqual(cmd, kCmdGetDocFileContents)) {
        response->SetContentBinary(whole);
      }
      // Sent for every request, so a begin-transaction or an unknown command gets a response
      // without content.
      if (request->SendResponse(*response.get()) != 0) return;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_proxy_tiles DOC.plist [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CFDataRef plist = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size()));
  Host host;
  host.info = QVUtilsCreateDictionaryFromXMLData(nullptr, plist, 0, nullptr);
  CFRelease(plist);
  // Also the check on the input file, since opening it is not tested on its own.
  if (!host.info) return 1;

  QVServerRef server = QVServerCreate();
  CFStringRef token = CFSTR("0123456789abcdef0123456789abcdef");
  QVServerInitialize(server);
  QVServerSetToken(server, token);
  QVServerSetConnectionCreateCB(server, Install, nullptr);
  if (QVServerStartListening(server, kQVServerListenLoopback, 0) != 0) return 1;
  QVRef<CRemotePluginAPI> proxy(new CRemotePluginAPI());
  if (proxy->ConnectToServer(CFSTR("127.0.0.1"), QVServerGetListeningPort(server), token) != 0) return 1;
  QVStreamRef link = proxy->GetMsgStream();
  // A reference of main's own keeps the stream alive for the serving thread until it has been
  // joined.
  QVStreamRetain(link);
  // The host must already be answering when the application's first request for the document comes
  // through.
  std::thread serving([&host, link] { host.Serve(link); });
  CRunInfo run;
  if (proxy->RunPlugin(run) != 0) return 1;
  QVRef<CProxyPluginAPI> app(new CProxyPluginAPI());
  // ListeningStream is null until Handle has seen a request, so this comes after the proxy has
  // connected and run.
  app->SetStream(ListeningStream());
  // The bytes the tiles carry: every layer's planes.
  QVDocRef probe = nullptr;
  if (app->GetDocCopy(&probe) != 0 || !probe) return 1;
  size_t total = 0;
  for (int32_t i = 0; i < QVDocGetLayerCount(probe); ++i) {
    QVLayerRef layer = QVDocGetLayerAtIndex(probe, i);
    CFArrayRef channels = QVLayerGetChannels(layer);
    // The first channel's bounds stand for all channels of the layer; a layer without channels
    // adds nothing.
    const _QVRect bounds = channels && CFArrayGetCount(channels) > 0
                               ? QVChannelGetBounds(static_cast<QVChannelRef>(const_cast<void*>(CFArrayGetValueAtIndex(channels, 0))))
                               : _QVRect{};
    // Widened before multiplying, so large layers do not overflow int. A layer of 1000 by 800 with
    // 4 channels adds 3200000 bytes.
    total += size_t(bounds.width) * size_t(bounds.height) * size_t(channels ? CFArrayGetCount(channels) : 0);
  }
  QVDocRelease(probe);
  std::vector<UInt8> bytes(total, 0x80);
  // CFDataCreate copies, so the vector can be emptied at once and the body is held only once
  // during the timing.
  host.whole = CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
  bytes.clear();
  bytes.shrink_to_fit();

  std::vector<double> tiles, body;
  // Drops whatever was counted before the rounds, so that the figure printed covers the timed
  // loads only.
  host.tilesServed = 0;
  for (int i = 0; i < rounds; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    // The tile time includes fetching the document's description as well as loading its tiles;
    // releasing the document falls outside it.
    QVDocRef doc = nullptr;
    if (app->GetDocCopy(&doc) != 0 || !doc) return 1;
    const int loaded = app->LoadDoc(doc, nullptr, false, nullptr);
    auto t1 = std::chrono::steady_clock::now();
    QVDocRelease(doc);
    if (loaded != 0 && loaded != -1) return 1;  // -1: the host has no colour profile
    CFDataRef data = nullptr;
    auto t2 = std::chrono::steady_clock::now();
    if (app->GetDocContentsCopy(&data) != 0 || !data) return 1;
    auto t3 = std::chrono::steady_clock::now();
    CFRelease(data);
    tiles.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    body.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
  }
  // The tiles per round are a mean in whole numbers: 61 tiles over 5 rounds print as 12.
  std::printf("bytes %zu tile_route_ms %.2f one_body_ms %.2f tiles_per_round %lld\n", total, Median(tiles), Median(body),
              static_cast<long long>(host.tilesServed.load() / rounds));
  // Disconnecting comes before the join, because Serve returns only when its stream fails. The
  // link, whole and info are released after the join, as the thread uses them until then.
  proxy->Disconnect();
  serving.join();
  QVStreamRelease(link);
  CFRelease(host.whole);
  CFRelease(host.info);
  QVServerShutdown(server);
  QVServerRelease(server);
  if (gConnection) QVServerConnectionRelease(gConnection);
  return 0;
}
