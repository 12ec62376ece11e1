// The ledger: purchases judged and priced per draw from the store, the totals a player reads,
// sealed forecasts whose chain finds tampering, and a file that survives two writers and a kill.

#include "core/ledger/ledger.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/common/count_distribution.h"
#include "core/ledger/ledger_export.h"
#include "core/store/store.h"
#include "core/workbench/document.h"
#include "core/workbench/judgement.h"
#include "store_folder.h"

namespace plimora {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Prizes that differ per draw and per kind, so a prize taken from the wrong draw or kind shows.
StoredPayout PayoutAt(int draw, const std::string& winning) {
  return {draw,
          winning,
          {90000 + draw, 15000 + draw, 52500 + draw, 7500 + draw, 9000 + draw},
          std::nullopt};
}

LedgerList List3(int32_t bet, std::initializer_list<Pattern3> patterns, int units = 1) {
  LedgerList list;
  list.betType = bet;
  list.patterns = patterns;
  list.units = units;
  return list;
}

LedgerList Mini(std::initializer_list<Pattern2> patterns, int units = 1) {
  LedgerList list;
  list.betType = BET_MINI;
  list.miniPatterns = patterns;
  list.units = units;
  return list;
}

using LedgerTest = StoreFolderTest;

const std::map<int, std::string> kWinning = {{100, "123"}, {101, "112"}, {102, "456"}};

// Every bet type over several draws, against prizes counted by hand from PayoutAt.
TEST_F(LedgerTest, MultiDrawEntriesOfEveryBetTypeWinTheStoredPrizeOfEachDraw) {
  Store store(path_);
  store.SavePayouts({PayoutAt(100, "123"), PayoutAt(101, "112"), PayoutAt(102, "456")});
  Ledger ledger(store);
  const struct {
    const char* what;
    LedgerList list;
    int draws;
    std::vector<std::optional<int64_t>> won;  // per draw
    int64_t cost;
  } cases[] = {
      // 123 straight at 100, 456 straight at 102; two units each.
      {"straight",
       List3(BET_STRAIGHT, {{1, 2, 3}, {3, 2, 1}, {4, 5, 6}}, 2),
       3,
       {2 * 90100, 0, 2 * 90102},
       200 * 2 * 3 * 3},
      // 321 boxes 123 at 100, 121 boxes 112 at 101.
      {"box", List3(BET_BOX, {{3, 2, 1}, {1, 2, 1}, {9, 9, 8}}), 2, {15100, 15101}, 200 * 3 * 2},
      // 123 set-straight at 100, 121 set-box at 101; three units.
      {"set",
       List3(BET_SET, {{1, 2, 3}, {1, 2, 1}}, 3),
       3,
       {3 * 52600, 3 * 7601, 0},
       200 * 3 * 2 * 3},
      // Endings 23, 12 and 56 hit one draw each; 99 never.
      {"mini", Mini({{2, 3}, {1, 2}, {5, 6}, {9, 9}}), 3, {9100, 9101, 9102}, 200 * 4 * 3},
  };
  for (const auto& c : cases) ledger.Add(c.list, 100, c.draws, "2026-11-02", c.what);
  ledger.Judge(kWinning);

  const std::vector<LedgerEntry> entries = ledger.Entries();
  ASSERT_EQ(entries.size(), std::size(cases));
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& c = cases[i];
    const LedgerEntry& e = entries[i];
    EXPECT_EQ(e.list, c.list) << c.what;
    EXPECT_EQ(e.note, c.what);
    EXPECT_EQ(e.Cost(), c.cost) << c.what;
    EXPECT_EQ(e.State(), EntryState::Judged) << c.what;
    std::vector<std::optional<int64_t>> won;
    for (const EntryDraw& d : e.results) won.push_back(d.won);
    EXPECT_EQ(won, c.won) << c.what;
    EXPECT_EQ(e.results.front().winningNumber, "123") << c.what;
  }
  // Judging again changes nothing.
  EXPECT_TRUE(ledger.Judge(kWinning).judged.empty());
  EXPECT_EQ(ledger.Entries(), entries);
}

TEST_F(LedgerTest, PendingDrawsAreJudgedWhenKnownAndUnpricedWinsWhenTheirPrizeIsStored) {
  Store store(path_);
  store.SavePayouts({PayoutAt(100, "123")});
  Ledger ledger(store);
  // 123 at 100 (priced), 112 at 101 (no prize stored yet), 102 not drawn yet.
  const int64_t id =
      ledger.Add(List3(BET_STRAIGHT, {{1, 2, 3}, {1, 1, 2}}), 100, 3, "2026-11-02", "");
  const int64_t loser = ledger.Add(List3(BET_STRAIGHT, {{0, 0, 0}}), 101, 1, "2026-11-02", "");

  LedgerJudgeReport report = ledger.Judge({{100, "123"}, {101, "112"}});
  ASSERT_EQ(report.judged.size(), 3u);
  EXPECT_EQ(report.judged[0].won, 90100);
  EXPECT_EQ(report.judged[1].won, std::nullopt);  // the win at 101 has no price yet
  EXPECT_EQ(report.judged[2].entryId, loser);
  EXPECT_EQ(report.judged[2].won, 0);  // a loss needs no prize
  EXPECT_EQ(report.Wins().size(), 1u);
  std::vector<LedgerEntry> entries = ledger.Entries();
  EXPECT_EQ(entries[0].State(), EntryState::Pending);
  EXPECT_EQ(entries[1].State(), EntryState::Judged);

  report = ledger.Judge({{100, "123"}, {101, "112"}, {102, "777"}});
  ASSERT_EQ(report.judged.size(), 1u);
  EXPECT_EQ(report.judged[0].draw, 102);
  entries = ledger.Entries();
  EXPECT_EQ(entries[0].State(), EntryState::PrizeUnknown);
  EXPECT_EQ(entries[0].Won(), 90100);

  store.SavePayouts({PayoutAt(101, "112")});
  report = ledger.Judge({});
  ASSERT_EQ(report.judged.size(), 1u);
  EXPECT_EQ(report.judged[0].entryId, id);
  EXPECT_EQ(report.judged[0].draw, 101);
  EXPECT_EQ(report.judged[0].won, 90101);
  entries = ledger.Entries();
  EXPECT_EQ(entries[0].State(), EntryState::Judged);
  EXPECT_EQ(entries[0].Won(), 90100 + 90101);
}

