#include "gui/workbench/workbench_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <random>

#include "core/database/messages.h"
#include "core/workbench/document.h"
#include "core/workbench/messages.h"
#include "core/workbench/workbench_actions.h"
#include "core/workbench/workbench_download.h"
#include "gui/app/app_settings.h"
#include "gui/app/message_box.h"
#include "gui/workbench/axis_digits_dialog.h"
#include "gui/workbench/status_animation.h"
#include "gui/workbench/workbench_texts.h"
#include "gui/workbench/workbench_ui.h"
#include "gui/workbench/workbench_workers.h"

namespace plimora::gui {
namespace {

constexpr int kProgressPeriodMs = 100;
constexpr int kAnimationPeriodMs = 1000;
constexpr int kShowPatterns = 0;
constexpr int kShowResult = 1;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

/// Sets a text only when it differs, so a rewrite of the same value changes nothing.
void SetText(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

uint64_t ClockSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^
         static_cast<uint64_t>(QDateTime::currentSecsSinceEpoch());
}

}  // namespace

WorkbenchForm::WorkbenchForm(plimora::Document& doc, MessageBoxes& boxes, AppSettings& settings,
                             QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      boxes_(boxes),
      settings_(settings),
      ui_(std::make_unique<WorkbenchUi>()),
      random_(ClockSeed()),
      clock_(&plimora::TodayLocal) {
  setObjectName(QStringLiteral("workbenchForm"));
  setFixedSize(kFormWidth, kFormHeight);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kFormBackground);
  setPalette(palette);
  setAutoFillBackground(true);

  BuildWorkbenchUi(this, *ui_);
  workers_ = new WorkbenchWorkers(this);
  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(kProgressPeriodMs);
  animationTimer_ = new QTimer(this);
  animationTimer_->setInterval(kAnimationPeriodMs);

  auto& ui = *ui_;
  connect(ui.generate, &QPushButton::clicked, this, &WorkbenchForm::OnGenerate);
  connect(ui.stop, &QPushButton::clicked, this, &WorkbenchForm::OnStop);
  connect(ui.reset, &QPushButton::clicked, this, &WorkbenchForm::OnFormReset);
  for (int position = 0; position < 3; ++position) {
    connect(ui.randomButtons[position], &QPushButton::clicked, this,
            [this, position] { OnRandomDigits(position); });
  }
  connect(ui.betGroup, &QButtonGroup::idClicked, this, &WorkbenchForm::OnBetType);
  connect(ui.displayGroup, &QButtonGroup::idClicked, this, &WorkbenchForm::OnDisplayChoice);
  connect(ui.extract, &QPushButton::clicked, this, &WorkbenchForm::OnExtract);
  connect(ui.axisExtract, &QPushButton::clicked, this, &WorkbenchForm::OnAxisExtract);
  connect(ui.deleteButton, &QPushButton::clicked, this, &WorkbenchForm::OnDelete);
  connect(ui.judge, &QPushButton::clicked, this, &WorkbenchForm::OnJudge);
  connect(ui.judgeReset, &QPushButton::clicked, this, &WorkbenchForm::OnJudgeReset);
  // textEdited fires for the user's edits only: values the form writes back never re-enter the
  // handlers.
  for (int kind = 0; kind < plimora::kPrizeKinds; ++kind) {
    connect(ui.prizes[kind], &QLineEdit::textEdited, this, [this, kind] { OnPrizeEdited(kind); });
  }
  connect(ui.drawNumber, &QLineEdit::textEdited, this, &WorkbenchForm::OnDrawNumberEdited);
  connect(ui.winningNumber, &QLineEdit::textEdited, this, &WorkbenchForm::OnWinningNumberEdited);
  connect(progressTimer_, &QTimer::timeout, this, &WorkbenchForm::OnProgressTick);
  connect(animationTimer_, &QTimer::timeout, this, &WorkbenchForm::OnAnimationTick);
  connect(workers_, &WorkbenchWorkers::busyChanged, this, &WorkbenchForm::OnWorkersBusy);

  InitialUpdate();
}

WorkbenchForm::~WorkbenchForm() {
  // Before the widgets go: waits for running jobs and drops their results.
  delete workers_;
  workers_ = nullptr;
}

// ---------------------------------------------------------------- document ⇄ widgets

void WorkbenchForm::InitialUpdate() {
  auto& ui = *ui_;
  ui.animation->setFrame(0);
  ui.progress->setValue(0);
  SetStatus(QString::fromUtf8(plimora::msg::kStatusSelectDigits));
  ShowSelection(doc_.m_nSelect);
  ShowJudgementFields();
  SetText(ui.drawNumber, Q(doc_.m_strDrawNumber));
  // Add mode continues from the count this document shows, not from an earlier document's.
  countBeforeReduction_ = doc_.m_nCountBefore;
  ShowBetType();
  // The active list is shown as loaded; switching to mini is not replayed, so a loaded mini
  // list is not derived again.
  doc_.RefreshPatternText();
  ShowOptions();
  ShowCounts();
  ShowDisplayChoice(kShowPatterns);
  UpdateButtons();
}

void WorkbenchForm::ShowSelection(const plimora::DigitSelection& selection) {
  for (int i = 0; i < plimora::kSelectionSize; ++i) ui_->digits[i]->setChecked(selection[i] != 0);
}

plimora::DigitSelection WorkbenchForm::ReadSelection() const {
  plimora::DigitSelection selection{};
  for (int i = 0; i < plimora::kSelectionSize; ++i) {
    selection[i] = ui_->digits[i]->isChecked() ? 1 : 0;
  }
  return selection;
}

plimora::GenerationOptions WorkbenchForm::ReadOptions() const {
  const auto& ui = *ui_;
  plimora::GenerationOptions options;
  options.betType = std::max(0, ui.betGroup->checkedId());
  options.kReduceBox = ui.kReduceBox->isChecked();
  options.kReduceSet = ui.kReduceSet->isChecked();
  options.excludeAll = ui.excludeAll->isChecked();
  options.excludeDouble = ui.excludeDouble->isChecked();
  options.excludeSingle = ui.excludeSingle->isChecked();
  options.addMode = ui.addMode->isChecked();
  return options;
}

void WorkbenchForm::ShowOptions() {
  auto& ui = *ui_;
  ui.kReduceBox->setChecked(doc_.m_bKReduceBox != 0);
  ui.kReduceSet->setChecked(doc_.m_bKReduceSet != 0);
  ui.excludeAll->setChecked(doc_.m_bExcludeAll != 0);
  ui.excludeDouble->setChecked(doc_.m_bExcludeDouble != 0);
  ui.excludeSingle->setChecked(doc_.m_bExcludeSingle != 0);
}

void WorkbenchForm::ShowBetType() {
  const int bet = std::clamp<int>(doc_.m_nBetType, plimora::BET_STRAIGHT, plimora::BET_MINI);
  ui_->betRadios[bet]->setChecked(true);
  ApplyBetTypeEnabling(bet);
}

void WorkbenchForm::ApplyBetTypeEnabling(int bet) {
  auto& ui = *ui_;
  ui.kReduceBox->setEnabled(bet == plimora::BET_BOX);
  ui.kReduceSet->setEnabled(bet == plimora::BET_SET);
  ui.excludeAll->setEnabled(bet == plimora::BET_STRAIGHT);
  const bool hundreds = bet != plimora::BET_MINI;
  for (int digit = 0; digit < 10; ++digit) ui.digits[digit]->setEnabled(hundreds);
  ui.randomButtons[0]->setEnabled(hundreds);
}

void WorkbenchForm::ShowCounts() {
  SetText(ui_->countBefore, QString::number(doc_.m_nCountBefore));
  SetText(ui_->countAfter, QString::number(doc_.m_nCountAfter));
}

void WorkbenchForm::ShowJudgementFields() {
  auto& ui = *ui_;
  for (int kind = 0; kind < plimora::kPrizeKinds; ++kind) {
    SetText(ui.prizes[kind], Q(doc_.m_strPrize[kind]));
    SetText(ui.hits[kind], QString::number(doc_.m_nHit[kind]));
    SetText(ui.amounts[kind], Q(doc_.m_strAmount[kind]));
  }
  SetText(ui.total, Q(doc_.m_strTotal));
  SetText(ui.winningNumber, Q(doc_.m_strWinNumber));
}

void WorkbenchForm::ShowDisplayChoice(int choice) {
  auto& ui = *ui_;
  (choice == kShowResult ? ui.showResult : ui.showPatterns)->setChecked(true);
  const std::string& text = choice == kShowResult ? doc_.m_strResultText : doc_.m_strPatternText;
  // The document keeps Windows line ends; the text box wants plain lines.
  QString shown = Q(text);
  shown.remove(QLatin1Char('\r'));
  if (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
  if (ui.text->toPlainText() != shown) ui.text->setPlainText(shown);
}

void WorkbenchForm::SetStatus(const QString& text) { SetText(ui_->status, text); }

void WorkbenchForm::UpdateButtons() {
  auto& ui = *ui_;
  const bool idle = !IsBusy();
  for (QPushButton* button : {ui.generate, ui.reset, ui.extract, ui.axisExtract, ui.deleteButton}) {
    button->setEnabled(idle);
  }
  ui.judge->setEnabled(idle && (!doc_.m_patterns.empty() || !doc_.m_miniPatterns.empty()));
  // A running job applies its result to the list of the bet it started under; switching the
  // bet meanwhile would put that result on the other list.
  for (QRadioButton* radio : ui.betRadios) radio->setEnabled(idle);
}

void WorkbenchForm::Warn(const std::string& message) { boxes_.Warning(this, Q(message)); }

void WorkbenchForm::MarkModified() { emit documentModified(); }

// ---------------------------------------------------------------- generation

void WorkbenchForm::OnGenerate() {
  if (IsBusy()) return;
  auto& ui = *ui_;
  plimora::DigitSelection selection = ReadSelection();
  const plimora::GenerationOptions ticked = ReadOptions();
  plimora::GenerationStart start =
      plimora::BeginGeneration(doc_, selection, ticked, countBeforeReduction_);
  ShowSelection(selection);
  if (start.error) {
    Warn(*start.error);
    return;
  }
  ShowOptions();
  ShowJudgementFields();
  ShowCounts();

  workers_->setProgress(5);
  ui.progress->setValue(5);
  progressTimer_->start();
  animationTimer_->start();
  const plimora::GenerationInput input = start.input;
  workers_->RunGeneration(start.input, random_(),
                          [this, input](const plimora::GenerationResult& result) {
                            OnGenerationFinished(input, result);
                          });
  SetStatus(QString::fromUtf8(plimora::msg::kStatusGenerating));
  ShowDisplayChoice(kShowPatterns);
}

void WorkbenchForm::OnStop() { workers_->requestStop(); }

void WorkbenchForm::OnGenerationFinished(const plimora::GenerationInput& input,
                                         const plimora::GenerationResult& result) {
  auto& ui = *ui_;
  if (!result.stopped) {
    // The list is ready: store it and show it with its counts.
    plimora::ApplyGeneration(doc_, input, result);
    countBeforeReduction_ = result.countBefore;
    ShowCounts();
    ShowDisplayChoice(kShowPatterns);
  }
  // The end, reached whether the run finished or was stopped.
  SetStatus(QString::fromUtf8(plimora::msg::kStatusGenerated));
  ShowDisplayChoice(kShowPatterns);
  progressTimer_->stop();
  animationTimer_->stop();
  ui.progress->setValue(0);
  ui.animation->setFrame(0);
  MarkModified();
}

void WorkbenchForm::OnRandomDigits(int position) {
  plimora::DigitSelection selection = ReadSelection();
  plimora::RandomDigitSelection(selection, position, ui_->randomCounts[position]->value(), random_);
  ShowSelection(selection);
}

void WorkbenchForm::OnBetType(int bet) {
  const bool judgementReset = plimora::SwitchBetType(doc_, bet);
  ApplyBetTypeEnabling(bet);
  ShowCounts();
  ShowDisplayChoice(kShowPatterns);
  UpdateButtons();
  if (judgementReset) {
    ShowJudgementFields();
    MarkModified();
  }
  emit activeListSwitched();
}

void WorkbenchForm::OnFormReset() {
  if (IsBusy()) return;
  plimora::ResetForm(doc_);
  countBeforeReduction_ = 0;
  ShowSelection(doc_.m_nSelect);
  ShowOptions();
  ShowBetType();
  ShowCounts();
  ShowJudgementFields();
  SetStatus(QString::fromUtf8(plimora::msg::kStatusSelectDigits));
  ShowDisplayChoice(kShowPatterns);
  UpdateButtons();
  MarkModified();
}

// ---------------------------------------------------------------- extraction and deletion

void WorkbenchForm::OnExtract() {
  if (IsBusy()) return;
  const int wanted = ui_->wanted->value();
  plimora::ExtractionStart start = plimora::BeginExtraction(doc_, wanted);
  if (start.error) {
    Warn(*start.error);
    return;
  }
  StartExtraction(start.input, wanted);
}

void WorkbenchForm::OnAxisExtract() {
  if (IsBusy()) return;
  const int wanted = ui_->wanted->value();
  if (auto error = plimora::CheckAxisExtraction(doc_, wanted)) {
    Warn(*error);
    return;
  }
  AxisDigitsDialog dialog(axisTexts_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::array<QString, 3> answer = dialog.texts();
  plimora::ExtractionStart start =
      plimora::BeginAxisExtraction(doc_, wanted, {S(answer[0]), S(answer[1]), S(answer[2])});
  if (start.error) {
    Warn(*start.error);
    return;
  }
  StartExtraction(start.input, wanted);
}

void WorkbenchForm::StartExtraction(const plimora::ExtractionInput& input, int wanted) {
  workers_->setProgress(20);
  ui_->progress->setValue(20);
  progressTimer_->start();
  animationTimer_->start();
  workers_->RunExtraction(input, random_(), [this](const plimora::PatternList3& extracted) {
    OnExtractionFinished(extracted);
  });
  SetStatus(QString::asprintf(plimora::msg::kStatusExtractingFmt, wanted));
}

void WorkbenchForm::OnExtractionFinished(const plimora::PatternList3& extracted) {
  const int length = static_cast<int>(extracted.size());
  plimora::ApplyExtraction(doc_, extracted);
  ShowJudgementFields();
  ShowCounts();
  ShowDisplayChoice(kShowPatterns);
  SetStatus(QString::asprintf(plimora::msg::kStatusExtractedFmt, length));
  ui_->progress->setValue(0);
  progressTimer_->stop();
  animationTimer_->stop();  // the last picture stays
  MarkModified();
}

void WorkbenchForm::OnDelete() {
  if (IsBusy()) return;
  const int number = ui_->deleteNumber->value();
  if (auto error = plimora::DeleteByNumber(doc_, number)) {
    Warn(*error);
    return;
  }
  ShowJudgementFields();
  ShowCounts();
  ShowDisplayChoice(kShowPatterns);
  SetStatus(QString::asprintf(plimora::msg::kStatusDeletedFmt, number));
  UpdateButtons();
  MarkModified();
}

// ---------------------------------------------------------------- judgement

void WorkbenchForm::OnJudge() {
  if (IsBusy()) return;
  const std::string drawNumber = S(ui_->drawNumber->text());
  const std::string winning = S(ui_->winningNumber->text());
  const plimora::JudgeDecision decision = plimora::DecideJudge(doc_, drawNumber, winning);
  if (decision.error) {
    Warn(*decision.error);
    return;
  }
  if (decision.needsDownload) {
    judgeAfterDownload_ = true;
    DownloadResult();
    return;
  }
  StartJudgement(winning);
}

void WorkbenchForm::StartJudgement(const std::string& winning) {
  const std::string drawNumber = S(ui_->drawNumber->text());
  workers_->RunJudgement(plimora::MakeJudgementInput(doc_, winning),
                         [this, winning, drawNumber](const plimora::JudgementResult& result) {
                           OnJudgementFinished(winning, drawNumber, result);
                         });
}

void WorkbenchForm::OnJudgementFinished(const std::string& winning, const std::string& drawNumber,
                                        const plimora::JudgementResult& result) {
  plimora::ApplyJudgement(doc_, winning, drawNumber, result);
  ShowJudgementFields();
  ShowDisplayChoice(kShowResult);
  SetStatus(QString::fromUtf8(plimora::msg::kStatusJudged));
  MarkModified();
}

void WorkbenchForm::OnJudgeReset() {
  doc_.ResetJudgement();
  ShowJudgementFields();
  ShowDisplayChoice(kShowResult);
  MarkModified();
}

void WorkbenchForm::OnDisplayChoice() { ShowDisplayChoice(ui_->displayGroup->checkedId()); }

void WorkbenchForm::OnPrizeEdited(int kind) {
  QLineEdit* edit = ui_->prizes[kind];
  const auto error =
      plimora::SetPrize(doc_, static_cast<plimora::PrizeKind>(kind), S(edit->text()));
  if (error) Warn(*error);
  ShowJudgementFields();
  MarkModified();
}

void WorkbenchForm::OnDrawNumberEdited() {
  doc_.m_strDrawNumber = S(ui_->drawNumber->text());
  MarkModified();
}

void WorkbenchForm::OnWinningNumberEdited() {
  if (auto error = plimora::SetWinningNumberText(doc_, S(ui_->winningNumber->text()))) {
    Warn(*error);
    SetText(ui_->winningNumber, Q(doc_.m_strWinNumber));
  }
  MarkModified();
}

// ---------------------------------------------------------------- download

void WorkbenchForm::DownloadResult() {
  if (IsBusy()) return;  // one job at a time, so never two downloads
  const std::string drawNumber = S(ui_->drawNumber->text());
  if (auto error = plimora::CheckWorkbenchDownload(drawNumber)) {
    judgeAfterDownload_ = false;
    Warn(*error);
    return;
  }
  SetStatus(QString::fromUtf8(plimora::msg::db::kStatusConnecting));
  doc_.m_strWinNumber.clear();
  SetText(ui_->winningNumber, QString());
  plimora::DownloadSettings download;
  download.host = settings_.resultsHost();
  workers_->RunDownload(
      drawNumber, download, clock_(),
      [this](const plimora::ResultRequest& request) { OnDownloadFinished(request); });
}

void WorkbenchForm::OnDownloadFinished(const plimora::ResultRequest& request) {
  if (!request.error.empty() && !request.cancelled) Warn(request.error);
  if (request.succeeded) lastDownloadedPrizes_ = request.prizeAmounts;
  plimora::ApplyDownloadedResult(doc_, request.succeeded ? request.winningNumber : std::string(),
                                 lastDownloadedPrizes_);
  ShowJudgementFields();
  MarkModified();
  const bool judge = judgeAfterDownload_;
  judgeAfterDownload_ = false;
  if (!request.succeeded) {
    SetStatus(QString::fromUtf8(plimora::msg::db::kStatusDownloadFailed));
    return;
  }
  SetStatus(QString::fromUtf8(plimora::msg::db::kStatusDownloaded));
  if (!judge) return;
  if (auto error = plimora::CheckJudge(doc_, request.winningNumber)) {
    Warn(*error);
    return;
  }
  StartJudgement(request.winningNumber);
}

// ---------------------------------------------------------------- timers, busy state

bool WorkbenchForm::IsBusy() const { return workers_ != nullptr && workers_->busy(); }

void WorkbenchForm::OnWorkersBusy(bool busy) {
  UpdateButtons();
  emit busyChanged(busy);
}

void WorkbenchForm::OnProgressTick() { ui_->progress->setValue(workers_->progress()); }

void WorkbenchForm::OnAnimationTick() { ui_->animation->setFrame(ui_->animation->frame() + 1); }

// ---------------------------------------------------------------- small accessors

QString WorkbenchForm::drawNumberText() const { return ui_->drawNumber->text(); }
QString WorkbenchForm::winningNumberText() const { return ui_->winningNumber->text(); }

void WorkbenchForm::clearAnalysisFlags() {
  analysisAvailable_ = false;
  hasLastPrediction_ = false;
}

void WorkbenchForm::setLastPrediction(std::vector<int> indexes) {
  lastPrediction_ = std::move(indexes);
  hasLastPrediction_ = true;
}

void WorkbenchForm::setRandomSeed(uint64_t seed) { random_.seed(seed); }

void WorkbenchForm::setWorkerGate(std::function<void()> gate) {
  workers_->setGate(std::move(gate));
}

// ---------------------------------------------------------------- painting, context menu

void WorkbenchForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setBrush(kPanelColour);
  for (const QRect& panel : kPanelRects) painter.drawRect(panel);
  painter.setBrush(kTitleColour);
  for (const QRect& bar : kTitleBarRects) painter.drawRect(bar);
}

QMenu* WorkbenchForm::createContextMenu(const QPoint& globalPos) {
  QPlainTextEdit* text = ui_->text;
  auto* menu = new QMenu(this);
  QAction* copy = menu->addAction(QString::fromUtf8(text::kMenuCopy), text, &QPlainTextEdit::copy);
  copy->setObjectName(QStringLiteral("copyAction"));
  copy->setEnabled(text->textCursor().hasSelection());
  menu->addSeparator();
  QAction* selectAll =
      menu->addAction(QString::fromUtf8(text::kMenuSelectAll), text, &QPlainTextEdit::selectAll);
  selectAll->setObjectName(QStringLiteral("selectAllAction"));
  const QRect textRect(text->mapToGlobal(QPoint(0, 0)), text->size());
  selectAll->setEnabled(textRect.contains(globalPos));
  return menu;
}

void WorkbenchForm::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createContextMenu(QCursor::pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  activateWindow();
  menu->popup(event->globalPos());
}

}  // namespace plimora::gui
