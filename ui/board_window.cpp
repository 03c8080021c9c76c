#include "ui/board_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QTextDocument>
#include <QUrl>

#include "game/rules.h"
#include "ui/art.h"
#include "ui/aux_windows.h"
#include "ui/controls.h"
#include "ui/save_file.h"

namespace ujoui {

namespace {

constexpr int kClientWidth = 869;
constexpr int kClientHeight = 671;
const char* const kSettingsFile = "ujo.ini";

std::string WidgetKey(const std::string& name, int index) {
    return index >= 0 ? name + "(" + std::to_string(index) + ")" : name;
}

// Fonts and backgrounds of the labels, in pixels at 96 dpi (12 pt = 16 px).
TextStyle StyleOf(const std::string& name) {
    TextStyle s;
    if (name == "highbidinfo") {
        s.pixelSize = 19, s.bold = true;
    } else if (name == "SunNumbers") {
        s.pixelSize = 32, s.bold = true;
    } else if (name == "EpochLabel") {
        s.pixelSize = 19;
    } else if (name == "TrackLabel") {
        s.pixelSize = 19, s.underline = true;
    } else if (name == "UjoTrackLabel") {
        s.pixelSize = 29, s.bold = true;
    } else if (name == "SunOnBlockNumber" || name == "pScore") {
        s.pixelSize = 37, s.bold = true;
    } else if (name == "pName") {
        s.pixelSize = 24, s.underline = true;
    } else if (name == "NumOfTile") {
        s.pixelSize = 16, s.bold = true, s.opaque = true;
        s.align = Qt::AlignLeft | Qt::AlignTop;
    } else if (name == "status") {
        s.pixelSize = 21, s.opaque = true;
    }
    return s;
}

// Pictures drawn inside a border; the background pictures have none.
bool HasBorder(const std::string& name) {
    return name != "Image1" && name != "ShadowBack";
}

QString ToolTipText(const std::string& text) {
    const QString t = QString::fromStdString(text);
    // Tool tips are plain text even when they look like markup.
    return Qt::mightBeRichText(t)
               ? QStringLiteral("<p style='white-space:pre'>") + t.toHtmlEscaped()
               : t;
}

QIcon ButtonIcon(const ujo::Picture& picture) {
    QIcon icon;
    for (qreal dpr : {1.0, 2.0}) icon.addPixmap(ArtPixmap(picture, QSize(40, 40), dpr));
    return icon;
}

struct MenuEntry {
    const char* name;  // nullptr for a separator
    const char* caption;
    QKeySequence shortcut;
};

}  // namespace

BoardWindow::BoardWindow(QWidget* parent) : QMainWindow(parent) {
    InitArt();
    setWindowTitle(QStringLiteral("Ujo"));
    setWindowIcon(QIcon(QStringLiteral(":/art/icon.svg")));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint);
    readmePath = QCoreApplication::applicationDirPath() + QStringLiteral("/readme.txt");
    openFile = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    game_.ports = this;
    BuildBoard();
    BuildMenus();
    setFixedSize(sizeHint());
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { Key("Escape"); });
    Sync();
}

BoardWindow::~BoardWindow() {
    game_.ports = nullptr;
}

void BoardWindow::BuildBoard() {
    board_ = new QWidget(this);
    board_->setObjectName(QStringLiteral("board"));
    board_->setFixedSize(kClientWidth, kClientHeight);
    board_->installEventFilter(this);
    setCentralWidget(board_);

    auto plain = [&](const std::string& name, int index = -1) {
        auto* w = new ControlWidget(this, name, index, board_);
        w->setTextStyle(StyleOf(name));
        w->setBorder(HasBorder(name));
        Bind(name, index, w);
    };
    auto range = [&](const std::string& name, int lo, int hi) {
        for (int i = lo; i <= hi; ++i) {
            if (ujo::FindControl(game_.board, name, i)) plain(name, i);
        }
    };

    // Created from the back to the front, so that each widget lies above the ones before it.
    plain("Image1");
    for (const char* r :
         {"ButtonBox", "TrackBox", "BlockBox", "Box1", "Box2", "Box3", "Box4", "Box5"}) {
        plain(r);
    }
    plain("ShadowBack");
    plain("BlockImages", 9);
    range("BlockImages", 0, 8);
    range("SunTiles", 0, 20);
    plain("TileToGod");
    range("tile", 1, 90);
    plain("TurnMarker");
    range("UjoDot", 0, 9);
    for (const char* l :
         {"EpochLabel", "TrackLabel", "UjoTrackLabel", "SunOnBlockNumber", "highbidinfo"}) {
        plain(l);
    }
    range("pName", 1, 5);
    range("pScore", 1, 5);
    range("SunNumbers", 0, 20);
    range("NumOfTile", 1, 90);
    plain("status");

    auto* line = new QWidget(board_);
    line->setObjectName(QStringLiteral("StatusLine"));
    line->setGeometry(0, 648, kClientWidth, 1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, QColor(96, 72, 40));
    line->setPalette(pal);

    auto* confirm = new WrapButton(board_);
    confirm->setFont(BoardFont(16, true));
    connect(confirm, &QPushButton::clicked, this, [this] { ControlClicked("confirm", -1); });
    Bind("confirm", -1, confirm);
    for (const char* name : {"button1", "button2"}) {
        auto* b = new QToolButton(board_);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(40, 40));
        b->setFont(BoardFont(16, true));
        const std::string n = name;
        connect(b, &QToolButton::clicked, this, [this, n] { ControlClicked(n, -1); });
        Bind(name, -1, b);
    }
    auto* cont = new WrapButton(board_);
    cont->setFont(BoardFont(29));
    connect(cont, &QPushButton::clicked, this, [this] { ControlClicked("continue", -1); });
    Bind("continue", -1, cont);
    Bind("StatusHistory", -1, new StatusHistoryBox(this, board_));
}

