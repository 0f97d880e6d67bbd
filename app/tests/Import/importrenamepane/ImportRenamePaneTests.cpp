// The import dialog's Rename pane: its switch and template into the import's rename rules, an
// empty template refusing only an import, the example made of the first photo that will be
// imported and the count (a video's name for a video), its reset and its kept state, and the
// dialog feeding it the first checked photo of the card.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

#include "BRImportDlg.h"
#include "BRImportParams.h"
#include "BRImportPreset.h"
#include "BRImportPrefs.h"
#include "BRImportRenamePane.h"
#include "BRImportVolumeController.h"
#include "BRImportVolumeGridView.h"
#include "BRImportVolumeModelAdaptor.h"
#include "CatalogueSuite.h"
#include "HMRenameRules.h"
#include "HMRenameWidget.h"
#include "IAddPhotosPrefs.h"
#include "ImportCardSupport.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "SettingsTestSupport.h"
#include "ZarvoBrowserItemEditHandler.h"
#include "ZarvoMessageBox.h"
#include "ZarvoTokenField.h"

namespace {

class ImportRenamePane : public apptest::CatalogueSuite {
 protected:
  static void SetUpTestSuite() {
    apptest::ConfigureEdition();
    CatalogueSuite::SetUpTestSuite();
  }
  void SetUp() override {
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> service(new QVNDServiceParams());
    service->fDatastoreLocation = QVQtPath(fDir.path() + "/NDService");
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(service.get()), 0);
    fCard = importcard::MakeCard(fDir.path(), "CARD");
    BRImportSourceManagerLinux::setTestVolumes({fCard});
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + ": " + box.text;
      return QString();
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    BRImportSourceManagerLinux::setTestVolumes({});
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  QString Photo(const QString& name) const { return fCard + "/DCIM/100TEST/" + name; }
  QTemporaryDir fDir;
  QString fCard;
  QStringList fBoxes;
};

QVRef<BRImportParams> ParamsWith(const QString& text, bool on, int start = 1, bool upper = false) {
  QVRef<BRImportParams> params(new BRImportParams());
  params->renameRules()->setRename(text);
  params->renameRules()->setSequenceStart(start);
  params->renameRules()->setCapitalizeExtension(upper);
  params->setRenameEnabled(on);
  return params;
}

}  // namespace

TEST_F(ImportRenamePane, ANewPaneShowsTheDefaultTemplateSwitchedOff) {
  BRImportRenamePane pane;
  EXPECT_EQ(pane.headerName(), "Rename");
  EXPECT_TRUE(pane.onOffVisible());
  EXPECT_FALSE(pane.onOffChecked());
  EXPECT_FALSE(pane.renameWidget()->isEnabled());
  EXPECT_EQ(pane.renameWidget()->getRenameText(), "{date_YYYY}{date_MM}{date_DD}-{seq_nnn}");
  QVRef<BRImportParams> params(new BRImportParams());
  EXPECT_TRUE(pane.getParams(params.get(), false));
  EXPECT_FALSE(params->getRenameEnabled());
  EXPECT_EQ(params->renameRules()->rename(), "{date_YYYY}{date_MM}{date_DD}-{seq_nnn}");
}

// An empty template is refused only when an import is to start with the switch on.
TEST_F(ImportRenamePane, AnEmptyTemplateRefusesOnlyAnImport) {
  const struct {
    bool on;
    bool collectOnly;
    bool answer;
  } cases[] = {{false, true, true}, {false, false, true}, {true, true, true}, {true, false, false}};
  for (const auto& c : cases) {
    fBoxes.clear();
    BRImportRenamePane pane;
    pane.setParams(ParamsWith("{filename}", c.on).get());
    pane.renameWidget()->templateEdit()->setText(QString());
    QVRef<BRImportParams> params(new BRImportParams());
    EXPECT_EQ(pane.getParams(params.get(), c.collectOnly), c.answer) << c.on << c.collectOnly;
    EXPECT_EQ(params->getRenameEnabled(), c.on);
    EXPECT_EQ(fBoxes, c.answer ? QStringList() : QStringList{"Name Field is Empty: The file name field is empty."});
  }
}

TEST_F(ImportRenamePane, TheTemplateStartAndCaseComeAndGoWithTheRecord) {
  BRImportRenamePane pane;
  pane.setParams(ParamsWith("{filename}_{seq_nnn}", true, 7, true).get());
  EXPECT_TRUE(pane.onOffChecked());
  EXPECT_TRUE(pane.renameWidget()->isEnabled());
  EXPECT_EQ(pane.renameWidget()->startNumberBox()->value(), 7);
  QVRef<BRImportParams> params(new BRImportParams());
  ASSERT_TRUE(pane.getParams(params.get(), false));
  EXPECT_TRUE(params->getRenameEnabled());
  EXPECT_EQ(params->renameRules()->rename(), "{filename}_{seq_nnn}");
  EXPECT_EQ(params->renameRules()->sequenceStart(), 7);
  EXPECT_TRUE(params->renameRules()->capitalizeExtension());
  // Unknown fields stay as typed.
  pane.setParams(ParamsWith("{no_such_field}-{seq_n}", true).get());
  ASSERT_TRUE(pane.getParams(params.get(), false));
  EXPECT_EQ(params->renameRules()->rename(), "{no_such_field}-{seq_n}");
}

