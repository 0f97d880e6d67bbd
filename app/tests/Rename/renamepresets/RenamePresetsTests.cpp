// Naming presets over the real preset service: the rules' stored form and equality, each kind's
// category and combo box, and the template editor's flows (save new, the "*" of a changed preset,
// update keeping the first number, rename, the blank entry, delete), its fields as boxes with
// their own menu, the fields a host leaves out, and the sample photo an example without a host's
// photo names.
#include "ComboEntriesSupport.h"
#include "HMRenameRules.h"
#include "HMRenameRulesStylesMgr.h"
#include "HMRenameWidget.h"
#include "QVExplorePhoto.h"
#include "QVCoreDeleteStyleDialog.h"
#include "QVCoreSaveStyleDialog.h"
#include "ZarvoMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string& kFiles = HMRenameRulesStylesMgr::kFileRenameStyleCategoryGuid;
const std::string& kFolders = HMRenameRulesStylesMgr::kGenerateSubfoldersStyleCategoryGuid;

class RenamePresets : public ::testing::Test {
 protected:
  void SetUp() override {
    HMRenameRulesStylesMgr::initializeStrings();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + ": " + box.text;
      return fAnswer.isEmpty() ? (box.buttons.isEmpty() ? QString() : box.buttons.first()) : fAnswer;
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    for (const std::string& kind : {kFiles, kFolders}) {
      std::vector<HMRenameRules*> styles;
      HMRenameRulesStylesMgr::getStyles(kind, styles);
      for (HMRenameRules* rules : styles) {
        HMRenameRulesStylesMgr::deleteStyle(rules->styleGuid());
        rules->Release();
      }
    }
  }
  // A stored preset of the kind (its id set on the rules the test holds).
  QVRef<HMRenameRules> Stored(const std::string& kind, const QString& name, const QString& pattern, int start = 1) {
    QVRef<HMRenameRules> rules(new HMRenameRules());
    rules->setRename(pattern);
    rules->setSequenceStart(start);
    rules->setStyleName(name);
    EXPECT_EQ(HMRenameRulesStylesMgr::saveStyle(kind, rules.get()), 0);
    EXPECT_FALSE(rules->styleGuid().empty());
    return rules;
  }
  static QStringList Entries(QComboBox* box) { return apptest::ComboEntries(box); }
  static int IndexOf(QComboBox* box, const QString& text) { return box->findText(text, Qt::MatchExactly); }
  // Runs the next modal dialog's answer once it is shown.
  static void Then(std::function<void(QWidget*)> answer) {
    QTimer::singleShot(0, [answer] { answer(QApplication::activeModalWidget()); });
  }
  static void Name(QWidget* shown, const QString& name) {
    auto* dialog = qobject_cast<QVCoreSaveStyleDialog*>(shown);
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("mStyleEditField")->setText(name);
    dialog->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Save)->click();
    if (dialog->isVisible()) dialog->reject();
  }
  QStringList fBoxes;
  QString fAnswer;
};

