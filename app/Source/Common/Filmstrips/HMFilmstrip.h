// The application filmstrip that modules see (KTZFilmstrip), over the widget set's filmstrip: the
// leader that fills it, its selection and arrow keys, the active module, what the window gives it
// (colour profile, theme, expanded state), its context menu, metadata actions and drag reorder.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

#include "KTZHost.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoFilmstrip.h"

class KTZPluginInterface;
class QMenu;

class HMFilmstrip : public QObject, public KTZFilmstrip {
  Q_OBJECT

 public:
  // The strip is borrowed.
  explicit HMFilmstrip(ZarvoFilmstrip* strip);
  ~HMFilmstrip() override;

  void setCellStyle(const ZarvoBrowserTheme* theme) override;
  const ZarvoBrowserTheme* getCellStyle() const override { return fTheme.get(); }
  void setExpanded(bool expanded) override;
  bool isExpanded() const override;
  void horizontallyCenterSelection() override;
  void setDisplayProfile(const QString& profile) override;
  QString displayProfile() const { return fDisplayProfile; }

  // Hands the leader to the strip's controller.
  void setLeader(IFilmstripLeader* leader) override;
  // Clears the selection, then selects primary (most selected) and the others.
  void clearAndSetBrowserSelection(const QVExploreKey& primary, const QList<QVExploreKey>& others) override;
  QVExploreKey mostSelectedKey() const override;
  void selectionKeys(QVExploreKey& primary, QList<QVExploreKey>& keys) const override;
  // A valid key becomes the only, most selected photo; an invalid one clears the selection.
  void selectPhoto(const QVExploreKey& key) override;
  void handleLeftArrow() override;
  void handleRightArrow() override;
  QList<QVExploreKey> sortedSelectionKeys() const override;
  void selectAll() override;
  void selectNone() override;
  void deselect() override;
  // The active module's rotate commands (nothing without one).
  void rotate90CW() override;
  void rotate90CCW() override;
  // A context with text keeps the selection from becoming empty; an empty one lifts that rule.
  void setContext(const QString& context) override;
  void setActivePlugin(QObject* module, KTZUndoStack* undoStack, CBaseCore* progressProvider) override;
  QObject* activePlugin() const { return fActivePlugin.data(); }
  KTZUndoStack* undoStack() const { return fUndoStack; }
  void updatePhotoMetadata(const QVExploreKey& key) override;
  // The photo's cell shows the picture (the strip's model keeps it over the catalogue's until a
  // null picture or clearPhotoThumbnail puts the catalogue's back).
  void setPhotoThumbnail(const QVExploreKey& key, const QImage& picture) override;
  void clearPhotoThumbnail(const QVExploreKey& key) override;
  void setExpandedStateChangedCB(std::function<void(bool)> callback) override { fExpandedCB = std::move(callback); }
  // Whether the selection may change by n photos under the context's rule.
  bool canChangeSelection(int n) const;
  // A view's own rule over the strip's (the compare view's limit); empty: the strip's alone.
  void setSelectionChangePolicy(std::function<bool(int)> policy) override;

  // The window that shows the strip expands and collapses it and tells whether it is shown; without
  // one the strip's own state counts.
  void setExpansionHandlers(std::function<void(bool)> expand, std::function<bool()> expanded) {
    fExpand = std::move(expand);
    fExpandedQuery = std::move(expanded);
  }
  // Told after the window expanded or collapsed the strip; the expanded-state callback hears it.
  void didChangeChangeExpandedState(bool expanded);
  // The states told so far, oldest first (tests).
  const QList<bool>& toldExpandedStates() const { return fTold; }

  ZarvoFilmstrip* strip() const { return fStrip.data(); }

  // ---- the context menu and the metadata actions (HMFilmstripMenu.cpp) ----
  // The entries of the context menu, numbered as their actions' property "entry" (the sub-menus'
  // entries too: 23 rating, 24 colour label, 25 like, 26 rotate).
  enum MenuEntry {
    kResetAll = 1,
    kResetDevelop,
    kResetEffects,
    kResetSky,
    kResetPortrait,
    kResetRetouching,
    kResetLocalAdjustments,
    kResetLiquify,
    kResetCrop,
    kResetText,
    kCopySettings,
    kPasteSettings,
    kPasteFromPrevious,
    kSyncSettings,
    kSyncAllSettings,
    kDelete,
    kCreateVersion,
    kCreatePanorama,
    kCreateHDR,
    kCreateFocusStack,
    kCreateTimelapse,
    kEditCaptureDate,
    kRatingMenu,
    kColorMenu,
    kLikeMenu,
    kRotateMenu
  };
  static const char* const kEntryProperty;
  // The menu for the strip's selection (the caller owns it); null without a browse model or
  // without an active module. Entries whose command no module carries yet stay disabled.
  QMenu* createContextMenu();
  // Rating (0-5), colour label (a position in QVQtBrowseUtils::supportedColorList()) and like
  // flag (4 like, 2 dislike, 0 none) of the selection, one metadata command pushed onto stack;
  // with the strip shown and auto-advance on, the selection moves on after it and back on undo.
  // 0 (also when there is no browse controller or nothing selected), 1005 for a colour outside
  // the list, 1003 when the command's preflight refuses.
  int setSelectionRating(KTZUndoStack* stack, int rating) override;
  int setSelectionColor(KTZUndoStack* stack, int color) override;
  int setUserFlag(KTZUndoStack* stack, int flag) override;
  // Every selected photo, the most selected one with them (or that one alone), handed to the
  // file operations' trash by its file; a folder or a volume root never is. On success a step
  // forwarding undo and redo to the file operations is pushed onto stack (when given). 0 (also
  // with no photo selected), or the trash's code (logged unless cancelled).
  int deleteSelection(KTZUndoStack* stack, bool mostSelectedOnly) override;
  // Whether metadata actions reach every selected photo (else the most selected one only).
  void setMetadataChangesActOnMultiselect(bool on) { fActOnMultiselect = on; }
  // The keys a metadata action reaches: the others selected (when it acts on all), then the
  // most selected one last.
  QList<QVExploreKey> selectionForMetadataChanges() const;

 public slots:
  void onRightClickSlot(QPoint globalPos);
  void onMenuRatingChanged();
  void onChangeLabelWithoutAutoAdvance();
  void onMenuUserFlagChanged();
  // A module command of the menu: the sender's entry names it.
  void onModuleCommand();
  // A drag inside the strip: the browse grid's custom order, as a drop in the grid.
  void onBrowserItemOrderChange(const QList<QVExploreKey>& keys, const QVExploreKey& target, bool dropBefore);

 private:
  void step(int key);
  KTZPluginInterface* activeModule() const;
  int pushMetadataEdit(KTZUndoStack* stack, int type, const QVariant& value);
  bool fActOnMultiselect = true;

  QPointer<ZarvoFilmstrip> fStrip;
  std::function<bool(int)> fViewPolicy;
  bool fContextPolicy = false;
  std::function<void(bool)> fExpand;
  std::function<bool()> fExpandedQuery;
  QPointer<QObject> fActivePlugin;
  KTZUndoStack* fUndoStack = nullptr;
  CBaseCore* fProgressProvider = nullptr;
  std::unique_ptr<ZarvoBrowserTheme> fTheme;
  QString fDisplayProfile;
  QList<bool> fTold;
  std::function<void(bool)> fExpandedCB;
};
