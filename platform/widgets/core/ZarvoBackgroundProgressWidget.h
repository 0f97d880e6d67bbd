// The window's list of running background jobs: one row per job (name, text, bar), the current
// row chosen by the user, and a Cancel button that asks for the current job to be cancelled.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;

class ZarvoBackgroundProgressWidget : public QWidget {
  Q_OBJECT

 public:
  // What a row shows; found is false for a name without a row.
  struct ProgressItem {
    bool found = false;
    bool cancelable = false;
    int value = 0;
    int minimum = 0;
    int maximum = 0;
    QString text;
  };

  explicit ZarvoBackgroundProgressWidget(QWidget* parent = nullptr);

  // Adds a row for a job; a name already listed gets a second row.
  void addProgressItem(const QString& name, bool cancelable, int value, int minimum, int maximum);
  // Removes the first row of that name; nothing when there is none.
  void removeProgressItem(const QString& name);
  // Updates the first row of that name; nothing when there is none.
  void updateProgressItem(const QString& name, int value, const QString& text, int minimum, int maximum);
  // The name of the current row; empty when no row is current.
  QString getCurrentProgressItem() const;
  void setCurrentProgressItem(const QString& name);

  QStringList progressItemNames() const;
  ProgressItem progressItem(const QString& name) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // Cancel was pressed with a cancelable row current.
  void progressCanceled();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QListWidgetItem* itemNamed(const QString& name) const;
  void updateCancel();

  QListWidget* fList;
  QPushButton* fCancel;
};
