// The database dialog driven through its real widgets, on a temporary database file and a
// result server on 127.0.0.1 serving Shift-JIS pages.

#include "gui/database/database_dialog.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <mutex>

#include "core/common/cp932.h"
#include "core/common/file_io.h"
#include "core/common/messages.h"
#include "core/database/auto_update.h"
#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"
#include "core/database/messages.h"
#include "core/store/store.h"
#include "gui/common/common_texts.h"
#include "gui/common/dialog_units.h"
#include "gui/database/database_texts.h"
#include "gui/database/draw_csv_actions.h"
#include "helpers/recording_message_boxes.h"
#include "helpers/result_server.h"
#include "helpers/scripted_file_dialogs.h"

using plimora::DrawDatabase;
using plimora::gui::DatabaseDialog;
using plimora::gui::test::RecordingMessageBoxes;
using plimora::gui::test::ResultServer;
using plimora::gui::test::ScriptedFileDialogs;
using Answer = plimora::gui::MessageBoxes::Answer;
namespace m = plimora::msg::db;
namespace dbtext = plimora::gui::text::database;

namespace {

using Draws = std::vector<std::pair<std::string, std::string>>;

// Today for every download of these tests: 2008-01-20, so the pages searched are h2001 and
// h1912 down to h1901.
plimora::LocalDate FixedToday() { return {2008, 1, 20}; }

// Decodes the UTF-8 message constants, so they compare equal to the QString texts that the
// recorded boxes and the labels hold.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// A result page holding the given draws in the database layout, as Shift-JIS bytes.
std::string ResultPage(const Draws& draws) {
  std::string page = "<html><body>\n";
  for (const auto& [draw, winning] : draws) {
    // This row ends in \r\n and the rows after it in \n, so the dialog has to read a page with
    // mixed line ends.
    page += "<tr><th class=\"draw\">第" + draw + "回</th></tr>\r\n";
    page += "<tr><td>H20.1.7</td></tr>\n<tr><td>2口</td></tr>\n";
    // The winning number stands between blanks and inside a bold tag. A download must drop both,
    // since the tests expect exactly "045" in the edit.
    page += "<tr><td> <b>" + winning + "</b> </td></tr>\n";
  }
  page += "</body></html>\n";
  // The page is put together in UTF-8 and turned into Shift-JIS in one step here, after the last
  // append, so the text passed in has to be UTF-8 too.
  return plimora::Utf8ToCp932(page);
}

// The same layout with each draw's five prizes after its number.
std::string ResultPageWithPrizes(const Draws& draws, const std::array<std::string, 5>& prizes) {
  std::string page = "<html><body>\n";
  for (const auto& [draw, winning] : draws) {
    page += "<tr><th class=\"draw\">第" + draw + "回</th></tr>\r\n";
    page += "<tr><td>H20.1.7</td></tr>\n<tr><td>2口</td></tr>\n";
    page += "<tr><td> <b>" + winning + "</b> </td></tr>\n";
    // The prizes keep the order of the array. The third entry of the argument therefore ends up as
    // the third prize of the stored payout, which downloadedDrawsKeepTheirPrizesAndDates compares
    // by position.
    for (const std::string& prize : prizes) page += "<tr><td>" + prize + "</td></tr>\n";
  }
  page += "</body></html>\n";
  return plimora::Utf8ToCp932(page);
}

// A loopback port nobody listens on.
int ClosedPort() {
  // Works by binding without ever calling listen(): the kernel hands out a free port, the number
  // is read back, and the socket is closed again. A connection to that port is then refused at
  // once instead of timing out.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // The port stays 0 from the zeroed struct, which asks bind() to pick any free one.
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  // getsockname() takes the buffer size in and gives the used size back, so len must be set before
  // the call. The call fills addr with the port the kernel chose.
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  // The port is stored in network byte order and must be swapped back before it is printed into a
  // host string.
  return ntohs(addr.sin_port);
}

// Both ends are included. The winning number is 100 + d % 900, which stays between 100 and 999 and
// so has three digits for every draw: 899 gives 999, 900 gives 100 and 1030 gives 230.
Draws DrawRun(int first, int last) {
  Draws draws;
  for (int d = first; d <= last; ++d) {
    draws.emplace_back(std::to_string(d), std::to_string(100 + d % 900));
  }
  return draws;
}

}  // namespace

// Each test follows one path: write a database file, open the dialog on its folder, press the real
// buttons, then compare the recorded boxes, the rows of the list and the file on disk. Checking
// the list and the file separately is what shows a change that reached only one of them.
class DatabaseDialogTest : public QObject {
  Q_OBJECT

 private:
  // Held by pointer so that init() can replace it. Assigning a new one destroys the old object,
  // which removes the folder of the test before.
  std::unique_ptr<QTemporaryDir> dir_;
  // The dialog works on this very object, so answers queued after open() still reach it. As a
  // member it outlives the dialogs, which are locals of the tests.
  RecordingMessageBoxes boxes_;
  ScriptedFileDialogs files_;

  std::string dbPath() const { return plimora::DatabasePath(dir_->path().toStdString()); }

  // Saves through the core and not through the dialog, so a test controls the file before any
  // dialog has seen it. It replaces whatever the file held.
  void writeDatabase(const Draws& draws) {
    DrawDatabase db;
    for (const auto& [draw, winning] : draws) {
      // The two vectors run in parallel: entry i of one belongs to entry i of the other, so both
      // must grow together.
      db.drawNumbers.push_back(draw);
      db.winningNumbers.push_back(winning);
    }
    plimora::SaveDatabase(db, dbPath());
  }

  // Reads and parses the file afresh on each call, so it shows what was really saved and not what
  // the dialog holds in memory. What the parser reports besides the draws is ignored here.
  Draws fileDraws() const {
    const auto parsed = plimora::ParseDatabase(plimora::ReadFileBytes(dbPath()));
    Draws draws;
    for (size_t i = 0; i < parsed.database.size(); ++i) {
      draws.emplace_back(parsed.database.drawNumbers[i], parsed.database.winningNumbers[i]);
    }
    return draws;
  }

  // The default host lets the tests that download nothing open a dialog with a well-formed host.
  // The draw and winning number fill the two edits in advance.
  std::unique_ptr<DatabaseDialog> open(const std::string& host = "127.0.0.1:1",
                                       const QString& draw = {}, const QString& win = {}) {
    // The message boxes go in with the constructor, so that errors met while the database is first
    // read are recorded as well.
    auto dlg = std::make_unique<DatabaseDialog>(boxes_, dir_->path(), draw, win, host);
    // Without the fixed day the months searched would move with the calendar, and the pages served
    // as h2001 and h1912 would no longer be the first two asked for.
    dlg->setClock(&FixedToday);
    dlg->setFileDialogs(files_);
    dlg->show();
    return dlg;
  }

  // Finds the widget by its object name and returns null when there is none. The callers use the
  // result unchecked, so renaming a widget in the dialog means renaming it here.
  static QLineEdit* edit(QWidget& dlg, const char* name) {
    return dlg.findChild<QLineEdit*>(QString::fromLatin1(name));
  }
  static QPushButton* button(QWidget& dlg, const char* name) {
    return dlg.findChild<QPushButton*>(QString::fromLatin1(name));
  }
  static QTableView* list(QWidget& dlg) { return dlg.findChild<QTableView*>("drawList"); }

