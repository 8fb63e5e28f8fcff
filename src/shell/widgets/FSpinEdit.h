#pragma once
// Edit box with up/down buttons for the fractional settings (alarm thresholds,
// zero levels). The text is the value: reading Value parses it ("," or "." as
// decimal separator), writing Value clamps and formats it with Digits decimals
// in ASCII digits and the user's separator, so it always reads back.
#include <QLineEdit>

#include <cstdint>
#include <optional>

class QToolButton;

class TFSpinEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(float MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(float MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(float Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(bool EditorEnabled READ EditorEnabled WRITE SetEditorEnabled)
    Q_PROPERTY(int Digits READ Digits WRITE SetDigits)

public:
    explicit TFSpinEdit(QWidget *parent = nullptr);

    // Throws ulk::ConversionError when the text is not a number.
    float Value() const;
    // The value, nothing when the text is not a number.
    std::optional<float> TryValue() const;
    // What to tell the user when TryValue gives nothing (the text quoted).
    QString NotANumberMessage() const;
    void SetValue(float value);

    float MinValue() const { return FMinValue; }
    void SetMinValue(float value) { FMinValue = value; }
    float MaxValue() const { return FMaxValue; }
    void SetMaxValue(float value) { FMaxValue = value; }
    float Increment() const { return FIncrement; }
    void SetIncrement(float value) { FIncrement = value; }
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool enabled);
    int Digits() const { return FDigits; }
    void SetDigits(int digits);

    // Clamp to [MinValue, MaxValue]; unbounded when both are equal.
    float CheckValue(float value) const;

    // The value a text stands for: the first "," counts as ".".
    static float ParseValue(const QString &text);

    QToolButton *UpButton() const { return FUpButton; }
    QToolButton *DownButton() const { return FDownButton; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void UpClick();
    void DownClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Step(float delta);
    bool IsValidChar(QChar c) const;
    bool MayChangeText() const { return FEditorEnabled && !isReadOnly(); }
    int MinHeight() const;
    void PlaceButtons();

    float FMinValue = 0;
    float FMaxValue = 0;
    float FIncrement = 0.1f;
    QToolButton *FUpButton = nullptr;
    QToolButton *FDownButton = nullptr;
    bool FEditorEnabled = true;
    std::uint8_t FDigits = 1;
};
