// The plug-in proxy protocol between a proxy's requester and a fake application server: the
// connection pair, every command in both directions, a layered document pulled in tiles and
// pushed back, what a lying peer gets, and the run description's dictionary and proxy info file.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CHTTPMessage.h"
#include "CPluginInfo.h"
#include "CProxyPluginAPI.h"
#include "CRemotePluginAPI.h"
#include "CRunInfo.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVUtilsPlist.h"
#include "QVHttpMessage.h"
#include "QVProxyProtocol.h"
#include "QVServer.h"
#include "QVStream.h"
#include "QVTile.h"
#include "QVUtilsDictionary.h"

using namespace QVProxyProtocol;

namespace {

// The caller owns the string returned and must release it.
CFStringRef Str(const char* s) { return CFStringCreateWithCString(nullptr, s, kCFStringEncodingUTF8); }

// A null string becomes an empty one, so a getter that returned null shows up as a failed
// comparison instead of a crash. The buffer holds up to 1023 bytes of UTF-8 and its terminator,
// ample for the commands, paths and identifiers used here.
std::string Std(CFStringRef s) {
  if (!s) return {};
  char buffer[1024] = {};
  CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

// The fake application: answers the proxy's commands and records the connection that asked,
// so the test can send the application's requests over its listening link.
struct FakeApp {
  std::mutex lock;
  // Null until the first request has been handled, which is why a test must send some command
  // before it calls WaitForListeningStream.
  QVServerConnectionRef connection = nullptr;
  std::vector<std::string> commands;
  // Stored before the answer to "run_plugin" goes out, so a test can read it as soon as RunPlugin
  // has returned.
  int32_t ktzHostID = 0;

  static int Handle(QVServerConnectionRef connection, QVHttpMessageRef request, void* user) {
    auto* app = static_cast<FakeApp*>(user);
    const std::string cmd = Std(QVHttpMessageGetParamCmd(request));
    QVHttpMessageRef response = QVHttpMessageCreateResponse();
    {
      std::lock_guard<std::mutex> guard(app->lock);
      app->commands.push_back(cmd);
      // The first connection is kept and later requests do not replace it. The extra reference
      // lets the test use the connection after this callback has returned; the destructor gives it
      // back.
      if (!app->connection) {
        app->connection = connection;
        QVServerConnectionRetain(connection);
      }
    }
    if (!CFEqual(QVHttpMessageGetUri(request), kURI)) {
      QVHttpMessageSetContentInt(response, kBaseResponseResult, -1);
    } else if (cmd == "server_info") {
      QVHttpMessageSetContentInt(response, kInUse, 0);
      QVHttpMessageSetContentInt(response, kReadyToRun, 1);
      QVHttpMessageSetContentInt(response, kSupportsNonRGB, 1);
    } else if (cmd == "get_process_pid") {
      QVHttpMessageSetContentInt(response, kProcessID, 4242);
    } else if (cmd == "run_plugin") {
      // The run is rebuilt from the request's dictionary, so the host ID recorded has passed
      // through both GetInfoCopy's keys and Load.
      CRunInfo run;
      run.Load(QVHttpMessageGetContent(request));
      app->ktzHostID = static_cast<int32_t>(run.fHostID);
    } else if (cmd != "proxy_finished" && cmd != "proxy_cancel" && cmd != "apply_changes") {
      QVHttpMessageSetContentInt(response, kBaseResponseResult, -1);
    }
    // The response belongs to this handler and is released whether or not sending worked. The
    // send's code is what the server gets back.
    const int rc = QVHttpMessageSendResponse(request, response);
    QVHttpMessageRelease(response);
    return rc;
  }
  // Runs for each new connection and makes Handle its request callback. The context is the FakeApp
  // that AppServer registered, and it reaches Handle as its user pointer. The table is static, so
  // its address stays valid after this call.
  static int Install(QVServerConnectionRef connection, QVHttpMessageRef, void* context) {
    static const QVServerConnectionCallbacks callbacks{nullptr, Handle, nullptr};
    return QVServerConnectionSetCallbacks(connection, &callbacks, context);
  }
  ~FakeApp() {
    if (connection) QVServerConnectionRelease(connection);
  }
};

// A real server on the loopback with a FakeApp behind it. Declare it after that FakeApp: the
// callback context is the FakeApp's address, and locals are destroyed in reverse order, so the
// server is shut down before the FakeApp goes away.
class AppServer {
 public:
  explicit AppServer(FakeApp& app) {
    server = QVServerCreate();
    // Checks in a constructor have to be EXPECT: the ASSERT macros return from the function, which
    // a constructor does not allow.
    EXPECT_EQ(QVServerInitialize(server), 0);
    token = Str("0123456789abcdef0123456789abcdef");
    // The token and the callback are in place before listening starts, so the first connection
    // already meets both.
    QVServerSetToken(server, token);
    QVServerSetConnectionCreateCB(server, FakeApp::Install, &app);
    EXPECT_EQ(QVServerStartListening(server, kQVServerListenLoopback, 0), 0);
    // The server was started with port 0, so the port to connect to is known only now.
    port = QVServerGetListeningPort(server);
  }
  ~AppServer() {
    QVServerShutdown(server);
    QVServerRelease(server);
    QVServerSetConnectionCreateCB(nullptr, nullptr, nullptr);
    CFRelease(token);
  }
  QVServerRef server;
  CFStringRef token;
  uint16_t port = 0;
};

// The proxy's side of the message connection: answers the application's requests as the
// photo-library extension and the host proxy would, one at a time, until the link closes.
struct FakeProxy {
  // Appended by the serving thread and compared only after that thread has been joined.
  std::vector<std::string> seen;
  CFDataRef jpeg = nullptr;
  // Makes the fixed "get_image_tile" answer one row short. It has no effect once docInfo is set,
  // since AnswerHostDoc then takes that command.
  bool lyingTile = false;
  std::thread thread;

  void Serve(QVStreamRef stream) {
    // The serving thread holds the stream: the test's side may close and let go of it (a
    // disconnect) while the thread still reads, which then fails instead of reading freed memory.
    QVStreamRetain(stream);
    thread = std::thread([this, stream] {
      // Gives the stream reference back on every way out of the loop, whether reading or answering
      // failed.
      struct Held {
        QVStreamRef stream;
        ~Held() { QVStreamRelease(stream); }
      } held{stream};
      // The loop ends only when a read or a send fails. In these tests the proxy's Disconnect
      // brings that about, so it has to come before the thread is joined.
      for (;;) {
        QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMessageRequest));
        if (request->Read(stream) != 0) return;
        const std::string cmd = Std(request->GetParamCmd());
        seen.push_back(cmd);
        QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
        Answer(cmd, *request.get(), *response.get());
        if (request->SendResponse(*response.get()) != 0) return;
      }
    });
  }
  // The host document of the tile route: its description, and pixels made by Sample.
  CFDictionaryRef docInfo = nullptr;
  // Kind, layer and plane count come from the latest "begin_image_transaction" and apply to every
  // tile after it. Ending a transaction does not clear them; the next begin overwrites them.
  int32_t txKind = 0, txLayer = 0, txPlanes = 0;
  // The counts go up before the answer is sent, so a test may read them between two calls without
  // stopping the thread.
  std::map<int32_t, int> tilesSet;  // by image kind
  std::map<int32_t, int> tilesRead;
  int wrongSamples = 0;
  // A sample depends on kind, layer, position and plane, so a tile placed wrongly, swapped planes
  // or another layer's pixels show up as differences. Kind 1, layer 0, x 3, y 2, plane 1 gives 40
  // + 0 + 3 + 4 + 50 = 97. Larger sums wrap at 256: x 300, y 100 in plane 0 gives 540, stored as
  // 28.
  static uint8_t Sample(int32_t kind, int32_t layer, int32_t x, int32_t y, int32_t plane) {
    return static_cast<uint8_t>(kind * 40 + (layer & 0xFF) * 3 + x + 2 * y + 50 * plane);
  }
  // Returns false when no document is set or the command is not one of the tile route's, and
  // Answer then falls back to its fixed answers. Commands such as "run_completed" therefore work
  // with a document too.
  bool AnswerHostDoc(const std::string& cmd, CHTTPMessage& request, CHTTPMessage& response) {
    if (!docInfo) return false;
    if (cmd == "get_image_info") {
      response.SetContent(docInfo);
    } else if (cmd == "begin_image_transaction") {
      CFDictionaryRef body = request.GetResponse();
      txKind = QVUtilsCFDictionaryGetValueInt(body, kType);
      txLayer = QVUtilsCFDictionaryGetValueInt(body, kLayerID);
      auto channels = static_cast<CFArrayRef>(CFDictionaryGetValue(body, kChannel));
      // The number of channels named decides how many planes each later tile holds. Without a
      // channel list it is 0 and the tiles carry no pixels.
      txPlanes = channels ? static_cast<int32_t>(CFArrayGetCount(channels)) : 0;
    } else if (cmd == "get_image_tile") {
      ++tilesRead[txKind];
      CFDictionaryRef asked = request.GetResponse();
      QVTileRef tile = QVTileCreateWithInfo(asked);
      const int32_t x0 = QVTileGetX(tile), y0 = QVTileGetY(tile), width = QVTileGetWidth(tile), height = QVTileGetHeight(tile);
      QVTileRelease(tile);
      // The answer starts as a copy of the request, so the position and size come back as asked
      // and only the layout and the pixels are added.
      CFMutableDictionaryRef out = CFDictionaryCreateMutableCopy(nullptr, 0, asked);
      QVUtilsCFDictionarySetValueInt(out, CFSTR("depth"), 8);
      // One byte per sample, planes interleaved and rows without padding. With four planes, a tile
      // 256 wide has 4 bytes per pixel and 1024 per row, so 200 rows take 204800 bytes.
      QVUtilsCFDictionarySetValueInt(out, CFSTR("colbytes"), txPlanes);
      QVUtilsCFDictionarySetValueInt(out, CFSTR("rowbytes"), width * txPlanes);
      std::vector<UInt8> pixels(static_cast<size_t>(width * txPlanes * height));
      // Samples are computed from the tile's place in the image, x0 + x and y0 + y, so the tiles
      // joined together must equal one continuous pattern.
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
          for (int32_t p = 0; p < txPlanes; ++p)
            pixels[size_t((y * width + x) * txPlanes + p)] = Sample(txKind, txLayer, x0 + x, y0 + y, p);
      CFDataRef raw = CFDataCreate(nullptr, pixels.data(), static_cast<CFIndex>(pixels.size()));
      CFDictionarySetValue(out, kRaw, raw);
      CFRelease(raw);
      // Pixels travel packed, as a host's proxy sends them.
      response.SetContentPacked(out);
      CFRelease(out);
    } else if (cmd == "set_image_tile") {
      ++tilesSet[txKind];
      QVTileRef tile = QVTileCreateWithInfo(request.GetResponse());
      // A tile that cannot be read, or has no pixels, counts as one wrong sample, so the final
      // check for zero catches it as well.
      if (!tile || !QVTileGetData(tile)) {
        ++wrongSamples;
      } else {
        const auto* bytes = CFDataGetBytePtr(QVTileGetData(tile));
        // The sender chooses the strides, so pixels are found through the tile's own row and
        // column bytes. The plane loop also stops at colBytes, which keeps it from running into
        // the next pixel.
        const int32_t rowBytes = QVTileGetRowBytes(tile), colBytes = QVTileGetColBytes(tile);
        for (int32_t y = 0; y < QVTileGetHeight(tile); ++y)
          for (int32_t x = 0; x < QVTileGetWidth(tile); ++x)
            for (int32_t p = 0; p < txPlanes && p < colBytes; ++p)
              if (bytes[y * rowBytes + x * colBytes + p] != Sample(txKind, txLayer, QVTileGetX(tile) + x, QVTileGetY(tile) + y, p))
                ++wrongSamples;
      }
      if (tile) QVTileRelease(tile);
    } else if (cmd == "end_image_transaction" || cmd == "set_selection_path") {
    } else if (cmd == "get_color_profile") {
      // none: an empty answer
    } else {
      return false;
    }
    return true;
  }
  void Answer(const std::string& cmd, CHTTPMessage& request, CHTTPMessage& response) {
    // The host document gets the first chance, so its tiles take the place of the uniform ones
    // below.
    if (AnswerHostDoc(cmd, request, response)) return;
    if (cmd == "get_doc_file_path") {
      response.SetContentString(kDocFilePath, CFSTR("/photos/IMG_0001.jpg"));
    } else if (cmd == "get_doc_file_contents") {
      static const UInt8 bytes[] = {0xFF, 0xD8, 0xFF, 0xD9};
      CFDataRef data = CFDataCreate(nullptr, bytes, sizeof bytes);
      response.SetContentBinary(data);
      CFRelease(data);
    } else if (cmd == "save_jpeg_data") {
      // The request is released at the end of the pass through the serving loop, so the data needs
      // a reference of its own to last until the test looks at it.
      if (request.isBinaryContent() && request.GetRawContent())
        jpeg = static_cast<CFDataRef>(CFRetain(request.GetRawContent()));
      else
        response.SetContentInt(kBaseResponseResult, -1);
    } else if (cmd == "run_completed" || cmd == "proxy_finished") {
      CFDictionaryRef body = request.GetResponse();
      // "run_completed" gets its own dictionary back, which is how the test sees a changed product
      // type return. "proxy_finished" gets an answer without content.
      if (cmd == "run_completed" && body) response.SetContent(body);
    } else if (cmd == "get_image_tile") {
      CFDictionaryRef asked = request.GetResponse();
      QVTileRef tile = QVTileCreateWithInfo(asked);
      const int32_t width = QVTileGetWidth(tile), height = QVTileGetHeight(tile);
      QVTileRelease(tile);
      CFMutableDictionaryRef out = CFDictionaryCreateMutableCopy(nullptr, 0, asked);
      QVUtilsCFDictionarySetValueInt(out, CFSTR("depth"), 8);
      QVUtilsCFDictionarySetValueInt(out, CFSTR("colbytes"), 4);
      QVUtilsCFDictionarySetValueInt(out, CFSTR("rowbytes"), width * 4);
      // Only the pixel data is cut, while the sizes in the dictionary stay as asked. For 232 x 88
      // with 4 bytes per pixel, 80736 bytes arrive instead of 81664.
      std::vector<UInt8> pixels(static_cast<size_t>(width * 4 * (lyingTile ? height - 1 : height)), 0x7F);
      CFDataRef raw = CFDataCreate(nullptr, pixels.data(), static_cast<CFIndex>(pixels.size()));
      CFDictionarySetValue(out, kRaw, raw);
      CFRelease(raw);
      response.SetContent(out);
      CFRelease(out);
    } else if (cmd == "create_layer") {
      response.SetContentInt(kLayerID, 7);
    } else if (cmd == "get_color_profile") {
      // a document without a profile: an empty answer
    } else if (cmd == "set_image_tile" || cmd == "begin_image_transaction" || cmd == "end_image_transaction" ||
               cmd == "set_selection_path" || cmd == "resize_doc" || cmd == "progress") {
    } else {
      response.SetContentInt(kBaseResponseResult, -1);
    }
  }
  // The thread is joined before anything is released, because it reads docInfo and sets jpeg. The
  // join waits until the link has closed.
  ~FakeProxy() {
    if (thread.joinable()) thread.join();
    if (jpeg) CFRelease(jpeg);
    if (docInfo) CFRelease(docInfo);
  }
};

