// The raw engine as each reader binds it: the camera raw reader sets it up once and never
// again (1026 without its files, 1058 for a function the engine lacks), the layered photo
// reader tries again after every failure, the DNG reader binds all of its functions or none;
// the engine is loaded once per process from the private library folder, never from a
// copy that others can change.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CImageFormatLumora.h"
#include "CodecLibrary.h"
#include "FreshProcess.h"
#include "LumoraBinding.h"
#include "LumoraLayeredSupport.h"
#include "LumoraTestFiles.h"

namespace {

using doctest::Scenario;
using lumoratest::ConfigFiles;
using lumoratest::Url;

// Asks for a camera by plain strings and hands back the flag and the code separately. The flag
// starts as true, so a query that fails without clearing it is seen as supported.
bool Supported(const char* make, const char* model, int* code) {
  CFStringRef a = CFStringCreateWithCString(nullptr, make, kCFStringEncodingUTF8);
  CFStringRef b = CFStringCreateWithCString(nullptr, model, kCFStringEncodingUTF8);
  bool supported = true;
  *code = CImageFormatLumora::IsCameraSupported(a, b, &supported);
  CFRelease(a);
  CFRelease(b);
  return supported;
}

// True when no folder from the root to path can be changed by group or others.
bool FoldersTrusted(std::string path) {
  // The folder itself is tested first, then each parent up to the root, so /a/b is checked as
  // /a/b, /a and /. The path must be absolute, and a folder that cannot be examined counts as
  // changeable.
  for (;;) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || (st.st_mode & (S_IWGRP | S_IWOTH))) return false;
    if (path == "/") return true;
    path = std::filesystem::path(path).parent_path().string();
  }
}

TEST(LumoraReaderSetUp, ConfigurationFilesComeFirst) {
  // The files and the loaded engine are state of the whole process, so each scenario runs in a new
  // one where no earlier test has set them.
  DOC_EXPECT_IN_NEW_PROCESS([](Scenario& s) {
    ConfigFiles files;
    int code = 0;
    s.True(!Supported("Nikon", "D70", &code), "not supported before set-up");
    s.Eq(code, 1026, "query without configuration files");
    s.Eq(CImageFormatLumora::GetQVRawVersion(), 0, "version without engine");
    // An incomplete set is refused as a whole. The files that were given are not kept either,
    // which is why InitSupport still answers 1026 below.
    s.Eq(CImageFormatLumora::SetConfigFiles(files.list.url, nullptr, files.iso.url), 1026, "no camera sizes");
    s.Eq(CImageFormatLumora::SetConfigFiles(nullptr, files.sizes.url, files.iso.url), 1026, "no camera list");
    s.Eq(CImageFormatLumora::InitSupport(), 1026, "nothing was kept");
    s.Eq(CImageFormatLumora::SetConfigFiles(files.list.url, files.sizes.url, files.iso.url), 0, "files");
    s.Eq(CImageFormatLumora::InitSupport(), 0, "set-up");
    s.Eq(CImageFormatLumora::GetQVRawVersion(), 1, "version");
    s.True(Supported("Nikon", "D70", &code), "listed camera");
    s.Eq(code, 0, "query");
  });
}

TEST(LumoraReaderSetUp, NeverRepeatedOnceTheEngineIsLoaded) {
  DOC_EXPECT_IN_NEW_PROCESS([](Scenario& s) {
    ConfigFiles files;
    Url missing(lumoratest::kData + "/no-such-list.txt");
    // Naming the files does not look at them, so a list that does not exist is accepted here and
    // fails only when the engine reads it.
    s.Eq(CImageFormatLumora::SetConfigFiles(missing.url, files.sizes.url, files.iso.url), 0, "files");
    s.Eq(CImageFormatLumora::InitSupport(), ENOENT, "the engine's own set-up fails");
    s.Eq(CImageFormatLumora::SetConfigFiles(files.list.url, files.sizes.url, files.iso.url), 0, "good files");
    // The 0 means only that nothing was left to run, not that the engine works: the good files
    // came too late, and the query below gets 1003.
    s.Eq(CImageFormatLumora::InitSupport(), 0, "not run again");
    int code = 0;
    Supported("Nikon", "D70", &code);
    s.Eq(code, 1003, "the engine was never set up");
  });
}

