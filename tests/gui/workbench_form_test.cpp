// The workbench form driven through its real widgets: generation with stop, random digits,
// extraction (plain and by axis digits), deletion, judgement with money, the refusals, the bet
// switch to mini and back, the form reset, the context menu and the result download from a
// loopback server followed by the judgement.

#include "gui/common/job_gate.h"
#include "gui/workbench/workbench_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "core/common/cp932.h"
#include "core/common/messages.h"
#include "core/database/messages.h"
#include "core/workbench/document.h"
#include "core/workbench/messages.h"
#include "gui/common/app_settings.h"
#include "gui/common/common_texts.h"
#include "gui/common/dialog_units.h"
#include "gui/common/job_runner.h"
#include "gui/workbench/axis_digits_dialog.h"
#include "gui/workbench/status_animation.h"
#include "helpers/held_job.h"
#include "helpers/recording_message_boxes.h"
#include "helpers/release_on_exit.h"
#include "helpers/result_server.h"

using plimora::gui::AppSettings;
using plimora::gui::AxisDigitsDialog;
using plimora::gui::WorkbenchForm;
using plimora::gui::test::RecordingMessageBoxes;
using plimora::gui::test::ResultServer;
namespace msg = plimora::msg;

namespace {

// Texts in this test and in the message headers are UTF-8 bytes. They become QStrings here, since
// widget texts are compared as QStrings.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// One form on its own document, boxes and settings file.
struct Bench {
  // The order of these members matters. The settings path comes from dir and the form works on
  // doc, boxes and settings, so those are built before the form and destroyed after it.
  QTemporaryDir dir;
  plimora::Document doc;
  RecordingMessageBoxes boxes;
  AppSettings settings{dir.filePath(QStringLiteral("plimorasys.ini"))};
  WorkbenchForm form{doc, boxes, settings};

  // A fixed seed makes the random ticks and the extractions repeat from run to run.
  Bench() { form.setRandomSeed(20040120); }

  // Looks a widget up by object name and type together, so a right name with the wrong type also
  // counts as missing. qFatal ends the process at once, which names the misspelt widget instead of
  // crashing later on a null pointer.
  template <typename T>
  T* find(const QString& name) {
    T* widget = form.findChild<T*>(name);
    if (!widget) qFatal("no widget %s", qPrintable(name));
    return widget;
  }
  // Going through QAbstractButton lets one helper press push buttons, radios and check boxes
  // alike. Qt ignores click() on a disabled button, so a test has to bring the form into a state
  // where the button is enabled first.
  void click(const char* name) { find<QAbstractButton>(QString::fromLatin1(name))->click(); }
  // Position 0 is the hundreds digit, 1 the tens and 2 the units. The 5 of the tens is therefore
  // "digit1_5".
  QPushButton* digit(int position, int d) {
    return find<QPushButton>(QStringLiteral("digit%1_%2").arg(position).arg(d));
  }
  // Adds ticks and leaves those already set alone. A test that wants other digits has to untick
  // the old ones itself.
  void tick(int position, std::initializer_list<int> digits) {
    for (int d : digits) digit(position, d)->setChecked(true);
  }
  // Ten digits in three positions give 10 x 10 x 10 = 1000 patterns before anything is excluded.
  void tickAll() {
    for (int position = 0; position < 3; ++position) tick(position, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  }
  QString text(const char* name) { return find<QLineEdit>(QString::fromLatin1(name))->text(); }
  // Sends one key at a time, so the form's checks run on each keystroke as they do for a user. The
  // keys go in at the cursor and do not replace what is there, so a filled field has to be cleared
  // first.
  void type(const char* name, const QString& keys) {
    QTest::keyClicks(find<QLineEdit>(QString::fromLatin1(name)), keys);
  }
  QStringList lines() {
    const QString all = find<QPlainTextEdit>(QStringLiteral("patternText"))->toPlainText();
    // Splitting an empty string would give a list with one empty line, and a count of 1 for an
    // empty display. The empty text is therefore answered with an empty list.
    return all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
  }
  // Runs the event loop while it waits, which is what lets the end of a job reach the form. It
  // gives up with false after 20 seconds and returns true at once when no job is running.
  bool waitIdle() {
    return QTest::qWaitFor([this] { return !form.isBusy(); }, 20000);
  }
  bool enabled(const char* name) { return find<QWidget>(QString::fromLatin1(name))->isEnabled(); }
  // Generates with the current ticks and options and waits for the end.
  bool generate() {
    // The result says that the form came to rest, not that a list was made: a refused press is
    // idle as well. Tests therefore check the counts or the lines afterwards.
    click("generateButton");
    return waitIdle();
  }
  // Puts a list in place without running a generation. The three-digit bets use the first list and
  // the mini bet the second, so a mini document is set up with an empty first list.
  void setList(int bet, plimora::PatternList3 patterns, plimora::PatternList2 mini = {}) {
    doc.m_nBetType = bet;
    doc.m_patterns = std::move(patterns);
    doc.m_miniPatterns = std::move(mini);
    // The document was changed directly, so the form has to load it again. Until this call its
    // display, counts and enabled buttons still belong to the old list.
    form.initialUpdate();
  }
};

// The bracketed digits of a pattern line ("00001:   [ 123 ]" → "123").
QString Key(const QString& line) {
  // For "00001:   [ 123 ]" the part after the bracket is " 123 ]", then " 123 " and finally "123".
  // Leaving the number out lets a pattern be recognised after the list has been renumbered.
  const int open = line.indexOf(QLatin1Char('['));
  return line.mid(open + 1).remove(QLatin1Char(']')).trimmed();
}

// The commands that must be disabled together while a job runs. The stop button is left out
// because it goes the other way.
const char* const kSixButtons[] = {"generateButton", "resetButton",       "judgeButton",
                                   "extractButton",  "axisExtractButton", "deleteButton"};

// Answers the axis dialog once it is open.
void AnswerAxisDialog(std::function<void(AxisDigitsDialog*)> answer) {
  // The press that opens the dialog does not return until the dialog is closed, so the answer has
  // to be queued before that press. The zero timer fires inside the dialog's own event loop. If
  // another window or none is modal at that moment, the cast gives null and the function queues
  // itself again.
  QTimer::singleShot(0, [answer] {
    if (auto* dialog = qobject_cast<AxisDigitsDialog*>(QApplication::activeModalWidget())) {
      answer(dialog);
    } else {
      AnswerAxisDialog(answer);
    }
  });
}

// A monthly page holding one draw with its winning number and five prizes.
std::string drawPage(const std::string& draw, const std::string& winning) {
  // The bytes are converted to CP932, the encoding the page is served in. The five prizes stand in
  // the order of the form's prize fields 0 to 4. The last one is a text and not an amount, so the
  // reading of a prize that was not paid out is covered too.
  return plimora::Utf8ToCp932("<html><body>\n<table>\n<tr><td><B>第" + draw +
                              "回</b></td></tr>\n<tr><td>H16.1.20</td></tr>\n<tr><td><b>" +
                              winning +
                              "</b></td></tr>\n<tr><td>ストレート</td></tr>\n"
                              "<tr><td>90,000円</td></tr>\n<tr><td>10,000円</td></tr>\n"
                              "<tr><td>50,000円</td></tr>\n<tr><td>5,000円</td></tr>\n"
                              "<tr><td>該当なし</td></tr>\n</table></body></html>\n");
}

}  // namespace

// Qt Test calls the private slots one after another. Each test builds its own form and document,
// so no list, setting or message carries over. The job pool is the exception: it is shared by the
// whole process.
class WorkbenchFormTest : public QObject {
  Q_OBJECT

