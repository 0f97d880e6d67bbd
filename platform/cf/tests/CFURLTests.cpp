// Tests of file CFURLs: paths to URLs and back, path component and extension editing,
// relative URLs and resolution, percent escapes.
#include "CFTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace cftest;

namespace {

// The path string is released on return, while the URL passes to the caller in its Ref, which is
// null when the path is refused, as an empty one is.
Ref PathURL(const char* path, bool isDirectory) {
  Ref s = Str(path);
  return Ref(CFURLCreateWithFileSystemPath(nullptr, S(s), kCFURLPOSIXPathStyle, isDirectory));
}

CFURLRef U(const Ref& r) { return static_cast<CFURLRef>(r.get()); }

// CFURLGetString lends its string, so it must not go into a Ref, which would release it once too
// often. A relative URL gives its text as written, before resolution.
std::string UrlText(const Ref& r) { return Text(CFURLGetString(U(r))); }

// The copied path is the caller's to release, hence the Ref. It comes back with escapes decoded
// and without a directory's closing slash, except for the root.
std::string FsPath(const Ref& r) {
  Ref p(CFURLCopyFileSystemPath(U(r), kCFURLPOSIXPathStyle));
  return Text(p);
}

}  // namespace

TEST(CFURL, FromPathsAndBack) {
  struct Case {
    const char* path;
    bool isDirectory;
    const char* url;
    const char* back;
  } cases[] = {
      {"/tmp/photo.jpg", false, "file:///tmp/photo.jpg", "/tmp/photo.jpg"},
      {"/tmp/folder", true, "file:///tmp/folder/", "/tmp/folder"},
      {"/tmp/folder/", false, "file:///tmp/folder", "/tmp/folder"},
      {"/", false, "file:///", "/"},
      {"/a b/c%d#e?f;g", false, "file:///a%20b/c%25d%23e%3Ff%3Bg", "/a b/c%d#e?f;g"},
      {"/caf\xC3\xA9", false, "file:///caf%C3%A9", "/caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    Ref u = PathURL(c.path, c.isDirectory);
    ASSERT_TRUE(u) << c.path;
    EXPECT_EQ(UrlText(u), c.url);
    EXPECT_EQ(FsPath(u), c.back);
    // The expected answer is taken from the last character of the URL, so "/" must count as a
    // directory although its row passes false.
    EXPECT_EQ(CFURLHasDirectoryPath(U(u)), std::string(c.url).back() == '/') << c.path;
  }
  Ref fromBytes(CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>("/x/y"), 4, true));
  EXPECT_EQ(UrlText(fromBytes), "file:///x/y/");
  UInt8 buf[64];
  EXPECT_TRUE(CFURLGetFileSystemRepresentation(U(fromBytes), true, buf, sizeof buf));
  EXPECT_STREQ(reinterpret_cast<char*>(buf), "/x/y");
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(U(fromBytes), true, buf, 4));  // no room for the NUL
  EXPECT_EQ(PathURL("", false), nullptr);
}

TEST(CFURL, ComponentsAndExtensions) {
  Ref u = PathURL("/photos/2024/trip.final.JPG", false);
  EXPECT_EQ(Text(Ref(CFURLCopyLastPathComponent(U(u)))), "trip.final.JPG");
  EXPECT_EQ(Text(Ref(CFURLCopyPathExtension(U(u)))), "JPG");
  Ref noExt(CFURLCreateCopyDeletingPathExtension(nullptr, U(u)));
  EXPECT_EQ(UrlText(noExt), "file:///photos/2024/trip.final");
  Ref xmp(CFURLCreateCopyAppendingPathExtension(nullptr, U(noExt), CFSTR("xmp")));
  EXPECT_EQ(UrlText(xmp), "file:///photos/2024/trip.final.xmp");
  Ref parent(CFURLCreateCopyDeletingLastPathComponent(nullptr, U(u)));
  EXPECT_EQ(UrlText(parent), "file:///photos/2024/");
  // The parent URL ends in a slash, yet the deletion must take the whole component 2024, not just
  // that slash.
  Ref grand(CFURLCreateCopyDeletingLastPathComponent(nullptr, U(parent)));
  EXPECT_EQ(UrlText(grand), "file:///photos/");
  Ref child(CFURLCreateCopyAppendingPathComponent(nullptr, U(grand), CFSTR("new folder"), true));
  EXPECT_EQ(UrlText(child), "file:///photos/new%20folder/");
  EXPECT_EQ(Text(Ref(CFURLCopyLastPathComponent(U(child)))), "new folder");
  Ref file(CFURLCreateCopyAppendingPathComponent(nullptr, U(child), CFSTR("a.txt"), false));
  EXPECT_EQ(FsPath(file), "/photos/new folder/a.txt");
  Ref dir = PathURL("/photos/album", true);
  Ref dirExt(CFURLCreateCopyAppendingPathExtension(nullptr, U(dir), CFSTR("bundle")));
  EXPECT_EQ(UrlText(dirExt), "file:///photos/album.bundle/");

  // A leading dot, no dot and a trailing dot each mean no extension, reported as null rather than
  // as an empty string.
  for (const char* path : {"/photos/.hidden", "/photos/noext", "/photos/dot."}) {
    Ref p = PathURL(path, false);
    EXPECT_EQ(CFURLCopyPathExtension(U(p)), nullptr) << path;
  }
  Ref root = PathURL("/", true);
  EXPECT_EQ(Text(Ref(CFURLCopyLastPathComponent(U(root)))), "/");
  Ref rootParent(CFURLCreateCopyDeletingLastPathComponent(nullptr, U(root)));
  EXPECT_EQ(UrlText(rootParent), "file:///");
}

