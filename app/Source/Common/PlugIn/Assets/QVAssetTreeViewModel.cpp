// The asset picker's model.
#include "QVAssetTreeViewModel.h"

#include <QFont>
#include <QFontMetrics>
#include <QIcon>

// Sets up four columns labelled Icon0 to Icon3 and works out each valid cell's size hint from its
// content, leaving all other roles to QStandardItemModel.
QVAssetTreeViewModel::QVAssetTreeViewModel(QObject* parent) : QStandardItemModel(parent) {
  setColumnCount(kMaxNumberOfColumns);
  QStringList labels;
  for (int column = 0; column < kMaxNumberOfColumns; ++column) labels << QStringLiteral("Icon%1").arg(column);
  setHorizontalHeaderLabels(labels);
}

QVAssetTreeViewModel::~QVAssetTreeViewModel() = default;

QVariant QVAssetTreeViewModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::SizeHintRole || !index.isValid()) return QStandardItemModel::data(index, role);
  // The base class is asked by name here and below, which reads the stored values without coming
  // back through this override.
  const QIcon icon = QStandardItemModel::data(index, Qt::DecorationRole).value<QIcon>();
  if (!icon.isNull()) {
    const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    // An icon that lists no sizes falls through and is measured as text.
    if (!sizes.isEmpty()) return sizes.first();
  }
  const QVariant font = QStandardItemModel::data(index, Qt::FontRole);
  const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : QFont());
  return QSize(64, metrics.boundingRect(QStandardItemModel::data(index, Qt::DisplayRole).toString()).height());
}
