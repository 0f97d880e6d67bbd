// The tests of the effect panes that lay an asset of the extras over the photo (textures,
// borders): the extras' folders of a test's own with small pictures, the pane of a bundle bound
// to the extras manager, and the user's picks in its combos and buttons.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>

#include <initializer_list>

#include "HMAssetMgr.h"
#include "KindPaneTestSupport.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"

namespace panetest {

// The extras roots "factory" and "user" of a temporary folder, each of the given files (paths
// under it) a small picture of its own grey, each grey 30 levels above the one before; with a
// hole, a transparent middle.
class AssetFolders : public ::testing::Environment {
 public:
  AssetFolders(std::initializer_list<const char*> paths, bool hole) : fPaths(paths), fHole(hole) {}
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    int grey = 40;
    for (const char* path : fPaths) {
      const QString file = dir.filePath(QString::fromLatin1(path));
      QDir().mkpath(QFileInfo(file).path());
      QImage image(8, 8, QImage::Format_ARGB32);
      image.fill(QColor(grey, grey, grey));
      if (fHole)
        for (int y = 2; y < 6; ++y)
          for (int x = 2; x < 6; ++x) image.setPixelColor(x, y, QColor(0, 0, 0, 0));
      ASSERT_TRUE(image.save(file));
      grey += 30;
    }
    HMAssetMgr::sharedInstance()->setRootsForTesting(dir.filePath("factory"), dir.filePath("user"));
  }
  QTemporaryDir dir;

 private:
  std::vector<const char*> fPaths;
  bool fHole = false;
};

class AssetPaneTest : public KindPaneTest {
 protected:
  // A bundle of `kind` and `made` bound to it with the extras manager; its filter `filterID` and
  // the combos `categoryComboBox` and `namesCombo`.
  void OpenAssetPane(const char* kind, QVCoreStackPane* made, const char* filterID, const char* namesCombo) {
    made->setAssetMgr(HMAssetMgr::sharedInstance());
    QVCoreStackBundle* bundle = Open(kind, made);
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QString::fromLatin1(filterID));
    categories = pane->findChild<QComboBox*>(QStringLiteral("categoryComboBox"));
    names = pane->findChild<QComboBox*>(QString::fromLatin1(namesCombo));
    ASSERT_TRUE(item && categories && names);
  }
  // The user picks the entry text of the combo.
  static void Pick(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
  }
  // The user clicks the pane's tool button of that name (shown).
  void Click(const char* button) {
    QToolButton* b = pane->findChild<QToolButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(b && b->isVisibleTo(pane.get())) << button;
    b->click();
  }
  QString Param(const char* key) const { return QVQtCF::toQString(item->paramCFString(Key(key))); }

  QVCoreStackItem* item = nullptr;
  QComboBox* categories = nullptr;
  QComboBox* names = nullptr;
};

}  // namespace panetest
