// Run-time binding of the codec libraries: system libraries by soname, the framework's own
// from its private library folder, each under a mutex of its own and by its retry rule; a
// test-only override folder (QVDOC_CODEC_DIR) is searched instead of the usual places.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

// Library file names: Debian sonames of the system codecs, and our own libraries.
inline constexpr const char* kCodecJpeg = "libjpeg.so.62";  // the 6.2 interface
inline constexpr const char* kCodecTiff = "libtiff.so.6";
inline constexpr const char* kCodecPng = "libpng16.so.16";
inline constexpr const char* kCodecRaw = "libraw_r.so.20";  // the thread-safe build
inline constexpr const char* kCodecExif = "libexif.so.12";
inline constexpr const char* kCodecOpenJpeg = "libopenjp2.so.7";
inline constexpr const char* kCodecHeif = "libheif.so.1";
inline constexpr const char* kCodecIptc = "libiptcdata.so.0";
inline constexpr const char* kCodecQuendra = "libquendra.so";  // private folder
inline constexpr const char* kCodecLumora = "libQVLumora.so";  // private folder

class CodecLibrary {
 public:
  // When a failed binding is tried again.
  enum class Retry {
    kUntilBound,          // every use tries again until the library and all functions are bound
    kFirstAttemptStands,  // the first attempt's outcome holds for the life of the process
    kLoadedStands         // a failed load is tried again; once loaded, the lookup's outcome holds
  };

  // fileName: a soname, or a file of the private folder when privateFolder is set.
  // functions: the names bound, in order; the table answers them by index.
  CodecLibrary(const char* fileName, bool privateFolder, Retry retry, std::vector<const char*> functions);

  // Loads the library and looks its functions up, under the library's own mutex, by its
  // retry rule: 0 when bound, else the failure (-1; logged where it is detected).
  int Bind();
  // Binds as Bind, then the first time copies the functions in the order of the names into a
  // table of `count` pointers (the caller's struct of typed function pointers, one per name).
  // 0, the failure of Bind, or -1 when count is not the number of names.
  int BindTable(void* table, size_t count);
  // The function at that index of the names, once Bind answered 0; else none.
  void* Function(size_t index) const;
  // The library once Bind answered 0; else none.
  void* Handle() const { return fBound ? fLibrary : nullptr; }
  // The library's own lock (taken for binding only).
  std::mutex& Mutex() { return fMutex; }

  // The folder "qvdocument17" beside the file that holds the framework's code, found from
  // the code's own address; empty when that file is not known by an absolute path.
  static std::string PrivateFolder();
  // The folder searched instead of the usual places when QVDOC_CODEC_DIR is set (tests
  // only); empty when it is not set.
  static std::string OverrideFolder();
  // Loads a library of the private folder (or of the override folder when set) by file
  // name, with local binding and the core's loader rule (absolute paths, nothing others
  // can change). 0, or -1 (logged) with no library.
  static int OpenPrivate(const char* fileName, void** outLibrary);
  // Loads a system library by soname with local binding: from the override folder when
  // set, else by the system's search (never the working folder). 0, or -1 (logged).
  static int OpenSystem(const char* soname, void** outLibrary);
  // 0 and the function's address, or -1 with none when the library lacks it.
  static int Lookup(void* library, CFStringRef name, void** outFunction);

 private:
  const char* fFileName;
  bool fPrivateFolder;
  Retry fRetry;
  std::vector<const char*> fNames;
  std::vector<void*> fFunctions;
  std::mutex fMutex;
  void* fLibrary = nullptr;  // kept for the process once loaded
  bool fAttempted = false;
  bool fBound = false;
  bool fTableFilled = false;
  int fOutcome = 0;  // the failure that stands, when the rule keeps one
};