TEST_F(RenamePresets, TheRulesStoredFormReadsBackAndComparesOnWhatNames) {
  QVRef<HMRenameRules> rules(new HMRenameRules());
  rules->setRename("{date_YYYY}/{filename}");
  rules->setCapitalizeExtension(true);
  rules->setSequenceStart(7);
  rules->setEnabled(true);
  QVRef<HMRenameRules> back(new HMRenameRules());
  ASSERT_EQ(back->deserialize(rules->serialize()), 0);
  EXPECT_TRUE(*back.get() == *rules.get());
  EXPECT_TRUE(back->enabled());
  // Text that is no JSON leaves the rules as they were; a document that is no object reads as empty.
  EXPECT_EQ(back->deserialize("{not json"), 1001);
  EXPECT_EQ(back->rename(), "{date_YYYY}/{filename}");
  EXPECT_EQ(back->deserialize("[1, 2]"), 0);
  EXPECT_TRUE(back->rename().isEmpty());
  EXPECT_FALSE(back->capitalizeExtension());
  // Equality is the template, the extension's case and the first number only.
  const struct {
    const char* what;
    std::function<void(HMRenameRules*)> change;
    bool equal;
  } cases[] = {
      {"enabled", [](HMRenameRules* r) { r->setEnabled(!r->enabled()); }, true},
      {"expanded", [](HMRenameRules* r) { r->setExpanded(true); }, true},
      {"name", [](HMRenameRules* r) { r->setStyleName("Other"); }, true},
      {"first number", [](HMRenameRules* r) { r->setSequenceStart(8); }, false},
      {"template case", [](HMRenameRules* r) { r->setRename("{date_YYYY}/{FILENAME}"); }, false},
      {"extension", [](HMRenameRules* r) { r->setCapitalizeExtension(false); }, false},
  };
  for (const auto& c : cases) {
    QVRef<HMRenameRules> other(rules->copy());
    c.change(other.get());
    EXPECT_EQ(*other.get() == *rules.get(), c.equal) << c.what;
  }
  // A copy of a preset's rules is no preset: saving it makes a new one.
  rules->setStyleGuid("abc");
  EXPECT_TRUE(QVRef<HMRenameRules>(rules->copy())->styleGuid().empty());
  // The same template again is no change.
  rules->setDirty(false);
  rules->setRenameInstructions("{date_YYYY}/{filename}");
  EXPECT_FALSE(rules->dirty());
  rules->setRenameInstructions("{filename}");
  EXPECT_TRUE(rules->dirty());
}

TEST_F(RenamePresets, EachKindListsItsOwnPresetsUnderTheCommands) {
  QComboBox box;
  ASSERT_EQ(HMRenameRulesStylesMgr::populateComboBox(kFolders, &box), 0);
  EXPECT_EQ(Entries(&box), QStringList({"", "--", "Update Preset With Current Settings (off)",
                                        "Rename Preset... (off)", "Save New Preset...", "Delete Preset... (off)"}))
      << Entries(&box).join(" | ").toStdString();
  QVRef<HMRenameRules> years = Stored(kFolders, "Years", "{date_YYYY}");
  Stored(kFiles, "Web names", "web-{seq_nnn}", 5);
  ASSERT_EQ(HMRenameRulesStylesMgr::populateComboBox(kFolders, &box), 0);
  EXPECT_EQ(Entries(&box), QStringList({"", "Years", "--", "Update Preset With Current Settings",
                                        "Rename Preset...", "Save New Preset...", "Delete Preset..."}));
  EXPECT_EQ(box.itemData(1, Qt::UserRole).toString().toStdString(), years->styleGuid());
  // Names are compared exactly, within their kind.
  EXPECT_TRUE(HMRenameRulesStylesMgr::presetNameExists(kFolders, "Years"));
  EXPECT_FALSE(HMRenameRulesStylesMgr::presetNameExists(kFolders, "years"));
  EXPECT_FALSE(HMRenameRulesStylesMgr::presetNameExists(kFolders, "Web names"));
  HMRenameRules* read = nullptr;
  ASSERT_EQ(HMRenameRulesStylesMgr::getStyle(years->styleGuid(), read), 0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->rename(), "{date_YYYY}");
  EXPECT_EQ(read->styleName(), "Years");
  read->Release();
  EXPECT_EQ(HMRenameRulesStylesMgr::getStyle(std::string(), read), 1005);
  // Saved again under its id, the preset is replaced, not doubled.
  years->setRename("{date_YYYY}/{date_MM}");
  ASSERT_EQ(HMRenameRulesStylesMgr::saveStyle(kFolders, years.get()), 0);
  std::vector<HMRenameRules*> styles;
  ASSERT_EQ(HMRenameRulesStylesMgr::getStyles(kFolders, styles), 0);
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_EQ(styles[0]->rename(), "{date_YYYY}/{date_MM}");
  for (HMRenameRules* rules : styles) rules->Release();
  // A preset needs a name.
  QVRef<HMRenameRules> nameless(new HMRenameRules());
  EXPECT_EQ(HMRenameRulesStylesMgr::saveStyle(kFolders, nameless.get()), 1005);
}

