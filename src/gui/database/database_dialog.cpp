#include "gui/database/database_dialog.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <algorithm>
#include <exception>

#include "core/common/draw_value.h"
#include "core/common/file_io.h"
#include "core/common/message_format.h"
#include "core/common/messages.h"
#include "core/database/auto_update.h"
#include "core/database/messages.h"
#include "core/store/import_extras.h"
#include "core/store/store.h"
#include "core/store/messages.h"
#include "gui/common/dialog_units.h"
#include "gui/common/download_settings_dialog.h"
#include "gui/common/job_runner.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"
#include "gui/common/panel_colour.h"
#include "gui/database/database_texts.h"
#include "gui/database/draw_csv_actions.h"
#include "gui/database/prize_entry_dialog.h"

namespace plimora::gui {

namespace t = text::database;

namespace m = plimora::msg::db;

/// The rows the list shows. It holds its own copy of the texts: during an automatic update the
/// database grows while the list keeps the rows it had when the update began.
class DrawListModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void setRows(const std::vector<std::string>& draws, const std::vector<std::string>& winnings) {
    beginResetModel();
    draws_ = draws;
    winnings_ = winnings;
    endResetModel();
  }
  const std::vector<std::string>& draws() const { return draws_; }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(draws_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 2;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const auto& column = index.column() == 0 ? draws_ : winnings_;
    return QString::fromStdString(column.at(static_cast<size_t>(index.row())));
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    return QString::fromUtf8(section == 0 ? text::kDrawNumber : text::kWinningNumber);
  }

 private:
  std::vector<std::string> draws_;
  std::vector<std::string> winnings_;
};

