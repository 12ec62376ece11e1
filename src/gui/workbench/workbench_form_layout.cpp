// Creates the workbench form's controls at their places. Positions are dialog units of the form's
// original design, scaled to pixels; text controls widen (right-aligned ones leftwards) and grow
// in height when the font needs more room, so no text is ever cut.

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "core/workbench/lottery.h"
#include "gui/workbench/status_animation.h"
#include "gui/workbench/workbench_texts.h"
#include "gui/workbench/workbench_ui.h"

namespace plimora::gui {
namespace {

constexpr double kPixelsPerUnitX = 1.75;
constexpr double kPixelsPerUnitY = 1.5;

QRect Dlu(int x, int y, int w, int h) {
  return QRect(qRound(x * kPixelsPerUnitX), qRound(y * kPixelsPerUnitY),
               qRound(w * kPixelsPerUnitX), qRound(h * kPixelsPerUnitY));
}

// Ticked digits must stand out at a glance; the platform's pressed look is too faint.
constexpr const char* kDigitStyle =
    "QPushButton { background-color: rgb(245, 245, 245); border: 1px solid rgb(128, 128, 128);"
    " border-radius: 3px; }"
    "QPushButton:checked { background-color: rgb(230, 90, 40); color: white; font-weight: bold;"
    " border: 1px solid rgb(140, 50, 20); }"
    "QPushButton:disabled { background-color: rgb(220, 220, 220); color: rgb(150, 150, 150); }";

enum class Fit { Exact, Text, TextRight };

void Place(QWidget* w, QRect r, Fit fit = Fit::Exact) {
  if (fit != Fit::Exact) {
    const QSize hint = w->sizeHint();
    if (hint.width() > r.width()) {
      if (fit == Fit::TextRight) {
        r.setLeft(r.right() + 1 - hint.width());
      } else {
        r.setWidth(hint.width());
      }
    }
    if (hint.height() > r.height()) {
      const int extra = hint.height() - r.height();
      r.adjust(0, -extra / 2, 0, extra - extra / 2);
    }
  }
  w->setGeometry(r);
}

// One point smaller than the form's font, for the few texts that would not fit otherwise.
void UseSmallFont(QWidget* w) {
  QFont font = w->font();
  font.setPointSizeF(font.pointSizeF() - 1);
  w->setFont(font);
}

class Builder {
 public:
  explicit Builder(QWidget* form) : form_(form) {}

  QLabel* Label(const char* text, QRect r, bool rightAligned = false) {
    auto* label = new QLabel(QString::fromUtf8(text), form_);
    if (rightAligned) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(label, r, rightAligned ? Fit::TextRight : Fit::Text);
    return label;
  }

  void Group(const char* title, QRect r) {
    auto* group = new QGroupBox(QString::fromUtf8(title), form_);
    Place(group, r);
  }

  QPushButton* Button(const char* name, const char* text, QRect r) {
    auto* button = new QPushButton(QString::fromUtf8(text), form_);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    Place(button, r);
    return button;
  }

  QCheckBox* Check(const char* name, const char* text, QRect r, bool small = false) {
    auto* box = new QCheckBox(QString::fromUtf8(text), form_);
    box->setObjectName(QString::fromLatin1(name));
    if (small) UseSmallFont(box);
    Place(box, r, Fit::Text);
    return box;
  }

  QRadioButton* Radio(const QString& name, const char* text, QRect r) {
    auto* radio = new QRadioButton(QString::fromUtf8(text), form_);
    radio->setObjectName(name);
    Place(radio, r, Fit::Text);
    return radio;
  }

