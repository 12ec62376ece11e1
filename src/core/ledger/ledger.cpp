/*
 * Keeps purchases and sealed forecasts in the SQLite store, judges them against winning numbers
 * and sums up what they cost and won. Writes check their input and then run inside Store::Change,
 * while Entries checks each row again as it reads it back. Judging stores the hits once per entry
 * and draw, and a later run fills in a prize that was not known the first time. Seal ties each
 * forecast to the hash of the seal before it, and Verify recomputes that chain over forecasts and
 * rules together. The summaries, warnings and chart points work on entries already loaded and do
 * not touch the store.
 */
#include "core/ledger/ledger.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/backtest/proposal_summary.h"
#include "core/common/calendar_date.h"
#include "core/common/count_distribution.h"
#include "core/common/csv_reader.h"
#include "core/common/message_format.h"
#include "core/database/draw_database.h"
#include "core/ledger/messages.h"
#include "core/ledger/seal_hash.h"
#include "core/ledger/sealed_rule.h"
#include "core/store/store.h"
#include "core/workbench/document.h"
#include "core/workbench/judgement.h"

namespace plimora {
namespace {

namespace m = msg::ledger;

constexpr const char* kBudgetKey = "monthly_budget";
// The schema whose migration brought the ledger's tables.
constexpr int kLedgerSchema = 2;

// Writing the parsed date back and comparing it lets only one spelling through, so stored days can
// be compared and cut as text.
bool IsDay(const std::string& text) {
  const std::optional<int> date = ReadCalendarDate(text);
  return date && CalendarDateText(*date) == text;
}

// Looks only at the vector the bet type uses; the other one is ignored. Each digit must fit one
// character, because the stored keys have a fixed width.
bool DigitsInRange(const LedgerList& list) {
  const auto ok = [](int d) { return d >= 0 && d <= 9; };
  if (list.betType == BET_MINI) {
    return std::all_of(list.miniPatterns.begin(), list.miniPatterns.end(),
                       [&](const Pattern2& p) { return ok(p.tens) && ok(p.ones); });
  }
  return std::all_of(list.patterns.begin(), list.patterns.end(),
                     [&](const Pattern3& p) { return ok(p.hundreds) && ok(p.tens) && ok(p.ones); });
}

// Shared by Add and Seal, so that what they store passes ReadEntryRow later. The bet type is
// tested before the digits because DigitsInRange picks its vector by it.
void CheckList(const LedgerList& list) {
  if (list.betType < BET_STRAIGHT || list.betType > BET_MINI) throw LedgerError(m::kBadBetType);
  if (list.Length() == 0) throw LedgerError(m::kEmptyList);
  if (!DigitsInRange(list)) throw LedgerError(m::kBadPattern);
  if (list.units < 1 || list.units > kMaxUnits) throw LedgerError(m::kUnitsOutOfRange);
}

// The keys as PatternKeysText writes them: groups of 3 digits (2 under mini) separated by
// one space. False for anything else (the text comes back from a file).
bool ReadPatternKeys(std::string_view keys, LedgerList& list) {
  const size_t width = list.betType == BET_MINI ? 2 : 3;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Each pass starts on a key: `at` is moved past the digits below, and the loop's ++at steps over
  // the space. For "123 456" the keys start at 0 and 4, and `at` ends at 7, the size.
  for (size_t at = 0;; ++at) {
    // `at` is at most keys.size() here, so the unsigned subtraction cannot wrap. Empty text and a
    // trailing space both fail on this test, for want of a full key.
    if (keys.size() - at < width ||
        !std::all_of(keys.begin() + static_cast<ptrdiff_t>(at),
                     keys.begin() + static_cast<ptrdiff_t>(at + width), digit)) {
      return false;
    }
    const char* p = keys.data() + at;
    if (width == 2) {
      list.miniPatterns.push_back({p[0] - '0', p[1] - '0'});
    } else {
      list.patterns.push_back({p[0] - '0', p[1] - '0', p[2] - '0'});
    }
    at += width;
    if (at == keys.size()) return true;
    if (keys[at] != ' ') return false;
  }
}

// Money arithmetic over stored values: an overflow is refused, never wrapped into nonsense.
int64_t AddYen(int64_t a, int64_t b) {
  int64_t sum = 0;
  // The GCC and Clang builtin reports the overflow; a plain signed addition would be undefined
  // behaviour.
  if (__builtin_add_overflow(a, b, &sum)) throw LedgerError(m::kAmountTooLarge);
  return sum;
}
int64_t MulYen(int64_t a, int64_t b) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) throw LedgerError(m::kAmountTooLarge);
  return product;
}

// The draws firstDraw .. firstDraw + draws - 1 within 1 .. kMaxLedgerDraw (draws checked first).
bool DrawsInRange(int64_t firstDraw, int64_t draws) {
  // firstDraw is bounded before the sum is formed. An entry of 3 draws starting at kMaxLedgerDraw
  // - 1 would end at kMaxLedgerDraw + 1 and is refused.
  return firstDraw >= 1 && firstDraw <= kMaxLedgerDraw && firstDraw + draws - 1 <= kMaxLedgerDraw;
}

void CheckDraws(int64_t firstDraw, int64_t draws) {
  if (!DrawsInRange(firstDraw, draws)) {
    throw LedgerError(FillMessage(m::kDrawOutOfRangeFmt, {std::to_string(kMaxLedgerDraw)}));
  }
}

// The columns ReadEntryRow reads, in its order.
constexpr const char* kEntryColumns =
    "id, kind, bought, first_draw, draws, bet_type, units, patterns, note, sealed_at, "
    "previous_hash, hash";

