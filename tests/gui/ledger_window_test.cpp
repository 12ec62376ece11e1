// The ledger's windows and commands through their real widgets: the 購入記録 window shows what the
// store holds with its totals, highlights and chart; judging after a database change lists the
// new wins; recording and sealing from the workbench write the store and refuse what they must.
#include <SQLiteCpp/SQLiteCpp.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChartView>
#include <QClipboard>
#include <QDateEdit>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/database/draw_database.h"
#include "core/ledger/ledger.h"
#include "core/store/store.h"
#include "core/workbench/document.h"
#include "gui/common/native_path.h"
#include "gui/ledger/ledger_commands.h"
#include "gui/ledger/ledger_dialog.h"
#include "gui/ledger/ledger_models.h"
#include "helpers/recording_message_boxes.h"
#include "helpers/scripted_file_dialogs.h"

using plimora::gui::LedgerCommands;
using plimora::gui::LedgerDialog;
using plimora::gui::LedgerEntriesModel;
using plimora::gui::LedgerPaths;
using plimora::gui::test::RecordingMessageBoxes;
using plimora::gui::test::ScriptedFileDialogs;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A folder with a draw file holding draws 100-101 (winning "123", "456") and a store with their
// dates and prizes: straight 90,000, box 15,000, set-straight 45,000, set-box 7,500, mini 9,000.
struct Folder {
  QTemporaryDir dir;
  LedgerPaths paths = LedgerPaths::inFolder(dir.path());

  Folder() { writeDraws({{100, "123"}, {101, "456"}}); }
  void writeDraws(const std::vector<std::pair<int, std::string>>& draws) const {
    plimora::DrawDatabase db;
    for (const auto& [draw, winning] : draws) db.InsertDraw(std::to_string(draw), winning);
    plimora::SaveDatabase(db, paths.database);
  }
  void storePrizes(const std::vector<std::pair<int, std::string>>& draws,
                   const std::string& date) const {
    plimora::Store store(paths.store);
    std::vector<plimora::StoredPayout> payouts;
    std::vector<std::pair<int, std::string>> dates;
    for (const auto& [draw, winning] : draws) {
      payouts.push_back({draw, winning, {90000, 15000, 45000, 7500, 9000}, std::nullopt});
      dates.emplace_back(draw, date);
    }
    store.SavePayouts(payouts);
    store.SaveDrawDates(dates);
  }
  int64_t add(plimora::LedgerList list, int draw, int draws = 1,
              const std::string& bought = "2026-11-20") const {
    plimora::Store store(paths.store);
    plimora::Ledger ledger(store);
    return ledger.Add(list, draw, draws, bought, "");
  }
  std::vector<plimora::LedgerEntry> entries() const {
    plimora::Store store(paths.store);
    return plimora::Ledger(store).Entries();
  }
};

plimora::LedgerList Straight(std::initializer_list<plimora::Pattern3> patterns, int units = 1) {
  plimora::LedgerList list;
  list.betType = plimora::BET_STRAIGHT;
  list.patterns = patterns;
  list.units = units;
  return list;
}

QBrush RowBrush(const LedgerEntriesModel& model, int row) {
  return model.data(model.index(row, 0), Qt::BackgroundRole).value<QBrush>();
}

// Answers the next modal dialog with `answer`, which may change its fields; accepts it.
void AnswerNextDialog(const std::function<void(QDialog&)>& answer) {
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    answer(*dialog);
    dialog->accept();
  });
}

}  // namespace

class LedgerWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void windowShowsEntriesTotalsHighlightsAndChart();
  void databaseChangeJudgesPendingEntriesAndListsNewWins();
  void recordingAndSealingFromTheWorkbench();
  void sealedForecastsAreShownBesideTheirListsOwnChance();
};

