#pragma once
// Every text the draw database, the result download and the database updates give back to
// whoever shows them (the database dialog, the workbench form, the command line).

#include "core/common/messages.h"

// A namespace of its own inside plimora::msg: the workbench's texts live in plimora::msg.
namespace plimora::msg::db {

// Database file.
/// The damaged-file warning: prefix + database path + middle + draws kept + kept, then either
/// backup + backup path + suffix (a backup was made before writing) or not-yet (only read).
inline constexpr const char* kDatabaseDamagedPrefix = "データベースファイル ";
inline constexpr const char* kDatabaseDamagedMiddle = " は壊れていました。読み込めた ";
inline constexpr const char* kDatabaseDamagedKept = " 件の当選データだけを使います。";
inline constexpr const char* kDatabaseDamagedBackup = "\n元のファイルは ";
inline constexpr const char* kDatabaseDamagedSuffix = " に保存しました。";
inline constexpr const char* kDatabaseDamagedNotYet =
    "\n書き込む前に、元のファイルを別の名前で残します。";
/// A change whose draws would make a file larger than the program reads: prefix + the size +
/// middle + the limit + suffix (sizes as "71 MB", or in bytes below 1 MB).
inline constexpr const char* kDatabaseTooLargePrefix =
    "当選データが多すぎるため保存できません（保存すると ";
inline constexpr const char* kDatabaseTooLargeMiddle = "、読み込める上限は ";
inline constexpr const char* kDatabaseTooLargeSuffix =
    "）。データベースファイルは変更していません。";
/// A change by hand whose row another program changed or removed in the file meanwhile.
inline constexpr const char* kRowChangedElsewhere =
    "選択したデータはほかのプログラムによって変更されていたため、変更できませんでした。"
    "一覧を読み込み直しました。";

// Download from the workbench.
inline constexpr const char* kStatusConnecting = "接続中";
inline constexpr const char* kStatusDownloaded = "ダウンロード完了";
inline constexpr const char* kStatusDownloadFailed = "ダウンロード失敗";

// Download errors.
inline constexpr const char* kNoResultsHost =
    "結果サーバーが設定されていません。plimorasys.ini の [DL] セクションに resultsHost "
    "を設定してください。";
/// prefix + host + middle + what is wrong with it + suffix.
inline constexpr const char* kBadResultsHostPrefix = "結果サーバーの設定 \"";
inline constexpr const char* kBadResultsHostMiddle = "\" は正しくありません。";
inline constexpr const char* kBadResultsHostSuffix =
    "plimorasys.ini の [DL] セクションの resultsHost "
    "にはホスト名（必要ならホスト名:ポート番号）だけを書いてください。";
/// What is wrong with a results host (host name, optional ":port"): one sentence each.
inline constexpr const char* kHostNameMissing = "ホスト名がありません。";
inline constexpr const char* kHostBadCharacters =
    "ホスト名に使えない文字があります（使えるのは英数字と「-」「.」「_」です）。";
inline constexpr const char* kHostBadIpv6 =
    "IPv6 アドレスは [::1] のように角かっこで囲んで書いてください。";
inline constexpr const char* kHostPortMissing = "「:」の後にポート番号がありません。";
inline constexpr const char* kHostPortOutOfRange = "ポート番号は 1～65535 の数字で書いてください。";
/// prefix + the value + middle + what is wrong with it: a --host the command line refuses.
inline constexpr const char* kBadHostOptionPrefix = "--host の値 \"";
inline constexpr const char* kBadHostOptionMiddle = "\" は正しくありません。";

/// prefix + host + one of the sentences below + "\n" + detail label + libcurl's own text (or our
/// own explanation).
inline constexpr const char* kNetworkErrorPrefix = "結果サーバー ";
inline constexpr const char* kNetworkErrorMiddle = " との通信でエラーが発生しました。";
inline constexpr const char* kNetworkCannotResolve =
    " の名前を解決できませんでした。ホスト名とネットワークへの接続を確かめてください。";
inline constexpr const char* kNetworkCannotConnect =
    " に接続できませんでした。ホスト名とポート番号、サーバーが動いていることを確かめてください。";
inline constexpr const char* kNetworkTimedOut = " から時間内に応答がありませんでした。";
inline constexpr const char* kNetworkConnectionLost = " との接続が途中で切れました。";
inline constexpr const char* kNetworkBadReply = " から正しくない応答が返りました。";
inline constexpr const char* kNetworkErrorDetail = "詳細: ";
inline constexpr const char* kPageTooLarge = "ページが大きすぎます。";
/// prefix + seconds + suffix: the whole search ran out of time.
inline constexpr const char* kSearchTimedOutPrefix = "応答が遅すぎるため、";
inline constexpr const char* kSearchTimedOutSuffix = " 秒で検索を打ち切りました。";

// Database updates (the dialog and the command line).
inline constexpr const char* kDrawToDeleteNotFound = "削除する開催回がデータベースにありません。";
inline constexpr const char* kDuplicateDraw = "開催回が重複しています。";
using msg::kDigitsNotEntered;
inline constexpr const char* kSelectDataToUpdate = "更新するデータを選択してください。";
inline constexpr const char* kUpdateComplete = "更新完了。";
inline constexpr const char* kDownloadFailed = "ダウンロードに失敗しました。";
/// prefix + the bound + suffix: an automatic update that found as many draws as it may.
inline constexpr const char* kAutoUpdateLimitPrefix = "自動更新で一度に取得できるのは ";
inline constexpr const char* kAutoUpdateLimitSuffix =
    " 回分までです。ここまでを保存しました。続きはもう一度「自動更新」を実行してください。";
/// The first draw number the automatic update tries.
inline constexpr const char* kAutoUpdateFirstDraw = "1030";

// CSV import and export of the draw history.
inline constexpr const char* kCsvEmpty = "CSV ファイルに当選データがありません。";
using msg::kCsvBadEncoding;
using msg::kCsvNotText;
using msg::kCsvTooLarge;
inline constexpr const char* kCsvNoColumns =
    "見出しに開催回（No、回号など）と当選数字の列が見つかりません。";
using msg::kCsvBadQuotes;
using msg::kCsvLineTooLong;
inline constexpr const char* kCsvMissingColumn = "当選数字の列がありません。";
/// Each of these three is followed by the value as found, in 「」.
inline constexpr const char* kCsvBadDrawNumber = "開催回は 1 以上の整数で書いてください：";
inline constexpr const char* kCsvLostLeadingZero =
    "当選数字の先頭の 0 が失われています。3 桁（例：007）で書いてください：";
inline constexpr const char* kCsvBadWinningNumber =
    "当選数字は 3 桁の数字（000～999）で書いてください：";
/// prefix + draw + middle + earlier row + suffix.
inline constexpr const char* kCsvRepeatedDrawPrefix = "開催回 ";
inline constexpr const char* kCsvRepeatedDrawMiddle = " が ";
inline constexpr const char* kCsvRepeatedDrawSuffix = " 行目と異なる当選数字で重複しています。";
/// prefix + count + suffix + the first refused row.
inline constexpr const char* kCsvRefusedPrefix = "読み込めない行が ";
inline constexpr const char* kCsvRefusedSuffix = " 行あるため、何も取り込みませんでした。\n";
/// Summary lines: label + count + "件".
inline constexpr const char* kCsvSummaryAdded = "追加：";
inline constexpr const char* kCsvSummarySkipped = "登録済み（スキップ）：";
inline constexpr const char* kCsvSummaryConflicts = "当選数字の食い違い：";
inline constexpr const char* kCsvSummaryRefused = "読み込めない行：";
inline constexpr const char* kCsvSummaryUnit = " 件";
/// One line per conflict: prefix + draw + held + held value + file + file value.
inline constexpr const char* kCsvConflictPrefix = "第";
inline constexpr const char* kCsvConflictHeld = "回　登録済み ";
inline constexpr const char* kCsvConflictFile = "、ファイル ";
inline constexpr const char* kCsvConflictsReplaced = "（ファイルの当選数字で置き換えました）";
inline constexpr const char* kCsvConflictsKept = "（登録済みの当選数字のままです）";
/// The lists of the summary stop after a few lines: prefix + the rest + suffix.
inline constexpr const char* kCsvMorePrefix = "ほか ";
inline constexpr const char* kCsvMoreSuffix = " 件";
/// The export's header line.
inline constexpr const char* kCsvHeader = "No,当選数字";

}  // namespace plimora::msg::db