namespace {

QString qText(const char* utf8) { return QString::fromUtf8(utf8); }

// A label at its place; never narrower than its text so nothing is clipped.
QLabel* placeLabel(QWidget* parent, const char* text, QRect rect, Qt::Alignment align) {
  auto* label = new QLabel(qText(text), parent);
  label->setAlignment(align | Qt::AlignVCenter);
  const int needed = label->sizeHint().width();
  if (rect.width() < needed) {
    // Right-aligned labels grow to the left, towards the free space.
    if (align & Qt::AlignRight)
      rect.setLeft(rect.right() - needed + 1);
    else
      rect.setWidth(needed);
  }
  rect.setHeight(std::max(rect.height(), label->sizeHint().height()));
  label->setGeometry(rect);
  return label;
}

QPushButton* placeButton(QWidget* parent, const char* text, const char* name, QRect rect) {
  auto* button = new QPushButton(qText(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  // The style's minimum button width would make the row of buttons overlap; only the text
  // itself must fit.
  const int textWidth = button->fontMetrics().horizontalAdvance(button->text()) + 12;
  rect.setWidth(std::max(rect.width(), textWidth));
  rect.setHeight(std::max(rect.height(), button->fontMetrics().height() + 8));
  button->setGeometry(rect);
  return button;
}

QLineEdit* placeDigitsEdit(QWidget* parent, const char* name, QRect rect) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  rect.setHeight(std::max(rect.height(), edit->sizeHint().height()));
  edit->setGeometry(rect);
  return edit;
}

}  // namespace

DatabaseDialog::DatabaseDialog(MessageBoxes& boxes, const QString& databaseDir,
                               const QString& drawNumber, const QString& winningNumber,
                               const std::string& resultsHost, QWidget* parent)
    : QDialog(parent),
      boxes_(boxes),
      databaseDir_(databaseDir),
      resultsHost_(resultsHost),
      today_(&TodayLocal),
      runDialog_([](QDialog& dialog) { return dialog.exec(); }) {
  databasePath_ = DatabasePath(nativePath(databaseDir));
  buildWidgets();

  loadFromFile();
  fillDrawList();
  drawNumberEdit_->setText(drawNumber);
  winningNumberEdit_->setText(winningNumber);
  if (drawNumber.isEmpty()) {
    drawNumberEdit_->setText(QString::fromStdString(database_.NextDrawNumber()));
  }
}

std::vector<std::string> DatabaseDialog::replayPending(DrawDatabase& db) const {
  // Nothing in the program removes draws: a file found without any was deleted or emptied from
  // outside, and the draws this dialog read from it are written back.
  if (db.empty()) db = saved_;
  std::vector<std::string> refusals;
  for (const DatabaseChange& change : pending_) {
    if (auto refusal = change(db)) refusals.push_back(*refusal);
  }
  return refusals;
}

DatabaseDialog::~DatabaseDialog() {
  // Normally done() has already stopped the download; this covers a dialog deleted while open.
  abandonDownload();
  csv_->abandon();
  queueChainDraws();
  if (!pending_.empty() && loadError_.empty()) {
    try {
      CommitDatabaseChange(databasePath_, [this](DrawDatabase& db) {
        replayPending(db);
        return std::nullopt;
      });
    } catch (const std::exception&) {
      // No window is left to report to.
    }
  }
}

void DatabaseDialog::setClock(std::function<plimora::LocalDate()> today) {
  today_ = today ? std::move(today) : std::function<LocalDate()>(&TodayLocal);
}

bool DatabaseDialog::downloadRunning() const { return download_->running(); }

void DatabaseDialog::setFileDialogs(FileDialogs& dialogs) { csv_->setFileDialogs(&dialogs); }

bool DatabaseDialog::csvImportRunning() const { return csv_->running(); }

void DatabaseDialog::setDialogRunner(std::function<int(QDialog&)> run) {
  runDialog_ = run ? std::move(run) : [](QDialog& dialog) { return dialog.exec(); };
}

void DatabaseDialog::onPrizes() {
  const int selected = firstSelectedRow();
  if (selected < 0 || static_cast<size_t>(selected) >= database_.size()) {
    boxes_.warning(this, qText(t::kSelectDataForPrizes));
    return;
  }
  const std::string draw = database_.drawNumbers[static_cast<size_t>(selected)];
  const std::string winning = database_.winningNumbers[static_cast<size_t>(selected)];
  const int value = DrawValue(draw);
  const std::string store = StorePath(nativePath(databaseDir_));
  // What the store holds fills the fields; a missing store is not created by looking.
  TypedResults held;
  if (QFile::exists(QString::fromStdString(store))) {
    try {
      const Store existing(store, StoreAccess::ReadOnly);
      for (const StoredPayout& p : existing.Payouts()) {
        if (p.draw == value && p.winningNumber == winning) held.prizes = p.prizes;
      }
      held.date = existing.DrawDate(value).value_or("");
    } catch (const StoreError& e) {
      boxes_.warning(this, QString::fromUtf8(e.what()));
      return;
    }
  }
  PrizeEntryDialog dialog(boxes_, QString::fromStdString(draw), QString::fromStdString(winning),
                          held, this);
  if (runDialog_(dialog) != QDialog::Accepted) return;
  const TypedResults& typed = dialog.results();
  if (const auto error = KeepTypedResults(store, value, winning, typed.prizes, typed.date)) {
    boxes_.warning(this, QString::fromStdString(*error));
    return;
  }
  if (!typed.prizes && typed.date.empty()) return;
  storeChanged_ = true;
  boxes_.information(this, qText(t::kPrizesStoredFmt).arg(QString::fromStdString(draw)));
}

void DatabaseDialog::buildWidgets() {
  setWindowTitle(qText(t::kCaption));
  setObjectName(QStringLiteral("databaseDialog"));

  setPanelBackground(this);

  // The list of draws.
  model_ = new DrawListModel(this);
  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("drawList"));
  list_->setAccessibleName(QString::fromUtf8(t::kDrawListName));
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(true);
  list_->setSortingEnabled(false);
  list_->setWordWrap(false);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
  list_->horizontalHeader()->setSectionsClickable(false);
  list_->horizontalHeader()->setHighlightSections(false);
  list_->setColumnWidth(0, 55);
  list_->setColumnWidth(1, 70);
  list_->setGeometry(dlu(42, 24, 90, 138));
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &DatabaseDialog::onSelectionChanged);

  placeLabel(this, text::kWinningNumberLabel, dlu(42, 12, 32, 8), Qt::AlignLeft);

  // Draw number: "第" [edit] "回".
  drawNumberEdit_ = placeDigitsEdit(this, "drawNumberEdit", dlu(36, 174, 30, 14));
  drawNumberEdit_->setAccessibleName(QString::fromUtf8(text::kDrawNumberName));
  const int labelY = drawNumberEdit_->y();
  const int labelH = drawNumberEdit_->height();
  placeLabel(this, text::kDrawPrefix,
             QRect(qRound(24 * kPixelsPerUnitX), labelY, qRound(10 * kPixelsPerUnitX), labelH),
             Qt::AlignLeft);
  placeLabel(this, text::kDrawSuffix,
             QRect(qRound(72 * kPixelsPerUnitX), labelY, qRound(10 * kPixelsPerUnitX), labelH),
             Qt::AlignLeft);

  // Winning number: "当選数字：" [edit], the label ending where the edit begins.
  winningNumberEdit_ = placeDigitsEdit(this, "winningNumberEdit", dlu(129, 174, 24, 14));
  winningNumberEdit_->setAccessibleName(QString::fromUtf8(text::kWinningNumberName));
  const int labelLeft = qRound(93 * kPixelsPerUnitX);
  placeLabel(this, text::kWinningNumberLabel,
             QRect(labelLeft, labelY, winningNumberEdit_->x() - 2 - labelLeft, labelH),
             Qt::AlignRight);

  addButton_ = placeButton(this, t::kButtonAdd, "addButton", dlu(12, 198, 30, 14));
  changeButton_ = placeButton(this, t::kButtonChange, "changeButton", dlu(48, 198, 30, 14));
  downloadButton_ = placeButton(this, t::kButtonDownload, "downloadButton", dlu(84, 198, 30, 14));
  // Beside the list's foot, in the free room right of it.
  deleteButton_ = placeButton(this, t::kButtonDelete, "deleteButton", dlu(136, 148, 30, 14));
  // In the free room above 削除, right of the list: the selected draw's prizes and date.
  prizesButton_ = placeButton(this, t::kButtonPrizes, "prizesButton", dlu(136, 130, 30, 14));
  autoUpdateButton_ =
      placeButton(this, t::kButtonAutoUpdate, "autoUpdateButton", dlu(120, 198, 50, 14));
  closeButton_ = placeButton(this, text::kQuit, "closeButton", dlu(120, 216, 50, 14));
  closeButton_->setAutoDefault(true);
  closeButton_->setDefault(true);
  // The CSV commands take the free place left of 終了.
  csvImportButton_ = placeButton(this, t::kImportButton, "csvImportButton", dlu(12, 216, 48, 14));
  csvExportButton_ = placeButton(this, t::kExportButton, "csvExportButton", dlu(66, 216, 48, 14));
  csv_ = new DrawCsvActions(this, boxes_, &defaultFileDialogs_);

  connect(addButton_, &QPushButton::clicked, this, &DatabaseDialog::onAdd);
  connect(changeButton_, &QPushButton::clicked, this, &DatabaseDialog::onChange);
  connect(deleteButton_, &QPushButton::clicked, this, &DatabaseDialog::onDelete);
  connect(prizesButton_, &QPushButton::clicked, this, &DatabaseDialog::onPrizes);
  connect(downloadButton_, &QPushButton::clicked, this, &DatabaseDialog::onDownload);
  connect(autoUpdateButton_, &QPushButton::clicked, this, &DatabaseDialog::onAutoUpdate);
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(csvImportButton_, &QPushButton::clicked, this,
          [this] { csv_->startImport(database_, databaseDir_); });
  connect(csvExportButton_, &QPushButton::clicked, this,
          [this] { csv_->exportDatabase(database_, databaseDir_); });
  connect(csv_, &DrawCsvActions::busyChanged, this,
          [this](bool busy) { setCommandsEnabled(!busy); });
  connect(csv_, &DrawCsvActions::importConfirmed, this, &DatabaseDialog::onCsvImportConfirmed);

  // The file in use, in full: which folder the program started in decides which database it is.
  placeLabel(this, t::kLabelDatabaseFile, dlu(12, 234, 160, 8), Qt::AlignLeft);
  auto* path = new QLineEdit(
      QDir::toNativeSeparators(QDir(fromNativePath(databasePath_)).absolutePath()), this);
  path->setObjectName(QStringLiteral("databasePathEdit"));
  path->setAccessibleName(QString::fromUtf8(t::kDatabaseFileName));
  path->setReadOnly(true);
  path->setToolTip(path->text());
  const QRect pathRect = dlu(12, 244, 158, 12);
  const int wanted = path->fontMetrics().horizontalAdvance(path->text()) + 12;
  path->setGeometry(pathRect.x(), pathRect.y(), std::clamp(wanted, pathRect.width(), 760),
                    std::max(pathRect.height(), path->sizeHint().height()));
  path->setCursorPosition(0);

  // Under it, while a download runs: what it fetches, and the button that stops it.
  progressLabel_ = new QLabel(this);
  progressLabel_->setObjectName(QStringLiteral("downloadProgressLabel"));
  progressLabel_->setWordWrap(true);
  progressLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const QRect progressRect = dlu(12, 262, 118, 8);
  progressLabel_->setGeometry(progressRect.x(), progressRect.y(), progressRect.width(),
                              progressLabel_->fontMetrics().lineSpacing() * 3);
  stopButton_ = placeButton(this, text::kStop, "stopDownloadButton", dlu(136, 262, 34, 14));
  stopButton_->setEnabled(false);
  connect(stopButton_, &QPushButton::clicked, this, &DatabaseDialog::onStopDownload);
  download_ = new JobRunner(this);
  connect(download_, &JobRunner::progressed, this, &DatabaseDialog::showProgress);

  // The arranged size, grown if a larger font pushed a widget beyond it.
  const QRect children = childrenRect();
  const QSize arranged = dlu(0, 0, 179, 290).size();
  setFixedSize(std::max(arranged.width(), children.right() + 8),
               std::max(arranged.height(), children.bottom() + 8));
}

