#include "ui/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/art.h"
#include "ui/board_window.h"

namespace ujoui {

namespace {

QColor ToQColor(ujo::Color c) {
    return QColor::fromRgb(static_cast<QRgb>(c));
}

// The thin sunken frame of a picture with a border.
void DrawFrame(QPainter& p, const QRect& r) {
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(255, 255, 255));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

QFont BoardFont(int pixelSize, bool bold, bool underline) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

QString DisplayText(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

ControlWidget::ControlWidget(BoardWindow* window, std::string name, int index, QWidget* parent)
    : QWidget(parent), window_(window), name_(std::move(name)), index_(index) {
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(
        QString::fromStdString(index_ >= 0 ? name_ + "(" + std::to_string(index_) + ")" : name_));
}

void ControlWidget::setTextStyle(const TextStyle& s) {
    style_ = s;
    setFont(BoardFont(s.pixelSize, s.bold, s.underline));
}

void ControlWidget::setModel(const ujo::Control& c) {
    const bool looks = c.caption != model_.caption || c.fore != model_.fore ||
                       c.back != model_.back || c.fill != model_.fill ||
                       !(c.picture == model_.picture) || c.kind != model_.kind;
    model_ = c;
    if (looks) update();
}

void ControlWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    switch (model_.kind) {
        case ujo::ControlKind::Rectangle:
            p.fillRect(r, ToQColor(model_.fill));
            p.setPen(ToQColor(model_.fill).darker(170));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            break;
        case ujo::ControlKind::Circle:
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(40, 30, 20), 1));
            p.setBrush(ToQColor(model_.fill));
            p.drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
            break;
        case ujo::ControlKind::Label:
            if (style_.opaque) p.fillRect(r, ToQColor(model_.back));
            p.setPen(ToQColor(model_.fore));
            p.drawText(r, static_cast<int>(style_.align) | Qt::TextWordWrap,
                       DisplayText(model_.caption));
            break;
        case ujo::ControlKind::Picture: {
            const QRect inner = border_ ? r.adjusted(1, 1, -1, -1) : r;
            const QPixmap pm = ArtPixmap(model_.picture, inner.size(), devicePixelRatioF());
            if (!pm.isNull()) p.drawPixmap(inner.topLeft(), pm);
            if (border_) DrawFrame(p, r.adjusted(0, 0, -1, -1));
            break;
        }
        default:
            break;
    }
}

void ControlWidget::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* e) {
    // A click is a press and a release on the same control, as with any button.
    if (pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        pressed_ = false;
        window_->ControlClicked(name_, index_);
    }
    pressed_ = false;
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) window_->ControlDoubleClicked(name_, index_);
}

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

StatusHistoryBox::StatusHistoryBox(BoardWindow* window, QWidget* parent)
    : QPlainTextEdit(parent), window_(window) {
    setObjectName(QStringLiteral("StatusHistory"));
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFont(BoardFont(13));
    QPalette pal = palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
}

void StatusHistoryBox::setHistoryText(const std::string& text) {
    if (text == text_) return;
    // Most changes add a line or replace the last: append the new tail instead of relaying out
    // the whole history.
    const bool grows = text.size() > text_.size() && text.compare(0, text_.size(), text_) == 0;
    if (grows && !text_.empty() && text.compare(text_.size(), 2, "\r\n") == 0) {
        appendPlainText(DisplayText(text.substr(text_.size() + 2)));
    } else {
        setPlainText(DisplayText(text));
    }
    text_ = text;
    // The caret goes to the end, so that the newest entry is in view.
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}

void StatusHistoryBox::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) window_->ControlDoubleClicked("StatusHistory", -1);
}

}  // namespace ujoui
