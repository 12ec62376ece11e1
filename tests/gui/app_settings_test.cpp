// plimorasys.ini through AppSettings: print settings with their defaults, the results host, the
// recent-files list and where the file lives.

#include "gui/common/app_settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "core/common/file_io.h"
#include "core/common/settings_file.h"

using plimora::gui::AppSettings;

namespace {

// Puts a scratch ini on disk, as raw bytes or through one of the writers, then reads it back and
// compares the values, the recent-files list or the bytes themselves. Two implementations meet on
// the same path: AppSettings, which works through QSettings, and the core's SettingsFile. The
// cases share no file, since those that need one make their own temporary folder, and many read
// back through a fresh AppSettings so that a value must have passed through the file. A slot
// ending in _data supplies the rows that QtTest feeds to the slot of the same name.
void WriteIni(const QString& path, const QByteArray& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // Without the Text flag no line end is translated, so the CR, CR LF and byte-order-mark cases
  // reach the readers exactly as typed. The file is closed when this helper returns, before a
  // reader opens it.
  file.write(text);
}

}  // namespace

class AppSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void fileLivesInTheApplicationsConfigFolder();
  void printSettingsFromFile_data();
  void printSettingsFromFile();
  void printSettingsRoundTrip();
  void resultsHost();
  void recentFilesKeepFourNewestFirst();
  void writersKeepEachOthersKeys();
  void eitherWriterIsReadByBoth();
  void bothReadersReadTheSameFileAlike_data();
  void bothReadersReadTheSameFileAlike();
  void byteOrderMarkFileKeepsItsSectionsWhenWritten();
  void oversizedFileIsLeftAloneAndSaidOnce();
  void outOfRangeValuesAreSaidOnce();
};

// The expected path is built from a temporary folder standing in for the user's configuration
// folder, so the result does not depend on the machine.
void AppSettingsTest::fileLivesInTheApplicationsConfigFolder() {
  QTemporaryDir config;
  const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QCoreApplication::setApplicationName(QStringLiteral("plimora"));
  const QString path = AppSettings::defaultPath();
  // Restored before the comparison: QCOMPARE returns from the test when it fails, which would
  // leave the changed variable to the tests that follow.
  qputenv("XDG_CONFIG_HOME", previous);
  // No organisation folder in between.
  QCOMPARE(path, config.path() + QStringLiteral("/plimora/plimorasys.ini"));
}

// Expected values follow the column order noted below. PTY=1 under [Other] must leave PTY at 0,
// because only [PS] counts; of the out-of-range row only PPY=-3000 is accepted, while NKU=99,
// PPX=5000 and BIN=2 fall back to 2, 0 and 1.
void AppSettingsTest::printSettingsFromFile_data() {
  QTest::addColumn<QByteArray>("ini");
  QTest::addColumn<QList<int>>("expected");  // PTY PPX PPY BKU BKE NKU NKE BIN
  QTest::newRow("no file: defaults") << QByteArray() << QList<int>{0, 0, 0, 0, 0, 2, 2, 1};
  // Each value here differs from its default, so a key that was skipped would show up in the
  // comparison.
  QTest::newRow("every key") << QByteArray(
                                    "[PS]\r\nPTY=1\r\nPPX=-15\r\nPPY=30\r\nBKU=1\r\nBKE=1\r\n"
                                    "NKU=4\r\nNKE=6\r\nBIN=0\r\n")
                             << QList<int>{1, -15, 30, 1, 1, 4, 6, 0};
  // A missing, garbled or out-of-range key keeps its default; the others are still read.
  QTest::newRow("some keys, one garbled")
      << QByteArray("[PS]\nNKU=abc\nNKE=5\n[Other]\nPTY=1\n") << QList<int>{0, 0, 0, 0, 0, 2, 5, 1};
  // A new document with NKU 99 would be saved into a file that no longer opens.
  QTest::newRow("out of range") << QByteArray("[PS]\nNKU=99\nPPX=5000\nBIN=2\nPPY=-3000\n")
                                << QList<int>{0, 0, -3000, 0, 0, 2, 2, 1};
}

void AppSettingsTest::printSettingsFromFile() {
  QFETCH(QByteArray, ini);
  QFETCH(QList<int>, expected);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plimorasys.ini"));
  // An empty row means no file at all, not an empty file.
  if (!ini.isEmpty()) WriteIni(path, ini);
  const plimora::PrintSettings p = AppSettings(path).printSettings();
  // The extra parentheses keep the commas inside the braces from being taken as separate macro
  // arguments.
  QCOMPARE((QList<int>{p.PTY, p.PPX, p.PPY, p.BKU, p.BKE, p.NKU, p.NKE, p.BIN}), expected);
}

