// The backtest window driven through its real widgets: a run with payouts shows the core's
// figures and the chart, refusals start nothing, the stop button ends a run early, and the
// window can be closed while its job runs.
#include "gui/common/job_gate.h"
#include "gui/backtest/backtest_dialog.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>

#include "core/backtest/messages.h"
#include "core/fairness/audit.h"
#include "core/fairness/fairness.h"
#include "core/popularity/messages.h"
#include "core/popularity/popularity.h"
#include "core/prediction/messages.h"
#include "core/store/store.h"
#include "gui/backtest/backtest_texts.h"
#include "gui/common/analysis_session.h"
#include "gui/common/app_settings.h"
#include "gui/common/job_runner.h"
#include "gui/common/panel_colour.h"
#include "helpers/held_job.h"
#include "helpers/recording_message_boxes.h"
#include "helpers/scripted_file_dialogs.h"
#include "helpers/shipped_history.h"

using plimora::gui::BacktestDialog;
using plimora::gui::test::RecordingMessageBoxes;
using plimora::gui::test::ScriptedFileDialogs;
namespace tb = plimora::gui::text::backtest;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const plimora::DrawHistory& History() {
  static const plimora::DrawHistory history(plimora::gui::test::ShippedHistory());
  return history;
}

template <typename T>
T* Find(QWidget& parent, const char* name) {
  T* widget = parent.findChild<T*>(QString::fromLatin1(name));
  if (!widget) qFatal("no widget %s", name);
  return widget;
}

/// The row of the summary labelled `label`, or -1 when there is none.
int SummaryRow(QWidget& dialog, const char* label) {
  auto* table = Find<QTableWidget>(dialog, "summaryTable");
  for (int r = 0; r < table->rowCount(); ++r) {
    if (table->item(r, 0)->text() == U(label)) return r;
  }
  return -1;
}

/// The value cell of the summary row labelled `label`, or "" when there is none.
QString SummaryValue(QWidget& dialog, const char* label) {
  const int row = SummaryRow(dialog, label);
  return row < 0 ? QString() : Find<QTableWidget>(dialog, "summaryTable")->item(row, 1)->text();
}

void SetTargets(QWidget& dialog, int first, int last) {
  Find<QSpinBox>(dialog, "firstTargetSpin")->setValue(first);
  Find<QSpinBox>(dialog, "lastTargetSpin")->setValue(last);
}

/// Holds the worker before the backtest until released; records whether it was told to stop.
/// The worker shares the state, and the gate opens when it goes out of scope (a failed check
/// leaves early), so a held worker neither outwaits the test nor reads a freed gate.
class Gate {
 public:
  ~Gate() { open(); }
  void open() {
    std::call_once(state_->once, [this] { state_->open.set_value(); });
  }
  bool sawStop() const { return state_->sawStop; }
  std::function<void(const plimora::StopFlag&)> hook() const {
    return [state = state_](const plimora::StopFlag& stop) {
      state->opened.wait();
      state->sawStop = stop.Requested();
    };
  }

