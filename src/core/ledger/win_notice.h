#pragma once
// The words a new win is told in (the daily update's notification, the judge's report):
// the draw, the bet, the numbers that hit and the yen, "第7114回 ボックス 221：31,400 円".

#include <string>

#include "core/ledger/ledger.h"

namespace plimora {

/// The line of one newly priced win of `entry` (the entry the judged draw belongs to).
std::string WinNotice(const LedgerEntry& entry, const JudgedDraw& win);

/// What to do about a draw whose prize is not stored yet (one sentence naming the commands).
std::string PrizeUnknownAdvice(int draw);

}  // namespace plimora