void BoardWindow::Bind(const std::string& name, int index, QWidget* widget) {
    const ujo::Control* model = ujo::FindControl(game_.board, name, index);
    if (!model) return;
    widget->setObjectName(QString::fromStdString(WidgetKey(name, index)));
    widgets_[WidgetKey(name, index)] = widget;
    bindings_.push_back({model, widget, *model, true});
}

void BoardWindow::BuildMenus() {
    const auto add = [this](const char* title, const char* name,
                            std::initializer_list<MenuEntry> entries) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(title));
        menu->setObjectName(QString::fromLatin1(name));
        for (const MenuEntry& e : entries) {
            if (!e.name) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(QString::fromLatin1(e.caption));
            a->setObjectName(QString::fromLatin1(e.name));
            a->setShortcut(e.shortcut);
            const char* item = e.name;
            connect(a, &QAction::triggered, this, [this, item] { MenuTriggered(item); });
            actions_[item] = a;
        }
    };
    add("Game", "menuGame",
        {{"new3PG", "New Three Player Game", Qt::Key_F3},
         {"new4PG", "New Four Player Game", Qt::Key_F4},
         {"new5PG", "New Five Player Game", Qt::Key_F5},
         {nullptr, nullptr, {}},
         {"mnuExit", "E&xit", {}}});
    add("Options", "overOptions",
        {{"changeName", "Set Player Name", {}},
         {nullptr, nullptr, {}},
         {"EasyMode", "Easy Mode", {}},
         {nullptr, nullptr, {}},
         {"ShowScores", "Display Scores", {}},
         {"ShowFDSuns", "Display Face-Down Suns", {}},
         {"ShowShadow", "Show Background Tiles", {}},
         {nullptr, nullptr, {}},
         {"SkipContinue", "Skip Continues", {}},
         {"SkipConfirm", "Skip Confirmation", {}}});
    add("Help", "mnuH",
        {{"mnuHelp", "How to play Ujo", Qt::Key_F1},
         {"ShowComposition", "Initial Bag Composition", {}},
         {nullptr, nullptr, {}},
         {"hint", "Hint", Qt::Key_F9},
         {nullptr, nullptr, {}},
         {"mnuAbout", "About Ujo", {}}});
    for (const char* option :
         {"EasyMode", "ShowScores", "ShowFDSuns", "ShowShadow", "SkipContinue", "SkipConfirm"}) {
        actions_[option]->setCheckable(true);
    }
}

QWidget* BoardWindow::Control(const QString& name, int index) const {
    auto it = widgets_.find(WidgetKey(name.toStdString(), index));
    return it == widgets_.end() ? nullptr : it->second;
}

QAction* BoardWindow::Action(const QString& menuItem) const {
    auto it = actions_.find(menuItem.toStdString());
    return it == actions_.end() ? nullptr : it->second;
}

void BoardWindow::StartUp(const std::string* settingsText, std::uint64_t seed) {
    ujo::StartUp(game_, settingsText, seed);
    Sync();
}

void BoardWindow::StartUpFromFiles() {
    QFile file(QString::fromLatin1(kSettingsFile));
    std::string text;
    const bool read = file.open(QIODevice::ReadOnly);
    // Only the head of the file counts: a huge file cannot slow the start or the game.
    if (read) text = file.read(static_cast<qint64>(ujo::kSettingsMaxBytes)).toStdString();
    // The clock seeds the game: milliseconds since the epoch change with every start.
    StartUp(read ? &text : nullptr,
            static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()));
}