// One row of ledger_entries, each value checked as Add and Seal check what they store: another
// program may have written it. A row that breaks them is refused, naming it.
LedgerEntry ReadEntryRow(const Store& store, const SQLite::Statement& q) {
  constexpr const char* kTable = "ledger_entries";
  LedgerEntry e;
  const std::optional<int64_t> id = StoredInteger(q.getColumn(0), 1, INT64_MAX);
  // The lines after each Damaged call dereference the value just tested, so they rely on Damaged
  // not returning.
  if (!id) store.Damaged(kTable, q.getColumn(0).getString(), m::kStoredBadId);
  e.id = *id;
  const std::string row = std::to_string(e.id);  // short: kept in the string's own buffer
  const std::optional<int64_t> kind = StoredInteger(q.getColumn(1), 0, 1);
  if (!kind) store.Damaged(kTable, row, m::kStoredBadKind);
  e.kind = *kind == 1 ? EntryKind::Forecast : EntryKind::Purchase;
  // An SQLite column can hold another type than the one declared, and getString would convert it
  // silently, so the storage class is tested first. These are bought, patterns, note, sealed_at,
  // previous_hash and hash; a NULL fails too.
  for (const int column : {2, 7, 8, 9, 10, 11}) {
    if (!q.getColumn(column).isText()) store.Damaged(kTable, row, m::kStoredBadText);
  }
  e.bought = q.getColumn(2).getString();
  if (!IsDay(e.bought)) store.Damaged(kTable, row, m::kStoredBadDay);
  const std::optional<int64_t> draws = StoredInteger(q.getColumn(4), 1, kMaxEntryDraws);
  const std::optional<int64_t> first = StoredInteger(q.getColumn(3), 1, kMaxLedgerDraw);
  if (!draws || !first || !DrawsInRange(*first, *draws)) {
    store.Damaged(kTable, row, m::kStoredBadDraws);
  }
  e.firstDraw = static_cast<int>(*first);
  e.draws = static_cast<int>(*draws);
  const std::optional<int64_t> bet = StoredInteger(q.getColumn(5), BET_STRAIGHT, BET_MINI);
  if (!bet) store.Damaged(kTable, row, m::kStoredBadBet);
  // Must be set before ReadPatternKeys runs, which takes the width of a key from it.
  e.list.betType = static_cast<int32_t>(*bet);
  const std::optional<int64_t> units = StoredInteger(q.getColumn(6), 1, kMaxUnits);
  if (!units) store.Damaged(kTable, row, m::kStoredBadUnits);
  e.list.units = static_cast<int>(*units);
  if (!ReadPatternKeys(q.getColumn(7).getString(), e.list)) {
    store.Damaged(kTable, row, m::kStoredBadPatterns);
  }
  e.note = q.getColumn(8).getString();
  if (FirstInvalidUtf8(e.note) != std::string_view::npos) {
    store.Damaged(kTable, row, m::kStoredBadText);
  }
  e.sealedAt = q.getColumn(9).getString();
  e.previousHash = q.getColumn(10).getString();
  e.hash = q.getColumn(11).getString();
  // Only a forecast has to carry a seal time. The hashes are merely required to be text here;
  // whether they fit together is for Verify to say.
  if (e.kind == EntryKind::Forecast && !IsSealTime(e.sealedAt)) {
    store.Damaged(kTable, row, m::kStoredBadSealTime);
  }
  // Every draw gets its slot now, so results[i] belongs to draw firstDraw + i. Entries computes
  // its offsets from this, and State takes a slot without a winning number as pending.
  e.results.resize(static_cast<size_t>(e.draws));
  for (int i = 0; i < e.draws; ++i) e.results[static_cast<size_t>(i)].draw = e.firstDraw + i;
  return e;
}

// The most patterns a list holds (every straight number) and the most one draw can win.
constexpr int64_t kMaxHits = 1000000;
// 127 prizes of this size still add up within int64_t; AddYen guards longer sums.
constexpr int64_t kMaxWon = int64_t{1} << 56;

// The columns ReadResultRow reads, in its order.
constexpr const char* kResultColumns =
    "entry, draw, winning_number, hits_straight, hits_box, hits_set_straight, hits_set_box, "
    "hits_mini, won, claimed";

// One stored judgement with the entry and draw it belongs to. `judged` comes without a date,
// because ledger_results has no such column; Entries carries the date over.
struct ResultRow {
  int64_t entry = 0;
  int draw = 0;
  EntryDraw judged;
};

// One row of ledger_results, checked as ReadEntryRow checks an entry.
ResultRow ReadResultRow(const Store& store, const SQLite::Statement& q) {
  ResultRow r;
  const std::optional<int64_t> entry = StoredInteger(q.getColumn(0), 1, INT64_MAX);
  const std::optional<int64_t> draw = StoredInteger(q.getColumn(1), 1, kMaxLedgerDraw);
  if (!entry || !draw) {
    store.Damaged("ledger_results", q.getColumn(0).getString() + " / " + q.getColumn(1).getString(),
                  m::kStoredBadDraws);
  }
  r.entry = *entry;
  r.draw = static_cast<int>(*draw);
  r.judged.draw = r.draw;
  const std::optional<std::string> winning = StoredText(q.getColumn(2));
  bool ok = winning && IsWinningNumber(*winning);
  // Prize kind k sits in column 3 + k, so the hits columns of kResultColumns must stay in the
  // order of the prize kinds. The first bad value ends the loop, and the row is reported once
  // below.
  for (int kind = 0; kind < kPrizeKinds && ok; ++kind) {
    const std::optional<int64_t> hits = StoredInteger(q.getColumn(3 + kind), 0, kMaxHits);
    ok = hits.has_value();
    if (ok) r.judged.hits[static_cast<size_t>(kind)] = static_cast<int32_t>(*hits);
  }
  // NULL means judged with the prize still unknown. It stays absent instead of becoming 0, which
  // would say that the draw won nothing.
  if (ok && !q.getColumn(8).isNull()) {
    r.judged.won = StoredInteger(q.getColumn(8), 0, kMaxWon);
    ok = r.judged.won.has_value();
  }
  const std::optional<int64_t> claimed = StoredInteger(q.getColumn(9), 0, 1);
  if (!ok || !claimed) {
    store.Damaged("ledger_results", std::to_string(r.entry) + " / " + std::to_string(r.draw),
                  m::kStoredBadResult);
  }
  r.judged.winningNumber = winning;
  r.judged.claimed = *claimed == 1;
  return r;
}

// The forecast's hash: SHA-256 over one line per field of its content, then the previous
// forecast's hash, so that changing either content or order changes every later link.
std::string ForecastHash(int draw, const LedgerList& list, const std::string& sealedAt,
                         const std::string& previousHash) {
  // Any change to this text, even to a space or a label, gives every forecast another hash, and
  // Verify would then report stored chains as broken. The previous hash may be that of a sealed
  // rule, since both kinds share one chain.
  const std::string text = "plimora-forecast 1\ndraw " + std::to_string(draw) + "\nbet " +
                           std::to_string(list.betType) + "\nunits " + std::to_string(list.units) +
                           "\npatterns " + PatternKeysText(list) + "\nsealed " + sealedAt +
                           "\nprevious " + previousHash + "\n";
  return Sha256Hex(text);
}

using Prizes = std::array<int64_t, kPrizeKinds>;
// The winning number travels with the prizes so that Price can tell when they belong to another
// result.
struct PricedDraw {
  std::string winningNumber;
  Prizes prizes{};
};

