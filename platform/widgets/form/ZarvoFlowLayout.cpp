// The widget set's wrapping row.
#include "ZarvoFlowLayout.h"

#include <QLabel>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// A control (or a fixed gap) as the rows place it; a stretch is a mark where what follows keeps
// to the right end.
struct FlowUnit {
  QLayoutItem* item = nullptr;
  int width = 0;
  int height = 0;
  int minimumWidth = 0;
  int maximumWidth = 0;
  int stretch = 0;
  bool label = false;
  bool wraps = false;  // its height follows its width
  bool gap = false;
  bool push = false;
};

struct FlowRow {
  std::vector<int> units;  // places in the unit list
  int pushAt = -1;         // the first of units that keeps to the right end, -1 for none
  int pushStretch = 0;
};

int FlowGap(const QBoxLayout* layout) {
  const int gap = layout->spacing();
  return gap >= 0 ? gap : 6;
}

std::vector<FlowUnit> FlowUnits(const QBoxLayout* layout) {
  std::vector<FlowUnit> units;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    FlowUnit unit;
    unit.item = item;
    unit.stretch = layout->stretch(i);
    if (QSpacerItem* spacer = item->spacerItem()) {
      if (unit.stretch > 0 || (spacer->expandingDirections() & Qt::Horizontal)) {
        unit.push = true;
        unit.stretch = std::max(unit.stretch, 1);
      } else {
        unit.gap = true;
        unit.width = spacer->sizeHint().width();
        unit.minimumWidth = unit.width;
      }
      units.push_back(unit);
      continue;
    }
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    const QSize least = item->minimumSize();
    const QSize most = item->maximumSize();
    unit.minimumWidth = least.width();
    unit.maximumWidth = std::max(most.width(), least.width());
    unit.width = std::clamp(hint.width(), unit.minimumWidth, unit.maximumWidth);
    unit.height = std::min(std::max(hint.height(), least.height()), std::max(most.height(), least.height()));
    unit.label = item->widget() && qobject_cast<QLabel*>(item->widget());
    if (item->hasHeightForWidth()) {
      // A wrapping label goes no narrower than two lines take.
      unit.wraps = true;
      int low = unit.minimumWidth;
      int high = unit.width;
      while (low < high) {
        const int middle = (low + high) / 2;
        if (item->heightForWidth(middle) <= 2 * unit.height)
          high = middle;
        else
          low = middle + 1;
      }
      unit.minimumWidth = high;
    }
    units.push_back(unit);
  }
  return units;
}

// The least width of the units from first up to the next stretch, with the gaps between them.
int FlowTrailingWidth(const std::vector<FlowUnit>& units, size_t first, int gap) {
  int width = 0;
  bool any = false;
  for (size_t i = first; i < units.size() && !units[i].push; ++i) {
    width += (any ? gap : 0) + units[i].minimumWidth;
    any = true;
  }
  return width;
}

}  // namespace

ZarvoFlowLayout::ZarvoFlowLayout() = default;

ZarvoFlowLayout::ZarvoFlowLayout(QWidget* parent) : QHBoxLayout(parent) {}

ZarvoFlowLayout::~ZarvoFlowLayout() = default;

QSize ZarvoFlowLayout::sizeHint() const {
  const QMargins margins = contentsMargins();
  const int gap = FlowGap(this);
  int width = 0;
  int height = 0;
  bool any = false;
  for (const FlowUnit& unit : FlowUnits(this)) {
    if (unit.push) continue;
    width += (any ? gap : 0) + unit.width;
    height = std::max(height, unit.height);
    any = true;
  }
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize ZarvoFlowLayout::minimumSize() const {
  const QMargins margins = contentsMargins();
  int widest = 0;
  for (const FlowUnit& unit : FlowUnits(this))
    if (!unit.push && !unit.gap) widest = std::max(widest, unit.minimumWidth);
  const int width = widest + margins.left() + margins.right();
  return {width, heightForRows(fWidth >= 0 ? std::max(fWidth, width) : sizeHint().width())};
}

QSize ZarvoFlowLayout::maximumSize() const { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }

Qt::Orientations ZarvoFlowLayout::expandingDirections() const { return Qt::Horizontal; }

int ZarvoFlowLayout::heightForRows(int width) const { return Place(QRect(0, 0, width, 0), false); }

void ZarvoFlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Place(rect, true);
  if (rect.width() == fWidth) return;
  const int before = minimumSize().height();
  fWidth = rect.width();
  // A new width that needs another number of rows: the layouts around are asked again, so the
  // rows get their height.
  if (minimumSize().height() != before) invalidate();
}

