/*
 * Shows the read-me read by load in a read-only fixed-width viewer, with a find bar and a button
 * that hands the file to another program. The button goes through openInEditor_ when one was
 * given, otherwise through FileOpener, whose finished signal re-enables it. Either failure ends in
 * TellWhereTheFileIs. path_ is set only by a successful load, so the button always acts on the
 * last file loaded.
 */
#include "ui/readme_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/file_opener.h"

namespace ujoui {

namespace {
// Larger read-me files are shown up to here: the file is the program's own, this only bounds it.
constexpr qint64 kMaxReadmeBytes = 4 * 1024 * 1024;
}  // namespace

ReadmeWindow::ReadmeWindow(QWidget* parent, std::function<bool(const QString&)> openInEditor)
    : QDialog(parent, Qt::Window), openInEditor_(std::move(openInEditor)) {
    setObjectName(QStringLiteral("ReadmeWindow"));
    setWindowTitle(QStringLiteral("How to play Ujo"));
    viewer_ = new QPlainTextEdit(this);
    viewer_->setReadOnly(true);
    // Read-only, yet the cursor moves with the keys, so that the text can be read line by line.
    viewer_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    viewer_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewer_->setAccessibleName(QStringLiteral("Read-me"));

    auto* findLabel = new QLabel(QStringLiteral("&Find:"), this);
    search_ = new QLineEdit(this);
    search_->setClearButtonEnabled(true);
    // The label's "&F" mnemonic, Alt+F, moves the focus to the search field.
    findLabel->setBuddy(search_);
    next_ = new QPushButton(QStringLiteral("Find &Next"), this);
    found_ = new QLabel(this);
    editor_ = new QPushButton(QStringLiteral("&Open in Editor"), this);
    // With autoDefault off on all three buttons, none becomes the dialog's default, so Return in
    // the search field runs only the search.
    editor_->setAutoDefault(false);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setAutoDefault(false);
    next_->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(findLabel);
    bar->addWidget(search_, 1);
    bar->addWidget(next_);
    bar->addWidget(found_);
    bar->addStretch();
    bar->addWidget(editor_);
    bar->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(viewer_, 1);
    layout->addLayout(bar);

    const auto find = [this] { findNext(search_->text()); };
    connect(search_, &QLineEdit::returnPressed, this, find);
    connect(next_, &QPushButton::clicked, this, find);
    // Typing clears the note left by the last search.
    connect(search_, &QLineEdit::textChanged, found_, &QLabel::clear);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    opener_ = new FileOpener(this);
    connect(opener_, &FileOpener::finished, this, [this](bool opened) {
        editor_->setEnabled(true);
        if (!opened) TellWhereTheFileIs();
    });
    connect(editor_, &QPushButton::clicked, this, [this] {
        if (openInEditor_) {
            // openInEditor_ answers at once with whether it opened the file, so the button stays
            // enabled.
            if (!openInEditor_(path_)) TellWhereTheFileIs();
            return;
        }
        // This also keeps a second Open from starting while the first is still waiting for its
        // answer.
        editor_->setEnabled(false);  // until the desktop answers
        opener_->Open(path_);
    });
    // Ctrl+F, as in every reader of text, goes to the search field.
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });
    resize(720, 640);
}

void ReadmeWindow::TellWhereTheFileIs() {
    // An absolute path in native form, which the player can select and copy from the message box.
    const QString where = QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath());
    found_->setText(QStringLiteral("No program could open the file."));
    QMessageBox box(QMessageBox::Information, QStringLiteral("Ujo"),
                    QStringLiteral("No program could open the read-me. It is the file\n\n%1\n\n"
                                   "You can open it with any text editor.")
                        .arg(where),
                    QMessageBox::Ok, this);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

bool ReadmeWindow::load(const QString& path) {
    QFile file(path);
    // On failure path_ and the shown text stay as they were; the caller learns it from the false
    // result.
    if (!file.open(QIODevice::ReadOnly)) return false;
    path_ = path;
    // A file longer than kMaxReadmeBytes shows only its beginning.
    viewer_->setPlainText(QString::fromUtf8(file.read(kMaxReadmeBytes)));
    return true;
}

QString ReadmeWindow::text() const {
    return viewer_->toPlainText();
}

bool ReadmeWindow::findNext(const QString& what) {
    if (what.isEmpty()) return false;
    // find searches forward from the cursor; on a miss the cursor goes to the start and the search
    // runs once more. Example: with the cursor after the last match, the next search lands on the
    // first match.
    if (!viewer_->find(what)) {
        QTextCursor top = viewer_->textCursor();
        top.movePosition(QTextCursor::Start);
        viewer_->setTextCursor(top);
        if (!viewer_->find(what)) {
            // Shown only when the text occurs nowhere in the document.
            found_->setText(QStringLiteral("Not found"));
            return false;
        }
    }
    found_->clear();
    return true;
}

}  // namespace ujoui
