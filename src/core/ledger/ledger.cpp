#include "core/ledger/ledger.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>

#include "core/backtest/chance.h"
#include "core/backtest/proposal_summary.h"
#include "core/common/calendar_date.h"
#include "core/common/count_distribution.h"
#include "core/common/message_format.h"
#include "core/ledger/messages.h"
#include "core/store/store.h"
#include "core/workbench/document.h"
#include "core/workbench/judgement.h"

namespace plimora {
namespace {

namespace m = msg::ledger;

constexpr const char* kBudgetKey = "monthly_budget";
constexpr int kMaxUnits = 10;

bool IsDay(const std::string& text) {
  const std::optional<int> date = ReadCalendarDate(text);
  return date && CalendarDateText(*date) == text;
}

// "YYYY-MM-DDTHH:MM:SSZ" with a real date and time.
bool IsSealTime(const std::string& text) {
  if (text.size() != 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      text[19] != 'Z' || !IsDay(text.substr(0, 10))) {
    return false;
  }
  int hour = 0, minute = 0, second = 0;
  for (const auto& [at, value, limit] :
       {std::tuple{11, &hour, 23}, std::tuple{14, &minute, 59}, std::tuple{17, &second, 60}}) {
    const char a = text[static_cast<size_t>(at)], b = text[static_cast<size_t>(at) + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    *value = (a - '0') * 10 + (b - '0');
    if (*value > limit) return false;
  }
  return true;
}

bool DigitsInRange(const LedgerList& list) {
  const auto ok = [](int d) { return d >= 0 && d <= 9; };
  if (list.betType == BET_MINI) {
    return std::all_of(list.miniPatterns.begin(), list.miniPatterns.end(),
                       [&](const Pattern2& p) { return ok(p.tens) && ok(p.ones); });
  }
  return std::all_of(list.patterns.begin(), list.patterns.end(),
                     [&](const Pattern3& p) { return ok(p.hundreds) && ok(p.tens) && ok(p.ones); });
}

void CheckList(const LedgerList& list) {
  if (list.betType < BET_STRAIGHT || list.betType > BET_MINI) throw LedgerError(m::kBadBetType);
  if (list.Length() == 0) throw LedgerError(m::kEmptyList);
  if (!DigitsInRange(list)) throw LedgerError(m::kBadPattern);
  if (list.units < 1 || list.units > kMaxUnits) throw LedgerError(m::kUnitsOutOfRange);
}

void ReadPatternKeys(const char* keys, LedgerList& list) {
  const bool mini = list.betType == BET_MINI;
  for (const char* p = keys; *p != '\0';) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    if (mini) {
      list.miniPatterns.push_back({p[0] - '0', p[1] - '0'});
      p += 2;
    } else {
      list.patterns.push_back({p[0] - '0', p[1] - '0', p[2] - '0'});
      p += 3;
    }
  }
}

std::string Hex(const unsigned char* bytes, unsigned length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned i = 0; i < length; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xF];
  }
  return hex;
}

// The forecast's hash: SHA-256 over one line per field of its content, then the previous
// forecast's hash, so that changing either content or order changes every later link.
std::string ForecastHash(int draw, const LedgerList& list, const std::string& sealedAt,
                         const std::string& previousHash) {
  const std::string text = "plimora-forecast 1\ndraw " + std::to_string(draw) + "\nbet " +
                           std::to_string(list.betType) + "\nunits " + std::to_string(list.units) +
                           "\npatterns " + PatternKeysText(list) + "\nsealed " + sealedAt +
                           "\nprevious " + previousHash + "\n";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return Hex(digest, length);
}

using Prizes = std::array<int64_t, kPrizeKinds>;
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
    if (hits[static_cast<size_t>(kind)] == 0) continue;
    if (priced == nullptr || priced->winningNumber != winningNumber) return std::nullopt;
    won += static_cast<int64_t>(hits[static_cast<size_t>(kind)]) * units *
           priced->prizes[static_cast<size_t>(kind)];
  }
  return won;
}

std::map<int, PricedDraw> StoredPrizes(const SQLite::Database& db) {
  std::map<int, PricedDraw> prizes;
  SQLite::Statement query(db,
                          "SELECT p.draw, p.winning_number, z.kind, z.prize FROM payouts p "
                          "JOIN prizes z ON z.draw = p.draw");
  while (query.executeStep()) {
    PricedDraw& priced = prizes[query.getColumn(0).getInt()];
    priced.winningNumber = query.getColumn(1).getString();
    priced.prizes[static_cast<size_t>(query.getColumn(2).getInt())] = query.getColumn(3).getInt64();
  }
  return prizes;
}

