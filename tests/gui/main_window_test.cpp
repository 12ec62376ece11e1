// The main window driven through its actions: menus, title, document new/open/save, the
// unsaved-changes question, reopening, damaged files, recent files, command line and drops.

#include "gui/common/job_gate.h"
#include "gui/shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "core/common/cp932.h"
#include "core/common/settings_file.h"
#include "core/common/version.h"
#include "core/database/draw_database.h"
#include "core/ledger/ledger.h"
#include "core/store/store.h"
#include "gui/analysis/analysis_dialog.h"
#include "gui/backtest/backtest_dialog.h"
#include "gui/common/analysis_session.h"
#include "gui/common/app_settings.h"
#include "gui/common/common_texts.h"
#include "gui/common/document_controller.h"
#include "gui/ledger/ledger_dialog.h"
#include "gui/ledger/ledger_models.h"
#include "gui/workbench/workbench_form.h"
#include "helpers/recording_message_boxes.h"
#include "helpers/release_on_exit.h"
#include "helpers/result_server.h"
#include "helpers/scripted_file_dialogs.h"

using plimora::gui::AnalysisSession;
using plimora::gui::AppSettings;
using plimora::gui::DocumentController;
using plimora::gui::MainWindow;
using plimora::gui::MessageBoxes;
using plimora::gui::test::RecordingMessageBoxes;
using plimora::gui::test::ScriptedFileDialogs;
using Answer = MessageBoxes::Answer;

namespace {

// As the analysis window leaves the session when it closes after a finished analysis.
void HandOverAnalysis(AnalysisSession& session) {
  // A default-constructed history is enough for the callers: they look at which commands are
  // enabled and at the available flag, not at analysed draws. The history is set before the flag,
  // so the session is not announced as available without one.
  session.setAnalysis(std::make_shared<const plimora::AnalysedHistory>());
  session.setAvailable(true);
}

// One main window on a throw-away settings file and folder.
struct Shell {
  // Members are built in this order and destroyed in reverse. The folder must come first because
  // the settings path is taken from it, and the window must come last because it is given the
  // settings, the boxes and the dialogs, which have to exist before it and outlive it.
  QTemporaryDir dir;
  AppSettings settings{dir.filePath(QStringLiteral("plimorasys.ini"))};
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs dialogs;
  std::unique_ptr<MainWindow> frame;