void AppSettingsTest::printSettingsRoundTrip() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plimorasys.ini"));
  plimora::PrintSettings print;
  print.PTY = 1;
  print.PPX = 7;
  print.PPY = -3;
  print.NKE = 9;
  // Writer and reader are separate temporaries, so the values can only travel through the file.
  AppSettings(path).setPrintSettings(print);
  QCOMPARE(AppSettings(path).printSettings(), print);

  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The raw text is checked too, because a key misspelled the same way in writer and reader would
  // still survive the round trip.
  const QByteArray text = file.readAll();
  QVERIFY(text.contains("[PS]"));
  QVERIFY(text.contains("NKE=9"));
  QVERIFY(text.contains("PPY=-3"));
}

// Goes through the three states of the key: no file gives an empty string, a hand-edited value
// loses the blanks around it, and a set value replaces the one in the file.
void AppSettingsTest::resultsHost() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plimorasys.ini"));
  QCOMPARE(AppSettings(path).resultsHost(), std::string());
  WriteIni(path, "[DL]\nresultsHost= results.example.test:8080 \n");
  QCOMPARE(AppSettings(path).resultsHost(), std::string("results.example.test:8080"));
  AppSettings(path).setResultsHost("127.0.0.1:9");
  QCOMPARE(AppSettings(path).resultsHost(), std::string("127.0.0.1:9"));
}

void AppSettingsTest::recentFilesKeepFourNewestFirst() {
  QTemporaryDir dir;
  AppSettings settings(dir.filePath(QStringLiteral("plimorasys.ini")));
  // Gives absolute paths, the form in which the list keeps its entries.
  auto file = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  for (const char* name : {"a.plm", "b.plm", "c.plm", "d.plm", "e.plm"}) {
    settings.addRecentFile(file(name));
  }
  // After four additions the list is d, c, b, a; the fifth puts e in front and pushes a, the
  // oldest, out.
  QCOMPARE(settings.recentFiles(),
           QStringList({file("e.plm"), file("d.plm"), file("c.plm"), file("b.plm")}));

  // Adding a listed file moves it up instead of listing it twice.
  settings.addRecentFile(file("c.plm"));
  // From e, d, c, b the entry c moves to the front and the others keep their order, so nothing
  // drops off the end.
  QCOMPARE(settings.recentFiles(),
           QStringList({file("c.plm"), file("e.plm"), file("d.plm"), file("b.plm")}));

  // Read back through a second object, which shows that the removal reached the file and not just
  // this object's memory.
  settings.removeRecentFile(file("e.plm"));
  QCOMPARE(AppSettings(settings.iniPath()).recentFiles(),
           QStringList({file("c.plm"), file("d.plm"), file("b.plm")}));

  // A relative name is kept as the absolute path it means now.
  const QString previous = QDir::currentPath();
  // The relative name is resolved against the current folder when it is added. The old folder is
  // back before the check, so a path resolved only on reading would come out different.
  QVERIFY(QDir::setCurrent(dir.path()));
  settings.addRecentFile(QStringLiteral("rel.plm"));
  QDir::setCurrent(previous);
  QCOMPARE(settings.recentFiles().first(), file("rel.plm"));
}

void AppSettingsTest::writersKeepEachOthersKeys() {
  QTemporaryDir dir;
  AppSettings settings(dir.filePath(QStringLiteral("plimorasys.ini")));
  // The name has a space and characters outside Latin-1, so it must also survive the later writes
  // of other keys.
  const QString japanese = dir.filePath(QStringLiteral("第6500回 買い目.plm"));
  settings.addRecentFile(japanese);
  plimora::PrintSettings print;
  print.NKU = 7;
  settings.setPrintSettings(print);
  settings.setResultsHost("127.0.0.1:8080");
  // A second recent file comes after the other two setters, so each kind of write is followed by
  // one of another kind that could have lost its keys.
  settings.addRecentFile(dir.filePath(QStringLiteral("b.plm")));

  const AppSettings reread(settings.iniPath());
  QCOMPARE(reread.recentFiles(), QStringList({dir.filePath(QStringLiteral("b.plm")), japanese}));
  QCOMPARE(reread.printSettings(), print);
  QCOMPARE(reread.resultsHost(), std::string("127.0.0.1:8080"));
}

