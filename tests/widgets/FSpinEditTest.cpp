/*
 * Exercises TFSpinEdit, a float spin editor, and TSpinEdit, an integer one, through their public
 * setters and simulated Qt input events. The tests cover clamping and fixed-digit formatting,
 * parsing with comma or point, locale-dependent output and typing, and stepping by the increment
 * within the bounds. They also cover key and input-method filtering, a disabled editor,
 * re-clamping when focus leaves, and button geometry. The fixture resets the default locale around
 * every test, so one test's locale switch cannot leak into the others.
 */
#include "FSpinEdit.h"
#include "ConversionError.h"
#include "SpinEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Every test starts from the "." locale; a test may switch to a "," locale.
class SpinEditTest : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Sends the focus-out event straight to the widget without moving real focus. This triggers
    // the control's leave handling, including re-clamping.
    static void LeaveControl(QWidget *w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
};

struct FormatCase {
    float min, max;
    int digits;
    float value;
    const char *text;
};

TEST_F(SpinEditTest, WritingValueClampsAndFormats)
{
    // Equal bounds turn clamping off; 2.5 with 0 digits gives "3"; 150 and 0.01 clamp to 100.00
    // and 0.05; 0 within [-10, -1] gives "-1.0".
    const FormatCase cases[] = {
        {0, 0, 1, 12345.67f, "12345.7"},                       // equal bounds: unbounded
        {0, 0, 1, -3, "-3.0"},           {0, 0, 0, 2.5f, "3"}, // halves away from zero
        {0.05f, 100, 2, 150, "100.00"},  {0.05f, 100, 2, 0.01f, "0.05"},
        {0.05f, 100, 2, 1.5f, "1.50"},   {-10, -1, 1, 0, "-1.0"},
    };
    for (const FormatCase &c : cases) {
        TFSpinEdit e;
        e.SetMinValue(c.min);
        e.SetMaxValue(c.max);
        e.SetDigits(c.digits);
        e.SetValue(c.value);
        EXPECT_EQ(e.text().toStdString(), c.text) << "value " << c.value;
    }
}

TEST_F(SpinEditTest, DefaultsAndInitialText)
{
    TFSpinEdit e;
    // Before any SetValue the text is a bare "0", even though Digits is 1.
    EXPECT_EQ(e.text(), QStringLiteral("0"));
    EXPECT_EQ(e.Value(), 0.0f);
    EXPECT_EQ(e.Digits(), 1);
    EXPECT_FLOAT_EQ(e.Increment(), 0.1f);
    EXPECT_TRUE(e.EditorEnabled());
}

