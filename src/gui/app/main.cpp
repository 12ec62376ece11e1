// The desktop application: Japanese Qt texts and font, the settings file, the main window and
// the document named on the command line.

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/database/result_download.h"
#include "gui/app/app_settings.h"
#include "gui/app/dialog_units.h"
#include "gui/app/file_dialogs.h"
#include "gui/app/icons.h"
#include "gui/app/main_window.h"
#include "gui/app/message_box.h"

int main(int argc, char* argv[]) {
  // Before any thread exists: the download library's global set-up is not thread-safe.
  plimora::InitNetworking();

  QApplication app(argc, argv);
  // No organisation: the settings file is <config>/plimora/plimorasys.ini.
  QCoreApplication::setApplicationName(QStringLiteral("plimora"));
  QGuiApplication::setWindowIcon(plimora::gui::appIcon());

  // Qt's own buttons and dialogs in Japanese ("はい", "キャンセル").
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qtTranslator);
  }

  plimora::gui::useApplicationFont();

  plimora::gui::AppSettings settings;
  plimora::gui::QtMessageBoxes boxes;
  plimora::gui::QtFileDialogs dialogs;
  plimora::gui::MainWindow frame(settings, boxes, dialogs);
  // Shown first, so a file that cannot be opened is reported over the window.
  frame.show();
  frame.processCommandLine(QCoreApplication::arguments().mid(1));
  return app.exec();
}
