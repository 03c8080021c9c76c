#include "ui/controls.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

#include "ui/art.h"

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

QString WrappedToolTip(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return QStringLiteral("<p style='white-space:pre-wrap'>") + t.toHtmlEscaped() +
           QStringLiteral("</p>");
}

QRect ScaledRect(int left, int top, int width, int height, double scale) {
    const int x0 = qRound(left * scale), y0 = qRound(top * scale);
    const int x1 = qRound((left + width) * scale), y1 = qRound((top + height) * scale);
    return {x0, y0, std::max(x1 - x0, width > 0 ? 1 : 0), std::max(y1 - y0, height > 0 ? 1 : 0)};
}

namespace {

// What a screen reader is told a control is: a text for labels, a picture for the rest. Its
// name and description are the widget's own.
class ControlAccessible : public QAccessibleWidget {
  public:
    explicit ControlAccessible(ControlWidget* w) : QAccessibleWidget(w) {}
    QAccessible::Role role() const override {
        return static_cast<const ControlWidget*>(widget())->model().kind == ujo::ControlKind::Label
                   ? QAccessible::StaticText
                   : QAccessible::Graphic;
    }
    // Hidden from a screen reader where the board says so: a number drawn on its picture, which
    // speaks for both, or a control a turn button lies over.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (widget()->property(kHiddenFromScreenReaders).toBool()) s.invisible = true;
        return s;
    }
};

QAccessibleInterface* MakeControlAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(ControlWidget::staticMetaObject.className())) return nullptr;
    return new ControlAccessible(static_cast<ControlWidget*>(object));
}

}  // namespace

ControlWidget::ControlWidget(std::string name, int index, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), index_(index) {
    static const bool accessible = (QAccessible::installFactory(MakeControlAccessible), true);
    (void)accessible;
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(
        QString::fromStdString(index_ >= 0 ? name_ + "(" + std::to_string(index_) + ")" : name_));
}

void ControlWidget::setTextStyle(const TextStyle& s) {
    style_ = s;
    setFont(textFont());
    Relabel();
    update();
}

QFont ControlWidget::textFont() const {
    return BoardFont(fontPx_, style_.bold, style_.underline);
}

void ControlWidget::setModel(const ujo::Control& c) {
    const bool looks = c.caption != model_.caption || c.fore != model_.fore ||
                       c.back != model_.back || c.fill != model_.fill ||
                       !(c.picture == model_.picture) || c.kind != model_.kind;
    const bool text =
        c.caption != model_.caption || c.tooltip != model_.tooltip || c.width != model_.width;
    model_ = c;
    if (text) Relabel();
    if (looks) update();
}

bool ControlWidget::OneLine() const {
    return style_.elide || style_.minPixelSize > 0;
}

void ControlWidget::Relabel() {
    const QString full = DisplayText(model_.caption);
    shown_ = full;
    fontPx_ = style_.pixelSize;
    if (OneLine()) {
        // A small margin keeps the text clear of the label's edges.
        const int room = std::max(model_.width - 4, 0);
        while (fontPx_ > style_.minPixelSize && style_.minPixelSize > 0 &&
               QFontMetrics(textFont()).horizontalAdvance(full) > room) {
            --fontPx_;
        }
        shown_ = QFontMetrics(textFont()).elidedText(full, Qt::ElideRight, room);
    }
    // The model's tool tip as it is; a cut caption adds its whole text in front.
    QString tip = QString::fromStdString(model_.tooltip);
    if (shown_ != full) tip = tip.isEmpty() ? full : full + QLatin1Char('\n') + tip;
    if (tip != toolTip()) setToolTip(tip);
}

namespace {

// A caption drawn with a font of its own at a baseline of its own.
struct PlacedText {
    QFont font;
    QPointF baseline;
};

// A number on a sun: its ink centred on the disc, at full size where it fits inside the disc,
// else at the largest size that does.
PlacedText FitInDisc(const QFont& full, const QString& text, QPointF centre, double radius) {
    QFont font = full;
    QRectF ink;
    for (int px = full.pixelSize(); px >= 1; --px) {
        font.setPixelSize(px);
        ink = QFontMetricsF(font).tightBoundingRect(text);
        if (std::hypot(ink.width() / 2, ink.height() / 2) <= radius) break;
    }
    return {font, centre - ink.center()};
}

}  // namespace

