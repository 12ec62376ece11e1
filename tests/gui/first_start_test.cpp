// The first start of an installed application: the shipped history is found beside the
// program only where a package put it, and offered once, when there is no database yet.

#include "gui/shell/first_start.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/database/draw_database.h"
#include "core/store/store.h"
#include "gui/common/native_path.h"
#include "helpers/recording_message_boxes.h"

using plimora::gui::MessageBoxes;
using plimora::gui::test::RecordingMessageBoxes;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

const QByteArray kHistory = "No,抽選日,当選数字\n1,1994/10/07,191\n2,1994/10/14,988\n";

/// The header and the first two draws of the shipped payouts file (the draws of kHistory).
QByteArray ShippedPayoutsHead() {
  QFile file(PLIMORA_DATA_DIR "/numbers3-payouts.csv");
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray head;
  for (int line = 0; line < 3; ++line) head += file.readLine();
  return head;
}

}  // namespace

class FirstStartTest : public QObject {
  Q_OBJECT

 private slots:
  void shippedHistoryOnlyBesideAnInstalledProgram();
  void offer_data();
  void offer();
};

void FirstStartTest::shippedHistoryOnlyBesideAnInstalledProgram() {
  QTemporaryDir root;
  QVERIFY(root.isValid());
  QVERIFY(QDir().mkpath(root.filePath("usr/bin")));
  // A build folder: nothing shipped beside the program.
  QCOMPARE(plimora::gui::shippedHistoryFile(root.filePath("usr/bin")), QString());
  WriteFile(root.filePath("usr/share/plimora/numbers3-history.csv"), kHistory);
  QCOMPARE(plimora::gui::shippedHistoryFile(root.filePath("usr/bin")),
           root.filePath("usr/share/plimora/numbers3-history.csv"));
}

void FirstStartTest::offer_data() {
  QTest::addColumn<bool>("databaseExists");
  QTest::addColumn<QByteArray>("history");  // empty: nothing shipped
  QTest::addColumn<QByteArray>("payouts");  // shipped beside the history; empty: none
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("questions");
  QTest::addColumn<int>("warnings");
  QTest::addColumn<int>("draws");   // in the database afterwards; -1: no file
  QTest::addColumn<int>("prizes");  // draws with prizes in the store; -1: no store

  const int yes = static_cast<int>(MessageBoxes::Answer::Yes);
  const int no = static_cast<int>(MessageBoxes::Answer::No);
  const QByteArray payouts = ShippedPayoutsHead();
  QVERIFY(payouts.count('\n') == 3);
  const QByteArray none;
  QTest::newRow("first start, yes") << false << kHistory << payouts << yes << 1 << 0 << 2 << 2;
  QTest::newRow("no payouts shipped") << false << kHistory << none << yes << 1 << 0 << 2 << 0;
  QTest::newRow("first start, no") << false << kHistory << payouts << no << 1 << 0 << -1 << -1;
  QTest::newRow("database already there")
      << true << kHistory << payouts << yes << 0 << 0 << 1 << -1;
  QTest::newRow("nothing shipped") << false << none << none << yes << 0 << 0 << -1 << -1;
  QTest::newRow("unreadable history")
      << false << QByteArray("No,当選数字\n1,7\n") << payouts << yes << 1 << 1 << -1 << -1;
  // The draws are kept; the prizes that could not be read are said.
  QTest::newRow("unreadable payouts")
      << false << kHistory << QByteArray(payouts).replace("191", "19") << yes << 1 << 1 << 2 << 0;
}

void FirstStartTest::offer() {
  QFETCH(bool, databaseExists);
  QFETCH(QByteArray, history);
  QFETCH(QByteArray, payouts);
  QFETCH(int, answer);
  QFETCH(int, questions);
  QFETCH(int, warnings);
  QFETCH(int, draws);
  QFETCH(int, prizes);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString home = dir.filePath("home");
  QVERIFY(QDir().mkpath(home));
  const std::string database = plimora::DatabasePath(plimora::gui::nativePath(home));
  if (databaseExists) {
    plimora::DrawDatabase one;
    one.drawNumbers = {"5"};
    one.winningNumbers = {"555"};
    plimora::SaveDatabase(one, database);
  }
  QString historyFile;
  if (!history.isEmpty()) {
    historyFile = dir.filePath("numbers3-history.csv");
    WriteFile(historyFile, history);
  }
  if (!payouts.isEmpty()) WriteFile(dir.filePath("numbers3-payouts.csv"), payouts);

  RecordingMessageBoxes boxes;
  boxes.answers.push_back(static_cast<MessageBoxes::Answer>(answer));
  const bool created = plimora::gui::offerShippedHistory(nullptr, boxes, home, historyFile);

  QCOMPARE(created, !databaseExists && draws > 0);
  int asked = 0;
  int warned = 0;
  QStringList told;
  for (const auto& shown : boxes.shown) {
    asked += shown.kind == "question" ? 1 : 0;
    warned += shown.kind == "warning" ? 1 : 0;
    if (shown.kind == "information") told << shown.text;
  }
  QCOMPARE(asked, questions);
  QCOMPARE(warned, warnings);
  // An import that stored draws says how many, and nothing is said when none were stored.
  QCOMPARE(told.size(), created ? 1 : 0);
  if (created)
    QVERIFY2(told[0].contains(QStringLiteral(" %1 回分").arg(draws)), qPrintable(told[0]));
  if (draws < 0) {
    QVERIFY(!QFile::exists(QString::fromStdString(database)));
  } else {
    plimora::DrawDatabase db;
    plimora::LoadDatabase(db, database);
    QCOMPARE(static_cast<int>(db.size()), draws);
  }
  const std::string store = plimora::StorePath(plimora::gui::nativePath(home));
  if (prizes < 0) {
    QVERIFY(!QFile::exists(QString::fromStdString(store)));
  } else {
    QCOMPARE(static_cast<int>(plimora::Store(store).Payouts().size()), prizes);
    // The history's dates went to the store with its draws.
    QCOMPARE(static_cast<int>(plimora::Store(store).DrawDates().size()), draws);
  }
}

QTEST_MAIN(FirstStartTest)
#include "first_start_test.moc"
