// The browse controller's cell look: the thumbnail view options run and their theme applied to
// the grid and the filmstrip, and the saved style applied at start-up.
#include <memory>

#include "BRController.h"
#include "BRGridController.h"
#include "BRThumbViewOptionsDlg.h"
#include "BRUtils.h"
#include "HMUtils.h"
#include "KTZHost.h"

void BRController::thumbViewOptionsDlg() {
  ZarvoBrowserTheme theme;
  BRThumbViewOptionsDlg::runThumbViewOptionsDialog(this, hostWindow(), &theme);
  if (mGridController) mGridController->setCellStyle(theme);
  if (mHost)
    if (KTZFilmstrip* strip = mHost->filmstrip()) strip->setCellStyle(&theme);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("browse: cell style %1 size %2 fitting %3 labels %4 %5 %6")
                                             .arg(theme.name)
                                             .arg(theme.size)
                                             .arg(theme.fitting)
                                             .arg(theme.leftLabel)
                                             .arg(theme.rightLabel)
                                             .arg(theme.bottomLabel));
}

void BRController::applySavedCellStyle() {
  std::unique_ptr<ZarvoBrowserTheme> theme(BRUtils::getBrowseThemeCopy());
  if (theme && mGridController) mGridController->setCellStyle(*theme);
}
