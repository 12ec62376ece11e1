// The analysis window and the frequency table driven through their real widgets, on a
// temporary database file.

#include "gui/common/job_gate.h"
#include "gui/analysis/analysis_dialog.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QChartView>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "core/analysis/analysis_export.h"
#include "core/analysis/messages.h"
#include "core/common/file_io.h"
#include "core/database/draw_database.h"
#include "gui/analysis/analysis_charts_dialog.h"
#include "gui/analysis/frequency_table_dialog.h"
#include "gui/analysis/table_models.h"
#include "gui/common/analysis_session.h"
#include "gui/common/dialog_units.h"
#include "helpers/held_job.h"
#include "helpers/recording_message_boxes.h"
#include "helpers/scripted_file_dialogs.h"

using plimora::DrawDatabase;
using plimora::gui::AnalysisDialog;
using plimora::gui::AnalysisSession;
using plimora::gui::FrequencyTableDialog;
using plimora::gui::test::RecordingMessageBoxes;
using plimora::gui::test::ScriptedFileDialogs;

namespace {

// The message constants and Japanese literals are UTF-8 bytes, so they are converted explicitly
// before being compared with widget texts.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Finds the widget by its object name, which ties these tests to the names set in the dialog. An
// unknown name gives a null pointer, and the callers use the result without checking.
QPushButton* Button(QWidget& w, const char* name) {
  return w.findChild<QPushButton*>(QString::fromLatin1(name));
}
QTableView* List(QWidget& w, const char* name) {
  return w.findChild<QTableView*>(QString::fromLatin1(name));
}
// Reads the displayed text through the model the view uses, so after a sort the row means the row
// on screen. A cell without a value gives an empty string.
QString Cell(QTableView* view, int row, int column) {
  return view->model()->index(row, column).data().toString();
}

}  // namespace

