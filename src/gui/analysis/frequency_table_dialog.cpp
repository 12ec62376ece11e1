/*
 * Lays out four report grids two by two and fills them from one pass over the draw history. The
 * constructor builds the views without models, so they stay empty until showDraws runs; a later
 * call replaces what they show. showDraws turns the draws into one list of rows that four models
 * share, each marking a different field of a row. Closing by the user runs through reject, which
 * tells the owner by a signal.
 */
#include "gui/analysis/frequency_table_dialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "gui/analysis/analysis_texts.h"
#include "gui/analysis/frozen_column_view.h"
#include "gui/analysis/table_models.h"
#include "gui/common/panel_colour.h"

namespace plimora::gui {

namespace t = text::analysis;

namespace {
constexpr int kDigitColumnWidth = 25;
}  // namespace

FrequencyTableDialog::FrequencyTableDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frequencyTableDialog"));
  setWindowTitle(QString::fromUtf8(t::kFrequencyTitle));
  setModal(false);
  setPanelBackground(this);

  auto* layout = new QGridLayout(this);
  const char* names[4] = {"hundredsGrid", "tensGrid", "onesGrid", "miniGrid"};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(QString::fromUtf8(t::kGridLabels[i]), this);
    // The draw column stays in view while the digit columns scroll sideways.
    QTableView* view = MakeReportView(this, names[i], new FrozenColumnView(this));
    view->horizontalHeader()->setSectionsClickable(false);
    view->setAccessibleName(QString::fromUtf8(t::kGridNames[i]));
    // The digit columns are narrower than a header section may be by default: at that width
    // only seven of the ten would fit in the opening size.
    view->horizontalHeader()->setMinimumSectionSize(kDigitColumnWidth);
    view->setMinimumSize(370, 300);
    grids_[i] = view;
    // Each label sits in the layout row above its view: i = 3 gives the label row 2 and the view
    // row 3, both in column 1.
    layout->addWidget(label, (i / 2) * 2, i % 2);
    layout->addWidget(view, (i / 2) * 2 + 1, i % 2);
  }
}

void FrequencyTableDialog::showDraws(std::span<const std::string> drawNumbers,
                                     std::span<const std::string> winningNumbers) {
  auto rows =
      std::make_shared<const std::vector<FrequencyRow>>(FrequencyRows(drawNumbers, winningNumbers));
  const FrequencyGridModel::Grid kinds[4] = {
      FrequencyGridModel::Grid::Hundreds, FrequencyGridModel::Grid::Tens,
      FrequencyGridModel::Grid::Ones, FrequencyGridModel::Grid::Mini};
  for (int i = 0; i < 4; ++i) {
    // The old model is deleted only after the view has taken the new one, so the view never holds
    // a dead pointer. As a child of the dialog it would otherwise pile up with every call. On the
    // first call it is null, which delete accepts.
    QAbstractItemModel* old = grids_[i]->model();
    grids_[i]->setModel(new FrequencyGridModel(kinds[i], rows, this));
    delete old;
    // Widths are set after setModel because the sections exist only once the model has supplied
    // its columns.
    grids_[i]->setColumnWidth(0, 55);
    const int width = i == 3 ? 30 : kDigitColumnWidth;
    for (int c = 1; c < grids_[i]->model()->columnCount(); ++c) grids_[i]->setColumnWidth(c, width);
  }
}

void FrequencyTableDialog::reject() {
  QDialog::reject();
  emit closedByUser();
}

}  // namespace plimora::gui