TEST(LumoraReaderSetUp, AMissingFunctionIsReportedOnceThen1058) {
  DOC_EXPECT_IN_NEW_PROCESS([](Scenario& s) {
    // The folder has to be set before the first load, because a loaded engine is kept for the life
    // of the process.
    setenv("QVDOC_CODEC_DIR", LUMORA_PARTIAL_DIR, 1);
    ConfigFiles files;
    CImageFormatLumora::SetConfigFiles(files.list.url, files.sizes.url, files.iso.url);
    s.Eq(CImageFormatLumora::InitSupport(), -1, "the lookup's code");
    s.Eq(CImageFormatLumora::InitSupport(), 0, "not run again");
    // Version 7, where the full engine answers 1, shows that the library from the override folder
    // is the one in use.
    s.Eq(CImageFormatLumora::GetQVRawVersion(), 7, "functions before the missing one are bound");
    // A zeroed record holds no objects. It is given up to ReleaseGPUData below and not freed here.
    auto* record = static_cast<QVLumoraData*>(calloc(1, sizeof(QVLumoraData)));
    QVLumoraData* copy = record;
    s.Eq(CImageFormatLumora::CreateCopy(record, &copy), 1058, "copy");
    s.True(copy == nullptr, "no copy");
    s.Eq(CImageFormatLumora::ReleaseGPUData(record), 0, "release is bound");
    // The odd starting value shows that the query really sets the code to 0, although the camera
    // is reported as not supported.
    int code = -5;
    s.True(!Supported("Nikon", "D70", &code), "model query answers not supported");
    s.Eq(code, 0, "model query");
    CFStringRef nikon = CFSTR("Nikon");
    _QVSize size{9, 9};
    float factor = 9;
    s.Eq(CImageFormatLumora::LookupCameraData(nikon, nikon, &size, &factor), 0, "camera data");
    s.True(size.width == 0 && size.height == 0 && factor == 0, "camera data left at zero");
  });
}

TEST(LumoraEngineLoad, ACopyOthersCanChangeIsRefusedAndTriedAgain) {
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The last case expects the engine to load, which a writable folder anywhere above the working
  // folder would prevent. The check stands outside the new process so that the test itself can be
  // skipped.
  if (!FoldersTrusted(cwd)) { GTEST_SKIP() << "the working folder can be changed by others: " << cwd; }
  DOC_EXPECT_IN_NEW_PROCESS([](Scenario& s) {
    char here[PATH_MAX];
    // mkdtemp replaces the X characters in place, so the string holds the real folder name
    // afterwards.
    std::string folder = std::string(getcwd(here, sizeof here)) + "/lumora-load-XXXXXX";
    s.True(mkdtemp(folder.data()) != nullptr, "folder");
    std::string library = folder + "/" + kCodecLumora;
    std::filesystem::copy_file(LUMORA_ENGINE_FILE, library);
    setenv("QVDOC_CODEC_DIR", folder.c_str(), 1);
    ConfigFiles files;
    CImageFormatLumora::SetConfigFiles(files.list.url, files.sizes.url, files.iso.url);
    // Each of the first three cases opens a single write permission, on the file or on its folder.
    // The accepted case must come last, since a loaded engine is not loaded again and later cases
    // would prove nothing.
    struct Case {
      const char* what;
      mode_t fileMode, folderMode;
      int code;
    } cases[] = {
        {"group-writable library", 0664, 0700, -1},
        {"library others can write", 0646, 0700, -1},
        {"group-writable folder", 0644, 0770, -1},
        {"library only its owner can change", 0644, 0700, 0},
    };
    for (const Case& c : cases) {
      // chmod sets the exact mode whatever the process's umask, which modes given at creation
      // would not.
      chmod(library.c_str(), c.fileMode);
      chmod(folder.c_str(), c.folderMode);
      // A refused library does not use up the single set-up, so the next case really tries again.
      // This differs from a library that loads but lacks a function, after which InitSupport
      // answers 0.
      s.Eq(CImageFormatLumora::InitSupport(), c.code, c.what);
    }
    s.Eq(CImageFormatLumora::GetQVRawVersion(), 1, "the engine loaded at last");
    std::filesystem::remove_all(folder);
  });
}

