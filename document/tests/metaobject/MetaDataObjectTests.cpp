// The metadata object: members, typed accessors and their refusals.
#include <gtest/gtest.h>

#include "MetaData.h"

TEST(MetaDataObject, NewObjectIsEmpty) {
  auto* m = new MetaData;
  EXPECT_EQ(m->GetModel()->GetCount(), 0u);
  EXPECT_EQ(m->GetRawXMP(), nullptr);
  m->Release();
}
