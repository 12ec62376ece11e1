#pragma once
// The workbench form: the main window's central widget. It moves values between its widgets and
// the document and starts the workers; every decision and algorithm lives in the core
// (workbench_actions.h and the generation / extraction / judgement / download functions).

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/worker.h"
#include "core/database/result_download.h"
#include "core/workbench/conditions.h"
#include "core/workbench/extraction.h"
#include "core/workbench/generation.h"
#include "core/workbench/judgement.h"
#include "core/workbench/lottery.h"
#include "core/workbench/workbench_actions.h"

class QMenu;
class QTimer;

namespace plimora {
class Document;
}

namespace plimora::gui {

class AppSettings;
class MessageBoxes;
class WorkbenchWorkers;
struct WorkbenchUi;

class WorkbenchForm : public QWidget {
  Q_OBJECT

 public:
  /// The form works on `doc`; every box goes through `boxes`; the results host comes from
  /// `settings`.
  WorkbenchForm(plimora::Document& doc, MessageBoxes& boxes, AppSettings& settings,
                QWidget* parent = nullptr);
  /// Tells a running worker to stop and lets it go unawaited: no result reaches a dead form.
  ~WorkbenchForm() override;

  /// Reloads every control from the document (after new and open).
  void initialUpdate();
  /// A worker (generation, extraction, judgement or download) runs.
  bool isBusy() const;

  QString drawNumberText() const;
  QString winningNumberText() const;

  /// Texts that pre-fill the axis dialog (hundreds, tens, ones); the prediction may set them.
  const std::array<QString, 3>& axisTexts() const { return axisTexts_; }
  void setAxisTexts(const std::array<QString, 3>& texts) { axisTexts_ = texts; }

  // ---- "予想を適用して終了" / "適用して終了" of the prediction windows ----
  /// The form reset, the draw number, the proposed digits ticked and the favourites as axis
  /// texts.
  void applyDigitPrediction(const std::string& drawNumber, const std::vector<int>& digits);
  /// The form reset, then the proposal as the list of `betType`, as if generated.
  void applyPatternPrediction(const std::string& drawNumber, const plimora::PatternList3& patterns,
                              int32_t betType);
  /// The extracted list as the 3-digit list, the judgement reset, "%d口抽出完了".
  /// An extraction made in a dialog (人気の番号を除く): the list replaced as an extraction
  /// replaces it, `status` shown.
  void applyExtractedList(const plimora::PatternList3& kept, const QString& status);
  void applyPredictionExtraction(const std::string& drawNumber,
                                 const plimora::PatternList3& patterns, int32_t betType);

  // ---- "条件で絞り込み…" ----
  /// Cuts the 3-digit list by the conditions as an extraction does; a refusal is shown and
  /// changes nothing. Returns whether the list was cut.
  bool applyConditions(const plimora::Conditions& conditions);
  /// Conditions that also cut every list generated from now on (none: generation as drawn);
  /// the status after a generation says so.
  void setGenerationConditions(std::optional<plimora::Conditions> conditions);
  const std::optional<plimora::Conditions>& generationConditions() const {
    return generationConditions_;
  }

  /// Menu "抽選結果のダウンロード": fetch the draw typed in the draw-number edit.
  void downloadResult();

  /// The status line's whole text (the box may show it shortened in the middle).
  QString statusText() const;

  // ---- test hooks ----
  /// Reseeds the form's random engine (the form seeds it from the clock).
  void setRandomSeed(uint64_t seed);
  /// The date the download walks back from (today by default).
  void setClock(std::function<plimora::LocalDate()> clock) { clock_ = std::move(clock); }
  /// The text box's context menu ("コピー", "すべて選択", "条件で絞り込み...") as it would open at
  /// `globalPos`; the caller owns it.
  QMenu* createContextMenu(const QPoint& globalPos);

 signals:
  /// The document changed through the form.
  void documentModified();
  /// A worker started (true) or the last one ended (false).
  void busyChanged(bool busy);
  /// A bet radio switched the list shown, which does not mark the document modified.
  void activeListSwitched();
  /// "条件で絞り込み..." of the context menu: the window opens the dialog.
  void conditionsRequested();
  /// A download found its draw: the window keeps it in the database with its prizes.
  void drawDownloaded(const plimora::ResultRequest& request);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Button and edit handlers.
  void onGenerate();
  void onStop();
  void onRandomDigits(int position);
  void onFormReset();
  void onBetType(int bet);
  void onExtract();
  void onAxisExtract();
  void onDelete();
  void onJudge();
  void onJudgeReset();
  void onDisplayChoice();
  void onPrizeEdited(int kind);
  void onDrawNumberEdited();
  void onWinningNumberEdited();

  // Worker completions (on the GUI thread).
  void onGenerationFinished(const plimora::GenerationInput& input,
                            const plimora::GenerationResult& result);
  void onExtractionFinished(const plimora::PatternList3& extracted);
  void onJudgementFinished(const std::string& winning, const std::string& drawNumber,
                           const plimora::JudgementResult& result);
  void onDownloadFinished(const plimora::ResultRequest& request);
  void onDownloadJudgeFinished(
      const plimora::DownloadJudgeJob& job,
      const plimora::DownloadJudgeOutcome<plimora::ResultRequest>& outcome);

  void startJudgement(const std::string& winning, const std::string& drawNumber);
  void startDownloadJudge(const std::string& drawNumber);
  /// The download's start on the form: the status and an empty winning number.
  void showDownloadStarted();
  /// False, after the one message that says where to set it, when no usable host is set.
  bool resultsHostReady();
  plimora::DownloadSettings downloadSettings() const;
  void startExtraction(const plimora::ExtractionInput& input, int wanted);
  void onAnimationTick();
  void onWorkersBusy(bool busy);

  // Mirrors of the document in the widgets.
  void showSelection(const plimora::DigitSelection& selection);
  plimora::DigitSelection readSelection() const;
  plimora::GenerationOptions readOptions() const;
  void showOptions();
  void showBetType();
  void applyBetTypeEnabling(int bet);
  void showCounts();
  void showJudgementFields();
  void showDisplayChoice(int choice);
  void setStatus(const QString& text);
  void updateButtons();
  void warn(const std::string& message);
  void markModified();
  /// Every workbench control from the document after a prediction was applied.
  void showAppliedPrediction(const QString& status);

  plimora::Document& doc_;
  std::optional<plimora::Conditions> generationConditions_;
  MessageBoxes& boxes_;
  AppSettings& settings_;
  std::unique_ptr<WorkbenchUi> ui_;
  WorkbenchWorkers* workers_ = nullptr;
  QTimer* animationTimer_ = nullptr;

  plimora::RandomEngine random_;
  std::function<plimora::LocalDate()> clock_;

  /// Count before reduction of the last generation since start; add mode builds on it.
  int32_t countBeforeReduction_ = 0;
  std::array<QString, 3> axisTexts_;
  QPointer<QWidget> focusBeforeJob_;  // the control to give the focus back when a job ends
  /// Prizes of the last successful download since start (a failed one shows them again).
  std::array<std::string, plimora::kPrizeKinds> lastDownloadedPrizes_;
};

}  // namespace plimora::gui