// Won by one draw: every hit unit wins its kind's prize. Absent when a kind hit has no price
// (the prizes are not held, or were held for another winning number).
std::optional<int64_t> Price(const std::array<int32_t, kPrizeKinds>& hits, int units,
                             const std::string& winningNumber, const PricedDraw* priced) {
  int64_t won = 0;
  for (int kind = 0; kind < kPrizeKinds; ++kind) {
    // Kinds without a hit are passed over before the prizes are looked at, so a list that missed
    // has won 0 even when no prizes are held.
    if (hits[static_cast<size_t>(kind)] == 0) continue;
    if (priced == nullptr || priced->winningNumber != winningNumber) return std::nullopt;
    // With 1 hit, 2 units and a prize of 90,000 yen this adds 180,000. The hit count is widened
    // first, so the product with the units is formed in 64 bits.
    won = AddYen(won, MulYen(int64_t{hits[static_cast<size_t>(kind)]} * units,
                             priced->prizes[static_cast<size_t>(kind)]));
  }
  return won;
}

// Indexed by draw for the lookups in JudgeWith. If a draw came twice, the later row would replace
// the earlier.
std::map<int, PricedDraw> StoredPrizes(const Store& store, const SQLite::Database& db) {
  std::map<int, PricedDraw> prizes;
  for (StoredPayout& p : ReadStoredPayouts(store, db)) {
    prizes[p.draw] = {std::move(p.winningNumber), p.prizes};
  }
  return prizes;
}

// The one path behind Judge and JudgeEntry. With `given` null the prizes come from the store, read
// inside the same change; otherwise the given table alone counts. `only` limits the run to one
// entry. A draw judged before keeps its winning number and hits, and at most its missing prize is
// filled in.
LedgerJudgeReport JudgeWith(Store& store, const std::map<int, std::string>& winningNumbers,
                            const std::map<int, PricedDraw>* given,
                            std::optional<int64_t> only = std::nullopt) {
  LedgerJudgeReport report;
  store.Change(m::kWhatJudgement, [&](SQLite::Database& db) {
    // Stays empty when a table is given. It has to be a named object, since `prizes` refers to it
    // until the end of the change.
    const std::map<int, PricedDraw> stored =
        given ? std::map<int, PricedDraw>{} : StoredPrizes(store, db);
    const std::map<int, PricedDraw>& prizes = given ? *given : stored;
    const auto pricedAt = [&prizes](int draw) -> const PricedDraw* {
      const auto it = prizes.find(draw);
      return it == prizes.end() ? nullptr : &it->second;
    };

    // What is judged already, and which of it still lacks a price.
    struct Known {
      std::string winningNumber;
      std::array<int32_t, kPrizeKinds> hits{};
      bool priced = false;
    };
    // All results are loaded before the entries are walked, so the loop below never writes to
    // ledger_results while reading it.
    std::map<std::pair<int64_t, int>, Known> known;
    SQLite::Statement results(db, std::string("SELECT ") + kResultColumns + " FROM ledger_results");
    while (results.executeStep()) {
      ResultRow r = ReadResultRow(store, results);
      known[{r.entry, r.draw}] = {std::move(*r.judged.winningNumber), r.judged.hits,
                                  r.judged.won.has_value()};
    }

    SQLite::Statement insert(db,
                             "INSERT INTO ledger_results (entry, draw, winning_number, "
                             "hits_straight, hits_box, hits_set_straight, hits_set_box, "
                             "hits_mini, won) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement price(db, "UPDATE ledger_results SET won = ? WHERE entry = ? AND draw = ?");
    SQLite::Statement entries(db,
                              std::string("SELECT ") + kEntryColumns +
                                  " FROM ledger_entries WHERE ?1 IS NULL OR id = ?1 ORDER BY id");
    // Left unbound, ?1 is NULL and the WHERE clause lets every entry through.
    if (only) entries.bind(1, *only);
    while (entries.executeStep()) {
      const LedgerEntry entry = ReadEntryRow(store, entries);
      const int64_t id = entry.id;
      const LedgerList& list = entry.list;
      for (int draw = entry.firstDraw; draw < entry.firstDraw + entry.draws; ++draw) {
        const auto judged = known.find({id, draw});
        if (judged != known.end()) {
          // A priced result is final here: a different number in winningNumbers does not alter it.
          // Verify is what reports such a difference.
          if (judged->second.priced) continue;
          // Priced from the stored hits and the stored winning number, so the prize fits the
          // judgement as it was made. Without a price the row is left alone for a later run.
          const std::optional<int64_t> won =
              Price(judged->second.hits, list.units, judged->second.winningNumber, pricedAt(draw));
          if (!won) continue;
          price.bind(1, *won);
          price.bind(2, id);
          price.bind(3, draw);
          price.exec();
          price.reset();
          report.judged.push_back({id, draw, judged->second.winningNumber, won});
          continue;
        }
        const auto winning = winningNumbers.find(draw);
        // A draw whose number is not known gets no row, so it stays pending and a later run can
        // judge it.
        if (winning == winningNumbers.end()) continue;
        const JudgementResult result =
            JudgePatterns({list.betType, list.patterns, list.miniPatterns, winning->second});
        const std::optional<int64_t> won =
            Price(result.hits, list.units, winning->second, pricedAt(draw));
        insert.bind(1, id);
        insert.bind(2, draw);
        insert.bind(3, winning->second);
        for (int kind = 0; kind < kPrizeKinds; ++kind) {
          // Parameters 4 onwards take the hits in the order of the prize kinds, which the column
          // list of the INSERT must follow.
          insert.bind(4 + kind, result.hits[static_cast<size_t>(kind)]);
        }
        if (won) {
          insert.bind(9, *won);
        } else {
          // Binds NULL. SQLite keeps bindings across a reset, so without this the prize of the
          // draw inserted before would be stored again for this one.
          insert.bind(9);
        }
        insert.exec();
        insert.reset();
        // The report lists only draws judged or newly priced in this run, including those whose
        // prize is still unknown.
        report.judged.push_back({id, draw, winning->second, won});
      }
    }
  });
  return report;
}

// "YYYY-MM" or "YYYY" of a day.
std::string PeriodOf(const std::string& day, SummaryPeriod by) {
  return day.substr(0, by == SummaryPeriod::Month ? 7 : 4);
}

}  // namespace

// How the store and the forecast hash hold a list's patterns.
std::string PatternKeysText(const LedgerList& list) {
  // Order and repeats are kept as the list has them, so the same patterns in another order give
  // another forecast hash. ReadPatternKeys accepts exactly this form, and the two must change
  // together.
  std::string keys;
  const auto add = [&keys](const std::string& key) {
    if (!keys.empty()) keys += ' ';
    keys += key;
  };
  if (list.betType == BET_MINI) {
    for (const Pattern2& p : list.miniPatterns) add(PatternKey(p));
  } else {
    for (const Pattern3& p : list.patterns) add(PatternKey(p));
  }
  return keys;
}

