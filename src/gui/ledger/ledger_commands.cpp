/*
 * Carries out the main window's ledger actions and holds the helpers that the ledger window shares
 * with them. An action takes its input from the document and the draw file, changes the store
 * inside one WithLedger callback, and copies what it needs into local variables that outlive the
 * callback. Once the callback has succeeded it emits ledgerChanged, reloads the ledger window if
 * that is open, and shows its message last, so the views are already current behind the modal box.
 * ReadWinningNumbers supplies the draws both for judging and for proposing the next draw number.
 */
#include "gui/ledger/ledger_commands.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <exception>

#include "core/common/draw_value.h"
#include "core/common/file_io.h"
#include "core/common/message_format.h"
#include "core/database/draw_database.h"
#include "core/ledger/ledger.h"
#include "core/ledger/messages.h"
#include "core/store/store.h"
#include "core/workbench/document.h"
#include "core/workbench/messages.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"
#include "gui/ledger/ledger_dialog.h"
#include "gui/ledger/ledger_record_dialog.h"
#include "gui/ledger/ledger_texts.h"

namespace plimora::gui {

namespace t = text::ledger;

namespace {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// The draw after the database's last one; 1 for an empty database.
int NextDraw(const std::map<int, std::string>& winning) {
  // The map is ordered by draw, so its last key is the highest one and gaps do not matter: draws 5
  // and 9 give 10.
  return winning.empty() ? 1 : winning.rbegin()->first + 1;
}

}  // namespace

LedgerPaths LedgerPaths::inFolder(const QString& folder) {
  const std::string native = nativePath(folder);
  return {plimora::DatabasePath(native), plimora::StorePath(native)};
}

// A missing file and an unreadable one both give an empty map, so callers cannot tell them apart,
// and NextDraw then proposes draw 1.
std::map<int, std::string> ReadWinningNumbers(const std::string& databasePath) {
  std::map<int, std::string> winning;
  if (!QFileInfo::exists(fromNativePath(databasePath))) return winning;
  try {
    // The assignment comes after reading and parsing have both succeeded, so a failure in either
    // leaves the map empty rather than half filled.
    winning = plimora::WinningNumbersByDraw(
        plimora::ParseDatabase(plimora::ReadFileBytes(databasePath, plimora::kMaxDatabaseBytes))
            .database);
  } catch (const std::exception&) {
    // An unreadable draw file judges nothing; the database window reports it when opened.
  }
  return winning;
}

// Failures while opening the store, building the ledger or running the callback all end in the one
// handler. A callback may have set some of its captured variables before it threw, so callers use
// them only after true. The ledger is declared after the store it works on and is therefore
// destroyed first.
bool WithLedger(const LedgerPaths& paths, MessageBoxes& boxes, QWidget* parent,
                const std::function<void(plimora::Store&, plimora::Ledger&)>& use) {
  try {
    plimora::Store store(paths.store);
    plimora::Ledger ledger(store);
    use(store, ledger);
    return true;
  } catch (const std::exception& e) {
    // StoreError (the file, busy, a later schema) and LedgerError (a refusal) say what happened.
    boxes.warning(parent, QString::fromUtf8(e.what()));
    return false;
  }
}

QString JudgeReportText(const plimora::LedgerJudgeReport& report) {
  if (report.judged.empty()) return T(t::kNothingJudged);
  QStringList lines{T(t::kJudgedFmt).arg(report.judged.size())};
  const std::vector<plimora::JudgedDraw> wins = report.Wins();
  if (!wins.empty()) {
    lines << T(t::kNewWinsHeader);
    for (const plimora::JudgedDraw& win : wins) {
      // A win without a known amount is shown as 0. The two texts go in through one arg call, so a
      // percent sign in the first cannot be taken for a placeholder of the second.
      lines << T(t::kNewWinFmt)
                   .arg(win.entryId)
                   .arg(win.draw)
                   .arg(QString::fromStdString(win.winningNumber),
                        QString::fromStdString(plimora::FormatAmount(win.won.value_or(0))));
    }
  }
  return lines.join(QLatin1Char('\n'));
}

// The document, the boxes and the file dialogs are kept as references and must outlive this
// object. The draft callback is asked anew by each command that needs it.
LedgerCommands::LedgerCommands(QWidget* window, const plimora::Document& document,
                               MessageBoxes& boxes, FileDialogs& files, LedgerPaths paths,
                               std::function<QString()> draftDraw)
    : QObject(window),
      window_(window),
      document_(document),
      boxes_(boxes),
      files_(files),
      paths_(std::move(paths)),
      draftDraw_(std::move(draftDraw)) {}

// True means refused, with the warning already shown, so callers just return.
bool LedgerCommands::refuseEmptyList() {
  if (document_.ActiveListLength() > 0) return false;
  boxes_.warning(window_, T(plimora::msg::kCreatePatterns));
  return true;
}

void LedgerCommands::recordPurchase() {
  if (refuseEmptyList()) return;
  plimora::LedgerList list = plimora::ActiveLedgerList(document_);
  // The mark sheet's continuation mark, when the document prints it, is how many draws it buys.
  const int draws = document_.BKE ? document_.NKE : 1;
  // A positive draft wins even when it lies before the last draw: with draw 20 the latest, a draft
  // of 12 stays 12, and a draft of 0 becomes 21.
  const int draft = plimora::DrawValue(draftDraw_().toStdString());
  LedgerRecordDialog dialog(LedgerRecordDialog::Mode::Purchase, list,
                            draft > 0 ? draft : NextDraw(ReadWinningNumbers(paths_.database)),
                            draws, QDate::currentDate(), window_);
  if (dialog.exec() != QDialog::Accepted) return;
  // The units are chosen in the dialog, so they have to be copied into the list before it is added
  // and before the repeats are checked.
  list.units = dialog.units();
  // Draws already in the database are judged with the purchase, not left 未抽選 until 判定.
  const std::map<int, std::string> winning = ReadWinningNumbers(paths_.database);
  int64_t id = 0;
  std::optional<std::string> overBudget;
  std::optional<plimora::LedgerJudgeReport> judged;
  const std::string bought = dialog.bought().toString(Qt::ISODate).toStdString();
  if (!WithLedger(paths_, boxes_, window_, [&](plimora::Store&, plimora::Ledger& ledger) {
        // Add comes first because JudgeEntry needs its id and because the budget check reads the
        // entries with this purchase among them.
        id = ledger.Add(list, dialog.firstDraw(), dialog.draws(), bought,
                        dialog.note().toStdString());
        // Recorded: what follows only warns, so the purchase is never shown as failed (and
        // recorded twice by a retry).
        try {
          overBudget = plimora::OverBudgetWarning(ledger.Entries(), ledger.MonthlyBudget(), bought);
        } catch (const std::exception&) {
          overBudget.reset();
        }
        try {
          judged = ledger.JudgeEntry(id, winning);
        } catch (const std::exception&) {
          judged.reset();  // 判定 in 購入記録 judges it later
        }
      })) {
    return;
  }
  emit ledgerChanged();
  if (dialog_) dialog_->reload();
  QString message = T(t::kRecordedFmt).arg(id);
  if (judged && !judged->judged.empty()) message += QLatin1Char('\n') + JudgeReportText(*judged);
  if (overBudget) message += QLatin1Char('\n') + QString::fromStdString(*overBudget);
  if (const std::optional<std::string> repeats = plimora::RepeatsWarning(list, dialog.draws())) {
    message += QLatin1Char('\n') + QString::fromStdString(*repeats);
  }
  boxes_.information(window_, message);
}

void LedgerCommands::sealForecast() {
  if (refuseEmptyList()) return;
  const plimora::LedgerList list = plimora::ActiveLedgerList(document_);
  const std::map<int, std::string> winning = ReadWinningNumbers(paths_.database);
  const int draft = plimora::DrawValue(draftDraw_().toStdString());
  // Unlike a purchase, a forecast starts no earlier than the next draw: with draw 100 the latest,
  // a draft of 90 gives 101 and a draft of 105 stays 105.
  LedgerRecordDialog dialog(LedgerRecordDialog::Mode::Seal, list,
                            std::max(draft, NextDraw(winning)), 1, QDate::currentDate(), window_);
  int64_t id = 0;
  // Sealed on OK; a refusal is told over the dialog, which stays open with the draw to correct.
  dialog.setAcceptCheck([&]() -> bool {
    const int draw = dialog.firstDraw();
    if (const auto sealable = plimora::CheckSealable(draw, winning, paths_.database); !sealable) {
      boxes_.error(&dialog, sealable.error());
      return false;
    }
    // The time is taken at each press of OK, not when the dialog opened, and in UTC, which the
    // literal Z at the end states.
    const std::string now = QDateTime::currentDateTimeUtc()
                                .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))
                                .toStdString();
    return WithLedger(paths_, boxes_, &dialog, [&](plimora::Store&, plimora::Ledger& ledger) {
      id = ledger.Seal(list, draw, now);
    });
  });
  if (dialog.exec() != QDialog::Accepted) return;
  emit ledgerChanged();
  if (dialog_) dialog_->reload();
  boxes_.information(window_, T(t::kRecordedFmt).arg(id));
}

