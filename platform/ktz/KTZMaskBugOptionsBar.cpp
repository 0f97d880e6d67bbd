// The module framework's mask bug bar.
#include "KTZMaskBugOptionsBar.h"

#include <QComboBox>

// Fills the popup with one title per preset number. The loop runs to the count inclusive because
// "Custom" takes 0, so there are seven entries, 0 to 6.
KTZMaskBugOptionsBar::KTZMaskBugOptionsBar(QWidget* parent) : ZarvoMaskingBugOptionsBar(parent) {
  for (int preset = kKTZMaskBugPresetNone; preset <= kKTZMaskBugPresetCount; ++preset)
    bugPresetPopup()->addItem(presetTitle(KTZMaskBugPreset(preset)));
}

KTZMaskBugOptionsBar::~KTZMaskBugOptionsBar() = default;

QString KTZMaskBugOptionsBar::presetTitle(KTZMaskBugPreset preset) {
  switch (preset) {
    case kKTZMaskBugPresetNone:
      return tr("Custom");
    case kKTZMaskBugPresetVignette:
      return tr("Vignette");
    case kKTZMaskBugPresetStrongVignette:
      return tr("Strong Vignette");
    case kKTZMaskBugPresetLinearTop:
      return tr("Linear Top");
    case kKTZMaskBugPresetLinearBottom:
      return tr("Linear Bottom");
    case kKTZMaskBugPresetLinearLeft:
      return tr("Linear Left");
    case kKTZMaskBugPresetLinearRight:
      return tr("Linear Right");
  }
  // Reached by a number without a case, such as 7; raising the count without adding a case would
  // give a blank popup entry.
  return QString();
}
