// The preferences dialog: its form, fitted to the edition, filled once from the settings when
// it opens, and written back by OK after the refusable entries have been checked.
#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "HMEmitterTypes.h"
#include "QVCoreGraphicsDeviceID.h"
#include "QVQtPath.h"

class QButtonGroup;
class QComboBox;
class QEvent;
class QMouseEvent;
class HMSettings;
class Ui_HMPreferencesDialog;

// The entries of the file-format list and the image format types they stand for.
using HMPreferenceDlgDocFormat = int;
using HMPreferenceDlgImageFormat = int;  // a QVImageFormatType
using HMFontSizeOption = int;

class HMPreferencesDialog : public QDialog {
  Q_OBJECT

 public:
  struct AccentColor {
    QString name;
    QColor color;
  };

  explicit HMPreferencesDialog(QWidget* parent = nullptr);
  ~HMPreferencesDialog() override;

  // The form (tests and the screenshot tool reach the controls by object name too).
  Ui_HMPreferencesDialog* ui() const { return mUi; }

  void removeTab(QWidget* page);
  void removeDevivIzuvaraTab();
  void selectDevivIzuvaraTab();
  void selectAutoMarkTab();

  static int getIndexForHMSettingsLocale(QLocale::Language language);
  void initFileFormatMap();
  int fileFormatMapSize() const { return int(mFileFormatMap.size()); }
  HMPreferenceDlgDocFormat formatToIndex(HMPreferenceDlgImageFormat format) const;
  HMPreferenceDlgImageFormat indexToFormat(HMPreferenceDlgDocFormat index) const;
  static int popupCurrentItemIntValue(QComboBox* popup);
  static void setPopupCurrentIndexFromItemValue(QComboBox* popup, int value);
  QString getDefaultMemoryCacheLocation() const;

  // Appearance lists.
  int indexForColor(const QColor& color) const;
  static int indexToScrollingOptions(int position);
  static int scrollingOptionsToIndex(HMScrollingControlsOption option);
  static QString scrollingOptionsToString(HMScrollingControlsOption option);
  static int indexToFontSizeOptions(int position);
  static int fontSizeOptionsToIndex(HMFontSizeOption option);
  static QString fontSizeOptionsToString(HMFontSizeOption option);
  const std::vector<AccentColor>& accentColors() const { return mAccentColors; }
  QButtonGroup* accentButtonGroup() const { return mAccentButtonGroup; }
  QLocale::Language chosenLanguage() const { return mLanguage; }
  QColor chosenPreviewColor() const { return mPreviewColor; }
  const std::vector<QVCoreGraphicsDeviceID>& aiDevices() const { return mAIDevices; }
  // Whether the sync and Keyword AI pages were filled from the settings (only those are
  // written back by OK).
  bool devivIzuvaraPageFilled() const { return mDevivIzuvaraFilled; }
  bool keywordAIPageFilled() const { return mKeywordAIFilled; }

  // Test seams: the free bytes of the volume holding a path (0 or an error code), and the run
  // that stands for exec() in doPreferences.
  using FreeBytesQuery = std::function<int(const QString& path, uint64_t& outBytes)>;
  static void setFreeBytesQueryForTesting(FreeBytesQuery query);
  using ExecHook = std::function<int(HMPreferencesDialog& dialog)>;
  static void setExecHookForTesting(ExecHook hook);
  // exec(), or the test's run while one is set.
  int run();

  void accept() override;

 public slots:
  void onCurrentTabChanged(int index);
  void onLanguageIndexChanged(int index);
  void onAccentColorChanged();
  void onPreviewBackgroundColorActivated(int index);
  void onChooseMemoryCacheLocation();
  void onResetMemoryCacheLocation();
  void onChooseDefaultBrowseLocation();
  void onResetDefaultBrowseLocation();
  void chooseThirdPartySecondaryPluginFolderPath();
  void onChooseBrowseCacheLocation();
  void onResetBrowseCacheLocation();
  void onClearBrowseCache();
  void onClearMigrationCache();
  void onScanFoldersWithKeywordAI(bool on);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void setupSupportedUI();
  void initializeControls();
  void initializeLanguageList();
  void initializeAccentColorList();
  void initializeAccentColorControls();
  void initializeAppearanceLists();
  void initializeDocEditOptions();
  void initializeControlsPlugins();
  void initializeControlsFileOptions();
  void initializeControlsAIInference();
  void initializeControlsGPU();
  void initializeMemoryCacheControls();
  void initializeDefaultBrowseLocation();
  void initializeBrowseCacheControls(HMSettings* settings);
  void setupKeywordAI();
  // The refusable checks of OK, run before anything is written; false shows the box.
  bool validateResolution(int& outResolution);
  void initializeControlsDevivIzuvara();
  void setupDevivIzuvaraControls(bool showReset);
 public:
  // True when the computer name may be kept or the service took it; false (box shown, the sync
  // page selected) when it was refused.
  bool validateDevivIzuvaraMachineName();
 private:
  void acceptSettingsAIInference();
  void acceptMemoryCacheLocation();
  void acceptKeywordAI();
  void acceptGPU();
  void acceptPluginsAndFiles();
  void warn(const QString& text);
  static int freeBytes(const QString& path, uint64_t& outBytes);

  Ui_HMPreferencesDialog* mUi;
  QColor mPreviewColor;
  QMap<HMPreferenceDlgDocFormat, HMPreferenceDlgImageFormat> mFileFormatMap;
  QColor mCustomPreviewColor;
  QList<QColor> mPreviewColors;
  QButtonGroup* mAccentButtonGroup = nullptr;
  QLocale::Language mLanguage = QLocale::AnyLanguage;
  std::vector<AccentColor> mAccentColors;
  std::map<QString, QString> mCustomAccentColorNames;
  QVQtPath mSecondaryPluginFolderPath;
  std::vector<QVCoreGraphicsDeviceID> mAIDevices;
  bool mDevivIzuvaraFilled = false;
  bool mKeywordAIFilled = false;
};
