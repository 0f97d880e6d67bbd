// The preferences dialog's frame and edition rules: the pages of the running edition in order,
// the rows an edition does not offer gone without gaps, the page change that attaches only the
// shown page's content, and the small tables (languages, file formats, appearance lists).
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

#include <set>

#include "HMAutoMarkRulesPane.h"
#include "PreferencesDialogTestSupport.h"
#include "QVCoreGraphicsEngine.h"
#include "QVCoreStatics.h"
#include "QVDevivIzuvara.h"
#include "QVProductNames.h"
#include "QVTheme.h"
#include "ui_HMPreferencesDialog.h"

namespace {

using namespace prefstest;

QStringList TabTexts(HMPreferencesDialog& dialog) {
  QStringList texts;
  QTabWidget* tabs = dialog.ui()->tabWidget;
  for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
  return texts;
}

bool InLayout(QLayout* layout, QWidget* widget) { return layout->indexOf(widget) >= 0; }

// What the running edition offers, page by page and row by row (one CTest per product id runs
// these under that edition's descriptor).
TEST(EditionPages, TabsAndRowsOfTheEdition) {
  Configure();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  HMPreferencesDialog dialog;
  Ui_HMPreferencesDialog& ui = *dialog.ui();
  QStringList expected{"General"};
  if (config->supportsPreferencesFilesTab()) expected << "Files";
  if (config->supportsPreferencesPluginsTab()) expected << "Plug-ins";
  expected << "System";
  // The sync engine is not enabled on this platform, so its page is never offered.
  if (config->supportsFindSimilar()) expected << "Auto Mark";
  if (config->supportsBrowse()) expected << "Keyword AI";
  if (config->supportsGPUConfig()) expected << "GPU";
  EXPECT_EQ(TabTexts(dialog), expected) << config->productName().toStdString();

  // Rows that the edition lacks leave the General page's form layout (no empty rows).
  const struct {
    QWidget* widget;
    bool offered;
  } rows[] = {
      {ui.mCheckboxLegacyBrowseTab, config->supportsBrowse()},
      {ui.defaultBrowseLocationGroupBoxWidget, config->supportsBrowse()},
      {ui.mShowFolderPreviews, config->supportsBrowse()},
      {ui.comboBox_editSingleFileIn, config->supportsOpenInEdit()},
      {ui.comboBox_doubleClickBehavior, config->supportsOpenInEdit()},
      {ui.mPortraitDefaultComboBox, config->supportsPortrait()},
      {ui.mDenoiseAIDefaultComboBox, config->supportsDenoise()},
  };
  for (const auto& row : rows) {
    int index = -1;
    QFormLayout::ItemRole role;
    ui.generalWidgetLayout->getWidgetPosition(row.widget, &index, &role);
    EXPECT_EQ(index >= 0, row.offered) << row.widget->objectName().toStdString();
    if (!row.offered) EXPECT_TRUE(row.widget->isHidden()) << row.widget->objectName().toStdString();
  }
  for (int r = 0; r < ui.generalWidgetLayout->rowCount(); ++r) {
    QLayoutItem* field = ui.generalWidgetLayout->itemAt(r, QFormLayout::FieldRole);
    QLayoutItem* spanning = ui.generalWidgetLayout->itemAt(r, QFormLayout::SpanningRole);
    EXPECT_TRUE(field || spanning) << "empty row " << r;
  }
  const struct {
    QLayout* layout;
    QWidget* group;
    bool offered;
  } groups[] = {
      {ui.filesWidgetLayout, ui.sideCardGroupBox, config->supportsWritingNonDestructiveSidecar()},
      {ui.filesWidgetLayout, ui.mRawPlusJpgGroupBox, config->supportsRawPlusJpeg()},
      {ui.pluginsWidgetLayout, ui.mGroupBoxGeneral, config->mLeaveOpenPreference},
      {ui.pluginsWidgetLayout, ui.groupBoxPhotoshop, config->supportsPhotoshopPlugins()},
      {ui.pluginsWidgetLayout, ui.groupBoxLightroom, config->supportsLightroomPlugins()},
      {ui.pluginsWidgetLayout, ui.mGroupBoxApplePhotos, false},  // no photo-library helper on Linux
      {ui.pluginsWidgetLayout, ui.mGroupBoxThirdPartyPlugins, config->supportsThirdPartyPlugins()},
      {ui.systemWidgetLayout, ui.groupBoxLrMigration, config->supportsLightroomMigration()},
      {ui.systemWidgetLayout, ui.mBrowseFastCacheBox, config->supportsBrowseCache()},
  };
  for (const auto& group : groups)
    EXPECT_EQ(InLayout(group.layout, group.group), group.offered) << group.group->objectName().toStdString();
  EXPECT_EQ(ui.whatToEditGroupBox->isHidden(), !config->pellora());
  if (!config->pellora()) EXPECT_EQ(ui.fileFormatFilesComboBox->count(), 0);
}

// With the graphics preferences switched on, the GPU page comes last and shows the engines.
TEST(EditionPages, GraphicsPageWhenSwitchedOn) {
  Configure();
  QVCoreContext::sShowGpuPreferences = true;
  QVCoreGraphicsEngine::setExportGraphicsEngine(QVCoreGraphicsEngine::OpenGLSpirv);
  {
    HMPreferencesDialog dialog;
    EXPECT_EQ(TabTexts(dialog).last(), "GPU");
    EXPECT_EQ(dialog.ui()->mExportComboGPU->currentText(), "OpenGL Spirv");
    EXPECT_EQ(dialog.ui()->mQuickExportComboGPU->currentText(), "OpenGL");
    dialog.ui()->mQuickExportComboGPU->setCurrentIndex(0);
    dialog.accept();
  }
  EXPECT_EQ(QVCoreGraphicsEngine::quickExportGraphicsEngine(), QVCoreGraphicsEngine::Vulkan);
  QVCoreContext::sShowGpuPreferences = false;
}

// Only the shown page's content widget is in its page layout; the page is found by widget, so
// removed pages do not shift the rule.
TEST(EditionPages, PageChangeAttachesTheShownContentOnly) {
  Configure();
  HMPreferencesDialog dialog;
  Ui_HMPreferencesDialog& ui = *dialog.ui();
  const struct {
    QWidget* page;
    QLayout* layout;
    QWidget* content;
  } pages[] = {
      {ui.generalTab, ui.generalTabLayout, ui.generalWidget},
      {ui.filesTab, ui.filesTabLayout, ui.filesWidget},
      {ui.pluginsTab, ui.pluginsTabLayout, ui.pluginsWidget},
      {ui.systemTab, ui.systemTabLayout, ui.systemWidget},
      {ui.devivIzuvaraTab, ui.devivIzuvaraTabLayout, ui.devivIzuvaraWidget},
      {ui.autoMarkTab, ui.autoMarkTabLayout, ui.autoMarkWidget},
  };
  auto attached = [&] {
    QStringList names;
    for (const auto& page : pages)
      if (InLayout(page.layout, page.content)) names << page.content->objectName();
    return names;
  };
  EXPECT_EQ(attached(), QStringList{"generalWidget"});
  for (int index = 0; index < ui.tabWidget->count(); ++index) {
    ui.tabWidget->setCurrentIndex(index);
    QWidget* shown = ui.tabWidget->widget(index);
    QStringList expected;
    for (const auto& page : pages)
      if (page.page == shown) expected << page.content->objectName();
    EXPECT_EQ(attached(), expected) << ui.tabWidget->tabText(index).toStdString();
  }
  dialog.onCurrentTabChanged(-1);
  EXPECT_TRUE(attached().isEmpty());
}

TEST(PreferencesTables, LanguagesAndFileFormats) {
  const struct {
    QLocale::Language language;
    int entry;
  } languages[] = {{QLocale::English, 2},  {QLocale::German, 3},   {QLocale::Spanish, 4},   {QLocale::French, 5},
                   {QLocale::Italian, 6},  {QLocale::Dutch, 7},    {QLocale::Portuguese, 8}, {QLocale::Japanese, 9},
                   {QLocale::Korean, 10},  {QLocale::Russian, 11}, {QLocale::Chinese, 12},  {QLocale::Polish, 0},
                   {QLocale::AnyLanguage, 0}};
  for (const auto& row : languages)
    EXPECT_EQ(HMPreferencesDialog::getIndexForHMSettingsLocale(row.language), row.entry) << row.language;

  Configure();
  HMPreferencesDialog dialog;
  dialog.initFileFormatMap();
  dialog.initFileFormatMap();
  EXPECT_EQ(dialog.fileFormatMapSize(), 3);
  const struct {
    int entry;
    int format;
  } formats[] = {{0, 4}, {1, 3}, {2, 2}};
  for (const auto& row : formats) {
    EXPECT_EQ(dialog.indexToFormat(row.entry), row.format);
    EXPECT_EQ(dialog.formatToIndex(row.format), row.entry);
  }
  EXPECT_EQ(dialog.indexToFormat(7), 4);  // an entry not in the map: PSD
  EXPECT_EQ(dialog.formatToIndex(9), 0);  // a format not in the map: entry 0

  // The language list: "Auto", a separator, then the languages.
  QComboBox* list = dialog.ui()->mLanguageComboBox;
  ASSERT_EQ(list->count(), 13);
  EXPECT_EQ(list->itemText(0), "Auto");
  EXPECT_EQ(list->itemText(3), "German");
  EXPECT_EQ(list->itemText(12), "Chinese");
  // The separator changes no choice but shows the relaunch note.
  dialog.ui()->mAccentColorHelpLabel->hide();
  const QLocale::Language before = dialog.chosenLanguage();
  list->setCurrentIndex(1);
  EXPECT_EQ(dialog.chosenLanguage(), before);
  EXPECT_FALSE(dialog.ui()->mAccentColorHelpLabel->isHidden());
  list->setCurrentIndex(3);
  EXPECT_EQ(dialog.chosenLanguage(), QLocale::German);
}

TEST(PreferencesTables, ScrollingAndFontSizeMaps) {
  Configure();
  const bool browseOnly = HMHostConfig::sharedInstance()->isProduct(kQVProductBrowse);
  const int positions[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, browseOnly ? -1 : 3}, {4, -1}, {-1, -1}};
  for (const auto& row : positions) EXPECT_EQ(HMPreferencesDialog::indexToScrollingOptions(row[0]), row[1]) << row[0];
  EXPECT_EQ(HMPreferencesDialog::scrollingOptionsToString(kHMScrollingPreviewPan), "Preview Pan");
  EXPECT_TRUE(HMPreferencesDialog::scrollingOptionsToString(HMScrollingControlsOption(7)).isEmpty());
  const int fonts[][2] = {{0, 0}, {1, 2}, {2, 4}, {3, -1}, {-1, -1}};
  for (const auto& row : fonts) EXPECT_EQ(HMPreferencesDialog::indexToFontSizeOptions(row[0]), row[1]) << row[0];
  const int fontIndexes[][2] = {{0, 0}, {2, 1}, {4, 2}, {1, -1}, {3, -1}, {5, -1}, {-2, -1}};
  for (const auto& row : fontIndexes) EXPECT_EQ(HMPreferencesDialog::fontSizeOptionsToIndex(row[0]), row[1]) << row[0];
  EXPECT_EQ(HMPreferencesDialog::fontSizeOptionsToString(4), "Large");
  EXPECT_TRUE(HMPreferencesDialog::fontSizeOptionsToString(3).isEmpty());
}

