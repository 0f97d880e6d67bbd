// The search plan's forms over one table: which nodes are answered from the photo table or from a
// keyword's links alone (the statement each form reads), and which take the whole statement.
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>

#include "QVCatalogSearchPlan.h"
#include "QVExploreSearchNode.h"

namespace {

using P = QVExploreSearchParams;

P::_Value PlanValue(const QVariant& a, const QVariant& b = QVariant()) { return P::_Value(a, b); }

struct Form {
  const char* what;
  std::function<void(P&)> fill;
  const char* column;  // the sort's photo column
  const char* table;   // the statement's table and index, or empty: the whole statement
  // The flag photoRows must hand back. It is true for the forms read from photo_keyword, where a
  // photo has one row per link and can come up twice under "Places", and false for the photo
  // table. For forms with an empty table it is not compared.
  bool repeats;
  std::function<void(P&)> second = nullptr;  // a second leaf, joined by "all"
};

// The operator is given twice, once with the keyword itself and once for the keyword field as a
// whole. The "is not" form below sets both places too, so the two must be kept in step.
void Keyword(P& p, const char* keyword) {
  p.addHierarchicalKeyword(keyword, kSearchOpIs);
  p.setHierarchicalKeywordOperator(kSearchOpIs);
}

TEST(CatalogSearchPlan, OneKeywordWithRatingsAndDatesIsReadFromItsLinks) {
  const QVariant year2019 = QDate(2019, 1, 1), end2019 = QDate(2019, 12, 31);
  const Form forms[] = {
      {"keyword and rating", [](P& p) { Keyword(p, "Places"); p.setRating(PlanValue("3"), kSearchOpGreaterThanOrEqual); },
       "p.capture_date", "FROM photo_keyword p INDEXED BY photo_keyword_rating_capture WHERE p.rating IN (", true},
      {"keyword and a year (every stored rating, one seek each)",
       [&](P& p) { Keyword(p, "Places"); p.setCaptureDate(PlanValue(year2019, end2019), kSearchOpInRange); },
       "p.capture_date", "FROM photo_keyword p INDEXED BY photo_keyword_rating_capture WHERE p.rating IN (", true},
      {"keyword, year and rating",
       [&](P& p) {
         Keyword(p, "Places");
         p.setCaptureDate(PlanValue(year2019, end2019), kSearchOpInRange);
         p.setRating(PlanValue("3"), kSearchOpGreaterThanOrEqual);
       },
       "p.capture_date", "FROM photo_keyword p INDEXED BY photo_keyword_rating_capture WHERE p.rating IN (", true},
      {"keyword and two rating tests (in two leaves)",
       [](P& p) {
         Keyword(p, "Places");
         // The leaves ask for 2 to 4 and for at least 3, together ratings 3 and 4. With two tests
         // on the rating the links are found by keyword_id, and no rating list or index is named.
         p.setRating(PlanValue(2, 4), kSearchOpInRange);
       },
       "p.capture_date", "FROM photo_keyword p WHERE p.keyword_id IN (", true,
       [](P& p) { p.setRating(PlanValue("3"), kSearchOpGreaterThanOrEqual); }},
      {"keyword and rating sorted by size (the links hold no size)",
       [](P& p) { Keyword(p, "Places"); p.setRating(PlanValue("3"), kSearchOpGreaterThanOrEqual); }, "p.file_size", "",
       false},
      {"keyword, rating and city (the links hold no place)",
       [](P& p) {
         Keyword(p, "Places");
         p.setRating(PlanValue("3"), kSearchOpGreaterThanOrEqual);
         p.setCity("berlin", kSearchOpIs);
       },
       "p.capture_date", "", false},
      {"two keywords that must both match",
       [](P& p) {
         Keyword(p, "Places");
         // A link row names one keyword, so no single row can show that a photo carries both, and
         // the links alone cannot answer this form.
         Keyword(p, "People");
         p.setRating(PlanValue("3"), kSearchOpGreaterThanOrEqual);
       },
       "p.capture_date", "", false},
      {"a keyword alone", [](P& p) { Keyword(p, "Places"); }, "p.capture_date", "", false},
      {"keyword is not, and a rating",
       [](P& p) {
         p.addHierarchicalKeyword("Places", kSearchOpIsNot);
         p.setHierarchicalKeywordOperator(kSearchOpIsNot);
         p.setRating(PlanValue("3"), kSearchOpGreaterThanOrEqual);
       },
       "p.capture_date", "", false},
      {"a year and rating, no keyword",
       [&](P& p) {
         p.setCaptureDate(PlanValue(year2019, end2019), kSearchOpInRange);
         p.setRating(PlanValue("3"), kSearchOpGreaterThanOrEqual);
       },
       "p.capture_date", "FROM photo p INDEXED BY photo_rating_capture WHERE p.rating IN (", false},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.what);
    auto* node = new QVExploreSearchNode();
    node->setOperation(QVExploreSearchNode::kOpAll);
    form.fill(node->leftParams());
    if (form.second) {
      auto* right = new QVExploreSearchNode();
      form.second(right->leftParams());
      node->setRightNode(right);
      // The parent holds its own reference to the right node by now, so the test gives up the one
      // it got from new.
      right->Release();
    }
    std::unique_ptr<QVCatalogSearchPlan> plan;
    ASSERT_EQ(QVCatalogSearchPlan::make(node, 1700000000, &plan), 0);
    // The node goes before the plan is asked for its rows, so the plan must not lean on the test's
    // reference to it.
    node->Release();
    QVCatalogBinds binds;
    int64_t types = 0;
    // Starts as the opposite of the expected value, so the comparison below passes only if
    // photoRows really writes the flag.
    bool repeats = !form.repeats;
    const QStringList statements = plan->photoRows(form.column, &binds, &types, &repeats);
    const QString sql = statements.join(" UNION ALL ");
    // Each statement of its own, for the caller to gather without a compound around them.
    for (const QString& statement : statements)
      EXPECT_TRUE(statement.startsWith("SELECT p.item_id AS hit, ") && !statement.contains("UNION"))
          << statement.toStdString();
    if (!*form.table) {
      EXPECT_TRUE(sql.isEmpty()) << sql.toStdString();
      continue;
    }
    EXPECT_TRUE(sql.contains(form.table)) << sql.toStdString();
    EXPECT_EQ(repeats, form.repeats);
    // One bit per item type: 2 (photos), 6 (versions) and 7 (videos), which makes 4 + 64 + 128 =
    // 196.
    EXPECT_EQ(types, (int64_t(1) << 2) | (int64_t(1) << 6) | (int64_t(1) << 7));
    // Every value bound, none written into the text.
    EXPECT_FALSE(sql.contains("'")) << sql.toStdString();
    EXPECT_FALSE(sql.contains("places", Qt::CaseInsensitive)) << sql.toStdString();
    // The statements share one list of values, so the highest numbered placeholder must equal its
    // size. With ?1 to ?3 in the text and two values bound, one placeholder would have no value;
    // with four bound, one value would have no placeholder.
    int highest = 0;
    for (const QRegularExpressionMatch& m : QRegularExpression("\\?(\\d+)").globalMatch(sql))
      highest = std::max(highest, m.captured(1).toInt());
    EXPECT_EQ(highest, binds.size()) << sql.toStdString();
  }
}

}  // namespace
