// Archives built to make extraction write far more than they hold: entries that share
// bytes are refused at open, extraction stops at the write limit and before the disk fills,
// removing what it wrote; copies left by a killed delete are removed by the next one; and an
// archive of exactly 65,535 entries (a zip64 end record holding 0xFFFF) reads and deletes.
#include <csignal>

#include "ZipTestSupport.h"

using namespace ziptest;

namespace {

const char* kPython = "/usr/bin/python3";

// Runs a Python script with the archive path as its argument; fails the test when it fails.
void RunPython(const std::string& script, const fs::path& archive) {
  std::string out;
  ASSERT_EQ(RunProgram({kPython, "-c", script, archive.string()}, &out), 0) << out;
}

// Writes "a" and "b" (the same 100 stored bytes each) with zipfile, then patches the bytes so the
// entries share data: `shape` 0 points b's directory record at a's local header, 1 makes
// a's sizes (local and central) cover b's header and data too.
void MakeOverlapping(const fs::path& archive, int shape) {
  RunPython(
      "import struct, sys, zipfile\n"
      "p = sys.argv[1]\n"
      "with zipfile.ZipFile(p, 'w') as z:\n"
      "    z.writestr('a', b'x' * 100); z.writestr('b', b'x' * 100)\n"
      "d = bytearray(open(p, 'rb').read())\n"
      "cd = d.find(b'PK\\x01\\x02'); cd2 = d.find(b'PK\\x01\\x02', cd + 4)\n"
      "if " +
          std::to_string(shape) +
          " == 0:\n"
          "    d[cd2+42:cd2+46] = struct.pack('<I', 0)\n"
          "else:\n"
          "    n = 100 + 30 + 1 + 100\n"
          "    d[18:26] = struct.pack('<II', n, n); d[cd+20:cd+28] = struct.pack('<II', n, n)\n"
          "open(p, 'wb').write(bytes(d))\n",
      archive);
}

// One stored entry "big" holding 4 bytes while declaring `declared` bytes.
void MakeLyingSize(const fs::path& archive, uint64_t declared) {
  RunPython(
      "import struct, sys, zlib\n"
      "size = " +
          std::to_string(declared) +
          "\n"
          "data = b'data'; crc = zlib.crc32(data); name = b'big'; big = size >= 0xFFFFFFFF\n"
          "extra = struct.pack('<HHQ', 1, 8, size) if big else b''\n"
          "s32 = 0xFFFFFFFF if big else size\n"
          "local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 45, 0, 0, 0, 0, crc, 4, s32, 3, len(extra)) + name + extra\n"
          "central = struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 45, 45, 0, 0, 0, 0, crc, 4, s32, 3, len(extra),"
          " 0, 0, 0, 0, 0) + name + extra\n"
          "body = local + data\n"
          "end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 1, 1, len(central), len(body), 0)\n"
          "open(sys.argv[1], 'wb').write(body + central + end)\n",
      archive);
}

// Extracts every entry into folder: the result of each, in order.
std::vector<int> ExtractEach(QVUnzipRef unzip, const fs::path& folder) {
  std::vector<int> results;
  CFHolder<CFURLRef> url(FileURL(folder));
  for (int err = QVUnzipSetFirstFileCurrent(unzip); err == 0; err = QVUnzipSetNextFileCurrent(unzip))
    results.push_back(QVUnzipExtractCurrentFileInto(unzip, url.get()));
  return results;
}

// Owns an unzip handle open on an archive.
struct Opened {
  explicit Opened(const fs::path& archive) : url(FileURL(archive)) { result = QVUnzipOpen(unzip, url.get()); }
  ~Opened() { QVUnzipRelease(unzip); }
  QVUnzipRef unzip = QVUnzipCreate();
  CFHolder<CFURLRef> url;
  int result = 0;
};

TEST(ZipLimits, EntriesThatShareBytesAreRefusedAtOpen) {
  if (!Executable(kPython)) { FAIL() << "python3 is not installed"; }
  ScratchDir dir;
  for (int shape : {0, 1}) {
    fs::path archive = dir / ("overlap" + std::to_string(shape) + ".zip");
    MakeOverlapping(archive, shape);
    Opened opened(archive);
    EXPECT_EQ(opened.result, -1) << shape;
    EXPECT_EQ(QVUnzipSetFirstFileCurrent(opened.unzip), kQVZipParamError);
  }
  fs::path plain = dir / "plain.zip";
  RunPython(
      "import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
      "    z.writestr('a', b'x' * 100); z.writestr('b', b'y' * 100)\n",
      plain);
  Opened opened(plain);
  EXPECT_EQ(opened.result, 0);
  EXPECT_EQ(ReadAll(plain).size(), 2u);
}

TEST(ZipLimits, ExtractionStopsAtTheWriteLimitAndRemovesWhatItWrote) {
  ScratchDir dir;
  fs::path archive = dir / "many.zip";
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 16; ++i) entries.emplace_back("d/e/f" + std::to_string(i), std::string(100000, 'z'));
  MakeArchive(archive, entries);
  ASSERT_LT(fs::file_size(archive), 100000u);
  fs::create_directories(dir / "out/d");  // a folder that was there before stays
  WriteFile(dir / "out/keep.txt", "mine");

