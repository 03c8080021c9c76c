#include "ui/board_window.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHelpEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLockFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "game/display.h"
#include "game/facts.h"
#include "game/rules.h"
#include "ui/accessible_names.h"
#include "ui/art.h"
#include "ui/aux_windows.h"
#include "ui/board_view.h"
#include "ui/controls.h"
#include "ui/disk_writer.h"
#include "ui/readme_window.h"
#include "ui/worker_ports.h"

namespace ujoui {

namespace {

constexpr int kClientWidth = 869;
constexpr int kClientHeight = 671;
// The smallest board scale the window can be shrunk to: below it the tiles' counts and the
// players' names grow too small to read. It still lets the board fit a 1024 x 768 screen, and
// one of 1920 x 1080 at twice the scale.
constexpr double kMinScale = 0.65;
// The status line's text is never drawn smaller than this on the screen, whatever the scale.
constexpr double kReadableStatusPx = 11;
// A message that does not fit on one line even at that size wraps onto at most this many.
constexpr int kStatusMaxLines = 3;
// Room left on the screen for a window manager's frame and title bar, which are unknown until
// the window is shown.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 48;
constexpr int kButtonIcon = 40;
// Where the line on the empty board that says how to begin stands, and its size.
constexpr int kStartHintLeft = 120;
constexpr int kStartHintTop = 290;
constexpr int kStartHintHeight = 80;
constexpr int kStartHintPx = 24;
// How long the window's size must stay put before the pictures are drawn afresh for it.
constexpr int kSettleMs = 150;

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string WidgetKey(const std::string& name, int index) {
    return index >= 0 ? name + "(" + std::to_string(index) + ")" : name;
}

// The picture of a turn button drawn for its size on the usual screens and on this one.
QIcon ButtonIcon(const ujo::Picture& picture, int size, qreal screenDpr) {
    QIcon icon;
    for (qreal dpr : {1.0, 2.0}) icon.addPixmap(ArtPixmap(picture, QSize(size, size), dpr));
    if (screenDpr != 1.0 && screenDpr != 2.0) {
        icon.addPixmap(ArtPixmap(picture, QSize(size, size), screenDpr));
    }
    return icon;
}

}  // namespace

BoardWindow::BoardWindow(QWidget* parent) : QMainWindow(parent) {
    InitArt();
    setWindowTitle(QStringLiteral("Ujo"));
    setWindowIcon(QIcon(QStringLiteral(":/art/icon.svg")));
    readmePath = QCoreApplication::applicationDirPath() + QStringLiteral("/readme.txt");
    game_.ports = this;
    players_.expert = &expertSettings_;
    game_.seats = &players_;
    BuildBoard();
    BuildMenus();
    BuildKeys();
    FitMinimumToScreen();
    resize(FittingSize());
    WatchSessionEnd();
    Sync();
}

void BoardWindow::BuildBoard() {
    letterbox_ = new Letterbox(QSize(kClientWidth, kClientHeight), this);
    setCentralWidget(letterbox_);
    board_ = new QWidget(letterbox_);
    board_->setObjectName(QStringLiteral("board"));
    board_->resize(kClientWidth, kClientHeight);
    board_->installEventFilter(this);
    // The board holds the focus between decisions, where a key pressed again does nothing.
    board_->setFocusPolicy(Qt::ClickFocus);
    board_->setAccessibleName(QStringLiteral("Board"));
    letterbox_->setBoard(board_);
    connect(letterbox_, &Letterbox::rescaled, this, &BoardWindow::Rescale);
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, [this] {
        SetResizing(false);
        board_->update();
    });

    BuildControls();
    BuildStartHint();
    statusLine_ = new QWidget(board_);
    statusLine_->setObjectName(QStringLiteral("StatusLine"));
    statusLine_->setGeometry(0, 648, kClientWidth, 1);
    statusLine_->setAutoFillBackground(true);
    QPalette pal = statusLine_->palette();
    pal.setColor(QPalette::Window, QColor(96, 72, 40));
    statusLine_->setPalette(pal);
    BuildButtons();
    auto* history = new StatusHistoryBox(board_);
    connect(history, &StatusHistoryBox::doubleClicked, this,
            [this] { ControlDoubleClicked("StatusHistory", -1); });
    Bind("StatusHistory", -1, history, 13);
    PairPartners();
    focusMark_ = new FocusMark(board_);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateFocusMark(); });
    // The window opens with the focus on the board, never on a turn button that a Space would
    // press.
    board_->setFocus(Qt::OtherFocusReason);
}

void BoardWindow::FocusBoard() {
    tabFrom_ = nullptr;
    board_->setFocus(Qt::OtherFocusReason);
}

bool BoardWindow::CommitsDecision(const QWidget* w) const {
    // Continue only lets the game go on; the other turn buttons decide (some of them at once,
    // with Skip Confirmation).
    for (const char* name : {"button1", "button2", "confirm"}) {
        if (w && w == Control(QString::fromLatin1(name))) return true;
    }
    return false;
}

