/*
 * Holds the wording of the menus, toolbar, status bar, command-line help and version dialog as
 * compile-time constants, with no logic of its own. The central part is one CommandText row per
 * entry of the Command enum, in the same order, giving menu text, prompt and tooltip. Where a
 * command opens a window, several rows take their texts from that window's own constants, so both
 * change together. The strings are plain char pointers with Japanese text, so they have to be
 * decoded as UTF-8 when a QString is made from them.
 */
#pragma once
// The texts of the application shell (main window, menus, toolbar, status bar, version dialog),
// exactly as the program shows them. A command named like the window it opens takes the
// window's caption.

#include "gui/analysis/analysis_texts.h"
#include "gui/backtest/backtest_texts.h"
#include "gui/common/common_texts.h"
#include "gui/common/texts.h"
#include "gui/database/database_texts.h"
#include "gui/fairness/fairness_texts.h"
#include "gui/ledger/ledger_texts.h"
#include "gui/popularity/popularity_texts.h"
#include "gui/prediction/prediction_texts.h"
#include "gui/printing/printing_texts.h"

namespace plimora::gui::text::shell {

// The program name is also written out in kAbout, kAboutCaption and kAboutVersionFmt, so changing
// it here alone leaves those three texts with the old name.
inline constexpr const char* kAppTitle = "Plimora";
/// "%1" the document's name, "%2" kAppTitle; "[*]" marks unsaved changes.
inline constexpr const char* kWindowTitleFmt = "%1[*] - %2";
inline constexpr const char* kReady = "レディ";

// Menus: the mnemonic in brackets; the accelerators are real shortcuts, set beside the text.
inline constexpr const char* kMenuFile = "ファイル(&F)";
// The letter after "&" is the mnemonic, here B. The eight menu titles use eight different letters
// (F, B, L, D, O, H, P, T); two equal letters in one menu would make Qt step between the entries
// instead of opening one.
inline constexpr const char* kMenuDatabase = "データベース(&B)";
inline constexpr const char* kMenuLedger = "記録(&L)";
inline constexpr const char* kMenuDownload = "ダウンロード(&D)";
inline constexpr const char* kMenuSettings = "設定(&O)";
inline constexpr const char* kMenuHelp = "ヘルプ(&H)";
inline constexpr const char* kMenuPrint = "印刷(&P)";
inline constexpr const char* kMenuTextExport = "テキストファイルに出力(&T)";
inline constexpr const char* kRecentFilesEmpty = "最近使ったファイル";

// Prompts that are also tips.
inline constexpr const char* kMarkSheetPrintName = "マークシート印刷";
// Serves as prompt and tooltip of kPatternListPrint, whose menu text is separate because it
// carries a mnemonic.
inline constexpr const char* kPatternListPrintName = "購入パターンリスト印刷";
inline constexpr const char* kResultPrintName = "結果印刷";
inline constexpr const char* kTextExport = "テキストファイルに出力";
inline constexpr const char* kDownloadResultName = "抽選結果のダウンロード";

// One row per command: menu text, status-bar prompt, tooltip.
struct CommandText {
  // Contains the "&" of the mnemonic, so it is unfit for places that show text literally. A real
  // ampersand would have to be written "&&".
  const char* menu;
  // A full sentence in many rows; where no longer explanation is needed, it repeats the tooltip's
  // constant.
  const char* prompt;
  // Free of mnemonic and "...", unlike the menu text.
  const char* tip;
};
inline constexpr CommandText kNew = {"新規作成(&N)", "新規にファイルを作成します", "新規作成"};
inline constexpr CommandText kOpen = {"開く...(&O)", "既存のファイルを開きます", "開く"};
inline constexpr CommandText kSave = {"上書き保存(&S)",
                                      "開いているドキュメントを上書きして保存します", "上書き保存"};
inline constexpr CommandText kSaveAs = {"名前を付けて保存(&A)...",
                                        "開いているドキュメントを新しい名前で保存します",
                                        "名前を付けて保存"};
inline constexpr CommandText kMarkSheetPrint = {"マークシート印刷(&P)", kMarkSheetPrintName,
                                                kMarkSheetPrintName};
inline constexpr CommandText kMarkSheetPreview = {"マークシート印刷プレビュー(&V)",
                                                  "マークシートに印刷される位置を確かめます",
                                                  "マークシート印刷プレビュー"};
inline constexpr CommandText kPatternListPrint = {"購入パターンリスト印刷(&B)",
                                                  kPatternListPrintName, kPatternListPrintName};
inline constexpr CommandText kResultPrint = {"結果印刷(&R)", kResultPrintName, kResultPrintName};
// This row and kResultText share one prompt and one tooltip, so the menu text is what tells the
// two exports apart.
inline constexpr CommandText kPatternListText = {"購入パターンリスト(&B)", kTextExport,
                                                 kTextExport};
inline constexpr CommandText kResultText = {"結果(&R)", kTextExport, kTextExport};
// kQuit is found in an enclosing namespace, so it needs no qualifier here.
inline constexpr CommandText kExit = {
    "アプリケーションの終了(&X)", "アプリケーションを終了し、ファイルの保存を指示します", kQuit};
// The caption must itself be constexpr, because this row is a constant expression built from it.
// From here to kAvoidPopular the ten mnemonics (E, A, N, P, S, C, V, F, Q, X) all differ; a new
// row placed beside them needs another letter.
inline constexpr CommandText kDatabaseManage = {"管理(&E)", database::kCaption, database::kCaption};
inline constexpr CommandText kAnalysis = {"データ分析(&A)", analysis::kCaption, analysis::kCaption};
inline constexpr CommandText kDigitPrediction = {
    "数字予想(&N)", prediction::kDigitPredictionCaption, prediction::kDigitPredictionCaption};
inline constexpr CommandText kPatternPrediction = {"パターン予想(&P)",
                                                   prediction::kPatternPredictionCaption,
                                                   prediction::kPatternPredictionCaption};
inline constexpr CommandText kPredictionExtraction = {"予想データによる抽出(&S)",
                                                      prediction::kPredictionExtractionCaption,
                                                      prediction::kPredictionExtractionCaption};
inline constexpr CommandText kFilterByConditions = {
    "条件で絞り込み(&C)...", "合計や奇数・偶数などの条件に合うパターンだけを残します",
    "条件で絞り込み"};
// A longer prompt explains the command, while the tooltip still comes from the window's caption.
// The three rows after this one are built the same way.
inline constexpr CommandText kBacktest = {
    "予想の検証(&V)", "予想を過去の抽選で検証し、偶然と比べます", backtest::kCaption};
inline constexpr CommandText kFairness = {
    "公平性の検定(&F)", "当選数字が公平な抽選と矛盾しないかを検定し、理論値と比べます",
    fairness::kCaption};
inline constexpr CommandText kPopularity = {
    "人気度(&Q)...", "各数字が買われる多さと、当選したときの賞金への影響を表示します",
    popularity::kCaption};
inline constexpr CommandText kAvoidPopular = {
    "人気の番号を除く(&X)...", "買い目から人気の高い番号を除きます（当選確率は変わりません）",
    popularity::kAvoidCaption};
inline constexpr CommandText kLedger = {"購入記録(&L)...",
                                        "買った買い目と当選金、受取期限、封印した予想を表示します",
                                        ledger::kCaption};
inline constexpr CommandText kRecordPurchase = {
    "この買い目を記録(&R)...", "作成中の買い目を購入として記録します", ledger::kRecordCaption};
inline constexpr CommandText kSealForecast = {
    "予想として封印(&S)...", "作成中の買い目を、抽選前の予想として改変できない形で記録します",
    ledger::kSealCaption};
inline constexpr CommandText kDownloadResult = {"抽選結果のダウンロード(&R)", kDownloadResultName,
                                                kDownloadResultName};
inline constexpr CommandText kPrintSettings = {"印刷設定(&P)", printing::kPrintSettingsCaption,
                                               printing::kPrintSettingsCaption};
inline constexpr CommandText kDownloadSettings = {
    "ダウンロード設定(&D)...", "抽選結果をダウンロードする結果サーバーを設定します",
    common::kDownloadSettingsCaption};
// The name stands in the menu text as a literal, since kAppTitle cannot be joined to a char
// pointer constant.
inline constexpr CommandText kAbout = {"バージョン情報 Plimora(&A)...",
                                       "プログラム情報、バージョン、著作権を表示します",
                                       "バージョン情報"};

// Status-bar indicators, in order after the message pane.
inline constexpr const char* kIndicators[] = {"CAP", "NUM", "SCRL"};

// The command line (plimora --help).
inline constexpr const char* kCommandLineDescription =
    "Numbers 3 の購入パターンを作り、絞り込み、当選を調べるワークベンチです。";
// The same word appears inside the square brackets of kCommandLineFileSyntax, which mark the
// argument as optional; change both together.
inline constexpr const char* kCommandLineFileName = "ファイル";
inline constexpr const char* kCommandLineFileHelp = "開くドキュメント (.plm)。省略すると新規作成";
inline constexpr const char* kCommandLineFileSyntax = "[ファイル]";

// Version dialog.
inline constexpr const char* kAboutCaption = "バージョン情報 Plimora";
/// "%1" is the project version.
inline constexpr const char* kAboutVersionFmt = "Plimora Version %1";

/// The first start of an installed application with no draw database; "%1" the shipped history.
/// After the first-start import: %1 draws, from draw %2 to draw %3.
inline constexpr const char* kShippedHistoryImportedFmt =
    "同梱の抽選履歴から %1 回分（第%2回～第%3回）を取り込みました。";
// Takes a single argument, unlike the import message above with its three. The line break splits
// the statement from the question, so the text suits a message box rather than a status line.
inline constexpr const char* kAskImportShippedHistoryFmt =
    "抽選データベースがまだありません。\n同梱の抽選履歴（%1）を取り込みますか？";

}  // namespace plimora::gui::text::shell
