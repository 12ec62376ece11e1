// The popularity windows through their real widgets: 人気度 from a store holding the shipped
// payouts (maps, lists, validation), refusals without counts, and 人気の番号を除く's live preview
// and result.
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "core/backtest/payouts.h"
#include "core/popularity/popularity.h"
#include "core/store/store.h"
#include "gui/common/native_path.h"
#include "gui/popularity/avoid_popular_dialog.h"
#include "gui/popularity/popularity_dialog.h"
#include "gui/popularity/popularity_map.h"

using plimora::gui::AvoidPopularDialog;
using plimora::gui::PopularityDialog;
using plimora::gui::ReadPopularity;

namespace {

// Runs the popularity windows on real data: payouts go from the CSV file into a temporary store,
// ReadPopularity turns that store into either a report or a refusal text, and the dialogs built on
// the report are read through their widgets. The report is built once and shared by the tests that
// show a dialog. Widgets are looked up by object name, so those names must stay in step with the
// dialogs: findChild returns null for an unknown one.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A store holding the shipped payouts with their winner counts.
std::string ShippedStore(const QTemporaryDir& dir) {
  // The file lies in the caller's directory, so the returned path is good only while that
  // QTemporaryDir lives.
  const std::string path = dir.filePath(QStringLiteral("plimora.sqlite")).toStdString();
  plimora::Store store(path);
  std::vector<plimora::StoredPayout> payouts;
  for (const auto& [draw, p] :
       plimora::ReadPayoutsCsvFile(PLIMORA_DATA_DIR "/numbers3-payouts.csv")) {
    payouts.push_back({draw, p.winningNumber, p.prizes, p.winners});
  }
  // Saved in one call. The local Store is destroyed when the function returns, before the caller
  // opens the path again.
  store.SavePayouts(payouts);
  return path;
}

// The local static is filled on the first call and lives until the program ends, so the reference
// stays valid across tests. std::get throws std::bad_variant_access if ReadPopularity answers with
// a refusal text.
const plimora::PopularityReport& Shipped() {
  static const plimora::PopularityReport report = [] {
    // The directory is deleted when the lambda ends; by then the report has been taken out of the
    // variant.
    QTemporaryDir dir;
    return std::get<plimora::PopularityReport>(ReadPopularity(ShippedStore(dir)));
  }();
  return report;
}

}  // namespace

class PopularityWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void withoutCountsNothingIsMadeAndTheReasonIsSaid();
  void windowShowsMapsListsAndValidation();
  void avoidingPopularNumbersPreviewsAndKeepsTheLeastPopular();
};

void PopularityWindowTest::withoutCountsNothingIsMadeAndTheReasonIsSaid() {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("plimora.sqlite")).toStdString();
  auto read = ReadPopularity(path);
  QVERIFY(std::holds_alternative<QString>(read));
  QVERIFY(std::get<QString>(read).contains(U("賞金ファイル")));
  // Reading must not create the store as a side effect. This has to be checked before the next
  // step, which creates the file itself.
  QVERIFY(!QFile::exists(QString::fromStdString(path)));
  // A store with too few draws with counts says so.
  plimora::Store(path).SavePayouts({{1, "123", {90000, 0, 0, 0, 0}, plimora::WinnerCounts{5}}});
  read = ReadPopularity(path);
  QVERIFY(std::holds_alternative<QString>(read));
  // One payout was saved above, hence the 1 in the expected text.
  QVERIFY2(std::get<QString>(read).contains(U("1 回しかありません")),
           qPrintable(std::get<QString>(read)));
}