// Polls up to 2000 times with 5 ms between tries, so it gives up with null after at least 10
// seconds. The lock is held only for the look itself, which leaves Handle free to record the
// connection during the sleep. The caller does not own the stream.
QVStreamRef WaitForListeningStream(FakeApp& app) {
  for (int i = 0; i < 2000; ++i) {
    {
      std::lock_guard<std::mutex> guard(app.lock);
      if (app.connection)
        if (QVStreamRef stream = QVServerConnectionGetListeningStream(app.connection)) return stream;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return nullptr;
}

TEST(ProxyProtocol, EveryCommandTravelsBothWaysOverTheConnectionPair) {
  FakeApp app;
  AppServer server(app);
  QVRef<CRemotePluginAPI> proxy(new CRemotePluginAPI());
  // The upper-case name shows that the host is matched without regard to case; other tests pass it
  // in lower case.
  ASSERT_EQ(proxy->ConnectToServer(CFSTR("LOCALHOST"), server.port, server.token), 0);

  // Each flag starts as the opposite of what the fake application answers, so a value left unset
  // would fail the checks.
  bool inUse = true, ready = false, nonRGB = false;
  EXPECT_EQ(proxy->GetServerInfo(inUse, ready, nonRGB), 0);
  EXPECT_FALSE(inUse);
  EXPECT_TRUE(ready);
  EXPECT_TRUE(nonRGB);
  uint32_t pid = 0;
  EXPECT_EQ(proxy->GetServerPID(pid), 0);
  EXPECT_EQ(pid, 4242u);

  FakeProxy fake;
  // The fake proxy serves the message stream from here on. It has to run before the application's
  // side sends anything, since each of those calls waits for an answer.
  fake.Serve(proxy->GetMsgStream());
  CRunInfo run;
  run.fHostID = kHostApplePhotos;
  EXPECT_EQ(proxy->RunPlugin(run), 0);
  EXPECT_EQ(app.ktzHostID, static_cast<int32_t>(kHostApplePhotos));

  // The application's requests on the listening link of the same connection.
  QVRef<CProxyPluginAPI> appSide(new CProxyPluginAPI());
  // Both ends live in this process: this object writes to the server's end of the link and the
  // fake proxy answers at the other.
  appSide->SetStream(WaitForListeningStream(app));
  ASSERT_NE(appSide->GetStream(), nullptr);
  CFStringRef path = nullptr;
  EXPECT_EQ(appSide->GetDocPathCopy(&path), 0);
  EXPECT_EQ(Std(path), "/photos/IMG_0001.jpg");
  if (path) CFRelease(path);
  CFDataRef contents = nullptr;
  EXPECT_EQ(appSide->GetDocContentsCopy(&contents), 0);
  ASSERT_NE(contents, nullptr);
  EXPECT_EQ(CFDataGetLength(contents), 4);
  CFRelease(contents);

  QVTileRef ask = QVTileCreateWithParams(256, 0, 232, 88, 4, 8, false);
  QVTileRef tile = nullptr;
  EXPECT_EQ(appSide->BeginImageTransaction(kTransactionRead, kImageLayer, nullptr, 3), 0);
  EXPECT_EQ(appSide->GetImageTileCopy(ask, &tile), 0);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(QVTileGetWidth(tile), 232);
  // 232 pixels of 4 bytes make a row of 928 bytes, and 88 rows make 81664.
  EXPECT_EQ(CFDataGetLength(QVTileGetData(tile)), 232 * 4 * 88);
  EXPECT_EQ(appSide->SetImageTile(tile), 0);
  EXPECT_EQ(appSide->EndImageTransaction(), 0);
  QVTileRelease(tile);
  fake.lyingTile = true;  // one row short of what its sizes say
  EXPECT_EQ(appSide->GetImageTileCopy(ask, &tile), kQVResultBadParam);
  // The variable still held the address of the tile released above, so null here shows that a
  // failed call clears its output.
  EXPECT_EQ(tile, nullptr);
  QVTileRelease(ask);

  QVColorProfileRef profile = nullptr;
  // An answer without a profile is reported as -1, although the exchange itself worked.
  EXPECT_EQ(appSide->GetColorProfileCopy(&profile), -1);
  int32_t layerID = 0;
  EXPECT_EQ(appSide->CreateLayer(CFSTR("Sky"), layerID), 0);
  EXPECT_EQ(layerID, 7);
  EXPECT_EQ(appSide->SetSelectionPath(nullptr, 1), 0);
  EXPECT_EQ(appSide->ResizeDoc(1), 0);
  EXPECT_EQ(appSide->Progress(1, 50), 0);

  CRunInfo* back = nullptr;
  // Changed after RunPlugin was sent, so the 13 that comes back can only be from this call's own
  // dictionary.
  run.fProductType = 13;
  EXPECT_EQ(appSide->RunCompleted(run, &back), 0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->fProductType, 13);
  // The run handed back is a new object that the caller owns.
  back->Release();
  static const UInt8 jpegBytes[] = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
  CFDataRef jpeg = CFDataCreate(nullptr, jpegBytes, sizeof jpegBytes);
  EXPECT_EQ(appSide->SaveJpegData(jpeg), 0);
  CFRelease(jpeg);
  EXPECT_EQ(appSide->ProxyFinished(run), 0);

  // These three go the other way, from the proxy to the fake application, and so do not appear in
  // the list below.
  EXPECT_EQ(proxy->ProxyApplyChanges(), 0);
  EXPECT_EQ(proxy->ProxyCancel(), 0);
  EXPECT_EQ(proxy->ProxyFinished(), 0);
  // Disconnecting must come before the join: the thread is blocked in a read that ends only when
  // the link closes.
  proxy->Disconnect();  // ends the fake proxy's reads
  fake.thread.join();
  ASSERT_NE(fake.jpeg, nullptr);
  EXPECT_EQ(CFDataGetLength(fake.jpeg), static_cast<CFIndex>(sizeof jpegBytes));
  // The list must match in order and number. The second "get_image_tile" is the short one: it was
  // requested and answered, and refused only on arrival. The last entry is the application's own
  // "proxy_finished".
  const std::vector<std::string> expected{"get_doc_file_path",
                                          "get_doc_file_contents",
                                          "begin_image_transaction",
                                          "get_image_tile",
                                          "set_image_tile",
                                          "end_image_transaction",
                                          "get_image_tile",
                                          "get_color_profile",
                                          "create_layer",
                                          "set_selection_path",
                                          "resize_doc",
                                          "progress",
                                          "run_completed",
                                          "save_jpeg_data",
                                          "proxy_finished"};
  EXPECT_EQ(fake.seen, expected);
}

// The image of a layer or part read back: whether every sample is the host's.
int WrongSamples(QVImageRef image, int32_t kind, int32_t layer) {
  // A missing image and a failed read give -1 rather than a count, so neither can pass as zero
  // wrong samples.
  if (!image) return -1;
  const int32_t width = QVImageGetWidth(image), height = QVImageGetHeight(image), planes = QVImageGetNumPlanes(image);
  // One tile covers the whole image, so its coordinates are the image's own, and errors at the
  // seams between pulled tiles are compared like any other pixel.
  QVTileRef all = QVTileCreateWithParams(0, 0, width, height, planes, 8, true);
  if (QVImageGetImageTile2(image, all, 0, planes - 1, 0) != 0) {
    QVTileRelease(all);
    return -1;
  }
  const auto* bytes = static_cast<const uint8_t*>(QVTileGetDataPtr(all));
  const int32_t rowBytes = QVTileGetRowBytes(all), colBytes = QVTileGetColBytes(all);
  int wrong = 0;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      for (int32_t p = 0; p < planes; ++p)
        if (bytes[y * rowBytes + x * colBytes + p] != FakeProxy::Sample(kind, layer, x, y, p)) ++wrong;
  QVTileRelease(all);
  return wrong;
}

TEST(ProxyProtocol, AThreeLayerDocumentWithMasksAlphaAndSelectionIsPulledInTilesAndPushedBack) {
  FakeApp app;
  AppServer server(app);
  QVRef<CRemotePluginAPI> proxy(new CRemotePluginAPI());
  ASSERT_EQ(proxy->ConnectToServer(CFSTR("LOCALHOST"), server.port, server.token), 0);
  FakeProxy fake;
  // The document framework's demo: 640 x 480, three 8-bit layers with masks, alpha channels and
  // a selection; read in 256 x 200 tiles and written in 300 x 250 ones.
  const std::string source(ZELK_SOURCE_DIR "/document/tests/fuzz/demo.plist");
  std::ifstream in(source, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as empty text; the message then names the path.
  ASSERT_FALSE(text.empty()) << source;
  CFDataRef bytes = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size()));
  CFDictionaryRef demo = QVUtilsCreateDictionaryFromXMLData(nullptr, bytes, 0, nullptr);
  CFRelease(bytes);
  ASSERT_NE(demo, nullptr);
  // The parsed dictionary is copied into a mutable one so that the tile sizes can be set for this
  // test.
  CFMutableDictionaryRef info = CFDictionaryCreateMutableCopy(nullptr, 0, demo);
  CFRelease(demo);
  QVUtilsCFDictionarySetValueInt(info, CFSTR("tile_width"), 256);
  QVUtilsCFDictionarySetValueInt(info, CFSTR("tile_height"), 200);
  QVUtilsCFDictionarySetValueInt(info, CFSTR("out_tile_width"), 300);
  QVUtilsCFDictionarySetValueInt(info, CFSTR("out_tile_height"), 250);
  // Ownership passes to the fake proxy, whose destructor releases the dictionary. It is set before
  // Serve because the serving thread reads it.
  fake.docInfo = info;
  fake.Serve(proxy->GetMsgStream());
  CRunInfo run;
  ASSERT_EQ(proxy->RunPlugin(run), 0);
  QVRef<CProxyPluginAPI> appSide(new CProxyPluginAPI());
  appSide->SetStream(WaitForListeningStream(app));
  ASSERT_NE(appSide->GetStream(), nullptr);

  QVDocRef doc = nullptr;
  // This brings only the description; the pixels arrive with LoadDoc below.
  ASSERT_EQ(appSide->GetDocCopy(&doc), 0);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(QVDocGetLayerCount(doc), 3);
  // No colour profile from the host: -1, once every pixel is in.
  EXPECT_EQ(appSide->LoadDoc(doc, nullptr, false, nullptr), -1);
  int layersPulled = 0, masksPulled = 0;
  for (int32_t i = 0; i < QVDocGetLayerCount(doc); ++i) {
    QVLayerRef layer = QVDocGetLayerAtIndex(doc, i);
    const int32_t id = QVLayerGetID(layer);
    if (QVLayerGetImage(layer)) {
      EXPECT_EQ(WrongSamples(QVLayerGetImage(layer), kImageLayer, id), 0) << "layer " << i;
      ++layersPulled;
    }
    if (QVMaskRef mask = QVLayerGetLayerMask(layer)) {
      EXPECT_EQ(WrongSamples(QVMaskGetImage(mask), kImageMask, id), 0) << "mask " << i;
      ++masksPulled;
    }
  }
  EXPECT_EQ(layersPulled, 3);
  EXPECT_GE(masksPulled, 1);
  ASSERT_NE(QVDocGetAlphaGroup(doc), nullptr);
  // Alpha channels and the selection belong to no layer, so their samples are expected with layer
  // 0.
  EXPECT_EQ(WrongSamples(QVAlphaGetImage(QVDocGetAlphaGroup(doc)), kImageAlpha, 0), 0);
  ASSERT_NE(QVDocGetSelection(doc), nullptr);
  EXPECT_EQ(WrongSamples(QVSelectionGetImage(QVDocGetSelection(doc)), kImageSelection, 0), 0);
  // In 256 x 200 tiles, the last of a band and the last band cut at the image's edge: the 64 x 64
  // layer one tile, the 320 x 240 one and its mask two bands of two, the 640 x 480 layer and the
  // alpha channels three bands of three, the 200 x 100 selection one.
  EXPECT_EQ(fake.tilesRead[kImageLayer], 1 + 4 + 9);
  // 320 pixels need two tiles of 256 and 240 rows need two bands of 200, hence 2 x 2.
  EXPECT_EQ(fake.tilesRead[kImageMask], 4);
  EXPECT_EQ(fake.tilesRead[kImageAlpha], 9);
  EXPECT_EQ(fake.tilesRead[kImageSelection], 1);
  // 14 layer tiles, 9 alpha tiles and 1 selection tile make 24. The 4 mask tiles are not part of
  // this count.
  EXPECT_EQ(CProxyPluginAPI::DocTileCount(doc), 14 + 9 + 1);

  // The target layer (320 x 240) edited: it goes back with its mask in 300 x 250 tiles, one band
  // of two each, every sample as it came; nothing else is written.
  QVLayerRef target = QVDocGetTargetLayer(doc);
  ASSERT_NE(target, nullptr);
  // All layers are marked unchanged before the target is marked, so what SaveDoc writes can be
  // traced to this one layer.
  for (int32_t i = 0; i < QVDocGetLayerCount(doc); ++i) QVLayerSetDirty(QVDocGetLayerAtIndex(doc, i), false);
  QVLayerSetDirty(target, true);
  // Written to the host's layer under the id it was read by.
  const int32_t id = QVLayerGetID(target);
  EXPECT_EQ(appSide->SaveDoc(doc, id, id, -1, false), 0);
  EXPECT_EQ(QVImageGetWidth(QVLayerGetImage(target)), 320);
  // 320 pixels need two tiles of 300, and 240 rows fit into one band of 250.
  EXPECT_EQ(fake.tilesSet[kImageLayer], 2);
  EXPECT_EQ(fake.tilesSet[kImageMask], 2);
  // The two lookups above may add entries, but only for their own kinds. A size of 2 therefore
  // shows that no alpha channel or selection was written.
  EXPECT_EQ(fake.tilesSet.size(), 2u);
  EXPECT_EQ(fake.wrongSamples, 0);
  // The document's option chooses the sample conversion both ways.
  const struct {
    QVDocOption option;
    uint32_t load, save;
  } conversions[] = {{1, 1, 2}, {2, 32, 16}, {3, 0, 0}, {0, 0, 0}};
  for (const auto& c : conversions) {
    QVDocSetOptions(doc, c.option);
    // False asks for the load direction and true for the save direction. Option 1, for instance,
    // gives 1 on load and 2 on save, while options 0 and 3 give no flags either way.
    EXPECT_EQ(CProxyPluginAPI::GetConversionFlagsForDoc(doc, false), c.load) << int(c.option);
    EXPECT_EQ(CProxyPluginAPI::GetConversionFlagsForDoc(doc, true), c.save) << int(c.option);
  }
  QVDocRelease(doc);

  // 8-bit host data in a 16-bit document (option 2): each sample stored times 257.
  QVDocRef wide = nullptr;
  ASSERT_EQ(appSide->GetDocCopy(&wide), 0);
  // The option has to be set before LoadDoc, which converts the samples as they arrive.
  QVDocSetOptions(wide, 2);
  EXPECT_EQ(appSide->LoadDoc(wide, nullptr, false, nullptr), -1);
  QVLayerRef first = QVDocGetLayerAtIndex(wide, 0);
  QVImageRef image = QVLayerGetImage(first);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(QVImageGetDepth(image), 16);
  QVTileRef probe = QVTileCreateWithParams(0, 0, 8, 1, QVImageGetNumPlanes(image), 16, true);
  ASSERT_EQ(QVImageGetImageTile2(image, probe, 0, QVImageGetNumPlanes(image) - 1, 0), 0);
  const auto* wideSamples = static_cast<const uint16_t*>(QVTileGetDataPtr(probe));
  // Column bytes count bytes while the pointer steps in 16-bit samples, so halving them gives the
  // distance from one pixel to the next.
  const int32_t stride = QVTileGetColBytes(probe) / 2;
  // Multiplying by 257 puts the byte into both halves of the 16-bit sample, so 0 stays 0, 97
  // becomes 24929 and 255 becomes 65535. The first plane of the first eight pixels is checked.
  for (int32_t x = 0; x < 8; ++x)
    EXPECT_EQ(wideSamples[x * stride], FakeProxy::Sample(kImageLayer, QVLayerGetID(first), x, 0, 0) * 257) << x;
  QVTileRelease(probe);
  QVDocRelease(wide);

  proxy->Disconnect();
  fake.thread.join();
}

TEST(ProxyProtocol, TheProxyAnswersUnknownCommandsWithMinusOne) {
  FakeApp app;
  AppServer server(app);
  QVRef<CRemotePluginAPI> proxy(new CRemotePluginAPI());
  ASSERT_EQ(proxy->ConnectToServer(CFSTR("localhost"), server.port, server.token), 0);
  FakeProxy fake;
  fake.Serve(proxy->GetMsgStream());
  uint32_t pid = 0;
  // Any command would do here: it makes the fake application record the connection that
  // WaitForListeningStream looks for.
  ASSERT_EQ(proxy->GetServerPID(pid), 0);
  QVStreamRef link = WaitForListeningStream(app);
  ASSERT_NE(link, nullptr);
  // The message is written straight to the link, and the -1 expected below comes from the last
  // branch of the fake proxy's Answer.
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, kURI, kCmdCreateImage));
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  ASSERT_EQ(request->Write(link), 0);
  ASSERT_EQ(response->Read(link), 0);
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(response->GetResponse(), kBaseResponseResult), -1);
  // A JPEG that was never sent is refused by the extension's side with -1.
  QVRef<CProxyPluginAPI> appSide(new CProxyPluginAPI());
  appSide->SetStream(link);
  CFDataRef empty = CFDataCreate(nullptr, nullptr, 0);
  EXPECT_EQ(appSide->SaveJpegData(empty), kQVResultBadParam);
  CFRelease(empty);
  proxy->Disconnect();
}

