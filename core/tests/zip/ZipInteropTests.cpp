// Cross-checks with zip tools no one here wrote: archives written here pass Info-ZIP's
// unzip -t and Python's zipfile with their names intact; archives made by Info-ZIP's
// zip extract byte for byte; qvtool zip drives the same code from the command line.
#include <climits>

#include "ZipTestSupport.h"

using namespace ziptest;

namespace {

const char* kUnzip = "/usr/bin/unzip";
const char* kZip = "/usr/bin/zip";
const char* kPython = "/usr/bin/python3";
const std::string kNonAscii = "r\xC3\xA9sum\xC3\xA9 \xE5\x86\x99\xE7\x9C\x9F.txt";  // "résumé 写真.txt"

// A linear congruential generator modulo 2^32, so the same size and seed give the same bytes and a
// test can compute them again for comparison. The output hardly compresses, unlike the runs of one
// letter used elsewhere.
std::string Binary(size_t size, unsigned seed) {
  std::string s(size, '\0');
  uint32_t x = seed;
  for (auto& c : s) {
    x = x * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after short periods.
    // Seed 1 gives 0x3C as its first byte.
    c = static_cast<char>(x >> 24);
  }
  return s;
}

// Python's view of an archive: testzip's verdict, then one "name\tsize" per entry.
std::string PythonReport(const fs::path& archive) {
  std::string out;
  // testzip prints None when every checksum holds, or else the first bad name. The sizes are the
  // lengths of the data really read, not the declared ones. The verdict is flushed because the
  // entry lines go past print's text layer straight to the byte buffer and could otherwise come
  // out first; written as UTF-8 bytes, they do not depend on the locale.
  int status =
      RunProgram({kPython, "-c",
                  "import sys, zipfile\n"
                  "z = zipfile.ZipFile(sys.argv[1])\n"
                  "print('testzip', z.testzip(), flush=True)\n"
                  "for i in z.infolist():\n"
                  "    sys.stdout.buffer.write((i.filename + '\\t' + str(len(z.read(i))) + '\\n').encode('utf-8'))\n",
                  archive.string()},
                 &out);
  // The fallback text matches no expected report, so a crash of the script shows up as a failed
  // comparison.
  return status == 0 ? out : "python failed";
}

}  // namespace

TEST(ZipInterop, ArchivesWrittenHerePassUnzipAndPython) {
  ScratchDir dir;
  fs::path archive = dir / "out.zip";
  std::string photo = Binary(200000, 7);
  // The four entries cover a folder, a short text, a name outside ASCII and data that deflate can
  // barely shrink.
  MakeArchive(archive, {{"docs/", ""}, {"docs/readme.txt", "read me\n"}, {kNonAscii, "accents"}, {"img.raw", photo}});

  if (Executable(kUnzip)) {
    std::string out;
    EXPECT_EQ(RunProgram({kUnzip, "-t", archive.string()}, &out), 0) << out;
    // The message is checked as well as the exit code, so the test also needs unzip to say that it
    // found the archive intact.
    EXPECT_NE(out.find("No errors detected"), std::string::npos) << out;
    EXPECT_EQ(RunProgram({kUnzip, "-qq", archive.string(), "-d", (dir / "unzipped").string()}), 0);
    EXPECT_EQ(ReadFile(dir / "unzipped" / kNonAscii), "accents") << "unzip keeps the UTF-8 name";
    EXPECT_EQ(ReadFile(dir / "unzipped/img.raw"), photo);
  } else {
    // A missing tool counts as a failure and not as a pass, but it does not end the test, so the
    // Python check still runs.
    ADD_FAILURE() << "unzip missing: cross-check not run";
  }
  if (Executable(kPython)) {
    // The sizes follow from the fixture: 0 for the folder, 8 for "read me" with its newline, 7 for
    // "accents". The order is the order of writing.
    EXPECT_EQ(PythonReport(archive),
              "testzip None\ndocs/\t0\ndocs/readme.txt\t8\n" + kNonAscii + "\t7\nimg.raw\t200000\n");
  } else {
    ADD_FAILURE() << "python3 missing: cross-check not run";
  }
}

