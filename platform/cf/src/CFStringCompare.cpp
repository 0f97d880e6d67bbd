// Option-aware comparison and search of CFStrings: case, diacritic and width folding,
// canonical equivalence (non-literal), numeric ordering of digit runs, backwards and
// anchored search. Matching works on composed-character segments so that a found range
// never splits a base character from its marks.
#include "CFStringInternal.h"

#include <vector>

using namespace zcf;

namespace {

constexpr CFStringCompareFlags kFoldingFlags =
    kCFCompareCaseInsensitive | kCFCompareNonliteral | kCFCompareDiacriticInsensitive | kCFCompareWidthInsensitive;

char32_t codePointAt(QStringView s, qsizetype i, qsizetype* units) {
  char32_t cp = s[i].unicode();
  *units = 1;
  if (QChar::isHighSurrogate(cp) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
    cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
    *units = 2;
  }
  return cp;
}

// End of the composed-character segment starting at i: the code point at i and any
// following combining marks (non-zero combining class).
qsizetype segmentEnd(QStringView s, qsizetype i) {
  qsizetype units;
  codePointAt(s, i, &units);
  i += units;
  while (i < s.size()) {
    char32_t cp = codePointAt(s, i, &units);
    if (QChar::combiningClass(cp) == 0) break;
    i += units;
  }
  return i;
}

void appendCp(QString& out, char32_t cp) {
  if (QChar::requiresSurrogates(cp)) {
    out += QChar(QChar::highSurrogate(cp));
    out += QChar(QChar::lowSurrogate(cp));
  } else {
    out += QChar(char16_t(cp));
  }
}

// One segment transformed by the folding options.
QString foldSegment(QStringView seg, CFStringCompareFlags options) {
  QString text = seg.toString();
  if (options & (kCFCompareNonliteral | kCFCompareDiacriticInsensitive))
    text = text.normalized(QString::NormalizationForm_D);
  if (!(options & (kCFCompareWidthInsensitive | kCFCompareDiacriticInsensitive | kCFCompareCaseInsensitive)))
    return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    qsizetype units;
    char32_t cp = codePointAt(text, i, &units);
    i += units;
    if ((options & kCFCompareDiacriticInsensitive) && QChar::category(cp) == QChar::Mark_NonSpacing) continue;
    if ((options & kCFCompareWidthInsensitive)) {
      QChar::Decomposition tag = QChar::decompositionTag(cp);
      if (tag == QChar::Wide || tag == QChar::Narrow) {
        QString d = QChar::decomposition(cp);
        if (d.size() >= 1) {
          qsizetype u2;
          cp = codePointAt(d, 0, &u2);
        }
      }
    }
    if (options & kCFCompareCaseInsensitive) cp = QChar::toCaseFolded(cp);
    appendCp(out, cp);
  }
  return out;
}

// Folded text with, for each output unit, the original segment it came from.
struct Prepared {
  QString units;
  std::vector<qsizetype> segStart;
  std::vector<qsizetype> segEnd;
};

Prepared prepare(QStringView text, qsizetype base, CFStringCompareFlags options, bool withMap) {
  Prepared p;
  p.units.reserve(text.size());
  if (withMap) {
    p.segStart.reserve(static_cast<size_t>(text.size()));
    p.segEnd.reserve(static_cast<size_t>(text.size()));
  }
  for (qsizetype i = 0; i < text.size();) {
    qsizetype end = segmentEnd(text, i);
    QString folded = foldSegment(text.mid(i, end - i), options);
    p.units += folded;
    if (withMap) {
      for (qsizetype k = 0; k < folded.size(); ++k) {
        p.segStart.push_back(base + i);
        p.segEnd.push_back(base + end);
      }
    }
    i = end;
  }
  return p;
}

bool isDigit(QChar c) { return c.digitValue() >= 0; }