void LedgerWindowTest::windowShowsEntriesTotalsHighlightsAndChart() {
  Folder f;
  f.storePrizes({{100, "123"}, {101, "456"}}, "2026-01-10");
  // Draw 100 hits 123 straight with 2 units: 2 × 90,000. Draws 102-103 are not drawn yet.
  const int64_t won = f.add(Straight({{1, 2, 3}, {9, 9, 9}}, 2), 100, 1, "2026-01-05");
  const int64_t pending = f.add(Straight({{4, 5, 6}}), 101, 3, "2026-01-05");
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  LedgerDialog dialog(f.paths, boxes, files);
  dialog.judge();
  QVERIFY2(boxes.last().contains(U("180,000")), qPrintable(boxes.last()));

  // The deadline of a win on 2026-01-10 is 2027-01-10: 26 days after 2026-12-15 is near.
  dialog.reload(QDate(2026, 12, 15));
  const LedgerEntriesModel& model = dialog.entriesModel();
  QCOMPARE(model.rowCount(), 2);
  QCOMPARE(model.data(model.index(0, LedgerEntriesModel::Cost), Qt::DisplayRole).toString(),
           U("800円"));
  QCOMPARE(model.data(model.index(0, LedgerEntriesModel::Won), Qt::DisplayRole).toString(),
           U("180,000円"));
  QCOMPARE(model.data(model.index(0, LedgerEntriesModel::Deadline), Qt::DisplayRole).toString(),
           U("2027-01-10"));
  // The entry for draws 101-103 waits for draw 102 (its draw 101 did win, 456).
  QCOMPARE(model.data(model.index(1, LedgerEntriesModel::State), Qt::DisplayRole).toString(),
           U(plimora::EntryStateLabel(plimora::EntryState::Pending)));
  const QColor warning = RowBrush(model, 0).color();
  dialog.reload(QDate(2026, 6, 1));
  const QColor unclaimed = RowBrush(model, 0).color();
  QVERIFY(warning.isValid() && unclaimed.isValid() && warning != unclaimed);
  // A highlighted row brings its own dark text: a dark desktop theme's white is unreadable on it.
  QCOMPARE(model.data(model.index(0, 0), Qt::ForegroundRole).value<QBrush>().color(),
           QColor(Qt::black));

  // Spent counts both entries; the return rate only the judged one.
  const plimora::LedgerSummary& summary = dialog.summary();
  QCOMPARE(summary.spent, 800 + 600);
  QCOMPARE(summary.won, 180000 + 90000);
  QCOMPARE(summary.pending, 1);
  QVERIFY(summary.returnRate && *summary.returnRate == 180000.0 / 800.0);
  auto* totals = dialog.findChild<QLabel*>(QStringLiteral("totalsLabel"));
  QVERIFY2(totals->text().contains(U("1,400")), qPrintable(totals->text()));

  // The chart's last points are the totals; the average return line is spent × the mean
  // straight prize / 1000 / 200 = 0.45.
  auto* chart = dialog.findChild<QChartView*>(QStringLiteral("ledgerChart"))->chart();
  auto series = [&](const char* name) {
    for (QAbstractSeries* s : chart->series())
      if (s->objectName() == QLatin1String(name)) return qobject_cast<QLineSeries*>(s);
    qFatal("no series %s", name);
  };
  QCOMPARE(series("spentSeries")->points().back().y(), 1400.0);
  QCOMPARE(series("wonSeries")->points().back().y(), 270000.0);
  QCOMPARE(series("meanSeries")->points().back().y(), 1400.0 * 0.45);
  // Steps, not ramps: bought on 2026-01-05, won on the draws' day 2026-01-10; each line rises
  // on its day and is flat in between.
  const QList<QPointF> spentPoints = series("spentSeries")->points();
  const QList<QPointF> wonPoints = series("wonSeries")->points();
  QCOMPARE(spentPoints.size(), 4);
  QCOMPARE(spentPoints[0], QPointF(spentPoints[1].x(), 0.0));
  QCOMPARE(spentPoints[1].y(), 1400.0);
  QCOMPARE(spentPoints[2].y(), 1400.0);
  QCOMPARE(wonPoints[2], QPointF(wonPoints[3].x(), 0.0));
  QCOMPARE(wonPoints[3].y(), 270000.0);
  QVERIFY(wonPoints[3].x() > wonPoints[1].x());
  // The axis reads in yen with separators, the unit on each label and no sideways title.
  auto* yen = chart->findChild<QCategoryAxis*>(QStringLiteral("yenAxis"));
  QVERIFY(yen);
  QCOMPARE(yen->categoriesLabels(),
           (QStringList{U("0 円"), U("100,000 円"), U("200,000 円"), U("300,000 円")}));
  QVERIFY(yen->titleText().isEmpty());
  // A month's return rate counts its judged entries only, as the total does: 180,000 / 800.
  const plimora::gui::PeriodTotalsModel& periods = dialog.totalsModel();
  QCOMPARE(periods.rowCount(), 1);
  QCOMPARE(periods.data(periods.index(0, plimora::gui::PeriodTotalsModel::Rate), Qt::DisplayRole)
               .toString(),
           U("22500.0 %"));

  // The export writes what the window shows: the entries and the totals, as CSV or a workbook.
  const QString csv = f.dir.filePath(QStringLiteral("ledger.csv"));
  const QString xlsx = f.dir.filePath(QStringLiteral("ledger.xlsx"));
  files.saveAnswers = {csv, xlsx};
  dialog.exportLedger();
  dialog.exportLedger();
  QFile csvFile(csv);
  QVERIFY(csvFile.open(QIODevice::ReadOnly));
  const QByteArray bytes = csvFile.readAll();
  QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));  // a spreadsheet reads it as UTF-8
  const QString written = QString::fromUtf8(bytes.mid(3));
  QVERIFY2(written.startsWith(U("番号,")) && written.contains(U("\n期間,")) &&
               written.contains(QStringLiteral("2026-01,1400,270000")),
           qPrintable(written));
  QFile book(xlsx);
  QVERIFY(book.open(QIODevice::ReadOnly));
  QCOMPARE(book.read(2), QByteArray("PK"));  // a zip container, as every .xlsx is

  // Claiming clears the highlight, and a claim marked by mistake is taken back; a removed
  // purchase leaves the list.
  auto* unclaim = dialog.findChild<QPushButton*>(QStringLiteral("unclaimButton"));
  dialog.selectEntry(won);
  QVERIFY(!unclaim->isEnabled());
  dialog.claimSelected();
  QCOMPARE(RowBrush(model, 0).style(), Qt::NoBrush);
  QCOMPARE(model.data(model.index(0, LedgerEntriesModel::Deadline), Qt::DisplayRole).toString(),
           U("受取済み"));
  QVERIFY(unclaim->isEnabled());
  unclaim->click();
  QVERIFY(RowBrush(model, 0).style() != Qt::NoBrush);
  QVERIFY(f.entries()[0].HasUnclaimedWin());
  QVERIFY(!unclaim->isEnabled());
  dialog.selectEntry(pending);
  boxes.answers.push_back(RecordingMessageBoxes::Answer::Yes);
  dialog.removeSelected();
  QCOMPARE(model.rowCount(), 1);
  QCOMPARE(f.entries().size(), size_t(1));
}

