// The filter emulator's requests on "run_photoshop_plugin": run information, the run
// document's structure, profile and pixels, the filtered pixels back, and the run's end. Only
// the emulator launched for the run in progress is answered: every request carries the run's
// token, and tile rectangles are checked against the document before any copy.
#include "PCPhotoshopPluginMgr.h"

#include <QPointer>
#include <QTimer>

#include "PCEditDocsLog.h"
#include "PCPhotoshopPlugin.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVTile.h"

namespace {

// The request parameter holding the run's token.
const CFStringRef kParamRunToken = CFSTR("run_token");

QVImageRef RunImage(PCPhotoshopPlugin* plugin) {
  QVLayerRef layer = plugin && plugin->runDoc() ? QVDocGetLayerAtIndex(plugin->runDoc(), 0) : nullptr;
  return layer ? QVLayerGetImage(layer) : nullptr;
}

int IntOf(CFDictionaryRef info, const char* key, bool* present) {
  QVQtCF::Ref<CFStringRef> name(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
  CFTypeRef value = info ? CFDictionaryGetValue(info, name.get()) : nullptr;
  int number = 0;
  if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberIntType, &number))
    *present = false;
  return number;
}

// A tile of the request that lies inside the image and has its pixel format (planes of the
// image's depth, packed), or null; code says why not.
QVTileRef TileInside(CFDictionaryRef info, QVImageRef image, bool wantPixels, int* code) {
  *code = 1005;
  if (!info || !image) return nullptr;
  bool present = true;
  const int64_t x = IntOf(info, "tile_x", &present), y = IntOf(info, "tile_y", &present);
  const int64_t width = IntOf(info, "tile_width", &present), height = IntOf(info, "tile_height", &present);
  const int depth = IntOf(info, "depth", &present), colBytes = IntOf(info, "colbytes", &present);
  if (!present) return nullptr;
  const _QVRect bounds = QVImageGetBounds(image);
  if (width <= 0 || height <= 0 || x < bounds.x || y < bounds.y || x + width > int64_t(bounds.x) + bounds.width ||
      y + height > int64_t(bounds.y) + bounds.height)
    return nullptr;
  const int planes = QVImageGetNumPlanes(image);
  if (depth != QVImageGetDepth(image) || colBytes != planes * (depth / 8)) return nullptr;
  const bool hasPixels = CFDictionaryContainsKey(info, kImageFieldRawData);
  if (hasPixels != wantPixels) return nullptr;
  QVTileRef tile = QVTileCreateWithInfo(info);
  if (!tile) return nullptr;
  QVTileSetNumPlanes(tile, planes);
  if (!wantPixels && QVTileRealloc(tile) != 0) {
    QVTileRelease(tile);
    *code = 1003;
    return nullptr;
  }
  *code = 0;
  return tile;
}

}  // namespace

int PCPhotoshopPluginMgr::handleRequest(QVHttpMessageRef request, QVHttpMessageRef response) {
  CFStringRef cmd = request ? QVHttpMessageGetParamCmd(request) : nullptr;
  if (!cmd || !response) return 0;
  using Handler = int (PCPhotoshopPluginMgr::*)(QVHttpMessageRef, QVHttpMessageRef);
  const struct {
    CFStringRef name;
    Handler handler;
  } commands[] = {
      {CFSTR("get_run_info"), &PCPhotoshopPluginMgr::handleGetRunInfo},
      {CFSTR("run_completed"), &PCPhotoshopPluginMgr::handleRunCompleted},
      {CFSTR("get_doc_info"), &PCPhotoshopPluginMgr::handleGetDocInfo},
      {CFSTR("get_image_tile"), &PCPhotoshopPluginMgr::handleGetImageTile},
      {CFSTR("get_color_profile"), &PCPhotoshopPluginMgr::handleGetColorProfile},
      {CFSTR("set_image_tile"), &PCPhotoshopPluginMgr::handleSetImageTile},
  };
  for (const auto& command : commands) {
    if (!CFEqual(cmd, command.name)) continue;
    const int err = (this->*command.handler)(request, response);
    // Without a run only the question for it is worth a line; a refused token or tile always is.
    if (err != 1006 || command.handler == &PCPhotoshopPluginMgr::handleGetRunInfo) PC_LOG_FAILURE(err);
    return err;
  }
  return 0;
}

