// The duplicate search over the buckets of names that can match.
#include "BRFindSimilarDuplicatesAlgorithm.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <mutex>
#include <regex>
#include <string>

#include "QVLog.h"

namespace {

// Finds duplicates by sorting the gathered photos into buckets by name and comparing each photo
// only with the others in its bucket. A pair has to pass the size, time and name tests, and the
// file contents decide when a capture time is missing; accepted pairs go to makeResults, which
// builds the groups. bucketOf and nameMatch have to agree for each mode, because two names in
// different buckets are never compared. Digests are shared between the comparing workers through a
// locked cache.
std::string DuplicatesLowerBytes(const QString& text) {
  std::string bytes = text.toUtf8().toStdString();
  // Only ASCII letters are folded. The bytes of other UTF-8 characters lie outside A to Z and stay
  // as they are, so "É" and "é" remain different.
  for (char& c : bytes)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return bytes;
}

std::string DuplicatesRemove(const std::string& text, const std::regex& rule) { return std::regex_replace(text, rule, ""); }

// The three tests of one removal rule: (i) rule(b) = a, (ii) rule(a) = b, (iii) rule(a) = rule(b).
bool DuplicatesRuleTests(const std::string& a, const std::string& b, const std::regex& rule, bool third) {
  const std::string ra = DuplicatesRemove(a, rule), rb = DuplicatesRemove(b, rule);
  return rb == a || ra == b || (third && ra == rb);
}

// Only the first occurrence goes, and the separators around it stay; text without the word comes
// back unchanged.
std::string DuplicatesRemoveFirst(const std::string& text, const std::string& word) {
  const size_t at = text.find(word);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + text.substr(at + word.size());
}

}  // namespace

bool BRFindSimilarDuplicatesAlgorithm::extendedNameMatch(const QString& baseA, const QString& baseB) {
  if (baseA == baseB) return true;
  const std::string a = DuplicatesLowerBytes(baseA), b = DuplicatesLowerBytes(baseB);
  // A missing byte reads as zero, so "a" and "a1" differ in the second byte and are refused, just
  // as bucketOf gives them different keys.
  const auto byteAt = [](const std::string& s, size_t i) { return i < s.size() ? s[i] : '\0'; };
  // This keeps the promise behind the mode 3 buckets: names that differ in their first two lowered
  // bytes never match.
  if (byteAt(a, 0) != byteAt(b, 0) || byteAt(a, 1) != byteAt(b, 1)) return false;
  // The rules are static because compiling a regex is slow. Their initialisation is thread-safe
  // and matching only reads them, so workers can share them.
  static const std::regex copyRule(R"((\s*|_)copy\s*\d*$)");
  static const std::regex dashCopyRule(R"(\s*\-\s*copy\s*(\(\d+\))?$)");
  static const std::regex editRule(R"((\s*|_)edit(ed)?\s*\d*$)");
  static const std::regex versionRule(R"((\s* | _)version\s*\d*$)");
  static const std::regex letterRule(R"((\s*|_)v\d*$)");
  static const std::regex digitsRule(R"((\s*|_)\d*$)");
  // A plain substring search spares most names the much slower regex rules.
  const bool copyInA = a.find("copy") != std::string::npos, copyInB = b.find("copy") != std::string::npos;
  if (copyInA || copyInB) {
    if (DuplicatesRuleTests(a, b, copyRule, true)) return true;
    // This rule needs "copy" in b. With a "img - copy" and b "img" it is skipped and the names do
    // not match; swapped, " - copy" is removed and they do. This is why both orders of a pair are
    // tried.
    if (copyInB && DuplicatesRuleTests(a, b, dashCopyRule, true)) return true;
  }
  if ((a.find("edit") != std::string::npos || b.find("edit") != std::string::npos) && DuplicatesRuleTests(a, b, editRule, true))
    return true;
  if ((a.find("version") != std::string::npos || b.find("version") != std::string::npos) &&
      DuplicatesRuleTests(a, b, versionRule, true))
    return true;
  // The third test is off here, but "img_v2" and "img_v3" still match below, where the digits rule
  // turns both into "img_v".
  if (DuplicatesRuleTests(a, b, letterRule, false)) return true;
  // This is a wide rule: "img_1234" and "img_1235" both become "img" and match, so for numbered
  // series the time or content test has to tell the photos apart.
  if (DuplicatesRuleTests(a, b, digitsRule, true)) return true;
  if (a.find_first_of(" -_") != std::string::npos) {
    for (const char* word : {"final", "completed", "finished", "done", "last", "draft", "export", "exported", "approved"}) {
      if (DuplicatesRemoveFirst(b, word) == a) return true;
      if (DuplicatesRemoveFirst(a, word) == b) return true;
    }
  }
  return false;
}

// Modes 1 and 2 compare with case, while mode 3 ignores the case of ASCII letters. An unknown mode
// matches nothing.
bool BRFindSimilarDuplicatesAlgorithm::nameMatch(int32_t mode, const QVQtPath& a, const QVQtPath& b) {
  switch (mode) {
    case 1:
      return a.filename() == b.filename();
    case 2:
      return a.baseName() == b.baseName();
    case 3:
      return extendedNameMatch(a.baseName(), b.baseName());
    default:
      return false;
  }
}

