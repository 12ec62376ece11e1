// The desktop application: Japanese Qt texts and font, the settings file, the main window and
// the document named on the command line.

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/database/result_download.h"
#include "gui/common/app_settings.h"
#include "gui/common/dialog_units.h"
#include "gui/common/file_dialogs.h"
#include "gui/common/message_box.h"
#include "gui/shell/icons.h"
#include "gui/shell/main_window.h"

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
