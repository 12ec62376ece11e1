// The three prediction windows driven through their real widgets from the main window's
// commands, on the shipped history: refusals, runs with progress, the marks, the stop, the last
// prediction shown again, and each OK applied to the workbench form.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "core/analysis/analysed_history.h"
#include "core/prediction/messages.h"
#include "core/workbench/document.h"
#include "core/workbench/messages.h"
#include "gui/common/job_gate.h"
#include "gui/common/analysis_session.h"
#include "gui/common/app_settings.h"
#include "gui/common/job_runner.h"
#include "gui/prediction/digit_prediction_dialog.h"
#include "gui/prediction/pattern_prediction_dialog.h"
#include "gui/prediction/prediction_commands.h"
#include "gui/prediction/prediction_extraction_dialog.h"
#include "gui/workbench/status_animation.h"
#include "gui/workbench/workbench_form.h"
#include "helpers/held_job.h"
#include "helpers/recording_message_boxes.h"
#include "helpers/release_on_exit.h"
#include "helpers/shipped_history.h"

using plimora::gui::AnalysisSession;
using plimora::gui::AppSettings;
using plimora::gui::PredictionCommands;
using plimora::gui::PredictionDialog;
using plimora::gui::WorkbenchForm;
using plimora::gui::test::RecordingMessageBoxes;
namespace pm = plimora::msg::prediction;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

std::shared_ptr<const plimora::AnalysedHistory> AnalysedHistory() {
  static const auto analysed = [] {
    plimora::Progress progress;
    const plimora::StopFlag stop;
    return std::make_shared<const plimora::AnalysedHistory>(plimora::AnalyseHistory(
        plimora::DrawHistory(plimora::gui::test::ShippedHistory()), 0, progress, stop));
  }();
  return analysed;
}

// A form with the analysed history behind the three commands; each window is driven by `drive`
// instead of running modally, and closed with the code it returns.
struct Bench {
  QTemporaryDir dir;
  plimora::Document doc;
  RecordingMessageBoxes boxes;
  AppSettings settings{dir.filePath(QStringLiteral("plimorasys.ini"))};
  WorkbenchForm form{doc, boxes, settings};
  AnalysisSession session;
  PredictionCommands commands{form, doc, boxes, session, nullptr};
  std::function<int(PredictionDialog&)> drive;

  Bench() {
    session.setAnalysis(AnalysedHistory());
    session.setAvailable(true);
    commands.setExec([this](QDialog& dialog) {
      auto& prediction = static_cast<PredictionDialog&>(dialog);
      prediction.setRandomSeed(5);
      return drive(prediction);
    });
  }
};

template <typename T>
T* Find(QWidget& parent, const char* name) {
  T* widget = parent.findChild<T*>(QString::fromLatin1(name));
  if (!widget) qFatal("no widget %s", name);
  return widget;
}

void Click(QWidget& parent, const char* name) { Find<QPushButton>(parent, name)->click(); }

void SetSpin(QWidget& parent, const char* name, int value) {
  Find<QSpinBox>(parent, name)->setValue(value);
}

/// Starts a run and waits for its end.
bool RunToEnd(PredictionDialog& dialog) {
  QSignalSpy finished(&dialog, &PredictionDialog::runFinished);
  Click(dialog, "startButton");
  return finished.wait(20000);
}

QStringList Column(QTableWidget* marks, int column) {
  QStringList texts;
  for (int row = 0; row < 10; ++row) texts << marks->item(row, column)->text();
  return texts;
}

}  // namespace

class PredictionDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void digitPredictionMarksAreKeptAndApplied();
  void patternPredictionStopsAndApplies();
  void extractionShortensTheListAndApplies();
  void okWhileAFormJobRunsIsRefused();
  void aWindowGoneWhileItsJobRunsDoesNotWaitForIt();
  void countBoxesRefuseTypedCountsAndStepWithinRange();
  void patternPredictionShowsItsAnimation();
  void proposalLinesSayWhatIsReallyBought();
  void applyingAsksFirstAndPresetsADrawStillToCome();
};

