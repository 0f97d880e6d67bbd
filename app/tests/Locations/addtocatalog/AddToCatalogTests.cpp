// Copying photos into a catalogued folder: the message's count, the move controls by origin and
// volume, the confirmation's checks, the new subfolder, and copies that never replace or remove
// anything already in the destination.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <sys/stat.h>

#include "BRAddToCatalogDlg.h"
#include "BRCatalogFolderTreeModel.h"
#include "HMSettings.h"
#include "SettingsTestSupport.h"
#include "SourcesTestSupport.h"
#include "ZarvoMessageBox.h"

namespace {

class AddToCatalog : public sourcestest::SourcesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    SourcesTest::SetUp();
    // Each test starts from a copy (the settings outlive a test).
    HMSettings::sharedInstance()->setLastAddToCatalogCopy(true);
    for (const char* photo : {"Other/Trip/a.jpg", "Other/Trip/b.jpg"}) {
      QImage image(32, 24, QImage::Format_RGB32);
      image.fill(Qt::darkGreen);
      ASSERT_TRUE(image.save(path(QString::fromLatin1(photo)), "JPEG"));
    }
    ASSERT_FALSE(catalogue("Shoots").isEmpty());
    ASSERT_FALSE(catalogue("Other").isEmpty());
    for (const char* photo : {"Other/Trip/a.jpg", "Other/Trip/b.jpg"}) {
      QVExploreKey key;
      ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path(QString::fromLatin1(photo)), false), &key), 0);
      keys << key;
    }
  }
  // A dialog over the tree, the source the first photo, the destination chosen.
  void prepare(BRAddToCatalogDlg& dialog, const QString& destination) {
    dialog.setSourcePath(path("Other/Trip/a.jpg"));
    ASSERT_EQ(dialog.buildTree(), 0);
    dialog.setPath(QVQtPath(path(destination), true));
    ASSERT_EQ(dialog.getPath().path(), path(destination));
  }
  // The parameters the dialog gives for the selected photos as it stands.
  BRAddToCatalogDlg::_Params paramsOf(const BRAddToCatalogDlg& dialog) const {
    BRAddToCatalogDlg::_Params params;
    params.keys = keys;
    dialog.createParams(params);
    return params;
  }
  static QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Every entry below a folder, hidden ones too.
  static QStringList entriesBelow(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next().mid(folder.size() + 1);
    out.sort();
    return out;
  }
  QList<QVExploreKey> keys;
};

TEST_F(AddToCatalog, TheMessageCountsTheItems) {
  const std::pair<int, const char*> rows[] = {{1, "1 item"}, {3, "3 items"}};
  for (const auto& [count, words] : rows) {
    BRAddToCatalogDlg dialog(nullptr, nullptr);
    dialog.setItemCount(count);
    EXPECT_EQ(dialog.messageLabel()->text(),
              QStringLiteral("The selected %1 in the Browse tab will be copied to your selected Catalog Folder below.")
                  .arg(QLatin1String(words)));
  }
}

