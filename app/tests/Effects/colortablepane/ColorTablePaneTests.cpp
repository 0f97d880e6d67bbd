// The LUT pane over a real stack and a LUTs collection of the test's own: a table chosen in the
// LUT combo is one step named after it; a table that cannot be read is refused with a line on
// the pane, no step and the bundle's table kept; a category keeps the same-named table or takes
// its first; a stored table the extras lost is said on the pane and kept in the bundle.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "HMAssetMgr.h"
#include "KTZUndoStack.h"
#include "PCStackCtrlr.h"
#include "PaneTestSupport.h"
#include "QVCoreFilterColorTable.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneColorTable.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"
#include "WidgetTestSupport.h"

using panetest::Key;

namespace {

// A cube of two samples a side, so eight rows follow the header. In a .cube file red runs fastest,
// so the second row is the output for pure red: it reads 0 0 1, blue. The table swaps red and blue
// and leaves green alone.
const char kSwap[] = "LUT_3D_SIZE 2\n0 0 0\n0 0 1\n0 1 0\n0 1 1\n1 0 0\n1 0 1\n1 1 0\n1 1 1\n";

// The fixture's tables: the program's "Film" (Swap, Warm) and "Looks" (Swap, Cold), the user's
// "Mine" (Broken: a size of 1000; Nan: a NaN sample; Short: a .3dl with a short row).
class ColorTables : public ::testing::Environment {
 public:
  // Runs once, before the first test of the program. The files are written first and the roots set
  // last, so the shared asset manager is pointed at folders that are already filled.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const auto put = [this](const QString& path, const QByteArray& text) {
      const QString file = dir.filePath(path);
      // Opening a file for writing does not create its folder, so the category's folder is made
      // first.
      QDir().mkpath(QFileInfo(file).path());
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(text);
    };
    put("factory/LUTs/Film/Swap.cube", kSwap);
    // The replace works on a copy and matches one row, the second, so Warm differs from Swap in a
    // single sample.
    put("factory/LUTs/Film/Warm.cube", QByteArray(kSwap).replace("0 0 1\n", "0.1 0 1\n"));
    put("factory/LUTs/Looks/Cold.cube", kSwap);
    put("factory/LUTs/Looks/Swap.cube", kSwap);
    put("user/LUTs/Mine/Broken.cube", "LUT_3D_SIZE 1000\n0 0 0\n");
    // The header and the eight rows stay as in Swap, so the nan sample is the one thing that can
    // get this file refused.
    put("user/LUTs/Mine/Nan.cube", QByteArray(kSwap).replace("0 1 0\n", "0 nan 0\n"));
    // The first line is the .3dl input mesh, which rightly has two numbers. The short row is the
    // third sample, "0 1023", where three are needed.
    put("user/LUTs/Mine/Short.3dl", "0 1023\n0 0 0\n0 0 1023\n0 1023\n0 1023 1023\n1023 0 0\n1023 0 1023\n1023 1023 0\n1023 1023 1023\n");
    HMAssetMgr::sharedInstance()->setRootsForTesting(dir.filePath("factory"), dir.filePath("user"));
  }
  QTemporaryDir dir;
};
// Registered while statics are initialised, before the tests start. GoogleTest owns the
// environment and deletes it, so it must not be deleted here; the temporary folder goes with it.
const auto* const kTables = ::testing::AddGlobalTestEnvironment(new ColorTables);

QString Param(const QVCoreStackItem* item, const char* key) {
  return QVQtCF::toQString(item->paramCFString(Key(key)));
}

// SetUp builds the stack and the bundle but no pane. Each test calls MakePane itself, so it can
// write to the item first and see what a pane makes of values already stored.
class ColorTablePaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation =
        QVQtPath(QString::fromStdString(widgettest::HomePath()) + QStringLiteral("/NDService"));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    doc = panetest::MakeDoc();
    stack = doc->targetStackCtrlr();
    ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
    ASSERT_EQ(stack->createBundleInstance("color_table", bundle), 0);
    ASSERT_EQ(stack->insertBundleAtIndex(effects, bundle, -1), 0);
    // Gives up the reference from createBundleInstance. The raw pointer stays usable because the
    // group holds the bundle from the insert on, so the release must come after it.
    bundle->Release();
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterColorTable"));
    ASSERT_NE(item, nullptr);
  }
  // The pane goes first, while the stack and undo stack whose raw pointers it was given still
  // exist; then the service is shut down and reset for the next test.
  void TearDown() override {
    pane = QVRef<QVCoreStackPaneColorTable>();
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  void MakePane() {
    pane = QVRef<QVCoreStackPaneColorTable>(new QVCoreStackPaneColorTable());
    // The manager is handed over before initialize, because the combos are expected to be filled
    // by the time that call returns.
    pane->setAssetMgr(HMAssetMgr::sharedInstance());
    const QVCoreStackBundleInfo info = PCStackCtrlr::bundleInfoWithClassIDStatic("effects", "color_table");
    _QVCoreStackPaneParams params;
    params.bundle = bundle;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    params.styleCategoryID = info.styleCategoryID;
    params.styleCategoryName = info.styleCategoryName;
    ASSERT_EQ(pane->initialize(params), 0);
    categories = pane->findChild<QComboBox*>(QStringLiteral("categoryComboBox"));
    tables = pane->findChild<QComboBox*>(QStringLiteral("tableComboBox"));
    ASSERT_TRUE(categories && tables);
  }
  // The user picks entry text of the combo.
  static void Pick(QComboBox* combo, const QString& text) {
    // findText gives -1 for a text the combo lacks, which fails here with the text in the message.
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so it is sent by hand.
    emit combo->activated(i);
  }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackGroup* effects = nullptr;
  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneColorTable> pane;
  QComboBox* categories = nullptr;
  QComboBox* tables = nullptr;
};