// Copies only the pattern list that is active and leaves the other vector empty. Nothing is
// checked here; Add and Seal do that through CheckList.
LedgerList ActiveLedgerList(const Document& document) {
  LedgerList list;
  list.betType = document.m_nBetType;
  if (document.IsMiniActive()) {
    list.miniPatterns = document.m_miniPatterns;
  } else {
    list.patterns = document.m_patterns;
  }
  list.units = document.UnitsPerPattern();
  return list;
}

std::optional<std::string> EntryDraw::ClaimDeadline() const {
  if (!date) return std::nullopt;
  const std::optional<int> day = ReadCalendarDate(*date);
  if (!day) return std::nullopt;
  // The day is a number of the form YYYYMMDD, so adding 10000 moves it one year on. 20240229
  // becomes 20250229, which does not exist, and is set back to 20250228.
  int next = *day + 10000;
  if (next % 10000 == 229) next -= 1;  // no 29 February next year
  return CalendarDateText(next);
}

const char* EntryStateKey(EntryState state) {
  switch (state) {
    case EntryState::Pending:
      return "pending";
    case EntryState::PrizeUnknown:
      return "prize unknown";
    case EntryState::Judged:
      return "judged";
  }
  return "";
}

const char* EntryStateLabel(EntryState state) {
  // Indexed by the enum's value, so kStateLabels must hold a label for each state in the order of
  // EntryState.
  return m::kStateLabels[static_cast<size_t>(state)];
}

int64_t LedgerEntry::Cost() const {
  if (kind == EntryKind::Forecast) return 0;
  // Every pattern is paid for, repeats included: 3 patterns at 2 units over 4 draws cost 24 unit
  // prices. A forecast costs nothing.
  return MulYen(MulYen(kUnitPrice * list.units, static_cast<int64_t>(list.Length())), draws);
}

int64_t LedgerEntry::Won() const {
  // A draw without a known prize counts as 0, so the total can still grow until State is Judged.
  int64_t total = 0;
  for (const EntryDraw& d : results) total = AddYen(total, d.won.value_or(0));
  return total;
}

EntryState LedgerEntry::State() const {
  EntryState state = EntryState::Judged;
  for (const EntryDraw& d : results) {
    // Pending outweighs PrizeUnknown: a missing winning number ends the search at once, while a
    // missing prize lets it go on, since a later draw may still be pending.
    if (!d.winningNumber) return EntryState::Pending;
    if (!d.won) state = EntryState::PrizeUnknown;
  }
  return state;
}

bool LedgerEntry::HasUnclaimedWin() const { return Unclaimed() > 0; }

// A win whose draw has no date is passed over, so nullopt does not prove that nothing is left to
// claim; Unclaimed tells that.
std::optional<std::string> LedgerEntry::UnclaimedDeadline() const {
  if (kind != EntryKind::Purchase) return std::nullopt;
  for (const EntryDraw& d : results) {  // in draw order: the first dated is the earliest
    if (d.won.value_or(0) > 0 && !d.claimed && d.date) return d.ClaimDeadline();
  }
  return std::nullopt;
}

int64_t LedgerEntry::Unclaimed() const {
  // A forecast can be judged as a win with a prize, but no money was staked on it, so there is
  // nothing to claim.
  if (kind != EntryKind::Purchase) return 0;
  int64_t total = 0;
  for (const EntryDraw& d : results) {
    if (!d.claimed) total = AddYen(total, d.won.value_or(0));
  }
  return total;
}

// A draw with hits but no known prize is not among the wins yet; it appears in the report of the
// run that prices it.
std::vector<JudgedDraw> LedgerJudgeReport::Wins() const {
  std::vector<JudgedDraw> wins;
  std::copy_if(judged.begin(), judged.end(), std::back_inserter(wins),
               [](const JudgedDraw& d) { return d.won.value_or(0) > 0; });
  return wins;
}

Ledger::Ledger(Store& store) : store_(store) {}

