// The sources context menu: the entries by the folder's facts as one table (each row the menu as
// text: "|" a separator, "-" before a disabled entry, "[x]"/"[ ]" a checkable one), and the menu
// of a real catalogued folder's row: its preview size checked, no shortcuts, and its actions.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>

#include "BRCatalogPaneCtrlr.h"
#include "BRFoldersPaneCtrlr.h"
#include "BRPlugin.h"
#include "BRSourcesContextMenu.h"
#include "BRSourcesTreeViewModel.h"
#include "HMSourcesModel.h"
#include "KTZUndoStack.h"
#include "QVExploreFolder.h"
#include "SourcesTestSupport.h"

namespace {

using Facts = BRSourcesContextMenu::Facts;
using Id = BRSourcesContextMenu::Id;

// Turns a menu into one line, so a whole row can be compared at once. A disabled, checkable,
// unchecked entry named "Show Subfolder Contents" becomes "-Show Subfolder Contents[ ]".
QString Shown(const QList<BRSourcesContextMenu::Entry>& entries) {
  QStringList parts;
  for (const auto& entry : entries) {
    if (entry.id == Id::kSeparator) {
      parts << "|";
      // A separator adds only its bar; its text and flags are not looked at.
      continue;
    }
    QString text = entry.text;
    if (entry.checkable) text += entry.checked ? "[x]" : "[ ]";
    parts << (entry.enabled ? text : "-" + text);
  }
  return parts.join(' ');
}

// A folder on a mounted, writable volume, in no catalogued folder.
Facts Local() {
  // Facts not set here keep their defaults, so each variant below changes just what its row is
  // about.
  Facts f;
  f.catalogPane = false;
  f.record = true;
  f.online = true;
  f.writable = true;
  f.canDelete = true;
  return f;
}

// The same folder seen in the catalogued folders' pane, as the root of catalogued folder number 1.
Facts CatalogRoot() {
  Facts f = Local();
  f.catalogPane = true;
  f.catalogNumber = 1;
  f.catalogRoot = true;
  return f;
}

TEST(SourcesMenuTable, EntriesByTheFoldersFacts) {
  struct Row {
    const char* what;
    Facts facts;
    const char* shown;
  };
  // Both flags go off together. Everything that touches the disk is then disabled, while removing
  // the catalogued folder and its preview size stay possible.
  Facts unmounted = CatalogRoot();
  unmounted.online = false;
  unmounted.writable = false;
  // There is something to paste, yet Paste is disabled: the extras area itself rules it out, along
  // with Copy and Add Subfolder. Rename and Delete stay enabled.
  Facts extras = CatalogRoot();
  extras.extras = true;
  extras.hasPaste = true;
  // Paste is disabled here as well although there is something to paste. Both export facts are
  // set, but the row has only a disabled "Export..." and no preset entry; the "exported" facts
  // below give both, enabled.
  Facts volumeRoot = Local();
  volumeRoot.volumeRoot = true;
  volumeRoot.hasPaste = true;
  volumeRoot.exportShown = true;
  volumeRoot.presetsShown = true;
  // In the local drives a catalogue number takes "Make Cataloged Folder" out and enables both
  // publishing and the subfolder contents.
  Facts catalogued = Local();
  catalogued.catalogNumber = 1;
  catalogued.syncShown = true;
  // The same without a number: publishing is shown but disabled until the folder is catalogued.
  Facts notCatalogued = Local();
  notCatalogued.syncShown = true;
  // Only the root can be removed, so that entry is disabled, while the preview size stays enabled.
  // The sync fact is on, yet no publish entry appears for an unpublished folder in this pane.
  Facts subfolder = CatalogRoot();
  subfolder.catalogRoot = false;
  subfolder.syncShown = true;
  // With this sync state the menu offers to unpublish instead of to publish, and the subfolder
  // flag turns the last entry's box to "[x]".
  Facts published = CatalogRoot();
  published.syncShown = true;
  published.syncState = 4;
  published.syncRoot = true;
  published.showSubfolders = true;
  // Differs from the row above in syncRoot alone: the two sync entries remain but are disabled
  // below the published root.
  Facts publishedBelow = published;
  publishedBelow.syncRoot = false;
  // Without a record the two panes part ways: this one keeps the full menu with only the removal
  // disabled, the local one below has no entries at all.
  Facts noRecordCatalog = CatalogRoot();
  noRecordCatalog.record = false;
  noRecordCatalog.catalogNumber = 0;
  noRecordCatalog.catalogRoot = false;
  Facts noRecordLocal = Local();
  noRecordLocal.record = false;
  // Being read-only disables adding a subfolder and making a catalogued folder. Rename and Delete
  // stay enabled, as canDelete is still set.
  Facts readOnly = Local();
  readOnly.writable = false;
  Facts exported = CatalogRoot();
  exported.exportShown = true;
  exported.presetsShown = true;

  // Neighbouring string literals are joined by the compiler, so an entry such as "Show in File
  // Manager" may run over two source lines.
  const Row rows[] = {
      {"a catalogued folder", CatalogRoot(),
       "Color | Copy -Paste Rename... Delete Add Subfolder | Remove Cataloged Folder Preview Size | Show in File "
       "Manager Show Subfolder Contents[ ]"},
      {"on an unmounted volume", unmounted,
       "Color | -Copy -Paste -Rename... -Delete -Add Subfolder | Remove Cataloged Folder Preview Size | -Show in File "
       "Manager Show Subfolder Contents[ ]"},
      {"in the extras area", extras,
       "Color | -Copy -Paste Rename... Delete -Add Subfolder | Remove Cataloged Folder Preview Size | Show in File "
       "Manager Show Subfolder Contents[ ]"},
      {"a volume root", volumeRoot,
       "Color | -Copy -Paste -Rename... -Delete Add Subfolder | Make Cataloged Folder | -Export... | Show in File "
       "Manager -Show Subfolder Contents[ ]"},
      {"catalogued, local drives", catalogued,
       "Color | Copy -Paste Rename... Delete Add Subfolder | Publish to Zelk Cloud Sync | Show in File Manager Show "
       "Subfolder Contents[ ]"},
      {"not catalogued, local drives", notCatalogued,
       "Color | Copy -Paste Rename... Delete Add Subfolder | Make Cataloged Folder -Publish to Zelk Cloud Sync | Show "
       "in File Manager -Show Subfolder Contents[ ]"},
      {"not catalogued, read-only", readOnly,
       "Color | Copy -Paste Rename... Delete -Add Subfolder | -Make Cataloged Folder | Show in File Manager -Show "
       "Subfolder Contents[ ]"},
      {"a subfolder of a catalogued folder", subfolder,
       "Color | Copy -Paste Rename... Delete Add Subfolder | -Remove Cataloged Folder Preview Size | Show in File "
       "Manager Show Subfolder Contents[ ]"},
      {"a published folder", published,
       "Color | Copy -Paste Rename... Delete Add Subfolder | Remove Cataloged Folder Preview Size Unpublish from Zelk "
       "Cloud Sync Sync Options | Show in File Manager Show Subfolder Contents[x]"},
      {"published below its root", publishedBelow,
       "Color | Copy -Paste Rename... Delete Add Subfolder | Remove Cataloged Folder Preview Size -Unpublish from Zelk "
       "Cloud Sync -Sync Options | Show in File Manager Show Subfolder Contents[x]"},
      {"with the export entries", exported,
       "Color | Copy -Paste Rename... Delete Add Subfolder | Remove Cataloged Folder Preview Size | Export... Export "
       "with Preset | Show in File Manager Show Subfolder Contents[ ]"},
      {"no record, catalogued folders", noRecordCatalog,
       "Color | Copy -Paste Rename... Delete Add Subfolder | -Remove Cataloged Folder Preview Size | Show in File "
       "Manager Show Subfolder Contents[ ]"},
      {"no record, local drives", noRecordLocal, ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Shown(BRSourcesContextMenu::entries(row.facts)).toStdString(), row.shown) << row.what;
}

class SourcesMenu : public sourcestest::SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    shoots = catalogue("Shoots");
    ASSERT_FALSE(shoots.isEmpty());
    // Questions are answered with Yes and their titles collected, so the tests run on without a
    // user.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      asked << record.title;
      return QStringLiteral("Yes");
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    // The undo stack belongs to the shared plugin, so a removal pushed by one test would otherwise
    // still be there in the next.
    BRPlugin::sharedInstance()->undoStack()->clear();
    SourcesTest::TearDown();
  }
  // Searches depth first for the exact text and returns the first match, trying an action's own
  // text before its submenu. "Color" is therefore found as the entry that opens the submenu, and
  // "Medium" is found inside one. Null means no such entry at any depth.
  static QAction* Find(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
      if (action->text() == text) return action;
      if (action->menu())
        if (QAction* inner = Find(action->menu(), text)) return inner;
    }
    return nullptr;
  }
  QString shoots;
  QStringList asked;
};

