#pragma once
// The ledger's commands of the main window: record the workbench's active list as a purchase,
// seal it as a forecast, open 購入記録, and judge the pending entries when the database gained
// draws. The store is opened for each command and closed again, so that the command line may
// write it in between.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace plimora {
class Document;
class Ledger;
struct LedgerJudgeReport;
class Store;
}  // namespace plimora

namespace plimora::gui {

class FileDialogs;
class LedgerDialog;
class MessageBoxes;

/// Where the ledger's files are: the database folder's draw file and its store.
struct LedgerPaths {
  std::string database;
  std::string store;
  /// The paths of the start-up directory.
  static LedgerPaths inFolder(const QString& folder);
};

/// The database's draws as draw → winning number; a draw file that is missing gives none (it is
/// never created here).
std::map<int, std::string> ReadWinningNumbers(const std::string& databasePath);

/// Opens the store, runs `use(ledger)` and closes it again; a store or ledger failure is shown
/// as a warning over `parent` and gives false.
bool WithLedger(const LedgerPaths& paths, MessageBoxes& boxes, QWidget* parent,
                const std::function<void(plimora::Store&, plimora::Ledger&)>& use);

/// What a judgement changed, for a message: how many draws were judged and the new wins.
QString JudgeReportText(const plimora::LedgerJudgeReport& report);

class LedgerCommands : public QObject {
  Q_OBJECT
 public:
  /// `draftDraw` gives the form's draw number text, the default first draw of a purchase.
  LedgerCommands(QWidget* window, const plimora::Document& document, MessageBoxes& boxes,
                 FileDialogs& files, LedgerPaths paths, std::function<QString()> draftDraw);

  void recordPurchase();
  void sealForecast();
  void openLedger();
  /// After the database changed: judges what can be judged and lists new wins in one message.
  void judgeAfterDatabaseChange();

  /// The ledger window while it is open (tests read it).
  LedgerDialog* ledgerDialog() const;

 signals:
  /// The store's entries changed (recorded, sealed, judged).
  void ledgerChanged();

 private:
  bool refuseEmptyList();

  QWidget* window_;
  const plimora::Document& document_;
  MessageBoxes& boxes_;
  FileDialogs& files_;
  LedgerPaths paths_;
  std::function<QString()> draftDraw_;
  QPointer<LedgerDialog> dialog_;
};

}  // namespace plimora::gui