TEST_F(RenamePresets, TheEditorSavesMarksUpdatesAndLeavesAPreset) {
  Stored(kFolders, "Taken", "{filename}");
  HMRenameWidget editor(kFolders, nullptr);
  editor.setPathMode(true);
  QComboBox* box = editor.presetsBox();
  EXPECT_EQ(box->currentIndex(), -1);
  QSignalSpy changed(&editor, &HMRenameWidget::paramsChanged);
  editor.templateEdit()->setText("{date_YYYY}");
  editor.startNumberBox()->setValue(3);

  // Save New Preset...: a name taken in this kind is refused, a free one saved and current.
  Then([](QWidget* shown) {
    auto* dialog = qobject_cast<QVCoreSaveStyleDialog*>(shown);
    ASSERT_NE(dialog, nullptr);
    auto* name = dialog->findChild<QLineEdit*>("mStyleEditField");
    auto* save = dialog->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Save);
    name->setText("Taken");
    save->click();
    EXPECT_TRUE(dialog->isVisible()) << "a name the kind has is refused";
    Name(dialog, "Years");
  });
  changed.clear();
  box->setCurrentIndex(IndexOf(box, HMRenameRulesStylesMgr::kSaveNewPresetText));
  emit box->activated(box->currentIndex());
  ASSERT_FALSE(editor.styleGuid().empty());
  EXPECT_EQ(box->currentText(), "Years");
  EXPECT_GE(changed.size(), 1) << "the host keeps the preset's id";
  HMRenameRules* stored = nullptr;
  HMRenameRulesStylesMgr::getStyle(editor.styleGuid(), stored);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->rename(), "{date_YYYY}");
  EXPECT_EQ(stored->sequenceStart(), 3);
  stored->Release();

  // An edit marks the preset "*"; editing it back removes the mark.
  editor.templateEdit()->setText("{date_YYYY}/{date_MM}");
  EXPECT_EQ(box->currentText(), "*Years");
  editor.templateEdit()->setText("{date_YYYY}");
  EXPECT_EQ(box->currentText(), "Years");

  // Update keeps the stored first number; Cancel leaves the mark and the stored preset.
  editor.templateEdit()->setText("{date_YYYY}-{date_MM}");
  editor.startNumberBox()->setValue(9);
  fAnswer = "Cancel";
  box->setCurrentIndex(IndexOf(box, HMRenameRulesStylesMgr::kUpdatePresetText));
  emit box->activated(box->currentIndex());
  EXPECT_EQ(box->currentText(), "*Years");
  fAnswer = "Update";
  box->setCurrentIndex(IndexOf(box, HMRenameRulesStylesMgr::kUpdatePresetText));
  emit box->activated(box->currentIndex());
  EXPECT_EQ(fBoxes.last().toStdString(), "Update Preset: Update Preset?");
  EXPECT_EQ(box->currentText(), "Years");
  HMRenameRulesStylesMgr::getStyle(editor.styleGuid(), stored);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->rename(), "{date_YYYY}-{date_MM}");
  EXPECT_EQ(stored->sequenceStart(), 3);
  stored->Release();

  // Rename: the present name is refused as taken; a new one renames the entry and the preset.
  Then([](QWidget* shown) {
    auto* dialog = qobject_cast<QVCoreSaveStyleDialog*>(shown);
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("mStyleEditField")->setText("Years");
    dialog->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Save)->click();
    EXPECT_TRUE(dialog->isVisible()) << "its own name is taken";
    Name(dialog, "By year");
  });
  box->setCurrentIndex(IndexOf(box, HMRenameRulesStylesMgr::kRenamePresetText));
  emit box->activated(box->currentIndex());
  EXPECT_EQ(box->currentText(), "By year");
  EXPECT_TRUE(HMRenameRulesStylesMgr::presetNameExists(kFolders, "By year"));
  EXPECT_FALSE(HMRenameRulesStylesMgr::presetNameExists(kFolders, "Years"));

  // Choosing another preset shows it; the blank entry leaves every preset with a new set's rules.
  const int taken = IndexOf(box, "Taken");
  ASSERT_GE(taken, 0);
  changed.clear();
  box->setCurrentIndex(taken);
  emit box->activated(taken);
  EXPECT_EQ(editor.getRenameText(), "{filename}");
  EXPECT_EQ(changed.size(), 1);
  box->setCurrentIndex(0);
  emit box->activated(0);
  EXPECT_TRUE(editor.styleGuid().empty());
  EXPECT_TRUE(editor.getRenameText().isEmpty());
  EXPECT_EQ(editor.startNumberBox()->value(), 1);
  EXPECT_EQ(box->currentIndex(), -1);
}

