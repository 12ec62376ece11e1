// The printing commands through the main window: mark sheets printed to a PDF and measured,
// page ranges, the preview, the print settings dialog and the two text reports.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMarginsF>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "../common/sheet_measure.h"
#include "core/printing/text_reports.h"
#include "gui/common/app_settings.h"
#include "gui/common/document_controller.h"
#include "gui/printing/print_commands.h"
#include "gui/printing/print_settings_dialog.h"
#include "gui/shell/main_window.h"
#include "helpers/recording_message_boxes.h"
#include "helpers/scripted_file_dialogs.h"
#include "helpers/scripted_print_dialogs.h"

using plimora::gui::AppSettings;
using plimora::gui::MainWindow;
using plimora::gui::PrintSettingsDialog;
using plimora::gui::PrintValues;
using plimora::gui::test::RecordingMessageBoxes;
using plimora::gui::test::ScriptedFileDialogs;
using plimora::gui::test::ScriptedPrintDialogs;

namespace {

// Drives the printing commands through a real main window whose message boxes, file dialogs and
// print dialogs are replaced by scripted ones. A test fills the document, sets what the scripted
// dialogs shall answer, triggers a menu action by name and then looks at the results: the PDF at
// printing.pdfPath, the saved files, the recorded messages and the document. Answers must be set
// before the trigger, because the action uses them while it runs. The PDF checks run the pdfinfo
// and pdftotext programs, which must be installed.
struct Shell {
  // The order of the members matters. The settings path is made from dir, so dir comes first;
  // frame comes last and is destroyed first, while the settings and dialogs handed to it still
  // exist.
  QTemporaryDir dir;
  AppSettings settings{dir.filePath(QStringLiteral("plimorasys.ini"))};
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  ScriptedPrintDialogs printing;
  std::unique_ptr<MainWindow> frame;

  Shell() {
    frame = std::make_unique<MainWindow>(settings, boxes, files);
    frame->processCommandLine({});
    // Must be in place before the first print action, so that the commands reach the scripted
    // dialogs.
    frame->printCommands().setPrintDialogs(printing);
    printing.pdfPath = path(QStringLiteral("out.pdf"));
  }
  plimora::Document& doc() { return frame->controller().document(); }
  QString path(const QString& name) const { return dir.filePath(name); }
  // As from the menu: opening it applies the enabling rules to the document as it stands.
  void trigger(const char* name) {
    // The enabled states are refreshed by the menu's aboutToShow signal. Without it an action
    // could still carry the state from before the test changed the document.
    emit frame->findChild<QMenu*>(QStringLiteral("fileMenu"))->aboutToShow();
    auto* action = frame->findChild<QAction*>(QString::fromLatin1(name));
    // A missing or disabled action records a failure and returns from this helper only. The macro
    // needs a function returning void.
    QVERIFY2(action && action->isEnabled(), name);
    action->trigger();
  }
  // Fills the list with count straight patterns: index 0 gives 0 3 9, index 7 gives 7 0 2. The
  // digits repeat after ten, so longer lists contain duplicates.
  void straightList(int count) {
    doc().m_nBetType = plimora::BET_STRAIGHT;
    doc().m_patterns.clear();
    for (int i = 0; i < count; ++i) doc().m_patterns.push_back({i % 10, (i + 3) % 10, 9 - i % 10});
    // The list was changed directly, so the text made from it has to be refreshed by hand.
    doc().RefreshPatternText();
  }
};

// Reads the number after "Pages:" in pdfinfo's output. Without such a line, for instance when the
// PDF does not exist, the result is -1, which matches no expected count.
int PdfPageCount(const QString& pdf) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  info.waitForFinished();
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  }
  return -1;
}

// The "-" sends the text to standard output instead of a file. If the program cannot run, the
// result is empty.
QString PdfText(const QString& pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  text.waitForFinished();
  return QString::fromUtf8(text.readAllStandardOutput());
}