void LedgerWindowTest::databaseChangeJudgesPendingEntriesAndListsNewWins() {
  Folder f;
  plimora::Document document;
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  QWidget window;
  LedgerCommands commands(&window, document, boxes, files, f.paths, [] { return QString(); });

  // Without a store a database change makes none.
  commands.judgeAfterDatabaseChange();
  QVERIFY(!QFile::exists(plimora::gui::fromNativePath(f.paths.store)));
  QVERIFY(boxes.shown.empty());

  f.storePrizes({{102, "789"}}, "2026-12-01");
  f.add(Straight({{7, 8, 9}}), 102);
  commands.judgeAfterDatabaseChange();
  QVERIFY(boxes.shown.empty());  // draw 102 is not in the database yet

  f.writeDraws({{100, "123"}, {101, "456"}, {102, "789"}});
  commands.judgeAfterDatabaseChange();
  QCOMPARE(boxes.shown.size(), size_t(1));
  QVERIFY2(boxes.last().contains(U("第102回（789）")) && boxes.last().contains(U("90,000")),
           qPrintable(boxes.last()));
  commands.judgeAfterDatabaseChange();  // nothing new: no second message
  QCOMPARE(boxes.shown.size(), size_t(1));
}

void LedgerWindowTest::recordingAndSealingFromTheWorkbench() {
  Folder f;
  plimora::Document document;
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  QWidget window;
  LedgerCommands commands(&window, document, boxes, files, f.paths, [] { return U("101"); });

  commands.recordPurchase();  // an empty list is refused before any dialog
  QCOMPARE(boxes.shown.size(), size_t(1));
  QVERIFY(!QFile::exists(plimora::gui::fromNativePath(f.paths.store)));

  document.m_patterns = {{1, 2, 3}, {3, 2, 1}, {5, 5, 5}};
  document.BKU = 1;  // the sheet's units mark: 4 units a pattern
  document.NKU = 4;
  // Draw 101 was drawn on 2026-11-10: a purchase dated later is refused, naming both days.
  f.storePrizes({{101, "456"}}, "2026-11-10");
  AnswerNextDialog([&](QDialog& dialog) {
    dialog.findChild<QDateEdit*>(QStringLiteral("boughtDate"))->setDate(QDate(2026, 11, 11));
  });
  commands.recordPurchase();
  QCOMPARE(boxes.shown.size(), size_t(2));
  QCOMPARE(boxes.shown[1].kind, QStringLiteral("warning"));
  QVERIFY2(boxes.last().contains(U("2026-11-11")) && boxes.last().contains(U("2026-11-10")),
           qPrintable(boxes.last()));
  QVERIFY(f.entries().empty());

  boxes.clear();
  QString cost;
  int units = 0;
  AnswerNextDialog([&](QDialog& dialog) {
    QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("firstDrawSpin"))->value(), 101);
    dialog.findChild<QSpinBox*>(QStringLiteral("drawsSpin"))->setValue(3);
    auto* unitsSpin = dialog.findChild<QSpinBox*>(QStringLiteral("unitsSpin"));
    units = unitsSpin->value();  // the document's
    unitsSpin->setValue(2);
    dialog.findChild<QDateEdit*>(QStringLiteral("boughtDate"))->setDate(QDate(2026, 11, 9));
    dialog.findChild<QLineEdit*>(QStringLiteral("noteEdit"))->setText(U("誕生日"));
    cost = dialog.findChild<QLabel*>(QStringLiteral("costLabel"))->text();
  });
  commands.recordPurchase();
  QCOMPARE(units, 4);
  QCOMPARE(cost, U("200 円 × 2 口 × 3 点 × 3 回 ＝ 3,600 円"));
  std::vector<plimora::LedgerEntry> entries = f.entries();
  QCOMPARE(entries.size(), size_t(1));
  QCOMPARE(entries[0].list.units, 2);
  QCOMPARE(entries[0].Cost(), 3600);
  QCOMPARE(entries[0].firstDraw, 101);
  QCOMPARE(entries[0].draws, 3);
  QCOMPARE(entries[0].note, std::string("誕生日"));
  // Draw 101 is in the database: judged with the purchase (no win on 456), not left 未抽選.
  QVERIFY(entries[0].results[0].winningNumber == std::string("456"));
  QCOMPARE(entries[0].results[0].won, std::optional<int64_t>(0));
  QVERIFY2(boxes.last().contains(U("1 件の抽選を判定しました")), qPrintable(boxes.last()));

  // A box list that buys 123 in two orders: recorded, with the repeat and its cost named.
  boxes.clear();
  document.m_nBetType = plimora::BET_BOX;
  document.BKU = 0;
  AnswerNextDialog([](QDialog& dialog) {
    dialog.findChild<QSpinBox*>(QStringLiteral("firstDrawSpin"))->setValue(200);
  });
  commands.recordPurchase();
  QVERIFY2(boxes.last().contains(U("123（123 321）")) && boxes.last().contains(U("200 円が余分")),
           qPrintable(boxes.last()));
  QCOMPARE(f.entries().size(), size_t(2));
  document.m_nBetType = plimora::BET_STRAIGHT;

  // A forecast for a drawn draw proves nothing: refused, nothing sealed, and the dialog stays
  // open with the draw to correct; cancelled, nothing is sealed either.
  boxes.clear();
  const size_t recorded = f.entries().size();
  bool stayedOpen = false;
  size_t sealedMeanwhile = 0;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->findChild<QSpinBox*>(QStringLiteral("firstDrawSpin"))->setValue(100);
    dialog->accept();
    stayedOpen = dialog->isVisible() && dialog->result() != QDialog::Accepted;
    sealedMeanwhile = f.entries().size() - recorded;
    dialog->reject();
  });
  commands.sealForecast();
  QVERIFY(stayedOpen);
  QCOMPARE(sealedMeanwhile, size_t(0));
  QCOMPARE(boxes.shown.size(), size_t(1));
  QCOMPARE(boxes.shown[0].kind, QStringLiteral("warning"));
  QCOMPARE(f.entries().size(), size_t(2));

  // The proposed draw is the first not drawn; sealing it keeps the chain intact.
  int proposed = 0;
  AnswerNextDialog([&](QDialog& dialog) {
    proposed = dialog.findChild<QSpinBox*>(QStringLiteral("firstDrawSpin"))->value();
  });
  commands.sealForecast();
  QCOMPARE(proposed, 102);
  entries = f.entries();
  QCOMPARE(entries.size(), size_t(3));
  QVERIFY(entries[2].kind == plimora::EntryKind::Forecast);
  QCOMPARE(entries[2].firstDraw, 102);
  plimora::Store store(f.paths.store);
  QVERIFY(plimora::Ledger(store).Verify().intact);
}