 private slots:
  void startsEmptyWithJudgeDisabled();
  void betRadiosEnableTheirOptions();
  void generatesBoxWithKReductionOverAllDigits();
  void stopEndsTheRunWithAnEmptyList();
  void aFormGoneWhileItsJobRunsDoesNotWaitForIt();
  void randomButtonsTickExactlyTheCount();
  void extractsAndDeletes();
  void axisExtractionPrefersTheAxisDigits();
  void judgesWithPrizes();
  void prizeAndWinningEditsRefuseBadTexts();
  void refusalsShowTheirMessages();
  void countEditsTakeTypedNumbersPastTheArrowRange();
  void miniShowsPairsAndBackShowsTheList();
  void betSwitchKeepsTheTypedJudgement();
  void formResetClearsTheWorkbench();
  void addModeContinuesFromTheLoadedDocument();
  void contextMenuFollowsSelectionAndPointer();
  void judgeDownloadsFirstWhenOnlyTheDrawIsKnown();
  void failedDownloadKeepsTheLastPrizes();
  void stopEndsASlowDownload();
  void destroyingTheFormDropsARunningResult();
  void focusStaysOnTheCommandAndTabSkipsReadOnlyFields();
  void disabledHundredsStillShowTheirTicks();
  void textsStayClearOfFramesAndNeighbours();
};

// Checks the state the constructor alone leaves, before a document has been loaded. With no list
// there is nothing to judge, so the judge button has to start disabled while generation is open.
void WorkbenchFormTest::startsEmptyWithJudgeDisabled() {
  Bench b;
  QCOMPARE(b.text("statusEdit"), U(msg::kStatusSelectDigits));
  QVERIFY(b.find<QRadioButton>("betStraightRadio")->isChecked());
  QVERIFY(b.find<QRadioButton>("showPatternsRadio")->isChecked());
  QVERIFY(!b.enabled("judgeButton"));
  QVERIFY(b.enabled("generateButton"));
  QCOMPARE(b.find<QSpinBox>("wantedSpin")->value(), 1);
  QCOMPARE(b.find<QSpinBox>("deleteNumberSpin")->value(), 1);
  // The form starts on the straight bet, which offers the exclude-all option but not the K
  // reduction of the box bet.
  QVERIFY(!b.enabled("kReduceBoxCheck"));
  QVERIFY(b.enabled("excludeAllCheck"));
}

void WorkbenchFormTest::betRadiosEnableTheirOptions() {
  // K box, K set, exclude all, hundreds digits and their random button, per bet.
  const struct {
    // The radio's name also serves as the label of a failed check, which tells which bet went
    // wrong.
    const char* radio;
    std::array<bool, 5> enabled;
  } cases[] = {
      {"betStraightRadio", {false, false, true, true, true}},
      {"betBoxRadio", {true, false, false, true, true}},
      {"betSetRadio", {false, true, false, true, true}},
      {"betMiniRadio", {false, false, false, false, false}},
  };
  // One form goes through the four bets in turn. This shows that a switch also takes back what the
  // bet before it had enabled, for example the box reduction when the set bet follows.
  Bench b;
  for (const auto& c : cases) {
    b.click(c.radio);
    const std::array<bool, 5> enabled = {b.enabled("kReduceBoxCheck"), b.enabled("kReduceSetCheck"),
                                         b.enabled("excludeAllCheck"), b.digit(0, 5)->isEnabled(),
                                         b.enabled("randomButton0")};
    QVERIFY2(enabled == c.enabled, c.radio);
    // Excluding doubles and the tens digits apply to each of the four bets, mini included, so they
    // must survive each switch.
    QVERIFY2(b.enabled("excludeDoubleCheck") && b.digit(1, 5)->isEnabled(), c.radio);
  }
}

void WorkbenchFormTest::generatesBoxWithKReductionOverAllDigits() {
  Bench b;
  QSignalSpy modified(&b.form, &WorkbenchForm::documentModified);
  b.tickAll();
  b.click("betBoxRadio");
  QVERIFY(b.enabled("kReduceBoxCheck"));
  QVERIFY(!b.enabled("excludeAllCheck"));
  // The reduction is disabled under the straight bet, so the box radio has to be pressed first. In
  // the other order this press would do nothing.
  b.click("kReduceBoxCheck");
  QVERIFY(b.generate());

  // Of the 1000 patterns the 10 triples such as 777 fall to the forced exclusion, which leaves
  // 990. The reduction then keeps one pattern per set of digits: 720 with three different digits /
  // 6 orders = 120, and 270 with a pair / 3 orders = 90, together 210.
  QCOMPARE(b.text("countBeforeEdit"), QStringLiteral("990"));
  QCOMPARE(b.text("countAfterEdit"), QStringLiteral("210"));
  const QStringList lines = b.lines();
  QCOMPARE(lines.size(), 210);
  // The list is numbered from 1 with five places, so the last number equals the count after
  // reduction.
  QVERIFY(lines.first().startsWith(QStringLiteral("00001:   [ ")));
  QVERIFY(lines.last().startsWith(QStringLiteral("00210:   [ ")));
  QCOMPARE(b.text("statusEdit"), U(msg::kStatusGenerated));
  // Exclude all is forced on for box and the check box shows it.
  QVERIFY(b.find<QCheckBox>("excludeAllCheck")->isChecked());
  QCOMPARE(b.doc.m_patterns.size(), size_t{210});
  QVERIFY(b.enabled("judgeButton"));
  QVERIFY(!modified.isEmpty());
  // Frame 0 is the resting picture. Another value here would mean that the animation did not go
  // back when the job ended.
  QCOMPARE(b.find<plimora::gui::StatusAnimation>("statusAnimation")->frame(), 0);
}

void WorkbenchFormTest::stopEndsTheRunWithAnEmptyList() {
  Bench b;
  b.tickAll();
  b.click("betBoxRadio");
  b.click("kReduceBoxCheck");
  QVERIFY(b.generate());  // a previous list, which the stopped run must not bring back
  QSemaphore hold;
  // The gate holds the job until the semaphore is released, so the busy state can be examined for
  // as long as the checks take. It is set after the first generation, which would otherwise hang
  // on it.
  plimora::gui::test::SetJobGate(&b.form, [&hold] { hold.acquire(); });
  QSignalSpy busy(&b.form, &WorkbenchForm::busyChanged);

  b.click("generateButton");
  QVERIFY(b.form.isBusy());
  // The start of a job is announced exactly once. The last announcement, checked at the end of the
  // test, must carry false.
  QCOMPARE(busy.size(), 1);
  QCOMPARE(b.text("statusEdit"), U(msg::kStatusGenerating));
  for (const char* name : kSixButtons) QVERIFY2(!b.enabled(name), name);
  QVERIFY(!b.enabled("betMiniRadio"));
  QVERIFY(b.enabled("stopButton"));
  // The animation moves on while the job runs.
  auto* animation = b.find<plimora::gui::StatusAnimation>("statusAnimation");
  // The animation needs a running event loop to move on, and this macro provides one while it
  // repeats the comparison.
  QTRY_COMPARE(animation->frame(), 1);

  // The stop is asked for while the job is still held, and only then is the job let go. The other
  // way round the job could finish its whole list before the stop reached it, and the outcome
  // would depend on timing.
  b.click("stopButton");
  hold.release();
  QVERIFY(b.waitIdle());

  // A stopped run ends with the same status as a finished one. Its empty list replaces the 210
  // patterns of the first run, in the display as well as in the document.
  QCOMPARE(b.text("statusEdit"), U(msg::kStatusGenerated));
  QVERIFY(b.lines().isEmpty());
  QCOMPARE(b.text("countAfterEdit"), QStringLiteral("0"));
  QVERIFY(b.doc.m_patterns.empty());
  // The judge button is missing from these names because the stopped run leaves no list to judge.
  for (const char* name :
       {"generateButton", "resetButton", "extractButton", "axisExtractButton", "deleteButton"}) {
    QVERIFY2(b.enabled(name), name);
  }
  QCOMPARE(animation->frame(), 0);
  QVERIFY(b.enabled("betMiniRadio"));
  QCOMPARE(busy.last().at(0).toBool(), false);
}

void WorkbenchFormTest::randomButtonsTickExactlyTheCount() {
  struct Case {
    std::vector<int> ticked;
    int count;
  };
  // The cases grow from nothing, grow from two ticks to three, clear all ten, and shrink from
  // three ticks to one. Together they cover adding, removing and the count of zero.
  const Case cases[] = {{{}, 4}, {{2, 7}, 3}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0}, {{1, 5, 8}, 1}};
  for (const Case& c : cases) {
    Bench b;
    for (int d : c.ticked) b.digit(1, d)->setChecked(true);
    b.find<QSpinBox>("randomCount1")->setValue(c.count);
    b.click("randomButton1");
    int ticked = 0;
    for (int d = 0; d < 10; ++d) ticked += b.digit(1, d)->isChecked() ? 1 : 0;
    QCOMPARE(ticked, c.count);
    if (c.count > static_cast<int>(c.ticked.size())) {
      for (int d : c.ticked) QVERIFY(b.digit(1, d)->isChecked());  // growing keeps the old ticks
    }
    // The button belongs to the tens, so the hundreds and the units must stay without ticks.
    for (int d = 0; d < 10; ++d) {
      QVERIFY(!b.digit(0, d)->isChecked() && !b.digit(2, d)->isChecked());
    }
    // A second press finds the count met: nothing changes, and the status line says why.
    b.click("randomButton1");
    // The full text is asked from the form, because the status box shortens a text that is too
    // long for it.
    QCOMPARE(
        b.form.statusText(),
        QString::fromUtf8(
            "十の位はすでに %1 個選ばれています。選び直すときは、数字を外してから押してください。")
            .arg(c.count));
  }
}

