// The sources pane widget: its title, its tree and its expanded rows' state.
#include "BRSourcesPane.h"

#include <QJsonArray>
#include <QToolButton>
#include <QVBoxLayout>

#include "BRSourcesTreeView.h"
#include "BRSourcesTreeViewDelegate.h"
#include "BRSourcesTreeViewModel.h"
#include "BRSourcesTreeViewNode.h"
#include "HMVolumeEject.h"
#include "QVLog.h"

namespace {

const _HMStyledItemDelegateBadgeInfo kBrowseBadges[] = {
    {":/QVWidgets/Browse/BrowseEject.png", BRSourcesTreeViewModel::kBadgeEject},
    {nullptr, 0},
};

}  // namespace

BRSourcesPane::BRSourcesPane(const QString& title, BRSourcesTreeViewModel* model, QWidget* parent)
    : ZarvoPaneControlsWidget(parent),
      fTitle(new QToolButton(this)),
      fTree(new BRSourcesTreeView(this)),
      fModel(model),
      fDelegate(new BRSourcesTreeViewDelegate(fTree)),
      fEject(new HMVolumeEject(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  fTitle->setText(title);
  fTitle->setCheckable(true);
  fTitle->setChecked(true);
  fTitle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  fTitle->setArrowType(Qt::DownArrow);
  fTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fTitle->setObjectName(QStringLiteral("sourcesPaneTitle"));
  layout->addWidget(fTitle);
  fDelegate->load(kBrowseBadges);
  fTree->setItemDelegate(fDelegate);
  fTree->setMouseTracking(true);
  connect(fDelegate, &HMStyledItemDelegate::badgeItemClicked, this,
          [this](const QModelIndex& index, QPoint) { onBadgeItemClicked(index); });
  // A volume taken out leaves the list; one that refused stays as it was.
  connect(fEject, &HMVolumeEject::finished, this, [this](const QString&, int rc) {
    if (rc == 0) fModel->refreshRootNodes();
  });
  fTree->setSourcesModel(model);
  fTree->setMinimumHeight(180);
  layout->addWidget(fTree);
  setObjectName(title);
  connect(fTitle, &QToolButton::toggled, this, [this](bool open) { setExpanded(open); });
  connect(this, &ZarvoPaneControlsWidget::expandedChanged, this, [this](bool open) {
    fTitle->setChecked(open);
    fTitle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    fTree->setVisible(open);
  });
  setExpanded(true);
  connect(model, &QAbstractItemModel::rowsInserted, this, [this] { applyExpansion(); });
}

QJsonObject BRSourcesPane::saveState() const {
  QJsonArray expanded;
  for (const QString& guid : fModel->expandedGuids()) {
    const QList<BRSourcesTreeViewNode*> nodes = fModel->nodesForGuid(guid);
    QString root = guid;
    if (!nodes.isEmpty())
      for (BRSourcesTreeViewNode* up = nodes.first(); up && up->parent(); up = up->parent())
        if (up->parent() == fModel->rootNode()) root = up->guid();
    expanded.append(QJsonObject{{QStringLiteral("root"), root}, {QStringLiteral("guid"), guid}});
  }
  return QJsonObject{{QStringLiteral("expanded"), expanded}};
}

void BRSourcesPane::restoreState(const QJsonObject& state) {
  if (state.isEmpty()) return;
  const QJsonValue list = state.value(QStringLiteral("expanded"));
  if (!list.isArray()) {
    QVLogUTF8("BRSourcesPane: the saved pane state has no list of expanded rows; it is ignored.\n");
    return;
  }
  QStringList guids;
  for (const QJsonValue& entry : list.toArray()) {
    const QJsonValue guid = entry.toObject().value(QStringLiteral("guid"));
    if (!entry.isObject() || !guid.isString() || guid.toString().isEmpty()) {
      QVLogUTF8("BRSourcesPane: the saved pane state has a row of the wrong kind; it is ignored.\n");
      return;
    }
    guids << guid.toString();
  }
  fModel->setExpandedGuids(guids);
  applyExpansion();
}

void BRSourcesPane::onBadgeItemClicked(const QModelIndex& index) {
  if (index.data(BRSourcesTreeViewModel::kRoleBadge).toInt() != BRSourcesTreeViewModel::kBadgeEject) return;
  const int rc = fEject->eject(fModel->pathForIndex(index));
  if (rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
}

void BRSourcesPane::applyExpansion() {
  // Top down: a row's children exist only once it is expanded.
  QList<QModelIndex> pending{QModelIndex()};
  while (!pending.isEmpty()) {
    const QModelIndex parent = pending.takeFirst();
    for (int row = 0; row < fModel->rowCount(parent); ++row) {
      const QModelIndex index = fModel->index(row, 0, parent);
      if (!fModel->isExpanded(fModel->guidForIndex(index))) continue;
      if (!fTree->isExpanded(index)) fTree->expand(index);
      pending.append(index);
    }
  }
}