void PopularityWindowTest::windowShowsMapsListsAndValidation() {
  PopularityDialog dialog(Shipped());
  // Shown so that the map is laid out; the pixel scan further down walks over its width and
  // height.
  dialog.show();
  auto* most = dialog.findChild<QListWidget*>(QStringLiteral("mostPopularList"));
  auto* least = dialog.findChild<QListWidget*>(QStringLiteral("leastPopularList"));
  QCOMPARE(most->count(), 10);
  QCOMPARE(least->count(), 10);
  // All alike numbers top the shipped history's popularity.
  const QString first = most->item(0)->text().left(3);
  QVERIFY2(first[0] == first[1] && first[1] == first[2], qPrintable(first));
  const QString validation = dialog.findChild<QLabel*>(QStringLiteral("validationLabel"))->text();
  // Two decimals, as in the label: a correlation of 0.456 is looked for as 0.46.
  const QString rank = QString::number(Shipped().validation->rankCorrelation, 'f', 2);
  QVERIFY2(validation.contains(U("第163～3603回")) && validation.contains(rank),
           qPrintable(validation));
  // The calibration: per fifth what the earlier half promised and the later half paid.
  const QString calibration = dialog.findChild<QLabel*>(QStringLiteral("calibrationLabel"))->text();
  // Index 4 is the last fifth, which the label numbers 5.
  const plimora::CalibrationFifth& top = Shipped().validation->calibration[4];
  QVERIFY2(calibration.contains(U("5：推定 %1 円　実際 %2 円（%3 回）")
                                    .arg(top.promised, 0, 'f', 3)
                                    .arg(top.paid, 0, 'f', 3)
                                    .arg(top.draws)),
           qPrintable(calibration));
  const QString source = dialog.findChild<QLabel*>(QStringLiteral("sourceLabel"))->text();
  QVERIFY2(source.contains(QString::number(Shipped().straightExponent, 'f', 2) + U(" 乗")),
           qPrintable(source));

  // Each cell tells its number; a number of the most popular kind pays less than average.
  plimora::gui::PopularityMap& map = dialog.map();
  QPoint found;
  // Tries every third pixel, enough to hit a cell at least 3 pixels wide and high. The break
  // leaves only the inner loop; the outer one stops because found is no longer null. A null QPoint
  // is (0, 0), so that value stands for "not found".
  for (int y = 0; y < map.height() && found.isNull(); y += 3) {
    for (int x = 0; x < map.width(); x += 3) {
      if (map.numberAt({x, y}) == 777) {
        found = {x, y};
        break;
      }
    }
  }
  QVERIFY(!found.isNull());
  const QString tip = map.tipFor(777);
  // A number not sold as a box says so in words, never "― 円".
  QVERIFY2(tip.startsWith(QStringLiteral("777\n")) && tip.contains(U("ボックスは発売なし")) &&
               !tip.contains(U("― 円")),
           qPrintable(tip));
  // Unlike 777, the number 123 has a box index, and it must begin with "0.", so it lies below 1.
  QVERIFY(map.tipFor(123).contains(U("ボックス 0.")));
  QVERIFY(plimora::gui::PopularityMap::colourOf(4.0) != plimora::gui::PopularityMap::colourOf(0.5));
}

void PopularityWindowTest::avoidingPopularNumbersPreviewsAndKeepsTheLeastPopular() {
  // Two unremarkable patterns, 538 and 906, stand between three that the report rates as more
  // popular.
  const plimora::PatternList3 list = {{7, 7, 7}, {5, 3, 8}, {1, 2, 3}, {9, 0, 6}, {1, 1, 1}};
  AvoidPopularDialog dialog(Shipped(), plimora::BET_STRAIGHT, list);
  auto* count = dialog.findChild<QSpinBox*>(QStringLiteral("keepCountSpin"));
  auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"));
  auto* preview = dialog.findChild<QLabel*>(QStringLiteral("previewLabel"));
  count->setValue(2);
  QVERIFY(ok->isEnabled());
  // The comparison includes the order: the kept patterns are expected in the order they have in
  // the list.
  QCOMPARE(dialog.result().kept, (plimora::PatternList3{{5, 3, 8}, {9, 0, 6}}));
  QVERIFY2(preview->text().startsWith(U("5 パターン → 2 パターン")), qPrintable(preview->text()));
  // Both are dereferenced, so this also relies on a return being known before and after the cut.
  QVERIFY(*dialog.returnAfter() > *dialog.returnBefore());

  // An index none is under keeps nothing: refused in place, OK disabled.
  dialog.findChild<QRadioButton*>(QStringLiteral("dropAboveRadio"))->setChecked(true);
  dialog.findChild<QDoubleSpinBox*>(QStringLiteral("maxIndexSpin"))->setValue(0.05);
  QVERIFY(!ok->isEnabled());
  QVERIFY(dialog.result().kept.empty());
  dialog.findChild<QDoubleSpinBox*>(QStringLiteral("maxIndexSpin"))->setValue(2.0);
  QVERIFY(ok->isEnabled());
  // The kept patterns are rated again with the library's own function; an index of exactly 2.0 may
  // stay.
  for (const plimora::Pattern3& p : dialog.result().kept) {
    QVERIFY(plimora::PatternPopularity(Shipped(), plimora::BET_STRAIGHT, p) <= 2.0);
  }
}

QTEST_MAIN(PopularityWindowTest)
#include "popularity_window_test.moc"
