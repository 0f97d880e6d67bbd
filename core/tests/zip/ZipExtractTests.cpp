// Extraction of the current entry: names placed under the target folder, hostile
// names and linked folders refused, links at the destination replaced, sizes bounded.
#include "ZipTestSupport.h"

using namespace ziptest;

namespace {

// Extracts every entry into folder; returns the result code of each entry by name.
std::map<std::string, int> ExtractAll(const fs::path& archive, const fs::path& folder) {
  std::map<std::string, int> results;
  QVUnzipRef unzip = QVUnzipCreate();
  CFHolder<CFURLRef> url(FileURL(archive));
  CFHolder<CFURLRef> target(FileURL(folder, true));
  EXPECT_EQ(QVUnzipOpen(unzip, url.get()), 0);
  // The walk goes on after an entry is refused, because only the code of the step to the next
  // entry ends it. One archive can therefore mix good and bad names.
  for (int err = QVUnzipSetFirstFileCurrent(unzip); err == 0; err = QVUnzipSetNextFileCurrent(unzip)) {
    CFHolder<CFStringRef> name(QVUnzipGetCurrentFileNameCopy(unzip));
    // The key is the name as stored in the archive, not the name the file gets on disk. If a name
    // occurs twice, the later result replaces the earlier one.
    results[Text(name.get())] = QVUnzipExtractCurrentFileInto(unzip, target.get());
  }
  QVUnzipRelease(unzip);
  return results;
}

// Every path below root, relative, with "/" after folders and "@" after links.
std::vector<std::string> Tree(const fs::path& root) {
  std::vector<std::string> out;
  // The iterator does not enter linked folders by default, so a link is listed but nothing behind
  // it is.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = fs::relative(it->path(), root).string();
    // Links are tested first because is_directory follows them: a link to a folder would otherwise
    // be marked "/".
    if (it->is_symlink())
      rel += "@";
    else if (it->is_directory())
      rel += "/";
    out.push_back(rel);
  }
  // The order of directory iteration is unspecified; sorting makes the list comparable with a
  // literal.
  std::sort(out.begin(), out.end());
  return out;
}

// Rewrites the 32-bit uncompressed size of the central record and local header of
// the first entry of a small archive.
void PatchFirstEntrySize(const fs::path& archive, uint32_t size) {
  std::string b = ReadFile(archive);
  // The first match is taken as the central record, which holds only while the compressed data in
  // front does not contain the same four bytes.
  size_t central = b.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(central, std::string::npos);
  for (int i = 0; i < 4; ++i) {
    // The size is little-endian at offset 24 of a central record and at offset 22 of a local
    // header, and the first local header starts the file. 50000 is 0xC350 and is written as 50 C3
    // 00 00.
    b[central + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    b[22 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  }
  WriteFile(archive, b);
}

}  // namespace

TEST(ZipExtract, PlacesEntriesUnderTheTargetMakingFolders) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  std::string photo(70000, 'p');
  // "a/b/" comes after the file that already needed that folder, so a folder entry whose folder
  // exists must also give 0.
  MakeArchive(archive, {{"top.txt", "top"}, {"a/b/c/deep.bin", photo}, {"empty/", ""}, {"a/b/", ""}});
  fs::create_directories(dir / "out");
  auto results = ExtractAll(archive, dir / "out");
  for (const auto& [name, code] : results) EXPECT_EQ(code, 0) << name;
  EXPECT_EQ(Tree(dir / "out"),
            (std::vector<std::string>{"a/", "a/b/", "a/b/c/", "a/b/c/deep.bin", "empty/", "top.txt"}));
  EXPECT_EQ(ReadFile(dir / "out/a/b/c/deep.bin"), photo);
  EXPECT_EQ(ReadFile(dir / "out/top.txt"), "top");
}

