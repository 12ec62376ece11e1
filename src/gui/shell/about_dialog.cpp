/*
 * Builds the small dialog that shows the application icon beside the version text. Everything
 * happens in the constructor: the widgets sit in one row, and OK closes the dialog through
 * accept().
 */
#include "gui/shell/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/common/version.h"
#include "gui/common/panel_colour.h"
#include "gui/shell/icons.h"
#include "gui/shell/shell_texts.h"

namespace plimora::gui {

namespace t = text::shell;

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("aboutDialog"));
  setWindowTitle(QString::fromUtf8(t::kAboutCaption));
  // Clears only the title bar's context help button and keeps the other window flags.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  setPanelBackground(this);

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("aboutIcon"));
  icon->setPixmap(appIcon().pixmap(32, 32));
  auto* version = new QLabel(
      QString::fromUtf8(t::kAboutVersionFmt).arg(QString::fromUtf8(plimora::kVersion)), this);
  version->setObjectName(QStringLiteral("aboutVersion"));

  auto* ok = new QPushButton(QString::fromUtf8(text::kOk), this);
  ok->setObjectName(QStringLiteral("aboutOk"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addSpacing(12);
  row->addWidget(version, 1, Qt::AlignVCenter);
  row->addSpacing(12);
  row->addWidget(ok, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  // Ties the dialog to its size hint, so the user cannot resize it and it grows with a longer
  // version text or a larger font.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace plimora::gui