  // Builds the window, then hands it the command line, with no arguments unless a test gives some.
  // The window is not shown here; tests that check geometry, visibility or closing call show()
  // themselves.
  explicit Shell(const QStringList& arguments = {}) {
    frame = std::make_unique<MainWindow>(settings, boxes, dialogs);
    frame->processCommandLine(arguments);
  }
  DocumentController& controller() { return frame->controller(); }
  plimora::Document& doc() { return controller().document(); }
  QString path(const QString& name) const { return dir.filePath(name); }
  // Looks the action up by object name and aborts the run when there is none, so callers can chain
  // on the result without a null check. Tests that expect an action to be gone use findChild
  // directly instead.
  QAction* action(const QString& name) const {
    auto* found = frame->findChild<QAction*>(name);
    if (!found) qFatal("no action %s", qPrintable(name));
    return found;
  }
  void trigger(const QString& name) { action(name)->trigger(); }
  // Takes a name relative to the throw-away folder, while open() takes a whole path. The answer is
  // queued before the trigger because the command asks for the file name while it runs.
  void saveAs(const QString& name) {
    dialogs.saveAnswers.push_back(path(name));
    trigger(QStringLiteral("saveAsAction"));
  }
  void open(const QString& file) {
    dialogs.openAnswers.push_back(file);
    trigger(QStringLiteral("openAction"));
  }
  // A change made the way the form makes one: the document and the modified signal.
  void change(const std::string& drawNumber) {
    // Writing a field alone does not mark the document as modified, so both steps are needed. A
    // test that wants a silent change writes to doc() directly and leaves the second step out.
    doc().m_strDrawNumber = drawNumber;
    controller().setModified(true);
  }
};

// Sets just these fields and leaves the others as they were. A document meant to equal one made by
// the window must therefore go through OnNewDocument first, as the round trip does.
void FillSample(plimora::Document& doc) {
  doc.m_strDrawNumber = "6500";
  doc.m_strWinNumber = "123";
  doc.m_patterns = {{1, 2, 3}, {4, 5, 6}};
  doc.RefreshPatternText();  // the form rebuilds the text from the list when it loads
  doc.m_strResultText = "\r\n<ストレート>\r\n00001:  [1][2][3]\r\n";
  // One entry for each pattern above, in the same order: 123 equals the winning number and is
  // marked 1, 456 is marked 0, which gives the single hit counted on the next line.
  doc.m_hitList = {1, 0};
  doc.m_nHit[0] = 1;
  doc.NKU = 5;
}

// A file that cannot be opened reads as empty, the same as an empty file. Callers compare the
// bytes before and after an action on a file they have already saved.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the path held. The file is closed when it goes out of scope, so the bytes are on
// disk before the caller's next step reads them.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The visible texts of a menu in order, "-" for a separator.
QStringList MenuTexts(const QMenu* menu) {
  // Mnemonics and trailing dots are part of the texts. A submenu shows up as one entry with its
  // title, because its own action stands in the parent menu; its contents are compared under the
  // submenu's object name.
  QStringList texts;
  for (const QAction* a : menu->actions())
    texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot named like another plus "_data"
// is not run as a test but fills the rows for it. Each test builds its own window and folder, so
// none depends on what an earlier one left. A new test has to be declared here to run.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void titleSizeAndFrame();
  void menusHoldEveryCommand();
  void toolBarOrderAndStatusBar();
  void commandEnabling();
  void commandRulesFollowTheDocument();
  void saveNewOpenRoundTrip();
  void newDocumentReadsPrintSettings();
  void unsavedChangesQuestion_data();
  void unsavedChangesQuestion();
  void reopeningTheOpenFileReadsItAgain();
  void unreadableFileIsReported_data();
  void unreadableFileIsReported();
  void saveErrorIsReportedAndNothingLost_data();
  void saveErrorIsReportedAndNothingLost();
  void recentFilesNewestFirstAndPersisted();
  void recentEntryThatFailsIsDropped();
  void commandLineFile();
  void titleNeverShowsUntitledWhileTheCommandLineFileLoads();
  void helpAndVersionAnswerWithoutAWindow_data();
  void helpAndVersionAnswerWithoutAWindow();
  void droppedDocumentOpens();
  void closingAsksAboutChanges();
  void nothingSavesOrReplacesTheDocumentWhileAJobRuns();
  void aboutDialog();
  void downloadSettingsSetAndCheckTheHost();
  void databaseUsesTheStartupDirectory();
  void closedAnalysisEnablesThePredictions();
  void documentWithBadPrintSettingsOpensOnTheDefaults();
  void settingsFileProblemIsSaidOnceAtStart();
  void aDownloadedDrawPricesTheRecordedWinInTheLedgerWindow();
};

void MainWindowTest::titleSizeAndFrame() {
  Shell s;
  // windowTitle() returns the text with its "[*]" placeholder, which Qt replaces by the modified
  // mark only on screen. The expected titles therefore keep the placeholder, and the mark itself
  // is checked through isWindowModified().
  QCOMPARE(s.frame->windowTitle(), QStringLiteral("無題[*] - Plimora"));
  QVERIFY(!s.frame->isWindowModified());
  // Fixed: 800 × 600 at most, shrunk around the form, which stays whole between the bars.
  QCOMPARE(s.frame->minimumSize(), s.frame->maximumSize());
  QVERIFY(s.frame->width() <= 800 && s.frame->height() <= 600);
  // The bars and the form get their final places when the window is laid out for showing, so the
  // geometry is compared only after this.
  s.frame->show();
  const QWidget* form = s.frame->centralWidget();
  QVERIFY(s.frame->rect().contains(form->geometry()));
  // bottom() is the last pixel row inside a rectangle, so a strict comparison with the neighbour's
  // top() means that the two share no row.
  QVERIFY(form->geometry().bottom() < s.frame->statusBar()->geometry().top());
  QVERIFY(form->geometry().top() > s.frame->menuBar()->geometry().bottom());
  QCOMPARE(form->size(), form->minimumSize());
  QVERIFY(!(s.frame->windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(s.frame->windowFlags() & Qt::WindowMinimizeButtonHint);

  // A change sets the mark, and saving clears it and puts the file's name, without its folder, in
  // the title.
  s.change("100");
  QVERIFY(s.frame->isWindowModified());
  s.saveAs(QStringLiteral("a.plm"));
  QCOMPARE(s.frame->windowTitle(), QStringLiteral("a.plm[*] - Plimora"));
  QVERIFY(!s.frame->isWindowModified());
}

// Compares the menu bar and each menu with a fixed table, then goes through the command
// enumeration to show that the table leaves no command out. A new command needs its text in this
// table as well as its action.
void MainWindowTest::menusHoldEveryCommand() {
  Shell s;
  const QList<QAction*> top = s.frame->menuBar()->actions();
  QStringList titles;
  for (const QAction* a : top) titles << a->text();
  QCOMPARE(titles, QStringList({"ファイル(&F)", "データベース(&B)", "記録(&L)", "ダウンロード(&D)",
                                "設定(&O)", "ヘルプ(&H)"}));

  // Menus are found by object name and their texts compared in order, separators included. The two
  // submenus have rows of their own, since the file menu's row holds nothing but their titles.
  const struct {
    const char* menu;
    QStringList texts;
  } expected[] = {
      {"fileMenu",
       {"新規作成(&N)", "開く...(&O)", "上書き保存(&S)", "名前を付けて保存(&A)...", "-", "印刷(&P)",
        "テキストファイルに出力(&T)", "-", "最近使ったファイル", "-",
        "アプリケーションの終了(&X)"}},
      {"printMenu",
       {"マークシート印刷(&P)", "マークシート印刷プレビュー(&V)", "購入パターンリスト印刷(&B)",
        "結果印刷(&R)"}},
      {"textExportMenu", {"購入パターンリスト(&B)", "結果(&R)"}},
      {"databaseMenu",
       {"管理(&E)", "データ分析(&A)", "数字予想(&N)", "パターン予想(&P)",
        "予想データによる抽出(&S)", "人気の番号を除く(&X)...", "条件で絞り込み(&C)...", "-",
        "予想の検証(&V)", "公平性の検定(&F)", "人気度(&Q)..."}},
      {"ledgerMenu", {"購入記録(&L)...", "-", "この買い目を記録(&R)...", "予想として封印(&S)..."}},
      {"downloadMenu", {"抽選結果のダウンロード(&R)"}},
      {"settingsMenu", {"印刷設定(&P)", "ダウンロード設定(&D)..."}},
      {"helpMenu", {"バージョン情報 Plimora(&A)..."}},
  };
  for (const auto& e : expected) {
    const auto* menu = s.frame->findChild<QMenu*>(QString::fromLatin1(e.menu));
    QVERIFY2(menu, e.menu);
    QCOMPARE(MenuTexts(menu), e.texts);
  }

  // Every command has its own action, in exactly one menu.
  QSet<const QAction*> seen;
  // Counts through the enumeration by casting the index, so the commands must be numbered from 0
  // without gaps up to kCommandCount.
  for (std::size_t i = 0; i < plimora::gui::kCommandCount; ++i) {
    const QAction* action = s.frame->action(static_cast<plimora::gui::Command>(i));
    QVERIFY(action && !seen.contains(action));
    seen.insert(action);
    // Counts the action in all menus of the table. 0 means a command no menu offers and 2 one
    // offered twice; both fail. The tool bar is not a menu and does not add to the count.
    int menus = 0;
    for (const auto& e : expected) {
      menus += s.frame->findChild<QMenu*>(QString::fromLatin1(e.menu))->actions().count(action);
    }
    QVERIFY2(menus == 1, qPrintable(action->objectName()));
  }

  QCOMPARE(s.action("newAction")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
  QCOMPARE(s.action("openAction")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  QCOMPARE(s.action("saveAction")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
}

// Reduces the tool bar to object names with "-" for separators, so that one comparison covers both
// its order and its grouping. Separators are left out of the icon and tip check because they carry
// neither.
void MainWindowTest::toolBarOrderAndStatusBar() {
  Shell s;
  const auto* bar = s.frame->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
  QVERIFY(bar);
  QStringList order;
  for (const QAction* a : bar->actions()) {
    order << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    if (!a->isSeparator()) {
      QVERIFY2(!a->icon().isNull() && !a->toolTip().isEmpty() && !a->statusTip().isEmpty(),
               qPrintable(a->objectName()));
    }
  }
  QCOMPARE(order, QStringList({"newAction", "openAction", "saveAction", "-", "databaseManageAction",
                               "analysisAction", "digitPredictionAction", "patternPredictionAction",
                               "predictionExtractionAction", "-", "downloadResultAction", "-",
                               "markSheetPrintAction", "aboutAction"}));
  QCOMPARE(bar->iconSize(), QSize(16, 15));

  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    const auto* label =
        s.frame->findChild<QLabel*>(QStringLiteral("indicator") + QString::fromLatin1(indicator));
    QVERIFY2(label && label->text() == QString::fromLatin1(indicator), indicator);
  }
}

// Goes through one window's life: freshly started, changed, busy and idle again. The steps build
// on each other, so the save action enabled at the end depends on the change made in the middle.
void MainWindowTest::commandEnabling() {
  Shell s;
  QVERIFY(!s.action("saveAction")->isEnabled());  // nothing to save yet
  QVERIFY(s.action("saveAsAction")->isEnabled());
  QVERIFY(s.action("databaseManageAction")->isEnabled());
  QVERIFY(s.action("analysisAction")->isEnabled());
  // These three need a finished analysis handed to the session, and a window that has just started
  // has none.
  for (const char* later :
       {"digitPredictionAction", "patternPredictionAction", "predictionExtractionAction"}) {
    QVERIFY2(!s.action(later)->isEnabled(), later);
  }
  // Printing needs a list or a text; the print settings are always at hand.
  for (const char* empty :
       {"markSheetPrintAction", "markSheetPreviewAction", "patternListPrintAction",
        "resultPrintAction", "patternListTextAction", "resultTextAction"}) {
    QVERIFY2(!s.action(empty)->isEnabled(), empty);
  }
  QVERIFY(s.action("printSettingsAction")->isEnabled());
  // The save action follows the modified state at once; unlike the ruled commands in the next
  // test, it is checked without a menu being opened.
  s.change("1");
  QVERIFY(s.action("saveAction")->isEnabled());

  // While a worker runs, nothing may replace or write the document.
  auto* form = s.frame->findChild<plimora::gui::WorkbenchForm*>();
  QVERIFY(form);
  // The form's signal is emitted directly, so the window's reaction is tested without starting a
  // real job.
  emit form->busyChanged(true);
  for (const char* command :
       {"newAction", "openAction", "saveAction", "saveAsAction", "downloadResultAction"}) {
    QVERIFY2(!s.action(command)->isEnabled(), command);
  }
  // Commands that touch no document stay at hand.
  for (const char* command :
       {"exitAction", "databaseManageAction", "downloadSettingsAction", "aboutAction"}) {
    QVERIFY2(s.action(command)->isEnabled(), command);
  }
  // Back from busy, the commands return to what their own state allows: the document is still
  // modified from the change above, so saving is possible again.
  emit form->busyChanged(false);
  QVERIFY(s.action("newAction")->isEnabled() && s.action("saveAction")->isEnabled());

  // The form's own changes mark the document.
  s.controller().setModified(false);
  // The flag was cleared just before, because the earlier change had left it set and the check
  // below would then pass without the signal doing anything.
  emit form->documentModified();
  QVERIFY(s.controller().isModified());
}

// Each case gives a fresh window a document and a session state, then compares the set of ruled
// commands whose rule holds with the expected one, and each action's enabled state with its rule.
void MainWindowTest::commandRulesFollowTheDocument() {
  using plimora::Document;
  using plimora::gui::WorkbenchForm;
  using C = plimora::gui::Command;
  // The order matters: the commands that hold are collected in this order and compared as a
  // vector, so each case must list its own in the same order.
  const std::vector<C> ruled = {
      C::MarkSheetPrint,    C::PatternListPrint,     C::ResultPrint,
      C::PatternListText,   C::ResultText,           C::DigitPrediction,
      C::PatternPrediction, C::PredictionExtraction, C::FilterByConditions};
  // Sets both lists, passing an empty one for the kind a case does without, so that the bet type
  // and the two lists are fully decided by the case.
  const auto list = [](Document& doc, int bet, plimora::PatternList3 patterns,
                       plimora::PatternList2 mini) {
    doc.m_nBetType = bet;
    doc.m_patterns = std::move(patterns);
    doc.m_miniPatterns = std::move(mini);
    doc.RefreshPatternText();
  };
  // Meets the conditions of all the ruled commands at once: a 3-digit list, a result text and a
  // finished analysis. The last two cases share it and differ only in whether a worker runs.
  const auto everything = [list](Document& doc, AnalysisSession& session) {
    list(doc, plimora::BET_STRAIGHT, {{1, 2, 3}}, {});
    doc.m_strResultText = "\r\n<ストレート>\r\nなし\r\n";
    HandOverAnalysis(session);
  };
  const struct {
    const char* what;
    std::function<void(Document&, AnalysisSession&)> setUp;
    bool busy;
    std::vector<C> holding;
  } cases[] = {
      {"empty document", [](Document&, AnalysisSession&) {}, false, {}},
      {"3-digit list",
       [list](Document& doc, AnalysisSession&) {
         // A straight bet uses the 3-digit list, so printing, text output and filtering by
         // conditions are offered. The result commands stay off because there is no result text.
         list(doc, plimora::BET_STRAIGHT, {{1, 2, 3}}, {});
       },
       false,
       {C::MarkSheetPrint, C::PatternListPrint, C::PatternListText, C::FilterByConditions}},
      {"mini bet with only a 3-digit list",
       [list](Document& doc, AnalysisSession&) {
         // The bet type decides which list counts. Under a mini bet this 3-digit list is not the
         // one in use, so it enables nothing, just as an empty document does.
         list(doc, plimora::BET_MINI, {{1, 2, 3}}, {});
       },
       false,
       {}},
      {"mini bet with a mini list",
       [list](Document& doc, AnalysisSession&) {
         // With a mini bet the mini list enables printing and text output, but not the filter by
         // conditions, which holds for the 3-digit list above.
         list(doc, plimora::BET_MINI, {}, {{4, 5}});
       },
       false,
       {C::MarkSheetPrint, C::PatternListPrint, C::PatternListText}},
      {"result text only",
       [](Document& doc, AnalysisSession&) { doc.m_strResultText = "\r\n"; },
       false,
       {C::ResultPrint, C::ResultText}},
      {"analysis done",
       [](Document&, AnalysisSession& session) { HandOverAnalysis(session); },
       false,
       {C::DigitPrediction, C::PatternPrediction, C::PredictionExtraction}},
      {"everything", everything, false, ruled},
      {"everything while a worker runs", everything, true, {C::DigitPrediction}},
  };
  for (const auto& c : cases) {
    Shell s;
    auto* form = s.frame->findChild<WorkbenchForm*>();
    // Writes straight into the document and the session, which tells the window nothing about the
    // lists. The menu's aboutToShow below is what brings the actions up to date.
    c.setUp(s.doc(), s.frame->analysisSession());
    // Sent after the state is set, so the busy case differs from the one before it by this signal
    // alone: of the nine ruled commands, digit prediction is the one that stays.
    if (c.busy) emit form->busyChanged(true);
    // The rules are evaluated when a menu opens.
    emit s.frame->findChild<QMenu*>(QStringLiteral("databaseMenu"))->aboutToShow();
    std::vector<C> holding;
    for (C command : ruled) {
      const bool holds = s.frame->commandRuleHolds(command);
      if (holds) holding.push_back(command);
      // Every ruled command has its window: the rule alone decides.
      QVERIFY2(s.frame->action(command)->isEnabled() == holds, c.what);
    }
    QVERIFY2(holding == c.holding, c.what);
  }
}

// Saves a filled document, replaces it by a new one and opens the file again, then compares the
// serialized bytes, so any field that gets lost on the way shows up. The last part checks that a
// second save goes to the same file.
void MainWindowTest::saveNewOpenRoundTrip() {
  Shell s;
  FillSample(s.doc());
  s.controller().setModified(true);
  // The extension is added when the name has none; the filter is the document type's.
  s.saveAs(QStringLiteral("round"));
  QVERIFY(s.boxes.shown.empty());
  QCOMPARE(s.dialogs.lastFilter, QStringLiteral("Plimora Files (*.plm)"));
  // value(0) gives an empty string when no name was offered, so a missing offer fails the
  // comparison instead of indexing past the end of the list.
  QCOMPARE(s.dialogs.saveOffered.value(0), QStringLiteral("無題.plm"));
  const QString file = s.path(QStringLiteral("round.plm"));
  QVERIFY(QFile::exists(file));
  QCOMPARE(s.controller().path(), file);

  s.trigger(QStringLiteral("newAction"));
  QVERIFY(s.boxes.shown.empty());  // saved: no question
  QVERIFY(s.doc().m_patterns.empty());
  QVERIFY(s.doc().m_strPatternText.empty());
  QCOMPARE(s.doc().m_strDrawNumber, std::string("6500"));  // a new document keeps the draw
  QCOMPARE(s.frame->windowTitle(), QStringLiteral("無題[*] - Plimora"));

  s.open(file);
  plimora::Document expected;
  // The saved document began as the window's new document and was then filled, so the expected one
  // has to take the same two steps to serialize to the same bytes.
  expected.OnNewDocument(plimora::PrintSettings{});  // what the window started with
  FillSample(expected);
  QCOMPARE(s.doc().Serialize(), expected.Serialize());
  QVERIFY(!s.controller().isModified());
  QCOMPARE(s.frame->windowTitle(), QStringLiteral("round.plm[*] - Plimora"));

  // Save writes to the same file without asking for a name.
  s.change("6501");
  s.trigger(QStringLiteral("saveAction"));
  // The count is still the 1 from the save under a new name: the save action offered no file name.
  QCOMPARE(s.dialogs.saveOffered.size(), 1);
  // Read from disk into a separate document, so the check is on what was written and not on what
  // the window holds in memory.
  plimora::Document reread;
  reread.LoadFile(file.toStdString());
  QCOMPARE(reread.m_strDrawNumber, std::string("6501"));
}

// The settings change after the window has made its first document, so the values can only arrive
// through the new-document command. PTY 1 and BIN 0 both differ from the defaults, 0 and 1, so
// falling back to those would be noticed.
void MainWindowTest::newDocumentReadsPrintSettings() {
  Shell s;
  plimora::PrintSettings print;
  print.PTY = 1;
  print.NKU = 5;
  print.BIN = 0;
  s.settings.setPrintSettings(print);
  s.trigger(QStringLiteral("newAction"));
  QCOMPARE(s.doc().GetPrintSettings(), print);
}

// A titled row starts with draw 1 saved in q.plm and then changes the draw in memory. The
// drawOnDisk column is what the file must hold afterwards; an empty string there means that no
// file may exist.
void MainWindowTest::unsavedChangesQuestion_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("untitled");
  QTest::addColumn<bool>("proceeds");
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("drawOnDisk");
  // In the failing row the new draw number is an emoji, which CP932 has no code for. The user
  // answers yes, the save is tried and refused, and a second box reports it.
  QTest::addColumn<bool>("saveFails");
  // Draw 2 replaces draw 1 on disk, and the new document then takes over.
  QTest::newRow("yes saves") << int(Answer::Yes) << false << true << "2"
                             << "2" << false;
  // The command goes ahead as well, but the file keeps draw 1 because the change was thrown away.
  QTest::newRow("no discards") << int(Answer::No) << false << true << "2"
                               << "1" << false;
  QTest::newRow("cancel aborts") << int(Answer::Cancel) << false << false << "2"
                                 << "1" << false;
  // Yes on a document without a file asks for one; cancelling that aborts too.
  QTest::newRow("yes, save dialog cancelled") << int(Answer::Yes) << true << false << "2"
                                              << "" << false;
  // A failed save must not let the new document replace the unsaved one.
  QTest::newRow("yes, save fails")
      << int(Answer::Yes) << false << false << QString::fromUtf8("\U0001F600") << "1" << true;
}

// Asks for a new document over unsaved changes and checks the question, whether the command went
// ahead, and what is on disk. These are checked apart, since discarding also goes ahead but leaves
// the file alone.
void MainWindowTest::unsavedChangesQuestion() {
  QFETCH(int, answer);
  QFETCH(bool, untitled);
  QFETCH(bool, proceeds);
  QFETCH(QString, change);
  QFETCH(QString, drawOnDisk);
  QFETCH(bool, saveFails);

  Shell s;
  const QString file = s.path(QStringLiteral("q.plm"));
  // Without this step the document has no file, so answering yes opens the save dialog. No name is
  // queued for it, which stands for the user cancelling.
  if (!untitled) {
    s.change("1");
    s.saveAs(QStringLiteral("q.plm"));
  }
  s.doc().m_patterns = {{7, 7, 7}};
  s.change(change.toStdString());
  s.boxes.answers.push_back(Answer(answer));
  s.trigger(QStringLiteral("newAction"));

  // The count comes before the indexed checks below, so shown[1] is read only when a second box is
  // known to exist.
  QCOMPARE(s.boxes.shown.size(), size_t(saveFails ? 2 : 1));
  if (saveFails) QCOMPARE(s.boxes.shown[1].kind, QStringLiteral("critical"));
  QCOMPARE(s.boxes.shown[0].kind, QStringLiteral("question"));
  QCOMPARE(s.boxes.shown[0].text, (untitled ? QStringLiteral("無題") : QStringLiteral("q.plm")) +
                                      QStringLiteral(" への変更を保存しますか?"));
  // When the command goes ahead, the window holds an empty, unmodified document without a file.
  // Otherwise the one pattern added above and the modified mark must both survive.
  if (proceeds) {
    QVERIFY(s.doc().m_patterns.empty());
    QVERIFY(!s.controller().isModified());
    QVERIFY(s.controller().path().isEmpty());
  } else {
    QCOMPARE(s.doc().m_patterns.size(), size_t(1));
    QVERIFY(s.controller().isModified());
  }
  if (drawOnDisk.isEmpty()) {
    QVERIFY(!QFile::exists(file));
  } else {
    plimora::Document onDisk;
    onDisk.LoadFile(file.toStdString());
    QCOMPARE(QString::fromStdString(onDisk.m_strDrawNumber), drawOnDisk);
  }
}

// Choosing the file that is already open must read it from disk again and not stop at seeing the
// same path. The first half does so over a change that is discarded, the second half without a
// marked change.
void MainWindowTest::reopeningTheOpenFileReadsItAgain() {
  Shell s;
  s.change("1000");
  s.saveAs(QStringLiteral("same.plm"));
  s.doc().m_patterns = {{1, 1, 1}};
  s.change("2000");

  // Answers the question about the unsaved draw 2000 and its pattern; the copy on disk still has
  // draw 1000 and no patterns.
  s.boxes.answers.push_back(Answer::No);
  s.open(s.path(QStringLiteral("same.plm")));
  QCOMPARE(s.boxes.shown.size(), size_t(1));
  QCOMPARE(s.doc().m_strDrawNumber, std::string("1000"));
  QVERIFY(s.doc().m_patterns.empty());
  QVERIFY(!s.controller().isModified());

  // Unchanged, it is read again without a question.
  s.doc().m_strDrawNumber = "in memory only";
  // The field was written without marking the document, so no question comes and the count stays
  // at 1. The draw going back to 1000 is what shows that the file was really read.
  s.open(s.path(QStringLiteral("same.plm")));
  QCOMPARE(s.boxes.shown.size(), size_t(1));
  QCOMPARE(s.doc().m_strDrawNumber, std::string("1000"));
}

// A missing file is told apart from one that exists but is not a document. The latter kinds,
// whether empty, cut in half, plain text or stray bytes, all give the same reason.
void MainWindowTest::unreadableFileIsReported_data() {
  QTest::addColumn<bool>("exists");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("reason");  // the line after the headline
  plimora::Document good;
  FillSample(good);
  // Starts from the bytes of a valid document, so the truncated row breaks off inside real content
  // and is not rejected just for an unfamiliar beginning.
  const std::vector<uint8_t> bytes = good.Serialize();
  const QByteArray whole(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  const QString notADocument = QString::fromUtf8(plimora::gui::text::common::kNotADocument);
  QTest::newRow("missing") << false << QByteArray()
                           << QStringLiteral("ファイルまたはフォルダーが見つかりません。");
  QTest::newRow("empty") << true << QByteArray() << notADocument;
  QTest::newRow("truncated") << true << whole.left(whole.size() / 2) << notADocument;
  QTest::newRow("not a document") << true << QByteArray("[PS]\nPTY=1\n") << notADocument;
  QTest::newRow("garbage") << true << QByteArray("\x05\x81\x20\x81\x20\x81", 6) << notADocument;
}

// Opening a bad file over unsaved changes must leave the open document exactly as it was, even
// though the user agreed to discard the changes. The old document may therefore be given up only
// once the new one has been read.
void MainWindowTest::unreadableFileIsReported() {
  QFETCH(bool, exists);
  QFETCH(QByteArray, content);
  QFETCH(QString, reason);
  Shell s;
  s.change("keep");
  s.saveAs(QStringLiteral("mine.plm"));
  s.doc().m_patterns = {{3, 3, 3}};
  s.change("keep 2");

  const QString bad = s.path(QStringLiteral("bad.plm"));
  if (exists) WriteAll(bad, content);
  // The document was changed after saving, so the question about the changes comes first. This
  // answers it, and the error is the second box.
  s.boxes.answers.push_back(Answer::No);
  s.open(bad);

  QCOMPARE(s.boxes.shown.size(), size_t(2));
  QCOMPARE(s.boxes.shown[1].kind, QStringLiteral("critical"));
  // Which file and what is wrong first, in Japanese; the details after a blank line.
  const QString text = s.boxes.shown[1].text;
  QVERIFY2(text.startsWith(QStringLiteral("ファイル「bad.plm」を開けませんでした。\n") + reason +
                           QStringLiteral("\n\n詳細: ")),
           qPrintable(text));
  // Searches the whole message, details included: the system's English wording must not turn up
  // anywhere in it.
  QVERIFY2(!text.contains(QStringLiteral("No such file")), qPrintable(text));
  QVERIFY2(!text.contains(QStringLiteral("壊れたファイル")), qPrintable(text));
  // The open document is as it was, changes and all.
  QCOMPARE(s.doc().m_strDrawNumber, std::string("keep 2"));
  QCOMPARE(s.doc().m_patterns.size(), size_t(1));
  QVERIFY(s.controller().isModified());
  // The path stays that of the good file, so a later save does not write to the bad one, and the
  // bad one is not put on the recent list.
  QCOMPARE(s.controller().path(), s.path(QStringLiteral("mine.plm")));
  QVERIFY(!s.settings.recentFiles().contains(bad));
}

// The first row fails on the text while aiming at the existing file; the second fails on the
// folder while the text is fine. Both targets are named a.plm, so one headline fits both.
void MainWindowTest::saveErrorIsReportedAndNothingLost_data() {
  QTest::addColumn<QString>("drawNumber");
  QTest::addColumn<QString>("target");  // relative to the test folder
  QTest::addColumn<QString>("reason");
  QTest::newRow("text CP932 cannot hold")
      << QString::fromUtf8("第6500回 \U0001F600") << "a.plm"
      << QString::fromUtf8(plimora::gui::text::common::kCannotEncode);
  QTest::newRow("folder missing") << "6500"
                                  << "no/such/folder/a.plm"
                                  << QStringLiteral("ファイルまたはフォルダーが見つかりません。");
}

void MainWindowTest::saveErrorIsReportedAndNothingLost() {
  QFETCH(QString, drawNumber);
  QFETCH(QString, target);
  QFETCH(QString, reason);
  Shell s;
  s.change("old");
  s.saveAs(QStringLiteral("a.plm"));
  // Taken after the good save. In the row that saves over this same file, equal bytes at the end
  // show that the failed save did not empty or half-write it.
  const QByteArray before = ReadAll(s.path(QStringLiteral("a.plm")));

  s.change(drawNumber.toStdString());
  s.saveAs(target);
  QCOMPARE(s.boxes.shown.size(), size_t(1));
  QCOMPARE(s.boxes.shown[0].kind, QStringLiteral("critical"));
  QVERIFY2(s.boxes.shown[0].text.startsWith(
               QStringLiteral("ファイル「a.plm」に保存できませんでした。\n") + reason +
               QStringLiteral("\n\n詳細: ")),
           qPrintable(s.boxes.shown[0].text));
  // After a failed save the changes still count as unsaved, the path has not moved to the failed
  // target, and the text that could not be written is still in the document.
  QVERIFY(s.controller().isModified());
  QCOMPARE(s.controller().path(), s.path(QStringLiteral("a.plm")));
  QCOMPARE(QString::fromStdString(s.doc().m_strDrawNumber), drawNumber);
  QCOMPARE(ReadAll(s.path(QStringLiteral("a.plm"))), before);
  // Hidden files are listed too, because a temporary file could be a dot file. The settings file
  // belongs here: the first save wrote the recent list to it.
  QCOMPARE(QDir(s.dir.path()).entryList(QDir::Files | QDir::Hidden),
           QStringList({"a.plm", "plimorasys.ini"}));  // no temporary file left behind
}

// The recent list follows each save and each opening: the newest comes first, an entry used again
// moves up, and the menu and the settings file agree with it.
void MainWindowTest::recentFilesNewestFirstAndPersisted() {
  Shell s;
  QVERIFY(!s.action("recentFilesEmptyAction")->isEnabled());
  // Five files go into a list that keeps four, so 1.plm, the oldest, falls out. Each document's
  // draw number is its file name, which later tells which file was opened.
  for (const char* name : {"1.plm", "2.plm", "3.plm", "4.plm", "5.plm"}) {
    s.change(name);
    s.saveAs(QString::fromLatin1(name));
  }
  const QStringList newest = {s.path("5.plm"), s.path("4.plm"), s.path("3.plm"), s.path("2.plm")};
  QCOMPARE(s.settings.recentFiles(), newest);
  // Another reader of the settings file sees the same list.
  QCOMPARE(AppSettings(s.settings.iniPath()).recentFiles(), newest);
  QVERIFY(s.action("recentFileAction1")->text().startsWith(QStringLiteral("&1 ")));
  QVERIFY(s.action("recentFileAction1")->text().endsWith(QStringLiteral("5.plm")));
  // The disabled placeholder must be removed once there are entries, not just hidden, since
  // findChild would still find a hidden one.
  QVERIFY(!s.frame->findChild<QAction*>(QStringLiteral("recentFilesEmptyAction")));

  // Opening an entry brings it to the top.
  s.trigger(QStringLiteral("recentFileAction3"));
  // The list was 5, 4, 3, 2, so its third entry is 3.plm. The document was just saved, so no
  // question comes before the opening.
  QCOMPARE(s.doc().m_strDrawNumber, std::string("3.plm"));
  QCOMPARE(s.settings.recentFiles().first(), s.path("3.plm"));
  QVERIFY(s.action("recentFileAction1")->text().endsWith(QStringLiteral("3.plm")));
}

// An entry whose file has disappeared is reported once and taken off the list, while the open
// document stays.
void MainWindowTest::recentEntryThatFailsIsDropped() {
  Shell s;
  for (const char* name : {"gone.plm", "here.plm"}) {
    s.change(name);
    s.saveAs(QString::fromLatin1(name));
  }
  QVERIFY(QFile::remove(s.path("gone.plm")));
  // here.plm was saved last and is entry 1, which makes the deleted gone.plm entry 2.
  s.trigger(QStringLiteral("recentFileAction2"));
  QCOMPARE(s.boxes.shown.size(), size_t(1));
  QCOMPARE(s.boxes.shown[0].kind, QStringLiteral("critical"));
  QCOMPARE(s.settings.recentFiles(), QStringList({s.path("here.plm")}));
  QCOMPARE(s.doc().m_strDrawNumber, std::string("here.plm"));
  // With one file left the menu has no second entry; the action is gone and not left behind
  // pointing at the lost file.
  QVERIFY(!s.frame->findChild<QAction*>(QStringLiteral("recentFileAction2")));
}

void MainWindowTest::commandLineFile() {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("cmd.plm"));
  plimora::Document saved;
  FillSample(saved);
  saved.SaveFile(file.toStdString());

  // The path goes through the constructor, which hands it to processCommandLine. The file lies in
  // a folder other than the shell's own, so nothing but the argument leads to it.
  Shell opened({file});
  QVERIFY(opened.boxes.shown.empty());
  QCOMPARE(opened.doc().Serialize(), saved.Serialize());
  QCOMPARE(opened.frame->windowTitle(), QStringLiteral("cmd.plm[*] - Plimora"));

  // A file that cannot be read is reported; the program starts with a new document instead.
  Shell failed({dir.filePath(QStringLiteral("absent.plm"))});
  QCOMPARE(failed.boxes.shown.size(), size_t(1));
  QCOMPARE(failed.boxes.shown[0].kind, QStringLiteral("critical"));
  QVERIFY(failed.controller().path().isEmpty());
  QCOMPARE(failed.frame->windowTitle(), QStringLiteral("無題[*] - Plimora"));
}

namespace {

// Every title a window shows, with "*" where its modified mark shows.
struct TitleRecorder : QObject {
  QStringList titles;
  void record(const QWidget* window) {
    QString title = window->windowTitle();
    title.replace(QStringLiteral("[*]"),
                  window->isWindowModified() ? QStringLiteral("*") : QString());
    // Repeated events with an unchanged title add nothing, so the list holds the distinct titles
    // in the order they appeared.
    if (titles.isEmpty() || titles.last() != title) titles << title;
  }
  // Listens for the events that can change what the title bar shows. The cast relies on the filter
  // being installed on widgets only. Returning false lets the event go on to the window, so
  // watching does not change its behaviour.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ModifiedChange ||
        event->type() == QEvent::Show) {
      record(static_cast<QWidget*>(watched));
    }
    return false;
  }
};

}  // namespace

// Records the titles from construction to the loaded file. A shell would not do here, as its
// constructor already processes the command line, and the recorder has to get in between.
void MainWindowTest::titleNeverShowsUntitledWhileTheCommandLineFileLoads() {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("cmd.plm"));
  plimora::Document saved;
  FillSample(saved);
  saved.SaveFile(file.toStdString());
  AppSettings settings(dir.filePath(QStringLiteral("plimorasys.ini")));
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs dialogs;
  // As the program starts: the window is shown, then the file named on the command line loads.
  MainWindow frame(settings, boxes, dialogs);
  TitleRecorder recorder;
  // The title set during construction came before the filter was installed, so it is recorded by
  // hand.
  recorder.record(&frame);
  frame.installEventFilter(&recorder);
  frame.show();
  frame.processCommandLine({file});
  // Exactly two titles may appear: the bare program name until the file is loaded, then the
  // file's. A brief untitled state in between would add a third and fail.
  QCOMPARE(recorder.titles,
           QStringList({QStringLiteral("Plimora"), QStringLiteral("cmd.plm - Plimora")}));
}

// The expected text is searched for within the output, so the help rows need just one telling
// piece of it. The version rows include the program name and the line end.
void MainWindowTest::helpAndVersionAnswerWithoutAWindow_data() {
  QTest::addColumn<QString>("option");
  QTest::addColumn<QString>("expected");
  const QString version = QStringLiteral("plimora %1\n").arg(QString::fromUtf8(plimora::kVersion));
  QTest::newRow("--help") << QStringLiteral("--help") << QStringLiteral("--version");
  QTest::newRow("-h") << QStringLiteral("-h") << QStringLiteral("[ファイル]");
  QTest::newRow("--version") << QStringLiteral("--version") << version;
  QTest::newRow("-v") << QStringLiteral("-v") << version;
}

// Runs the built program as a separate process and checks that it ends by itself, with exit code 0
// and the answer on standard output.
void MainWindowTest::helpAndVersionAnswerWithoutAWindow() {
  QFETCH(QString, option);
  QFETCH(QString, expected);
  // No display at all: a program that opened its window would fail to start (or never end).
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Asks for the X11 platform plugin and then removes the display variables, so creating a window
  // could not succeed, even on a desktop where a display is available.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  QProcess app;
  app.setProcessEnvironment(environment);
  // PLIMORA_APP has to be a macro the build defines as a string literal, because QStringLiteral
  // accepts nothing else.
  app.start(QStringLiteral(PLIMORA_APP), {option});
  QVERIFY(app.waitForStarted());
  if (!app.waitForFinished(60000)) {
    // A program that hangs is killed and waited for before the failure is reported, so that no
    // process is left running when the QProcess object is destroyed.
    app.kill();
    app.waitForFinished();
    QFAIL("the program did not end");
  }
  QCOMPARE(app.exitStatus(), QProcess::NormalExit);
  QCOMPARE(app.exitCode(), 0);
  // Only standard output is read, so an answer printed to standard error would not count.
  const QString out = QString::fromUtf8(app.readAllStandardOutput());
  QVERIFY2(out.contains(expected), qPrintable(out));
}

// Sends drag and drop events by hand, first to the window and then to an edit inside the form. A
// drag is accepted when at least one of its files is a document.
void MainWindowTest::droppedDocumentOpens() {
  Shell s;
  const QString file = s.path(QStringLiteral("drop.plm"));
  plimora::Document saved;
  FillSample(saved);
  saved.SaveFile(file.toStdString());
  const QString text = s.path(QStringLiteral("notes.txt"));
  WriteAll(text, "hello");

  QMimeData onlyText;
  onlyText.setUrls({QUrl::fromLocalFile(text)});
  QDragEnterEvent refusedEnter(QPoint(10, 10), Qt::CopyAction, &onlyText, Qt::LeftButton,
                               Qt::NoModifier);
  // Starts the event off as ignored, so an accepted state afterwards can only come from the code
  // that handled it. The two later enter events do the same.
  refusedEnter.ignore();
  QApplication::sendEvent(s.frame.get(), &refusedEnter);
  QVERIFY(!refusedEnter.isAccepted());

  QMimeData mixed;
  // The text file comes first, so the window has to look past it and find the document further on.
  mixed.setUrls({QUrl::fromLocalFile(text), QUrl::fromLocalFile(file)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mixed, Qt::LeftButton, Qt::NoModifier);
  enter.ignore();
  QApplication::sendEvent(s.frame.get(), &enter);
  QVERIFY(enter.isAccepted());

  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mixed, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(s.frame.get(), &drop);
  QCOMPARE(s.controller().path(), file);
  QCOMPARE(s.doc().Serialize(), saved.Serialize());
  QVERIFY(s.boxes.shown.empty());

  // Dropped on one of the form's edits, the document opens; its path is not pasted there.
  s.trigger(QStringLiteral("newAction"));
  // Any edit that is writable and takes drops will do: left to itself, such an edit would insert
  // the dropped text.
  QLineEdit* edit = nullptr;
  for (QLineEdit* candidate : s.frame->centralWidget()->findChildren<QLineEdit*>()) {
    if (candidate->acceptDrops() && !candidate->isReadOnly()) edit = candidate;
  }
  QVERIFY(edit);
  QMimeData fromFileManager;  // file managers add the path as text too
  fromFileManager.setUrls({QUrl::fromLocalFile(file)});
  fromFileManager.setText(file);
  QDragEnterEvent enterEdit(QPoint(2, 2), Qt::CopyAction, &fromFileManager, Qt::LeftButton,
                            Qt::NoModifier);
  enterEdit.ignore();
  // Sent to the edit itself and not to the window, as in a real drag, where Qt delivers the event
  // to the widget under the pointer.
  QApplication::sendEvent(edit, &enterEdit);
  QVERIFY(enterEdit.isAccepted());
  QDropEvent onEdit(QPointF(2, 2), Qt::CopyAction, &fromFileManager, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(edit, &onEdit);
  // The new-document command above had cleared the path, so finding it set again shows that this
  // second drop opened the file.
  QCOMPARE(s.controller().path(), file);
  QVERIFY2(!edit->text().contains(QStringLiteral("plm")), qPrintable(edit->text()));
}

// The first attempt is cancelled and leaves the window open; the second discards the change and
// closes it. Two boxes in all means that the cancelled attempt did not use up the question.
void MainWindowTest::closingAsksAboutChanges() {
  Shell s;
  s.frame->show();
  s.change("1");
  s.boxes.answers.push_back(Answer::Cancel);
  QVERIFY(!s.frame->close());
  QVERIFY(s.frame->isVisible());
  s.boxes.answers.push_back(Answer::No);
  QVERIFY(s.frame->close());
  QCOMPARE(s.boxes.shown.size(), size_t(2));
}

// Holds a generation on its worker and tries every listed way of closing, replacing or saving the
// document. Each must end in one warning, with the file, the path and the window unchanged. After
// the release, closing asks its usual question and saves the finished lists.
void MainWindowTest::nothingSavesOrReplacesTheDocumentWhileAJobRuns() {
  QSemaphore hold;  // outlives the window, whose end waits for the held worker
  Shell s;
  // Declared after the shell and so destroyed before it. When a check fails and the function
  // returns early, the worker is let go before the window's destructor waits for it.
  plimora::gui::test::ReleaseOnExit release{hold};
  s.frame->show();
  auto* form = s.frame->findChild<plimora::gui::WorkbenchForm*>();
  FillSample(s.doc());
  // The sample was written straight into the document, so the form has to load it before it is
  // used.
  form->initialUpdate();
  s.controller().setModified(true);
  s.saveAs(QStringLiteral("mine.plm"));
  const QString mine = s.path(QStringLiteral("mine.plm"));
  const QString other = s.path(QStringLiteral("other.plm"));
  plimora::Document().SaveFile(other.toStdString());
  const QByteArray before = ReadAll(mine);
  // Makes sure that the first recent entry is this file, since the recent-file attempt below opens
  // entry 0.
  QCOMPARE(s.settings.recentFiles().first(), mine);

  // A change not yet saved, then a generation held on its worker: it has already emptied the
  // lists it is about to fill.
  s.change("6501");
  // The gate must be in place before the button is clicked, or the job could finish before the
  // attempts begin. The worker waits on the semaphore until something releases it.
  plimora::gui::test::SetJobGate(form, [&hold] { hold.acquire(); });
  // One digit is chosen in each of the three positions, so the generation yields 1 × 1 × 1 = 1
  // pattern, the number expected after the job ends.
  for (int position = 0; position < 3; ++position) {
    form->findChild<QPushButton*>(QStringLiteral("digit%1_1").arg(position))->setChecked(true);
  }
  form->findChild<QPushButton*>(QStringLiteral("generateButton"))->click();
  QVERIFY(form->isBusy());

  // These call the controller and the window directly. The menu actions are disabled during a job
  // and would not respond, so they could not show that the functions themselves refuse.
  const struct {
    const char* what;
    std::function<void()> attempt;
  } attempts[] = {
      {"close", [&] { s.frame->close(); }},
      {"new", [&] { s.controller().newDocument(); }},
      {"open", [&] { s.controller().openFile(other); }},
      {"open dialog",
       [&] {
         s.dialogs.openAnswers.push_back(other);
         s.controller().open();
       }},
      {"recent file", [&] { s.controller().openRecent(0); }},
      {"dropped file", [&] { s.frame->openDroppedFiles({QUrl::fromLocalFile(other)}); }},
      {"save", [&] { s.controller().save(); }},
      {"save as",
       [&] {
         s.dialogs.saveAnswers.push_back(mine);
         s.controller().saveAs();
       }},
  };
  for (const auto& a : attempts) {
    s.boxes.clear();
    s.boxes.answers = {Answer::Yes};  // what would have saved the emptied lists
    a.attempt();
    // Exactly one box, and it is the warning: the question about saving must not appear, as its
    // queued yes would write the half-filled document.
    QCOMPARE(s.boxes.shown.size(), size_t(1));
    QVERIFY2(s.boxes.shown[0].kind == QStringLiteral("warning"), a.what);
    QVERIFY2(s.boxes.shown[0].text.contains(QStringLiteral("処理中")), a.what);
    QVERIFY2(ReadAll(mine) == before, a.what);
    QVERIFY2(s.frame->isVisible(), a.what);
    QVERIFY2(s.controller().path() == mine, a.what);
  }

  // Once the job has ended, the usual question is about the finished document.
  hold.release();
  // Waits while running the event loop, which the form needs to receive the worker's result on the
  // GUI thread. A plain blocking wait would keep the form busy.
  QVERIFY(QTest::qWaitFor([form] { return !form->isBusy(); }, 20000));
  QCOMPARE(s.doc().m_patterns.size(), size_t(1));
  s.boxes.clear();
  s.boxes.answers = {Answer::Yes};
  QVERIFY(s.frame->close());
  QCOMPARE(s.boxes.shown.size(), size_t(1));
  QCOMPARE(s.boxes.shown[0].kind, QStringLiteral("question"));
  plimora::Document saved;
  saved.LoadFile(mine.toStdString());
  // The file now holds what the generation produced, not the sample saved at the start and not the
  // emptied lists.
  QVERIFY(saved.m_patterns == s.doc().m_patterns);
}

// Types several hosts into the settings dialog, one after another in the same window. Each case
// therefore starts from the host the one before it left stored.
void MainWindowTest::downloadSettingsSetAndCheckTheHost() {
  Shell s;
  QVERIFY(s.action("downloadSettingsAction")->isEnabled());
  // A refused text leaves the stored host alone, so both refused rows expect the one from the row
  // above them. Spaces around a host are trimmed, a full URL is not a host, 70000 is above the
  // highest port, 65535, and an empty text is accepted and clears the host.
  const struct {
    const char* typed;
    bool accepted;
    std::string stored;
  } cases[] = {
      {"results.example.jp:8080", true, "results.example.jp:8080"},
      {"  spaced.example.jp ", true, "spaced.example.jp"},
      {"http://results.example.jp/", false, "spaced.example.jp"},
      {"host:70000", false, "spaced.example.jp"},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    s.boxes.clear();
    QString shownBefore;
    bool stillOpen = false;
    // Queued before the command because the dialog is modal and the trigger does not return until
    // it closes; the timer fires inside the dialog's own event loop. Capturing by reference is
    // fine here, as the variables outlive that loop.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("resultsHostEdit"));
      shownBefore = edit->text();
      edit->setText(QString::fromUtf8(c.typed));
      dialog->findChild<QPushButton*>(QStringLiteral("downloadSettingsOk"))->click();
      // OK closes the dialog on a good host and leaves it open on a refused one. In the latter
      // case it has to be rejected here, or the trigger would not return.
      stillOpen = dialog->isVisible();
      if (stillOpen) dialog->reject();
    });
    const std::string before = s.settings.resultsHost();
    s.trigger(QStringLiteral("downloadSettingsAction"));
    QCOMPARE(shownBefore.toStdString(), before);  // the dialog opens on the stored host
    QVERIFY2(stillOpen != c.accepted, c.typed);
    QCOMPARE(s.boxes.shown.size(), size_t(c.accepted ? 0 : 1));
    QCOMPARE(s.settings.resultsHost(), c.stored);
    // Another reader of the file (the command-line tool's) sees the same host.
    QCOMPARE(
        plimora::ReadResultsHost(plimora::SettingsFile::Load(s.settings.iniPath().toStdString())),
        c.stored);
  }
}

// Reads the modal dialog from a timer that fires while it is open, then closes it with its button.
// If no dialog appears the captured values stay empty and the comparisons below fail.
void MainWindowTest::aboutDialog() {
  Shell s;
  QString caption;
  QString version;
  QColor background;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    caption = box->windowTitle();
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("aboutVersion"))) {
      version = label->text();
    }
    background = box->palette().color(QPalette::Window);
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("aboutOk")), Qt::LeftButton);
  });
  s.trigger(QStringLiteral("aboutAction"));
  QCOMPARE(caption, QStringLiteral("バージョン情報 Plimora"));
  QCOMPARE(version, QStringLiteral("Plimora Version ") + QString::fromUtf8(plimora::kVersion));
  QCOMPARE(background, QColor(255, 255, 153));
}