TEST(ZipExtract, RefusesNamesThatLeaveTheTarget) {
  ScratchDir dir;
  fs::path archive = dir / "evil.zip";
  // Not all of these leave the target: "./dot" and "a//b" would stay inside but are refused for
  // their empty or dot parts. Backslashes count as separators too.
  const std::vector<std::string> hostile = {"../evil", "/abs", "a/../../b", "a\\..\\..\\win",
                                            "./dot",   "a//b", "..",        "sub/../../x/"};
  std::vector<std::pair<std::string, std::string>> entries{{"fine.txt", "ok"}};
  for (const auto& name : hostile) entries.push_back({name, "pwned"});
  MakeArchive(archive, entries);
  // The target lies one level down, so that an escape such as "../evil" would land in base, where
  // the listing below would show it.
  fs::create_directories(dir / "base/out");
  auto results = ExtractAll(archive, dir / "base/out");
  EXPECT_EQ(results["fine.txt"], 0);
  for (const auto& name : hostile) EXPECT_EQ(results[name], 1026) << name;
  EXPECT_EQ(Tree(dir / "base"), (std::vector<std::string>{"out/", "out/fine.txt"}));
  EXPECT_FALSE(fs::exists("/abs"));
}

TEST(ZipExtract, NamesGoThroughTheLegalNameRule) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  MakeArchive(archive, {{"dir:1/a?b*.txt", "1"}, {"notes.", "2"}, {"...", "3"}, {"sub/../", "4"}, {"Xbad.txt", "5"}});
  // Make the last name invalid UTF-8 in both of its headers.
  std::string bytes = ReadFile(archive);
  // One byte replaces one byte, so no length or offset in the archive changes. Each pass spoils
  // the match it found, so the next search moves on to the other header and then ends.
  for (size_t at = bytes.find("Xbad.txt"); at != std::string::npos; at = bytes.find("Xbad.txt", at)) bytes[at] = '\xFF';
  WriteFile(archive, bytes);
  fs::create_directories(dir / "out");
  auto results = ExtractAll(archive, dir / "out");
  EXPECT_EQ(results["dir:1/a?b*.txt"], 0);
  EXPECT_EQ(results["notes."], 0);
  EXPECT_EQ(results["..."], 1026);
  EXPECT_EQ(results["sub/../"], 1026);
  // The name copy is null for such an entry, and Text turns that into the key "<null>".
  EXPECT_EQ(results["<null>"], 1026) << "a name that is not UTF-8";
  // Each of ":", "?" and "*" has become a space, and the final dot of "notes." is gone. The
  // refused entries left nothing, not even the folder "sub".
  EXPECT_EQ(Tree(dir / "out"), (std::vector<std::string>{"dir 1/", "dir 1/a b .txt", "notes"}));
}

TEST(ZipExtract, RefusesFoldersThatAreLinksOrFiles) {
  ScratchDir dir;
  fs::path archive = dir / "link.zip";
  // "link" arrives as a plain file (its bytes are a link target), so the entry below
  // it cannot be made; "planted" is a link another program left in the target.
  MakeArchive(archive, {{"link", "/tmp"}, {"link/evil", "x"}, {"planted/evil", "x"}, {"planted/deeper/evil", "x"}});
  fs::create_directories(dir / "out");
  fs::create_directories(dir / "outside");
  // The link leads to a real, writable folder, so an extraction that followed it would succeed and
  // leave a file in "outside".
  fs::create_directory_symlink(dir / "outside", dir / "out/planted");
  auto results = ExtractAll(archive, dir / "out");
  EXPECT_EQ(results["link"], 0);
  EXPECT_EQ(results["link/evil"], 1026);
  EXPECT_EQ(results["planted/evil"], 1026);
  // Here a folder would have to be made behind the link first; the empty "outside" shows that this
  // did not happen either.
  EXPECT_EQ(results["planted/deeper/evil"], 1026);
  EXPECT_TRUE(fs::is_empty(dir / "outside"));
  EXPECT_EQ(ReadFile(dir / "out/link"), "/tmp");
}

