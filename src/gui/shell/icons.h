#pragma once
// The application icon and the toolbar's 16 × 15 button images, drawn in code (the Qt here has
// no SVG image plugin; packaging/plimora.svg is the same icon for the desktop).

#include <QIcon>

namespace plimora::gui {

enum class ToolIcon {
  New,
  Open,
  Save,
  DatabaseManage,
  Analysis,
  DigitPrediction,
  PatternPrediction,
  PredictionExtraction,
  Download,
  MarkSheetPrint,
  About,
};

/// Three digit tiles on the workbench's orange, at the usual sizes 16 to 256.
QIcon appIcon();
/// One toolbar button image (16 × 15 pixels).
QIcon toolbarIcon(ToolIcon which);

}  // namespace plimora::gui