TEST_F(SourcesMenu, ACataloguedFoldersMenu) {
  // Set before the menu is built, since the checked size below must come from the stored policy.
  ASSERT_EQ(HMSourcesModel::instance()->setPreviewPolicyOfRootCatalogPath(QVQtPath(path("Shoots"), true),
                                                                          kQVExploreCatalogPreviewPolicyMedium),
            0);
  BRCatalogPaneCtrlr pane;
  ASSERT_EQ(pane.initialize(nullptr, true), 0);
  // The pane's rows arrive later than initialize() returns, and the menu needs a valid index.
  ASSERT_TRUE(sourcestest::WaitFor([&] { return pane.viewModel()->indexForGuid(shoots).isValid(); }));
  // Built without a parent, so the test owns the menu. It is declared after the pane and is
  // therefore destroyed before it.
  std::unique_ptr<QMenu> menu(
      BRSourcesContextMenu::build(&pane, pane.viewModel()->indexForGuid(shoots), true, nullptr));
  ASSERT_NE(menu, nullptr);
  for (QAction* action : menu->actions()) EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
  ASSERT_NE(Find(menu.get(), "Color"), nullptr);
  EXPECT_TRUE(Find(menu.get(), "Color")->menu() && !Find(menu.get(), "Color")->menu()->isEmpty());
  // The root's policy is the one checked; another choice stores it.
  QAction* medium = Find(menu.get(), "Medium");
  ASSERT_NE(medium, nullptr);
  EXPECT_TRUE(medium->isChecked());
  EXPECT_FALSE(Find(menu.get(), "Standard Sized")->isChecked());
  Find(menu.get(), "Minimal")->trigger();
  // The variable starts as None, so a read that stores nothing cannot pass for Minimal.
  EXPECT_EQ(static_cast<int>([&] {
              EQVExploreCatalogPreviewPolicy policy = kQVExploreCatalogPreviewPolicyNone;
              HMSourcesModel::instance()->getPreviewPolicyOfRootCatalogPath(QVQtPath(path("Shoots"), true), policy);
              return policy;
            }()),
            int(kQVExploreCatalogPreviewPolicyMinimal));
  // Removing asks, then pushes the undoable removal.
  QAction* remove = Find(menu.get(), "Remove Cataloged Folder");
  ASSERT_NE(remove, nullptr);
  // Triggering a disabled action does nothing, so this check keeps a disabled entry from looking
  // like a question never asked.
  ASSERT_TRUE(remove->isEnabled());
  remove->trigger();
  EXPECT_EQ(asked, QStringList{"Remove Cataloged Folder?"});
  EXPECT_EQ(BRPlugin::sharedInstance()->undoStack()->count(), 1);
  // The row leaves the pane some time after the action returns, hence the wait.
  EXPECT_TRUE(sourcestest::WaitFor([&] { return !pane.viewModel()->indexForGuid(shoots).isValid(); }));
  pane.shutdown();
}