TEST_F(LedgerTest, APayoutsFilePricesInsteadOfTheStoreAndAPrizeOfAnotherNumberIsNotUsed) {
  Store store(path_);
  store.SavePayouts({PayoutAt(100, "999")});  // held for another winning number: not 123's
  Ledger ledger(store);
  ledger.Add(List3(BET_STRAIGHT, {{1, 2, 3}}), 100, 1, "2026-11-02", "");
  ledger.Add(List3(BET_STRAIGHT, {{4, 5, 6}}), 101, 1, "2026-11-02", "");
  EXPECT_EQ(ledger.Judge({{100, "123"}}).judged.at(0).won, std::nullopt);
  const PayoutTable file = {{101, DrawPayout{"456", {1000, 2, 3, 4, 5}, std::nullopt}}};
  EXPECT_EQ(ledger.Judge({{100, "123"}, {101, "456"}}, file).judged.at(0).won, 1000);
}

TEST_F(LedgerTest, SummaryCountsSpendingWinsReturnAndUnclaimedWinsUntilClaimed) {
  Store store(path_);
  store.SavePayouts({PayoutAt(100, "123"), PayoutAt(101, "112")});
  store.SaveDrawDates({{100, "2024-02-29"}, {101, "2024-03-01"}});
  Ledger ledger(store);
  // Judged: cost 2 × 200 × 2 draws = 800, won 90100 at 100.
  const int64_t a =
      ledger.Add(List3(BET_STRAIGHT, {{1, 2, 3}, {5, 5, 5}}), 100, 2, "2024-02-20", "");
  // Judged: cost 200, won 15101 at 101 (box of 112).
  const int64_t b = ledger.Add(List3(BET_BOX, {{2, 1, 1}}), 101, 1, "2024-03-01", "");
  // Pending: cost 3 units × 200 × 1 pattern × 2 draws = 1200, won 0 so far.
  const int64_t c = ledger.Add(List3(BET_STRAIGHT, {{7, 7, 7}}, 3), 102, 2, "2024-03-02", "");
  ledger.Seal(List3(BET_STRAIGHT, {{1, 2, 3}}), 102, "2024-02-28T10:00:00Z");  // not counted
  ledger.Judge({{100, "123"}, {101, "112"}});

  LedgerSummary s = Summarise(ledger.Entries(), SummaryPeriod::Month);
  EXPECT_EQ(s.entries, 3);
  EXPECT_EQ(s.spent, 800 + 200 + 1200);
  EXPECT_EQ(s.won, 90100 + 15101);
  EXPECT_EQ(s.net, 90100 + 15101 - 2200);
  ASSERT_TRUE(s.returnRate);
  EXPECT_DOUBLE_EQ(*s.returnRate, (90100.0 + 15101.0) / 1000.0);  // judged entries only
  EXPECT_EQ(s.pending, 1);
  ASSERT_EQ(s.unclaimed.size(), 2u);
  EXPECT_EQ(s.unclaimed[0].id, a);
  EXPECT_EQ(s.unclaimed[0].draw, 100);
  EXPECT_EQ(s.unclaimed[0].deadline, "2025-02-28");
  EXPECT_EQ(s.unclaimed[1].deadline, "2025-03-01");
  // A period's return rate counts its judged entries only, as the total's does.
  EXPECT_EQ(s.periods, (std::vector<PeriodTotals>{{"2024-02", 800, 90100, 800, 90100},
                                                  {"2024-03", 1400, 15101, 200, 15101}}));
  EXPECT_DOUBLE_EQ(*s.periods[1].ReturnRate(), 15101.0 / 200.0);
  EXPECT_EQ(Summarise(ledger.Entries(), SummaryPeriod::Year).periods,
            (std::vector<PeriodTotals>{{"2024", 2200, 105201, 1000, 105201}}));
  EXPECT_EQ(SpentInMonth(ledger.Entries(), "2024-03-31"), 1400);
  const std::optional<MonthBudget> budget = BudgetOfMonth(ledger.Entries(), 1000, "2024-03-31");
  ASSERT_TRUE(budget);
  EXPECT_EQ(budget->month, "2024-03");
  EXPECT_EQ(budget->spent, 1400);
  EXPECT_EQ(budget->left, -400);
  EXPECT_EQ(BudgetOfMonth(ledger.Entries(), 0, "2024-03-31"), std::nullopt);
  // The warning names the month of the purchase, not the current one; at the budget it is quiet.
  EXPECT_EQ(OverBudgetWarning(ledger.Entries(), 1000, "2024-03-31"),
            "2024-03 の購入額 1,400 円が月の予算 1,000 円を超えました。");
  EXPECT_EQ(OverBudgetWarning(ledger.Entries(), 1400, "2024-03-31"), std::nullopt);
  EXPECT_EQ(OverBudgetWarning(ledger.Entries(), 0, "2024-03-31"), std::nullopt);

  ledger.Claim(a);
  s = Summarise(ledger.Entries(), SummaryPeriod::Month);
  ASSERT_EQ(s.unclaimed.size(), 1u);
  EXPECT_EQ(s.unclaimed[0].id, b);
  EXPECT_EQ(s.won, 90100 + 15101);  // collected wins still count
  EXPECT_THAT([&] { ledger.Claim(a); }, ::testing::ThrowsMessage<LedgerError>(HasSubstr("未受取")));
  EXPECT_THROW(ledger.Claim(99), LedgerError);
  // A claim marked by mistake is taken back, and only a collected win can be.
  ledger.Unclaim(a);
  EXPECT_EQ(Summarise(ledger.Entries(), SummaryPeriod::Month).unclaimed.size(), 2u);
  EXPECT_THAT([&] { ledger.Unclaim(a); },
              ::testing::ThrowsMessage<LedgerError>(HasSubstr("受取済みの当選はありません")));
  EXPECT_THROW(ledger.Unclaim(c), LedgerError);
  EXPECT_THROW(ledger.Unclaim(99), LedgerError);
  ledger.Claim(a);

  ledger.Remove(b);
  EXPECT_EQ(Summarise(ledger.Entries(), SummaryPeriod::Month).entries, 2);
  EXPECT_THROW(ledger.Remove(b), LedgerError);
  const int64_t forecast = ledger.Entries().back().id;
  EXPECT_THAT([&] { ledger.Remove(forecast); },
              ::testing::ThrowsMessage<LedgerError>(HasSubstr("封印")));

  // Nothing judged: no return rate, neither in total nor for the period.
  EXPECT_EQ(Summarise({}, SummaryPeriod::Month).returnRate, std::nullopt);
  ledger.Remove(a);
  const LedgerSummary pendingOnly = Summarise(ledger.Entries(), SummaryPeriod::Month);
  ASSERT_EQ(pendingOnly.periods.size(), 1u);
  EXPECT_EQ(pendingOnly.periods[0].ReturnRate(), std::nullopt);
}

