// The user's catalogue preview policies: the three, in order, whatever the vector held, the same
// list for every caller, and one list when several threads ask first at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "HMCatalogPreviewPolicyHelper.h"

namespace {

TEST(CatalogPreviewPolicies, TheThreePoliciesInOrderWhateverTheVectorHeld) {
  std::vector<HMCatalogPreviewTypeDescription> first, second;
  // Asked for first by several threads at once.
  std::vector<std::thread> threads;
  std::vector<std::vector<HMCatalogPreviewTypeDescription>> seen(4);
  for (auto& list : seen)
    threads.emplace_back([&list] { HMCatalogPreviewPolicyHelper::getUserCatalogPreviewTypesDescriptions(list); });
  for (std::thread& thread : threads) thread.join();
  first.push_back({kQVExploreCatalogPreviewPolicyNone, "left over"});
  first.push_back({kQVExploreCatalogPreviewPolicyStandard, "left over"});
  HMCatalogPreviewPolicyHelper::getUserCatalogPreviewTypesDescriptions(first);
  HMCatalogPreviewPolicyHelper::getUserCatalogPreviewTypesDescriptions(second);
  const std::pair<int, const char*> expected[] = {{1, "Minimal"}, {2, "Medium"}, {3, "Standard Sized"}};
  for (const auto* list : {&first, &second, &seen[0], &seen[1], &seen[2], &seen[3]}) {
    ASSERT_EQ(list->size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ((*list)[i].policy, expected[i].first);
      EXPECT_EQ((*list)[i].name, QString::fromLatin1(expected[i].second));
    }
  }
}

}  // namespace