QRectF ControlWidget::textInkRect() const {
    const QRectF logical(0, 0, model_.width, model_.height);
    if (style_.discRadius > 0) {
        const PlacedText t = FitInDisc(textFont(), shown_, style_.discCentre, style_.discRadius);
        return QFontMetricsF(t.font).tightBoundingRect(shown_).translated(t.baseline);
    }
    const int flags =
        static_cast<int>(style_.align) | (OneLine() ? Qt::TextSingleLine : Qt::TextWordWrap);
    return QFontMetricsF(textFont()).boundingRect(logical, flags, shown_);
}

void ControlWidget::PaintCaption(QPainter& p) {
    if (shown_.isEmpty() || model_.width <= 0 || model_.height <= 0) return;
    p.save();
    p.scale(width() / double(model_.width), height() / double(model_.height));
    p.setPen(ToQColor(model_.fore));
    if (style_.discRadius > 0) {
        const PlacedText t = FitInDisc(textFont(), shown_, style_.discCentre, style_.discRadius);
        p.setFont(t.font);
        p.drawText(t.baseline, shown_);
    } else {
        p.setFont(textFont());
        const int flags =
            static_cast<int>(style_.align) | (OneLine() ? Qt::TextSingleLine : Qt::TextWordWrap);
        p.drawText(QRectF(0, 0, model_.width, model_.height), flags, shown_);
    }
    p.restore();
}

// The human's own row stands out from the computer players': a frame and a bar down its left
// edge, in the margin left of its first tiles, in a colour none of the rows has.
void ControlWidget::PaintOwnRowMark(QPainter& p) const {
    const double s = model_.width > 0 ? width() / double(model_.width) : 1.0;
    const QColor mark = kOwnRowColor;
    const double frame = std::max(2.0, 3 * s);
    p.save();
    p.setPen(QPen(mark, frame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2));
    p.fillRect(QRectF(0, 0, std::max(3.0, kOwnRowBar * s), height()), mark);
    p.restore();
}

void ControlWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    switch (model_.kind) {
        case ujo::ControlKind::Rectangle:
            p.fillRect(r, ToQColor(model_.fill));
            p.setPen(ToQColor(model_.fill).darker(170));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            if (name_ == "Box1") PaintOwnRowMark(p);
            break;
        case ujo::ControlKind::Circle:
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(40, 30, 20), 1));
            p.setBrush(ToQColor(model_.fill));
            p.drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
            break;
        case ujo::ControlKind::Label:
            if (style_.opaque) p.fillRect(r, ToQColor(model_.back));
            PaintCaption(p);
            break;
        case ujo::ControlKind::Picture: {
            const QRect inner = border_ ? r.adjusted(1, 1, -1, -1) : r;
            const QPixmap pm =
                ArtPixmap(model_.picture, inner.size(), devicePixelRatioF(), resizing_);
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
        emit clicked(name_, index_);
    }
    pressed_ = false;
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit doubleClicked(name_, index_);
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

FocusMark::FocusMark(QWidget* board) : QWidget(board) {
    setObjectName(QStringLiteral("FocusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusMark::follow(QWidget* target, double scale) {
    target_ = target;
    scale_ = scale;
    if (!target || !target->isVisible()) {
        hide();
        return;
    }
    // Half the ring lies outside the control, half over its edge, so that it never hides what
    // the control shows.
    const int out = std::max(2, qRound(kWidth / 2 * scale));
    setGeometry(target->geometry().adjusted(-out, -out, out, out));
    show();
    raise();
    update();
}

void FocusMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double line = std::max(2.0, kWidth / 2 * scale_);
    QRectF r = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0), line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(r);
    r.adjust(line, line, -line, -line);
    p.setPen(QPen(QColor(255, 255, 255), line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(r);
}

Letterbox::Letterbox(QSize logical, QWidget* parent) : QWidget(parent), logical_(logical) {
    setObjectName(QStringLiteral("letterbox"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Letterbox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(kLetterboxColor));
}

void Letterbox::resizeEvent(QResizeEvent*) {
    scale_ = std::min(width() / double(logical_.width()), height() / double(logical_.height()));
    const QSize size(std::max(qRound(logical_.width() * scale_), 1),
                     std::max(qRound(logical_.height() * scale_), 1));
    if (board_) {
        board_->setGeometry(
            QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    }
    emit rescaled(scale_);
}

StatusHistoryBox::StatusHistoryBox(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("StatusHistory"));
    setReadOnly(true);
    setTabChangesFocus(true);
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
    if (e->button() == Qt::LeftButton) emit doubleClicked();
}

}  // namespace ujoui