TEST(LumoraEngineLoad, PrivateFolderLiesBesideTheFramework) {
  std::string folder = CodecLibrary::PrivateFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(std::filesystem::path(folder).filename(), "qvdocument17");
  EXPECT_TRUE(std::filesystem::exists(folder + "/" + kCodecLumora)) << folder;
}

TEST(LumoraLayeredSetUp, EveryFailureIsTriedAgain) {
  DOC_EXPECT_IN_NEW_PROCESS([](Scenario& s) {
    ConfigFiles files;
    Url missing(lumoratest::kData + "/no-such-list.txt");
    s.Eq(LumoraLayeredSupport::InitSupport(), 1026, "no files");
    // All three files are required here too, and this time it is the ISO file that is missing.
    s.Eq(LumoraLayeredSupport::SetConfigFiles(files.list.url, files.sizes.url, nullptr), 1026, "no ISO file");
    s.Eq(LumoraLayeredSupport::InitSupport(), 1026, "nothing was kept");
    s.Eq(LumoraLayeredSupport::SetConfigFiles(missing.url, files.sizes.url, files.iso.url), 0, "files");
    s.Eq(LumoraLayeredSupport::InitSupport(), ENOENT, "the engine's set-up fails");
    // The same error a second time shows that the set-up ran again; the camera raw reader would
    // answer 0 here.
    s.Eq(LumoraLayeredSupport::InitSupport(), ENOENT, "and is tried again");
    s.True(LumoraLayeredSupport::Functions() == nullptr, "no functions after a failure");
    s.Eq(LumoraLayeredSupport::SetConfigFiles(files.list.url, files.sizes.url, files.iso.url), 0, "good files");
    s.Eq(LumoraLayeredSupport::InitSupport(), 0, "set-up");
    // The table is available only after a set-up that succeeded; the check below tests the pointer
    // before it looks at any function.
    const LumoraLayeredFunctions* functions = LumoraLayeredSupport::Functions();
    s.True(functions && functions->getVersion && functions->init && functions->decodeForGPULinearRGB &&
               functions->decodeLinearRGB && functions->fillChromaWithCFA && functions->convertCFAToChroma,
           "all six functions");
  });
}

TEST(LumoraLayeredSetUp, AnEngineLackingAFunctionIsNeverUsed) {
  DOC_EXPECT_IN_NEW_PROCESS([](Scenario& s) {
    setenv("QVDOC_CODEC_DIR", LUMORA_PARTIAL_DIR, 1);
    ConfigFiles files;
    LumoraLayeredSupport::SetConfigFiles(files.list.url, files.sizes.url, files.iso.url);
    s.Eq(LumoraLayeredSupport::InitSupport(), -1, "lookup");
    // The lookup fails again instead of answering 0, so a caller can rely on the code at each
    // attempt.
    s.Eq(LumoraLayeredSupport::InitSupport(), -1, "tried again");
    s.True(LumoraLayeredSupport::Functions() == nullptr, "not used");
  });
}

TEST(LumoraDNGBinding, BindsAllSix) {
  // No configuration files are needed, since Load only binds functions and does not set the engine
  // up.
  LumoraDNGFunctions functions;
  ASSERT_EQ(functions.Load(), 0);
  EXPECT_TRUE(functions.populateLinearImageInfo && functions.populateCameraData && functions.releaseCameraData &&
              functions.decodeForGPULinearRGB && functions.decodeLinearRGB && functions.createLinearizationTable);
}

TEST(LumoraDNGBinding, KeepsNoneWhenOneIsMissing) {
  DOC_EXPECT_IN_NEW_PROCESS([](Scenario& s) {
    setenv("QVDOC_CODEC_DIR", LUMORA_PARTIAL_DIR, 1);
    LumoraDNGFunctions partial;
    s.Eq(partial.Load(), -1, "lookup");
    // Null pointers after the failure show that functions found before the missing one were
    // dropped again, so a caller never meets a half-filled table.
    s.True(!partial.populateLinearImageInfo && !partial.decodeLinearRGB, "nothing kept");
  });
}

}  // namespace