// The database belongs to the folder the program was started in, wherever documents come from. The
// dialog is opened twice: closed unchanged it leaves the analysis usable, closed after adding a
// draw it drops the analysis and judges the waiting purchase.
void MainWindowTest::databaseUsesTheStartupDirectory() {
  QTemporaryDir start;
  plimora::DrawDatabase db;
  db.InsertDraw("6500", "123");
  db.InsertDraw("6501", "456");
  plimora::SaveDatabase(db, plimora::DatabasePath(start.path().toStdString()));
  const QString previous = QDir::currentPath();
  // The working directory is switched only while the window is built and put back straight after,
  // so the window must remember the folder and cannot look it up again later.
  QVERIFY(QDir::setCurrent(start.path()));
  Shell s;
  QDir::setCurrent(previous);

  // A document from elsewhere does not move the database.
  plimora::Document saved;
  saved.SaveFile(s.path(QStringLiteral("elsewhere.plm")).toStdString());
  s.open(s.path(QStringLiteral("elsewhere.plm")));
  QCOMPARE(s.frame->startupDirectory(), start.path());
  QCOMPARE(s.settings.databasePath(), start.path() + QStringLiteral("/Numbers3DB.dat"));

  AnalysisSession& session = s.frame->analysisSession();
  // Gives the session a usable analysis, so that keeping it and dropping it can both be observed.
  HandOverAnalysis(session);
  QString title;
  QString shownPath;
  // Starts at a value no row count can have, so a list that was not found is not mistaken for an
  // empty one.
  int rows = -1;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    title = dialog->windowTitle();
    if (auto* path = dialog->findChild<QLineEdit*>(QStringLiteral("databasePathEdit"))) {
      shownPath = path->text();
    }
    if (auto* list = dialog->findChild<QTableView*>(QStringLiteral("drawList"))) {
      rows = list->model()->rowCount();
    }
    // Rejecting is what Esc does to a dialog.
    qobject_cast<QDialog*>(dialog)->reject();
  });
  s.trigger(QStringLiteral("databaseManageAction"));
  QCOMPARE(title, QStringLiteral("データベースの管理"));
  QCOMPARE(rows, 2);
  // The dialog says which file it edits, in full.
  QCOMPARE(shownPath, start.path() + QStringLiteral("/Numbers3DB.dat"));
  // Closed without a change: the last analysis still holds.
  QVERIFY(session.available());

  // A draw added, then the window closed with Esc: the change was written, so the analysis is
  // stale and the purchase waiting for that draw is judged, its win named.
  {
    // The store lives in its own block, so it is closed before the window works with the same
    // file.
    plimora::Store store(plimora::StorePath(start.path().toStdString()));
    // The prizes for draw 6502 are stored, but the draw itself is not in the database yet, so the
    // purchase below has to wait.
    store.SavePayouts({{6502, "789", {90000, 15000, 45000, 7500, 9000}, std::nullopt}});
    plimora::LedgerList list;
    list.patterns = {{7, 8, 9}};
    plimora::Ledger(store).Add(list, 6502, 1, "2026-12-01", "");
  }
  s.boxes.clear();
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    dialog->findChild<QLineEdit*>(QStringLiteral("drawNumberEdit"))
        ->setText(QStringLiteral("6502"));
    dialog->findChild<QLineEdit*>(QStringLiteral("winningNumberEdit"))
        ->setText(QStringLiteral("789"));
    dialog->findChild<QPushButton*>(QStringLiteral("addButton"))->click();
    qobject_cast<QDialog*>(dialog)->reject();
  });
  s.trigger(QStringLiteral("databaseManageAction"));
  QVERIFY(!session.available());
  // The pattern 789 matches the added draw, and the message names the straight prize of 90,000,
  // the first of the stored amounts.
  QVERIFY2(s.boxes.last().contains(QStringLiteral("第6502回（789）　90,000 円")),
           qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
}