// The ticks give 1 x 2 x 3 = 6 patterns, from 124 to 136. That is small enough to follow one list
// through extraction and deletion.
void WorkbenchFormTest::extractsAndDeletes() {
  Bench b;
  b.tick(0, {1});
  b.tick(1, {2, 3});
  b.tick(2, {4, 5, 6});
  QVERIFY(b.generate());
  const QStringList full = b.lines();
  QCOMPARE(full.size(), 6);

  b.find<QSpinBox>("wantedSpin")->setValue(4);
  b.click("extractButton");
  // Read right after the press, before the event loop has run. The end of the job cannot have
  // replaced the running status yet.
  QCOMPARE(b.text("statusEdit"), QStringLiteral("4口抽出中"));
  QVERIFY(b.waitIdle());
  QCOMPARE(b.text("statusEdit"), QStringLiteral("4口抽出完了"));
  QCOMPARE(b.text("countAfterEdit"), QStringLiteral("4"));
  // An extraction shortens the list, but the count before reduction still tells how many patterns
  // the generation made.
  QCOMPARE(b.text("countBeforeEdit"), QStringLiteral("6"));
  const QStringList extracted = b.lines();
  QCOMPARE(extracted.size(), 4);
  // The extracted lines are numbered anew, so whole lines could differ for the same pattern. The
  // digits alone are compared.
  QStringList fullKeys;
  for (const QString& line : full) fullKeys << Key(line);
  for (const QString& line : extracted) QVERIFY(fullKeys.contains(Key(line)));

  // The delete number still has its starting value 1. Deletion is done within the press, so
  // nothing has to be waited for.
  b.click("deleteButton");  // number 1
  QCOMPARE(b.text("statusEdit"), QStringLiteral("1番を削除しました"));
  const QStringList after = b.lines();
  QCOMPARE(after.size(), 3);
  // What was second is now first and carries number 1: the patterns behind the deleted one move up
  // and the numbers stay without a gap.
  QCOMPARE(Key(after[0]), Key(extracted[1]));
  QVERIFY(after[0].startsWith(QStringLiteral("00001:")));
  QCOMPARE(b.text("countAfterEdit"), QStringLiteral("3"));
}

void WorkbenchFormTest::axisExtractionPrefersTheAxisDigits() {
  Bench b;
  b.tickAll();
  QVERIFY(b.generate());
  // These texts are what the dialog has to offer when it opens. The third opening below checks
  // them.
  b.form.setAxisTexts({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});

  // Cancel starts nothing.
  AnswerAxisDialog([](AxisDigitsDialog* dialog) { dialog->reject(); });
  b.click("axisExtractButton");
  // The press returned only after the dialog had been closed, so a job started by mistake would
  // already show here.
  QVERIFY(!b.form.isBusy());
  QCOMPARE(b.lines().size(), 1000);

  // An emptied position is refused.
  AnswerAxisDialog([](AxisDigitsDialog* dialog) {
    dialog->findChild<QLineEdit*>(QStringLiteral("axisTensEdit"))->clear();
    dialog->accept();
  });
  b.click("axisExtractButton");
  QCOMPARE(b.boxes.last(), U(msg::kSpecifyAxis));
  QCOMPARE(b.lines().size(), 1000);

  QStringList prefilled;
  AnswerAxisDialog([&prefilled](AxisDigitsDialog* dialog) {
    for (const QString& t : dialog->texts()) prefilled << t;
    dialog->findChild<QPushButton*>(QStringLiteral("axisStartButton"))->click();
  });
  b.click("axisExtractButton");
  QVERIFY(b.waitIdle());
  // Neither the cancelled dialog nor the one refused for its emptied field may change the stored
  // axis digits, so the third dialog still opens with 1, 2 and 3.
  QCOMPARE(prefilled, (QStringList{"1", "2", "3"}));
  const QStringList lines = b.lines();
  QCOMPARE(lines.size(), 1);
  const QString key = Key(lines[0]);
  // Counts the positions that agree with the axis 1-2-3: 123 scores 3, 129 scores 2 and 145 scores
  // 1. One pattern is wanted and the full list holds plenty with two or more matches, so a score
  // below 2 would mean that the axis was not preferred.
  const int score = (key[0] == '1') + (key[1] == '2') + (key[2] == '3');
  QVERIFY2(score >= 2, qPrintable(key));
  QCOMPARE(b.text("statusEdit"), QStringLiteral("1口抽出完了"));
}

void WorkbenchFormTest::judgesWithPrizes() {
  Bench b;
  b.setList(plimora::BET_BOX, {{1, 2, 3}, {1, 3, 2}, {4, 5, 6}});
  QVERIFY(b.enabled("judgeButton"));
  QSignalSpy modified(&b.form, &WorkbenchForm::documentModified);
  b.type("prizeEdit1", QStringLiteral("10,000"));
  b.type("winningNumberEdit", QStringLiteral("321"));
  b.click("judgeButton");
  QVERIFY(b.waitIdle());

  // 321 has the same digits as 123 and 132, so two patterns hit by the box rule, and 456 does not.
  // The amount is 2 x 10,000 = 20,000.
  QCOMPARE(b.text("hitCountEdit1"), QStringLiteral("2"));
  QCOMPARE(b.text("hitCountEdit0"), QStringLiteral("0"));
  QCOMPARE(b.text("amountEdit1"), QStringLiteral("20,000"));
  QCOMPARE(b.text("totalEdit"), QStringLiteral("20,000"));
  QCOMPARE(b.text("statusEdit"), U(msg::kStatusJudged));
  // A judgement turns the display to the result by itself.
  QVERIFY(b.find<QRadioButton>("showResultRadio")->isChecked());
  const QStringList result = b.lines();
  const int boxHeader = result.indexOf(QStringLiteral("<ボックス>"));
  QVERIFY(boxHeader >= 0);
  // The hits are listed under the heading of their kind and keep the numbers they have in the
  // pattern list.
  QCOMPARE(result.mid(boxHeader + 1, 2), (QStringList{"00001:   [ 123 ]", "00002:   [ 132 ]"}));
  // The result has a section for each of the five prize kinds, and the four without a hit say so.
  QCOMPARE(result.count(QStringLiteral("なし")), 4);
  // One entry per pattern, in list order: 0 for no hit, otherwise the prize kind plus one. A box
  // hit is kind 1 and is stored as 2.
  QCOMPARE(b.doc.m_hitList, (std::vector<int32_t>{2, 2, 0}));
  QVERIFY(!modified.isEmpty());

  // The display radios switch between the list and the result.
  b.click("showPatternsRadio");
  QCOMPARE(b.lines().size(), 3);
  b.click("showResultRadio");
  QCOMPARE(b.lines(), result);

  // A prize typed after the judgement recalculates at once: "1,5" is 15.
  b.find<QLineEdit>("prizeEdit1")->clear();
  b.type("prizeEdit1", QStringLiteral("1,5"));
  QCOMPARE(b.text("amountEdit1"), QStringLiteral("30"));
  QCOMPARE(b.text("totalEdit"), QStringLiteral("30"));

  // The judgement reset clears the area but keeps the draw number.
  b.type("drawNumberEdit", QStringLiteral("1747"));
  b.click("judgeResetButton");
  QCOMPARE(b.text("winningNumberEdit"), QString());
  QCOMPARE(b.text("prizeEdit1"), QString());
  QCOMPARE(b.text("hitCountEdit1"), QStringLiteral("0"));
  QCOMPARE(b.text("totalEdit"), QStringLiteral("0"));
  QCOMPARE(b.text("drawNumberEdit"), QStringLiteral("1747"));
  // The result was the display chosen last, so empty lines here show that the old result is gone.
  QVERIFY(b.lines().isEmpty());
  QVERIFY(b.doc.m_hitList.empty());
  QVERIFY(b.boxes.shown.empty());
}

