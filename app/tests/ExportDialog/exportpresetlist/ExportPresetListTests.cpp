// The export dialog's preset list and its rows over the real preset service: natural order,
// clicks that select and check, leaving a changed preset, the rows' summaries and their
// rename, duplicate and delete; and the preset name dialog's checks.
#include "HMExportMgr.h"
#include "HMExportPresetEntry.h"
#include "HMExportPresetListWidget.h"
#include "HMExportPresetNameDlg.h"
#include "SettingsTestSupport.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoLineEdit.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Presets are stored through the shared export manager, which outlives a single test, so TearDown
// deletes all of them. fAnswer names the button to press in every message box; while it is empty
// the first button is taken. The boxes shown are collected in fBoxes.
class ExportPresetList : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + ": " + box.text;
      return fAnswer.isEmpty() ? (box.buttons.isEmpty() ? QString() : box.buttons.first()) : fAnswer;
    });
  }
  void TearDown() override {
    // Removed first because the responder captures this fixture.
    ZarvoMessageBox::setResponder({});
    std::vector<HMExportParams2*> presets;
    // The manager fills the vector with raw pointers that have to be released here. Each uuid is
    // read for the deletion before its preset is let go.
    HMExportMgr::sharedInstance()->getPresets(presets);
    for (HMExportParams2* preset : presets) {
      HMExportMgr::sharedInstance()->deletePreset(preset->presetUuid());
      preset->Release();
    }
  }
  // A stored preset of that name (a new record the test holds).
  QVRef<HMExportParams2> Stored(const QString& name, int quality = 90) {
    QVRef<HMExportParams2> preset(new HMExportParams2());
    preset->setName(name);
    preset->setQuality(quality);
    std::string uuid;
    // An expectation is used because gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns one.
    EXPECT_EQ(HMExportMgr::sharedInstance()->saveExportPreset(preset.get(), uuid), 0);
    return preset;
  }
  QStringList Names(const HMExportPresetListWidget& list) const {
    QStringList names;
    // Reads the names through the rows from top to bottom, so a comparison checks both the
    // contents and the order of the list.
    for (int row = 0; row < list.count(); ++row) names << list.entryAt(row)->preset()->name();
    return names;
  }
  // Answers the next name dialog as a person would: types the name and presses Save, or
  // cancels when name is null.
  static void AnswerNameDialog(const QString& name, std::function<void(HMExportPresetNameDlg*)> also = {},
                               int tries = 200) {
    // Has to be called before the command that opens the dialog, since a modal dialog holds the
    // caller until it closes. The first look comes at once, later ones 10 ms apart, for up to 200
    // retries or about two seconds. The captures are copies because the timer fires after this
    // function has returned.
    QTimer::singleShot(tries == 200 ? 0 : 10, [name, also, tries] {
      auto* dialog = qobject_cast<HMExportPresetNameDlg*>(QApplication::activeModalWidget());
      // The command opens its dialog once the menu's slot has returned.
      if (!dialog && tries > 0) return AnswerNameDialog(name, also, tries - 1);
      ASSERT_NE(dialog, nullptr);
      // Runs before the name is typed and saved, so a test can arrange what should happen if the
      // dialog refuses and stays open.
      if (also) also(dialog);
      // Null and empty differ here: a null name cancels, while an empty one is typed and sent with
      // Save.
      if (name.isNull()) {
        dialog->cancelButton()->click();
        return;
      }
      dialog->nameField()->setText(name);
      dialog->saveButton()->click();
    });
  }
  zelktest::TempHome fHome{"zelk-exportpresetlist"};
  apptest::SettingsWritesDrained fDrained;
  QStringList fBoxes;
  QString fAnswer;
};

TEST_F(ExportPresetList, RowsGoInNaturalOrderAndEqualNamesKeepTheirs) {
  HMExportPresetListWidget list;
  QVRef<HMExportParams2> b10 = Stored("Beach 10"), b2 = Stored("beach 2"), b5 = Stored("Beach 5"),
                         again = Stored("Beach 5");
  // Added out of order on purpose of the check below: plain text order would put "Beach 10" before
  // "Beach 5" and the lower-case "beach 2" last, while the list goes 2, 5, 10 whatever the case.
  list.addPreset(b2.get(), true, false);
  list.addPreset(b10.get(), true, false);
  list.addPreset(b5.get(), true, false);
  list.addPreset(again.get(), true, false);
  list.addPreset(b5.get(), true, false);  // already shown
  EXPECT_EQ(Names(list), (QStringList{"beach 2", "Beach 5", "Beach 5", "Beach 10"}));
  // Names alone cannot tell the two "Beach 5" rows apart, so the pointers are compared: the one
  // added first stays first.
  EXPECT_EQ(list.entryAt(1)->preset(), b5.get());
  EXPECT_EQ(list.entryAt(2)->preset(), again.get());
}

