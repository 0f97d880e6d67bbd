// The watermark styles: an export's watermarks kept as named styles of the preset service, with
// the style combo box and its save, rename and delete.
#pragma once

#include <QString>

#include <string>
#include <vector>

class HMExportWatermarkParams;
class QComboBox;
class QVNDPresetCategory;
class QWidget;

class HMWatermarkStylesMgr {
 public:
  static const char* const kStyleCategoryGuid;
  static const char* const kStyleCategoryName;
  static const char* const kStylePluginID;
  static const char* const kContext;
  // The commands under the styles in a combo box (set by initializeStrings).
  static QString kUpdatePresetText;
  static QString kRenamePresetText;
  static QString kSaveNewPresetText;
  static QString kDeletePresetText;

  // The category (one reference), made on first use: 0; the service's code.
  static int getStyleCategory(QVNDPresetCategory*& outCategory);
  // Every style as settings (one reference each, their style id and name set) in the service's
  // order: 0; 1026 for a style without data, 1001 for data that is no JSON (those read stay).
  static int getStyles(std::vector<HMExportWatermarkParams*>& outStyles);
  // One style (one reference; null when there is none): 0; 1005 for an empty id; 1026; 1001.
  static int getStyle(const std::string& guid, HMExportWatermarkParams*& outStyle);
  static bool presetNameExists(const QString& name);
  // The styles (checkable, their ids as item data), a separator and the four commands (all but
  // Save New disabled without styles): 0; the listing's code (the box left as it was).
  static int populateComboBox(QComboBox* box);
  // Saves the settings as the style of their id (a new id when none, set on them) and name: 0;
  // 1005 for no settings or no name; the service's code.
  static int saveStyle(HMExportWatermarkParams* settings);
  // Name dialogs (a name no style has; the present name counts as taken), then saveStyle.
  static int saveWithDialog(HMExportWatermarkParams* settings, bool& saved, QWidget* parent);
  static int renameStyle(HMExportWatermarkParams* settings, bool& changed, QWidget* parent);
  // Asks which style goes and deletes it (guid the one chosen, empty on Cancel).
  static int deleteStyleWithDialog(std::string& guid, bool& deleted, QWidget* parent);
  static int deleteStyle(const std::string& guid);
  static void initializeStrings();
};
