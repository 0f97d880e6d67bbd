// The keyword list lines.
#include "BRKeywordFileParser.h"

// Builds a keyword path from line order and tab depth; a "[~" line starts a new tree, while blank
// and "{" lines leave the path as it was.
bool BRKeywordFileParser::parseLine(const QString& line, QString* keyword) {
  keyword->clear();
  const QString text = line.trimmed();
  if (text.startsWith(QLatin1String("[~"))) {
    fPath.clear();
    fFirstDepth = 0;
    fLastDepth = 0;
    return false;
  }
  if (text.isEmpty() || text.startsWith(QLatin1Char('{'))) return false;
  int depth = 0;
  while (depth < line.size() && line.at(depth) == QLatin1Char('\t')) ++depth;
  if (fPath.isEmpty()) {
    fPath.append(text);
    if (fFirstDepth == 0) fFirstDepth = depth;
  } else if (depth == fLastDepth) {
    fPath.last() = text;
  } else if (depth > fLastDepth) {
    fPath.append(text);
  } else {
    // Drops the old sibling and all below it: "a|b|c" at depth 2, then "d" at depth 1, removes two
    // levels and gives "a|d".
    for (int n = fLastDepth - depth + 1; n > 0 && !fPath.isEmpty(); --n) fPath.removeLast();
    fPath.append(text);
  }
  fLastDepth = depth;
  *keyword = fPath.join(QLatin1Char('|'));
  return true;
}