// Bad input is caught while it is typed. The message appears once and the whole field is emptied,
// so a wrong text does not reach the document.
void WorkbenchFormTest::prizeAndWinningEditsRefuseBadTexts() {
  Bench b;
  b.setList(plimora::BET_STRAIGHT, {{1, 2, 3}});
  b.type("prizeEdit0", QStringLiteral("a"));
  QCOMPARE(b.boxes.texts(), QStringList{U(msg::kInvalidNumber)});
  QCOMPARE(b.text("prizeEdit0"), QString());
  // The mini prize is limited to 4,000,000 yen.
  b.type("prizeEdit4", QStringLiteral("4000001"));
  // The messages add up because the recorder has not been cleared: one for the letter and one for
  // the amount over the limit.
  QCOMPARE(b.boxes.texts().size(), 2);
  QCOMPARE(b.text("prizeEdit4"), QString());
  // The limit itself is still accepted. The document takes the typed text as it stands, without
  // waiting for a judgement.
  b.type("prizeEdit4", QStringLiteral("4000000"));
  QCOMPARE(b.text("prizeEdit4"), QStringLiteral("4000000"));
  QCOMPARE(b.doc.m_strPrize[4], std::string("4000000"));

  // Emptied so that the next comparison sees the message of the winning number alone.
  b.boxes.clear();
  // Three digits are the most the field takes. The fourth key brings the message and clears the
  // field and the document's number together.
  b.type("winningNumberEdit", QStringLiteral("1234"));
  QCOMPARE(b.boxes.texts(), QStringList{U(msg::kDigitsNotEntered)});
  QCOMPARE(b.text("winningNumberEdit"), QString());
  QVERIFY(b.doc.m_strWinNumber.empty());
  // A number that is too short is accepted while typing, since it may be on its way to three
  // digits. It is refused when the judge button is pressed.
  b.type("winningNumberEdit", QStringLiteral("12"));
  QCOMPARE(b.doc.m_strWinNumber, std::string("12"));
}

void WorkbenchFormTest::countEditsTakeTypedNumbersPastTheArrowRange() {
  // 1200 patterns (000-999, then 000-199): numbers past 1000 exist and must be reachable.
  plimora::PatternList3 list;
  // The digits of i modulo 1000 become the pattern. For i = 1150 this is 150: hundreds 1, tens 5,
  // units 0.
  for (int i = 0; i < 1200; ++i) list.push_back({(i % 1000) / 100, (i % 100) / 10, i % 10});
  const struct {
    const char* spin;
    const char* typed;
    // The values must come through exactly as typed and not be pulled into the arrow range. Zero
    // and the largest 32-bit integer are accepted as input too; whether a number fits the list is
    // decided at the press.
    int value;
  } typed[] = {{"deleteNumberSpin", "1500", 1500},
               {"wantedSpin", "1100", 1100},
               {"deleteNumberSpin", "0", 0},
               {"wantedSpin", "2147483647", 2147483647}};
  for (const auto& t : typed) {
    Bench b;
    auto* spin = b.find<QSpinBox>(QString::fromLatin1(t.spin));
    // The box already shows a number. Selecting it first makes the keys replace it instead of
    // adding to it.
    spin->selectAll();
    QTest::keyClicks(spin, QString::fromLatin1(t.typed));
    QVERIFY2(spin->value() == t.value, t.typed);
    QCOMPARE(spin->text(), QString::fromLatin1(t.typed));
  }

  Bench b;
  b.setList(plimora::BET_STRAIGHT, list);
  auto* number = b.find<QSpinBox>("deleteNumberSpin");
  number->selectAll();
  QTest::keyClicks(number, QStringLiteral("1150"));
  b.click("deleteButton");
  QVERIFY(b.boxes.shown.empty());
  QCOMPARE(b.doc.m_patterns.size(), size_t{1199});
  // Lines count from 1, so index 1149 is number 1150. That place held 149, and after the deletion
  // it holds 150, the pattern that was number 1151.
  QCOMPARE(b.lines().value(1149), QStringLiteral("01150:   [ 150 ]"));  // 1151 moved up

  // 1500 could be typed, but the list now has 1199 entries, so the press is refused and nothing is
  // deleted.
  number->selectAll();
  QTest::keyClicks(number, QStringLiteral("1500"));
  b.click("deleteButton");
  QCOMPARE(b.boxes.texts(), QStringList{U(msg::kInvalidNumber)});

  auto* wanted = b.find<QSpinBox>("wantedSpin");
  wanted->selectAll();
  // 1100 is above the arrow range and below the 1199 patterns in the list, so the extraction has
  // to run with the typed number.
  QTest::keyClicks(wanted, QStringLiteral("1100"));
  b.click("extractButton");
  QVERIFY(b.waitIdle());
  QCOMPARE(b.doc.m_patterns.size(), size_t{1100});

  // The arrows stay within 1-1000.
  wanted->setValue(1000);
  wanted->stepUp();
  QCOMPARE(wanted->value(), 1000);
  wanted->setValue(1);
  wanted->stepDown();
  QCOMPARE(wanted->value(), 1);
}

void WorkbenchFormTest::refusalsShowTheirMessages() {
  // Each case names itself for the failure output, brings the form to the point of refusal and
  // tells which message has to appear.
  struct Case {
    const char* what;
    std::function<void(Bench&)> act;
    QString message;
  };
  // One pattern is the smallest list, so the limits of extraction and deletion are reached with
  // the values 1 and 2.
  const auto straightList = [](Bench& b) { b.setList(plimora::BET_STRAIGHT, {{1, 2, 3}}); };
  const Case cases[] = {
      {"generate without tens digits",
       [](Bench& b) {
         b.tick(0, {1});
         b.tick(2, {3});
         b.click("generateButton");
       },
       U(msg::kDigitsNotSelected)},
      {"extract without a list", [](Bench& b) { b.click("extractButton"); },
       U(msg::kCreatePatterns)},
      {"delete without a list", [](Bench& b) { b.click("deleteButton"); }, U(msg::kCreatePatterns)},
      {"extract as many as there are",
       [straightList](Bench& b) {
         // The wanted count starts at 1 and the list has one pattern. An extraction needs fewer
         // units than the list holds, so an equal number is refused.
         straightList(b);
         b.click("extractButton");
       },
       U(msg::kFewerUnits)},
      {"delete past the end",
       [straightList](Bench& b) {
         straightList(b);
         // Number 2 is the first one past the end of a list with one pattern.
         b.find<QSpinBox>("deleteNumberSpin")->setValue(2);
         b.click("deleteButton");
       },
       U(msg::kInvalidNumber)},
      {"judge a two-digit winning number",
       [straightList](Bench& b) {
         straightList(b);
         b.type("winningNumberEdit", QStringLiteral("12"));
         b.click("judgeButton");
       },
       U(msg::kDigitsNotEntered)},
      {"axis extraction under mini",
       [](Bench& b) {
         // No answer is queued for the axis dialog here. The refusal therefore has to come before
         // the dialog would open, because an open dialog would wait for an answer.
         b.setList(plimora::BET_MINI, {}, {{1, 2}, {3, 4}});
         b.click("axisExtractButton");
       },
       U(msg::kAxisNotForMini)},
      {"axis digit not used for the list",
       [](Bench& b) {
         // The list is built from the hundreds 1 and 2, the tens 2 and 3 and the units 3 and 4.
         // The axis 7-2-3 set below fits in the tens and the units but has no 7 to find in the
         // hundreds.
         b.tick(0, {1, 2});
         b.tick(1, {2, 3});
         b.tick(2, {3, 4});
         QVERIFY(b.generate());
         b.form.setAxisTexts({QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("3")});
         AnswerAxisDialog([](AxisDigitsDialog* dialog) { dialog->accept(); });
         b.click("axisExtractButton");
       },
       U(msg::kAxisNotUsed)},
      {"download without a draw number", [](Bench& b) { b.form.downloadResult(); },
       U(msg::kEnterDrawNumber)},
      {"download of draw 0",
       [](Bench& b) {
         b.type("drawNumberEdit", QStringLiteral("0"));
         b.form.downloadResult();
       },
       U(msg::kInvalidValue)},
      {"download without a results host",
       [](Bench& b) {
         // The settings file is in a fresh temporary directory, so no results host is set unless a
         // case sets one.
         b.type("drawNumberEdit", QStringLiteral("1747"));
         b.form.downloadResult();
       },
       U(plimora::gui::text::common::kNoResultsHost)},
      {"judge with a draw and no results host",
       [straightList](Bench& b) {
         // With a draw number and no winning number the judge button turns to the download first,
         // and so meets the same refusal as the download itself.
         straightList(b);
         b.type("drawNumberEdit", QStringLiteral("1747"));
         b.click("judgeButton");
       },
       U(plimora::gui::text::common::kNoResultsHost)},
      {"download with an unusable results host",
       [](Bench& b) {
         // The setting takes the text as given. It is refused when a download wants to use it, and
         // the message quotes the text so that the user can find it.
         b.settings.setResultsHost("http://results.example.jp/");
         b.type("drawNumberEdit", QStringLiteral("1747"));
         b.form.downloadResult();
       },
       U("結果サーバーの設定「http://results.example.jp/」は正しくないため、ダウンロードできませ"
         "ん。ポート番号は 1～65535 の数字で書いてください。\n「設定」メニューの「ダウンロード設"
         "定」で設定し直してください。")},
  };
  for (const Case& c : cases) {
    // A fresh form for each case keeps the message count at the end meaningful: one refusal must
    // give one message.
    Bench b;
    c.act(b);
    // A refusal must come before a job starts, or the form would be left busy behind the message.
    QVERIFY2(!b.form.isBusy(), c.what);
    QVERIFY2(!b.boxes.shown.empty(), c.what);
    QCOMPARE(b.boxes.shown.back().kind, QStringLiteral("warning"));
    QCOMPARE(b.boxes.last(), c.message);
    QCOMPARE(b.boxes.shown.size(), size_t{1});  // one message, nothing after it
  }
}

