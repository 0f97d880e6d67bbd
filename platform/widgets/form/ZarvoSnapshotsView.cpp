// The widget set's snapshots tab.
#include "ZarvoSnapshotsView.h"

ZarvoSnapshotsView::ZarvoSnapshotsView(QWidget* parent) : QWidget(parent) {}

ZarvoSnapshotsView::~ZarvoSnapshotsView() = default;
