#pragma once
// File names cross between Qt and the core as the bytes the file system uses (QFile's encoding
// of names), so a name the locale cannot spell as UTF-8 still opens the same file.

#include <QFile>
#include <QString>
#include <string>

namespace plimora::gui {

inline std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

inline QString fromNativePath(const std::string& path) { return QFile::decodeName(path.c_str()); }

}  // namespace plimora::gui
