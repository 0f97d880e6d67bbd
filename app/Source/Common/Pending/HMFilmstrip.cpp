// The application filmstrip stand-in.
#include "HMFilmstrip.h"

#include "ZarvoFilmstripController.h"

// Forwards calls to a borrowed strip held by a guarded pointer, so once the strip is destroyed
// they do nothing there and isExpanded answers false. Theme and colour profile are also kept here,
// so their getters answer without a strip.
HMFilmstrip::HMFilmstrip(ZarvoFilmstrip* strip) : fStrip(strip) {}

HMFilmstrip::~HMFilmstrip() = default;

void HMFilmstrip::setCellStyle(const ZarvoBrowserTheme* theme) {
  if (!theme) return;
  // Keeps its own copy, so the caller's theme need not outlive the call; a null theme leaves the
  // previous one in place.
  fTheme = std::make_unique<ZarvoBrowserTheme>(*theme);
  if (fStrip && fStrip->controller()) fStrip->controller()->setTheme(*theme);
}

void HMFilmstrip::setExpanded(bool expanded) {
  if (fStrip) fStrip->setExpanded(expanded);
}

bool HMFilmstrip::isExpanded() const { return fStrip && fStrip->isExpanded(); }

void HMFilmstrip::horizontallyCenterSelection() {
  if (fStrip && fStrip->controller()) fStrip->controller()->horizontallyCenterSelection();
}

void HMFilmstrip::setDisplayProfile(const QString& profile) {
  fDisplayProfile = profile;
  if (fStrip && fStrip->controller()) fStrip->controller()->setDisplayProfile(profile);
}

void HMFilmstrip::didChangeChangeExpandedState(bool expanded) { fTold.append(expanded); }

void HMFilmstrip::setLeader(IFilmstripLeader* leader) {
  if (fStrip) fStrip->setLeader(leader);
}

void HMFilmstrip::clearAndSetBrowserSelection(const QVExploreKey& primary, const QList<QVExploreKey>& others) {
  ZarvoFilmstripController* controller = fStrip ? fStrip->controller() : nullptr;
  if (!controller) return;
  controller->clearSelection();
  // Primary leads the list: A with others B and C gives A, B, C. A primary repeated in others is
  // listed twice.
  QList<QVExploreKey> keys{primary};
  keys << others;
  controller->selectKeys(keys, primary);
}