// A ticket is sold until its draw: a purchase dated after its first draw's held date is
// refused naming both dates; one recorded late for a drawn draw is judged at once, alone.
TEST_F(LedgerTest, APurchaseAfterItsDrawIsRefusedAndALateOneIsJudgedAlone) {
  Store store(path_);
  store.SaveDrawDates({{100, "2026-11-05"}, {101, "2026-11-06"}});
  store.SavePayouts({PayoutAt(100, "123")});
  Ledger ledger(store);
  const LedgerList list = List3(BET_STRAIGHT, {{1, 2, 3}});
  EXPECT_THAT([&] { ledger.Add(list, 100, 2, "2026-11-06", ""); },
              ::testing::ThrowsMessage<LedgerError>(
                  AllOf(HasSubstr("2026-11-06"), HasSubstr("第 100 回"), HasSubstr("2026-11-05"))));
  EXPECT_TRUE(ledger.Entries().empty());
  // The draw's own day, a draw whose date is not held, and a later draw of the run are fine.
  const int64_t sameDay = ledger.Add(list, 100, 2, "2026-11-05", "");
  const int64_t noDate = ledger.Add(list, 102, 1, "2027-01-01", "");
  const int64_t late = ledger.Add(list, 100, 1, "2026-11-01", "");

  const LedgerJudgeReport report = ledger.JudgeEntry(late, {{100, "123"}, {102, "999"}});
  ASSERT_EQ(report.judged.size(), 1u);
  EXPECT_EQ(report.judged[0].entryId, late);
  EXPECT_EQ(report.judged[0].won, 90100);
  const std::vector<LedgerEntry> entries = ledger.Entries();
  EXPECT_EQ(entries[0].State(), EntryState::Pending);  // the others wait for ledger judge
  EXPECT_EQ(entries[1].State(), EntryState::Pending);
  EXPECT_EQ(entries[2].State(), EntryState::Judged);
  EXPECT_EQ(ledger.Judge({{100, "123"}, {101, "000"}, {102, "999"}}).judged.size(), 3u);
  EXPECT_EQ(sameDay + 1, noDate);
}

TEST(LedgerRepeats, ABetBoughtTwiceIsNamedWithWhatItCostsMore) {
  const struct {
    const char* what;
    LedgerList list;
    int draws;
    std::vector<RepeatedBet> repeats;
    std::string warning;  // a part of it; "" for none
  } cases[] = {
      {"box orders of one combination",
       List3(BET_BOX, {{2, 2, 1}, {3, 4, 5}, {2, 1, 2}, {1, 2, 2}, {5, 4, 3}}, 2),
       3,
       {{"221", {"221", "212", "122"}}, {"345", {"345", "543"}}},
       // 3 extra patterns × 2 units × 200 yen × 3 draws
       "221（221 212 122）、345（345 543）。重複 3 点で、3,600 円が余分です"},
      {"straight orders are different bets",
       List3(BET_STRAIGHT, {{1, 2, 3}, {3, 2, 1}}),
       1,
       {},
       ""},
      {"a straight key twice",
       List3(BET_STRAIGHT, {{1, 2, 3}, {1, 2, 3}}),
       1,
       {{"123", {"123", "123"}}},
       "重複 1 点で、200 円"},
      {"set orders differ in their straight half",
       List3(BET_SET, {{1, 2, 3}, {1, 3, 2}}),
       1,
       {},
       ""},
      {"a mini ending twice",
       Mini({{2, 3}, {4, 5}, {2, 3}}),
       1,
       {{"23", {"23", "23"}}},
       "23（23 23）"},
  };
  for (const auto& c : cases) {
    const ListRepeats found = RepeatedBets(c.list);
    ASSERT_EQ(found.repeats.size(), c.repeats.size()) << c.what;
    for (size_t i = 0; i < c.repeats.size(); ++i) {
      EXPECT_EQ(found.repeats[i].bet, c.repeats[i].bet) << c.what;
      EXPECT_EQ(found.repeats[i].patterns, c.repeats[i].patterns) << c.what;
    }
    const std::optional<std::string> warning = RepeatsWarning(c.list, c.draws);
    if (c.warning.empty()) {
      EXPECT_EQ(warning, std::nullopt) << c.what;
    } else {
      ASSERT_TRUE(warning) << c.what;
      EXPECT_THAT(*warning, HasSubstr(c.warning)) << c.what;
    }
  }
  // A whole box list without K削減: five repeats named, the rest counted.
  LedgerList all = List3(BET_BOX, {});
  for (int n = 0; n < 1000; ++n) all.patterns.push_back({n / 100, n / 10 % 10, n % 10});
  const std::string warning = *RepeatsWarning(all, 1);
  EXPECT_THAT(warning, HasSubstr("ほか 205 組"));  // 210 combinations repeated in all
  EXPECT_THAT(warning, HasSubstr("重複 780 点で、156,000 円"));
}

// A ledger change waits for another program's transaction as every store change does, then
// gives up with StoreBusy, having changed nothing.
TEST_F(LedgerTest, AChangeHeldUpTooLongIsToldTheStoreIsBusy) {
  Store store(path_, 200);
  Ledger ledger(store);
  SQLite::Database other(path_, SQLite::OPEN_READWRITE);
  other.exec("BEGIN IMMEDIATE");
  EXPECT_THROW(ledger.Add(List3(BET_STRAIGHT, {{1, 2, 3}}), 1, 1, "2026-12-15", ""), StoreBusy);
  EXPECT_THROW(ledger.SetMonthlyBudget(100), StoreBusy);
  EXPECT_THROW(ledger.Judge({{1, "123"}}), StoreBusy);
  other.exec("COMMIT");
  EXPECT_TRUE(ledger.Entries().empty());
  EXPECT_EQ(ledger.MonthlyBudget(), 0);
}

