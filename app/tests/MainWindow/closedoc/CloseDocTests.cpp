// Closing the current document through the window: the save question's Save, Don't Save and
// Cancel, a failed or cancelled save that keeps the document open and changed, the
// non-destructive module that keeps the work by being left, and which document comes next.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "DocMgrTestSupport.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMOpenInfo.h"
#include "HMPluginMgr.h"
#include "HostWindowHarness.h"
#include "ModuleJournal.h"
#include "ZarvoMessageBox.h"

namespace {

using moduletest::HostWindowHarness;
using moduletest::ModuleJournal;

class CloseDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    ASSERT_TRUE(folder.isValid());
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return answers.isEmpty() ? QStringLiteral("OK") : answers.takeFirst();
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    harness.window()->saveDialogForTesting = {};
    docmgrtest::DocMgrRecorder::CloseAll();
  }
  // A JPEG opened as the original through the window, marked as changed when asked.
  HMDoc* Open(const QString& name, bool changed = true) {
    const QString path = folder.filePath(name);
    EXPECT_TRUE(docmgrtest::WriteJpeg(path));
    HMOpenInfo request{QVQtPath(path)};
    request.setActionNoUI(1);
    EXPECT_EQ(HMDocMgr::sharedInstance()->loadDocs(request), 1);
    HMDoc* doc = HMDocMgr::sharedInstance()->current();
    if (doc) doc->SetDirty(changed ? 1 : 0);
    return doc;
  }
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QStringList Titles() const {
    QStringList titles;
    for (const ZarvoMessageBoxRecord& box : boxes) titles << box.title;
    return titles;
  }

  HostWindowHarness harness;
  QTemporaryDir folder;
  QList<ZarvoMessageBoxRecord> boxes;
  QStringList answers;  // the buttons pressed, in order
};

// The question's texts, buttons and default.
TEST_F(CloseDoc, QuestionTexts) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  ASSERT_NE(Open("Bär am See.jpg"), nullptr);
  answers = {QStringLiteral("Cancel")};
  EXPECT_FALSE(harness.window()->verifyWithUser2(false, false));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.at(0).title, HMHostConfig::sharedInstance()->productName());
  EXPECT_EQ(boxes.at(0).text, QStringLiteral("Do you want to save changes you made in the document \"Bär am See.jpg\"?"));
  EXPECT_EQ(boxes.at(0).informativeText, QStringLiteral("Your changes will be lost if you don't save them."));
  EXPECT_TRUE(boxes.at(0).buttons.contains(QStringLiteral("Save")));
  EXPECT_TRUE(boxes.at(0).buttons.contains(QStringLiteral("Don't Save")));
  EXPECT_TRUE(boxes.at(0).buttons.contains(QStringLiteral("Cancel")));
  EXPECT_EQ(boxes.at(0).defaultButton, QStringLiteral("Save"));
}

// In the browse module (a browser, destructive): each answer, what it returns, whether the
// document is still open and changed, and whether the file was written. The module is never
// left.
TEST_F(CloseDoc, AnswersInTheBrowseModule) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  const struct {
    const char* answer;
    bool result;
    bool open;
    bool written;
  } rows[] = {{"Cancel", false, true, false}, {"Don't Save", true, false, false}, {"Save", true, false, true}};
  for (const auto& row : rows) {
    HMDoc* doc = Open(QStringLiteral("a.jpg"));
    ASSERT_NE(doc, nullptr);
    const QByteArray before = Bytes(folder.filePath("a.jpg"));
    boxes.clear();
    answers = {QString::fromUtf8(row.answer)};
    ModuleJournal::shared().clear();
    EXPECT_EQ(harness.window()->verifyWithUser2(false, false), row.result) << row.answer;
    EXPECT_EQ(boxes.size(), 1) << row.answer;
    HMDocMgr* docs = HMDocMgr::sharedInstance();
    EXPECT_EQ(docs->count(), row.open ? 1 : 0) << row.answer;
    if (row.open) {
      EXPECT_EQ(docs->current(), doc) << row.answer;
      EXPECT_TRUE(doc->dirty()) << row.answer;
    }
    EXPECT_EQ(Bytes(folder.filePath("a.jpg")) != before, row.written) << row.answer;
    EXPECT_EQ(ModuleJournal::shared().count(QStringLiteral("deactivate")), 0) << row.answer;
    EXPECT_EQ(HMPluginMgr::sharedInstance()->curPluginID(), HMConstants::kQVKTZPluginIDBrowse) << row.answer;
    docmgrtest::DocMgrRecorder::CloseAll();
  }
}

// Save whose write fails, then Cancel in the error box: false, the document stays open and
// changed, and nothing more is asked.
TEST_F(CloseDoc, FailedSaveKeepsTheDocument) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  HMDoc* doc = Open(QStringLiteral("a.jpg"));
  ASSERT_NE(doc, nullptr);
  // A folder in the file's place cannot be replaced by it.
  ASSERT_TRUE(QDir(folder.path()).mkdir("taken.jpg"));
  doc->setDocPath(QVQtPath(folder.filePath("taken.jpg")));
  doc->SetDirty(1);
  answers = {QStringLiteral("Save"), QStringLiteral("Cancel")};
  EXPECT_FALSE(harness.window()->verifyWithUser2(false, false));
  EXPECT_EQ(Titles(), (QStringList{HMHostConfig::sharedInstance()->productName(), QStringLiteral("Save Error")}));
  EXPECT_EQ(HMDocMgr::sharedInstance()->current(), doc);
  EXPECT_TRUE(doc->dirty());
  EXPECT_TRUE(QDir(folder.filePath("taken.jpg")).isEmpty());
}

