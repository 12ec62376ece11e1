#pragma once
// Every user-visible text of the application shell (main window, menus, toolbar, documents,
// version dialog), in one place, exactly as the program shows it.

namespace plimora::gui::shell {

inline constexpr const char* kAppTitle = "Plimora";
inline constexpr const char* kUntitled = "無題";
inline constexpr const char* kFileFilter = "Plimora Files (*.plm)";
inline constexpr const char* kFileExtension = ".plm";
/// "%1" is the document's name.
inline constexpr const char* kAskToSaveFmt = "%1 への変更を保存しますか?";
/// A job of the form is about to write its result into the document.
inline constexpr const char* kBusyRefusal =
    "処理中のため、保存・新規作成・ファイルを開く・終了はできません。\n"
    "処理が終わってから（パターン作成は「中止」で止めてから）、もう一度操作してください。";
// File errors of documents: what went wrong with which file first, the details after it. "%1" is
// the file name; each line stays short so that no word is broken by the box's wrapping.
inline constexpr const char* kCannotOpenFmt = "ファイル「%1」を開けませんでした。";
inline constexpr const char* kCannotSaveFmt = "ファイル「%1」に保存できませんでした。";
inline constexpr const char* kNotADocument =
    "Plimora のドキュメントとして読めないファイルです。\n壊れているか、別の種類のファイルです。";
inline constexpr const char* kCannotEncode =
    "Shift-JIS（CP932）で保存できない文字が\n含まれています。";
inline constexpr const char* kDetailsPrefix = "詳細: ";
inline constexpr const char* kReady = "レディ";

// Menus: the mnemonic in brackets; the accelerators are real shortcuts, set beside the text.
inline constexpr const char* kMenuFile = "ファイル(&F)";
inline constexpr const char* kMenuDatabase = "データベース(&B)";
inline constexpr const char* kMenuDownload = "ダウンロード(&D)";
inline constexpr const char* kMenuSettings = "設定(&O)";
inline constexpr const char* kMenuHelp = "ヘルプ(&H)";
inline constexpr const char* kMenuPrint = "印刷(&P)";
inline constexpr const char* kMenuTextExport = "テキストファイルに出力(&T)";
inline constexpr const char* kRecentFilesEmpty = "最近使ったファイル";

// One row per command: menu text, status-bar prompt, tooltip.
struct CommandText {
  const char* menu;
  const char* prompt;
  const char* tip;
};
inline constexpr CommandText kNew = {"新規作成(&N)", "新規にファイルを作成します", "新規作成"};
inline constexpr CommandText kOpen = {"開く...(&O)", "既存のファイルを開きます", "開く"};
inline constexpr CommandText kSave = {"上書き保存(&S)",
                                      "開いているドキュメントを上書きして保存します", "上書き保存"};
inline constexpr CommandText kSaveAs = {"名前を付けて保存(&A)...",
                                        "開いているドキュメントを新しい名前で保存します",
                                        "名前を付けて保存"};
inline constexpr CommandText kMarkSheetPrint = {"マークシート印刷(&P)", "マークシート印刷",
                                                "マークシート印刷"};
inline constexpr CommandText kMarkSheetPreview = {"マークシート印刷プレビュー(&V)",
                                                  "マークシートに印刷される位置を確かめます",
                                                  "マークシート印刷プレビュー"};
inline constexpr CommandText kPatternListPrint = {
    "購入パターンリスト印刷(&B)", "購入パターンリスト印刷", "購入パターンリスト印刷"};
inline constexpr CommandText kResultPrint = {"結果印刷(&R)", "結果印刷", "結果印刷"};
inline constexpr CommandText kPatternListText = {"購入パターンリスト(&B)", "テキストファイルに出力",
                                                 "テキストファイルに出力"};
inline constexpr CommandText kResultText = {"結果(&R)", "テキストファイルに出力",
                                            "テキストファイルに出力"};
inline constexpr CommandText kExit = {
    "アプリケーションの終了(&X)", "アプリケーションを終了し、ファイルの保存を指示します", "終了"};
inline constexpr CommandText kDatabaseManage = {"管理(&E)", "データベースの管理",
                                                "データベースの管理"};
inline constexpr CommandText kAnalysis = {"データ分析(&A)", "データ分析", "データ分析"};
inline constexpr CommandText kDigitPrediction = {"数字予想(&N)", "数字予想", "数字予想"};
inline constexpr CommandText kPatternPrediction = {"パターン予想(&P)", "パターン予想",
                                                   "パターン予想"};
inline constexpr CommandText kPredictionExtraction = {
    "予想データによる抽出(&S)", "予想データによる抽出", "予想データによる抽出"};
inline constexpr CommandText kBacktest = {"予想の検証(&V)",
                                          "予想を過去の抽選で検証し、偶然と比べます", "予想の検証"};
inline constexpr CommandText kDownloadResult = {"抽選結果のダウンロード(&R)",
                                                "抽選結果のダウンロード", "抽選結果のダウンロード"};
inline constexpr CommandText kPrintSettings = {"印刷設定(&P)", "印刷設定", "印刷設定"};
inline constexpr CommandText kDownloadSettings = {
    "ダウンロード設定(&D)...", "抽選結果をダウンロードする結果サーバーを設定します",
    "ダウンロード設定"};
inline constexpr CommandText kAbout = {"バージョン情報 Plimora(&A)...",
                                       "プログラム情報、バージョン、著作権を表示します",
                                       "バージョン情報"};

// Download settings dialog and the checks before a download.
inline constexpr const char* kDownloadSettingsCaption = "ダウンロード設定";
inline constexpr const char* kResultsHostLabel =
    "結果サーバー（ホスト名、またはホスト名:ポート番号）：";
inline constexpr const char* kResultsHostExample = "例: results.example.jp または 127.0.0.1:8080";
inline constexpr const char* kCancel = "キャンセル";
/// "%1" is the text typed or stored.
inline constexpr const char* kBadResultsHostFmt =
    "結果サーバー「%1」は正しくありません。\n"
    "ホスト名か、ホスト名:ポート番号（ポート番号は 1～65535）を入力してください。";
inline constexpr const char* kNoResultsHost =
    "結果サーバーが設定されていないため、ダウンロードできません。\n"
    "「設定」メニューの「ダウンロード設定」で結果サーバーを設定してください。";
/// "%1" is the stored setting.
inline constexpr const char* kStoredResultsHostBadFmt =
    "結果サーバーの設定「%1」は正しくないため、ダウンロードできません。\n"
    "「設定」メニューの「ダウンロード設定」で設定し直してください。";

// Status-bar indicators, in order after the message pane.
inline constexpr const char* kIndicators[] = {"CAP", "NUM", "SCRL"};

// Version dialog.
inline constexpr const char* kAboutCaption = "バージョン情報 Plimora";
/// Followed by the project version.
inline constexpr const char* kAboutVersionPrefix = "Plimora Version ";
inline constexpr const char* kOk = "OK";

}  // namespace plimora::gui::shell
