/*
 * Implements a numeric line edit whose text is the value. ParseValue turns the text into a float
 * and throws when it is not a number; SetValue clamps through CheckValue and writes the value back
 * with UserNumberText. Value, TryValue and Step all go through ParseValue. Key, input-method,
 * context-menu and middle-click handling keep out characters the control does not take and block
 * edits when the editor is disabled. Two child arrow buttons call Step, and PlaceButtons keeps
 * them sized to the right edge on every resize.
 */
#include "FSpinEdit.h"

#include "ConversionError.h"
#include "TextHelpers.h"
#include "UserLocale.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace
{

constexpr int ButtonWidth = 15;
constexpr int ButtonGap = 2; // the text ends this far left of the buttons

QToolButton *MakeArrowButton(QWidget *parent, Qt::ArrowType arrow, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    // Auto-repeat makes a held button keep stepping the value.
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The buttons take no focus, so clicking them leaves the caret and focus in the edit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setIconSize(QSize(7, 5));
    return button;
}

// Key sequences that change the text without typing a character.
bool IsEditingShortcut(const QKeyEvent *event)
{
    static const QKeySequence::StandardKey keys[] = {
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Delete,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
        QKeySequence::Backspace,
    };
    for (QKeySequence::StandardKey key : keys) {
        if (event->matches(key))
            return true;
    }
    // The raw Delete and Backspace keys count as well, whatever the platform's key bindings say.
    return event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
}

} // namespace

TFSpinEdit::TFSpinEdit(QWidget *parent) : QLineEdit(parent)
{
    FUpButton = MakeArrowButton(this, Qt::UpArrow, "UpButton");
    FDownButton = MakeArrowButton(this, Qt::DownArrow, "DownButton");
    connect(FUpButton, &QToolButton::clicked, this, &TFSpinEdit::UpClick);
    connect(FDownButton, &QToolButton::clicked, this, &TFSpinEdit::DownClick);
    // Reserves room on the right so the text never runs under the arrow buttons.
    setTextMargins(0, 0, ButtonWidth + ButtonGap, 0);
    setText(QStringLiteral("0"));
    setMinimumHeight(MinHeight());
    PlaceButtons();
}

float TFSpinEdit::ParseValue(const QString &text)
{
    QString s = text;
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    // Only the first comma is changed: "1,5" reads as 1.5, but "1,000,5" becomes "1.000,5", which
    // the group-separator rule below rejects, so it throws.
    if (comma >= 0)
        s[comma] = QLatin1Char('.');
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double d = c.toDouble(s, &ok);
    if (!ok)
        throw ulk::ConversionError(text.toStdString());
    // Infinities, NaN and values beyond single precision would slip through the
    // clamp unnoticed, so they count as "not a number" too.
    return ulk::ToSingle(d, text.toStdString());
}

float TFSpinEdit::Value() const
{
    return ParseValue(text());
}

std::optional<float> TFSpinEdit::TryValue() const
{
    try {
        return ParseValue(text());
    } catch (const ulk::ConversionError &) {
        return std::nullopt;
    }
}

QString TFSpinEdit::NotANumberMessage() const
{
    return QString::fromStdString(ulk::ConversionError(text().toStdString()).what());
}

float TFSpinEdit::CheckValue(float value) const
{
    // The defaults are 0 and 0, so a new control clamps nothing until a range is set.
    if (FMinValue == FMaxValue)
        return value;
    if (value < FMinValue)
        return FMinValue;
    if (value > FMaxValue)
        return FMaxValue;
    return value;
}

void TFSpinEdit::SetValue(float value)
{
    // ASCII digits with the user's separator: exactly what ParseValue reads.
    setText(ulk::UserNumberText(CheckValue(value), FDigits));
}

void TFSpinEdit::SetEditorEnabled(bool enabled)
{
    FEditorEnabled = enabled;
    setAcceptDrops(enabled);
}

void TFSpinEdit::SetDigits(int digits)
{
    // Bounded to 0..255 so the value fits the byte-sized field without wrapping.
    FDigits = static_cast<std::uint8_t>(qBound(0, digits, 255));
}

void TFSpinEdit::Step(float delta)
{
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    try {
        // SetValue clamps the sum: at 9.95 with increment 0.1, maximum 10 and one digit, the text
        // becomes "10.0".
        SetValue(Value() + delta);
    } catch (const ulk::ConversionError &) {
        // No number to step from: leave the text for the user to correct.
        QApplication::beep();
    }
}