void WorkbenchFormTest::miniShowsPairsAndBackShowsTheList() {
  Bench b;
  QSignalSpy modified(&b.form, &WorkbenchForm::documentModified);
  b.setList(plimora::BET_STRAIGHT, {{1, 3, 4}, {1, 3, 5}, {2, 3, 4}, {2, 3, 5}});

  b.click("betMiniRadio");
  // The mini bet looks at the last two digits. The four patterns give 34, 35, 34 and 35, and
  // repeated pairs are shown once, so two lines remain.
  QCOMPARE(b.lines(), (QStringList{"00001:   [ 34 ]", "00002:   [ 35 ]"}));
  QCOMPARE(b.text("countAfterEdit"), QStringLiteral("2"));
  QVERIFY(!b.digit(0, 1)->isEnabled());
  QVERIFY(!b.enabled("randomButton0"));
  QVERIFY(!b.enabled("kReduceBoxCheck") && !b.enabled("kReduceSetCheck"));
  QVERIFY(!b.enabled("excludeAllCheck"));
  QVERIFY(b.digit(1, 3)->isEnabled());

  b.click("betStraightRadio");
  QCOMPARE(b.lines().size(), 4);
  // The pairs were a view of the list and did not replace it. All four patterns come back in their
  // old order.
  QCOMPARE(Key(b.lines()[2]), QStringLiteral("234"));
  QVERIFY(b.digit(0, 1)->isEnabled());
  // Neither reloading the form nor the bet radios change the saved work.
  QCOMPARE(modified.size(), 0);

  // A document saved under the mini bet opens with its mini list and can be judged.
  b.setList(plimora::BET_MINI, {}, {{0, 5}, {5, 0}});
  QVERIFY(b.find<QRadioButton>("betMiniRadio")->isChecked());
  QCOMPARE(b.lines(), (QStringList{"00001:   [ 05 ]", "00002:   [ 50 ]"}));
  QVERIFY(b.enabled("judgeButton"));
  // The last two digits of 105 are 05. The pair 05 hits and 50 does not, because the order counts
  // under mini. The hit is stored as 5, which is prize kind 4 plus one.
  b.type("winningNumberEdit", QStringLiteral("105"));
  b.click("judgeButton");
  QVERIFY(b.waitIdle());
  QCOMPARE(b.text("hitCountEdit4"), QStringLiteral("1"));
  QCOMPARE(b.doc.m_hitList, (std::vector<int32_t>{5, 0}));
}

void WorkbenchFormTest::betSwitchKeepsTheTypedJudgement() {
  Bench b;
  // These four patterns can be read under three bets: 135 is a straight hit, a box hit and,
  // through its last two digits, a mini hit. With a different prize for each kind, the total tells
  // which rule was used.
  b.setList(plimora::BET_STRAIGHT, {{1, 3, 4}, {1, 3, 5}, {2, 3, 4}, {2, 3, 5}});
  b.type("drawNumberEdit", QStringLiteral("1747"));
  b.type("prizeEdit0", QStringLiteral("90,000"));
  b.type("prizeEdit1", QStringLiteral("37,800"));
  b.type("prizeEdit4", QStringLiteral("9,000"));
  b.type("winningNumberEdit", QStringLiteral("135"));
  b.click("judgeButton");
  QVERIFY(b.waitIdle());
  // Under the straight bet the one hit pays the straight prize alone. The box prize is filled in
  // as well but adds nothing.
  QCOMPARE(b.text("totalEdit"), QStringLiteral("90,000"));
  const QStringList straightResult = b.lines();
  // Watched from here on because the judgement above may change the document. The bet switches
  // that follow may not.
  QSignalSpy modified(&b.form, &WorkbenchForm::documentModified);

  // Under ミニ the pairs 34 35 are judged by 35; nothing typed is lost.
  b.click("betMiniRadio");
  // One text per prize kind, with the two kinds that were left empty in between. They must stay
  // empty and not turn into zeros.
  const QStringList typed{"90,000", "37,800", "", "", "9,000"};
  for (int kind = 0; kind < plimora::kPrizeKinds; ++kind) {
    QCOMPARE(b.text(QStringLiteral("prizeEdit%1").arg(kind).toLatin1().constData()), typed[kind]);
  }
  QCOMPARE(b.text("winningNumberEdit"), QStringLiteral("135"));
  QCOMPARE(b.text("drawNumberEdit"), QStringLiteral("1747"));
  QCOMPARE(b.text("hitCountEdit0"), QStringLiteral("0"));
  QCOMPARE(b.text("hitCountEdit4"), QStringLiteral("1"));
  QCOMPARE(b.text("amountEdit4"), QStringLiteral("9,000"));
  QCOMPARE(b.text("totalEdit"), QStringLiteral("9,000"));
  // The judgement had turned the display to the result. The switch of the bet brings the list
  // back, now as pairs.
  QCOMPARE(b.lines(), (QStringList{"00001:   [ 34 ]", "00002:   [ 35 ]"}));
  b.click("showResultRadio");
  const QStringList miniResult = b.lines();
  // The hit keeps the number it has among the pairs, which is 2.
  QCOMPARE(miniResult.mid(miniResult.indexOf(QStringLiteral("<ミニ>")) + 1, 1),
           QStringList{"00002:   [ 35 ]"});

  // Back on ストレート the straight judgement is there again, and the document never changed.
  b.click("betStraightRadio");
  QCOMPARE(b.text("hitCountEdit0"), QStringLiteral("1"));
  QCOMPARE(b.text("hitCountEdit4"), QStringLiteral("0"));
  QCOMPARE(b.text("totalEdit"), QStringLiteral("90,000"));
  QCOMPARE(b.text("prizeEdit4"), QStringLiteral("9,000"));
  b.click("showResultRadio");
  QCOMPARE(b.lines(), straightResult);

  // Under ボックス the same list pays by the box rules (135 is a box hit), never the straight's
  // figures under the other bet's name; back to ストレート, the straight judgement returns.
  b.click("betBoxRadio");
  QCOMPARE(b.text("hitCountEdit0"), QStringLiteral("0"));
  QCOMPARE(b.text("hitCountEdit1"), QStringLiteral("1"));
  // None of the other three patterns has the digits 1, 3 and 5, so one hit pays 37,800. The form
  // works this out on the switch, without another press of the judge button.
  QCOMPARE(b.text("totalEdit"), QStringLiteral("37,800"));
  b.click("betStraightRadio");
  QCOMPARE(b.text("totalEdit"), QStringLiteral("90,000"));
  QCOMPARE(modified.size(), 0);
}

