/*
 * Connects the workbench widgets to one Document and runs the long jobs through WorkbenchWorkers.
 * A handler reads the widgets, lets a core function check the request and change the document, and
 * then rewrites the widgets from the document through the show functions. Generation, extraction,
 * judgement and download continue in a callback when the worker is done, and isBusy() keeps a
 * second job from starting meanwhile. Prediction windows hand their lists in through the apply
 * functions, which share one closing step. Changes are announced by signals, so the owner can
 * track the modified state, the busy state and downloaded draws.
 */
#include "gui/workbench/workbench_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>

#include "core/database/messages.h"
#include "core/prediction/prediction_actions.h"
#include "core/workbench/document.h"
#include "core/workbench/messages.h"
#include "core/workbench/workbench_actions.h"
#include "core/workbench/workbench_download.h"
#include "gui/common/app_settings.h"
#include "gui/common/download_settings_dialog.h"
#include "gui/common/message_box.h"
#include "gui/workbench/axis_digits_dialog.h"
#include "gui/workbench/status_animation.h"
#include "gui/workbench/workbench_texts.h"
#include "gui/workbench/workbench_ui.h"
#include "gui/workbench/workbench_workers.h"

namespace plimora::gui {

namespace t = text::workbench;

namespace {

// With three pictures, one full turn of the ball takes three seconds.
constexpr int kAnimationPeriodMs = 1000;
// These two values double as the button ids of displayGroup, because checkedId() is passed
// straight to showDisplayChoice().
constexpr int kShowPatterns = 0;
constexpr int kShowResult = 1;

// Both directions go through UTF-8, so Japanese text survives the trip between the core's
// std::string and Qt.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

/// Sets a text only when it differs, so a rewrite of the same value changes nothing.
void setText(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

}  // namespace

// The order matters: the widgets must exist before the connections, and initialUpdate() comes last
// because it writes into the widgets. The document, the message boxes and the settings are held by
// reference and must outlive the form.
WorkbenchForm::WorkbenchForm(plimora::Document& doc, MessageBoxes& boxes, AppSettings& settings,
                             QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      boxes_(boxes),
      settings_(settings),
      ui_(std::make_unique<WorkbenchUi>()),
      random_(plimora::FreshSeed()),
      clock_(&plimora::TodayLocal) {
  setObjectName(QStringLiteral("workbenchForm"));
  // The panels are painted at fixed rectangles, so a resizable form would let the widgets and
  // their background drift apart.
  setFixedSize(kFormWidth, kFormHeight);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kFormBackground);
  // The labels stand on the fixed light panels: dark texts under any desktop theme.
  setDarkText(palette, QPalette::WindowText);
  setPalette(palette);
  setAutoFillBackground(true);

  buildWorkbenchUi(this, *ui_);
  workers_ = new WorkbenchWorkers(this);
  animationTimer_ = new QTimer(this);
  animationTimer_->setInterval(kAnimationPeriodMs);

  auto& ui = *ui_;
  connect(ui.generate, &QPushButton::clicked, this, &WorkbenchForm::onGenerate);
  connect(ui.stop, &QPushButton::clicked, this, &WorkbenchForm::onStop);
  connect(ui.reset, &QPushButton::clicked, this, &WorkbenchForm::onFormReset);
  for (int position = 0; position < 3; ++position) {
    // The position is captured by value, since the lambda outlives the loop variable.
    connect(ui.randomButtons[position], &QPushButton::clicked, this,
            [this, position] { onRandomDigits(position); });
  }
  // idClicked reports the user's clicks and is silent on setChecked(). showBetType() can therefore
  // tick a radio without running onBetType(), which would switch the document's list.
  connect(ui.betGroup, &QButtonGroup::idClicked, this, &WorkbenchForm::onBetType);
  connect(ui.displayGroup, &QButtonGroup::idClicked, this, &WorkbenchForm::onDisplayChoice);
  connect(ui.extract, &QPushButton::clicked, this, &WorkbenchForm::onExtract);
  connect(ui.axisExtract, &QPushButton::clicked, this, &WorkbenchForm::onAxisExtract);
  connect(ui.deleteButton, &QPushButton::clicked, this, &WorkbenchForm::onDelete);
  connect(ui.judge, &QPushButton::clicked, this, &WorkbenchForm::onJudge);
  connect(ui.judgeReset, &QPushButton::clicked, this, &WorkbenchForm::onJudgeReset);
  // textEdited fires for the user's edits only: values the form writes back never re-enter the
  // handlers.
  for (int kind = 0; kind < plimora::kPrizeKinds; ++kind) {
    connect(ui.prizes[kind], &QLineEdit::textEdited, this, [this, kind] { onPrizeEdited(kind); });
  }
  connect(ui.drawNumber, &QLineEdit::textEdited, this, &WorkbenchForm::onDrawNumberEdited);
  connect(ui.winningNumber, &QLineEdit::textEdited, this, &WorkbenchForm::onWinningNumberEdited);
  connect(workers_, &WorkbenchWorkers::progressed, ui.progress, &QProgressBar::setValue);
  connect(animationTimer_, &QTimer::timeout, this, &WorkbenchForm::onAnimationTick);
  connect(workers_, &WorkbenchWorkers::busyChanged, this, &WorkbenchForm::onWorkersBusy);
  connect(workers_, &WorkbenchWorkers::failed, this, [this](const plimora::Error& error) {
    setStatus(QString());
    ui_->progress->setValue(0);
    boxes_.error(this, error);
  });

  initialUpdate();
}

WorkbenchForm::~WorkbenchForm() {
  // Before the widgets go: a running job is told to stop and its result dropped, unawaited.
  delete workers_;
  // isBusy() tests this pointer, so a call during the rest of the teardown answers false instead
  // of touching the deleted object.
  workers_ = nullptr;
}

// ---------------------------------------------------------------- document ⇄ widgets

void WorkbenchForm::initialUpdate() {
  // Runs after the connections are made, yet starts none of the click or edit handlers, since
  // those signals ignore changes made by code.
  auto& ui = *ui_;
  ui.animation->setFrame(0);
  ui.progress->setValue(0);
  setStatus(QString::fromUtf8(plimora::msg::kStatusSelectDigits));
  showSelection(doc_.m_nSelect);
  showJudgementFields();
  // showJudgementFields() leaves the draw number out, so whoever replaces it in the document has
  // to write this field separately.
  setText(ui.drawNumber, Q(doc_.m_strDrawNumber));
  // Add mode continues from the count this document shows, not from an earlier document's.
  countBeforeReduction_ = doc_.m_nCountBefore;
  showBetType();
  // The active list is shown as loaded; switching to mini is not replayed, so a loaded mini
  // list is not derived again.
  doc_.RefreshPatternText();
  showOptions();
  showCounts();
  showDisplayChoice(kShowPatterns);
  updateButtons();
}

void WorkbenchForm::showSelection(const plimora::DigitSelection& selection) {
  // The array runs position by position, ten digits each: entries 0 to 9 are the hundreds. A value
  // other than zero counts as ticked.
  for (int i = 0; i < plimora::kSelectionSize; ++i) ui_->digits[i]->setChecked(selection[i] != 0);
}

plimora::DigitSelection WorkbenchForm::readSelection() const {
  plimora::DigitSelection selection{};
  for (int i = 0; i < plimora::kSelectionSize; ++i) {
    selection[i] = ui_->digits[i]->isChecked() ? 1 : 0;
  }
  return selection;
}

plimora::GenerationOptions WorkbenchForm::readOptions() const {
  const auto& ui = *ui_;
  plimora::GenerationOptions options;
  // checkedId() is -1 when no radio is checked; max() turns that into 0, so a negative bet type
  // does not reach the core.
  options.betType = std::max(0, ui.betGroup->checkedId());
  // isChecked() also reports disabled boxes. A tick made under another bet type thus still arrives
  // in the options, together with the bet type that tells whether it applies.
  options.kReduceBox = ui.kReduceBox->isChecked();
  options.kReduceSet = ui.kReduceSet->isChecked();
  options.excludeAll = ui.excludeAll->isChecked();
  options.excludeDouble = ui.excludeDouble->isChecked();
  options.excludeSingle = ui.excludeSingle->isChecked();
  options.addMode = ui.addMode->isChecked();
  return options;
}

// The add-mode box is left out on purpose of the refresh: its tick stays as the user set it, also
// after a form reset.
void WorkbenchForm::showOptions() {
  auto& ui = *ui_;
  ui.kReduceBox->setChecked(doc_.m_bKReduceBox != 0);
  ui.kReduceSet->setChecked(doc_.m_bKReduceSet != 0);
  ui.excludeAll->setChecked(doc_.m_bExcludeAll != 0);
  ui.excludeDouble->setChecked(doc_.m_bExcludeDouble != 0);
  ui.excludeSingle->setChecked(doc_.m_bExcludeSingle != 0);
}

void WorkbenchForm::showBetType() {
  // The value may come from a loaded document. Without the clamp, a number outside the range would
  // index past the radio buttons. The document's own value is not corrected here.
  const int bet = std::clamp<int>(doc_.m_nBetType, plimora::BET_STRAIGHT, plimora::BET_MINI);
  ui_->betRadios[bet]->setChecked(true);
  applyBetTypeEnabling(bet);
}

// Changes what can be clicked and leaves the ticks alone, so they are still there when the user
// returns to the earlier bet type.
void WorkbenchForm::applyBetTypeEnabling(int bet) {
  auto& ui = *ui_;
  ui.kReduceBox->setEnabled(bet == plimora::BET_BOX);
  ui.kReduceSet->setEnabled(bet == plimora::BET_SET);
  ui.excludeAll->setEnabled(bet == plimora::BET_STRAIGHT);
  // A mini bet has two digits, so the ten hundreds boxes and their random button have no use.
  const bool hundreds = bet != plimora::BET_MINI;
  for (int digit = 0; digit < 10; ++digit) ui.digits[digit]->setEnabled(hundreds);
  ui.randomButtons[0]->setEnabled(hundreds);
}

void WorkbenchForm::showCounts() {
  setText(ui_->countBefore, QString::number(doc_.m_nCountBefore));
  setText(ui_->countAfter, QString::number(doc_.m_nCountAfter));
}

void WorkbenchForm::showJudgementFields() {
  auto& ui = *ui_;
  for (int kind = 0; kind < plimora::kPrizeKinds; ++kind) {
    setText(ui.prizes[kind], Q(doc_.m_strPrize[kind]));
    setText(ui.hits[kind], QString::number(doc_.m_nHit[kind]));
    setText(ui.amounts[kind], Q(doc_.m_strAmount[kind]));
  }
  setText(ui.total, Q(doc_.m_strTotal));
  setText(ui.winningNumber, Q(doc_.m_strWinNumber));
}

void WorkbenchForm::showDisplayChoice(int choice) {
  auto& ui = *ui_;
  (choice == kShowResult ? ui.showResult : ui.showPatterns)->setChecked(true);
  // Any choice other than kShowResult shows the patterns, including the -1 of a group with nothing
  // checked.
  const std::string& text = choice == kShowResult ? doc_.m_strResultText : doc_.m_strPatternText;
  // The document keeps Windows line ends; the text box wants plain lines.
  QString shown = Q(text);
  shown.remove(QLatin1Char('\r'));
  // One final line end is dropped so that no empty last line appears: "123\r\n456\r\n" is shown as
  // two lines, 123 and 456.
  if (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
  // setPlainText() resets cursor, selection and scroll position, so an unchanged text is left
  // alone.
  if (ui.text->toPlainText() != shown) ui.text->setPlainText(shown);
}

void WorkbenchForm::setStatus(const QString& text) {
  // The box is narrow: a longer text is shortened in the middle, so that both its start and its
  // figures at the end stay in view, and the whole text is the box's tooltip.
  QLineEdit* status = ui_->status;
  // The tooltip is also the store of the full text: statusText() reads it back, as the box itself
  // may hold a shortened version.
  status->setToolTip(text);
  // The usable width is the box less its frame on both sides and a margin of 6 pixels. A box 200
  // wide with a frame of 2 leaves 200 - 4 - 6 = 190.
  const int room =
      status->width() - 2 * status->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 6;
  setText(status, status->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
}

QString WorkbenchForm::statusText() const { return ui_->status->toolTip(); }

void WorkbenchForm::updateButtons() {
  auto& ui = *ui_;
  // The stop button is not in this function, since it is needed exactly while a job runs.
  // onWorkersBusy() calls this at both ends of a job.
  const bool idle = !isBusy();
  for (QPushButton* button : {ui.generate, ui.reset, ui.extract, ui.axisExtract, ui.deleteButton}) {
    button->setEnabled(idle);
  }
  // One non-empty list is enough, whichever bet type is active.
  ui.judge->setEnabled(idle && (!doc_.m_patterns.empty() || !doc_.m_miniPatterns.empty()));
  // A running job applies its result to the list of the bet it started under; switching the
  // bet meanwhile would put that result on the other list.
  for (QRadioButton* radio : ui.betRadios) radio->setEnabled(idle);
  // A running judgement or download writes these fields when it ends.
  ui.drawNumber->setEnabled(idle);
  ui.winningNumber->setEnabled(idle);
  for (QLineEdit* prize : ui.prizes) prize->setEnabled(idle);
  ui.judgeReset->setEnabled(idle);
}

void WorkbenchForm::warn(const std::string& message) { boxes_.warning(this, Q(message)); }

void WorkbenchForm::markModified() { emit documentModified(); }

// ---------------------------------------------------------------- generation

void WorkbenchForm::onGenerate() {
  // The buttons are disabled during a job, but the slot tests again so that the rule does not
  // depend on the widgets' state.
  if (isBusy()) return;
  auto& ui = *ui_;
  plimora::DigitSelection selection = readSelection();
  const plimora::GenerationOptions ticked = readOptions();
  // Checks the request and prepares the document before a job exists. The last count is passed in
  // so that add mode can continue from it.
  plimora::GenerationStart start =
      plimora::BeginGeneration(doc_, selection, ticked, countBeforeReduction_);
  // Comes before the error test, so the boxes show the selection as it stands after the call even
  // when the request is refused.
  showSelection(selection);
  if (start.error) {
    warn(*start.error);
    return;
  }
  showOptions();
  showJudgementFields();
  showCounts();

  ui.progress->setValue(5);
  animationTimer_->start();
  // The callback runs after this function has returned, so it needs a copy of its own. It later
  // stores the result under the options of the start, whatever is ticked by then.
  const plimora::GenerationInput input = start.input;
  // The job receives one number drawn from random_ instead of the generator itself, which stays
  // with the form.
  workers_->runGeneration(start.input, random_(),
                          [this, input](const plimora::GenerationResult& result) {
                            onGenerationFinished(input, result);
                          });
  setStatus(QString::fromUtf8(plimora::msg::kStatusGenerating));
  showDisplayChoice(kShowPatterns);
}

void WorkbenchForm::onStop() { workers_->requestStop(); }

// Receives the input of the start along with the result. A stopped run skips the storing step and
// leaves the counts and countBeforeReduction_ untouched, but passes through the same closing
// steps.
void WorkbenchForm::onGenerationFinished(const plimora::GenerationInput& input,
                                         const plimora::GenerationResult& result) {
  auto& ui = *ui_;
  // The conditions of the dialog cut the new patterns only, 3-digit lists only.
  const bool cut = generationConditions_ && input.options.betType != plimora::BET_MINI;
  if (!result.stopped) {
    // The list is ready: store it and show it with its counts.
    if (cut) {
      // The result is const, so the filter works on a copy. Its count before reduction stays that
      // of the whole run: if 60 patterns are filtered to 25, the list gets 25 while the count is
      // unchanged.
      plimora::GenerationResult kept = result;
      kept.patterns = plimora::KeepMeeting(result.patterns, *generationConditions_);
      plimora::ApplyGeneration(doc_, input, kept);
    } else {
      plimora::ApplyGeneration(doc_, input, result);
    }
    // Remembered for the next BeginGeneration() call.
    countBeforeReduction_ = result.countBefore;
    showCounts();
    showDisplayChoice(kShowPatterns);
  }
  // The end, reached whether the run finished or was stopped.
  const QString generated = QString::fromUtf8(plimora::msg::kStatusGenerated);
  setStatus(cut ? QString::fromUtf8(t::kGeneratedWithConditionsFmt).arg(generated) : generated);
  showDisplayChoice(kShowPatterns);
  animationTimer_->stop();
  ui.progress->setValue(0);
  ui.animation->setFrame(0);
  markModified();
}

// Changes tick boxes and not the document, so it needs neither a busy test nor markModified().
void WorkbenchForm::onRandomDigits(int position) {
  plimora::DigitSelection selection = readSelection();
  const int wanted = ui_->randomCounts[position]->value();
  // Kept for the comparison below, since RandomDigitSelection() changes the selection in place.
  const plimora::DigitSelection before = selection;
  plimora::RandomDigitSelection(selection, position, wanted, random_);
  showSelection(selection);
  // A press that changes nothing (the count is already met) says why.
  if (selection == before) {
    setStatus(QString::fromUtf8(t::kRandomCountMetFmt)
                  .arg(QString::fromUtf8(text::kPositionNames[position]))
                  .arg(wanted));
  }
}

void WorkbenchForm::onBetType(int bet) {
  // A bet-type switch changes what is shown, not what was made: the document stays unmodified.
  if (plimora::SwitchBetType(doc_, bet)) showJudgementFields();
  applyBetTypeEnabling(bet);
  showCounts();
  showDisplayChoice(kShowPatterns);
  updateButtons();
  // Comes last, when document and widgets already agree on the new list.
  emit activeListSwitched();
}

void WorkbenchForm::onFormReset() {
  if (isBusy()) return;
  // The document is reset first; the calls below then copy its values into the widgets.
  plimora::ResetForm(doc_);
  // Otherwise add mode would go on counting from the list that was just discarded.
  countBeforeReduction_ = 0;
  showSelection(doc_.m_nSelect);
  showOptions();
  showBetType();
  showCounts();
  showJudgementFields();
  setStatus(QString::fromUtf8(plimora::msg::kStatusSelectDigits));
  showDisplayChoice(kShowPatterns);
  updateButtons();
  markModified();
}

// ---------------------------------------------------------------- extraction and deletion

void WorkbenchForm::onExtract() {
  if (isBusy()) return;
  const int wanted = ui_->wanted->value();
  // Returns either a refusal to show or the finished input for the job.
  plimora::ExtractionStart start = plimora::BeginExtraction(doc_, wanted);
  if (start.error) {
    warn(*start.error);
    return;
  }
  startExtraction(start.input, wanted);
}

void WorkbenchForm::onAxisExtract() {
  if (isBusy()) return;
  const int wanted = ui_->wanted->value();
  // Tested before the dialog opens, so nobody types digits for an extraction that would be refused
  // anyway.
  if (auto error = plimora::CheckAxisExtraction(doc_, wanted)) {
    warn(*error);
    return;
  }
  // The fields start with axisTexts_, which applyDigitPrediction() fills. The answer is not stored
  // back here, so the next opening begins from the same texts again.
  AxisDigitsDialog dialog(axisTexts_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::array<QString, 3> answer = dialog.texts();
  // The typed digits are checked here, as the dialog passes blank or repeated digits through.
  plimora::ExtractionStart start =
      plimora::BeginAxisExtraction(doc_, wanted, {S(answer[0]), S(answer[1]), S(answer[2])});
  if (start.error) {
    warn(*start.error);
    return;
  }
  startExtraction(start.input, wanted);
}

// Common second half of the plain and the axis extraction, called once the request has been
// accepted.
void WorkbenchForm::startExtraction(const plimora::ExtractionInput& input, int wanted) {
  // A fixed value that shows the start; the worker's progress signal moves the bar afterwards.
  ui_->progress->setValue(20);
  animationTimer_->start();
  workers_->runExtraction(input, random_(), [this](const plimora::PatternList3& extracted) {
    onExtractionFinished(extracted);
  });
  setStatus(QString::asprintf(plimora::msg::kStatusExtractingFmt, wanted));
}

void WorkbenchForm::onExtractionFinished(const plimora::PatternList3& extracted) {
  // The cast is needed because the length goes through a printf-style format, where an argument of
  // the wrong size is undefined behaviour.
  const int length = static_cast<int>(extracted.size());
  plimora::ApplyExtraction(doc_, extracted);
  showJudgementFields();
  showCounts();
  showDisplayChoice(kShowPatterns);
  setStatus(QString::asprintf(plimora::msg::kStatusExtractedFmt, length));
  ui_->progress->setValue(0);
  animationTimer_->stop();  // the last picture stays
  markModified();
}

// Works at once, without a worker. True means that the list was filtered; false means that a job
// was running or the document refused, and in the second case the user has already been told.
bool WorkbenchForm::applyConditions(const plimora::Conditions& conditions) {
  if (isBusy()) return false;
  if (auto error = plimora::FilterDocument(doc_, conditions)) {
    warn(*error);
    return false;
  }
  showJudgementFields();
  showCounts();
  showDisplayChoice(kShowPatterns);
  setStatus(QString::fromUtf8(t::kFilteredFmt).arg(doc_.m_patterns.size()));
  markModified();
  return true;
}

void WorkbenchForm::setGenerationConditions(std::optional<plimora::Conditions> conditions) {
  // Read when a generation finishes, not when it starts, so a change made during a run applies to
  // that run. An empty optional turns the filter off.
  generationConditions_ = std::move(conditions);
}

void WorkbenchForm::onDelete() {
  if (isBusy()) return;
  const int number = ui_->deleteNumber->value();
  if (auto error = plimora::DeleteByNumber(doc_, number)) {
    warn(*error);
    return;
  }
  showJudgementFields();
  showCounts();
  showDisplayChoice(kShowPatterns);
  setStatus(QString::asprintf(plimora::msg::kStatusDeletedFmt, number));
  // Deleting the last pattern must also switch off the judge button.
  updateButtons();
  markModified();
}

// ---------------------------------------------------------------- judgement

void WorkbenchForm::onJudge() {
  if (isBusy()) return;
  // Taken once: the judgement belongs to the draw typed when the button was pressed.
  const std::string drawNumber = S(ui_->drawNumber->text());
  const std::string winning = S(ui_->winningNumber->text());
  // Three outcomes follow: a refusal, a download of the winning number with the judgement after
  // it, or a direct judgement of the typed number.
  const plimora::JudgeDecision decision = plimora::DecideJudge(doc_, drawNumber, winning);
  if (decision.error) {
    warn(*decision.error);
    return;
  }
  if (decision.needsDownload) {
    startDownloadJudge(drawNumber);
    return;
  }
  startJudgement(winning, drawNumber);
}

void WorkbenchForm::startJudgement(const std::string& winning, const std::string& drawNumber) {
  // The callback holds copies of both texts, so the result is stored with the number and draw it
  // was made for.
  workers_->runJudgement(plimora::MakeJudgementInput(doc_, winning),
                         [this, winning, drawNumber](const plimora::JudgementResult& result) {
                           onJudgementFinished(winning, drawNumber, result);
                         });
}

void WorkbenchForm::onJudgementFinished(const std::string& winning, const std::string& drawNumber,
                                        const plimora::JudgementResult& result) {
  plimora::ApplyJudgement(doc_, winning, drawNumber, result);
  // Written from the document, since ApplyJudgement() has just been given the judged draw and the
  // field may differ from it.
  setText(ui_->drawNumber, Q(doc_.m_strDrawNumber));
  showJudgementFields();
  // Switches the view to the result, even if the patterns were shown when the button was pressed.
  showDisplayChoice(kShowResult);
  setStatus(QString::fromUtf8(plimora::msg::kStatusJudged));
  markModified();
}

// Has no busy test of its own; updateButtons() disables its button while a job runs.
void WorkbenchForm::onJudgeReset() {
  doc_.ResetJudgement();
  showJudgementFields();
  showDisplayChoice(kShowResult);
  markModified();
}

// Changes the view and not the document, so it is allowed during a job and does not mark anything
// modified.
void WorkbenchForm::onDisplayChoice() { showDisplayChoice(ui_->displayGroup->checkedId()); }

void WorkbenchForm::onPrizeEdited(int kind) {
  QLineEdit* edit = ui_->prizes[kind];
  const auto error =
      plimora::SetPrize(doc_, static_cast<plimora::PrizeKind>(kind), S(edit->text()));
  if (error) warn(*error);
  // Called after a refusal too: the rejected text is then replaced by the document's value. A text
  // equal to the stored one is not rewritten, so the cursor keeps its place. The write does not
  // raise textEdited, so this slot is not entered again.
  showJudgementFields();
  markModified();
}

void WorkbenchForm::onDrawNumberEdited() {
  doc_.m_strDrawNumber = S(ui_->drawNumber->text());
  markModified();
}

void WorkbenchForm::onWinningNumberEdited() {
  if (auto error = plimora::SetWinningNumberText(doc_, S(ui_->winningNumber->text()))) {
    warn(*error);
    // A refused text is taken back to the value the document still holds.
    setText(ui_->winningNumber, Q(doc_.m_strWinNumber));
  }
  markModified();
}

// ---------------------------------------------------------------- download

plimora::DownloadSettings WorkbenchForm::downloadSettings() const {
  plimora::DownloadSettings download;
  // Read anew for each download, so a changed server setting works from the next one on.
  download.host = settings_.resultsHost();
  return download;
}

bool WorkbenchForm::resultsHostReady() {
  // The helper returns a text when the host cannot be used and an empty optional when it can.
  if (auto problem = resultsHostProblem(settings_.resultsHost())) {
    boxes_.warning(this, *problem);
    return false;
  }
  return true;
}

void WorkbenchForm::showDownloadStarted() {
  setStatus(QString::fromUtf8(plimora::msg::db::kStatusConnecting));
  // The old winning number must not stand beside the draw being fetched. Field and document are
  // cleared together, so callers finish their checks before coming here.
  doc_.m_strWinNumber.clear();
  setText(ui_->winningNumber, QString());
}

void WorkbenchForm::downloadResult() {
  if (isBusy()) return;  // one job at a time, so never two downloads
  const std::string drawNumber = S(ui_->drawNumber->text());
  if (auto error = plimora::CheckWorkbenchDownload(drawNumber)) {
    warn(*error);
    return;
  }
  // Stands before showDownloadStarted(), so an unusable host does not cost the user the winning
  // number already entered.
  if (!resultsHostReady()) return;
  showDownloadStarted();
  workers_->runDownload(
      drawNumber, downloadSettings(), clock_(),
      [this](const plimora::ResultRequest& request) { onDownloadFinished(request); });
}

void WorkbenchForm::startDownloadJudge(const std::string& drawNumber) {
  plimora::DownloadJudgeStart start = plimora::BeginDownloadJudge(doc_, drawNumber);
  if (start.error) {
    warn(*start.error);
    return;
  }
  if (!resultsHostReady()) return;
  showDownloadStarted();
  // Copied before start.job is moved into the worker; the callback still needs its draw number.
  const plimora::DownloadJudgeJob job = start.job;
  workers_->runDownloadJudge(
      std::move(start.job), downloadSettings(), clock_(),
      [this, job](const plimora::DownloadJudgeOutcome<plimora::ResultRequest>& outcome) {
        onDownloadJudgeFinished(job, outcome);
      });
}

void WorkbenchForm::onDownloadFinished(const plimora::ResultRequest& request) {
  // A download the user stopped is no error to report; the status line below says so instead.
  if (!request.error.empty() && !request.cancelled) warn(request.error);
  // Replaced on success only. After a failure the prizes of the last successful download are
  // passed on, together with an empty winning number.
  if (request.succeeded) lastDownloadedPrizes_ = request.prizeAmounts;
  plimora::ApplyDownloadedResult(doc_, request.succeeded ? request.winningNumber : std::string(),
                                 lastDownloadedPrizes_);
  showJudgementFields();
  // The result text too: without a winning number the last judgement's text is gone.
  showDisplayChoice(ui_->displayGroup->checkedId());
  markModified();
  setStatus(QString::fromUtf8(request.succeeded   ? plimora::msg::db::kStatusDownloaded
                              : request.cancelled ? plimora::msg::db::kStatusDownloadStopped
                                                  : plimora::msg::db::kStatusDownloadFailed));
  // Sent at the end, so a listener finds document and widgets already up to date.
  if (request.succeeded) emit drawDownloaded(request);
}

void WorkbenchForm::onDownloadJudgeFinished(
    const plimora::DownloadJudgeJob& job,
    const plimora::DownloadJudgeOutcome<plimora::ResultRequest>& outcome) {
  // The download is settled first, because it writes the winning number and prizes. A judgement
  // then replaces its status text and switches to the result view. Refusal and judgement are both
  // optional, so a failed download can end here.
  onDownloadFinished(outcome.download);
  if (outcome.refusal) warn(*outcome.refusal);
  if (outcome.judgement) {
    // Uses the draw number of the job rather than the field, so the judgement stays with the draw
    // that was requested.
    onJudgementFinished(outcome.download.winningNumber, job.drawNumber, *outcome.judgement);
  }
}

// ---------------------------------------------------------------- timers, busy state

bool WorkbenchForm::isBusy() const { return workers_ != nullptr && workers_->busy(); }

void WorkbenchForm::onWorkersBusy(bool busy) {
  // Disabling the focused button would hand the focus on to the next field in the Tab order;
  // it returns to the control that had it once the job ends.
  if (busy) {
    // Must be read before updateButtons() disables the control and Qt moves the focus. A focus
    // outside this form is not recorded, so it is not pulled back later.
    QWidget* focused = QApplication::focusWidget();
    focusBeforeJob_ = focused != nullptr && isAncestorOf(focused) ? focused : nullptr;
  }
  updateButtons();
  // The control may still be disabled after the job, such as the judge button when both lists are
  // empty; it gets no focus then.
  if (!busy && focusBeforeJob_ != nullptr && focusBeforeJob_->isEnabled()) {
    focusBeforeJob_->setFocus(Qt::OtherFocusReason);
  }
  emit busyChanged(busy);
}

// Counting on without a limit is fine because setFrame() wraps: after 2 comes 3, which is shown as
// 0.
void WorkbenchForm::onAnimationTick() { ui_->animation->setFrame(ui_->animation->frame() + 1); }

// ---------------------------------------------------------------- small accessors

QString WorkbenchForm::drawNumberText() const { return ui_->drawNumber->text(); }
QString WorkbenchForm::winningNumberText() const { return ui_->winningNumber->text(); }

// ---------------------------------------------------------------- predictions applied

void WorkbenchForm::applyDigitPrediction(const std::string& drawNumber,
                                         const std::vector<int>& digits) {
  // During a job the request is dropped without a message, as in the three apply functions below,
  // because the job's result is going to be written to the same document.
  if (isBusy()) return;
  const plimora::DigitPredictionApplied applied =
      plimora::ApplyDigitPrediction(doc_, drawNumber, digits);
  // The prediction sets digits and has not generated a list, so add mode starts from zero.
  countBeforeReduction_ = 0;
  // These become the initial texts of the next axis-digit dialog.
  for (int p = 0; p < 3; ++p) axisTexts_[p] = Q(applied.axisTexts[p]);
  showAppliedPrediction(QString::fromUtf8(plimora::msg::kStatusSelectDigits));
}

void WorkbenchForm::applyPatternPrediction(const std::string& drawNumber,
                                           const plimora::PatternList3& patterns, int32_t betType) {
  if (isBusy()) return;
  // The returned count takes the place of a generation's count, so a following run in add mode
  // continues from the predicted list.
  countBeforeReduction_ = plimora::ApplyPatternPrediction(doc_, drawNumber, patterns, betType);
  showAppliedPrediction(QString::fromUtf8(plimora::msg::kStatusGenerated));
}

void WorkbenchForm::applyPredictionExtraction(const std::string& drawNumber,
                                              const plimora::PatternList3& patterns,
                                              int32_t betType) {
  if (isBusy()) return;
  // Leaves countBeforeReduction_ alone, as an extraction picks from patterns instead of generating
  // them.
  const int extracted = plimora::ApplyPredictionExtraction(doc_, drawNumber, patterns, betType);
  showAppliedPrediction(QString::asprintf(plimora::msg::kStatusExtractedFmt, extracted));
}

void WorkbenchForm::applyExtractedList(const plimora::PatternList3& kept, const QString& status) {
  if (isBusy()) return;
  plimora::ApplyExtraction(doc_, kept);
  showAppliedPrediction(status);
}

// Closing step of the four apply functions: the document is already changed, and every group of
// widgets is brought in line with it. showBetType() ticks the radio silently, so the new list is
// not switched or derived again.
void WorkbenchForm::showAppliedPrediction(const QString& status) {
  setText(ui_->drawNumber, Q(doc_.m_strDrawNumber));
  showSelection(doc_.m_nSelect);
  showOptions();
  showBetType();
  showCounts();
  showJudgementFields();
  showDisplayChoice(kShowPatterns);
  setStatus(status);
  updateButtons();
  markModified();
}

// The same seed and the same sequence of actions give the same numbers to the jobs and the random
// digit buttons.
void WorkbenchForm::setRandomSeed(uint64_t seed) { random_.seed(seed); }

// ---------------------------------------------------------------- painting, context menu

void WorkbenchForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setBrush(kPanelColour);
  // The panels are drawn before the title bars, which would otherwise be covered where the two
  // overlap.
  for (const QRect& panel : kPanelRects) painter.drawRect(panel);
  painter.setBrush(kTitleColour);
  for (const QRect& bar : kTitleBarRects) painter.drawRect(bar);
}

// The menu is a child of the form and is returned without being shown. The caller has to show it
// and arrange its deletion.
QMenu* WorkbenchForm::createContextMenu(const QPoint& globalPos) {
  QPlainTextEdit* text = ui_->text;
  auto* menu = new QMenu(this);
  QAction* copy = menu->addAction(QString::fromUtf8(t::kMenuCopy), text, &QPlainTextEdit::copy);
  copy->setObjectName(QStringLiteral("copyAction"));
  copy->setEnabled(text->textCursor().hasSelection());
  menu->addSeparator();
  QAction* selectAll =
      menu->addAction(QString::fromUtf8(t::kMenuSelectAll), text, &QPlainTextEdit::selectAll);
  selectAll->setObjectName(QStringLiteral("selectAllAction"));
  // The box is converted to screen coordinates because globalPos is given in them; "select all" is
  // offered when that point lies over the text.
  const QRect textRect(text->mapToGlobal(QPoint(0, 0)), text->size());
  selectAll->setEnabled(textRect.contains(globalPos));
  menu->addSeparator();
  QAction* filter = menu->addAction(QString::fromUtf8(t::kMenuFilterByConditions), this,
                                    &WorkbenchForm::conditionsRequested);
  filter->setObjectName(QStringLiteral("filterByConditionsAction"));
  // Filtering needs an idle form and a non-empty three-digit list as the active one.
  filter->setEnabled(!isBusy() && !doc_.IsMiniActive() && !doc_.m_patterns.empty());
  return menu;
}

void WorkbenchForm::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createContextMenu(QCursor::pos());
  // popup() returns at once, so the menu must live on after this function. Without the attribute,
  // each right click would leave another menu behind as a child of the form.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  activateWindow();
  menu->popup(event->globalPos());
}

}  // namespace plimora::gui