TEST_F(ColorTablePaneTest, AChosenTableIsOneStepNamedAfterIt) {
  MakePane();
  EXPECT_EQ(categories->currentText(), "Film");
  EXPECT_EQ(tables->count(), 2);
  EXPECT_EQ(tables->currentIndex(), -1) << "nothing chosen yet";
  Pick(tables, "Warm");
  EXPECT_EQ(Param(item, "ColorTableCategory"), "Film");
  EXPECT_EQ(Param(item, "ColorTableName"), "Warm");
  EXPECT_FALSE(item->paramBool(Key("ColorTableUser")));
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "LUT Warm");
  EXPECT_TRUE(pane->message().isEmpty());
  // activated is sent although the index does not change, so the pane itself has to notice that
  // the table is the stored one.
  Pick(tables, "Warm");
  EXPECT_EQ(undo.count(), 1) << "the same table again is no step";
  undo.undo();
  EXPECT_EQ(Param(item, "ColorTableName"), "");
}

TEST_F(ColorTablePaneTest, ATableThatCannotBeReadIsRefusedAndTheOldOneKept) {
  MakePane();
  Pick(tables, "Swap");
  ASSERT_EQ(undo.count(), 1);
  Pick(categories, "Mine");  // the user's category: none of its tables can be read
  EXPECT_EQ(undo.count(), 1);
  EXPECT_EQ(Param(item, "ColorTableCategory"), "Film");
  EXPECT_TRUE(pane->message().contains("Mine")) << pane->message().toStdString();
  // Broken, Nan and Short are listed while the item still says Film: the category on show and the
  // stored one may differ.
  EXPECT_EQ(tables->count(), 3) << "the category browsed stays shown";
  for (const char* bad : {"Broken", "Nan", "Short"}) {
    SCOPED_TRACE(bad);
    Pick(tables, QString::fromLatin1(bad));
    EXPECT_EQ(undo.count(), 1) << "no step";
    EXPECT_EQ(Param(item, "ColorTableName"), "Swap") << "the table before is kept";
    EXPECT_EQ(Param(item, "ColorTableCategory"), "Film");
    EXPECT_TRUE(pane->message().contains(QString::fromLatin1(bad))) << pane->message().toStdString();
  }
  std::shared_ptr<const QVStackColorTable> table;
  // Loads from the item's stored names, so it proves that Film's Swap is still usable after four
  // refusals.
  EXPECT_EQ(QVCoreFilterColorTable::loadTable(item, table), 0);
  EXPECT_TRUE(table) << "the kept table still draws";
}

TEST_F(ColorTablePaneTest, ACategoryKeepsTheSameNamedTableOrTakesItsFirst) {
  MakePane();
  Pick(tables, "Swap");
  Pick(categories, "Looks");
  EXPECT_EQ(Param(item, "ColorTableCategory"), "Looks");
  EXPECT_EQ(Param(item, "ColorTableName"), "Swap") << "the same name in the new category";
  EXPECT_EQ(undo.text(1), "Category Swap");
  Pick(tables, "Cold");
  Pick(categories, "Film");
  EXPECT_EQ(Param(item, "ColorTableName"), "Swap") << "no Cold in Film: its first";
  // Four picks, four steps: Swap, Looks, Cold, Film. A category change that also changes the table
  // is still one step.
  EXPECT_EQ(undo.count(), 4);
}

TEST_F(ColorTablePaneTest, AStoredTableTheExtrasLostIsSaidAndKept) {
  QVQtCF::Ref<CFStringRef> film(QVQtCF::createString(QStringLiteral("Film")));
  QVQtCF::Ref<CFStringRef> gone(QVQtCF::createString(QStringLiteral("Gone")));
  // Written straight to the item before the pane exists, as when a saved bundle is opened after
  // its table was removed.
  item->setParamCFString(Key("ColorTableCategory"), film.get());
  item->setParamCFString(Key("ColorTableName"), gone.get());
  MakePane();
  EXPECT_EQ(categories->currentText(), "Film");
  EXPECT_EQ(tables->currentIndex(), -1);
  EXPECT_TRUE(pane->message().contains("Gone")) << pane->message().toStdString();
  EXPECT_EQ(Param(item, "ColorTableName"), "Gone") << "the bundle keeps its name";
  std::shared_ptr<const QVStackColorTable> table;
  // The load reports a nonzero code and leaves the pointer null, so a caller can tell a lost table
  // from a loaded one.
  EXPECT_EQ(QVCoreFilterColorTable::loadTable(item, table), 1005);
  EXPECT_FALSE(table) << "drawn as none";
}

}  // namespace