TEST(ZipExtract, ReplacesALinkAtTheDestinationWithoutFollowingIt) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  MakeArchive(archive, {{"victim.txt", "from archive"}, {"existing.txt", "new"}});
  fs::create_directories(dir / "out");
  WriteFile(dir / "precious.txt", "keep me");
  fs::create_symlink(dir / "precious.txt", dir / "out/victim.txt");
  // The old text is longer than the new one, so that writing over it without cutting it off would
  // show as "new contents that are longer".
  WriteFile(dir / "out/existing.txt", "old contents that are longer");
  auto results = ExtractAll(archive, dir / "out");
  EXPECT_EQ(results["victim.txt"], 0);
  EXPECT_EQ(ReadFile(dir / "precious.txt"), "keep me");
  EXPECT_FALSE(fs::is_symlink(dir / "out/victim.txt"));
  EXPECT_EQ(ReadFile(dir / "out/victim.txt"), "from archive");
  EXPECT_EQ(ReadFile(dir / "out/existing.txt"), "new");
  EXPECT_EQ(Tree(dir / "out"), (std::vector<std::string>{"existing.txt", "victim.txt"})) << "no temporary file left";
}

TEST(ZipExtract, EntriesThatDoNotMatchTheirDeclaredSizeAreNotWritten) {
  struct Case {
    const char* label;
    uint32_t declared;
    int expected;
  };
  // The entry really holds 1000 bytes. Declared as 50000, the data ends before the size is
  // reached, which gives -103 and not the checksum error.
  const Case cases[] = {
      {"declared smaller than the data", 10, -105},  // reading stops at 10 bytes; the checksum fails
      {"declared larger than the data", 50000, -103},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDir dir;
    fs::path archive = dir / "a.zip";
    MakeArchive(archive, {{"data.bin", std::string(1000, 'z')}});
    PatchFirstEntrySize(archive, c.declared);
    fs::create_directories(dir / "out");
    auto results = ExtractAll(archive, dir / "out");
    EXPECT_EQ(results["data.bin"], c.expected);
    // Neither a partial file nor a temporary one may remain after the failure.
    EXPECT_TRUE(fs::is_empty(dir / "out"));
  }
}

TEST(ZipExtract, ToAFileUrlAndAgainAfterReading) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  MakeArchive(archive, {{"deep/name.txt", "payload"}});
  QVUnzipRef unzip = QVUnzipCreate();
  CFHolder<CFURLRef> url(FileURL(archive));
  ASSERT_EQ(QVUnzipOpen(unzip, url.get()), 0);
  CFHolder<CFURLRef> dest(FileURL(dir / "chosen.txt"));
  // The parent folder does not exist. Extraction to a file URL does not make it and answers
  // ENOENT, while extraction into a folder makes the folders an entry needs.
  CFHolder<CFURLRef> noFolder(FileURL(dir / "missing/chosen.txt"));
  EXPECT_EQ(QVUnzipExtractCurrentFile(unzip, dest.get()), -102) << "no current entry yet";
  ASSERT_EQ(QVUnzipSetFirstFileCurrent(unzip), 0);
  char b[3];
  int32_t count = 0;
  // This moves the read position to 3. The extraction that follows must still write all seven
  // bytes of "payload" and not just "load".
  ASSERT_EQ(QVUnzipReadCurrentFile(unzip, b, 3, &count), 0);  // a partial read first
  EXPECT_EQ(QVUnzipExtractCurrentFile(unzip, dest.get()), 0);
  EXPECT_EQ(ReadFile(dir / "chosen.txt"), "payload");
  EXPECT_EQ(QVUnzipExtractCurrentFile(unzip, noFolder.get()), ENOENT);
  // The extraction before this one failed, and the entry still has to be back at its start:
  // reading on from the earlier position would give "loa".
  ASSERT_EQ(QVUnzipReadCurrentFile(unzip, b, 3, &count), 0);
  EXPECT_EQ(std::string(b, count), "pay") << "the entry is open at its start again";
  QVUnzipRelease(unzip);
}
