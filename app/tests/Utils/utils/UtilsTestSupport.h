// Helpers of the utilities' tests: one private home for the whole binary (the extras roots are
// cached per process) and the factory and user extras roots made inside it.
#pragma once

#include <gtest/gtest.h>

#include "HMAssetMgr.h"
#include "QVQtPathUtils.h"
#include "ZelkTestSupport.h"

namespace utilstest {

inline ::testing::Environment* const kHome =
    ::testing::AddGlobalTestEnvironment(new zelktest::HomeEnvironment("zelk-utils"));

inline QString Home() { return QString::fromStdString(zelktest::HomeEnvironment::Path()); }

// The extras root (made on disk), as the asset manager gives it.
inline QVQtPath ExtrasRoot(bool user) {
  QVQtPath root = HMAssetMgr::sharedInstance()->extrasPath(user);
  EXPECT_FALSE(root.isEmpty());
  EXPECT_TRUE(root.startsWith(QVQtPath(Home(), true))) << root.path().toStdString();
  QVQtPathUtils::createFolder(root);
  return root;
}

// A file of some bytes at path, its folders made.
inline void Touch(const QString& path) {
  QVQtPathUtils::createFolder(QVQtPath(path).pathOnly());
  zelktest::WriteFile(path.toStdString(), "x");
}

}  // namespace utilstest
