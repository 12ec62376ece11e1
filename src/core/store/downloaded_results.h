#pragma once
// What a result download keeps in the store beside the draws it added: the draw's five prizes
// and its date, when the page gave them. `db update`, the database window's DL and 自動更新,
// the workbench's download and `judge --draw` all keep them this way.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/database/draw_database.h"
#include "core/database/result_download.h"
#include "core/workbench/lottery.h"

namespace plimora {

/// One downloaded draw in the store's terms.
struct DownloadedDraw {
  int draw = 0;
  std::string winningNumber;
  /// The five prizes when the page gave all five, each readable; else nothing is kept of them.
  std::optional<std::array<int64_t, kPrizeKinds>> prizes;
  std::string date;  // "YYYY-MM-DD", or "" when the page gave none
};

/// The five prizes of a page's texts (index PrizeKind), or nullopt when fewer than five were
/// found or one is no amount within its kind's limit. 該当なし (nobody won the kind; the box and
/// set kinds of an all-same number are not sold) is 0 yen, as the payouts file writes such a
/// kind: a ticket can only hit a kind that has a winner, so 0 never prices a win, and the same
/// draw reads the same from the page and from the file.
std::optional<std::array<int64_t, kPrizeKinds>> PagePrizes(
    const std::array<std::string, kPrizeKinds>& texts, int found);

/// The draw of a successful download.
DownloadedDraw DownloadedDrawOf(const ResultRequest& result);

/// What KeepDownloadedResults did.
struct KeptDownloads {
  size_t prizes = 0;  // draws whose prizes were offered to the store (new ones are stored)
  size_t dates = 0;   // draws whose dates were offered
  /// One line per draw whose prizes the store held otherwise: the held ones were kept.
  std::vector<std::string> disagreements;
  std::optional<std::string> error;  // the store could not be written (its own message)
  bool drawAdded = false;            // KeepDownloadedDraw: the draw went into the draw file
};

/// Keeps in the store at `storePath` the prizes and dates of the downloaded draws that `db`
/// (the draw file as saved) holds with the same winning number; a draw not kept in the file
/// leaves nothing in the store. One transaction; nothing is opened when there is nothing to keep.
KeptDownloads KeepDownloadedResults(const std::string& storePath, const DrawDatabase& db,
                                    const std::vector<DownloadedDraw>& downloaded);

/// A draw downloaded outside the database window (the workbench's 結果判定, `judge --draw`):
/// added to the draw file at `databasePath` unless a draw of its value is held, then its prizes
/// and date kept as above. `warning` is the draw file's (a damaged file was kept aside), else "".
KeptDownloads KeepDownloadedDraw(const std::string& databasePath, const std::string& storePath,
                                 const ResultRequest& download, std::string& warning);

/// A typed prize, as a payouts file's cell is checked: digits (commas allowed) within the kind's
/// limit; "-" or an empty text is a kind not sold (0 yen, as 該当なし). nullopt for anything else.
std::optional<int64_t> TypedPrize(const std::string& text, PrizeKind kind);
/// Why a typed prize of `kind` was refused (one sentence naming the limit).
std::string TypedPrizeRefusal(PrizeKind kind);

/// Keeps a typed draw's prizes and date (either may be absent) in the store at `storePath`,
/// replacing what it held for the draw: the player's own words come last. Returns nullopt, or
/// the store's message.
std::optional<std::string> KeepTypedResults(
    const std::string& storePath, int draw, const std::string& winningNumber,
    const std::optional<std::array<int64_t, kPrizeKinds>>& prizes, const std::string& date);

/// Prize texts "94,100／該当なし／…" of five amounts (0 as 該当なし), for messages.
std::string PrizeListText(const std::array<int64_t, kPrizeKinds>& prizes);

}  // namespace plimora