  Opened opened(archive);
  ASSERT_EQ(opened.result, 0);
  ASSERT_EQ(QVUnzipSetWriteLimit(opened.unzip, 1000000), 0);
  std::vector<int> results = ExtractEach(opened.unzip, dir / "out");
  ASSERT_EQ(results.size(), 16u);
  for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], i < 10 ? 0 : EFBIG) << i;
  EXPECT_EQ(Entries(dir / "out"), (std::vector<std::string>{"d", "keep.txt"}));
  EXPECT_EQ(Entries(dir / "out/d"), std::vector<std::string>{});

  // Reopening starts a new count; the default limit holds these few megabytes.
  Opened again(archive);
  ASSERT_EQ(QVUnzipSetWriteLimit(again.unzip, 0), 0);
  results = ExtractEach(again.unzip, dir / "out");
  EXPECT_EQ(results, std::vector<int>(16, 0));
  EXPECT_EQ(ReadFile(dir / "out/d/e/f15"), std::string(100000, 'z'));
  EXPECT_EQ(QVUnzipSetWriteLimit(nullptr, 1), 1005);
}

TEST(ZipLimits, DeclaredSizesBeyondTheLimitOrTheFreeDiskWriteNothing) {
  if (!Executable(kPython)) { FAIL() << "python3 is not installed"; }
  ScratchDir dir;
  struct Case {
    uint64_t declared, limit;
    int result;
  };
  const Case cases[] = {
      {uint64_t{2} << 30, 0, EFBIG},  // the default: 64 times a 100-byte file, at least 1 GiB
      {4, 0, 0},                      // the truth passes
  };
  for (const Case& c : cases) {
    fs::path archive = dir / "lying.zip";
    MakeLyingSize(archive, c.declared);
    Opened opened(archive);
    ASSERT_EQ(opened.result, 0);
    ASSERT_EQ(QVUnzipSetWriteLimit(opened.unzip, c.limit), 0);
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    EXPECT_EQ(ExtractEach(opened.unzip, dir / "out"), std::vector<int>{c.result}) << c.declared;
    EXPECT_EQ(Entries(dir / "out"), c.result ? std::vector<std::string>{} : std::vector<std::string>{"big"});
  }
}

TEST(ZipLimits, ExtractionStopsBeforeTheDiskFillsAndRemovesWhatItWrote) {
  const std::string tool = QVTool();
  if (tool.empty()) { GTEST_SKIP() << "qvtool is not built in this tree"; }
  if (geteuid() != 0 || !Executable("/usr/bin/unshare")) {
    GTEST_SKIP() << "a small disk needs a private mount namespace (root and unshare)";
  }
  ScratchDir dir;
  fs::path archive = dir / "fill.zip";
  MakeArchive(archive, {{"small", std::string(8 << 20, '\0')}, {"large", std::string(32 << 20, '\0')}});
  fs::create_directories(dir / "disk");
  // On a 96 MiB disk: after 8 MiB, 32 MiB more would leave less than the 64 MiB margin.
  const char* script =
      "mount -t tmpfs -o size=96m none \"$1\" || exit 77\n"
      "mkdir \"$1/out\" && \"$2\" zip extract \"$3\" \"$1/out\" 2>&1\n"
      "echo status $?; ls -A \"$1/out\"\n";
  std::string out;
  int status = RunProgram(
      {"/usr/bin/unshare", "-m", "/bin/sh", "-c", script, "sh", (dir / "disk").string(), tool, archive.string()}, &out);
  if (status == 77) { GTEST_SKIP() << "no tmpfs could be mounted: " << out; }
  EXPECT_EQ(out, "qvtool zip: failed 'large' (" + std::to_string(ENOSPC) + ")\nstatus 1\n");
}