// Runs `act` on the modal dialog that `trigger` opens.
void WithModal(const std::function<void(QDialog*)>& act) {
  // The timer fires inside the event loop of the modal dialog, so WithModal is called before the
  // trigger that opens it. The function is copied because WithModal returns first; what it
  // captures by reference must live until the trigger is done. It also has to close the dialog, or
  // the trigger does not return.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog) act(dialog);
  });
}

}  // namespace

class PrintingTest : public QObject {
  Q_OBJECT
 private slots:
  void markSheetsLandWhereTheGeometryPutsThem();
  void pageRangeAndCancel();
  void previewShowsEverySheet();
  // Qt Test calls the function ending in _data first and then runs the slot of the same name once
  // for each row.
  void settingsDialogRefusesTheFirstFaultyField_data();
  void settingsDialogRefusesTheFirstFaultyField();
  void settingsDialogDefaultsReachTheDocumentOnlyWithOk();
  void settingsCommandWritesTheSettingsFile();
  void reportsSavedAndPrinted();
  void failedPrintsAreReported();
};

void PrintingTest::markSheetsLandWhereTheGeometryPutsThem() {
  // The marks are measured from the printable area's corner: on a printer that cannot print
  // the outer 4 mm left and 6 mm top, everything lands that much further right and down.
  struct Case {
    int32_t pty;
    QMarginsF unprintableMm;
  };
  // Both values of PTY, with and without margins. QMarginsF takes left, top, right, bottom, so the
  // sides differ and a mix-up would show.
  const Case cases[] = {{0, {}}, {1, {}}, {0, {4, 6, 3, 5}}, {1, {4, 6, 3, 5}}};
  for (const Case& c : cases) {
    Shell s;
    s.printing.unprintableMm = c.unprintableMm;
    s.straightList(4);
    s.doc().PTY = c.pty;
    // Shifts and adjustments are all non-zero and different, so that one left out or applied to
    // the wrong axis moves the marks.
    s.doc().PPX = -12;
    s.doc().PPY = -31;
    s.doc().m_nPrintAdjustX = 2;
    s.doc().m_nPrintAdjustY = -1;
    s.doc().BKU = s.doc().BKE = 1;
    s.doc().NKU = 3;
    s.doc().NKE = 7;
    s.trigger("markSheetPrintAction");
    QVERIFY(s.boxes.shown.empty());
    QCOMPARE(s.printing.offeredRange, std::make_pair(1, 1));
    // The expected places come from the same layout function and document, so this checks that the
    // drawing puts the layout on paper, not the layout itself.
    const plimora::MarkSheetPage page =
        plimora::LayoutMarkSheetPage(plimora::MarkSheetJob::Of(s.doc()), 1);
    const auto blobs = plimora::test::RenderedBlobs(s.printing.pdfPath.toStdString(), 1);
    // The layout counts in tenths of a millimetre: a left margin of 4 mm gives 40.
    const int32_t dx = qRound(c.unprintableMm.left() * 10);
    // Negative because y decreases down the page: a top margin of 6 mm gives -60.
    const int32_t dy = -qRound(c.unprintableMm.top() * 10);
    // A fixed count, so that the loop below cannot pass on an empty page.
    QCOMPARE(page.rects.size(), size_t(18));
    for (plimora::MarkRect mark : page.rects) {
      // The loop variable is a copy; the layout's own rectangle stays unshifted.
      mark = {mark.left + dx, mark.top + dy, mark.right + dx, mark.bottom + dy};
      QVERIFY2(plimora::test::BlobAt(blobs, mark),
               qPrintable(QStringLiteral("PTY %1 margin %2 mark %3,%4,%5,%6")
                              .arg(c.pty)
                              .arg(dx)
                              .arg(mark.left)
                              .arg(mark.top)
                              .arg(mark.right)
                              .arg(mark.bottom)));
    }
    // The index texts are written whole, starting where the geometry says, in both
    // orientations.
    for (plimora::IndexText text : page.texts) {
      text.x += dx;
      text.y += dy;
      // At least five separate blobs near the start point, so a text that is missing or cut off
      // after a few characters fails.
      QVERIFY(plimora::test::BlobsNear(blobs, text, 130) >= 5);
    }
    QVERIFY(PdfText(s.printing.pdfPath).contains(QStringLiteral("No.00001")));
  }
}

