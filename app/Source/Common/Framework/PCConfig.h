// The edit module's developer switches, read from the configuration group "process_module"
// whenever it changes, and the image engine's preview dump switches.
#pragma once

class QVConfig;

class PCConfig {
 public:
  PCConfig() = delete;

  static inline bool sPerformanceMarkers = false;
  static inline bool sPresetThumbnail = true;
  static inline bool sFilmstripThumbnail = true;
  static inline bool sPaneThumbnails = true;
  static inline bool sDebugUI = false;
  static inline bool sSaveToCache = true;
  static inline bool sUseSandbox = true;
  static inline bool sSaveBackup = true;

  // Registers configCB for the group and runs it once with the shared configuration.
  static void initialize();
  // Reads the switches; a key the configuration lacks leaves its switch as it is.
  static void configCB(QVConfig* config);

  static bool dumpPreviewBackendFrames();
  static void setDumpPreviewBackendFrames(bool on);
  static bool dumpPreviewOverlayFrames();
  static void setDumpPreviewOverlayFrames(bool on);
  static void setDumpOffScreenGPUFrames(bool on);
  static void setDumpCPUFrames(bool on);
};