TEST(LedgerDeadline, OneYearAfterTheDrawWith29FebruaryGiving28February) {
  const struct {
    std::optional<std::string> date;
    std::optional<std::string> deadline;
  } cases[] = {
      {"2026-12-15", "2027-12-15"}, {"2024-02-29", "2025-02-28"}, {"2023-02-28", "2024-02-28"},
      {"2023-03-01", "2024-03-01"}, {"2025-12-31", "2026-12-31"}, {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EntryDraw d;
    d.date = c.date;
    EXPECT_EQ(d.ClaimDeadline(), c.deadline) << c.date.value_or("none");
  }
}

TEST_F(LedgerTest, BadEntriesAreRefusedAndNothingIsStored) {
  Store store(path_);
  Ledger ledger(store);
  const LedgerList ok = List3(BET_STRAIGHT, {{1, 2, 3}});
  const struct {
    const char* what;
    LedgerList list;
    int first, draws;
    std::string day;
  } cases[] = {
      {"empty list", List3(BET_STRAIGHT, {}), 1, 1, "2026-12-15"},
      {"empty mini list", Mini({}), 1, 1, "2026-12-15"},
      {"0 draws", ok, 1, 0, "2026-12-15"},
      {"21 draws", ok, 1, 21, "2026-12-15"},
      {"0 units", List3(BET_STRAIGHT, {{1, 2, 3}}, 0), 1, 1, "2026-12-15"},
      {"11 units", List3(BET_STRAIGHT, {{1, 2, 3}}, 11), 1, 1, "2026-12-15"},
      {"draw 0", ok, 0, 1, "2026-12-15"},
      {"draw past the bound", ok, kMaxLedgerDraw + 1, 1, "2026-12-15"},
      {"last draw past the bound", ok, kMaxLedgerDraw - 18, 20, "2026-12-15"},
      {"a mistyped draw", ok, 1000000000, 1, "2026-12-15"},
      {"the int's end", ok, 2147483647, 20, "2026-12-15"},
      {"no such day", ok, 1, 1, "2026-02-30"},
      {"slashes", ok, 1, 1, "2026/12/15"},
      {"bet type 4", List3(4, {{1, 2, 3}}), 1, 1, "2026-12-15"},
      {"digit 10", List3(BET_STRAIGHT, {{1, 10, 3}}), 1, 1, "2026-12-15"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(ledger.Add(c.list, c.first, c.draws, c.day, ""), LedgerError) << c.what;
  }
  EXPECT_THROW(ledger.Seal(ok, 5, "2026-12-15 10:00:00"), LedgerError);
  EXPECT_THROW(ledger.SetMonthlyBudget(-1), LedgerError);
  EXPECT_TRUE(ledger.Entries().empty());
  EXPECT_EQ(ledger.Add(ok, 1, 20, "2026-12-15", ""), 1);
  EXPECT_EQ(ledger.MonthlyBudget(), 0);
  ledger.SetMonthlyBudget(30000);
  EXPECT_EQ(Ledger(store).MonthlyBudget(), 30000);
}

TEST(LedgerList, TheDocumentsActiveListWithTheMarkSheetsUnitsWhenPrinted) {
  Document doc;
  doc.m_patterns = {{1, 2, 3}, {4, 5, 6}};
  doc.m_miniPatterns = {{2, 3}};
  doc.NKU = 5;
  EXPECT_EQ(ActiveLedgerList(doc), List3(BET_STRAIGHT, {{1, 2, 3}, {4, 5, 6}}, 1));
  doc.BKU = 1;
  EXPECT_EQ(ActiveLedgerList(doc), List3(BET_STRAIGHT, {{1, 2, 3}, {4, 5, 6}}, 5));
  doc.m_nBetType = BET_MINI;
  EXPECT_EQ(ActiveLedgerList(doc), Mini({{2, 3}}, 5));
}

// Seals three forecasts for draws 10-12 in a fresh store at `path`.
std::vector<int64_t> SealThree(const std::string& path) {
  Store store(path);
  Ledger ledger(store);
  return {ledger.Seal(List3(BET_STRAIGHT, {{1, 2, 3}}), 10, "2026-12-01T09:00:00Z"),
          ledger.Seal(List3(BET_BOX, {{4, 5, 6}, {7, 8, 9}}), 11, "2026-12-02T09:00:00Z"),
          ledger.Seal(Mini({{4, 2}}), 12, "2026-12-03T09:00:00Z")};
}

TEST_F(LedgerTest, VerifyNamesTheFirstForecastWhoseContentOrOrderChanged) {
  const std::vector<int64_t> ids = SealThree(path_);
  {
    Store store(path_);
    const ChainCheck check = Ledger(store).Verify();
    EXPECT_TRUE(check.intact);
    EXPECT_EQ(check.forecasts, 3);
    const std::vector<LedgerEntry> entries = Ledger(store).Entries();
    EXPECT_EQ(entries[0].previousHash, "");
    EXPECT_EQ(entries[1].previousHash, entries[0].hash);
    EXPECT_EQ(entries[1].hash.size(), 64u);
    EXPECT_EQ(entries[0].bought, "2026-12-01");
  }
  const struct {
    const char* what;
    const char* sql;
    size_t broken;  // index into ids
  } cases[] = {
      {"pattern changed", "UPDATE ledger_entries SET patterns = '457 789' WHERE id = 2", 1},
      {"draw changed", "UPDATE ledger_entries SET first_draw = 13 WHERE id = 3", 2},
      {"units changed", "UPDATE ledger_entries SET units = 2 WHERE id = 1", 0},
      {"bet type changed", "UPDATE ledger_entries SET bet_type = 2 WHERE id = 2", 1},
      {"sealed later", "UPDATE ledger_entries SET sealed_at = '2026-12-04T09:00:00Z' WHERE id = 1",
       0},
      {"middle removed", "DELETE FROM ledger_entries WHERE id = 2", 2},
      {"first removed", "DELETE FROM ledger_entries WHERE id = 1", 1},
      {"first two swapped",
       "UPDATE ledger_entries SET id = -1 WHERE id = 1; UPDATE ledger_entries SET id = 1 WHERE "
       "id = 2; UPDATE ledger_entries SET id = 2 WHERE id = -1",
       0},
      {"hash rewritten with content",
       "UPDATE ledger_entries SET patterns = '999', hash = 'a' || substr(hash, 2) WHERE id = 1", 0},
  };
  const std::string pristine = (dir_ / "pristine.sqlite").string();
  {
    SQLite::Database raw(path_, SQLite::OPEN_READWRITE);
    raw.backup(pristine.c_str(), SQLite::Database::Save);
  }
  for (const auto& c : cases) {
    const std::string copy = (dir_ / "tampered.sqlite").string();
    std::filesystem::remove(copy);
    std::filesystem::copy_file(pristine, copy);
    SQLite::Database(copy, SQLite::OPEN_READWRITE).exec(c.sql);
    Store store(copy);
    const ChainCheck check = Ledger(store).Verify();
    EXPECT_FALSE(check.intact) << c.what;
    EXPECT_EQ(check.firstBroken, ids[c.broken]) << c.what;
  }
}

TEST_F(LedgerTest, ForecastsAreJudgedBesideTheShareOfNumbersTheirListCovers) {
  Store store(path_);
  Ledger ledger(store);
  // Ten distinct straight keys (123 listed twice) that hit 123: they cover 10 of the 1,000.
  ledger.Seal(List3(BET_STRAIGHT, {{1, 2, 3},
                                   {1, 2, 3},
                                   {0, 0, 0},
                                   {0, 0, 1},
                                   {0, 0, 2},
                                   {0, 0, 3},
                                   {0, 0, 4},
                                   {0, 0, 5},
                                   {0, 0, 6},
                                   {0, 0, 7},
                                   {0, 0, 8}}),
              100, "2026-12-01T09:00:00Z");
  // One box combination that misses 456: its six orders are 6 of the 1,000 numbers.
  ledger.Seal(List3(BET_BOX, {{1, 2, 3}, {3, 2, 1}}), 101, "2026-12-01T09:00:01Z");
  // Not drawn yet: one ending of the 100.
  ledger.Seal(Mini({{4, 2}}), 102, "2026-12-01T09:00:02Z");
  ledger.Judge({{100, "123"}, {101, "456"}});

  const ForecastReport report = JudgeForecasts(ledger.Entries());
  ASSERT_EQ(report.forecasts.size(), 3u);
  EXPECT_EQ(report.forecasts[0].patterns, 10);
  EXPECT_TRUE(report.forecasts[0].hit);
  EXPECT_NEAR(report.forecasts[0].chance, 0.01, 1e-12);
  EXPECT_EQ(report.forecasts[1].patterns, 1);
  EXPECT_FALSE(report.forecasts[1].hit);
  EXPECT_NEAR(report.forecasts[1].chance, 0.006, 1e-12);
  EXPECT_EQ(report.forecasts[2].winningNumber, std::nullopt);
  EXPECT_NEAR(report.forecasts[2].chance, 0.01, 1e-12);
  EXPECT_EQ(report.judged, 2);
  EXPECT_EQ(report.hits, 1);
  EXPECT_NEAR(report.expectedHits, 0.016, 1e-12);
  ASSERT_TRUE(report.pValue);
  EXPECT_NEAR(*report.pValue, 1 - 0.99 * 0.994, 1e-12);
  // Forecasts cost and win nothing in the totals.
  EXPECT_EQ(Summarise(ledger.Entries(), SummaryPeriod::Month).entries, 0);
  EXPECT_EQ(JudgeForecasts({}).pValue, std::nullopt);
}

TEST(ListChanceTest, ShareOfTheNumbersTheListWouldWinOn) {
  const struct {
    LedgerList list;
    double chance;
  } cases[] = {
      {List3(BET_STRAIGHT, {{1, 2, 3}, {3, 2, 1}, {1, 2, 3}}), 0.002},
      {List3(BET_BOX, {{1, 2, 3}, {3, 2, 1}}), 0.006},  // one combination, six orders
      {List3(BET_BOX, {{1, 1, 2}}), 0.003},             // a double has three orders
      {List3(BET_SET, {{1, 1, 2}, {4, 5, 6}}), 0.009},
      {List3(BET_BOX, {{7, 7, 7}}), 0.001},  // judged a hit when 777 is drawn
      {Mini({{4, 2}, {4, 2}, {0, 0}}), 0.02},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ListChance(c.list), c.chance, 1e-12) << PatternKeysText(c.list);
  }
}

// Every box combination of three different digits covers 720 of the 1,000 numbers. Sealed for
// 100 fair draws, its hits must look like luck: over many fair histories the p-value falls
// below 5 % in at most about 5 % of them (as many random box bets would hit only 57 %).
TEST_F(LedgerTest, EveryBoxCombinationSealedForFairDrawsIsNotCalledSkill) {
  LedgerList all = List3(BET_BOX, {});
  for (int a = 0; a < 10; ++a) {
    for (int b = a + 1; b < 10; ++b) {
      for (int c = b + 1; c < 10; ++c) all.patterns.push_back({a, b, c});
    }
  }
  ASSERT_EQ(all.patterns.size(), 120u);
  Store store(path_);
  Ledger ledger(store);
  constexpr int kDraws = 100;
  for (int draw = 1; draw <= kDraws; ++draw) ledger.Seal(all, draw, "2026-12-01T09:00:00Z");

  std::mt19937 random(20261201);
  std::uniform_int_distribution<int> number(0, 999);
  const auto fairDraws = [&] {
    std::map<int, std::string> winning;
    for (int draw = 1; draw <= kDraws; ++draw) {
      const int w = number(random);
      winning[draw] = PatternKey(Pattern3{w / 100, w / 10 % 10, w % 10});
    }
    return winning;
  };
  // Once through the store, as `ledger judge` does.
  ledger.Judge(fairDraws());
  const std::vector<LedgerEntry> sealed = ledger.Entries();
  const ForecastReport once = JudgeForecasts(sealed);
  ASSERT_EQ(once.judged, kDraws);
  for (const ForecastResult& f : once.forecasts) EXPECT_NEAR(f.chance, 0.72, 1e-12);
  EXPECT_NEAR(once.expectedHits, 72.0, 1e-9);

  // Then over many fair histories, judging the same sealed entries in memory.
  constexpr int kHistories = 200;
  int alarms = 0;
  for (int h = 0; h < kHistories; ++h) {
    std::vector<LedgerEntry> entries = sealed;
    const std::map<int, std::string> winning = fairDraws();
    for (LedgerEntry& e : entries) {
      EntryDraw& d = e.results.front();
      d.winningNumber = winning.at(d.draw);
      d.hits = JudgePatterns({e.list.betType, e.list.patterns, {}, *d.winningNumber}).hits;
    }
    const ForecastReport report = JudgeForecasts(entries);
    ASSERT_TRUE(report.pValue);
    alarms += *report.pValue < 0.05 ? 1 : 0;
  }
  // Binomial(200, ≤ 0.05): mean ≤ 10, sd 3.1; 20 is more than three sd above.
  EXPECT_LE(alarms, 20);
}

TEST_F(LedgerTest, ChartPointsAndMeanReturn) {
  Store store(path_);
  store.SavePayouts({PayoutAt(100, "123")});
  store.SaveDrawDates({{100, "2026-11-05"}});
  Ledger ledger(store);
  ledger.Add(List3(BET_STRAIGHT, {{1, 2, 3}}), 100, 1, "2026-11-02", "");
  ledger.Add(List3(BET_STRAIGHT, {{1, 2, 3}}), 100, 2, "2026-11-02", "");  // 101 pending
  ledger.Add(List3(BET_STRAIGHT, {{9, 9, 9}}), 102, 1, "2026-11-07", "");
  store.SaveDrawDates({{102, "2026-11-09"}});
  ledger.Judge({{100, "123"}, {102, "000"}});
  EXPECT_THAT(
      CumulativeByDay(ledger.Entries()),
      ElementsAre(LedgerPoint{"2026-11-02", 600, 0}, LedgerPoint{"2026-11-05", 600, 2 * 90100},
                  LedgerPoint{"2026-11-07", 800, 2 * 90100},
                  LedgerPoint{"2026-11-09", 800, 2 * 90100}));  // drawn, nothing won
  // Steps: each day first at the totals before it, so nothing ramps between days.
  EXPECT_THAT(
      CumulativeSteps(ledger.Entries()),
      ElementsAre(
          LedgerPoint{"2026-11-02", 0, 0}, LedgerPoint{"2026-11-02", 600, 0},
          LedgerPoint{"2026-11-05", 600, 0}, LedgerPoint{"2026-11-05", 600, 2 * 90100},
          LedgerPoint{"2026-11-07", 600, 2 * 90100}, LedgerPoint{"2026-11-07", 800, 2 * 90100},
          LedgerPoint{"2026-11-09", 800, 2 * 90100}, LedgerPoint{"2026-11-09", 800, 2 * 90100}));
  const struct {
    int64_t top;
    int most;
    std::vector<int64_t> ticks;
  } axes[] = {{0, 5, {0, 1}},
              {880, 5, {0, 200, 400, 600, 800, 1000}},
              {1000, 5, {0, 200, 400, 600, 800, 1000}},
              {180200, 5, {0, 50000, 100000, 150000, 200000}},
              {7, 3, {0, 5, 10}},
              {INT64_MAX,
               5,
               {0, 2000000000000000000, 4000000000000000000, 6000000000000000000,
                8000000000000000000, INT64_MAX}}};
  for (const auto& axis : axes) {
    EXPECT_EQ(YenAxisTicks(axis.top, axis.most), axis.ticks) << axis.top;
  }
  EXPECT_EQ(MeanReturn({}), std::nullopt);
  EXPECT_DOUBLE_EQ(*MeanReturn({PayoutAt(100, "123"), PayoutAt(200, "456")}), 90150.0 / 1000 / 200);
}

TEST_F(LedgerTest, MigratedFromAnEmptyFileAndFromTheFirstSchemaKeepingItsPrizes) {
  std::ofstream(path_).close();
  {
    Store store(path_);
    EXPECT_EQ(store.SchemaVersion(), Store::kSchemaVersion);
    EXPECT_EQ(Ledger(store).Add(List3(BET_STRAIGHT, {{1, 2, 3}}), 1, 1, "2026-12-15", ""), 1);
  }
  const std::string first = (dir_ / "first.sqlite").string();
  {
    // The first schema exactly as the first release wrote it, with one draw in it.
    SQLite::Database raw(first, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    raw.exec(R"sql(
      CREATE TABLE draw_dates (
        draw INTEGER PRIMARY KEY CHECK (draw >= 1),
        date TEXT NOT NULL CHECK (date GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'));
      CREATE TABLE payouts (
        draw INTEGER PRIMARY KEY CHECK (draw >= 1),
        winning_number TEXT NOT NULL
          CHECK (length(winning_number) = 3 AND winning_number GLOB '[0-9][0-9][0-9]'));
      CREATE TABLE prizes (
        draw INTEGER NOT NULL REFERENCES payouts (draw) ON DELETE CASCADE,
        kind INTEGER NOT NULL CHECK (kind BETWEEN 0 AND 4),
        winners INTEGER CHECK (winners IS NULL OR winners >= 0),
        prize INTEGER NOT NULL CHECK (prize >= 0),
        PRIMARY KEY (draw, kind));
      INSERT INTO draw_dates VALUES (100, '2026-11-05');
      INSERT INTO payouts VALUES (100, '123');
      INSERT INTO prizes VALUES (100, 0, NULL, 90100), (100, 1, NULL, 15100),
        (100, 2, NULL, 52600), (100, 3, NULL, 7600), (100, 4, NULL, 9100);
      PRAGMA user_version = 1;
    )sql");
  }
  Store store(first);
  EXPECT_EQ(store.SchemaVersion(), Store::kSchemaVersion);
  EXPECT_EQ(store.Payouts(), std::vector<StoredPayout>{PayoutAt(100, "123")});
  Ledger ledger(store);
  ledger.Add(List3(BET_STRAIGHT, {{1, 2, 3}}), 100, 1, "2026-11-02", "");
  ledger.Judge({{100, "123"}});
  const std::vector<LedgerEntry> entries = ledger.Entries();
  EXPECT_EQ(entries.at(0).Won(), 90100);
  EXPECT_EQ(entries.at(0).results.at(0).ClaimDeadline(), "2027-11-05");
}

// Entries written by children; each child adds `count` three-pattern entries for draw `tag`.
void AddInLoop(const std::string& path, int tag, int count) {
  Store store(path, 20000);
  Ledger ledger(store);
  for (int i = 0; i < count; ++i) {
    ledger.Add(List3(BET_BOX, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 2), tag, 5, "2026-12-15",
               "note " + std::to_string(i));
  }
}

void ExpectEveryEntryWhole(const std::vector<LedgerEntry>& entries) {
  for (const LedgerEntry& e : entries) {
    EXPECT_EQ(e.list, List3(BET_BOX, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 2)) << e.id;
    EXPECT_EQ(e.draws, 5) << e.id;
    EXPECT_EQ(e.results.size(), 5u) << e.id;
    EXPECT_THAT(e.note, HasSubstr("note ")) << e.id;
  }
}

// Both programs' purchases are kept, and their forecasts make one chain: each seal reads the
// last link inside its own write.
TEST_F(LedgerTest, TwoProcessesAddingAndSealingAtOnceKeepEveryEntryAndOneChain) {
  Store(path_).SchemaVersion();
  constexpr int kAdds = 30;
  pid_t children[2] = {};
  for (int child = 0; child < 2; ++child) {
    children[child] = ::fork();
    ASSERT_GE(children[child], 0);
    if (children[child] == 0) {
      int status = 0;
      try {
        AddInLoop(path_, 1 + child, kAdds);
        Store store(path_, 20000);
        Ledger ledger(store);
        for (int i = 0; i < kAdds; ++i) {
          ledger.Seal(List3(BET_STRAIGHT, {{child, i / 10, i % 10}}), 9000 + i,
                      "2026-12-15T10:00:00Z");
        }
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
  }
  for (const pid_t child : children) {
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Store store(path_);
  std::vector<LedgerEntry> entries = Ledger(store).Entries();
  ASSERT_EQ(entries.size(), size_t{4 * kAdds});
  const ChainCheck chain = Ledger(store).Verify();
  EXPECT_TRUE(chain.intact);
  EXPECT_EQ(chain.forecasts, 2 * kAdds);
  std::erase_if(entries, [](const LedgerEntry& e) { return e.kind == EntryKind::Forecast; });
  ASSERT_EQ(entries.size(), size_t{2 * kAdds});
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const LedgerEntry& e) { return e.firstDraw == 1; }),
            kAdds);
  ExpectEveryEntryWhole(entries);
}

TEST_F(LedgerTest, AKillDuringWritesLeavesAReadableStoreWithWholeEntries) {
  Store(path_).SchemaVersion();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      AddInLoop(path_, 1, 1000000);
    } catch (...) {
    }
    ::_exit(1);
  }
  // Wait until the child is well into its writing, then kill it wherever it is.
  {
    Store store(path_);
    const Ledger ledger(store);
    while (ledger.Entries().size() < 50) ::usleep(1000);
  }
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  {
    SQLite::Database raw(path_, SQLite::OPEN_READWRITE);
    EXPECT_EQ(raw.execAndGet("PRAGMA integrity_check").getString(), "ok");
  }
  Store store(path_);
  Ledger ledger(store);
  const std::vector<LedgerEntry> entries = ledger.Entries();
  EXPECT_GE(entries.size(), 50u);
  ExpectEveryEntryWhole(entries);
  // And it takes the next entry as usual.
  ledger.Add(List3(BET_BOX, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 2), 1, 5, "2026-12-15", "note x");
  EXPECT_EQ(ledger.Entries().size(), entries.size() + 1);
}

// A mistyped draw number is refused naming the bound, nothing is stored, and entries far apart
// (the bound's two ends) are listed without a slot per draw between them.
TEST_F(LedgerTest, DrawNumbersAreBoundedAndTheBoundIsNamed) {
  Store store(path_);
  Ledger ledger(store);
  const LedgerList ok = List3(BET_STRAIGHT, {{1, 2, 3}});
  for (const int draw : {1000000000, 2147483647, kMaxLedgerDraw + 1}) {
    EXPECT_THAT([&] { ledger.Add(ok, draw, 1, "2026-12-15", ""); },
                ::testing::ThrowsMessage<LedgerError>(HasSubstr("1〜99999")))
        << draw;
    EXPECT_THAT([&] { ledger.Seal(ok, draw, "2026-12-15T10:00:00Z"); },
                ::testing::ThrowsMessage<LedgerError>(HasSubstr("1〜99999")))
        << draw;
  }
  EXPECT_TRUE(ledger.Entries().empty());
  ledger.Add(ok, 1, 1, "2026-12-15", "");
  ledger.Add(ok, kMaxLedgerDraw - 19, 20, "2026-12-15", "");
  store.SaveDrawDates({{1, "1994-10-07"}, {kMaxLedgerDraw, "2400-01-01"}});
  const std::vector<LedgerEntry> entries = ledger.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].results[0].date, "1994-10-07");
  EXPECT_EQ(entries[1].results[19].draw, kMaxLedgerDraw);
  EXPECT_EQ(entries[1].results[19].date, "2400-01-01");
  EXPECT_EQ(entries[1].results[18].date, std::nullopt);
}

