// The extras import's category dialogs: the choice among the kind's categories (the selected one
// current, else the first; none without categories, and OK then refused with a warning), and
// "Add Category...": cancelled or empty it goes back to the entry before, a listed name selects
// its entry, a new one makes its folder, takes its place in natural order and is told once.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <optional>

#include "HMCategoryNameDlg.h"
#include "HMChooseCategoryDlg.h"
#include "ZarvoMessageBox.h"

namespace {

// Puts lambdas in place of the message box and the name dialog, so no case waits for a person and
// each can check what was asked.
class CategoryDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      // Title and text are joined by a bar, so one string comparison checks both.
      fBoxes << box.title + QLatin1Char('|') + box.text;
      return QStringLiteral("OK");
    });
    // The name dialog answers what the case gives (nothing: cancelled).
    HMCategoryNameDlg::setRunnerForTesting([this](const QString& initial, QString& name) {
      fInitial = initial;
      // An unset fTyped is a cancelled dialog. A set but empty one goes on to return true, which
      // is OK with nothing typed.
      if (!fTyped) return false;
      name = *fTyped;
      return true;
    });
  }
  // Both lambdas hold this fixture's address and are set through static calls, so they must be
  // cleared before the fixture is destroyed.
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    HMCategoryNameDlg::setRunnerForTesting({});
  }
  // Row 0 is "Add Category..." and the categories start at row 2, hence the loop's start.
  QStringList entries(const HMChooseCategoryDlg& dialog) const {
    QStringList out;
    for (int i = 2; i < dialog.popup()->count(); ++i) out << dialog.popup()->itemText(i);
    return out;
  }
  QStringList fBoxes;
  std::optional<QString> fTyped;
  QString fInitial;
};

TEST_F(CategoryDialogs, TheSelectedCategoryOrTheFirstIsCurrentAndAnEmptyChoiceIsRefused) {
  HMChooseCategoryDlg dialog;
  dialog.initialize(QStringLiteral("My Extras"), {QStringLiteral("Frames"), QStringLiteral("Grunge")},
                    QStringLiteral("Grunge"), QString(), QString());
  EXPECT_EQ(dialog.popup()->itemText(0), QStringLiteral("Add Category..."));
  EXPECT_EQ(dialog.categoryCount(), 2);
  EXPECT_EQ(dialog.popup()->currentText(), QStringLiteral("Grunge"));
  dialog.initialize(QStringLiteral("My Extras"), {QStringLiteral("Frames"), QStringLiteral("Grunge")},
                    QStringLiteral("Elsewhere"), QString(), QString());
  EXPECT_EQ(dialog.popup()->currentText(), QStringLiteral("Frames")) << "a name not listed leaves the first current";

  // The same dialog is filled again: the count falls from 2 to 0, so initialize() replaces the
  // entries and does not append.
  dialog.initialize(QStringLiteral("My Extras"), {}, QString(), QString(), QString());
  EXPECT_EQ(dialog.categoryCount(), 0);
  EXPECT_EQ(dialog.popup()->currentIndex(), -1);
  dialog.accept();
  EXPECT_EQ(fBoxes, QStringList({"Choose Category|A category needs to be created or chosen before continuing."}));
  // Rejected is 0, also the result of a dialog that has not finished, so this shows that accept()
  // did not go through.
  EXPECT_EQ(dialog.result(), int(QDialog::Rejected)) << "the dialog stays open";
  EXPECT_EQ(dialog.indexOfText(QStringLiteral("add category...")), 0);
  // An unknown text gives 0 too, so 0 alone does not mean that the text was found.
  EXPECT_EQ(dialog.indexOfText(QStringLiteral("nothing")), 0);
}