TEST_F(RenamePresets, DeletingTheShownPresetLeavesItsRulesWithoutAPreset) {
  QVRef<HMRenameRules> years = Stored(kFolders, "Years", "{date_YYYY}");
  Stored(kFolders, "Months", "{date_MM}");
  HMRenameWidget editor(kFolders, nullptr);
  QVRef<HMRenameRules> shown(years->copy());
  shown->setStyleGuid(years->styleGuid());
  shown->setStyleName("Years");
  editor.fillParams(shown.get());
  QComboBox* box = editor.presetsBox();
  EXPECT_EQ(box->currentText(), "Years");
  EXPECT_EQ(editor.styleGuid(), years->styleGuid());
  // Cancel deletes nothing.
  Then([](QWidget* shown) {
    ASSERT_NE(qobject_cast<QVCoreDeleteStyleDialog*>(shown), nullptr);
    shown->close();
  });
  box->setCurrentIndex(IndexOf(box, HMRenameRulesStylesMgr::kDeletePresetText));
  emit box->activated(box->currentIndex());
  EXPECT_EQ(box->currentText(), "Years");
  EXPECT_TRUE(HMRenameRulesStylesMgr::presetNameExists(kFolders, "Years"));
  QSignalSpy changed(&editor, &HMRenameWidget::paramsChanged);
  Then([](QWidget* shown) {
    auto* dialog = qobject_cast<QVCoreDeleteStyleDialog*>(shown);
    ASSERT_NE(dialog, nullptr);
    const int years = dialog->styles()->findText("Years");
    ASSERT_GT(years, 0);
    dialog->styles()->setCurrentIndex(years);
    dialog->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Ok)->click();
  });
  box->setCurrentIndex(IndexOf(box, HMRenameRulesStylesMgr::kDeletePresetText));
  emit box->activated(box->currentIndex());
  EXPECT_FALSE(HMRenameRulesStylesMgr::presetNameExists(kFolders, "Years"));
  EXPECT_TRUE(editor.styleGuid().empty());
  EXPECT_EQ(editor.getRenameText(), "{date_YYYY}") << "the shown rules stay";
  EXPECT_EQ(box->currentIndex(), -1);
  EXPECT_EQ(IndexOf(box, "Years"), -1);
  EXPECT_GE(IndexOf(box, "Months"), 0);
  EXPECT_EQ(changed.size(), 1);
  // Rules naming a preset that is gone show as no preset's.
  editor.fillParams(shown.get());
  EXPECT_TRUE(editor.styleGuid().empty());
  EXPECT_EQ(box->currentIndex(), -1);
}