// Each stored value is checked where it is read: a row written past the rules is refused,
// naming the table and the row, by every reader (never read out of bounds or sized by).
TEST_F(LedgerTest, ADamagedRowIsRefusedNamingTheTableAndItsId) {
  const struct {
    const char* sql;
    const char* where;
  } cases[] = {
      {"UPDATE ledger_entries SET patterns = '1' WHERE id = 2", "ledger_entries の行 2"},
      {"UPDATE ledger_entries SET patterns = '123  456' WHERE id = 2", "ledger_entries の行 2"},
      {"UPDATE ledger_entries SET patterns = '12' WHERE id = 2", "ledger_entries の行 2"},
      {"UPDATE ledger_entries SET bet_type = 7 WHERE id = 2", "ledger_entries の行 2"},
      {"UPDATE ledger_entries SET units = 'x' WHERE id = 2", "ledger_entries の行 2"},
      {"UPDATE ledger_entries SET kind = 2 WHERE id = 2", "ledger_entries の行 2"},
      {"UPDATE ledger_entries SET first_draw = 1000000000 WHERE id = 2", "ledger_entries の行 2"},
      {"UPDATE ledger_entries SET first_draw = 2147483647, draws = 20 WHERE id = 2",
       "ledger_entries の行 2"},
      {"UPDATE ledger_entries SET bought = '2026-13-01' WHERE id = 2", "ledger_entries の行 2"},
      {"UPDATE ledger_results SET hits_box = -1 WHERE entry = 1", "ledger_results の行 1 / 100"},
      {"UPDATE ledger_results SET won = 9000000000000000000 WHERE entry = 1",
       "ledger_results の行 1 / 100"},
      {"UPDATE ledger_results SET winning_number = '12' WHERE entry = 1",
       "ledger_results の行 1 / 100"},
      {"INSERT INTO prizes VALUES (100, 100000, 1, 777)", "prizes の行 100"},
      {"UPDATE prizes SET prize = 1900000000000000000 WHERE draw = 100", "prizes の行 100"},
      {"UPDATE draw_dates SET date = 'soon' WHERE draw = 100", "draw_dates の行 100"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(path_);
    Store store(path_);
    store.SavePayouts({PayoutAt(100, "123")});
    store.SaveDrawDates({{100, "2024-02-29"}});
    Ledger ledger(store);
    ledger.Add(List3(BET_STRAIGHT, {{1, 2, 3}}), 100, 1, "2024-02-20", "");
    ledger.Add(List3(BET_BOX, {{3, 2, 1}}), 101, 1, "2024-02-20", "");
    ledger.Judge({{100, "123"}});
    {
      SQLite::Database raw(path_, SQLite::OPEN_READWRITE);
      // A new store's own CHECKs refuse each of these but a day of the right shape.
      if (std::string(c.sql).find("2026-13-01") == std::string::npos) {
        EXPECT_THROW(raw.exec(c.sql), SQLite::Exception) << c.sql;
      }
      raw.exec("PRAGMA ignore_check_constraints = ON");
      raw.exec(c.sql);
    }
    try {
      ledger.Entries();
      ledger.Judge({{100, "123"}, {101, "123"}});
      store.Payouts();
      FAIL() << "read without a word: " << c.sql;
    } catch (const StoreError& e) {
      EXPECT_THAT(e.what(), HasSubstr(std::string("表 ") + c.where)) << c.sql;
    }
  }
}

// Money is summed with a checked add: totals too large to hold are refused, never wrapped.
TEST_F(LedgerTest, TotalsTooLargeToHoldAreRefusedNotWrapped) {
  LedgerEntry big;
  big.bought = "2026-12-15";
  big.list = List3(BET_STRAIGHT, {{1, 2, 3}});
  big.results.push_back({1, "123", {1, 0, 0, 0, 0}, INT64_MAX / 2 + 1, std::nullopt, false});
  const std::vector<LedgerEntry> entries = {big, big};
  EXPECT_THROW(Summarise(entries, SummaryPeriod::Month), LedgerError);
  EXPECT_THROW(CumulativeByDay(entries), LedgerError);
  big.results.push_back(big.results[0]);
  EXPECT_THROW(big.Won(), LedgerError);
  EXPECT_THROW(big.Unclaimed(), LedgerError);
}

// A forecast is sealed only for a draw still to come: one whose date or prizes the store holds
// has been drawn. And a stored judgement changed afterwards (a miss made a hit) is found by
// judging the forecast again, though the chain itself is intact.
TEST_F(LedgerTest, SealingADrawnDrawIsRefusedAndAChangedResultIsFound) {
  Store store(path_);
  store.SavePayouts({PayoutAt(100, "123")});
  store.SaveDrawDates({{101, "2024-03-01"}});
  Ledger ledger(store);
  const LedgerList list = List3(BET_STRAIGHT, {{1, 2, 3}});
  for (const int draw : {100, 101}) {
    EXPECT_THAT([&] { ledger.Seal(list, draw, "2024-02-28T10:00:00Z"); },
                ::testing::ThrowsMessage<LedgerError>(HasSubstr("抽選済み")))
        << draw;
  }
  EXPECT_TRUE(ledger.Entries().empty());
  // The draw database's side of the same rule, which both front ends ask before sealing.
  const std::map<int, std::string> held = {{100, "123"}};
  EXPECT_TRUE(CheckSealable(101, held, "db.dat").has_value());
  const struct {
    int draw;
    std::map<int, std::string> winning;
    const char* says;
  } refused[] = {{100, held, "すでにデータベースにある"}, {101, {}, "db.dat"}};
  for (const auto& r : refused) {
    const Expected<void> check = CheckSealable(r.draw, r.winning, "db.dat");
    ASSERT_FALSE(check.has_value()) << r.draw;
    EXPECT_EQ(check.error().kind, ErrorKind::Refused);
    EXPECT_THAT(check.error().message, HasSubstr(r.says));
  }

  const int64_t id = ledger.Seal(list, 102, "2024-02-28T10:00:00Z");
  ledger.Seal(list, 103, "2024-02-28T10:00:01Z");
  const std::map<int, std::string> drawn = {{102, "456"}, {103, "123"}};
  ledger.Judge(drawn);
  const ChainCheck honest = ledger.Verify(drawn);
  EXPECT_TRUE(honest.intact);
  EXPECT_EQ(honest.firstMismatch, std::nullopt);
  {
    SQLite::Database raw(path_, SQLite::OPEN_READWRITE);
    raw.exec("UPDATE ledger_results SET winning_number = '123', hits_straight = 1 WHERE entry = " +
             std::to_string(id));
  }
  const ChainCheck check = ledger.Verify(drawn);
  EXPECT_TRUE(check.intact);
  ASSERT_TRUE(check.firstMismatch);
  EXPECT_EQ(check.firstMismatch->id, id);
  EXPECT_EQ(check.firstMismatch->draw, 102);
  EXPECT_EQ(check.firstMismatch->winningNumber, "456");
}

// One member of a zip archive, found through the central directory and inflated.
std::string ZipMember(const std::vector<uint8_t>& zip, const std::string& name) {
  const auto u16 = [&](size_t at) { return size_t{zip[at]} | size_t{zip[at + 1]} << 8; };
  const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  for (size_t at = 0; at + 46 <= zip.size(); ++at) {
    if (u32(at) != 0x02014b50 || at + 46 + u16(at + 28) > zip.size()) continue;
    if (std::string(zip.begin() + static_cast<ptrdiff_t>(at + 46),
                    zip.begin() + static_cast<ptrdiff_t>(at + 46 + u16(at + 28))) != name) {
      continue;
    }
    const size_t local = u32(at + 42);
    const size_t data = local + 30 + u16(local + 26) + u16(local + 28);
    std::string out(u32(at + 24), '\0');
    z_stream z{};
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = const_cast<Bytef*>(zip.data() + data);
    z.avail_in = static_cast<uInt>(u32(at + 20));
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    EXPECT_EQ(rc, Z_STREAM_END) << name;
    return out;
  }
  ADD_FAILURE() << "no " << name;
  return {};
}

// A note must be UTF-8 to be kept (a workbook's XML needs it); a cell longer than a spreadsheet
// holds is shortened with a visible mark and the export says which, instead of dropping it.
TEST_F(LedgerTest, NotesAreUtf8AndALongCellIsShortenedVisibly) {
  Store store(path_);
  Ledger ledger(store);
  const LedgerList list = List3(BET_STRAIGHT, {{1, 2, 3}});
  EXPECT_THAT([&] { ledger.Add(list, 100, 1, "2026-12-15", "\x93\xfa\x95\x74"); },  // Shift-JIS
              ::testing::ThrowsMessage<LedgerError>(HasSubstr("UTF-8")));
  EXPECT_TRUE(ledger.Entries().empty());

  std::string note;
  for (int i = 0; i < 11000; ++i) note += "誕";  // 11,000 characters of 3 bytes
  note += std::string(22000, 'a');               // 33,000 characters in all
  ledger.Add(list, 100, 1, "2026-12-15", note);
  ledger.Add(list, 100, 1, "2026-12-15", "短いメモ");
  std::vector<std::string> shortened;
  const std::vector<uint8_t> xlsx =
      LedgerXlsx(ledger.Entries(), {}, SummaryPeriod::Month, &shortened);
  ASSERT_EQ(shortened.size(), 1u);
  EXPECT_THAT(shortened[0], HasSubstr("2 行目「メモ」は 33000 文字"));
  const std::string strings = ZipMember(xlsx, "xl/sharedStrings.xml");
  EXPECT_THAT(strings, HasSubstr("短いメモ"));
  const std::string kept = note.substr(0, 11000 * 3) + std::string(32767 - 11000 - 7, 'a');
  EXPECT_THAT(strings, HasSubstr(kept + kCellCutMark + "<"));
  EXPECT_THAT(strings, Not(HasSubstr(kept + "a")));
  // For a player: the day bought is a date cell (its serial number, not a text), and the
  // patterns (点) and tickets (口) stand beside the units per pattern.
  EXPECT_THAT(strings, Not(HasSubstr("2026-12-15")));
  EXPECT_THAT(ZipMember(xlsx, "xl/worksheets/sheet1.xml"), HasSubstr("<v>46371</v>"));
  EXPECT_THAT(strings, AllOf(HasSubstr("点数"), HasSubstr("1点の口数"), HasSubstr("口数（1回）")));
  // The CSV keeps its columns and its text dates.
  EXPECT_THAT(LedgerEntriesCsv(ledger.Entries()),
              AllOf(HasSubstr(",買い目,口数,購入額,"), HasSubstr(",2026-12-15,")));
  EXPECT_EQ(WithByteOrderMark("a\n"),
            "\xEF\xBB\xBF"
            "a\n");
}

}  // namespace
}  // namespace plimora