TEST_F(SourcesMenu, TheLocalDrivesMenuOfAFolder) {
  BRFoldersPaneCtrlr pane;
  ASSERT_EQ(pane.initialize(nullptr, true), 0);
  BRSourcesTreeViewModel* model = pane.viewModel();
  const QString other = catalogue("Other");
  // Catalogued and taken out again, so "Other" has a GUID to look up but is no longer a catalogued
  // folder.
  ASSERT_EQ(HMSourcesModel::instance()->removeCatalog(QVQtPath(path("Other"), true)), 0);
  // The drives tree lists the home folder; its folders show as they are opened, one level at a time.
  const QString home = QDir::cleanPath(qEnvironmentVariable("ZELK_HOME"));
  QString at = home;
  // The steps from the home folder down to "Shoots". If the tree lay at "a/b" below home, they
  // would be "a", "b" and "Shoots".
  const QStringList below = QDir(home).relativeFilePath(fTree).split('/') << "Shoots";
  // Runs once more than there are steps: with three steps the passes 0 to 2 each open a folder and
  // go one level down, and pass 3 only waits for "Shoots" itself.
  for (int level = 0; level <= below.size(); ++level) {
    QString guid;
    QVExploreService::sharedInstance()->guidFromPath(QVQtPath(at, true), &guid);
    ASSERT_TRUE(sourcestest::WaitFor([&] { return model->indexForGuid(guid).isValid(); })) << at.toStdString();
    if (level == below.size()) break;
    // A folder's children get their rows only once it is expanded, so each level must have
    // appeared before it can be opened.
    model->setExpanded(model->indexForGuid(guid), true);
    at += "/" + below[level];
  }
  ASSERT_TRUE(sourcestest::WaitFor([&] { return model->indexForGuid(other).isValid(); }));
  std::unique_ptr<QMenu> catalogued(BRSourcesContextMenu::build(&pane, model->indexForGuid(shoots), false, nullptr));
  std::unique_ptr<QMenu> plain(BRSourcesContextMenu::build(&pane, model->indexForGuid(other), false, nullptr));
  // Both menus are needed from here on, as the lookups go straight through the pointers.
  ASSERT_TRUE(catalogued && plain);
  EXPECT_EQ(Find(catalogued.get(), "Make Cataloged Folder"), nullptr);
  ASSERT_NE(Find(plain.get(), "Make Cataloged Folder"), nullptr);
  EXPECT_TRUE(Find(plain.get(), "Make Cataloged Folder")->isEnabled());
  // The subfolder contents can be shown only for the catalogued folder; the other one has the
  // entry, but disabled.
  EXPECT_TRUE(Find(catalogued.get(), "Show Subfolder Contents")->isEnabled());
  EXPECT_FALSE(Find(plain.get(), "Show Subfolder Contents")->isEnabled());
  // Removal and preview size are offered in the catalogued folders' pane alone, so even the
  // catalogued folder lacks them here.
  for (QMenu* menu : {catalogued.get(), plain.get()}) {
    EXPECT_EQ(Find(menu, "Remove Cataloged Folder"), nullptr);
    EXPECT_EQ(Find(menu, "Preview Size"), nullptr);
  }
  pane.shutdown();
}

}  // namespace
