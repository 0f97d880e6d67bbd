// One search criterion brought to a single test over one value of an item, in the form both
// search engines evaluate: the SQL compiler (the test as SQL over the item and photo tables,
// every value bound) and the in-memory filter (the same test over an item's values).
#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "QVCatalogSchema.h"
#include "QVExploreSearchParams.h"

// What the in-memory filter knows of one item.
struct QVCatalogItemValues {
  int64_t id = 0;
  int32_t type = 0;
  int32_t syncState = 0;
  QString name;
  QString path;
  bool media = false;  // a photo, version or video (the photo table's fields below)
  int64_t fileSize = 0;
  std::optional<int64_t> capture;  // wall-clock seconds read as UTC
  std::optional<int64_t> edit;
  int32_t rating = 0;
  int32_t label = 0;
  int32_t userFlags = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t iso = 0;
  int32_t ndeBits = 0;
  std::optional<int64_t> layerCount;
  QString lens;
  QJsonObject props;
  QStringList keywordPaths;       // folded
  QStringList albumNames;         // folded
  QSet<int64_t> albums;           // the albums holding it
  int64_t folder = 0;             // the folder it lies in (a version's: its original's)
  QSet<int64_t> ancestors;        // that folder and every folder above it
  QSet<int64_t> roots;            // the catalogued roots among them
  bool hidden = false;            // removed or not catalogued
  bool groupedUnderRaw = false;   // a JPEG paired with a raw
};

// Values bound to a statement, in order (?1, ?2, ...).
using QVCatalogBinds = QList<QVariant>;

class QVCatalogSearchTerm {
 public:
  // Makes the test of one criterion; nullopt for a field or operator this catalogue does not
  // know, or a value it cannot read (the criterion is then ignored, with reason set).
  static std::optional<QVCatalogSearchTerm> make(const QVExploreSearchParams::Criterion& criterion,
                                                 int64_t nowSeconds, QString* reason);
  // The test as an SQL condition over "i" (item) and "p" (photo); values appended to binds. bare:
  // the condition only narrows the whole search (a conjunct of its WHERE), where NULL may stand
  // for false.
  QString sql(QVCatalogBinds* binds, bool bare = false) const;
  // The test over an item's values.
  bool match(const QVCatalogItemValues& item) const;

  int32_t field() const { return fField; }

  // Join order. A photo list a term reads (a keyword's photos) or a capture-date range can
  // drive the search; SQLite drives from the list whenever it may, even when the range is far
  // smaller. For a keyword test: its keywords' ids, one statement with its own values per keyword
  // that must match ("SELECT k.id FROM keyword k WHERE ..."); for a capture range: its ends in
  // seconds. Both only for a plain positive test.
  QList<std::pair<QString, QVCatalogBinds>> keywordIdsSql() const;
  bool captureRange(int64_t* outLow, int64_t* outHigh) const;
  // The term's list is not to drive the search (a smaller range does): its SQL marks it so.
  void setNotDriving(bool notDriving) { fNotDriving = notDriving; }
  // A plain positive capture-date or rating test: one the photo table's capture-rating index
  // answers without reading the photo's row.
  bool photoIndexTest() const;
  // For a keyword test that does not drive: the photo-index tests of the whole search (copied
  // in). Its photos are then found among the photos those tests select (read from the index
  // alone, each probed for its keywords), as one list of ids the search drives from, so that
  // only the hits' rows are read.
  void setNarrowedBy(const QList<QVCatalogSearchTerm>& tests);
  // The term is implied by another's narrowed list (setNarrowedBy): as a bare conjunct its SQL
  // constrains nothing more, which leaves the list to drive the search.
  void setImplied(bool implied) { fImplied = implied; }
  // The folded keywords whose photo lists kept in memory the term's SQL tests its candidates
  // with (qv_keyword_list, QVCatalogKeywordLists): a narrowed keyword test's; else empty.
  QStringList keywordLists() const;

