// The sources panes' rows as the delegate paints them (background, text colour, disclosure arrow
// by the model's state) and the eject badge: which volumes it may take out and the two commands
// it runs through a stand-in "udisksctl" on PATH.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include "BRLocalDrivesTreeViewModel.h"
#include "BRSourcesPane.h"
#include "BRSourcesTreeView.h"
#include "BRSourcesTreeViewDelegate.h"
#include "BRSourcesTreeViewModel.h"
#include "BRSourcesTreeViewNode.h"
#include "HMVolumeEject.h"
#include "QVQtPathUtils.h"
#include "QVStorageVolumes.h"
#include "QVTheme.h"
#include "SourcesTestSupport.h"

namespace {

using sourcestest::SourcesTest;
using sourcestest::WaitFor;

// A removable card and a network share under a test's mount roots, home and "/" beside them.
class DrivesTest : public SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    media = fDir->path() + "/media/u";
    ASSERT_TRUE(QDir(media).mkpath("CARD"));
    ASSERT_TRUE(QDir(fDir->path()).mkpath("mnt/nas"));
    const QString block = fDir->path() + "/sys-block";
    for (const char* disk : {"sda", "sdb"}) ASSERT_TRUE(QDir(block).mkpath(disk));
    writeFile(block + "/sdb/removable", "1\n");
    writeFile(block + "/sda/removable", "1\n");  // even a removable system disk stays
    QVQtPathUtils::setBlockFolderForTesting(block);
    QVStorageVolumes::setMountParentFoldersForTesting({media, fDir->path() + "/mnt"});
    const QString root = fDir->path(), card = media;
    QVStorageVolumes::setSource([card, root] {
      return QList<QVStorageVolume>{{"root", "/", "ext4", "/dev/sda2", true},
                                    {"CARD", card + "/CARD", "vfat", "/dev/sdb1", true},
                                    {"nas", root + "/mnt/nas", "nfs", "server:/photos", true}};
    });
  }
  void TearDown() override {
    QVStorageVolumes::setSource({});
    QVStorageVolumes::setMountParentFoldersForTesting({});
    QVQtPathUtils::setBlockFolderForTesting({});
    qputenv("PATH", fPath);
    SourcesTest::TearDown();
  }
  static void writeFile(const QString& file, const QByteArray& text, bool executable = false) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    if (executable) out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // A stand-in tool that writes its arguments, one call a line, and answers status.
  QString fakeTool(int status) {
    const QString bin = fDir->path() + "/bin";
    EXPECT_TRUE(QDir().mkpath(bin));
    calls = fDir->path() + "/calls.txt";
    writeFile(bin + "/udisksctl",
              QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nexit %2\n").arg(calls).arg(status).toUtf8(), true);
    qputenv("PATH", (bin + ":" + QString::fromLocal8Bit(fPath)).toLocal8Bit());
    return bin;
  }
  QStringList toolCalls() const {
    QFile in(calls);
    if (!in.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  QString media, calls;
  QByteArray fPath = qgetenv("PATH");
};

TEST_F(DrivesTest, OnlyARemovableVolumeUnderAMountRootMayBeEjected) {
  const struct {
    QString root;
    bool may;
  } rows[] = {
      {media + "/CARD", true},
      {QVQtPathUtils::homeFolder(), false},
      {"/", false},
      {fDir->path() + "/mnt/nas", false},  // a network share has no device to take out
      {"", false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(HMVolumeEject::mayEject(QVQtPath(row.root, true)), row.may) << row.root.toStdString();
  EXPECT_EQ(HMVolumeEject::commandsFor("/dev/sdb1"),
            (QList<QStringList>{{"unmount", "-b", "/dev/sdb1"}, {"power-off", "-b", "/dev/sdb1"}}));
}

TEST_F(DrivesTest, TheEjectBadgeUnmountsThenPowersOffThroughTheTool) {
  BRLocalDrivesTreeViewModel tree(model);
  QObject::connect(model, &BRSourcesSharedModel::resultReady, &tree, &BRSourcesTreeViewModel::onResultReady);
  tree.refreshRootNodes();
  BRSourcesPane pane("Folders", &tree);
  QString card;
  model->getGuid(QVQtPath(media + "/CARD", true), card);
  const QModelIndex cardRow = tree.indexForGuid(card);
  ASSERT_TRUE(cardRow.isValid());

  // Without the tool nothing runs and the card stays listed.
  qputenv("PATH", (fDir->path() + "/nothing").toLocal8Bit());
  EXPECT_EQ(pane.ejector()->eject(QVQtPath(media + "/CARD", true)), 1025);
  EXPECT_EQ(pane.ejector()->eject(QVQtPath(QVQtPathUtils::homeFolder(), true)), 1005);

  fakeTool(0);
  QSignalSpy done(pane.ejector(), &HMVolumeEject::finished);
  pane.onBadgeItemClicked(cardRow);
  ASSERT_TRUE(WaitFor([&] { return done.count() == 1; }));
  EXPECT_EQ(done.at(0).at(1).toInt(), 0);
  EXPECT_EQ(toolCalls(), (QStringList{"unmount -b /dev/sdb1", "power-off -b /dev/sdb1"}));

  // A row without the badge ejects nothing; a failing unmount stops before the power-off.
  QFile::remove(calls);
  pane.onBadgeItemClicked(tree.index(1, 0));
  EXPECT_TRUE(toolCalls().isEmpty());
  fakeTool(1);
  ASSERT_EQ(pane.ejector()->eject(QVQtPath(media + "/CARD", true)), 0);
  ASSERT_TRUE(WaitFor([&] { return done.count() == 2; }));
  EXPECT_EQ(done.at(1).at(1).toInt(), 1);
  EXPECT_EQ(toolCalls(), (QStringList{"unmount -b /dev/sdb1"}));
}

// The rows' look as a table: background by selection and hover, text by the dimmed and online
// roles, the arrow for an online folder that can be browsed (open when expanded, in the selected
// tint when selected), none for an offline one or another model's row.
TEST_F(DrivesTest, TheRowsArePaintedByTheirState) {
  BRLocalDrivesTreeViewModel tree(model);
  tree.refreshRootNodes();
  QTreeView view;
  view.setModel(&tree);
  BRSourcesTreeViewDelegate delegate(&view);
  QString cardGuid;
  model->getGuid(QVQtPath(media + "/CARD", true), cardGuid);
  const QModelIndex card = tree.indexForGuid(cardGuid);
  ASSERT_TRUE(card.isValid());
  BRSourcesTreeViewNode* node = tree.nodeFromIndex(card);

  const QColor pane = QVTheme::color(QVTheme::PANE_BACKGROUND_COLOR);
  const QColor selectedBg = QVTheme::color(QVTheme::TAB_BUTTON_BACKGROUND_COLOR);
  const QColor hoverBg = QVTheme::color(QVTheme::POPUP_BACKGROUND_COLOR);
  const QColor grey = QVTheme::color(QVTheme::DISABLED_TEXT_COLOR);
  const QColor text = QVTheme::color(QVTheme::TEXT_COLOR);
  const QColor accent = QVTheme::color(QVTheme::ACCENT_COLOR);
  const struct {
    const char* what;
    bool online, exists, selected, hover, expanded;
    QColor background, text;
    bool arrow, open;
    QIcon::Mode mode;
  } rows[] = {
      {"plain", true, true, false, false, false, pane, text, true, false, QIcon::Normal},
      {"selected", true, true, true, false, false, selectedBg, accent, true, false, QIcon::Selected},
      {"hovered, expanded", true, true, false, true, true, hoverBg, text, true, true, QIcon::Normal},
      {"gone, selected", true, false, true, false, false, selectedBg, grey, true, false, QIcon::Selected},
      {"offline", false, true, false, false, false, pane, grey, false, false, QIcon::Normal},
  };
  for (const auto& row : rows) {
    node->online = row.online;
    node->existsOnDisk = row.exists;
    if (row.expanded)
      view.expand(card);
    else
      view.collapse(card);
    QStyleOptionViewItem option;
    option.rect = QRect(40, 0, 200, 20);
    option.decorationSize = QSize(16, 16);
    option.state = QStyle::State_Enabled;
    if (row.selected) option.state |= QStyle::State_Selected;
    if (row.hover) option.state |= QStyle::State_MouseOver;
    const BRSourcesTreeViewDelegate::Look look = delegate.lookFor(option, card);
    EXPECT_EQ(look.background, row.background) << row.what;
    EXPECT_EQ(look.text, row.text) << row.what;
    EXPECT_EQ(look.arrow, row.arrow) << row.what;
    if (!row.arrow) continue;
    EXPECT_EQ(look.arrowOpen, row.open) << row.what;
    EXPECT_EQ(look.arrowMode, row.mode) << row.what;
    // Centred in the decoration-wide box just left of the item (x 24 to 39, y 0 to 19).
    EXPECT_EQ(look.arrowRect, QRect(26, 4, 10, 10)) << row.what;
  }
  node->online = true;
  node->existsOnDisk = true;

  // A disabled node and another model's row get no arrow.
  node->enabled = false;
  QStyleOptionViewItem option;
  option.rect = QRect(40, 0, 200, 20);
  EXPECT_FALSE(delegate.lookFor(option, card).arrow);
  node->enabled = true;
  QStandardItemModel other;
  other.appendRow(new QStandardItem("x"));
  EXPECT_FALSE(delegate.lookFor(option, other.index(0, 0)).arrow);

  // Painted: the selected row in the theme's selected background, the arrow beside it.
  QImage image(240, 20, QImage::Format_ARGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    QStyleOptionViewItem paint;
    paint.initFrom(&view);
    paint.widget = &view;
    paint.rect = QRect(40, 0, 200, 20);
    paint.decorationSize = QSize(16, 16);
    paint.state = QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_HasFocus;
    delegate.paint(&painter, paint, card);
  }
  EXPECT_EQ(QColor(image.pixel(238, 1)), selectedBg);
  EXPECT_NE(QColor(image.pixel(30, 9)), QColor(Qt::black)) << "the arrow is drawn left of the item";
  EXPECT_EQ(QColor(image.pixel(20, 9)), QColor(Qt::black)) << "nothing further left";

  // Without a tree view: an invalid size and always the closed arrow.
  BRSourcesTreeViewDelegate bare(nullptr);
  EXPECT_EQ(bare.sizeHint(option, card), QSize(-1, -1));
  EXPECT_FALSE(bare.lookFor(option, card).arrowOpen);
  EXPECT_EQ(delegate.calcCatalogBadgeRect(QRect(0, 0, 200, 20)), QRect(186, 2, 14, 14));
}

}  // namespace
