// The fairness window driven through its real widgets: it opens from the database menu on the
// database's draws without creating one, fills its table of tests and the theory table on the
// shipped history, flags a rigged history, and refuses a range it cannot test keeping what it
// shows.
#include "gui/fairness/fairness_dialog.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/database/draw_database.h"
#include "gui/common/app_settings.h"
#include "gui/fairness/fairness_texts.h"
#include "gui/shell/main_window.h"
#include "helpers/recording_message_boxes.h"
#include "helpers/scripted_file_dialogs.h"
#include "helpers/shipped_history.h"

using plimora::gui::FairnessDialog;
using plimora::gui::test::RecordingMessageBoxes;
namespace t = plimora::gui::text::fairness;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

template <typename T>
T* Find(QWidget& parent, const char* name) {
  T* widget = parent.findChild<T*>(QString::fromLatin1(name));
  if (!widget) qFatal("no widget %s", name);
  return widget;
}

QString Cell(QWidget& dialog, const char* table, int row, int column) {
  return Find<QTableWidget>(dialog, table)->item(row, column)->text();
}

/// Draws 1..n whose winning numbers run through 000-999 in a scrambled order, then `tail` draws
/// of 7xx (the hundreds forced to 7).
plimora::DrawHistory History(int n, int tail) {
  std::vector<std::string> draws;
  std::vector<std::string> winning;
  for (int d = 1; d <= n + tail; ++d) {
    const int number = d <= n ? (d * 379) % 1000 : 700 + (d * 37) % 100;
    char text[4];
    std::snprintf(text, sizeof text, "%03d", number);
    draws.push_back(std::to_string(d));
    winning.push_back(text);
  }
  return plimora::DrawHistory(draws, winning);
}

}  // namespace

class FairnessDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void fillsTheTablesOnTheShippedHistory();
  void rangeAndRiggedHistory();
  void shortRangesShowHowEachPValueWasObtained();
  void opensFromTheDatabaseMenuWithoutCreatingADatabase();
};

void FairnessDialogTest::fillsTheTablesOnTheShippedHistory() {
  RecordingMessageBoxes boxes;
  FairnessDialog dialog(plimora::DrawHistory(plimora::gui::test::ShippedHistory()), boxes);
  QVERIFY(dialog.report().has_value());
  QCOMPARE(dialog.report()->draws, size_t(7113));
  auto* tests = Find<QTableWidget>(dialog, "testTable");
  QCOMPARE(tests->rowCount(), 12);
  for (int r = 0; r < 12; ++r) {
    const plimora::FairnessTest& test = dialog.report()->tests[static_cast<size_t>(r)];
    QCOMPARE(Cell(dialog, "testTable", r, 0), U(t::kTestNames[r]));
    QCOMPARE(Cell(dialog, "testTable", r, 2), QString::number(test.chiSquare.df));
    QCOMPARE(Cell(dialog, "testTable", r, 5),
             U(test.adjustedPValue < 0.01 ? t::kBiasFound : t::kNoBiasFound));
    QVERIFY(Cell(dialog, "testTable", r, 6).contains(U("（公平なら")));
  }
  QVERIFY(Find<QLabel>(dialog, "verdictLabel")->text().startsWith(U("第1回〜第7113回")));
  QVERIFY(Find<QLabel>(dialog, "biasLabel")->text().startsWith(U("7,113 回分あれば")));
  // The era chart holds one bar per era.
  auto* eras = Find<QChartView>(dialog, "eraChart")->chart()->findChild<QBarSeries*>();
  QVERIFY(eras);
  QCOMPARE(eras->barSets().front()->count(), 10);

  // The theory tab: each feature fills the table with its categories.
  auto* feature = Find<QComboBox>(dialog, "featureCombo");
  const int sizes[6] = {28, 10, 8, 8, 10, 3};
  for (int f = 0; f < 6; ++f) {
    feature->setCurrentIndex(f);
    auto* table = Find<QTableWidget>(dialog, "theoryTable");
    QCOMPARE(table->rowCount(), sizes[f]);
    int observed = 0;
    for (int r = 0; r < table->rowCount(); ++r) observed += table->item(r, 3)->text().toInt();
    QCOMPARE(observed, 7113);
  }
  QCOMPARE(Cell(dialog, "theoryTable", 2, 0), U("オール"));
  // The six p-values corrected together, and how many categories chance leaves outside.
  const QString featureText = Find<QLabel>(dialog, "featureLabel")->text();
  QVERIFY2(
      featureText.contains(U("6 つの特徴で補正した p値")) &&
          featureText.contains(U("全 67 区分で %1 区分").arg(dialog.theory()->observedOutside)) &&
          featureText.contains(U("公平な抽選でも平均 3.0 区分")),
      qPrintable(featureText));
  feature->setCurrentIndex(2);
  QCOMPARE(Cell(dialog, "theoryTable", 2, 0), U("奇偶奇"));
  QVERIFY(boxes.shown.empty());
}

