// A category of the preset service: the styles of one kind of filter pane (usage 3), with its
// name, uuid, whether menus show it, the modules it belongs to and the uuid of its default style;
// its kind, whether it is hidden and its place among its siblings are kept with it.
#pragma once

#include <QString>
#include <QStringList>

#include "CBaseCore.h"

class QVNDPresetCategory : public CBaseCore {
 public:
  QVNDPresetCategory() = default;
  // The usage of the categories of the user's presets (as the preset trees list them).
  static constexpr int kUsagePreset = 2;
  // The kind of a category the user made (0: one of the program's).
  static constexpr int kTypeUser = 1;
  // The name a top-level category may not take: the favourites' own.
  static constexpr const char* kFavoritesCategoryName = "Favorites";

  // A new category with every field of this one (one reference for the caller).
  QVNDPresetCategory* copy() const {
    auto* made = new QVNDPresetCategory();
    made->fUsage = fUsage;
    made->fUuid = fUuid;
    made->fName = fName;
    made->fVisibleToUser = fVisibleToUser;
    made->fPluginIDs = fPluginIDs;
    made->fDefaultStyleUuid = fDefaultStyleUuid;
    made->fParentUuid = fParentUuid;
    made->fType = fType;
    made->fHidden = fHidden;
    made->fPosition = fPosition;
    return made;
  }

  void setUsage(int usage) { fUsage = usage; }
  int usage() const { return fUsage; }
  void setUuid(const QString& uuid) { fUuid = uuid; }
  const QString& uuid() const { return fUuid; }
  void setName(const QString& name) { fName = name; }
  const QString& name() const { return fName; }
  void setVisibleToUser(bool visible) { fVisibleToUser = visible; }
  bool visibleToUser() const { return fVisibleToUser; }
  void setPluginIDs(const QStringList& ids) { fPluginIDs = ids; }
  const QStringList& pluginIDs() const { return fPluginIDs; }
  // The factory style menus list first (empty: none).
  void setDefaultStyleUuid(const QString& uuid) { fDefaultStyleUuid = uuid; }
  const QString& defaultStyleUuid() const { return fDefaultStyleUuid; }
  // The category it lies in (empty: a top-level category).
  void setParentUuid(const QString& uuid) { fParentUuid = uuid; }
  const QString& parentUuid() const { return fParentUuid; }
  // The preset type it holds (0: styles of a pane).
  void setType(int type) { fType = type; }
  int type() const { return fType; }
  // Hidden categories are kept but listed nowhere.
  void setHidden(bool hidden) { fHidden = hidden; }
  bool hidden() const { return fHidden; }
  // Its place among the categories of its parent.
  void setPosition(int position) { fPosition = position; }
  int position() const { return fPosition; }

 private:
  ~QVNDPresetCategory() override = default;

  int fUsage = 0;
  QString fUuid;
  QString fName;
  bool fVisibleToUser = true;
  QStringList fPluginIDs;
  QString fDefaultStyleUuid;
  QString fParentUuid;
  int fType = 0;
  bool fHidden = false;
  int fPosition = 0;
};