// Move is offered only from a folder and only into a folder on the source's volume; the last
// run's move is not carried into a dialog that cannot move.
TEST_F(AddToCatalog, MoveFollowsTheOriginAndTheVolume) {
  HMSettings::sharedInstance()->setLastAddToCatalogCopy(false);
  {
    BRAddToCatalogDlg dialog(nullptr, nullptr);
    EXPECT_EQ(dialog.okButton()->text(), "Move");
    dialog.setMoveEnabled(false);
    prepare(dialog, "Shoots/2025");
    EXPECT_FALSE(dialog.moveBox()->isChecked());
    EXPECT_FALSE(dialog.moveBox()->isEnabled());
    EXPECT_FALSE(dialog.moveWarning()->isEnabled());
    EXPECT_EQ(dialog.okButton()->text(), "Copy");
  }
  BRAddToCatalogDlg dialog(nullptr, nullptr);
  prepare(dialog, "Shoots/2025");
  EXPECT_TRUE(dialog.moveBox()->isEnabled());
  EXPECT_TRUE(dialog.moveWarning()->isEnabled());
  // Another file system (memory-backed): the move controls go off, and come back on the way home.
  struct stat here {}, shm {};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(path("Shoots")).constData(), &here) != 0 ||
      here.st_dev == shm.st_dev)
    GTEST_SKIP() << "no second file system to choose";
  QTemporaryDir elsewhere(QStringLiteral("/dev/shm/addtocatalog-XXXXXX"));
  ASSERT_TRUE(elsewhere.isValid());
  dialog.moveBox()->setChecked(true);
  dialog.setPath(QVQtPath(elsewhere.path(), true));
  EXPECT_FALSE(dialog.moveBox()->isChecked());
  EXPECT_FALSE(dialog.moveBox()->isEnabled());
  dialog.setPath(QVQtPath(path("Shoots/2024"), true));
  EXPECT_TRUE(dialog.moveBox()->isEnabled());
}

// The confirmation's checks: no row chosen, and a subfolder name that differs from an existing
// one only in its letters' case; each shows its warning and keeps the dialog open.
TEST_F(AddToCatalog, ConfirmationRefusesWithoutARowOrWithACollision) {
  sourcestest::ToldBoxes boxes;
  BRAddToCatalogDlg dialog(nullptr, nullptr);
  ASSERT_EQ(dialog.buildTree(), 0);
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(boxes.told, QStringList{"Copy to My Catalogs: Please select a catalog location"});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
  dialog.setPath(QVQtPath(path("Shoots"), true));
  dialog.subfolderBox()->setChecked(true);
  EXPECT_TRUE(dialog.subfolderEdit()->isEnabled());
  struct Row {
    const char* name;
    bool collides;
  } rows[] = {{"2024", true}, {"jUnE", false}, {"2025", true}, {"2026", false}};
  for (const Row& row : rows) EXPECT_EQ(dialog.checkSubfolderCollision(row.name), row.collides) << row.name;
  ASSERT_TRUE(QDir().mkpath(path("Shoots/Untitled")));
  EXPECT_TRUE(dialog.checkSubfolderCollision(QString())) << "an empty name is \"untitled\"";
  boxes.told.clear();
  dialog.subfolderEdit()->setText("2025");
  dialog.okButton()->click();
  EXPECT_EQ(boxes.told, QStringList{"Copy to My Catalogs: The new subfolder name will collide with an existing folder"});
  EXPECT_TRUE(dialog.isVisible());
  dialog.subfolderEdit()->setText("New");
  dialog.okButton()->click();
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

// A copy into a new subfolder named "untitled": both photos there, the sources untouched, the
// catalogue knows the new folder; a second copy onto the same names replaces nothing, says why,
// and leaves no temporary file behind.
TEST_F(AddToCatalog, CopiesNeverReplaceWhatIsThere) {
  BRAddToCatalogDlg dialog(nullptr, nullptr);
  prepare(dialog, "Shoots/2025");
  dialog.subfolderBox()->setChecked(true);
  BRAddToCatalogDlg::_Params params = paramsOf(dialog);
  EXPECT_EQ(params.subfolderName, "untitled");
  EXPECT_TRUE(params.copy);
  const QByteArray original = contents(path("Other/Trip/a.jpg"));
  ASSERT_EQ(dialog.startCopyJob(params), 0) << dialog.failureReason().toStdString();
  EXPECT_EQ(params.targetFolder.path(), path("Shoots/2025/untitled"));
  EXPECT_EQ(entriesBelow(path("Shoots/2025/untitled")), (QStringList{"a.jpg", "b.jpg"}));
  EXPECT_EQ(contents(path("Shoots/2025/untitled/a.jpg")), original);
  EXPECT_EQ(entriesBelow(path("Other/Trip")), (QStringList{"a.jpg", "b.jpg"}));
  QVExploreKey folder;
  EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path("Shoots/2025/untitled"), true), &folder), 0);
  EXPECT_TRUE(folder.isValid());

  // The destination's own a.jpg is the user's: it stays as it is.
  QFile mine(path("Shoots/2024/a.jpg"));
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("the user's own file");
  mine.close();
  dialog.subfolderBox()->setChecked(false);
  dialog.setPath(QVQtPath(path("Shoots/2024"), true));
  BRAddToCatalogDlg::_Params again = paramsOf(dialog);
  // A name taken there asks Keep Both or Stop: Stop copies nothing.
  QStringList asked;
  ZarvoMessageBox::setResponder([&asked](const ZarvoMessageBoxRecord& record) {
    asked << record.text;
    return QStringLiteral("Stop");
  });
  EXPECT_NE(dialog.startCopyJob(again), 0);
  ZarvoMessageBox::setResponder({});
  EXPECT_EQ(asked.size(), 1) << asked.join('|').toStdString();
  EXPECT_TRUE(dialog.failureReason().contains("already exists")) << dialog.failureReason().toStdString();
  EXPECT_EQ(contents(path("Shoots/2024/a.jpg")), QByteArray("the user's own file"));
  EXPECT_EQ(entriesBelow(path("Shoots/2024")), (QStringList{"July", "June", "a.jpg"}));
}

