#pragma once
// Every text the draw database, the result download and the database updates give back to
// whoever shows them (the database dialog, the workbench form, the command line).

#include "core/common/messages.h"

// A namespace of its own inside plimora::msg: the workbench's texts live in plimora::msg.
namespace plimora::msg::db {

// Database file.
/// The damaged-file warning (%1 the database path, %2 the draws kept), then either the backup
/// line (%1 the backup's path: a backup was made before writing) or not-yet (only read).
inline constexpr const char* kDatabaseDamagedFmt =
    "データベースファイル %1 は壊れていました。読み込めた %2 件の当選データだけを使います。";
inline constexpr const char* kDatabaseDamagedBackupFmt = "\n元のファイルは %1 に保存しました。";
inline constexpr const char* kDatabaseDamagedNotYet =
    "\n書き込む前に、元のファイルを別の名前で残します。";
/// A change whose draws would make a file larger than the program reads: %1 the size, %2 the
/// limit (sizes as "71 MB", or in bytes below 1 MB).
inline constexpr const char* kDatabaseTooLargeFmt =
    "当選データが多すぎるため保存できません（保存すると %1、読み込める上限は %2）。"
    "データベースファイルは変更していません。";
/// A change by hand whose row another program changed or removed in the file meanwhile.
inline constexpr const char* kRowChangedElsewhere =
    "選択したデータはほかのプログラムによって変更されていたため、変更できませんでした。"
    "一覧を読み込み直しました。";

// Download from the workbench.
inline constexpr const char* kStatusConnecting = "接続中";
inline constexpr const char* kStatusDownloaded = "ダウンロード完了";
inline constexpr const char* kStatusDownloadFailed = "ダウンロード失敗";
inline constexpr const char* kStatusDownloadStopped = "ダウンロード中止";

// Download errors.
inline constexpr const char* kNoResultsHost =
    "結果サーバーが設定されていません。plimorasys.ini の [DL] セクションに resultsHost "
    "を設定してください。";
/// %1 the host, %2 what is wrong with it (one of the sentences below).
inline constexpr const char* kBadResultsHostFmt =
    "結果サーバーの設定 \"%1\" は正しくありません。%2plimorasys.ini の [DL] セクションの "
    "resultsHost にはホスト名（必要ならホスト名:ポート番号）だけを書いてください。";
/// What is wrong with a results host (host name, optional ":port"): one sentence each.
inline constexpr const char* kHostNameMissing = "ホスト名がありません。";
inline constexpr const char* kHostBadCharacters =
    "ホスト名に使えない文字があります（使えるのは英数字と「-」「.」「_」です）。";
inline constexpr const char* kHostBadIpv6 =
    "IPv6 アドレスは [::1] のように角かっこで囲んで書いてください。";
inline constexpr const char* kHostPortMissing = "「:」の後にポート番号がありません。";
inline constexpr const char* kHostPortOutOfRange = "ポート番号は 1～65535 の数字で書いてください。";
/// A --host the command line refuses: %1 the value, %2 what is wrong with it.
inline constexpr const char* kBadHostOptionFmt = "--host の値 \"%1\" は正しくありません。%2";

/// A failed exchange with the results server: one of these sentences (%1 the host), then
/// kNetworkErrorDetailFmt with libcurl's own text (or our own explanation) as %1.
inline constexpr const char* kNetworkErrorFmt = "結果サーバー %1 との通信でエラーが発生しました。";
inline constexpr const char* kNetworkCannotResolveFmt =
    "結果サーバー %1 "
    "の名前を解決できませんでした。ホスト名とネットワークへの接続を確かめてください。";
inline constexpr const char* kNetworkCannotConnectFmt =
    "結果サーバー %1 に接続できませんでした。"
    "ホスト名とポート番号、サーバーが動いていることを確かめてください。";
inline constexpr const char* kNetworkTimedOutFmt =
    "結果サーバー %1 から時間内に応答がありませんでした。";
inline constexpr const char* kNetworkConnectionLostFmt =
    "結果サーバー %1 との接続が途中で切れました。";
inline constexpr const char* kNetworkBadReplyFmt =
    "結果サーバー %1 から正しくない応答が返りました。";
inline constexpr const char* kNetworkErrorDetailFmt = "\n詳細: %1";
inline constexpr const char* kPageTooLarge = "ページが大きすぎます。";
/// The whole search ran out of time after %1 seconds.
inline constexpr const char* kSearchTimedOutFmt =
    "応答が遅すぎるため、%1 秒で検索を打ち切りました。";

// Database updates (the dialog and the command line).
inline constexpr const char* kDrawToDeleteNotFound = "削除する開催回がデータベースにありません。";
inline constexpr const char* kDuplicateDraw = "開催回が重複しています。";
inline constexpr const char* kSelectDataToUpdate = "更新するデータを選択してください。";
inline constexpr const char* kUpdateComplete = "更新完了。";
inline constexpr const char* kDownloadFailed = "ダウンロードに失敗しました。";
/// An automatic update that found as many draws as it may (%1 the bound).
inline constexpr const char* kAutoUpdateLimitFmt =
    "自動更新で一度に取得できるのは %1 回分までです。ここまでを保存しました。"
    "続きはもう一度「自動更新」を実行してください。";
/// The first draw number the automatic update tries.
inline constexpr const char* kAutoUpdateFirstDraw = "1030";

// CSV import and export of the draw history.
inline constexpr const char* kCsvEmpty = "CSV ファイルに当選データがありません。";
inline constexpr const char* kCsvNoColumns =
    "見出しに開催回（No、回号など）と当選数字の列が見つかりません。";
inline constexpr const char* kCsvMissingColumn = "当選数字の列がありません。";
/// Each of these three is followed by the value as found, in 「」.
inline constexpr const char* kCsvBadDrawNumber = "開催回は 1 以上の整数で書いてください：";
inline constexpr const char* kCsvLostLeadingZero =
    "当選数字の先頭の 0 が失われています。3 桁（例：007）で書いてください：";
inline constexpr const char* kCsvBadWinningNumber =
    "当選数字は 3 桁の数字（000～999）で書いてください：";
/// %1 the draw, %2 the earlier row that holds it.
inline constexpr const char* kCsvRepeatedDrawFmt =
    "開催回 %1 が %2 行目と異なる当選数字で重複しています。";
/// %1 the count; the first refused row follows on the next line.
inline constexpr const char* kCsvRefusedFmt =
    "読み込めない行が %1 行あるため、何も取り込みませんでした。\n";
/// The summary lines (%1 the count).
inline constexpr const char* kCsvSummaryAddedFmt = "追加：%1 件";
inline constexpr const char* kCsvSummarySkippedFmt = "登録済み（スキップ）：%1 件";
inline constexpr const char* kCsvSummaryConflictsFmt = "当選数字の食い違い：%1 件";
inline constexpr const char* kCsvSummaryRefusedFmt = "読み込めない行：%1 件";
/// One line per conflict: %1 the draw, %2 the held value, %3 the file's.
inline constexpr const char* kCsvConflictFmt = "第%1回　登録済み %2、ファイル %3";
inline constexpr const char* kCsvConflictsReplaced = "（ファイルの当選数字で置き換えました）";
inline constexpr const char* kCsvConflictsKept = "（登録済みの当選数字のままです）";
/// The lists of the summary stop after a few lines: %1 the rest.
inline constexpr const char* kCsvMoreFmt = "ほか %1 件";
/// The export's header line.
inline constexpr const char* kCsvHeader = "No,当選数字";

}  // namespace plimora::msg::db
