// Renaming several photos from one template, on real files and a real catalogue: the names every
// selection and template give (a raw and its JPEG twin one number, each its own extension), the
// names refused before anything moves (two files one name, a name that leaves the folder, too
// long, taken, a token that gives nothing), the rename through the file-operation service with
// sidecars and catalogue rows following and one undo for all of it, and the dialog itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "CatalogueSuite.h"
#include "HMBatchRenameDialog.h"
#include "HMFileOpService.h"
#include "HMFileUtils.h"
#include "HMRenameRules.h"
#include "HMRenameWidget.h"
#include "HMSettings.h"
#include "PresetServiceSupport.h"
#include "QVExploreService.h"
#include "QVQtPathFilter.h"
#include "SettingsTestSupport.h"
#include "UnprivilegedSupport.h"
#include "ZarvoLabel.h"
#include "ZarvoMessageBox.h"
#include "ZarvoTokenField.h"

namespace {

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class BatchRename : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    apptest::ConfigureEdition();
    ASSERT_EQ(presettest::StartPresetService(), 0);
    HMSettings::sharedInstance()->setBatchSettings(QByteArray());
    fShoot = qEnvironmentVariable("ZELK_HOME") + "/Shoot" + QString::number(++sRun);
    ASSERT_TRUE(QDir().mkpath(fShoot));
    service = HMFileOpService::sharedInstance();
    service->dropHistory();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.title + ": " + record.text;
      return QStringLiteral("OK");
    });
    // Two JPEGs (the first with both sidecars), a raw with its JPEG twin and sidecar, and a file
    // that is not selected.
    for (const char* name : {"a.jpg", "b.jpg", "r.jpg"}) jpeg(name);
    for (const char* name : {"r.NEF", "r.xmp", "a.xmp", "a.zelk", "taken.jpg"})
      ASSERT_TRUE(WriteBytes(at(name), QByteArray("bytes of ") + name));
    QVExploreService::ExploreParams params;
    params.catalogTree = true;
    QVExploreKey root;
    ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fShoot, true), QVQtPathFilter(), params, nullptr,
                                                          &root),
              0);
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    service->dropHistory();
    presettest::StopPresetService();
  }
  void jpeg(const QString& name) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(at(name), "JPEG"));
  }
  QString at(const QString& name) const { return fShoot + "/" + name; }
  QStringList paths(const QStringList& names) const {
    QStringList out;
    for (const QString& name : names) out << at(name);
    return out;
  }
  // The names the template gives the selection: "from>to" per file, or the refusal's reason.
  QString named(const QStringList& names, const QString& pattern, int start = 1, bool upper = false) {
    QVRef<HMRenameRules> rules(new HMRenameRules());
    rules->setRename(pattern);
    rules->setSequenceStart(start);
    rules->setCapitalizeExtension(upper);
    int errors = 0;
    QString failed;
    const QList<HMBatchRenameDialog::RenameEntry> entries =
        HMBatchRenameDialog::namesFor(service->renameGroups(paths(names)), rules.get(), &errors, &failed);
    if (errors > 0) return "expand " + failed;
    if (const HMBatchRenameDialog::Refusal refusal = HMBatchRenameDialog::check(entries); refusal.refused())
      return refusal.reason + " " + refusal.name;
    QStringList out;
    for (const auto& entry : entries) out << QFileInfo(entry.from).fileName() + ">" + QFileInfo(entry.path).fileName();
    return out.join(' ');
  }
  static QVExploreKey keyOf(const QString& path) {
    QVExploreKey key;
    return QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path), &key) == 0 ? key : QVExploreKey();
  }

  static inline int sRun = 0;
  HMFileOpService* service = nullptr;
  QString fShoot;
  QStringList boxes;
};