// Save where the save dialog comes up (the document's folder is gone) and the user cancels it:
// the document stays open and changed.
TEST_F(CloseDoc, CancelledSaveDialogKeepsTheDocument) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  HMDoc* doc = Open(QStringLiteral("a.jpg"));
  ASSERT_NE(doc, nullptr);
  doc->setDocPath(QVQtPath(folder.filePath("gone/a.jpg")));
  int dialogs = 0;
  harness.window()->saveDialogForTesting = [&](const QString&, const QString&, QString&) {
    ++dialogs;
    return QString();
  };
  answers = {QStringLiteral("Save")};
  EXPECT_FALSE(harness.window()->verifyWithUser2(false, false));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(HMDocMgr::sharedInstance()->current(), doc);
  EXPECT_TRUE(doc->dirty());
}

// noAsk skips the question and saves; an unchanged document in a destructive module closes
// without a question.
TEST_F(CloseDoc, NoAskAndUnchanged) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  HMDoc* doc = Open(QStringLiteral("a.jpg"));
  ASSERT_NE(doc, nullptr);
  const QByteArray before = Bytes(folder.filePath("a.jpg"));
  EXPECT_TRUE(harness.window()->verifyWithUser2(true, false));
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(HMDocMgr::sharedInstance()->count(), 0);
  EXPECT_NE(Bytes(folder.filePath("a.jpg")), before);

  ASSERT_NE(Open(QStringLiteral("b.jpg"), false), nullptr);
  EXPECT_TRUE(harness.window()->verifyWithUser2(false, false));
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(HMDocMgr::sharedInstance()->count(), 0);
}

// A non-destructive module keeps the user's document's work by being left with exit mode 3,
// without a question; a host's document (origin 2) and a forced question are asked about, and
// Don't Save leaves the module with exit mode 1.
TEST_F(CloseDoc, NonDestructiveModule) {
  HMDocMgr* docs = HMDocMgr::sharedInstance();
  const struct {
    const char* what;
    int sourceKind;
    bool forceAsk;
    const char* answer;  // null: no question
    int exitMode;
  } rows[] = {{"user's document", 1, false, nullptr, 3},
              {"host's document", 2, false, "Don't Save", 1},
              {"forced", 1, true, "Don't Save", 1},
              {"forced, cancelled", 1, true, "Cancel", -1}};
  for (const auto& row : rows) {
    ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess)) << row.what;
    HMDoc* doc = Open(QStringLiteral("a.jpg"));
    ASSERT_NE(doc, nullptr);
    doc->sourceKind = row.sourceKind;
    boxes.clear();
    answers.clear();
    if (row.answer) answers << QString::fromUtf8(row.answer);
    ModuleJournal::shared().clear();
    const bool result = harness.window()->verifyWithUser2(false, row.forceAsk);
    EXPECT_EQ(result, row.exitMode != -1) << row.what;
    EXPECT_EQ(boxes.size(), row.answer ? 1 : 0) << row.what;
    const QList<moduletest::JournalEntry> left = ModuleJournal::shared().entriesOf(QStringLiteral("deactivate"));
    if (row.exitMode == -1) {
      EXPECT_TRUE(left.isEmpty()) << row.what;
      EXPECT_EQ(docs->current(), doc) << row.what;
      EXPECT_TRUE(doc->dirty()) << row.what;
    } else {
      ASSERT_EQ(left.size(), 1) << row.what;
      EXPECT_EQ(left.at(0).moduleID, HMConstants::kQVKTZPluginIDProcess) << row.what;
      EXPECT_EQ(left.at(0).exitMode, row.exitMode) << row.what;
      EXPECT_EQ(docs->indexForDoc(doc), -1) << row.what;
    }
    docmgrtest::DocMgrRecorder::CloseAll();
  }
}

// The next current document is the first remaining one with a tab of its own; with none, no
// document is current.
TEST_F(CloseDoc, NextDocumentHasATab) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  HMDoc* first = Open(QStringLiteral("a.jpg"), false);
  HMDoc* second = Open(QStringLiteral("b.jpg"), false);
  HMDoc* third = Open(QStringLiteral("c.jpg"), false);
  ASSERT_TRUE(first && second && third);
  HMDocMgr* docs = HMDocMgr::sharedInstance();
  first->setDocTab(false);
  ASSERT_EQ(docs->current(), third);
  harness.window()->DoClose();
  EXPECT_EQ(docs->count(), 2);
  EXPECT_EQ(docs->current(), second);
  harness.window()->DoClose();
  EXPECT_EQ(docs->count(), 1);
  EXPECT_EQ(docs->current(), nullptr);
  // Without a current document, or with one that has no tab, nothing is closed.
  harness.window()->DoClose();
  EXPECT_EQ(docs->count(), 1);
}

// Closing the window asks about each changed document; Cancel keeps the window and the document
// open and changed, the closing flag down again.
TEST_F(CloseDoc, WindowCloseAsksAndCancelKeepsEverything) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  HMDoc* doc = Open(QStringLiteral("a.jpg"));
  ASSERT_NE(doc, nullptr);
  const QByteArray before = Bytes(folder.filePath("a.jpg"));
  answers = {QStringLiteral("Cancel")};
  QCloseEvent event;
  QCoreApplication::sendEvent(harness.window(), &event);
  EXPECT_FALSE(event.isAccepted());
  EXPECT_FALSE(harness.window()->isClosing());
  EXPECT_EQ(Titles(), QStringList{HMHostConfig::sharedInstance()->productName()});
  EXPECT_EQ(HMDocMgr::sharedInstance()->current(), doc);
  EXPECT_TRUE(doc->dirty());
  EXPECT_EQ(Bytes(folder.filePath("a.jpg")), before);
}

}  // namespace