// Seventeen accent buttons: the named sixteen in two rows of eight, the custom one beside them;
// a stored colour that no named one has shows the custom row with its special name.
TEST(PreferencesAppearance, AccentButtons) {
  Configure();
  const struct {
    QColor stored;
    bool customShown;
    const char* customText;
    int checked;
  } cases[] = {
      {QVTheme::color(QVTheme::ACCENT_GREEN_COLOR), false, nullptr, 3},
      {QVTheme::color(QVTheme::ACCENT_LIGHT_SILVER_COLOR), false, nullptr, 15},
      {QColor("#ea3a88"), true, "Quarnet Pink", 16},
      {QColor("#7f83ff"), true, "Electric Indigo", 16},
      {QColor("#123456"), true, "Custom", 16},
  };
  std::set<QString> names;
  for (int role = QVTheme::ACCENT_ORANGE_COLOR; role <= QVTheme::ACCENT_LIGHT_SILVER_COLOR; ++role)
    names.insert(QVTheme::toString(QVTheme::ColorRole(role)));
  EXPECT_EQ(names.size(), 16u);
  EXPECT_EQ(names.count("#ea3a88"), 0u);
  EXPECT_EQ(names.count("#7f83ff"), 0u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.name().toStdString());
    HMSettings::sharedInstance()->setAccentColor(c.stored);
    HMPreferencesDialog dialog;
    Ui_HMPreferencesDialog& ui = *dialog.ui();
    QButtonGroup* group = dialog.accentButtonGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->buttons().size(), 17);
    for (int id = 0; id < 16; ++id) {
      int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
      const int index = ui.colorContainerLayout->indexOf(group->button(id));
      ASSERT_GE(index, 0) << id;
      ui.colorContainerLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
      EXPECT_EQ(row, id / 8) << id;
      EXPECT_EQ(column, id % 8) << id;
    }
    EXPECT_EQ(group->checkedId(), c.checked);
    EXPECT_EQ(!ui.mCustomColorContainer->isHidden(), c.customShown);
    if (c.customText) {
      auto* label = ui.mCustomColorContainer->findChild<QLabel*>("mCustomAccentColorLabel");
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), c.customText);
    }
    // The relaunch note: hidden for the stored colour, shown for another.
    EXPECT_TRUE(ui.mAccentColorHelpLabel->isHidden());
    group->button(c.checked == 0 ? 1 : 0)->click();
    EXPECT_FALSE(ui.mAccentColorHelpLabel->isHidden());
    group->button(c.checked)->click();
    EXPECT_TRUE(ui.mAccentColorHelpLabel->isHidden());
  }
}

}  // namespace