  QLineEdit* Edit(const QString& name, QRect r, Qt::Alignment align, bool readOnly,
                  bool digitsOnly = false) {
    auto* edit = new QLineEdit(form_);
    edit->setObjectName(name);
    edit->setAlignment(align | Qt::AlignVCenter);
    if (readOnly) {
      edit->setReadOnly(true);
      QPalette palette = edit->palette();
      palette.setColor(QPalette::Base, kPanelColour);
      edit->setPalette(palette);
    }
    if (digitsOnly) {
      edit->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    Place(edit, r);
    return edit;
  }

  QSpinBox* Spin(const QString& name, QRect r, int minimum, int maximum, int value) {
    auto* spin = new QSpinBox(form_);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spin->setGroupSeparatorShown(false);
    Place(spin, r);
    return spin;
  }

 private:
  QWidget* form_;
};

void BuildGenerationPanel(QWidget* form, Builder& b, WorkbenchUi& ui) {
  b.Group(text::kGroupDigits, Dlu(12, 20, 132, 200));
  b.Group(text::kGroupBetType, Dlu(152, 20, 84, 84));
  b.Group(text::kGroupReduction, Dlu(240, 20, 64, 84));
  b.Group(text::kGroupRandom, Dlu(152, 108, 120, 64));
  b.Group(text::kGroupStatus, Dlu(152, 176, 82, 46));

  constexpr int kColumnLeft[3] = {28, 64, 100};
  for (int position = 0; position < 3; ++position) {
    for (int digit = 0; digit < 10; ++digit) {
      auto* button = new QPushButton(QString::number(digit), form);
      button->setObjectName(QStringLiteral("digit%1_%2").arg(position).arg(digit));
      button->setCheckable(true);
      button->setAutoDefault(false);
      button->setStyleSheet(QString::fromLatin1(kDigitStyle));
      Place(button, Dlu(kColumnLeft[position], 36 + 18 * digit, 26, 14));
      ui.digits[position * 10 + digit] = button;
    }
  }

  ui.betGroup = new QButtonGroup(form);
  ui.betRadios[0] =
      b.Radio(QStringLiteral("betStraightRadio"), BetTypeLabel(BET_STRAIGHT), Dlu(160, 32, 41, 10));
  ui.betRadios[1] =
      b.Radio(QStringLiteral("betBoxRadio"), BetTypeLabel(BET_BOX), Dlu(160, 48, 35, 10));
  ui.betRadios[2] =
      b.Radio(QStringLiteral("betSetRadio"), BetTypeLabel(BET_SET), Dlu(160, 76, 30, 10));
  ui.betRadios[3] =
      b.Radio(QStringLiteral("betMiniRadio"), BetTypeLabel(BET_MINI), Dlu(208, 32, 25, 10));
  for (int bet = 0; bet < 4; ++bet) ui.betGroup->addButton(ui.betRadios[bet], bet);
  ui.kReduceBox = b.Check("kReduceBoxCheck", text::kKReduce, Dlu(166, 60, 34, 10));
  ui.kReduceSet = b.Check("kReduceSetCheck", text::kKReduce, Dlu(166, 88, 34, 10));
  // The reduction options take the smaller font to stay inside their group.
  ui.excludeAll = b.Check("excludeAllCheck", text::kExcludeAll, Dlu(246, 36, 52, 10), true);
  ui.excludeDouble =
      b.Check("excludeDoubleCheck", text::kExcludeDouble, Dlu(246, 52, 51, 10), true);
  ui.excludeSingle =
      b.Check("excludeSingleCheck", text::kExcludeSingle, Dlu(246, 68, 52, 10), true);

  for (int position = 0; position < 3; ++position) {
    const int left = 160 + 36 * position;
    b.Label(text::kPositionNames[position], Dlu(left, 120, 20, 8));
    ui.randomCounts[position] =
        b.Spin(QStringLiteral("randomCount%1").arg(position), Dlu(left, 132, 22, 14), 0, 9, 0);
    b.Label(text::kUnitPieces, Dlu(left + 22, 135, 8, 8));
    ui.randomButtons[position] = b.Button("", text::kRandom, Dlu(left, 150, 32, 14));
    ui.randomButtons[position]->setObjectName(QStringLiteral("randomButton%1").arg(position));
    UseSmallFont(ui.randomButtons[position]);
  }

  ui.status = b.Edit(QStringLiteral("statusEdit"), Dlu(156, 188, 74, 12), Qt::AlignHCenter, true);
  UseSmallFont(ui.status);
  ui.progress = new QProgressBar(form);
  ui.progress->setObjectName(QStringLiteral("progressBar"));
  ui.progress->setRange(0, 100);
  ui.progress->setValue(0);
  ui.progress->setTextVisible(false);
  Place(ui.progress, Dlu(174, 204, 54, 12));
  ui.animation = new StatusAnimation(form);
  ui.animation->setObjectName(QStringLiteral("statusAnimation"));
  Place(ui.animation, Dlu(156, 204, 13, 14));

  ui.generate = b.Button("generateButton", text::kGenerate, Dlu(240, 192, 60, 14));
  ui.reset = b.Button("resetButton", text::kReset, Dlu(268, 208, 32, 14));
  ui.stop = b.Button("stopButton", text::kStop, Dlu(240, 208, 24, 14));
  ui.addMode = b.Check("addModeCheck", text::kAddMode, Dlu(246, 177, 46, 10));
}

void BuildPatternPanel(QWidget* form, Builder& b, WorkbenchUi& ui) {
  const auto right = Qt::AlignRight;
  ui.countBefore = b.Edit(QStringLiteral("countBeforeEdit"), Dlu(320, 20, 22, 14), right, true);
  b.Label(text::kCountBeforeUnit, Dlu(344, 23, 44, 8));
  b.Label(text::kArrow, Dlu(328, 43, 8, 8));
  ui.countAfter = b.Edit(QStringLiteral("countAfterEdit"), Dlu(340, 40, 22, 14), right, true);
  b.Label(text::kCountAfterUnit, Dlu(366, 43, 13, 8));

  ui.displayGroup = new QButtonGroup(form);
  ui.showPatterns =
      b.Radio(QStringLiteral("showPatternsRadio"), text::kShowPatterns, Dlu(318, 60, 35, 10));
  ui.showResult =
      b.Radio(QStringLiteral("showResultRadio"), text::kShowResult, Dlu(361, 60, 24, 10));
  ui.displayGroup->addButton(ui.showPatterns, 0);
  ui.displayGroup->addButton(ui.showResult, 1);

  ui.text = new QPlainTextEdit(form);
  ui.text->setObjectName(QStringLiteral("patternText"));
  ui.text->setReadOnly(true);
  ui.text->setLineWrapMode(QPlainTextEdit::NoWrap);
  ui.text->setContextMenuPolicy(Qt::NoContextMenu);  // the form's own menu serves it
  QFont mono(QStringLiteral("Noto Sans Mono CJK JP"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPointSize(9);
  ui.text->setFont(mono);
  Place(ui.text, Dlu(316, 72, 76, 100));

  ui.deleteNumber = b.Spin(QStringLiteral("deleteNumberSpin"), Dlu(316, 176, 34, 14), 1, 1000, 1);
  b.Label(text::kUnitNumber, Dlu(352, 179, 8, 8));
  ui.deleteButton = b.Button("deleteButton", text::kDelete, Dlu(364, 176, 24, 14));
  ui.wanted = b.Spin(QStringLiteral("wantedSpin"), Dlu(316, 192, 34, 14), 1, 1000, 1);
  b.Label(text::kUnitUnits, Dlu(352, 195, 8, 8));
  ui.extract = b.Button("extractButton", text::kExtract, Dlu(320, 208, 24, 14));
  ui.axisExtract = b.Button("axisExtractButton", text::kAxisExtract, Dlu(348, 208, 40, 14));
}

void BuildJudgementPanel(Builder& b, WorkbenchUi& ui) {
  const auto right = Qt::AlignRight;
  // The money columns are a little wider than the original ones so that the largest prize
  // ("400,000,000") and amounts in the billions stay readable, and start a little further right
  // so that "セットストレート" has room on its left.
  constexpr int kKindLabelLeft[5] = {34, 42, 22, 30, 30};
  const char* const kindLabels[5] = {BetTypeLabel(BET_STRAIGHT), BetTypeLabel(BET_BOX),
                                     text::kSetStraight, text::kSetBox, BetTypeLabel(BET_MINI)};
  for (int kind = 0; kind < 5; ++kind) {
    const int top = 244 + 16 * kind;
    const int labelLeft = kKindLabelLeft[kind];
    b.Label(kindLabels[kind], Dlu(labelLeft, top + 3, 66 - labelLeft, 8), true);
    ui.prizes[kind] =
        b.Edit(QStringLiteral("prizeEdit%1").arg(kind), Dlu(70, top, 43, 14), right, false);
    b.Label(text::kYenTimes, Dlu(114, top + 3, 21, 8));
    ui.hits[kind] =
        b.Edit(QStringLiteral("hitCountEdit%1").arg(kind), Dlu(137, top, 24, 14), right, true);
    b.Label(text::kUnitsEquals, Dlu(163, top + 3, 21, 8));
    ui.amounts[kind] =
        b.Edit(QStringLiteral("amountEdit%1").arg(kind), Dlu(186, top, 49, 14), right, true);
    b.Label(text::kYen, Dlu(237, top + 3, 8, 8));
  }

  b.Label(text::kDrawPrefix, Dlu(256, 261, 8, 8));
  ui.drawNumber =
      b.Edit(QStringLiteral("drawNumberEdit"), Dlu(266, 258, 28, 14), right, false, true);
  b.Label(text::kDrawSuffix, Dlu(297, 261, 8, 8));
  b.Label(text::kWinningNumber, Dlu(312, 261, 42, 8), true);
  ui.winningNumber =
      b.Edit(QStringLiteral("winningNumberEdit"), Dlu(356, 258, 24, 14), right, false, true);

  b.Label(text::kTotal, Dlu(250, 309, 15, 8));
  ui.total = b.Edit(QStringLiteral("totalEdit"), Dlu(266, 306, 56, 14), right, true);
  b.Label(text::kYen, Dlu(324, 309, 8, 8));
  ui.judge = b.Button("judgeButton", text::kJudge, Dlu(344, 286, 42, 14));
  ui.judgeReset = b.Button("judgeResetButton", text::kReset, Dlu(344, 306, 42, 14));
}

}  // namespace

void BuildWorkbenchUi(QWidget* form, WorkbenchUi& ui) {
  Builder b(form);
  // Title labels sit on the title bars the form paints.
  b.Label(text::kGenerate, Dlu(12, 6, 36, 8))->setObjectName(QStringLiteral("titleLabel0"));
  b.Label(text::kTitlePatterns, Dlu(318, 6, 22, 8))->setObjectName(QStringLiteral("titleLabel1"));
  b.Label(text::kJudge, Dlu(12, 230, 28, 8))->setObjectName(QStringLiteral("titleLabel2"));

  BuildGenerationPanel(form, b, ui);
  BuildPatternPanel(form, b, ui);
  BuildJudgementPanel(b, ui);
}

}  // namespace plimora::gui