void BoardWindow::FocusAfterBox() {
    QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != this) f = focusWidget();
    if (!f || CommitsDecision(f)) FocusBoard();
}

void BoardWindow::UpdateFocusMark() {
    if (!focusMark_) return;
    QWidget* f = focusWidget();
    const bool onBoard = f && f != board_ && f->parentWidget() == board_ && f != focusMark_;
    focusMark_->follow(onBoard && f->isVisible() ? f : nullptr, scale_);
}

// Tab goes round the turn buttons in the board's order. From the board itself it starts after
// the button that sent the focus there, so that after Pass it reaches Confirm before Cancel.
bool BoardWindow::focusNextPrevChild(bool next) {
    QWidget* const order[] = {
        Control(QStringLiteral("button1")), Control(QStringLiteral("button2")),
        Control(QStringLiteral("confirm")), Control(QStringLiteral("continue"))};
    constexpr int n = static_cast<int>(std::size(order));
    QWidget* f = focusWidget();
    int at = -1;
    for (int k = 0; k < n; ++k) {
        if (order[k] == f) at = k;
    }
    if (at < 0 && tabFrom_) {
        for (int k = 0; k < n; ++k) {
            if (order[k] == tabFrom_.data()) at = k;
        }
    }
    tabFrom_ = nullptr;
    if (at < 0 && f && f != board_ && f->parentWidget() != board_)
        return QMainWindow::focusNextPrevChild(next);
    // From the board or a piece of it: the first button in that direction.
    if (at < 0) at = next ? -1 : n;
    for (int step = 1; step <= n; ++step) {
        const int k = ((at + (next ? step : -step)) % n + n) % n;
        QWidget* b = order[k];
        if (b && b->isVisible() && b->isEnabled()) {
            b->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

// Before the first game the board is empty: a line on it says how to begin.
void BoardWindow::BuildStartHint() {
    startHint_ = new QLabel(board_);
    startHint_->setObjectName(QStringLiteral("StartHint"));
    startHint_->setText(QStringLiteral(
        "To begin, choose Game > New Three Player Game (F3), Four (F4) or Five (F5)."));
    startHint_->setAlignment(Qt::AlignCenter);
    startHint_->setWordWrap(true);
    startHint_->setAutoFillBackground(true);
    QPalette pal = startHint_->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255, 220));
    pal.setColor(QPalette::WindowText, Qt::black);
    startHint_->setPalette(pal);
    PlaceStartHint();
}

void BoardWindow::PlaceStartHint() {
    startHint_->setGeometry(ScaledRect(kStartHintLeft, kStartHintTop,
                                       kClientWidth - 2 * kStartHintLeft, kStartHintHeight,
                                       scale_));
    startHint_->setFont(BoardFont(std::max(1, qRound(kStartHintPx * scale_))));
}

void BoardWindow::BuildControl(const std::string& name, int index) {
    ControlWidget* w = MakeControlWidget(game_.board, name, index, board_);
    connect(w, &ControlWidget::clicked, this, &BoardWindow::ControlClicked);
    connect(w, &ControlWidget::doubleClicked, this, &BoardWindow::ControlDoubleClicked);
    Bind(name, index, w);
}

void BoardWindow::BuildControls() {
    ForEachDrawnControl(game_.board,
                        [this](const std::string& name, int index) { BuildControl(name, index); });
}

void BoardWindow::BuildButtons() {
    auto* confirm = new WrapButton(board_);
    confirm->setFont(BoardFont(16, true));
    connect(confirm, &QPushButton::clicked, this, [this] { ButtonPressed("confirm"); });
    Bind("confirm", -1, confirm, 16, true);
    for (const char* name : {"button1", "button2"}) {
        auto* b = new QToolButton(board_);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(kButtonIcon, kButtonIcon));
        b->setFont(BoardFont(16, true));
        const std::string n = name;
        connect(b, &QToolButton::clicked, this, [this, n] { ButtonPressed(n); });
        Bind(name, -1, b, 16, true);
    }
    auto* cont = new WrapButton(board_);
    cont->setFont(BoardFont(29));
    connect(cont, &QPushButton::clicked, this, [this] { ButtonPressed("continue"); });
    // Enter presses the focused button; Space does too, except on Confirm (see eventFilter).
    confirm->setAutoDefault(true);
    cont->setAutoDefault(true);
    Bind("continue", -1, cont, 29);

    // Tab goes round the turn buttons in reading order; hidden and disabled ones are passed by.
    QWidget* const order[] = {Control(QStringLiteral("button1")),
                              Control(QStringLiteral("button2")), confirm, cont};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

// Pairs of controls that name each other for a screen reader: a picture and the number on it.
void BoardWindow::PairPartners() {
    const auto find = [this](const std::string& name, int index) {
        for (std::size_t k = 0; k < bindings_.size(); ++k) {
            if (bindings_[k].name == name && bindings_[k].index == index) return int(k);
        }
        return -1;
    };
    const auto partners = [&](const std::string& a, const std::string& b, int lo, int hi) {
        for (int i = lo; i <= hi; ++i) {
            const int x = find(a, i), y = find(b, b == "SunOnBlockNumber" ? -1 : i);
            if (x < 0 || y < 0) continue;
            bindings_[std::size_t(x)].partner = y;
            bindings_[std::size_t(y)].partner = x;
        }
    };
    partners("tile", "NumOfTile", 1, 90);
    partners("SunTiles", "SunNumbers", 0, 20);
    partners("BlockImages", "SunOnBlockNumber", 0, 0);
    turnMarker_ = find("TurnMarker", -1);
}

void BoardWindow::Bind(const std::string& name, int index, QWidget* widget, int fontPx, bool bold) {
    const ujo::Control* model = ujo::FindControl(game_.board, name, index);
    if (!model) return;
    widget->setObjectName(QString::fromStdString(WidgetKey(name, index)));
    widget->installEventFilter(this);  // for its tool tip
    widgets_[WidgetKey(name, index)] = widget;
    bindings_.push_back({model, widget, *model, true, name, index, fontPx, bold});
}

void BoardWindow::BuildKeys() {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { Key("Escape"); });
    // Keys 1 to 4 act on the human's suns as a double-click on the sun does: a bid without the
    // mouse.
    for (int k = 1; k <= 4; ++k) {
        auto* key = new QShortcut(QKeySequence(Qt::Key_1 + (k - 1)), this);
        connect(key, &QShortcut::activated, this, [this, k] { SunKey(k); });
    }
}