LedgerDialog* LedgerCommands::ledgerDialog() const { return dialog_.data(); }

// Closing the window deletes it, which sets the QPointer to null, so the next call builds a new
// one. While it is open, a further call only brings it to the front.
void LedgerCommands::openLedger() {
  if (!dialog_) {
    dialog_ = new LedgerDialog(paths_, boxes_, files_, window_);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog_, &LedgerDialog::ledgerChanged, this, &LedgerCommands::ledgerChanged);
  }
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

void LedgerCommands::judgeAfterDatabaseChange() {
  // A player who never recorded anything gets no store made for them by a database change.
  if (!QFileInfo::exists(fromNativePath(paths_.store))) return;
  const std::map<int, std::string> winning = ReadWinningNumbers(paths_.database);
  plimora::LedgerJudgeReport report;
  if (!WithLedger(paths_, boxes_, window_, [&](plimora::Store&, plimora::Ledger& ledger) {
        report = ledger.Judge(winning);
      })) {
    return;
  }
  // With nothing judged this stays silent, so a database change that settles no entry does not
  // interrupt the user. A store failure has been shown by then.
  if (report.judged.empty()) return;
  emit ledgerChanged();
  if (dialog_) dialog_->reload();
  boxes_.information(window_, JudgeReportText(report));
}

}  // namespace plimora::gui
