#pragma once
// The version dialog: the application icon, the version text and OK on the pale yellow of the
// program's dialogs.

#include <QDialog>

namespace plimora::gui {

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace plimora::gui
