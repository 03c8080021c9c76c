// The read-me shown in the program's own window: read-only, with a search field, so that help
// appears on every desktop whether or not it has an application for text files.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ujoui {

class FileOpener;

class ReadmeWindow : public QDialog {
    Q_OBJECT
  public:
    // openInEditor, when given, hands the file on in place of the desktop's opener and the
    // editors (tests); false when nothing could open it.
    ReadmeWindow(QWidget* parent, std::function<bool(const QString&)> openInEditor);
    // Reads the file; false (and the old text kept) when it cannot be read.
    bool load(const QString& path);
    QString text() const;
    // Selects the next match after the cursor, from the top again past the last; false for none.
    bool findNext(const QString& what);

    QPlainTextEdit* viewer() const { return viewer_; }
    QLineEdit* searchField() const { return search_; }
    QPushButton* editorButton() const { return editor_; }
    QPushButton* closeButton() const { return close_; }

  private:
    // Nothing could open the file: the player learns where it is, to open it himself.
    void TellWhereTheFileIs();

    QString path_;
    FileOpener* opener_;
    std::function<bool(const QString&)> openInEditor_;
    QPlainTextEdit* viewer_;
    QLineEdit* search_;
    QLabel* found_;
    QPushButton* next_;
    QPushButton* editor_;
    QPushButton* close_;
};

}  // namespace ujoui