// Unusable print settings must not stop a document from opening: each bad value goes back to its
// default and is named in one warning, and everything else is kept.
void MainWindowTest::documentWithBadPrintSettingsOpensOnTheDefaults() {
  Shell s;
  plimora::Document written;
  FillSample(written);
  written.PTY = 2;
  written.BIN = -1;
  const QString file = s.path(QStringLiteral("bad.plm"));
  written.SaveFile(file.toStdString());

  s.open(file);
  QCOMPARE(s.boxes.shown.size(), size_t(1));
  QCOMPARE(s.boxes.shown[0].kind, QStringLiteral("warning"));
  QCOMPARE(s.boxes.shown[0].text,
           QStringLiteral("bad.plm の印刷設定に使えない値があったため、既定値に戻しました（PTY=2, "
                          "BIN=-1）。"));
  // Opened whole: the lists, the judgement and the sound settings as written.
  QCOMPARE(s.controller().path(), file);
  QCOMPARE(s.doc().m_patterns, written.m_patterns);
  QCOMPARE(s.doc().m_hitList, written.m_hitList);
  // 5 is the sample's value and is kept, while PTY goes from 2 to 0 and BIN from -1 to 1, the
  // defaults.
  QCOMPARE(s.doc().NKU, 5);
  QCOMPARE(s.doc().PTY, 0);
  QCOMPARE(s.doc().BIN, 1);
}