void WorkbenchFormTest::formResetClearsTheWorkbench() {
  Bench b;
  b.tick(0, {1});
  b.tick(1, {2});
  b.tick(2, {3, 4});
  // The set bet comes before its reduction, which is disabled under the straight bet and would
  // ignore the press.
  b.click("betSetRadio");
  b.click("kReduceSetCheck");
  b.click("excludeDoubleCheck");
  b.click("addModeCheck");
  b.type("drawNumberEdit", QStringLiteral("1747"));
  b.find<QSpinBox>("randomCount2")->setValue(3);
  b.find<QSpinBox>("wantedSpin")->setValue(7);
  b.find<QSpinBox>("deleteNumberSpin")->setValue(5);
  QVERIFY(b.generate());
  // One hundreds digit, one tens digit and two units digits give 123 and 124. Neither option
  // removes them, since both have three different digits.
  QCOMPARE(b.lines().size(), 2);

  b.click("resetButton");
  QVERIFY(b.find<QRadioButton>("betStraightRadio")->isChecked());
  // i runs over the 30 digit buttons: i / 10 is the position and i % 10 the digit, so 17 is the 7
  // of the tens.
  for (int i = 0; i < 30; ++i) QVERIFY(!b.digit(i / 10, i % 10)->isChecked());
  for (const char* option : {"kReduceBoxCheck", "kReduceSetCheck", "excludeAllCheck",
                             "excludeDoubleCheck", "excludeSingleCheck"}) {
    QVERIFY2(!b.find<QCheckBox>(option)->isChecked(), option);
  }
  // The straight bet's enabling is back.
  QVERIFY(!b.enabled("kReduceSetCheck") && b.enabled("excludeAllCheck"));
  QCOMPARE(b.text("countBeforeEdit"), QStringLiteral("0"));
  QCOMPARE(b.text("countAfterEdit"), QStringLiteral("0"));
  QVERIFY(b.lines().isEmpty());
  QVERIFY(!b.enabled("judgeButton"));
  QCOMPARE(b.text("statusEdit"), U(msg::kStatusSelectDigits));
  QVERIFY(b.doc.m_patterns.empty());
  // Add mode, the draw number and the counts typed for the buttons stay.
  QVERIFY(b.find<QCheckBox>("addModeCheck")->isChecked());
  QCOMPARE(b.text("drawNumberEdit"), QStringLiteral("1747"));
  QCOMPARE(b.find<QSpinBox>("randomCount2")->value(), 3);
  QCOMPARE(b.find<QSpinBox>("wantedSpin")->value(), 7);
  QCOMPARE(b.find<QSpinBox>("deleteNumberSpin")->value(), 5);

  // Add mode after the reset starts counting from zero again.
  b.tick(0, {1});
  b.tick(1, {2});
  b.tick(2, {3, 4});
  QVERIFY(b.generate());
  // Two and not four: the count of the run before the reset must not be carried on. The next run
  // adds its own two and reaches 4.
  QCOMPARE(b.text("countBeforeEdit"), QStringLiteral("2"));
  QVERIFY(b.generate());
  QCOMPARE(b.text("countBeforeEdit"), QStringLiteral("4"));
  // Add mode appends the same two patterns again and does not drop repeats.
  QCOMPARE(b.lines().size(), 4);
}

void WorkbenchFormTest::addModeContinuesFromTheLoadedDocument() {
  Bench b;
  b.tickAll();
  QVERIFY(b.generate());  // 1000 before reduction in the first document
  // Set before the list is loaded, because the form takes the count over from the document during
  // that load.
  b.doc.m_nCountBefore = 4;
  b.setList(plimora::BET_STRAIGHT, {{1, 2, 3}, {1, 2, 4}, {1, 2, 5}, {1, 2, 6}});
  // The first generation ticked all the digits. They are removed so that the next run adds the
  // single pattern 789.
  for (int i = 0; i < 30; ++i) b.digit(i / 10, i % 10)->setChecked(false);
  b.tick(0, {7});
  b.tick(1, {8});
  b.tick(2, {9});
  b.click("addModeCheck");
  QVERIFY(b.generate());
  // 4 from the loaded document plus 1 new pattern. Going on from the first generation instead
  // would give 1001.
  QCOMPARE(b.text("countBeforeEdit"), QStringLiteral("5"));
  QCOMPARE(b.lines().size(), 5);
}

void WorkbenchFormTest::contextMenuFollowsSelectionAndPointer() {
  Bench b;
  b.setList(plimora::BET_STRAIGHT, {{1, 2, 3}, {4, 5, 6}});
  auto* text = b.find<QPlainTextEdit>("patternText");
  const QPoint inside = text->mapToGlobal(text->rect().center());
  // A point in the corner of the form, outside the text box. The menu asks where the pointer is,
  // so both places are needed.
  const QPoint outside = b.form.mapToGlobal(QPoint(2, 2));

  const auto actions = [&b](const QPoint& at) {
    // The menu belongs to the caller, so it is held in a unique_ptr and goes at the end of each
    // query.
    std::unique_ptr<QMenu> menu(b.form.createContextMenu(at));
    const auto list = menu->actions();
    return std::make_tuple(list[0]->text(), list[0]->isEnabled(), list[1]->isSeparator(),
                           list[2]->text(), list[2]->isEnabled());
  };
  // Without a selection there is nothing to copy, and away from the text box nothing to select, so
  // both entries are shown disabled.
  QCOMPARE(actions(outside), std::make_tuple(QStringLiteral("コピー"), false, true,
                                             QStringLiteral("すべて選択"), false));
  QCOMPARE(std::get<4>(actions(inside)), true);

  std::unique_ptr<QMenu> menu(b.form.createContextMenu(inside));
  menu->actions()[2]->trigger();  // すべて選択
  // The lengths are compared and not the texts, because Qt puts a paragraph separator in the
  // selected text where the plain text has a line break.
  QCOMPARE(text->textCursor().selectedText().size(), text->toPlainText().size());
  QCOMPARE(std::get<1>(actions(inside)), true);

  // A right click on the text box opens the form's menu, not the text box's own.
  const QPoint local = text->viewport()->rect().center();
  // In a scroll area such as the text box the mouse arrives at the viewport, so the event is sent
  // there and has to find its way to the form.
  QContextMenuEvent event(QContextMenuEvent::Mouse, local, text->viewport()->mapToGlobal(local));
  QApplication::sendEvent(text->viewport(), &event);
  QMenu* shown = nullptr;
  // The event call has returned while the menu is still open, so the menu can be looked for among
  // the form's children. Visibility tells it from a menu that is already closed.
  for (QMenu* m : b.form.findChildren<QMenu*>()) {
    if (m->isVisible()) shown = m;
  }
  QVERIFY(shown);
  QCOMPARE(shown->actions().first()->text(), QStringLiteral("コピー"));
  shown->close();
}

void WorkbenchFormTest::judgeDownloadsFirstWhenOnlyTheDrawIsKnown() {
  QSemaphore answer;  // holds each page until the test lets it go
  // The second page holds draw 1800 with another winning number. If the form followed the field
  // that is changed during the job, 999 would show up instead of 321.
  ResultServer server({{"/numbers/num3-h1512.html", drawPage("1747", "321")},
                       {"/numbers/num3-h1601.html", drawPage("1800", "999")}});
  server.onRequest = [&answer] { answer.acquire(); };
  Bench b;
  // Declared after the server and the form, so it is destroyed before them. If a check fails
  // early, the held requests are let go before the server is taken down.
  plimora::gui::test::ReleaseOnExit release{answer};
  b.settings.setResultsHost(server.host());
  // The form takes today's date from this clock, so the pages it looks for do not depend on the
  // day the test is run.
  b.form.setClock([] { return plimora::LocalDate{2004, 1, 20}; });
  b.setList(plimora::BET_BOX, {{1, 2, 3}, {1, 3, 2}, {4, 5, 6}});
  b.type("drawNumberEdit", QStringLiteral("1747"));

  b.click("judgeButton");
  QVERIFY(b.form.isBusy());
  QCOMPARE(b.text("statusEdit"), U(msg::db::kStatusConnecting));
  // Nothing the running job will write can be edited meanwhile.
  for (const char* name :
       {"drawNumberEdit", "winningNumberEdit", "prizeEdit0", "prizeEdit4", "judgeResetButton"}) {
    QVERIFY2(!b.enabled(name), name);
  }
  // Even a field changed behind the form's back does not move the judgement to another draw.
  b.find<QLineEdit>("drawNumberEdit")->setText(QStringLiteral("1800"));
  // More permits than the download needs, so no later page is held.
  answer.release(100);
  QVERIFY(b.waitIdle());

  QVERIFY2(b.boxes.shown.empty(), qPrintable(b.boxes.last()));
  QCOMPARE(b.text("winningNumberEdit"), QStringLiteral("321"));
  const QStringList prizes{"90,000", "10,000", "50,000", "5,000", U("該当なし")};
  // The last field receives the text for a prize that was not paid out, just as the page has it.
  for (int kind = 0; kind < 5; ++kind) {
    QCOMPARE(b.find<QLineEdit>(QStringLiteral("prizeEdit%1").arg(kind))->text(), prizes[kind]);
  }
  // The judgement followed without a second press, for the draw of the press.
  QCOMPARE(b.text("statusEdit"), U(msg::kStatusJudged));
  // The downloaded 321 hits 123 and 132 by the box rule, and the downloaded box prize of 10,000
  // doubles to 20,000.
  QCOMPARE(b.text("hitCountEdit1"), QStringLiteral("2"));
  QCOMPARE(b.text("amountEdit1"), QStringLiteral("20,000"));
  QCOMPARE(b.text("totalEdit"), QStringLiteral("20,000"));
  // The result belongs to draw 1747, so the document and the field are both set back to it and the
  // 1800 is gone.
  QCOMPARE(b.doc.m_strDrawNumber, std::string("1747"));
  QCOMPARE(b.text("drawNumberEdit"), QStringLiteral("1747"));
  QVERIFY(b.enabled("drawNumberEdit") && b.enabled("prizeEdit0"));
}