TEST(ProxyProtocol, ConnectionsAreRefusedWithoutTheTokenOrOffTheLoopback) {
  FakeApp app;
  AppServer server(app);
  QVRef<CRemotePluginAPI> proxy(new CRemotePluginAPI());
  EXPECT_NE(proxy->ConnectToServer(CFSTR("localhost"), server.port, nullptr), 0);
  // A refused connection leaves no connection ID behind.
  EXPECT_EQ(proxy->GetConnectionID(), nullptr);
  EXPECT_EQ(proxy->ConnectToServer(CFSTR("example.org"), server.port, server.token), kQVResultBadParam);
  // The same object connects after two refusals, so a failed attempt does not spoil it for the
  // next.
  EXPECT_EQ(proxy->ConnectToServer(CFSTR("localhost"), server.port, server.token), 0);
}

// A server that answers every request with an empty body, as no server of this system does.
class SilentBodyServer {
 public:
  SilentBodyServer() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port stays 0 in the zeroed address, so the system picks a free one. It is read back with
    // getsockname, in network byte order.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns, even if accept has not been reached yet.
    listen(fd, 1);
    thread = std::thread([this] {
      const int client = accept(fd, nullptr, nullptr);
      std::string seen;
      char buffer[4096];
      // The request may arrive in several pieces, so the blank line that ends its headers is
      // looked for in everything read so far. A closed or failed connection ends the wait too.
      while (seen.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<size_t>(n));
      }
      const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
      // The size is reduced by one to leave out the string's terminating zero byte.
      if (write(client, answer, sizeof answer - 1) < 0) return;
      close(client);
    });
  }
  ~SilentBodyServer() {
    // The thread waits in accept until a client comes, so a test must connect once or this join
    // does not return. The listening socket is closed only after the thread is done with it.
    thread.join();
    close(fd);
  }
  int fd;
  uint16_t port = 0;
  std::thread thread;
};

