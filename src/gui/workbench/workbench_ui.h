#pragma once
// The widgets of the workbench form and the function that creates and places them.

#include <QColor>
#include <QRect>
#include <array>

#include "gui/common/panel_colour.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace plimora::gui {

class StatusAnimation;

/// The form's colours besides the panels' (kPanelColour): background and title bars.
inline const QColor kFormBackground(255, 204, 102);
inline const QColor kTitleColour(204, 255, 153);

/// Panels and title bars, in pixels, painted under the controls.
inline constexpr std::array<QRect, 3> kPanelRects = {QRect(QPoint(12, 12), QPoint(540, 338)),
                                                     QRect(QPoint(545, 12), QPoint(695, 338)),
                                                     QRect(QPoint(12, 356), QPoint(695, 490))};
inline constexpr std::array<QRect, 3> kTitleBarRects = {QRect(QPoint(12, 7), QPoint(540, 24)),
                                                        QRect(QPoint(545, 7), QPoint(695, 24)),
                                                        QRect(QPoint(12, 343), QPoint(695, 360))};

/// The form's size in pixels.
inline constexpr int kFormWidth = 707;
inline constexpr int kFormHeight = 498;

struct WorkbenchUi {
  /// Index 10 × position + digit, as the digit selection.
  std::array<QPushButton*, 30> digits{};
  /// Ids are the bet types 0-3.
  QButtonGroup* betGroup = nullptr;
  std::array<QRadioButton*, 4> betRadios{};
  QCheckBox* kReduceBox = nullptr;
  QCheckBox* kReduceSet = nullptr;
  QCheckBox* excludeAll = nullptr;
  QCheckBox* excludeDouble = nullptr;
  QCheckBox* excludeSingle = nullptr;

  std::array<QSpinBox*, 3> randomCounts{};
  std::array<QPushButton*, 3> randomButtons{};

  QLineEdit* status = nullptr;
  QProgressBar* progress = nullptr;
  StatusAnimation* animation = nullptr;
  QPushButton* generate = nullptr;
  QPushButton* reset = nullptr;
  QPushButton* stop = nullptr;
  QCheckBox* addMode = nullptr;

  QLineEdit* countBefore = nullptr;
  QLineEdit* countAfter = nullptr;
  /// Ids: 0 the pattern list, 1 the result.
  QButtonGroup* displayGroup = nullptr;
  QRadioButton* showPatterns = nullptr;
  QRadioButton* showResult = nullptr;
  QPlainTextEdit* text = nullptr;

  QSpinBox* wanted = nullptr;
  QSpinBox* deleteNumber = nullptr;
  QPushButton* extract = nullptr;
  QPushButton* axisExtract = nullptr;
  QPushButton* deleteButton = nullptr;

  QLineEdit* drawNumber = nullptr;
  QLineEdit* winningNumber = nullptr;
  /// Straight, box, set-straight, set-box, mini.
  std::array<QLineEdit*, 5> prizes{};
  std::array<QLineEdit*, 5> hits{};
  std::array<QLineEdit*, 5> amounts{};
  QLineEdit* total = nullptr;
  QPushButton* judge = nullptr;
  QPushButton* judgeReset = nullptr;
};

/// Creates every control as a child of `form` at its place on the form.
void buildWorkbenchUi(QWidget* form, WorkbenchUi& ui);

}  // namespace plimora::gui
