// The box a text area is typed in: a rich-text editor laid over the preview exactly where the
// area lies, its text shown at the preview's scale, written back at 100 % when typing ends.
#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTextEdit>

class QMimeData;
class QVStackTextDocument;

class HMTextToolEdit : public QTextEdit {
  Q_OBJECT

 public:
  // Over a view (its parent); hidden until opened.
  // The most characters a box holds: a paste is cut to what is left of it (one message says so),
  // typing past it is refused with a beep, so that laying out the box stays a frame's work.
  static constexpr qsizetype kMaxCharacters = 10000;

  explicit HMTextToolEdit(QWidget* view);
  ~HMTextToolEdit() override;

  // Opens for typing: the stored HTML (rebuilt to text and formats only) shown with its sizes
  // times scale (view points per photo pixel), over a box of the view (view points); with
  // selectAll the whole text is selected so that typing replaces it, else the caret goes to the
  // view point caret (when it lies in the text).
  void open(const QString& html, double scale, const QRectF& boxOnView, bool selectAll, QPointF caret);
  // The box moved or the preview zoomed: placed and scaled again, the text kept.
  void place(double scale, const QRectF& boxOnView);
  // The typed text as stored HTML at 100 %.
  QString htmlAt100() const;
  // The background shown behind the text while typing (none: transparent).
  void setBackground(bool fill, const QColor& color, int opacityPercent);
  double scale() const { return fScale; }

  // Point sizes (and absolute letter spacing) of every fragment of a document times a factor;
  // a fragment without a size of its own takes the document's default size first.
  static void scaleDocument(QTextDocument& doc, double factor);
  // View points per photo pixel as an editor point size factor: points are drawn at the screen's
  // logical resolution, photo pixels at 100 % are one point each in the stored HTML.
  double pointFactor() const;

 signals:
  // Escape: typing ends, the text kept.
  void finished();
  // A paste (or drop) of offered characters was cut to kept so the box holds at most
  // kMaxCharacters; the message is shown over the box.
  void pasteCut(qsizetype kept, qsizetype offered);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  QVStackTextDocument* fDoc = nullptr;
  double fScale = 1.0;

  // Characters the box can still take, counting the selection a paste or a key replaces.
  qsizetype room() const;
};
