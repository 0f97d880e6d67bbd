// The light browser's start page: the edition's first steps (open photos, the sample photo, a
// batch), drops of files and folders, and the bottom area of the recent photos.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class BLCtrlr;
class BLViewForm;
class ZarvoButton;

class BLView : public QWidget {
  Q_OBJECT

 public:
  explicit BLView(QWidget* parent = nullptr);
  ~BLView() override;

  BLCtrlr* controller() const;
  BLViewForm* form() const { return fForm.get(); }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private slots:
  void openPhotos();
  void openSamplePhoto();
  void runHdrBatch();
  void runPortraitBatch();

 private:
  ZarvoButton* button(const char* prefix, const char* name) const;
  void equaliseWidths();

  std::unique_ptr<BLViewForm> fForm;
  bool fFirstShow = true;
  int fPage = -1;  // the index of the edition's page among the form's pages, -1 for none
};
