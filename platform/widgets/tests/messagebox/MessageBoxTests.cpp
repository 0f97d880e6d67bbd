// The message box's responder seam (what a box shows, which button is pressed, Escape), the
// error dialog's base, and the core's message boxes reaching the responder from the
// user-interface thread and, by a blocking queued call, from a worker.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

#include "QVSystem.h"
#include "ZarvoErrorDialog.h"
#include "ZarvoMessageBox.h"

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& r) {
      fSeen.push_back(r);
      return fAnswer;
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    ZarvoMessageBox::unregisterFromCore();
  }
  std::vector<ZarvoMessageBoxRecord> fSeen;
  QString fAnswer;
};

TEST_F(MessageBoxTest, StandardBoxesShowTheirTextsAndAnswerTheButtonPressed) {
  struct Case {
    const char* answer;
    QMessageBox::StandardButton expected;
  } cases[] = {
      {"Yes", QMessageBox::Yes},
      {"No", QMessageBox::No},
      {"Cancel", QMessageBox::Cancel},
      {"", QMessageBox::Cancel},  // Escape takes Cancel
      {"Not a button", QMessageBox::Cancel},
  };
  for (const Case& c : cases) {
    fSeen.clear();
    fAnswer = c.answer;
    auto result = ZarvoMessageBox::question(nullptr, "Vintrel", "Delete?",
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    EXPECT_EQ(result, c.expected) << c.answer;
    ASSERT_EQ(fSeen.size(), 1u);
    EXPECT_EQ(fSeen[0].title, "Vintrel");
    EXPECT_EQ(fSeen[0].text, "Delete?");
    EXPECT_EQ(fSeen[0].defaultButton, "No");
    QStringList sorted = fSeen[0].buttons;
    sorted.sort();
    EXPECT_EQ(sorted, QStringList({"Cancel", "No", "Yes"}));
  }
}

TEST_F(MessageBoxTest, OwnButtonsAreFoundByTheirTextAndEscapeWithoutCancelClosesOnTheOnlyButton) {
  ZarvoMessageBox box("Damaged Photo", "The photo is damaged.", nullptr, true);
  box.setInformativeText("More");
  QPushButton* reveal = box.addButton("Show in File Manager", QMessageBox::ActionRole);
  box.addButton(QMessageBox::Ok);
  fAnswer = "Show in File Manager";
  box.exec();
  EXPECT_EQ(box.clickedButton(), reveal);
  ASSERT_EQ(fSeen.size(), 1u);
  EXPECT_EQ(fSeen[0].informativeText, "More");
  EXPECT_TRUE(fSeen[0].buttons.contains("Show in File Manager"));

  // A box with no button gets OK, which Escape then presses.
  ZarvoMessageBox bare("T", "Nothing to choose");
  fAnswer.clear();
  EXPECT_EQ(bare.exec(), int(QMessageBox::Ok));
  EXPECT_EQ(fSeen.back().buttons, QStringList({"OK"}));
}

TEST_F(MessageBoxTest, TheErrorDialogShowsItsMessageAloneAndKeepsTheCode) {
  ZarvoErrorDialog dialog("The file could not be opened.", 1019);
  EXPECT_EQ(dialog.errorCode(), 1019);
  dialog.exec();
  ASSERT_EQ(fSeen.size(), 1u);
  EXPECT_EQ(fSeen[0].text, "The file could not be opened.");
  EXPECT_EQ(fSeen[0].informativeText, "");
  EXPECT_EQ(fSeen[0].buttons, QStringList({"OK"}));
}

TEST_F(MessageBoxTest, CoreBoxesReachTheResponderFromTheMainThreadAndFromAWorker) {
  QGuiApplication::setApplicationDisplayName("Vintrel");
  ZarvoMessageBox::registerWithCore();
  QVUtilsMessageBoxOK(CFSTR("Import failed"), CFSTR("%d of %@ files"), 3, CFSTR("12"));
  ASSERT_EQ(fSeen.size(), 1u);
  EXPECT_EQ(fSeen[0].title, "Vintrel");
  EXPECT_EQ(fSeen[0].text, "Import failed");
  EXPECT_EQ(fSeen[0].informativeText, "3 of 12 files");
  EXPECT_EQ(fSeen[0].buttons, QStringList({"OK"}));

  // The worker's call returns only after the box was answered on this thread.
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    QVUtilsMessageBoxOK(CFSTR("Worker"), CFSTR("from %s"), "a thread");
    returned = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 5000));
  worker.join();
  ASSERT_EQ(fSeen.size(), 2u);
  EXPECT_EQ(fSeen[1].text, "Worker");
  EXPECT_EQ(fSeen[1].informativeText, "from a thread");

  // Unregistered, the core writes to standard error and no box is asked for.
  ZarvoMessageBox::unregisterFromCore();
  testing::internal::CaptureStderr();
  QVUtilsMessageBoxOK(CFSTR("Plain"), CFSTR("text"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Plain\ntext\n");
  EXPECT_EQ(fSeen.size(), 2u);
}

}  // namespace
