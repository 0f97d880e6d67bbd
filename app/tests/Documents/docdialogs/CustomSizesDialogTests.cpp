// The custom document size presets dialog driven as a user would inside its modal run: the rows
// each context shows and the units it offers, new and duplicated rows' names, refused names and
// missing values, what OK stores (and a later process reads) and what Cancel leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QValidator>

#include <functional>
#include <vector>

#include "DocDialogLanguage.h"
#include "HMCustomSizesDialog.h"
#include "KTZCropPresets.h"
#include "ZarvoMessageBox.h"

namespace {

// Records every box and answers OK.
struct Boxes {
  // The responder captures this object, so it must stay alive through each dialog run that can
  // open a box.
  Boxes() {
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      seen.push_back(record);
      return QStringLiteral("OK");
    });
  }
  // Removes the process-wide responder. Since this clears whichever one is set, two Boxes must not
  // overlap in one test.
  ~Boxes() { ZarvoMessageBox::setResponder({}); }
  std::vector<ZarvoMessageBoxRecord> seen;
};

// A dialog whose units menu answers a set name.
class TestSizesDialog : public HMCustomSizesDialog {
 public:
  // Returned as the chosen unit; a test sets it before it clicks a units cell.
  QString answer;
  // The unit names of the latest call, for the test to compare.
  QStringList offered;

 protected:
  // Opens no menu, which would wait for a user inside the modal run.
  QString chooseUnit(const QStringList& names) override {
    offered = names;
    return answer;
  }
};

// The presets and the dialog of one test. The dialog is declared after the presets it is run on,
// so it is destroyed before them.
struct Fixture {
  // Presets of the test's home holding these records.
  explicit Fixture(const QList<KTZCropToolData*>& records) {
    // Loading comes first, so that the test's records replace whatever was loaded. The records are
    // disposed of here: a test hands them over and must not use or free them afterwards.
    presets.load();
    presets.setCustomPresetList(records);
    KTZCropPresets::dispose(records);
  }
  QTableWidget* table() { return dialog.findChild<QTableWidget*>("tableWidget"); }
  QPushButton* button(const char* name) { return dialog.findChild<QPushButton*>(name); }
  // The names as the user sees them, row by row. A row's name sits either in a line editor placed
  // on the cell or in a plain item; the editor is asked first, and a cell with neither counts as
  // empty.
  QStringList names() {
    QStringList out;
    for (int row = 0; row < table()->rowCount(); ++row) {
      auto* editor = qobject_cast<QLineEdit*>(table()->cellWidget(row, 0));
      out << (editor ? editor->text() : table()->item(row, 0) ? table()->item(row, 0)->text() : QString());
    }
    return out;
  }
  QString text(int row, int column) { return table()->item(row, column) ? table()->item(row, column)->text() : ""; }
  // The names the presets object holds now, in its order. The list is a copy that the caller has
  // to dispose of, so the names are taken out first.
  QStringList stored(bool includeRatios = true) {
    QList<KTZCropToolData*> list = presets.GetCustomPresetListCopy(includeRatios);
    QStringList out;
    for (const KTZCropToolData* p : list) out << p->presetName();
    KTZCropPresets::dispose(list);
    return out;
  }
  // Runs the dialog; act runs inside its modal loop and must end it (OK or Cancel); a dialog
  // still open afterwards is cancelled so that the test ends.
  void run(KTZCropContext context, const std::function<void()>& act, const QString& units = "inches") {
    // dialog.run() blocks until the dialog closes. The zero timer is queued before it and fires
    // once the modal loop is running, so act meets an open dialog.
    QTimer::singleShot(0, &dialog, [this, act] {
      act();
      // A failed ASSERT inside act returns from that lambda alone and can skip its OK or Cancel.
      // Without this reject the run would then never return; stayedOpen lets a test tell this exit
      // from a proper one.
      if (dialog.isVisible()) {
        stayedOpen = true;
        dialog.reject();
      }
    });
    // 4 and 5 are the width and height that a newly added row starts with.
    dialog.run(&presets, units, 4, 5, context);
  }
  void ok() { dialog.accept(); }
  void cancel() { dialog.reject(); }

  KTZCropPresets presets;
  TestSizesDialog dialog;
  bool stayedOpen = false;
};