// Key k is the k-th sun of the human's row counted from the left as the board shows it: with four
// or five players the row has three suns and begins at the second slot. A key with no sun under
// it beeps instead of acting on another sun; a face-down sun answers as to a double-click.
void BoardWindow::SunKey(int k) {
    const int slot = ujo::FirstSunSlot(game_) + k - 1;
    if (game_.NumPlayers < 3 || slot > 4 || !game_.board.SunTiles(ujo::SNums(1, slot)).visible) {
        QApplication::beep();
        return;
    }
    ControlDoubleClicked("SunNumbers", ujo::SNums(1, slot));
}

// The largest board scale, up to 1, at which the window fits the available area of its screen.
double BoardWindow::FittingScale() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return 1.0;
    const int menu = menuBar()->sizeHint().height();
    const QSize room =
        s->availableGeometry().size() - QSize(kFrameAllowanceWidth, kFrameAllowanceHeight + menu);
    return std::max(0.1, std::min({1.0, room.width() / double(kClientWidth),
                                   room.height() / double(kClientHeight)}));
}

QSize BoardWindow::FittingSize() const {
    const double scale = FittingScale();
    return {qRound(kClientWidth * scale),
            qRound(kClientHeight * scale) + menuBar()->sizeHint().height()};
}

// The window may be made no smaller than a legible board, unless its screen is smaller still:
// then the board is smaller, and the window never larger than the screen.
void BoardWindow::FitMinimumToScreen() {
    const double scale = std::min(kMinScale, FittingScale());
    letterbox_->setMinimumSize(static_cast<int>(std::ceil(kClientWidth * scale)),
                               static_cast<int>(std::ceil(kClientHeight * scale)));
}

void BoardWindow::SetResizing(bool resizing) {
    resizing_ = resizing;
    for (Binding& b : bindings_) {
        if (auto* cw = qobject_cast<ControlWidget*>(b.widget)) cw->setResizing(resizing);
    }
}

void BoardWindow::PlaceScaled(Binding& b) {
    if (b.name == "status") {
        LayOutStatusLine(b);
        return;
    }
    const ujo::Control& c = b.shown;
    b.widget->setGeometry(ScaledRect(c.left, c.top, c.width, c.height, scale_));
}

// The status line shows one line along the board's bottom edge. A long message is first drawn
// smaller, but never below a size that stays legible at the board's scale; one that still does
// not fit wraps onto more lines, the line reaching up over the board's edge, rather than being
// cut off.
void BoardWindow::LayOutStatusLine(Binding& b) {
    auto* line = static_cast<ControlWidget*>(b.widget);
    const ujo::Control& c = b.shown;
    TextStyle style = StyleOf("status");
    style.minPixelSize =
        std::max(style.minPixelSize, static_cast<int>(std::ceil(kReadableStatusPx / scale_)));
    ujo::Control placed = c;
    const QString text = DisplayText(c.caption);
    const QFontMetrics metrics(BoardFont(style.minPixelSize));
    const int room = c.width - 4;
    if (metrics.horizontalAdvance(text) > room) {
        style.pixelSize = style.minPixelSize;
        style.minPixelSize = 0;
        style.align = Qt::AlignHCenter | Qt::AlignVCenter;
        const QRect wrapped =
            metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text);
        const int lines = std::clamp(wrapped.height() / metrics.lineSpacing(), 1, kStatusMaxLines);
        placed.height = lines * metrics.lineSpacing() + 4;
        placed.top = kClientHeight - placed.height;
    }
    line->setTextStyle(style);
    line->setModel(placed);
    line->setGeometry(ScaledRect(placed.left, placed.top, placed.width, placed.height, scale_));
}

