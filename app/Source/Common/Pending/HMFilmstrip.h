// The application filmstrip that modules see (KTZFilmstrip), over the widget set's filmstrip. Until
// the filmstrip object is built it holds what the window gives it (colour profile, theme, expanded
// state) and reaches the strip for its shown state and centring.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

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

  // ---- the stand-alone editions' strip ----
  // Hands the leader to the strip's controller.
  void setLeader(IFilmstripLeader* leader) override;
  // Clears the selection, then selects primary (most selected) and the others.
  void clearAndSetBrowserSelection(const QVExploreKey& primary, const QList<QVExploreKey>& others) override;

  // Told after the window expanded or collapsed the strip.
  void didChangeChangeExpandedState(bool expanded);
  // The states told so far, oldest first (tests).
  const QList<bool>& toldExpandedStates() const { return fTold; }

  ZarvoFilmstrip* strip() const { return fStrip.data(); }

 private:
  QPointer<ZarvoFilmstrip> fStrip;
  std::unique_ptr<ZarvoBrowserTheme> fTheme;
  QString fDisplayProfile;
  QList<bool> fTold;
};
