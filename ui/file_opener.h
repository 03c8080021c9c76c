// Opens a file in another program: the desktop's opener first, then a text editor. The opener
// tells only by its exit code whether it found a program for the file, so it is watched until it
// answers; an editor is left running on its own.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace ujoui {

class FileOpener : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // Starts opening the file; `finished` tells whether some program took it.
    void Open(const QString& path);
    // The text editors tried, in order, after the desktop's opener: the one the player named in
    // VISUAL, then the usual desktop editors. Only those found on the PATH count.
    static QStringList Editors();

  signals:
    void finished(bool opened);

  private:
    void TryEditors();
    QString path_;
};

}  // namespace ujoui
