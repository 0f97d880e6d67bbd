// The search vocabulary against the catalogue: every field's number and constant, every offered
// operator accepted by the catalogue's statement for that field, the operator labels, the value
// lists' keys and order, and the season and copyright encodings stored searches depend on.
#include <gtest/gtest.h>

#include <QDate>

#include "BRSearchVocabulary.h"
#include "CatalogueSuite.h"
#include "CBaseCore.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"

using namespace BRSearchVocabulary;

namespace {

class SearchVocab : public apptest::CatalogueSuite {};

// A value of the form the field's control gives, for the operator.
QVExploreSearchParams::Criterion Sample(const FieldEntry& entry, int32_t op) {
  QVExploreSearchParams::Criterion c;
  c.field = entry.field;
  c.op = op;
  // Only the number, rating and date controls look at this; the other controls give the same
  // sample for each of their operators.
  const bool range = op == kSearchOpInRange;
  switch (entry.control) {
    case kControlText: c.value.first = QStringLiteral("abc"); break;
    case kControlInteger:
    case kControlDecimal:
    case kControlRating:
      c.value = range ? QVExploreSearchParams::_Value("1", "3") : QVExploreSearchParams::_Value("2");
      break;
    // Dates have four forms: two dates for a range, a count as text for the in-the-last pair, no
    // value for the operators from today to last year, and one date otherwise. The third form
    // compares numbers, so it relies on those operators having consecutive values.
    case kControlDate:
      if (range)
        c.value = QVExploreSearchParams::_Value(QDate(2020, 1, 1), QDate(2020, 12, 31));
      else if (op == kSearchOpInTheLast || op == kSearchOpNotInTheLast)
        c.value.first = QStringLiteral("7");
      else if (op < kSearchOpToday || op > kSearchOpLastYear)
        c.value.first = QDate(2020, 6, 1);
      break;
    case kControlOptions:
    case kControlTrue: c.value.first = valueListFor(entry.field).firstKey(); break;
    case kControlColorLabels: c.texts = {QStringLiteral("Red")}; break;
    case kControlUserFlags: c.ints = {4}; break;
    default: break;
  }
  // Added after the switch because these two fields read their choice from the lists, whatever
  // their control put in the value. The keyword field carries its operator in ints as well.
  if (entry.field == QVExploreSearch::kFieldTypes) c.ints = {2};
  if (entry.field == QVExploreSearch::kFieldHierarchicalKeyword) {
    c.texts = {QStringLiteral("a|b")};
    c.ints = {op};
  }
  // This must come last, since it replaces the list key set in the switch. The crop field's list
  // has the single key 1, while its criterion holds a bit, 64 in the row tests.
  if (const int32_t bit = ndeBit(entry.field)) c.value.first = bit;
  return c;
}

TEST_F(SearchVocab, EveryFieldHasItsNumberAndTheCatalogueTakesEveryOperatorItOffers) {
  ASSERT_TRUE(sStarted);
  // With the size equal to the last number and each number from 1 found below, the field numbers
  // have no gaps.
  ASSERT_EQ(fields().size(), QVExploreSearch::kFieldLast);
  for (int32_t field = 1; field <= QVExploreSearch::kFieldLast; ++field) {
    const FieldEntry* entry = fieldData(field);
    ASSERT_NE(entry, nullptr) << field;
    EXPECT_EQ(entry->field, field);
    EXPECT_EQ(fieldFromConstant(QLatin1String(entry->constant)), field) << entry->constant;
    // Fields kept out of the menu are checked for number and constant only; their names and
    // operators are not looked at.
    if (!entry->inMenu) continue;
    EXPECT_FALSE(nameFromField(field).isEmpty()) << field;
    EXPECT_TRUE(entry->operators.contains(entry->defaultOperator)) << entry->constant;
    for (int32_t op : entry->operators) {
      EXPECT_FALSE(operatorLabel(op).isEmpty()) << entry->constant << " " << op;
      // A new node for each operator keeps the previous criterion out of the statement.
      QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
      ASSERT_TRUE(node->leftParams().setCriterion(Sample(*entry, op))) << entry->constant;
      QByteArray sql;
      QVariantList binds;
      EXPECT_EQ(QVExploreService::sharedInstance()->searchStatement(node.get(), nullptr, &sql, &binds), 0)
          << entry->constant << " " << operatorConstant(op).toStdString();
      EXPECT_FALSE(sql.isEmpty()) << entry->constant;
    }
  }
  // Numbers on either side of the table give null, so callers have to check before using the
  // entry.
  EXPECT_EQ(fieldData(0), nullptr);
  EXPECT_EQ(fieldData(66), nullptr);
}

TEST_F(SearchVocab, OperatorListHasTwentyThreeEntriesAndLabelsOnlyForThem) {
  const QMap<int32_t, QString>& map = createOperatorMap();
  // The count includes key 0, whose label is empty. An empty label therefore does not prove that a
  // number is missing from the map.
  EXPECT_EQ(map.size(), 23);
  EXPECT_EQ(map.firstKey(), 0);
  EXPECT_TRUE(map.first().isEmpty());
  for (int32_t op : {2, 4, 5, 26, -1}) EXPECT_TRUE(operatorLabel(op).isEmpty()) << op;
  EXPECT_EQ(operatorLabel(kSearchOpInRange), QStringLiteral("is in the range"));
  EXPECT_EQ(operatorArity(kSearchOpInRange), 2);
  EXPECT_EQ(operatorArity(kSearchOpToday), 0);
  EXPECT_EQ(operatorConstant(kSearchOpDoesNotContain), QStringLiteral("DoesNotContain"));
}

TEST_F(SearchVocab, ValueListsInKeyOrder) {
  const QMap<int32_t, QString> programs = createExposureProgramMap();
  EXPECT_EQ(programs.size(), 9);
  EXPECT_FALSE(programs.contains(2));
  // QMap returns its values in ascending key order, so this one comparison fixes both the texts
  // and their sequence.
  EXPECT_EQ(createNDESettingsMap().values(),
            (QStringList{"None", "Any", "Develop", "Effects", "Portrait", "Crop", "Retouching", "Local Adjustments", "Text"}));
  const QMap<int32_t, QString> types = createFileTypeMap();
  EXPECT_EQ(types.size(), 15);
  EXPECT_EQ(types.value(1), QStringLiteral("RAW"));
  EXPECT_EQ(types.value(15), QStringLiteral("HEIC"));
  EXPECT_EQ(createExploreTypeMap().keys(), (QList<int32_t>{2, 6, 7}));
  EXPECT_EQ(valueListFor(QVExploreSearch::kFieldNdeCrop), (QMap<int32_t, QString>{{1, "True"}}));
}

TEST_F(SearchVocab, SeasonsAndCopyrightCodesBothWays) {
  struct Season {
    int32_t field, key, season;
  };
  // The two fields share one run of seasons: field 35 gives key + 1 and field 36 gives key + 5, so
  // key 1 of field 36 is season 6.
  for (const Season& s : {Season{35, 0, 1}, Season{35, 3, 4}, Season{36, 1, 6}, Season{36, 3, 8}})
    EXPECT_EQ(seasonToCatalogue(s.field, s.key), s.season) << s.field << " " << s.key;
  EXPECT_EQ(seasonToCatalogue(35, 4), 0);
  EXPECT_EQ(seasonToCatalogue(36, -1), 0);
  struct Back {
    int32_t season, field, key;
  };
  // Seasons 0 and 9 lie outside the run and fall back to field 35, key 0, the same result as
  // season 1. Such a value does not survive a trip there and back.
  for (const Back& b : {Back{6, 36, 1}, Back{1, 35, 0}, Back{0, 35, 0}, Back{9, 35, 0}, Back{4, 35, 3}}) {
    // Starting from -1, which is no expected result, shows that both outputs are written even for
    // a season out of range.
    int32_t field = -1, key = -1;
    seasonFromCatalogue(b.season, &field, &key);
    EXPECT_EQ(field, b.field) << b.season;
    EXPECT_EQ(key, b.key) << b.season;
  }
  EXPECT_TRUE(copyrightCode(0).endsWith("CS-PRO"));
  EXPECT_TRUE(copyrightCode(2).endsWith("CS-UNK"));
  EXPECT_TRUE(copyrightCode(3).isEmpty());
  for (int32_t key : {0, 1, 2}) EXPECT_EQ(copyrightKey(copyrightCode(key)), key);
  // The lookup wants the entire code in its exact case: the ending alone, or the code in lower
  // case, gives -1.
  EXPECT_EQ(copyrightKey(QStringLiteral("CS-PRO")), -1);
  EXPECT_EQ(copyrightKey(copyrightCode(1).toLower()), -1);
}

}  // namespace
