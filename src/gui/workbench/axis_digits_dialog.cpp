/*
 * Builds a small modal form with three right-aligned digit fields side by side and a start and a
 * cancel button. The caller passes the initial texts to the constructor, runs the dialog, and
 * reads texts() after it was accepted. Array index 0, 1, 2 means hundreds, tens, ones throughout.
 */
#include "gui/workbench/axis_digits_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "gui/common/panel_colour.h"
#include "gui/workbench/workbench_texts.h"
#include "gui/workbench/workbench_ui.h"

namespace plimora::gui {

namespace t = text::workbench;

AxisDigitsDialog::AxisDigitsDialog(const std::array<QString, 3>& texts, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(t::kAxisCaption));
  setPanelBackground(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8(t::kAxisPrompt), this));

  auto* grid = new QGridLayout;
  static const char* const kEditNames[3] = {"axisHundredsEdit", "axisTensEdit", "axisOnesEdit"};
  for (int position = 0; position < 3; ++position) {
    auto* edit = new QLineEdit(texts[position], this);
    edit->setObjectName(QString::fromLatin1(kEditNames[position]));
    edit->setAccessibleName(QString::fromUtf8(t::kAxisEditNameFmt)
                                .arg(QString::fromUtf8(text::kPositionNames[position])));
    // The star also admits an empty field, so a position may be left blank; length and repeated
    // digits are not limited here. The validator filters typing and is owned by its edit.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(60);
    grid->addWidget(edit, 0, position, Qt::AlignHCenter);
    edits_[position] = edit;
  }
  layout->addLayout(grid);
  layout->addWidget(new QLabel(QString::fromUtf8(t::kAxisHint), this));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* start = new QPushButton(QString::fromUtf8(t::kAxisStart), this);
  start->setObjectName(QStringLiteral("axisStartButton"));
  // Enter in an edit starts the extraction without a click.
  start->setDefault(true);
  auto* cancel = new QPushButton(QString::fromUtf8(text::kCancel), this);
  cancel->setObjectName(QStringLiteral("axisCancelButton"));
  buttons->addWidget(start);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(start, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  edits_[0]->setFocus();
}

// Still readable after exec() returns, because closing the dialog hides the edits without
// destroying them.
std::array<QString, 3> AxisDigitsDialog::texts() const {
  return {edits_[0]->text(), edits_[1]->text(), edits_[2]->text()};
}

}  // namespace plimora::gui