// Stores a purchase as kind 0 and returns its id. What can be tested without the store is tested
// first, and `draws` is bounded before CheckDraws adds it to the first draw.
int64_t Ledger::Add(const LedgerList& list, int firstDraw, int draws, const std::string& bought,
                    const std::string& note) {
  CheckList(list);
  if (draws < 1 || draws > kMaxEntryDraws) {
    throw LedgerError(FillMessage(m::kDrawsOutOfRangeFmt, {std::to_string(kMaxEntryDraws)}));
  }
  CheckDraws(firstDraw, draws);
  if (!IsDay(bought)) throw LedgerError(FillMessage(m::kBadDayFmt, {bought}));
  // Every later reader (the list, a workbook's XML) takes the note as UTF-8.
  if (FirstInvalidUtf8(note) != std::string_view::npos) throw LedgerError(m::kNoteNotUtf8);
  int64_t id = 0;
  store_.Change(m::kWhatEntry, [&](SQLite::Database& db) {
    // Read inside the write lock: the date an update stores meanwhile counts.
    SQLite::Statement drawn(db, "SELECT date FROM draw_dates WHERE draw = ?");
    drawn.bind(1, firstDraw);
    // Without a stored date the purchase is accepted as it is. Only the first draw is compared,
    // since the later draws of the entry follow it, and buying on the day of the draw itself
    // passes.
    if (drawn.executeStep()) {
      const std::optional<std::string> date = StoredText(drawn.getColumn(0));
      // ISO days compare as text; a damaged date is the reader's to report, not a refusal.
      if (date && IsDay(*date) && bought > *date) {
        throw LedgerError(
            FillMessage(m::kBoughtAfterDrawFmt, {bought, std::to_string(firstDraw), *date}));
      }
    }
    SQLite::Statement insert(db,
                             "INSERT INTO ledger_entries (kind, bought, first_draw, draws, "
                             "bet_type, units, patterns, note) VALUES (0, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, bought);
    insert.bind(2, firstDraw);
    insert.bind(3, draws);
    insert.bind(4, list.betType);
    insert.bind(5, list.units);
    insert.bind(6, PatternKeysText(list));
    insert.bind(7, note);
    insert.exec();
    id = db.getLastInsertRowid();
  });
  return id;
}

// Stores a forecast for a single draw as kind 1 and links it to the newest seal. It asks only the
// store whether the draw has taken place; the test against the known winning numbers is
// CheckSealable, which is not called here.
int64_t Ledger::Seal(const LedgerList& list, int draw, const std::string& sealedAt) {
  CheckList(list);
  CheckDraws(draw, 1);
  if (!IsSealTime(sealedAt)) throw LedgerError(FillMessage(m::kBadSealTimeFmt, {sealedAt}));
  int64_t id = 0;
  store_.Change(m::kWhatForecast, [&](SQLite::Database& db) {
    // A draw whose date or prizes are held has been drawn, whatever the draw database says.
    SQLite::Statement held(db,
                           "SELECT 1 FROM draw_dates WHERE draw = ?1 "
                           "UNION ALL SELECT 1 FROM payouts WHERE draw = ?1");
    held.bind(1, draw);
    if (held.executeStep()) {
      throw LedgerError(FillMessage(m::kDrawHeldInStoreFmt, {std::to_string(draw)}));
    }
    // The chain's last link, read inside the write lock so two sealing programs make a chain.
    const std::string previous = LastSealHash(db);
    SQLite::Statement insert(db,
                             "INSERT INTO ledger_entries (kind, bought, first_draw, draws, "
                             "bet_type, units, patterns, sealed_at, previous_hash, hash) "
                             "VALUES (1, ?, ?, 1, ?, ?, ?, ?, ?, ?)");
    // The first ten characters of the seal time are its day. ReadEntryRow demands a valid day in
    // this column for forecasts too.
    insert.bind(1, sealedAt.substr(0, 10));
    insert.bind(2, draw);
    insert.bind(3, list.betType);
    insert.bind(4, list.units);
    insert.bind(5, PatternKeysText(list));
    insert.bind(6, sealedAt);
    insert.bind(7, previous);
    // Hashed from the same values that are bound above. Verify rebuilds the hash from the stored
    // row, so a value stored differently from the one hashed would show up as a break.
    insert.bind(8, ForecastHash(draw, list, sealedAt, previous));
    insert.exec();
    id = db.getLastInsertRowid();
  });
  return id;
}

std::vector<LedgerEntry> Ledger::Entries() const {
  std::vector<LedgerEntry> entries;
  if (store_.SchemaVersion() < kLedgerSchema) return entries;  // an older file holds none
  // Three passes within one read: the entries with empty slots for their draws, then the dates of
  // those draws, then the stored judgements placed into the slots.
  store_.Read([&](const SQLite::Database& db) {
    SQLite::Statement query(
        db, std::string("SELECT ") + kEntryColumns + " FROM ledger_entries ORDER BY id");
    // With no entries `low` stays above `high`, and BETWEEN then matches nothing.
    int low = kMaxLedgerDraw, high = 0;
    while (query.executeStep()) {
      const LedgerEntry& e = entries.emplace_back(ReadEntryRow(store_, query));
      low = std::min(low, e.firstDraw);
      high = std::max(high, e.firstDraw + e.draws - 1);
    }

    // The dates of the draws the entries cover: only the dates held, never a slot per draw.
    std::map<int, std::string> dates;
    SQLite::Statement dateQuery(db, "SELECT draw, date FROM draw_dates WHERE draw BETWEEN ? AND ?");
    dateQuery.bind(1, low);
    dateQuery.bind(2, high);
    while (dateQuery.executeStep()) {
      const std::optional<std::string> date = StoredText(dateQuery.getColumn(1));
      if (!date || !IsDay(*date)) {
        store_.Damaged("draw_dates", dateQuery.getColumn(0).getString(), m::kStoredBadDay);
      }
      dates.emplace(dateQuery.getColumn(0).getInt(), *date);
    }
    if (!dates.empty()) {
      for (LedgerEntry& e : entries) {
        for (EntryDraw& d : e.results) {
          if (const auto it = dates.find(d.draw); it != dates.end()) d.date = it->second;
        }
      }
    }

    SQLite::Statement results(
        db, std::string("SELECT ") + kResultColumns + " FROM ledger_results ORDER BY entry, draw");
    // Entries and results are both sorted by entry id, so one forward walk pairs them. If the
    // entries are 4 and 7 and a result names 5, the iterator stops at 7 and the result is skipped,
    // while results for 7 still find it.
    auto entry = entries.begin();
    while (results.executeStep()) {
      ResultRow r = ReadResultRow(store_, results);
      while (entry != entries.end() && entry->id < r.entry) ++entry;
      if (entry == entries.end()) break;
      const int offset = r.draw - entry->firstDraw;
      // Leaves out a result without an entry, and one whose draw lies outside the entry's range,
      // which would index past its slots.
      if (entry->id != r.entry || offset < 0 || offset >= entry->draws) continue;
      EntryDraw& d = entry->results[static_cast<size_t>(offset)];
      // The whole slot is overwritten next, so the date set in the second pass is moved into the
      // new value first.
      r.judged.date = std::move(d.date);
      d = std::move(r.judged);
    }
  });
  return entries;
}

LedgerJudgeReport Ledger::Judge(const std::map<int, std::string>& winningNumbers) {
  return JudgeWith(store_, winningNumbers, nullptr);
}

LedgerJudgeReport Ledger::Judge(const std::map<int, std::string>& winningNumbers,
                                const PayoutTable& payouts) {
  std::map<int, PricedDraw> prizes;
  // Only the prizes passed in are used; those in the store are not read. The winning number goes
  // along for the comparison in Price.
  for (const auto& [draw, payout] : payouts) prizes[draw] = {payout.winningNumber, payout.prizes};
  return JudgeWith(store_, winningNumbers, &prizes);
}

// An id that no entry has gives an empty report, not an error.
LedgerJudgeReport Ledger::JudgeEntry(int64_t id, const std::map<int, std::string>& winningNumbers) {
  return JudgeWith(store_, winningNumbers, nullptr, id);
}

// Marks every win of the entry that is still open in one go. A prize not known yet is NULL and
// fails `won > 0`, so it stays unclaimed and can be claimed after it has been priced.
void Ledger::Claim(int64_t id) {
  store_.Change(m::kWhatClaim, [&](SQLite::Database& db) {
    SQLite::Statement kind(db, "SELECT kind FROM ledger_entries WHERE id = ?");
    kind.bind(1, id);
    if (!kind.executeStep()) throw LedgerError(FillMessage(m::kNoEntryFmt, {std::to_string(id)}));
    SQLite::Statement claim(db,
                            "UPDATE ledger_results SET claimed = 1 WHERE entry = ? AND won > 0 "
                            "AND claimed = 0");
    claim.bind(1, id);
    // The kind is tested first, so for a forecast the update never runs. exec returns the number
    // of rows changed, and 0 means there was nothing to claim.
    if (kind.getColumn(0).getInt() != 0 || claim.exec() == 0) {
      throw LedgerError(FillMessage(m::kNothingToClaimFmt, {std::to_string(id)}));
    }
  });
}

// Takes back all claims of the entry together, including those made by separate calls of Claim.
void Ledger::Unclaim(int64_t id) {
  store_.Change(m::kWhatUnclaim, [&](SQLite::Database& db) {
    SQLite::Statement kind(db, "SELECT kind FROM ledger_entries WHERE id = ?");
    kind.bind(1, id);
    if (!kind.executeStep()) throw LedgerError(FillMessage(m::kNoEntryFmt, {std::to_string(id)}));
    SQLite::Statement unclaim(
        db, "UPDATE ledger_results SET claimed = 0 WHERE entry = ? AND claimed = 1");
    unclaim.bind(1, id);
    if (kind.getColumn(0).getInt() != 0 || unclaim.exec() == 0) {
      throw LedgerError(FillMessage(m::kNothingToUnclaimFmt, {std::to_string(id)}));
    }
  });
}

void Ledger::Remove(int64_t id) {
  store_.Change(m::kWhatRemoval, [&](SQLite::Database& db) {
    SQLite::Statement kind(db, "SELECT kind FROM ledger_entries WHERE id = ?");
    kind.bind(1, id);
    if (!kind.executeStep()) throw LedgerError(FillMessage(m::kNoEntryFmt, {std::to_string(id)}));
    // Deleting a forecast would take a link out of the chain of seals, and the next seal would no
    // longer match the one before it. Purchases are not part of the chain.
    if (kind.getColumn(0).getInt() != 0) {
      throw LedgerError(FillMessage(m::kForecastNotRemovableFmt, {std::to_string(id)}));
    }
    SQLite::Statement remove(db, "DELETE FROM ledger_entries WHERE id = ?");
    remove.bind(1, id);
    remove.exec();
  });
}

// 0 stands for no budget, which is how BudgetOfMonth reads it. It is also the answer for a store
// older than the ledger's tables and for a missing setting.
int64_t Ledger::MonthlyBudget() const {
  int64_t budget = 0;
  if (store_.SchemaVersion() < kLedgerSchema) return budget;
  store_.Read([&](const SQLite::Database& db) {
    SQLite::Statement query(db, "SELECT value FROM settings WHERE key = ?");
    query.bind(1, kBudgetKey);
    // The value was written as text and SQLite converts it on reading; a negative number in the
    // file counts as 0.
    if (query.executeStep()) budget = std::max<int64_t>(0, query.getColumn(0).getInt64());
  });
  return budget;
}

void Ledger::SetMonthlyBudget(int64_t yen) {
  if (yen < 0) throw LedgerError(m::kBadBudget);
  store_.Change(m::kWhatBudget, [&](SQLite::Database& db) {
    SQLite::Statement set(db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)");
    set.bind(1, kBudgetKey);
    set.bind(2, std::to_string(yen));
    set.exec();
  });
}

// Walks forecasts and rules as one chain in the order ForEachSeal gives. It records the first
// broken link and, separately, the first stored judgement that disagrees with the winning numbers
// passed in, so a chain can be intact and still have a mismatch.
ChainCheck Ledger::Verify(const std::map<int, std::string>& winningNumbers) const {
  ChainCheck check;
  std::string previous;
  const auto rule = [&](const SealedRule& r) {
    ++check.rules;
    // Testing `intact` first keeps the first break on record: later seals are still counted but
    // cannot replace it. A link breaks either because it names the wrong predecessor or because
    // its own content no longer gives its hash.
    if (check.intact && (r.previousHash != previous || RuleHash(r) != r.hash)) {
      check.intact = false;
      check.firstBrokenRule = r.id;
    }
    previous = r.hash;
  };
  const auto forecast = [&](const LedgerEntry& e) {
    ++check.forecasts;
    if (check.intact && (e.previousHash != previous ||
                         ForecastHash(e.firstDraw, e.list, e.sealedAt, e.previousHash) != e.hash)) {
      check.intact = false;
      check.firstBroken = e.id;
    }
    previous = e.hash;
    // The stored judgement is not under the hash: judged again, it must say the same.
    for (const EntryDraw& d : e.results) {
      const auto winning = winningNumbers.find(d.draw);
      // A draw that is not judged, or whose number is not in the map, cannot be compared and is no
      // mismatch. The comparison covers the winning number and the hits, not the prize.
      if (check.firstMismatch || !d.winningNumber || winning == winningNumbers.end()) continue;
      const JudgementResult again =
          JudgePatterns({e.list.betType, e.list.patterns, e.list.miniPatterns, winning->second});
      if (*d.winningNumber != winning->second || d.hits != again.hits) {
        check.firstMismatch = ResultMismatch{e.id, d.draw, winning->second};
      }
    }
  };
  ForEachSeal(Entries(), SealedRules(store_), forecast, rule);
  return check;
}

std::optional<double> PeriodTotals::ReturnRate() const {
  // Only fully judged purchases count, because a pending one would add its cost without its
  // winnings and pull the rate down. With nothing judged there is no rate.
  if (judgedSpent <= 0) return std::nullopt;
  return static_cast<double>(judgedWon) / static_cast<double>(judgedSpent);
}

// Adds up purchases only. The spent and won totals take in every purchase, while the return rate
// uses the judged ones: with 1,000 yen judged that won 500 and another 1,000 pending, `spent` is
// 2,000 and the rate 0.5.
LedgerSummary Summarise(const std::vector<LedgerEntry>& entries, SummaryPeriod by) {
  LedgerSummary summary;
  int64_t judgedSpent = 0, judgedWon = 0;
  std::map<std::string, PeriodTotals> periods;
  for (const LedgerEntry& e : entries) {
    if (e.kind != EntryKind::Purchase) continue;
    ++summary.entries;
    const int64_t cost = e.Cost();
    const int64_t won = e.Won();
    summary.spent = AddYen(summary.spent, cost);
    summary.won = AddYen(summary.won, won);
    // An entry whose prize is unknown goes into neither branch: its draws are over, so it is not
    // pending, but its winnings are not complete enough for the rate.
    const EntryState state = e.State();
    if (state == EntryState::Judged) {
      judgedSpent = AddYen(judgedSpent, cost);
      judgedWon = AddYen(judgedWon, won);
    } else if (state == EntryState::Pending) {
      ++summary.pending;
    }
    for (const EntryDraw& d : e.results) {
      if (d.won.value_or(0) > 0 && !d.claimed) {
        summary.unclaimed.push_back({e.id, d.draw, *d.won, d.ClaimDeadline()});
      }
    }
    // Winnings are booked in the period of the purchase, even when the draw came later.
    // CumulativeByDay books them on the day of the draw instead, so the two can differ by period.
    const std::string period = PeriodOf(e.bought, by);
    PeriodTotals& totals = periods[period];
    totals.period = period;
    totals.spent = AddYen(totals.spent, cost);
    totals.won = AddYen(totals.won, won);
    if (state == EntryState::Judged) {
      totals.judgedSpent = AddYen(totals.judgedSpent, cost);
      totals.judgedWon = AddYen(totals.judgedWon, won);
    }
  }
  summary.net = AddYen(summary.won, -summary.spent);
  if (judgedSpent > 0) {
    summary.returnRate = static_cast<double>(judgedWon) / static_cast<double>(judgedSpent);
  }
  summary.periods.reserve(periods.size());
  // The map is sorted by its text keys, so the periods come out oldest first.
  for (auto& [period, totals] : periods) summary.periods.push_back(std::move(totals));
  return summary;
}

// `day` can be any day of the month wanted. The whole cost counts in the month of purchase, even
// if some of the draws fall in a later one.
int64_t SpentInMonth(const std::vector<LedgerEntry>& entries, const std::string& day) {
  const std::string month = PeriodOf(day, SummaryPeriod::Month);
  int64_t spent = 0;
  for (const LedgerEntry& e : entries) {
    if (e.kind == EntryKind::Purchase && PeriodOf(e.bought, SummaryPeriod::Month) == month) {
      spent = AddYen(spent, e.Cost());
    }
  }
  return spent;
}

std::optional<MonthBudget> BudgetOfMonth(const std::vector<LedgerEntry>& entries, int64_t budget,
                                         const std::string& day) {
  if (budget <= 0) return std::nullopt;
  MonthBudget month;
  month.month = PeriodOf(day, SummaryPeriod::Month);
  month.budget = budget;
  month.spent = SpentInMonth(entries, day);
  // Goes below zero once the budget is exceeded: 10,000 with 12,000 spent leaves -2,000.
  month.left = AddYen(budget, -month.spent);
  return month;
}

Expected<void> CheckSealable(int draw, const std::map<int, std::string>& winning,
                             const std::string& databasePath) {
  // With no winning numbers loaded, nothing could show whether the draw has already taken place,
  // so an empty map is refused and not taken as "not drawn".
  if (winning.empty()) {
    return Refused(FillMessage(m::kNoDrawsToSealFmt, {std::to_string(draw), databasePath}));
  }
  if (winning.count(draw) != 0) {
    return Refused(FillMessage(m::kDrawAlreadyKnownFmt, {std::to_string(draw)}));
  }
  return {};
}

std::optional<std::string> OverBudgetWarning(const std::vector<LedgerEntry>& entries,
                                             int64_t budget, const std::string& day) {
  const std::optional<MonthBudget> month = BudgetOfMonth(entries, budget, day);
  // Spending exactly the budget gives no warning.
  if (!month || month->spent <= month->budget) return std::nullopt;
  return FillMessage(m::kOverBudgetFmt,
                     {month->month, FormatAmount(month->spent), FormatAmount(month->budget)});
}

// Groups the patterns that buy the same bet. Under box the order of the digits does not matter, so
// 121 and 211 get one key and count as a repeat; under the other types each pattern is its own
// key.
ListRepeats RepeatedBets(const LedgerList& list) {
  // The bet each pattern buys, as DistinctBets counts bets.
  std::vector<std::pair<std::string, std::string>> bets;  // bet, pattern
  if (list.betType == BET_MINI) {
    for (const Pattern2& p : list.miniPatterns) bets.emplace_back(PatternKey(p), PatternKey(p));
  } else {
    for (const Pattern3& p : list.patterns) {
      const int sorted = SortedDigits(p);
      bets.emplace_back(list.betType == BET_BOX
                            ? PatternKey(Pattern3{sorted / 100, sorted / 10 % 10, sorted % 10})
                            : PatternKey(p),
                        PatternKey(p));
    }
  }
  ListRepeats result;
  std::map<std::string, size_t> at;  // bet → its place in `seen`
  std::vector<RepeatedBet> seen;
  for (const auto& [bet, pattern] : bets) {
    // emplace leaves an existing key alone, so the index stays that of the first occurrence.
    // `seen` keeps the bets in the order of the list, which the sorted map would lose.
    const auto [it, first] = at.emplace(bet, seen.size());
    if (first) {
      seen.push_back({pattern, {pattern}});  // named by the list's own first pattern
    } else {
      seen[it->second].patterns.push_back(pattern);
      // Counts only what goes beyond the first pattern of a bet: a bet bought three times adds 2.
      ++result.extraPatterns;
    }
  }
  for (RepeatedBet& r : seen) {
    if (r.patterns.size() > 1) result.repeats.push_back(std::move(r));
  }
  return result;
}

std::optional<std::string> RepeatsWarning(const LedgerList& list, int draws) {
  const ListRepeats found = RepeatedBets(list);
  if (found.repeats.empty()) return std::nullopt;
  // Enough to see what happened; a whole box list without K削減 would fill a screen.
  constexpr size_t kNamed = 5;
  std::string named;
  for (size_t i = 0; i < found.repeats.size() && i < kNamed; ++i) {
    const RepeatedBet& r = found.repeats[i];
    if (!named.empty()) named += "、";
    std::string patterns;
    for (const std::string& p : r.patterns) patterns += (patterns.empty() ? "" : " ") + p;
    named += r.bet + "（" + patterns + "）";
  }
  // With 7 repeated bets, 5 are named and the remaining 2 are given as a number.
  if (found.repeats.size() > kNamed) {
    named +=
        "、" + FillMessage(m::kMoreRepeatsFmt, {std::to_string(found.repeats.size() - kNamed)});
  }
  // The price of the surplus patterns alone: 2 extra patterns at 3 units over 4 draws cost 24 unit
  // prices. A draw count below 1 is taken as 1.
  const int64_t extra =
      MulYen(MulYen(kUnitPrice * list.units, found.extraPatterns), std::max(draws, 1));
  return FillMessage(m::kRepeatsFmt,
                     {named, std::to_string(found.extraPatterns), FormatAmount(extra)});
}

// Marks what the list covers and counts the marks, so a repeated pattern adds nothing. Patterns
// with a digit outside 0-9 are skipped, as they would index past the arrays.
double ListChance(const LedgerList& list) {
  const auto digit = [](int d) { return d >= 0 && d <= 9; };
  if (list.betType == BET_MINI) {
    std::array<bool, 100> endings{};
    for (const Pattern2& p : list.miniPatterns) {
      if (digit(p.tens) && digit(p.ones)) endings[static_cast<size_t>(p.tens * 10 + p.ones)] = true;
    }
    return static_cast<double>(std::count(endings.begin(), endings.end(), true)) / 100.0;
  }
  // Straight covers its keys; box and set cover their combinations, as JudgePatterns does.
  const bool anyOrder = list.betType == BET_BOX || list.betType == BET_SET;
  // In the any-order case a pattern marks a single cell, that of its sorted digits, and the count
  // below finds every number whose digits sort to it. So 112 covers 3 numbers and gives 0.003,
  // while 123 covers 6 and gives 0.006.
  std::array<bool, 1000> covered{};
  for (const Pattern3& p : list.patterns) {
    if (!digit(p.hundreds) || !digit(p.tens) || !digit(p.ones)) continue;
    const int key = p.hundreds * 100 + p.tens * 10 + p.ones;
    covered[static_cast<size_t>(anyOrder ? SortedDigits(p) : key)] = true;
  }
  int numbers = 0;
  for (int w = 0; w < 1000; ++w) {
    const int cls = anyOrder ? SortedDigits(w / 100, w / 10 % 10, w % 10) : w;
    if (covered[static_cast<size_t>(cls)]) ++numbers;
  }
  return numbers / 1000.0;
}

// Sets the hits of the sealed forecasts against the number that chance alone would give. Purchases
// are left out, as they carry no proof of having been fixed before the draw.
ForecastReport JudgeForecasts(const std::vector<LedgerEntry>& entries) {
  ForecastReport report;
  std::vector<double> chances;
  for (const LedgerEntry& e : entries) {
    if (e.kind != EntryKind::Forecast || e.results.empty()) continue;
    // Distinct bets as the backtest counts them; a mini list is its endings.
    PatternList3 patterns = e.list.patterns;
    if (e.list.betType == BET_MINI) {
      patterns.clear();
      // The leading 0 turns an ending into the three-digit form that DistinctBets takes. Being the
      // same for all, it makes no two endings equal or different.
      for (const Pattern2& p : e.list.miniPatterns) patterns.push_back({0, p.tens, p.ones});
    }
    ForecastResult& f = report.forecasts.emplace_back();
    f.id = e.id;
    f.draw = e.firstDraw;
    f.betType = e.list.betType;
    f.patterns = DistinctBets(patterns, e.list.betType);
    // The list was fixed before its draw, so under a fair draw it hits with the share of the
    // numbers it covers, whatever number was then drawn.
    f.chance = ListChance(e.list);
    const EntryDraw& d = e.results.front();
    f.winningNumber = d.winningNumber;
    // A forecast not judged yet is listed with its chance but stays out of the totals and the
    // p-value.
    if (!d.winningNumber) continue;
    f.hit = std::any_of(d.hits.begin(), d.hits.end(), [](int32_t h) { return h > 0; });
    ++report.judged;
    report.hits += f.hit ? 1 : 0;
    // The chances of single forecasts add up to the expected number of hits: 0.006 and 0.03 give
    // 0.036.
    report.expectedHits += f.chance;
    chances.push_back(f.chance);
  }
  if (report.judged > 0) {
    // The lists can differ in how much they cover, so the chance of each one is passed on and not
    // just their mean.
    report.pValue = UpperTailPValue(chances, static_cast<size_t>(report.hits));
  }
  return report;
}

std::optional<double> MeanReturn(const std::vector<StoredPayout>& payouts) {
  if (payouts.empty()) return std::nullopt;
  double sum = 0;
  for (const StoredPayout& p : payouts) sum += static_cast<double>(p.prizes[PRIZE_STRAIGHT]);
  // A straight bet matches one number in 1,000, so dividing the mean prize by 1,000 and by the
  // unit price gives the yen returned per yen staked. A mean prize of 500 unit prices gives 0.5.
  return sum / static_cast<double>(payouts.size()) / 1000.0 / static_cast<double>(kUnitPrice);
}

std::vector<LedgerPoint> CumulativeByDay(const std::vector<LedgerEntry>& entries) {
  // Holds the change of each day first; the running totals are formed afterwards in date order. A
  // cost falls on the day of purchase and a prize on the day of its draw.
  std::map<std::string, LedgerPoint> days;
  for (const LedgerEntry& e : entries) {
    if (e.kind != EntryKind::Purchase) continue;
    LedgerPoint& bought = days[e.bought];
    bought.spent = AddYen(bought.spent, e.Cost());
    for (const EntryDraw& d : e.results) {
      if (d.date) days[*d.date];  // a step on every held draw's day, won or not
      if (d.won.value_or(0) > 0) {
        // A win whose draw has no date is booked on the day of purchase, so that it is not lost
        // from the total.
        LedgerPoint& day = days[d.date.value_or(e.bought)];
        day.won = AddYen(day.won, *d.won);
      }
    }
  }
  std::vector<LedgerPoint> points;
  points.reserve(days.size());
  int64_t spent = 0, won = 0;
  for (const auto& [day, change] : days) {
    spent = AddYen(spent, change.spent);
    won = AddYen(won, change.won);
    points.push_back({day, spent, won});
  }
  return points;
}

// Gives two points per day, the totals before and after it, so a line through them runs level
// between days and rises upright on them. Totals of 200 and then 500 become 0, 200, 200, 500.
std::vector<LedgerPoint> CumulativeSteps(const std::vector<LedgerEntry>& entries) {
  std::vector<LedgerPoint> steps;
  LedgerPoint before;
  for (const LedgerPoint& p : CumulativeByDay(entries)) {
    steps.push_back({p.day, before.spent, before.won});
    steps.push_back(p);
    before = p;
  }
  return steps;
}

// Returns values from 0 upwards in equal steps until `top` is reached or passed. `most` limits the
// steps, not the values, so up to most + 1 come back. For top 1,300 and most 5 a step of 200 would
// need 7, so 500 is taken: 0, 500, 1,000, 1,500.
std::vector<int64_t> YenAxisTicks(int64_t top, int most) {
  top = std::max<int64_t>(top, 1);
  most = std::max(most, 1);
  // The smallest round step that covers `top` in `most` steps (ceiling division: no overflow).
  const int64_t step = [&] {
    // Candidates run 1, 2, 5, 10, 20, 50 and so on. Each overflow test stands before its
    // multiplication, and when no larger candidate fits, `top` itself becomes the step.
    for (int64_t scale = 1;; scale *= 10) {
      for (const int64_t multiple : {1, 2, 5}) {
        if (scale > INT64_MAX / multiple) return top;
        const int64_t candidate = scale * multiple;
        if (top / candidate + (top % candidate != 0 ? 1 : 0) <= most) return candidate;
      }
      if (scale > INT64_MAX / 10) return top;
    }
  }();
  std::vector<int64_t> ticks;
  for (int64_t v = 0;; v += step) {
    ticks.push_back(v);
    if (v >= top) break;
    if (v > INT64_MAX - step) {  // the next round value does not fit: the axis ends at the top
      ticks.push_back(top);
      break;
    }
  }
  return ticks;
}

}  // namespace plimora
