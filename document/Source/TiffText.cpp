// Text decoding and encoding of TIFF string values and EXIF user comments.
#include "TiffText.h"

#include <iconv.h>

#include <cstring>

namespace tifftext {
namespace {

// Appends code point cp as UTF-8.
void AppendUTF8(std::string& out, uint32_t cp) {
  // Code points are not checked here; the caller must pass one up to 0x10FFFF that is no
  // surrogate. U+20AC takes the three-byte branch and becomes E2 82 AC.
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | cp >> 18);
    out += char(0x80 | (cp >> 12 & 0x3F));
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Decodes the UTF-8 sequence at p (n bytes left): its code point and length, or 0 when malformed.
size_t NextUTF8(const uint8_t* p, size_t n, uint32_t* cp) {
  // The first byte is read before n is looked at, so callers must have at least one byte left.
  const uint8_t b = p[0];
  size_t len;
  // The smallest code point that needs this length, used at the end to refuse overlong forms.
  uint32_t min;
  if (b < 0x80) {
    *cp = b;
    return 1;
  }
  if ((b & 0xE0) == 0xC0) {
    len = 2;
    min = 0x80;
    *cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    min = 0x800;
    *cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4;
    min = 0x10000;
    *cp = b & 0x07;
  } else
    return 0;
  if (len > n) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    *cp = *cp << 6 | (p[i] & 0x3F);
  }
  // C0 80 would decode to 0 in two bytes, below the minimum of 0x80, and is refused, as are
  // surrogates and values past the Unicode range.
  if (*cp < min || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) return 0;
  return len;
}

bool ValidUTF8(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n;) {
    uint32_t cp;
    size_t len = NextUTF8(p + i, n - i, &cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::optional<std::string> DecodeEUCJP(const uint8_t* bytes, size_t size) {
  iconv_t cd = iconv_open("UTF-8", "EUC-JP");
  if (cd == iconv_t(-1)) return std::nullopt;
  // Three output bytes for each input byte are enough for EUC-JP, and the extra four keep the
  // buffer from being empty.
  std::string out(size * 3 + 4, '\0');
  char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(bytes));
  size_t inLeft = size;
  char* dst = out.data();
  size_t outLeft = out.size();
  size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
  // Closed before the result is tested, so the failure path does not leak the converter.
  iconv_close(cd);
  if (r == size_t(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  // Cuts the text at its first NUL, as the UTF-8 and UTF-16 decoders do.
  out.resize(std::strlen(out.c_str()));
  return out;
}

}  // namespace

std::optional<std::string> DecodeString(const uint8_t* bytes, size_t size) {
  if (size == 0 || !bytes) return std::string();  // an empty value may come without storage
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    bytes += 3;
    size -= 3;
  }
  const void* nul = std::memchr(bytes, 0, size);
  if (nul) size = size_t(static_cast<const uint8_t*>(nul) - bytes);
  // Checked after the cut at the NUL, so bytes behind it cannot spoil the text: 41 00 FF gives
  // "A".
  if (!ValidUTF8(bytes, size)) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

std::optional<std::string> DecodeUTF16(const uint8_t* bytes, size_t size, bool bigEndian) {
  std::string out;
  // An odd last byte is not part of any unit and is ignored.
  const size_t units = size / 2;
  for (size_t i = 0; i < units; ++i) {
    const uint8_t* p = bytes + 2 * i;
    uint32_t u = bigEndian ? uint32_t(p[0] << 8 | p[1]) : uint32_t(p[1] << 8 | p[0]);
    if (u == 0) break;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= units) return std::nullopt;
      const uint8_t* q = p + 2;
      uint32_t low = bigEndian ? uint32_t(q[0] << 8 | q[1]) : uint32_t(q[1] << 8 | q[0]);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
      u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      // Steps over the low half, which would otherwise be refused as a lone surrogate in the next
      // round.
      ++i;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return std::nullopt;
    }
    AppendUTF8(out, u);
  }
  return out;
}

std::optional<std::string> DecodeUserComment(const uint8_t* bytes, size_t size, bool bigEndian) {
  // With more than two bytes, the byte-order mark test further down may read the first two.
  if (size <= 2) return std::nullopt;
  std::optional<std::string> text;
  // Nine bytes mean the 8-byte code and at least one byte of text; a bare code ends with no text.
  if (size >= 9 && std::memcmp(bytes, "ASCII\0\0\0", 8) == 0) {
    // ASCII, or UTF-8 from writers that ignore the code, or UTF-16 from others.
    text = DecodeString(bytes + 8, size - 8);
    if (!text) text = DecodeUTF16(bytes + 8, size - 8, bigEndian);
  } else if (size >= 9 && std::memcmp(bytes, "UNICODE\0", 8) == 0) {
    text = DecodeUTF16(bytes + 8, size - 8, bigEndian);
  } else if (size >= 9 && std::memcmp(bytes, "JIS\0\0\0\0\0", 8) == 0) {
    text = DecodeEUCJP(bytes + 8, size - 8);
  } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
    text = DecodeUTF16(bytes + 2, size - 2, bigEndian);
  }
  return text;
}

std::optional<std::vector<uint8_t>> EncodeUserComment(const std::string& text, bool bigEndian) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  if (!ValidUTF8(p, text.size())) return std::nullopt;
  bool ascii = true;
  for (uint8_t c : text) ascii = ascii && c < 0x80;
  std::vector<uint8_t> out;
  if (ascii) {
    static const uint8_t kCode[8] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};
    // No NUL is added after the text; the entry's size has to mark its end.
    out.assign(kCode, kCode + 8);
    out.insert(out.end(), p, p + text.size());
    return out;
  }
  static const uint8_t kCode[8] = {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0};
  out.assign(kCode, kCode + 8);
  // Writes the low 16 bits of its argument, so code points above 0xFFFF must be split first.
  auto put = [&](uint32_t u) {
    out.push_back(uint8_t(bigEndian ? u >> 8 : u));
    out.push_back(uint8_t(bigEndian ? u : u >> 8));
  };
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t len = NextUTF8(p + i, text.size() - i, &cp);
    if (len == 0) return std::nullopt;  // checked above; never loops on a bad byte
    i += len;
    // The reverse of DecodeUTF16: U+1F600 leaves 0xF600, which gives D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

}  // namespace tifftext
