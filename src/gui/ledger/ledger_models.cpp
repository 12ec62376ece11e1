/*
 * Turns ledger entries and period totals into what Qt table views ask for: text, colours, tips,
 * alignment and sort values. Rows are replaced as a whole inside a model reset, and every later
 * request reads that stored copy. For entries, data() looks the row up once and hands it to one
 * helper per role. The highlight, its text colour and the tip share the same two tests: whether a
 * win is unclaimed, and how far its nearest deadline lies from the day given with the rows.
 */
#include "gui/ledger/ledger_models.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

#include "gui/common/panel_colour.h"
#include "gui/ledger/ledger_texts.h"

namespace plimora::gui {

namespace t = text::ledger;

namespace {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }

const QColor kUnclaimedColour(255, 246, 196);  // a win waiting to be collected
const QColor kWarningColour(255, 196, 176);    // its deadline is near or past

// The last draw is included, so first draw 100 with 3 draws reads 100–102, and a single draw shows
// just its number.
QString drawsText(const plimora::LedgerEntry& entry) {
  if (entry.draws <= 1) return QString::number(entry.firstDraw);
  return QStringLiteral("%1–%2").arg(entry.firstDraw).arg(entry.firstDraw + entry.draws - 1);
}

QVariant numberCell(int64_t value) { return yenText(value); }

}  // namespace

QString yenText(int64_t yen) {
  return QString::fromStdString(plimora::FormatAmount(yen)) + T(text::kYen);
}

// Takes a fraction, not a percentage: 0.456 becomes "45.6 %", rounded to one decimal.
QString rateText(double rate) { return QStringLiteral("%1 %").arg(rate * 100.0, 0, 'f', 1); }

LedgerEntriesModel::LedgerEntriesModel(QObject* parent) : QAbstractTableModel(parent) {}

void LedgerEntriesModel::setEntries(std::vector<plimora::LedgerEntry> entries, QDate today) {
  // The day changes inside the same reset as the rows, so a view never pairs new entries with an
  // old day. Indexes and entryAt() pointers obtained before this are stale afterwards.
  beginResetModel();
  entries_ = std::move(entries);
  today_ = today;
  endResetModel();
}

// Expects a row of this model, so a row taken from a sorting proxy has to be mapped to the source
// first. An invalid index has row -1 and yields null, which data() relies on. The pointer lasts
// only until the next setEntries().
const plimora::LedgerEntry* LedgerEntriesModel::entryAt(int row) const {
  if (row < 0 || row >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<size_t>(row)];
}

std::optional<QDate> LedgerEntriesModel::nearestDeadline(const plimora::LedgerEntry& entry) {
  std::optional<QDate> nearest;
  for (const plimora::EntryDraw& draw : entry.results) {
    // A draw whose winnings are not known yet counts as 0 here and is passed over like a losing
    // one.
    if (draw.claimed || draw.won.value_or(0) <= 0) continue;
    const std::optional<std::string> deadline = draw.ClaimDeadline();
    if (!deadline) continue;
    const QDate day = QDate::fromString(QString::fromStdString(*deadline), Qt::ISODate);
    // Wins without a readable date are skipped, not treated as urgent: if one win has no deadline
    // and another ends on 2030-05-10, the result is 2030-05-10.
    if (day.isValid() && (!nearest || day < *nearest)) nearest = day;
  }
  return nearest;
}

int LedgerEntriesModel::rowCount(const QModelIndex& parent) const {
  // The table is flat, so a valid parent, meaning a cell, has no rows beneath it.
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int LedgerEntriesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant LedgerEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= ColumnCount) return {};
  // The header texts are looked up by column number, so their order must follow the Column enum.
  return T(t::kEntriesHeaders[section]);
}

QVariant LedgerEntriesModel::data(const QModelIndex& index, int role) const {
  const plimora::LedgerEntry* entry = entryAt(index.row());
  if (!entry) return {};
  switch (role) {
    case Qt::DisplayRole:
      return display(*entry, index.column());
    case Qt::BackgroundRole:
      return background(*entry);
    case Qt::ForegroundRole:
      // A highlighted row keeps dark text on its light colour under any desktop theme.
      return background(*entry).isValid() ? QVariant(QBrush(kPanelText)) : QVariant();
    case Qt::ToolTipRole:
      return toolTip(*entry);
    case Qt::TextAlignmentRole: {
      const int column = index.column();
      const bool number = column == Id || column == Cost || column == Won;
      return QVariant::fromValue(Qt::Alignment(number ? Qt::AlignRight | Qt::AlignVCenter
                                                      : Qt::AlignLeft | Qt::AlignVCenter));
    }
    case Qt::UserRole:
      return sortKey(*entry, index.column());
    default:
      return {};
  }
}