// Ratios carry pixels as their unit, the same pair of mode and unit that the dialog stores for a
// ratio row.
KTZCropToolData* Ratio(const char* name, float w, float h) {
  return new KTZCropToolData(name, w, h, kKTZCropUnitsPixels, KTZCropToolData::kCropModeRatio);
}
KTZCropToolData* Size(const char* name, float w, float h, int units = kKTZCropUnitsInches) {
  return new KTZCropToolData(name, w, h, units, KTZCropToolData::kCropModeDimensions);
}

TEST(CustomSizesDialog, EachContextShowsItsRowsAndOffersItsUnits) {
  struct Case {
    KTZCropContext context;
    QStringList rows;
    QStringList units;
  };
  // The ratio context lists ratios, the export context lists sizes, and the document size context
  // lists both. "Freeform" is a ratio too, yet no context shows it. The ratio unit is offered in
  // the ratio context alone.
  const std::vector<Case> cases = {
      {kKTZCropContextRatio, {"Wide"}, {"ratio"}},
      {kKTZCropContextDocumentSize, {"Wide", "Poster"}, {"pixels", "inches", "cm", "mm"}},
      {kKTZCropContextExport, {"Poster"}, {"pixels", "inches", "cm", "mm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.context));
    Fixture f({Ratio("Freeform", 1, 1), Ratio("Wide", 16, 9), Size("Poster", 8.3f, 11.7f)});
    f.run(c.context, [&] {
      EXPECT_EQ(f.names(), c.rows);
      f.dialog.answer = "";
      f.table()->setCurrentCell(0, 3);
      // The cells are no widgets of their own, so the click goes to the table's viewport at the
      // centre of the units cell.
      QTest::mouseClick(f.table()->viewport(), Qt::LeftButton, {},
                        f.table()->visualRect(f.table()->model()->index(0, 3)).center());
      EXPECT_EQ(f.dialog.offered, c.units);
      f.cancel();
    });
    // Cancel leaves the presets as they were.
    EXPECT_EQ(f.stored(), QStringList({"Freeform", "Wide", "Poster"}));
  }
}

TEST(CustomSizesDialog, ValuesShowAsTheShortestTextOfTheirWidenedFloat) {
  Fixture f({Size("Poster", 8.3f, 11.7f), Ratio("Wide", 16, 9)});
  f.run(kKTZCropContextDocumentSize, [&] {
    // The presets hold floats, and 8.3f is really 8.3000001907... Widened to a double, its
    // shortest text that reads back the same is 8.300000190734863; 16 is exact and stays "16".
    EXPECT_EQ(f.text(0, 1), "8.300000190734863");
    EXPECT_EQ(f.text(0, 2), "11.699999809265137");
    EXPECT_EQ(f.text(0, 3), "inches");
    EXPECT_EQ(f.text(1, 1), "16");
    EXPECT_EQ(f.text(1, 3), "ratio");
    // The unit cannot be typed; it changes through the units menu.
    EXPECT_FALSE(f.table()->item(0, 3)->flags() & Qt::ItemIsEditable);
    // Opening the dialog leaves both buttons disabled although there are rows.
    EXPECT_FALSE(f.button("removeButton")->isEnabled());
    EXPECT_FALSE(f.button("duplicateButton")->isEnabled());
    f.cancel();
  });
}

TEST(CustomSizesDialog, AddNamesRowsUntitledThenUntitledCopyAndOkStoresTheSetAsideFirst) {
  Fixture f({Ratio("Wide", 16, 9), Size("Poster", 8.3f, 11.7f)});
  Boxes boxes;
  f.run(kKTZCropContextExport, [&] {
    f.button("addButton")->click();
    f.button("addButton")->click();
    // The first name is "untitled"; as that is now taken, the second row gets " copy" added.
    EXPECT_EQ(f.names(), QStringList({"Poster", "untitled", "untitled copy"}));
    // The first new row's name editor became a plain cell when the second Add checked it.
    EXPECT_EQ(f.table()->cellWidget(1, 0), nullptr);
    EXPECT_NE(qobject_cast<QLineEdit*>(f.table()->cellWidget(2, 0)), nullptr);
    EXPECT_EQ(f.text(2, 1), "4");
    EXPECT_EQ(f.text(2, 2), "5");
    EXPECT_EQ(f.text(2, 3), "inches");
    EXPECT_TRUE(f.button("removeButton")->isEnabled());
    f.ok();
  });
  EXPECT_FALSE(f.stayedOpen);
  EXPECT_TRUE(boxes.seen.empty());
  // "Wide" is a ratio, which the export context does not show. It must survive OK all the same,
  // and goes ahead of the rows from the table.
  EXPECT_EQ(f.stored(), QStringList({"Wide", "Poster", "untitled", "untitled copy"}));
  // A second presets object loads from storage, so this shows that OK saved the list and did not
  // just change it in memory.
  KTZCropPresets later;
  later.load();
  QList<KTZCropToolData*> read = later.GetCustomPresetListCopy(true);
  // Has to stop the test on a mismatch, because the entries are read by index below.
  ASSERT_EQ(read.size(), 4);
  EXPECT_TRUE(read[0]->isCustomRatio());
  EXPECT_EQ(read[3]->cropMode(), KTZCropToolData::kCropModeDimensions);
  EXPECT_EQ(read[3]->dimensionUnits(), kKTZCropUnitsInches);
  EXPECT_EQ(read[3]->horizontalValue(), 4.0f);
  KTZCropPresets::dispose(read);
}

TEST(CustomSizesDialog, DuplicateGoesBelowWithACopyName) {
  Fixture f({Size("Poster", 8, 10), Size("Poster copy", 5, 7), Size("Card", 3, 2, kKTZCropUnitsCentimeters)});
  f.run(kKTZCropContextDocumentSize, [&] {
    f.table()->setCurrentCell(0, 1);
    // click() does nothing on a disabled button, so the button is enabled by hand first.
    f.button("duplicateButton")->setEnabled(true);
    f.button("duplicateButton")->click();
    // "Poster copy" already exists, so the suffix is added a second time: "Poster copy copy". The
    // new row goes in at index 1 and pushes the others down.
    EXPECT_EQ(f.names(), QStringList({"Poster", "Poster copy copy", "Poster copy", "Card"}));
    EXPECT_EQ(f.text(1, 1), "8");
    EXPECT_EQ(f.text(1, 2), "10");
    // "Card" was at row 2 and is now at row 3 because of the row inserted above it.
    f.table()->setCurrentCell(3, 1);
    f.button("duplicateButton")->click();
    EXPECT_EQ(f.names(), QStringList({"Poster", "Poster copy copy", "Poster copy", "Card", "Card copy"}));
    EXPECT_EQ(f.text(4, 3), "cm");
    f.ok();
  });
  EXPECT_EQ(f.stored(), QStringList({"Poster", "Poster copy copy", "Poster copy", "Card", "Card copy"}));
}

TEST(CustomSizesDialog, ADuplicateNameIsRefusedOnLeavingTheCellAndOnOk) {
  Fixture f({Ratio("Wide", 16, 9), Size("Poster", 8, 10)});
  Boxes boxes;
  f.run(kKTZCropContextExport, [&] {
    f.button("addButton")->click();
    auto* editor = qobject_cast<QLineEdit*>(f.table()->cellWidget(1, 0));
    ASSERT_NE(editor, nullptr);
    // A name of a preset set aside (a ratio, in the export context) is refused on leaving.
    editor->setText("Wide");
    // Moving the current cell off the name is what starts the check. After the box the current
    // cell is back on the name at column 0, so the user can correct it.
    f.table()->setCurrentCell(1, 1);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "The preset name \"Wide\" is a duplicate.  Please create unique preset name.");
    EXPECT_EQ(boxes.seen[0].title, "Zelk Develop");
    EXPECT_EQ(boxes.seen[0].buttons, QStringList({"OK"}));
    EXPECT_EQ(f.table()->currentRow(), 1);
    EXPECT_EQ(f.table()->currentColumn(), 0);
    // And a name another row has, on OK; the dialog stays open.
    editor->setText("Poster");
    // OK checks the names again by itself: the cell was not left since the text changed, and a
    // clash still keeps the dialog open.
    f.ok();
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].text, "The preset name \"Poster\" is a duplicate.  Please create unique preset name.");
    EXPECT_TRUE(f.dialog.isVisible());
    f.cancel();
  });
  // Neither the refused name nor the added row reached the presets.
  EXPECT_EQ(f.stored(), QStringList({"Wide", "Poster"}));
}

