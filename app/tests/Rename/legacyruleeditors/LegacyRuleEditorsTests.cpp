// The older naming rules' editors: a row's kinds and what each shows (the text field, its
// validators, the date list), the row's rule kept in step, a rule loaded into a row, and the column
// of rows: added after one another, the last one kept, the rules handed out, the sample name.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include "HMBatchNameEditor.h"
#include "HMBatchNameRule.h"
#include "HMRenameFileRuleContainer.h"

namespace {

// A host as a form makes it: the column with its frame for the rows and its preview label.
struct Host {
  QWidget window;
  HMRenameFileRuleContainer* column = new HMRenameFileRuleContainer(&window);
  QFrame* frame = new QFrame(column);
  QLabel* preview = new QLabel(column);
  Host() {
    frame->setObjectName("frameNameEditor");
    preview->setObjectName("labelFileNamePreview");
    preview->resize(400, 20);
    auto* layout = new QVBoxLayout(column);
    layout->addWidget(frame);
    layout->addWidget(preview);
  }
};

TEST(LegacyRuleEditors, ARowsKindsAndWhatEachShows) {
  for (HMRenameContainerSkin skin : {kRenameSkinFull, kRenameSkinCompact}) {
    QWidget window;
    HMBatchNameEditor row(&window, skin);
    window.show();
    ASSERT_EQ(row.typeCombo()->count(), 4);
    const char* const names[] = {"Current Name", "Text", "Serial Number", "Date"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(row.typeCombo()->itemText(i), names[i]);
      EXPECT_EQ(row.ruleTypeAtIndex(i), i + 1);
    }
    // A new row: the current name, neither the text nor the dates shown.
    EXPECT_EQ(row.rule()->type(), HMBatchNameRule::kCurrentName);
    EXPECT_FALSE(row.textEdit()->isVisible());
    EXPECT_FALSE(row.dateCombo()->isVisible());
    QSignalSpy changed(&row, &HMBatchNameEditor::ruleChanged);
    row.typeCombo()->setCurrentIndex(3);
    EXPECT_TRUE(row.dateCombo()->isVisible());
    EXPECT_EQ(row.dateCombo()->currentText(), "MMDDYYYY");
    EXPECT_EQ(row.rule()->text(), "MMDDYYYY");
    row.dateCombo()->setCurrentText("HHMM");
    EXPECT_EQ(row.rule()->text(), "HHMM");
    // A serial number starts again at 0 and takes digits only, up to 99999999.
    row.rule()->setSerialNumber(12);
    row.typeCombo()->setCurrentIndex(2);
    EXPECT_EQ(row.rule()->serialNumber(), 0);
    EXPECT_TRUE(row.textEdit()->isVisible());
    EXPECT_FALSE(row.dateCombo()->isVisible());
    ASSERT_NE(row.textEdit()->validator(), nullptr);
    const struct {
      QString typed;
      bool acceptable;
    } inputs[] = {{"007", true}, {"99999999", true}, {"100000000", false}, {"12a", false}};
    for (const auto& input : inputs) {
      QString text = input.typed;
      int at = 0;
      EXPECT_EQ(row.textEdit()->validator()->validate(text, at) == QValidator::Acceptable, input.acceptable)
          << input.typed.toStdString();
    }
    row.textEdit()->textEdited("007");
    EXPECT_EQ(row.rule()->serialNumber(), 7);
    EXPECT_EQ(row.rule()->text(), "007");
    row.textEdit()->textEdited("x1");
    EXPECT_EQ(row.rule()->serialNumber(), 0) << "not a number";
    EXPECT_EQ(row.rule()->text(), "x1") << "kept as typed";
    row.typeCombo()->setCurrentIndex(1);
    row.textEdit()->textEdited("trip");
    EXPECT_EQ(row.rule()->text(), "trip");
    EXPECT_GE(changed.count(), 6);
    // A rule loaded: the row shows it, its own rule takes the values.
    QVRef<HMBatchNameRule> stored(new HMBatchNameRule());
    stored->fromJson(QJsonObject{{"text", "0042"}, {"type", 3}, {"serial_number", 42}});
    row.load(stored.get());
    EXPECT_EQ(row.typeCombo()->currentIndex(), 2);
    EXPECT_EQ(row.textEdit()->text(), "0042");
    EXPECT_TRUE(row.rule()->equalTo(*stored.get()));
    EXPECT_NE(row.rule(), stored.get());
  }
}

TEST(LegacyRuleEditors, TheColumnOfRows) {
  Host host;
  host.window.show();
  QSignalSpy counts(host.column, &HMRenameFileRuleContainer::ruleCountChanged);
  host.column->initializeFileRuleContainer(QList<HMBatchNameRule*>());
  ASSERT_EQ(host.column->editors().size(), 1) << "one current-name row from nothing";
  EXPECT_EQ(host.column->editors().first()->rule()->type(), HMBatchNameRule::kCurrentName);
  // The last row cannot be taken away.
  host.column->editors().first()->removeButton()->click();
  EXPECT_EQ(host.column->editors().size(), 1);
  // Current name, "_", serial 01: the preview shows the sample name with the first number.
  HMBatchNameEditor* first = host.column->editors().first();
  first->addButton()->click();
  ASSERT_EQ(host.column->editors().size(), 2);
  HMBatchNameEditor* second = host.column->editors().at(1);
  second->typeCombo()->setCurrentIndex(1);
  second->textEdit()->textEdited("_");
  second->addButton()->click();
  HMBatchNameEditor* third = host.column->editors().at(2);
  third->typeCombo()->setCurrentIndex(2);
  third->textEdit()->textEdited("01");
  EXPECT_EQ(host.preview->text(), "MyFile_01");
  host.column->ruleChanged();
  EXPECT_EQ(host.preview->text(), "MyFile_01") << "the preview moves no number";
  // "+" on the second of three rows puts the new row third.
  const int frameHeight = host.frame->height();
  second->addButton()->click();
  ASSERT_EQ(host.column->editors().size(), 4);
  EXPECT_EQ(host.column->editors().at(3), third);
  EXPECT_EQ(host.column->editors().at(2)->rule()->type(), HMBatchNameRule::kCurrentName);
  EXPECT_EQ(host.frame->height(), frameHeight + host.column->editors().at(2)->height());
  EXPECT_EQ(counts.last().first().toInt(), 4);
  host.column->editors().at(2)->removeButton()->click();
  EXPECT_EQ(host.column->editors().size(), 3);
  // The rules handed out: copies, the rows' own, and an array of them.
  QList<HMBatchNameRule*> copies;
  host.column->makeNameRules(copies);
  ASSERT_EQ(copies.size(), 3);
  EXPECT_NE(copies.at(2), third->rule());
  EXPECT_TRUE(copies.at(2)->equalTo(*third->rule()));
  EXPECT_EQ(HMBatchNameRule::createNameFromRules("IMG", QDateTime(), copies, false), "IMG_01");
  EXPECT_EQ(HMBatchNameRule::createNameFromRules("IMG", QDateTime(), copies, false), "IMG_02");
  EXPECT_EQ(third->rule()->text(), "01") << "the row's own number did not move";
  for (HMBatchNameRule* rule : copies) rule->Release();
  QList<HMBatchNameRule*> own;
  host.column->getNameRules(own);
  EXPECT_EQ(own.at(1), second->rule());
  for (HMBatchNameRule* rule : own) rule->Release();
  CFArrayRef array = host.column->nameRulesCopy();
  EXPECT_EQ(CFArrayGetCount(array), 3);
  EXPECT_TRUE(HMRenameFileRuleContainer::nameEditorUsesFilename(array));
  CFRelease(array);
  EXPECT_FALSE(HMRenameFileRuleContainer::nameEditorUsesFilename(nullptr));
}

// Stored dictionaries become rows; a current-name rule last in the list still counts.
TEST(LegacyRuleEditors, RowsFromStoredDictionaries) {
  Host host;
  QVRef<HMBatchNameRule> text(new HMBatchNameRule());
  text->fromJson(QJsonObject{{"text", "trip"}, {"type", 2}});
  QVRef<HMBatchNameRule> current(new HMBatchNameRule());
  CFMutableArrayRef stored = CFArrayCreateMutable(nullptr, 2, &kCFTypeArrayCallBacks);
  for (HMBatchNameRule* rule : {text.get(), current.get()}) {
    CFMutableDictionaryRef dictionary = rule->createDictionary();
    CFArrayAppendValue(stored, dictionary);
    CFRelease(dictionary);
  }
  host.column->initializeFileRuleContainer(stored);
  CFRelease(stored);
  ASSERT_EQ(host.column->editors().size(), 2);
  EXPECT_EQ(host.column->editors().at(0)->textEdit()->text(), "trip");
  EXPECT_EQ(host.preview->text(), "tripMyFile");
  CFArrayRef rules = host.column->nameRulesCopy();
  EXPECT_TRUE(HMRenameFileRuleContainer::nameEditorUsesFilename(rules));
  CFRelease(rules);
  Host empty;
  empty.column->initializeFileRuleContainer(static_cast<CFArrayRef>(nullptr));
  EXPECT_EQ(empty.column->editors().size(), 1);
}

}  // namespace
