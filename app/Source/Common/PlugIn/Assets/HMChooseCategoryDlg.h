// The category an extras import goes into, chosen in a small modal dialog among the kind's own
// categories, or made there and then ("Add Category...": a new folder of the kind's folder).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;

class HMChooseCategoryDlg : public QDialog {
  Q_OBJECT

 public:
  explicit HMChooseCategoryDlg(QWidget* parent = nullptr);

  // Fills the dialog and runs it: the chosen category's name, empty when cancelled.
  QString run(const QString& topic, const QStringList& categories, const QString& selected, const QString& folder,
              const QString& suggested);
  // The entries: "Add Category...", a separator, then the categories in the order given; the
  // selected name's entry current (the last of equal names), else the first category's.
  void initialize(const QString& topic, const QStringList& categories, const QString& selected, const QString& folder,
                  const QString& suggested);
  int categoryCount() const;
  // Inserts name among the categories in natural order, case ignored: its entry's index.
  int insertSorted(const QString& name);
  // The first entry whose text equals name, case ignored; 0 when none.
  int indexOfText(const QString& name) const;
  QComboBox* popup() const { return fPopup; }

 signals:
  // A new category's folder was made: the topic and the category's name.
  void categoryAdded(const QString& topic, const QString& name);

 public slots:
  // Refuses an empty choice with a warning; the dialog stays.
  void accept() override;
  void on_popupCategory_currentIndexChanged(int index);

 private:
  QComboBox* fPopup = nullptr;
  QString fFolder;
  QString fTopic;
  QString fSuggested;
  int fLastIndex = 0;
};
