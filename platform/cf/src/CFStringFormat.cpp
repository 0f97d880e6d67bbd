// printf-style formatting for CFStringCreateWithFormat and CFStringAppendFormat: the C
// conversions (numbers through the C library in the "C" locale) plus %@ for CF objects.
#include "CFStringInternal.h"

#include <locale.h>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

using namespace zcf;

namespace {

// Formatting is locale-independent: the decimal point is always ".".
locale_t cLocale() {
  // Created once, on first use, and kept for the life of the process; later calls share it.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Switches the locale for the calling thread only, and puts the previous one back on every way out
// of the scope. Nested scopes unwind in reverse order.
struct LocaleScope {
  LocaleScope() : previous(uselocale(cLocale())) {}
  ~LocaleScope() { uselocale(previous); }
  locale_t previous;
};

// One parsed conversion. Zero is a real precision, distinct from none: "%.0f" prints no decimals,
// while "%f" prints six.
struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;      // -1: none
  int precision = -1;  // -1: none
  enum Length { None, HH, H, L, LL, Z, T, J, BigL } length = None;
};

// Width and precision are capped so a hostile or mistaken format cannot ask for gigabytes.
constexpr int kMaxField = 1 << 20;

// The spec must match T exactly, as snprintf reads the value by it. snprintf returns the full
// length without the NUL, so 255 characters fit the stack buffer and 256 take the second,
// heap-sized call. An error appends nothing.
template <class T>
void appendC(QString& out, const std::string& spec, T value) {
  char stackBuf[256];
  int n = std::snprintf(stackBuf, sizeof stackBuf, spec.c_str(), value);
  if (n < 0) return;
  if (n < static_cast<int>(sizeof stackBuf)) {
    out += QLatin1String(stackBuf, n);
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), spec.c_str(), value);
  out += QLatin1String(big.data(), n);
}

// Rebuilds the specifier from parsed fields, so '*' and the grouping quote never reach snprintf
// and the capped numbers are used. "%-*d" with a width argument of 5 becomes "%-5lld".
std::string cSpec(const Spec& s, const char* length, char conversion) {
  std::string r = "%";
  if (s.left) r += '-';
  if (s.plus) r += '+';
  if (s.space) r += ' ';
  if (s.alt) r += '#';
  if (s.zero) r += '0';
  if (s.width >= 0) r += std::to_string(s.width);
  if (s.precision >= 0) r.append(1, '.').append(std::to_string(s.precision));
  r += length;
  r += conversion;
  return r;
}

// Pads text to the field width (counted in UTF-16 units).
void appendPadded(QString& out, QStringView text, const Spec& s) {
  // Without a width, -1 is never greater than the text size, so no padding is added. Text wider
  // than the field is left whole.
  qsizetype pad = s.width > text.size() ? s.width - text.size() : 0;
  if (!s.left) out += QString(pad, QLatin1Char(' '));
  out += text;
  if (s.left) out += QString(pad, QLatin1Char(' '));
}

// Cuts text to the precision without splitting a surrogate pair.
QStringView limited(QStringView text, const Spec& s) {
  if (s.precision < 0 || s.precision >= text.size()) return text;
  qsizetype n = s.precision;
  // With precision 1, text that starts with a surrogate pair gives an empty result rather than
  // half a character.
  if (n > 0 && text[n - 1].isHighSurrogate()) --n;
  return text.first(n);
}

void appendCodePoint(QString& out, char32_t cp) {
  // Values outside Unicode, including negative wchar_t values once cast, become the replacement
  // character.
  if (cp > 0x10FFFF) cp = 0xFFFD;
  if (QChar::requiresSurrogates(cp)) {
    out += QChar(QChar::highSurrogate(cp));
    out += QChar(QChar::lowSurrogate(cp));
  } else {
    out += QChar(char16_t(cp));
  }
}

}  // namespace