TEST(ZipLimits, CopiesOfKilledDeletesAreRemovedByTheNextOne) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  MakeArchive(archive, {{"one", "1"}, {"two", "2"}});
  // A process that has ended: its pid names a copy that nothing will finish.
  pid_t dead = 0;
  char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
  ASSERT_EQ(posix_spawn(&dead, argv[0], nullptr, nullptr, argv, environ), 0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string stale = ".qvzip-" + std::to_string(dead) + "-a1B2c3";
  const std::string live = ".qvzip-1-a1B2c3";  // pid 1 always runs
  for (const std::string& name : {stale, live, std::string(".qvzip-a1B2c3"), std::string(".qvzip-x-a1B2c3")})
    WriteFile(dir / name, std::string(1000, 'c'));

  CUnZipArchive reader;
  CFHolder<CFStringRef> path(BaseCreateString(archive.string()));
  CFHolder<CFStringRef> gone(BaseCreateString("one"));
  ASSERT_TRUE(reader.openArchive(path.get()));
  ASSERT_EQ(reader.deleteFromArchive(gone.get()), 0);
  EXPECT_EQ(Entries(dir.Path()),
            (std::vector<std::string>{".qvzip-1-a1B2c3", ".qvzip-a1B2c3", ".qvzip-x-a1B2c3", "a.zip", "home"}));
  EXPECT_EQ(ReadAll(archive), (std::map<std::string, std::string>{{"two", "2"}}));
}

TEST(ZipLimits, ExactlyAFullSixteenBitCountOfEntriesReadsAndDeletes) {
  if (!Executable(kPython)) { FAIL() << "python3 is not installed"; }
  ScratchDir dir;
  for (int count : {65535}) {
    fs::path archive = dir / ("n" + std::to_string(count) + ".zip");
    std::string out;
    // Python's own writer and reader, on the archive in memory: file by file their seeks and
    // small writes cost more than the rest of the test.
    ASSERT_EQ(RunProgram({kPython, "-c",
                          "import io, sys, zipfile\n"
                          "b = io.BytesIO()\n"
                          "with zipfile.ZipFile(b, 'w') as z:\n"
                          "    for i in range(int(sys.argv[2])): z.writestr('f%05d' % i, str(i))\n"
                          "open(sys.argv[1], 'wb').write(b.getbuffer())\n",
                          archive.string(), std::to_string(count)},
                         &out),
              0)
        << out;
    // Walk every entry to the end of the list, then extract the last one.
    {
      Opened opened(archive);
      ASSERT_EQ(opened.result, 0);
      int seen = 0, err = QVUnzipSetFirstFileCurrent(opened.unzip);
      for (; err == 0; err = QVUnzipSetNextFileCurrent(opened.unzip)) ++seen;
      EXPECT_EQ(err, kQVZipEndOfList) << count;
      EXPECT_EQ(seen, count);
      CFHolder<CFStringRef> last(BaseCreateString("f" + std::to_string(count - 1)));
      ASSERT_EQ(QVUnzipSetFileCurrent(opened.unzip, last.get()), 0);
      CFHolder<CFURLRef> target(FileURL(dir.Path()));
      EXPECT_EQ(QVUnzipExtractCurrentFileInto(opened.unzip, target.get()), 0);
      EXPECT_EQ(ReadFile(dir / ("f" + std::to_string(count - 1))), std::to_string(count - 1));
    }
    CUnZipArchive reader;
    CFHolder<CFStringRef> path(BaseCreateString(archive.string()));
    CFHolder<CFStringRef> gone(BaseCreateString("f00000"));
    ASSERT_TRUE(reader.openArchive(path.get()));
    ASSERT_EQ(reader.deleteFromArchive(gone.get()), 0) << count;
    ASSERT_EQ(RunProgram({kPython, "-c",
                          "import io, sys, zipfile\n"
                          "z = zipfile.ZipFile(io.BytesIO(open(sys.argv[1], 'rb').read())); n = z.namelist()\n"
                          "print(z.testzip(), len(n), n[0], n[-1])\n",
                          archive.string()},
                         &out),
              0);
    EXPECT_EQ(out, "None " + std::to_string(count - 1) + " f00001 f" + std::to_string(count - 1) + "\n");
  }
}

}  // namespace