void PredictionDialogsTest::digitPredictionMarksAreKeptAndApplied() {
  Bench b;
  QStringList shownMarks;
  b.drive = [&](PredictionDialog& d) -> int {
    // The draw after the latest stored one is preset.
    if (d.drawNumberText() != "7114") return -1;
    Click(d, "startButton");  // every proposal count 0
    SetSpin(d, "predictCount2", 3);
    Find<QLineEdit>(d, "drawNumberEdit")->setText(QStringLiteral("7113"));
    Click(d, "startButton");
    Find<QLineEdit>(d, "drawNumberEdit")->setText(QStringLiteral("7114"));
    if (!RunToEnd(d)) return -2;
    auto* marks = Find<QTableWidget>(d, "marksList");
    shownMarks = Column(marks, 3);
    if (Column(marks, 1).join(QString()) != QString()) return -3;
    return QDialog::Rejected;  // cancelled: the result is kept all the same
  };
  b.commands.digitPrediction();
  QCOMPARE(b.boxes.texts(),
           QStringList({U(pm::kDecideDigitCount),
                        U(pm::kResultAlreadyOut).replace(QStringLiteral("\r\n"), "\n"),
                        U(pm::kPredictionDone)}));
  QCOMPARE(shownMarks.count(U(pm::kMarkFavourite)), 1);
  QCOMPARE(shownMarks.count(U(pm::kMarkRival)), 2);
  QVERIFY(b.session.lastPrediction().has_value());
  QCOMPARE(b.session.lastPrediction()->size(), size_t{3});
  QVERIFY(b.doc.m_nSelect == plimora::DigitSelection{});  // nothing applied

  // The next opening shows the same marks; OK applies them without a new run.
  QSignalSpy modified(&b.form, &WorkbenchForm::documentModified);
  b.drive = [&](PredictionDialog& d) -> int {
    return Column(Find<QTableWidget>(d, "marksList"), 3) == shownMarks ? QDialog::Accepted : -1;
  };
  b.commands.digitPrediction();
  QCOMPARE(modified.size(), 1);
  const std::vector<int> last = *b.session.lastPrediction();
  int favourite = -1;
  for (int d = 0; d < 10; ++d) {
    const bool proposed = std::find(last.begin(), last.end(), 20 + d) != last.end();
    QCOMPARE(Find<QPushButton>(b.form, qPrintable(QStringLiteral("digit2_%1").arg(d)))->isChecked(),
             proposed);
    QVERIFY(
        !Find<QPushButton>(b.form, qPrintable(QStringLiteral("digit1_%1").arg(d)))->isChecked());
    if (shownMarks[d] == U(pm::kMarkFavourite)) favourite = d;
  }
  QCOMPARE(b.form.axisTexts()[0], QString());
  QCOMPARE(b.form.axisTexts()[1], QString());
  QCOMPARE(b.form.axisTexts()[2], QString::number(favourite));
  QCOMPARE(Find<QLineEdit>(b.form, "drawNumberEdit")->text(), QStringLiteral("7114"));
}

void PredictionDialogsTest::patternPredictionStopsAndApplies() {
  Bench b;
  b.doc.m_nBetType = plimora::BET_BOX;
  b.form.initialUpdate();
  QStringList lines;
  b.drive = [&](PredictionDialog& d) -> int {
    // Stopped while the worker is held: an empty result and no message.
    QSemaphore hold;
    plimora::gui::test::SetJobGate(&d, [&hold] { hold.acquire(); });
    QSignalSpy finished(&d, &PredictionDialog::runFinished);
    Click(d, "startButton");
    if (Find<QPushButton>(d, "okButton")->isEnabled() || !d.running()) return -1;
    Click(d, "stopButton");
    hold.release();
    if (!finished.wait(20000)) return -2;
    if (!Find<QPlainTextEdit>(d, "resultText")->toPlainText().isEmpty()) return -3;
    if (!b.boxes.shown.empty()) return -4;

    plimora::gui::test::ClearJobGate(&d);
    SetSpin(d, "patternCountSpin", 20);
    if (!RunToEnd(d)) return -5;
    lines = Find<QPlainTextEdit>(d, "resultText")->toPlainText().split(QLatin1Char('\n'));
    return QDialog::Accepted;
  };
  b.commands.patternPrediction();
  QCOMPARE(b.boxes.texts(), QStringList({U(pm::kPredictionDone)}));
  QCOMPARE(lines.size(), 20);
  QVERIFY(lines.first().startsWith(QStringLiteral("00001:")));
  QCOMPARE(b.doc.m_patterns.size(), size_t{20});
  QCOMPARE(b.doc.m_nBetType, plimora::BET_BOX);
  QCOMPARE(b.doc.m_nCountBefore, 20);
  for (const auto& p : b.doc.m_patterns) QVERIFY(!(p.hundreds == p.tens && p.tens == p.ones));
  QCOMPARE(Find<QLineEdit>(b.form, "statusEdit")->text(), U(plimora::msg::kStatusGenerated));
  QCOMPARE(Find<QLineEdit>(b.form, "countAfterEdit")->text(), QStringLiteral("20"));
  QVERIFY(Find<QPushButton>(b.form, "judgeButton")->isEnabled());
}