// The first comma is read as a decimal point in the "." locale too.
TEST_F(SpinEditTest, ReadingValueAcceptsCommaAndPoint)
{
    const struct {
        const char *text;
        float value;
    } good[] = {{"1,25", 1.25f}, {"1.25", 1.25f}, {"-0,5", -0.5f}, {"+3", 3.0f}, {"100", 100.0f}};
    for (const auto &c : good) {
        TFSpinEdit e;
        e.setText(QString::fromLatin1(c.text));
        EXPECT_FLOAT_EQ(e.Value(), c.value) << c.text;
        EXPECT_EQ(e.TryValue(), e.Value()) << c.text;
    }
    // Later commas stay commas; no thousands separator; nothing beyond a float.
    for (const char *text : {"1,2,5", "1,234.5", "abc", "", "-", "1e40", "nan", "inf"}) {
        TFSpinEdit e;
        e.setText(QString::fromLatin1(text));
        EXPECT_THROW(e.Value(), ulk::ConversionError) << text;
        EXPECT_EQ(e.TryValue(), std::nullopt) << text;
        EXPECT_EQ(e.NotANumberMessage(),
                  QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
}

TEST_F(SpinEditTest, CommaLocaleWritesCommaAndReadsItBack)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TFSpinEdit e;
    e.SetMinValue(0.05f);
    e.SetMaxValue(100);
    e.SetDigits(2);
    e.SetValue(150);
    EXPECT_EQ(e.text(), QStringLiteral("100,00"));
    EXPECT_FLOAT_EQ(e.Value(), 100.0f);
    // With bounds 0.05..100 this still clamps. Setting the max to 0.05 makes the bounds equal,
    // which turns clamping off, so 1234.5 shows in full as "1234,50" with no group separator.
    e.SetValue(1234.5f); // clamped, and never a group separator
    e.SetMaxValue(0.05f);
    e.SetValue(1234.5f);
    EXPECT_EQ(e.text(), QStringLiteral("1234,50"));

    // "," is typed in this locale, "." is not.
    e.clear();
    // The "." is dropped while typing, so "1,5.7" becomes "1,57".
    QTest::keyClicks(&e, QStringLiteral("1,5.7"));
    EXPECT_EQ(e.text(), QStringLiteral("1,57"));
}

TEST_F(SpinEditTest, UpAndDownStepByIncrementWithinBounds)
{
    TFSpinEdit e;
    e.SetMinValue(0);
    e.SetMaxValue(1);
    e.SetDigits(2);
    e.SetIncrement(0.05f);
    // 0.95 + 0.05 reaches the max of 1.00; a further Up stays there. From 0.02, a step down to
    // -0.03 clamps to the min, giving "0.00".
    e.SetValue(0.95f);
    QTest::mouseClick(e.UpButton(), Qt::LeftButton);
    EXPECT_EQ(e.text(), QStringLiteral("1.00"));
    QTest::keyClick(&e, Qt::Key_Up);
    EXPECT_EQ(e.text(), QStringLiteral("1.00"));
    QTest::keyClick(&e, Qt::Key_Down);
    EXPECT_EQ(e.text(), QStringLiteral("0.95"));
    QTest::mouseClick(e.DownButton(), Qt::LeftButton);
    EXPECT_EQ(e.text(), QStringLiteral("0.90"));
    e.SetValue(0.02f);
    e.DownClick();
    EXPECT_EQ(e.text(), QStringLiteral("0.00"));
}

TEST_F(SpinEditTest, ReadOnlyAndUnreadableTextDoNotStep)
{
    TFSpinEdit e;
    e.SetValue(2);
    e.setReadOnly(true);
    QTest::mouseClick(e.UpButton(), Qt::LeftButton);
    QTest::keyClick(&e, Qt::Key_Down);
    EXPECT_EQ(e.text(), QStringLiteral("2.0"));

    e.setReadOnly(false);
    // Unreadable text is left as it is by stepping, and stepping does not throw.
    e.setText(QStringLiteral("x"));
    EXPECT_NO_THROW(e.UpClick());
    EXPECT_NO_THROW(QTest::keyClick(&e, Qt::Key_Down));
    EXPECT_EQ(e.text(), QStringLiteral("x"));
}

TEST_F(SpinEditTest, KeyFilterDropsLettersAndKeepsSignsAndDigits)
{
    TFSpinEdit e;
    e.clear();
    // Letters, the space and the comma (not a decimal mark in this locale) are dropped; signs are
    // kept wherever they are typed.
    QTest::keyClicks(&e, QStringLiteral("-1a2b.,5 +"));
    EXPECT_EQ(e.text(), QStringLiteral("-12.5+"));
    QTest::keyClick(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.text(), QStringLiteral("-12.5"));
}

TEST_F(SpinEditTest, ArrowKeysStayInTheControlAndInputMethodTextIsFiltered)
{
    TFSpinEdit e;
    e.SetValue(1);
    // Accepted: the page around the control does not scroll as well.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&e, &press);
        EXPECT_TRUE(press.isAccepted()) << key;
    }
    // Up then Down steps 1.0 to 1.1 and back, so the text ends where it began.
    EXPECT_EQ(e.text(), QStringLiteral("1.0"));

    e.clear();
    for (const char *commit : {"2.5", "x7"}) {
        QInputMethodEvent ime;
        ime.setCommitString(QString::fromLatin1(commit));
        QApplication::sendEvent(&e, &ime);
    }
    // "x7" is rejected as a whole commit; no part of it, not even the 7, reaches the text.
    EXPECT_EQ(e.text(), QStringLiteral("2.5"));
}

