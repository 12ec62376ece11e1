/*
 * Holds the shell's wording as compile-time constants: window and file texts, menu titles, a row
 * of three texts for a command, status indicators and the version dialog. Code that builds the
 * interface picks these up by name, and nothing here runs or keeps state. The literals contain
 * Japanese, so whoever turns them into QString has to decode them with the encoding they are
 * compiled in.
 */
#pragma once
// Every user-visible text of the application shell (main window, menus, toolbar, documents,
// version dialog), in one place, exactly as the program shows it.

namespace plimora::gui::shell {

inline constexpr const char* kAppTitle = "Plimora";
inline constexpr const char* kUntitled = "無題";
inline constexpr const char* kFileFilter = "Plimora Files (*.plm)";
// Includes the dot, so it can be appended to a bare name as it is. It has to agree with the
// pattern inside kFileFilter's parentheses, which is written out separately.
inline constexpr const char* kFileExtension = ".plm";
/// "%1" is the document's name.
inline constexpr const char* kAskToSaveFmt = "%1 への変更を保存しますか?";
inline constexpr const char* kOutOfMemory = "メモリ不足エラーです。";
inline constexpr const char* kReady = "レディ";

// Menus: the mnemonic in brackets; the accelerators are real shortcuts, set beside the text.
inline constexpr const char* kMenuFile = "ファイル(&F)";
inline constexpr const char* kMenuDatabase = "データベース(&B)";
inline constexpr const char* kMenuDownload = "ダウンロード(&D)";
inline constexpr const char* kMenuSettings = "設定(&O)";
inline constexpr const char* kMenuHelp = "ヘルプ(&H)";
inline constexpr const char* kMenuPrint = "印刷(&P)";
inline constexpr const char* kMenuTextExport = "テキストファイルに出力(&T)";
// Has no mnemonic, unlike the menu titles above.
inline constexpr const char* kRecentFilesEmpty = "最近使ったファイル";

// One row per command: menu text, status-bar prompt, tooltip.
struct CommandText {
  // The rows below fill these fields by position and all three have the same type, so swapping two
  // texts still compiles and merely shows them in the wrong place.
  const char* menu;
  const char* prompt;
  const char* tip;
};
// The "&" marks the letter after it as the mnemonic and is not displayed; a menu text needs its
// own letter among the entries of the same menu.
inline constexpr CommandText kNew = {"新規作成(&N)", "新規にファイルを作成します", "新規作成"};
inline constexpr CommandText kOpen = {"開く...(&O)", "既存のファイルを開きます", "開く"};
inline constexpr CommandText kSave = {"上書き保存(&S)",
                                      "開いているドキュメントを上書きして保存します", "上書き保存"};
inline constexpr CommandText kSaveAs = {"名前を付けて保存(&A)...",
                                        "開いているドキュメントを新しい名前で保存します",
                                        "名前を付けて保存"};
inline constexpr CommandText kMarkSheetPrint = {"マークシート印刷(&P)", "マークシート印刷",
                                                "マークシート印刷"};
inline constexpr CommandText kPatternListPrint = {
    "購入パターンリスト印刷(&B)", "購入パターンリスト印刷", "購入パターンリスト印刷"};
inline constexpr CommandText kResultPrint = {"結果印刷(&R)", "結果印刷", "結果印刷"};
inline constexpr CommandText kPatternListText = {"購入パターンリスト(&B)", "テキストファイルに出力",
                                                 "テキストファイルに出力"};
// Prompt and tooltip equal those of kPatternListText, so the menu text alone tells the two exports
// apart.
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
inline constexpr CommandText kDownloadResult = {"抽選結果のダウンロード(&R)",
                                                "抽選結果のダウンロード", "抽選結果のダウンロード"};
inline constexpr CommandText kPrintSettings = {"印刷設定(&P)", "印刷設定", "印刷設定"};
inline constexpr CommandText kAbout = {"バージョン情報 Plimora(&A)...",
                                       "プログラム情報、バージョン、著作権を表示します",
                                       "バージョン情報"};

// Status-bar indicators, in order after the message pane.
inline constexpr const char* kIndicators[] = {"CAP", "NUM", "SCRL"};

// Version dialog.
inline constexpr const char* kAboutCaption = "バージョン情報 Plimora";
// The name is spelled out here and in the captions, so changing kAppTitle does not change them.
inline constexpr const char* kAboutVersion = "Plimora Version 3.5.2";
inline constexpr const char* kOk = "OK";

}  // namespace plimora::gui::shell