// A move from a folder on the same volume: the photos leave their folder and arrive whole.
TEST_F(AddToCatalog, AMoveTakesThePhotosAlong) {
  BRAddToCatalogDlg dialog(nullptr, nullptr);
  prepare(dialog, "Shoots/2024/July");
  dialog.moveBox()->setChecked(true);
  BRAddToCatalogDlg::_Params params = paramsOf(dialog);
  ASSERT_FALSE(params.copy);
  const QByteArray original = contents(path("Other/Trip/b.jpg"));
  ASSERT_EQ(dialog.startCopyJob(params), 0) << dialog.failureReason().toStdString();
  EXPECT_EQ(entriesBelow(path("Shoots/2024/July")), (QStringList{"a.jpg", "b.jpg"}));
  EXPECT_EQ(contents(path("Shoots/2024/July/b.jpg")), original);
  EXPECT_TRUE(entriesBelow(path("Other/Trip")).isEmpty());
}

// The whole flow as the menu runs it: the last destination chosen again, the copy made, the
// choice and the destination remembered; cancelled, nothing is copied.
TEST_F(AddToCatalog, TheFlowRemembersTheDestination) {
  HMSettings::sharedInstance()->setLastAddToCatalogLocation(QVQtPath(path("Shoots/2025"), true));
  HMSettings::sharedInstance()->setLastAddToCatalogCopy(true);
  // Answers the dialog once it is shown (the timer runs inside its modal loop).
  const auto answer = [](bool accept) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, accept] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<BRAddToCatalogDlg*>(widget);
        if (!dialog || !dialog->isVisible()) continue;
        poll->deleteLater();
        poll->stop();
        if (accept) dialog->okButton()->click();
        else dialog->reject();
        return;
      }
    });
    poll->start(20);
  };
  answer(false);
  EXPECT_EQ(BRAddToCatalogDlg::run(nullptr, nullptr, true, keys), 0);
  EXPECT_TRUE(entriesBelow(path("Shoots/2025")).isEmpty());
  answer(true);
  EXPECT_EQ(BRAddToCatalogDlg::run(nullptr, nullptr, true, keys), 0);
  EXPECT_EQ(entriesBelow(path("Shoots/2025")), (QStringList{"a.jpg", "b.jpg"}));
  EXPECT_EQ(HMSettings::sharedInstance()->lastAddToCatalogLocation().path(), path("Shoots/2025"));
  EXPECT_TRUE(HMSettings::sharedInstance()->getLastAddToCatalogCopy());
}

}  // namespace