  // For a search over the photo table alone (QVCatalogSearchPlan::photoRows): the test as SQL
  // over "p" only, values appended to binds, when a photo without a row fails it (a capture-date
  // or rating range, a record text's column); empty otherwise. A plain type test is no SQL
  // there: typeBits answers its bits (1 << type) instead.
  QString photoRowSql(QVCatalogBinds* binds) const;
  bool typeBits(int64_t* outBits) const;
  // A plain positive rating test (one of photoIndexTest's).
  bool ratingTest() const;
  // For a search over the keyword links alone (the photo_keyword table as "p", whose rows hold
  // their photo's rating and capture date; QVCatalogSearchPlan::photoRows): a plain positive
  // test of one keyword (with the keywords below it) as the links' condition, values appended to
  // binds; empty for any other test.
  QString keywordLinkSql(QVCatalogBinds* binds) const;
  bool keywordLinkTest() const;
  // A rating test every stored rating passes (a photo without a row has none): the rating values
  // of ratingValuesSql for a walk of a rating index that only a date range bounds.
  static QVCatalogSearchTerm anyRating();
  // A rating test's photos by stored rating value, for a walk of photo_rating_capture that also
  // bounds a capture range within each value: three conditions over "p", one per arm of a UNION
  // ALL (the stored ratings -1 to 5 the test admits as one list, NULL where it leaves one out;
  // then any other stored value it admits, by the ranges outside them), each followed by what
  // others() gives (" AND " before it), values appended to binds in order.
  QStringList ratingValuesSql(QVCatalogBinds* binds, const std::function<QString()>& others) const;

 private:
  // fTextOp over the SQL text value (folded), with needle bound.
  QString textTestSql(QVCatalogBinds* binds, const QString& value, const QString& needle) const;
  // For a text test of names, titles, descriptions or "Everything": the condition that narrows
  // the rows to those the trigram index (item_text) can hold it for, values appended to binds;
  // empty when the term is too short for it (the rows are then read one by one).
  QString textIndexSql(QVCatalogBinds* binds) const;

  enum class Test {
    kText,      // fText: fTextOp over a text
    kNumber,    // a number or date in [fLow, fHigh]
    kEmpty,     // the value is absent (or 0 for keys)
    kSet,       // a key in fSet
    kBit,       // fBit set
    kMonthDay,  // the date's month and day are fMonthDay
  };
  enum class TextOp { kIs, kContains, kStartsWith, kEndsWith };
  enum class Source {
    // texts
    kName, kPath, kProps, kAuthor, kEverything, kLens, kAlbumNames, kKeywords, kNoText,
    // numbers and dates
    kRating, kWidth, kHeight, kLongEdge, kShortEdge, kMegapixels, kIso, kFileSize, kLayerCount,
    kPropsNumber, kCapture, kEdit, kNoNumber,
    // keys
    kLabel, kLikeFlag, kType, kFileType, kSync, kOrientation, kTimeOfDay, kSeason, kSeason2, kPropsKey,
    kNoKey,
    // bits
    kNdeBits,
  };

  // A narrowed keyword test's candidates by rating value (one rating test among the narrowing
  // ones, and a capture range): whether it applies, and its SQL.
  bool narrowedRatingSplits() const;
  QString narrowedByRatingSql(QVCatalogBinds* binds, const QStringList& each) const;
  QString valueSql() const;
  // A bound of fTest's range, as the value to bind: an integer when the value is a column of
  // integers and the bound a whole number a double holds exactly (SQLite then compares integers,
  // with the same answer), else the double.
  QString boundSql(QVCatalogBinds* binds, double bound) const;
  std::optional<double> numberOf(const QVCatalogItemValues& item) const;
  std::optional<int64_t> keyOf(const QVCatalogItemValues& item) const;
  QStringList textsOf(const QVCatalogItemValues& item) const;
  bool textMatches(const QString& folded) const;
  bool isTextSource() const { return fSource <= Source::kNoText; }
  bool isSetSource() const { return fSource >= Source::kLabel && fSource <= Source::kNoKey; }
  // A record text the photo row also holds in a column of its own (the city as the photo's place,
  // the country, ...: QVCatalogSchema::kRecordTexts), which its SQL tests; else null.
  const QVCatalogSchema::RecordText* recordText() const;
  bool isMulti() const { return fSource == Source::kAlbumNames || fSource == Source::kKeywords; }

  int32_t fField = 0;
  Test fTest = Test::kEmpty;
  Source fSource = Source::kNoText;
  bool fNegate = false;
  TextOp fTextOp = TextOp::kIs;
  QString fText;      // folded
  QString fJsonKey;   // for kProps, kPropsNumber and kPropsKey: one of the names this file knows
  double fLow = 0;
  double fHigh = 0;
  QList<int64_t> fSet;
  int32_t fBit = 0;
  QString fMonthDay;  // "MM-dd"
  QStringList fKeywords;  // folded; each must match (kKeywords)
  bool fNotDriving = false;
  bool fImplied = false;
  std::shared_ptr<const QList<QVCatalogSearchTerm>> fNarrowBy;
};
