#pragma once
// The first start of an installed application: the package ships the draw history under
// <prefix>/share/plimora, and a user who starts with no draw database is offered it once.
// A run from the build folder has no such folder beside it, so it never asks.

#include <QString>

class QWidget;

namespace plimora::gui {

class MessageBoxes;

/// <applicationDir>/../share/plimora/numbers3-history.csv when that file exists, else empty.
QString shippedHistoryFile(const QString& applicationDir);

/// With no Numbers3DB.dat in `databaseDir` and a `historyFile`, asks one question and on "はい"
/// imports the history into a new database there, with its dates and the prizes of the payouts
/// file shipped beside it (numbers3-payouts.csv) in the store, as `db import` of both does. A
/// history that cannot be read is reported and leaves no database. Returns whether the database
/// was created.
bool offerShippedHistory(QWidget* parent, MessageBoxes& boxes, const QString& databaseDir,
                         const QString& historyFile);

}  // namespace plimora::gui
