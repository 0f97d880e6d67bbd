// The crop and document-size presets: the factory list and the user's custom list, kept in
// "<config home>/tesquali.com/CropPresets.json" (version 1, 0600), and the names of their units.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "KTZCropPresetIndex.h"
#include "KTZCropToolData.h"
#include "QVCoreStackCropPresetInfo.h"

class QMenu;

class KTZCropPresets {
 public:
  // The process-wide presets; the custom list is read from its file on first use.
  static KTZCropPresets* getInstance();

  KTZCropPresets() = default;
  virtual ~KTZCropPresets();
  KTZCropPresets(const KTZCropPresets&) = delete;
  KTZCropPresets& operator=(const KTZCropPresets&) = delete;

  // New copies of the custom presets in their order, the custom aspect ratios included only
  // with the flag; the caller frees them (dispose).
  QList<KTZCropToolData*> GetCustomPresetListCopy(bool includeRatios) const;
  // New copies of the factory presets ("Freeform" first).
  QList<KTZCropToolData*> GetFactoryPresetListCopy() const;
  // Replaces the custom list with copies of the records (the caller keeps its own) and writes
  // the file; 0 or the write's failure code (the list in memory is replaced either way).
  virtual int setCustomPresetList(const QList<KTZCropToolData*>& presets);
  // Frees records handed out by the copies above.
  static void dispose(const QList<KTZCropToolData*>& presets);

  // The crop bar's preset menu, filled afresh: "Freeform" and "Original Ratio"; the factory
  // ratios; the factory sizes; the user's custom sizes and ratios; "Custom" (the size last typed);
  // "Manage Custom Sizes...", which opens their dialog. Groups are parted by separators; each
  // preset's entry is checkable (the bar checks the crop's). Each entry's data is menuData of its
  // category and place in it.
  void fillCropMenuEdit(QMenu* menu) const;
  // The same for the document size: "Freeform", the factory sizes, the user's custom sizes (not
  // their ratios), "Manage Custom Sizes...".
  void fillCropMenuResize(QMenu* menu) const;
  // A menu entry's data: the category and the place in it as text.
  static QVariant menuData(const QString& category, int index);
  // A new copy of the preset of a menu entry (dispose frees it); null for "Custom", the dialog's
  // entry, or a place in no category. "Original Ratio" is a ratio of no values (the photo's own).
  KTZCropToolData* getPresetCopy(const QString& category, int index) const;
  // The menu entry of the preset a crop was stored with (its swapped flag the stored one): the
  // stored place when the preset there has the stored name, mode and values, else the first of its
  // category that has them; "Freeform", "Original Ratio" and "Custom" by category and place. False
  // for no preset, the dialog's entry, or a preset no longer in the list (changed or removed).
  bool matchingPresetIndex(const QVCoreStackCropPresetInfo& info, KTZCropPresetIndex& outIndex) const;
  // The name the dialog's entry shows.
  static QString manageCustomSizesText();

  // The translated name of a unit code; empty for a code of no unit.
  static QString GetDimensionUnitName(int units);
  // Every unit's name in code order.
  static void GetDimensionUnitNames(QStringList& names);
  static QList<int> dimensionUnitCodes();

  // Reads the custom list again from the file: a missing file is an empty list; a damaged one
  // (unreadable, over 1 MiB or 1000 presets, another version) is logged and read as empty, and
  // is replaced at the next setCustomPresetList. Records that are not presets are skipped.
  void load();
  // The file.
  static QString presetsPath();

 private:
  int Save() const;
  void fillMenu(QMenu* menu, bool documentSize) const;

  QList<KTZCropToolData*> fCustom;
  bool fLoaded = false;
};