void DatabaseDialog::loadFromFile() {
  try {
    const DatabaseLoadResult loaded = LoadDatabase(database_, databasePath_);
    saved_ = database_;
    if (loaded.damaged) boxes_.warning(this, QString::fromStdString(loaded.warning));
  } catch (const std::exception& e) {
    // The database stays empty and save() refuses: an unreadable file is never replaced by it.
    loadError_ = e.what();
    boxes_.warning(this, qText(text::kFileOpenFailedFmt).arg(QString::fromUtf8(e.what())));
  }
}

void DatabaseDialog::fillDrawList() {
  model_->setRows(database_.drawNumbers, database_.winningNumbers);
  selectedIndex_ = -1;
}

bool DatabaseDialog::save() {
  queueChainDraws();
  std::vector<std::string> refusals;
  try {
    if (!loadError_.empty()) throw FileError(loadError_);
    const DatabaseCommit commit =
        CommitDatabaseChange(databasePath_, [&](DrawDatabase& db) -> std::optional<std::string> {
          refusals = replayPending(db);
          return std::nullopt;
        });
    // Refused only when the draws would make a file too large to be read back: the changes
    // are dropped then, as no later save could write them either.
    pending_.clear();
    // The list shows the file as saved, with what other programs added meanwhile.
    database_ = commit.database;
    saved_ = database_;
    keepDownloads(saved_);
    if (!chain_) fillDrawList();  // a running update lists its draws when it ends
    if (commit.refusal) {
      boxes_.warning(this, QString::fromStdString(*commit.refusal));
      return false;
    }
    if (commit.backupCreated) boxes_.warning(this, QString::fromStdString(commit.warning));
    for (const std::string& refusal : refusals)
      boxes_.warning(this, QString::fromStdString(refusal));
    return refusals.empty();
  } catch (const std::exception& e) {
    // The draws stay in memory and in the list; the next change or the close tries again.
    boxes_.warning(this, qText(text::kFileOpenFailedFmt).arg(QString::fromUtf8(e.what())));
    return false;
  }
}