TEST(CustomSizesDialog, EmptyOrZeroValuesAreMissingValues) {
  // Column and text for each case. "0.0" is refused like "0", so the value counts as a number and
  // not as a text.
  const std::vector<std::pair<int, const char*>> cases = {{1, ""}, {2, ""}, {1, "0"}, {2, "0.0"}};
  for (const auto& entry : cases) {
    const int column = entry.first;
    const char* value = entry.second;
    SCOPED_TRACE(std::to_string(column) + ":" + value);
    Fixture f({Size("Poster", 8, 10)});
    Boxes boxes;
    f.run(kKTZCropContextDocumentSize, [&] {
      // The item is changed directly, so no cell editor can hold the value back before OK sees it.
      f.table()->item(0, column)->setText(value);
      f.ok();
      ASSERT_EQ(boxes.seen.size(), 1u);
      EXPECT_EQ(boxes.seen[0].title, "Missing Values");
      EXPECT_EQ(boxes.seen[0].text, "One or more values must be entered before exiting.");
      EXPECT_TRUE(f.dialog.isVisible());
      f.cancel();
    });
    EXPECT_EQ(f.stored(), QStringList({"Poster"}));
  }
}

TEST(CustomSizesDialog, TheRatioUnitIsStoredAsModeOneInPixelsAndAChosenUnitAsModeTwo) {
  Fixture f({Ratio("Wide", 16, 9), Size("Poster", 8, 10)});
  f.run(kKTZCropContextDocumentSize, [&] {
    // The units menu turns Poster into millimetres.
    f.dialog.answer = "mm";
    QTest::mouseClick(f.table()->viewport(), Qt::LeftButton, {},
                      f.table()->visualRect(f.table()->model()->index(1, 3)).center());
    EXPECT_EQ(f.text(1, 3), "mm");
    f.ok();
  });
  KTZCropPresets later;
  later.load();
  QList<KTZCropToolData*> read = later.GetCustomPresetListCopy(true);
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read[0]->cropMode(), KTZCropToolData::kCropModeRatio);
  // The row's unit reads "ratio", but what is stored is the ratio mode with pixels as the unit.
  EXPECT_EQ(read[0]->dimensionUnits(), kKTZCropUnitsPixels);
  EXPECT_EQ(read[1]->cropMode(), KTZCropToolData::kCropModeDimensions);
  EXPECT_EQ(read[1]->dimensionUnits(), kKTZCropUnitsMillimeters);
  KTZCropPresets::dispose(read);
}