void TFSpinEdit::UpClick()
{
    Step(FIncrement);
}

void TFSpinEdit::DownClick()
{
    Step(-FIncrement);
}

bool TFSpinEdit::IsValidChar(QChar c) const
{
    const char16_t u = c.unicode();
    if (u > 255)
        return false;
    // Control characters other than carriage return are let through so editing keys reach the line
    // edit.
    bool valid = c == QLatin1Char('+') || c == QLatin1Char('-') || (u >= '0' && u <= '9') ||
                 c == QLatin1Char(ulk::UserDecimalSeparator()) || (u < 32 && u != 13);
    // With the editor disabled, printable characters and backspace are refused; the other control
    // characters still pass.
    if (valid && !FEditorEnabled && (u >= 32 || u == 8))
        valid = false;
    return valid;
}

void TFSpinEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Handled here: accepted, so the page around the control does not scroll too.
    case Qt::Key_Up:
        UpClick();
        event->accept();
        return;
    case Qt::Key_Down:
        DownClick();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Left to the dialog the control sits in.
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (!FEditorEnabled && IsEditingShortcut(event)) {
        QApplication::beep();
        event->accept();
        return;
    }
    // Shortcuts with Ctrl, Alt or Meta are not typed characters.
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // With Ctrl, Alt or Meta held the text is not checked, so shortcuts such as select-all reach
    // QLineEdit.
    const QString typed = (event->modifiers() & chord) ? QString() : event->text();
    for (QChar c : typed) {
        if (c.unicode() == 127) // Delete key: an edit, not a character
            continue;
        // One refused character rejects the whole key event, so nothing of it is inserted.
        if (!IsValidChar(c)) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TFSpinEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Text committed by an input method passes the same filter as typed keys.
    for (QChar c : event->commitString())
        if (!IsValidChar(c)) {
            QApplication::beep();
            event->accept();
            return;
        }
    QLineEdit::inputMethodEvent(event);
}

void TFSpinEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A mouse click places the caret where it lands; tabbing into the control selects everything
    // so typing replaces the value.
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void TFSpinEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    try {
        const float v = Value();
        // The text is rewritten only when out of range, so a valid entry such as "1.50" keeps its
        // own formatting.
        if (CheckValue(v) != v)
            SetValue(v);
    } catch (const ulk::ConversionError &) {
        // Kept as typed; whoever reads Value reports it.
    }
}

void TFSpinEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // The minimum height depends on font and frame width, so both changes recompute it.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        setMinimumHeight(MinHeight());
}

void TFSpinEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    PlaceButtons();
}

void TFSpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!FEditorEnabled) {
        for (QAction *action : menu->actions()) {
            const QString name = action->objectName();
            // With the editor disabled, the entries that would change the text are greyed out;
            // copy and select-all stay usable.
            if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-paste") ||
                name == QLatin1String("edit-delete") || name == QLatin1String("edit-undo") ||
                name == QLatin1String("edit-redo"))
                action->setEnabled(false);
        }
    }
    // The menu is popped up without blocking, so it deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TFSpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection on X11.
    if (event->button() == Qt::MiddleButton && !MayChangeText()) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

int TFSpinEdit::MinHeight() const
{
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int fontHeight = fontMetrics().height();
    const int systemHeight = QFontMetrics(QApplication::font()).height();
    // With frame width 1 and both fonts 16 pixels high, 4*1 + 16 + 16/4 + 2 gives 26.
    return 4 * qMax(border, 1) + fontHeight + qMin(fontHeight, systemHeight) / 4 + 2;
}

QSize TFSpinEdit::sizeHint() const
{
    QSize s = QLineEdit::sizeHint();
    return QSize(s.width(), qMax(s.height(), MinHeight()));
}

QSize TFSpinEdit::minimumSizeHint() const
{
    QSize s = QLineEdit::minimumSizeHint();
    return QSize(s.width() + ButtonWidth + ButtonGap, qMax(s.height(), MinHeight()));
}

void TFSpinEdit::PlaceButtons()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int inner = height() - 2 * frame;
    // An odd inner height goes to the lower button: with height 25 and frame 1, inner is 23, up
    // gets 11 and down 12.
    const int upHeight = inner / 2;
    const int x = width() - frame - ButtonWidth;
    FUpButton->setGeometry(x, frame, ButtonWidth, upHeight);
    FDownButton->setGeometry(x, frame + upHeight, ButtonWidth, inner - upHeight);
}