void WorkbenchFormTest::failedDownloadKeepsTheLastPrizes() {
  ResultServer server({{"/numbers/num3-h1601.html", drawPage("1750", "987")}});
  Bench b;
  b.settings.setResultsHost(server.host());
  b.form.setClock([] { return plimora::LocalDate{2004, 1, 20}; });
  // Each draw found is handed to the window, which keeps it with its prizes.
  std::vector<plimora::ResultRequest> downloaded;
  QObject::connect(&b.form, &WorkbenchForm::drawDownloaded,
                   [&downloaded](const plimora::ResultRequest& r) { downloaded.push_back(r); });
  b.type("drawNumberEdit", QStringLiteral("1750"));
  b.form.downloadResult();
  QVERIFY(b.waitIdle());
  QCOMPARE(downloaded.size(), size_t{1});
  QCOMPARE(downloaded.front().winningNumber, std::string("987"));
  // The text in place of the fifth prize counts as found, so five are reported and not four.
  QCOMPARE(downloaded.front().prizesFound, 5);
  QCOMPARE(b.text("statusEdit"), U(msg::db::kStatusDownloaded));
  QCOMPARE(b.text("winningNumberEdit"), QStringLiteral("987"));
  // A download that only fetches does not judge.
  QCOMPARE(b.text("hitCountEdit1"), QStringLiteral("0"));

  // Typing adds to what is there, so the old draw number has to go first.
  b.find<QLineEdit>("drawNumberEdit")->clear();
  b.type("drawNumberEdit", QStringLiteral("9999"));
  b.form.downloadResult();
  QVERIFY(b.waitIdle());
  // No page has draw 9999. The failure is told in the status line and not in a message box. The
  // old winning number is cleared so that it cannot pass for the new draw, while the prizes stay.
  QCOMPARE(b.text("statusEdit"), U(msg::db::kStatusDownloadFailed));
  QCOMPARE(b.text("winningNumberEdit"), QString());
  QCOMPARE(b.text("prizeEdit1"), QStringLiteral("10,000"));
  QVERIFY(b.boxes.shown.empty());
  QCOMPARE(downloaded.size(), size_t{1});  // a failed download hands nothing on
}

// A results host that never answers: "中止" ends the download at once, says so without a
// message box, and the hits of the earlier judgement go with the winning number.
void WorkbenchFormTest::stopEndsASlowDownload() {
  ResultServer server({});
  // The server takes requests but leaves them unanswered from the first one on, so the download
  // can end only by the stop or by a time-out.
  server.hangFrom = 1;
  Bench b;
  b.settings.setResultsHost(server.host());
  b.form.setClock([] { return plimora::LocalDate{2004, 1, 20}; });
  b.setList(plimora::BET_BOX, {{1, 2, 3}, {4, 5, 6}});
  b.type("prizeEdit1", QStringLiteral("37,800"));
  b.type("winningNumberEdit", QStringLiteral("321"));
  b.click("judgeButton");
  QVERIFY(b.waitIdle());
  // 123 has the digits of 321, and 456 does not. This hit is what the stopped download has to take
  // away later.
  QCOMPARE(b.text("hitCountEdit1"), QStringLiteral("1"));
  b.click("showResultRadio");
  QVERIFY(!b.lines().isEmpty());

  // While a winning number is there the judge button judges at once. Emptying it and giving a draw
  // number makes the next press download.
  b.find<QLineEdit>("winningNumberEdit")->clear();
  b.type("drawNumberEdit", QStringLiteral("1747"));
  b.click("judgeButton");
  QVERIFY(b.form.isBusy());
  QCOMPARE(b.text("statusEdit"), U(msg::db::kStatusConnecting));
  QVERIFY(b.enabled("stopButton"));
  // Waits until the request has arrived at the server, so that the stop meets a download under way
  // and not one still being prepared.
  QTRY_COMPARE(server.requests(), 1);
  b.click("stopButton");
  // Well before the page's own time-out.
  QVERIFY(QTest::qWaitFor([&b] { return !b.form.isBusy(); }, 10000));
  QCOMPARE(b.text("statusEdit"), U(msg::db::kStatusDownloadStopped));
  QVERIFY2(b.boxes.shown.empty(), qPrintable(b.boxes.last()));
  QCOMPARE(b.text("winningNumberEdit"), QString());
  QCOMPARE(b.text("hitCountEdit1"), QStringLiteral("0"));
  QCOMPARE(b.text("totalEdit"), QStringLiteral("0"));
  QVERIFY(b.lines().isEmpty());
  // The list itself is untouched by the stop, so a new judgement must be possible.
  QVERIFY(b.enabled("judgeButton"));
}

void WorkbenchFormTest::destroyingTheFormDropsARunningResult() {
  // The parts are built one by one instead of as a Bench, because the form has to go while the
  // document stays alive to be examined.
  QTemporaryDir dir;
  plimora::Document doc;
  RecordingMessageBoxes boxes;
  AppSettings settings(dir.filePath(QStringLiteral("plimorasys.ini")));
  auto form = std::make_unique<WorkbenchForm>(doc, boxes, settings);
  for (int i = 0; i < 30; ++i) {
    form->findChild<QPushButton*>(QStringLiteral("digit%1_%2").arg(i / 10).arg(i % 10))
        ->setChecked(true);
  }
  form->findChild<QPushButton*>(QStringLiteral("generateButton"))->click();
  QVERIFY(form->isBusy());
  // The form is destroyed while its generation has not been reported yet.
  form.reset();
  // Events already queued are delivered now, and deferred deletions are then flushed separately,
  // since processEvents may leave those waiting. A result that still found its way would fill the
  // document here.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(doc.m_patterns.empty());
}

void WorkbenchFormTest::focusStaysOnTheCommandAndTabSkipsReadOnlyFields() {
  Bench b;
  // Keyboard focus is given to active windows, so the form has to be shown and activated before
  // its focus can be tested.
  b.form.show();
  b.form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&b.form));
  b.tick(0, {1, 2});
  b.tick(1, {3, 4});
  b.tick(2, {5, 6});
  QVERIFY(b.generate());
  // The order keeps each command possible: 8 patterns allow one to be extracted, the one left is
  // deleted, and a new generation does not need a list. The buttons are disabled during a job,
  // which moves the focus away in Qt, so the form has to give it back.
  for (const char* button : {"extractButton", "deleteButton", "generateButton"}) {
    auto* pressed = b.find<QPushButton>(QString::fromLatin1(button));
    pressed->setFocus();
    // The space key presses the button as a keyboard user would.
    QTest::keyClick(pressed, Qt::Key_Space);
    QVERIFY(b.waitIdle());
    QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(button));
  }

  // Read-only fields take a click (for copying) but no Tab stop.
  QStringList tabStops;
  QWidget* start = b.find<QWidget>(QStringLiteral("generateButton"));
  start->setFocus();
  // The focus chain is a ring, so the walk ends when it is back at its start. It also holds
  // widgets that Tab would skip, which are filtered out by the conditions below.
  for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
    if (w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) {
      tabStops << w->objectName();
    }
  }
  for (const char* readOnly : {"statusEdit", "countBeforeEdit", "countAfterEdit", "hitCountEdit0",
                               "amountEdit0", "totalEdit"}) {
    QVERIFY2(!tabStops.contains(QString::fromLatin1(readOnly)), readOnly);
  }
  QVERIFY(tabStops.contains(QStringLiteral("prizeEdit0")));
  QVERIFY(tabStops.contains(QStringLiteral("winningNumberEdit")));

  // Beside the status, Tab walks the commands as they stand: top to bottom, left to right.
  QStringList chain;
  // This walk takes the widgets without a filter. The stop button is disabled while the form is
  // idle and would be missing from the list above.
  for (QWidget* w = b.form.nextInFocusChain(); w != &b.form; w = w->nextInFocusChain()) {
    chain << w->objectName();
  }
  const char* const onScreen[] = {"addModeCheck", "generateButton", "stopButton", "resetButton"};
  for (int i = 1; i < 4; ++i) {
    // Each command has to stand somewhere after the one before it in the chain; other widgets may
    // come between them.
    QVERIFY2(chain.indexOf(QString::fromLatin1(onScreen[i - 1])) <
                 chain.indexOf(QString::fromLatin1(onScreen[i])),
             onScreen[i]);
  }
}