void BoardWindow::Rescale(double scale) {
    if (scale == scale_) return;
    scale_ = scale;
    if (isVisible()) {
        SetResizing(true);
        settle_->start();
    }
    for (Binding& b : bindings_) {
        if (b.fresh) continue;
        PlaceScaled(b);
        if (b.fontPx > 0)
            b.widget->setFont(BoardFont(std::max(1, qRound(b.fontPx * scale)), b.bold));
        if (auto* tool = qobject_cast<QToolButton*>(b.widget)) {
            const int icon = std::max(1, qRound(kButtonIcon * scale));
            tool->setIconSize(QSize(icon, icon));
            tool->setIcon(ButtonIcon(b.shown.picture, icon, devicePixelRatioF()));
        }
    }
    statusLine_->setGeometry(ScaledRect(0, 648, kClientWidth, 1, scale));
    if (startHint_) PlaceStartHint();
    UpdateFocusMark();
}

// The menus come from the engine's table of menu items; captions carry their access keys (&),
// each letter once within its menu.
void BoardWindow::BuildMenus() {
    QMenu* menus[std::size(ujo::kMenuGroups)] = {};
    for (std::size_t k = 0; k < std::size(ujo::kMenuGroups); ++k) {
        const ujo::MenuGroupEntry& g = ujo::kMenuGroups[k];
        menus[k] = menuBar()->addMenu(Latin1(g.caption));
        menus[k]->setObjectName(Latin1(g.name));
    }
    for (const ujo::MenuItemEntry& e : ujo::kMenuItems) {
        QMenu* menu = menus[static_cast<std::size_t>(e.group)];
        if (e.separatorBefore) menu->addSeparator();
        QAction* a = menu->addAction(Latin1(e.caption));
        a->setObjectName(Latin1(e.name));
        a->setShortcut(QKeySequence(Latin1(e.shortcut), QKeySequence::PortableText));
        if (e.name == "FullScreen") AddStandardFullScreenKeys(a);
        a->setCheckable(e.checkable);
        if (!e.tip.empty()) {
            a->setToolTip(Latin1(e.tip));
            menu->setToolTipsVisible(true);
        }
        const std::string item(e.name);
        connect(a, &QAction::triggered, this, [this, item] { MenuTriggered(item); });
        actions_[item] = a;
    }
    BuildAnalysisActions(menus[static_cast<std::size_t>(ujo::MenuGroup::Game)]);
    BuildLevelGroup(menus[static_cast<std::size_t>(ujo::MenuGroup::Options)]);
}

// Easy Mode, Normal and Expert Opponents are one choice of three. The rules keep two marks, Easy
// Mode and Expert Opponents; Normal is neither, so it lives in the window alone and the settings
// files read and write as before.
void BoardWindow::BuildLevelGroup(QMenu* options) {
    QAction* easy = actions_.at("EasyMode");
    QAction* expert = actions_.at("ExpertOpponents");
    auto* normal = new QAction(QStringLiteral("N&ormal"), options);
    normal->setObjectName(QStringLiteral("Normal"));
    normal->setCheckable(true);
    normal->setToolTip(QStringLiteral("The computer players play at their usual strength."));
    options->insertAction(expert, normal);
    connect(normal, &QAction::triggered, this, [this] { MenuTriggered("Normal"); });
    actions_["Normal"] = normal;
    auto* level = new QActionGroup(options);
    level->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (QAction* a : {easy, normal, expert}) level->addAction(a);
}

bool BoardWindow::IsLevel(const std::string& item) {
    return item == "EasyMode" || item == "Normal" || item == "ExpertOpponents";
}

// Chooses a level through the rules' own menu items, each of which clears the other's mark.
void BoardWindow::ChooseLevel(const std::string& item) {
    const ujo::Menu& m = game_.board.menu;
    if ((item == "EasyMode") != game_.EasyMode) ujo::MenuClick(game_, "EasyMode");
    if ((item == "ExpertOpponents") != m.ExpertOpponents.checked)
        ujo::MenuClick(game_, "ExpertOpponents");
}

void BoardWindow::ShowLevel(const ujo::Menu& m) {
    const char* chosen = game_.EasyMode              ? "EasyMode"
                         : m.ExpertOpponents.checked ? "ExpertOpponents"
                                                     : "Normal";
    actions_.at(chosen)->setChecked(true);
}