void PrintingTest::pageRangeAndCancel() {
  Shell s;
  s.straightList(23);  // five sheets, the last with three patterns
  s.doc().PTY = 1;     // index texts lengthwise, whole on the page
  s.printing.range = {4, 5};
  s.trigger("markSheetPrintAction");
  // The dialog is offered the whole job, 1 to 5, whatever range is chosen from it.
  QCOMPARE(s.printing.offeredRange, std::make_pair(1, 5));
  QCOMPARE(PdfPageCount(s.printing.pdfPath), 2);
  const QString text = PdfText(s.printing.pdfPath);
  QVERIFY(text.contains(QStringLiteral("4 Page")) && text.contains(QStringLiteral("5 Page")));
  QVERIFY(!text.contains(QStringLiteral("3 Page")));
  // The last sheet still names the numbers 21 to 25.
  QVERIFY(text.contains(QStringLiteral("No.00021")) && text.contains(QStringLiteral("- 00025")));

  // The file of the first run has to go, or the check after the cancelled run would find it.
  QFile::remove(s.printing.pdfPath);
  s.printing.accept = false;
  s.trigger("markSheetPrintAction");
  QVERIFY(!QFile::exists(s.printing.pdfPath));
}

void PrintingTest::previewShowsEverySheet() {
  Shell s;
  s.doc().m_nBetType = plimora::BET_MINI;
  // Eleven patterns at five to a sheet make three sheets: 5, 5 and 1.
  s.doc().m_miniPatterns.assign(11, plimora::Pattern2{4, 7});
  s.doc().RefreshPatternText();
  s.trigger("markSheetPreviewAction");
  QCOMPARE(PdfPageCount(s.printing.pdfPath), 3);
  // The preview draws its pages without a print call.
  QCOMPARE(s.printing.printCalls, 0);
}

// A row holds the four typed texts, the edit expected to be refused and the message. The column
// names must match the QFETCH calls in the test.
void PrintingTest::settingsDialogRefusesTheFirstFaultyField_data() {
  QTest::addColumn<QStringList>("texts");  // PPX, PPY, NKU, NKE
  QTest::addColumn<QString>("faulty");     // the edit that gets the focus, "" when accepted
  QTest::addColumn<QString>("message");
  // The two placeholders take the lower and the upper limit, so each row states the range its
  // field must report.
  const QString range = QStringLiteral("%1 から %2 までの整数を入力してください。");
  // Both ends of a range are valid. This row and the next cover the lower and upper limit of all
  // four fields.
  QTest::newRow("limits accepted") << QStringList{"-2000", "3000", "2", "10"} << ""
                                   << "";
  QTest::newRow("other limits") << QStringList{"2000", "-3000", "10", "2"} << ""
                                << "";
  // The next four rows go one step past a limit, a different field each time.
  QTest::newRow("PPX 2001") << QStringList{"2001", "0", "2", "2"} << "shiftXEdit"
                            << range.arg(-2000).arg(2000);
  QTest::newRow("PPY -3001") << QStringList{"0", "-3001", "2", "2"} << "shiftYEdit"
                             << range.arg(-3000).arg(3000);
  QTest::newRow("NKU 1") << QStringList{"0", "0", "1", "2"} << "unitCountEdit"
                         << range.arg(2).arg(10);
  QTest::newRow("NKE 11") << QStringList{"0", "0", "2", "11"} << "continuationCountEdit"
                          << range.arg(2).arg(10);
  QTest::newRow("empty PPX") << QStringList{"", "0", "2", "2"} << "shiftXEdit"
                             << QStringLiteral("整数を入力してください。");
  // An earlier field out of range is refused before a later one without an integer.
  QTest::newRow("PPX 5000, empty NKE")
      << QStringList{"5000", "0", "2", ""} << "shiftXEdit" << range.arg(-2000).arg(2000);
  // Only the first faulty field in exchange order is reported.
  QTest::newRow("PPY and NKU") << QStringList{"0", "5000", "0", "2"} << "shiftYEdit"
                               << range.arg(-3000).arg(3000);
  // With both counts wrong, NKU is reported because it is checked before NKE.
  QTest::newRow("NKU and NKE") << QStringList{"0", "0", "11", "1"} << "unitCountEdit"
                               << range.arg(2).arg(10);
}

