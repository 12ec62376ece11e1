#pragma once
// The player's record of purchases and sealed forecasts, kept in the store (plimora.sqlite).
// An entry is the active list of a document bought (or sealed) for one or more consecutive
// draws; judging it per draw uses the workbench judgement and the stored prize per unit of each
// kind. Values only here; Ledger reads and writes them through the Store.
//
// Typical use:
//   Store store(StorePath(folder));
//   Ledger ledger(store);
//   const int64_t id = ledger.Add(PurchaseOf(document, 7114, 5, "2026-12-15", "誕生日"));
//   const LedgerJudgeReport changed = ledger.Judge(winningNumbers);   // draw → "123"
//   const LedgerSummary summary = Summarise(ledger.Entries(), today, SummaryPeriod::Month);

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/backtest/payouts.h"  // kUnitPrice, PayoutTable
#include "core/workbench/lottery.h"
#include "core/common/error.h"

namespace plimora {

class Document;
class Store;
struct StoredPayout;

/// The most units per pattern a purchase may hold.
inline constexpr int kMaxUnits = 10;
/// The most consecutive draws one entry may cover.
inline constexpr int kMaxEntryDraws = 20;
/// The highest draw an entry may cover: centuries of draws ahead, and a mistyped number (an
/// extra digit or two) is refused rather than kept.
inline constexpr int kMaxLedgerDraw = 99999;

/// The list an entry holds: the document's active list, its bet type and units per pattern.
struct LedgerList {
  int32_t betType = BET_STRAIGHT;
  PatternList3 patterns;      // used unless the bet is mini
  PatternList2 miniPatterns;  // used under the mini bet
  int units = 1;              // per pattern and draw (1-kMaxUnits)
  size_t Length() const { return betType == BET_MINI ? miniPatterns.size() : patterns.size(); }
  bool operator==(const LedgerList&) const = default;
};

/// The list's pattern keys separated by spaces ("123 456", "23 45" under mini).
std::string PatternKeysText(const LedgerList& list);

/// The document's active list; units are the mark sheet's units when the document prints them
/// (BKU set: NKU), otherwise 1.
LedgerList ActiveLedgerList(const Document& document);

enum class EntryKind { Purchase, Forecast };

/// What is known of one draw of an entry.
struct EntryDraw {
  int draw = 0;
  std::optional<std::string> winningNumber;  // absent: the draw is not in the database
  std::array<int32_t, kPrizeKinds> hits{};   // patterns hit per prize kind
  std::optional<int64_t> won;                // absent: pending or prize unknown
  std::optional<std::string> date;           // the draw's date when the store holds it
  bool claimed = false;                      // the player collected this draw's win
  /// The last day to claim a win: the same date one year after the draw (29 Feb → 28 Feb);
  /// absent when the draw's date is not held.
  std::optional<std::string> ClaimDeadline() const;
  bool operator==(const EntryDraw&) const = default;
};

enum class EntryState {
  Pending,       // a draw is not yet in the database
  PrizeUnknown,  // every draw is known but a prize it needs is not stored
  Judged,        // every draw judged and priced
};
/// "pending", "prize unknown", "judged" (the CLI's words) and "未抽選", "賞金未登録", "判定済み".
const char* EntryStateKey(EntryState state);
const char* EntryStateLabel(EntryState state);

struct LedgerEntry {
  int64_t id = 0;
  EntryKind kind = EntryKind::Purchase;
  std::string bought;  // "YYYY-MM-DD"; for a forecast the day it was sealed
  int firstDraw = 0;
  int draws = 1;  // consecutive draws firstDraw .. firstDraw + draws - 1
  LedgerList list;
  std::string note;
  // Sealed forecasts only: when ("YYYY-MM-DDTHH:MM:SSZ"), the previous entry's hash and this
  // entry's SHA-256 (64 lower-case hex digits) over its content and the previous hash.
  std::string sealedAt;
  std::string previousHash;
  std::string hash;
  std::vector<EntryDraw> results;  // one per draw, in draw order