// F11 on every desktop, and the platform's own sequence where it has another (Ctrl+Meta+F, or
// Ctrl+F11 under some window managers).
void BoardWindow::AddStandardFullScreenKeys(QAction* a) {
    QList<QKeySequence> keys = a->shortcuts();
    for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::FullScreen)) {
        if (!keys.contains(k)) keys << k;
    }
    a->setShortcuts(keys);
}

void BoardWindow::ToggleFullScreen() {
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void BoardWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    // The window manager may refuse or undo the change: the check mark shows what the window is.
    game_.board.menu.FullScreen.checked = isFullScreen();
    menuFresh_ = true;
    Sync();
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

void BoardWindow::Apply(Binding& b) {
    const ujo::Control& c = *b.model;
    ujo::Control& shown = b.shown;
    QWidget* w = b.widget;
    const bool fresh = b.fresh;
    b.fresh = false;

    const bool moved = fresh || c.left != shown.left || c.top != shown.top ||
                       c.width != shown.width || c.height != shown.height;
    const bool repictured = fresh || !(c.picture == shown.picture);
    const bool retipped = fresh || c.tooltip != shown.tooltip;
    const bool recaptioned = fresh || c.caption != shown.caption;
    const bool reenabled = fresh || c.enabled != shown.enabled;
    const bool reshown = fresh || c.visible != shown.visible;
    shown = c;

    if (moved) PlaceScaled(b);
    if (fresh && b.fontPx > 0) {
        w->setFont(BoardFont(std::max(1, qRound(b.fontPx * scale_)), b.bold));
    }
    // A control that loses the focus by being hidden or disabled hands it to the board, not on
    // to the next button, where a key meant for this one would decide something else.
    if (((reenabled && !c.enabled) || (reshown && !c.visible)) &&
        (w == focusWidget() || w->isAncestorOf(focusWidget()))) {
        FocusBoard();
    }
    if (reenabled) w->setEnabled(c.enabled);

    if (b.name == "status") {
        LayOutStatusLine(b);
    } else if (auto* cw = qobject_cast<ControlWidget*>(w)) {
        cw->setModel(c);  // sets its own tool tip: a cut caption shows whole there
    } else {
        if (retipped) w->setToolTip(QString::fromStdString(c.tooltip));
        if (auto* box = qobject_cast<StatusHistoryBox*>(w)) {
            box->setHistoryText(c.caption);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (recaptioned) button->setText(QString::fromStdString(c.caption));
            if (auto* tool = qobject_cast<QToolButton*>(w); tool && repictured) {
                const int icon = std::max(1, qRound(kButtonIcon * scale_));
                tool->setIconSize(QSize(icon, icon));
                tool->setIcon(ButtonIcon(c.picture, icon, devicePixelRatioF()));
            }
        }
    }
    if (reshown) w->setVisible(c.visible);
}

void BoardWindow::Sync() {
    bool changed = false, renamed = false;
    for (Binding& b : bindings_) {
        if (b.fresh || !(*b.model == b.shown)) {
            renamed = renamed || b.name == "pName";
            Apply(b);
            b.accessibleStale = true;
            if (b.partner >= 0)
                bindings_[static_cast<std::size_t>(b.partner)].accessibleStale = true;
            changed = true;
        }
    }
    // The marker's name reads whose turn it is from the record, which can change while the
    // marker stays put (at the end of the game).
    const int turn = ujo::TurnHolder(game_);
    if (turn != namedTurn_ && turnMarker_ >= 0) {
        bindings_[static_cast<std::size_t>(turnMarker_)].accessibleStale = true;
        changed = true;
    }
    namedTurn_ = turn;
    // A player's name is part of the names of everything in his row.
    if (changed) {
        UpdateAccessibleTexts(renamed);
        HideCoveredFromScreenReaders();
    }
    const ujo::Menu& m = game_.board.menu;
    if (menuFresh_ || !(m == shownMenu_)) {
        for (const ujo::MenuItemEntry& e : ujo::kMenuItems) {
            const ujo::MenuItem& item = m.*e.item;
            QAction* a = actions_.at(std::string(e.name));
            a->setEnabled(item.enabled);
            if (e.checkable) a->setChecked(item.checked);
        }
        ShowLevel(m);
        shownMenu_ = m;
        menuFresh_ = false;
    }
    UpdateAnalysisActions();
    startHint_->setVisible(game_.NumPlayers == 0);
    // An open history follows the game (the account grows at an epoch's end and the game's).
    if (history_ && history_->isVisible()) history_->setHistory(game_.History);
    if (!pendingFocus_.empty()) {
        QWidget* w = Control(QString::fromStdString(pendingFocus_));
        if (w && w->isVisible()) w->setFocus();
        pendingFocus_.clear();
    }
    UpdateFocusMark();
}

void BoardWindow::UpdateAccessibleTexts(bool all) {
    for (Binding& b : bindings_) {
        if (!all && !b.accessibleStale) continue;
        b.accessibleStale = false;
        const QString name = AccessibleName(game_, b.name, b.index, b.shown);
        QString description = b.widget->toolTip();
        description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (auto* button = qobject_cast<QAbstractButton*>(b.widget)) {
            description = ButtonDescription(b.name, button->text(), description);
        }
        if (description.isEmpty()) description = RoleDescription(b.name, b.index);
        // Buttons speak their caption, as Qt gives it.
        if (!qobject_cast<QAbstractButton*>(b.widget) && b.widget->accessibleName() != name) {
            b.widget->setAccessibleName(name);
        }
        if (b.widget->accessibleDescription() != description) {
            b.widget->setAccessibleDescription(description);
        }
    }
}

// One accessible object per thing on the board: the number on a tile or a sun is hidden, as its
// picture speaks for both, and so is whatever a shown turn button lies over.
void BoardWindow::HideCoveredFromScreenReaders() {
    std::vector<QRect> buttons;
    for (const char* name : {"button1", "button2", "confirm", "continue"}) {
        QWidget* w = Control(QString::fromLatin1(name));
        if (w && !w->isHidden()) buttons.push_back(w->geometry());
    }
    for (Binding& b : bindings_) {
        if (!qobject_cast<ControlWidget*>(b.widget)) continue;
        const bool number = b.partner >= 0 && b.shown.kind == ujo::ControlKind::Label;
        const QPoint centre = b.widget->geometry().center();
        const bool covered = std::any_of(buttons.begin(), buttons.end(),
                                         [&](const QRect& r) { return r.contains(centre); });
        const bool hidden = number || covered;
        if (b.widget->property(kHiddenFromScreenReaders).toBool() == hidden) continue;
        b.widget->setProperty(kHiddenFromScreenReaders, hidden);
        QAccessible::State state;
        state.invisible = true;
        QAccessibleStateChangeEvent event(b.widget, state);
        QAccessible::updateAccessibility(&event);
    }
}

void BoardWindow::ControlClicked(const std::string& name, int index) {
    RunStep([name, index](ujo::Game& g) { ujo::ClickControl(g, name, index); });
}

void BoardWindow::ControlDoubleClicked(const std::string& name, int index) {
    RunStep([name, index](ujo::Game& g) { ujo::DblClickControl(g, name, index); },
            [this, name] {
                // The history opened from the status line shows its newest lines.
                if (name != "status" || !game_.board.StatusHistory.visible) return;
                auto* box =
                    qobject_cast<StatusHistoryBox*>(Control(QStringLiteral("StatusHistory")));
                if (!box) return;
                box->moveCursor(QTextCursor::End);
                box->ensureCursorVisible();
            });
}

// Where the focus goes after a turn button is pressed: to a Continue the game now waits on, else
// back to the pressed button while it still offers the same decision, else to the board itself.
// It never moves on to another button by itself, so that a key pressed again cannot commit a
// decision the player did not choose (a repeated Space would otherwise pass an auction).
void BoardWindow::ButtonPressed(const std::string& name) {
    QPointer<QAbstractButton> pressed =
        qobject_cast<QAbstractButton*>(Control(QString::fromStdString(name)));
    // The decision a turn button offers is its caption in the board's model: the state the game
    // waits in does not say it (Draw still draws while the draw waits for Confirm, and the God
    // exchange's button is Pass or Cancel by the way it came).
    const auto offered = [this, name] { return ujo::FindControl(game_.board, name)->caption; };
    RunStep([name](ujo::Game& g) { ujo::ClickControl(g, name, -1); },
            [this, pressed, offered, before = offered()] {
                QWidget* cont = Control(QStringLiteral("continue"));
                if (!pressed || (QApplication::focusWidget() == cont && cont->isVisible())) return;
                if (pressed->isVisible() && pressed->isEnabled() && offered() == before) {
                    pressed->setFocus();
                } else {
                    FocusBoard();
                    if (pressed->isVisible()) tabFrom_ = pressed.data();
                }
            });
}

// The pieces the keyboard's cursor goes over, in rows: the human's suns, his tiles and the block,
// each from the left, as far as they are shown.
std::vector<std::vector<QWidget*>> BoardWindow::CursorRows() const {
    std::vector<std::vector<QWidget*>> rows(3);
    const auto add = [this](std::vector<QWidget*>& row, const char* name, int index) {
        QWidget* w = Control(QString::fromLatin1(name), index);
        if (w && w->isVisible()) row.push_back(w);
    };
    for (int s = 1; s <= 4; ++s) add(rows[0], "SunTiles", ujo::SNums(1, s));
    for (int t = 1; t <= 18; ++t) add(rows[1], "tile", ujo::TNums(1, t));
    for (int k = 1; k <= 8; ++k) add(rows[2], "BlockImages", k);
    std::erase_if(rows, [](const std::vector<QWidget*>& row) { return row.empty(); });
    return rows;
}

// Arrow keys move a visible focus over the human's suns, tiles and the block; Enter acts on the
// focused piece as a double-click does. The focus is the widget's own, so a screen reader says
// the piece's name. Returns whether the key was the cursor's.
bool BoardWindow::CursorKey(int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool upDown = key == Qt::Key_Up || key == Qt::Key_Down;
    if (!enter && !across && !upDown) return false;
    const std::vector<std::vector<QWidget*>> rows = CursorRows();
    QWidget* at = QApplication::focusWidget();
    std::size_t row = 0, col = 0;
    bool found = false;
    for (std::size_t r = 0; r < rows.size() && !found; ++r) {
        for (std::size_t c = 0; c < rows[r].size() && !found; ++c) {
            if (rows[r][c] == at) row = r, col = c, found = true;
        }
    }
    if (enter) {
        if (found) ActOnPiece(at, row, col);
        return found;
    }
    if (rows.empty()) return true;
    if (!found) {
        rows.front().front()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    if (across) {
        const std::size_t n = rows[row].size();
        col = forward ? (col + 1) % n : (col + n - 1) % n;
    } else {
        row = forward ? (row + 1) % rows.size() : (row + rows.size() - 1) % rows.size();
        col = std::min(col, rows[row].size() - 1);
    }
    rows[row][col]->setFocus(Qt::OtherFocusReason);
    return true;
}

void BoardWindow::ActOnPiece(QWidget* piece, std::size_t row, std::size_t col) {
    for (const Binding& b : bindings_) {
        if (b.widget != piece) continue;
        // A sun's double-click is its number's, which lies over it.
        ControlDoubleClicked(b.name == "SunTiles" ? "SunNumbers" : b.name, b.index);
        break;
    }
    // The piece may be gone (a discarded tile): the cursor stays in its row, or goes to the board,
    // never on to a button that would take the next Enter.
    if (piece->isVisible()) {
        piece->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::vector<std::vector<QWidget*>> rows = CursorRows();
    if (row < rows.size()) {
        rows[row][std::min(col, rows[row].size() - 1)]->setFocus(Qt::OtherFocusReason);
    } else {
        board_->setFocus(Qt::OtherFocusReason);
    }
}

void BoardWindow::keyPressEvent(QKeyEvent* e) {
    if (!CursorKey(e->key())) QMainWindow::keyPressEvent(e);
}

void BoardWindow::MenuTriggered(const std::string& item) {
    // The check mark is the model's: a click on a checkable item must not flip it on its own.
    menuFresh_ = true;
    // The window's own item: it works while the computer players think, as resizing does.
    if (item == "FullScreen") {
        ToggleFullScreen();
        Sync();
        return;
    }
    if (item == "mnuExit" && !keepsFiles_) {
        AskExitKeepingNothing();
        return;
    }
    if (Thinking() || Analysing()) {
        MenuWhileThinking(item);
        return;
    }
    if (IsLevel(item)) {
        ChooseLevel(item);
        Sync();
        WriteOptionFiles();
        return;
    }
    if (item == "TakeBack" || item == "Redo") {
        TakeBackOrRedo(item == "Redo");
        return;
    }
    // A new game may open with computer turns, which may search: a step like a board action.
    if (item == "new3PG" || item == "new4PG" || item == "new5PG") {
        RunStep([item](ujo::Game& g) { ujo::MenuClick(g, item); });
        return;
    }
    ujo::MenuClick(game_, item);
    Sync();
    AfterAction();
    WriteOptionFiles();
}

// A second copy keeps nothing: its exit question says that its game ends for good.
void BoardWindow::AskExitKeepingNothing() {
    if (MessageBox("Are you sure you wish to exit?\n\nThis second copy of Ujo keeps nothing: its "
                   "game and settings are lost when it closes.",
                   ujo::kTitle, true))
        CloseMainWindow();
}

// While the computer players think, the game is on its way to its next state: only what touches
// no game works.
void BoardWindow::MenuWhileThinking(const std::string& item) {
    if (item == "mnuExit") {
        if (MessageBox("Are you sure you wish to exit?", ujo::kTitle, true)) close();
    } else if (item == "mnuHelp") {
        OpenReadme();
    } else if (item == "ShowComposition") {
        ShowComposition();
    } else if (item == "mnuAbout") {
        ShowAbout();
    }
    // The marks stay as the model had them before the step.
    for (const ujo::MenuItemEntry& e : ujo::kMenuItems) {
        if (e.checkable) actions_.at(std::string(e.name))->setChecked((shownMenu_.*e.item).checked);
    }
    ShowLevel(shownMenu_);
}

void BoardWindow::Key(const char* key) {
    RunStep([key](ujo::Game& g) { ujo::KeyPress(g, key); });
}

// While a box waits, the status line shows the board's own message, never that the computer
// players are thinking: they wait for the player too.
void BoardWindow::BeginBox() {
    ++boxesOpen_;
    for (Binding& b : bindings_) {
        if (b.name == "status") b.fresh = true;
    }
    Sync();
}

void BoardWindow::EndBox() {
    --boxesOpen_;
    FocusAfterBox();
    if (Thinking() && boxesOpen_ == 0) ShowThinking({});
}

// A box opens centred on the board window; before the window is up, centred on its screen.
// Placed first at its likely size, so that the desktop maps it there, then shown (modal, as it
// will run) and placed again at the size it takes when shown.
void BoardWindow::CentreBox(QWidget* box) const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect over = isVisible() ? frameGeometry() : s ? s->availableGeometry() : QRect();
    if (over.isEmpty()) return;
    const auto centre = [&] {
        QRect r(QPoint(), box->size());
        r.moveCenter(over.center());
        box->move(r.topLeft());
    };
    box->adjustSize();
    centre();
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    centre();
}

bool BoardWindow::MessageBox(const std::string& text, const std::string& title, bool okCancel) {
    BeginBox();
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                    QString::fromStdString(text),
                    okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    if (okCancel) box.setEscapeButton(QMessageBox::Cancel);
    CentreBox(&box);
    const bool ok = box.exec() == QMessageBox::Ok;
    EndBox();
    return ok;
}

std::optional<std::string> BoardWindow::InputBox(const std::string& prompt,
                                                 const std::string& title,
                                                 const std::string& proposed) {
    BeginBox();
    QInputDialog dialog(this);
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(proposed));
    CentreBox(&dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    EndBox();
    if (!ok) return std::nullopt;
    return dialog.textValue().toStdString();
}

std::string BoardWindow::TimeText() {
    return ClockTimeText();
}

std::string BoardWindow::DateText() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

void BoardWindow::Focus(const std::string& control) {
    // Confirm takes a deliberate key: the focus is never put on it for the player.
    if (control != "confirm") pendingFocus_ = control;
}

void BoardWindow::ShowHistoryWindow(const std::string& text) {
    Sync();
    if (!history_) history_ = new HistoryWindow(this);
    history_->setHistory(text);
    history_->show();
    history_->raise();
    history_->activateWindow();
}

// Shown in a window of the program's own: a desktop may open text files in a terminal editor, or
// in nothing at all. Its Open in Editor button hands the path to the desktop's opener as one
// argument; no shell sees it.
void BoardWindow::OpenReadme() {
    if (!readme_) {
        std::function<bool(const QString&)> open;
        if (openFile) open = [this](const QString& path) { return openFile && openFile(path); };
        readme_ = new ReadmeWindow(this, std::move(open));
        // Left open, it must not keep the program running once the board is closed.
        readme_->setAttribute(Qt::WA_QuitOnClose, false);
    }
    if (!QFileInfo(readmePath).isFile() || !readme_->load(readmePath)) {
        MessageBox("Cannot find readme.txt", ujo::kTitle, false);
        return;
    }
    readme_->show();
    readme_->raise();
    readme_->activateWindow();
    readme_->viewer()->setFocus();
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
    exitConfirmed_ = true;
    close();
}

bool BoardWindow::event(QEvent* e) {
    if (e->type() == QEvent::Close && e->spontaneous() && !exitConfirmed_) {
        // The title bar's close button asks as Game > Exit does: one path out. Asked once the
        // window system's close has returned, so that a confirmed Exit can close the window.
        e->ignore();
        QTimer::singleShot(0, this, [this] { MenuTriggered("mnuExit"); });
        return true;
    }
    if (e->type() == QEvent::Show && windowHandle() && !screenWatch_) {
        // Moved to another screen, the window may be as small as that screen needs.
        screenWatch_ = connect(windowHandle(), &QWindow::screenChanged, this,
                               [this] { FitMinimumToScreen(); });
    }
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
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        watched == Control(QStringLiteral("confirm")) &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
        // Confirm commits: Enter on it, or a click, never a Space meant for another button.
        if (e->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
            QApplication::beep();
        return true;
    }
    if (e->type() == QEvent::KeyPress && watched->isWidgetType() &&
        !qobject_cast<StatusHistoryBox*>(watched) &&
        static_cast<QWidget*>(watched)->window() == this &&
        static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter on a turn button presses it (the tool buttons take only Space by themselves); on a
        // piece of the board it is the cursor's.
        const bool onButton = qobject_cast<QAbstractButton*>(watched) != nullptr;
        if (auto* tool = qobject_cast<QToolButton*>(watched);
            tool && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            tool->click();
            return true;
        }
        if (!(onButton && (key == Qt::Key_Return || key == Qt::Key_Enter)) && CursorKey(key))
            return true;
    }
    if (e->type() == QEvent::ToolTip && watched->isWidgetType()) {
        // Shown as rich text so that a long tip wraps; the widget keeps the model's text.
        auto* w = static_cast<QWidget*>(watched);
        const QString tip = w->toolTip();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), WrappedToolTip(tip), w);
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

}  // namespace ujoui