void MainWindowTest::settingsFileProblemIsSaidOnceAtStart() {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("plimorasys.ini"));
  // One unusable and one usable value in the same section, to show that the bad one does not take
  // the good one with it. The file has to exist before the settings and the window are made, which
  // is why no shell is used here.
  WriteAll(ini, "[PS]\nPPX=-5000\nNKU=4\n");
  AppSettings settings(ini);
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs dialogs;
  MainWindow frame(settings, boxes, dialogs);
  // The warning is already there once the window is constructed, before it is shown or given a
  // command line.
  QCOMPARE(boxes.shown.size(), size_t(1));
  QCOMPARE(boxes.shown[0].kind, QStringLiteral("warning"));
  QVERIFY2(boxes.shown[0].text.contains(QStringLiteral("（PPX=-5000）")),
           qPrintable(boxes.shown[0].text));
  QCOMPARE(frame.controller().document().NKU, 4);
  // Read again for a new document: nothing more is said.
  frame.findChild<QAction*>(QStringLiteral("newAction"))->trigger();
  QCOMPARE(boxes.shown.size(), size_t(1));
}

// The player's loop in the window: a purchase waits for its draw; 結果判定 downloads the draw
// from the results page with its prizes, the main window keeps both and judges, and 購入記録
// shows the win priced.
void MainWindowTest::aDownloadedDrawPricesTheRecordedWinInTheLedgerWindow() {
  // Sets up a start folder whose database ends at draw 1746 and whose ledger holds a purchase for
  // 1747, then lets the form download 1747 from a local server. The draw has to pass through the
  // database and the store before the ledger window can show the win.
  QTemporaryDir start;
  plimora::DrawDatabase db;
  db.InsertDraw("1746", "111");
  plimora::SaveDatabase(db, plimora::DatabasePath(start.path().toStdString()));
  {
    plimora::Store store(plimora::StorePath(start.path().toStdString()));
    plimora::LedgerList box;
    box.betType = plimora::BET_BOX;
    // The draw will be 321: the first pattern holds its digits and wins, and 998 does not, so the
    // total is one box prize.
    box.patterns = {{3, 2, 1}, {9, 9, 8}};
    plimora::Ledger(store).Add(box, 1747, 1, "2003-12-20", "");
  }
  // The page is sent in CP932, so the text is converted from UTF-8 first. The prizes stand in the
  // order straight, box, set-straight, set-box and mini, so the box prize is 10,000 yen; the mini
  // row has no amount. H16.1.20 is 20 January 2004.
  const std::string page = plimora::Utf8ToCp932(
      "<html><body>\n<table>\n<tr><td><B>第1747回</b></td></tr>\n<tr><td>H16.1.20</td></tr>\n"
      "<tr><td><b>321</b></td></tr>\n<tr><td>ストレート</td></tr>\n<tr><td>90,000円</td></tr>\n"
      "<tr><td>10,000円</td></tr>\n<tr><td>50,000円</td></tr>\n<tr><td>5,000円</td></tr>\n"
      "<tr><td>該当なし</td></tr>\n</table></body></html>\n");
  // The server is given a single page, so the download succeeds only if the form asks for this
  // very path.
  plimora::gui::test::ResultServer server({{"/numbers/num3-h1512.html", page}});
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(start.path()));
  Shell s;
  QDir::setCurrent(previous);
  s.settings.setResultsHost(server.host());
  auto* form = s.frame->findChild<plimora::gui::WorkbenchForm*>();
  QVERIFY(form);
  // Fixes today to the day of the draw, so the form does not depend on the date on which the tests
  // run.
  form->setClock([] { return plimora::LocalDate{2004, 1, 20}; });
  QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("drawNumberEdit")),
                   QStringLiteral("1747"));
  form->downloadResult();
  // The download runs beside the GUI, so the event loop has to turn until the form is idle again;
  // only then have the draw, the prizes and the judgement arrived.
  QVERIFY(QTest::qWaitFor([form] { return !form->isBusy(); }, 20000));

  // Kept: the draw in the database, its prizes and date in the store; the win told.
  QVERIFY2(s.boxes.last().contains(QStringLiteral("第1747回（321）　10,000 円")),
           qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
  s.trigger(QStringLiteral("ledgerAction"));
  auto* ledger = s.frame->findChild<plimora::gui::LedgerDialog*>();
  QVERIFY(ledger);
  const plimora::gui::LedgerEntriesModel& model = ledger->entriesModel();
  using Column = plimora::gui::LedgerEntriesModel::Column;
  QCOMPARE(model.rowCount(), 1);
  QCOMPARE(model.data(model.index(0, Column::State), Qt::DisplayRole).toString(),
           QString::fromUtf8(plimora::EntryStateLabel(plimora::EntryState::Judged)));
  QCOMPARE(model.data(model.index(0, Column::Won), Qt::DisplayRole).toString(),
           QStringLiteral("10,000円"));
  // The summary agrees with the row: 10,000 yen for 321 and nothing for 998.
  QCOMPARE(ledger->summary().won, 10000);
  ledger->close();
}