 private:
  struct State {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    std::once_flag once;
    std::atomic<bool> sawStop{false};
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace

class BacktestDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void runShowsTheCoreFiguresAndTheChart();
  void refusalsStartNothing();
  void moneyNamesItsDrawsAndANewRunClearsTheLast();
  void storedPrizesPriceARunWithoutAFile();
  void stopEndsTheRunEarly();
  void closingWhileRunningIsSafe();
  void twoLongRunsLeaveTheWindowsPainting();
  void aDatabaseChangeMarksTheWindowOutOfDate();
  void avoidingPopularNumbersIsShownBesideTheProposal();
  void panelColourAndChoicesKeptBetweenOpenings();
};

void BacktestDialogTest::runShowsTheCoreFiguresAndTheChart() {
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  files.openAnswers.push_back(U(PLIMORA_DATA_DIR "/numbers3-payouts.csv"));
  BacktestDialog dialog(History(), boxes, files);
  // Opens on the latest 500 draws.
  QCOMPARE(Find<QSpinBox>(dialog, "firstTargetSpin")->value(), 6614);
  QCOMPARE(Find<QSpinBox>(dialog, "lastTargetSpin")->value(), 7113);
  dialog.setSeed(7);
  Find<QSpinBox>(dialog, "patternCountSpin")->setValue(10);
  Find<QComboBox>(dialog, "betTypeCombo")->setCurrentIndex(plimora::BET_SET);
  Find<QRadioButton>(dialog, "windowRadio")->setChecked(true);
  Find<QSpinBox>(dialog, "windowSpin")->setValue(800);
  SetTargets(dialog, 6001, 6050);
  Find<QPushButton>(dialog, "browseButton")->click();
  QCOMPARE(Find<QLineEdit>(dialog, "payoutsEdit")->text(),
           U(PLIMORA_DATA_DIR "/numbers3-payouts.csv"));
  QSignalSpy finished(&dialog, &BacktestDialog::runFinished);
  Find<QPushButton>(dialog, "startButton")->click();
  QVERIFY(finished.wait(60000));
  QVERIFY(boxes.shown.empty());

  plimora::BacktestRequest request;
  request.kind = plimora::BacktestKind::Patterns;
  request.patternCount = 10;
  request.betType = plimora::BET_SET;
  request.window = 800;
  request.targetRange = std::array{6001, 6050};
  request.seed = 7;
  request.payouts = plimora::ReadPayoutsCsvFile(PLIMORA_DATA_DIR "/numbers3-payouts.csv");
  plimora::Progress progress;
  plimora::StopFlag stop;
  const plimora::BacktestReport expected =
      plimora::RunBacktest(plimora::PlanBacktest(History(), request), progress, stop);
  QVERIFY(dialog.report().has_value());
  QVERIFY(dialog.report()->targets == expected.targets);

  QCOMPARE(SummaryValue(dialog, plimora::gui::text::kState), U(tb::kFinished));
  QCOMPARE(SummaryValue(dialog, tb::kTargets), QStringLiteral("50"));
  QCOMPARE(SummaryValue(dialog, tb::kHits), QString::number(expected.summary.hits));
  QCOMPARE(SummaryValue(dialog, tb::kExpected),
           QString::number(expected.summary.expectedHits, 'f', 2));
  QCOMPARE(SummaryValue(dialog, tb::kCost), U("100,000円"));
  QCOMPARE(SummaryValue(dialog, tb::kWon),
           QString::fromStdString(plimora::FormatAmount(expected.summary.won)) + U("円"));
  QCOMPARE(SummaryValue(dialog, tb::kSeed), QStringLiteral("7"));
  QCOMPARE(SummaryValue(dialog, tb::kPricedTargets), QStringLiteral("50"));
  QCOMPARE(SummaryValue(dialog, tb::kPricedRange), QStringLiteral("6001 - 6050"));
  QCOMPARE(SummaryValue(dialog, tb::kNet),
           QString::fromStdString(plimora::FormatAmount(expected.summary.won - 100000)) + U("円"));
  QCOMPARE(SummaryValue(dialog, tb::kReturnRate),
           QString::number(expected.summary.won / 1000.0, 'f', 1) + U("%"));
  QCOMPARE(Find<QProgressBar>(dialog, "progressBar")->value(), 100);
  // The figures a newcomer cannot read alone carry a tooltip on their whole row; plain ones none.
  auto* summary = Find<QTableWidget>(dialog, "summaryTable");
  for (const char* label : {tb::kRatio, tb::kPValue, tb::kSeed, tb::kHits}) {
    const int row = SummaryRow(dialog, label);
    QVERIFY2(row >= 0, label);
    const bool explained = label != tb::kHits;
    QCOMPARE(summary->item(row, 0)->toolTip().isEmpty(), !explained);
    QCOMPARE(summary->item(row, 1)->toolTip(), summary->item(row, 0)->toolTip());
  }

  // The chart: one point per target; the cumulative hits end at the hits.
  QChart* chart = Find<QChartView>(dialog, "hitChart")->chart();
  auto* hits = chart->findChild<QLineSeries*>(QStringLiteral("hitSeries"));
  auto* line = chart->findChild<QLineSeries*>(QStringLiteral("expectedSeries"));
  QVERIFY(hits && line && chart->findChild<QAbstractSeries*>(QStringLiteral("bandSeries")));
  QCOMPARE(hits->count(), 50);
  QCOMPARE(hits->at(49), QPointF(6050, static_cast<double>(expected.summary.hits)));
  QVERIFY(qAbs(line->at(49).y() - expected.summary.expectedHits) < 1e-9);
}

// With 「人気の番号を除いた予想も比べる」 the run is the core's with the popularity narrowing, its
// rows beside the plain proposal's; without counts to estimate from, or under mini, nothing runs.
void BacktestDialogTest::avoidingPopularNumbersIsShownBesideTheProposal() {
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  BacktestDialog dialog(History(), boxes, files);
  // A window with room for every row of the summary.
  dialog.resize(1040, 1200);
  dialog.show();
  dialog.setSeed(7);
  Find<QSpinBox>(dialog, "patternCountSpin")->setValue(20);
  Find<QComboBox>(dialog, "betTypeCombo")->setCurrentIndex(plimora::BET_STRAIGHT);
  SetTargets(dialog, 6801, 6850);
  auto* avoid = Find<QCheckBox>(dialog, "avoidPopularCheck");
  QVERIFY(!Find<QDoubleSpinBox>(dialog, "avoidIndexSpin")->isEnabled());
  avoid->setChecked(true);
  Find<QDoubleSpinBox>(dialog, "avoidIndexSpin")->setValue(1.0);
  // No payouts file and no store: nothing to estimate popularity from.
  Find<QPushButton>(dialog, "startButton")->click();
  QVERIFY(!dialog.running());
  QCOMPARE(boxes.last(), U(tb::kAvoidNoCounts));

  Find<QLineEdit>(dialog, "payoutsEdit")->setText(U(PLIMORA_DATA_DIR "/numbers3-payouts.csv"));
  QSignalSpy finished(&dialog, &BacktestDialog::runFinished);
  Find<QPushButton>(dialog, "startButton")->click();
  QVERIFY(finished.wait(60000));
  // The summary grew past the rows a fixed table used to show: all of them are in view.
  auto* summary = Find<QTableWidget>(dialog, "summaryTable");
  QCoreApplication::processEvents();
  QVERIFY(summary->rowCount() > 16);
  const QTableWidgetItem* lastRow = summary->item(summary->rowCount() - 1, 1);
  QVERIFY(summary->visualItemRect(lastRow).bottom() <= summary->viewport()->height());
  QVERIFY(summary->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);

  plimora::BacktestRequest request;
  request.kind = plimora::BacktestKind::Patterns;
  request.patternCount = 20;
  request.targetRange = std::array{6801, 6850};
  request.seed = 7;
  request.payouts = plimora::ReadPayoutsCsvFile(PLIMORA_DATA_DIR "/numbers3-payouts.csv");
  request.narrowing =
      plimora::AvoidPopularNarrowing(plimora::PopularityDraws(*request.payouts), 1.0);
  plimora::Progress progress;
  plimora::StopFlag stop;
  const plimora::BacktestSummary expected =
      plimora::RunBacktest(plimora::PlanBacktest(History(), request), progress, stop).summary;
  QVERIFY(expected.narrowedCost < expected.cost);
  QCOMPARE(SummaryValue(dialog, tb::kAvoidedHits), QString::number(expected.narrowedHits));
  QCOMPARE(SummaryValue(dialog, tb::kAvoidedCost),
           QString::fromStdString(plimora::FormatAmount(expected.narrowedCost)) + U("円"));
  QCOMPARE(SummaryValue(dialog, tb::kAvoidedWon),
           QString::fromStdString(plimora::FormatAmount(expected.narrowedWon)) + U("円"));
  QCOMPARE(SummaryValue(dialog, tb::kCost),
           QString::fromStdString(plimora::FormatAmount(expected.cost)) + U("円"));

  // The conditions last chosen, audited over the same targets as a strategy.
  QVERIFY(!Find<QCheckBox>(dialog, "auditConditionsCheck")->isEnabled());
  plimora::Conditions sums;
  sums.sum = {10, 17};
  dialog.setConditions(sums);
  QVERIFY(Find<QCheckBox>(dialog, "auditConditionsCheck")->isChecked());
  Find<QPushButton>(dialog, "startButton")->click();
  QVERIFY(finished.wait(60000));
  const plimora::ConditionAudit audit =
      plimora::AuditConditions(sums, plimora::SelectWinningRun(History(), 6801, 6850).run.numbers);
  QCOMPARE(audit.targets, size_t{50});
  QCOMPARE(SummaryValue(dialog, tb::kConditionsKept), U("560 / 1000（56.0 %）"));
  QCOMPARE(SummaryValue(dialog, tb::kConditionsWinners),
           QStringLiteral("%1 / 50").arg(audit.winnersKept));
  QCOMPARE(SummaryValue(dialog, tb::kConditionsPValue), QString::number(audit.pValue, 'f', 4));

  // The mini prize is not estimated: refused.
  Find<QComboBox>(dialog, "betTypeCombo")->setCurrentIndex(plimora::BET_MINI);
  Find<QPushButton>(dialog, "startButton")->click();
  QVERIFY(!dialog.running());
  QCOMPARE(boxes.last(), U(plimora::msg::popularity::kNotForMini));
}

void BacktestDialogTest::refusalsStartNothing() {
  QTemporaryDir dir;
  const QString bad = dir.filePath(QStringLiteral("bad.csv"));
  QFile file(bad);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(
      "No,当選数字,ストレート賞金,ボックス賞金,セット(ストレート)賞金,セット(ボックス)賞金,"
      "ミニ賞金\n1,191,x,1,1,1,1\n");
  file.close();
  const struct {
    const char* what;
    std::function<void(QWidget&)> setUp;
    QString message;
  } cases[] = {
      {"range reversed", [](QWidget& d) { SetTargets(d, 7000, 6900); },
       U(plimora::msg::backtest::kBadTargetRange)},
      {"no digits",
       [](QWidget& d) {
         Find<QRadioButton>(d, "digitsKindRadio")->setChecked(true);
         for (const char* name : {"digitCount0", "digitCount1", "digitCount2"}) {
           Find<QSpinBox>(d, name)->setValue(0);
         }
       },
       U(plimora::msg::prediction::kDecideDigitCount)},
      {"bad payouts", [bad](QWidget& d) { Find<QLineEdit>(d, "payoutsEdit")->setText(bad); },
       U("2 行目：列「ストレート賞金」の値「x」：賞金は 0 以上の整数で、400,000,000 "
         "円以下にしてください（空欄は使えません）。")},
  };
  for (const auto& c : cases) {
    RecordingMessageBoxes boxes;
    ScriptedFileDialogs files;
    BacktestDialog dialog(History(), boxes, files);
    c.setUp(dialog);
    Find<QPushButton>(dialog, "startButton")->click();
    QVERIFY2(!dialog.running(), c.what);
    QCOMPARE(boxes.last(), c.message);
    QVERIFY2(Find<QPushButton>(dialog, "startButton")->isEnabled(), c.what);
  }
}

// The payouts end at draw 7105: of the targets 7102-7109 only four have prizes, and the money
// says which. The next run empties the results as it starts, before any of its own arrive.
void BacktestDialogTest::moneyNamesItsDrawsAndANewRunClearsTheLast() {
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  BacktestDialog dialog(History(), boxes, files);
  dialog.setSeed(3);
  SetTargets(dialog, 7102, 7109);
  Find<QLineEdit>(dialog, "payoutsEdit")->setText(U(PLIMORA_DATA_DIR "/numbers3-payouts.csv"));
  QSignalSpy finished(&dialog, &BacktestDialog::runFinished);
  Find<QPushButton>(dialog, "startButton")->click();
  QVERIFY(finished.wait(60000));
  QCOMPARE(SummaryValue(dialog, tb::kTargets), QStringLiteral("8"));
  QCOMPARE(SummaryValue(dialog, tb::kPricedTargets), QStringLiteral("4"));
  QCOMPARE(SummaryValue(dialog, tb::kPricedRange), QStringLiteral("7102 - 7105"));
  const plimora::BacktestSummary& s = dialog.report()->summary;
  QVERIFY(s.pricedTargets == 4 && s.cost > 0);
  QCOMPARE(SummaryValue(dialog, tb::kNet),
           QString::fromStdString(plimora::FormatAmount(s.won - s.cost)) + U("円"));
  QVERIFY(!SummaryValue(dialog, tb::kReturnRate).isEmpty());
  QChart* chart = Find<QChartView>(dialog, "hitChart")->chart();
  QVERIFY(!chart->series().isEmpty());

  Gate gate;
  plimora::gui::test::SetJobGate(&dialog, gate.hook());
  Find<QPushButton>(dialog, "startButton")->click();
  QVERIFY(dialog.running());
  QCOMPARE(Find<QTableWidget>(dialog, "summaryTable")->rowCount(), 0);
  QVERIFY(Find<QChartView>(dialog, "hitChart")->chart()->series().isEmpty());
  QVERIFY(!dialog.report().has_value());
  gate.open();
  QVERIFY(finished.wait(60000));
  QCOMPARE(SummaryValue(dialog, tb::kPricedTargets), QStringLiteral("4"));
}

// Without a payouts file the prizes the store keeps (downloaded or typed) price the run.
void BacktestDialogTest::storedPrizesPriceARunWithoutAFile() {
  QTemporaryDir dir;
  const std::string storePath = plimora::StorePath(dir.path().toStdString());
  {
    plimora::Store store(storePath);
    // The history's own winning numbers of 6870 and 6871.
    store.SavePayouts({{6870, "156", {82900, 0, 0, 0, 0}, std::nullopt},
                       {6871, "973", {80000, 13000, 46500, 6500, 8000}, std::nullopt}});
  }
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  BacktestDialog dialog(History(), boxes, files);
  dialog.setSeed(3);
  SetTargets(dialog, 6870, 6877);
  QSignalSpy finished(&dialog, &BacktestDialog::runFinished);
  Find<QPushButton>(dialog, "startButton")->click();  // no store: unpriced
  QVERIFY(finished.wait(60000));
  QVERIFY(dialog.report()->summary.pricedTargets == 0);
  dialog.setStorePath(storePath);
  Find<QPushButton>(dialog, "startButton")->click();
  QVERIFY(finished.wait(60000));
  QCOMPARE(SummaryValue(dialog, tb::kPricedTargets), QStringLiteral("2"));
  QCOMPARE(SummaryValue(dialog, tb::kPricedRange), QStringLiteral("6870 - 6871"));
}

void BacktestDialogTest::stopEndsTheRunEarly() {
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  BacktestDialog dialog(History(), boxes, files);
  Gate gate;
  plimora::gui::test::SetJobGate(&dialog, gate.hook());
  QSignalSpy finished(&dialog, &BacktestDialog::runFinished);
  Find<QPushButton>(dialog, "startButton")->click();
  QVERIFY(dialog.running());
  QVERIFY(!Find<QPushButton>(dialog, "startButton")->isEnabled());
  QVERIFY(!Find<QSpinBox>(dialog, "patternCountSpin")->isEnabled());
  Find<QPushButton>(dialog, "stopButton")->click();
  gate.open();
  QVERIFY(finished.wait(60000));
  QVERIFY(gate.sawStop());
  QVERIFY(!dialog.running());
  QCOMPARE(SummaryValue(dialog, plimora::gui::text::kState), U(tb::kStopped));
  QCOMPARE(SummaryValue(dialog, tb::kTargets), QStringLiteral("0"));
  QVERIFY(Find<QPushButton>(dialog, "startButton")->isEnabled());
  QVERIFY(!Find<QPushButton>(dialog, "stopButton")->isEnabled());
}

void BacktestDialogTest::closingWhileRunningIsSafe() {
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  QPointer<BacktestDialog> dialog = new BacktestDialog(History(), boxes, files);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  Gate gate;
  plimora::gui::test::SetJobGate(dialog, gate.hook());
  Find<QPushButton>(*dialog, "startButton")->click();
  QVERIFY(dialog->running());
  Find<QPushButton>(*dialog, "closeButton")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(dialog.isNull());
  // The job outlives its window, was told to stop, and ends without touching it.
  gate.open();
  QVERIFY(plimora::gui::JobRunner::pool().waitForDone(60000));
  QVERIFY(gate.sawStop());
  QVERIFY(boxes.shown.empty());
}

// Qt draws some images on its global thread pool and waits for it on the GUI thread: two long
// runs (here held on their threads) must not take that pool, or every window stops painting.
void BacktestDialogTest::twoLongRunsLeaveTheWindowsPainting() {
  QThreadPool* global = QThreadPool::globalInstance();
  const int threads = global->maxThreadCount();
  global->setMaxThreadCount(2);
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  auto held = std::make_shared<plimora::gui::test::HeldJob>();
  auto entered = std::make_shared<std::atomic<int>>(0);
  BacktestDialog first(History(), boxes, files);
  BacktestDialog second(History(), boxes, files);
  for (BacktestDialog* dialog : {&first, &second}) {
    dialog->show();
    plimora::gui::test::SetJobGate(dialog, [held, entered](const plimora::StopFlag& stop) {
      ++*entered;
      held->hold(&stop);
    });
    Find<QPushButton>(*dialog, "startButton")->click();
    QVERIFY(dialog->running());
  }
  QTRY_COMPARE(entered->load(), 2);
  // A smooth scale of a large image is one of the drawings Qt spreads over its pool.
  QImage big(2048, 2048, QImage::Format_ARGB32_Premultiplied);
  big.fill(Qt::darkGreen);
  const QImage scaled = big.scaled(1600, 1600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QPixmap shot = first.grab();
  const bool paintedWhileHeld = !held->ended;
  global->setMaxThreadCount(threads);
  for (BacktestDialog* dialog : {&first, &second}) {
    Find<QPushButton>(*dialog, "stopButton")->click();
  }
  held->release.release(2);
  QVERIFY(paintedWhileHeld);
  QCOMPARE(scaled.size(), QSize(1600, 1600));
  QVERIFY(!shot.isNull());
  QTRY_VERIFY_WITH_TIMEOUT(!first.running() && !second.running(), 60000);
}

// The window holds the draws it opened with; when the database changes it says so, naming the
// last draw it still uses, rather than passing old draws off as the database's.
void BacktestDialogTest::aDatabaseChangeMarksTheWindowOutOfDate() {
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  plimora::gui::AnalysisSession session;
  BacktestDialog dialog(History(), boxes, files);
  QObject::connect(&session, &plimora::gui::AnalysisSession::drawsChanged, &dialog,
                   &BacktestDialog::markOutOfDate);
  dialog.show();
  auto* notice = Find<QLabel>(dialog, "outOfDateLabel");
  QVERIFY(!notice->isVisible());
  session.setAvailable(false);  // a new analysis starting is no change of the draws
  QVERIFY(!notice->isVisible());
  session.invalidate();
  QVERIFY(notice->isVisible());
  QVERIFY(notice->text().contains(QStringLiteral("第7113回")));
}

void BacktestDialogTest::panelColourAndChoicesKeptBetweenOpenings() {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("plimorasys.ini"));
  plimora::gui::AppSettings settings(ini);
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  plimora::gui::BacktestChoices changed;
  {
    BacktestDialog dialog(History(), boxes, files);
    QCOMPARE(dialog.palette().color(QPalette::Window), plimora::gui::kPanelColour);
    QVERIFY(dialog.autoFillBackground());
    dialog.rememberChoicesIn(settings);
    // A first opening shows the defaults.
    QVERIFY(dialog.choices() == plimora::gui::BacktestChoices{});
    Find<QRadioButton>(dialog, "digitsKindRadio")->setChecked(true);
    Find<QSpinBox>(dialog, "digitCount1")->setValue(5);
    Find<QSpinBox>(dialog, "patternCountSpin")->setValue(7);
    Find<QComboBox>(dialog, "betTypeCombo")->setCurrentIndex(plimora::BET_MINI);
    Find<QCheckBox>(dialog, "excludeRareCheck")->setChecked(true);
    Find<QSpinBox>(dialog, "rareCount2")->setValue(2);
    Find<QRadioButton>(dialog, "windowRadio")->setChecked(true);
    Find<QSpinBox>(dialog, "windowSpin")->setValue(321);
    Find<QLineEdit>(dialog, "payoutsEdit")->setText(QStringLiteral("/tmp/payouts.csv"));
    changed = dialog.choices();
    QVERIFY(!(changed == plimora::gui::BacktestChoices{}));
    Find<QPushButton>(dialog, "closeButton")->click();
  }
  BacktestDialog reopened(History(), boxes, files);
  reopened.rememberChoicesIn(settings);
  QVERIFY(reopened.choices() == changed);
  QVERIFY(reopened.choices().digits && reopened.choices().exclusions.rareCounts[2] == 2);

  // A key spoiled by hand takes its default; the others are kept.
  {
    QSettings edit(ini, QSettings::IniFormat);
    edit.setValue(QStringLiteral("Backtest/PatternCount"), QStringLiteral("500"));
    edit.setValue(QStringLiteral("Backtest/DigitCounts"), QStringLiteral("1,x,2"));
  }
  BacktestDialog spoiled(History(), boxes, files);
  spoiled.rememberChoicesIn(settings);
  plimora::gui::BacktestChoices expected = changed;
  expected.patternCount = plimora::gui::BacktestChoices{}.patternCount;
  expected.digitCounts = plimora::gui::BacktestChoices{}.digitCounts;
  QVERIFY(spoiled.choices() == expected);
  QVERIFY(boxes.shown.empty());
}

QTEST_MAIN(BacktestDialogTest)
#include "backtest_dialog_test.moc"
