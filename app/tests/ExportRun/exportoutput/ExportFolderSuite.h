// The export output tests' fixture: the catalogue suite with a temporary "Trip" folder for the
// source photos and an "out" folder beside it for the exports.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "CatalogueSuite.h"

class ExportFolderSuite : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(fDir.isValid());
    fSource = fDir.path() + "/Trip";
    fOut = fDir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(fSource));
    ASSERT_TRUE(QDir().mkpath(fOut));
  }

  QTemporaryDir fDir;
  QString fSource, fOut;
};
