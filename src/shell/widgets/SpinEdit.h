#pragma once
// Integer spin box of the settings windows. Reading Value never fails: a text
// that is not a whole number reads as the lower limit (0 when unbounded).
#include <QSpinBox>

class TSpinEdit : public QSpinBox
{
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    int Value() const;
    void SetValue(int value) { setValue(value); }
    // Equal limits leave the value unbounded.
    void SetBounds(int minValue, int maxValue);
};
