// The platform print settings' archive and page set-up.
#include "QVPlatformPrintSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPrinter>

#include "QVLog.h"
#include "QVPrintPaperMgr.h"

// Packs printer choices into compact JSON and applies them again, and prepares colour matching and
// paper before a print. The controller keeps the bytes that save makes in its per-printer record
// and hands them to restore when that printer is chosen. Restore treats the bytes as unreliable:
// size and syntax are tested first, then each choice by itself, so one bad value does not lose the
// others.
int QVPlatformPrintSettings::save(QPrinter* printer, QByteArray& data) {
  if (!printer) return 0;
  const QPageLayout layout = printer->pageLayout();
  // Points are used here and in restore, so the numbers do not depend on the layout's current
  // unit.
  const QMarginsF m = layout.margins(QPageLayout::Point);
  const QJsonObject archive{{"duplex", int(printer->duplex())},
                            {"colorMode", int(printer->colorMode())},
                            {"pageSizeKey", layout.pageSize().key()},
                            {"margins", QJsonArray{m.left(), m.top(), m.right(), m.bottom()}}};
  data = QJsonDocument(archive).toJson(QJsonDocument::Compact);
  return 0;
}

int QVPlatformPrintSettings::restore(QPrinter* printer, const QByteArray& data) {
  if (!printer) {
    QV_LOG_EVENT(1116);
    return 1116;
  }
  if (data.isEmpty()) return 0;
  // The size is tested before parsing, so an oversized record costs no parse.
  if (data.size() > kMaxArchiveBytes) {
    QVLogUTF8("Print: platform settings of %lld bytes ignored\n", static_cast<long long>(data.size()));
    return 0;
  }
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    QVLogUTF8("Print: platform settings that are not an archive ignored\n");
    return 0;
  }
  const QJsonObject archive = document.object();
  // A missing or non-numeric value becomes -1, which the range test below rejects, leaving the
  // printer's duplex mode alone.
  const int duplex = archive.value("duplex").toInt(-1);
  if (duplex >= QPrinter::DuplexNone && duplex <= QPrinter::DuplexShortSide)
    printer->setDuplex(static_cast<QPrinter::DuplexMode>(duplex));
  const int colour = archive.value("colorMode").toInt(-1);
  if (colour == QPrinter::GrayScale || colour == QPrinter::Color)
    printer->setColorMode(static_cast<QPrinter::ColorMode>(colour));
  // Anything but an array reads as an empty one and fails the count of four.
  const QJsonArray margins = archive.value("margins").toArray();
  if (margins.size() == 4) {
    const QMarginsF m(margins[0].toDouble(-1), margins[1].toDouble(-1), margins[2].toDouble(-1),
                      margins[3].toDouble(-1));
    // The four margins are applied together or not at all: 18, 18, "x", 18 reads as 18, 18, -1, 18
    // and is dropped.
    if (m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0 && m.left() < 1000 && m.top() < 1000 &&
        m.right() < 1000 && m.bottom() < 1000)
      printer->setPageMargins(m, QPageLayout::Point);
  }
  return 0;
}

int QVPlatformPrintSettings::updatePageSetup(QPrinter* printer, bool applicationMatchesColor) {
  if (!printer) {
    QV_LOG_EVENT(1116);
    return 1116;
  }
  // Set only after the null test, so a refused call keeps the earlier answer.
  fApplicationColorMatching = applicationMatchesColor;
  // The paper as the printer lists it, when it lists one of this size's key.
  const QVPrintPaperMgr papers(printer->printerName());
  const QPageSize listed = papers.paperFromPageSize(printer->pageLayout().pageSize());
  if (listed.isValid() && !listed.isEquivalentTo(printer->pageLayout().pageSize())) printer->setPageSize(listed);
  return 0;
}
