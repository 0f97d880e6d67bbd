// The description column of the filter pickers: the highlighted filter's short and long
// descriptions and its keywords.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

class ZarvoFilterInfoPane : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoFilterInfoPane(QWidget* parent = nullptr);
  ~ZarvoFilterInfoPane() override;

  // Sets the font of its texts.
  void initialize(const QFont& font);
  void setContent(const QString& classID, const QString& infoText, const QString& detailsText,
                  const QStringList& keywords);

  QString classID() const { return fClassID; }
  QString infoText() const;
  QString detailsText() const;
  QString keywordsText() const;

 private:
  QString fClassID;
  QLabel* fInfo;
  QLabel* fDetails;
  QLabel* fKeywords;
};
