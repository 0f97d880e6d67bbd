// The exported DNG functions: each passes its call to the DNG module, which is loaded from this
// library's own folder the first time one of them runs. Without the module every function
// answers 1026 (or none).
#include <dlfcn.h>

#include <mutex>
#include <string>

#include "DngModule.h"
#include "QVXMP.h"

namespace {
// Every exported function fetches one table of function pointers through Module() and, when there
// is one, calls the matching entry with its arguments unchanged and hands back the result. The
// cached table pointer is the only state kept here. No argument, handle or record is checked or
// altered on the way through.
constexpr int kNoModule = 1026;

// The static is initialised once, with concurrent first callers waiting for it. A failed load is
// cached too: null stays for the rest of the process. The library is never closed, because the
// table's pointers lead into it.
const QVDNGModuleTable* Module() {
  static const QVDNGModuleTable* table = []() -> const QVDNGModuleTable* {
    Dl_info info{};
    // Looking up this function's own address yields the path of the binary that contains it. A
    // path that is not absolute is refused, as it would depend on the current directory.
    if (!dladdr(reinterpret_cast<void*>(&Module), &info) || !info.dli_fname || info.dli_fname[0] != '/') return nullptr;
    std::string path = info.dli_fname;
    // The slash is kept: "/a/b/lib" becomes "/a/b/" plus the module's file name.
    path = path.substr(0, path.find_last_of('/') + 1) + kQVDNGModuleFile;
    // RTLD_NOW makes an unresolved symbol fail here instead of in a later call.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    auto get = reinterpret_cast<decltype(&QVDNGModuleFunctions)>(dlsym(library, kQVDNGModuleSymbol));
    return get ? get() : nullptr;
  }();
  return table;
}
}  // namespace

extern "C" {

int QVDNGInit(void) {
  const QVDNGModuleTable* m = Module();
  return m ? m->init() : kNoModule;
}

int QVDNGMergeSidecar(CFURLRef file, CFDataRef xmp) {
  const QVDNGModuleTable* m = Module();
  return m ? m->mergeSidecar(file, xmp) : kNoModule;
}

QVDNGRef QVDNGOpen(QVStreamRef stream) {
  const QVDNGModuleTable* m = Module();
  return m ? m->open(stream) : nullptr;
}

int QVDNGRead2(QVDNGRef dng, int32_t flags, int32_t threadCount, QVProgressRef progress) {
  const QVDNGModuleTable* m = Module();
  return m ? m->read2(dng, flags, threadCount, progress) : kNoModule;
}

int QVDNGSave2(QVDNGRef dng, const _QVDNGMetaData* record, QVProgressRef progress) {
  const QVDNGModuleTable* m = Module();
  return m ? m->save2(dng, record, progress) : kNoModule;
}

int QVDNGSetImage(QVDNGRef dng, QVImageRef image, QVLinearImageInfoRef info) {
  const QVDNGModuleTable* m = Module();
  return m ? m->setImage(dng, image, info) : kNoModule;
}

QVDNGRef QVDNGRetain(QVDNGRef dng) {
  const QVDNGModuleTable* m = Module();
  // Without a table the same handle comes back with no reference added.
  return m ? m->retain(dng) : dng;
}

void QVDNGRelease(QVDNGRef dng) {
  if (const QVDNGModuleTable* m = Module()) m->release(dng);
}

int QVDNGGetDimensions(QVDNGRef dng, _QVRect* outBounds) {
  const QVDNGModuleTable* m = Module();
  return m ? m->getDimensions(dng, outBounds) : kNoModule;
}

int QVDNGGetPlanes(QVDNGRef dng, int32_t depth) {
  const QVDNGModuleTable* m = Module();
  // The result is a plane count, so an error code would be mistaken for one.
  return m ? m->getPlanes(dng, depth) : 0;
}

int QVDNGGetMetadata(QVDNGRef dng, _QVDNGMetaData* record) {
  const QVDNGModuleTable* m = Module();
  return m ? m->getMetadata(dng, record) : kNoModule;
}

int QVDNGMetadataRelease(_QVDNGMetaData* record) {
  const QVDNGModuleTable* m = Module();
  return m ? m->metadataRelease(record) : kNoModule;
}

int QVDNGMakeThumbnail(QVDNGRef dng, QVImageRef* outImage) {
  const QVDNGModuleTable* m = Module();
  return m ? m->makeThumbnail(dng, outImage) : kNoModule;
}

int QVDNGCreateComposite(QVDNGRef dng, int32_t depth, bool addAlpha, QVImageRef* outImage) {
  const QVDNGModuleTable* m = Module();
  return m ? m->createComposite(dng, depth, addAlpha, outImage) : kNoModule;
}

int QVDNGCreateLinearRGB(QVDNGRef dng, int32_t depth, bool addAlpha, QVImageRef* outImage) {
  const QVDNGModuleTable* m = Module();
  return m ? m->createLinearRGB(dng, depth, addAlpha, outImage) : kNoModule;
}

}  // extern "C"