  bool operator==(const LedgerEntry&) const = default;
  int64_t Cost() const;  // kUnitPrice × units × patterns × draws; 0 for a forecast
  int64_t Won() const;   // sum of the known wins
  EntryState State() const;
  bool HasUnclaimedWin() const;
  /// The deadline of the earliest unclaimed win whose draw's date is held.
  std::optional<std::string> UnclaimedDeadline() const;
  /// What the entry won and has not collected.
  int64_t Unclaimed() const;
};

/// One draw of an entry whose state changed in a judgement.
struct JudgedDraw {
  int64_t entryId = 0;
  int draw = 0;
  std::string winningNumber;
  std::optional<int64_t> won;  // absent: the prize is not stored
};
struct LedgerJudgeReport {
  std::vector<JudgedDraw> judged;  // newly judged or newly priced, entry then draw order
  /// The newly judged draws that won something (for "new wins" messages).
  std::vector<JudgedDraw> Wins() const;
};

/// Refusals the player should read (Japanese, in the application's words).
class LedgerError : public Failure {
 public:
  explicit LedgerError(const std::string& message) : Failure(ErrorKind::Refused, message) {}
};

/// A sealed forecast's stored result that the draw database contradicts.
struct ResultMismatch {
  int64_t id = 0;
  int draw = 0;
  std::string winningNumber;  // the database's
};

/// The first seal (a forecast, or a rule: see sealed_rule.h) whose content or place in the
/// chain changed.
struct ChainCheck {
  bool intact = true;
  std::optional<int64_t> firstBroken;      // the forecast's entry id
  std::optional<int64_t> firstBrokenRule;  // the rule's id, when a rule breaks the chain first
  int forecasts = 0;                       // how many were checked
  int rules = 0;
  /// The first forecast whose stored judgement differs from judging it again.
  std::optional<ResultMismatch> firstMismatch;
};

class Ledger {
 public:
  explicit Ledger(Store& store);

  /// Records a purchase; returns its id. Throws LedgerError on an empty list, draws outside
  /// 1-kMaxEntryDraws, units outside 1-10, draws outside 1-kMaxLedgerDraw, a date that is
  /// not a date, or a date after the first draw's date when the store holds that date (a
  /// ticket is not sold once its draw is held); nothing is stored then.
  int64_t Add(const LedgerList& list, int firstDraw, int draws, const std::string& bought,
              const std::string& note);
  /// Seals the list as a forecast for `draw` at `sealedAt` (UTC, "YYYY-MM-DDTHH:MM:SSZ");
  /// the caller refuses a draw already in the database (CheckSealable), this refuses a draw
  /// whose date or prizes the store holds (it has been drawn). Returns the id.
  int64_t Seal(const LedgerList& list, int draw, const std::string& sealedAt);

  /// Every entry, by id, with the results judged so far.
  std::vector<LedgerEntry> Entries() const;

  /// Judges every draw of every entry found in `winningNumbers` (draw → 3 digits) that is not
  /// judged yet, and prices judged draws whose prizes have since been stored. One transaction.
  LedgerJudgeReport Judge(const std::map<int, std::string>& winningNumbers);
  /// The same, pricing from `payouts` (a payouts file) instead of the stored prizes.
  LedgerJudgeReport Judge(const std::map<int, std::string>& winningNumbers,
                          const PayoutTable& payouts);
  /// Judges entry `id` alone (just recorded: its draws may be in the database already).
  LedgerJudgeReport JudgeEntry(int64_t id, const std::map<int, std::string>& winningNumbers);

  /// Marks the entry's wins judged so far as collected. Throws LedgerError when the entry does
  /// not exist or has no unclaimed win.
  void Claim(int64_t id);
  /// Takes the collected mark off the entry's wins (marked by mistake). Throws LedgerError when
  /// the entry does not exist or has no collected win.
  void Unclaim(int64_t id);
  /// Removes a purchase. Throws LedgerError when it does not exist or is a sealed forecast.
  void Remove(int64_t id);

  /// The monthly budget in yen (0: none).
  int64_t MonthlyBudget() const;
  void SetMonthlyBudget(int64_t yen);

  /// Recomputes the chain of sealed forecasts and sealed rules, and judges again each judged
  /// forecast whose draw is in `winningNumbers` (draw → 3 digits).
  ChainCheck Verify(const std::map<int, std::string>& winningNumbers = {}) const;