void BoardWindow::Apply(Binding& b) {
    const ujo::Control& c = *b.model;
    ujo::Control& shown = b.shown;
    QWidget* w = b.widget;
    const bool fresh = b.fresh;
    b.fresh = false;

    if (fresh || c.left != shown.left || c.top != shown.top || c.width != shown.width ||
        c.height != shown.height) {
        w->setGeometry(c.left, c.top, c.width, c.height);
    }
    if (fresh || c.tooltip != shown.tooltip) w->setToolTip(ToolTipText(c.tooltip));
    if (fresh || c.enabled != shown.enabled) w->setEnabled(c.enabled);

    if (auto* cw = qobject_cast<ControlWidget*>(w)) {
        cw->setModel(c);
    } else if (auto* box = qobject_cast<StatusHistoryBox*>(w)) {
        box->setHistoryText(c.caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (fresh || c.caption != shown.caption) button->setText(QString::fromStdString(c.caption));
        if ((fresh || !(c.picture == shown.picture)) && qobject_cast<QToolButton*>(w)) {
            button->setIcon(ButtonIcon(c.picture));
        }
    }
    if (fresh || c.visible != shown.visible) w->setVisible(c.visible);
    shown = c;
}

void BoardWindow::Sync() {
    for (Binding& b : bindings_) {
        if (b.fresh || !(*b.model == b.shown)) Apply(b);
    }
    const ujo::Menu& m = game_.board.menu;
    if (menuFresh_ || !(m == shownMenu_)) {
        for (std::string_view name : ujo::kMenuItemNames) {
            const ujo::MenuItem* item = ujo::FindMenuItem(game_.board, name);
            QAction* a = actions_.at(std::string(name));
            a->setEnabled(item->enabled);
            if (a->isCheckable()) a->setChecked(item->checked);
        }
        shownMenu_ = m;
        menuFresh_ = false;
    }
    if (!pendingFocus_.empty()) {
        QWidget* w = Control(QString::fromStdString(pendingFocus_));
        if (w && w->isVisible()) w->setFocus();
        pendingFocus_.clear();
    }
}

void BoardWindow::ControlClicked(const std::string& name, int index) {
    ujo::ClickControl(game_, name, index);
    Sync();
}

void BoardWindow::ControlDoubleClicked(const std::string& name, int index) {
    ujo::DblClickControl(game_, name, index);
    Sync();
    if (name == "status" && game_.board.StatusHistory.visible) {
        if (auto* box = qobject_cast<StatusHistoryBox*>(Control(QStringLiteral("StatusHistory")))) {
            box->moveCursor(QTextCursor::End);
            box->ensureCursorVisible();
        }
    }
}

void BoardWindow::MenuTriggered(const char* item) {
    ujo::MenuClick(game_, item);
    // The check mark is the model's: a click on a checkable item must not flip it on its own.
    menuFresh_ = true;
    Sync();
}

void BoardWindow::Key(const char* key) {
    ujo::KeyPress(game_, key);
    Sync();
}

bool BoardWindow::MessageBox(const std::string& text, const std::string& title, bool okCancel) {
    Sync();
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                    QString::fromStdString(text),
                    okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    if (okCancel) box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

std::optional<std::string> BoardWindow::InputBox(const std::string& prompt,
                                                 const std::string& title,
                                                 const std::string& proposed) {
    Sync();
    QInputDialog dialog(this);
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(proposed));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

std::string BoardWindow::TimeText() {
    // Always 11 characters, so that status-history entries line up and merge.
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss AP")).toStdString();
}

std::string BoardWindow::DateText() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

void BoardWindow::Focus(const std::string& control) {
    pendingFocus_ = control;
}

void BoardWindow::ShowHistoryWindow(const std::string& text) {
    Sync();
    if (!history_) history_ = new HistoryWindow(this);
    history_->setHistory(text);
    history_->show();
    history_->raise();
    history_->activateWindow();
}

void BoardWindow::OpenReadme() {
    // The path goes to the desktop's opener as one argument; no shell sees it.
    if (!QFileInfo::exists(readmePath) || !openFile || !openFile(readmePath)) {
        MessageBox("Cannot find readme.txt", ujo::kTitle, false);
    }
}

QPoint BoardWindow::PlaceOverBoard(QSize outer) const {
    const QRect board = frameGeometry();
    return {board.left() + (board.width() - outer.width()) / 2,
            board.top() + (board.height() - outer.height()) / 3};
}

void BoardWindow::ShowComposition() {
    if (!composition_) {
        composition_ = new CompositionWindow(this);
        composition_->move(PlaceOverBoard(composition_->size()));
    }
    composition_->show();
    composition_->raise();
    composition_->activateWindow();
    composition_->setFocus();
}

void BoardWindow::ShowAbout() {
    if (!about_) {
        about_ = new AboutWindow(this);
        about_->move(PlaceOverBoard(about_->size()));
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void BoardWindow::CloseMainWindow() {
    close();
}

void BoardWindow::closeEvent(QCloseEvent* event) {
    // A failed write keeps the old file whole, and the player learns that this run's settings
    // were not saved.
    const std::string error = ReplaceFile(kSettingsFile, ujo::SettingsText(game_));
    if (!error.empty()) {
        MessageBox("Your settings could not be saved in " + std::string(kSettingsFile) + " (" +
                       error + "). The file keeps the settings it had before.",
                   "Ujo", false);
    }
    if (history_) history_->close();
    if (composition_) composition_->close();
    if (about_) about_->close();
    event->accept();
}

bool BoardWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        for (QWidget* w :
             {static_cast<QWidget*>(history_.data()), static_cast<QWidget*>(about_.data())}) {
            if (w && w->isVisible()) {
                w->raise();
                w->activateWindow();
            }
        }
    }
    return QMainWindow::event(e);
}

bool BoardWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == board_ && e->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        emit firstPainted();
    }
    return QMainWindow::eventFilter(watched, e);
}

}  // namespace ujoui