int PCPhotoshopPluginMgr::checkRun(QVHttpMessageRef request) const {
  if (!fRunning || !fRunning->inProgress()) return 1006;
  CFStringRef token = QVHttpMessageGetParamString(request, kParamRunToken);
  if (!token || QVQtCF::toQString(token) != fRunning->runToken()) return 1001;
  return 0;
}

int PCPhotoshopPluginMgr::handleGetRunInfo(QVHttpMessageRef request, QVHttpMessageRef response) {
  if (int err = checkRun(request)) return err;
  QVQtCF::Ref<CFStringRef> path(QVQtCF::createString(fRunning->pluginPath().path()));
  QVQtCF::Ref<CFStringRef> entry(QVQtCF::createString(fRunning->displayName()));
  QVQtCF::Ref<CFStringRef> monitor(QVQtCF::createString(fRunning->monitorProfileName()));
  QVQtCF::Ref<CFStringRef> doc(QVQtCF::createString(fRunning->runDocName()));
  QVHttpMessageSetContentString(response, CFSTR("plugin_path"), path.get());
  QVHttpMessageSetContentString(response, CFSTR("plugin_entry_point"), entry.get());
  QVHttpMessageSetContentString(response, CFSTR("monitor_profile_name"), monitor.get());
  QVHttpMessageSetContentInt(response, CFSTR("host_process_pid"), QVProcessGetPID());
  QVHttpMessageSetContentString(response, CFSTR("doc_name"), doc.get());
  return 0;
}

int PCPhotoshopPluginMgr::handleRunCompleted(QVHttpMessageRef request, QVHttpMessageRef) {
  if (int err = checkRun(request)) return err;
  // A run that does not say how it went did not succeed.
  const bool said = QVHttpMessageGetParamRaw(request, CFSTR("run_result")) != nullptr;
  const int result = said ? QVHttpMessageGetParamInt(request, CFSTR("run_result")) : 1005;
  // Completed on the next turn, after the answer went out, by the run that is running then.
  const QString token = fRunning->runToken();
  QTimer::singleShot(0, [this, result, token] {
    if (fRunning && fRunning->inProgress() && fRunning->runToken() == token) fRunning->runCompleted(result);
  });
  return 0;
}

int PCPhotoshopPluginMgr::handleGetDocInfo(QVHttpMessageRef request, QVHttpMessageRef response) {
  if (int err = checkRun(request)) return err;
  QVQtCF::Ref<CFDictionaryRef> info(QVDocGetInfoCopy(fRunning->runDoc()));
  if (!info) return 1002;
  return QVHttpMessageSetContent(response, info.get());
}

int PCPhotoshopPluginMgr::handleGetColorProfile(QVHttpMessageRef request, QVHttpMessageRef response) {
  if (int err = checkRun(request)) return err;
  QVColorProfileRef profile = QVDocGetColorProfile(fRunning->runDoc());
  QVQtCF::Ref<CFMutableDictionaryRef> info(profile ? QVColorProfileGetInfoCopy(profile) : nullptr);
  if (!info) return 1002;
  return QVHttpMessageSetContent(response, info.get());
}

int PCPhotoshopPluginMgr::handleGetImageTile(QVHttpMessageRef request, QVHttpMessageRef response) {
  if (int err = checkRun(request)) return err;
  int err = 0;
  QVTileRef tile = TileInside(QVHttpMessageGetContent(request), RunImage(fRunning), false, &err);
  if (!tile) return err;
  err = QVImageGetImageTile2(RunImage(fRunning), tile, 0, -1, 0);
  if (err == 0) {
    QVQtCF::Ref<CFDictionaryRef> info(QVTileGetInfoCopy(tile));
    err = info ? QVHttpMessageSetContent(response, info.get()) : 1003;
  }
  QVTileRelease(tile);
  return err;
}

int PCPhotoshopPluginMgr::handleSetImageTile(QVHttpMessageRef request, QVHttpMessageRef) {
  if (int err = checkRun(request)) return err;
  int err = 0;
  QVTileRef tile = TileInside(QVHttpMessageGetContent(request), RunImage(fRunning), true, &err);
  if (!tile) return err;
  err = QVImageSetImageTile2(RunImage(fRunning), tile, 0, -1, 0);
  QVTileRelease(tile);
  return err;
}
