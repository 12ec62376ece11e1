#pragma once
// The draws as the computations read them. The database keeps every draw as two texts, which
// files and reports need as they are; the analysis, the predictions and the backtest work with
// numbers, so each draw is parsed here once, when the history is read, and never again.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plimora {

class DrawDatabase;

/// A record as the analysis, the frequency table and the predictions read it.
struct AnalysableRecord {
  int draw = 0;                 // DrawValue of the draw number
  std::array<int, 3> digits{};  // hundreds, tens, ones
};

/// The one rule for which records those three count: a winning number of exactly three
/// characters '0'-'9'. The draw number is read as DrawValue whatever it holds, so an empty one
/// (which the database dialog accepts as value 0) is draw 0. Any other record (possible in a
/// database written by another program) still counts in the number of records N, but it shows
/// no digit at any position: it adds to no count, breaks a run of repeats, forms no transition
/// with its neighbours and is never a latest appearance.
std::optional<AnalysableRecord> ReadAnalysableRecord(std::string_view drawNumber,
                                                     std::string_view winningNumber);

/// One stored draw, parsed: its draw value always, its digits when ReadAnalysableRecord
/// counts it.
struct DrawRecord {
  int draw = 0;                 // DrawValue of the draw number
  bool analysable = false;      // the winning number is three digits
  std::array<int, 3> digits{};  // hundreds, tens, ones; zeros unless analysable
  bool operator==(const DrawRecord&) const = default;
};

/// The draws of a database read once: the texts and, parallel to them, the parsed records.
/// A value that copies cheaply: copies and prefixes share one read-only store, so a window, a
/// worker thread and every target of a backtest can hold the same draws without copying them.
class DrawHistory {
 public:
  /// No draws.
  DrawHistory() = default;
  /// Reads every draw of `db` (the shorter of its two arrays).
  explicit DrawHistory(const DrawDatabase& db);
  /// The same, taking over the texts of `db` instead of copying them: for a caller that needs
  /// the draws only as a history (the copy costs more than the whole analysis of the draws).
  explicit DrawHistory(DrawDatabase&& db);
  /// Reads the two parallel lists (the shorter one's length).
  DrawHistory(std::span<const std::string> drawNumbers,
              std::span<const std::string> winningNumbers);

  /// The first `count` draws (all of them when there are fewer): what came before the draw at
  /// index `count`.
  DrawHistory Prefix(size_t count) const;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::span<const std::string> drawNumbers() const;
  std::span<const std::string> winningNumbers() const;
  std::span<const DrawRecord> records() const;
  /// The latest draw; the history must not be empty.
  const DrawRecord& latest() const { return records().back(); }

  /// The draw after the latest one as decimal text (DrawNumberAfter); "" when there is none.
  std::string NextDrawNumber() const;
  /// Index of the first draw whose draw value is `value`.
  std::optional<size_t> FindValue(int value) const;

 private:
  struct Draws {
    std::vector<std::string> drawNumbers;
    std::vector<std::string> winningNumbers;
    std::vector<DrawRecord> records;
  };
  /// Parses the records of `store`'s texts (cut to the shorter list) and takes it.
  explicit DrawHistory(std::shared_ptr<Draws> store);

  std::shared_ptr<const Draws> store_;
  size_t size_ = 0;
};

}  // namespace plimora
