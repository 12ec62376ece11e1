/*
 * Builds the print settings dialog and moves values between its widgets, a private PrintValues
 * copy and the document. The constructor creates the widgets and showValues() fills them from the
 * copy; accept() checks the edits and writes the widgets back into the copy. The document is not
 * touched until the caller applies values() to it. Each numeric edit is registered with its
 * PrintField in edits_, and that one list drives both the checking and the storing.
 */
#include "gui/printing/print_settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/printing/messages.h"
#include "core/printing/print_settings_check.h"
#include "gui/common/message_box.h"
#include "gui/common/panel_colour.h"
#include "gui/printing/printing_texts.h"

namespace plimora::gui {

namespace t = text::printing;

namespace {

QString q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

PrintValues PrintValues::of(const plimora::Document& doc) {
  return {doc.GetPrintSettings(), doc.m_nPrintAdjustX, doc.m_nPrintAdjustY};
}

void PrintValues::applyTo(plimora::Document& doc) const {
  doc.SetPrintSettings(print);
  doc.m_nPrintAdjustX = adjustX;
  doc.m_nPrintAdjustY = adjustY;
}

PrintSettingsDialog::PrintSettingsDialog(const PrintValues& values, MessageBoxes& boxes,
                                         QWidget* parent)
    : QDialog(parent), boxes_(boxes), values_(values) {
  setObjectName(QStringLiteral("printSettingsDialog"));
  setWindowTitle(q(t::kPrintSettingsCaption));
  setPanelBackground(this);

  auto* layout = new QVBoxLayout(this);

  auto* orientationBox = new QGroupBox(q(t::kOrientationGroup), this);
  auto* orientationRow = new QHBoxLayout(orientationBox);
  orientation_ = new QButtonGroup(this);
  const char* const labels[2] = {t::kPortrait, t::kLandscape};
  const char* const names[2] = {"portraitRadio", "landscapeRadio"};
  // The button ids 0 and 1 are the PTY values themselves, so showValues() finds the radio by PTY
  // and accept() stores the checked id.
  for (int id = 0; id < 2; ++id) {
    auto* radio = new QRadioButton(q(labels[id]), orientationBox);
    radio->setObjectName(QString::fromLatin1(names[id]));
    orientation_->addButton(radio, id);
    orientationRow->addWidget(radio);
  }
  orientationRow->addStretch();
  layout->addWidget(orientationBox);

  auto* positionBox = new QGroupBox(q(t::kPositionGroup), this);
  auto* position = new QGridLayout(positionBox);
  // Each addSpinEdit() call appends to edits_, so the order of the four calls is the order in
  // which accept() checks them: PPX, PPY, NKU, NKE. Moving a call changes which faulty edit is
  // reported first.
  shiftX_ = addSpinEdit("shiftXEdit", "PPX", true, t::kShiftXName);
  shiftY_ = addSpinEdit("shiftYEdit", "PPY", true, t::kShiftYName);
  position->addWidget(new QLabel(q(t::kShiftX), positionBox), 0, 0);
  position->addWidget(shiftX_->parentWidget(), 0, 1);
  position->addWidget(new QLabel(q(t::kShiftXHint), positionBox), 1, 0);
  position->addWidget(new QLabel(q(t::kShiftY), positionBox), 2, 0);
  position->addWidget(shiftY_->parentWidget(), 2, 1);
  position->addWidget(new QLabel(q(t::kShiftYHint), positionBox), 3, 0);
  layout->addWidget(positionBox);

  auto* optionsBox = new QGroupBox(q(t::kOptionsGroup), this);
  auto* options = new QGridLayout(optionsBox);
  units_ = new QCheckBox(q(t::kPrintUnits), optionsBox);
  units_->setObjectName(QStringLiteral("unitsCheck"));
  continuation_ = new QCheckBox(q(t::kPrintContinuation), optionsBox);
  continuation_->setObjectName(QStringLiteral("continuationCheck"));
  unitCount_ = addSpinEdit("unitCountEdit", "NKU", false, t::kUnitCountName);
  continuationCount_ =
      addSpinEdit("continuationCountEdit", "NKE", false, t::kContinuationCountName);
  index_ = new QCheckBox(q(t::kPrintIndex), optionsBox);
  index_->setObjectName(QStringLiteral("indexCheck"));
  options->addWidget(units_, 0, 0);
  options->addWidget(unitCount_->parentWidget(), 0, 1);
  options->addWidget(continuation_, 1, 0);
  options->addWidget(continuationCount_->parentWidget(), 1, 1);
  options->addWidget(index_, 2, 0, 1, 2);
  layout->addWidget(optionsBox);

  auto* buttons = new QHBoxLayout;
  auto* defaults = new QPushButton(q(t::kRestoreDefaults), this);
  defaults->setObjectName(QStringLiteral("restoreDefaultsButton"));
  auto* ok = new QPushButton(q(text::kOk), this);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(q(text::kCancel), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  buttons->addWidget(defaults);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(defaults, &QPushButton::clicked, this, &PrintSettingsDialog::restoreDefaults);
  connect(ok, &QPushButton::clicked, this, &PrintSettingsDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  showValues();
}

QLineEdit* PrintSettingsDialog::addSpinEdit(const char* name, const char* key, bool signedValue,
                                            const char* spokenName) {
  // An edit with up and down buttons beside it: the buttons move within the setting's range,
  // while the edit takes any integer so that OK can refuse one outside it.
  const PrintField* field = FindPrintField(key);
  // The key must be one FindPrintField() knows, as its result is used without a check. The field
  // pointer is also kept in edits_ and has to stay valid as long as the dialog.
  const int minimum = field->min;
  const int maximum = field->max;
  // The edit and its arrows share this box; the constructor places it in a grid through the edit's
  // parentWidget(), so the edit must stay its direct child.
  auto* box = new QWidget(this);
  box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* edit = new QLineEdit(box);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAccessibleName(q(spokenName));
  edit->setAlignment(Qt::AlignRight);
  edit->setFixedWidth(70);
  // The pattern keeps out letters but admits an empty text or, for signed fields, a lone sign;
  // accept() catches those when the conversion fails.
  edit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(signedValue ? QStringLiteral("[-+]?[0-9]*") : QStringLiteral("[0-9]*")),
      edit));
  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  for (const int step : {1, -1}) {
    auto* button = new QToolButton(box);
    button->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
    button->setObjectName(QString::fromLatin1(name) +
                          (step > 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
    button->setFixedSize(16, 11);
    button->setAccessibleName(q(step > 0 ? t::kUpNameFmt : t::kDownNameFmt).arg(q(spokenName)));
    button->setAutoRepeat(true);
    // Text that is no integer becomes the minimum. Anything else is stepped and then clamped: in a
    // range of 1 to 5, pressing down on 9 gives 8, which is clamped to 5, and pressing up on 5
    // stays at 5.
    connect(button, &QToolButton::clicked, edit, [edit, step, minimum, maximum] {
      bool ok = false;
      const int value = edit->text().trimmed().toInt(&ok);
      const int next = ok ? std::clamp(value + step, minimum, maximum) : minimum;
      edit->setText(QString::number(next));
    });
    arrows->addWidget(button);
  }
  row->addWidget(edit);
  row->addLayout(arrows);
  edits_.emplace_back(field, edit);
  return edit;
}

void PrintSettingsDialog::refuse(QLineEdit* edit, const QString& message) {
  boxes_.warning(this, message);
  // Without an edit only the message is shown and the focus stays where it was.
  if (!edit) return;
  edit->setFocus();
  edit->selectAll();
}

void PrintSettingsDialog::showValues() {
  const plimora::PrintSettings& p = values_.print;
  // An orientation other than 0 and 1 (from an edited file) ticks neither radio.
  if (QAbstractButton* radio = orientation_->button(p.PTY)) {
    radio->setChecked(true);
  } else {
    // An exclusive group does not let its checked button be unticked, so exclusivity is lifted
    // while both radios are cleared.
    orientation_->setExclusive(false);
    for (QAbstractButton* b : orientation_->buttons()) b->setChecked(false);
    orientation_->setExclusive(true);
  }
  shiftX_->setText(QString::number(p.PPX));
  shiftY_->setText(QString::number(p.PPY));
  units_->setChecked(p.BKU != 0);
  continuation_->setChecked(p.BKE != 0);
  unitCount_->setText(QString::number(p.NKU));
  continuationCount_->setText(QString::number(p.NKE));
  index_->setChecked(p.BIN != 0);
}

void PrintSettingsDialog::restoreDefaults() {
  // Replaces the whole copy at once, before OK, and so also sets both pitch adjustments to 0
  // although no widget here shows them. Cancel still discards this, because the caller reads
  // values() only after the dialog was accepted.
  values_ = PrintValues{};
  showValues();
}

void PrintSettingsDialog::accept() {
  // Each edit in field order is read and then held to its range before the next one is looked
  // at, so the first faulty field is the one reported, whatever is wrong with it.
  plimora::PrintSettings typed;
  // Values are collected in a scratch object, so a refusal halfway leaves values_ as it was.
  // Returning without calling QDialog::accept() is what keeps the dialog open.
  for (const auto& [field, edit] : edits_) {
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    // A number too large for an int, such as 99999999999, also fails the conversion and gets the
    // integer message, not the range message.
    if (!ok) return refuse(edit, q(msg::kIntegerRequired));
    if (value < field->min || value > field->max) {
      return refuse(edit, QString::fromStdString(PrintRangeMessage(*field)));
    }
    typed.*(field->field) = value;
  }
  plimora::PrintSettings read = values_.print;
  // checkedId() is -1 while neither radio is ticked; the stored PTY is then kept, so an unusual
  // value survives OK unless the user picks an orientation. The check boxes are stored as exactly
  // 0 or 1, whatever nonzero value they were loaded from.
  read.PTY = orientation_->checkedId() >= 0 ? orientation_->checkedId() : values_.print.PTY;
  read.BKU = units_->isChecked() ? 1 : 0;
  read.BKE = continuation_->isChecked() ? 1 : 0;
  read.BIN = index_->isChecked() ? 1 : 0;
  for (const auto& [field, edit] : edits_) read.*(field->field) = typed.*(field->field);
  values_.print = read;
  QDialog::accept();
}

}  // namespace plimora::gui