// One table of selections and templates: the names, or why they are refused.
TEST_F(BatchRename, NamesOrTheRefusalForEachSelectionAndTemplate) {
  const QString accented = QString(200, QChar(0xe9));
  const struct {
    QStringList names;
    QString pattern;
    int start;
    bool upper;
    QString expected;
  } rows[] = {
      {{"a.jpg", "b.jpg"}, "{filename}-{seq_nnn}", 7, false, "a.jpg>a-007.jpg b.jpg>b-008.jpg"},
      // The twin shares the raw's number, each keeps its extension; a twin before its raw joins it.
      {{"r.NEF", "r.jpg", "a.jpg"}, "x{seq_n}", 1, false, "r.NEF>x1.nef r.jpg>x1.jpg a.jpg>x2.jpg"},
      {{"r.jpg", "a.jpg", "r.NEF"}, "x{seq_n}", 1, false, "r.NEF>x1.nef r.jpg>x1.jpg a.jpg>x2.jpg"},
      // The total counts every file, the twin too.
      {{"r.NEF", "r.jpg", "b.jpg"}, "{seq_n}of{seq_total_n}", 1, false,
       "r.NEF>1of3.nef r.jpg>1of3.jpg b.jpg>2of3.jpg"},
      {{"a.jpg", "r.NEF"}, "{filename}", 1, true, "a.jpg>a.JPG r.NEF>r.NEF"},
      // A name equal to its own, and names that swap among the selection, are taken.
      {{"a.jpg", "b.jpg"}, "{filename}", 1, false, "a.jpg>a.jpg b.jpg>b.jpg"},
      {{"a.jpg", "b.jpg"}, "same", 1, false, "duplicate same.jpg"},
      {{"a.jpg", "b.jpg"}, "../{filename}", 1, false, "unsafe ../a.jpg"},
      {{"a.jpg", "b.jpg"}, "sub/{seq_n}", 1, false, "unsafe sub/1.jpg"},
      {{"a.jpg", "b.jpg"}, ".{seq_n}", 1, false, "unsafe .1.jpg"},
      {{"a.jpg", "b.jpg"}, "{nope}", 1, false, "expand {nope}"},
      {{"a.jpg"}, "taken", 1, false, "exists taken.jpg"},
      {{"a.jpg", "b.jpg"}, accented + "{seq_n}", 1, false, "length " + accented + "1.jpg"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(named(row.names, row.pattern, row.start, row.upper).toStdString(), row.expected.toStdString())
        << row.names.join(' ').toStdString() << " / " << row.pattern.left(40).toStdString();
}

// A folder this user cannot write: refused before anything moves, with the file's new name.
TEST_F(BatchRename, AReadOnlyFolderIsRefused) {
  ASSERT_TRUE(QFile::setPermissions(fShoot, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  const bool refuses = apptest::ReadOnlyFolderRefuses(fShoot);
  const QString result = named({"a.jpg", "b.jpg"}, "n{seq_n}");
  ASSERT_TRUE(QFile::setPermissions(fShoot, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  if (!refuses) GTEST_SKIP() << "this process writes into a 0500 folder (as root with the right to pass permissions)";
  EXPECT_EQ(result.toStdString(), "permission n1.jpg");
}

TEST_F(BatchRename, DuplicatesAreCountedAsOrderedPairs) {
  QList<HMBatchRenameDialog::RenameEntry> entries;
  for (const char* to : {"x", "y", "x", "x", "z"}) entries.append({QString(), QString::fromUtf8(to)});
  EXPECT_EQ(HMBatchRenameDialog::countDuplicates(entries), 6);
  entries.resize(2);
  EXPECT_EQ(HMBatchRenameDialog::countDuplicates(entries), 0);
}

// The service renames the whole selection as one step: the twin and the sidecars with their
// photos, the catalogue's rows at the new names, one undo puts every old name back byte for byte.
TEST_F(BatchRename, OneStepWithCompanionsAndOneUndo) {
  QMap<QString, QByteArray> before;
  for (const QString& name : QDir(fShoot).entryList(QDir::Files)) before.insert(name, ReadBytes(at(name)));
  const QVExploreKey keyA = keyOf(at("a.jpg"));
  const QVExploreKey keyRaw = keyOf(at("r.NEF"));
  ASSERT_TRUE(keyA.isValid() && keyRaw.isValid());
  QVRef<HMRenameRules> rules(new HMRenameRules());
  rules->setRename("trip-{seq_nnn}");
  rules->setSequenceStart(7);
  int errors = 0;
  QString failed;
  const auto entries = HMBatchRenameDialog::namesFor(service->renameGroups(paths({"a.jpg", "r.NEF", "r.jpg", "b.jpg"})),
                                                      rules.get(), &errors, &failed);
  ASSERT_EQ(errors, 0);
  ASSERT_FALSE(HMBatchRenameDialog::check(entries).refused());
  QList<QPair<QString, QString>> renames;
  for (const auto& entry : entries) renames.append({entry.from, entry.path});
  ASSERT_EQ(service->renameBatch(renames), 0) << service->lastReport.toStdString();
  QStringList now = QDir(fShoot).entryList(QDir::Files);
  now.sort();
  EXPECT_EQ(now.join(' ').toStdString(),
            "taken.jpg trip-007.jpg trip-007.xmp trip-007.zelk trip-008.jpg trip-008.nef trip-008.xmp trip-009.jpg");
  EXPECT_EQ(ReadBytes(at("trip-007.jpg")), before.value("a.jpg"));
  EXPECT_EQ(ReadBytes(at("trip-008.nef")), before.value("r.NEF"));
  EXPECT_EQ(keyOf(at("trip-007.jpg")), keyA) << "the catalogue's row follows its photo";
  EXPECT_EQ(keyOf(at("trip-008.nef")), keyRaw);
  // The settings service writes the renamed photos' sidecars again where they landed; the undo
  // takes them back with their photos, none is left under a name no photo has.
  ASSERT_TRUE(WriteBytes(at("trip-008.zelk"), "written since, raw"));
  ASSERT_TRUE(WriteBytes(at("trip-009.zelk"), "written since, b"));

  ASSERT_EQ(service->undo(), 0);
  QStringList back = QDir(fShoot).entryList(QDir::Files);
  EXPECT_EQ(back.size(), before.size() + 2) << back.join(' ').toStdString();
  EXPECT_TRUE(back.filter(QStringLiteral("trip-")).isEmpty()) << back.join(' ').toStdString();
  EXPECT_EQ(ReadBytes(at("r.zelk")), "written since, raw");
  EXPECT_EQ(ReadBytes(at("b.zelk")), "written since, b");
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    EXPECT_EQ(ReadBytes(at(it.key())), it.value()) << it.key().toStdString();
  EXPECT_EQ(keyOf(at("a.jpg")), keyA);
}

// Names swapped among the selection go through the two phases; a companion's name taken on disk
// refuses the whole rename before anything moves.
TEST_F(BatchRename, SwapsAreSafeAndACompanionCollisionMovesNothing) {
  const QByteArray a = ReadBytes(at("a.jpg"));
  const QByteArray b = ReadBytes(at("b.jpg"));
  const QList<HMBatchRenameDialog::RenameEntry> swap{{at("a.jpg"), at("b.jpg")}, {at("b.jpg"), at("a.jpg")}};
  ASSERT_FALSE(HMBatchRenameDialog::check(swap).refused());
  ASSERT_EQ(service->renameBatch({{at("a.jpg"), at("b.jpg")}, {at("b.jpg"), at("a.jpg")}}), 0)
      << service->lastReport.toStdString();
  EXPECT_EQ(ReadBytes(at("b.jpg")), a);
  EXPECT_EQ(ReadBytes(at("a.jpg")), b);
  EXPECT_TRUE(QFile::exists(at("b.xmp"))) << "the sidecars went with the photo";
  ASSERT_EQ(service->undo(), 0);
  EXPECT_EQ(ReadBytes(at("a.jpg")), a);

  ASSERT_TRUE(WriteBytes(at("z.xmp"), "someone else's"));
  const int rc = service->renameBatch({{at("a.jpg"), at("z.jpg")}, {at("b.jpg"), at("y.jpg")}});
  EXPECT_NE(rc, 0);
  EXPECT_EQ(ReadBytes(at("a.jpg")), a);
  EXPECT_EQ(ReadBytes(at("b.jpg")), b);
  EXPECT_TRUE(QFile::exists(at("a.zelk")));
  EXPECT_EQ(ReadBytes(at("z.xmp")), "someone else's");
  EXPECT_FALSE(QFile::exists(at("y.jpg"))) << "nothing renamed";

  // A file another program took away after its name was made: told, the others renamed, undone.
  ASSERT_TRUE(QFile::remove(at("b.jpg")));
  ASSERT_EQ(service->renameBatch({{at("a.jpg"), at("k.jpg")}, {at("b.jpg"), at("m.jpg")}}), 0);
  EXPECT_EQ(service->lastReport, "\"b.jpg\" no longer exists.");
  EXPECT_EQ(ReadBytes(at("k.jpg")), a);
  EXPECT_TRUE(QFile::exists(at("k.zelk")));
  ASSERT_EQ(service->undo(), 0);
  EXPECT_EQ(ReadBytes(at("a.jpg")), a);
  ASSERT_EQ(boxes.size(), 2) << boxes.join('|').toStdString();
  EXPECT_TRUE(boxes.last().endsWith("\"b.jpg\" no longer exists.")) << boxes.last().toStdString();
}

// The dialog: its texts, the file's own name at first, the example of the first photo, a refusal
// told with the dialog kept open, Apply storing the rules the next dialog shows.
TEST_F(BatchRename, TheDialogAppliesAndRemembersItsRules) {
  const QList<QStringList> groups = service->renameGroups(paths({"a.jpg", "b.jpg"}));
  {
    HMBatchRenameDialog dialog(nullptr, groups);
    EXPECT_EQ(dialog.windowTitle(), "Rename");
    EXPECT_EQ(dialog.findChild<ZarvoLabel*>("title")->text(), "Rename Files");
    EXPECT_EQ(dialog.findChild<QPushButton*>("okBtn")->text(), "Apply");
    EXPECT_EQ(dialog.findChild<QPushButton*>("cancelBtn")->text(), "Cancel");
    EXPECT_EQ(dialog.renameWidget()->getRenameText(), "{filename}");
    EXPECT_EQ(dialog.renameWidget()->exampleText(), "a.jpg");
    dialog.renameWidget()->templateEdit()->setText("same");
    dialog.findChild<QPushButton*>("okBtn")->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith("Cannot rename: The renamed files would contain duplicate filenames."))
        << boxes.first().toStdString();
    EXPECT_TRUE(dialog.renamed().isEmpty());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.renameWidget()->templateEdit()->setText("");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &enter);
    EXPECT_EQ(boxes.size(), 1) << "an empty template does nothing";
    dialog.renameWidget()->templateEdit()->setText("day-{seq_nn}");
    dialog.renameWidget()->startNumberBox()->setValue(4);
    QCoreApplication::sendEvent(&dialog, &enter);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.renamed().size(), 2);
    EXPECT_EQ(dialog.renamed().at(1).path, at("b.jpg").replace("b.jpg", "day-05.jpg"));
    EXPECT_TRUE(QFile::exists(at("a.jpg"))) << "the dialog itself renames nothing";
  }
  HMBatchRenameDialog next(nullptr, groups);
  EXPECT_EQ(next.renameWidget()->getRenameText(), "day-{seq_nn}");
  EXPECT_EQ(next.renameWidget()->startNumberBox()->value(), 4);
  EXPECT_EQ(next.renameWidget()->exampleText(), "day-04.jpg");
}

// Stored rules are data: unreadable or oversized bytes give the defaults, numbers are kept in range.
TEST_F(BatchRename, StoredRulesOutOfRangeOrDamaged) {
  HMSettings* settings = HMSettings::sharedInstance();
  const struct {
    QByteArray stored;
    QString rename;
    int start;
  } rows[] = {
      {R"({"rename":"k{seq_n}","sequenceStart":0})", "k{seq_n}", 1},
      {R"({"rename":"k","sequenceStart":123456789})", "k", 99999999},
      {"not json", "", 1},
      {QByteArray(2 << 20, ' ') + R"({"rename":"big"})", "", 1},
  };
  for (const auto& row : rows) {
    settings->setBatchSettings(row.stored);
    QVRef<HMRenameRules> rules(HMBatchRenameDialog::readBatchNameRules());
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->rename(), row.rename) << row.stored.left(30).toStdString();
    EXPECT_EQ(rules->sequenceStart(), row.start) << row.stored.left(30).toStdString();
  }
  settings->setBatchSettings(QByteArray());
  EXPECT_EQ(HMBatchRenameDialog::readBatchNameRules(), nullptr);
}

}  // namespace
