// The first start of an installed application: the shipped history is found beside the
// program only where a package put it, and offered once, when there is no database yet.

#include "gui/shell/first_start.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/database/draw_database.h"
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
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("questions");
  QTest::addColumn<int>("warnings");
  QTest::addColumn<int>("draws");  // in the database afterwards; -1: no file

  const int yes = static_cast<int>(MessageBoxes::Answer::Yes);
  const int no = static_cast<int>(MessageBoxes::Answer::No);
  QTest::newRow("first start, yes") << false << kHistory << yes << 1 << 0 << 2;
  QTest::newRow("first start, no") << false << kHistory << no << 1 << 0 << -1;
  QTest::newRow("database already there") << true << kHistory << yes << 0 << 0 << 1;
  QTest::newRow("nothing shipped") << false << QByteArray() << yes << 0 << 0 << -1;
  QTest::newRow("unreadable history")
      << false << QByteArray("No,当選数字\n1,7\n") << yes << 1 << 1 << -1;
}

void FirstStartTest::offer() {
  QFETCH(bool, databaseExists);
  QFETCH(QByteArray, history);
  QFETCH(int, answer);
  QFETCH(int, questions);
  QFETCH(int, warnings);
  QFETCH(int, draws);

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

  RecordingMessageBoxes boxes;
  boxes.answers.push_back(static_cast<MessageBoxes::Answer>(answer));
  const bool created = plimora::gui::offerShippedHistory(nullptr, boxes, home, historyFile);

  QCOMPARE(created, !databaseExists && draws > 0);
  int asked = 0;
  int warned = 0;
  for (const auto& shown : boxes.shown) {
    asked += shown.kind == "question" ? 1 : 0;
    warned += shown.kind == "warning" ? 1 : 0;
  }
  QCOMPARE(asked, questions);
  QCOMPARE(warned, warnings);
  if (draws < 0) {
    QVERIFY(!QFile::exists(QString::fromStdString(database)));
  } else {
    plimora::DrawDatabase db;
    plimora::LoadDatabase(db, database);
    QCOMPARE(static_cast<int>(db.size()), draws);
  }
}

QTEST_MAIN(FirstStartTest)
#include "first_start_test.moc"