// Each forecast's chance is its own list's share of the 1,000 numbers: one box combination
// covers its six orders (0.006), one straight key 0.001.
void LedgerWindowTest::sealedForecastsAreShownBesideTheirListsOwnChance() {
  Folder f;
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  {
    LedgerDialog empty(f.paths, boxes, files);
    QVERIFY(empty.findChild<QLabel*>(QStringLiteral("forecastsLabel"))->isHidden());
  }
  {
    plimora::Store store(f.paths.store);
    plimora::Ledger ledger(store);
    plimora::LedgerList box = Straight({{3, 2, 1}});
    box.betType = plimora::BET_BOX;
    ledger.Seal(box, 100, "2026-11-01T09:00:00Z");                    // 123 drawn: a hit
    ledger.Seal(Straight({{9, 9, 9}}), 101, "2026-11-01T09:00:01Z");  // 456 drawn: a miss
  }
  LedgerDialog dialog(f.paths, boxes, files);
  auto* line = dialog.findChild<QLabel*>(QStringLiteral("forecastsLabel"));
  QVERIFY2(line->text().contains(U("封印予想 2 件")), qPrintable(line->text()));
  dialog.judge();
  // P(at least one hit) = 1 − 0.994 × 0.999.
  QVERIFY2(line->text().contains(U("判定 2 件、的中 1 件")) &&
               line->text().contains(U("平均 0.01 件")) && line->text().contains(U("p 値 0.0070")),
           qPrintable(line->text()));

  // The selected forecast: its result, its own chance, its seal time and hash.
  const std::vector<plimora::LedgerEntry> entries = f.entries();
  auto* detail = dialog.findChild<QLabel*>(QStringLiteral("forecastDetailLabel"));
  dialog.selectEntry(entries[0].id);
  QVERIFY(!detail->isHidden());
  const QString text = detail->text();
  QVERIFY2(text.contains(U("第100回：的中（当せん番号 123）")) && text.contains(U("0.6 %")) &&
               text.contains(U("2026-11-01T09:00:00Z")) &&
               text.contains(QString::fromStdString(entries[0].hash)),
           qPrintable(text));
  dialog.selectEntry(entries[1].id);
  QVERIFY2(
      detail->text().contains(U("外れ（当せん番号 456）")) && detail->text().contains(U("0.1 %")),
      qPrintable(detail->text()));

  // The chain's head, copied whole, and its check.
  auto* head = dialog.findChild<QLabel*>(QStringLiteral("chainHeadLabel"));
  QVERIFY(head->text().contains(QString::fromStdString(entries[1].hash)));
  dialog.findChild<QPushButton*>(QStringLiteral("copyHeadButton"))->click();
  QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(entries[1].hash));
  boxes.clear();
  dialog.findChild<QPushButton*>(QStringLiteral("verifyButton"))->click();
  QCOMPARE(boxes.shown.size(), size_t(1));
  QCOMPARE(boxes.shown[0].kind, QStringLiteral("information"));
  QVERIFY2(boxes.last().contains(U("2 件")), qPrintable(boxes.last()));
  {
    SQLite::Database raw(f.paths.store, SQLite::OPEN_READWRITE);
    raw.exec("UPDATE ledger_entries SET patterns = '124' WHERE id = 1");
  }
  dialog.findChild<QPushButton*>(QStringLiteral("verifyButton"))->click();
  QCOMPARE(boxes.shown.size(), size_t(2));
  QCOMPARE(boxes.shown[1].kind, QStringLiteral("warning"));
  QVERIFY2(boxes.last().contains(U("記録 1")), qPrintable(boxes.last()));
}

QTEST_MAIN(LedgerWindowTest)
#include "ledger_window_test.moc"