void PrintingTest::settingsDialogRefusesTheFirstFaultyField() {
  QFETCH(QStringList, texts);
  QFETCH(QString, faulty);
  QFETCH(QString, message);
  RecordingMessageBoxes boxes;
  PrintSettingsDialog dialog(PrintValues{}, boxes);
  dialog.show();
  // In the same order as the texts of a row: PPX, PPY, NKU, NKE.
  const char* const names[] = {"shiftXEdit", "shiftYEdit", "unitCountEdit",
                               "continuationCountEdit"};
  for (int i = 0; i < 4; ++i) {
    dialog.findChild<QLineEdit*>(QString::fromLatin1(names[i]))->setText(texts[i]);
  }
  QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
  if (faulty.isEmpty()) {
    QVERIFY(boxes.shown.empty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const plimora::PrintSettings p = dialog.values().print;
    // Written back as text, the values must equal what was typed, sign included.
    QCOMPARE(QStringList({QString::number(p.PPX), QString::number(p.PPY), QString::number(p.NKU),
                          QString::number(p.NKE)}),
             texts);
  } else {
    // Comparing the whole list also proves that only one message came up.
    QCOMPARE(boxes.texts(), QStringList{message});
    QVERIFY(dialog.isVisible());
    // The dialog's own focusWidget is asked, which does not depend on the window being active on
    // the desktop.
    QCOMPARE(dialog.focusWidget()->objectName(), faulty);
    // A refused OK takes over none of the typed texts, not even the valid ones.
    QCOMPARE(dialog.values(), PrintValues{});
  }
}

void PrintingTest::settingsDialogDefaultsReachTheDocumentOnlyWithOk() {
  Shell s;
  // Values that differ from the defaults, so that restoring the defaults is visible.
  s.doc().PTY = 1;
  s.doc().PPX = 55;
  s.doc().BKU = 1;
  s.doc().NKE = 9;
  s.doc().BIN = 0;
  s.doc().m_nPrintAdjustX = 7;
  s.doc().m_nPrintAdjustY = -4;
  const PrintValues loaded = PrintValues::of(s.doc());

  // Defaults shown, then cancelled: nothing changes.
  bool landscapeShown = false;
  WithModal([&](QDialog* d) {
    landscapeShown = d->findChild<QRadioButton*>(QStringLiteral("landscapeRadio"))->isChecked();
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("restoreDefaultsButton")),
                      Qt::LeftButton);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
  });
  // Cleared so that the check after the command sees only what the command did.
  s.frame->controller().setModified(false);
  s.trigger("printSettingsAction");
  QVERIFY(landscapeShown);
  QCOMPARE(PrintValues::of(s.doc()), loaded);
  QVERIFY(!s.frame->controller().isModified());
  // Cancelling does not create the settings file either.
  QVERIFY(!QFile::exists(s.settings.iniPath()));

  // Defaults and OK: all ten values, the adjustments included, are the defaults.
  QString shownX, shownUnits;
  bool indexShown = false;
  WithModal([&](QDialog* d) {
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("restoreDefaultsButton")),
                      Qt::LeftButton);
    shownX = d->findChild<QLineEdit*>(QStringLiteral("shiftXEdit"))->text();
    shownUnits = d->findChild<QLineEdit*>(QStringLiteral("unitCountEdit"))->text();
    indexShown = d->findChild<QCheckBox*>(QStringLiteral("indexCheck"))->isChecked();
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
  });
  s.trigger("printSettingsAction");
  QCOMPARE(shownX, QStringLiteral("0"));
  QCOMPARE(shownUnits, QStringLiteral("2"));
  QVERIFY(indexShown);
  // PrintValues covers the adjustments as well as the print settings, so 7 and -4 must be gone
  // too.
  QCOMPARE(PrintValues::of(s.doc()), PrintValues{});
  QVERIFY(s.frame->controller().isModified());
}