// The example is made of the first photo to be imported (its capture date, its extension) and the
// number of photos; a video's path gives a video's name.
TEST_F(ImportRenamePane, TheExampleNamesTheFirstPhoto) {
  BRImportRenamePane pane;
  pane.setParams(ParamsWith("{date_YYYY}{date_MM}{date_DD}-{seq_nnn}", true).get());
  pane.setTotalItems(3);
  pane.setSelected(QVQtPath(Photo("IMG_0101.jpg")), QVExploreKey());
  EXPECT_EQ(pane.renameWidget()->exampleLabel()->text(), "Example: 20031204-001.jpg");
  const struct {
    QString text;
    int start;
    QString path;
    QString example;
  } cases[] = {
      {"{filename}_{seq_nnn}", 7, Photo("IMG_0102.jpg"), "Example: IMG_0102_007.jpg"},
      {"{seq_total_nn}-{seq_nn}", 1, Photo("IMG_0103.jpg"), "Example: 03-01.jpg"},
      {"{filename}-{seq_nnn}", 1, fDir.path() + "/CLIP0001.MOV", "Example: CLIP0001-001.MOV"},
  };
  for (const auto& c : cases) {
    pane.setParams(ParamsWith(c.text, true, c.start).get());
    pane.setSelected(QVQtPath(c.path), QVExploreKey());
    EXPECT_EQ(pane.renameWidget()->exampleLabel()->text(), c.example) << c.text.toStdString();
  }
}

TEST_F(ImportRenamePane, ResetAndTheKeptState) {
  BRImportRenamePane pane;
  pane.setParams(ParamsWith("{filename}", true).get());
  QSignalSpy changed(&pane, &BRImportRenamePane::paramsChanged);
  pane.onReset();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(pane.renameWidget()->getRenameText(), "{date_YYYY}{date_MM}{date_DD}-{seq_nnn}");
  // Kept and read back; without the keys the pane is collapsed and its contents disabled.
  QVRef<BRImportPreset> preset(new BRImportPreset());
  BRImportPrefs prefs(preset.get());
  pane.setExpanded(true);
  pane.getUIPrefs(&prefs);
  QVariant value;
  ASSERT_TRUE(prefs.get(IAddPhotosPrefs::kRename, "PaneEnabled", value));
  EXPECT_TRUE(value.toBool());
  BRImportRenamePane again;
  again.setUIPrefs(&prefs);
  EXPECT_TRUE(again.onOffChecked());
  EXPECT_TRUE(again.isExpanded());
  QVRef<BRImportPreset> none(new BRImportPreset());
  BRImportPrefs empty(none.get());
  BRImportRenamePane bare;
  bare.setUIPrefs(&empty);
  EXPECT_FALSE(bare.isExpanded());
  EXPECT_FALSE(bare.renameWidget()->isEnabled());
}

// In the dialog the example follows the card's first checked photo and the count.
TEST_F(ImportRenamePane, TheDialogFeedsTheFirstCheckedPhoto) {
  BRImportDlg dialog(nullptr);
  auto* pane = dialog.findChild<BRImportRenamePane*>();
  ASSERT_NE(pane, nullptr);
  pane->setParams(ParamsWith("{filename}-{seq_total_n}", true).get());
  dialog.countOrDownloadSelectionChanged();
  EXPECT_EQ(pane->exampleText(), "IMG_0101-3.jpg");
  BRImportVolumeGridView* grid = dialog.gridView();
  BRImportVolumeModelAdaptor* adaptor = grid->controller()->importAdaptor();
  QVExploreKey first;
  for (const QVExploreKey& key : adaptor->itemKeys())
    if (adaptor->itemName(key) == "IMG_0101.jpg") first = key;
  grid->controller()->editHandler()->selectCheckmark({first}, false);
  EXPECT_EQ(pane->exampleText(), "IMG_0102-2.jpg");
  // An import with the switch on and no template does not start.
  pane->renameWidget()->templateEdit()->setText(QString());
  BRImportParams* params = nullptr;
  EXPECT_FALSE(dialog.makeParamsForJob(params));
  if (params) params->Release();
  EXPECT_TRUE(fBoxes.contains("Name Field is Empty: The file name field is empty."));
}
