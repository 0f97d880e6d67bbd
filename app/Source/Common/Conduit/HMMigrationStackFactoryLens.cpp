// The migration's optics and rendering: the host's lens profile matched in the lens database, its
// manual lens corrections, and the nearest camera profile; with the string distances they use.
#include "HMMigrationStackFactory.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {
// The longest host name compared: names are data, and the distances cost their product.
constexpr int kLongestLensName = 256;

// The text is passed as an argument and not as the format, so a percent sign in a lens or profile
// name is printed as it stands.
void LensLog(const QString& line) {
  if (HMMigrationStackFactory::logLevel() > 0) QVLogUTF8("%s\n", line.toUtf8().constData());
}

// A null array gives an empty list. The elements are cast without a check, so only arrays of
// CFString belong here.
QStringList LensTexts(CFArrayRef array) {
  QStringList out;
  for (CFIndex i = 0; array && i < CFArrayGetCount(array); ++i) {
    out << QVQtCF::toQString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i)));
  }
  return out;
}
}  // namespace

// Counts the insertions, deletions and replacements that turn one name into the other, ignoring
// case: "kitten" and "sitting" are 3 apart. It compares UTF-8 bytes, so one accented letter can
// cost more than 1.
unsigned int HMMigrationStackFactory::edit_distance(const QString& a, const QString& b) {
  const QByteArray s = a.left(kLongestLensName).toUpper().toUtf8(), t = b.left(kLongestLensName).toUpper().toUtf8();
  std::vector<unsigned int> row(size_t(t.size()) + 1);
  // The starting row is the cost of building each prefix of t from nothing.
  for (size_t j = 0; j < row.size(); ++j) row[j] = unsigned(j);
  for (int i = 1; i <= s.size(); ++i) {
    unsigned int diagonal = row[0];
    row[0] = unsigned(i);
    for (int j = 1; j <= t.size(); ++j) {
      // One row is reused for the whole table, so the old value must be saved before it is
      // overwritten; it is the diagonal of the next column.
      const unsigned int above = row[size_t(j)];
      const unsigned int cost = s[i - 1] == t[j - 1] ? 0u : 1u;
      row[size_t(j)] = std::min({above + 1, row[size_t(j) - 1] + 1, diagonal + cost});
      diagonal = above;
    }
  }
  return row[size_t(t.size())];
}

// The result is a similarity: 1 for equal strings, 0 when nothing matches or either is empty. Case
// counts, so callers bring both strings to the same case.
double HMMigrationStackFactory::jaroDistance(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return 0.0;
  const int la = int(a.size()), lb = int(b.size());
  // Equal bytes count as a match only if their positions differ by no more than this. Strings of
  // length 6 allow 2, and the shortest ones allow 0.
  const int window = std::max(std::max(la, lb) / 2, 1) - 1;
  std::vector<char> matchedA(size_t(la), 0), matchedB(size_t(lb), 0);
  int matches = 0;
  for (int i = 0; i < la; ++i) {
    for (int j = std::max(0, i - window); j < std::min(lb, i + window + 1); ++j) {
      // Each byte of b can be used up once, so repeated letters in a are not all matched to the
      // same one.
      if (matchedB[size_t(j)] || a[size_t(i)] != b[size_t(j)]) continue;
      matchedA[size_t(i)] = matchedB[size_t(j)] = 1;
      ++matches;
      break;
    }
  }
  if (matches == 0) return 0.0;
  int halfTranspositions = 0;
  // Walks the matched bytes of both strings in step and counts the pairs that differ. Both sides
  // hold equally many matches, so the inner search for the next one in b stops before the end.
  for (int i = 0, j = 0; i < la; ++i) {
    if (!matchedA[size_t(i)]) continue;
    while (!matchedB[size_t(j)]) ++j;
    if (a[size_t(i)] != b[size_t(j)]) ++halfTranspositions;
    ++j;
  }
  // The integer division rounds an odd count down. "MARTHA" and "MARHTA" have 6 matches and 2
  // differing pairs, so t is 1 and the score is about 0.944.
  const double m = matches, t = halfTranspositions / 2;
  return (m / la + m / lb + (m - t) / m) / 3.0;
}