// Each test writes a database into a temporary folder, opens the dialog on that folder and works
// its widgets by object name. The message boxes and file dialogs are replaced by recorders that
// the dialog receives by reference, so nothing waits for a user and the texts can be checked
// afterwards.
class AnalysisDialogTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  // Shared between the dialog and the test, and it outlives the dialogs, which are locals of the
  // test functions. This is how a test sees what closing or reopening a window leaves behind.
  std::unique_ptr<AnalysisSession> session_;
  RecordingMessageBoxes boxes_;
  ScriptedFileDialogs dialogs_;

  // Writes a repeatable database with consecutive draw numbers and returns it, so that a test can
  // compute its expectations from the same draws.
  DrawDatabase writeDatabase(int draws, int firstDraw = 1) {
    DrawDatabase db;
    for (int i = 0; i < draws; ++i) {
      // 7919 shares no factor with 1000, so the first 1000 draws have 1000 different numbers. The
      // first is 013 and the second (7919 + 13) % 1000 = 932. At 100,000 draws the product stays
      // near 792 million, within an int.
      const int n = (i * 7919 + 13) % 1000;
      db.drawNumbers.push_back(std::to_string(firstDraw + i));
      // Builds exactly three characters, with leading zeros: 13 becomes '0', '1', '3'.
      db.winningNumbers.push_back({static_cast<char>('0' + n / 100),
                                   static_cast<char>('0' + n / 10 % 10),
                                   static_cast<char>('0' + n % 10)});
    }
    plimora::SaveDatabase(db, plimora::DatabasePath(dir_->path().toStdString()));
    return db;
  }

  // Types the start draw and runs the analysis to its end.
  static void analyse(AnalysisDialog& dlg, int startDraw) {
    // Expects a start draw that the dialog accepts. The tests for refused starts click the button
    // themselves instead of waiting here.
    dlg.findChild<QSpinBox*>("startDrawSpin")->setValue(startDraw);
    // The spy has to exist before the click. The wait then runs the event loop, through which the
    // end of the analysis is reported, and gives up after ten seconds.
    QSignalSpy finished(&dlg, &AnalysisDialog::analysisFinished);
    Button(dlg, "analyseButton")->click();
    QVERIFY(finished.wait(10000));
  }

 private slots:
  // Qt Test calls this before every test function. A new folder and a new session keep the
  // database and the analysis of one test out of the next; the recorders are members that live on,
  // so they are emptied instead.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    session_ = std::make_unique<AnalysisSession>();
    boxes_.clear();
    dialogs_.saveAnswers.clear();
  }

  void analysesShowsAndHandsTheFlagOnClose() {
    // Draws 101 to 140, so that draw numbers and list indexes differ and mixing them up would
    // show.
    const DrawDatabase db = writeDatabase(40, 101);
    AnalysisDialog dlg(*session_, boxes_, dialogs_);
    QSignalSpy closed(&dlg, &AnalysisDialog::closed);
    dlg.openWindow(dir_->path());
    QVERIFY(dlg.isVisible());
    QVERIFY(!Button(dlg, "textExportButton")->isEnabled());
    QVERIFY(!Button(dlg, "csvExportButton")->isEnabled());
    QCOMPARE(List(dlg, "winningNumberList")->model()->rowCount(), 40);
    // Before any analysis the digit labels are already there while the value columns are blank.
    // The mini list labels its rows with two digits, so row 7 reads 07.
    QCOMPARE(Cell(List(dlg, "hundredsList"), 3, 0), QStringLiteral("3"));
    QCOMPARE(Cell(List(dlg, "hundredsList"), 3, 1), QString());
    QCOMPARE(Cell(List(dlg, "miniList"), 7, 5), QStringLiteral("07"));

    analyse(dlg, 111);
    plimora::Progress progress;
    const plimora::StopFlag stop;
    // Computes the expected texts directly with the core functions. Draw 111 is the eleventh of
    // the draws starting at 101, hence the start index 10.
    const auto expected = plimora::ResultLists(
        plimora::AnalyseHistory(plimora::DrawHistory(db), 10, progress, stop).statistics);
    const char* names[3] = {"hundredsList", "tensList", "onesList"};
    for (int p = 0; p < 3; ++p) {
      for (int d = 0; d < 10; ++d) {
        for (int c = 0; c < 15; ++c) {
          QCOMPARE(Cell(List(dlg, names[p]), d, c),
                   QString::fromStdString(expected.positions[p][d][c]));
        }
      }
    }
    QCOMPARE(Cell(List(dlg, "miniList"), 42, 1), QString::fromStdString(expected.mini[42][1]));
    // The 30 is three positions times ten digits, indexed as 10 * position + digit. It is not the
    // number of draws analysed, which happens to be 30 as well.
    QCOMPARE(session_->analysis()->statistics.occurrenceCounts.size(), size_t(30));
    // The analysis holds the draws it read.
    QCOMPARE(session_->analysis()->draws.drawNumbers().size(), size_t(40));
    QCOMPARE(session_->analysis()->start, size_t(10));
    QVERIFY(Button(dlg, "textExportButton")->isEnabled());
    QVERIFY(Button(dlg, "closeButton")->isEnabled());
    QVERIFY(dlg.analysisDone());

    Button(dlg, "closeButton")->click();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(closed.count(), 1);
    // The signal's argument tells the receiver whether a finished analysis is at hand.
    QCOMPARE(closed.at(0).at(0).toBool(), true);
    QVERIFY(session_->available());

    // Reopened: the last results at once, exports enabled.
    dlg.openWindow(dir_->path());
    QCOMPARE(Cell(List(dlg, "tensList"), 4, 1),
             QString::fromStdString(expected.positions[1][4][1]));
    QVERIFY(Button(dlg, "csvExportButton")->isEnabled());
    // Reopened after the database changed elsewhere: no statistics to offer.
    dlg.reject();
    // Marks the analysis as outdated while the window is closed. The next opening must then show
    // blank values and keep the exports disabled.
    session_->invalidate();
    dlg.openWindow(dir_->path());
    QVERIFY(!Button(dlg, "csvExportButton")->isEnabled());
    QCOMPARE(Cell(List(dlg, "tensList"), 4, 1), QString());
    dlg.reject();
    // The window has been closed three times by now, so index 2 is the close that followed the
    // invalidation.
    QCOMPARE(closed.at(2).at(0).toBool(), false);
    QVERIFY(!session_->available());
    QVERIFY(boxes_.shown.empty());
  }

  void graphDrawsTheLastAnalysis() {
    writeDatabase(250);  // half the endings come three times, half twice
    AnalysisDialog dlg(*session_, boxes_, dialogs_);
    dlg.openWindow(dir_->path());
    // There is nothing to draw before the first run, so the button must wait for it.
    QVERIFY(!Button(dlg, "graphButton")->isEnabled());
    analyse(dlg, 1);
    QVERIFY(Button(dlg, "graphButton")->isEnabled());
    Button(dlg, "graphButton")->click();
    plimora::gui::AnalysisChartsDialog* charts = dlg.chartsWindow();
    QVERIFY(charts && charts->isVisible());
    const plimora::DigitStatistics& s = session_->analysis()->statistics;

    // One bar per digit and position at its occurrence rate, and the even 10 % line.
    QChart* chart = charts->findChild<QChartView*>("occurrenceChart")->chart();
    for (int p = 0; p < 3; ++p) {
      // The bar sets are found by object name, with the position 0 to 2 as the suffix.
      const auto* bars = chart->findChild<QBarSet*>(QStringLiteral("positionBars%1").arg(p));
      QVERIFY(bars);
      QCOMPARE(bars->count(), 10);
      // The analysis began at the first draw, so the analysed range is the whole database and the
      // bars equal the stored rates. From a later start the two differ.
      for (int d = 0; d < 10; ++d) QCOMPARE(bars->at(d), s.occurrenceRates[10 * p + d]);
    }
    const auto* even = chart->findChild<QLineSeries*>(QStringLiteral("tenPercentLine"));
    QVERIFY(even && even->at(0).y() == 10.0 && even->at(1).y() == 10.0);

    // The heat map: row = tens, column = ones; the most frequent ending is the deepest colour.
    auto* heat = charts->findChild<QTableWidget*>("miniHeatMap");
    // Row 4 and column 2 stand for the ending 42, the same index as in miniRates.
    QCOMPARE(heat->item(4, 2)->text(), QString::number(s.miniRates[42], 'f', 2));
    // The distance from the beginning is the ending itself, because miniRates is indexed by it.
    const auto most =
        std::max_element(s.miniRates.begin(), s.miniRates.end()) - s.miniRates.begin();
    const auto least =
        std::min_element(s.miniRates.begin(), s.miniRates.end()) - s.miniRates.begin();
    // The colour comparison needs two different rates. With 250 draws some endings come three
    // times and some twice; with 200 they would all come twice and share one colour.
    QVERIFY(s.miniRates[most] > s.miniRates[least]);
    // Splits an ending into row and column, 42 into 4 and 2, and reads the green part of the
    // cell's background. The test expects less green for a more frequent ending.
    const auto green = [heat](long e) {
      return heat->item(static_cast<int>(e / 10), static_cast<int>(e % 10))
          ->background()
          .color()
          .green();
    };
    QVERIFY(green(most) < green(least));
  }

  // From a late start draw the bars are shares of the analysed draws, not of the whole
  // database, and stand against 10 % with the band chance leaves for that many draws.
  void graphComparesTheAnalysedRangeWithChance() {
    writeDatabase(250);
    AnalysisDialog dlg(*session_, boxes_, dialogs_);
    dlg.openWindow(dir_->path());
    // Leaves draws 201 to 250, which is the 50 used as the divisor in the checks below.
    analyse(dlg, 201);
    Button(dlg, "graphButton")->click();
    plimora::gui::AnalysisChartsDialog* charts = dlg.chartsWindow();
    QVERIFY(charts);
    const plimora::DigitStatistics& s = session_->analysis()->statistics;
    QCOMPARE(charts->findChild<QLabel*>("rangeLabel")->text(),
             Q("分析した範囲：第201回～第250回（50回）"));
    QChart* chart = charts->findChild<QChartView*>("occurrenceChart")->chart();
    for (int p = 0; p < 3; ++p) {
      const auto* bars = chart->findChild<QBarSet*>(QStringLiteral("positionBars%1").arg(p));
      QVERIFY(bars);
      double sum = 0.0;
      for (int d = 0; d < 10; ++d) {
        // A digit that came 5 times in the 50 draws has a bar of 5 * 100 / 50 = 10.
        QCOMPARE(bars->at(d), s.occurrenceCounts[10 * p + d] * 100.0 / 50);
        sum += bars->at(d);
      }
      // Every draw has exactly one digit in each position, so the ten shares must add up to 100.
      // Dividing by the 250 draws of the database would give 20.
      QVERIFY(qAbs(sum - 100.0) < 1e-9);
    }
    // The lists keep their rates of the whole database, and their header's tip says so; every
    // header and every transition text fits its column.
    QCOMPARE(s.occurrenceRates[3], s.occurrenceCounts[3] * 100.0 / 250);
    for (const char* name : {"hundredsList", "miniList"}) {
      QTableView* view = List(dlg, name);
      QVERIFY(view->model()
                  ->headerData(2, Qt::Horizontal, Qt::ToolTipRole)
                  .toString()
                  .contains(Q("データベースの全ての回")));
      for (int c = 0; c < view->model()->columnCount(); ++c) {
        const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
        // Measured with the font of the header or the view itself, plus a few pixels of margin, so
        // the check holds for whatever font the test runs with.
        QVERIFY2(view->columnWidth(c) >=
                     view->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 8,
                 qPrintable(title));
        for (int r = 0; r < view->model()->rowCount(); ++r) {
          const QString cell = Cell(view, r, c);
          QVERIFY2(view->columnWidth(c) >= view->fontMetrics().horizontalAdvance(cell) + 4,
                   qPrintable(cell));
        }
      }
    }
    const auto* band = chart->findChild<QAreaSeries*>(QStringLiteral("chanceBand"));
    QVERIFY(band);
    const plimora::DigitCountChance chance = plimora::DigitChance(50);
    // In 50 draws a digit is expected 5 times, which is the 10 percent line. The band must enclose
    // that count with room on both sides.
    QVERIFY(chance.lower < 5 && chance.upper > 5);
    for (const QPointF& point : band->upperSeries()->points()) {
      // The limits are counts and the axis shows percent, so they are scaled in the same way as
      // the bars.
      QCOMPARE(point.y(), chance.upper * 100.0 / 50);
    }
    for (const QPointF& point : band->lowerSeries()->points()) {
      QCOMPARE(point.y(), chance.lower * 100.0 / 50);
    }
    const auto* even = chart->findChild<QLineSeries*>(QStringLiteral("tenPercentLine"));
    QVERIFY(even && even->at(0).y() == 10.0);
    auto* heat = charts->findChild<QTableWidget*>("miniHeatMap");
    // The heat map uses the analysed draws too: one occurrence in 50 reads 2.00.
    QCOMPARE(heat->item(4, 2)->text(), QString::number(s.miniCounts[42] * 100.0 / 50, 'f', 2));
  }

  // A refused start changes nothing: the results shown, the statistics the predictions and the
  // charts read, and whether the predictions may use them.
  void startDrawNotFoundIsRefusedAndChangesNothing() {
    writeDatabase(30, 101);
    AnalysisDialog dlg(*session_, boxes_, dialogs_);
    dlg.openWindow(dir_->path());
    analyse(dlg, 101);
    Button(dlg, "closeButton")->click();
    QVERIFY(session_->available());
    dlg.openWindow(dir_->path());
    const auto before = session_->analysis();
    const QString shownBefore = Cell(List(dlg, "hundredsList"), 3, 1);
    // Makes sure there is a value to lose. With a blank cell the later comparison would pass even
    // if the results had been cleared.
    QVERIFY(!shownBefore.isEmpty());
    // The database holds draws 101 to 130, so these are the neighbours just outside both ends and
    // two values far off.
    for (int draw : {100, 131, 0, 99999}) {
      // Emptied on each pass, so that the check below proves one message per refused click.
      boxes_.clear();
      dlg.findChild<QSpinBox*>("startDrawSpin")->setValue(draw);
      Button(dlg, "analyseButton")->click();
      QCOMPARE(boxes_.texts(), QStringList{Q(plimora::msg::analysis::kStartDrawNotFound)});
      QVERIFY(!dlg.running());
      QVERIFY(Button(dlg, "closeButton")->isEnabled());
      QVERIFY(Button(dlg, "graphButton")->isEnabled());
    }
    QCOMPARE(session_->analysis(), before);
    // Looks into the statistics as well, since thirty zeros would mean that the counts had been
    // wiped.
    QVERIFY(session_->analysis()->statistics.occurrenceCounts != std::vector<int>(30, 0));
    QCOMPARE(Cell(List(dlg, "hundredsList"), 3, 1), shownBefore);
    QVERIFY(dlg.analysisDone());
    QVERIFY(session_->available());
    Button(dlg, "graphButton")->click();
    const auto* bars = dlg.chartsWindow()
                           ->findChild<QChartView*>("occurrenceChart")
                           ->chart()
                           ->findChild<QBarSet*>(QStringLiteral("positionBars0"));
    double sum = 0.0;
    for (int d = 0; d < 10; ++d) sum += bars->at(d);
    // The charts opened after the refusals still draw the earlier analysis: for 30 analysed draws
    // the shares of one position add up to 100.
    QVERIFY(qAbs(sum - 100.0) < 1e-9);
    dlg.reject();
    QVERIFY(session_->available());
  }

  // While an analysis runs the predictions are unavailable; a window closed before any run
  // finished hands over nothing usable.
  void predictionsWaitForTheRunningAnalysis() {
    writeDatabase(30, 101);
    AnalysisDialog dlg(*session_, boxes_, dialogs_);
    dlg.openWindow(dir_->path());
    analyse(dlg, 101);
    dlg.reject();
    QVERIFY(session_->available());
    dlg.openWindow(dir_->path());
    auto held = std::make_shared<plimora::gui::test::HeldJob>();
    // Installed after the first analysis, so just the second one is held. The lambda shares
    // ownership of the held job, which therefore lives as long as the gate can still call it.
    plimora::gui::test::SetJobGate(&dlg, [held](const plimora::StopFlag& stop) { held->hold(&stop); });
    QSignalSpy finished(&dlg, &AnalysisDialog::analysisFinished);
    dlg.findChild<QSpinBox*>("startDrawSpin")->setValue(105);
    Button(dlg, "analyseButton")->click();
    QVERIFY(dlg.running());
    // The first analysis had finished and was available, but starting another withdraws it until
    // the new one is done.
    QVERIFY(!session_->available());
    QVERIFY(!dlg.analysisDone());
    QVERIFY(!Button(dlg, "graphButton")->isEnabled());
    QVERIFY(!Button(dlg, "textExportButton")->isEnabled());
    // Lets the held job go on. The spy was set up before the click, so the wait below sees this
    // run finish.
    held->release.release();
    QVERIFY(finished.wait(10000));
    // Draw 105 is at index 4 in a database that starts with 101, which shows that the new run has
    // replaced the first.
    QCOMPARE(session_->analysis()->start, size_t(4));
    dlg.reject();
    QVERIFY(session_->available());
    // The gate is registered for this dialog's address, so it is removed before the dialog goes
    // out of scope.
    plimora::gui::test::ClearJobGate(&dlg);
  }

  void emptyDatabaseSaysHowToFillIt() {
    // No database was written, so the folder is empty. Opening must cope with that, and the
    // message comes with the click on the analysis button.
    AnalysisDialog dlg(*session_, boxes_, dialogs_);
    dlg.openWindow(dir_->path());
    QCOMPARE(dlg.draws().size(), size_t{0});
    Button(dlg, "analyseButton")->click();
    QCOMPARE(boxes_.texts(), QStringList{Q(plimora::msg::analysis::kDatabaseEmpty)});
    QVERIFY(!dlg.running());
    QVERIFY(!dlg.analysisDone());
    QVERIFY(Button(dlg, "analyseButton")->isEnabled());
  }

  void spinStepsUpToTheDrawTwentyBeforeTheEnd() {
    // For 30 draws from 101 the last is 130, and 111 is the start that leaves twenty draws, 111 to
    // 130. Five draws are too few for that, so the limit is the first draw, and without draws it
    // is 1.
    for (const auto& [count, maximum] : {std::pair{30, 111}, std::pair{5, 101}, std::pair{0, 1}}) {
      // Called by hand because the three cases share one test function. Without a new folder the
      // case with no draws would still find the database of the case before.
      init();
      if (count > 0) writeDatabase(count, 101);
      AnalysisDialog dlg(*session_, boxes_, dialogs_);
      dlg.openWindow(dir_->path());
      auto* spin = dlg.findChild<QSpinBox*>("startDrawSpin");
      spin->setValue(maximum - 1);
      // Starts one below the limit and steps by five, so for 30 draws the box must stop at 111
      // instead of reaching 115.
      spin->stepBy(5);
      QCOMPARE(spin->value(), maximum);
      // Typed, any later draw is accepted.
      spin->setValue(maximum + 3);
      QCOMPARE(spin->value(), maximum + 3);
      dlg.reject();
    }
  }

  void hundredsSortAlternatesWhateverTheColumnAndExportsFollow() {
    writeDatabase(60, 1);
    AnalysisDialog dlg(*session_, boxes_, dialogs_);
    dlg.openWindow(dir_->path());
    analyse(dlg, 1);
    QTableView* hundreds = List(dlg, "hundredsList");
    // Reads a column from top to bottom as shown on screen and turns the texts into numbers, since
    // sorting by text would put 10 before 9.
    auto column = [&](int c) {
      std::vector<double> values;
      for (int r = 0; r < 10; ++r) values.push_back(Cell(hundreds, r, c).toDouble());
      return values;
    };
    // Emits the header's signal directly instead of simulating a mouse click. The direction flips
    // with each click and is shared by the columns, so the second click sorts downwards although
    // it is the first on column 3.
    hundreds->horizontalHeader()->sectionClicked(1);  // ascending
    auto counts = column(1);
    QVERIFY(std::is_sorted(counts.begin(), counts.end()));
    hundreds->horizontalHeader()->sectionClicked(3);  // descending, another column
    auto periods = column(3);
    QVERIFY(std::is_sorted(periods.rbegin(), periods.rend()));
    // A column of equal values would count as sorted in either direction, so the ends must differ.
    QVERIFY(periods.front() > periods.back());
    // Other lists do not sort.
    List(dlg, "tensList")->horizontalHeader()->sectionClicked(1);
    QCOMPARE(Cell(List(dlg, "tensList"), 0, 0), QStringLiteral("0"));

    const QString text = dir_->filePath("a.txt");
    const QString csv = dir_->filePath("a.csv");
    // Answers for the four exports below, in order: a text file, a CSV file, a cancelled dialog
    // given as an empty name, and a path in a folder that does not exist.
    dialogs_.saveAnswers = {text, csv, QString(), dir_->filePath("missing/b.txt")};
    dlg.findChild<QSpinBox*>("startDrawSpin")->setValue(7);  // the title shows the edit
    Button(dlg, "textExportButton")->click();
    Button(dlg, "csvExportButton")->click();
    QCOMPARE(dialogs_.lastFilter, Q("CSVファイル(*.csv)"));
    const auto& shown = dlg.shownLists();
    // The lists behind the exports have the order on screen, so both files follow the sort.
    QCOMPARE(shown.positions[0][0][3], Cell(hundreds, 0, 3).toStdString());
    // The lambda is called on the spot to turn the expected string into a byte vector, the type
    // that ReadFileBytes returns. The heading uses 7, the number in the box, although the analysis
    // ran from draw 1.
    QCOMPARE(plimora::ReadFileBytes(text.toStdString()), [&] {
      const std::string b = plimora::ExportFileBytes(plimora::BuildAnalysisText(7, shown));
      return std::vector<uint8_t>(b.begin(), b.end());
    }());
    const std::vector<uint8_t> csvBytes = plimora::ReadFileBytes(csv.toStdString());
    QCOMPARE(std::string(csvBytes.begin(), csvBytes.end()),
             plimora::ExportFileBytes(plimora::BuildAnalysisCsv(shown)));
    // Cancelled: nothing written, no message. A folder that does not exist: the error message.
    Button(dlg, "textExportButton")->click();
    QVERIFY(boxes_.shown.empty());
    Button(dlg, "textExportButton")->click();
    QCOMPARE(boxes_.texts(), QStringList{Q(plimora::msg::analysis::kExportError)});
  }

  void frequencyTableMarksEveryDrawAndReEnablesItsButton() {
    const DrawDatabase db = writeDatabase(25, 1745);
    AnalysisDialog dlg(*session_, boxes_, dialogs_);
    dlg.openWindow(dir_->path());
    QPushButton* open = Button(dlg, "frequencyTableButton");
    open->click();
    FrequencyTableDialog* table = dlg.frequencyTable();
    QVERIFY(table->isVisible());
    QVERIFY(!open->isEnabled());
    for (int g = 0; g < 4; ++g) {
      const QAbstractItemModel* model = table->grid(g)->model();
      QCOMPARE(model->rowCount(), 25);
      // One column for the draw number plus ten digits, or plus a hundred endings for the mini
      // grid.
      QCOMPARE(model->columnCount(), g == 3 ? 101 : 11);
      for (int r = 0; r < 25; ++r) {
        const std::string& w = db.winningNumbers[r];
        // For 013 the first three grids mark 0, 1 and 3, and the mini grid marks 13. The draw
        // column comes first, so a mark for 13 sits in column 14.
        const int mark = g == 3 ? (w[1] - '0') * 10 + (w[2] - '0') : w[g] - '0';
        QCOMPARE(model->index(r, 0).data().toString(), QString::number(1745 + r));
        int marks = 0;
        for (int c = 1; c < model->columnCount(); ++c) {
          if (model->index(r, c).data().toString() == Q("●")) {
            ++marks;
            QCOMPARE(c, mark + 1);
          }
        }
        // Together with the column check this means exactly one mark per row, in the right place.
        QCOMPARE(marks, 1);
      }
    }
    QCOMPARE(table->grid(3)->model()->headerData(48, Qt::Horizontal).toString(),
             QStringLiteral("47"));
    table->reject();
    QVERIFY(open->isEnabled());
    // Closing the analysis window closes an open table too.
    open->click();
    dlg.reject();
    // The pointer is used after the window was closed, so closing has to hide the table and not
    // delete it.
    QVERIFY(!table->isVisible());
    dlg.openWindow(dir_->path());
    QVERIFY(Button(dlg, "frequencyTableButton")->isEnabled());
  }

  void windowHasAFixedSizeAndNoBlankRoom() {
    writeDatabase(40, 1745);
    AnalysisDialog dlg(*session_, boxes_, dialogs_);
    dlg.openWindow(dir_->path());
    // Sizes are settled once the window is on screen; measuring earlier could read values from
    // before the layout.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QCOMPARE(dlg.size(), dlg.minimumSize());
    // The start box is as wide as its number needs; the draw list has no blank strip.
    auto* start = dlg.findChild<QSpinBox*>(QStringLiteral("startDrawSpin"));
    QCOMPARE(start->width(), start->sizeHint().width());
    auto* draws = dlg.findChild<QTableView*>(QStringLiteral("winningNumberList"));
    // The header's length is the sum of its column widths, so equality means that the columns fill
    // the view with neither a gap nor a sideways scroll.
    QCOMPARE(draws->horizontalHeader()->length(), draws->viewport()->width());
  }

  void frequencyGridsShowEveryDigitAndKeepTheDrawColumnInView() {
    // In the application's font, whose header sections are wider than a digit column.
    struct FontBack {
      // Takes the font when it is constructed, so it must be declared before the application font
      // is set. The destructor puts it back even when a failed check leaves the test early.
      QFont font = QApplication::font();
      ~FontBack() { QApplication::setFont(font); }
    } restore;
    plimora::gui::useApplicationFont();
    writeDatabase(300, 1745);
    AnalysisDialog dlg(*session_, boxes_, dialogs_);
    dlg.openWindow(dir_->path());
    Button(dlg, "frequencyTableButton")->click();
    FrequencyTableDialog* table = dlg.frequencyTable();
    QVERIFY(QTest::qWaitForWindowExposed(table));
    // At the opening size the draw column and all ten digits are whole in view.
    for (int g = 0; g < 3; ++g) {
      QTableView* grid = table->grid(g);
      QCOMPARE(grid->columnViewportPosition(0), 0);
      // Column 10 holds the digit 9, because the draw comes first. Its right edge must lie inside
      // the visible area.
      QVERIFY2(
          grid->columnViewportPosition(10) + grid->columnWidth(10) <= grid->viewport()->width(),
          qPrintable(QString::number(grid->columnWidth(10))));
    }
    // Scrolled sideways and down, the mini grid still shows each row's draw at its left.
    QTableView* mini = table->grid(3);
    mini->horizontalScrollBar()->setValue(mini->horizontalScrollBar()->maximum());
    mini->verticalScrollBar()->setValue(mini->verticalScrollBar()->maximum());
    // Proves that the grid really moved sideways; without that the draw column would be in view
    // anyway.
    QVERIFY(mini->horizontalScrollBar()->value() > 0);
    const QPoint drawCell = mini->viewport()->mapTo(table, QPoint(5, 5));
    // The widget under the point is a view's viewport, and its parent is the view. It must be
    // another view than the mini grid, one lying on top that keeps the draw column in place.
    auto* shown = qobject_cast<QTableView*>(table->childAt(drawCell)->parentWidget());
    QVERIFY(shown != nullptr && shown != mini);
    const QModelIndex index = shown->indexAt(shown->viewport()->mapFrom(table, drawCell));
    QCOMPARE(index.column(), 0);
    // The view on top must show the draw of the row beneath it, so the two have to scroll up and
    // down together.
    QCOMPARE(index.data().toString(), mini->indexAt(QPoint(5, 5)).siblingAtColumn(0).data());
    QVERIFY(index.row() > 200);
  }

  // Not a check: the figures for the notes (model and first paint of 100,000 draws).
  void frequencyTableOpensAHundredThousandDraws() {
    writeDatabase(100000, 1);
    AnalysisDialog dlg(*session_, boxes_, dialogs_);
    dlg.openWindow(dir_->path());
    QElapsedTimer timer;
    timer.start();
    Button(dlg, "frequencyTableButton")->click();
    const qint64 opened = timer.elapsed();
    // Renders the window into an image, which forces a paint without waiting for the screen. Both
    // times are counted from the click, so the second includes the first.
    dlg.frequencyTable()->grab();
    const qint64 painted = timer.elapsed();
    qInfo("frequency table of 100,000 draws: model and window %lld ms, first paint %lld ms", opened,
          painted);
    QCOMPARE(dlg.frequencyTable()->grid(0)->model()->rowCount(), 100000);
  }
};

// Supplies the main function with a QApplication. The moc file is included because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(AnalysisDialogTest)
#include "analysis_dialog_test.moc"