void DatabaseDialog::keepDownloads(const DrawDatabase& saved) {
  if (downloaded_.empty()) return;
  const KeptDownloads kept =
      KeepDownloadedResults(StorePath(nativePath(databaseDir_)), saved, downloaded_);
  if (kept.error) {
    // The draws are saved; their prizes wait here for the next save.
    boxes_.warning(this, QString::fromStdString(*kept.error));
    return;
  }
  std::erase_if(downloaded_, [&saved](const DownloadedDraw& d) {
    const auto row = saved.FindDrawByValue(d.draw);
    return row && saved.winningNumbers[*row] == d.winningNumber;
  });
  if (kept.prizes + kept.dates > 0) storeChanged_ = true;
  if (!kept.disagreements.empty()) {
    std::string text;
    for (const std::string& line : kept.disagreements) text += (text.empty() ? "" : "\n") + line;
    boxes_.warning(this, QString::fromStdString(text));
  }
}

void DatabaseDialog::commitChange(DatabaseChange change, const std::string& draw,
                                  const std::string& winning) {
  databaseChanged_ = true;
  pending_.push_back(std::move(change));
  fillDrawList();
  save();
  // The list was filled anew: the row just added or changed is selected and scrolled into view
  // (the file as saved may have moved it), and the edits are emptied for the next draw.
  for (size_t i = 0; i < database_.size(); ++i) {
    if (database_.drawNumbers[i] == draw && database_.winningNumbers[i] == winning) {
      const int row = static_cast<int>(i);
      list_->selectRow(row);
      list_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtCenter);
      break;
    }
  }
  drawNumberEdit_->clear();
  winningNumberEdit_->clear();
}