// Any two names nameMatch accepts must get the same key here, or the pair is lost. In mode 3
// "IMG_1" and "img_1 copy" both give "im".
QByteArray BRFindSimilarDuplicatesAlgorithm::bucketOf(int32_t mode, const QVQtPath& path) {
  switch (mode) {
    case 1:
      return path.filename().toUtf8();
    case 2:
      return path.baseName().toUtf8();
    case 3:
      return QByteArray::fromStdString(DuplicatesLowerBytes(path.baseName()).substr(0, 2));
    default:
      return QByteArray();
  }
}

// The file is fed to the hash from the device and not loaded whole. A file that fails to open or
// to read gives an empty array, which callers must not take for a digest.
QByteArray BRFindSimilarDuplicatesAlgorithm::contentDigest(const QVQtPath& path) {
  QFile file(path.path());
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return QByteArray();
  return hash.result();
}

int BRFindSimilarDuplicatesAlgorithm::compute(const BRFindSimilarParams& params, QVProgressRef progress,
                                              QVRef<BRFindSimilarResults>* results) {
  *results = QVRef<BRFindSimilarResults>(new BRFindSimilarResults());
  QElapsedTimer timer;
  timer.start();
  beginStage(progress, QCoreApplication::translate("BRFindSimilar", "Loading photos"), 0);
  std::vector<Photo> photos;
  int rc = gatherPhotos(params, progress, &photos);
  QV_LOG_EVENT(rc);
  if (rc != 0) return rc;
  if (params.loggin_level > 0) QVLogUTF8("Smart Organize: Starting with %d photos.\n", int(photos.size()));
  const int32_t mode = params.match_level;
  // A mode outside 1 to 3 is no error: the search ends with the empty results made above.
  if (mode < 1 || mode > 3) return cancelled(progress) ? 1007 : 0;

  // Pairs are compared only inside a bucket of names that can match; both orders of each pair
  // are tried, since the similar-names test is not symmetric.
  QHash<QByteArray, std::vector<int>> buckets;
  for (int index = 0; index < int(photos.size()); ++index) buckets[bucketOf(mode, photos[size_t(index)].path)].push_back(index);
  // The lists point into the hash's own values, so buckets must not change from here on.
  std::vector<const std::vector<int>*> lists;
  for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) lists.push_back(&it.value());

  // Digests of photos without a capture time, made once and only when a pair needs one.
  std::mutex digestLock;
  QHash<int, QByteArray> digests;
  const auto digestOf = [&](int index) {
    {
      std::lock_guard<std::mutex> hold(digestLock);
      const auto found = digests.constFind(index);
      if (found != digests.constEnd()) return found.value();
    }
    // The file is read without the lock so that other workers need not wait for the disk. Two of
    // them may digest the same photo at once; the later insert then replaces the earlier one. An
    // empty digest is kept too, so a failed read is not repeated.
    const QByteArray digest = contentDigest(photos[size_t(index)].path);
    std::lock_guard<std::mutex> hold(digestLock);
    digests.insert(index, digest);
    return digest;
  };
  std::vector<int> firsts;
  std::vector<const std::vector<int>*> owners;
  // Each member of a bucket with at least two photos becomes one slot of work. A bucket of three
  // gives three slots with two comparisons each, so all six ordered pairs are tried.
  for (const auto* list : lists)
    if (list->size() > 1)
      for (int member : *list) {
        firsts.push_back(member);
        owners.push_back(list);
      }
  beginStage(progress, QCoreApplication::translate("BRFindSimilar", "Comparing photos"), int64_t(firsts.size()));
  // The workers only read photos, firsts and owners; the digest cache is the one thing they change
  // together, and digestOf locks it.
  const auto pairs = runPairs(int(firsts.size()), params.threadCount, progress, [&](int slot, std::vector<std::pair<int, int>>& out) {
    const int a = firsts[size_t(slot)];
    const Photo& pa = photos[size_t(a)];
    for (int b : *owners[size_t(slot)]) {
      if (b == a) continue;
      const Photo& pb = photos[size_t(b)];
      if (!sizeMatch(params.dimensions, pa, pb)) continue;
      // The times first: comparing two numbers costs nothing beside the similar-names rules.
      const bool timed = pa.captureMs != 0 && pb.captureMs != 0;
      // A difference of exactly 1000 ms still passes and 1001 does not. A capture time of 0 counts
      // as missing.
      if (timed && std::llabs(pa.captureMs - pb.captureMs) > kTimeToleranceMs) continue;
      if (!nameMatch(mode, pa.path, pb.path)) continue;
      if (!timed) {
        // A name alone does not make a copy: without both capture times the bytes must agree.
        if (pa.fileSize < 0 || pa.fileSize != pb.fileSize) continue;
        const QByteArray da = digestOf(a);
        // The empty check matters: two unreadable files would otherwise have equal, empty digests
        // and pass as copies.
        if (da.isEmpty() || da != digestOf(b)) continue;
      }
      if (params.loggin_level >= 2)
        QVLogUTF8("Grouping %s and %s\n", qPrintable(pa.path.filename()), qPrintable(pb.path.filename()));
      out.emplace_back(a, b);
    }
  });
  // Checked before grouping, so a cancelled search leaves *results empty and not filled from part
  // of the pairs.
  if (cancelled(progress)) return 1007;
  beginStage(progress, QStringLiteral("Sorting results"), 0);
  *results = makeResults(photos, pairs);
  if (params.loggin_level > 0) QVLogUTF8("Smart Organize: Exact algorithm ran in %lld ms.\n", (long long)timer.elapsed());
  return 0;
}
