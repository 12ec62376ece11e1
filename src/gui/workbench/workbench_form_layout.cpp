// Creates the workbench form's controls at their places. Positions are fixed, in dialog units
// (gui/common/dialog_units.h), so the form keeps the arrangement players know; text controls widen
// (right-aligned ones leftwards) and grow in height when the font needs more room, so no text is
// ever cut.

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
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/workbench/lottery.h"
#include "gui/common/dialog_units.h"
#include "gui/common/typed_number_spin_box.h"
#include "gui/workbench/status_animation.h"
#include "gui/workbench/workbench_texts.h"
#include "gui/workbench/workbench_ui.h"

namespace plimora::gui {

namespace t = text::workbench;

namespace {

// Ticked digits must stand out at a glance; the platform's pressed look is too faint.
constexpr const char* kDigitStyle =
    "QPushButton { background-color: rgb(245, 245, 245); color: black;"
    " border: 1px solid rgb(128, 128, 128); border-radius: 3px; }"
    "QPushButton:checked { background-color: rgb(230, 90, 40); color: white; font-weight: bold;"
    " border: 1px solid rgb(140, 50, 20); }"
    "QPushButton:disabled { background-color: rgb(220, 220, 220); color: rgb(100, 100, 100); }"
    // Under the mini bet the hundreds stay ticked but cannot be changed: paler, still ticked.
    "QPushButton:checked:disabled { background-color: rgb(238, 170, 140); color: white;"
    " font-weight: bold; border: 1px solid rgb(190, 120, 90); }";

// The up-down arrows move within 1-1000, but a typed number of any size is taken as it stands
// and checked by the command (a list may hold more than 1000 patterns).
constexpr int kArrowMin = 1;
// Upper end of the arrow range only; the two spin boxes that use it are given a far larger maximum
// for typed input.
constexpr int kArrowMax = 1000;

// How place() treats a control whose size hint is larger than its rectangle. Exact keeps the
// rectangle whatever the hint says, Text grows it to the right, and TextRight grows it to the left
// so that the right edge stays in line. Both text modes also grow in height.
enum class Fit { Exact, Text, TextRight };

// Gives the control its final geometry, enlarging the rectangle for the text modes but never
// shrinking it. The size hint is read once, here, so text and font must already be set on the
// control; a later change of either does not move or resize it.
void place(QWidget* w, QRect r, Fit fit = Fit::Exact) {
  if (fit != Fit::Exact) {
    const QSize hint = w->sizeHint();
    if (hint.width() > r.width()) {
      if (fit == Fit::TextRight) {
        // QRect::right() is left + width - 1, hence the + 1. With left 100, width 40 and a hint of
        // 50, right() is 139 and the new left is 90, so the width becomes 50 and the right edge
        // stays at 139.
        r.setLeft(r.right() + 1 - hint.width());
      } else {
        r.setWidth(hint.width());
      }
    }
    if (hint.height() > r.height()) {
      // The extra height is shared above and below, so the text stays level with its neighbours.
      // The odd pixel goes below: for an extra of 5 the top moves up 2 and the bottom moves down
      // 3.
      const int extra = hint.height() - r.height();
      r.adjust(0, -extra / 2, 0, extra - extra / 2);
    }
  }
  w->setGeometry(r);
}

// One point smaller than the form's font, for the few texts that would not fit otherwise.
void useSmallFont(QWidget* w) {
  QFont font = w->font();
  font.setPointSizeF(font.pointSizeF() - 1);
  w->setFont(font);
}

// Creates each control as a direct child of the form, names it and places it. The form owns and
// deletes the controls; the builder only borrows the form pointer and can go as soon as the layout
// is done.
class Builder {
 public:
  explicit Builder(QWidget* form) : form_(form) {}

  QLabel* label(const char* text, QRect r, bool rightAligned = false) {
    auto* label = new QLabel(QString::fromUtf8(text), form_);
    // Alignment matters when the rectangle is wider than the text: the text then still ends at the
    // right edge, the same edge TextRight keeps when the label has to widen.
    if (rightAligned) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(label, r, rightAligned ? Fit::TextRight : Fit::Text);
    return label;
  }

  // The box is only a frame: the controls drawn inside it are its siblings, not its children. It
  // must be created before them, because later siblings are stacked on top and would otherwise be
  // covered by it.
  void group(const char* title, QRect r) {
    auto* group = new QGroupBox(QString::fromUtf8(title), form_);
    place(group, r);
  }

