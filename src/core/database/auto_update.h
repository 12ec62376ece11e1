#pragma once
// The rules the database dialog and `db update`/`db add` share: which draw the automatic update
// asks for next, and the checks of adding or changing a draw by hand.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/database/draw_database.h"

namespace plimora {

/// The first draw the automatic update asks for: "1030", moved past every row of the database
/// (as it was when the update began) that holds the current candidate, one draw at a time until
/// the candidate is a draw the rows do not hold. Linear in the rows, in any order.
std::string FirstAutoUpdateDraw(const std::vector<std::string>& rowsAtStart);

/// The draw to ask for after `foundDraw` was found: its value plus one, moved past the rows as
/// above.
std::string NextAutoUpdateDraw(const std::string& foundDraw,
                               const std::vector<std::string>& rowsAtStart);

/// A draw found by the automatic update: draw number and winning number.
using FoundDraw = std::pair<std::string, std::string>;

/// One automatic update, shared by the database dialog and `db update`: the draw to ask for,
/// the draws found since the last save, and its bounds. The rows present at the start are
/// looked up in constant time, so each step costs nothing like a pass over the database.
class AutoUpdateChain {
 public:
  /// Draws found between two saves, so that an update ended by a kill loses at most these.
  static constexpr size_t kSaveEvery = 100;
  /// Draws one update may find. The result pages reach back to January of the previous year,
  /// about 520 draws; a server that always has one more draw is not followed further.
  static constexpr size_t kMaxDraws = 1000;

  explicit AutoUpdateChain(const std::vector<std::string>& rowsAtStart,
                           size_t maxDraws = kMaxDraws);

  /// The draw to ask for now.
  const std::string& Draw() const { return draw_; }
  /// The current draw was found with `winning` (three digits): inserts it into `db` in draw
  /// order, records it as unsaved and moves on to the next draw.
  void Found(DrawDatabase& db, const std::string& winning);

  size_t FoundCount() const { return foundCount_; }
  /// True once the update found as many draws as it may: it ends without asking further.
  bool LimitReached() const { return foundCount_ >= maxDraws_; }
  /// What an update that reached kMaxDraws says: the draws so far are saved, run it again.
  static std::string LimitMessage();
  /// The draws found since the last MarkSaved, in the order found.
  const std::vector<FoundDraw>& Unsaved() const { return unsaved_; }
  /// True when kSaveEvery draws wait for a save.
  bool SaveDue() const { return unsaved_.size() >= kSaveEvery; }
  void MarkSaved() { unsaved_.clear(); }

 private:
  std::unordered_set<std::string> rows_;
  std::string draw_;
  std::vector<FoundDraw> unsaved_;
  size_t foundCount_ = 0;
  size_t maxDraws_;
};

/// nullopt for a winning number of exactly three digits, else the refusal message (UTF-8).
std::optional<std::string> ValidateWinningNumber(const std::string& winning);

/// Adds a typed draw in draw order and returns nullopt, or returns the refusal message and
/// leaves `db` unchanged (bad winning number, draw number already present).
std::optional<std::string> AddDraw(DrawDatabase& db, const std::string& draw,
                                   const std::string& winning);

/// Replaces the draw at `index` (no re-sorting) and returns nullopt, or returns the refusal
/// message and leaves `db` unchanged (no such row, bad winning number, draw number present in
/// another row).
std::optional<std::string> ChangeDraw(DrawDatabase& db, size_t index, const std::string& draw,
                                      const std::string& winning);

/// Removes the draw whose number is exactly `draw` and returns nullopt, or returns the refusal
/// message and leaves `db` unchanged (no such draw).
std::optional<std::string> DeleteDraw(DrawDatabase& db, const std::string& draw);

/// Inserts in draw order each found (draw, winning) pair whose draw number `db` does not hold yet
/// (exact text) and whose winning number is three digits; returns how many were inserted.
/// Applies an automatic update's findings again to the draws as they are in the file now.
size_t MergeFoundDraws(DrawDatabase& db, const std::vector<FoundDraw>& found);

}  // namespace plimora
