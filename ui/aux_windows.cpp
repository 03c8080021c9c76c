/*
 * Builds three side dialogs with fixed pixel geometry: a resizable history viewer with copy and
 * close buttons, a fixed chart of the initial bag composition, and an About dialog. Every text
 * label comes from MakeLabel, which shows plain text in the board font. The history keeps the last
 * raw text it was given, both to skip redundant refreshes and to copy. The chart reads one static
 * table twice: its constructor makes the name and count labels, and each paint draws the bars.
 */
#include "ui/aux_windows.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "game/record.h"
#include "ui/art.h"
#include "ui/controls.h"

namespace ujoui {

namespace {

constexpr int kHistoryMinWidth = 240;
constexpr int kHistoryMinHeight = 200;
// The history constructor removes the fixed-size hint from these flags; the other two dialogs keep
// it.
constexpr Qt::WindowFlags kToolWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                             Qt::MSWindowsFixedSizeDialogHint;

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect geometry, int pixelSize,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
    auto* label = new QLabel(text, parent);
    // Plain text, so that characters in names or captions that look like markup show literally.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setFont(BoardFont(pixelSize));
    label->setAlignment(align);
    return label;
}

}  // namespace

// Resizable, unlike the other side windows: a long game's account reads better in a larger window.
HistoryWindow::HistoryWindow(QWidget* parent)
    : QDialog(parent, kToolWindowFlags & ~Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("HistForm"));
    setWindowTitle(QStringLiteral("Game History"));
    setMinimumSize(kHistoryMinWidth, kHistoryMinHeight);
    // The box ends one pixel below the buttons' top (473 tall, buttons at 472). The two buttons
    // also share one pixel in the middle (145 wide at 0 and at 144), so their borders meet.
    resize(289, 505);
    box_ = new QPlainTextEdit(this);
    box_->setObjectName(QStringLiteral("history"));
    box_->setReadOnly(true);
    box_->setFrameShape(QFrame::NoFrame);
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box_->setFont(BoardFont(13));
    box_->setGeometry(0, 0, 289, 473);
    copy_ = new QPushButton(QStringLiteral("Copy to Clipboard"), this);
    copy_->setObjectName(QStringLiteral("Command1"));
    copy_->setGeometry(0, 472, 145, 33);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("Command3"));
    close_->setGeometry(144, 472, 145, 33);
    connect(copy_, &QPushButton::clicked, this, [this] {
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        // Copies the raw text given to setHistory, not the DisplayText form that the box shows.
        clipboard->setText(QString::fromStdString(text_));
    });
    // Close only hides, so the window and its text stay for the next showing.
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    move(242, 163);
}

void HistoryWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    const int w = width(), h = height(), buttons = 33;
    // For the initial 289x505 this gives the constructor's layout again: box 473 tall, buttons at
    // 472, Copy 145 wide at 0, Close 145 wide at 144.
    box_->setGeometry(0, 0, w, h - buttons + 1);
    copy_->setGeometry(0, h - buttons, w / 2 + 1, buttons);
    close_->setGeometry(w / 2, h - buttons, w - w / 2, buttons);
}

void HistoryWindow::setHistory(const std::string& text) {
    // The empty-document test lets the first fill run even when the text equals the initially
    // empty text_.
    if (text == text_ && !box_->document()->isEmpty()) return;
    // A refresh while the window is open keeps the place the player scrolled to, unless he was
    // following the newest lines at the end.
    QScrollBar* bar = box_->verticalScrollBar();
    // A box that cannot scroll yet (value and maximum both 0) does not count as following the end,
    // so a growing account stays shown from the top.
    const bool atEnd = bar->value() == bar->maximum() && bar->value() > 0;
    const int at = bar->value();
    text_ = text;
    box_->setPlainText(DisplayText(text));
    bar->setValue(atEnd ? bar->maximum() : at);
}

QString HistoryWindow::historyText() const {
    return box_->toPlainText();
}

bool HistoryWindow::event(QEvent* e) {
    // Each activation puts the keyboard focus on Close rather than on the text box.
    if (e->type() == QEvent::WindowActivate) close_->setFocus();
    return QDialog::event(e);
}

