#pragma once
// The texts of the pieces every window shares: the document's file commands and the download
// settings dialog, exactly as the program shows them.

#include "gui/common/texts.h"

namespace plimora::gui::text::common {

// Documents.
inline constexpr const char* kUntitled = "無題";
inline constexpr const char* kFileFilter = "Plimora Files (*.plm)";
inline constexpr const char* kFileExtension = ".plm";
/// "%1" is the document's name.
inline constexpr const char* kAskToSaveFmt = "%1 への変更を保存しますか?";
/// A job of the form is about to write its result into the document; "%1" is
/// text::kRetryWhenDone.
inline constexpr const char* kBusyRefusalFmt =
    "処理中のため、保存・新規作成・ファイルを開く・終了はできません。\n%1";
// File errors of documents: what went wrong with which file first, the details after it. "%1" is
// the file name; each line stays short so that no word is broken by the box's wrapping.
inline constexpr const char* kCannotOpenFmt = "ファイル「%1」を開けませんでした。";
inline constexpr const char* kCannotSaveFmt = "ファイル「%1」に保存できませんでした。";
inline constexpr const char* kNotADocument =
    "Plimora のドキュメントとして読めないファイルです。\n壊れているか、別の種類のファイルです。";
inline constexpr const char* kCannotEncode =
    "Shift-JIS（CP932）で保存できない文字が\n含まれています。";
/// "%1" is the reader's or the system's own account of the fault.
inline constexpr const char* kDetailsFmt = "詳細: %1";
/// An exception nothing in the program throws on purpose; "%1" is its text.
inline constexpr const char* kInternalErrorFmt =
    "内部エラーのため、処理を終えられませんでした。\nプログラムの不具合です。\n"
    "この文と行った操作を添えて報告してください。\n詳細: %1";

// Download settings dialog and the checks before a download.
inline constexpr const char* kDownloadSettingsCaption = "ダウンロード設定";
inline constexpr const char* kResultsHostLabel =
    "結果サーバー（ホスト名、またはホスト名:ポート番号）：";
inline constexpr const char* kResultsHostExample = "例: results.example.jp または 127.0.0.1:8080";
/// "%1" is the text typed, "%2" what is wrong with it.
inline constexpr const char* kBadResultsHostFmt =
    "結果サーバー「%1」は正しくありません。%2\n"
    "ホスト名か、ホスト名:ポート番号（ポート番号は 1～65535）を入力してください。";
inline constexpr const char* kNoResultsHost =
    "結果サーバーが設定されていないため、ダウンロードできません。\n"
    "「設定」メニューの「ダウンロード設定」で結果サーバーを設定してください。";
/// "%1" is the stored setting, "%2" what is wrong with it.
inline constexpr const char* kStoredResultsHostBadFmt =
    "結果サーバーの設定「%1」は正しくないため、ダウンロードできません。%2\n"
    "「設定」メニューの「ダウンロード設定」で設定し直してください。";

}  // namespace plimora::gui::text::common