namespace zcf {

// Copies literal runs to out and parses each specifier in the order flags, width, precision,
// length, conversion. Arguments are read strictly in format order, so each branch must read
// exactly the type its conversion promises, or later reads go wrong.
bool appendFormat(QString& out, const QString& format, va_list args) {
  LocaleScope localeScope;
  const qsizetype n = format.size();
  // f points into format's own storage, so format must not be changed while out grows.
  const QChar* f = format.constData();
  qsizetype i = 0;
  while (i < n) {
    qsizetype start = i;
    while (i < n && f[i] != QLatin1Char('%')) ++i;
    out += QStringView(f + start, i - start);
    if (i >= n) break;
    const qsizetype specStart = i++;
    Spec s;
    // An unknown or unsupported conversion ends argument use: the rest of the format is
    // copied as it is, so no argument of an unknown type is ever read.
    auto giveUp = [&]() {
      // Copies from the '%' onward and moves i to the end, which also ends the outer loop. "%d %y
      // %d" with 7 gives "7 %y %d".
      out += QStringView(f + specStart, n - specStart);
      i = n;
    };
    for (; i < n; ++i) {
      ushort c = f[i].unicode();
      if (c == '-')
        s.left = true;
      else if (c == '+')
        s.plus = true;
      else if (c == ' ')
        s.space = true;
      else if (c == '#')
        s.alt = true;
      else if (c == '0')
        s.zero = true;
      else if (c == '\'')
        continue;  // grouping: not applied
      else
        break;
    }
    if (i < n && f[i] == QLatin1Char('*')) {
      int w = va_arg(args, int);
      // As in C, a negative '*' width means left-aligned. INT_MIN has no positive counterpart in
      // int, so it goes straight to the cap.
      if (w < 0) {
        s.left = true;
        w = w == INT_MIN ? kMaxField : -w;
      }
      s.width = std::min(w, kMaxField);
      ++i;
    } else {
      // Stays -1 if there are no digits. Capping after each digit keeps the number from
      // overflowing however long the digit run is. In "%08d" the flag loop has already taken the
      // 0, so this reads 8.
      long w = -1;
      while (i < n && f[i].unicode() >= '0' && f[i].unicode() <= '9') {
        w = (w < 0 ? 0 : w) * 10 + (f[i].unicode() - '0');
        if (w > kMaxField) w = kMaxField;
        ++i;
      }
      if (i < n && f[i] == QLatin1Char('$')) {  // positional arguments are not supported
        giveUp();
        break;
      }
      s.width = static_cast<int>(w);
    }
    if (i < n && f[i] == QLatin1Char('.')) {
      ++i;
      if (i < n && f[i] == QLatin1Char('*')) {
        int p = va_arg(args, int);
        // A negative '*' precision counts as none given.
        s.precision = p < 0 ? -1 : std::min(p, kMaxField);
        ++i;
      } else {
        // A dot with no digits means precision 0.
        long p = 0;
        while (i < n && f[i].unicode() >= '0' && f[i].unicode() <= '9') {
          p = p * 10 + (f[i].unicode() - '0');
          if (p > kMaxField) p = kMaxField;
          ++i;
        }
        s.precision = static_cast<int>(p);
      }
    }
    if (i < n) {
      ushort c = f[i].unicode();
      if (c == 'h') {
        ++i;
        s.length = Spec::H;
        if (i < n && f[i] == QLatin1Char('h')) {
          s.length = Spec::HH;
          ++i;
        }
      } else if (c == 'l') {
        ++i;
        s.length = Spec::L;
        if (i < n && f[i] == QLatin1Char('l')) {
          s.length = Spec::LL;
          ++i;
        }
      } else if (c == 'q') {
        s.length = Spec::LL;
        ++i;
      } else if (c == 'z') {
        s.length = Spec::Z;
        ++i;
      } else if (c == 't') {
        s.length = Spec::T;
        ++i;
      } else if (c == 'j') {
        s.length = Spec::J;
        ++i;
      } else if (c == 'L') {
        s.length = Spec::BigL;
        ++i;
      }
    }
    // The format ended inside a specifier, so it is copied as typed: "50%" stays "50%".
    if (i >= n) {
      giveUp();
      break;
    }
    const ushort conv = f[i++].unicode();
    switch (conv) {
      case '%':
        out += QLatin1Char('%');
        break;
      case 'd':
      case 'i': {
        // Each length is read at its promoted type, narrowed where asked, then widened to long
        // long so one "ll" specifier serves them all. For "%hhd", 300 is narrowed to 44.
        long long v;
        switch (s.length) {
          case Spec::HH:
            v = static_cast<signed char>(va_arg(args, int));
            break;
          case Spec::H:
            v = static_cast<short>(va_arg(args, int));
            break;
          case Spec::L:
            v = va_arg(args, long);
            break;
          case Spec::LL:
            v = va_arg(args, long long);
            break;
          case Spec::Z:
            v = va_arg(args, ssize_t);
            break;
          case Spec::T:
            v = va_arg(args, ptrdiff_t);
            break;
          case Spec::J:
            v = va_arg(args, intmax_t);
            break;
          case Spec::None:
            v = va_arg(args, int);
            break;
          default:
            giveUp();
            // Inside the switch, continue goes to the outer while loop, which ends because giveUp
            // set i to n. It also skips the appendC call, as v was never set.
            continue;
        }
        appendC(out, cSpec(s, "ll", 'd'), v);
        break;
      }
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        unsigned long long v;
        switch (s.length) {
          case Spec::HH:
            v = static_cast<unsigned char>(va_arg(args, unsigned));
            break;
          case Spec::H:
            v = static_cast<unsigned short>(va_arg(args, unsigned));
            break;
          case Spec::L:
            v = va_arg(args, unsigned long);
            break;
          case Spec::LL:
            v = va_arg(args, unsigned long long);
            break;
          case Spec::Z:
            v = va_arg(args, size_t);
            break;
          case Spec::T:
            v = static_cast<unsigned long long>(va_arg(args, ptrdiff_t));
            break;
          case Spec::J:
            v = va_arg(args, uintmax_t);
            break;
          case Spec::None:
            v = va_arg(args, unsigned);
            break;
          default:
            giveUp();
            continue;
        }
        appendC(out, cSpec(s, "ll", char(conv)), v);
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        // The 'l' modifier has no effect on floating conversions, but 'L' must read a long double,
        // which can be passed differently from a double.
        if (s.length == Spec::BigL)
          appendC(out, cSpec(s, "L", char(conv)), va_arg(args, long double));
        else if (s.length == Spec::None || s.length == Spec::L)
          appendC(out, cSpec(s, "", char(conv)), va_arg(args, double));
        else
          giveUp();
        break;
      case 'c': {
        QString text;
        if (s.length == Spec::L)
          appendCodePoint(text, static_cast<char32_t>(va_arg(args, wint_t)));
        else
          text = QChar(char16_t(static_cast<unsigned char>(va_arg(args, int))));
        appendPadded(out, text, s);
        break;
      }
      case 'C': {
        QString text(QChar(char16_t(va_arg(args, int))));
        appendPadded(out, text, s);
        break;
      }
      case 's': {
        QString text;
        if (s.length == Spec::L) {
          const wchar_t* w = va_arg(args, const wchar_t*);
          if (!w) {
            text = QStringLiteral("(null)");
          } else {
            // Length is counted in UTF-16 units, so a final character above U+FFFF can overshoot
            // the precision by one; limited() below then removes that whole character.
            for (size_t k = 0; w[k] && (s.precision < 0 || text.size() < s.precision); ++k)
              appendCodePoint(text, static_cast<char32_t>(w[k]));
          }
        } else {
          const char* cs = va_arg(args, const char*);
          if (!cs) {
            text = QStringLiteral("(null)");
          } else {
            // With a precision the bytes need not be NUL-terminated: read at most that many.
            size_t len = s.precision >= 0 ? strnlen(cs, static_cast<size_t>(s.precision)) : std::strlen(cs);
            // For narrow strings the precision counts bytes read, not characters. UTF-8 never
            // decodes to more UTF-16 units than it has bytes, so the later cut leaves this text
            // alone.
            text = QString::fromUtf8(cs, static_cast<qsizetype>(len));
          }
        }
        appendPadded(out, limited(text, s), s);
        break;
      }
      case 'S': {
        const UniChar* us = va_arg(args, const UniChar*);
        QString text;
        if (!us) {
          text = QStringLiteral("(null)");
        } else {
          qsizetype len = 0;
          while (us[len] && (s.precision < 0 || len < s.precision)) ++len;
          text = QString(reinterpret_cast<const QChar*>(us), len);
        }
        appendPadded(out, limited(text, s), s);
        break;
      }
      case 'p': {
        const void* p = va_arg(args, const void*);
        // Works on a copy without precision and zero padding, because C leaves both undefined for
        // %p.
        Spec ps = s;
        ps.precision = -1;
        ps.zero = false;
        appendC(out, cSpec(ps, "", 'p'), p);
        break;
      }
      case '@': {
        CFTypeRef obj = va_arg(args, CFTypeRef);
        // The description is built apart from out, so width and precision apply to the whole of
        // it.
        QString text;
        appendDescription(text, obj, 0, false);
        appendPadded(out, limited(text, s), s);
        break;
      }
      // The argument is still consumed, so that the conversions after it read their own arguments.
      // It produces no output.
      case 'n':
        (void)va_arg(args, void*);  // never written to
        break;
      default:
        giveUp();
        break;
    }
  }
  return true;
}

}  // namespace zcf