// Supplies main() with a QApplication and runs the slots. The class with Q_OBJECT is defined in a
// .cpp, so the moc output has to be included after it, at the end, or its meta-object code would
// be missing.
QTEST_MAIN(MainWindowTest)
void MainWindowTest::closedAnalysisEnablesThePredictions() {
  // Follows an analysis from its command to the commands that depend on it. The result is in the
  // session as soon as the analysis finishes, but it counts as available only once the analysis
  // window has been closed.
  QTemporaryDir start;
  plimora::DrawDatabase db;
  // Thirty draws with the winning numbers 107, 114 and so on up to 310, in steps of 7, so each has
  // three digits without padding.
  for (int d = 1; d <= 30; ++d) db.InsertDraw(std::to_string(d), std::to_string(100 + d * 7));
  plimora::SaveDatabase(db, plimora::DatabasePath(start.path().toStdString()));
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(start.path()));
  Shell s;
  QDir::setCurrent(previous);
  const AnalysisSession& session = s.frame->analysisSession();
  // The start makes only what the first window needs: the analysis window waits for its command.
  QVERIFY(s.frame->findChild<plimora::gui::AnalysisDialog*>() == nullptr);

  s.trigger(QStringLiteral("analysisAction"));
  plimora::gui::AnalysisDialog& analysis = s.frame->analysisDialog();
  // Opening the window through the command and then asking for it gives the same single dialog;
  // the accessor does not make a second one.
  QCOMPARE(s.frame->findChildren<plimora::gui::AnalysisDialog*>().size(), 1);
  QVERIFY(analysis.isVisible());
  s.trigger(QStringLiteral("analysisAction"));  // an open window is only raised
  // The spy is connected before the click, so the signal cannot be missed however quickly the
  // analysis ends.
  QSignalSpy finished(&analysis, &plimora::gui::AnalysisDialog::analysisFinished);
  analysis.findChild<QPushButton*>(QStringLiteral("analyseButton"))->click();
  QVERIFY(finished.wait(10000));
  QCOMPARE(analysis.draws().size(), size_t(30));
  // The session already holds all 30 draws here, so the checks that follow are about the available
  // flag and not about missing data.
  QCOMPARE(session.analysis()->draws.size(), size_t(30));
  // The analysis becomes usable only when the window closes.
  QVERIFY(!session.available());
  QVERIFY(!s.frame->commandRuleHolds(plimora::gui::Command::Backtest));
  // Closing is the step that hands the analysis over: before it the backtest rule does not hold,
  // and after it both the prediction and the backtest rules do.
  analysis.findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
  QVERIFY(session.available());
  QVERIFY(s.frame->commandRuleHolds(plimora::gui::Command::DigitPrediction));
  // The backtest window opens beside the workbench on the analysed draws.
  QVERIFY(s.frame->commandRuleHolds(plimora::gui::Command::Backtest));
  s.trigger(QStringLiteral("backtestAction"));
  auto* backtest = s.frame->findChild<plimora::gui::BacktestDialog*>();
  QVERIFY(backtest && backtest->isVisible());
  // The last target offered is draw 30, the newest of the analysed draws.
  QCOMPARE(backtest->findChild<QSpinBox*>(QStringLiteral("lastTargetSpin"))->value(), 30);
  backtest->close();
  QVERIFY(s.boxes.shown.empty());
}

#include "main_window_test.moc"