int DatabaseDialog::firstSelectedRow() const {
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  int first = -1;
  for (const QModelIndex& index : rows) {
    if (first < 0 || index.row() < first) first = index.row();
  }
  return first;
}

void DatabaseDialog::onSelectionChanged() {
  selectedIndex_ = firstSelectedRow();
  if (selectedIndex_ < 0) return;
  drawNumberEdit_->setText(model_->index(selectedIndex_, 0).data().toString());
  winningNumberEdit_->setText(model_->index(selectedIndex_, 1).data().toString());
}

void DatabaseDialog::onAdd() {
  const std::string draw = drawNumberEdit_->text().toStdString();
  const std::string winning = winningNumberEdit_->text().toStdString();
  if (auto refusal = AddDraw(database_, draw, winning)) {
    boxes_.warning(this, QString::fromStdString(*refusal));
    return;
  }
  commitChange([draw, winning](DrawDatabase& db) { return AddDraw(db, draw, winning); }, draw,
               winning);
}

void DatabaseDialog::onChange() {
  selectedIndex_ = firstSelectedRow();
  if (selectedIndex_ < 0) {
    boxes_.warning(this, qText(m::kSelectDataToUpdate));
    return;
  }
  const auto index = static_cast<size_t>(selectedIndex_);
  const std::string oldDraw = index < database_.size() ? database_.drawNumbers[index] : "";
  const std::string oldWinning = index < database_.size() ? database_.winningNumbers[index] : "";
  const std::string draw = drawNumberEdit_->text().toStdString();
  const std::string winning = winningNumberEdit_->text().toStdString();
  if (auto refusal = ChangeDraw(database_, index, draw, winning)) {
    boxes_.warning(this, QString::fromStdString(*refusal));
    return;
  }
  // In the file the row is found again by its old content: other programs may have added rows
  // before it, or changed it.
  commitChange(
      [=](DrawDatabase& db) -> std::optional<std::string> {
        std::optional<size_t> row;
        for (size_t i = 0; i < db.size() && !row; ++i) {
          const size_t at = (index + i) % db.size();  // the same row first
          if (db.drawNumbers[at] == oldDraw && db.winningNumbers[at] == oldWinning) row = at;
        }
        if (!row) return std::string(m::kRowChangedElsewhere);
        return ChangeDraw(db, *row, draw, winning);
      },
      draw, winning);
}

void DatabaseDialog::onDelete() {
  const int selected = firstSelectedRow();
  if (selected < 0 || static_cast<size_t>(selected) >= database_.size()) {
    boxes_.warning(this, qText(t::kSelectDataToDelete));
    return;
  }
  const auto index = static_cast<size_t>(selected);
  const std::string draw = database_.drawNumbers[index];
  const std::string winning = database_.winningNumbers[index];
  const QString question =
      qText(t::kAskDeleteFmt).arg(QString::fromStdString(draw), QString::fromStdString(winning));
  if (!boxes_.confirm(this, question)) return;
  database_.drawNumbers.erase(database_.drawNumbers.begin() + selected);
  database_.winningNumbers.erase(database_.winningNumbers.begin() + selected);
  // In the file the row is found again by its content: only the draw the user saw goes.
  commitChange(
      [draw, winning](DrawDatabase& db) -> std::optional<std::string> {
        const auto row = db.FindDraw(draw);
        if (!row || db.winningNumbers[*row] != winning) return std::string(m::kRowChangedElsewhere);
        return DeleteDraw(db, draw);
      },
      draw, winning);
}