// The chart's rows: label top, name, count ("" for none), bar top and the bars' colours and
// lengths.
namespace {
// One coloured segment of a row, its length in pixels.
struct Bar {
    int length;
    QRgb colour;
};
// One chart row: a label's top and width, its count text, and the top of its bars, drawn left to
// right.
struct ChartRow {
    int labelTop;
    const char* name;
    int nameWidth;
    const char* count;
    int barTop;
    std::vector<Bar> bars;
};

const std::vector<ChartRow>& ChartRows() {
    // Built on the first call and shared by the constructor and every paint.
    static const std::vector<ChartRow> rows = [] {
        std::vector<ChartRow> r = {
            {42, "Ujo Tiles:", 80, "30", 40, {{300, qRgb(255, 0, 0)}}},
            {58, "Pharaoh Tiles:", 80, "25", 56, {{250, qRgb(0, 255, 0)}}},
            {74, "Nile Tiles:", 80, "25", 72, {{250, qRgb(0, 255, 255)}}},
            {90, "Flood Tiles:", 80, "12", 88, {{120, qRgb(0, 0, 255)}}},
            {106, "Gold Tiles:", 80, "5", 104, {{50, qRgb(255, 128, 0)}}},
            {122, "God Tiles:", 80, "8", 120, {{80, qRgb(255, 255, 0)}}},
            {138,
             "Civilization Tiles: 5x5",
             105,
             "",
             136,
             {{50, qRgb(255, 128, 128)},
              {50, qRgb(128, 128, 255)},
              {50, qRgb(128, 255, 128)},
              {50, qRgb(255, 255, 128)},
              {50, qRgb(248, 248, 248)}}},
            {154, "Monument Tiles: 8x5", 105, "", 152, {}},
            {170, "Funeral:", 80, "2", 168, {{20, qRgb(0, 128, 0)}}},
            {186, "Drought:", 80, "2", 184, {{20, qRgb(0, 0, 192)}}},
            {203, "Unrest:", 80, "4", 200, {{40, qRgb(128, 128, 128)}}},
            {219, "Earthquake:", 80, "2", 216, {{20, qRgb(0, 0, 0)}}},
        };
        // Row 7 is Monument: eight grey bars of 50 pixels, lightening from 144 up to 255 in steps
        // of 16, to go with its 8x5 label.
        for (int v : {255, 240, 224, 208, 192, 176, 160, 144})
            r[7].bars.push_back({50, qRgb(v, v, v)});
        return r;
    }();
    return rows;
}
}  // namespace

CompositionWindow::CompositionWindow(QWidget* parent) : QDialog(parent, kToolWindowFlags) {
    setObjectName(QStringLiteral("composition"));
    setWindowTitle(QStringLiteral("Ujo"));
    // Close and Esc both reject, which closes the dialog, and this attribute then deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(529, 242);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 192, 128));
    setPalette(pal);
    setAutoFillBackground(true);

    QLabel* title = MakeLabel(this, QStringLiteral("Initial Bag Composition (180 tiles)"),
                              QRect(0, 8, 529, 25), 18, Qt::AlignHCenter | Qt::AlignTop);
    QFont f = title->font();
    f.setUnderline(true);
    title->setFont(f);
    for (const ChartRow& row : ChartRows()) {
        MakeLabel(this, QString::fromLatin1(row.name), QRect(8, row.labelTop, row.nameWidth, 16),
                  11);
        // Rows with an empty count (the two 5x5 and 8x5 rows) get no count label.
        if (*row.count) {
            MakeLabel(this, QString::fromLatin1(row.count), QRect(88, row.labelTop, 17, 16), 11,
                      Qt::AlignRight | Qt::AlignTop);
        }
    }
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("Close"));
    close_->setGeometry(408, 200, 113, 33);
    // Close and Esc unload the window (it deletes itself when done).
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void CompositionWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    for (const ChartRow& row : ChartRows()) {
        // Bars begin at x 112, right of the counts, which end at x 105.
        int x = 112;
        for (const Bar& bar : row.bars) {
            p.setBrush(QColor(bar.colour));
            // With a one-pixel pen, a rectangle drawn length - 1 wide covers exactly length
            // pixels, so neighbouring bars abut without overlap.
            p.drawRect(x, row.barTop, bar.length - 1, 16);
            x += bar.length;
        }
    }
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent, kToolWindowFlags) {
    const QString title = QString::fromLatin1(ujo::kTitle);
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + title);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(382, 247);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setGeometry(16, 16, 32, 32);
    // Rendered at this window's pixel ratio; a missing icon resource shows ArtPixmap's labelled
    // placeholder.
    icon->setPixmap(ArtPixmap(QStringLiteral("icon.svg"), QSize(32, 32), devicePixelRatioF()));
    QLabel* lblTitle = MakeLabel(this, title, QRect(70, 16, 259, 32), 24, Qt::AlignHCenter);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QLabel* version = MakeLabel(this, QStringLiteral("Version %1.%2.%3").arg(1).arg(2).arg(0),
                                QRect(70, 52, 259, 15), 12);
    version->setObjectName(QStringLiteral("lblVersion"));
    QLabel* description = MakeLabel(
        this,
        QStringLiteral(
            "Ujo is an auction game of tiles and suns on the banks of the Nile, for three to five "
            "players. This program, its pictures and its read-me were made by the contributors "
            "of the Ujo project. The computer players use one neural network to assess the value "
            "of a group of tiles and a second one to assess the trade value of their sun tiles."),
        QRect(70, 75, 259, 110), 11);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);
    QLabel* disclaimer =
        MakeLabel(this,
                  QStringLiteral("Found a problem or have an idea? Please report it on the Ujo "
                                 "project's issue tracker."),
                  QRect(16, 215, 258, 31), 11);
    disclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    disclaimer->setWordWrap(true);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setGeometry(283, 215, 84, 23);
    // Default and auto-default make Enter accept the dialog.
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutWindow::paintEvent(QPaintEvent*) {
    // The etched separator above the contact line.
    QPainter p(this);
    // A grey one-pixel line at y 200 over a white two-pixel line centred on y 202 gives the etched
    // look.
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(6, 200, 377, 200);
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.drawLine(6, 202, 377, 202);
}

}  // namespace ujoui
