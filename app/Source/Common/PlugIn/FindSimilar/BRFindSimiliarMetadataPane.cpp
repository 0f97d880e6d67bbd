// The find-similar "File Info" pane: the navigator filled through the loader, grown once for its
// expanded settings list and shrunk by as much.
#include "BRFindSimiliarMetadataPane.h"

#include <QVBoxLayout>

#include "ZarvoFont.h"
#include "ZarvoInfoNavigator.h"

namespace {

// Shows one photo's file information in a navigator that a replaceable callback fills. The
// callback is a single static shared by all panes and made on first use, so it can be set before a
// pane exists. setPhoto() empties the navigator and then calls it, while the navigator's expand
// signal makes the pane taller or shorter.
BRFindSimiliarMetadataPane::Loader& MetadataPaneLoader() {
  static BRFindSimiliarMetadataPane::Loader loader;
  return loader;
}

}  // namespace

BRFindSimiliarMetadataPane::BRFindSimiliarMetadataPane(QWidget* parent) : ZarvoPaneControlsWidget(parent) {
  setObjectName(QStringLiteral("BRFindSimilarMetadata"));
  resize(348, 242);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  setWindowTitle(tr("File Info"));
  setHeaderName(tr("File Info"));
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setContentsMargins(0, 0, 0, 0);
  fNavigator = new ZarvoInfoNavigator(this);
  fNavigator->setObjectName(QStringLiteral("mInfoNavigatorWidget"));
  fNavigator->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  layout->addWidget(fNavigator);
  setFont(ZarvoFont::mainFont());
  connect(fNavigator, &ZarvoInfoNavigator::displaySettingsExpandedChanged, this,
          [this](bool expanded) { onDisplaySettingsExpandedChanged(expanded); });
}

BRFindSimiliarMetadataPane::~BRFindSimiliarMetadataPane() = default;

// Panes already filled keep their contents; the new loader is used from the next setPhoto().
void BRFindSimiliarMetadataPane::setLoader(Loader loader) { MetadataPaneLoader() = std::move(loader); }

void BRFindSimiliarMetadataPane::setPhoto(const QVExploreKey& key) {
  fNavigator->clear();
  // With an invalid key or no loader set, the pane simply stays empty.
  if (key.isValid() && MetadataPaneLoader()) MetadataPaneLoader()(key, fNavigator);
}

void BRFindSimiliarMetadataPane::clear() { fNavigator->clear(); }

void BRFindSimiliarMetadataPane::onDisplaySettingsExpandedChanged(bool expanded) {
  // Repeated signals of one state grow or shrink the pane once.
  if (expanded && fExtraHeight == 0) {
    // The height is remembered because bestHeight() may answer differently by the time the list
    // collapses: a pane grown by 120 must shrink by 120.
    fExtraHeight = fNavigator->bestHeight();
    autoResizeHeightIncrement(fExtraHeight);
  } else if (!expanded && fExtraHeight != 0) {
    autoResizeHeightIncrement(-fExtraHeight);
    fExtraHeight = 0;
  }
}