void PrintingTest::settingsCommandWritesTheSettingsFile() {
  Shell s;
  s.frame->controller().setModified(false);
  // OK with nothing changed still writes the eight keys and marks the document.
  WithModal([](QDialog* d) { d->accept(); });
  s.trigger("printSettingsAction");
  QVERIFY(s.frame->controller().isModified());
  // A separate QSettings object looks at the file itself, not at what the application holds.
  QSettings ini(s.settings.iniPath(), QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("PS"));
  // Eight keys for the print settings; the two adjustments are not among them.
  QCOMPARE(ini.childKeys().size(), 8);
  QCOMPARE(ini.value(QStringLiteral("BIN")).toInt(), 1);
  ini.endGroup();

  // Typed values and the spin buttons reach the document and the file.
  WithModal([](QDialog* d) {
    d->findChild<QRadioButton*>(QStringLiteral("landscapeRadio"))->setChecked(true);
    d->findChild<QLineEdit*>(QStringLiteral("shiftYEdit"))->setText(QStringLiteral("-150"));
    d->findChild<QCheckBox*>(QStringLiteral("continuationCheck"))->setChecked(true);
    auto* up = d->findChild<QToolButton*>(QStringLiteral("continuationCountEditUp"));
    // From 2, twelve clicks would reach 14; the button must stop at the limit.
    for (int i = 0; i < 12; ++i) QTest::mouseClick(up, Qt::LeftButton);  // stops at 10
    // One click down from 0 gives the -1 expected below.
    QTest::mouseClick(d->findChild<QToolButton*>(QStringLiteral("shiftXEditDown")), Qt::LeftButton);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
  });
  s.trigger("printSettingsAction");
  // In order: landscape, shift X -1, shift Y -150, BKU off, BKE on, NKU 2, NKE 10, and the index
  // still on.
  const plimora::PrintSettings expected{1, -1, -150, 0, 1, 2, 10, 1};
  QCOMPARE(s.doc().GetPrintSettings(), expected);
  // A new AppSettings on the same path shows that the values can be loaded again.
  QCOMPARE(AppSettings(s.settings.iniPath()).printSettings(), expected);
  QVERIFY(s.boxes.shown.empty());
}

