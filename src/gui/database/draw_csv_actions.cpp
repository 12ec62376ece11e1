/*
 * Lets the user import draws from a CSV file and export them to one. An import reads and plans the
 * file in a job on its own copy of the database, then puts questions to the user based on that
 * plan. The answers and the parsed rows are kept together in confirmed_ and importConfirmed is
 * emitted; the database itself changes only when applyTo is called on it. busyChanged(true) and
 * busyChanged(false) bracket a read that runs to its end.
 */
#include "gui/database/draw_csv_actions.h"

#include <QFile>
#include <QProgressDialog>
#include <QWidget>
#include <exception>

#include "core/backtest/payouts.h"
#include "core/common/csv_reader.h"
#include "gui/common/file_dialogs.h"
#include "gui/common/job_runner.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"
#include "gui/database/database_texts.h"

namespace plimora::gui {

namespace t = text::database;

namespace {

// Both overloads take UTF-8: one for the text constants, one for strings from the core.
QString qText(const char* utf8) { return QString::fromUtf8(utf8); }
QString qText(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

DrawCsvActions::DrawCsvActions(QWidget* window, MessageBoxes& boxes, FileDialogs* fileDialogs)
    : QObject(window), window_(window), boxes_(boxes), fileDialogs_(fileDialogs) {
  runner_ = new JobRunner(this);
  connect(runner_, &JobRunner::progressed, this, [this](int percent) {
    // On a modal QProgressDialog setValue processes pending events, so other slots can run before
    // this call returns.
    if (progressDialog_) progressDialog_->setValue(percent);
  });
}

DrawCsvActions::~DrawCsvActions() { abandon(); }

bool DrawCsvActions::running() const { return runner_->running(); }

void DrawCsvActions::startImport(const DrawDatabase& current, const QString& directory) {
  if (running() || fileDialogs_ == nullptr) return;
  const QString path = fileDialogs_->openFileName(window_, directory, qText(t::kOpenFilter));
  if (path.isEmpty()) return;

  // Emitted only once a file is chosen, so a cancelled file dialog leaves no busy state to undo.
  emit busyChanged(true);
  // Shown only when the read takes long enough to notice (a file far larger than the history).
  progressDialog_ = new QProgressDialog(qText(t::kReading), QString(), 0, 100, window_);
  progressDialog_->setObjectName(QStringLiteral("csvProgress"));
  progressDialog_->setWindowModality(Qt::WindowModal);
  progressDialog_->setMinimumDuration(500);
  // With auto close and auto reset on, the value 100 would hide the dialog while the payouts check
  // and the planning may still be under way.
  progressDialog_->setAutoClose(false);
  progressDialog_->setAutoReset(false);

  // The lambda captures copies of the database and path, because the job outlives this call and
  // its reference parameters.
  runner_->start(
      [db = current, file = nativePath(path)](Progress& progress, StopFlag& stop) {
        ReadResult result;
        try {
          result.csv = ReadDrawCsvFile(file, progress, stop);
          if (!result.csv.stopped) {
            // A payouts file is checked whole before anything is stored anywhere.
            const std::optional<PayoutTable> payouts =
                ParsePayoutsIfPresent(CsvBytesView(ReadCsvFileBytes(file)));
            result.extras = ExtrasOf(result.csv, payouts);
            result.plan = PlanDrawImport(db, result.csv);
          }
        } catch (const std::exception& e) {
          // A failure to read or parse travels inside the result and ends as a warning in
          // onReadFinished.
          result.error = e.what();
        }
        return result;
      },
      [this](plimora::Expected<ReadResult> read) {
        if (read) {
          onReadFinished(std::move(*read));
        } else {
          closeProgress();
          boxes_.error(window_, read.error());
          emit busyChanged(false);
        }
      });
}

void DrawCsvActions::closeProgress() {
  if (progressDialog_) {
    progressDialog_->close();
    // Deletion waits for the event loop, as the dialog may still be on the call stack.
    progressDialog_->deleteLater();
  }
}

void DrawCsvActions::onReadFinished(ReadResult result) {
  closeProgress();
  std::optional<ImportOptions> options;
  if (result.error.empty()) options = confirm(result.plan, result.extras);
  if (!result.error.empty()) boxes_.warning(window_, qText(result.error));
  const bool confirmed = options.has_value();
  if (confirmed) {
    // Stored before importConfirmed goes out, so a receiver can already use it. The plan is left
    // out because applyTo makes a new one.
    confirmed_ = std::make_shared<const ConfirmedImport>(
        ConfirmedImport{std::move(result.csv), *options, std::move(result.extras)});
  }
  emit busyChanged(false);
  if (confirmed) emit importConfirmed();
}

// Turns the answers into options; nullopt means that nothing is imported. Refused rows are asked
// about first, so a file with both refused rows and conflicts brings two questions.
std::optional<ImportOptions> DrawCsvActions::confirm(const DrawImport& plan,
                                                     const ImportExtras& extras) {
  using Answer = MessageBoxes::Answer;
  ImportOptions options;
  const QString summary = qText(ImportSummary(plan)) + QLatin1Char('\n');
  if (!plan.refused.empty()) {
    if (boxes_.question(window_, summary + qText(t::kAskValidRowsOnly)) != Answer::Yes) {
      return std::nullopt;
    }
    options.validRowsOnly = true;
  }
  if (plan.added() == 0 && plan.conflicts.empty()) {
    if (extras.payouts.empty()) {
      boxes_.information(window_, summary + qText(t::kNothingToImport));
      return std::nullopt;
    }
    // Draws held already (a payouts file after the history): its prizes still count.
    if (boxes_.question(window_, summary + qText(t::kAskSaveExtras)) != Answer::Yes) {
      return std::nullopt;
    }
    return options;
  }
  if (!plan.conflicts.empty()) {
    const Answer answer = boxes_.question(window_, summary + qText(t::kAskReplaceConflicts));
    // Any answer but Yes or No drops the whole import, new draws included.
    if (answer != Answer::Yes && answer != Answer::No) return std::nullopt;
    options.replaceConflicts = answer == Answer::Yes;
    // With 0 new draws and 2 conflicts, No leaves nothing to add and ends here; with 3 new draws
    // it goes on and keeps the registered numbers.
    if (!options.replaceConflicts && plan.added() == 0) return std::nullopt;
  } else if (boxes_.question(window_, summary + qText(t::kAskSave)) != Answer::Yes) {
    return std::nullopt;
  }
  return options;
}

// Plans again against the db passed in, which may have gained draws since the user confirmed; the
// answers given then still apply.
bool DrawCsvActions::ConfirmedImport::applyTo(DrawDatabase& db) const {
  DrawImport plan = PlanDrawImport(db, csv);
  return ApplyDrawImport(db, csv, plan, options);
}

void DrawCsvActions::exportDatabase(const DrawDatabase& db, const QString& directory) {
  if (fileDialogs_ == nullptr) return;
  const QString suggested = directory + QLatin1Char('/') + qText(t::kSuggestedName);
  const QString path = fileDialogs_->saveFileName(window_, suggested, qText(t::kSaveFilter));
  if (path.isEmpty()) return;
  try {
    ExportDrawsCsv(db, nativePath(path));
  } catch (const std::exception& e) {
    boxes_.warning(window_, qText(e.what()));
    return;
  }
  boxes_.information(window_, qText(t::kExportedFmt).arg(db.size()));
}

// Does not emit busyChanged(false), so a caller that goes on living must restore its own state.
void DrawCsvActions::abandon() {
  if (!running()) return;
  // The read is told to stop (within a few thousand rows) and ends on its own copy of the
  // database, unawaited; its result goes nowhere.
  runner_->abandon();
  closeProgress();
}

}  // namespace plimora::gui
