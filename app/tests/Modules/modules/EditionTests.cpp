// Per edition (run once per edition by the modules_edition_<id> tests, and for the default
// edition within the binary): which module records, buttons and personality keys the start
// leaves, and the behaviours that belong to one edition.
#include <QAbstractButton>
#include <QSizePolicy>

#include "BLHDRMgr.h"
#include "HMSaveInfo.h"
#include "HMSettings.h"
#include "ModuleTable.h"
#include "ModulesTestSupport.h"
#include "QVProduct.h"
#include "ZarvoNestedToolButton.h"

namespace moduletest {
namespace {

struct EditionRow {
  int id;
  const char* records;
  const char* toolBar;
  const char* nestedDefault;
  const char* nestedIcon;
  const char* well;
  const char* personalityKeys;
};

constexpr const char* kEditKeys = "develop,effects,local,portrait,sky";
const EditionRow kEditions[] = {
    {1, "browse,edit,resize,watermark", "browse,Edit", "develop", "ModuleEdit", "resize at 0",
     "browse,develop,effects,local,portrait,resize,sky"},
    {9, "browse,edit,resize,watermark", "browse", "-", "-", "-", "browse"},
    {2, "edit,resize,watermark", "-", "-", "-", "-", "-"},
    {3, "edit,resize,lightbrowser,watermark", "Edit", "effects", "ModuleEffects", "-", kEditKeys},
    {4, "edit,resize,lightbrowser,watermark", "Edit", "develop", "ModuleEdit", "-", kEditKeys},
    {19, "edit,resize,lightbrowser,watermark", "Edit", "develop", "ModuleEdit", "-", kEditKeys},
    {18, "edit,resize,lightbrowser,watermark", "-", "-", "-", "-", "-"},
    {16, "edit,resize,lightbrowser,hdr,watermark", "Edit", "develop", "ModuleEdit", "-", kEditKeys},
    {20, "resize,lightbrowser,watermark", "-", "-", "-", "resize at 0", "resize"},
};

const EditionRow* RowFor(int id) {
  for (const EditionRow& row : kEditions)
    if (row.id == id) return &row;
  return nullptr;
}

int RunningEdition() { return int(QVProductGetID(HMHostConfig::sharedInstance()->mProduct)); }

class EditionTest : public ModulesTest {};

TEST_F(EditionTest, StartLeavesTheEditionsRecordsButtonsAndKeys) {
  Start();
  const EditionView view = DescribeEdition(*manager, toolBar, host);
  const EditionRow* row = RowFor(view.productID);
  ASSERT_NE(row, nullptr) << "edition " << view.productID << " has no row";
  EXPECT_EQ(view.records.join(','), QLatin1String(row->records));
  EXPECT_EQ(view.toolBar.isEmpty() ? QStringLiteral("-") : view.toolBar.join(','), QLatin1String(row->toolBar));
  EXPECT_EQ(view.nestedDefault, QLatin1String(row->nestedDefault));
  EXPECT_EQ(view.nestedIcon, QLatin1String(row->nestedIcon));
  EXPECT_EQ(view.well, QLatin1String(row->well));
  EXPECT_EQ(view.personalityKeys.isEmpty() ? QStringLiteral("-") : view.personalityKeys.join(','),
            QLatin1String(row->personalityKeys));

  // Each kind the edition has not created is said once in the log; the nested button, when
  // there is one, is the "Edit" button of the tool bar.
  if (ZarvoNestedToolButton* edit = manager->editButton()) {
    EXPECT_EQ(edit->text(), QStringLiteral("Edit"));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Edit Photo"));
    EXPECT_EQ(edit->minimumHeight(), 48);
    EXPECT_EQ(edit->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(toolBar.minimumHeight(), toolBar.count() * 48);
    // The personality buttons moved into its pop-up, in their order values.
    QStringList nested;
    for (ZarvoToolButton* button : edit->toolButtons()) nested.append(button->text());
    EXPECT_EQ(nested.join(','), QStringLiteral("Develop,Effects,Portrait,Local,Sky"));
  }
  // Every module was started once, with the host.
  EXPECT_EQ(journal().count(QStringLiteral("startup")), view.records.size());
  for (int kind = 0; kind < HMBuiltInModules::kKindCount; ++kind) {
    PlaceholderModule& module = modules.module(HMBuiltInModules::Kind(kind));
    EXPECT_EQ(module.host, manager->pluginForID(module.id()) ? &host : nullptr) << module.id().toStdString();
  }
}

// The single-module editions of effects, portrait, noise reduction and sky show the save and
// close buttons for a module with personalities; the others leave them to the module.
TEST_F(EditionTest, SaveAndCloseForModulesWithPersonalities) {
  Start();
  if (!manager->pluginForID(kEdit)) {
    EXPECT_TRUE(HMHostConfig::sharedInstance()->resizeStandalone());  // the one edition without it
    return;
  }
  Activate(kEdit);
  const int edition = RunningEdition();
  const bool shown = edition == 3 || edition == 4 || edition == 18 || edition == 19;
  EXPECT_EQ(manager->curPlugin()->runInfo().saveAndCloseShown, shown);
  EXPECT_TRUE(host.applyButtonsEnabled);
  // Where the filmstrip is allowed for the edit module.
  EXPECT_EQ(host.filmstripAllowed, edition != 3);
}

// The noise-reduction edition keeps a module whose deactivation was cancelled, and gives its
// apply buttons back; every other edition leaves it with the cancel mode.
TEST_F(EditionTest, CancelledDeactivationKeepsTheModuleOnlyInTheNoiseReductionEdition) {
  Start();
  // The edition's first module other than resize (its start module is not always among the
  // records: layers).
  HMPlugin* first = manager->plugins().first()->isResize() ? manager->plugins().value(1) : manager->plugins().first();
  ASSERT_NE(first, nullptr);
  Activate(first->info().pluginID);
  PlaceholderModule* module = nullptr;
  for (int kind = 0; kind < HMBuiltInModules::kKindCount; ++kind)
    if (modules.module(HMBuiltInModules::Kind(kind)).id() == first->info().pluginID)
      module = &modules.module(HMBuiltInModules::Kind(kind));
  ASSERT_NE(module, nullptr);
  module->deactivateResult = 1007;
  HMPluginSwitchInfo leave(HMConstants::kQVKTZPluginIDResize);
  leave.plugin = manager->pluginForID(HMConstants::kQVKTZPluginIDResize);
  manager->switchToPlugin(leave);
  if (RunningEdition() == 18) {
    EXPECT_EQ(manager->curPluginID(), first->info().pluginID);
    EXPECT_TRUE(host.applyButtonsEnabled);
    EXPECT_EQ(journal().count(QStringLiteral("pluginDeactivated")), 0);
  } else {
    EXPECT_EQ(manager->curPluginID(), HMConstants::kQVKTZPluginIDResize);
    EXPECT_EQ(first->exitMode(), kKTZExitModeCancel);
    EXPECT_EQ(journal().count(QStringLiteral("pluginDeactivated")), 1);
  }
}

// The HDR edition hands a merge back to the host catalogue application at the save path of its
// request, in the format the preference and the source ask for; elsewhere it refuses (1003).
TEST_F(EditionTest, HdrHandBackFollowsEditionHostAndPreference) {
  HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
  conduit->host = HMConduitMgr::kHostLightroom;
  conduit->save = QStringLiteral("/tmp/return/merged");
  struct Case {
    int preference;
    const char* source;
    int format;
  } const cases[] = {
      {1, "/photos/a.TIF", kQVImageFormatTIFF}, {1, "/photos/a.jpg", kQVImageFormatJPEG},
      {1, "/photos/a.jpeg", kQVImageFormatPSD}, {1, "/photos/a.tiff", kQVImageFormatPSD},
      {1, "/photos/a.png", kQVImageFormatPSD},  {2, "/photos/a.jpg", kQVImageFormatTIFF},
      {3, "/photos/a.tif", kQVImageFormatJPEG}, {0, "/photos/a.tif", kQVImageFormatPSD},
      {4, "/photos/a.tif", kQVImageFormatPSD},  {5, "/photos/a.tif", kQVImageFormatPSD},
  };
  const bool hdrEdition = HMHostConfig::sharedInstance()->hdrStandalone();
  for (const Case& c : cases) {
    HMSettings::sharedInstance()->setLightroomFileType(c.preference);
    QVQtPath save;
    QVImageFormatType format = kQVImageFormatUnknown;
    const int result = BLHDRMgr::getHdrStandaloneLrSaveInfo(QVQtPath(QLatin1String(c.source)), save, format);
    if (hdrEdition) {
      EXPECT_EQ(result, 0) << c.source;
      EXPECT_EQ(int(format), c.format) << c.preference << " " << c.source;
      EXPECT_EQ(save.path(), QStringLiteral("/tmp/return/merged"));
    } else {
      EXPECT_EQ(result, 1003) << c.source;
      EXPECT_EQ(format, kQVImageFormatUnknown);
    }
  }
  // Another host: refused in every edition, the format left as it was.
  conduit->host = HMConduitMgr::kHostCaptureOne;
  QVQtPath save;
  QVImageFormatType format = kQVImageFormatPNG;
  EXPECT_EQ(BLHDRMgr::getHdrStandaloneLrSaveInfo(QVQtPath(QStringLiteral("/photos/a.tif")), save, format), 1003);
  EXPECT_EQ(format, kQVImageFormatPNG);
  // An empty or folder source is refused before anything else.
  EXPECT_EQ(BLHDRMgr::getHdrStandaloneLrSaveInfo(QVQtPath(), save, format), 1005);
  EXPECT_EQ(BLHDRMgr::getHdrStandaloneLrSaveInfo(QVQtPath(QStringLiteral("/photos"), true), save, format), 1005);
}

// A save-as asks for its location and is a save-as, except in the HDR edition when a host
// catalogue application (Lightroom or Capture One) handed the photo over.
TEST_F(EditionTest, SaveAsInformationByEditionAndHost) {
  const bool hdrEdition = HMHostConfig::sharedInstance()->hdrStandalone();
  struct Case {
    int host;
    bool quiet;
  } const cases[] = {{HMConduitMgr::kHostNone, false},
                     {HMConduitMgr::kHostLightroom, hdrEdition},
                     {HMConduitMgr::kHostCaptureOne, hdrEdition},
                     {1, false}};
  for (const Case& c : cases) {
    HMConduitMgr::sharedInstance()->host = c.host;
    const HMSaveInfo info = manager->getSaveAsSaveInfo(nullptr, nullptr, true, false);
    EXPECT_EQ(info.askForLocation, !c.quiet) << c.host;
    EXPECT_EQ(info.saveAs, !c.quiet) << c.host;
    EXPECT_TRUE(info.flatten);
    EXPECT_FALSE(info.secondSaveAsOption);
  }
}

}  // namespace
}  // namespace moduletest
