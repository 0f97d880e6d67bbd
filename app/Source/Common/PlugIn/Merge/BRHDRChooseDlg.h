// The small window an HDR merge shows when no default look was chosen yet: four picture buttons
// (Natural, Natural Auto, Surreal, Surreal Auto), each with a line saying what it does.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class ZarvoModalBackground;
class ZarvoToolButton;

class BRHDRChooseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit BRHDRChooseDlg(QWidget* parent = nullptr);
  ~BRHDRChooseDlg() override;

  // The four look buttons, left to right.
  QList<ZarvoToolButton*> lookButtons() const { return mButtons; }

 signals:
  // The text of the pressed look button.
  void buttonClicked(const QString& text);

 private slots:
  void onButtonClicked();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QList<ZarvoToolButton*> mButtons;
  QPointer<ZarvoModalBackground> mBackground;
};
