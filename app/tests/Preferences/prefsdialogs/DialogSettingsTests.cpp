// Dialog geometry and shortcut settings: a dialog's frame and its splitters kept under keys
// named after the dialog's class, nothing restored when nothing (or nothing but an empty value)
// is stored, splitters of one name sharing a key; both interfaces reaching the same store.
#include <QDialog>
#include <QInputDialog>
#include <QSplitter>
#include <QWidget>

#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;

// A dialog with a splitter inside a child widget and a named one beside it.
struct SplitDialog {
  // Takes ownership of the dialog passed in. The inner splitter hangs off a child widget, not the
  // dialog itself, so it is reached only by a search through all descendants, and it stays unnamed
  // so that its key ends at the dash.
  explicit SplitDialog(QDialog* made) : dialog(made) {
    auto* holder = new QWidget(dialog);
    inner = new QSplitter(holder);
    named = new QSplitter(dialog);
    named->setObjectName("Sidebar");
    for (QSplitter* splitter : {inner, named}) {
      splitter->addWidget(new QWidget);
      splitter->addWidget(new QWidget);
      // The size is set before a test calls setSizes, which shares out the splitter's present
      // width in proportion. The handle takes part of the 400 pixels, so 100 and 300 come out
      // slightly smaller; tests therefore compare splitters with each other, not with those
      // numbers.
      splitter->resize(400, 200);
    }
    dialog->resize(500, 300);
  }
  // The splitters and their widgets are descendants of the dialog and go with it.
  ~SplitDialog() { delete dialog; }
  QDialog* dialog;
  QSplitter* inner;
  QSplitter* named;
};

TEST_F(SettingsTest, DialogFrameAndSplittersUnderTheClassName) {
  HMSettings settings;
  settings.load();
  SplitDialog first(new QInputDialog);
  first.inner->setSizes({100, 300});
  first.named->setSizes({250, 150});
  IQVDialogSettings* face = &settings;
  face->saveGeometry(first.dialog);
  EXPECT_FALSE(settings.store()->value("QInputDialogGeometry").toByteArray().isEmpty());
  EXPECT_EQ(settings.store()->value("QInputDialogSplitterState-").toByteArray(), first.inner->saveState());
  EXPECT_EQ(settings.store()->value("QInputDialogSplitterState-Sidebar").toByteArray(), first.named->saveState());
  EXPECT_FALSE(settings.store()->contains("QDialogGeometry")) << "another class, other keys";

  // A new dialog of the same class looks up the same keys, and its splitters start without the
  // uneven sizes set on the first.
  SplitDialog second(new QInputDialog);
  face->restoreGeometry(second.dialog);
  EXPECT_EQ(second.dialog->size(), first.dialog->size());
  EXPECT_EQ(second.inner->sizes(), first.inner->sizes());
  EXPECT_EQ(second.named->sizes(), first.named->sizes());
}

TEST_F(SettingsTest, NothingOrAnEmptyValueStoredRestoresNothing) {
  HMSettings settings;
  settings.load();
  // The first pass finds no keys at all, the second finds them holding empty arrays.
  for (bool storeEmpty : {false, true}) {
    if (storeEmpty) {
      settings.store()->setValue("QDialogGeometry", QByteArray());
      settings.store()->setValue("QDialogSplitterState-Sidebar", QByteArray());
    }
    SplitDialog fresh(new QDialog);
    // Uneven sizes, so that a fall back to an even split would show.
    fresh.named->setSizes({50, 350});
    const QList<int> before = fresh.named->sizes();
    const QSize size = fresh.dialog->size();
    settings.restoreGeometry(fresh.dialog);
    EXPECT_EQ(fresh.dialog->size(), size) << storeEmpty;
    EXPECT_EQ(fresh.named->sizes(), before) << storeEmpty;
  }
}

TEST_F(SettingsTest, SplittersOfOneNameShareAKeyAndTheLaterOneWins) {
  HMSettings settings;
  settings.load();
  SplitDialog dialog(new QDialog);
  auto* twin = new QSplitter(dialog.dialog);  // unnamed, like the inner one
  twin->addWidget(new QWidget);
  twin->addWidget(new QWidget);
  twin->resize(400, 200);
  // Opposite proportions give the two unnamed splitters different states, so the stored value
  // tells which one was written last.
  dialog.inner->setSizes({300, 100});
  twin->setSizes({120, 280});
  settings.saveGeometry(dialog.dialog);
  // A null name matches splitters of every name, at any depth.
  const QList<QSplitter*> order = dialog.dialog->findChildren<QSplitter*>(QString());
  EXPECT_EQ(settings.store()->value("QDialogSplitterState-").toByteArray(), order.last()->saveState())
      << "the later splitter's state remains";
}

TEST_F(SettingsTest, ShortcutValuesThroughEitherFace) {
  HMSettings settings;
  settings.load();
  IQVShortcutSettings* face = &settings;
  // Read before any setter runs, so these are the values for absent keys.
  EXPECT_TRUE(face->shortcutStyleID().isEmpty());
  EXPECT_FALSE(face->shortcutExpandAll());
  face->setShortcutStyleID("com.example.keys.classic");
  face->setShorcutExpandAll(true);
  EXPECT_EQ(settings.store()->value("ShortcutStyleID").toString(), "com.example.keys.classic");
  EXPECT_TRUE(settings.store()->value("ShortcutExpandAll").toBool());
  EXPECT_EQ(settings.shortcutStyleID(), "com.example.keys.classic");
  EXPECT_TRUE(settings.shortcutExpandAll());
}

}  // namespace
