// The graphics engine choices.
#include "QVCoreGraphicsEngine.h"

#include <atomic>

namespace {

// Keeps three independent process-wide choices in atomics, so getters and setters need no lock and
// setting one engine leaves the other two alone. Every setter goes through one range check, so a
// slot only ever holds 0 to 2 and the getters can cast it back to the enum unchecked.
std::atomic<int> sQuickExportEngine{QVCoreGraphicsEngine::OpenGL};
std::atomic<int> sExportEngine{QVCoreGraphicsEngine::OpenGL};
std::atomic<int> sPresetEngine{QVCoreGraphicsEngine::OpenGL};

void storeEngine(std::atomic<int>& slot, QVCoreGraphicsEngine::Type type) {
  // A value such as 3, cast to the enum by a caller, leaves the earlier choice in place.
  if (type >= QVCoreGraphicsEngine::Vulkan && type <= QVCoreGraphicsEngine::OpenGLSpirv)
    slot.store(type);
}

}  // namespace

QVCoreGraphicsEngine::Type QVCoreGraphicsEngine::quickExportGraphicsEngine() { return Type(sQuickExportEngine.load()); }
QVCoreGraphicsEngine::Type QVCoreGraphicsEngine::exportGraphicsEngine() { return Type(sExportEngine.load()); }
QVCoreGraphicsEngine::Type QVCoreGraphicsEngine::presetProcessorGraphicsEngine() { return Type(sPresetEngine.load()); }
void QVCoreGraphicsEngine::setQuickExportGraphicsEngine(Type type) { storeEngine(sQuickExportEngine, type); }
void QVCoreGraphicsEngine::setExportGraphicsEngine(Type type) { storeEngine(sExportEngine, type); }
void QVCoreGraphicsEngine::setPresetProcessorGraphicsEngine(Type type) { storeEngine(sPresetEngine, type); }
