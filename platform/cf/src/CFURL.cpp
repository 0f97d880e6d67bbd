// File CFURLs: "file://" URL strings or relative references with an optional base, made
// from POSIX paths, with path component and extension editing and resolution.
#include <CoreFoundation/CFURL.h>

#include "CFStringInternal.h"
#include "CFURLInternal.h"

#include <QDir>

using namespace zcf;

// Stores a URL as its escaped string plus an optional retained base, and derives everything else
// by splitting that string when asked. Creation accepts a checked URL string or a file system
// path, which is escaped first. Editing functions split the string, change the path in its escaped
// form and build a new object, so existing URLs do not change. Resolution folds the chain of bases
// into one URL without a base. Returned Copy and Create results belong to the caller, while Get
// results stay owned by the URL.
struct __CFURL final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDURL;
  __CFURL(QString s, CFURLRef b) : Object(kTypeID), string(makeString(std::move(s))), base(b) {
    if (base) CFRetain(base);
  }
  ~__CFURL() override {
    CFRelease(string);
    if (base) CFRelease(base);
  }
  bool equalTo(const Object* other) const override {
    auto* o = static_cast<const __CFURL*>(other);
    // Bases match when both are absent, are the same object, or compare equal in turn. The same
    // file reached through different bases is therefore not equal, as nothing is resolved here.
    return CFEqual(string, o->string) && (base == o->base || (base && o->base && CFEqual(base, o->base)));
  }
  // Leaving out the base keeps the hash valid, as equal URLs have equal strings; URLs that differ
  // just in base collide.
  CFHashCode hashCode() const override { return CFHash(string); }
  void describe(QString& out, int indent, bool nested) const override {
    out += stringText(string);
    if (base) {
      out += QStringLiteral(" -- ");
      appendDescription(out, base, indent, nested);
    }
  }
  const QString& text() const { return stringText(string); }

  const CFStringRef string;
  // Null for absolute URLs and for relative ones created without a base. A base may itself have a
  // base.
  const CFURLRef base;
};

