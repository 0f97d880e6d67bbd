// The rule row: the value widgets each field and operator show, the row's criterion read out and
// loaded back into a new row unchanged, the shutter-speed range exchanged, and refused input.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include "BRFilterSearchCriteriaEditor.h"
#include "BRSearchVocabulary.h"

namespace {

using namespace QVExploreSearch;

TEST(SearchRows, FieldAndOperatorShowTheirValueWidgets) {
  struct Case {
    int32_t field, op;
    QStringList shown;
  };
  // A single row runs through the whole table, so a widget left showing by one case fails the
  // next. The rating range that shows three widgets is followed by a single rating that may show
  // only one.
  const Case cases[] = {
      {kFieldEverything, kSearchOpContains, {"mText"}},
      {kFieldName, kSearchOpIsEmpty, {}},
      {kFieldISO, kSearchOpInRange, {"mFrom", "mToLabel", "mTo"}},
      {kFieldISO, kSearchOpGreaterThan, {"mText"}},
      {kFieldCaptureDate, kSearchOpIs, {"mDate"}},
      {kFieldCaptureDate, kSearchOpInRange, {"mDate", "mDateTo", "mToLabel"}},
      {kFieldCaptureDate, kSearchOpInTheLast, {"mText"}},
      {kFieldCaptureDate, kSearchOpYesterday, {}},
      {kFieldFileType, kSearchOpIs, {"mOptions"}},
      {kFieldNdeCrop, kSearchOpIs, {"mOptions"}},
      {kFieldRating, kSearchOpInRange, {"mRating", "mRatingTo", "mToLabel"}},
      {kFieldRating, kSearchOpIs, {"mRating"}},
      {kFieldUserFlags, kSearchOpIs, {"mLike", "mNotSet", "mDislike"}},
      {kFieldLabels, kSearchOpIs, {"mLabelNone", "mLabelRed", "mLabelYellow", "mLabelGreen", "mLabelBlue", "mLabelPurple"}},
      {kFieldLabels, kSearchOpIsEmpty, {}},
  };
  BRFilterSearchCriteriaEditor row;
  for (const Case& c : cases) {
    row.setType(c.field, c.op);
    // Both lists are sorted before they are compared: which widgets show matters, the order they
    // are reported in does not.
    QStringList shown = row.shownValueWidgets();
    QStringList want = c.shown;
    shown.sort();
    want.sort();
    EXPECT_EQ(shown, want) << c.field << " " << c.op;
    EXPECT_EQ(row.searchOperator(), c.op);
  }
  // An operator the field does not offer gives the field's default.
  row.setType(kFieldRating, kSearchOpContains);
  // The loop ended on the labels field, so the row changes field here while being handed an
  // operator the new field lacks. The expected operator is read from the vocabulary, so the test
  // holds if that default changes.
  EXPECT_EQ(row.searchOperator(), BRSearchVocabulary::fieldData(kFieldRating)->defaultOperator);
}

TEST(SearchRows, RowToCriterionToRowIsTheSame) {
  using Value = QVExploreSearchParams::_Value;
  auto criterion = [](int32_t field, int32_t op, const Value& value, QStringList texts = {}, QList<int32_t> ints = {}) {
    QVExploreSearchParams::Criterion c;
    c.field = field;
    c.op = op;
    c.value = value;
    c.texts = texts;
    c.ints = ints;
    return c;
  };
  // The value's type differs by field: typed numbers, ratings and shutter fractions are strings,
  // dates are QDate, and list choices are integer keys or a code. Labels, flags, types and
  // keywords leave the value empty and use the texts or ints lists; the keyword case also repeats
  // its operator in ints.
  const QVExploreSearchParams::Criterion cases[] = {
      criterion(kFieldName, kSearchOpStartsWith, Value("beach")),
      criterion(kFieldISO, kSearchOpInRange, Value("100", "800")),
      criterion(kFieldShutterSpeed, kSearchOpInRange, Value("1/60", "1/1000")),
      criterion(kFieldAperture, kSearchOpLessThan, Value("2.8")),
      criterion(kFieldCaptureDate, kSearchOpInRange, Value(QDate(2021, 3, 1), QDate(2021, 3, 31))),
      criterion(kFieldCaptureDate, kSearchOpInTheLast, Value("30")),
      criterion(kFieldEditDate, kSearchOpToday, Value()),
      criterion(kFieldRating, kSearchOpGreaterThanOrEqual, Value("4")),
      criterion(kFieldRating, kSearchOpInRange, Value("2", "4")),
      criterion(kFieldFileType, kSearchOpIsNot, Value(4)),
      criterion(kFieldSeason2, kSearchOpIs, Value(6)),
      criterion(kFieldCopyrightStatus, kSearchOpIs, Value(BRSearchVocabulary::copyrightCode(1))),
      criterion(kFieldLabels, kSearchOpIs, Value(), {"Red", "Blue"}),
      criterion(kFieldUserFlags, kSearchOpIs, Value(), {}, {2}),
      criterion(kFieldTypes, kSearchOpIs, Value(), {}, {7}),
      criterion(kFieldNdeCrop, kSearchOpIs, Value(64)),
      criterion(kFieldHierarchicalKeyword, kSearchOpIs, Value(), {"Places|Beach"}, {kSearchOpIs}),
  };
  for (const QVExploreSearchParams::Criterion& c : cases) {
    BRFilterSearchCriteriaEditor first;
    first.load(c, true);
    QVExploreSearchParams read;
    ASSERT_TRUE(first.getSearchCriteriaParams(read)) << c.field;
    // The pointer is used again by the second row's load, so the parameters it was taken from stay
    // alive until the end of the pass.
    const QVExploreSearchParams::Criterion* out = read.criterion(c.field);
    ASSERT_NE(out, nullptr) << c.field;
    EXPECT_EQ(*out, c) << c.field << " " << read.toString().toStdString();
    BRFilterSearchCriteriaEditor second;
    second.load(*out, true);
    QVExploreSearchParams again;
    ASSERT_TRUE(second.getSearchCriteriaParams(again));
    // The comparison covers the whole parameter set, so a second trip that added or dropped a
    // criterion would fail too.
    EXPECT_EQ(again, read) << c.field;
  }
}

TEST(SearchRows, ShutterRangeIsExchangedAndAnUntypedRuleSetsNothing) {
  BRFilterSearchCriteriaEditor row;
  row.setType(kFieldShutterSpeed, kSearchOpInRange);
  // 1/1000 s is the shorter time, so the range is given short to long and must come out as 1/60 to
  // 1/1000, the order the round trip above keeps unchanged.
  row.setRange("1/1000", "1/60");
  QVExploreSearchParams params;
  ASSERT_TRUE(row.getSearchCriteriaParams(params));
  EXPECT_EQ(params.criterion(kFieldShutterSpeed)->value, QVExploreSearchParams::_Value("1/60", "1/1000"));
  // A range with one end missing is no rule: the call returns false and adds nothing, which lets
  // the same empty parameters serve the calls below.
  row.setRange("1/1000", "");
  QVExploreSearchParams none;
  EXPECT_FALSE(row.getSearchCriteriaParams(none));
  EXPECT_TRUE(none.isEmpty());
  row.setType(kFieldName, kSearchOpContains);
  EXPECT_FALSE(row.getSearchCriteriaParams(none));
  // This operator takes no value, so the row gives a criterion although nothing was typed.
  row.setType(kFieldName, kSearchOpIsEmpty);
  EXPECT_TRUE(row.getSearchCriteriaParams(none));
}

TEST(SearchRows, NumbersRefuseLettersAndRangesNeverEndBeforeTheyStart) {
  BRFilterSearchCriteriaEditor row;
  row.setType(kFieldISO, kSearchOpIs);
  auto* text = row.findChild<QLineEdit*>("mText");
  ASSERT_NE(text, nullptr);
  // Keys arrive one at a time and the refused ones are dropped without stopping the rest: 4, 0 and
  // 0 stay, a and b go.
  QTest::keyClicks(text, "4a0b0");
  EXPECT_EQ(text->text(), QStringLiteral("400"));
  // The same line edit serves both fields. An exact 1/250 afterwards also shows that the 400 typed
  // for the ISO field did not stay in front of it. The slash is accepted here, the x is not.
  row.setType(kFieldAperture, kSearchOpIs);
  QTest::keyClicks(text, "1/x250");
  EXPECT_EQ(text->text(), QStringLiteral("1/250"));
  row.setType(kFieldCaptureDate, kSearchOpInRange);
  auto* from = row.findChild<QDateEdit*>("mDate");
  auto* to = row.findChild<QDateEdit*>("mDateTo");
  from->setDate(QDate(2022, 5, 10));
  // The end is set nine days before the start, and is moved up to the start instead of the start
  // moving down.
  to->setDate(QDate(2022, 5, 1));
  EXPECT_EQ(to->date(), QDate(2022, 5, 10)) << "the end follows the start";
}

TEST(SearchRows, TypedTextIsReportedOnceItSettled) {
  BRFilterSearchCriteriaEditor row;
  // The spy has to exist before the first key, or an early signal would go unseen.
  QSignalSpy changed(&row, &BRFilterSearchCriteriaEditor::criteriaChanged);
  auto* text = row.findChild<QLineEdit*>("mText");
  QTest::keyClicks(text, "sea");
  EXPECT_EQ(changed.count(), 0);
  EXPECT_TRUE(changed.wait(4 * BRFilterSearchCriteriaEditor::kTextSettleMs));
  // Three more settle times pass after the first signal, so one signal for each of the three keys,
  // or a late repeat, would raise the count above one.
  QTest::qWait(3 * BRFilterSearchCriteriaEditor::kTextSettleMs);
  EXPECT_EQ(changed.count(), 1);
}

TEST(SearchRows, AltitudeIsTypedInTheLocalesUnitAndKeptInMetres) {
  using Value = QVExploreSearchParams::_Value;
  struct Case {
    QLocale locale;
    const char* units;
    Value typed, kept;
  };
  // One foot is 0.3048 m, so 100 ft is kept as 30.48, and 1000 to 2000 ft as 304.8 to 609.6. With
  // the German locale the number is kept as typed.
  const Case cases[] = {
      {QLocale(QLocale::German, QLocale::Germany), "meters", Value("100"), Value("100")},
      {QLocale(QLocale::English, QLocale::UnitedStates), "ft", Value("100"), Value("30.48")},
      {QLocale(QLocale::English, QLocale::UnitedStates), "ft", Value("1000", "2000"), Value("304.8", "609.6")},
  };
  // The default locale belongs to the whole process, so the current one is copied here and put
  // back after the loop for the tests that follow.
  const QLocale before;
  for (const Case& c : cases) {
    // Set before either row is made, so both the row that is typed into and the row that is loaded
    // work in the case's unit.
    QLocale::setDefault(c.locale);
    // A value built from one argument has a null second part, and that selects the single-value
    // operator.
    const int32_t op = c.typed.second.isNull() ? kSearchOpGreaterThan : kSearchOpInRange;
    BRFilterSearchCriteriaEditor row;
    row.setType(kFieldGPSAltitude, op);
    if (op == kSearchOpInRange)
      row.setRange(c.typed.first.toString(), c.typed.second.toString());
    else
      row.setValue(c.typed.first.toString());
    EXPECT_EQ(row.findChild<QLabel*>("mUnits")->text(), QLatin1String(c.units));
    QVExploreSearchParams params;
    ASSERT_TRUE(row.getSearchCriteriaParams(params));
    EXPECT_EQ(params.criterion(kFieldGPSAltitude)->value, c.kept) << c.units;
    // Loaded again, the row shows what was typed.
    BRFilterSearchCriteriaEditor again;
    // The kept metres are turned back into the shown unit, so 30.48 must read exactly 100 again,
    // with no rounding remainder in the text.
    again.load(*params.criterion(kFieldGPSAltitude), true);
    if (op == kSearchOpInRange) {
      EXPECT_EQ(again.findChild<QLineEdit*>("mFrom")->text(), c.typed.first.toString());
      EXPECT_EQ(again.findChild<QLineEdit*>("mTo")->text(), c.typed.second.toString());
    } else {
      EXPECT_EQ(again.value(), c.typed.first.toString());
    }
  }
  QLocale::setDefault(before);
}

}  // namespace