  QPushButton* button(const char* name, const char* text, QRect r) {
    auto* button = new QPushButton(QString::fromUtf8(text), form_);
    button->setObjectName(QString::fromLatin1(name));
    // Keeps Enter from pressing the button by way of a dialog's default-button handling.
    button->setAutoDefault(false);
    place(button, r);
    return button;
  }

  QCheckBox* check(const char* name, const char* text, QRect r, bool small = false) {
    auto* box = new QCheckBox(QString::fromUtf8(text), form_);
    box->setObjectName(QString::fromLatin1(name));
    // Must come before place(), which measures the check box with the font it has at that moment.
    if (small) useSmallFont(box);
    place(box, r, Fit::Text);
    return box;
  }

  QRadioButton* radio(const QString& name, const char* text, QRect r) {
    auto* radio = new QRadioButton(QString::fromUtf8(text), form_);
    radio->setObjectName(name);
    place(radio, r, Fit::Text);
    return radio;
  }

  // Edits are placed Exact, so long content scrolls inside the box instead of widening it.
  // Read-only edits are outputs, filled by code; they get the panel's colour so that they do not
  // look like input fields.
  QLineEdit* edit(const QString& name, QRect r, Qt::Alignment align, bool readOnly,
                  bool digitsOnly = false) {
    auto* edit = new QLineEdit(form_);
    edit->setObjectName(name);
    edit->setAlignment(align | Qt::AlignVCenter);
    if (readOnly) {
      edit->setReadOnly(true);
      edit->setFocusPolicy(Qt::ClickFocus);  // Tab skips it; a click still selects for copying
      QPalette palette = edit->palette();
      palette.setColor(QPalette::Base, kPanelColour);
      setDarkText(palette, QPalette::Text);
      edit->setPalette(palette);
    }
    if (digitsOnly) {
      // The pattern accepts an empty text and sets no limit on length; it blocks anything but the
      // ASCII digits while typing. A validator does not filter text set by code. The edit is its
      // parent and deletes it.
      edit->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    place(edit, r);
    return edit;
  }

  // Sets up a spin box of its own, or the one passed in `spin`, which must already have the form
  // as its parent because nothing here gives it one.
  QSpinBox* spin(const QString& name, QRect r, int minimum, int maximum, int value,
                 QSpinBox* spin = nullptr) {
    if (spin == nullptr) spin = new QSpinBox(form_);
    spin->setObjectName(name);
    // The range comes before the value because setValue() clamps to the range in force, which is 0
    // to 99 on a new QSpinBox.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spin->setGroupSeparatorShown(false);
    place(spin, r);
    return spin;
  }

 private:
  QWidget* form_;
};

// Fills the left part of the form: digit buttons, bet type, reduction options, random digits and
// status. The group boxes come first so that they lie beneath the controls placed over them.
void buildGenerationPanel(QWidget* form, Builder& b, WorkbenchUi& ui) {
  b.group(text::kDigit, dlu(12, 20, 132, 200));
  b.group(t::kGroupBetType, dlu(152, 20, 84, 84));
  b.group(t::kGroupReduction, dlu(240, 20, 64, 84));
  b.group(t::kGroupRandom, dlu(152, 108, 120, 64));
  b.group(text::kState, dlu(152, 176, 84, 46));

  constexpr int kColumnLeft[3] = {28, 64, 100};
  for (int position = 0; position < 3; ++position) {
    for (int digit = 0; digit < 10; ++digit) {
      auto* button = new QPushButton(QString::number(digit), form);
      button->setObjectName(QStringLiteral("digit%1_%2").arg(position).arg(digit));
      button->setCheckable(true);
      button->setAutoDefault(false);
      button->setStyleSheet(QString::fromLatin1(kDigitStyle));
      // The visible text is the bare digit, which repeats in all three columns, so the accessible
      // name adds the position. The first arg() fills the lowest-numbered marker, the second the
      // next one.
      button->setAccessibleName(QString::fromUtf8(t::kDigitNameFmt)
                                    .arg(QString::fromUtf8(text::kPositionNames[position]))
                                    .arg(digit));
      place(button, dlu(kColumnLeft[position], 36 + 18 * digit, 26, 14));
      // One flat array, ten entries per position: position 1, digit 7 is entry 17, named
      // "digit1_7" and placed at x 64, y 36 + 18 * 7 = 162. Code that reads or ticks the digits
      // has to use the same formula.
      ui.digits[position * 10 + digit] = button;
    }
  }

  // Radio buttons with the same parent exclude each other by default. Since all of them are
  // children of the form, the bet radios and the display radios each need a button group, or
  // choosing a display would clear the bet.
  ui.betGroup = new QButtonGroup(form);
  ui.betRadios[0] =
      b.radio(QStringLiteral("betStraightRadio"), BetTypeLabel(BET_STRAIGHT), dlu(158, 35, 41, 10));
  ui.betRadios[1] =
      b.radio(QStringLiteral("betBoxRadio"), BetTypeLabel(BET_BOX), dlu(158, 51, 35, 10));
  ui.betRadios[2] =
      b.radio(QStringLiteral("betSetRadio"), BetTypeLabel(BET_SET), dlu(158, 79, 30, 10));
  ui.betRadios[3] =
      b.radio(QStringLiteral("betMiniRadio"), BetTypeLabel(BET_MINI), dlu(208, 35, 25, 10));
  // The group id equals the index in betRadios, so an id from the group can be used directly: 0
  // straight, 1 box, 2 set, 3 mini.
  for (int bet = 0; bet < 4; ++bet) ui.betGroup->addButton(ui.betRadios[bet], bet);
  // Two check boxes share one caption and are told apart by place: this one sits under the box
  // radio (y 51), the other under the set radio (y 79).
  ui.kReduceBox = b.check("kReduceBoxCheck", t::kKReduce, dlu(164, 63, 34, 10));
  ui.kReduceSet = b.check("kReduceSetCheck", t::kKReduce, dlu(164, 91, 34, 10));
  // The reduction options take the smaller font to stay inside their group.
  ui.excludeAll = b.check("excludeAllCheck", t::kExcludeAll, dlu(246, 36, 52, 10), true);
  ui.excludeDouble = b.check("excludeDoubleCheck", t::kExcludeDouble, dlu(246, 52, 51, 10), true);
  ui.excludeSingle = b.check("excludeSingleCheck", t::kExcludeSingle, dlu(246, 68, 52, 10), true);

  for (int position = 0; position < 3; ++position) {
    const int left = 160 + 36 * position;
    b.label(text::kPositionNames[position], dlu(left, 124, 20, 8));
    // How many digits to draw for this position, 0 to 9, starting at 0. The three columns stand 36
    // units apart, at x 160, 196 and 232.
    ui.randomCounts[position] =
        b.spin(QStringLiteral("randomCount%1").arg(position), dlu(left, 136, 22, 14), 0, 9, 0);
    ui.randomCounts[position]->setAccessibleName(
        QString::fromUtf8(t::kRandomCountNameFmt)
            .arg(QString::fromUtf8(text::kPositionNames[position])));
    b.label(text::kPieces, dlu(left + 25, 139, 8, 8));
    ui.randomButtons[position] = b.button("", t::kRandom, dlu(left, 154, 32, 14));
    // The name is set here because button() takes a plain character string, while this one is
    // built from the position. Shrinking the font after placing is harmless: buttons are placed
    // Exact, without asking for a size hint.
    ui.randomButtons[position]->setObjectName(QStringLiteral("randomButton%1").arg(position));
    useSmallFont(ui.randomButtons[position]);
  }

  ui.status = b.edit(QStringLiteral("statusEdit"), dlu(155, 192, 78, 12), Qt::AlignHCenter, true);
  useSmallFont(ui.status);
  ui.status->setAccessibleName(QString::fromUtf8(t::kStatusName));
  ui.progress = new QProgressBar(form);
  ui.progress->setObjectName(QStringLiteral("progressBar"));
  // Progress is given in percent. Setting the value to 0 shows an empty bar from the start.
  ui.progress->setRange(0, 100);
  ui.progress->setValue(0);
  ui.progress->setTextVisible(false);
  place(ui.progress, dlu(174, 205, 54, 12));
  ui.animation = new StatusAnimation(form);
  ui.animation->setObjectName(QStringLiteral("statusAnimation"));
  place(ui.animation, dlu(156, 205, 13, 14));

  // Created in screen order, top to bottom and left to right: that is the Tab order.
  ui.addMode = b.check("addModeCheck", t::kAddMode, dlu(246, 177, 46, 10));
  ui.generate = b.button("generateButton", t::kGenerate, dlu(240, 192, 60, 14));
  ui.stop = b.button("stopButton", text::kStop, dlu(240, 208, 24, 14));
  ui.reset = b.button("resetButton", t::kReset, dlu(268, 208, 32, 14));
}

void buildPatternPanel(QWidget* form, Builder& b, WorkbenchUi& ui) {
  const auto right = Qt::AlignRight;
  ui.countBefore = b.edit(QStringLiteral("countBeforeEdit"), dlu(320, 20, 22, 14), right, true);
  b.label(t::kCountBeforeUnit, dlu(344, 23, 44, 8));
  ui.countBefore->setAccessibleName(QString::fromUtf8(t::kCountBeforeName));
  b.label(t::kArrow, dlu(328, 43, 8, 8));
  ui.countAfter = b.edit(QStringLiteral("countAfterEdit"), dlu(340, 40, 22, 14), right, true);
  b.label(t::kCountAfterUnit, dlu(366, 43, 13, 8));
  ui.countAfter->setAccessibleName(QString::fromUtf8(t::kCountAfterName));

  ui.displayGroup = new QButtonGroup(form);
  ui.showPatterns =
      b.radio(QStringLiteral("showPatternsRadio"), t::kShowPatterns, dlu(318, 60, 35, 10));
  ui.showResult = b.radio(QStringLiteral("showResultRadio"), t::kShowResult, dlu(361, 60, 24, 10));
  // The ids stand for the display choice: 0 shows the patterns, 1 the judgement result.
  ui.displayGroup->addButton(ui.showPatterns, 0);
  ui.displayGroup->addButton(ui.showResult, 1);

  ui.text = new QPlainTextEdit(form);
  ui.text->setObjectName(QStringLiteral("patternText"));
  ui.text->setReadOnly(true);
  ui.text->setAccessibleName(QString::fromUtf8(t::kPatternTextName));
  // Each line of the list stays on one line of the box; a longer one scrolls sideways.
  ui.text->setLineWrapMode(QPlainTextEdit::NoWrap);
  ui.text->setContextMenuPolicy(Qt::NoContextMenu);  // the form's own menu serves it
  QFont mono(QStringLiteral("Noto Sans Mono CJK JP"));
  // If the named family is not installed, the hint makes Qt look for another fixed-width font, so
  // that columns still line up.
  mono.setStyleHint(QFont::Monospace);
  mono.setPointSize(9);
  ui.text->setFont(mono);
  place(ui.text, dlu(316, 72, 76, 100));

  // The range handed to spin() runs from 0 to 2147483647, wider than the arrows' 1 to 1000, so
  // that a typed 0 or 5000 is not clamped before the command sees it.
  constexpr int kTypedMax = std::numeric_limits<int32_t>::max();
  ui.deleteNumber = b.spin(QStringLiteral("deleteNumberSpin"), dlu(316, 176, 34, 14), 0, kTypedMax,
                           1, new TypedNumberSpinBox(form, kArrowMin, kArrowMax));
  b.label(t::kUnitNumber, dlu(352, 179, 8, 8));
  ui.deleteNumber->setAccessibleName(QString::fromUtf8(t::kDeleteNumberName));
  ui.deleteButton = b.button("deleteButton", t::kDelete, dlu(364, 176, 24, 14));
  ui.wanted = b.spin(QStringLiteral("wantedSpin"), dlu(316, 192, 34, 14), 0, kTypedMax, 1,
                     new TypedNumberSpinBox(form, kArrowMin, kArrowMax));
  b.label(t::kUnitUnits, dlu(352, 195, 8, 8));
  ui.wanted->setAccessibleName(QString::fromUtf8(t::kWantedName));
  ui.extract = b.button("extractButton", text::kExtract, dlu(320, 208, 24, 14));
  ui.axisExtract = b.button("axisExtractButton", t::kAxisExtract, dlu(348, 208, 40, 14));
}

// Builds one row per prize kind, reading prize x hits = amount, then the draw fields and the
// total. There are five kinds for four bet types because a set bet has separate straight and box
// prizes.
void buildJudgementPanel(Builder& b, WorkbenchUi& ui) {
  const auto right = Qt::AlignRight;
  // The money columns are wide enough for the largest prize ("400,000,000") and amounts in the
  // billions, and start far enough right that "セットストレート" has room on its left.
  constexpr int kKindLabelLeft[5] = {34, 42, 22, 30, 30};
  // The order fixes the meaning of the index shared by prizes, hits and amounts, so a change here
  // must be matched wherever those arrays are used.
  const char* const kindLabels[5] = {BetTypeLabel(BET_STRAIGHT), BetTypeLabel(BET_BOX),
                                     t::kSetStraight, t::kSetBox, BetTypeLabel(BET_MINI)};
  for (int kind = 0; kind < 5; ++kind) {
    const int top = 244 + 16 * kind;
    const int labelLeft = kKindLabelLeft[kind];
    // The width is worked out so that each label ends at x 66, four units before the prize edit:
    // kind 2 starts at 22 and is 44 wide. The + 3 centres an 8-high label on a 14-high edit.
    b.label(kindLabels[kind], dlu(labelLeft, top + 3, 66 - labelLeft, 8), true);
    ui.prizes[kind] =
        b.edit(QStringLiteral("prizeEdit%1").arg(kind), dlu(70, top, 43, 14), right, false);
    b.label(t::kYenTimes, dlu(115, top + 3, 21, 8));
    ui.hits[kind] =
        b.edit(QStringLiteral("hitCountEdit%1").arg(kind), dlu(137, top, 24, 14), right, true);
    b.label(t::kUnitsEquals, dlu(163, top + 3, 21, 8));
    ui.amounts[kind] =
        b.edit(QStringLiteral("amountEdit%1").arg(kind), dlu(186, top, 49, 14), right, true);
    b.label(text::kYen, dlu(237, top + 3, 8, 8));
    const QString kindName = QString::fromUtf8(kindLabels[kind]);
    ui.prizes[kind]->setAccessibleName(QString::fromUtf8(t::kPrizeNameFmt).arg(kindName));
    ui.hits[kind]->setAccessibleName(QString::fromUtf8(t::kHitCountNameFmt).arg(kindName));
    ui.amounts[kind]->setAccessibleName(QString::fromUtf8(t::kAmountNameFmt).arg(kindName));
  }

  b.label(text::kDrawPrefix, dlu(256, 261, 8, 8));
  // Draw and winning number are line edits rather than spin boxes, so leading zeros survive: "007"
  // stays "007". Only the characters are limited here, not the length.
  ui.drawNumber =
      b.edit(QStringLiteral("drawNumberEdit"), dlu(266, 258, 28, 14), right, false, true);
  b.label(text::kDrawSuffix, dlu(297, 261, 8, 8));
  ui.drawNumber->setAccessibleName(QString::fromUtf8(text::kDrawNumberName));
  b.label(text::kWinningNumberLabel, dlu(312, 261, 42, 8), true);
  ui.winningNumber =
      b.edit(QStringLiteral("winningNumberEdit"), dlu(356, 258, 24, 14), right, false, true);
  ui.winningNumber->setAccessibleName(QString::fromUtf8(text::kWinningNumberName));

  b.label(t::kTotal, dlu(250, 309, 15, 8));
  ui.total = b.edit(QStringLiteral("totalEdit"), dlu(266, 306, 56, 14), right, true);
  ui.total->setAccessibleName(QString::fromUtf8(t::kTotalName));
  b.label(text::kYen, dlu(324, 309, 8, 8));
  ui.judge = b.button("judgeButton", t::kJudge, dlu(344, 286, 42, 14));
  ui.judgeReset = b.button("judgeResetButton", t::kReset, dlu(344, 306, 42, 14));
}

}  // namespace

// Creates all controls and stores pointers to them in `ui`, which does not own them. Run it once
// per form and before anything reads `ui`: a second run would add a second set of controls and
// overwrite the pointers. No signals are connected here.
void buildWorkbenchUi(QWidget* form, WorkbenchUi& ui) {
  Builder b(form);
  // Title labels sit on the title bars the form paints.
  b.label(t::kGenerate, dlu(12, 6, 36, 8))->setObjectName(QStringLiteral("titleLabel0"));
  b.label(t::kTitlePatterns, dlu(318, 6, 22, 8))->setObjectName(QStringLiteral("titleLabel1"));
  b.label(t::kJudge, dlu(12, 230, 28, 8))->setObjectName(QStringLiteral("titleLabel2"));

  // The order of these calls is also the Tab order between the panels: generation, then patterns,
  // then judgement.
  buildGenerationPanel(form, b, ui);
  buildPatternPanel(form, b, ui);
  buildJudgementPanel(b, ui);
}

}  // namespace plimora::gui