CFStringRef CFStringCreateWithFormatAndArguments(CFAllocatorRef, CFDictionaryRef, CFStringRef format,
                                                 va_list arguments) {
  if (!isString(format)) return nullptr;
  QString out;
  // Works on a copy because reading arguments leaves a va_list unusable; the caller's list stays
  // valid for its own va_end or another pass.
  va_list copy;
  va_copy(copy, arguments);
  bool ok = appendFormat(out, stringText(format), copy);
  va_end(copy);
  return ok ? makeString(std::move(out)) : nullptr;
}

CFStringRef CFStringCreateWithFormat(CFAllocatorRef alloc, CFDictionaryRef formatOptions, CFStringRef format, ...) {
  va_list args;
  va_start(args, format);
  CFStringRef s = CFStringCreateWithFormatAndArguments(alloc, formatOptions, format, args);
  va_end(args);
  return s;
}

void CFStringAppendFormatAndArguments(CFMutableStringRef theString, CFDictionaryRef, CFStringRef format,
                                      va_list arguments) {
  __CFString* s = mutableString(theString, "CFStringAppendFormatAndArguments");
  // Without a usable target or a format string nothing is appended and no argument is read.
  if (!s || !isString(format)) return;
  QString fmt = stringText(format);  // copy: format may be theString itself
  va_list copy;
  va_copy(copy, arguments);
  // Appends straight into the string's own text, so earlier content stays in place ahead of the
  // formatted output.
  appendFormat(s->text, fmt, copy);
  va_end(copy);
}

void CFStringAppendFormat(CFMutableStringRef theString, CFDictionaryRef formatOptions, CFStringRef format, ...) {
  va_list args;
  va_start(args, format);
  CFStringAppendFormatAndArguments(theString, formatOptions, format, args);
  va_end(args);
}