TEST(CustomSizesDialog, RemovingTheLastRowDisablesRemoveAndDuplicateUntilTheNextChange) {
  Fixture f({Size("Poster", 8, 10)});
  f.run(kKTZCropContextDocumentSize, [&] {
    f.table()->setCurrentCell(0, 1);
    f.button("removeButton")->setEnabled(true);
    f.button("removeButton")->click();
    EXPECT_EQ(f.table()->rowCount(), 0);
    // With no row left, neither button has anything to work on.
    EXPECT_FALSE(f.button("removeButton")->isEnabled());
    EXPECT_FALSE(f.button("duplicateButton")->isEnabled());
    f.button("addButton")->click();
    // Adding a row enables both buttons again, with no further selection by the user.
    EXPECT_TRUE(f.button("removeButton")->isEnabled());
    EXPECT_TRUE(f.button("duplicateButton")->isEnabled());
    f.ok();
  });
  EXPECT_EQ(f.stored(), QStringList({"untitled"}));
}

TEST(CustomSizesDialog, TheNameEditorRefusesPathAndShellCharacters) {
  Fixture f({});
  f.run(kKTZCropContextDocumentSize, [&] {
    f.button("addButton")->click();
    auto* editor = qobject_cast<QLineEdit*>(f.table()->cellWidget(0, 0));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->validator(), nullptr);
    for (const char* refused : {"a/b", "a?", "a\\b", "a:b", "a*", "a|b", "a<b", "a>b", "a\"b"}) {
      // validate() takes both arguments by non-const reference, so it needs variables and not
      // literals.
      QString text = refused;
      int pos = 0;
      EXPECT_EQ(editor->validator()->validate(text, pos), QValidator::Invalid) << refused;
    }
    // Spaces, digits and brackets are allowed, so the check rejects particular characters and not
    // everything but letters.
    QString fine = "Poster A4 (portrait)";
    int pos = 0;
    EXPECT_EQ(editor->validator()->validate(fine, pos), QValidator::Acceptable);
    f.cancel();
  });
}