 private:
  Store& store_;
};

enum class SummaryPeriod { Month, Year };

struct PeriodTotals {
  std::string period;  // "2026-11" or "2026", by the day bought
  int64_t spent = 0;
  int64_t won = 0;
  // Of the judged entries only, as the total's return rate counts them.
  int64_t judgedSpent = 0;
  int64_t judgedWon = 0;
  bool operator==(const PeriodTotals&) const = default;
  /// judgedWon / judgedSpent; absent when no entry of the period is judged.
  std::optional<double> ReturnRate() const;
};

struct UnclaimedWin {
  int64_t id = 0;
  int draw = 0;
  int64_t won = 0;
  std::optional<std::string> deadline;
};

/// The ledger's totals. Purchases only (forecasts cost nothing and win nothing).
struct LedgerSummary {
  int entries = 0;
  int64_t spent = 0;  // every purchase, pending ones included
  int64_t won = 0;
  int64_t net = 0;                   // won − spent
  std::optional<double> returnRate;  // won / spent of the judged entries; absent when none
  int pending = 0;                   // entries with a draw not yet judged
  std::vector<UnclaimedWin> unclaimed;
  std::vector<PeriodTotals> periods;  // ascending
};
LedgerSummary Summarise(const std::vector<LedgerEntry>& entries, SummaryPeriod by);

/// Spending bought in the month of `day` ("YYYY-MM-DD"), for the budget warning.
int64_t SpentInMonth(const std::vector<LedgerEntry>& entries, const std::string& day);

/// Whether `draw` may be sealed as a forecast against the draws of the database at
/// `databasePath` (`winning`: draw → winning number): refused without any draw (nothing shows
/// the draw is still to come) and for a draw whose result is held (a forecast written after its
/// result proves nothing).
Expected<void> CheckSealable(int draw, const std::map<int, std::string>& winning,
                             const std::string& databasePath);

/// The monthly budget against the month of `day`: what was spent and what is left (negative
/// when over). Absent when there is no budget (0).
struct MonthBudget {
  std::string month;  // "YYYY-MM"
  int64_t budget = 0;
  int64_t spent = 0;
  int64_t left = 0;
};
std::optional<MonthBudget> BudgetOfMonth(const std::vector<LedgerEntry>& entries, int64_t budget,
                                         const std::string& day);
/// The warning after a purchase bought on `day` takes the month's spending past `budget`, naming
/// the month, what was spent and the budget; absent within the budget or without one. Never a
/// refusal: the money is the player's.
std::optional<std::string> OverBudgetWarning(const std::vector<LedgerEntry>& entries,
                                             int64_t budget, const std::string& day);

/// A list that buys one bet more than once: box one per digit combination (every order of it
/// is the same bet), straight and set one per key, mini one per ending, as DistinctBets counts.
struct RepeatedBet {
  std::string bet;                    // the list's first pattern that buys it
  std::vector<std::string> patterns;  // every pattern of the list that buys it, in list order
};
struct ListRepeats {
  std::vector<RepeatedBet> repeats;  // in the order of their first pattern
  int extraPatterns = 0;             // patterns beyond one per bet
};
ListRepeats RepeatedBets(const LedgerList& list);
/// The warning for a list bought for `draws` draws that repeats bets: the repeats named and the
/// extra cost in yen; absent when nothing repeats.
std::optional<std::string> RepeatsWarning(const LedgerList& list, int draws);

/// The chance that the list wins any prize in a fair draw, judged as the ledger judges it: the
/// share of the 1,000 winning numbers it covers (straight: its keys; box and set: every order of
/// its digit combinations; mini: its endings, i.e. the share of the 100 endings).
double ListChance(const LedgerList& list);

/// The sealed forecasts judged beside chance: per forecast whether it hit and the chance its own
/// list hits a fair draw (ListChance), and over the judged ones the hits against the sum of
/// their chances with the exact one-sided p-value (Poisson-binomial).
struct ForecastResult {
  int64_t id = 0;
  int draw = 0;
  int32_t betType = BET_STRAIGHT;
  int patterns = 0;  // distinct bets
  std::optional<std::string> winningNumber;
  bool hit = false;
  double chance = 0;
};
struct ForecastReport {
  std::vector<ForecastResult> forecasts;
  int judged = 0;
  int hits = 0;
  double expectedHits = 0;
  std::optional<double> pValue;  // absent when nothing is judged
};
ForecastReport JudgeForecasts(const std::vector<LedgerEntry>& entries);

/// What the game returns per yen on average: the mean stored straight prize / 1000 / 200
/// (the same figure for every bet type, as each is priced from the same pool share).
std::optional<double> MeanReturn(const std::vector<StoredPayout>& payouts);

/// The chart's points: per day on which something was bought or a bought draw was held (a win
/// counts on its draw's date when held, else on the day bought), the purchases' cumulative
/// spending and winnings.
struct LedgerPoint {
  std::string day;  // "YYYY-MM-DD"
  int64_t spent = 0;
  int64_t won = 0;
  bool operator==(const LedgerPoint&) const = default;
};
std::vector<LedgerPoint> CumulativeByDay(const std::vector<LedgerEntry>& entries);
/// The same as steps: each day twice, first with the totals before it, then after it, so that a
/// line through them stays flat between days and rises on the day itself.
std::vector<LedgerPoint> CumulativeSteps(const std::vector<LedgerEntry>& entries);

/// Round yen values for a chart's axis from 0 to at least `top`: a step of 1, 2 or 5 × 10^k
/// giving at most `most` steps (at least 1).
std::vector<int64_t> YenAxisTicks(int64_t top, int most = 5);

}  // namespace plimora