TEST_F(CategoryDialogs, AddCategoryMakesTheFolderInNaturalOrderOrGoesBack) {
  QTemporaryDir topic;
  ASSERT_TRUE(QDir(topic.path()).mkdir(QStringLiteral("Look 10")));
  HMChooseCategoryDlg dialog;
  QSignalSpy added(&dialog, &HMChooseCategoryDlg::categoryAdded);
  const QStringList listed{QStringLiteral("Look 2"), QStringLiteral("Look 10")};
  const struct {
    const char* what;
    std::optional<QString> typed;
    QString current;
    // Natural order compares the numbers as numbers: "Look 9" goes before "Look 10", where a
    // comparison by characters would put it after. Case does not count either, so "alpha" comes
    // before "Look 2".
    QStringList entries;
    int signals_;
  } rows[] = {
      {"cancelled", std::nullopt, "Look 10", listed, 0},
      {"empty", QString(), "Look 10", listed, 0},
      {"a listed category, another case", QStringLiteral("look 10"), "Look 10", listed, 0},
      {"new, between by its number", QStringLiteral("Look 9"), "Look 9", {"Look 2", "Look 9", "Look 10"}, 1},
      {"new, after the last", QStringLiteral("Zebra"), "Zebra", {"Look 2", "Look 10", "Zebra"}, 1},
      {"new, before the first", QStringLiteral("alpha"), "alpha", {"alpha", "Look 2", "Look 10"}, 1},
  };
  for (const auto& row : rows) {
    // Each row starts from the same two entries with "Look 10" current, the entry to go back to.
    // Folders made by earlier rows stay in the topic but are not listed.
    dialog.initialize(QStringLiteral("My Extras"), listed, QStringLiteral("Look 10"), topic.path(), QStringLiteral("Cards"));
    added.clear();
    fTyped = row.typed;
    // Making row 0 current runs the whole addition before the call returns, so the checks follow
    // without an event loop.
    dialog.popup()->setCurrentIndex(0);
    EXPECT_EQ(fInitial, QStringLiteral("Cards")) << row.what << ": the name dialog starts with the suggestion";
    EXPECT_EQ(dialog.popup()->currentText(), row.current) << row.what;
    EXPECT_EQ(entries(dialog), row.entries) << row.what;
    // Has to be an ASSERT: added[0] below would be out of range without a signal.
    ASSERT_EQ(added.count(), row.signals_) << row.what;
    if (row.signals_) {
      EXPECT_EQ(added[0][0].toString(), QStringLiteral("My Extras"));
      EXPECT_EQ(added[0][1].toString(), row.current);
      EXPECT_TRUE(QDir(topic.filePath(row.current)).exists()) << row.what;
    }
  }
  // The four are "Look 10" from the start, then "Look 9", "Zebra" and "alpha".
  EXPECT_EQ(QDir(topic.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 4) << "three made, none otherwise";
  // A name that is a folder but not listed goes back; nothing is made.
  ASSERT_TRUE(QDir(topic.path()).mkdir(QStringLiteral("Hidden")));
  dialog.initialize(QStringLiteral("My Extras"), listed, QStringLiteral("Look 2"), topic.path(), QString());
  fTyped = QStringLiteral("Hidden");
  dialog.popup()->setCurrentIndex(0);
  EXPECT_EQ(dialog.popup()->currentText(), QStringLiteral("Look 2"));
}

TEST_F(CategoryDialogs, TheNameFieldKeepsOutWhatNoFolderNameHolds) {
  HMCategoryNameDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Category Name"));
  const QValidator* validator = dialog.lineEdit()->validator();
  ASSERT_NE(validator, nullptr);
  for (const char* bad : {"a/b", "a\\b", "tab\there", "new\nline"}) {
    QString text = QString::fromUtf8(bad);
    int at = 0;
    // Invalid makes a line edit refuse the input, while Intermediate would let it stand as
    // unfinished text.
    EXPECT_EQ(validator->validate(text, at), QValidator::Invalid) << bad;
  }
  QString good = QStringLiteral("Film Grain 2");
  int at = 0;
  EXPECT_EQ(validator->validate(good, at), QValidator::Acceptable);
}

}  // namespace