// Info-ZIP's zip writes extra fields, stored entries (-n) and, when it writes to a
// pipe, data descriptors; each archive extracts byte for byte, and after removing an
// entry the rest still passes unzip -t and extracts unchanged with unzip.
TEST(ZipInterop, ArchivesMadeByZipExtractByteForByteAndSurviveDeletion) {
  // Nothing below can run without both programs, so this ends the test at once.
  if (!Executable(kZip) || !Executable(kUnzip)) { FAIL() << "zip or unzip is not installed (scripts/packages.txt lists them)"; }
  for (bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "written to a pipe" : "written to a file");
    ScratchDir dir;
    fs::path src = dir / "src";
    std::map<std::string, std::string> files{{"a.txt", std::string(5000, 'a') + "end"},
                                             {"nested/deeper/b.bin", Binary(123457, 3)},
                                             {"nested/empty.dat", ""},
                                             {kNonAscii, "non-ascii"},
                                             {"stored.jpg", Binary(4096, 9)}};
    // Nothing else here creates src or its nested folders; WriteFile is relied on to make them.
    for (const auto& [name, bytes] : files) WriteFile(src / name, bytes);
    fs::path archive = dir / "made-by-zip.zip";
    std::string out;
    if (streamed) {
      // The archive name "-" sends the archive to standard output, which is captured in out and
      // saved below. zip runs inside src and is given ".", so the stored names are relative to
      // src.
      ASSERT_EQ(RunProgram({kZip, "-q", "-r", "-n", ".jpg", "-", "."}, &out, src.c_str()), 0);
      WriteFile(archive, out);
    } else {
      ASSERT_EQ(RunProgram({kZip, "-q", "-r", "-n", ".jpg", archive.string(), "."}, &out, src.c_str()), 0) << out;
    }

    fs::create_directories(dir / "out");
    QVUnzipRef unzip = QVUnzipCreate();
    CFHolder<CFURLRef> url(FileURL(archive));
    CFHolder<CFURLRef> target(FileURL(dir / "out", true));
    ASSERT_EQ(QVUnzipOpen(unzip, url.get()), 0);
    int err = QVUnzipSetFirstFileCurrent(unzip);
    for (; err == 0; err = QVUnzipSetNextFileCurrent(unzip)) {
      CFHolder<CFStringRef> name(QVUnzipGetCurrentFileNameCopy(unzip));
      EXPECT_EQ(QVUnzipExtractCurrentFileInto(unzip, target.get()), 0) << Text(name.get());
    }
    // -100 is the answer after the last entry. Any other code would mean that the walk broke off
    // early and some entries were never tried.
    EXPECT_EQ(err, -100);
    QVUnzipRelease(unzip);
    for (const auto& [name, bytes] : files) EXPECT_EQ(ReadFile(dir / "out" / name), bytes) << name;

    CUnZipArchive reader;
    CFHolder<CFStringRef> path(BaseCreateString(archive.string()));
    // Written in capitals on purpose: the entry is stored as "a.txt" and has to be found all the
    // same.
    CFHolder<CFStringRef> gone(BaseCreateString("A.TXT"));
    ASSERT_TRUE(reader.openArchive(path.get()));
    EXPECT_EQ(reader.deleteFromArchive(gone.get()), 0);
    EXPECT_EQ(RunProgram({kUnzip, "-t", archive.string()}, &out), 0) << out;
    EXPECT_EQ(RunProgram({kUnzip, "-qq", archive.string(), "-d", (dir / "after").string()}), 0);
    // The expected set shrinks with the archive, so the loop below checks exactly the entries that
    // have to survive.
    files.erase("a.txt");
    for (const auto& [name, bytes] : files) EXPECT_EQ(ReadFile(dir / "after" / name), bytes) << name;
    EXPECT_FALSE(fs::exists(dir / "after/a.txt"));
  }
}