CFComparisonResult compareUnits(QStringView a, QStringView b, bool numeric) {
  qsizetype i = 0, j = 0;
  const qsizetype na = a.size(), nb = b.size();
  while (i < na && j < nb) {
    if (numeric && isDigit(a[i]) && isDigit(b[j])) {
      // Compare the digit runs by value: skip leading zeros, then the longer run is larger,
      // then the first differing digit decides.
      qsizetype ia = i, jb = j;
      while (ia < na && a[ia].digitValue() == 0) ++ia;
      while (jb < nb && b[jb].digitValue() == 0) ++jb;
      qsizetype ea = ia, eb = jb;
      while (ea < na && isDigit(a[ea])) ++ea;
      while (eb < nb && isDigit(b[eb])) ++eb;
      if (ea - ia != eb - jb) return ea - ia < eb - jb ? kCFCompareLessThan : kCFCompareGreaterThan;
      for (qsizetype k = 0; k < ea - ia; ++k) {
        int da = a[ia + k].digitValue(), db = b[jb + k].digitValue();
        if (da != db) return da < db ? kCFCompareLessThan : kCFCompareGreaterThan;
      }
      i = ea;
      j = eb;
      continue;
    }
    if (a[i] != b[j]) return a[i].unicode() < b[j].unicode() ? kCFCompareLessThan : kCFCompareGreaterThan;
    ++i;
    ++j;
  }
  if (i < na) return kCFCompareGreaterThan;
  if (j < nb) return kCFCompareLessThan;
  return kCFCompareEqualTo;
}

}  // namespace

