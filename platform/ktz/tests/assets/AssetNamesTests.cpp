// Asset categories: empty at first, registered categories known by exact name, display texts
// of their assets with the name itself as the fallback.
#include <gtest/gtest.h>

#include "KTZAssetNames.h"

namespace {

TEST(AssetNames, RegisteredCategoriesAndTexts) {
  KTZAssetNames* names = KTZAssetNames::instance();
  EXPECT_FALSE(names->isTranslatableCategory("Borders"));
  names->registerCategory("Borders", {{"Frame", "Rahmen"}});
  names->registerCategory("Borders", {{"Film", "Filmstreifen"}});
  EXPECT_TRUE(names->isTranslatableCategory("Borders"));
  EXPECT_FALSE(names->isTranslatableCategory("borders"));
  struct Row {
    const char* category;
    const char* name;
    const char* want;
  };
  const Row rows[] = {{"Borders", "Frame", "Rahmen"},
                      {"Borders", "Film", "Filmstreifen"},
                      {"Borders", "Other", "Other"},
                      {"Textures", "Frame", "Frame"}};
  for (const Row& row : rows) EXPECT_EQ(names->translateAssetString(row.category, row.name), row.want) << row.name;
  names->clear();
  EXPECT_FALSE(names->isTranslatableCategory("Borders"));
}

}  // namespace