TEST(ProxyProtocol, ServerInfoWithoutABodyIsMinusOneAndNotInUse) {
  SilentBodyServer silent;
  QVRef<CRemotePluginAPI> proxy(new CRemotePluginAPI());
  QVStreamRef stream = nullptr;
  // ConnectToServer is bypassed, since this server takes a single connection and answers a single
  // request on it.
  ASSERT_EQ(CBaseServerAPI::CreateLoopbackStream(silent.port, &stream), 0);
  proxy->SetCmdStream(stream);
  // The stream is used again below through GetCmdStream, so the proxy has to hold its own
  // reference by now.
  QVStreamRelease(stream);
  ASSERT_EQ(QVStreamOpen(proxy->GetCmdStream()), 0);
  bool inUse = true, ready = true, nonRGB = true;
  EXPECT_EQ(proxy->GetServerInfo(inUse, ready, nonRGB), -1);
  // It started as true, so false shows that the call resets it even when the answer says nothing.
  EXPECT_FALSE(inUse);
}

TEST(RunInfo, AFreshRunRoundTripsWithItsDefaults) {
  CRunInfo run;
  CFDictionaryRef info = run.GetInfoCopy();
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(info, CFSTR("plugin_display_options")), 1);
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(info, CFSTR("save_doc")), 1);
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(info, CFSTR("host_supports_resize")), 1);
  // The default preset type of -1 is left out of the dictionary instead of being written.
  EXPECT_FALSE(CFDictionaryContainsKey(info, CFSTR("preset_type")));
  CFTypeRef plugins = CFDictionaryGetValue(info, CFSTR("plugins"));
  // A run without plug-ins still writes the key, with an empty array.
  ASSERT_NE(plugins, nullptr);
  EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(plugins)), 0);
  CFRelease(info);

  CRunInfo full;
  // With a null path nothing is resolved in a bundle, so the test needs no plug-in on disk.
  full.AddPlugin(nullptr, CFSTR("com.tesquali.emptyplugin"), CPluginInfo::kAutomation);
  full.AddPlugin(nullptr, CFSTR("second"), CPluginInfo::kFilter);
  static const UInt8 params[] = {'c', 'o', 'm', 'b'};
  CFDataRef data = CFDataCreate(nullptr, params, sizeof params);
  full.SetScriptingParams(data);
  CFRelease(data);
  full.SetKTZPluginID(CFSTR("com.tesquali.ktz.zandrelplugin"));
  full.SetPresetPath(CFSTR("/presets/a.preset"));
  full.fPresetType = 2;
  full.fHostID = kHostApplePhotos;
  full.fSmartObject = true;
  // The default is 1, so a 0 that got lost on the way would show; the negative result below
  // likewise tests the sign.
  full.fHostSupportsResize = 0;
  full.fResult = -128;
  info = full.GetInfoCopy();
  CRunInfo back;
  back.Load(info);
  back.Load(info);  // a second load appends the plug-ins again
  // Released before the checks, so the strings and data that back returns must be held by its own
  // references.
  CFRelease(info);
  // Two plug-ins loaded twice make four. The other values are replaced, and the first plug-in is
  // still that of the first load.
  EXPECT_EQ(back.GetPluginCount(), 4);
  EXPECT_TRUE(back.IsAutomation());
  EXPECT_EQ(Std(back.GetPluginToRun()->GetUniqueID()), "com.tesquali.emptyplugin");
  EXPECT_EQ(CFDataGetLength(back.GetScriptingParams()), 4);
  EXPECT_EQ(Std(back.GetKTZPluginID()), "com.tesquali.ktz.zandrelplugin");
  EXPECT_EQ(Std(back.GetPresetPath()), "/presets/a.preset");
  EXPECT_EQ(back.fPresetType, 2);
  EXPECT_EQ(back.fHostID, kHostApplePhotos);
  EXPECT_TRUE(back.fSmartObject);
  EXPECT_EQ(back.fHostSupportsResize, 0);
  EXPECT_EQ(back.fResult, -128);
}