TEST_F(SpinEditTest, DisabledEditorRejectsTypingButStillSteps)
{
    TFSpinEdit e;
    e.SetValue(1);
    e.SetEditorEnabled(false);
    // Typing, Backspace, Delete, paste and cut must all leave "1.0" untouched while the editor is
    // disabled.
    e.end(false);
    QTest::keyClicks(&e, QStringLiteral("7-"));
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClick(&e, Qt::Key_Delete);
    e.home(false);
    QTest::keyClick(&e, Qt::Key_Delete);
    EXPECT_EQ(e.text(), QStringLiteral("1.0"));

    QApplication::clipboard()->setText(QStringLiteral("55"));
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&e, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(e.text(), QStringLiteral("1.0"));

    // The up button still steps by the default increment: 1.0 becomes 1.1.
    QTest::mouseClick(e.UpButton(), Qt::LeftButton);
    EXPECT_EQ(e.text(), QStringLiteral("1.1"));

    // Enabled again: paste reaches the text.
    e.SetEditorEnabled(true);
    e.selectAll();
    // Once the editor is enabled again, paste replaces the selected "1.1" with "55".
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.text(), QStringLiteral("55"));
}

TEST_F(SpinEditTest, LeavingReclampsOnlyValuesOutOfBounds)
{
    const struct {
        const char *typed;
        const char *after;
    } cases[] = {
        {"150", "100.00"}, {"0", "0.05"}, {"1.5", "1.5"}, {"1,5", "1,5"}, {"abc", "abc"},
    };
    // On leaving, 150 and 0 clamp and are reformatted to 2 digits; in-range text such as "1.5" or
    // "1,5" is kept as typed, and unreadable text is left alone.
    for (const auto &c : cases) {
        TFSpinEdit e;
        e.SetMinValue(0.05f);
        e.SetMaxValue(100);
        e.SetDigits(2);
        e.setText(QString::fromLatin1(c.typed));
        EXPECT_NO_THROW(LeaveControl(&e));
        EXPECT_EQ(e.text().toStdString(), c.after) << c.typed;
    }
}

TEST_F(SpinEditTest, NeverLowerThanItsFontNeedsAndButtonsAtTheRightEdge)
{
    TFSpinEdit e;
    QFont big = e.font();
    // Triples the font size, so the minimum height must grow with it.
    big.setPointSize(big.pointSize() * 3);
    e.setFont(big);
    EXPECT_GT(e.minimumHeight(), QFontMetrics(big).height());
    e.resize(120, e.minimumHeight());
    EXPECT_EQ(e.UpButton()->geometry().right(), e.DownButton()->geometry().right());
    // Both buttons share a right edge within 4 px of the widget's edge. The right text margin of
    // at least 15 + 2 keeps typed text clear of the 15-px buttons.
    EXPECT_GE(e.UpButton()->geometry().right(), e.width() - 4);
    EXPECT_EQ(e.UpButton()->width(), 15);
    EXPECT_GE(e.textMargins().right(), 15 + 2);
}

TEST_F(SpinEditTest, IntegerSpinReadsUnreadableTextAsLowerLimit)
{
    TSpinEdit bounded;
    bounded.SetBounds(5, 50);
    bounded.SetValue(20);
    EXPECT_EQ(bounded.Value(), 20);
    // The inner QLineEdit is reached through findChild. Empty or "-" text reads as the lower
    // bound, 5.
    bounded.findChild<QLineEdit *>()->setText(QString());
    EXPECT_EQ(bounded.Value(), 5);
    bounded.findChild<QLineEdit *>()->setText(QStringLiteral("-"));
    EXPECT_EQ(bounded.Value(), 5);

    TSpinEdit unbounded;
    unbounded.SetValue(-70000);
    EXPECT_EQ(unbounded.Value(), -70000);
    unbounded.findChild<QLineEdit *>()->setText(QStringLiteral("+"));
    // Without bounds, "+" reads as 0.
    EXPECT_EQ(unbounded.Value(), 0);
}

} // namespace