  // Goes through the model and not the visible cells, so rows scrolled out of sight are counted
  // too. Column 0 is the draw number and column 1 the winning number.
  static Draws listed(QWidget& dlg) {
    const QAbstractItemModel* model = list(dlg)->model();
    Draws rows;
    for (int r = 0; r < model->rowCount(); ++r) {
      rows.emplace_back(model->index(r, 0).data().toString().toStdString(),
                        model->index(r, 1).data().toString().toStdString());
    }
    return rows;
  }

  // Replaces both texts. Selecting a row also fills these edits, so a test that needs a selection
  // must select first and type afterwards, or its input is overwritten.
  static void type(QWidget& dlg, const QString& draw, const QString& winning) {
    edit(dlg, "drawNumberEdit")->setText(draw);
    edit(dlg, "winningNumberEdit")->setText(winning);
  }

  // True only when all six commands are enabled, so a negated check proves no more than that at
  // least one is disabled. The delete, prizes, stop and close buttons are not covered.
  static bool commandsEnabled(QWidget& dlg) {
    for (const char* name : {"addButton", "changeButton", "downloadButton", "autoUpdateButton",
                             "csvImportButton", "csvExportButton"}) {
      if (!button(dlg, name)->isEnabled()) return false;
    }
    return true;
  }