void AppSettingsTest::eitherWriterIsReadByBoth() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plimorasys.ini"));
  // The core takes its path as a byte string, so the name is put into the encoding the file system
  // uses.
  const std::string native = QFile::encodeName(path).toStdString();
  // The comma and equals sign have a meaning in ini text: QSettings reads an unquoted comma as a
  // list separator, and the first equals sign ends the key. Both sides must therefore quote and
  // escape alike.
  const QString recent = dir.filePath(QStringLiteral("第6500回, 買い目=1.plm"));
  auto readAll = [&path] {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  };

  // The application writes; the command-line reader sees the same values, and the core's writer
  // would write the very same bytes.
  plimora::PrintSettings print;
  print.PTY = 1;
  print.PPX = -40;
  print.NKU = 6;
  {
    AppSettings gui(path);
    gui.addRecentFile(recent);
    gui.setPrintSettings(print);
    gui.setResultsHost("results.example.jp:8080");
  }
  const std::string guiText = readAll();
  const plimora::SettingsFile core = plimora::SettingsFile::Load(native);
  QCOMPARE(plimora::ReadPrintSettings(core), print);
  QCOMPARE(plimora::ReadResultsHost(core), std::string("results.example.jp:8080"));
  // Comparing whole texts pins down the order of sections and keys, the quoting and the line ends,
  // beyond the values alone.
  QCOMPARE(core.ToText(), guiText);

  // The core writes; the application reads every value, its recent files included, and QSettings
  // rewriting the file leaves it as the core wrote it.
  plimora::PrintSettings other;
  // PTY, PPX and NKU are left at their defaults, so the core has to replace the 1, -40 and 6
  // written above as well as set the two new values.
  other.BIN = 0;
  other.NKE = 9;
  // Starts from the loaded file, not an empty one; otherwise the save would drop the recent file
  // expected below.
  plimora::SettingsFile written = plimora::SettingsFile::Load(native);
  plimora::WritePrintSettings(written, other);
  written.SetValue("DL", "resultsHost", "127.0.0.1:9");
  written.Save(native);
  const std::string coreText = readAll();
  {
    const AppSettings gui(path);
    QCOMPARE(gui.printSettings(), other);
    QCOMPARE(gui.resultsHost(), std::string("127.0.0.1:9"));
    QCOMPARE(gui.recentFiles(), QStringList{recent});
  }
  // Sets the host the file already holds, so any difference in the bytes can only come from how
  // the text is formatted.
  AppSettings(path).setResultsHost("127.0.0.1:9");
  QCOMPARE(readAll(), coreText);
}

// Expected entries are in the sorted order of allKeys(), so DL comes before PS although the file
// has it second. A key above the first section has no group prefix.
void AppSettingsTest::bothReadersReadTheSameFileAlike_data() {
  QTest::addColumn<QByteArray>("ini");
  QTest::addColumn<QStringList>("entries");  // "group/key=value" as QSettings lists them
  QTest::newRow("byte-order mark before a section")
      << QByteArray("\xEF\xBB\xBF[PS]\nPPX=5\n[DL]\nresultsHost=h\n")
      << QStringList{"DL/resultsHost=h", "PS/PPX=5"};
  QTest::newRow("byte-order mark before a key")
      << QByteArray("\xEF\xBB\xBFPPX=5\n[DL]\nresultsHost=h\n")
      << QStringList{"DL/resultsHost=h", "PPX=5"};
  QTest::newRow("CR CR LF") << QByteArray("[RecentFiles]\nfile1=a\r\r\n")
                            << QStringList{"RecentFiles/file1=a"};
  // A bare CR ends the line: file1 is just a, and the leftover b has no equals sign and yields no
  // entry.
  QTest::newRow("lone CR in a line")
      << QByteArray("[R]\nfile1=a\rb\nfile2=c\r") << QStringList{"R/file1=a", "R/file2=c"};
  QTest::newRow("CR line ends") << QByteArray("[PS]\rPPX=5\rNKU=3\r")
                                << QStringList{"PS/NKU=3", "PS/PPX=5"};
  // Here the file holds a backslash and the letter r, which unescape to a CR inside the value;
  // only a raw CR ends a line.
  QTest::newRow("escaped CR") << QByteArray("[R]\nk=a\\rb\n") << QStringList{"R/k=a\rb"};
}

