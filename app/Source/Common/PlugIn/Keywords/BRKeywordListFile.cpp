// The keyword list file's writing and reading.
#include "BRKeywordListFile.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

#include "BRKeywordFileParser.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVLog.h"
#include "QVNaturalStringCompare.h"

// Writes keyword paths as tab-indented lines and reads such lines back. Export sorts and encodes
// in memory, and the bytes then go to disk in one commit. Import checks the size, decodes, and
// feeds one parser line by line in file order, since a line's path depends on the lines before it.
QString BRKeywordListFile::indent(int n) { return n > 0 ? QString(n, QLatin1Char('\t')) : QString(); }

QByteArray BRKeywordListFile::exportBytes(const QStringList& keywords, const QVExploreHierarchicalKeywordsModel* model,
                                          const QByteArray& lineEnd) {
  QStringList sorted = keywords;
  NaturalStringSort(sorted, Qt::CaseSensitive);
  QByteArray bytes;
  for (const QString& keyword : std::as_const(sorted)) {
    if (keyword.isEmpty()) continue;
    const bool levelled = keyword.contains(QLatin1Char('|')) && (!model || model->isHierarchicalKeyword(keyword));
    if (!levelled) {
      bytes += keyword.toUtf8() + lineEnd;
      continue;
    }
    const QStringList levels = keyword.split(QLatin1Char('|'));
    // Parent levels are written again for each keyword: "a|b" and "a|c" give a, tab b, a, tab c.
    // Reading drops the second "a" as seen.
    for (int i = 0; i < levels.size(); ++i) bytes += (indent(i) + levels[i]).toUtf8() + lineEnd;
  }
  return bytes;
}

bool BRKeywordListFile::write(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

int BRKeywordListFile::parseBytes(const QByteArray& bytes, QStringList* outKeywords) {
  outKeywords->clear();
  if (bytes.size() > kMaxFileBytes) return 1005;
  QString text;
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    // The mark chooses the byte order and is cut off, so it cannot become part of the first
    // keyword.
    QStringDecoder decode(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    text = decode(bytes.mid(2));
  } else {
    QStringDecoder decode(QStringConverter::Utf8);
    text = decode(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    if (decode.hasError()) QVLogEvent(1005, __FILE__, __LINE__);  // not UTF-8: replacement characters
  }
  QStringList found;
  QSet<QString> seen;
  BRKeywordFileParser parser;
  for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
    // Removes the rest of a CRLF ending before the line is measured.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.toUtf8().size() > kMaxLineBytes) return 1005;
    QString keyword;
    if (!parser.parseLine(line.toString(), &keyword)) continue;
    // Bars are one fewer than levels: 63 bars (64 levels) pass, 64 bars are refused.
    if (keyword.count(QLatin1Char('|')) >= kMaxLevels) return 1005;
    if (seen.contains(keyword)) continue;
    seen.insert(keyword);
    found.append(keyword);
  }
  *outKeywords = found;
  return 0;
}

int BRKeywordListFile::parse(const QString& path, QStringList* outKeywords) {
  outKeywords->clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  if (file.size() > kMaxFileBytes) return 1005;
  // Read one byte past the bound: a file that grew meanwhile is still refused.
  return parseBytes(file.read(kMaxFileBytes + 1), outKeywords);
}
