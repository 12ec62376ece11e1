#pragma once
// The one document of the application and its life: new, open, reopen, save, save as, the
// unsaved-changes question and the recent-files list. The main window only wires commands to it.

#include <QObject>
#include <QString>

#include "core/workbench/document.h"

class QWidget;

namespace plimora::gui {

class AppSettings;
class FileDialogs;
class MessageBoxes;

class DocumentController : public QObject {
  Q_OBJECT
 public:
  /// `dialogParent` owns the boxes and file dialogs shown by the controller.
  DocumentController(AppSettings& settings, MessageBoxes& boxes, FileDialogs& dialogs,
                     QWidget* dialogParent = nullptr);

  plimora::Document& document() { return doc_; }
  const plimora::Document& document() const { return doc_; }

  /// The file of the document; empty while it has never been saved.
  QString path() const { return path_; }
  /// The file name, or "無題" for an untitled document.
  QString displayName() const;
  bool isModified() const { return modified_; }
  void setModified(bool modified);

  /// While a job of the form runs, its result is still to reach the document: every command
  /// below that would save or replace the document is refused with a message and returns false.
  void setJobRunning(bool running) { jobRunning_ = running; }

  /// Asks the unsaved-changes question when the document is modified. True when the caller may
  /// go on (saved, or changes discarded); false on Cancel or when the save failed.
  bool maybeSave();

  /// A fresh document with the print settings of the settings file; the draw number stays.
  bool newDocument();
  /// Asks for a file, then opens it.
  bool open();
  /// Opens `path`, even when it is the open document's own file: it is read again, after the
  /// unsaved-changes question. A file that cannot be read is reported and nothing changes.
  bool openFile(const QString& path);
  /// Opens entry `index` of the recent-files list; an entry that fails is dropped from it.
  bool openRecent(int index);
  /// Saves to the document's file, or asks for one when it has none.
  bool save();
  /// Asks for a file (".plm" added when missing) and saves to it.
  bool saveAs();

 signals:
  /// The document was replaced (new or open): the form reloads every control from it.
  void documentReset();
  /// The name, the file or the modified flag changed.
  void stateChanged();
  /// The recent-files list in the settings changed.
  void recentFilesChanged();

 private:
  /// Shows the refusal and returns true while a job runs.
  bool refusedForJob();
  bool saveTo(const QString& path);
  bool load(const QString& path);
  /// The document now belongs to `absolute`, unmodified and first in the recent list; after a
  /// read, the form reloads first.
  void adoptFile(const QString& absolute, bool reloaded);

  AppSettings& settings_;
  MessageBoxes& boxes_;
  FileDialogs& dialogs_;
  QWidget* dialogParent_;
  plimora::Document doc_;
  QString path_;
  bool modified_ = false;
  bool jobRunning_ = false;
};

}  // namespace plimora::gui
