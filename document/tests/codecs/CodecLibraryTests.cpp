// Codec libraries bound at run time: the system codecs by soname, our own from the private
// folder, the override folder searched instead, each retry rule, a library lacking one
// function, and several threads binding one library at once.
#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CodecLibrary.h"

namespace {

using Retry = CodecLibrary::Retry;

// Sets QVDOC_CODEC_DIR for one scope.
struct Override {
  explicit Override(const std::string& folder) { setenv("QVDOC_CODEC_DIR", folder.c_str(), 1); }
  ~Override() { unsetenv("QVDOC_CODEC_DIR"); }
};

// An empty folder of its own below the working folder (mode 0700), removed at the end.
struct EmptyFolder {
  EmptyFolder() {
    char cwd[PATH_MAX];
    std::string pattern = std::string(getcwd(cwd, sizeof cwd)) + "/codecs-XXXXXX";
    path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~EmptyFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

TEST(CodecLibrary, EveryCodecBindsByItsName) {
  struct Case {
    const char* file;
    bool privateFolder;
    const char* function;
  } cases[] = {
      {kCodecJpeg, false, "jpeg_CreateDecompress"},   {kCodecTiff, false, "TIFFClientOpen"},
      {kCodecPng, false, "png_create_read_struct"},   {kCodecRaw, false, "libraw_open_file"},
      {kCodecExif, false, "exif_data_new_from_data"}, {kCodecIptc, false, "iptc_data_new_from_data"},
      {kCodecLumora, true, "QVLumoraInit"},
  };
  for (const Case& c : cases) {
    CodecLibrary library(c.file, c.privateFolder, Retry::kUntilBound, {c.function});
    EXPECT_EQ(library.Bind(), 0) << c.file;
    EXPECT_NE(library.Function(0), nullptr) << c.file;
    EXPECT_NE(library.Handle(), nullptr) << c.file;
    EXPECT_EQ(library.Function(1), nullptr) << "beyond the names";
  }
}

TEST(CodecLibrary, ALibraryLackingOneFunctionIsUnusable) {
  for (Retry retry : {Retry::kUntilBound, Retry::kFirstAttemptStands, Retry::kLoadedStands}) {
    CodecLibrary library(kCodecJpeg, false, retry, {"jpeg_std_error", "jpeg_no_such_function", "jpeg_set_quality"});
    EXPECT_EQ(library.Bind(), -1);
    EXPECT_EQ(library.Bind(), -1) << "and stays so";
    EXPECT_EQ(library.Function(0), nullptr) << "nothing is kept";
    EXPECT_EQ(library.Handle(), nullptr);
  }
}

TEST(CodecLibrary, RetryRulesAfterAFailedLoad) {
  EmptyFolder empty;
  ASSERT_FALSE(empty.path.empty());
  struct Case {
    Retry retry;
    int afterwards;  // once the override is gone
  } cases[] = {{Retry::kFirstAttemptStands, -1}, {Retry::kUntilBound, 0}, {Retry::kLoadedStands, 0}};
  for (const Case& c : cases) {
    CodecLibrary library(kCodecJpeg, false, c.retry, {"jpeg_std_error"});
    {
      Override override(empty.path);
      EXPECT_EQ(library.Bind(), -1) << "an empty override folder is the only place searched";
      EXPECT_EQ(library.Bind(), -1);
    }
    EXPECT_EQ(library.Bind(), c.afterwards);
  }
}

TEST(CodecLibrary, OnlyAnAbsoluteOverrideFolderIsSearched) {
  for (const char* folder : {"relative/folder", "."}) {
    Override override(folder);
    void* library = nullptr;
    EXPECT_EQ(CodecLibrary::OpenSystem(kCodecPng, &library), -1) << folder;
    EXPECT_EQ(library, nullptr);
    EXPECT_EQ(CodecLibrary::OpenPrivate(kCodecLumora, &library), -1) << folder;
  }
  void* library = nullptr;
  EXPECT_EQ(CodecLibrary::OpenSystem("../libpng16.so.16", &library), -1) << "a name is never a path";
  EXPECT_EQ(CodecLibrary::OpenPrivate("sub/libQVLumora.so", &library), -1);
}

TEST(CodecLibrary, ThreadsBindingAtOnceShareOneBinding) {
  CodecLibrary library(kCodecTiff, false, Retry::kUntilBound, {"TIFFOpen", "TIFFClose"});
  std::vector<void*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&library, &seen, i] {
      if (library.Bind() == 0) seen[i] = library.Function(1);
    });
  for (auto& t : threads) t.join();
  ASSERT_NE(seen[0], nullptr);
  for (void* function : seen) EXPECT_EQ(function, seen[0]);
}

}  // namespace