// Python writes a zip64 block into the local header of an entry when asked to; the
// rewrite drops such blocks (their sizes and offsets no longer hold once entries move)
// and the archive still tests clean with both tools.
TEST(ZipInterop, DeletingKeepsEntriesWithZip64BlocksValidWithoutTheBlocks) {
  if (!Executable(kUnzip)) { FAIL() << "unzip is not installed (scripts/packages.txt lists it)"; }
  ScratchDir dir;
  fs::path archive = dir / "zip64.zip";
  const std::string big = Binary(70000, 5);
  WriteFile(dir / "wide.src", big);
  std::string out;
  // 70000 bytes fit easily into the 32-bit fields, so the zip64 block is there only because
  // force_zip64 asks for it. Dropping it later therefore loses no size. The entry sits between two
  // others so that its offset changes when the first one goes.
  ASSERT_EQ(RunProgram({kPython, "-c",
                        "import sys, zipfile\n"
                        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                        "    z.writestr('first.txt', 'first')\n"
                        "    with z.open('wide.bin', 'w', force_zip64=True) as f:\n"
                        "        f.write(open(sys.argv[2], 'rb').read())\n"
                        "    z.writestr('last.txt', 'last')\n",
                        archive.string(), (dir / "wide.src").string()},
                       &out),
            0)
      << out;
  // The extra-field block ids of each entry's local header: "name:id,id;" in archive order.
  const char* kLocalBlocks =
      "import struct, sys, zipfile\n"
      "d = open(sys.argv[1], 'rb').read(); out = ''\n"
      "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
      "    o = i.header_offset; n, e = struct.unpack('<HH', d[o+26:o+30])\n"
      "    ex = d[o+30+n:o+30+n+e]; j = 0; ids = []\n"
      "    while j + 4 <= len(ex):\n"
      "        k, size = struct.unpack('<HH', ex[j:j+4]); ids.append('%x' % k); j += 4 + size\n"
      "    out += i.filename + ':' + ','.join(ids) + ';'\n"
      "print(out)\n";
  // The script goes to each local header, reads the name and extra-field lengths at bytes 26 to
  // 29, and skips the 30 fixed bytes and the name. It then steps through the extra field, where
  // each block has a 4-byte head with its id and size.
  ASSERT_EQ(RunProgram({kPython, "-c", kLocalBlocks, archive.string()}, &out), 0) << out;
  // Without this check the test could pass for the wrong reason: if Python wrote no block, there
  // would be nothing for the rewrite to drop. Id 1 is the zip64 block.
  ASSERT_EQ(out, "first.txt:;wide.bin:1;last.txt:;\n") << "the fixture must carry one zip64 block";

  CUnZipArchive reader;
  CFHolder<CFStringRef> path(BaseCreateString(archive.string()));
  CFHolder<CFStringRef> gone(BaseCreateString("first.txt"));
  ASSERT_TRUE(reader.openArchive(path.get()));
  ASSERT_EQ(reader.deleteFromArchive(gone.get()), 0);

  ASSERT_EQ(RunProgram({kPython, "-c", kLocalBlocks, archive.string()}, &out), 0) << out;
  // The same script now finds no block in wide.bin. Its header offsets come from the new central
  // directory, so it also shows that the entries are found at their new places.
  EXPECT_EQ(out, "wide.bin:;last.txt:;\n");
  EXPECT_EQ(RunProgram({kUnzip, "-t", archive.string()}, &out), 0) << out;
  EXPECT_EQ(PythonReport(archive), "testzip None\nwide.bin\t70000\nlast.txt\t4\n");
  EXPECT_EQ(RunProgram({kUnzip, "-qq", archive.string(), "-d", (dir / "out").string()}), 0);
  // Compared byte for byte, since the reports above cover only the checksum and the length.
  EXPECT_EQ(ReadFile(dir / "out/wide.bin"), big);
}