TEST(RunInfo, ProductNamesByType) {
  struct Case {
    int32_t type;
    const char* name;
  } const cases[] = {{0, "Unknown"}, {1, "Quillet"}, {2, "Ferrolin"}, {3, "Test Plugin"}, {99, "Unknown"}};
  for (const Case& c : cases) {
    CRunInfo run;
    run.fProductType = c.type;
    EXPECT_EQ(Std(run.GetProductName()), c.name) << c.type;
  }
  CRunInfo sky;
  sky.fProductType = 13;
  // The name below is looked up through this product, so a null one must stop the test here.
  ASSERT_NE(sky.GetProduct(), nullptr);
  EXPECT_EQ(Std(sky.GetProductName()), Std(QVProductGetDisplayName(sky.GetProduct())));
}

TEST(RunInfo, TheProxyInfoFileSetsWhatItNames) {
  const char xml[] =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
      "<key>appdata_folder_name</key><string>Zelk Corvane</string>"
      "<key>host_key</key><string>Vintrel</string>"
      "<key>smartfilterid_key</key><string>com.tesquali.sf</string>"
      "</dict></plist>";
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(xml), static_cast<CFIndex>(strlen(xml)));
  CRunInfo run;
  run.SetKTZPluginID(CFSTR("set.by.the.entry.point"));
  run.LoadAppInfoFromData(data);
  // The file's "appdata_folder_name" sets the user's folder name, not the value behind
  // GetAppDataFolderName.
  EXPECT_EQ(Std(run.GetUserAppDataFolderName()), "Zelk Corvane");
  EXPECT_EQ(Std(run.GetHostKey()), "Vintrel");
  EXPECT_EQ(Std(run.GetSmartFilterID()), "com.tesquali.sf");
  // The file does not name this ID, so the value set before loading must survive.
  EXPECT_EQ(Std(run.GetKTZPluginID()), "set.by.the.entry.point");
  CFRelease(data);
  // Eleven bytes are the text without its terminating zero. They do not parse as a property list,
  // so the run must keep its null host key.
  CFDataRef garbage = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("not a plist"), 11);
  CRunInfo untouched;
  untouched.LoadAppInfoFromData(garbage);
  EXPECT_EQ(untouched.GetHostKey(), nullptr);
  CFRelease(garbage);
}

}  // namespace
