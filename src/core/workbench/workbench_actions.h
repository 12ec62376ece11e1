#pragma once
// The workbench's button sequences as Qt-free operations on a Document. The form and the
// command-line tool both call these, so a button behaves the same from either door; the form
// only copies widget values in and mirrors the document back into its widgets.
//
// Under the mini bet the user sees and numbers the mini list, so extraction and deletion act on
// the mini list there (the 3-digit list is left as it is); axis extraction stays refused.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/workbench/document.h"
#include "core/workbench/extraction.h"
#include "core/workbench/generation.h"
#include "core/workbench/judgement.h"
#include "core/workbench/lottery.h"

namespace plimora {

// ---- "パターン作成" ----

struct GenerationStart {
  /// The refusal message; when set, nothing was started (the selection is still copied).
  std::optional<std::string> error;
  /// The worker's input: the selection, the forced options, the previous count in add mode.
  GenerationInput input;
};

/// The start of a generation: under the mini bet the hundreds ticks are cleared (in `selection`,
/// so the form can show it, also on refusal); the selection is copied into the document; the
/// selection is checked. On success the judgement is reset, the forced options and the bet type
/// are stored in the document, and outside add mode both lists, both counts and the pattern
/// text are emptied. `previousCountBefore` is the count before reduction the caller remembers
/// from its last generation (used in add mode only).
GenerationStart BeginGeneration(Document& doc, DigitSelection& selection,
                                const GenerationOptions& ticked, int32_t previousCountBefore);

/// The end of a finished generation: appends (add mode) or replaces the list of the bet, then
/// the pattern text and both counts. A stopped run changes nothing.
void ApplyGeneration(Document& doc, const GenerationInput& input, const GenerationResult& result);

// ---- "抽出", "軸数字抽出", "削除" ----

/// The list extraction and deletion act on: the mini list under the mini bet (widened to
/// 3-digit patterns with hundreds 0), the 3-digit list otherwise.
PatternList3 ExtractionList(const Document& doc);

struct ExtractionStart {
  std::optional<std::string> error;
  ExtractionInput input;
};

/// "抽出": the list/count checks, then the worker's input.
ExtractionStart BeginExtraction(const Document& doc, int32_t wanted);

/// "軸数字抽出" before its dialog opens: the mini refusal and the list/count checks.
std::optional<std::string> CheckAxisExtraction(const Document& doc, int32_t wanted);

/// "軸数字抽出" after its dialog: every check again, the three axis texts against the
/// document's selection, then the worker's input.
ExtractionStart BeginAxisExtraction(const Document& doc, int32_t wanted,
                                    const std::array<std::string, 3>& axisTexts);

/// The end of an extraction: the list replaced (the mini list under the mini bet), judgement
/// reset, pattern text and count after rebuilt.
void ApplyExtraction(Document& doc, PatternList3 extracted);

/// "削除" of pattern number M of the shown list: the refusal message, or the pattern removed,
/// the judgement reset and the pattern text rebuilt.
std::optional<std::string> DeleteByNumber(Document& doc, int32_t number);

// ---- bet-type radios and form reset ----

/// A bet-type radio: stores the bet type; switching to mini derives the mini list from the
/// 3-digit list (an existing mini list is kept while the 3-digit list is empty, e.g. after a
/// mini generation); rebuilds the pattern text. The judgement is not reset: when the switch
/// changes the bet or which list is shown and the list was judged, it is judged again against
/// the stored winning number (hits, counts, result text and amounts; the hits are only cleared
/// when the winning number is not three digits), the prizes and the winning number stay. Returns
/// true then, so the caller can refresh its judgement fields; the document is not marked
/// modified by a bet-type switch.
bool SwitchBetType(Document& doc, int32_t bet);

/// The form reset's document part: both lists, texts, judgement, selection, options, bet type
/// and counts cleared. The draw number and the print settings are kept; the caller sets its
/// remembered count before reduction to 0.
void ResetForm(Document& doc);

// ---- "結果判定" and the judgement area ----

struct JudgeDecision {
  /// The refusal message ("パターンを作成してください。" or the winning-number check).
  std::optional<std::string> error;
  /// A draw number without a winning number: download the draw first, then judge.
  bool needsDownload = false;
};

/// The judge button: refuse, download first, or judge now (error empty, needsDownload false).
JudgeDecision DecideJudge(const Document& doc, const std::string& drawNumber,
                          const std::string& winning);

/// The checks before judging with a known winning number (also after a download).
std::optional<std::string> CheckJudge(const Document& doc, const std::string& winning);

/// The worker's input: the document's bet type and lists with the winning number.
JudgementInput MakeJudgementInput(const Document& doc, const std::string& winning);

/// The end of a judgement: winning and draw numbers, hit list, hit counts, result text, amounts.
void ApplyJudgement(Document& doc, const std::string& winning, const std::string& drawNumber,
                    const JudgementResult& result);

/// A prize edit changed: an invalid text gives the message and is emptied; the amounts are
/// recalculated in every case.
std::optional<std::string> SetPrize(Document& doc, PrizeKind kind, const std::string& text);

/// The winning-number edit changed: fewer than 4 characters are stored; otherwise the message,
/// and the winning number is emptied.
std::optional<std::string> SetWinningNumberText(Document& doc, const std::string& text);

/// The end of a result download for the workbench: the winning number and the five prize texts
/// as downloaded (kept as texts, e.g. "該当なし"), then the amounts. Without a winning number (a
/// failed or stopped download) the hits of an earlier judgement go too.
void ApplyDownloadedResult(Document& doc, const std::string& winning,
                           const std::array<std::string, kPrizeKinds>& prizes);

// ---- "結果判定" with a draw number and no winning number: download, then judge ----

/// What the whole sequence needs, taken from the document once, when the command starts: later
/// edits of the draw-number field cannot move the judgement to another draw.
struct DownloadJudgeJob {
  std::string drawNumber;
  JudgementInput judgement;  // the lists; the winning number comes from the download
};

/// The download's winning-number check and the judgement, once the job's draw was downloaded.
struct DownloadedJudgement {
  /// The winning-number check's message; nothing was judged.
  std::optional<std::string> refusal;
  /// Set when the winning number passed its check.
  std::optional<JudgementResult> judgement;
};

/// The whole sequence's outcome. `Download` is what the caller's downloader returns (the
/// database's ResultRequest); the workbench reads only its succeeded, winningNumber and
/// prizeAmounts, so it needs nothing of how a draw is fetched.
template <class Download>
struct DownloadJudgeOutcome : DownloadedJudgement {
  Download download;
};

/// The start: the draw-number check of the download; on success the job.
struct DownloadJudgeStart {
  std::optional<std::string> error;
  DownloadJudgeJob job;
};
DownloadJudgeStart BeginDownloadJudge(const Document& doc, const std::string& drawNumber);

/// The part after a successful download of `winning` for the job's draw.
DownloadedJudgement JudgeDownloadedDraw(const DownloadJudgeJob& job, const std::string& winning);

/// The worker's part: the download (`download(drawNumber)`, with the caller's host, time-outs
/// and stop flag), the winning-number check, the judgement. Touches no document, so it may run
/// off the window thread.
template <class Downloader>
auto DownloadAndJudge(const DownloadJudgeJob& job, const Downloader& download) {
  DownloadJudgeOutcome<std::invoke_result_t<const Downloader&, const std::string&>> outcome;
  outcome.download = download(job.drawNumber);
  if (outcome.download.succeeded) {
    static_cast<DownloadedJudgement&>(outcome) =
        JudgeDownloadedDraw(job, outcome.download.winningNumber);
  }
  return outcome;
}

/// The end, on the document: after a successful download the winning number and prizes; after
/// a judgement its result under the job's draw number. A failed download changes nothing here.
template <class Download>
void ApplyDownloadAndJudge(Document& doc, const DownloadJudgeJob& job,
                           const DownloadJudgeOutcome<Download>& outcome) {
  if (!outcome.download.succeeded) return;
  ApplyDownloadedResult(doc, outcome.download.winningNumber, outcome.download.prizeAmounts);
  if (outcome.judgement) {
    ApplyJudgement(doc, outcome.download.winningNumber, job.drawNumber, *outcome.judgement);
  }
}

}  // namespace plimora
