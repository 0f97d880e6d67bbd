// The shared questions through the message box's responder: their texts and buttons, the sync
// preview's "don't show again" box on OK and on Cancel, Shift alone skipping "Reset All", and
// Escape in the duplicate box.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVExploreKey.h"
#include "ZarvoMessageBox.h"

namespace {

// Puts each shared HMUtils question with a prepared answer, then checks the returned bool and the
// box that was recorded. An Answering object is the message box responder for as long as it lives,
// and its records show whether a question was asked at all. The sync preview question also depends
// on a setting that outlives a single test, so the tests set it before they ask. The reset
// questions depend on the application's keyboard modifiers, which is why that test shows a real
// window.
const char* const kSyncText =
    "Your selection contains a Sync Preview for a photo that is not located on this device. Sync Previews have "
    "slightly less\t\t\t\t\t\t fidelity than the original photo it represents, but are good enough for most uses. "
    "If you are creating a new file, you may\t\t\t\t\t\t be prompted where to store it.";

// Answers every box with answer (ticking its check box first when tick), keeping the records.
class Answering {
 public:
  // The responder keeps a pointer to this object, so it must stay where it was built; answer and
  // tick are copied into the lambda.
  Answering(const QString& answer, bool tick = false) {
    ZarvoMessageBox::setResponder([this, answer, tick](const ZarvoMessageBoxRecord& record) {
      records.append(record);
      // The box is ticked before the answer is returned, so the caller finds it set when it
      // handles the button. Boxes without a check box carry a null pointer.
      if (tick && record.checkBox) record.checkBox->setChecked(true);
      return answer;
    });
  }
  // Clears the responder and does not restore an earlier one, so the lives of two such objects
  // must not overlap.
  ~Answering() { ZarvoMessageBox::setResponder({}); }
  QList<ZarvoMessageBoxRecord> records;
};

TEST(SyncPreviewQuestion, CheckBoxOnOkAndCancel) {
  // The edition's settings store, which keeps the answer.
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  HMSettings* settings = HMSettings::sharedInstance();
  // Only OK with the tick turns the warning off. A tick followed by Cancel, or by the empty answer
  // of a closed box, is ignored and the warning stays on. The row that turns it off has to be
  // last, because the checks after the loop need the setting off.
  const struct {
    const char* answer;
    bool tick;
    bool result;
    bool warningAfter;
  } cases[] = {{"OK", false, true, true}, {"Cancel", true, false, true}, {"", true, false, true},
               {"OK", true, true, false}};
  for (const auto& c : cases) {
    // Switched on for each row, since no box would open with the warning off.
    settings->setShowSyncPreviewWarning(true);
    Answering answering(QString::fromLatin1(c.answer), c.tick);
    EXPECT_EQ(HMUtils::useSyncPreviewDataDlg(), c.result) << c.answer << c.tick;
    ASSERT_EQ(answering.records.size(), 1);
    const ZarvoMessageBoxRecord& box = answering.records.front();
    EXPECT_EQ(box.title, "Do you want to use Sync Preview Data?");
    // The text must match exactly, including the runs of tabs inside its sentences.
    EXPECT_EQ(box.text, QString::fromLatin1(kSyncText));
    EXPECT_TRUE(box.informativeText.isEmpty());
    EXPECT_EQ(box.buttons, (QStringList{"OK", "Cancel"}));
    EXPECT_NE(box.checkBox, nullptr);
    EXPECT_EQ(settings->showSyncPreviewWarning(), c.warningAfter) << c.answer << c.tick;
  }
  // Off: every form answers true without a box.
  Answering answering(QStringLiteral("Cancel"));
  // A sync key with "Cancel" prepared: if a box did open, the result would be false.
  const QList<QVExploreKey> preview{QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("remote-1"))};
  EXPECT_TRUE(HMUtils::useSyncPreviewDataDlg());
  EXPECT_TRUE(HMUtils::useSyncPreviewDataDlg(preview));
  EXPECT_TRUE(answering.records.isEmpty());
}