void PredictionDialogsTest::extractionShortensTheListAndApplies() {
  Bench b;
  for (int k = 0; k < 10; ++k) b.doc.m_patterns.push_back({k, (k + 3) % 10, (k + 7) % 10});
  b.doc.RefreshPatternText();
  b.doc.m_strWinNumber = "123";
  b.form.initialUpdate();
  b.drive = [&](PredictionDialog& d) -> int {
    SetSpin(d, "extractCountSpin", 10);  // the list must become shorter
    Click(d, "startButton");
    SetSpin(d, "extractCountSpin", 9);
    if (!RunToEnd(d)) return -1;
    SetSpin(d, "extractCountSpin", 4);  // again, on the nine kept
    if (!RunToEnd(d)) return -2;
    return Find<QPlainTextEdit>(d, "patternText")->toPlainText().count(QLatin1Char('\n')) == 3
               ? QDialog::Accepted
               : -3;
  };
  b.commands.predictionExtraction();
  QCOMPARE(b.boxes.texts(),
           QStringList({U(pm::kInvalidData), U(pm::kExtractionDone), U(pm::kExtractionDone)}));
  QCOMPARE(b.doc.m_patterns.size(), size_t{4});
  QVERIFY(b.doc.m_strWinNumber.empty());
  QCOMPARE(b.form.statusText(), QStringLiteral("4口抽出完了"));
  QCOMPARE(Find<QLineEdit>(b.form, "countAfterEdit")->text(), QStringLiteral("4"));
}

void PredictionDialogsTest::countBoxesRefuseTypedCountsAndStepWithinRange() {
  // A count typed past the arrows' range is kept and refused with the message; nothing runs.
  const struct {
    const char* spin;
    const char* typed;
  } typed[] = {{"predictCount0", "7"}, {"frequentCount1", "3"}, {"rareCount2", "9"}};
  for (const auto& t : typed) {
    Bench b;
    b.drive = [&](PredictionDialog& d) -> int {
      SetSpin(d, "predictCount2", 1);
      auto* spin = Find<QSpinBox>(d, t.spin);
      spin->selectAll();
      QTest::keyClicks(spin, QString::fromLatin1(t.typed));
      if (spin->text() != QString::fromLatin1(t.typed)) return -1;
      Click(d, "startButton");
      if (d.running()) return -2;
      // The arrows stay within the range.
      spin->setValue(0);
      spin->stepBy(100);
      return spin->value() == (QByteArray(t.spin).startsWith("predict") ? 5 : 2) ? QDialog::Rejected
                                                                                 : -3;
    };
    b.commands.digitPrediction();
    QCOMPARE(b.boxes.texts(), QStringList({U(pm::kInvalidData)}));
    QVERIFY(!b.session.lastPrediction().has_value());
  }

  // The extraction's arrows go from 1 to one less than the list, which each extraction shortens;
  // a typed count is still taken and refused by the check.
  Bench b;
  for (int k = 0; k < 10; ++k) b.doc.m_patterns.push_back({k, (k + 3) % 10, (k + 7) % 10});
  b.doc.RefreshPatternText();
  b.form.initialUpdate();
  QList<int> reached;
  b.drive = [&](PredictionDialog& d) -> int {
    auto* spin = Find<QSpinBox>(d, "extractCountSpin");
    spin->stepBy(100);
    reached << spin->value();
    spin->stepBy(-100);
    reached << spin->value();
    SetSpin(d, "extractCountSpin", 4);
    if (!RunToEnd(d)) return -1;
    spin->stepBy(100);
    reached << spin->value();
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("12"));
    Click(d, "startButton");
    return QDialog::Rejected;
  };
  b.commands.predictionExtraction();
  QCOMPARE(reached, QList<int>({9, 1, 3}));
  QCOMPARE(b.boxes.texts(), QStringList({U(pm::kExtractionDone), U(pm::kInvalidData)}));
}

