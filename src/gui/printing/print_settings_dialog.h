#pragma once
// The print settings dialog: mark-sheet orientation, the two shifts, the units, continuation
// and index options. OK refuses the first edit, in the order of the fields, that holds no integer
// or a value outside its range, with a message and the focus on that edit.

#include <QDialog>
#include <utility>
#include <vector>

#include "core/printing/print_settings_check.h"
#include "core/workbench/document.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace plimora::gui {

class MessageBoxes;

/// The ten print values of a document: the eight settings and the two pitch adjustments.
struct PrintValues {
  plimora::PrintSettings print;
  int32_t adjustX = 0;
  int32_t adjustY = 0;
  friend bool operator==(const PrintValues&, const PrintValues&) = default;

  static PrintValues of(const plimora::Document& doc);
  void applyTo(plimora::Document& doc) const;
};

class PrintSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  PrintSettingsDialog(const PrintValues& values, MessageBoxes& boxes, QWidget* parent = nullptr);

  /// The values as accepted (or as given, before OK).
  PrintValues values() const { return values_; }

 public slots:
  void accept() override;

 private:
  void restoreDefaults();
  void showValues();
  QLineEdit* addSpinEdit(const char* name, const char* key, bool signedValue,
                         const char* spokenName);
  void refuse(QLineEdit* edit, const QString& message);

  MessageBoxes& boxes_;
  PrintValues values_;
  QButtonGroup* orientation_ = nullptr;
  QLineEdit* shiftX_ = nullptr;
  QLineEdit* shiftY_ = nullptr;
  QCheckBox* units_ = nullptr;
  QCheckBox* continuation_ = nullptr;
  QLineEdit* unitCount_ = nullptr;
  QLineEdit* continuationCount_ = nullptr;
  QCheckBox* index_ = nullptr;
  /// The edits in the order of the fields, each with the setting it holds.
  std::vector<std::pair<const plimora::PrintField*, QLineEdit*>> edits_;
};

}  // namespace plimora::gui
