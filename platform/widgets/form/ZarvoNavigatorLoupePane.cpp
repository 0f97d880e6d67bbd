// The widget set's navigator pane.
#include "ZarvoNavigatorLoupePane.h"

#include <QVBoxLayout>

#include "ZarvoNavigatorLoupeHeader.h"

// Puts the tab header above one replaceable content widget and turns the mode number of the
// header's tabSelected into a separate signal for each tab. It doesn't switch the content itself;
// that is left to the receivers of these signals.
ZarvoNavigatorLoupePane::ZarvoNavigatorLoupePane(QWidget* parent)
    : QWidget(parent), fHeader(new ZarvoNavigatorLoupeHeader(this)), fLayout(new QVBoxLayout(this)) {
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->addWidget(fHeader);
  connect(fHeader, &ZarvoNavigatorLoupeHeader::tabSelected, this, [this](int mode) {
    switch (mode) {
      case 1:
        emit navigatorSelected();
        break;
      case 3:
        emit histogramSelected();
        break;
      case 4:
        emit infoSelected();
        break;
      case 5:
        emit historySelected();
        break;
      case 6:
        emit snapshotsSelected();
        break;
      default:
        break;
    }
  });
}

ZarvoNavigatorLoupePane::~ZarvoNavigatorLoupePane() = default;

void ZarvoNavigatorLoupePane::setContentWidget(QWidget* content) {
  // Only takes the old widget out of the layout: it remains a child of the pane and is neither
  // hidden nor deleted.
  if (fContent) fLayout->removeWidget(fContent);
  fContent = content;
  if (content) fLayout->addWidget(content);
}

void ZarvoNavigatorLoupePane::selectNavigator() { fHeader->selectTab(1); }