double HMMigrationStackFactory::jaroWinklerDistance(const std::string& a, const std::string& b) {
  const double j = jaroDistance(a, b);
  // Only pairs that are already similar gain from a common beginning. The gain is at most 0.4 of
  // what is missing to 1, so the score cannot pass 1. "MARTHA" and "MARHTA" share 3 letters and
  // rise from about 0.944 to 0.961.
  if (!(j > 0.7)) return j;
  const size_t most = std::min({a.size(), b.size(), size_t(4)});
  size_t prefix = 0;
  while (prefix < most && a[prefix] == b[prefix]) ++prefix;
  return j + double(prefix) * 0.1 * (1.0 - j);
}

// Works in two parts: a lens identified from the profile's file name, then the manual values. A
// file name without a usable lens skips the first part and still gets the second.
int HMMigrationStackFactory::applyLensCorrection(PCStackCtrlr* stack, const LRDataPayload& payload) {
  if (!payload.flag(QStringLiteral("EnableLensCorrections"))) return 0;
  LensLog(QStringLiteral("HMMigrationStackFactory::applyLensCorrection - > Lens correction present"));
  QVCoreStackBundleColorTone* tone = stack ? stack->colorToneBundle() : nullptr;
  if (!tone) return 1026;
  const QString file = payload.text(QStringLiteral("LensProfileFilename")).left(4 * kLongestLensName);
  // The look-around keeps the parentheses out of the match: "Profile (Acme 50mm F2).x" gives "Acme
  // 50mm F2".
  static const QRegularExpression kInParentheses(QStringLiteral("(?<=\\()[^)]*(?=\\))"));
  const QRegularExpressionMatch inside = kInParentheses.match(file);
  if (inside.hasMatch()) {
    static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
    const QStringList words = inside.captured(0).split(kBlanks, Qt::SkipEmptyParts);
    // The first word is taken as the maker, so at least one more is needed to name a lens.
    if (words.size() >= 2) {
      const QString hostMaker = words.first(), hostLens = words.join(QLatin1Char(' '));
      QString maker;
      unsigned int best = 999;
      QVQtCF::Ref<CFArrayRef> makers(QVImageFormatCreateLensMakersList());
      for (const QString& name : LensTexts(makers.get())) {
        // The nearest name wins however far off it is, and a tie keeps the earlier one. If the
        // list is empty, the maker stays empty and the host's own lens text goes on to the lookup.
        const unsigned int d = edit_distance(hostMaker, name);
        if (d < best) {
          best = d;
          maker = name;
        }
      }
      QString lensModel = hostLens;
      if (!maker.isEmpty()) {
        QVQtCF::Ref<CFStringRef> makerText(QVQtCF::createString(maker));
        QVQtCF::Ref<CFArrayRef> models(QVImageFormatCreateLensModelsList(makerText.get()));
        best = 999;
        for (const QString& model : LensTexts(models.get())) {
          // The prefix is removed only from the copy being compared; lensModel keeps the list's
          // own spelling, which is what the lookup below receives.
          const unsigned int d = edit_distance(hostLens, QString(model).remove(QStringLiteral("Zoom-")));
          if (d < best) {
            best = d;
            lensModel = model;
          }
        }
      }
      const QString cameraMake = payload.exif.value(QStringLiteral("cameramake")).toString().left(kLongestLensName);
      const QString cameraModel = payload.exif.value(QStringLiteral("cameramodel")).toString().left(kLongestLensName);
      float scale = payload.exif.value(QStringLiteral("ScaleFactor35efl")).toString().toFloat();
      // A factor that is not finite or lies outside 0 to 100 is passed as 0.
      if (!std::isfinite(scale) || scale < 0.0f || scale > 100.0f) scale = 0.0f;
      QVQtCF::Ref<CFStringRef> cMake(QVQtCF::createString(cameraMake)), cModel(QVQtCF::createString(cameraModel));
      QVQtCF::Ref<CFStringRef> lMake(QVQtCF::createString(maker)), lModel(QVQtCF::createString(lensModel));
      CFStringRef lensID = nullptr;
      if (int err = QVImageFormatGetLensMatch(cMake.get(), cModel.get(), lMake.get(), lModel.get(), scale, &lensID)) {
        if (err != 1007) {
          QVLogUTF8("HMMigrationStackFactory: lens lookup failed (%d)\n", err);
          QV_LOG_EVENT(err);
        }
        return err;
      }
      // A lookup may succeed without an ID, and then the bundle's lens data is left alone. The ID
      // is ours to release, and its text is copied out first.
      if (lensID) {
        const QString id = QVQtCF::toQString(lensID);
        CFRelease(lensID);
        tone->setLensData(maker, id);
        LensLog(QStringLiteral("HMConduitMgr::LrMigration-LensCorrection -> make %1, model %2, lensMake %3, inModel %4")
                    .arg(cameraMake, cameraModel, hostMaker, id));
      }
    }
  }
  const QString raw = QString::fromLatin1(QVCoreFilterRAWDecodeStage2::kFilterID);
  setFilterFloat(tone, raw, QStringLiteral("RAWDecodeDistortionKey"),
                 remap(payload.number(QStringLiteral("LensManualDistortionAmount")), -100, 100, -1, 1));
  setFilterFloat(tone, raw, QStringLiteral("RAWDecodeVignetteKey"),
                 remap(payload.number(QStringLiteral("VignetteAmount")), -100, 100, -1, 1));
  // The midpoint is read on a scale of 0 to 100, where the two amounts above use -100 to 100.
  setFilterFloat(tone, raw, QStringLiteral("RAWDecodeVignetteMidPointKey"),
                 remap(payload.number(QStringLiteral("VignetteMidpoint")), 0, 100, -1, 1));
  // One fringe strength here: the stronger of the host's green and purple.
  const float fringe = std::max(remap(payload.number(QStringLiteral("DefringeGreenAmount")), 0, 20, 0, 1),
                                remap(payload.number(QStringLiteral("DefringePurpleAmount")), 0, 20, 0, 1));
  setFilterFloat(tone, raw, QStringLiteral("RAWDecodeDefringeExStrengthKey"), fringe);
  return 0;
}

