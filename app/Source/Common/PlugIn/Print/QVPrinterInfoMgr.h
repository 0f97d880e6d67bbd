// The printers the system offers (through Qt's print backend, or a source a test gives), asked
// anew for each print run: queue names, descriptions, the default, the resolutions.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct QVPrinterInfoEntry {
  QString name;         // the queue name
  QString description;  // the name shown
  bool isDefault = false;
  QList<int> resolutions;  // dots per inch, in the order the system gives them
};

class QVPrinterInfoMgr : public QObject {
  Q_OBJECT

 public:
  // The queue names, and one queue's record.
  struct Source {
    std::function<QStringList()> names;
    std::function<QVPrinterInfoEntry(const QString&)> printer;
  };
  // Without a source the system's printers are asked.
  explicit QVPrinterInfoMgr(Source source = {}, QObject* parent = nullptr);

  // Enumerates the printers anew. Cancelled between two printers (the check answers true), the
  // manager keeps no list at all and says so: 1007, and cancelled() is true. 0 otherwise.
  int enumerate(const std::function<bool()>& cancelled = {});
  const QList<QVPrinterInfoEntry>& printers() const { return fPrinters; }
  const QStringList& printerNames() const { return fNames; }
  bool cancelled() const { return fCancelled; }
  // The queue of a description (the later of two printers sharing one), empty when unknown.
  QString printerNameFromDisplayName(const QString& description) const;
  // The log line of a printer: "NAME: DESCRIPTION[, Supported Resolutions: [R,R]]".
  static QString logText(const QVPrinterInfoEntry& printer);
  // The system's printers, through Qt's print backend.
  static Source systemSource();

 private:
  Source fSource;
  QList<QVPrinterInfoEntry> fPrinters;
  QStringList fNames;
  QMap<QString, QString> fNamesByDescription;
  bool fCancelled = false;
};
