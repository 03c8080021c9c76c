/*
 * Open runs xdg-open and waits for its first answer; TryEditors falls back to starting each found
 * editor detached, stopping at the first that starts. Either path ends in exactly one finished
 * signal.
 */
#include "ui/file_opener.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace ujoui {

namespace {

// An opener still running after this long has handed the file on (some wait for the program
// they started); one that fails says so at once.
constexpr int kOpenerAnswerMs = 3000;

}  // namespace

QStringList FileOpener::Editors() {
    QStringList names;
    const QString visual = qEnvironmentVariable("VISUAL");
    if (!visual.isEmpty()) names << visual;
    names << QStringLiteral("gnome-text-editor") << QStringLiteral("gedit")
          << QStringLiteral("kate") << QStringLiteral("kwrite") << QStringLiteral("mousepad")
          << QStringLiteral("xed") << QStringLiteral("pluma") << QStringLiteral("featherpad");
    QStringList found;
    for (const QString& name : names) {
        const QString program = QStandardPaths::findExecutable(name);
        // Names are compared by resolved path, so VISUAL=gedit and the listed gedit are tried
        // once.
        if (!program.isEmpty() && !found.contains(program)) found << program;
    }
    return found;
}

void FileOpener::Open(const QString& path) {
    path_ = path;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        TryEditors();
        return;
    }
    // Not a child of this object: an editor the opener waits on must outlive the window.
    auto* process = new QProcess;
    // Shared by the error, finish and timer callbacks so that only the first answer counts; the
    // shared_ptr keeps it alive after Open returns.
    auto answered = std::make_shared<bool>(false);
    const auto answer = [this, answered](bool opened) {
        if (*answered) return;
        *answered = true;
        if (opened) {
            emit finished(true);
        } else {
            TryEditors();
        }
    };
    connect(process, &QProcess::errorOccurred, this, [answer](QProcess::ProcessError e) {
        // Other errors are left to finished, which judges by exit status and code.
        if (e == QProcess::FailedToStart) answer(false);
    });
    connect(process, &QProcess::finished, this, [answer](int code, QProcess::ExitStatus status) {
        // A crash or a nonzero exit means no program took the file, so the editors are tried.
        answer(status == QProcess::NormalExit && code == 0);
    });
    // With no parent, the process deletes itself when it finishes or when it never started, since
    // a process that fails to start emits no finished.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) process->deleteLater();
    });
    // If the timer answers first, a later failing exit is ignored.
    QTimer::singleShot(kOpenerAnswerMs, this, [answer] { answer(true); });
    process->start(opener, {path});
}

void FileOpener::TryEditors() {
    for (const QString& editor : Editors()) {
        // startDetached only reports whether the editor started, not whether it opened the file.
        if (QProcess::startDetached(editor, {path_})) {
            emit finished(true);
            return;
        }
    }
    emit finished(false);
}

}  // namespace ujoui