LedgerJudgeReport JudgeWith(Store& store, const std::map<int, std::string>& winningNumbers,
                            const std::map<int, PricedDraw>* given) {
  LedgerJudgeReport report;
  store.Change(m::kWhatJudgement, [&](SQLite::Database& db) {
    const std::map<int, PricedDraw> stored = given ? std::map<int, PricedDraw>{} : StoredPrizes(db);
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
    std::map<std::pair<int64_t, int>, Known> known;
    SQLite::Statement results(db,
                              "SELECT entry, draw, winning_number, hits_straight, hits_box, "
                              "hits_set_straight, hits_set_box, hits_mini, won IS NOT NULL "
                              "FROM ledger_results");
    while (results.executeStep()) {
      Known k{results.getColumn(2).getString(), {}, results.getColumn(8).getInt() != 0};
      for (int kind = 0; kind < kPrizeKinds; ++kind) {
        k.hits[static_cast<size_t>(kind)] = results.getColumn(3 + kind).getInt();
      }
      known[{results.getColumn(0).getInt64(), results.getColumn(1).getInt()}] = std::move(k);
    }

    SQLite::Statement insert(db,
                             "INSERT INTO ledger_results (entry, draw, winning_number, "
                             "hits_straight, hits_box, hits_set_straight, hits_set_box, "
                             "hits_mini, won) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement price(db, "UPDATE ledger_results SET won = ? WHERE entry = ? AND draw = ?");
    SQLite::Statement entries(db,
                              "SELECT id, first_draw, draws, bet_type, units, patterns "
                              "FROM ledger_entries ORDER BY id");
    while (entries.executeStep()) {
      const int64_t id = entries.getColumn(0).getInt64();
      const int first = entries.getColumn(1).getInt();
      const int draws = entries.getColumn(2).getInt();
      LedgerList list;
      list.betType = entries.getColumn(3).getInt();
      list.units = entries.getColumn(4).getInt();
      bool listRead = false;
      for (int draw = first; draw < first + draws; ++draw) {
        const auto judged = known.find({id, draw});
        if (judged != known.end()) {
          if (judged->second.priced) continue;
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
        if (winning == winningNumbers.end()) continue;
        if (!listRead) {
          ReadPatternKeys(entries.getColumn(5).getText(), list);
          listRead = true;
        }
        const JudgementResult result =
            JudgePatterns({list.betType, list.patterns, list.miniPatterns, winning->second});
        const std::optional<int64_t> won =
            Price(result.hits, list.units, winning->second, pricedAt(draw));
        insert.bind(1, id);
        insert.bind(2, draw);
        insert.bind(3, winning->second);
        for (int kind = 0; kind < kPrizeKinds; ++kind) {
          insert.bind(4 + kind, result.hits[static_cast<size_t>(kind)]);
        }
        if (won) {
          insert.bind(9, *won);
        } else {
          insert.bind(9);
        }
        insert.exec();
        insert.reset();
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

LedgerList ActiveLedgerList(const Document& document) {
  LedgerList list;
  list.betType = document.m_nBetType;
  if (document.IsMiniActive()) {
    list.miniPatterns = document.m_miniPatterns;
  } else {
    list.patterns = document.m_patterns;
  }
  list.units = document.BKU != 0 ? document.NKU : 1;
  return list;
}

std::optional<std::string> EntryDraw::ClaimDeadline() const {
  if (!date) return std::nullopt;
  const std::optional<int> day = ReadCalendarDate(*date);
  if (!day) return std::nullopt;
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
  return m::kStateLabels[static_cast<size_t>(state)];
}

int64_t LedgerEntry::Cost() const {
  if (kind == EntryKind::Forecast) return 0;
  return kUnitPrice * list.units * static_cast<int64_t>(list.Length()) * draws;
}

int64_t LedgerEntry::Won() const {
  int64_t total = 0;
  for (const EntryDraw& d : results) total += d.won.value_or(0);
  return total;
}

EntryState LedgerEntry::State() const {
  EntryState state = EntryState::Judged;
  for (const EntryDraw& d : results) {
    if (!d.winningNumber) return EntryState::Pending;
    if (!d.won) state = EntryState::PrizeUnknown;
  }
  return state;
}

bool LedgerEntry::HasUnclaimedWin() const { return Unclaimed() > 0; }

std::optional<std::string> LedgerEntry::UnclaimedDeadline() const {
  if (kind != EntryKind::Purchase) return std::nullopt;
  for (const EntryDraw& d : results) {  // in draw order: the first dated is the earliest
    if (d.won.value_or(0) > 0 && !d.claimed && d.date) return d.ClaimDeadline();
  }
  return std::nullopt;
}

int64_t LedgerEntry::Unclaimed() const {
  if (kind != EntryKind::Purchase) return 0;
  int64_t total = 0;
  for (const EntryDraw& d : results) {
    if (!d.claimed) total += d.won.value_or(0);
  }
  return total;
}

std::vector<JudgedDraw> LedgerJudgeReport::Wins() const {
  std::vector<JudgedDraw> wins;
  std::copy_if(judged.begin(), judged.end(), std::back_inserter(wins),
               [](const JudgedDraw& d) { return d.won.value_or(0) > 0; });
  return wins;
}

Ledger::Ledger(Store& store) : store_(store) {}

int64_t Ledger::Add(const LedgerList& list, int firstDraw, int draws, const std::string& bought,
                    const std::string& note) {
  CheckList(list);
  if (draws < 1 || draws > kMaxEntryDraws) {
    throw LedgerError(FillMessage(m::kDrawsOutOfRangeFmt, {std::to_string(kMaxEntryDraws)}));
  }
  if (firstDraw < 1) throw LedgerError(m::kBadFirstDraw);
  if (!IsDay(bought)) throw LedgerError(FillMessage(m::kBadDayFmt, {bought}));
  int64_t id = 0;
  store_.Change(m::kWhatEntry, [&](SQLite::Database& db) {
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

int64_t Ledger::Seal(const LedgerList& list, int draw, const std::string& sealedAt) {
  CheckList(list);
  if (draw < 1) throw LedgerError(m::kBadFirstDraw);
  if (!IsSealTime(sealedAt)) throw LedgerError(FillMessage(m::kBadSealTimeFmt, {sealedAt}));
  int64_t id = 0;
  store_.Change(m::kWhatForecast, [&](SQLite::Database& db) {
    // The chain's last link, read inside the write lock so two sealing programs make a chain.
    SQLite::Statement last(db, "SELECT hash FROM ledger_entries WHERE kind = 1 ORDER BY id DESC");
    const std::string previous = last.executeStep() ? last.getColumn(0).getString() : "";
    SQLite::Statement insert(db,
                             "INSERT INTO ledger_entries (kind, bought, first_draw, draws, "
                             "bet_type, units, patterns, sealed_at, previous_hash, hash) "
                             "VALUES (1, ?, ?, 1, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, sealedAt.substr(0, 10));
    insert.bind(2, draw);
    insert.bind(3, list.betType);
    insert.bind(4, list.units);
    insert.bind(5, PatternKeysText(list));
    insert.bind(6, sealedAt);
    insert.bind(7, previous);
    insert.bind(8, ForecastHash(draw, list, sealedAt, previous));
    insert.exec();
    id = db.getLastInsertRowid();
  });
  return id;
}

std::vector<LedgerEntry> Ledger::Entries() const {
  std::vector<LedgerEntry> entries;
  store_.Read([&](const SQLite::Database& db) {
    // The dates of the draws the entries span, by draw − first.
    int first = 0;
    std::vector<std::string> dates;
    SQLite::Statement span(db,
                           "SELECT min(first_draw), max(first_draw + draws - 1) "
                           "FROM ledger_entries");
    if (span.executeStep() && !span.getColumn(0).isNull()) {
      first = span.getColumn(0).getInt();
      dates.resize(static_cast<size_t>(span.getColumn(1).getInt() - first + 1));
      SQLite::Statement dateQuery(db,
                                  "SELECT draw, date FROM draw_dates WHERE draw BETWEEN ? AND ?");
      dateQuery.bind(1, first);
      dateQuery.bind(2, span.getColumn(1).getInt());
      while (dateQuery.executeStep()) {
        dates[static_cast<size_t>(dateQuery.getColumn(0).getInt() - first)] =
            dateQuery.getColumn(1).getString();
      }
    }

    SQLite::Statement query(db,
                            "SELECT id, kind, bought, first_draw, draws, bet_type, units, "
                            "patterns, note, sealed_at, previous_hash, hash "
                            "FROM ledger_entries ORDER BY id");
    while (query.executeStep()) {
      LedgerEntry& e = entries.emplace_back();
      e.id = query.getColumn(0).getInt64();
      e.kind = query.getColumn(1).getInt() == 1 ? EntryKind::Forecast : EntryKind::Purchase;
      e.bought = query.getColumn(2).getString();
      e.firstDraw = query.getColumn(3).getInt();
      e.draws = query.getColumn(4).getInt();
      e.list.betType = query.getColumn(5).getInt();
      e.list.units = query.getColumn(6).getInt();
      ReadPatternKeys(query.getColumn(7).getText(), e.list);
      e.note = query.getColumn(8).getString();
      e.sealedAt = query.getColumn(9).getString();
      e.previousHash = query.getColumn(10).getString();
      e.hash = query.getColumn(11).getString();
      e.results.resize(static_cast<size_t>(e.draws));
      for (int i = 0; i < e.draws; ++i) {
        EntryDraw& d = e.results[static_cast<size_t>(i)];
        d.draw = e.firstDraw + i;
        const std::string& date = dates[static_cast<size_t>(d.draw - first)];
        if (!date.empty()) d.date = date;
      }
    }

    SQLite::Statement results(db,
                              "SELECT entry, draw, winning_number, hits_straight, hits_box, "
                              "hits_set_straight, hits_set_box, hits_mini, won, claimed "
                              "FROM ledger_results ORDER BY entry, draw");
    auto entry = entries.begin();
    while (results.executeStep()) {
      const int64_t id = results.getColumn(0).getInt64();
      while (entry != entries.end() && entry->id < id) ++entry;
      if (entry == entries.end()) break;
      const int offset = results.getColumn(1).getInt() - entry->firstDraw;
      if (entry->id != id || offset < 0 || offset >= entry->draws) continue;
      EntryDraw& d = entry->results[static_cast<size_t>(offset)];
      d.winningNumber = results.getColumn(2).getString();
      for (int kind = 0; kind < kPrizeKinds; ++kind) {
        d.hits[static_cast<size_t>(kind)] = results.getColumn(3 + kind).getInt();
      }
      if (!results.getColumn(8).isNull()) d.won = results.getColumn(8).getInt64();
      d.claimed = results.getColumn(9).getInt() != 0;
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
  for (const auto& [draw, payout] : payouts) prizes[draw] = {payout.winningNumber, payout.prizes};
  return JudgeWith(store_, winningNumbers, &prizes);
}

void Ledger::Claim(int64_t id) {
  store_.Change(m::kWhatClaim, [&](SQLite::Database& db) {
    SQLite::Statement kind(db, "SELECT kind FROM ledger_entries WHERE id = ?");
    kind.bind(1, id);
    if (!kind.executeStep()) throw LedgerError(FillMessage(m::kNoEntryFmt, {std::to_string(id)}));
    SQLite::Statement claim(db,
                            "UPDATE ledger_results SET claimed = 1 WHERE entry = ? AND won > 0 "
                            "AND claimed = 0");
    claim.bind(1, id);
    if (kind.getColumn(0).getInt() != 0 || claim.exec() == 0) {
      throw LedgerError(FillMessage(m::kNothingToClaimFmt, {std::to_string(id)}));
    }
  });
}

void Ledger::Remove(int64_t id) {
  store_.Change(m::kWhatRemoval, [&](SQLite::Database& db) {
    SQLite::Statement kind(db, "SELECT kind FROM ledger_entries WHERE id = ?");
    kind.bind(1, id);
    if (!kind.executeStep()) throw LedgerError(FillMessage(m::kNoEntryFmt, {std::to_string(id)}));
    if (kind.getColumn(0).getInt() != 0) {
      throw LedgerError(FillMessage(m::kForecastNotRemovableFmt, {std::to_string(id)}));
    }
    SQLite::Statement remove(db, "DELETE FROM ledger_entries WHERE id = ?");
    remove.bind(1, id);
    remove.exec();
  });
}

int64_t Ledger::MonthlyBudget() const {
  int64_t budget = 0;
  store_.Read([&](const SQLite::Database& db) {
    SQLite::Statement query(db, "SELECT value FROM settings WHERE key = ?");
    query.bind(1, kBudgetKey);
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

ChainCheck Ledger::Verify() const {
  ChainCheck check;
  std::string previous;
  for (const LedgerEntry& e : Entries()) {
    if (e.kind != EntryKind::Forecast) continue;
    ++check.forecasts;
    if (check.intact && (e.previousHash != previous ||
                         ForecastHash(e.firstDraw, e.list, e.sealedAt, e.previousHash) != e.hash)) {
      check.intact = false;
      check.firstBroken = e.id;
    }
    previous = e.hash;
  }
  return check;
}

LedgerSummary Summarise(const std::vector<LedgerEntry>& entries, SummaryPeriod by) {
  LedgerSummary summary;
  int64_t judgedSpent = 0, judgedWon = 0;
  std::map<std::string, PeriodTotals> periods;
  for (const LedgerEntry& e : entries) {
    if (e.kind != EntryKind::Purchase) continue;
    ++summary.entries;
    const int64_t cost = e.Cost();
    const int64_t won = e.Won();
    summary.spent += cost;
    summary.won += won;
    const EntryState state = e.State();
    if (state == EntryState::Judged) {
      judgedSpent += cost;
      judgedWon += won;
    } else if (state == EntryState::Pending) {
      ++summary.pending;
    }
    for (const EntryDraw& d : e.results) {
      if (d.won.value_or(0) > 0 && !d.claimed) {
        summary.unclaimed.push_back({e.id, d.draw, *d.won, d.ClaimDeadline()});
      }
    }
    const std::string period = PeriodOf(e.bought, by);
    PeriodTotals& totals = periods[period];
    totals.period = period;
    totals.spent += cost;
    totals.won += won;
  }
  summary.net = summary.won - summary.spent;
  if (judgedSpent > 0) {
    summary.returnRate = static_cast<double>(judgedWon) / static_cast<double>(judgedSpent);
  }
  summary.periods.reserve(periods.size());
  for (auto& [period, totals] : periods) summary.periods.push_back(std::move(totals));
  return summary;
}

int64_t SpentInMonth(const std::vector<LedgerEntry>& entries, const std::string& day) {
  const std::string month = PeriodOf(day, SummaryPeriod::Month);
  int64_t spent = 0;
  for (const LedgerEntry& e : entries) {
    if (e.kind == EntryKind::Purchase && PeriodOf(e.bought, SummaryPeriod::Month) == month) {
      spent += e.Cost();
    }
  }
  return spent;
}

ForecastReport JudgeForecasts(const std::vector<LedgerEntry>& entries) {
  ForecastReport report;
  std::vector<double> chances;
  for (const LedgerEntry& e : entries) {
    if (e.kind != EntryKind::Forecast || e.results.empty()) continue;
    // Distinct bets as the backtest counts them; a mini list is its endings.
    PatternList3 patterns = e.list.patterns;
    if (e.list.betType == BET_MINI) {
      patterns.clear();
      for (const Pattern2& p : e.list.miniPatterns) patterns.push_back({0, p.tens, p.ones});
    }
    const ProposalSummary proposal = SummariseProposal(patterns, e.list.betType);
    ForecastResult& f = report.forecasts.emplace_back();
    f.id = e.id;
    f.draw = e.firstDraw;
    f.betType = e.list.betType;
    f.patterns = proposal.bets;
    const EntryDraw& d = e.results.front();
    f.winningNumber = d.winningNumber;
    if (!d.winningNumber) {
      f.chance = proposal.randomChance;  // averaged over every winning number
      continue;
    }
    f.hit = std::any_of(d.hits.begin(), d.hits.end(), [](int32_t h) { return h > 0; });
    f.chance = PatternChance(f.betType, f.patterns, *d.winningNumber);
    ++report.judged;
    report.hits += f.hit ? 1 : 0;
    report.expectedHits += f.chance;
    chances.push_back(f.chance);
  }
  if (report.judged > 0) {
    report.pValue = UpperTailPValue(chances, static_cast<size_t>(report.hits));
  }
  return report;
}

std::optional<double> MeanReturn(const std::vector<StoredPayout>& payouts) {
  if (payouts.empty()) return std::nullopt;
  double sum = 0;
  for (const StoredPayout& p : payouts) sum += static_cast<double>(p.prizes[PRIZE_STRAIGHT]);
  return sum / static_cast<double>(payouts.size()) / 1000.0 / static_cast<double>(kUnitPrice);
}

std::vector<LedgerPoint> CumulativeByDay(const std::vector<LedgerEntry>& entries) {
  std::map<std::string, LedgerPoint> days;
  for (const LedgerEntry& e : entries) {
    if (e.kind != EntryKind::Purchase) continue;
    days[e.bought].spent += e.Cost();
    for (const EntryDraw& d : e.results) {
      if (d.won.value_or(0) > 0) days[d.date.value_or(e.bought)].won += *d.won;
    }
  }
  std::vector<LedgerPoint> points;
  points.reserve(days.size());
  int64_t spent = 0, won = 0;
  for (const auto& [day, change] : days) {
    spent += change.spent;
    won += change.won;
    points.push_back({day, spent, won});
  }
  return points;
}

}  // namespace plimora
