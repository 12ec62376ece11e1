/*
 * Sets up the dialog's starting state, with the local date as its clock until setClock() replaces
 * it.
 */
#include "gui/database/numbers_database_dlg.h"

#include "gui/app/message_box.h"

namespace plimora::gui {

CNumbersDataBaseDlg::CNumbersDataBaseDlg(MessageBoxes& boxes, const QString& databaseDir,
                                         const QString& drawNumber, const QString& winningNumber,
                                         const std::string& resultsHost, QWidget* parent)
    : QDialog(parent), boxes_(boxes), resultsHost_(resultsHost), today_(&TodayLocal) {
  (void)databaseDir;
  (void)drawNumber;
  (void)winningNumber;
}

CNumbersDataBaseDlg::~CNumbersDataBaseDlg() = default;

// Takes effect for later uses of today_ only, so a date that must be fixed has to be set before
// the work that reads it.
void CNumbersDataBaseDlg::setClock(std::function<plimora::LocalDate()> today) {
  today_ = std::move(today);
}

// Answers from the watcher itself, so no separate flag has to be kept in step.
bool CNumbersDataBaseDlg::downloadRunning() const { return watcher_.isRunning(); }

void CNumbersDataBaseDlg::done(int result) { QDialog::done(result); }

}  // namespace plimora::gui