TEST(CFURL, StringsRelativeUrlsAndResolution) {
  Ref u(CFURLCreateWithString(nullptr, CFSTR("file:///a/b%20c/"), nullptr));
  ASSERT_TRUE(u);
  EXPECT_EQ(FsPath(u), "/a/b c");
  EXPECT_EQ(Text(Ref(CFURLCopyScheme(U(u)))), "file");
  Ref local(CFURLCreateWithString(nullptr, CFSTR("file://localhost/etc/hosts"), nullptr));
  EXPECT_EQ(FsPath(local), "/etc/hosts");
  // In order: a raw space, an escape without hex digits, a scheme other than file, and raw
  // non-ASCII bytes.
  for (const char* bad : {"file:///a b", "file:///bad%zz", "http://example.com/", "file:///\xC3\xA9"}) {
    Ref s = Str(bad);
    EXPECT_EQ(CFURLCreateWithString(nullptr, S(s), nullptr), nullptr) << bad;
  }

  // Against the base /a/b%20c/, ".." drops b%20c and "." vanishes, which leaves /a/x/y.txt. The
  // closing slash of the base matters: without it b%20c would count as a file name and the result
  // would be /x/y.txt.
  Ref rel(CFURLCreateWithString(nullptr, CFSTR("../x/./y.txt"), U(u)));
  ASSERT_TRUE(rel);
  EXPECT_EQ(Text(CFURLGetString(U(rel))), "../x/./y.txt");
  EXPECT_EQ(CFURLGetBaseURL(U(rel)), U(u));
  Ref abs(CFURLCopyAbsoluteURL(U(rel)));
  EXPECT_EQ(UrlText(abs), "file:///a/x/y.txt");
  EXPECT_TRUE(CFEqual(Ref(CFURLCopyAbsoluteURL(U(rel))).get(), abs.get()));

  // A relative path is relative to the current directory.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  Ref relPath = PathURL("sub/file.txt", false);
  EXPECT_EQ(FsPath(relPath), "sub/file.txt");
  // Holds the longest case: 4095 characters of directory, a slash, the 12 of "sub/file.txt" and
  // the NUL make 4109.
  UInt8 buf[4200];
  ASSERT_TRUE(CFURLGetFileSystemRepresentation(U(relPath), true, buf, sizeof buf));
  std::string expected = std::string(cwd) + (std::string(cwd) == "/" ? "" : "/") + "sub/file.txt";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), expected);
}

TEST(CFURL, PercentEscapes) {
  Ref original = Str("a b/c?d=\xC3\xA9&e%");
  Ref escaped(CFURLCreateStringByAddingPercentEscapes(nullptr, S(original), nullptr, nullptr, kCFStringEncodingUTF8));
  EXPECT_EQ(Text(escaped), "a%20b/c?d=%C3%A9&e%");
  // The third argument spares the space and the fourth adds characters to escape. Because "%"
  // itself becomes %25 here, decoding below can restore the original; the default call above
  // leaves it raw.
  Ref strict(
      CFURLCreateStringByAddingPercentEscapes(nullptr, S(original), CFSTR(" "), CFSTR("/?=&%"), kCFStringEncodingUTF8));
  EXPECT_EQ(Text(strict), "a b%2Fc%3Fd%3D%C3%A9%26e%25");
  Ref decoded(CFURLCreateStringByReplacingPercentEscapes(nullptr, S(strict), CFSTR("")));
  EXPECT_TRUE(CFEqual(decoded.get(), original.get()));
  Ref keepSlash(CFURLCreateStringByReplacingPercentEscapes(nullptr, CFSTR("x%2Fy%20z"), CFSTR("/")));
  EXPECT_EQ(Text(keepSlash), "x%2Fy z");
  Ref untouched(CFURLCreateStringByReplacingPercentEscapes(nullptr, CFSTR("x%20y"), nullptr));
  EXPECT_EQ(Text(untouched), "x%20y");
  // In order: a cut-off escape, digits that are not hex, a UTF-8 lead byte without its
  // continuation, and a byte that never occurs in UTF-8.
  for (const char* bad : {"50%", "%zz", "%C3", "%FF"}) {
    Ref s = Str(bad);
    EXPECT_EQ(CFURLCreateStringByReplacingPercentEscapes(nullptr, S(s), CFSTR("")), nullptr) << bad;
  }
}
