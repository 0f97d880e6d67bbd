// The application filmstrip that modules see (KTZFilmstrip), over the widget set's filmstrip: the
// leader that fills it, its selection and arrow keys, the active module, and what the window gives
// it (colour profile, theme, expanded state).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "KTZHost.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoFilmstrip.h"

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
  // A context with text keeps the selection from becoming empty; an empty one lifts that rule.
  void setContext(const QString& context) override;
  void setActivePlugin(QObject* module, KTZUndoStack* undoStack, CBaseCore* progressProvider) override;
  QObject* activePlugin() const { return fActivePlugin.data(); }
  KTZUndoStack* undoStack() const { return fUndoStack; }
  void updatePhotoMetadata(const QVExploreKey& key) override;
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
  // Told after the window expanded or collapsed the strip.
  void didChangeChangeExpandedState(bool expanded);
  // The states told so far, oldest first (tests).
  const QList<bool>& toldExpandedStates() const { return fTold; }

  ZarvoFilmstrip* strip() const { return fStrip.data(); }

 private:
  void step(int key);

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
};
