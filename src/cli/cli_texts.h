#pragma once
// The command line's own Japanese texts: the line after a refusal that names the option, the
// value given and what is allowed (%N placeholders, see core/common/message_format.h).

#include "core/common/messages.h"

namespace plimora::cli::text {

/// "plimora-cli: --counts 6,3,5: 百の位は0から5まで" (%1 the option, %2 the value, %3 what is
/// allowed).
inline constexpr const char* kRefusedOption = "plimora-cli: %1 %2: %3";
inline constexpr const char* kRange = "%1から%2まで";
/// %1 a position (百の位 …), %2 and %3 its range.
inline constexpr const char* kPositionRange = "%1は%2から%3まで";
using plimora::msg::kPositionNames;
/// %1 the prize limit of the kind in yen.
inline constexpr const char* kPrizeAllowed = "数字とカンマだけで、%1円まで";
inline constexpr const char* kWinningAllowed = "3桁の数字（000から999）";
inline constexpr const char* kNoListToCut = "リストが%1口なので、これより少なくできません";

// The database a read-only command looked at, when it holds no draw (%1 the file), and how to
// fill it from here.
inline constexpr const char* kDatabaseMissing =
    "plimora-cli: データベース %1 がありません（--db FILE で別のファイルを指定できます）。";
inline constexpr const char* kDatabaseEmpty =
    "plimora-cli: データベース %1 に当選データがありません。";
inline constexpr const char* kHowToFill =
    "（plimora-cli では db update でダウンロード、db import FILE.csv で履歴の取り込みができます。"
    "例：db import data/numbers3-history.csv）";
/// The folder of a database path that does not exist (%1 the path).
inline constexpr const char* kDatabaseFolderMissing = "%1: データベースのフォルダがありません。";

// db add's draw number.
inline constexpr const char* kDrawNumberWhole = "開催回は 1 以上の整数で入力してください。";
inline constexpr const char* kWholeFromOne = "1以上の整数";
// db add --prizes and --date.
inline constexpr const char* kPrizesFive =
    "賞金はストレート、ボックス、セット(ストレート)、セット(ボックス)、ミニの 5 つをカンマで区切って"
    "入力してください。";
inline constexpr const char* kPrizesAllowed = "S,B,SS,SB,M（円、売られなかった種類は - か空欄）";
inline constexpr const char* kDateNotADate = "日付は YYYY-MM-DD で、実在する日を入力してください。";

// Where judge took the prizes (%1 the draw, %2 the payouts file).
inline constexpr const char* kPrizesFromStore = "賞金：記録ファイルの第 %1 回の賞金で判定しました。";
inline constexpr const char* kPrizesFromDownload =
    "賞金：ダウンロードした第 %1 回の賞金で判定しました（記録ファイルに保存しました）。";
inline constexpr const char* kPrizesFromFile = "賞金：%2 の第 %1 回の賞金で判定しました。";

// judge --prizes-from (%1 the file, %2 the draw, %3 the file's winning number, %4 the judged one).
inline constexpr const char* kPayoutsWithoutDraw = "%1 に第 %2 回の賞金がありません。";
inline constexpr const char* kPayoutsOtherWinning =
    "%1 の第 %2 回の当選数字「%3」が、判定する当選数字「%4」と違います。";

// A download without a results host: both ways to name one (%1 the settings file).
inline constexpr const char* kHowToSetHost =
    "plimora-cli: --host HOST[:PORT] で指定するか、設定ファイル %1 の [DL] セクションに "
    "resultsHost=HOST[:PORT] を書いてください。";

// An exception nothing in the program throws on purpose (%1 its text).
inline constexpr const char* kInternalError =
    "plimora-cli: 内部エラーです（%1）。プログラムの不具合です。実行したコマンドとこの行を添えて"
    "報告してください。";

/// --targets given something other than a draw range (%1 the value).
inline constexpr const char* kTargetsAllowed =
    "--targets %1: 開催回の範囲 A-B（例：7000-7114）か 1 回だけの A を、1 "
    "以上の整数で指定してください。";

/// db add's line on success: %1 the draw, %2 the winning number, %3 the database.
inline constexpr const char* kDrawAdded = "追加しました：第 %1 回 %2（%3）";
/// db add of a draw held with the same number: only its prizes or date were kept (%1 the draw,
/// %2 the store).
inline constexpr const char* kDrawExtrasKept = "第 %1 回の賞金・日付を保存しました（%2）";

/// generate of a box list without K reduction: %1 patterns repeating a combination held earlier,
/// %2 what they cost.
inline constexpr const char* kBoxRepeats =
    "K削減なし：同じ組合せの並べ替えが %1 口あり、その代金 %2 円では当選確率は上がりません"
    "（--k-reduce で組合せごとに 1 口になります）。";

/// filter --avoid-popular / --least-popular: %1 patterns before, %2 after, %3 / %4 the expected
/// prize back per yen before and after.
inline constexpr const char* kAvoidedPopular =
    "人気の番号を除きました：%1 パターン → %2 パターン　1 円あたりの期待払戻し %3 円 → %4 円"
    "（各番号の当選確率は変わりません）";

// The axis texts of extract --axis.
inline constexpr const char* kAxisAllowed = "桁ごとに数字を1個ずつ（例：1,2,3）";

// print-settings: the files it wrote (%1 the file).
inline constexpr const char* kWroteDocument = "保存しました：%1（文書）";
inline constexpr const char* kWroteSettings = "保存しました：%1（新しい文書の印刷設定）";
/// Said before the second file is written (%1 the settings file).
inline constexpr const char* kWritingSettings =
    "新しい文書の印刷設定として設定ファイル %1 も書き換えます。";

/// --settings naming a file in a folder that does not exist (%1 the path).
inline constexpr const char* kSettingsFolderMissing = "%1: 設定ファイルのフォルダがありません。";

/// A refused db import: how to take the readable rows anyway.
inline constexpr const char* kImportValidRowsOnly =
    "plimora-cli: 読める行だけを取り込むには --valid-rows-only を付けてください。";

/// A draw database given where a document is expected (%1 the file, %2 its draws).
inline constexpr const char* kDatabaseNotDocument =
    "%1 は文書（.plm）ではなく、当選データベースのファイルです（%2 回分）。"
    "中身は plimora-cli db list --db %1 で見られます。";

}  // namespace plimora::cli::text