void DatabaseDialog::onDownload() {
  const QString draw = drawNumberEdit_->text();
  if (draw.isEmpty()) {
    boxes_.warning(this, qText(plimora::msg::kEnterDrawNumber));
    return;
  }
  winningNumberEdit_->clear();
  startDownload(draw.toStdString(), false);
}

void DatabaseDialog::onAutoUpdate() {
  chain_.emplace(model_->draws());
  drawNumberEdit_->setText(QString::fromStdString(chain_->Draw()));
  winningNumberEdit_->clear();
  startDownload(chain_->Draw(), true);
}

void DatabaseDialog::onCsvImportConfirmed() {
  const std::shared_ptr<const DrawCsvActions::ConfirmedImport> import = csv_->takeConfirmed();
  if (!import) return;
  if (import->applyTo(database_)) {
    databaseChanged_ = true;
    // Planned again against the file as it is when saving; this import's own file and answers,
    // whatever is imported after it.
    pending_.emplace_back([import](DrawDatabase& db) -> std::optional<std::string> {
      import->applyTo(db);
      return std::nullopt;
    });
    fillDrawList();
    save();
    list_->scrollToBottom();
  }
  if (import->extras.empty()) return;
  // The store beside the database takes the file's dates and prizes.
  const std::string store = StorePath(nativePath(databaseDir_));
  if (const std::optional<std::string> error = SaveExtras(store, import->extras)) {
    boxes_.warning(this, QString::fromStdString(*error));
    return;
  }
  storeChanged_ = true;
  boxes_.information(
      this, QString::fromStdString(FillMessage(plimora::msg::store::kStoredExtrasFmt,
                                               {store, std::to_string(import->extras.dates.size()),
                                                std::to_string(import->extras.payouts.size())})));
}

void DatabaseDialog::setCommandsEnabled(bool enabled) {
  for (QPushButton* button : {addButton_, changeButton_, deleteButton_, downloadButton_,
                              autoUpdateButton_, csvImportButton_, csvExportButton_,
                              prizesButton_}) {
    button->setEnabled(enabled);
  }
}

void DatabaseDialog::startDownload(const std::string& drawNumber, bool autoUpdate) {
  // One message that says where to set the host, and no "failed" box after it.
  if (auto problem = resultsHostProblem(resultsHost_)) {
    boxes_.warning(this, *problem);
    return;
  }
  setCommandsEnabled(false);
  downloadingDraw_ = drawNumber;
  downloadToday_ = today_();
  stopButton_->setEnabled(true);
  searchProgress_ = std::make_shared<SearchProgress>();
  download_->start(
      [drawNumber, settings = DownloadSettings{resultsHost_}, today = downloadToday_,
       page = searchProgress_, autoUpdate](Progress&, StopFlag& stop) {
        ResultRequest result = DownloadDrawResult(DownloadVariant::Database, drawNumber, settings,
                                                  today, stop, page.get());
        result.autoUpdate = autoUpdate;
        return result;
      },
      [this, autoUpdate](const plimora::Expected<ResultRequest>& result) {
        if (result) {
          onDownloadFinished(*result);
          return;
        }
        // Ended as a failed download: the same state afterwards, the error's own sentence.
        ResultRequest failed;
        failed.error = result.error().message;
        failed.autoUpdate = autoUpdate;
        onDownloadFinished(failed);
      });
  showProgress();
}

void DatabaseDialog::showProgress() {
  if (!download_->running()) return;
  if (download_->stopRequested()) {
    progressLabel_->setText(qText(t::kProgressStopping));
    return;
  }
  const QString draw = QString::fromStdString(downloadingDraw_);
  QString text = qText(chain_ ? t::kProgressAutoUpdateFmt : t::kProgressDrawFmt).arg(draw);
  const int page = searchProgress_->Page();
  text += QLatin1Char('\n');
  if (page < 0) {
    text += qText(m::kStatusConnecting);
  } else {
    const LocalDate month = PageMonth(downloadToday_, page);
    text += qText(t::kProgressPageFmt)
                .arg(month.year)
                .arg(month.month)
                .arg(page + 1)
                .arg(MonthPagePaths(downloadToday_).size());
  }
  if (chain_) {
    text += QLatin1Char('\n') +
            qText(t::kProgressFoundFmt).arg(static_cast<qulonglong>(chain_->FoundCount()));
  }
  progressLabel_->setText(text);
}