// The same bytes through QSettings (the application's writer) and through the core's reader
// (the application's print settings and the command-line tool).
void AppSettingsTest::bothReadersReadTheSameFileAlike() {
  QFETCH(QByteArray, ini);
  QFETCH(QStringList, entries);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plimorasys.ini"));
  WriteIni(path, ini);

  QSettings qt(path, QSettings::IniFormat);
  QStringList read;
  for (const QString& key : qt.allKeys()) read << key + QLatin1Char('=') + qt.value(key).toString();
  QCOMPARE(read, entries);

  const plimora::SettingsFile core =
      plimora::SettingsFile::Load(QFile::encodeName(path).toStdString());
  // The core is asked for each expected entry by name, so its own order does not matter.
  for (const QString& entry : entries) {
    const QString key = entry.section(QLatin1Char('='), 0, 0);
    // An entry without a slash is looked up under the empty group: PPX=5 becomes group "", name
    // PPX, value 5.
    const QString group =
        key.contains(QLatin1Char('/')) ? key.section(QLatin1Char('/'), 0, 0) : QString();
    const QString name = key.section(QLatin1Char('/'), -1);
    const auto value = core.Value(group.toStdString(), name.toStdString());
    // Names the failing entry and returns before the empty optional would be dereferenced.
    QVERIFY2(value.has_value(), qPrintable(entry));
    QCOMPARE(QString::fromStdString(*value), entry.section(QLatin1Char('='), 1));
  }
}

void AppSettingsTest::byteOrderMarkFileKeepsItsSectionsWhenWritten() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plimorasys.ini"));
  WriteIni(path, "\xEF\xBB\xBF[PS]\nNKU=5\n\n[DL]\nresultsHost=h\n");
  AppSettings settings(path);
  QCOMPARE(settings.printSettings().NKU, 5);
  // NKU keeps its default here, so the 5 read from the file must be overwritten and not merged.
  plimora::PrintSettings print;
  print.NKE = 4;
  // QSettings reports the mark as a format error but writes the file: no failure to show.
  settings.setPrintSettings(print);
  QCOMPARE(settings.printSettings(), print);
  QCOMPARE(settings.resultsHost(), std::string("h"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  // QSettings saves keys without a group under [General]. Finding it would mean the mark had
  // hidden the [PS] header and its keys had lost their section.
  QVERIFY2(!written.contains("[General]"), written.constData());
}

void AppSettingsTest::oversizedFileIsLeftAloneAndSaidOnce() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plimorasys.ini"));
  // Valid settings come first and a comment line of filler follows, so the size is over the limit
  // by itself and a reader that took only the beginning would return NKU=5 and /a.plm.
  const QByteArray large = "[PS]\nNKU=5\n[RecentFiles]\nFile1=/a.plm\n;" +
                           QByteArray(plimora::kMaxSettingsBytes, 'x') + "\n";
  WriteIni(path, large);
  AppSettings settings(path);
  QCOMPARE(settings.printSettings(), plimora::PrintSettings{});
  QCOMPARE(settings.recentFiles(), QStringList{});
  // Both reads above met the oversized file, yet one notice is kept, and taking it clears it.
  const QString notice = settings.takeNotice();
  QVERIFY2(notice.contains(QStringLiteral("設定ファイルが大きすぎます（上限 1 MB）")),
           qPrintable(notice));
  QCOMPARE(settings.takeNotice(), QString());

  // Nothing writes over the user's file; an explicit change says why it was not kept.
  settings.addRecentFile(dir.filePath(QStringLiteral("b.plm")));
  // The setters throw, while adding a recent file just above must stay quiet: an exception there
  // would fail the test.
  QVERIFY_THROWS_EXCEPTION(plimora::FileError, settings.setPrintSettings({}));
  QVERIFY_THROWS_EXCEPTION(plimora::FileError, settings.setResultsHost("h"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QVERIFY(file.readAll() == large);
}

void AppSettingsTest::outOfRangeValuesAreSaidOnce() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plimorasys.ini"));
  // PPX is a plain number below the range, PPY does not even fit a 64-bit integer, and NKU is
  // valid and must still be read.
  WriteIni(path, "[PS]\nPPX=-5000\nPPY=100000000000000000000\nNKU=4\n");
  AppSettings settings(path);
  plimora::PrintSettings expected;
  expected.NKU = 4;
  QCOMPARE(settings.printSettings(), expected);
  const std::string native = QFile::encodeName(path).toStdString();
  // The notice comes from the read above and quotes the rejected values as text, as the file
  // spells them. Building it with the core's function holds both to the same wording.
  QCOMPARE(settings.takeNotice(),
           QString::fromStdString(plimora::PrintSettingsResetNotice(
               native, {{"PPX", "-5000"}, {"PPY", "100000000000000000000"}})));
  QCOMPARE(settings.takeNotice(), QString());
}

QTEST_MAIN(AppSettingsTest)
#include "app_settings_test.moc"
