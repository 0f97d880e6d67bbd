// The document library loaded and its calls bound at the catalogue's first call into it.
#include "QVCatalogDocumentLibrary.h"

#include <dlfcn.h>

#include <CoreFoundation/CoreFoundation.h>

#include <QByteArray>
#include <QFile>

#include <atomic>
#include <mutex>

#include "QVLog.h"

namespace QVCatalogDocumentLibrary {

namespace {

struct DocumentLibrary {
  std::once_flag once;
  QVCatalogDocumentCalls calls;  // written once, before bound
  // The calls once bound: read without the lock (every file a scan looks at asks for them).
  std::atomic<const QVCatalogDocumentCalls*> bound{nullptr};
  std::mutex lock;       // orders the raw files' hand-over with the binding
  QStringList rawFiles;  // under lock: handed over when the library is loaded
};

DocumentLibrary& TheDocumentLibrary() {
  static DocumentLibrary library;
  return library;
}

// Hands the raw engine's three files to the library: its result.
int DocumentApplyRawFiles(const QVCatalogDocumentCalls& calls, const QStringList& files) {
  if (files.size() != 3) return 0;
  CFURLRef urls[3] = {};
  for (int i = 0; i < 3; ++i) {
    const QByteArray path = QFile::encodeName(files[i]);
    urls[i] = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.constData()),
                                                      CFIndex(path.size()), false);
  }
  const int rc = calls.QVImageFormatSetRawConfigFiles(urls[0], urls[1], urls[2]);
  for (CFURLRef url : urls)
    if (url) CFRelease(url);
  return rc;
}

void DocumentBind(DocumentLibrary& library) {
  // Already in the process when a program links it; found by the caller's library path otherwise.
  void* handle = ::dlopen("libQVDocument17.so", RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    QVLogUTF8("The document library cannot be loaded: %s\n", ::dlerror());
    return;
  }
  QVCatalogDocumentCalls calls;
  const char* missing = nullptr;
#define QV_CATALOG_DOCUMENT_BIND(name)                                      \
  calls.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
  if (!calls.name && !missing) missing = #name;
  QV_CATALOG_DOCUMENT_CALLS(QV_CATALOG_DOCUMENT_BIND)
#undef QV_CATALOG_DOCUMENT_BIND
  if (missing) {
    QVLogUTF8("The document library lacks %s\n", missing);
    return;
  }
  std::lock_guard<std::mutex> hold(library.lock);
  library.calls = calls;
  library.bound.store(&library.calls, std::memory_order_release);
  if (!library.rawFiles.isEmpty() && DocumentApplyRawFiles(calls, library.rawFiles) != 0)
    QVLogUTF8("The raw engine's camera descriptions in %s cannot be used\n",
              QFile::encodeName(library.rawFiles.value(0)).constData());
}

}  // namespace

const QVCatalogDocumentCalls* calls() {
  DocumentLibrary& library = TheDocumentLibrary();
  std::call_once(library.once, [&library] { DocumentBind(library); });
  return library.bound.load(std::memory_order_acquire);
}

int setRawConfigFiles(const QStringList& files) {
  DocumentLibrary& library = TheDocumentLibrary();
  std::lock_guard<std::mutex> hold(library.lock);
  library.rawFiles = files;
  const QVCatalogDocumentCalls* calls = library.bound.load(std::memory_order_acquire);
  return calls ? DocumentApplyRawFiles(*calls, files) : 0;
}

}  // namespace QVCatalogDocumentLibrary