TEST(ZipInterop, QVToolCreatesListsExtractsAndDeletes) {
  std::string tool = QVTool();
  // Skipped, not failed: the tool is a separate program that a build may leave out.
  if (tool.empty()) { GTEST_SKIP() << "qvtool is not built in this tree"; }
  ScratchDir dir;
  fs::path work = dir / "work";
  WriteFile(work / "pics/one.jpg", Binary(3000, 1));
  WriteFile(work / kNonAscii, "accents");
  WriteFile(work / "gone.txt", "remove me");
  fs::path archive = dir / "tool.zip";
  std::string out;
  // The tool runs inside work, so the relative arguments become the entry names. The folder
  // argument "pics" gives an entry for the folder itself and one for the file in it, as the report
  // below shows.
  ASSERT_EQ(RunProgram({tool, "zip", "create", archive.string(), "pics", kNonAscii, "gone.txt"}, &out, work.c_str()),
            0);

  // In this test the other zip tools are an extra check, and their absence is passed over without
  // a failure.
  if (Executable(kUnzip)) {
    EXPECT_EQ(RunProgram({kUnzip, "-t", archive.string()}, &out), 0) << out;
  }
  if (Executable(kPython)) {
    EXPECT_EQ(PythonReport(archive), "testzip None\npics/\t0\npics/one.jpg\t3000\n" + kNonAscii + "\t7\ngone.txt\t9\n");
  }

  ASSERT_EQ(RunProgram({tool, "zip", "delete", archive.string(), "GONE.TXT"}, &out), 0);
  if (Executable(kUnzip)) {
    EXPECT_EQ(RunProgram({kUnzip, "-t", archive.string()}, &out), 0) << out;
  }
  ASSERT_EQ(RunProgram({tool, "zip", "list", archive.string()}, &out), 0);
  // Each line is the uncompressed size, a tab and the name, in archive order. The entry removed as
  // "GONE.TXT" is missing from it.
  EXPECT_EQ(out, "0\tpics/\n3000\tpics/one.jpg\n7\t" + kNonAscii + "\n");

  fs::create_directories(dir / "out");
  ASSERT_EQ(RunProgram({tool, "zip", "extract", archive.string(), (dir / "out").string()}, &out), 0);
  EXPECT_EQ(ReadFile(dir / "out/pics/one.jpg"), Binary(3000, 1));
  EXPECT_EQ(ReadFile(dir / "out" / kNonAscii), "accents");
}

// A hostile archive built with Python: traversal names, an absolute name and a
// symbolic link entry with an entry below it.
TEST(ZipInterop, QVToolRefusesAZipSlipArchive) {
  std::string tool = QVTool();
  if (tool.empty() || !Executable(kPython)) { GTEST_SKIP() << "qvtool or python3 missing"; }
  ScratchDir dir;
  fs::path archive = dir / "slip.zip";
  // The mode 0o120777 in the upper half of external_attr, with create_system 3 for Unix, marks
  // "link" as a symbolic link whose data is its target. An extractor that made the link would then
  // write "link/evil" into the folder "outside". "ok.txt" comes last to show that the refusals do
  // not stop the run.
  ASSERT_EQ(RunProgram({kPython, "-c",
                        "import sys, zipfile\n"
                        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                        "for n in ['../evil', '/abs', 'a/../../b']:\n"
                        "    z.writestr(n, 'pwned')\n"
                        "link = zipfile.ZipInfo('link')\n"
                        "link.create_system = 3\n"
                        "link.external_attr = 0o120777 << 16\n"
                        "z.writestr(link, sys.argv[2])\n"
                        "z.writestr('link/evil', 'pwned')\n"
                        "z.writestr('ok.txt', 'fine')\n"
                        "z.close()\n",
                        archive.string(), (dir / "outside").string()}),
            0);
  fs::create_directories(dir / "base/out");
  // The link's target has to exist, or a write through the link would fail by itself and the
  // emptiness check below would prove nothing.
  fs::create_directories(dir / "outside");
  std::string out;
  // Exit code 1 reports that something was refused, although the harmless entries have been
  // extracted.
  EXPECT_EQ(RunProgram({tool, "zip", "extract", archive.string(), (dir / "base/out").string()}, &out), 1);
  EXPECT_EQ(ReadFile(dir / "base/out/ok.txt"), "fine");
  EXPECT_FALSE(fs::is_symlink(dir / "base/out/link"));
  EXPECT_TRUE(fs::is_empty(dir / "outside"));
  // This is where "../evil" would land if it were resolved from base/out.
  EXPECT_FALSE(fs::exists(dir / "base/evil"));
  EXPECT_FALSE(fs::exists(dir / "b"));
  EXPECT_FALSE(fs::exists("/abs"));
}
