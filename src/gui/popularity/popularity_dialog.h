#pragma once
// 「人気度」: how popular each number is with buyers, from the winner counts in the store, as ten
// coloured maps with a tooltip per number, the most and least popular numbers, how far the
// estimate held on draws it was not fitted on, and what popularity is and is not.

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/popularity/popularity.h"

class QLabel;
class QListWidget;

namespace plimora::gui {

class PopularityMap;

/// The estimate from the store at `storePath` (never created here), or why there is none.
std::variant<plimora::PopularityReport, QString> ReadPopularity(const std::string& storePath);

class PopularityDialog : public QDialog {
  Q_OBJECT
 public:
  PopularityDialog(plimora::PopularityReport report, QWidget* parent = nullptr);

  const plimora::PopularityReport& report() const { return report_; }
  PopularityMap& map() { return *map_; }

 private:
  plimora::PopularityReport report_;
  PopularityMap* map_ = nullptr;
};

}  // namespace plimora::gui