void WorkbenchFormTest::disabledHundredsStillShowTheirTicks() {
  Bench b;
  b.tick(0, {1});
  // Mini has no hundreds digit, so the switch disables those buttons but keeps their ticks for the
  // way back.
  b.click("betMiniRadio");
  QPushButton* ticked = b.digit(0, 1);
  QPushButton* unticked = b.digit(0, 2);
  QVERIFY(!ticked->isEnabled() && ticked->isChecked() && !unticked->isChecked());
  // The face of the button, clear of its border and its digit.
  auto face = [](QPushButton* button) {
    // A rendered pixel is compared because the widget state says nothing about what the user sees.
    // The point lies a quarter of the way across, at half height.
    return button->grab().toImage().pixelColor(button->width() / 4, button->height() / 2);
  };
  QVERIFY2(face(ticked) != face(unticked), qPrintable(face(ticked).name()));
  b.click("betStraightRadio");
  QVERIFY(ticked->isEnabled() && ticked->isChecked());
}

// Where a control puts ink on the form: the glyphs of a label's or a radio's text (with its
// indicator), which are narrower than the control; framed controls ink their whole rectangle.
QRect InkRect(QWidget* w) {
  QString text;
  QRect textBox;
  QRect indicator;
  Qt::Alignment align = Qt::AlignLeft;
  // Labels are the one kind whose alignment matters here. Radios and check boxes keep the left
  // alignment set above.
  if (auto* label = qobject_cast<QLabel*>(w)) {
    text = label->text();
    textBox = label->contentsRect();
    align = label->alignment();
  } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
    const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
    QStyleOptionButton option;
    option.initFrom(w);
    option.text = text = static_cast<QAbstractButton*>(w)->text();
    // The style decides where the indicator and the text go, so it is asked for both rectangles
    // instead of assuming fixed distances.
    indicator = w->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, w);
    textBox = w->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, w);
  } else {
    return w->geometry();
  }
  // Texts are drawn vertically centred, from the left or the right of their box.
  const QFontMetrics metrics = w->fontMetrics();
  // Half of the spare height goes above the line, and the ascent leads down to the baseline. For a
  // box from 0 with height 20 and a font of height 14 and ascent 11 this is 0 + 3 + 11 = 14.
  const int baseline = textBox.top() + (textBox.height() - metrics.height()) / 2 + metrics.ascent();
  // QRect::right() is the last pixel inside the box, so one is added to get the edge. Alignments
  // other than right are treated as left.
  const int left = (align & Qt::AlignRight) ? textBox.right() + 1 - metrics.horizontalAdvance(text)
                                            : textBox.left();
  // The tight rectangle is measured from the start of the baseline and reaches upwards with
  // negative values, so it is moved to where the text is drawn.
  const QRect glyphs = metrics.tightBoundingRect(text).translated(left, baseline);
  // A label has no indicator, so its glyphs stand alone. The final move turns widget coordinates
  // into those of the form, so that different controls can be compared.
  return (indicator.isNull() ? glyphs : glyphs.united(indicator)).translated(w->pos());
}

// Seen on screenshots: group frames ran through the first row of their content, the bet radios
// and the count labels touched their neighbours, the status text filled its field.
void WorkbenchFormTest::textsStayClearOfFramesAndNeighbours() {
  // The distances depend on the width of the letters, so they are measured in the font of the
  // application and not in the default of the test machine.
  plimora::gui::useApplicationFont();
  Bench b;
  b.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b.form));
  constexpr int kGap = 4;

  // Faults are collected and reported together at the end, so one run shows each crowded spot with
  // its rectangles.
  QStringList faults;
  auto describe = [](const QString& what, QRect r) {
    return QStringLiteral("%1 (%2,%3 %4x%5)")
        .arg(what)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
  };
  std::vector<std::pair<QString, QRect>> inks;
  // The group boxes are siblings of the controls they frame, so they are kept out of this list and
  // matched by position further down.
  for (QWidget* w : b.form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!w->isVisible() || qobject_cast<QGroupBox*>(w)) continue;
    auto* label = qobject_cast<QLabel*>(w);
    // A label is reported by its text, which says more in the output than an object name.
    inks.emplace_back(label ? label->text() : w->objectName(), InkRect(w));
  }
  // The style's contents rectangle keeps clear of the frame line and of the title above it.
  for (QGroupBox* group : b.form.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect inside =
        group->style()
            ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group)
            .translated(group->pos());
    for (const auto& [what, ink] : inks) {
      // The centre of the ink decides which group a control belongs to. One that sticks out over
      // the frame is still counted to its group and can be reported.
      if (!group->geometry().contains(ink.center())) continue;
      if (!inside.contains(ink))
        faults << describe(group->title(), inside) + QStringLiteral(" ∌ ") + describe(what, ink);
    }
  }
  // Controls on one row keep a gap between them.
  for (std::size_t i = 0; i < inks.size(); ++i) {
    for (std::size_t j = i + 1; j < inks.size(); ++j) {
      // The rectangle grows by 3 pixels to the left and right but not in height, so neighbours in
      // a row are found and rows above each other are not. A control ending at pixel 100 reaches
      // 103: a neighbour starting at 103 is a fault, one at 104 passes.
      const QRect a = inks[i].second.adjusted(-kGap + 1, 0, kGap - 1, 0);
      if (a.intersects(inks[j].second)) {
        faults << describe(inks[i].first, inks[i].second) + QStringLiteral(" ∩ ") +
                      describe(inks[j].first, inks[j].second);
      }
    }
  }

  auto* status = b.find<QLineEdit>(QStringLiteral("statusEdit"));
  const int spare = status->contentsRect().width() -
                    status->fontMetrics().horizontalAdvance(U(msg::kStatusSelectDigits));
  // With a gap of 4 the field has to leave at least 16 pixels beside its first status text.
  if (spare < 4 * kGap) faults << QStringLiteral("status text spare %1").arg(spare);
  // A status longer than the box keeps its start and its end in view, the whole as the tooltip.
  b.click("randomButton0");
  const QString whole = b.form.statusText();
  const QString shown = status->text();
  // The shown text has to be a shortened one that fits the box, with the first and last two
  // characters of the whole.
  if (shown == whole || !shown.startsWith(whole.left(2)) || !shown.endsWith(whole.right(2)) ||
      status->toolTip() != whole ||
      status->fontMetrics().horizontalAdvance(shown) > status->contentsRect().width()) {
    faults << QStringLiteral("long status shown as \"%1\"").arg(shown);
  }
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void WorkbenchFormTest::aFormGoneWhileItsJobRunsDoesNotWaitForIt() {
  // Shared with the gate, so the held job still has valid state to work with after the form and
  // its scope are gone.
  auto held = std::make_shared<plimora::gui::test::HeldJob>();
  {
    Bench b;
    b.tickAll();
    plimora::gui::test::SetJobGate(&b.form, [held] { held->hold(); });
    b.click("generateButton");
    // The inner scope ends after this check and destroys the form while the job is still stopped
    // at its gate.
    QVERIFY(b.form.isBusy());
  }
  // The form went while its generation was still held: nothing waited for it.
  QVERIFY(!held->ended);
  // The job has to be released before the pool is waited for, or the wait would run into its
  // limit. The pool outlives this test, so the job is brought to its end here and cannot reach
  // into the next one.
  held->release.release();
  QVERIFY(plimora::gui::JobRunner::pool().waitForDone(30000));
  QVERIFY(held->ended);
}

// Creates the QApplication that widgets need and runs the test class. The file produced by moc is
// included below because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(WorkbenchFormTest)
#include "workbench_form_test.moc"