// Rewrites the host's name into our naming, then picks the candidate with the highest similarity.
// An empty result means the standard rendering, which is also the answer when nothing scores above
// 0.7.
QString HMMigrationStackFactory::nearestCameraProfile(const QString& hostName, const QStringList& candidates) {
  QString name = hostName.left(kLongestLensName);
  if (name.contains(QStringLiteral("Adobe"), Qt::CaseInsensitive)) {
    name.replace(QStringLiteral("Adobe"), QStringLiteral("Zelk"));
  } else if (name.contains(QStringLiteral("Camera"), Qt::CaseInsensitive)) {
    name.remove(QStringLiteral("Camera"));
  }
  static const QString kStandard = QStringLiteral("Zelk Standard");
  if (name.trimmed() == QLatin1String("Zelk Color")) name = kStandard;
  // Removing a word can leave a blank in front, which would spoil the common beginning that
  // jaroWinklerDistance rewards, so the name is trimmed again.
  const std::string wanted = name.trimmed().toUpper().toStdString();
  QStringList all = candidates;
  all << kStandard;
  QString chosen = kStandard;
  double threshold = 0.7;
  for (const QString& candidate : all) {
    const double score = jaroWinklerDistance(wanted, candidate.toUpper().toStdString());
    // The bar rises with each better candidate, and the strict comparison lets the earlier one win
    // a tie. The standard name comes last, so it has to beat the others outright.
    if (score > threshold) {
      threshold = score;
      chosen = candidate;
    }
  }
  // The standard rendering is the bundle's empty profile.
  return chosen == kStandard ? QString() : chosen;
}

// A payload without a profile, or a stack without a colour and tone bundle, leaves everything as
// it is and counts as success.
int HMMigrationStackFactory::applyCameraProfile(PCStackCtrlr* stack, const LRDataPayload& payload) {
  if (!payload.crs.contains(QStringLiteral("CameraProfile"))) return 0;
  QVCoreStackBundleColorTone* tone = stack ? stack->colorToneBundle() : nullptr;
  if (!tone) return 0;
  QString name = payload.text(QStringLiteral("CameraProfile"));
  const QVariantMap look = payload.crs.value(QStringLiteral("Look")).toMap();
  // A look's name takes precedence over the plain profile name whenever the key is present.
  if (look.contains(QStringLiteral("Name"))) name = look.value(QStringLiteral("Name")).toString();
  QStringList candidates;
  // Without a raw filter there are no candidates, so only the standard rendering can be chosen.
  if (QVCoreFilterRAWDecodeStage2* raw = tone->rawFilter()) candidates = raw->genericCameraProfiles();
  const QString chosen = nearestCameraProfile(name, candidates);
  LensLog(QStringLiteral("HMMigrationStackFactory::applyCameraProfile -> Setting Profile %1").arg(chosen));
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(chosen));
  // Set even when the name is empty, so that choosing the standard rendering replaces a profile
  // set before.
  tone->setCameraProfile(text.get());
  return 0;
}
