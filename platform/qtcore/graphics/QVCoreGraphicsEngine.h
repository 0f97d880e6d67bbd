// The graphics engine each kind of offscreen rendering uses (quick export, export, the preset
// browser's thumbnails): process-wide choices, OpenGL until set.
#pragma once

class QVCoreGraphicsEngine {
 public:
  enum Type { Vulkan = 0, OpenGL = 1, OpenGLSpirv = 2 };

  // Any thread.
  static Type quickExportGraphicsEngine();
  static Type exportGraphicsEngine();
  static Type presetProcessorGraphicsEngine();
  // A value outside 0 to 2 is ignored.
  static void setQuickExportGraphicsEngine(Type type);
  static void setExportGraphicsEngine(Type type);
  static void setPresetProcessorGraphicsEngine(Type type);
};
