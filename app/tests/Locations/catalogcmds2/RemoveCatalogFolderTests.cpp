// Removing a catalogued folder from its pane and undoing it: the question first, the files left on
// disk, the catalogue's rows and the preview size back after undo with the folder selected, the
// policy kept across redo, and a failure that empties the whole browse undo stack afterwards.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QApplication>
#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

#include "BRCatalogPaneCtrlr.h"
#include "BRFavoriteSourceDialog.h"
#include "BRLocateFolder.h"
#include "BRPlugin.h"
#include "BRSourcesSharedModel.h"
#include "BRSourcesTreeView.h"
#include "BRSourcesTreeViewModel.h"
#include "BRUndoCmdRemoveCatalogFolder.h"
#include "HMSourcesModel.h"
#include "KTZUndoStack.h"
#include "QVExploreFolder.h"
#include "SourcesTestSupport.h"

namespace {

using sourcestest::WaitFor;

class RemoveCatalogFolder : public sourcestest::SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    for (const char* photo : {"Shoots/2024/June/a.jpg", "Shoots/2024/June/b.jpg", "Shoots/2025/c.jpg"}) {
      QImage image(32, 24, QImage::Format_RGB32);
      image.fill(Qt::darkCyan);
      ASSERT_TRUE(image.save(path(QString::fromLatin1(photo)), "JPEG"));
    }
    // Room for more than one step, to see a failure empty the whole stack.
    fLimit = undo()->undoLimit();
    undo()->setLimit(0);
    shoots = catalogue("Shoots");
    ASSERT_EQ(HMSourcesModel::instance()->setPreviewPolicyOfRootCatalogPath(QVQtPath(path("Shoots"), true),
                                                                            kQVExploreCatalogPreviewPolicyMedium),
              0);
    ASSERT_FALSE(shoots.isEmpty());
    ASSERT_EQ(pane.initialize(nullptr, true), 0);
    ASSERT_TRUE(WaitFor([&] { return pane.viewModel()->indexForGuid(shoots).isValid(); }));
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      asked << record.title + ": " + record.text;
      return reply;
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    undo()->setLimit(fLimit);
    pane.shutdown();
    SourcesTest::TearDown();
  }
  static KTZUndoStack* undo() { return BRPlugin::sharedInstance()->undoStack(); }
  // The folder's record: whether it is a catalogued root and with which preview size.
  std::pair<bool, int> rootState(const QString& relative) {
    QVExploreBaseItem* item = nullptr;
    QVExploreKey key;
    QVExploreService* service = QVExploreService::sharedInstance();
    if (service->keyFromPath(QVQtPath(path(relative), true), &key) != 0 || service->readFolderCopy(key, &item) != 0 ||
        !item)
      return {false, -1};
    auto* folder = static_cast<QVExploreFolder*>(item);
    std::pair<bool, int> state{folder->isCatalogRoot(), int(folder->userPreviewSizePolicy())};
    item->Release();
    return state;
  }
  // The catalogue's keys below a folder, sorted.
  QStringList rowsBelow(const QString& relative) {
    QVExploreService* service = QVExploreService::sharedInstance();
    QStringList out;
    QList<QVExploreKey> folders;
    QVExploreKey root;
    if (service->keyFromPath(QVQtPath(path(relative), true), &root) != 0) return out;
    folders << root;
    while (!folders.isEmpty()) {
      QList<QVExploreKey> children;
      if (service->getChildren(folders.takeFirst(), &children) != 0) break;
      for (const QVExploreKey& child : children) {
        QVQtPath at;
        int32_t type = 0;
        service->pathFromKey(child, &at, &type);
        out << at.path() + " " + QString::fromLatin1(child.toVariant().toByteArray().toHex());
        if (type == kExploreItemFolder) folders << child;
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  QString selectedGuid() {
    QItemSelectionModel* selection = pane.treeView()->selectionModel();
    const QModelIndexList rows = selection ? selection->selectedIndexes() : QModelIndexList();
    return rows.isEmpty() ? QString() : pane.viewModel()->guidForIndex(rows.first());
  }

  BRCatalogPaneCtrlr pane;
  int fLimit = 0;
  QString shoots;
  QString reply = "Yes";
  QStringList asked;
};

TEST_F(RemoveCatalogFolder, NoLeavesEverythingAsItWas) {
  reply = "No";
  pane.removeCatalog(shoots);
  EXPECT_EQ(asked, QStringList{"Remove Cataloged Folder?: Are you sure you want to remove the Cataloged Folder 'Shoots'?"});
  EXPECT_EQ(undo()->count(), 0);
  EXPECT_TRUE(rootState("Shoots").first);
  // An unknown GUID asks nothing.
  asked.clear();
  pane.removeCatalog("no-such-guid");
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(RemoveCatalogFolder, RemoveAndUndoRestoresTheFolderExactly) {
  const QStringList rowsBefore = rowsBelow("Shoots");
  ASSERT_EQ(rowsBefore.size(), 7) << rowsBefore.join('\n').toStdString();
  pane.removeCatalog(shoots);
  ASSERT_EQ(undo()->count(), 1);
  auto* command = static_cast<const BRUndoCmdRemoveCatalogFolder*>(undo()->command(0));
  EXPECT_EQ(command->result(), 0);
  EXPECT_EQ(command->previewPolicy(), kQVExploreCatalogPreviewPolicyMedium);
  EXPECT_FALSE(rootState("Shoots").first);
  // The files stay where they were.
  for (const char* photo : {"Shoots/2024/June/a.jpg", "Shoots/2024/June/b.jpg", "Shoots/2025/c.jpg"})
    EXPECT_TRUE(QFileInfo::exists(path(QString::fromLatin1(photo)))) << photo;
  EXPECT_TRUE(WaitFor([&] { return !pane.viewModel()->indexForGuid(shoots).isValid(); })) << "the row leaves the pane";

  undo()->undo();
  EXPECT_EQ(command->result(), 0);
  EXPECT_EQ(rootState("Shoots"), std::make_pair(true, int(kQVExploreCatalogPreviewPolicyMedium)));
  EXPECT_EQ(rowsBelow("Shoots"), rowsBefore) << "the same rows under the same keys";
  EXPECT_TRUE(WaitFor([&] { return selectedGuid() == shoots; })) << "the folder is selected again";

  // A second redo after the undo keeps the policy learnt at the first.
  ASSERT_TRUE(HMSourcesModel::instance()->setPreviewPolicyOfRootCatalogPath(QVQtPath(path("Shoots"), true),
                                                                            kQVExploreCatalogPreviewPolicyMinimal) == 0);
  undo()->redo();
  EXPECT_FALSE(rootState("Shoots").first);
  undo()->undo();
  EXPECT_EQ(rootState("Shoots"), std::make_pair(true, int(kQVExploreCatalogPreviewPolicyMedium)));
}

TEST_F(RemoveCatalogFolder, AFailedReAddEmptiesTheStackAfterwards) {
  undo()->push(new QUndoCommand(QStringLiteral("earlier step")));
  pane.removeCatalog(shoots);
  ASSERT_EQ(undo()->count(), 2);
  // The folder goes from disk and from the catalogue: it cannot be catalogued again.
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(path("Shoots"), true), &key), 0);
  ASSERT_TRUE(QDir(path("Shoots")).removeRecursively());
  ASSERT_EQ(service->remove(key, QStringLiteral("test"), true), 0);
  undo()->undo();
  // The failed command left its stack as it returned; the stack empties from the event loop.
  EXPECT_TRUE(WaitFor([] { return undo()->count() == 0; }));
  EXPECT_TRUE(selectedGuid().isEmpty());
}

TEST_F(RemoveCatalogFolder, AFailedRemovalIsNotKept) {
  undo()->push(new QUndoCommand(QStringLiteral("earlier step")));
  BRPlugin::sharedInstance()->pushUndoAction(
      new BRUndoCmdRemoveCatalogFolder(nullptr, &pane, QVQtPath(path("Never/Catalogued"), true)));
  EXPECT_TRUE(WaitFor([] { return undo()->count() == 0; }));
  EXPECT_TRUE(rootState("Shoots").first) << "nothing else changed";
}

// A catalogued folder moved away on disk: choosing its row offers Locate or Delete, never a
// silent drop; Locate makes the folder where it went the catalogued folder, Delete removes it
// undoably, Cancel leaves it.
TEST_F(RemoveCatalogFolder, AMissingFolderOffersLocateOrDelete) {
  ASSERT_TRUE(QDir().rename(path("Shoots"), path("Moved")));
  BRLocateFolder::setChooserForTesting([this](const QString&, const QString&) { return path("Moved"); });
  QStringList labels;
  auto press = [&labels](const char* which) {
    QTimer::singleShot(0, [&labels, which] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<BRFavoriteSourceDialog*>(top);
        if (!dialog || !dialog->isVisible()) continue;
        labels << dialog->locateFavoriteLabel()->text();
        const QString button = QString::fromLatin1(which);
        if (button == "locate") dialog->locateFavoriteButton()->click();
        else if (button == "delete") dialog->deleteButton()->click();
        else dialog->reject();
      }
    });
  };
  QSignalSpy chosen(&pane, &BRSourcesPaneCtrlr::locationChanged);
  press("cancel");
  emit pane.treeView()->locationChanged(shoots);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_TRUE(labels.first().contains("<p> Shoots not found.")) << labels.first().toStdString();
  EXPECT_EQ(chosen.count(), 0) << "the missing folder is not opened";
  EXPECT_TRUE(rootState("Shoots").first) << "Cancel leaves it";

  press("delete");
  emit pane.treeView()->locationChanged(shoots);
  EXPECT_EQ(undo()->count(), 1);
  EXPECT_FALSE(rootState("Shoots").first);
  undo()->undo();
  EXPECT_TRUE(rootState("Shoots").first) << "the deletion undoes";
  // The pane's model hears of the folder's return queued: chosen before, its row is not there yet.
  ASSERT_TRUE(apptest::WaitFor(
      [&] {
        BRSourcesSharedModel::t_SourceData data;
        BRSourcesSharedModel* shared = pane.viewModel() ? pane.viewModel()->sharedModel() : nullptr;
        return shared && shared->getData(shoots, false, data);
      },
      20000))
      << "the pane's model has the folder back";

  press("locate");
  emit pane.treeView()->locationChanged(shoots);
  EXPECT_EQ(labels.size(), 3);
  EXPECT_TRUE(rootState("Moved").first) << "the folder where it went is the catalogued folder now";
  EXPECT_TRUE(QFileInfo::exists(path("Moved/2024/June/a.jpg")));
  BRLocateFolder::setChooserForTesting({});
  // A folder that is there opens as usual, once the pane's model has heard of its new place (the
  // catalogue's change reaches it queued; chosen before, the row still names the missing folder).
  ASSERT_TRUE(apptest::WaitFor(
      [&] {
        BRSourcesSharedModel::t_SourceData data;
        BRSourcesSharedModel* shared = pane.viewModel() ? pane.viewModel()->sharedModel() : nullptr;
        return shared && shared->getData(guidOf("Moved"), false, data) && QFileInfo(data.path.path()).isDir();
      },
      20000))
      << "the pane's model follows the located folder";
  const int before = chosen.count();
  emit pane.treeView()->locationChanged(guidOf("Moved"));
  EXPECT_EQ(chosen.count(), before + 1);
}

}  // namespace