void PrintingTest::reportsSavedAndPrinted() {
  Shell s;
  s.straightList(3);
  s.doc().m_strDrawNumber = "1500";
  // One entry for each of the three patterns.
  s.doc().m_hitList = {0, 1, 0};
  s.doc().m_strResultText = "x";

  struct Case {
    const char* action;
    std::string expected;
  };
  const Case cases[] = {{"patternListTextAction", plimora::BuildPurchaseReport(s.doc())},
                        {"resultTextAction", plimora::BuildResultReport(s.doc())}};
  for (const Case& c : cases) {
    const QString file = s.path(QString::fromLatin1(c.action) + QStringLiteral(".txt"));
    // An answer is queued for each save dialog and used up by it. Further down, the trigger
    // without a queued answer is the cancelled case.
    s.files.saveAnswers.push_back(file);
    s.trigger(c.action);
    QCOMPARE(s.files.lastFilter, QStringLiteral("テキストファイル(*.txt)"));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Opened without text mode, so line ends and encoding are compared byte for byte.
    QCOMPARE(saved.readAll().toStdString(), plimora::ReportFileBytes(c.expected));
  }
  QVERIFY(s.boxes.shown.empty());

  // A file that cannot be created is reported; cancelling is silent.
  s.files.saveAnswers.push_back(s.path(QStringLiteral("missing/list.txt")));
  s.trigger("patternListTextAction");
  QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("エラーが発生しました。")});
  s.trigger("resultTextAction");
  // Still the one message from the failed save before.
  QCOMPARE(s.boxes.shown.size(), size_t(1));

  // Printing goes straight to the printer: the text arrives, no file is left behind.
  const QStringList before = QDir(s.path(QString())).entryList(QDir::Files);
  s.trigger("patternListPrintAction");
  QVERIFY(PdfText(s.printing.pdfPath).contains(QStringLiteral("00003:")));
  // Text reports leave the range at 0, 0, where mark sheets offer 1 to their number of sheets.
  QCOMPARE(s.printing.offeredRange, std::make_pair(0, 0));
  // Removed so that the next check cannot read the old PDF and the folder can be compared with its
  // earlier listing.
  QFile::remove(s.printing.pdfPath);
  s.trigger("resultPrintAction");
  QVERIFY(PdfText(s.printing.pdfPath).contains(QStringLiteral("セットボックス")));
  QFile::remove(s.printing.pdfPath);
  QCOMPARE(QDir(s.path(QString())).entryList(QDir::Files), before);
  // The folder the program started in must not receive a report file either.
  for (const char* name : {"購入パターンリスト.txt", "結果.txt"}) {
    QVERIFY(
        !QFile::exists(s.frame->startupDirectory() + QLatin1Char('/') + QString::fromUtf8(name)));
  }

  // A list longer than a page goes on over as many pages as it needs, losing no line.
  s.straightList(150);
  s.trigger("patternListPrintAction");
  QVERIFY(PdfPageCount(s.printing.pdfPath) >= 2);
  const QString pages = PdfText(s.printing.pdfPath);
  for (int n = 1; n <= 150; ++n) {
    // Line numbers are padded to five digits: 7 is looked for as "00007:".
    QVERIFY(pages.contains(QStringLiteral("%1:").arg(n, 5, 10, QLatin1Char('0'))));
  }
}

void PrintingTest::failedPrintsAreReported() {
  // A printer that cannot be opened, because there is no printer at all or its output file
  // lies in a folder that does not exist: every print path says so.
  const QString outputs[] = {QString(), QStringLiteral("missing/out.pdf")};
  const char* const actions[] = {"markSheetPrintAction", "markSheetPreviewAction",
                                 "patternListPrintAction", "resultPrintAction"};
  for (const QString& output : outputs) {
    Shell s;
    s.straightList(12);
    // The result command must be enabled for trigger to run it, so the document gets a hit entry
    // per pattern and a result text.
    s.doc().m_hitList.assign(12, plimora::HIT_NONE);
    s.doc().m_strResultText = "x";
    // The empty name has to stay empty, since path() would turn it into the folder.
    s.printing.pdfPath = output.isEmpty() ? output : s.path(output);
    for (const char* action : actions) {
      // Cleared before each action, so that every one of the four must report its own failure,
      // exactly once.
      s.boxes.shown.clear();
      s.trigger(action);
      QVERIFY2(s.boxes.texts() == QStringList{QStringLiteral("エラーが発生しました。")},
               qPrintable(output + QLatin1Char(' ') + QLatin1String(action)));
    }
    QVERIFY(output.isEmpty() || !QFile::exists(s.printing.pdfPath));
  }
}

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