int ZarvoFlowLayout::Place(const QRect& rect, bool apply) const {
  const QMargins margins = contentsMargins();
  const int gap = FlowGap(this);
  const int room = std::max(0, rect.width() - margins.left() - margins.right());
  const std::vector<FlowUnit> units = FlowUnits(this);
  std::vector<FlowRow> rows(1);
  int x = 0;  // the width the last row takes so far
  const auto widthOf = [&](const FlowRow& row) {
    int width = 0;
    for (size_t i = 0; i < row.units.size(); ++i) width += (i ? gap : 0) + units[size_t(row.units[i])].minimumWidth;
    return width;
  };
  for (size_t i = 0; i < units.size(); ++i) {
    const FlowUnit& unit = units[i];
    if (unit.push) {
      // What follows keeps to the right end, together in a row of its own when it does not fit
      // beside what came before but fits a row.
      const int trailing = FlowTrailingWidth(units, i + 1, gap);
      if (!rows.back().units.empty() && trailing > 0 && x + gap + trailing > room && trailing <= room) {
        rows.emplace_back();
        x = 0;
      }
      rows.back().pushAt = int(rows.back().units.size());
      rows.back().pushStretch = unit.stretch;
      continue;
    }
    if (unit.gap && rows.back().units.empty()) continue;
    const int need = (rows.back().units.empty() ? 0 : gap) + unit.minimumWidth;
    if (!rows.back().units.empty() && x + need > room) {
      if (unit.gap) continue;
      FlowRow next;
      // A label goes with the control it names.
      FlowRow& last = rows.back();
      if (last.units.size() > 1 && units[size_t(last.units.back())].label &&
          (last.pushAt < 0 || last.pushAt < int(last.units.size()))) {
        next.units.push_back(last.units.back());
        last.units.pop_back();
        if (last.pushAt > int(last.units.size())) last.pushAt = int(last.units.size());
      }
      // A row begun after the stretch keeps to the right end too.
      if (last.pushAt >= 0) {
        next.pushAt = 0;
        next.pushStretch = last.pushStretch;
      }
      rows.push_back(next);
      x = widthOf(rows.back());
      if (!rows.back().units.empty()) x += gap;
      x += unit.minimumWidth;
      rows.back().units.push_back(int(i));
      continue;
    }
    x += need;
    rows.back().units.push_back(int(i));
  }
  // Each row's widths: the room to spare goes first to bring each control toward its preferred
  // width, as a box gives them, then to the row's stretched controls and its stretch by their
  // factors; what is left stays before the first control after the stretch.
  std::vector<std::vector<int>> rowWidths(rows.size());
  std::vector<int> rowSpare(rows.size(), 0);
  std::vector<int> rowHeights(rows.size(), 0);
  int height = margins.top() + margins.bottom();
  bool anyRow = false;
  for (size_t r = 0; r < rows.size(); ++r) {
    FlowRow& row = rows[r];
    // A row left holding only a gap, or nothing, takes no height.
    while (!row.units.empty() && units[size_t(row.units.back())].gap) row.units.pop_back();
    if (row.units.empty()) continue;
    std::vector<int>& widths = rowWidths[r];
    int used = 0;
    int stretches = row.pushAt >= 0 ? row.pushStretch : 0;
    for (size_t k = 0; k < row.units.size(); ++k) {
      const FlowUnit& unit = units[size_t(row.units[k])];
      widths.push_back(unit.minimumWidth);
      used += (k ? gap : 0) + widths.back();
      if (!unit.gap) stretches += unit.stretch;
    }
    int spare = std::max(0, room - used);
    int wanted = 0;
    for (size_t k = 0; k < row.units.size(); ++k) wanted += units[size_t(row.units[k])].width - widths[k];
    if (wanted > 0 && spare > 0) {
      const int share = std::min(spare, wanted);
      for (size_t k = 0; k < row.units.size(); ++k) {
        const int want = units[size_t(row.units[k])].width - widths[k];
        const int extra = share == wanted ? want : int(qint64(want) * share / wanted);
        widths[k] += extra;
        spare -= extra;
      }
    }
    if (stretches > 0) {
      const int share = spare;
      for (size_t k = 0; k < row.units.size(); ++k) {
        const FlowUnit& unit = units[size_t(row.units[k])];
        if (unit.gap || unit.stretch <= 0) continue;
        const int extra = std::min(share * unit.stretch / stretches, std::max(0, unit.maximumWidth - widths[k]));
        widths[k] += extra;
        spare -= extra;
      }
    }
    rowSpare[r] = spare;
    // A control whose height follows its width (a wrapping label) as high as its lines are there.
    for (size_t k = 0; k < row.units.size(); ++k) {
      const FlowUnit& unit = units[size_t(row.units[k])];
      const int unitHeight = unit.wraps ? std::max(unit.height, unit.item->heightForWidth(widths[k])) : unit.height;
      rowHeights[r] = std::max(rowHeights[r], unitHeight);
    }
    height += (anyRow ? gap : 0) + rowHeights[r];
    anyRow = true;
  }
  if (!apply) return height;
  // Rows with room above and below them lie in its middle, as a box row's controls do.
  int y = rect.y() + margins.top() + std::max(0, (rect.height() - height) / 2);
  bool first = true;
  for (size_t r = 0; r < rows.size(); ++r) {
    const FlowRow& row = rows[r];
    if (row.units.empty()) continue;
    const int rowHeight = rowHeights[r];
    if (!first) y += gap;
    first = false;
    int left = rect.x() + margins.left();
    for (size_t k = 0; k < row.units.size(); ++k) {
      if (int(k) == row.pushAt) left += rowSpare[r];
      const FlowUnit& unit = units[size_t(row.units[k])];
      const int width = rowWidths[r][k];
      const int unitHeight = unit.wraps ? std::max(unit.height, unit.item->heightForWidth(width)) : unit.height;
      if (!unit.gap) unit.item->setGeometry(QRect(left, y + (rowHeight - unitHeight) / 2, width, unitHeight));
      left += width + gap;
    }
    y += rowHeight;
  }
  return height;
}