TEST_F(RenamePresets, TheTemplateShowsItsFieldsAsBoxesAndABoxMenuSwapsItsField) {
  QVRef<HMRenameRules> web = Stored(kFiles, "Web", "{filename}-{seq_nnn}", 1);
  HMRenameWidget editor(kFiles, nullptr);
  HMRenameWidget::ExampleContext_t context;
  context.extension = "jpg";
  editor.setContext(context);
  QVRef<HMRenameRules> shown(web->copy());
  shown->setStyleGuid(web->styleGuid());
  shown->setStyleName("Web");
  editor.fillParams(shown.get());
  ZarvoTokenField* field = editor.templateEdit();
  EXPECT_EQ(field->tokenNames(), QStringList({"Filename", "Sequence (001)"})) << "the naming fields' own names";
  EXPECT_EQ(editor.getRenameText(), "{filename}-{seq_nnn}") << "read back as keys in braces";
  EXPECT_FALSE(editor.startNumberBox()->isHidden());
  EXPECT_EQ(editor.presetsBox()->currentText(), "Web");

  // The first number alone marks the preset changed, and back unmarks it.
  QSignalSpy changed(&editor, &HMRenameWidget::paramsChanged);
  editor.startNumberBox()->setValue(5);
  EXPECT_EQ(editor.presetsBox()->currentText(), "*Web");
  EXPECT_EQ(changed.size(), 1);
  editor.startNumberBox()->setValue(1);
  EXPECT_EQ(editor.presetsBox()->currentText(), "Web");

  // A box's arrow opens the field menu; the chosen field takes the box's place.
  editor.resize(420, 160);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, field->tokenMenuRect(1).center());
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "the box's menu is open";
  QAction* year = nullptr;
  for (QAction* action : menu->parentWidget()->findChildren<QAction*>())
    if (HMRenameEngine::fieldFromAction(action) == "date_YYYY") year = action;
  ASSERT_NE(year, nullptr);
  year->trigger();
  menu->close();
  EXPECT_EQ(editor.getRenameText(), "{filename}-{date_YYYY}");
  EXPECT_EQ(editor.presetsBox()->currentText(), "*Web");
  EXPECT_TRUE(editor.startNumberBox()->isHidden()) << "no sequence field, no first number";
  EXPECT_TRUE(editor.startNumberLabel()->isHidden());

  // Fields a host leaves out are in neither menu.
  const auto offered = [](const QObject* holder, const QString& key) {
    for (QAction* action : holder->findChildren<QAction*>())
      if (HMRenameEngine::fieldFromAction(action) == key) return true;
    return false;
  };
  EXPECT_TRUE(offered(editor.addTokenButton(), "foldername"));
  editor.setDisabledFields({"foldername"});
  EXPECT_FALSE(offered(editor.addTokenButton(), "foldername"));
  EXPECT_TRUE(offered(editor.addTokenButton(), "filename"));
  QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, field->tokenMenuRect(0).center());
  menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(offered(menu->parentWidget(), "foldername"));
  menu->close();

  // A key no field has is a box that shows the key and stays as typed in the example.
  editor.templateEdit()->setText("{nosuchfield}-{filename}");
  EXPECT_EQ(field->tokenNames().first(), "nosuchfield");
  EXPECT_TRUE(editor.exampleText().startsWith("{nosuchfield}")) << editor.exampleText().toStdString();
}

TEST_F(RenamePresets, AnExampleWithoutAPhotoNamesTheSample) {
  const QString year = QString::number(QDate::currentDate().year());
  const struct {
    const char* pattern;
    bool pathMode;
    QString shown;
  } cases[] = {
      {"{filename}-{seq_nnn}", false, "_DSC0001-001.jpg"},
      {"{camera_make} {camera_model} {dimensions} ISO{iso}", false, "Canon 100X 6000x4000 ISO100.jpg"},
      {"{likes}-{author}-{iptc_city}-{iptc_country}", false, "Liked-Sam Sample-Portland-USA.jpg"},
      {"{rating}", false, HMRenameEngine::formatRating(5) + ".jpg"},
      {"{date_YYYY}-{fnumsuffix}", false, year + "-0001.jpg"},
      {"{iptc_sublocation}/{date_YYYY}", true, "/out/Portland, OR/" + year},
      {"", false, ""},
  };
  HMRenameWidget editor(kFiles, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    HMRenameWidget::ExampleContext_t context;
    context.extension = "jpg";
    context.folder = QVQtPath("/out", true);
    editor.setPathMode(c.pathMode);
    editor.setContext(context);
    editor.templateEdit()->setText(c.pattern);
    editor.updateExample();
    EXPECT_EQ(editor.exampleText(), c.shown);
  }

  // A host's own photo is named, not the sample.
  HMRenameWidget::ExampleContext_t context;
  context.extension = "jpg";
  QVRef<QVExplorePhoto> photo(new QVExplorePhoto(QVExploreKey(), QVQtPath("/in/Beach.jpg")));
  context.photo.setPhoto(photo.get());
  editor.setPathMode(false);
  editor.setContext(context);
  editor.templateEdit()->setText("{filename}-{camera_make}");
  editor.updateExample();
  EXPECT_EQ(editor.exampleText(), "Beach-.jpg");
}

}  // namespace