void PredictionDialogsTest::patternPredictionShowsItsAnimation() {
  Bench b;
  QSize shown;
  b.drive = [&](PredictionDialog& d) -> int {
    d.show();
    if (!QTest::qWaitForWindowExposed(&d)) return -1;
    auto* animation = d.findChild<plimora::gui::StatusAnimation*>();
    if (animation == nullptr) return -2;
    shown = animation->size();
    return QDialog::Rejected;
  };
  b.commands.patternPrediction();
  // Beside the progress bar, as high as a line of text and as wide as it is high.
  QVERIFY2(shown.width() >= 12 && shown.width() == shown.height(),
           qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));
}

void PredictionDialogsTest::proposalLinesSayWhatIsReallyBought() {
  auto line = [](PredictionDialog& d) { return Find<QLabel>(d, "proposalSummary")->text(); };
  // 2 × 2 × 3 digits applied become 12 straight bets of the 1000.
  Bench digits;
  QStringList shown;
  digits.drive = [&](PredictionDialog& d) -> int {
    shown << line(d);
    SetSpin(d, "predictCount0", 2);
    SetSpin(d, "predictCount1", 2);
    SetSpin(d, "predictCount2", 3);
    if (!RunToEnd(d)) return -1;
    shown << line(d);
    return QDialog::Rejected;
  };
  digits.commands.digitPrediction();
  QCOMPARE(shown, QStringList({QString(), U("12 口 = 12 組合せ：当選確率 1.2 %（無作為の 12 "
                                            "組合せと同じ）")}));

  // Twenty box patterns hold fewer digit combinations; their chance counts each one's orders.
  Bench boxes;
  boxes.doc.m_nBetType = plimora::BET_BOX;
  boxes.form.initialUpdate();
  QString boxLine;
  boxes.drive = [&](PredictionDialog& d) -> int {
    SetSpin(d, "patternCountSpin", 20);
    if (!RunToEnd(d)) return -1;
    boxLine = line(d);
    return QDialog::Accepted;
  };
  boxes.commands.patternPrediction();
  std::set<std::array<int, 3>> combinations;
  int orders = 0;
  for (const auto& p : boxes.doc.m_patterns) {
    std::array<int, 3> sorted{p.hundreds, p.tens, p.ones};
    std::sort(sorted.begin(), sorted.end());
    if (!combinations.insert(sorted).second) continue;
    orders += sorted[0] == sorted[1] || sorted[1] == sorted[2] ? 3 : 6;
  }
  QCOMPARE(boxes.doc.m_patterns.size(), size_t{20});
  QVERIFY(combinations.size() < 20);
  QVERIFY2(boxLine.startsWith(U("20 口 = %1 組合せ：当選確率 %2 %（")
                                  .arg(combinations.size())
                                  .arg(orders / 10.0, 0, 'f', 1)),
           qPrintable(boxLine));

  // The extraction's line follows the list it would hand back.
  Bench cut;
  for (int k = 0; k < 10; ++k) cut.doc.m_patterns.push_back({k, (k + 3) % 10, (k + 7) % 10});
  cut.doc.RefreshPatternText();
  cut.form.initialUpdate();
  shown.clear();
  cut.drive = [&](PredictionDialog& d) -> int {
    shown << line(d);
    SetSpin(d, "extractCountSpin", 4);
    if (!RunToEnd(d)) return -1;
    shown << line(d);
    return QDialog::Rejected;
  };
  cut.commands.predictionExtraction();
  QCOMPARE(shown, QStringList({U("10 口 = 10 組合せ：当選確率 1.0 %（無作為の 10 組合せと同じ）"),
                               U("4 口 = 4 組合せ：当選確率 0.4 %（無作為の 4 組合せと同じ）")}));
}