void DatabaseDialog::endProgress(const QString& text) {
  stopButton_->setEnabled(false);
  progressLabel_->setText(text);
}

void DatabaseDialog::onStopDownload() {
  if (!download_->running()) return;
  download_->requestStop();
  stopButton_->setEnabled(false);
  showProgress();
}

void DatabaseDialog::onDownloadFinished(const ResultRequest& result) {
  if (result.cancelled) {
    // Stopped by the user: no message box, only the line that says so.
    if (result.autoUpdate) {
      const size_t found = chain_->FoundCount();
      endAutoUpdate({}, false, true);
      endProgress(qText(t::kAutoUpdateStoppedFmt).arg(static_cast<qulonglong>(found)));
    } else {
      endProgress(qText(t::kDownloadStopped));
      setCommandsEnabled(true);
    }
    return;
  }
  if (!(result.succeeded && result.autoUpdate)) endProgress({});
  if (!result.error.empty()) boxes_.warning(this, QString::fromStdString(result.error));

  if (result.succeeded && result.autoUpdate) {
    // One more draw of the chain: stored at once, listed when the chain ends.
    drawNumberEdit_->setText(QString::fromStdString(result.drawNumber));
    winningNumberEdit_->setText(QString::fromStdString(result.winningNumber));
    chain_->Found(database_, result.winningNumber);
    downloaded_.push_back(DownloadedDrawOf(result));
    databaseChanged_ = true;
    // Saved on the way, so that a crash loses at most the draws found since; a failed save ends
    // the chain with its message, and the draws stay in memory for the next save.
    if (chain_->SaveDue()) {
      if (!save()) {
        endAutoUpdate({}, false, false);
        return;
      }
      chain_->MarkSaved();
    }
    if (chain_->LimitReached()) {
      endAutoUpdate(QString::fromStdString(AutoUpdateChain::LimitMessage()), true, true);
      return;
    }
    startDownload(chain_->Draw(), true);
    return;
  }
  if (result.autoUpdate) {
    // The first draw not found ends the chain: everything found so far is listed and saved.
    endAutoUpdate(qText(m::kUpdateComplete), false, true);
    return;
  }

  if (result.succeeded) {
    // The draw is only shown; the user stores it with the add button, and its prizes and date
    // go into the store with it.
    downloaded_.push_back(DownloadedDrawOf(result));
    drawNumberEdit_->setText(QString::fromStdString(result.drawNumber));
    winningNumberEdit_->setText(QString::fromStdString(result.winningNumber));
    boxes_.information(this, qText(t::kDownloadComplete));
  } else {
    boxes_.warning(this, qText(m::kDownloadFailed));
  }
  setCommandsEnabled(true);
}

void DatabaseDialog::endAutoUpdate(const QString& message, bool warning, bool saveNow) {
  queueChainDraws();
  chain_.reset();
  fillDrawList();
  const bool saved = saveNow && save();
  drawNumberEdit_->clear();
  winningNumberEdit_->clear();
  if (saved && !message.isEmpty()) {
    if (warning) {
      boxes_.warning(this, message);
    } else {
      boxes_.information(this, message);
    }
  }
  setCommandsEnabled(true);
}

void DatabaseDialog::queueChainDraws() {
  if (!chain_ || chain_->Unsaved().empty()) return;
  pending_.emplace_back(
      [found = chain_->Unsaved()](DrawDatabase& db) -> std::optional<std::string> {
        MergeFoundDraws(db, found);
        return std::nullopt;
      });
  chain_->MarkSaved();
}

void DatabaseDialog::abandonDownload() {
  if (!download_->running()) return;
  endProgress({});
  download_->abandon();
}

void DatabaseDialog::done(int result) {
  abandonDownload();
  csv_->abandon();
  // Draws found by an automatic update that did not reach its end, or a change whose save failed.
  queueChainDraws();
  if (!pending_.empty()) {
    fillDrawList();
    save();
  }
  setCommandsEnabled(true);
  QDialog::done(result);
}

}  // namespace plimora::gui
