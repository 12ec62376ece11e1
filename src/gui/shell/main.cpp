// The desktop application: Japanese Qt texts and font, the settings file, the main window and
// the document named on the command line. --help and --version answer without a window.

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <cstring>
#include <memory>

#include "core/common/version.h"
#include "core/database/result_download.h"
#include "gui/common/app_settings.h"
#include "gui/common/dialog_units.h"
#include "gui/common/file_dialogs.h"
#include "gui/common/message_box.h"
#include "gui/common/visible_focus.h"
#include "gui/shell/first_start.h"
#include "gui/shell/icons.h"
#include "gui/shell/main_window.h"
#include "gui/shell/shell_texts.h"

namespace {

// Whether the arguments ask only for the help or the version: those are answered without a
// display, so they work over ssh and in scripts.
bool asksForInformation(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
      if (std::strcmp(argv[i], option) == 0) return true;
    }
    if (std::strcmp(argv[i], "--") == 0) break;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  namespace t = plimora::gui::text::shell;
  const bool informationOnly = asksForInformation(argc, argv);
  // Before any thread exists: the download library's global set-up is not thread-safe.
  if (!informationOnly) plimora::InitNetworking();

  std::unique_ptr<QCoreApplication> app = informationOnly
                                              ? std::make_unique<QCoreApplication>(argc, argv)
                                              : std::make_unique<QApplication>(argc, argv);
  // No organisation: the settings file is <config>/plimora/plimorasys.ini.
  QCoreApplication::setApplicationName(QStringLiteral("plimora"));
  QCoreApplication::setApplicationVersion(QString::fromUtf8(plimora::kVersion));

  // Qt's own buttons, dialogs and option help in Japanese ("はい", "キャンセル").
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qtTranslator);
  }

  // Qt's own options (-platform, -style, ...) were taken out by QApplication already; help and
  // version print and end the program here.
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(t::kCommandLineDescription));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QString::fromUtf8(t::kCommandLineFileName),
                               QString::fromUtf8(t::kCommandLineFileHelp),
                               QString::fromUtf8(t::kCommandLineFileSyntax));
  parser.process(*app);
  if (informationOnly) return 0;  // not reached: process() has answered and ended

  QGuiApplication::setWindowIcon(plimora::gui::appIcon());
  plimora::gui::useApplicationFont();
  plimora::gui::useVisibleFocus();

  plimora::gui::AppSettings settings;
  plimora::gui::QtMessageBoxes boxes;
  plimora::gui::QtFileDialogs dialogs;
  plimora::gui::MainWindow frame(settings, boxes, dialogs);
  // Shown first, so a file that cannot be opened is reported over the window; the questions wait
  // for the event loop, by when the window stands where the desktop placed it and the boxes
  // open over it rather than in a corner of the screen.
  frame.show();
  const QStringList arguments = parser.positionalArguments();
  QTimer::singleShot(0, &frame, [&frame, &boxes, &settings, arguments] {
    plimora::gui::offerShippedHistory(
        &frame, boxes, settings.startupDirectory(),
        plimora::gui::shippedHistoryFile(QCoreApplication::applicationDirPath()));
    frame.processCommandLine(arguments);
  });
  return QCoreApplication::exec();
}