// A short range's sparse cells are simulated, and the table says so beside the p-value.
void FairnessDialogTest::shortRangesShowHowEachPValueWasObtained() {
  RecordingMessageBoxes boxes;
  FairnessDialog dialog(plimora::DrawHistory(plimora::gui::test::ShippedHistory()), boxes);
  Find<QSpinBox>(dialog, "fromSpin")->setValue(7080);
  Find<QPushButton>(dialog, "runButton")->click();
  QCOMPARE(dialog.report()->draws, size_t(34));
  const plimora::ChiSquare& numbers = dialog.report()->tests[3].chiSquare;
  QCOMPARE(numbers.method, plimora::PValueMethod::MonteCarlo);
  QVERIFY2(Cell(dialog, "testTable", 3, 3).endsWith(U(t::kSimulatedFmt).arg(numbers.simulations)),
           qPrintable(Cell(dialog, "testTable", 3, 3)));
  QVERIFY(Cell(dialog, "testTable", 9, 3).endsWith(U(t::kExact)));
  // 34 draws make no eras of 50: the chart goes and the window says why; 150 draws make three.
  QVERIFY(dialog.report()->eras.empty());
  QVERIFY(Find<QChartView>(dialog, "eraChart")->isHidden());
  QCOMPARE(Find<QLabel>(dialog, "eraLabel")->text(),
           U(t::kErasTooShortFmt).arg(34).arg(50).arg(100));
  Find<QSpinBox>(dialog, "fromSpin")->setValue(6964);
  Find<QPushButton>(dialog, "runButton")->click();
  QCOMPARE(dialog.report()->draws, size_t(150));
  QVERIFY(!Find<QChartView>(dialog, "eraChart")->isHidden());
  auto* eras = Find<QChartView>(dialog, "eraChart")->chart()->findChild<QBarSeries*>();
  QVERIFY(eras);
  QCOMPARE(eras->barSets().front()->count(), 3);
}

void FairnessDialogTest::rangeAndRiggedHistory() {
  RecordingMessageBoxes boxes;
  FairnessDialog dialog(History(2000, 300), boxes);
  QVERIFY(dialog.report()->suspicious);
  QCOMPARE(Cell(dialog, "testTable", 0, 5), U(t::kBiasFound));
  QVERIFY(Find<QLabel>(dialog, "eraLabel")->text().contains(U("第2071回〜第2300回")));
  // The first 2,000 draws alone (every number twice): nothing to flag.
  Find<QSpinBox>(dialog, "toSpin")->setValue(2000);
  Find<QPushButton>(dialog, "runButton")->click();
  QCOMPARE(dialog.report()->draws, size_t(2000));
  QCOMPARE(Cell(dialog, "testTable", 0, 5), U(t::kNoBiasFound));
  // A reversed range is refused and the last results stay.
  Find<QSpinBox>(dialog, "fromSpin")->setValue(2100);
  Find<QPushButton>(dialog, "runButton")->click();
  QCOMPARE(boxes.last(), U("開始の開催回が終了の開催回より後になっています。"));
  QCOMPARE(dialog.report()->draws, size_t(2000));
}

void FairnessDialogTest::opensFromTheDatabaseMenuWithoutCreatingADatabase() {
  QTemporaryDir dir;
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir.path()));
  plimora::gui::AppSettings settings(dir.filePath(QStringLiteral("plimorasys.ini")));
  RecordingMessageBoxes boxes;
  plimora::gui::test::ScriptedFileDialogs dialogs;
  plimora::gui::MainWindow frame(settings, boxes, dialogs);
  QDir::setCurrent(previous);
  QAction* action = frame.findChild<QAction*>(QStringLiteral("fairnessAction"));
  QVERIFY(action);
  auto* menu = frame.findChild<QMenu*>(QStringLiteral("databaseMenu"));
  QVERIFY(menu && menu->actions().contains(action));

  // No database: the window says how to fill one, and none is created.
  action->trigger();
  auto* empty = frame.findChild<FairnessDialog*>();
  QVERIFY(empty && empty->isVisible());
  QVERIFY(!empty->report());
  QVERIFY(Find<QLabel>(*empty, "verdictLabel")
              ->text()
              .startsWith(U("データベースに当選数字がありません")));
  QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Numbers3DB.dat"))));
  empty->close();
  QTest::qWait(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  plimora::SaveDatabase(plimora::gui::test::ShippedHistory(),
                        plimora::DatabasePath(dir.path().toStdString()));
  action->trigger();
  auto* shown = frame.findChild<FairnessDialog*>();
  QVERIFY(shown && shown->report());
  QCOMPARE(shown->report()->draws, size_t(7113));
  QVERIFY(boxes.shown.empty());
}

QTEST_MAIN(FairnessDialogTest)
#include "fairness_dialog_test.moc"
