// The edit module's developer switches.
#include "PCConfig.h"

#include <QString>

#include "HMHostConfig.h"
#include "QVConfig.h"
#include "QVLog.h"

namespace {
// This group is the one configCB is registered for, while the dump switches live in the two groups
// below and are read or written on demand, not cached in a static.
const QString kGroup = QStringLiteral("process_module");
const QString kContext = QStringLiteral("core_context");
const QString kCompiler = QStringLiteral("core_image_compiler");

// The switch's present value is also the fallback, so with sDebugUI at true and no "debugui" key
// it stays true instead of returning to its initial false.
void ReadSwitch(QVConfig* config, const char* key, bool& value) {
  value = config->valueBool(kGroup, QLatin1String(key), value);
}

// The dump key and the two tracing keys of one row, with the same value, then kept.
void WriteDump(const char* dumpKey, const char* tracingKey, bool on) {
  QVConfig* config = QVConfig::sharedInstance();
  config->setValue(kContext, QLatin1String(dumpKey), on);
  config->setValue(kCompiler, QLatin1String(tracingKey), on);
  // Shared by all rows: it holds whatever the latest setter call wrote, whichever row that was.
  config->setValue(kCompiler, QStringLiteral("graph_tracing_history"), on);
  config->save();
}
}  // namespace

void PCConfig::initialize() {
  QVConfig* config = QVConfig::sharedInstance();
  config->registerCallback(kGroup, &PCConfig::configCB);
  configCB(config);
}

void PCConfig::configCB(QVConfig* config) {
  if (!config) return;
  ReadSwitch(config, "performance_markers", sPerformanceMarkers);
  ReadSwitch(config, "preset_thumbnail", sPresetThumbnail);
  ReadSwitch(config, "filmstrip_thumbnail", sFilmstripThumbnail);
  ReadSwitch(config, "pane_thumbnails", sPaneThumbnails);
  ReadSwitch(config, "debugui", sDebugUI);
  ReadSwitch(config, "save_to_cache", sSaveToCache);
  ReadSwitch(config, "use_sandbox", sUseSandbox);
  // Must come after the read: a configured true would otherwise stand on a host without sandbox
  // support.
  if (!HMHostConfig::sharedInstance()->supportsJpegSandbox()) sUseSandbox = false;
  ReadSwitch(config, "save_backup", sSaveBackup);
  // Unlike the switches above, the fallback here is a fixed true, so a missing key turns debug
  // asserts on at every run.
  QVLogSetDebugAssert(config->valueBool(kGroup, QStringLiteral("debug_assert"), true) ? 1 : 0);
}

bool PCConfig::dumpPreviewBackendFrames() {
  return QVConfig::sharedInstance()->valueBool(kContext, QStringLiteral("dump_previewer_image_pixels_gpu"), false);
}

void PCConfig::setDumpPreviewBackendFrames(bool on) {
  WriteDump("dump_previewer_image_pixels_gpu", "graph_tracing_previewer", on);
}

bool PCConfig::dumpPreviewOverlayFrames() {
  return QVConfig::sharedInstance()->valueBool(kContext, QStringLiteral("dump_screen_image_pixels_gpu"), false);
}

void PCConfig::setDumpPreviewOverlayFrames(bool on) {
  WriteDump("dump_screen_image_pixels_gpu", "graph_tracing_screen", on);
}

// Uses the same tracing key as setDumpCPUFrames, so the later of the two calls decides its value.
void PCConfig::setDumpOffScreenGPUFrames(bool on) { WriteDump("dump_other_image_pixels_gpu", "graph_tracing_other", on); }

void PCConfig::setDumpCPUFrames(bool on) { WriteDump("dump_image_pixels_cpu", "graph_tracing_other", on); }
