// The ledger's windows and commands through their real widgets: the 購入記録 window shows what the
// store holds with its totals, highlights and chart; judging after a database change lists the
// new wins; recording and sealing from the workbench write the store and refuse what they must.
#include <QApplication>
#include <QChartView>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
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
  int64_t add(plimora::LedgerList list, int draw, int draws = 1) const {
    plimora::Store store(paths.store);
    plimora::Ledger ledger(store);
    return ledger.Add(list, draw, draws, "2026-11-20", "");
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
  // Draw 100 hits 123 straight with 2 units: 2 × 90,000. Draw 102 is not drawn yet.
  const int64_t won = f.add(Straight({{1, 2, 3}, {9, 9, 9}}, 2), 100);
  const int64_t pending = f.add(Straight({{4, 5, 6}}), 101, 2);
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
  // The entry for draws 101-102 waits for draw 102 (its draw 101 did win, 456).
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
  QCOMPARE(summary.spent, 800 + 400);
  QCOMPARE(summary.won, 180000 + 90000);
  QCOMPARE(summary.pending, 1);
  QVERIFY(summary.returnRate && *summary.returnRate == 180000.0 / 800.0);
  auto* totals = dialog.findChild<QLabel*>(QStringLiteral("totalsLabel"));
  QVERIFY2(totals->text().contains(U("1,200")), qPrintable(totals->text()));

  // The chart's last points are the totals; the average return line is spent × the mean
  // straight prize / 1000 / 200 = 0.45.
  auto* chart = dialog.findChild<QChartView*>(QStringLiteral("ledgerChart"))->chart();
  auto series = [&](const char* name) {
    for (QAbstractSeries* s : chart->series())
      if (s->objectName() == QLatin1String(name)) return qobject_cast<QLineSeries*>(s);
    qFatal("no series %s", name);
  };
  QCOMPARE(series("spentSeries")->points().back().y(), 1200.0);
  QCOMPARE(series("wonSeries")->points().back().y(), 270000.0);
  QCOMPARE(series("meanSeries")->points().back().y(), 1200.0 * 0.45);

  // The export writes what the window shows: the entries and the totals, as CSV or a workbook.
  const QString csv = f.dir.filePath(QStringLiteral("ledger.csv"));
  const QString xlsx = f.dir.filePath(QStringLiteral("ledger.xlsx"));
  files.saveAnswers = {csv, xlsx};
  dialog.exportLedger();
  dialog.exportLedger();
  QFile csvFile(csv);
  QVERIFY(csvFile.open(QIODevice::ReadOnly));
  const QString written = QString::fromUtf8(csvFile.readAll());
  QVERIFY2(written.startsWith(U("番号,")) && written.contains(U("\n期間,")) &&
               written.contains(QStringLiteral("2026-11,1200,270000")),
           qPrintable(written));
  QFile book(xlsx);
  QVERIFY(book.open(QIODevice::ReadOnly));
  QCOMPARE(book.read(2), QByteArray("PK"));  // a zip container, as every .xlsx is

  // Claiming clears the highlight; a removed purchase leaves the list.
  dialog.selectEntry(won);
  dialog.claimSelected();
  QCOMPARE(RowBrush(model, 0).style(), Qt::NoBrush);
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
  QString cost;
  AnswerNextDialog([&](QDialog& dialog) {
    QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("firstDrawSpin"))->value(), 101);
    dialog.findChild<QSpinBox*>(QStringLiteral("drawsSpin"))->setValue(3);
    dialog.findChild<QLineEdit*>(QStringLiteral("noteEdit"))->setText(U("誕生日"));
    cost = dialog.findChild<QLabel*>(QStringLiteral("costLabel"))->text();
  });
  commands.recordPurchase();
  QCOMPARE(cost, U("200 円 × 4 口 × 3 点 × 3 回 ＝ 7,200 円"));
  std::vector<plimora::LedgerEntry> entries = f.entries();
  QCOMPARE(entries.size(), size_t(1));
  QCOMPARE(entries[0].Cost(), 7200);
  QCOMPARE(entries[0].firstDraw, 101);
  QCOMPARE(entries[0].draws, 3);
  QCOMPARE(entries[0].note, std::string("誕生日"));

  // A forecast for a drawn draw proves nothing: refused, nothing sealed.
  boxes.clear();
  AnswerNextDialog([](QDialog& dialog) {
    dialog.findChild<QSpinBox*>(QStringLiteral("firstDrawSpin"))->setValue(100);
  });
  commands.sealForecast();
  QCOMPARE(boxes.shown.size(), size_t(1));
  QCOMPARE(boxes.shown[0].kind, QStringLiteral("warning"));
  QCOMPARE(f.entries().size(), size_t(1));

  // The proposed draw is the first not drawn; sealing it keeps the chain intact.
  int proposed = 0;
  AnswerNextDialog([&](QDialog& dialog) {
    proposed = dialog.findChild<QSpinBox*>(QStringLiteral("firstDrawSpin"))->value();
  });
  commands.sealForecast();
  QCOMPARE(proposed, 102);
  entries = f.entries();
  QCOMPARE(entries.size(), size_t(2));
  QVERIFY(entries[1].kind == plimora::EntryKind::Forecast);
  QCOMPARE(entries[1].firstDraw, 102);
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
}

QTEST_MAIN(LedgerWindowTest)
#include "ledger_window_test.moc"
