// The filter pane's asset side: a control table made from a template takes the chosen filter
// class where the template holds the placeholder and keeps every other entry.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "QVCoreStackPane.h"

namespace {

TEST(PaneAssets, ATemplateTakesTheChosenClassOnlyWhereItHoldsThePlaceholder) {
  const char* const kTemplate = R"([
    {"widget": "a", "stack_item": "QVCoreFilter_NeedToSet", "key": "Amount"},
    {"widget": "b", "stack_item": "QVCoreFilterRAWDecodeStage2", "key": "ToneEnhancerExposure"},
    {"widget": "c", "stack_item": "qvcorefilter_needtoset", "key": "Other"},
    {"widget": "d", "key": "NoItem"}
  ])";
  struct Case {
    bool useFirst;
    const char* expectedFirst;
  };
  for (const Case& c : {Case{true, "texture_filter"}, Case{false, "border_filter"}}) {
    SCOPED_TRACE(c.expectedFirst);
    QJsonDocument doc;
    QVCoreStackPane::createControlInfo(c.useFirst, kTemplate, "texture_filter", "border_filter", doc);
    ASSERT_TRUE(doc.isArray());
    const QJsonArray table = doc.array();
    ASSERT_EQ(table.size(), 4);
    EXPECT_EQ(table[0].toObject().value("stack_item").toString(), c.expectedFirst);
    EXPECT_EQ(table[0].toObject().value("key").toString(), "Amount");
    // A real class, the placeholder in other letter case and an entry without an item stay.
    EXPECT_EQ(table[1].toObject(), QJsonDocument::fromJson(kTemplate).array()[1].toObject());
    EXPECT_EQ(table[2].toObject().value("stack_item").toString(), "qvcorefilter_needtoset");
    EXPECT_FALSE(table[3].toObject().contains("stack_item"));
  }
}

TEST(PaneAssets, ATemplateThatDoesNotParseGivesAnEmptyTable) {
  for (const char* text : {"", "[{\"widget\": ", "{\"widget\": \"a\"}", static_cast<const char*>(nullptr)}) {
    QJsonDocument doc = QJsonDocument::fromJson("[1]");
    QVCoreStackPane::createControlInfo(true, text, "x", "y", doc);
    EXPECT_TRUE(doc.isArray());
    EXPECT_TRUE(doc.array().isEmpty()) << (text ? text : "(null)");
  }
}

}  // namespace