QVariant LedgerEntriesModel::display(const plimora::LedgerEntry& entry, int column) const {
  const bool forecast = entry.kind == plimora::EntryKind::Forecast;
  switch (column) {
    case Id:
      return QVariant::fromValue<qlonglong>(entry.id);
    case Kind:
      return T(forecast ? t::kForecast : t::kPurchase);
    case State:
      return T(plimora::EntryStateLabel(entry.State()));
    case Draws:
      return drawsText(entry);
    case Bet:
      return T(plimora::BetTypeLabel(entry.list.betType));
    case Units:
      return T(t::kUnitsFmt)
          .arg(static_cast<qulonglong>(entry.list.Length()))
          .arg(entry.list.units);
    case Cost:
      // A forecast shows a dash in place of a cost, though the sort key for this column still
      // comes from Cost().
      return forecast ? QVariant(T(t::kNoRate)) : numberCell(entry.Cost());
    case Won: {
      // A dash means no draw has a known result. One known result is enough to show an amount, so
      // a judged loss reads as zero and stays distinct from a pending entry.
      const bool anyKnown =
          std::any_of(entry.results.begin(), entry.results.end(),
                      [](const plimora::EntryDraw& d) { return d.won.has_value(); });
      return anyKnown ? numberCell(entry.Won()) : QVariant(T(t::kNoRate));
    }
    case Deadline: {
      // Three outcomes: an unclaimed win shows its nearest date or the unknown-date text, an entry
      // whose wins are all collected shows the claimed label, and one without wins stays blank.
      if (!entry.HasUnclaimedWin()) {
        const bool claimedWin = std::any_of(
            entry.results.begin(), entry.results.end(),
            [](const plimora::EntryDraw& d) { return d.claimed && d.won.value_or(0) > 0; });
        return claimedWin ? T(t::kClaimed) : QString();
      }
      const std::optional<QDate> deadline = nearestDeadline(entry);
      return deadline ? deadline->toString(Qt::ISODate) : T(t::kDeadlineUnknown);
    }
    case Note:
      return QString::fromStdString(entry.note);
    default:
      return {};
  }
}

// Amounts are returned as numbers because their text would sort wrongly, "10,000" before "9,000".
// Draws sort by the first draw alone.
QVariant LedgerEntriesModel::sortKey(const plimora::LedgerEntry& entry, int column) const {
  switch (column) {
    case Id:
      return QVariant::fromValue<qlonglong>(entry.id);
    case Draws:
      return entry.firstDraw;
    case Units:
      // Sorts by total units: 15 patterns at 2 units each give 30, the same as 30 patterns at 1.
      return QVariant::fromValue<qulonglong>(entry.list.Length() *
                                             static_cast<size_t>(entry.list.units));
    case Cost:
      return QVariant::fromValue<qlonglong>(entry.Cost());
    case Won:
      return QVariant::fromValue<qlonglong>(entry.Won());
    default:
      // The remaining columns sort by their shown text. For deadlines this still gives date order,
      // since ISO dates put the year first.
      return display(entry, column);
  }
}

QVariant LedgerEntriesModel::background(const plimora::LedgerEntry& entry) const {
  if (!entry.HasUnclaimedWin()) return {};
  const std::optional<QDate> deadline = nearestDeadline(entry);
  // daysTo() is negative for a past day, so passed deadlines get the warning colour too. A
  // deadline 30 days ahead is still a warning, 31 is not. An unknown deadline or an unset day
  // falls through to the plain highlight.
  if (deadline && today_.isValid() && today_.daysTo(*deadline) <= kWarningDays) {
    return QBrush(kWarningColour);
  }
  return QBrush(kUnclaimedColour);
}

QVariant LedgerEntriesModel::toolTip(const plimora::LedgerEntry& entry) const {
  if (!entry.HasUnclaimedWin()) {
    // The note serves as the tip only for rows that are not highlighted; an unclaimed win takes
    // its place.
    return entry.note.empty() ? QVariant() : QVariant(QString::fromStdString(entry.note));
  }
  const std::optional<QDate> deadline = nearestDeadline(entry);
  if (!deadline || !today_.isValid()) return T(t::kUnclaimedTip);
  const qint64 days = today_.daysTo(*deadline);
  // Must come before the next test, which a negative count would also pass, giving a tip with
  // minus days left. On the deadline itself the count is 0 and the near tip is used.
  if (days < 0) return T(t::kDeadlinePassedTip);
  if (days <= kWarningDays) return T(t::kDeadlineNearTipFmt).arg(days);
  return T(t::kUnclaimedTip);
}

PeriodTotalsModel::PeriodTotalsModel(QObject* parent) : QAbstractTableModel(parent) {}

void PeriodTotalsModel::setTotals(std::vector<plimora::PeriodTotals> totals) {
  beginResetModel();
  totals_ = std::move(totals);
  endResetModel();
}

int PeriodTotalsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(totals_.size());
}

int PeriodTotalsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant PeriodTotalsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= ColumnCount) return {};
  return T(t::kPeriodHeaders[section]);
}

QVariant PeriodTotalsModel::data(const QModelIndex& index, int role) const {
  // Guards the lookup below against an invalid index, whose row is -1.
  if (index.row() < 0 || index.row() >= static_cast<int>(totals_.size())) return {};
  const plimora::PeriodTotals& totals = totals_[static_cast<size_t>(index.row())];
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(Qt::Alignment(index.column() == Period
                                                 ? Qt::AlignLeft | Qt::AlignVCenter
                                                 : Qt::AlignRight | Qt::AlignVCenter));
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case Period:
      return QString::fromStdString(totals.period);
    case Spent:
      return yenText(totals.spent);
    case Won:
      return yenText(totals.won);
    case Net:
      // Negative when more was spent than won: 3,000 won against 5,000 spent gives -2,000.
      return yenText(totals.won - totals.spent);
    case Rate: {
      // As the total counts it: the judged entries only, so pending spending lowers nothing.
      const std::optional<double> rate = totals.ReturnRate();
      return rate ? rateText(*rate) : T(t::kNoRate);
    }
    default:
      return {};
  }
}

}  // namespace plimora::gui