void PredictionDialogsTest::okWhileAFormJobRunsIsRefused() {
  QSemaphore hold;  // outlives the form, whose end waits for the held worker
  Bench b;
  plimora::gui::test::ReleaseOnExit release{hold};
  b.form.initialUpdate();
  // A generation held on its worker has emptied the lists it is about to fill; OK in the window
  // must not put the prediction there in the meantime.
  b.drive = [&](PredictionDialog& d) -> int {
    SetSpin(d, "predictCount0", 2);
    if (!RunToEnd(d)) return -1;
    plimora::gui::test::SetJobGate(&b.form, [&hold] { hold.acquire(); });
    for (int position = 0; position < 3; ++position) {
      Find<QPushButton>(b.form, qPrintable(QStringLiteral("digit%1_1").arg(position)))
          ->setChecked(true);
    }
    Click(b.form, "generateButton");
    return b.form.isBusy() ? QDialog::Accepted : -2;
  };
  b.commands.digitPrediction();
  QCOMPARE(
      b.boxes.texts().last(),
      U("処理中のため、予想結果をフォームに反映できませんでした。\n"
        "処理が終わってから（パターン作成は「中止」で止めてから）、もう一度操作してください。"));
  QCOMPARE(Find<QLineEdit>(b.form, "drawNumberEdit")->text(), QString());

  // Once the job has ended, OK applies as usual.
  hold.release(1000);
  QTRY_VERIFY(!b.form.isBusy());
  plimora::gui::test::ClearJobGate(&b.form);
  b.drive = [](PredictionDialog&) { return int(QDialog::Accepted); };
  b.commands.digitPrediction();
  QCOMPARE(Find<QLineEdit>(b.form, "drawNumberEdit")->text(), QStringLiteral("7114"));
}

void PredictionDialogsTest::aWindowGoneWhileItsJobRunsDoesNotWaitForIt() {
  // The user cannot close a window while its job runs, but the window may still be destroyed
  // (the main window closing): it neither waits for the job nor hears from it again.
  const struct {
    const char* what;
    void (PredictionCommands::*command)();
  } cases[] = {{"digits", &PredictionCommands::digitPrediction},
               {"patterns", &PredictionCommands::patternPrediction}};
  for (const auto& c : cases) {
    Bench b;
    auto held = std::make_shared<plimora::gui::test::HeldJob>();
    b.drive = [&](PredictionDialog& d) -> int {
      // The number prediction proposes nothing until a count is set.
      if (auto* count = d.findChild<QSpinBox*>(QStringLiteral("predictCount0"))) count->setValue(2);
      plimora::gui::test::SetJobGate(&d, [held] { held->hold(); });
      Click(d, "startButton");
      return d.running() ? int(QDialog::Rejected) : -1;
    };
    (b.commands.*c.command)();
    QVERIFY2(!held->ended, c.what);
    held->release.release();
    QVERIFY(plimora::gui::JobRunner::pool().waitForDone(30000));
    QVERIFY2(held->ended, c.what);
    QCoreApplication::processEvents();
    QVERIFY2(b.boxes.shown.empty(), c.what);
  }
}

void PredictionDialogsTest::applyingAsksFirstAndPresetsADrawStillToCome() {
  Bench b;
  b.doc.m_nBetType = plimora::BET_BOX;
  b.doc.m_patterns = {{1, 2, 3}, {4, 5, 6}};
  b.form.initialUpdate();
  // A draw already in the database is not offered; a draw still to come is kept.
  QStringList preset;
  b.drive = [&](PredictionDialog& d) {
    preset << QString::fromStdString(d.drawNumberText());
    SetSpin(d, "patternCountSpin", 5);
    return RunToEnd(d) ? int(QDialog::Accepted) : -1;
  };
  int asked = 0;
  bool answer = false;
  b.commands.setConfirmReplace([&] {
    ++asked;
    return answer;
  });
  for (const char* typed : {"7000", "7200"}) {
    Find<QLineEdit>(b.form, "drawNumberEdit")->setText(QString::fromLatin1(typed));
    b.commands.patternPrediction();
  }
  QCOMPARE(preset, (QStringList{"7114", "7200"}));
  // Asked each time, and refused: the list stays as it was.
  QCOMPARE(asked, 2);
  QCOMPARE(b.doc.m_patterns, (plimora::PatternList3{{1, 2, 3}, {4, 5, 6}}));
  answer = true;
  b.commands.patternPrediction();
  QCOMPARE(asked, 3);
  QCOMPARE(b.doc.m_patterns.size(), size_t{5});
}

QTEST_MAIN(PredictionDialogsTest)
#include "prediction_dialogs_test.moc"
