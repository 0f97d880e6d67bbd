// The id maps behind the search's kept lists: ids beyond the map's reach are refused instead of
// sizing it, and every id inside it is found again.
#include <gtest/gtest.h>

#include "QVCatalogIdBits.h"

TEST(CatalogIdBits, IdsOutsideTheReachAreRefusedAndNeverSizeTheMap) {
  struct Case {
    int64_t id;
    bool added;
  };
  const Case cases[] = {{0, true},
                        {1, true},
                        {63, true},
                        {64, true},
                        {QVCatalogIdBits::kMaxId - 1, true},
                        {-1, false},
                        {QVCatalogIdBits::kMaxId, false},
                        {int64_t(1) << 62, false}};
  QVCatalogIdBits map;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(map.add(c.id), c.added);
    EXPECT_EQ(map.contains(c.id), c.added);
  }
  EXPECT_LE(map.bits.size(), size_t(QVCatalogIdBits::kMaxId / 64));
  EXPECT_FALSE(map.contains(2));
  EXPECT_FALSE(map.contains(65));
}
