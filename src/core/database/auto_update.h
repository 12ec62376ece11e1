#pragma once
// The rules the database dialog and `db update`/`db add` share: which draw the automatic update
// asks for next, and the checks of adding or changing a draw by hand.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/database/draw_database.h"

namespace plimora {

/// The first draw the automatic update asks for: "1030", moved past every row of the database
/// (as it was when the update began) that holds the current candidate, in one pass from the top.
std::string FirstAutoUpdateDraw(const std::vector<std::string>& rowsAtStart);

/// The draw to ask for after `foundDraw` was found: its value plus one, moved past the rows as
/// above.
std::string NextAutoUpdateDraw(const std::string& foundDraw,
                               const std::vector<std::string>& rowsAtStart);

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

}  // namespace plimora
