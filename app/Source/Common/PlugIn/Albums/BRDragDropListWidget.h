// A list for album-like rows that takes drops of photo files and of catalogue keys: it marks the
// row under a drag, follows the row under the mouse, reports drops and Delete or Backspace by
// signals, and puts the catalogue keys of dragged rows into the drag's payload.
#pragma once

#include <QList>
#include <QListWidget>
#include <QModelIndex>

class QDropEvent;

class BRDragDropListWidget : public QListWidget {
  Q_OBJECT

 public:
  // The row's catalogue key (QVExploreKey::toVariant form); Qt::UserRole holds the drop mark.
  static constexpr int kKeyRole = 325;

  explicit BRDragDropListWidget(QWidget* parent = nullptr);

  // Whether a drag may drop here; counting asks for at least one recognised file among its URLs.
  bool allowDrop(const QMimeData* mime, bool count) const;
  // Photo and video files among urls (and folders when they count).
  int countRecognizedFiles(const QList<QUrl>& urls) const;
  void updateDragRow(const QPoint& point);
  void clearDragRow();
  int dragRow() const { return fDragRow; }
  void setAcceptKeyDrops(bool accept) { fAcceptKeyDrops = accept; }
  void setCountFolders(bool count) { fCountFolders = count; }
  QModelIndex hoverIndex() const { return fHover; }
  QStringList mimeTypes() const override;
  // The list's own payload, and the dragged rows' catalogue keys under the catalogue-key type.
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

 signals:
  void favoriteListDropSignal(QDropEvent* event);
  void itemDeleted(const QList<QListWidgetItem*>& items);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  int fDragRow = -1;
  bool fAcceptKeyDrops = true;
  bool fCountFolders = false;
  QModelIndex fHover;
};
