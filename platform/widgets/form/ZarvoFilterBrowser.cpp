// The widget set's filters browser.
#include "ZarvoFilterBrowser.h"

#include <QBoxLayout>
#include <QToolButton>

// Adds a way back out of a category to the preset browser: the button appears when the category
// key turns valid and hides when it doesn't, while a click leaves the category through the base
// class.
ZarvoFilterBrowser::ZarvoFilterBrowser(QWidget* parent, int flags, bool compact)
    : ZarvoPresetBrowser(parent, flags), fCompact(compact) {
  fAllFilters = new QToolButton(this);
  fAllFilters->setObjectName(QStringLiteral("allFiltersButton"));
  fAllFilters->setText(tr("\u2039 All Filters"));
  fAllFilters->setAutoRaise(true);
  fAllFilters->hide();
  // The base class made the layout; index 0 puts the button above its contents.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, fAllFilters, 0, Qt::AlignLeft);
  connect(fAllFilters.data(), &QToolButton::clicked, this, &ZarvoPresetBrowser::leaveCategory);
  connect(this, &ZarvoPresetBrowser::categoryChanged, this,
          [this](const QVExploreKey& key) { fAllFilters->setVisible(key.isValid()); });
}

ZarvoFilterBrowser::~ZarvoFilterBrowser() = default;

void ZarvoFilterBrowser::toggleFilterStylePreview() {
  fStylePreview = !fStylePreview;
  emit filterStylePreviewSettingChanged(fStylePreview);
}