namespace {

__CFURL* urlOf(CFTypeRef cf) { return cast<__CFURL>(cf); }

// A URL string split as prefix ("file://" and authority, or empty for a relative
// reference), path (escaped) and suffix (query and fragment).
struct Parts {
  QString prefix;
  QString path;
  QString suffix;
  // Set by a leading "file:", in any letter case.
  bool absolute = false;
};

Parts split(const QString& s) {
  Parts p;
  qsizetype pathStart = 0;
  if (s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
    p.absolute = true;
    pathStart = 5;
    if (s.mid(5, 2) == QLatin1String("//")) {
      qsizetype slash = s.indexOf(QLatin1Char('/'), 7);
      pathStart = slash < 0 ? s.size() : slash;
    }
  }
  p.prefix = s.left(pathStart);
  qsizetype end = pathStart;
  while (end < s.size() && s[end] != QLatin1Char('?') && s[end] != QLatin1Char('#')) ++end;
  p.path = s.mid(pathStart, end - pathStart);
  p.suffix = s.mid(end);
  return p;
}

// True when an ASCII letter, followed by letters, digits, '+', '-' or '.', runs up to a colon.
// "a/b:c" has none, because the slash ends the scan before the colon.
bool hasScheme(const QString& s) {
  if (s.isEmpty() || !s[0].isLetter() || s[0].unicode() > 0x7f) return false;
  for (qsizetype i = 1; i < s.size(); ++i) {
    ushort c = s[i].unicode();
    if (c == ':') return true;
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return false;
}

// A URL string may hold only printable ASCII outside the excluded set, and '%' only as an escape.
bool isWellFormed(const QString& s) {
  for (qsizetype i = 0; i < s.size(); ++i) {
    ushort c = s[i].unicode();
    // Spaces, control characters and non-ASCII text are refused rather than escaped, so callers
    // must pass an already escaped string.
    if (c <= 0x20 || c >= 0x7f) return false;
    switch (c) {
      case '"':
      case '<':
      case '>':
      case '\\':
      case '^':
      case '`':
      case '{':
      case '|':
      case '}':
        return false;
      case '%':
        // Two hex digits must follow, so a string ending in "%4" is refused.
        if (i + 2 >= s.size() || !isxdigit(s[i + 1].unicode()) || !isxdigit(s[i + 2].unicode())) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

// Removes "." and ".." segments from an absolute path.
QString removeDotSegments(const QString& path) {
  // For an absolute path the first piece is empty and stands for the root slash. "/a/./b/../c"
  // passes through "", "a", "b", drops "b" again and ends as "/a/c".
  QStringList in = path.split(QLatin1Char('/'));
  QStringList out;
  bool trailingDir = false;
  for (qsizetype i = 0; i < in.size(); ++i) {
    const QString& seg = in[i];
    bool last = i + 1 == in.size();
    if (seg == QLatin1String(".")) {
      trailingDir = last;
      continue;
    }
    if (seg == QLatin1String("..")) {
      // Keeps the root piece, so excess ".." segments stop at the root: "/../a" becomes "/a".
      if (out.size() > 1) out.removeLast();
      // A final "." or ".." names a directory, so "/a/b/.." must give "/a/" and not "/a".
      trailingDir = last;
      continue;
    }
    out.append(seg);
    trailingDir = false;
  }
  QString result = out.join(QLatin1Char('/'));
  // "/.." leaves just the empty root piece, which joins to an empty string.
  if (!result.startsWith(QLatin1Char('/'))) result.prepend(QLatin1Char('/'));
  if (trailingDir && !result.endsWith(QLatin1Char('/'))) result += QLatin1Char('/');
  return result;
}

CFURLRef make(QString s, CFURLRef base) { return new __CFURL(std::move(s), base); }

CFURLRef currentDirectoryURL() {
  QString cwd = QDir::currentPath();
  // Resolution cuts the base after its last slash. Without this one, "a" against "/tmp/work" would
  // become "/tmp/a".
  if (!cwd.endsWith(QLatin1Char('/'))) cwd += QLatin1Char('/');
  return make(QStringLiteral("file://") + url::escapePath(cwd), nullptr);
}

// The last path component range (without a trailing slash) of an escaped path.
void lastComponent(const QString& path, qsizetype* start, qsizetype* end) {
  // The range is half open. "/a/b/" gives 3 to 4, which is "b"; a path without a slash gives the
  // whole path, and an empty path an empty range.
  qsizetype e = path.size();
  if (e > 1 && path.endsWith(QLatin1Char('/'))) --e;
  qsizetype s = path.lastIndexOf(QLatin1Char('/'), e - 1);
  *start = s < 0 ? 0 : s + 1;
  *end = e;
  // The root counts as its own component; the code above would leave an empty range for it.
  if (path == QLatin1String("/")) {
    *start = 0;
    *end = 1;
  }
}

// Index of the extension dot in an escaped component, or -1.
qsizetype extensionDot(QStringView component) {
  // The last dot decides, so "a.tar.gz" has the extension "gz". A leading dot, as in ".profile",
  // or a trailing one, as in "a.", does not count.
  qsizetype dot = component.lastIndexOf(QLatin1Char('.'));
  if (dot <= 0 || dot + 1 >= component.size()) return -1;
  return dot;
}

// Keeps the prefix and base but drops the query and fragment, so edited copies lose p.suffix.
// newPath must already be escaped.
CFURLRef withPath(const __CFURL* u, const Parts& p, const QString& newPath) {
  return make(p.prefix + newPath, u->base);
}

// Clears *ok when the escapes are malformed or do not decode as UTF-8; the returned text must then
// not be used.
QString fileSystemPath(const QString& escapedPath, bool* ok) {
  QString path;
  *ok = url::unescape(escapedPath, path);
  // The slash that marks a directory is not part of the file system path: "/tmp/" becomes "/tmp",
  // while "/" stays.
  if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

}  // namespace

CFTypeID CFURLGetTypeID(void) { return kCFTypeIDURL; }

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef URLString, CFURLRef baseURL) {
  if (!isString(URLString)) return nullptr;
  const QString& s = stringText(URLString);
  if (!isWellFormed(s)) return nullptr;
  if (hasScheme(s)) {
    if (!s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return nullptr;  // file URLs only
    // A string with a scheme is complete in itself, so baseURL is ignored.
    return make(s, nullptr);
  }
  return make(s, baseURL);
}

CFURLRef CFURLCreateWithBytes(CFAllocatorRef allocator, const UInt8* URLBytes, CFIndex length,
                              CFStringEncoding encoding, CFURLRef baseURL) {
  CFStringRef s = CFStringCreateWithBytes(allocator, URLBytes, length, encoding, false);
  if (!s) return nullptr;
  CFURLRef u = CFURLCreateWithString(allocator, s, baseURL);
  // The URL made its own string from the text, so the temporary one can go.
  CFRelease(s);
  return u;
}

CFURLRef CFURLCreateWithFileSystemPathRelativeToBase(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle pathStyle,
                                                     Boolean isDirectory, CFURLRef baseURL) {
  if (!isString(filePath)) return nullptr;
  QString path = stringText(filePath);
  if (pathStyle == kCFURLWindowsPathStyle)
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  else if (pathStyle != kCFURLPOSIXPathStyle)
    return nullptr;
  if (path.isEmpty()) return nullptr;
  // The root needs its slash whatever the caller passed for isDirectory.
  if (path == QLatin1String("/")) isDirectory = true;
  // The trailing slash is the sole record of being a directory, and CFURLHasDirectoryPath later
  // tests for it. "/tmp" becomes "/tmp/" for a directory; "/tmp//" becomes "/tmp" otherwise.
  if (isDirectory) {
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  } else {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  }
  QString escaped = url::escapePath(path);
  // An absolute path needs no base, so baseURL is dropped.
  if (path.startsWith(QLatin1Char('/'))) return make(QStringLiteral("file://") + escaped, nullptr);
  if (baseURL) return make(escaped, baseURL);
  // The directory is captured now, so a later change of the working directory does not move this
  // URL.
  CFURLRef cwd = currentDirectoryURL();
  CFURLRef u = make(escaped, cwd);
  CFRelease(cwd);
  return u;
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory) {
  return CFURLCreateWithFileSystemPathRelativeToBase(allocator, filePath, pathStyle, isDirectory, nullptr);
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef allocator, const UInt8* buffer, CFIndex bufLen,
                                                 Boolean isDirectory) {
  if (!buffer || bufLen < 0) return nullptr;
  CFIndex n = 0;
  while (n < bufLen && buffer[n]) ++n;  // the representation may carry a terminating NUL
  // Gives null when the bytes are not valid UTF-8.
  CFStringRef path = CFStringCreateWithBytes(allocator, buffer, n, kCFStringEncodingUTF8, false);
  if (!path) return nullptr;
  CFURLRef u = CFURLCreateWithFileSystemPath(allocator, path, kCFURLPOSIXPathStyle, isDirectory);
  CFRelease(path);
  return u;
}

CFURLRef CFURLCopyAbsoluteURL(CFURLRef relativeURL) {
  __CFURL* u = urlOf(relativeURL);
  if (!u) return nullptr;
  // Nothing to resolve, so the same object comes back with one more reference.
  if (!u->base) return static_cast<CFURLRef>(CFRetain(u));
  // The recursion resolves the base first, so a chain of relative bases collapses from its far
  // end.
  CFURLRef baseAbs = CFURLCopyAbsoluteURL(u->base);
  Parts b = split(urlOf(baseAbs)->text());
  Parts r = split(u->text());
  // The split parts hold their own strings, so the resolved base is no longer needed.
  CFRelease(baseAbs);
  QString path;
  QString suffix = r.suffix;
  // A reference without a path points at the base's own path, and takes over the base's suffix if
  // it has none itself.
  if (r.path.isEmpty()) {
    path = b.path;
    if (suffix.isEmpty()) suffix = b.suffix;
  } else if (r.path.startsWith(QLatin1Char('/'))) {
    path = removeDotSegments(r.path);
  } else {
    // The base's last segment is replaced unless it ends in a slash: "../c" against "/a/b" is
    // joined as "/a/../c" and becomes "/c".
    qsizetype slash = b.path.lastIndexOf(QLatin1Char('/'));
    path = removeDotSegments((slash < 0 ? QStringLiteral("/") : b.path.left(slash + 1)) + r.path);
  }
  // The outermost base may be relative with no base of its own, and then has no prefix to pass on.
  QString prefix = b.prefix.isEmpty() ? QStringLiteral("file://") : b.prefix;
  return make(prefix + path + suffix, nullptr);
}

CFStringRef CFURLGetString(CFURLRef anURL) {
  __CFURL* u = urlOf(anURL);
  return u ? u->string : nullptr;
}

CFURLRef CFURLGetBaseURL(CFURLRef anURL) {
  __CFURL* u = urlOf(anURL);
  return u ? u->base : nullptr;
}

Boolean CFURLCanBeDecomposed(CFURLRef anURL) { return urlOf(anURL) != nullptr; }

// Answers in lower case however the string spells the scheme. A relative URL asks its base in turn
// and gives null when the chain ends without a scheme.
CFStringRef CFURLCopyScheme(CFURLRef anURL) {
  __CFURL* u = urlOf(anURL);
  if (!u) return nullptr;
  if (split(u->text()).absolute) return makeString(QStringLiteral("file"));
  return u->base ? CFURLCopyScheme(u->base) : nullptr;
}

// The path stays escaped and is not resolved: "a%20b" with a base is returned as "a%20b".
CFStringRef CFURLCopyPath(CFURLRef anURL) {
  __CFURL* u = urlOf(anURL);
  return u ? makeString(split(u->text()).path) : nullptr;
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef anURL, CFURLPathStyle pathStyle) {
  __CFURL* u = urlOf(anURL);
  if (!u || (pathStyle != kCFURLPOSIXPathStyle && pathStyle != kCFURLWindowsPathStyle)) return nullptr;
  bool ok;
  // Uses this URL's own path without resolving, so a relative URL gives a relative path; resolve
  // with CFURLCopyAbsoluteURL first for a full one.
  QString path = fileSystemPath(split(u->text()).path, &ok);
  if (!ok) return nullptr;
  if (pathStyle == kCFURLWindowsPathStyle) path.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return makeString(std::move(path));
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer, CFIndex maxBufLen) {
  __CFURL* u = urlOf(url);
  if (!u || !buffer || maxBufLen <= 0) return false;
  // Both branches yield an owned reference, so the one release below fits either case.
  CFURLRef target = resolveAgainstBase ? CFURLCopyAbsoluteURL(url) : static_cast<CFURLRef>(CFRetain(url));
  CFStringRef path = CFURLCopyFileSystemPath(target, kCFURLPOSIXPathStyle);
  CFRelease(target);
  if (!path) return false;
  // Fails when the path and its terminating NUL do not fit in maxBufLen bytes.
  Boolean ok = CFStringGetCString(path, reinterpret_cast<char*>(buffer), maxBufLen, kCFStringEncodingUTF8);
  CFRelease(path);
  return ok;
}

Boolean CFURLHasDirectoryPath(CFURLRef anURL) {
  __CFURL* u = urlOf(anURL);
  // The query and fragment are split off first, so "a/?x" still counts as a directory. The base
  // plays no part.
  return u && split(u->text()).path.endsWith(QLatin1Char('/'));
}

CFStringRef CFURLCopyLastPathComponent(CFURLRef url) {
  __CFURL* u = urlOf(url);
  if (!u) return nullptr;
  Parts p = split(u->text());
  qsizetype s, e;
  lastComponent(p.path, &s, &e);
  QString component;
  // The component is found in the escaped path and decoded afterwards, so an escaped slash within
  // a name does not split it. An empty path gives an empty string, and the root gives "/".
  if (!url::unescape(QStringView(p.path).mid(s, e - s), component)) return nullptr;
  return makeString(std::move(component));
}

CFStringRef CFURLCopyPathExtension(CFURLRef url) {
  CFStringRef last = CFURLCopyLastPathComponent(url);
  if (!last) return nullptr;
  // This view points into the text of last, so the extension must be copied out before last is
  // released.
  QStringView component(stringText(last));
  qsizetype dot = extensionDot(component);
  CFStringRef ext = dot < 0 ? nullptr : makeString(component.mid(dot + 1).toString());
  CFRelease(last);
  return ext;
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef pathComponent,
                                               Boolean isDirectory) {
  __CFURL* u = urlOf(url);
  if (!u || !isString(pathComponent)) return nullptr;
  Parts p = split(u->text());
  QString path = p.path;
  // An empty path gets no slash, since that would turn a relative reference into an absolute one.
  if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  QString component = stringText(pathComponent);
  while (component.startsWith(QLatin1Char('/')) && !path.isEmpty()) component.remove(0, 1);
  // The component is taken as plain text: "b c" becomes "b%20c", and a '%' in it becomes "%25".
  // Slashes inside it stay separators, so several components can be added at once.
  path += url::escapePath(component);
  if (isDirectory && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return withPath(u, p, path);
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url) {
  __CFURL* u = urlOf(url);
  if (!u) return nullptr;
  Parts p = split(u->text());
  // The root has no parent and keeps its path.
  if (p.path == QLatin1String("/")) return withPath(u, p, p.path);
  qsizetype s, e;
  lastComponent(p.path, &s, &e);
  // Cutting at the start of the component keeps the slash before it, so the result is a directory:
  // "/a/b/" becomes "/a/".
  QString path = p.path.left(s);
  // A single relative component such as "a" leaves nothing; "./" then names the directory that
  // holds it.
  if (path.isEmpty()) path = p.absolute ? QStringLiteral("/") : QStringLiteral("./");
  return withPath(u, p, path);
}

CFURLRef CFURLCreateCopyAppendingPathExtension(CFAllocatorRef, CFURLRef url, CFStringRef extension) {
  __CFURL* u = urlOf(url);
  if (!u || !isString(extension)) return nullptr;
  Parts p = split(u->text());
  qsizetype s, e;
  lastComponent(p.path, &s, &e);
  // With no name to extend, as in an empty path or the root, there is no result.
  if (e <= s || p.path == QLatin1String("/")) return nullptr;
  // The extension goes before a trailing slash: "/a/b/" with "txt" becomes "/a/b.txt/".
  QString path = p.path.left(e) + QLatin1Char('.') + url::escapePath(stringText(extension)) + p.path.mid(e);
  return withPath(u, p, path);
}

CFURLRef CFURLCreateCopyDeletingPathExtension(CFAllocatorRef, CFURLRef url) {
  __CFURL* u = urlOf(url);
  if (!u) return nullptr;
  Parts p = split(u->text());
  qsizetype s, e;
  lastComponent(p.path, &s, &e);
  // Searched in the escaped path, because the cut below needs offsets into that form.
  qsizetype dot = e > s ? extensionDot(QStringView(p.path).mid(s, e - s)) : -1;
  // Without an extension the URL itself is returned, retained, with its query and fragment intact.
  if (dot < 0) return static_cast<CFURLRef>(CFRetain(u));
  // For "/a/b.txt/" s is 3 and dot is 1, so "/a/b" and the trailing "/" are joined.
  QString path = p.path.left(s + dot) + p.path.mid(e);
  return withPath(u, p, path);
}
