// The preset import: preset and resize preset files go into the categories chosen for each (the
// category a file names is not used), an old effects preset is converted into the chosen one, a
// style, a damaged file and an old effects preset without layers are
// not imported and the summary names them; a cancelled choice drops that group only; no file
// chosen runs nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include "HMConstants.h"
#include "HMImportPresetCmd.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetFile.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"

namespace {

class PresetImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fTop.isValid());
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation = QVQtPath(fTop.filePath(QStringLiteral("NDService")));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    fLooks = addCategory(QStringLiteral("Looks"));
    fSizes = addCategory(QStringLiteral("Sizes"));
    HMImportPresetCmd::Choosers choosers;
    choosers.category = [this](bool resize, QString& uuid, QString& name) {
      fAsked << (resize ? QStringLiteral("resize") : QStringLiteral("presets"));
      if (resize ? !fResizeAnswer : !fPresetAnswer) return false;
      uuid = resize ? fSizes : fLooks;
      name = resize ? QStringLiteral("Sizes") : QStringLiteral("Looks");
      return true;
    };
    choosers.summary = [this](const QString& title, const QString& text) { fSummary = title + QLatin1Char('|') + text; };
    HMImportPresetCmd::setChoosersForTesting(choosers);
    // In place of the resize module's reading of its settings (its own tests use the real one).
    HMImportPresetCmd::setResizeSettingsCheck([](const QByteArray& data) { return data.endsWith(" settings"); });
  }
  // A resize preset file as the resize module exports them.
  QString resizeFile(const QString& file, const QString& name) {
    return presetFile(file, name, QVNDPresetWrapper::kUsageFilterPreset, {HMConstants::kQVKTZPluginIDResize});
  }
  void TearDown() override {
    HMImportPresetCmd::setResizeSettingsCheck({});
    HMImportPresetCmd::setChoosersForTesting({});
    QVNDService::sharedInstance()->resetForTesting();
  }
  QString addCategory(const QString& name) {
    QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
    made->setUsage(QVNDPresetCategory::kUsagePreset);
    made->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    made->setName(name);
    made->setType(QVNDPresetCategory::kTypeUser);
    EXPECT_EQ(QVNDService::sharedInstance()->saveCategory(made.get(), QString()), 0);
    return made->uuid();
  }
  // A preset file of that name and usage, naming a category of its own.
  QString presetFile(const QString& file, const QString& name, int usage, const QStringList& pluginIDs = {}) {
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(name.toUtf8() + " settings", QString()));
    preset->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    preset->setName(name);
    preset->setUsage(usage);
    preset->setPluginIDs(pluginIDs);
    QVRef<QVNDPresetCategory> elsewhere(new QVNDPresetCategory());
    elsewhere->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    elsewhere->setName(QStringLiteral("Elsewhere"));
    elsewhere->setUsage(QVNDPresetCategory::kUsagePreset);
    const QString path = fTop.filePath(file);
    EXPECT_EQ(QVNDPresetFile::write(preset.get(), path, elsewhere.get(), {}), 0);
    return path;
  }
  QString plain(const QString& file, const QByteArray& bytes) {
    QFile out(fTop.filePath(file));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return out.fileName();
  }
  // The names of the presets a category holds, sorted.
  QStringList names(const QString& uuid) {
    QList<QVNDPresetWrapper*> presets;
    QVNDService::sharedInstance()->categoryMembersCopy(uuid, presets);
    QStringList out;
    for (QVNDPresetWrapper* preset : presets) {
      out << preset->name();
      preset->Release();
    }
    out.sort();
    return out;
  }

  QTemporaryDir fTop;
  QString fLooks, fSizes;
  QStringList fAsked;
  QString fSummary;
  bool fPresetAnswer = true;
  bool fResizeAnswer = true;
};

TEST_F(PresetImport, EachKindGoesIntoItsChosenCategoryAndTheSummaryNamesWhatDidNotComeIn) {
  HMImportPresetCmd command({QVQtPath(presetFile("Warm.qvpreset", "Warm", QVNDPresetCategory::kUsagePreset)),
                             QVQtPath(resizeFile("Web.QVR", "Web 1600")),
                             QVQtPath(presetFile("Pane.qvpreset", "Pane style", 3)),
                             QVQtPath(plain("broken.qvpreset", "{ not json")),
                             QVQtPath(plain("Old.QVEFFECTS", "legacy")),
                             QVQtPath(plain("Sepia.QVEffects",
                                            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>layerList</key><array>"
                                            "<dict><key>filterType</key><string>filterDuotone</string></dict>"
                                            "</array></dict></plist>")),
                             QVQtPath(plain("photo.jpg", "not a preset"))});
  command.redo();
  EXPECT_EQ(fAsked, (QStringList{"presets", "resize"}));
  EXPECT_EQ(names(fLooks), (QStringList{"Sepia", "Warm"}));
  EXPECT_EQ(names(fSizes), QStringList{"Web 1600"});
  EXPECT_EQ(command.importedCount(), 3);
  EXPECT_EQ(fSummary, QStringLiteral("Preset Import|Imported 3 presets with 3 errors.\n\n"
                                     "Pane.qvpreset: a style, not a preset\n"
                                     "broken.qvpreset: not a preset file this version reads\n"
                                     "Old.QVEFFECTS: no layer list"));
  // No category named in a file was made.
  QVNDPresetCategory* elsewhere = nullptr;
  QVNDService::sharedInstance()->getCategoryByNameCopy(QString(), QStringLiteral("Elsewhere"), QVNDPresetCategory::kUsagePreset, elsewhere);
  EXPECT_EQ(elsewhere, nullptr);
  if (elsewhere) elsewhere->Release();
}

TEST_F(PresetImport, ACancelledChoiceDropsThatGroupAndNoChosenFileRunsNothing) {
  fPresetAnswer = false;
  HMImportPresetCmd command({QVQtPath(presetFile("Warm.qvpreset", "Warm", QVNDPresetCategory::kUsagePreset)),
                             QVQtPath(resizeFile("Web.qvr", "Web 1600"))});
  command.redo();
  EXPECT_TRUE(names(fLooks).isEmpty());
  EXPECT_EQ(names(fSizes), QStringList{"Web 1600"});
  EXPECT_EQ(fSummary, QStringLiteral("Preset Import|Imported 1 presets."));

  // Asked for files, none chosen: no question, no summary.
  fAsked.clear();
  fSummary.clear();
  QString offered;
  HMImportPresetCmd::Choosers choosers;
  choosers.files = [&offered](const QString& filter) {
    offered = filter;
    return QStringList();
  };
  choosers.summary = [this](const QString& title, const QString&) { fSummary = title; };
  HMImportPresetCmd::setChoosersForTesting(choosers);
  HMImportPresetCmd asking;
  asking.setImportMode(0);
  asking.redo();
  EXPECT_EQ(offered, QStringLiteral("Zelk Lumora Preset (*.qvpreset);;Legacy Effects (*.QVEffects)"));
  EXPECT_TRUE(fSummary.isEmpty());
  EXPECT_EQ(asking.importedCount(), 0);
}

}  // namespace