TEST(CustomSizesDialog, EscapeFirstUndoesTheNameThenCancels) {
  Fixture f({});
  f.run(kKTZCropContextDocumentSize, [&] {
    f.button("addButton")->click();
    auto* editor = qobject_cast<QLineEdit*>(f.table()->cellWidget(0, 0));
    ASSERT_NE(editor, nullptr);
    editor->setText("Typed");
    // The first Escape is used up by the editor, which returns to the name the row was given. With
    // nothing left to undo, the second one closes the dialog.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(editor->text(), "untitled");
    EXPECT_TRUE(f.dialog.isVisible());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(f.dialog.isVisible());
  });
  // Shows that Escape closed the dialog, and not the fallback in run().
  EXPECT_FALSE(f.stayedOpen);
  EXPECT_TRUE(f.stored().isEmpty());
}

// The dialog's texts, the names of new rows, the units and the boxes in the run's language.
TEST(CustomSizesDialog, TextsInTheRunsLanguage) {
  using docdialogs::Text;
  {
    Fixture f({Size("Poster", 8, 10)});
    Boxes boxes;
    f.run(kKTZCropContextDocumentSize, [&] {
      EXPECT_EQ(f.dialog.windowTitle(), Text("Custom Document Size Presets", "Eigene Dokumentgrößen"));
      QStringList headers;
      for (int column = 0; column < f.table()->columnCount(); ++column)
        headers << f.table()->horizontalHeaderItem(column)->text();
      EXPECT_EQ(headers, QStringList({Text("Name", "Name"), Text("Width", "Breite"), Text("Height", "Höhe"),
                                      Text("Units", "Einheiten")}));
      EXPECT_EQ(f.button("addButton")->text(), Text("Add", "Hinzufügen"));
      EXPECT_EQ(f.button("removeButton")->text(), Text("Remove", "Entfernen"));
      EXPECT_EQ(f.button("duplicateButton")->text(), Text("Duplicate", "Duplizieren"));
      EXPECT_EQ(f.text(0, 3), Text("inches", "Zoll"));
      f.dialog.answer = "";
      f.table()->setCurrentCell(0, 3);
      QTest::mouseClick(f.table()->viewport(), Qt::LeftButton, {},
                        f.table()->visualRect(f.table()->model()->index(0, 3)).center());
      // "cm" and "mm" read the same in both languages, so they are compared as they are.
      EXPECT_EQ(f.dialog.offered, QStringList({Text("pixels", "Pixel"), Text("inches", "Zoll"), "cm", "mm"}));
      f.button("addButton")->click();
      f.button("addButton")->click();
      // The copy suffix is translated along with the base name: "unbenannt Kopie" in the German
      // run.
      EXPECT_EQ(f.names(), QStringList({"Poster", Text("untitled", "unbenannt"),
                                        Text("untitled copy", "unbenannt Kopie")}));
      auto* editor = qobject_cast<QLineEdit*>(f.table()->cellWidget(2, 0));
      ASSERT_NE(editor, nullptr);
      editor->setText("Poster");
      // The editor's text does not start the check by itself; leaving the name cell does.
      f.table()->setCurrentCell(2, 1);
      ASSERT_EQ(boxes.seen.size(), 1u);
      EXPECT_EQ(boxes.seen[0].text,
                Text("The preset name \"Poster\" is a duplicate.  Please create unique preset name.",
                     "Der Vorgabenname „Poster“ ist bereits vergeben.  Bitte geben Sie einen eindeutigen "
                     "Vorgabennamen ein."));
      f.cancel();
    });
  }
  // Made after the block above has closed, because the end of the first Boxes clears the responder
  // and would otherwise remove the one set here.
  Fixture f({Size("Poster", 8, 10)});
  Boxes boxes;
  f.run(kKTZCropContextDocumentSize, [&] {
    f.table()->item(0, 1)->setText("");
    f.ok();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, Text("Missing Values", "Fehlende Werte"));
    EXPECT_EQ(boxes.seen[0].text, Text("One or more values must be entered before exiting.",
                                       "Vor dem Schließen müssen ein oder mehrere Werte eingegeben werden."));
    f.cancel();
  });
}

}  // namespace