  // Clicks "CSV取込…" on `csv` with the given answers and waits for the read to end.
  void importCsv(DatabaseDialog& dlg, const QString& csv, std::deque<Answer> answers) {
    // The file and the answers must be queued before the click, because the click already asks for
    // the file.
    files_.openAnswers = {csv};
    boxes_.answers = std::move(answers);
    button(dlg, "csvImportButton")->click();
    // The read goes on after click() returns. This macro keeps the event loop running while it
    // waits, which lets the dialog put its questions and finish.
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.csvImportRunning(), 20000);
  }

 private slots:
  // Qt Test runs this before each test function and again before each data row, so no row sees
  // files, boxes or answers of another.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    boxes_.clear();
    files_ = ScriptedFileDialogs();
  }

  void initTestCase() {
    // Makes a configured proxy step aside for the loopback server. It is set once before the first
    // test, in both spellings, since programs and libraries differ in which one they read.
    qputenv("NO_PROXY", "127.0.0.1");
    qputenv("no_proxy", "127.0.0.1");
  }

  void opensWithTheDrawsAndTheNextDrawNumber_data() {
    // QFETCH looks a column up by this name and type, so a column and its fetch must be changed
    // together.
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("givenDraw");
    QTest::addColumn<QString>("expectedDraw");
    // The last draw held is 1746, so the dialog proposes 1746 + 1 = 1747.
    QTest::newRow("ending at 1746") << true << ""
                                    << "1747";
    QTest::newRow("workbench draw kept") << true << "1800"
                                         << "1800";
    // With no draws there is nothing to count on from, so the edit stays empty and does not start
    // at 1.
    QTest::newRow("missing file") << false << ""
                                  << "";
  }
  void opensWithTheDrawsAndTheNextDrawNumber() {
    QFETCH(bool, fileExists);
    QFETCH(QString, givenDraw);
    QFETCH(QString, expectedDraw);
    const Draws draws = fileExists ? Draws{{"1745", "123"}, {"1746", "908"}} : Draws{};
    // The file has to exist before open(), since the list is checked right after it with no reload
    // in between.
    if (fileExists) writeDatabase(draws);

    auto dlg = open("127.0.0.1:1", givenDraw, "045");
    QCOMPARE(edit(*dlg, "drawNumberEdit")->text(), expectedDraw);
    // The number is handled as text; as a value, "045" would lose its leading zero.
    QCOMPARE(edit(*dlg, "winningNumberEdit")->text(), QString("045"));
    QVERIFY(listed(*dlg) == draws);
    QCOMPARE(dlg->windowTitle(), Q(dbtext::kCaption));
    QVERIFY(boxes_.shown.empty());
    // A missing file is created empty by the first opening.
    QVERIFY(QFileInfo::exists(QString::fromStdString(dbPath())));
    // Creating the empty file does not count as a change of the database.
    QVERIFY(!dlg->databaseChanged());
  }

  void reportsFilesItCannotRead() {
    // A directory where the file should be cannot be opened.
    QVERIFY(QDir(dir_->path()).mkdir("Numbers3DB.dat"));
    {
      auto dlg = open();
      QCOMPARE(boxes_.shown.size(), size_t{1});
      // Filling the placeholder with nothing leaves the fixed start of the message, and
      // startsWith() then accepts whatever path or reason follows it.
      QVERIFY(boxes_.last().startsWith(Q(plimora::gui::text::kFileOpenFailedFmt).arg(QString())));
      QVERIFY(listed(*dlg).empty());
      // A file that could not be read is never replaced by the empty copy, not even once the
      // obstacle is gone: it may hold every draw the user had.
      QVERIFY(QDir(dir_->path()).rmdir("Numbers3DB.dat"));
      // The input itself is valid, so the second box can only come from the refused save.
      type(*dlg, "1746", "908");
      button(*dlg, "addButton")->click();
      QCOMPARE(boxes_.shown.size(), size_t{2});
      QVERIFY(boxes_.last().startsWith(Q(plimora::gui::text::kFileOpenFailedFmt).arg(QString())));
    }
    // Checked after the block has destroyed the dialog, so a file written on the way out would be
    // noticed too.
    QVERIFY(!QFileInfo::exists(QString::fromStdString(dbPath())));

    // A damaged file: the core's warning is shown and the draws read whole are listed. Opening
    // writes nothing; the first save keeps one copy of the original and names it.
    writeDatabase({{"1745", "123"}, {"1746", "908"}});
    auto bytes = plimora::ReadFileBytes(dbPath());
    // Two bytes less cut into the last draw only: 1745 can still be read whole, 1746 cannot.
    bytes.resize(bytes.size() - 2);
    // The bytes are written back as they are. Going through writeDatabase() would produce an
    // intact file again.
    plimora::WriteFileAtomic(dbPath(), bytes);
    auto backups = [&] {
      return QDir(dir_->path()).entryList({"Numbers3DB.dat.damaged*"}, QDir::Files);
    };
    // Opening twice shows that the warning returns as long as the file is damaged, and that
    // neither opening makes a copy or repairs anything.
    for (int i = 0; i < 2; ++i) {
      boxes_.clear();
      auto dlg = open();
      QCOMPARE(boxes_.shown.size(), size_t{1});
      QCOMPARE(boxes_.shown.front().kind, QString("warning"));
      QVERIFY(boxes_.last().contains(Q(m::kDatabaseDamagedNotYet)));
      QVERIFY(listed(*dlg) == (Draws{{"1745", "123"}}));
    }
    QVERIFY(backups().isEmpty());
    QVERIFY(plimora::ReadFileBytes(dbPath()) == bytes);

    boxes_.clear();
    auto dlg = open();
    type(*dlg, "1747", "555");
    button(*dlg, "addButton")->click();
    QCOMPARE(backups().size(), 1);
    // One box is the warning from opening, the other comes from the save and names the copy.
    QCOMPARE(boxes_.shown.size(), size_t{2});
    QVERIFY(boxes_.last().contains(backups().front()));
    QVERIFY(plimora::ReadFileBytes((dir_->path() + "/" + backups().front()).toStdString()) ==
            bytes);
    // The cut draw 1746 is not in the new file. What is left of it stands only in the copy, which
    // is why the copy has to match the damaged bytes exactly.
    QVERIFY(fileDraws() == (Draws{{"1745", "123"}, {"1747", "555"}}));
  }

  void changesOfAnotherWriterAreKept() {
    // The gap between 1745 and 1760 leaves room for both writers to insert a draw without touching
    // each other's rows.
    writeDatabase({{"1745", "123"}, {"1760", "555"}});
    auto dlg = open();
    // Another program (plimora-cli, a cron update) saves while the dialog is open.
    auto otherWriter = [&](const plimora::DatabaseChange& change) {
      // Commits straight to the file behind the dialog's back. An empty refusal means that the
      // change was accepted.
      QVERIFY(!plimora::CommitDatabaseChange(dbPath(), change).refusal);
    };
    otherWriter([](DrawDatabase& db) { return plimora::AddDraw(db, "1746", "908"); });

    type(*dlg, "1747", "007");
    button(*dlg, "addButton")->click();
    QVERIFY(boxes_.shown.empty());
    // 1746 comes from the other writer and 1747 from the dialog. Had the dialog saved its own old
    // list, 1746 would be lost.
    const Draws all = {{"1745", "123"}, {"1746", "908"}, {"1747", "007"}, {"1760", "555"}};
    QVERIFY(fileDraws() == all);
    QVERIFY(listed(*dlg) == all);

    // A change finds its row again by content, wherever it now stands.
    otherWriter([](DrawDatabase& db) { return plimora::AddDraw(db, "1700", "111"); });
    // The list still shows four rows with 1760 at row 3, but in the file 1700 now stands first and
    // has moved it to row 4. A change made by row number alone would hit 1747.
    list(*dlg)->selectRow(3);  // 1760 555
    type(*dlg, "1761", "556");
    button(*dlg, "changeButton")->click();
    QVERIFY(boxes_.shown.empty());
    Draws expected = {
        {"1700", "111"}, {"1745", "123"}, {"1746", "908"}, {"1747", "007"}, {"1761", "556"}};
    QVERIFY(fileDraws() == expected);

    // A row that another program changed meanwhile is not overwritten: refused, list reloaded.
    otherWriter([](DrawDatabase& db) { return plimora::ChangeDraw(db, 1, "1745", "124"); });
    // The change before reloaded the list, so 1700 is row 0 here and 1745 is row 1, the same row
    // the other writer has just altered to 124.
    list(*dlg)->selectRow(1);  // still shows 1745 123
    type(*dlg, "1745", "999");
    button(*dlg, "changeButton")->click();
    QCOMPARE(boxes_.texts(), QStringList{Q(m::kRowChangedElsewhere)});
    // The other writer's 124 stands and the typed 999 is dropped, in the file as well as in the
    // reloaded list.
    expected[1] = {"1745", "124"};
    QVERIFY(fileDraws() == expected);
    QVERIFY(listed(*dlg) == expected);
  }

  void addInsertsInDrawOrderAndSaves() {
    writeDatabase({{"1745", "123"}, {"1746", "908"}, {"1760", "555"}});
    auto dlg = open();
    // 1750 belongs between 1746 and 1760, so appending it at the end would fail the comparison
    // below. Its zeros must survive as well.
    type(*dlg, "1750", "007");
    button(*dlg, "addButton")->click();

    const Draws expected = {{"1745", "123"}, {"1746", "908"}, {"1750", "007"}, {"1760", "555"}};
    QVERIFY(boxes_.shown.empty());
    QVERIFY(listed(*dlg) == expected);
    QVERIFY(fileDraws() == expected);
    QVERIFY(edit(*dlg, "drawNumberEdit")->text().isEmpty());
    QVERIFY(edit(*dlg, "winningNumberEdit")->text().isEmpty());
    QVERIFY(dlg->databaseChanged());
  }

  void theRowAddedOrChangedIsSelectedInView_data() {
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("draw");
    // Only odd draws are stored, so 202 is no duplicate and has its place between 201 and 203.
    QTest::newRow("added in the middle") << false << "202";
    // 299 keeps its own draw number here and only its winning number changes.
    QTest::newRow("last row changed") << true << "299";
  }
  void theRowAddedOrChangedIsSelectedInView() {
    QFETCH(bool, change);
    QFETCH(QString, draw);
    // The odd draws from 1 to 299: far more rows than the list shows at once.
    Draws odd;
    // Leaves 150 rows: 1, 3, 5 and so on up to 299.
    for (const auto& row : DrawRun(1, 299)) {
      if (std::stoi(row.first) % 2 == 1) odd.push_back(row);
    }
    writeDatabase(odd);
    auto dlg = open();
    QTableView* view = list(*dlg);
    if (change) {
      // Selecting fills the edits with 299 and its number, so the typing has to come after this.
      view->selectRow(view->model()->rowCount() - 1);
      view->scrollToBottom();
    }
    type(*dlg, draw, "777");
    button(*dlg, change ? "changeButton" : "addButton")->click();
    QVERIFY(boxes_.shown.empty());

    // selectedRows() gives one index for each selected row, in column 0, so its data is the draw
    // number. The winning number is read from the neighbour in column 1.
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0].data().toString(), draw);
    QCOMPARE(selected[0].siblingAtColumn(1).data().toString(), QString("777"));
    // visualRect() is in viewport coordinates, so a row scrolled out of view falls outside the
    // rectangle, and a row cut off at the edge fails as well.
    QVERIFY(view->viewport()->rect().contains(view->visualRect(selected[0])));
    // The edits are emptied for the next draw, as after every add or change.
    QVERIFY(edit(*dlg, "drawNumberEdit")->text().isEmpty());
    QVERIFY(edit(*dlg, "winningNumberEdit")->text().isEmpty());
  }

  void failedSaveKeepsTheChangeAndRetriesOnClose() {
    writeDatabase({{"1745", "123"}});
    auto dlg = open();
    // The folder disappears under the open dialog: the save cannot create its file.
    QVERIFY(QDir(dir_->path()).removeRecursively());
    type(*dlg, "1746", "908");
    button(*dlg, "addButton")->click();
    QCOMPARE(boxes_.shown.size(), size_t{1});
    QVERIFY(boxes_.last().startsWith(Q(plimora::gui::text::kFileOpenFailedFmt).arg(QString())));
    const Draws expected = {{"1745", "123"}, {"1746", "908"}};
    // The list keeps the new draw although nothing could be saved, and databaseChanged() already
    // says true.
    QVERIFY(listed(*dlg) == expected);
    QVERIFY(dlg->databaseChanged());

    // Only the folder comes back, not the file. Both draws must therefore be written from what the
    // dialog holds, including 1745, which had been on disk before.
    QVERIFY(QDir().mkpath(dir_->path()));
    button(*dlg, "closeButton")->click();
    // Still the one box from the failed add: the retry succeeds silently.
    QCOMPARE(boxes_.shown.size(), size_t{1});
    QVERIFY(fileDraws() == expected);
  }

  void changeReplacesTheSelectedRow() {
    writeDatabase({{"1745", "123"}, {"1746", "908"}, {"1760", "555"}});
    auto dlg = open();
    list(*dlg)->selectRow(1);
    // Selecting a row shows its draw in the edits.
    QCOMPARE(edit(*dlg, "drawNumberEdit")->text(), QString("1746"));
    QCOMPARE(edit(*dlg, "winningNumberEdit")->text(), QString("908"));

    // Its own draw number is no duplicate.
    edit(*dlg, "winningNumberEdit")->setText("999");
    // The edit still holds 1746, the number of the selected row itself. The duplicate check must
    // leave that row out, or no winning number could be corrected.
    button(*dlg, "changeButton")->click();
    QVERIFY(boxes_.shown.empty());
    // Replaced in place, not re-sorted.
    list(*dlg)->selectRow(0);
    type(*dlg, "1800", "000");
    button(*dlg, "changeButton")->click();
    QVERIFY(boxes_.shown.empty());

    // 1800 stays in row 0 although it is larger than 1760. An add looks for the place in draw
    // order, a change keeps the row where it is.
    const Draws expected = {{"1800", "000"}, {"1746", "999"}, {"1760", "555"}};
    QVERIFY(listed(*dlg) == expected);
    QVERIFY(fileDraws() == expected);
    QVERIFY(dlg->databaseChanged());
  }

  // 削除 asks first; only a yes deletes, in the list and in the file.
  void deleteAsksAndRemovesTheSelectedDraw() {
    writeDatabase({{"1745", "123"}, {"1746", "908"}, {"1760", "555"}});
    auto dlg = open();
    // Nothing is selected after opening, so this click gets the request to select a draw and no
    // question.
    button(*dlg, "deleteButton")->click();
    QCOMPARE(boxes_.texts(), QStringList{QString::fromUtf8("削除するデータを選択してください。")});
    QVERIFY(!dlg->databaseChanged());

    list(*dlg)->selectRow(1);
    // Cancel must count as a refusal just like No: each puts one question naming draw 1746 and
    // leaves all three rows.
    for (const Answer answer : {Answer::No, Answer::Cancel}) {
      boxes_.clear();
      boxes_.answers = {answer};
      button(*dlg, "deleteButton")->click();
      QCOMPARE(boxes_.shown.size(), size_t{1});
      QVERIFY(boxes_.last().contains(QStringLiteral("1746")));
      QCOMPARE(listed(*dlg).size(), size_t{3});
    }
    QVERIFY(!dlg->databaseChanged());
    // The row is still selected after the two refusals, so the same click now deletes 1746.
    boxes_.answers = {Answer::Yes};
    button(*dlg, "deleteButton")->click();
    const Draws expected = {{"1745", "123"}, {"1760", "555"}};
    QVERIFY(listed(*dlg) == expected);
    QVERIFY(fileDraws() == expected);
    QVERIFY(dlg->databaseChanged());
  }

  void refusalsChangeNothing_data() {
    QTest::addColumn<QString>("command");
    // -1 means that no row is selected before the command.
    QTest::addColumn<int>("selectRow");
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QString>("winning");
    QTest::addColumn<QString>("message");
    const QString dup = Q(m::kDuplicateDraw), digits = Q(plimora::msg::kDigitsNotEntered);
    QTest::newRow("add duplicate") << "addButton" << -1 << "1746"
                                   << "123" << dup;
    QTest::newRow("add two digits") << "addButton" << -1 << "1750"
                                    << "12" << digits;
    QTest::newRow("add four digits") << "addButton" << -1 << "1750"
                                     << "1234" << digits;
    // Row 0 is draw 1745, while 1760 belongs to another row. Unlike a row's own number, this one
    // is a duplicate.
    QTest::newRow("change to another row's draw") << "changeButton" << 0 << "1760"
                                                  << "123" << dup;
    QTest::newRow("change two digits") << "changeButton" << 0 << "1745"
                                       << "12" << digits;
    // The typed values would be accepted for row 0, so only the missing selection can cause this
    // message.
    QTest::newRow("change without selection") << "changeButton" << -1 << "1745"
                                              << "123" << Q(m::kSelectDataToUpdate);
    QTest::newRow("download without draw") << "downloadButton" << -1 << ""
                                           << "" << Q(plimora::msg::kEnterDrawNumber);
  }
  void refusalsChangeNothing() {
    QFETCH(QString, command);
    QFETCH(int, selectRow);
    QFETCH(QString, draw);
    QFETCH(QString, winning);
    QFETCH(QString, message);
    const Draws draws = {{"1745", "123"}, {"1746", "908"}, {"1760", "555"}};
    writeDatabase(draws);
    // Raw bytes and not parsed draws, so that a save altering only the layout of the file would be
    // noticed too.
    const auto bytes = plimora::ReadFileBytes(dbPath());
    auto dlg = open();
    // Selected before typing, because the selection puts the row's own values into the edits.
    if (selectRow >= 0) list(*dlg)->selectRow(selectRow);
    type(*dlg, draw, winning);
    // The temporary byte array lives until the end of this statement, long enough for the lookup
    // by name.
    button(*dlg, command.toLatin1().constData())->click();

    QCOMPARE(boxes_.texts(), QStringList{message});
    QVERIFY(listed(*dlg) == draws);
    QVERIFY(plimora::ReadFileBytes(dbPath()) == bytes);
    QVERIFY(!dlg->databaseChanged());
    // The refusal comes before any transfer starts, which also explains why the commands are
    // enabled without waiting.
    QVERIFY(!dlg->downloadRunning());
    QVERIFY(commandsEnabled(*dlg));
  }

  void downloadShowsTheDrawWithoutStoringIt() {
    writeDatabase({{"1745", "123"}, {"1746", "908"}});
    const auto bytes = plimora::ReadFileBytes(dbPath());
    // Draw 1747 is only on the page for December 2007. The search must miss on h2001 and go on to
    // h1912 to find it.
    ResultServer server({{"/numbers/num3-h1912.html", ResultPage({{"1747", "045"}})}});
    auto dlg = open(server.host(), "1747", "999");
    button(*dlg, "downloadButton")->click();
    // The four commands wait for the download; closing stays possible.
    QVERIFY(!commandsEnabled(*dlg));
    QVERIFY(button(*dlg, "closeButton")->isEnabled());
    // The old 999 is emptied at the start, so it cannot be taken for the result of draw 1747 while
    // the download runs.
    QVERIFY(edit(*dlg, "winningNumberEdit")->text().isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(!dlg->downloadRunning(), 20000);
    QCOMPARE(boxes_.texts(), QStringList{Q(dbtext::kDownloadComplete)});
    QCOMPARE(boxes_.shown.front().kind, QString("information"));
    QCOMPARE(edit(*dlg, "drawNumberEdit")->text(), QString("1747"));
    QCOMPARE(edit(*dlg, "winningNumberEdit")->text(), QString("045"));
    QVERIFY(commandsEnabled(*dlg));
    QCOMPARE(listed(*dlg).size(), size_t{2});
    // The found number goes to the edits alone. It reaches the list and the file only when the
    // user adds it.
    QVERIFY(plimora::ReadFileBytes(dbPath()) == bytes);
    QVERIFY(!dlg->databaseChanged());
    QCOMPARE(server.requests(), 2);  // h2001, then h1912
  }

  void failedDownloadsAreReported_data() {
    // The address of the test server is known only once it runs, after the data rows are made, so
    // the row holds a marker that the test replaces.
    QTest::addColumn<QString>("host");  // "server" = the test server
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QString>("firstBoxStart");  // the error box before the failure, if any
    // The served page holds 1747 only, so 1749 is searched in vain through every month. That is a
    // plain miss with no connection error, and one box is enough.
    QTest::newRow("not on any page") << "server"
                                     << "1749"
                                     << "";
    // In Japanese first; libcurl's own text after "詳細: ".
    const QString closed = QString("127.0.0.1:%1").arg(ClosedPort());
    QTest::newRow("connection refused")
        << closed << "1747"
        << Q("結果サーバー ") + closed +
               Q(" に接続できませんでした。ホスト名とポート番号、サーバーが動いていることを確かめ"
                 "てください。\n詳細: ");
  }
  void failedDownloadsAreReported() {
    QFETCH(QString, host);
    QFETCH(QString, draw);
    QFETCH(QString, firstBoxStart);
    // Also started for the refused connection, where the dialog is given the closed port and this
    // server goes unused.
    ResultServer server({{"/numbers/num3-h2001.html", ResultPage({{"1747", "045"}})}});
    auto dlg = open(host == "server" ? server.host() : host.toStdString(), draw);
    button(*dlg, "downloadButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->downloadRunning(), 20000);

    const QStringList texts = boxes_.texts();
    // A connection error puts its own box first and the general failure message after it; a draw
    // that is not found gives just the latter.
    QCOMPARE(texts.size(), firstBoxStart.isEmpty() ? 1 : 2);
    if (!firstBoxStart.isEmpty())
      QVERIFY2(texts[0].startsWith(firstBoxStart), qPrintable(texts[0]));
    QCOMPARE(texts.last(), Q(m::kDownloadFailed));
    QCOMPARE(boxes_.shown.back().kind, QString("warning"));
    QVERIFY(commandsEnabled(*dlg));
    QVERIFY(!dlg->databaseChanged());
    // The window is January 2008 and the twelve months before it: 1 + 12 = 13 pages.
    if (host == "server") QCOMPARE(server.requests(), 13);  // the whole month window
  }

  void missingOrBadHostGivesOneMessage_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    const QString missing = QString::fromUtf8(plimora::gui::text::common::kNoResultsHost);
    // The text quotes the setting as it was entered. Port 99999 lies above 65535, the highest port
    // there is.
    const QString bad = QString::fromUtf8(
        "結果サーバーの設定「h:99999」は正しくないため、ダウンロードできません。ポート番号は 1～"
        "65535 の数字で書いてください。\n「設定」メニューの「ダウンロード設定」で設定し直してくだ"
        "さい。");
    QTest::newRow("DL, no host") << ""
                                 << "downloadButton" << missing;
    QTest::newRow("update, no host") << ""
                                     << "autoUpdateButton" << missing;
    QTest::newRow("DL, bad host") << "h:99999"
                                  << "downloadButton" << bad;
    QTest::newRow("update, bad host") << "h:99999"
                                      << "autoUpdateButton" << bad;
  }
  void missingOrBadHostGivesOneMessage() {
    QFETCH(QString, host);
    // This local name hides the helper button() in the rest of the function, which is why the
    // click below looks the widget up itself.
    QFETCH(QString, button);
    QFETCH(QString, message);
    // A run from 1030 on gives the automatic update a clear next draw, so only the host can stop
    // it.
    writeDatabase(DrawRun(1030, 1040));
    const std::vector<uint8_t> bytes = plimora::ReadFileBytes(dbPath());
    auto dlg = open(host.toStdString(), "1747");
    QTest::mouseClick(dlg->findChild<QPushButton*>(button), Qt::LeftButton);
    // No waiting here: the host is checked before a download begins, so the state is already final
    // when the click returns.
    QVERIFY(!dlg->downloadRunning());
    // No "ダウンロードに失敗しました。" or "更新完了。" after it.
    QCOMPARE(boxes_.texts(), QStringList{message});
    QCOMPARE(boxes_.shown.back().kind, QString("warning"));
    QVERIFY(commandsEnabled(*dlg));
    QVERIFY(plimora::ReadFileBytes(dbPath()) == bytes);
  }

  void autoUpdateStoresEveryFoundDrawAndSavesAtTheEnd() {
    // A run from 1030 to 1746: the update starts after its last draw.
    Draws draws = DrawRun(1030, 1746);
    writeDatabase(draws);
    // 1747 is on the first page, 1748 on the second and 1749 on none. The first draw that no page
    // holds ends the chain.
    ResultServer server({{"/numbers/num3-h2001.html", ResultPage({{"1747", "045"}})},
                         {"/numbers/num3-h1912.html", ResultPage({{"1748", "330"}})}});
    // The file as each request of the chain finds it: not saved before the chain ends.
    std::mutex seenMutex;
    std::vector<size_t> rowsInFile;
    server.onRequest = [&] {
      // The file is read before the lock is taken, so the mutex covers nothing but the vector
      // shared with the test.
      const size_t rows = fileDraws().size();
      std::lock_guard lock(seenMutex);
      rowsInFile.push_back(rows);
    };
    auto dlg = open(server.host(), "1900", "111");
    button(*dlg, "autoUpdateButton")->click();
    // The typed 1900 and 111 do not matter to the update: it shows the draw it looks for, the one
    // after the run.
    QCOMPARE(edit(*dlg, "drawNumberEdit")->text(), QString("1747"));
    QVERIFY(edit(*dlg, "winningNumberEdit")->text().isEmpty());
    QVERIFY(!commandsEnabled(*dlg));
    QVERIFY(button(*dlg, "closeButton")->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(!dlg->downloadRunning(), 30000);
    QCOMPARE(boxes_.texts(), QStringList{Q(m::kUpdateComplete)});
    QCOMPARE(boxes_.shown.front().kind, QString("information"));
    // These two are in the order in which the chain finds them, which is also the draw order of
    // the list.
    draws.push_back({"1747", "045"});
    draws.push_back({"1748", "330"});
    QVERIFY(listed(*dlg) == draws);
    QVERIFY(fileDraws() == draws);
    QVERIFY(dlg->databaseChanged());
    QVERIFY(commandsEnabled(*dlg));
    QVERIFY(edit(*dlg, "drawNumberEdit")->text().isEmpty());
    // 1747: one page; 1748: two pages; 1749: the whole window of 13.
    QCOMPARE(server.requests(), 1 + 2 + 13);
    std::lock_guard lock(seenMutex);
    // One entry for each of the 16 requests, all showing the 717 draws from 1030 to 1746 that were
    // stored before the update began.
    QCOMPARE(rowsInFile, std::vector<size_t>(16, draws.size() - 2));
  }

  void autoUpdateSavesEveryHundredDrawsOnTheWay() {
    // 1029 lies just before the first draw an update looks for, so the chain starts at 1030 and
    // the old row must stay in front of the new ones.
    writeDatabase({{"1029", "029"}});
    // All 271 draws are on the first page asked for, so each costs one request and the request
    // count tells how many draws were found.
    ResultServer server({{"/numbers/num3-h2001.html", ResultPage(DrawRun(1030, 1300))}});
    // Requests 1 to 150 bring draws 1030 to 1179. Request 151, for draw 1180, never gets an answer
    // and holds the chain still while the file is examined.
    server.hangFrom = 151;  // 150 draws found, then the server stops answering
    auto dlg = open(server.host());
    button(*dlg, "autoUpdateButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(server.requests() == 151, 60000);
    // The first hundred reached the file while the chain still runs; the list waits for its end.
    Draws saved{{"1029", "029"}};
    // 1030 to 1129 are exactly 100 draws. The 50 found after them are not in the file yet.
    const Draws firstHundred = DrawRun(1030, 1129);
    saved.insert(saved.end(), firstHundred.begin(), firstHundred.end());
    QVERIFY(fileDraws() == saved);
    QVERIFY(dlg->downloadRunning());
    // Still only 1029: the list is behind the file while the chain runs.
    QCOMPARE(listed(*dlg).size(), size_t(1));
    // Closing stops the chain and saves the rest.
    button(*dlg, "closeButton")->click();
    // The old row and the 150 draws found: 1 + 150 = 151. The draw that was being waited for adds
    // nothing.
    QCOMPARE(fileDraws().size(), size_t(151));
    QVERIFY2(boxes_.shown.empty(), qPrintable(boxes_.texts().join('|')));
  }

  void autoUpdateStopsAtItsBound() {
    // A server with more draws than one update may take.
    ResultServer server({{"/numbers/num3-h2001.html", ResultPage(DrawRun(1030, 2100))}});
    // No database was written, so the update starts from an empty list at 1030. The page offers
    // 1071 draws up to 2100, more than the bound of 1000.
    auto dlg = open(server.host());
    button(*dlg, "autoUpdateButton")->click();
    // The long limit allows for 1000 transfers one after the other.
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->downloadRunning(), 300000);
    // One request for each draw, and none for draw 2030 once the bound is reached.
    QCOMPARE(server.requests(), 1000);
    QCOMPARE(boxes_.texts(),
             QStringList{Q("自動更新で一度に取得できるのは 1000 回分までです。ここまでを保存しまし"
                           "た。続きはもう一度「自動更新」を実行してください。")});
    QCOMPARE(boxes_.shown.front().kind, QString("warning"));
    // 1030 to 2029 are 1000 draws. The update keeps them all, so running it again can go on at
    // 2030.
    QVERIFY(fileDraws() == DrawRun(1030, 2029));
    QVERIFY(listed(*dlg) == DrawRun(1030, 2029));
    QVERIFY(commandsEnabled(*dlg));
  }

  void autoUpdateFindingNothingSavesTheListAsItWas() {
    // 1745 alone is not a run from 1030. The update therefore looks for 1030 and not for 1746.
    writeDatabase({{"1745", "123"}});
    // Serves no page at all, so the first draw is missed in all 13 months and the chain ends
    // there.
    ResultServer server({});
    auto dlg = open(server.host());
    button(*dlg, "autoUpdateButton")->click();
    QCOMPARE(edit(*dlg, "drawNumberEdit")->text(), QString("1030"));  // no 1030 in the list
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->downloadRunning(), 20000);
    // Finding nothing is no failure for an update: it reports completion, and the database counts
    // as unchanged.
    QCOMPARE(boxes_.texts(), QStringList{Q(m::kUpdateComplete)});
    QCOMPARE(server.requests(), 13);
    QVERIFY(fileDraws() == (Draws{{"1745", "123"}}));
    QVERIFY(!dlg->databaseChanged());
  }

  void closingDuringADownloadIsSafe_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("expectedRows");
    // A single download stores nothing; an interrupted update keeps the draws it found.
    QTest::newRow("single download") << "downloadButton" << 2;
    QTest::newRow("automatic update") << "autoUpdateButton" << 3;
  }
  void closingDuringADownloadIsSafe() {
    QFETCH(QString, command);
    QFETCH(int, expectedRows);
    // 1032 follows this run, so both commands ask for the same draw first.
    writeDatabase({{"1030", "123"}, {"1031", "908"}});
    ResultServer server({{"/numbers/num3-h2001.html", ResultPage({{"1032", "045"}})}});
    // The first request is answered (1032 found by the update), the next never is.
    server.hangFrom = command == "downloadButton" ? 1 : 2;
    auto dlg = open(server.host(), "1032");
    button(*dlg, command.toLatin1().constData())->click();
    QTRY_VERIFY_WITH_TIMEOUT(server.requests() == server.hangFrom, 20000);
    QVERIFY(dlg->downloadRunning());

    button(*dlg, "closeButton")->click();
    // No waiting after the click: closing has to end the transfer before it returns, even though
    // the server never answers.
    QVERIFY(!dlg->isVisible());
    QVERIFY(!dlg->downloadRunning());
    // Closing counts as accepted even with a download cut short.
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(fileDraws().size(), size_t(expectedRows));
    QCOMPARE(dlg->databaseChanged(), expectedRows == 3);
    // Nothing of the abandoned download reaches the closed dialog.
    QCoreApplication::processEvents();
    // Destroyed between two rounds of event processing, so that a late result would show up both
    // while the dialog is hidden and after it is gone.
    dlg.reset();
    QCoreApplication::processEvents();
    QVERIFY2(boxes_.shown.empty(), qPrintable(boxes_.texts().join('|')));
  }

  void stopEndsADownloadAndKeepsWhatItFound_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("progress");  // the progress line while the second page waits
    QTest::addColumn<QString>("stopped");   // the line after 中止
    QTest::addColumn<int>("expectedRows");
    QTest::addColumn<bool>("closeAtOnce");  // 終了 right after 中止, before the worker ended
    // Each arg() fills the lowest placeholder left, so the values go in as year, month, page and
    // number of pages: December 2007 is page 2 of 13.
    const QString secondPage = "\n" + Q(dbtext::kProgressPageFmt).arg(2007).arg(12).arg(2).arg(13);
    const QString single = Q(dbtext::kProgressDrawFmt).arg("1033") + secondPage;
    // The update adds a line with the number of draws found, here 1 for draw 1032.
    const QString update = Q(dbtext::kProgressAutoUpdateFmt).arg("1033") + secondPage + "\n" +
                           Q(dbtext::kProgressFoundFmt).arg(1);
    QTest::newRow("single download")
        << "downloadButton" << single << Q(dbtext::kDownloadStopped) << 2 << false;
    QTest::newRow("automatic update")
        << "autoUpdateButton" << update << Q(dbtext::kAutoUpdateStoppedFmt).arg(1) << 3 << false;
    // The text after stopping is left empty because the test does not look at the label when it
    // closes at once.
    QTest::newRow("single download, closed") << "downloadButton" << single << "" << 2 << true;
    QTest::newRow("automatic update, closed") << "autoUpdateButton" << update << "" << 3 << true;
  }
  void stopEndsADownloadAndKeepsWhatItFound() {
    QFETCH(QString, command);
    QFETCH(QString, progress);
    QFETCH(QString, stopped);
    QFETCH(int, expectedRows);
    QFETCH(bool, closeAtOnce);
    writeDatabase({{"1030", "123"}, {"1031", "908"}});
    // 1032 is on the first page, 1033 on none: the second page asked for 1033 never comes.
    ResultServer server({{"/numbers/num3-h2001.html", ResultPage({{"1032", "045"}})}});
    const bool single = command == "downloadButton";
    // The single download misses 1033 on the first page and hangs on request 2. The update needs
    // request 1 for 1032 and request 2 to miss 1033 on the first page, so it hangs on request 3.
    // Both then wait for the second page of draw 1033.
    server.hangFrom = single ? 2 : 3;
    // The single download takes 1033 from the edit. The update pays no heed to it and begins with
    // 1032, the draw after the run.
    auto dlg = open(server.host(), "1033");
    auto* label = dlg->findChild<QLabel*>("downloadProgressLabel");
    QPushButton* stop = button(*dlg, "stopDownloadButton");
    QVERIFY(!stop->isEnabled());
    button(*dlg, command.toLatin1().constData())->click();
    QVERIFY(stop->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(server.requests() == server.hangFrom, 20000);
    // A request reaching the server does not mean that the label is up to date: its text changes
    // through the event loop, so it is waited for separately.
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), progress, 20000);

    stop->click();
    // Disabled by the click itself, before the download has ended, so it cannot be pressed twice.
    QVERIFY(!stop->isEnabled());
    if (closeAtOnce) {
      button(*dlg, "closeButton")->click();
      QVERIFY(!dlg->isVisible());
      QVERIFY(!dlg->downloadRunning());
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(!dlg->downloadRunning(), 20000);
      QCOMPARE(label->text(), stopped);
      QVERIFY(commandsEnabled(*dlg));
      QVERIFY(dlg->isVisible());
    }
    QVERIFY(!stop->isEnabled());
    // The draws found before 中止 are saved; a single download stores nothing.
    QCOMPARE(fileDraws().size(), size_t(expectedRows));
    // The list is compared as well, even after the dialog has been hidden, since both ways of
    // ending must bring it level with the file.
    QCOMPARE(listed(*dlg).size(), size_t(expectedRows));
    QCOMPARE(dlg->databaseChanged(), !single);
    QCoreApplication::processEvents();
    dlg.reset();
    QCoreApplication::processEvents();
    QVERIFY2(boxes_.shown.empty(), qPrintable(boxes_.texts().join('|')));
  }

  void csvImportFillsAnEmptyDatabaseWithTheHistory() {
    auto dlg = open();
    // PLIMORA_DATA_DIR must be a string literal, as it is joined to the file name at compile time.
    const QString history = QString::fromUtf8(PLIMORA_DATA_DIR "/numbers3-history.csv");
    importCsv(*dlg, history, {Answer::Yes});
    // The file dialog starts in the folder of the database.
    QCOMPARE(files_.openOffered, QStringList{dir_->path()});
    // First the question with the counts, answered with Yes, then the report of what was stored.
    QCOMPARE(boxes_.shown.size(), size_t{2});
    QCOMPARE(boxes_.shown[0].kind, QString("question"));
    QVERIFY(boxes_.shown[0].text.startsWith(Q("追加：7113 件\n登録済み（スキップ）：0 件")));
    // The dates of the file go to the store beside the database.
    QVERIFY2(boxes_.last().endsWith(Q("に保存：抽選日 7113 件、賞金 0 回分")),
             qPrintable(boxes_.last()));
    QCOMPARE(listed(*dlg).size(), size_t{7113});
    QVERIFY(listed(*dlg).back() == (std::pair<std::string, std::string>{"7113", "283"}));
    QCOMPARE(fileDraws().size(), size_t{7113});
    QVERIFY(dlg->databaseChanged());
    QVERIFY(commandsEnabled(*dlg));

    // Again: nothing new, nothing asked, nothing written.
    boxes_.clear();
    // No answers are queued because no question is expected: all 7113 draws are already there.
    importCsv(*dlg, history, {});
    QCOMPARE(boxes_.shown.size(), size_t{1});
    QCOMPARE(boxes_.shown[0].kind, QString("information"));
    QVERIFY(boxes_.last().endsWith(Q(dbtext::kNothingToImport)));

    // The payouts file adds no draw, but its prizes and winner counts are kept once agreed.
    const QString payouts = QString::fromUtf8(PLIMORA_DATA_DIR "/numbers3-payouts.csv");
    boxes_.clear();
    importCsv(*dlg, payouts, {Answer::No});
    QCOMPARE(boxes_.shown.size(), size_t{1});
    const std::string storePath = plimora::StorePath(dir_->path().toStdString());
    // The payouts stay empty although the store already holds the dates of the first import. The
    // store is opened only for this statement and closed before the next import writes to it.
    QVERIFY(plimora::Store(storePath).Payouts().empty());
    boxes_.clear();
    importCsv(*dlg, payouts, {Answer::Yes});
    QVERIFY2(boxes_.last().endsWith(Q("に保存：抽選日 7105 件、賞金 7105 回分")),
             qPrintable(boxes_.last()));
    QVERIFY(dlg->storeChanged());
    const plimora::Store store(storePath);
    // The payouts come in draw order starting at 1, so draw n stands at index n - 1: 6873 at 6872
    // and 7105 at the end.
    const std::vector<plimora::StoredPayout> stored = store.Payouts();
    QCOMPARE(stored.size(), size_t{7105});
    // Draw 6873's counts are published; draw 7105's are not: unknown, its prizes kept.
    QCOMPARE(stored[6872].winners[plimora::PRIZE_STRAIGHT], std::optional<int64_t>(224));
    // An unknown count has no value at all, which keeps it apart from a draw that really had 0
    // winners.
    QVERIFY(!stored.back().winners[plimora::PRIZE_STRAIGHT].has_value());
    QCOMPARE(stored.back().prizes[plimora::PRIZE_STRAIGHT], int64_t{74600});
    // This date came with the history file. The payouts import, which ends at 7105, must leave it
    // in place.
    QCOMPARE(store.DrawDate(7113), std::optional<std::string>("2026-11-12"));
    QCOMPARE(fileDraws().size(), size_t{7113});
  }

  void csvImportAsksBeforeChanging_data() {
    // Carried as int, a type the test data knows without registration, and turned back into Answer
    // before it is queued.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("stored3");  // the winning number of draw 3 afterwards
    QTest::addColumn<bool>("added1");
    // Row 3 of the file ("2,7") is refused; draw 3 is held as 300 and the file says 333.
    QTest::newRow("refused rows: stop") << QList<int>{int(Answer::No)} << 1 << "300" << false;
    // Cancel at the second question drops the whole import, draw 1 included, although the first
    // question was answered with Yes.
    QTest::newRow("valid rows, then cancel")
        << QList<int>{int(Answer::Yes), int(Answer::Cancel)} << 2 << "300" << false;
    // No at the second question refuses the conflicting rows only: 300 stays and draw 1 is still
    // added.
    QTest::newRow("valid rows, conflicts kept")
        << QList<int>{int(Answer::Yes), int(Answer::No)} << 2 << "300" << true;
    QTest::newRow("valid rows, conflicts replaced")
        << QList<int>{int(Answer::Yes), int(Answer::Yes)} << 2 << "333" << true;
  }
  void csvImportAsksBeforeChanging() {
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    QFETCH(QString, stored3);
    QFETCH(bool, added1);
    writeDatabase({{"3", "300"}});
    const QString csv = dir_->filePath("draws.csv");
    // The header counts as row 1, so "2,7" is row 3, the number the message has to name.
    plimora::WriteFileAtomic(csv.toStdString(), std::string("No,当選数字\n1,111\n2,7\n3,333\n"));
    auto dlg = open();
    std::deque<Answer> queue;
    for (int a : answers) queue.push_back(Answer(a));
    importCsv(*dlg, csv, queue);

    QCOMPARE(int(boxes_.shown.size()), questions);
    QVERIFY(boxes_.shown[0].text.contains(Q("3 行目：当選数字の先頭の 0 が失われています")));
    // The second question, about the conflict, appears only once the refused rows have been
    // accepted as left out.
    if (questions == 2)
      QVERIFY(boxes_.shown[1].text.contains(Q("第3回　登録済み 300、ファイル 333")));
    Draws expected = {{"3", stored3.toStdString()}};
    // Draw 1 belongs before draw 3, so it is put at the front of the expected list.
    if (added1) expected.insert(expected.begin(), {"1", "111"});
    QVERIFY(listed(*dlg) == expected);
    QVERIFY(fileDraws() == expected);
    QCOMPARE(dlg->databaseChanged(), added1);
  }

  void csvImportReportsAFileItRefuses() {
    writeDatabase({{"3", "300"}});
    const QString csv = dir_->filePath("binary.csv");
    // The length 3 is given explicitly because the text contains a zero byte, at which the plain
    // constructor would stop.
    plimora::WriteFileAtomic(csv.toStdString(),
                             std::string("No,当選数字\n") + std::string("\x01\x02\x00", 3));
    auto dlg = open();
    importCsv(*dlg, csv, {});
    // The header is row 1 and reads normally; the binary bytes are in row 2, and the message says
    // so.
    QCOMPARE(boxes_.texts(), QStringList{Q("2 行目：") + Q(plimora::msg::kCsvNotText)});
    QCOMPARE(boxes_.shown[0].kind, QString("warning"));
    QVERIFY(fileDraws() == (Draws{{"3", "300"}}));
    QVERIFY(!dlg->databaseChanged());
    QVERIFY(commandsEnabled(*dlg));
  }

  void downloadedDrawsKeepTheirPrizesAndDates() {
    writeDatabase(DrawRun(1030, 1745));  // the update goes on after the run
    // The words for no winner become 0, and "37,800円" becomes 37800 without its comma and unit.
    // Both draws are given the same five prizes.
    ResultServer server({{"/numbers/num3-h2001.html",
                          ResultPageWithPrizes({{"1746", "045"}, {"1747", "908"}},
                                               {"該当なし", "37,800円", "該当なし", "18,900円",
                                                "4,500円"})}});
    const std::string storePath = plimora::StorePath(dir_->path().toStdString());
    // DL only shows the draw: nothing is kept until 追加 keeps it with its prizes.
    auto dlg = open(server.host(), "1746");
    button(*dlg, "downloadButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->downloadRunning(), 20000);
    QVERIFY(!QFile::exists(QString::fromStdString(storePath)));
    // Nothing is typed in between, so the edits still hold the downloaded 1746 and 045 to which
    // the prizes belong.
    button(*dlg, "addButton")->click();
    {
      // The extra block closes this store before the update writes to the same file.
      const plimora::Store store(storePath);
      QVERIFY(store.Payouts() == (std::vector<plimora::StoredPayout>{
                                     {1746, "045", {0, 37800, 0, 18900, 4500}, std::nullopt}}));
      // The page says H20.1.7. Year 1 of that era is 1989, so year 20 is 1988 + 20 = 2008.
      QCOMPARE(store.DrawDate(1746), std::optional<std::string>("2008-01-07"));
    }
    QVERIFY(dlg->storeChanged());
    // 自動更新 keeps every draw it found with its prizes.
    boxes_.clear();
    // The add has made the run end at 1746, so the update finds 1747 and then stops at 1748, which
    // is on no page.
    button(*dlg, "autoUpdateButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->downloadRunning(), 30000);
    QCOMPARE(boxes_.texts(), QStringList{Q(m::kUpdateComplete)});
    const plimora::Store store(storePath);
    // One payout from the add and one from the update, with no second entry for 1746.
    QCOMPARE(store.Payouts().size(), size_t{2});
    QCOMPARE(store.Payouts().back().draw, 1747);
    QCOMPARE(store.DrawDate(1747), std::optional<std::string>("2008-01-07"));
  }

  void prizeButtonStoresTheTypedPrizes() {
    writeDatabase({{"1745", "123"}, {"1746", "908"}});
    auto dlg = open();
    // The buttons laid out before stay where they were; the new one sits above 削除.
    QCOMPARE(button(*dlg, "deleteButton")->geometry().topLeft(),
             plimora::gui::dlu(136, 148, 30, 14).topLeft());
    QVERIFY(!button(*dlg, "prizesButton")->geometry().intersects(
        button(*dlg, "deleteButton")->geometry()));
    QVERIFY(!button(*dlg, "prizesButton")->geometry().intersects(list(*dlg)->geometry()));
    // Asks for a selection first, as the delete button does, and opens no entry dialog.
    button(*dlg, "prizesButton")->click();  // nothing selected
    QCOMPARE(boxes_.texts(), QStringList{Q(dbtext::kSelectDataForPrizes)});
    boxes_.clear();
    list(*dlg)->selectRow(1);
    int runs = 0;
    // Stands in for running the entry dialog modally. It is handed the dialog, fills it in through
    // its widgets and returns its result, so the test never blocks waiting for a user.
    dlg->setDialogRunner([&](QDialog& entry) {
      ++runs;
      // Covers the accepted ways of writing a prize: with a comma, as plain digits, and as a dash
      // or nothing for no prize, both stored as 0.
      const QStringList prizes = {"94,100", "-", "47050", "", "9200"};
      for (int kind = 0; kind < 5; ++kind) {
        entry.findChild<QLineEdit*>(QString("prizeEdit%1").arg(kind))->setText(prizes[kind]);
      }
      auto* date = entry.findChild<QLineEdit*>("drawDateEdit");
      auto* ok = entry.findChild<QPushButton*>("okButton");
      // February 2004 has 29 days, so this date is well formed but does not exist.
      date->setText("2004-02-30");
      ok->click();  // refused: the dialog stays open
      // A month without its leading zero is accepted and stored as 2004-01-20.
      date->setText("2004-1-20");
      // One yen above the limit of 4,000,000, so the limit itself is still allowed.
      entry.findChild<QLineEdit*>("prizeEdit4")->setText("4000001");
      ok->click();  // over the mini limit
      entry.findChild<QLineEdit*>("prizeEdit4")->setText("9,200");
      ok->click();
      return entry.result();
    });
    button(*dlg, "prizesButton")->click();
    QCOMPARE(runs, 1);
    // Two refusals from inside the entry dialog, then the confirmation. All of them go through the
    // same recorded boxes.
    QCOMPARE(boxes_.shown.size(), size_t{3});
    QCOMPARE(boxes_.shown[0].text, Q(dbtext::kBadDrawDate));
    QVERIFY(boxes_.shown[1].text.contains(Q("4,000,000 円以下")));
    QCOMPARE(boxes_.shown[2].text, Q(dbtext::kPrizesStoredFmt).arg("1746"));
    const plimora::Store store(plimora::StorePath(dir_->path().toStdString()));
    // The payout takes the winning number from the selected row. The entry dialog is given no
    // winner counts, so they stay unknown.
    QVERIFY(store.Payouts() == (std::vector<plimora::StoredPayout>{
                                   {1746, "908", {94100, 0, 47050, 0, 9200}, std::nullopt}}));
    QCOMPARE(store.DrawDate(1746), std::optional<std::string>("2004-01-20"));
    QVERIFY(dlg->storeChanged());
    // Prizes go to the store only; the draw file keeps its two rows.
    QVERIFY(fileDraws() == (Draws{{"1745", "123"}, {"1746", "908"}}));
  }

  void csvExportWritesTheListAsCsv() {
    const Draws draws = {{"1745", "123"}, {"1746", "007"}};
    writeDatabase(draws);
    auto dlg = open();
    // With no answer queued, the scripted save dialog acts as if the user had cancelled.
    button(*dlg, "csvExportButton")->click();  // cancelled: nothing written
    QVERIFY(boxes_.shown.empty());
    const QString out = dir_->filePath("out.csv");
    files_.saveAnswers = {out};
    button(*dlg, "csvExportButton")->click();
    // The suggested name lies in the folder of the database; the file is written to the path
    // chosen instead.
    QCOMPARE(files_.saveOffered.last(), dir_->filePath("numbers3-draws.csv"));
    const auto bytes = plimora::ReadFileBytes(out.toStdString());
    // Compared byte for byte: UTF-8 without a byte order mark, plain \n line ends, and 007 with
    // its zeros.
    QCOMPARE(std::string(bytes.begin(), bytes.end()),
             std::string("No,当選数字\n1745,123\n1746,007\n"));
    QCOMPARE(boxes_.texts(), QStringList{Q("2 件の当選データを書き出しました。")});
    QVERIFY(!dlg->databaseChanged());
  }
};

// Creates the QApplication that widgets need and runs the private slots. The moc file is included
// after it because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(DatabaseDialogTest)
#include "database_dialog_test.moc"