// Key lists ask only when a key is a sync preview.
TEST(SyncPreviewQuestion, KeyLists) {
  // The test above leaves the warning off, so it is switched on again here.
  HMSettings::sharedInstance()->setShowSyncPreviewWarning(true);
  Answering answering(QStringLiteral("Cancel"));
  const QVExploreKey local(QVExploreKey::kOriginCatalogue, 7);
  const QVExploreKey remote(QVExploreKey::kOriginSync, QStringLiteral("remote-1"));
  // Also true for an empty list, although the prepared answer is "Cancel": nothing in it needs
  // asking about.
  EXPECT_TRUE(HMUtils::useSyncPreviewDataDlg(QList<QVExploreKey>{}));
  EXPECT_TRUE(HMUtils::useSyncPreviewDataDlg(QList<QVExploreKey>{local}));
  EXPECT_TRUE(answering.records.isEmpty());
  // One preview among local keys is enough to ask, and the whole list gets a single box.
  EXPECT_FALSE(HMUtils::useSyncPreviewDataDlg(QList<QVExploreKey>{local, remote}));
  EXPECT_EQ(answering.records.size(), 1);
}

// Presses and releases Shift (with Alt) through the window system, so the application's
// recorded modifiers follow.
void HoldModifiers(QWindow* window, Qt::KeyboardModifiers modifiers) {
  // Sends the press alone, so the modifiers stay recorded until the caller sends a release.
  QTest::keyPress(window, Qt::Key_Shift, modifiers);
}

TEST(ResetAllQuestion, TextsAndShift) {
  QWidget widget;
  widget.show();
  // The key events below go to windowHandle(), which is null until the widget has a native window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  const struct {
    bool (*ask)();
    const char* text;
  } forms[] = {{HMUtils::allowResetAllPhotoSettingsEdit,
                "Reset all Settings?\n\nReset all will remove any adjustments made in Edit, returning the photo to "
                "unedited.  Any metadata changes are preserved."},
               {HMUtils::allowResetAllPhotoSettingsResize,
                "Reset all Settings?\n\nReset all will remove any adjustments made in Resize, returning the photo "
                "to unedited.  Any metadata changes are preserved."}};
  for (const auto& form : forms) {
    {
      // Each Answering sits in a block of its own, so it is gone before the next one installs its
      // responder.
      Answering answering(QStringLiteral("OK"));
      EXPECT_TRUE(form.ask());
      ASSERT_EQ(answering.records.size(), 1);
      EXPECT_EQ(answering.records.front().title, "Reset All");
      EXPECT_EQ(answering.records.front().text, QString::fromLatin1(form.text));
      EXPECT_EQ(answering.records.front().buttons, (QStringList{"OK", "Cancel"}));
    }
    {
      Answering answering(QStringLiteral("Cancel"));
      EXPECT_FALSE(form.ask());
    }
    {
      // Shift alone skips the question; Shift with Alt asks it.
      Answering answering(QStringLiteral("Cancel"));
      HoldModifiers(widget.windowHandle(), Qt::ShiftModifier);
      // Makes sure Shift was really recorded; otherwise a failure below could come from the window
      // system and not from the question.
      ASSERT_EQ(QGuiApplication::keyboardModifiers(), Qt::ShiftModifier);
      // With "Cancel" prepared, true can only mean that the question was skipped.
      EXPECT_TRUE(form.ask());
      EXPECT_TRUE(answering.records.isEmpty());
      HoldModifiers(widget.windowHandle(), Qt::ShiftModifier | Qt::AltModifier);
      EXPECT_FALSE(form.ask());
      // The count was 0 after Shift alone, so this one box comes from Shift with Alt.
      EXPECT_EQ(answering.records.size(), 1);
      // Without the release the second form would start with modifiers still held, and its first
      // check expects a plain question.
      QTest::keyRelease(widget.windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    }
  }
}

TEST(DuplicateQuestion, DuplicateCancelAndEscape) {
  // The empty answer stands for Escape and must count as a refusal, so that no copies are made
  // without a clear yes.
  const struct {
    const char* answer;
    bool result;
  } cases[] = {{"Duplicate", true}, {"Cancel", false}, {"", false}};
  for (const auto& c : cases) {
    Answering answering(QString::fromLatin1(c.answer));
    EXPECT_EQ(HMUtils::continueAndMakeCopies(nullptr), c.result) << c.answer;
    ASSERT_EQ(answering.records.size(), 1);
    const ZarvoMessageBoxRecord& box = answering.records.front();
    // This box has no title; the question itself is in the main text.
    EXPECT_TRUE(box.title.isEmpty());
    EXPECT_EQ(box.text, "Duplicate the selected items(s)?");
    EXPECT_EQ(box.informativeText,
              "The selected items are located in a read-only location and cannot be edited. You can make a "
              "duplicate(s) instead.");
    EXPECT_EQ(box.buttons, (QStringList{"Duplicate", "Cancel"}));
    // There is no check box, so the question cannot be switched off from here.
    EXPECT_EQ(box.checkBox, nullptr);
  }
}

}  // namespace
