#pragma once
// Texts that more than one subsystem shows, each in one place.

namespace plimora::msg {

/// A winning number (or digit) that is not exactly the digits asked for.
inline constexpr const char* kDigitsNotEntered = "数字が正しく入力されていません。";
/// The three positions of a number, as the mark sheet and every window name them.
inline constexpr const char* kPositionNames[3] = {"百の位", "十の位", "一の位"};

/// Draw-number fields: empty, and not a number from 1.
inline constexpr const char* kEnterDrawNumber = "開催回を入力してください。";
inline constexpr const char* kInvalidValue = "入力された値は正しくありません。";

/// Print settings a document or the settings file held outside their ranges (%1 the file, %2
/// "KEY=value, ..."): the programs open it with the defaults for those and say so once.
inline constexpr const char* kPrintSettingsResetFmt =
    "%1 の印刷設定に使えない値があったため、既定値に戻しました（%2）。";
/// Said after a settings file that cannot be read.
inline constexpr const char* kContinueWithDefaults = "既定の設定で続けます。";
/// A settings file over its size bound (%1 the file, %2 the bound in MB).
inline constexpr const char* kSettingsTooLargeFmt =
    "%1: 設定ファイルが大きすぎます（上限 %2 MB）。"
    "既定の設定で続けます。このファイルは書き換えません。";

/// Files the CSV reader refuses whole or by the line (see core/common/csv_reader.h).
inline constexpr const char* kCsvTooLarge = "CSV ファイルが大きすぎます（256 MB まで）。";
inline constexpr const char* kCsvNotText =
    "テキストではないデータが含まれています。CSV ファイルを選んでください。";
inline constexpr const char* kCsvBadEncoding =
    "文字コードが UTF-8 でもシフト JIS（CP932）でもありません。";
inline constexpr const char* kCsvLineTooLong = "行が長すぎます（4096 バイトまで）。";
inline constexpr const char* kCsvBadQuotes = "引用符（\"）の使い方が正しくありません。";
/// row + suffix + reason.
inline constexpr const char* kCsvRowSuffix = " 行目：";

}  // namespace plimora::msg