TEST_F(ExportPresetList, AClickSelectsAndChecksASecondClickLeavesTheRow) {
  HMExportPresetListWidget list;
  QVRef<HMExportParams2> a = Stored("A"), b = Stored("B"), c = Stored("C");
  for (HMExportParams2* preset : {a.get(), b.get(), c.get()}) list.addPreset(preset, true, false);
  list.resize(300, 400);
  list.show();
  // Row geometry and mouse input need a laid-out, exposed window, so nothing is clicked before
  // this.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  QSignalSpy clicks(&list, &HMExportPresetListWidget::presetClicked);
  const auto click = [&](int row) {
    // visualItemRect is given in the viewport's coordinates, and the viewport is also where an
    // item view receives its mouse events.
    const QPoint at = list.visualItemRect(list.item(row)).center() + QPoint(60, 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  };
  click(2);
  ASSERT_EQ(clicks.count(), 1);
  // The signal carries whether a row is now selected and then its preset, which is null when none
  // is.
  EXPECT_TRUE(clicks.last().at(0).toBool());
  EXPECT_EQ(clicks.last().at(1).value<HMExportParams2*>(), c.get());
  EXPECT_TRUE(list.entryAt(2)->presetEnabled());
  click(0);
  EXPECT_EQ(clicks.last().at(1).value<HMExportParams2*>(), a.get());
  EXPECT_EQ(list.getEnabledPresetsCount(), 2) << "any number can be enabled";

  // The selected row clicked again: unchecked, and the next checked row (below) is selected.
  click(0);
  EXPECT_FALSE(list.entryAt(0)->presetEnabled());
  // Row 2 was still checked from the first click, so it takes over the selection; row 1 is passed
  // over because it is unchecked.
  EXPECT_EQ(list.currentRow(), 2);
  EXPECT_EQ(clicks.last().at(1).value<HMExportParams2*>(), c.get());
  // Again with no checked row left: nothing is selected and the list says so.
  click(2);
  EXPECT_EQ(list.currentRow(), -1);
  EXPECT_FALSE(clicks.last().at(0).toBool());
  EXPECT_EQ(clicks.last().at(1).value<HMExportParams2*>(), nullptr);
  EXPECT_EQ(list.getEnabledPresetsCount(), 0);

  // A row's box checked selects it; unchecking the selected row's box moves on.
  list.entryAt(1)->enableBox()->click();
  EXPECT_EQ(list.currentRow(), 1);
  // Rows 0 and 1 are now both checked, which is why unchecking row 0 next has row 1 to move to.
  list.entryAt(0)->enableBox()->click();
  EXPECT_EQ(list.currentRow(), 0);
  list.entryAt(0)->enableBox()->click();
  EXPECT_EQ(list.currentRow(), 1);

  QVRef<HMExportParams2> unlisted(new HMExportParams2());
  EXPECT_TRUE(list.isPresetEnabled(unlisted.get())) << "a preset without a row counts as enabled";
}

TEST_F(ExportPresetList, LeavingAChangedPresetOffersToSaveIt) {
  HMExportPresetListWidget list;
  QVRef<HMExportParams2> a = Stored("A", 90), b = Stored("B");
  list.addPreset(a.get(), true, false);
  list.addPreset(b.get(), true, false);
  // The order of the answers matters. "No" leaves 90 in the store, which its check relies on;
  // "Yes" then stores 40, after which a "No" pass could not find 90 again.
  for (const char* answer : {"&No", "&Yes"}) {
    SCOPED_TRACE(answer);
    list.setCurrentRow(0);
    // The edit comes after the row is selected, so that moving to row 1 is what leaves a changed
    // preset.
    list.entryAt(0)->preset()->setQuality(40);
    // The button is named without its "&", the shortcut mark in the label.
    fAnswer = QString(answer).remove('&');
    fBoxes.clear();
    list.setCurrentRow(1);
    EXPECT_EQ(fBoxes, (QStringList{"Save Preset: The settings for preset \"A\" have changed. Do you want to save them?"}));
    HMExportParams2* stored = nullptr;
    // The stored copy is read apart from the row's own preset, because the two could disagree:
    // saving must change the store, and dropping the edits must change the row.
    ASSERT_EQ(HMExportMgr::sharedInstance()->getPresetCopy(a->presetUuid(), stored), 0);
    QVRef<HMExportParams2> held(stored);
    const bool saved = fAnswer == "Yes";
    EXPECT_EQ(held->quality(), saved ? 40 : 90);
    EXPECT_EQ(list.entryAt(0)->preset()->quality(), saved ? 40 : 90) << "No drops the edits in the row";
    EXPECT_FALSE(list.entryAt(0)->preset()->dirty());
  }
}

TEST_F(ExportPresetList, RowsSummariseTheirPreset) {
  QVRef<HMExportParams2> jpeg = Stored("Web");
  // These settings are made after the preset was stored and are not saved again; the row
  // summarises the object it is given, not the stored record.
  jpeg->resizeParams()->setEnabled(true);
  jpeg->resizeParams()->setType(HMExportResizeParams::kLongEdge);
  jpeg->resizeParams()->setResizeByLongEdge(2048);
  jpeg->setDest(HMExportParams2::kOtherFolder);
  jpeg->setDestFolder(QVQtPath(QDir::tempPath(), true), true);
  QVRef<HMExportParams2> original = Stored("Copies");
  original->setExportOriginal(true);
  original->setDest(HMExportParams2::kSameFolder);
  QVRef<HMExportParams2> gone = Stored("Gone");
  gone->setDest(HMExportParams2::kOtherFolder);
  // A folder that does not exist: the summary still shows its path and adds "(Folder Missing)".
  gone->setDestFolder(QVQtPath(QDir::tempPath() + "/none", true), true);
  gone->setName("Gone <b>bold</b>");
  HMExportPresetListWidget list;
  for (HMExportParams2* preset : {jpeg.get(), original.get(), gone.get()}) list.addPreset(preset, true, false);
  HMExportPresetEntry* web = list.entryOf(jpeg.get());
  EXPECT_EQ(web->summaryLine(0), "JPEG, sRGB, 90");
  EXPECT_EQ(web->summaryLine(1), QDir::tempPath());
  EXPECT_EQ(web->summaryLine(2), jpeg->resizeParams()->description());
  EXPECT_FALSE(web->summaryLine(2).isEmpty());
  HMExportPresetEntry* copies = list.entryOf(original.get());
  EXPECT_EQ(copies->summaryLine(0), "Original") << "no profile or quality";
  EXPECT_EQ(copies->summaryLine(1), "Current Folder");
  EXPECT_EQ(list.entryOf(gone.get())->summaryLine(1),
            QDir::tempPath() + "/none (Folder Missing)");
  // Names from elsewhere are text.
  for (QLabel* label : list.entryOf(gone.get())->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);

  web->showHideButton()->click();
  // The button names what the next click will do: the details start out shown, so the first click
  // hides them and the text becomes "Show".
  EXPECT_EQ(web->showHideButton()->text(), "Show");
  web->showHideButton()->click();
  EXPECT_EQ(web->showHideButton()->text(), "Hide");
}

TEST_F(ExportPresetList, RenameDuplicateAndDeleteFromTheRowsMenu) {
  HMExportPresetListWidget list;
  QVRef<HMExportParams2> web = Stored("Web"), print = Stored("Print");
  list.addPreset(web.get(), true, true);
  list.addPreset(print.get(), true, false);
  // Finds the menu entry by its exact text and fails the test if there is none. The menu belongs
  // to the caller, hence the unique_ptr.
  const auto command = [&](HMExportPresetEntry* entry, const QString& text) {
    std::unique_ptr<QMenu> menu(entry->createMenu());
    for (QAction* action : menu->actions())
      if (action->text() == text) {
        action->trigger();
        // The command runs once the menu's slot has returned.
        QCoreApplication::processEvents();
        return;
      }
    ADD_FAILURE() << "no " << text.toStdString();
  };
  EXPECT_EQ(Names(list), (QStringList{"Print", "Web"}));

  // In use in another case: refused (the box answered), then cancelled.
  AnswerNameDialog("print", [](HMExportPresetNameDlg* dialog) {
    // The refused name leaves the dialog open, which would block the test for good, so a cancel is
    // queued before Save is pressed. With the dialog as its context the timer does not fire if the
    // dialog is already gone.
    QTimer::singleShot(50, dialog, [dialog] { dialog->cancelButton()->click(); });
  });
  command(list.entryOf(web.get()), "Rename...");
  EXPECT_EQ(fBoxes, (QStringList{"Save Preset: This preset name is already in use."}));
  EXPECT_EQ(web->name(), "Web");

  AnswerNameDialog("Web Small");
  command(list.entryOf(web.get()), "Rename...");
  HMExportParams2* stored = nullptr;
  // Read from the store and not from web, to show that the rename was saved as well as shown.
  ASSERT_EQ(HMExportMgr::sharedInstance()->getPresetCopy(web->presetUuid(), stored), 0);
  EXPECT_EQ(QVRef<HMExportParams2>(stored)->name(), "Web Small");
  // An index below the first line gives an empty string.
  EXPECT_EQ(list.entryOf(web.get())->summaryLine(-1), QString());

  AnswerNameDialog("Print 2");
  command(list.entryOf(print.get()), "Duplicate");
  // The copy goes to its sorted place between the other two, and arrives checked and selected.
  EXPECT_EQ(Names(list), (QStringList{"Print", "Print 2", "Web Small"}));
  EXPECT_TRUE(list.entryAt(1)->presetEnabled());
  EXPECT_EQ(list.currentRow(), 1);
  EXPECT_FALSE(list.entryAt(1)->preset()->presetUuid().empty());
  // The duplicate has an id of its own; sharing the original's would make the later deletion of
  // "Print" hit both.
  EXPECT_NE(list.entryAt(1)->preset()->presetUuid(), print->presetUuid());

  fBoxes.clear();
  fAnswer = "No";
  command(list.entryOf(print.get()), "Delete");
  EXPECT_EQ(fBoxes, (QStringList{"Delete Preset: Are you sure you want to delete this preset? This action is not undoable."}));
  EXPECT_EQ(list.count(), 3);
  fAnswer = "Yes";
  command(list.entryOf(print.get()), "Delete");
  EXPECT_EQ(Names(list), (QStringList{"Print 2", "Web Small"}));
  // print still holds its preset, so the id can be read after the row has gone. For an id that is
  // not stored the call also returns 0, so only the null pointer tells that the preset was
  // deleted.
  ASSERT_EQ(HMExportMgr::sharedInstance()->getPresetCopy(print->presetUuid(), stored), 0);
  EXPECT_EQ(stored, nullptr);
}

// ---- the name dialog ----

TEST_F(ExportPresetList, TheNameDialogChecksEveryName) {
  QVRef<HMExportParams2> web = Stored("web");
  // The store itself accepts 65 characters; the limit of 64 is applied by the dialog.
  QVRef<HMExportParams2> longName = Stored(QString(65, 'x'));
  QVRef<HMExportParams2> fresh(new HMExportParams2());
  // The three dialogs differ only in the preset they name, which decides whose stored name does
  // not count as taken.
  HMExportPresetNameDlg forNew(nullptr, fresh.get());
  HMExportPresetNameDlg forWeb(nullptr, web.get());
  HMExportPresetNameDlg forLong(nullptr, longName.get());
  // An empty refused text means the name is accepted. 64 characters pass and 65 do not; "  WEB "
  // is trimmed and compared without regard to case, so it clashes with "web". A preset's own name
  // is no clash, but the length limit holds even for a name it already has.
  const struct {
    HMExportPresetNameDlg* dialog;
    QString typed;
    const char* refused;
  } cases[] = {
      {&forNew, "", "Please enter a preset name."},
      {&forNew, "   ", "Please enter a preset name."},
      {&forNew, QString(64, 'a'), ""},
      {&forNew, QString(65, 'a'), "The preset name must be less than 65 characters."},
      {&forNew, "  WEB ", "This preset name is already in use."},
      {&forWeb, "Web", ""},  // its own stored name in another case
      {&forWeb, "web", ""},
      {&forLong, QString(65, 'x'), "The preset name must be less than 65 characters."},
      {&forLong, "WEB", "This preset name is already in use."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    EXPECT_EQ(c.dialog->refusal(c.typed), QString(c.refused));
  }
  // The characters a name may not hold are not taken by the field.
  QTest::keyClicks(forNew.nameField(), "a/b:c\"d?e*f|g<h>i\\j");
  EXPECT_EQ(forNew.nameField()->text(), "abcdefghij");
}

TEST_F(ExportPresetList, CancellingTheNameDialogChangesNothing) {
  QVRef<HMExportParams2> web = Stored("Web");
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    // Queued before run, which does not return until its dialog is closed.
    QTimer::singleShot(0, [way] {
      auto* dialog = qobject_cast<HMExportPresetNameDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // A different name is typed first, so a way of closing that wrongly saved it would show in
      // web->name().
      dialog->nameField()->setText("Other");
      if (way == 0) dialog->cancelButton()->click();
      if (way == 1) QTest::keyClick(dialog, Qt::Key_Escape);
      if (way == 2) dialog->close();
    });
    EXPECT_FALSE(HMExportPresetNameDlg::run(nullptr, web.get()));
    EXPECT_EQ(web->name(), "Web");
  }
  // The same dialog, saved this time, returns true and changes the name, so the three results
  // above come from the cancelling.
  AnswerNameDialog("Web Large");
  EXPECT_TRUE(HMExportPresetNameDlg::run(nullptr, web.get()));
  EXPECT_EQ(web->name(), "Web Large");
}

}  // namespace