namespace zcf {

QString foldText(QStringView text, CFStringCompareFlags options) {
  return prepare(text, 0, options & kFoldingFlags, false).units;
}

CFComparisonResult compareText(QStringView a, QStringView b, CFStringCompareFlags options) {
  bool numeric = options & kCFCompareNumerically;
  CFComparisonResult r;
  if (options & kFoldingFlags) {
    Prepared pa = prepare(a, 0, options & kFoldingFlags, false);
    Prepared pb = prepare(b, 0, options & kFoldingFlags, false);
    r = compareUnits(pa.units, pb.units, numeric);
  } else {
    r = compareUnits(a, b, numeric);
  }
  if (r == kCFCompareEqualTo && (options & kCFCompareForcedOrdering) && a != b) r = compareUnits(a, b, false);
  return r;
}

bool findText(QStringView hay, CFRange range, QStringView needle, CFStringCompareFlags options, CFRange* result) {
  if (needle.isEmpty() || range.length <= 0) return false;
  const bool backwards = options & kCFCompareBackwards;
  const bool anchored = options & kCFCompareAnchored;
  QStringView area = hay.mid(range.location, range.length);
  if (!(options & (kFoldingFlags & ~kCFCompareCaseInsensitive))) {
    Qt::CaseSensitivity cs = (options & kCFCompareCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    qsizetype at = -1;
    if (needle.size() > area.size()) return false;
    if (anchored) {
      qsizetype candidate = backwards ? area.size() - needle.size() : 0;
      if (area.mid(candidate, needle.size()).compare(needle, cs) == 0) at = candidate;
    } else {
      at = backwards ? area.lastIndexOf(needle, -1, cs) : area.indexOf(needle, 0, cs);
    }
    if (at < 0) return false;
    if (result) *result = CFRangeMake(range.location + at, needle.size());
    return true;
  }
  CFStringCompareFlags fold = options & kFoldingFlags;
  Prepared h = prepare(area, range.location, fold, true);
  Prepared n = prepare(needle, 0, fold, false);
  const qsizetype hn = h.units.size(), nn = n.units.size();
  if (nn == 0 || nn > hn) return false;
  auto boundary = [&](qsizetype p) { return p == 0 || p == hn || h.segStart[p] != h.segStart[p - 1]; };
  auto matchAt = [&](qsizetype p) {
    return boundary(p) && boundary(p + nn) && QStringView(h.units).mid(p, nn) == QStringView(n.units);
  };
  qsizetype found = -1;
  if (anchored) {
    qsizetype p = backwards ? hn - nn : 0;
    if (matchAt(p)) found = p;
  } else if (backwards) {
    for (qsizetype p = hn - nn; p >= 0 && found < 0; --p)
      if (matchAt(p)) found = p;
  } else {
    for (qsizetype p = 0; p + nn <= hn && found < 0; ++p)
      if (matchAt(p)) found = p;
  }
  if (found < 0) return false;
  if (result) {
    qsizetype start = h.segStart[static_cast<size_t>(found)];
    qsizetype end = h.segEnd[static_cast<size_t>(found + nn - 1)];
    *result = CFRangeMake(start, end - start);
  }
  return true;
}

}  // namespace zcf

CFComparisonResult CFStringCompareWithOptionsAndLocale(CFStringRef theString1, CFStringRef theString2,
                                                       CFRange rangeToCompare, CFStringCompareFlags compareOptions,
                                                       CFLocaleRef) {
  const QString& a = stringText(theString1);
  if (!checkRange(a.size(), rangeToCompare, "CFStringCompareWithOptions")) return kCFCompareLessThan;
  return compareText(QStringView(a).mid(rangeToCompare.location, rangeToCompare.length), stringText(theString2),
                     compareOptions);
}

CFComparisonResult CFStringCompareWithOptions(CFStringRef theString1, CFStringRef theString2, CFRange rangeToCompare,
                                              CFStringCompareFlags compareOptions) {
  return CFStringCompareWithOptionsAndLocale(theString1, theString2, rangeToCompare, compareOptions, nullptr);
}

CFComparisonResult CFStringCompare(CFStringRef theString1, CFStringRef theString2,
                                   CFStringCompareFlags compareOptions) {
  return compareText(stringText(theString1), stringText(theString2), compareOptions);
}

Boolean CFStringFindWithOptionsAndLocale(CFStringRef theString, CFStringRef stringToFind, CFRange rangeToSearch,
                                         CFStringCompareFlags searchOptions, CFLocaleRef, CFRange* result) {
  const QString& hay = stringText(theString);
  if (!checkRange(hay.size(), rangeToSearch, "CFStringFindWithOptions")) return false;
  return findText(hay, rangeToSearch, stringText(stringToFind), searchOptions, result);
}

Boolean CFStringFindWithOptions(CFStringRef theString, CFStringRef stringToFind, CFRange rangeToSearch,
                                CFStringCompareFlags searchOptions, CFRange* result) {
  return CFStringFindWithOptionsAndLocale(theString, stringToFind, rangeToSearch, searchOptions, nullptr, result);
}

CFRange CFStringFind(CFStringRef theString, CFStringRef stringToFind, CFStringCompareFlags compareOptions) {
  CFRange r = CFRangeMake(kCFNotFound, 0);
  const QString& hay = stringText(theString);
  if (!findText(hay, CFRangeMake(0, hay.size()), stringText(stringToFind), compareOptions, &r))
    r = CFRangeMake(kCFNotFound, 0);
  return r;
}

Boolean CFStringHasPrefix(CFStringRef theString, CFStringRef prefix) {
  return QStringView(stringText(theString)).startsWith(stringText(prefix));
}

Boolean CFStringHasSuffix(CFStringRef theString, CFStringRef suffix) {
  return QStringView(stringText(theString)).endsWith(stringText(suffix));
}

CFRange CFStringGetRangeOfComposedCharactersAtIndex(CFStringRef theString, CFIndex theIndex) {
  QStringView s(stringText(theString));
  if (theIndex < 0 || theIndex >= s.size()) {
    warn("CFStringGetRangeOfComposedCharactersAtIndex", "index out of bounds");
    return CFRangeMake(kCFNotFound, 0);
  }
  // Walk back to the start of the segment holding theIndex.
  qsizetype start = theIndex;
  while (start > 0) {
    if (s[start].isLowSurrogate() && s[start - 1].isHighSurrogate()) {
      --start;
      continue;
    }
    qsizetype units;
    if (QChar::combiningClass(codePointAt(s, start, &units)) == 0) break;
    --start;
  }
  qsizetype end = segmentEnd(s, start);
  while (end <= theIndex) {
    start = end;
    end = segmentEnd(s, start);
  }
  return CFRangeMake(start, end - start);
}
